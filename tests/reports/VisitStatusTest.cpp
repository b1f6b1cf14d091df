// The visit status: the weekday header row for every kind of month (texts
// only, in the grid's header colours), when it is rewritten, the count of slips per customer and
// day with row and column totals, export and print of both header rows.
#include <QRegularExpression>

#include "controls/HCDate.h"
#include "core/muString.h"
#include "printing/cuFpPreview.h"
#include "printing/muSpreadPrint.h"
#include "reports/ReportFixture.h"
#include "reports/ReportSql.h"
#include "reports/VisitStatus.h"
#include "support/TestPrinters.h"
#include "support/XlsxReader.h"

using namespace reports;
using platform::kSpreadHeader;

namespace {

using core::U;

const QStringList kWeek = {U("일"), U("월"), U("화"), U("수"), U("목"), U("금"), U("토")};

// Three slips of one customer on one day, and the day of a purchase slip
// (never counted).
const char* kMoreSlips = R"SQL(
INSERT INTO sale_m (idx, dealdate, ccode, seq) VALUES
 (20, '2024-05-01', '000002', 2), (21, '2024-05-01', '000002', 3);
)SQL";

class VisitStatusTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        db->Exec(U(kMoreSlips));
    }
    static QStringList HeaderRow(platform::fpSpread* sp, int k) {
        QStringList row;
        for (int c = 1; c <= sp->MaxCols(); ++c) row << sp->Text(c, kSpreadHeader + k);
        return row;
    }
    // A grid row: code, name, the day counts given, the row total.
    static QStringList Row(const char* code, const char* name, QMap<int, int> days, int total) {
        QStringList row{U(code), U(name)};
        for (int d = 1; d <= 31; ++d) row << (days.contains(d) ? QString::number(days[d]) : "");
        row << QString::number(total);
        return row;
    }
    // The total row: every day column sums, so days without slips show 0.
    static QStringList Total(QMap<int, int> days, int total) {
        for (int d = 1; d <= 31; ++d)
            if (!days.contains(d)) days[d] = 0;
        return Row("[합 계]", "", days, total);
    }
    static void Query(FrmRpt_4* f, const char* month) {
        f->hdMonth->setText(QString::fromLatin1(month));
        Key(f->spList, Qt::Key_F5);
    }
};

}  // namespace

TEST_F(VisitStatusTest, DayHeadersForEveryFirstWeekdayAndFebruaries) {
    auto* f = Open<FrmRpt_4>();
    EXPECT_EQ(f->spList->ColHeaderRows(), 2);
    EXPECT_EQ(f->hdMonth->Text(), "2026-12");  // loading wrote this month's weekdays
    EXPECT_EQ(f->HeaderMonth(), "2026-12");
    EXPECT_EQ(f->spList->Text(3, kSpreadHeader), U("화"));  // 2026-12-01 is a Tuesday
    const struct {
        const char* month;
        int firstWeekday;  // 0 Sunday
        int days;
    } months[] = {{"2024-09", 0, 30}, {"2024-04", 1, 30}, {"2024-10", 2, 31}, {"2024-05", 3, 31},
                  {"2024-08", 4, 31}, {"2024-03", 5, 31}, {"2024-06", 6, 30}, {"2024-02", 4, 29},
                  {"2023-02", 3, 28}, {"2100-02", 1, 28}};
    for (const auto& m : months) {
        SCOPED_TRACE(m.month);
        Query(f, m.month);
        QStringList top{U("코드"), U("업체명")}, second{"", ""};
        for (int d = 1; d <= 31; ++d) {
            const int wd = (m.firstWeekday + d - 1) % 7;
            top << (d <= m.days ? kWeek[wd] : "X");
            second << QString::number(d);
            // No day is coloured: weekends look like every other day, in both rows.
            EXPECT_EQ(f->spList->ForeColor(d + 2, kSpreadHeader), 0) << d;
            EXPECT_EQ(f->spList->ForeColor(d + 2, kSpreadHeader + 1), 0) << d;
            EXPECT_EQ(f->spList->BackColor(d + 2, kSpreadHeader),
                      f->spList->BackColor(1, kSpreadHeader))
                << d;
        }
        top << U("계");
        second << "";
        EXPECT_EQ(HeaderRow(f->spList, 0), top);
        EXPECT_EQ(HeaderRow(f->spList, 1), second);
    }
}

TEST_F(VisitStatusTest, HeaderFollowsTheQueryNotTheBox) {
    auto* f = Open<FrmRpt_4>();
    Query(f, "2024-05");
    ASSERT_EQ(f->spList->MaxRows(), 5);
    // A changed month empties the grid and leaves the weekday row alone.
    f->hdMonth->setText("2024-06");
    EXPECT_EQ(f->spList->MaxRows(), 0);
    EXPECT_EQ(f->spList->Text(3, kSpreadHeader), U("수"));
    // An incomplete or blank month: F5 does nothing at all.
    for (const char* typed : {"", "20241", "202"}) {
        f->hdMonth->meDate->setFocus();
        f->hdMonth->setText("");
        QTest::keyClicks(f->hdMonth->meDate, typed);
        Key(f->hdMonth->meDate, Qt::Key_F5);
        EXPECT_EQ(f->spList->MaxRows(), 0);
        EXPECT_EQ(f->HeaderMonth(), "2024-05");
        EXPECT_EQ(f->spList->Text(3, kSpreadHeader), U("수"));
    }
    EXPECT_TRUE(seams.shown.isEmpty());
    Query(f, "2024-06");
    EXPECT_EQ(f->spList->Text(3, kSpreadHeader), U("토"));
    // Closed and opened again: the current month's weekdays once more.
    f->Unload();
    auto* g = Open<FrmRpt_4>();
    EXPECT_EQ(g->HeaderMonth(), "2026-12");
    EXPECT_EQ(g->spList->Text(3, kSpreadHeader), U("화"));
}

TEST_F(VisitStatusTest, SlipsPerCustomerAndDayWithTotals) {
    auto* f = Open<FrmRpt_4>();
    Query(f, "2024-05");
    // By short name, one short name by code; purchase slips and other months
    // never count; two slips on one day count 2.
    EXPECT_EQ(Rows(f->spList),
              (QList<QStringList>{
                  Row("000009", "숨김상회", {{5, 1}}, 1),
                  Row("A'B01", "에이비상사", {{15, 1}}, 1),
                  Row("000001", "행복마트", {{1, 1}, {2, 1}, {3, 1}, {10, 1}, {31, 2}}, 6),
                  Row("000002", "행복마트", {{1, 3}}, 3),
                  Total({{1, 4}, {2, 1}, {3, 1}, {5, 1}, {10, 1}, {15, 1}, {31, 2}}, 11),
              }));
    EXPECT_EQ(f->spList->Formula(34, 2), "SUM(RC3:RC33)");
    EXPECT_EQ(f->spList->Formula(33, 5), "SUM(R1C33:R4C33)");
    EXPECT_EQ(f->spList->ActiveRow(), 1);
    EXPECT_EQ(f->spList->ActiveCol(), 1);
    EXPECT_TRUE(f->spList->FontBold(1, 5));

    Query(f, "2024-07");  // no slips: no rows, the notice
    EXPECT_EQ(f->spList->MaxRows(), 0);
    EXPECT_TRUE(seams.shown.isEmpty());
    EXPECT_EQ(VisitStatusSql("2024-05"),
              "SELECT c.code, c.compalias, m.dealdate, COUNT(DISTINCT m.seq) AS cnt FROM sale_m AS "
              "m, customer AS c WHERE m.ccode = c.code AND m.dealdate LIKE '2024-05%' GROUP BY "
              "c.code, c.compalias, m.dealdate ORDER BY c.compalias, c.code");
}

TEST_F(VisitStatusTest, ExportAndPrintCarryBothHeaderRows) {
    auto* f = Open<FrmRpt_4>();
    Query(f, "2024-05");
    seams.msgAnswers << platform::vbYes;
    Key(f->spList, Qt::Key_F8);
    ASSERT_EQ(seams.opened.size(), 1);
    const testsupport::XlsxSheet s = testsupport::ReadXlsx(seams.opened[0]);
    EXPECT_EQ(s.value.value("A1"), U("코드"));
    EXPECT_EQ(s.value.value("B1"), U("업체명"));
    EXPECT_EQ(s.value.value("C1"), U("수"));   // 2024-05-01
    EXPECT_EQ(s.value.value("AG1"), U("금"));  // day 31
    EXPECT_EQ(s.value.value("AH1"), U("계"));
    EXPECT_EQ(s.value.value("C2"), "1");
    EXPECT_EQ(s.value.value("AG2"), "31");
    EXPECT_FALSE(s.value.contains("A2"));
    EXPECT_EQ(s.value.value("A3"), "000009");
    EXPECT_EQ(s.value.value("A7"), U("[합 계]"));
    EXPECT_EQ(s.value.value("C7"), "4");
    EXPECT_EQ(s.value.value("AH7"), "11");
    EXPECT_TRUE(s.bold.value("C1"));
    // The headers spanning both rows stay merged; the day columns do not.
    const QString sheet =
        QString::fromUtf8(testsupport::XlsxPart(seams.opened[0], "xl/worksheets/sheet1.xml"));
    for (const char* ref : {"A1:A2", "B1:B2", "AH1:AH2"})
        EXPECT_TRUE(sheet.contains(QString("<mergeCell ref=\"%1\"/>").arg(ref))) << ref;
    EXPECT_EQ(sheet.count("<mergeCell "), 3);
    EXPECT_EQ(f->spList->MaxRows(), 5);  // the header rows are gone again
    EXPECT_EQ(f->spList->ForeColor(3, 1), 0);

    // Printed: the weekday row above the day numbers, the spanned headers once.
    testsupport::TestPrinters printers({"PDF-A"});
    printing::CreateFpPreview("SalvenorTest");
    seams.modalHandlers.enqueue([f](QWidget* w) {
        EXPECT_EQ(f->spList->Print().orientation, 2);
        EXPECT_TRUE(f->spList->Print().header.contains(U("/c( 2024-05 )/n")));
        EXPECT_TRUE(f->spList->PrintSheet());
        static_cast<platform::Form*>(w)->Unload();
    });
    Key(f->spList, Qt::Key_F7);
    printing::ReleaseFpPreview();
    const QStringList jobs = printers.Jobs("PDF-A");
    ASSERT_EQ(jobs.size(), 1);
    const QList<testsupport::PdfWord> words = testsupport::PdfWords(jobs[0]);
    auto find = [&](const QString& text) {
        QList<testsupport::PdfWord> hits;
        for (const auto& w : words)
            if (w.text == text) hits << w;
        return hits;
    };
    ASSERT_EQ(find(U("코드")).size(), 1);
    ASSERT_EQ(find(U("계")).size(), 1);
    const auto wed = find(U("수")), fri = find(U("금"));
    ASSERT_EQ(wed.size(), 5);  // Wednesdays 1, 8, 15, 22, 29
    ASSERT_EQ(fri.size(), 5);
    const auto day31 = find("31");
    ASSERT_EQ(day31.size(), 1);
    EXPECT_LT(wed[0].bottom, day31[0].top);  // weekday row above the day numbers
    const testsupport::PdfWord code = find(U("코드"))[0];
    EXPECT_GT(code.top, wed[0].top);  // centred over both header rows
    EXPECT_LT(code.bottom, day31[0].bottom);
    EXPECT_TRUE(testsupport::PdfPageText(jobs[0], 1).contains(U("방문현황")));
}
