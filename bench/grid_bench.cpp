// Grid speed and memory at 100,000 rows: filling 10 text columns, memory per cell,
// DataRowCnt, scrolling and painting, a SUM over all rows, inserting and sorting.
// Run: build/bench/bench_grid_bench [rows]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <cstdio>

#include "platform/grid/fpSpread.h"

using platform::fpSpread;
using platform::Target;

namespace {
// Resident set size in kB from /proc/self/status, or 0 when the file or the VmRSS line is missing.
long residentKb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for non-numeric input.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int cols = 10;
    QElapsedTimer t;

    fpSpread sp;
    sp.resize(1000, 700);
    sp.show();
    // One extra number-typed column with separators holds the amounts and their total.
    sp.SetMaxCols(cols + 1);
    sp.SetCellType(Target::Col(cols + 1), fpSpread::CellTypeNumber);
    sp.SetTypeNumberDecPlaces(Target::Col(cols + 1), 0);
    sp.SetTypeNumberShowSep(Target::Col(cols + 1), true);
    app.processEvents();
    // Taken after the shown window's first events, so the window's own memory is not counted
    // against the cells.
    const long kb0 = residentKb();

    t.start();
    sp.SetReDraw(false);
    sp.SetMaxRows(rows);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            sp.SetText(c, r, QStringLiteral("Item %1-%2").arg(r).arg(c));
    // The processEvents after redraw returns is inside the fill time.
    sp.SetReDraw(true);
    app.processEvents();
    const double fillMs = t.nsecsElapsed() / 1e6;
    const long kb1 = residentKb();
    std::printf("fill %d rows x %d text cells: %.0f ms (%.2f us/cell)\n", rows, cols, fillMs,
                fillMs * 1000.0 / (double(rows) * cols));
    std::printf("memory: %.1f MB for %d cells, %.1f bytes/cell (texts of ~12 characters)\n",
                (kb1 - kb0) / 1024.0, rows * cols, (kb1 - kb0) * 1024.0 / (double(rows) * cols));

    t.start();
    int n = 0;
    // 100 calls averaged; n / 100 shows one call's count.
    for (int i = 0; i < 100; ++i) n += sp.DataRowCnt();
    std::printf("DataRowCnt: %.3f ms per call (%d)\n", t.nsecsElapsed() / 1e6 / 100, n / 100);

    t.start();
    QScrollBar* bar = sp.view()->verticalScrollBar();
    const int steps = 50;
    // steps + 1 positions from top to bottom inclusive, each painted synchronously by repaint.
    for (int i = 0; i <= steps; ++i) {
        bar->setValue(bar->maximum() * i / steps);
        sp.view()->viewport()->repaint();
    }
    std::printf("scroll + repaint: %.2f ms per step over %d steps\n",
                t.nsecsElapsed() / 1e6 / (steps + 1), steps + 1);

    // Amounts and a total row.
    t.start();
    sp.SetReDraw(false);
    for (int r = 1; r <= rows; ++r) sp.SetValue(cols + 1, r, r % 1000);
    sp.SetReDraw(true);
    std::printf("fill %d amounts: %.0f ms\n", rows, t.nsecsElapsed() / 1e6);
    // The added last row holds the total under the data.
    sp.SetMaxRows(rows + 1);
    t.start();
    sp.SetFormula(Target::Cell(cols + 1, rows + 1),
                  QStringLiteral("SUM(R1C%1:R%2C%1)").arg(cols + 1).arg(rows));
    std::printf("SUM over %d rows, first calculation: %.1f ms -> %s\n", rows,
                t.nsecsElapsed() / 1e6, qPrintable(sp.DisplayText(cols + 1, rows + 1)));
    t.start();
    // Changes rows 1, 8 and onward in steps of 7 up to 134, each change followed by the total's
    // recalculation.
    for (int i = 0; i < 20; ++i) sp.SetText(cols + 1, 1 + i * 7, QString::number(5000 + i));
    std::printf("one cell changed, total recalculated: %.2f ms per change -> %s\n",
                t.nsecsElapsed() / 1e6 / 20, qPrintable(sp.DisplayText(cols + 1, rows + 1)));

    // A row formula on every row.
    t.start();
    sp.SetFormula(Target::Col(cols), QStringLiteral("RC%1*2").arg(cols + 1));
    std::printf("column formula on %d rows: %.0f ms\n", rows, t.nsecsElapsed() / 1e6);
    t.start();
    sp.SetText(cols + 1, 3, "77");
    std::printf("one change with a column formula present: %.2f ms\n", t.nsecsElapsed() / 1e6);
    // An empty formula removes the column formula before the row operations.
    sp.SetFormula(Target::Col(cols), QString());

    t.start();
    sp.InsertRows(1, 1);
    std::printf("InsertRows at the top: %.1f ms\n", t.nsecsElapsed() / 1e6);
    t.start();
    sp.DeleteRows(1, 1);
    std::printf("DeleteRows at the top: %.1f ms\n", t.nsecsElapsed() / 1e6);
    t.start();
    sp.SortRows(1, rows, {cols + 1}, {true});
    std::printf("sort %d rows by an amount: %.0f ms\n", rows, t.nsecsElapsed() / 1e6);
    t.start();
    sp.SetMaxRows(0);
    std::printf("MaxRows 0: %.1f ms\n", t.nsecsElapsed() / 1e6);
    return 0;
}
