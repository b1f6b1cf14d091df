// A grid printed end to end on a test printer, read back from the PDF.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/muString.h"
#include "platform/PrinterAccess.h"
#include "platform/grid/fpSpread.h"
#include "printing/muSpreadPrint.h"
#include "support/ScriptedSeams.h"
#include "support/TestPrinters.h"

using platform::fpSpread;
using testsupport::PdfPageCount;
using testsupport::PdfPageText;
using testsupport::TestPrinters;

namespace {

using core::U;

// 100 rows under two header rows; the first column merges one group over the first 60 rows.
void FillReport(fpSpread& sp) {
    sp.SetMaxCols(3);
    sp.SetMaxRows(100);
    sp.SetColHeaderRows(2);
    sp.SetRowHeight(-1, 16);
    sp.SetColWidth(-1, 12);
    sp.SetText(1, platform::kSpreadHeader, U("구분"));
    sp.SetText(2, platform::kSpreadHeader, U("상호"));
    sp.SetText(2, platform::kSpreadHeader + 1, U("금액"));
    sp.SetColMerge(1, fpSpread::MergeAlways);
    for (int r = 1; r <= 100; ++r) {
        sp.SetText(1, r, r <= 60 ? U("그룹가") : U("그룹나"));
        sp.SetText(2, r, QStringLiteral("R%1").arg(r));
    }
    sp.Print().header =
        printing::BuildPrintHeader(U("거래처 리스트"), U("살베노르"), U("( 전체 )"));
}

QString NoBlanks(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

}  // namespace

TEST(GridPrintJob, PrintsEveryPageWithHeaderFooterAndRepeatedMergedText) {
    testsupport::ScriptedSeams seams;
    TestPrinters tp({"PDF-A", "PDF-B"});
    fpSpread sp;
    FillReport(sp);
    sp.Print().footer = printing::BuildPrintFooter(true, U("비고 한 줄"));
    const int pages = sp.PrintPageCount();
    ASSERT_GE(pages, 3);
    ASSERT_TRUE(sp.PrintSheet());
    const QStringList jobs = tp.Jobs("PDF-A");
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(PdfPageCount(jobs[0]), pages);
    const QString p1 = PdfPageText(jobs[0], 1), p2 = PdfPageText(jobs[0], 2);
    EXPECT_TRUE(p1.contains(U("거래처리스트")));
    EXPECT_TRUE(p1.contains(U("Page:1")));
    EXPECT_TRUE(p1.contains(U("출력일:2026.12.14")));
    EXPECT_TRUE(p1.contains(U("비고한줄")));
    EXPECT_TRUE(p2.contains(U("거래처리스트")));
    EXPECT_TRUE(p2.contains(U("Page:2")));
    // Both header rows again, and the group cut by the break shows its text again.
    EXPECT_TRUE(p2.contains(U("구분")) && p2.contains(U("금액")));
    EXPECT_TRUE(p2.contains(U("그룹가"))) << p2.toStdString();
    EXPECT_EQ(NoBlanks(p2).count(U("그룹가")), 1);
    EXPECT_FALSE(p2.contains(QStringLiteral("R1R")));

    // A page range prints those pages only, numbered as in the whole printout; a range
    // whose first page is after its last prints nothing.
    sp.Print().rangeType = 3;
    sp.Print().pageStart = 2;
    sp.Print().pageEnd = 99;
    ASSERT_TRUE(sp.PrintSheet());
    sp.Print().pageStart = 3;
    sp.Print().pageEnd = 2;
    ASSERT_TRUE(sp.PrintSheet());
    const QStringList after = tp.Jobs("PDF-A");
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(PdfPageCount(after[1]), pages - 1);
    EXPECT_TRUE(PdfPageText(after[1], 1).contains(U("Page:2")));
    EXPECT_TRUE(seams.shown.isEmpty());
}

TEST(GridPrintJob, NoPrinterGivesAMessageAndNoFile) {
    testsupport::ScriptedSeams seams;
    TestPrinters tp({});
    fpSpread sp;
    FillReport(sp);
    seams.ExpectBox(U("설치된 프린터가 없습니다."));
    EXPECT_FALSE(sp.PrintSheet());
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.lastMsg(), U("설치된 프린터가 없습니다."));
}

TEST(GridPrintJob, LandscapeAndEmptyGrid) {
    testsupport::ScriptedSeams seams;
    TestPrinters tp({"PDF-A"});
    fpSpread sp;
    sp.SetMaxCols(2);
    sp.SetMaxRows(0);
    sp.Print().orientation = 2;
    sp.Print().header = printing::BuildPrintHeader(U("빈 목록"), "", "");
    sp.Print().footer = printing::BuildPrintFooter(true, "");
    EXPECT_EQ(sp.PrintPageCount(), 1);
    ASSERT_TRUE(sp.PrintSheet());
    const QStringList jobs = tp.Jobs("PDF-A");
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(PdfPageCount(jobs[0]), 1);
    const QString t = PdfPageText(jobs[0], 1);
    EXPECT_TRUE(t.contains(U("빈목록")) && t.contains(U("Page:1"))) << t.toStdString();
    // The title is centred on a landscape page (297 mm wide).
    double centre = 0;
    for (const auto& w : testsupport::PdfWords(jobs[0]))
        if (w.text == U("빈")) centre = w.right;
    EXPECT_NEAR(centre, 297 / 2.0, 8);
}
