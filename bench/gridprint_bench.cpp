// Grid printing speed: a 10,000-row x 10-column report (two header rows, a merged first
// column, the standard header and footer) paginated, one preview page painted, the whole job
// written as PDF; and 100,000 rows paginated.
// Run: build/bench/bench_gridprint_bench [pdf path]
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/Fonts.h"
#include "platform/grid/fpSpread.h"
#include "platform/print/SheetJob.h"
#include "platform/print/SheetLayout.h"
#include "printing/muSpreadPrint.h"

using platform::fpSpread;
using platform::Target;

namespace {

void Fill(fpSpread& sp, int rows) {
    sp.SetReDraw(false);
    sp.SetMaxCols(10);
    sp.SetMaxRows(rows);
    // Two column header rows; the header texts below go into the row that kSpreadHeader names.
    sp.SetColHeaderRows(2);
    sp.SetRowHeight(-1, 16);
    sp.SetColWidth(-1, 11);
    // Column 1 changes text only every 100 rows (rows 1 to 99 read group 0, rows 100 to 199 group
    // 1), so MergeAlways joins long runs of equal cells.
    sp.SetColMerge(1, fpSpread::MergeAlways);
    sp.SetCellType(Target::Col(10), fpSpread::CellTypeNumber);
    sp.SetTypeNumberShowSep(Target::Col(10), true);
    for (int c = 1; c <= 10; ++c)
        sp.SetText(c, platform::kSpreadHeader, QStringLiteral("H%1").arg(c));
    for (int r = 1; r <= rows; ++r) {
        sp.SetText(1, r, QString::fromUtf8("그룹 %1").arg(r / 100));
        for (int c = 2; c <= 9; ++c)
            sp.SetText(c, r, QString::fromUtf8("거래처 %1-%2").arg(r).arg(c));
        // Column 10 is a number cell with separators, so for example row 3 shows 3,702.
        sp.SetValue(10, r, r * 1234.0);
    }
    sp.SetReDraw(true);
    sp.Print().header =
        printing::BuildPrintHeader(QString::fromUtf8("거래처 리스트"),
                                   QString::fromUtf8("살베노르"), QString::fromUtf8("( 전체 )"));
    sp.Print().footer = printing::BuildPrintFooter(true, QString());
    sp.Print().orientation = 2;
}

// Runs f the given number of times and returns the fastest run in ms; best starts huge so the
// first run always replaces it.
template <class F>
double Best(int runs, F f) {
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::InstallFontSubstitutes();
    QTemporaryDir tmp;
    const QString pdf = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.filePath("job.pdf");

    fpSpread sp;
    Fill(sp, 10000);
    int pages = 0;
    // The page count comes from the last of the five timed runs; the plan is then made once more,
    // untimed, for painting.
    const double plan = Best(5, [&] { pages = platform::print::PlanSheet(sp).pageCount(); });
    const platform::print::SheetPlan p = platform::print::PlanSheet(sp);
    // One page at the preview's "Page Height" size on a 1080-pixel screen.
    const double scale = 1000.0 / p.paperHeight;
    QImage img(int(p.paperWidth * scale), int(p.paperHeight * scale), QImage::Format_RGB32);
    const double paint = Best(5, [&] {
        img.fill(Qt::white);
        QPainter painter(&img);
        // Page 2 is painted, scaled into the whole image; the image is cleared to white before
        // every run.
        platform::print::PaintSheetPage(sp, p, 2, painter, QRectF(0, 0, img.width(), img.height()));
    });
    QElapsedTimer t;
    t.start();
    // The PDF's success decides the exit code; the timing goals are printed but never checked.
    const bool ok = platform::print::PrintSheetToPdf(sp, pdf);
    const double job = t.nsecsElapsed() / 1e6;

    {
        QElapsedTimer t2;
        t2.start();
        // Each page is painted into the same small image with one painter and no clearing in
        // between, which times painting without the PDF writer.
        QImage small(200, 280, QImage::Format_RGB32);
        QPainter pp(&small);
        for (int n = 1; n <= pages; ++n)
            platform::print::PaintSheetPage(sp, p, n, pp, QRectF(0, 0, 200, 280));
        std::printf("  all pages painted, no PDF %6.1f ms\n", t2.nsecsElapsed() / 1e6);
    }
    fpSpread big;
    Fill(big, 100000);
    int bigPages = 0;
    // The 100,000-row grid is paginated only, three times, and the best run is kept.
    const double bigPlan = Best(3, [&] { bigPages = platform::print::PlanSheet(big).pageCount(); });

    std::printf("10,000 x 10, two header rows, merged column, landscape: %d pages\n", pages);
    std::printf("  pagination            %8.1f ms  (goal <= 50 ms)\n", plan);
    std::printf("  one preview page      %8.1f ms  (goal <= 30 ms)\n", paint);
    std::printf("  whole job to PDF      %8.1f ms  (goal <= 3000 ms)%s\n", job,
                ok ? "" : " FAILED");
    std::printf("100,000 rows: %d pages\n", bigPages);
    std::printf("  pagination            %8.1f ms  (goal <= 500 ms)\n", bigPlan);
    return ok ? 0 : 1;
}
