// How the grid's costs grow from 10,000 to 1,000,000 rows:
//  - one cell edit in a grid with a SUM total row (the total follows the change);
//  - a cell-by-cell fill with painting on (no formulas);
//  - the .xlsx export against libxlsxwriter writing the same cells directly, in its
//    normal and its constant_memory mode.
// Run: build/bench/bench_grid_scale_bench   (QT_QPA_PLATFORM defaults to offscreen)
#include <xlsxwriter.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "platform/grid/fpSpread.h"

using platform::fpSpread;
using platform::Target;

namespace {

// Columns 1 to 3 hold text and columns 4 to 11 hold numbers, so the total row carries eight SUM
// formulas; the edit loop's 4 + i % 8 reaches exactly those eight columns.
const int kCols = 11;

// Returns the process's peak resident size in kB from the VmHWM line of /proc/self/status, or 0
// where that file cannot be opened or has no such line. For a line "VmHWM:   52344 kB", mid(6)
// leaves "   52344 kB", trimming and splitting on spaces leave "52344".
long PeakKb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Under Linux, writing 5 to clear_refs resets VmHWM to the current resident size, so the next
// PeakKb reports only the peak reached after this call; if the file cannot be opened, nothing
// happens.
void ResetPeak() {
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// A report-like grid: a code, a name, a date, amounts, a total row.
void Fill(fpSpread& sp, int rows) {
    // Painting stays off for the whole fill and comes back on at the end, so the loop's cell
    // writes are not painted one by one.
    sp.SetReDraw(false);
    sp.SetMaxCols(kCols);
    for (int c = 4; c <= kCols; ++c) {
        sp.SetCellType(Target::Col(c), fpSpread::CellTypeNumber);
        sp.SetTypeNumberDecPlaces(Target::Col(c), 0);
        sp.SetTypeNumberShowSep(Target::Col(c), true);
    }
    // One row beyond the data for the totals: with 10,000 rows the SUM formulas sit in row 10,001.
    sp.SetMaxRows(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        sp.SetText(1, r, QString::number(100000 + r % 900000));
        sp.SetText(2, r, QStringLiteral("상품 %1").arg(r % 5000));
        sp.SetText(3, r, QStringLiteral("2026-07-%1").arg(1 + r % 28, 2, 10, QChar('0')));
        for (int c = 4; c <= kCols; ++c) sp.SetValue(c, r, (r * c) % 100000);
    }
    for (int c = 4; c <= kCols; ++c)
        sp.SetFormula(Target::Cell(c, rows + 1), QStringLiteral("SUM(R1C:R[-1]C)"));
    sp.SetReDraw(true);
}

// The same cells written by libxlsxwriter directly: the floor of any export.
double DirectExport(const QString& path, int rows, bool constantMemory) {
    // The timer covers workbook_close as well, where libxlsxwriter writes the file out, so the
    // whole export is counted.
    QElapsedTimer t;
    t.start();
    lxw_workbook_options o{};
    // In constant_memory mode libxlsxwriter writes each row out as the next begins, which needs
    // rows in ascending order; the loop below writes them that way.
    o.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(path.toUtf8().constData(), &o);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
    lxw_format* num = workbook_add_format(wb);
    format_set_num_format(num, "#,##0");
    lxw_format* text = workbook_add_format(wb);
    format_set_num_format(text, "@");
    std::string buf;
    // Runs to rows + 1 so the file has as many rows as the grid; the extra row gets only the
    // numeric columns, with the same (r * c) % 100000 values rather than sums.
    for (int r = 1; r <= rows + 1; ++r) {
        // libxlsxwriter counts rows and columns from 0, while the grid counts from 1, so grid row
        // 1, column 4 becomes (0, 3).
        const auto xr = static_cast<lxw_row_t>(r - 1);
        if (r <= rows) {
            buf = std::to_string(100000 + r % 900000);
            worksheet_write_string(ws, xr, 0, buf.c_str(), text);
            buf = QStringLiteral("상품 %1").arg(r % 5000).toStdString();
            worksheet_write_string(ws, xr, 1, buf.c_str(), text);
            buf = QStringLiteral("2026-07-%1").arg(1 + r % 28, 2, 10, QChar('0')).toStdString();
            worksheet_write_string(ws, xr, 2, buf.c_str(), text);
        }
        for (int c = 4; c <= kCols; ++c)
            worksheet_write_number(ws, xr, static_cast<lxw_col_t>(c - 1), (r * c) % 100000, num);
    }
    workbook_close(wb);
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bool ok = true;

    std::printf("-- one cell edit with a SUM total row (8 total columns)\n");
    std::printf("%9s %12s %14s\n", "rows", "fill ms", "edit ms");
    for (int rows : {10000, 100000, 1000000}) {
        fpSpread sp;
        QElapsedTimer t;
        t.start();
        Fill(sp, rows);
        const double fill = t.nsecsElapsed() / 1e6;
        const int edits = 200;
        t.start();
        // The prime stride scatters edits across the rows: with 10,000 rows, edit 1 goes to row
        // 7,920 in column 5, and every edit has to bring its column's total along.
        for (int i = 0; i < edits; ++i) sp.SetValue(4 + i % 8, 1 + (i * 7919) % rows, i);
        // The mean cost of one edit in ms, from 200 edits.
        const double edit = t.nsecsElapsed() / 1e6 / edits;
        std::printf("%9d %12.0f %14.4f\n", rows, fill, edit);
        if (rows == 1000000) ok = ok && edit <= 0.5;
    }

    std::printf("-- cell-by-cell fill with painting on, no formulas (3 columns)\n");
    std::printf("%9s %12s %14s\n", "rows", "ms", "us per cell");
    for (int rows : {1000, 5000, 20000}) {
        // This grid is never given SetReDraw(false), unlike the ones Fill prepares, and it has no
        // formulas.
        fpSpread sp;
        sp.SetMaxCols(3);
        sp.SetMaxRows(rows);
        QElapsedTimer t;
        t.start();
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= 3; ++c) sp.SetText(c, r, QStringLiteral("v%1").arg(r));
        const double ms = t.nsecsElapsed() / 1e6;
        // Microseconds per cell: 200 ms for 20,000 rows of 3 cells comes to 200 * 1000 / 60,000,
        // about 3.33 us.
        std::printf("%9d %12.1f %14.2f\n", rows, ms, ms * 1000 / (rows * 3.0));
        if (rows == 20000) ok = ok && ms <= 200;
    }

    std::printf("-- .xlsx export (%d columns)\n", kCols);
    std::printf("%9s %10s %10s %12s %12s %10s %10s\n", "rows", "grid ms", "grid MB", "direct ms",
                "constmem ms", "ratio", "");
    for (int rows : {10000, 100000, 1000000}) {
        fpSpread sp;
        Fill(sp, rows);
        // The peak is reset after the fill, so gridMb is the growth of the peak during the export
        // alone.
        ResetPeak();
        const long before = PeakKb();
        QElapsedTimer t;
        t.start();
        sp.ExportToXlsx(dir.filePath("grid.xlsx"), QString(), "Sheet1");
        const double grid = t.nsecsElapsed() / 1e6;
        const double gridMb = (PeakKb() - before) / 1024.0;
        const double direct = DirectExport(dir.filePath("direct.xlsx"), rows, false);
        const double constant = DirectExport(dir.filePath("constant.xlsx"), rows, true);
        std::printf("%9d %10.0f %10.1f %12.0f %12.0f %10.2f\n", rows, grid, gridMb, direct,
                    constant, grid / constant);
        // The ratio against constant_memory only counts toward the goal at 100,000 rows and above;
        // the 10,000-row result is printed but not judged.
        if (rows >= 100000) ok = ok && grid / constant <= 1.3;
    }
    std::printf(
        "%s (goals: edit <= 0.5 ms at 1M rows; 20k-row fill <= 200 ms; export <= 1.3 x "
        "the constant_memory floor)\n",
        ok ? "GOALS MET" : "GOALS MISSED");
    // Exit code 2 means at least one goal was missed.
    return ok ? 0 : 2;
}
