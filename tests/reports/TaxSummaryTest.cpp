// The tax-invoice summary tables: the quarter the period opens on, one row per
// partner with shown row numbers (the total row's included), which invoices
// count, the blank-date rules, the print request.
#include <QAction>
#include <QLabel>

#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "printing/cuFpPreview.h"
#include "printing/muSpreadPrint.h"
#include "reports/ReportFixture.h"
#include "reports/ReportSql.h"
#include "reports/TaxSummaries.h"
#include "shell/FloatMsg.h"

using namespace reports;

namespace {

using core::U;

// Around the second quarter of 2024: both ends of it, the days just outside,
// a taxable and a tax-exempt invoice of one supplier, a hidden partner, a
// partner code that names no customer, a sales customer with a purchase
// invoice, two customers of one short name, a negative correction.
const char* kInvoices = R"SQL(
UPDATE customer SET ceoname = '김행복', compsn = '123-45-67890' WHERE code = '000001';
UPDATE customer SET ceoname = '이분점', compsn = '234-56-78901' WHERE code = '000002';
UPDATE customer SET ceoname = '박해돋', compsn = '345-67-89012' WHERE code = 'S00001';
INSERT INTO taxlist (part, taxtype, ccode, issuedate, amount, tax) VALUES
 (0, 1, 'S00001', '2024-04-01', 100000, 10000),
 (0, 2, 'S00001', '2024-06-30', 50000, 0),
 (0, 1, '000009', '2024-05-05', 20000, 2000),
 (0, 1, 'ZZ9999', '2024-05-01', 999999, 99999),
 (0, 1, 'S00001', '2024-03-31', 1, 1),
 (0, 1, 'S00001', '2024-07-01', 2, 2),
 (0, 1, '000001', '2024-05-20', 7770, 777),
 (1, 1, '000002', '2024-05-10', 30000, 3000),
 (1, 1, '000001', '2024-05-11', 70000, 7000),
 (1, 1, '000001', '2024-06-01', -10000, -1000),
 (1, 1, 'A''B01', '2024-04-15', 5000, 500);
)SQL";

class TaxSummaryTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        db->Exec(U(kInvoices));
    }
    // Row headers (column 0) and columns 1..7, as shown.
    static QList<QStringList> Shown(platform::fpSpread* sp) {
        QList<QStringList> rows;
        for (int r = 1; r <= sp->MaxRows(); ++r) {
            QStringList row{sp->DisplayText(0, r)};
            for (int c = 1; c <= sp->MaxCols(); ++c) row << shell::GetSpreadText(sp, c, r);
            rows << row;
        }
        return rows;
    }
};

}  // namespace

TEST_F(TaxSummaryTest, PeriodOpensOnTheQuarterOfToday) {
    const struct {
        QDate today;
        const char *first, *last;
    } cases[] = {{{2024, 5, 20}, "2024-04-01", "2024-06-30"},
                 {{2024, 12, 31}, "2024-10-01", "2024-12-31"},
                 {{2025, 1, 1}, "2025-01-01", "2025-03-31"},
                 {{2024, 9, 30}, "2024-07-01", "2024-09-30"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        seams.clock = QDateTime(c.today, QTime(9, 0));
        auto* f = Open<FrmTax_3_2>();
        EXPECT_EQ(f->hmDate->Text1(), c.first);
        EXPECT_EQ(f->hmDate->Text2(), c.last);
        EXPECT_EQ(f->spList->MaxRows(), 0);  // no query while loading
        f->Unload();
    }
}

TEST_F(TaxSummaryTest, RowsNumbersAndTotalsPerPartner) {
    auto* f = Open<FrmTax_3_1>();
    EXPECT_EQ(f->objectName(), "FrmTax_3_1");
    EXPECT_EQ(f->Caption(), U("매입처별 합계표"));
    EXPECT_FALSE(f->spList->ColHidden(0));
    EXPECT_EQ(f->spList->Text(0, 0), "No");
    EXPECT_EQ(f->spList->pos(), QPoint(4, 4));  // 60 twips inside its panel
    SetPeriod(f, "2024-04-01", "2024-06-30");
    Key(f->spList, Qt::Key_F5);
    // A hidden partner is listed; the code without a customer is in no row and
    // no total; taxable and tax-exempt invoices add up; part 1 never counts.
    EXPECT_EQ(
        Shown(f->spList),
        (QList<QStringList>{
            L({"1", "000009", "숨김상회", "", "", "1", "20000", "2000"}),
            L({"2", "S00001", "해돋이식품", "박해돋", "345-67-89012", "2", "150000", "10000"}),
            L({"3", "000001", "행복마트", "김행복", "123-45-67890", "1", "7770", "777"}),
            L({"4", "[합 계]", "", "", "", "4", "177770", "12777"})}));
    EXPECT_EQ(f->spList->Formula(6, 4), "SUM(R1C6:R3C6)");
    EXPECT_EQ(f->spList->DisplayText(6, 2), "150,000");
    EXPECT_TRUE(f->spList->FontBold(1, 4));
    EXPECT_FALSE(f->spList->FontBold(0, 4));
    EXPECT_EQ(f->spList->ActiveRow(), 1);

    auto* g = Open<FrmTax_3_2>();
    SetPeriod(g, "2024-04-01", "2024-06-30");
    Key(g->spList, Qt::Key_F5);
    // One short name for two customers: by code. A negative invoice lowers its sums, in red.
    EXPECT_EQ(Shown(g->spList),
              (QList<QStringList>{
                  L({"1", "A'B01", "에이비상사", "", "", "1", "5000", "500"}),
                  L({"2", "000001", "행복마트", "김행복", "123-45-67890", "2", "60000", "6000"}),
                  L({"3", "000002", "행복마트", "이분점", "234-56-78901", "1", "30000", "3000"}),
                  L({"4", "[합 계]", "", "", "", "4", "95000", "9500"})}));
    EXPECT_TRUE(g->spList->TypeNegRed(6, 2));
}

TEST_F(TaxSummaryTest, BlankStartOpensThePeriodBlankEndFindsNothing) {
    auto* f = Open<FrmTax_3_1>();
    // Blanked by code (the quick-period dialog, a stored filter): the box itself
    // does not let the user leave it blank.
    f->spList->setFocus();
    QApplication::processEvents();
    SetPeriod(f, "", "2024-05-31");
    EXPECT_EQ(f->hmDate->Text1(), "");
    Key(f->spList, Qt::Key_F5);
    EXPECT_EQ(Rows(f->spList),
              (QList<QStringList>{
                  L({"000009", "숨김상회", "", "", "1", "20000", "2000"}),
                  L({"S00001", "해돋이식품", "박해돋", "345-67-89012", "2", "100001", "10001"}),
                  L({"000001", "행복마트", "김행복", "123-45-67890", "1", "7770", "777"}),
                  L({"[합 계]", "", "", "", "4", "127771", "12778"})}));
    SetPeriod(f, "2024-04-01", "");
    Key(f->spList, Qt::Key_F5);
    EXPECT_EQ(f->spList->MaxRows(), 0);
    ASSERT_NE(shell::CurrentFloatMsg(), nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(shell::CurrentFloatMsg())->text(),
              U("검색된 결과가 없습니다."));
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
}

TEST_F(TaxSummaryTest, StatementAsWrittenAndEscaped) {
    EXPECT_EQ(TaxSummarySql(0, "2024-04-01", "2024-06-30"),
              "SELECT t.ccode, c.compalias, c.ceoname, c.compsn, COUNT(*) AS cnt, SUM(t.amount) AS "
              "sumamt, SUM(t.tax) AS sumtax FROM taxlist AS t, customer AS c WHERE t.ccode = "
              "c.code AND t.part = 0 AND t.issuedate BETWEEN '2024-04-01' AND '2024-06-30' GROUP "
              "BY t.ccode, c.compalias, c.ceoname, c.compsn ORDER BY c.compalias, t.ccode");
    EXPECT_TRUE(TaxSummarySql(1, "x' OR '1'='1", "")
                    .contains(" AND t.part = 1 AND t.issuedate BETWEEN 'x'' OR ''1''=''1' AND ''"));
}

TEST_F(TaxSummaryTest, PrintNamesThePeriodOnly) {
    seams.CloseModal("fuSPPrint_Preview");
    printing::CreateFpPreview("SalvenorTest");
    for (const char* name : {"FrmTax_3_1", "FrmTax_3_2"}) {
        SCOPED_TRACE(name);
        RptFrame* f = QString(name) == "FrmTax_3_1" ? static_cast<RptFrame*>(Open<FrmTax_3_1>())
                                                    : Open<FrmTax_3_2>();
        SetPeriod(f, "2024-04-01", "2024-06-30");
        Key(f->spList, Qt::Key_F7);
        EXPECT_EQ(printing::gPrinting().gPrintRegKey, name);
        EXPECT_EQ(f->spList->Print().orientation, 1);
        EXPECT_TRUE(f->spList->Print().header.contains(U("/c( 2024-04-01 ~ 2024-06-30 )/n")))
            << f->spList->Print().header.toStdString();
        platform::UnloadForm(f);
    }
    printing::ReleaseFpPreview();
}

TEST_F(TaxSummaryTest, MenuEntriesOpenTheSummariesAndTheVisitStatus) {
    ExpectMenusOpen({{"mnuTaxSub(30)", "FrmTax_3_1", "매입처별 합계표"},
                     {"mnuTaxSub(40)", "FrmTax_3_2", "매출처별 합계표"},
                     {"mnuReport(40)", "FrmRpt_4", "방문현황"}});
}
