// The daily settlement, the purchase day and period reports and the customer
// rankings over the May fixture with margins and a few more slips: rows,
// counts, ranks, percentages and totals, the blank-date rules, print and
// export.
#include <QPushButton>

#include "controls/HCDate.h"
#include "core/Session.h"
#include "core/muString.h"
#include "platform/Units.h"
#include "printing/cuFpPreview.h"
#include "printing/muSpreadPrint.h"
#include "reports/DailySettlement.h"
#include "reports/Rankings.h"
#include "reports/ReportFixture.h"
#include "shell/FloatMsg.h"
#include "shell/WindowRegistry.h"
#include "support/XlsxReader.h"

using namespace reports;

namespace {

using Table = QList<QStringList>;

using core::U;

// Margins on the May lines, and: a second slip of 000002 on May 1st, a day
// with no net sales beside a day with sales (May 3rd), a slip whose customer
// is gone, a slip without lines, a purchase before May, a customer tied with
// A'B01 on every sum, a customer with returns only.
const char* kMoreMay = R"SQL(
UPDATE sale_d SET magin = CASE
  WHEN idx1 = 2 AND idx2 = 1 THEN 2000 WHEN idx1 = 2 AND idx2 = 2 THEN 1000
  WHEN idx1 = 2 AND idx2 = 3 THEN -600 WHEN idx1 = 3 THEN -400 WHEN idx1 = 6 THEN 700
  WHEN idx1 = 7 AND idx2 = 1 THEN 100 WHEN idx1 = 7 AND idx2 = 2 THEN 300
  WHEN idx1 = 9 THEN 5000 WHEN idx1 = 10 THEN 440 WHEN idx1 = 11 THEN 150 ELSE 0 END;
INSERT INTO customer (code, compname, compalias, part, hidden) VALUES
 ('000010', '동점상회', '동점상회', 1, 0), ('000011', '반품상회', '반품상회', 1, 0);
INSERT INTO sale_m (idx, dealdate, ccode, seq) VALUES
 (12, '2024-05-01', 'ZZZZZZ', 1), (13, '2024-05-01', 'A''B01', 1), (14, '2024-05-01', '000002', 2),
 (15, '2024-05-03', '000002', 1), (16, '2024-05-20', '000010', 1), (17, '2024-05-21', '000011', 1);
INSERT INTO sale_d (idx1, idx2, pname, packqnt, qnt_bx, total, magin) VALUES
 (12, 1, '생수 2L', 6, 1, 7777, 777), (14, 1, '생수 2L', 6, 1, 1000, 0),
 (15, 1, '생수 2L', 6, 1, 5000, 500), (16, 1, '녹차 500ml', 20, 1, 4400, 440),
 (17, 1, '녹차 500ml', 20, -1, -1000, -100);
INSERT INTO buy_m (idx, dealdate, ccode, seq) VALUES (4, '2024-04-10', 'S00001', 1);
INSERT INTO buy_d (idx1, idx2, pname, packqnt, qnt_bx, total) VALUES (4, 1, '생수 2L', 6, 1, 1000);
)SQL";

// Each test starts from the base fixture's data plus kMoreMay, so all cases below see the extra
// slips and margins.
class SettlementTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        // Returns before touching db when the base setup skipped or failed.
        if (IsSkipped() || HasFatalFailure()) return;
        db->Exec(QString::fromUtf8(kMoreMay));
        seams.strict = true;
    }
    // Sets the day and presses F5.
    void Day(RptFrame* f, const char* day) {
        // The dates are plain ASCII, so Latin-1 is enough.
        f->hdDate->setText(QString::fromLatin1(day));
        Key(f->spList, Qt::Key_F5);
    }
    // The dates are set while the grid has the focus: a blank date box is
    // only left blank where the focus never passes through it.
    void Period(RptFrame* f, const char* d1, const char* d2) {
        f->spList->setFocus();
        SetPeriod(f, d1, d2);
        Key(f->spList, Qt::Key_F5);
    }
};

}  // namespace

// date means the window has a single day box (hdDate); otherwise it has a period box. filterLeft
// and gridInset are in twips. queryTab says whether btnQuery takes Tab focus.
TEST_F(SettlementTest, WindowsOpenWithTheirDesign) {
    struct Expect {
        const char* name;
        const char* caption;
        QStringList heads;
        bool date;
        int filterLeft;
        bool queryTab;
        int gridInset;
    };
    const QStringList settle = {U("코드"), U("업체명"), U("건수"), U("매출액"), U("마진액"), "%"};
    const QStringList buy = {U("코드"), U("업체명"), U("건수"), U("매입액")};
    // The ranking heading has a leading rank column, so it has two more columns than settle.
    const QStringList rank = {U("순위"),   U("코드"), U("업체명"), U("매출액"),
                              U("반품액"), "%",       U("마진액"), "%"};
    const Expect windows[] = {
        {"FrmRpt_2", "일일결산", settle, true, 120, false, 45},
        {"FrmRpt_7_1", "매입처별 매입일보", buy, true, 120, false, 45},
        {"FrmRpt_7_2", "매입처별 매입월보", buy, false, 180, false, 45},
        {"FrmRpt_5_1", "업체별 매출 순위", rank, false, 120, true, 60},
        {"FrmRpt_5_2", "업체별 반품 순위", rank, false, 120, true, 45},
        {"FrmRpt_5_3", "업체별 마진 순위", rank, false, 120, true, 45},
    };
    for (const Expect& e : windows) {
        SCOPED_TRACE(e.name);
        RptFrame* f = FocusByName(e.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->metaObject()->className(), QString("reports::") + e.name);
        EXPECT_EQ(f->objectName(), e.name);
        EXPECT_EQ(f->Caption(), U(e.caption));
        EXPECT_EQ(f->Width(), 15300);
        // None of these windows has a customer box.
        EXPECT_EQ(f->fbCust, nullptr);
        QWidget* box = f->hdDate ? static_cast<QWidget*>(f->hdDate) : f->hmDate;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(f->hdDate != nullptr, e.date);
        EXPECT_EQ(box->x(), platform::TwipsToPx(e.filterLeft));
        // A day window shows one date. A period window shows the first of that month up to the
        // same day.
        EXPECT_EQ(f->FilterText(), e.date ? "( 2026-12-14 )" : "( 2026-12-01 ~ 2026-12-14 )");
        EXPECT_EQ(f->btnQuery->focusPolicy() == Qt::StrongFocus, e.queryTab);
        EXPECT_EQ(f->spList->x(), platform::TwipsToPx(e.gridInset));
        EXPECT_EQ(f->spList->MaxRows(), 0);
        // Column 0 is hidden, so the headings are read from column 1 on.
        EXPECT_TRUE(f->spList->ColHidden(0));
        QStringList heads;
        for (int c = 1; c <= f->spList->MaxCols(); ++c) heads << f->spList->Text(c, 0);
        EXPECT_EQ(heads, e.heads);
        // The company-name column is column 2, or column 3 when a rank column comes first: the
        // bool adds 1.
        EXPECT_EQ(f->spList->ColWidth(2 + (e.heads[0] == U("순위"))), 38.5);
    }
}

TEST_F(SettlementTest, DailySettlementRowsMarginsAndTotal) {
    auto* f = Open<FrmRpt_2>();
    struct Case {
        const char* day;
        const char* what;
        Table rows;
    };
    // Worked total for 2024-05-01: 7400 / 63000 * 100 = 11.75. This is the true percentage, not
    // the average of the row percentages (20.00 and 9.80 average to 14.90). For 000002: 5000 /
    // 51000 * 100 = 9.80.
    const Case cases[] = {
        {"2024-05-01",
         "one short name, ordered by code; a slip of three lines counts once, two slips twice; "
         "no slip without lines, no slip of a missing customer; the total's % is the true one",
         {L({"000001", "행복마트", "1", "12000", "2400", "20.00"}),
          L({"000002", "행복마트", "2", "51000", "5000", "9.80"}),
          L({"[합 계]", "", "", "63000", "7400", "11.75"})}},
        {"2024-05-02",
         "returns only: negative amount, % from its own margin",
         {L({"000001", "행복마트", "1", "-2000", "-400", "20.00"}),
          L({"[합 계]", "", "", "-2000", "-400", "20.00"})}},
        {"2024-05-03",
         "no net sales: an empty % and nothing else touched",
         {L({"000001", "행복마트", "1", "0", "0", ""}),
          L({"000002", "행복마트", "1", "5000", "500", "10.00"}),
          L({"[합 계]", "", "", "5000", "500", "10.00"})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Day(f, c.day);
        EXPECT_EQ(Rows(f->spList), c.rows);
        const int total = f->spList->MaxRows();
        // The % column is a cell formula, margin (column 5) over sales (column 4). On 2024-05-03
        // the row with sales of 0 shows an empty %.
        EXPECT_EQ(f->spList->Formula(6, 1), "RC5/RC4*100");
        // The total row is the last row and sums the rows above it. With three rows, total is 3
        // and the formula is SUM(R1C5:R2C5).
        EXPECT_EQ(f->spList->Formula(5, total), QString("SUM(R1C5:R%1C5)").arg(total - 1));
        EXPECT_TRUE(f->spList->TypeNegRed(4, 1));
    }
    // A blank date finds nothing.
    f->hdDate->setText("");
    // A blank date gives no rows. The reply is a floating notice, not a box.
    Key(f->spList, Qt::Key_F5);
    EXPECT_EQ(f->spList->MaxRows(), 0);
    EXPECT_NE(shell::CurrentFloatMsg(), nullptr);
}

TEST_F(SettlementTest, PurchaseDayAndPeriodRows) {
    auto* day = Open<FrmRpt_7_1>();
    Day(day, "2024-05-20");
    // The total is the sum of the two rows: 3000 + 777 = 3777.
    EXPECT_EQ(Rows(day->spList),
              (Table{L({"S00001", "해돋이식품", "1", "3000"}),
                     L({"000001", "행복마트", "1", "777"}), L({"[합 계]", "", "", "3777"})}));
    auto* period = Open<FrmRpt_7_2>();
    struct Case {
        const char* d1;
        const char* d2;
        const char* what;
        Table rows;
    };
    // 18000 + 777 = 18777. A blank start drops the lower bound. A blank end, or a start after the
    // end, gives an empty grid.
    const Case cases[] = {
        {"2024-05-01",
         "2024-05-20",
         "both ends; two slips numbered 1 on two days count 2",
         {L({"S00001", "해돋이식품", "2", "18000"}), L({"000001", "행복마트", "1", "777"}),
          L({"[합 계]", "", "", "18777"})}},
        {"",
         "2024-05-19",
         "a blank start leaves the period open",
         {L({"S00001", "해돋이식품", "2", "16000"}), L({"[합 계]", "", "", "16000"})}},
        {"2024-05-01", "", "a blank end finds nothing", {}},
        {"2024-05-21", "2024-05-01", "a start after the end finds nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Period puts the focus on the grid first, so a blank box stays blank.
        Period(period, c.d1, c.d2);
        EXPECT_EQ(Rows(period->spList), c.rows);
    }
}

TEST_F(SettlementTest, RankingsRanksPercentagesAndTotals) {
    // 5500 / 56000 * 100 = 9.82. For 000001, the returns % is 5000 * 100 / (20000 + 5000) = 20.00
    // and the margin % is 3100 / 20000 * 100 = 15.50.
    const QStringList r000002 = L({"000002", "행복마트", "56000", "0", "0.00", "5500", "9.82"});
    const QStringList r000001 =
        L({"000001", "행복마트", "20000", "5000", "20.00", "3100", "15.50"});
    const QStringList r000010 = L({"000010", "동점상회", "4400", "0", "0.00", "440", "10.00"});
    const QStringList rAB = L({"A'B01", "에이비상사", "4400", "0", "0.00", "440", "10.00"});
    const QStringList r000009 = L({"000009", "숨김상회", "1500", "0", "0.00", "150", "10.00"});
    // Returns only: net plus returns is 0, so its returns share is empty.
    const QStringList r000011 = L({"000011", "반품상회", "-1000", "1000", "", "-100", "10.00"});
    // The sums are 56000 + 20000 + 4400 + 4400 + 1500 - 1000 = 85300 for sales and 6000 for
    // returns. So the returns % is 6000 * 100 / 91300 = 6.57, and the margin % is 9530 / 85300 *
    // 100 = 11.17.
    const QStringList total = L({"", "[합 계]", "", "85300", "6000", "6.57", "9530", "11.17"});
    // Puts a 1-based rank in front of each row and appends the total row, whose rank cell is
    // empty.
    auto ranked = [&](QList<QStringList> rows) {
        Table t;
        for (int i = 0; i < rows.size(); ++i) t << (QStringList{QString::number(i + 1)} + rows[i]);
        return t << total;
    };
    struct Case {
        const char* what;
        std::function<RptFrame*()> open;
        Table rows;
    };
    // 000010 comes before A'B01 on equal sums because '0' sorts before 'A'. In the returns
    // ranking, the four customers without returns follow in code order.
    const Case cases[] = {
        {"net sales, largest first; equal sums in code order; returns only last",
         [this] { return Open<FrmRpt_5_1>(); },
         ranked({r000002, r000001, r000010, rAB, r000009, r000011})},
        {"returns, largest first; customers without returns last",
         [this] { return Open<FrmRpt_5_2>(); },
         ranked({r000001, r000011, r000002, r000009, r000010, rAB})},
        {"margin, largest first", [this] { return Open<FrmRpt_5_3>(); },
         ranked({r000002, r000001, r000010, rAB, r000009, r000011})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RptFrame* f = c.open();
        // The second query must give the same rows, not the first rows with the second appended.
        for (int round = 0; round < 2; ++round) {  // a second query replaces the first
            Period(f, "2024-05-01", "2024-05-31");
            EXPECT_EQ(Rows(f->spList), c.rows);
        }
        // The returns % divides by net sales plus returns. For 000011 that sum is 0, and the cell
        // stays empty.
        EXPECT_EQ(f->spList->Formula(6, 1), "RC5*100/(RC4+RC5)");
        EXPECT_EQ(f->spList->Formula(8, 1), "RC7*100/RC4");
        // The total row's label column is bold.
        EXPECT_TRUE(f->spList->FontBold(2, f->spList->MaxRows()));
        EXPECT_TRUE(f->spList->TypeNegRed(4, 1));
        platform::UnloadForm(f);
    }
}

TEST_F(SettlementTest, RankingBlankDates) {
    auto* f = Open<FrmRpt_5_1>();
    // A blank start: every slip up to the end, April's included.
    Period(f, "", "2024-05-01");
    // With April included, 000001's returns % is 3000 * 100 / 24999 = 12.00 and its margin % is
    // 2400 / 21999 * 100 = 10.91. The totals give 3000 * 100 / 75999 = 3.95 and 7400 / 72999 * 100
    // = 10.14.
    EXPECT_EQ(Rows(f->spList),
              (Table{L({"1", "000002", "행복마트", "51000", "0", "0.00", "5000", "9.80"}),
                     L({"2", "000001", "행복마트", "21999", "3000", "12.00", "2400", "10.91"}),
                     L({"", "[합 계]", "", "72999", "3000", "3.95", "7400", "10.14"})}));
    // A blank end finds nothing: the notice, no box.
    Period(f, "2024-05-01", "");
    EXPECT_EQ(f->spList->MaxRows(), 0);
    EXPECT_NE(shell::CurrentFloatMsg(), nullptr);
}

TEST_F(SettlementTest, QuotesInTheFilterStayText) {
    // Each statement with a quoted tail finds what the plain date finds: the
    // tail is part of the compared text, never a condition of its own.
    auto count = [](const QString& sql) {
        // Opens the statement, keeps the count that OpenRS returns, and closes the recordset.
        core::RecordsetPtr rs;
        const int n = core::OpenRS(rs, sql);
        core::CloseRS(rs);
        return n;
    };
    const QString tail = "' OR '1'='1";
    const struct {
        QString quoted, plain;
    } cases[] = {
        {SettlementSql("2024-05-01" + tail), SettlementSql("2024-05-32")},
        {PurchaseDaySql("2024-05-20" + tail), PurchaseDaySql("2024-05-32")},
        {PurchasePeriodSql("2024-05-20" + tail, "2024-05-31"),
         PurchasePeriodSql("2024-05-21", "2024-05-31")},
        {RankingSql(RankBy::Sales, "2024-05-01", "2024-05-01" + tail),
         RankingSql(RankBy::Sales, "2024-05-01", "2024-05-01")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoted.toStdString());
        EXPECT_EQ(count(c.quoted), count(c.plain));
    }
    // No statement failed into an error box.
    EXPECT_TRUE(seams.shown.isEmpty());
}

TEST_F(SettlementTest, FailingRankingLeavesTheGridEmpty) {
    auto* f = Open<FrmRpt_5_3>();
    Period(f, "2024-05-01", "2024-05-31");
    // Six ranked customers plus the total row.
    ASSERT_EQ(f->spList->MaxRows(), 7);
    // With customer renamed, the ranking query cannot run.
    db->Exec("RENAME TABLE customer TO customer_away");
    // Scripts the answer for the one error box F5 will raise.
    seams.msgAnswers << testsupport::ScriptedSeams::kDefaultButton;
    Key(f->spList, Qt::Key_F5);
    EXPECT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(f->spList->MaxRows(), 0);
    // No floating notice: a failed query is told apart from an empty result.
    EXPECT_EQ(shell::CurrentFloatMsg(), nullptr);
    db->Exec("RENAME TABLE customer_away TO customer");
    Key(f->spList, Qt::Key_F5);
    // After the table is restored, the same window queries normally again.
    EXPECT_EQ(f->spList->MaxRows(), 7);
}

TEST_F(SettlementTest, PrintRequestAndExport) {
    // Scripts the print preview to be closed when it is shown, so F7 returns.
    seams.CloseModal("fuSPPrint_Preview");
    printing::CreateFpPreview("SalvenorTest");
    // The office name must appear at the left of the header's period line.
    core::gDisplay().gOfficeName = U("본점");
    struct Case {
        std::function<RptFrame*()> open;
        const char* name;
        const char* title;
        const char* center;
    };
    const Case cases[] = {
        {[this] { return Open<FrmRpt_2>(); }, "FrmRpt_2", "일일결산", "( 2024-05-01 )"},
        {[this] { return Open<FrmRpt_7_1>(); }, "FrmRpt_7_1", "매입처별 매입일보",
         "( 2024-05-01 )"},
        {[this] { return Open<FrmRpt_7_2>(); }, "FrmRpt_7_2", "매입처별 매입월보",
         "( 2024-05-01 ~ 2024-05-31 )"},
        {[this] { return Open<FrmRpt_5_2>(); }, "FrmRpt_5_2", "업체별 반품 순위",
         "( 2024-05-01 ~ 2024-05-31 )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RptFrame* f = c.open();
        // Day windows take one date. Period windows take May 1st to 31st, matching center.
        if (f->hdDate)
            f->hdDate->setText("2024-05-01");
        else
            SetPeriod(f, "2024-05-01", "2024-05-31");
        Key(f->spList, Qt::Key_F5);
        Key(f->spList, Qt::Key_F7);
        EXPECT_EQ(printing::gPrinting().gPrintSpread, f->spList);
        // The saved print settings are keyed by the window's name.
        EXPECT_EQ(printing::gPrinting().gPrintRegKey, c.name);
        const auto& a = f->spList->Print();
        EXPECT_EQ(a.orientation, 1);
        EXPECT_EQ(std::tuple(a.marginLeft, a.marginRight, a.marginTop, a.marginBottom),
                  std::tuple(432, 288, 720, 720));
        EXPECT_TRUE(a.header.contains(U("/c") + U(c.title) + "/n")) << a.header.toStdString();
        EXPECT_TRUE(a.header.contains(U("/l본점/f4/c") + U(c.center) + "/n"))
            << a.header.toStdString();
        platform::UnloadForm(f);
    }
    // The global office name and the preview are reset, so later tests do not see them.
    core::gDisplay().gOfficeName.clear();
    printing::ReleaseFpPreview();

    // The ranking exported: header, ranks, percentages and the total row.
    auto* f = Open<FrmRpt_5_1>();
    Period(f, "2024-05-01", "2024-05-31");
    // Yes answers the export question.
    seams.msgAnswers << platform::vbYes;
    Key(f->spList, Qt::Key_F8);
    ASSERT_EQ(seams.opened.size(), 1);
    const testsupport::XlsxSheet s = testsupport::ReadXlsx(seams.opened[0]);
    EXPECT_EQ(s.value.value("A1"), U("순위"));
    EXPECT_EQ(s.value.value("H1"), "%");
    EXPECT_EQ(s.value.value("A2"), "1");
    EXPECT_EQ(s.value.value("B2"), "000002");
    // Percentages are exported as numbers (20, 15.5), not as the grid's two-decimal text. Row 8 is
    // the total, after the six ranked rows.
    EXPECT_EQ(s.value.value("F3"), "20");
    EXPECT_EQ(s.value.value("H3"), "15.5");
    EXPECT_EQ(s.value.value("B8"), U("[합 계]"));
    EXPECT_EQ(s.value.value("D8"), "85300");
    EXPECT_EQ(s.value.value("G8"), "9530");
    EXPECT_TRUE(s.bold.value("B8"));
}

TEST_F(SettlementTest, MenuEntriesOpenTheWindows) {
    // Each entry is a menu item paired with the window object it must open.
    ExpectMenusOpen({{"mnuReport(20)", "FrmRpt_2"},
                     {"mnuReportSub70(10)", "FrmRpt_7_1"},
                     {"mnuReportSub70(20)", "FrmRpt_7_2"},
                     {"mnuReportSub50(10)", "FrmRpt_5_1"},
                     {"mnuReportSub50(20)", "FrmRpt_5_2"},
                     {"mnuReportSub50(30)", "FrmRpt_5_3"}});
    seams.msgAnswers << platform::vbYes;  // closing the main window at the end asks
}
