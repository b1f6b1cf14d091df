#pragma once
// Page planning and page painting of grid printing. Planning works in twips only (column
// widths, row heights, header and footer heights measured at a fixed reference resolution),
// so the preview, a PDF and any printer get the same page count and the same break rows.
// Painting takes any device: the page is drawn into the device rectangle of the whole paper.
//
// Page order: when the columns need more than one page width, pages go down first, then
// across (all rows of the first column band, then all rows of the next). The column headers
// (every header row) and the row headers repeat on each page as the print switches say; a
// merged block cut by a page break shows its text again on the next page.
#include <QList>
#include <QPair>
#include <QRectF>

#include "platform/grid/fpSpread.h"
#include "platform/print/HeaderCodes.h"

class QPainter;

namespace platform::print {

// A4 in twips (portrait).
constexpr double kA4WidthTwips = 11906;
constexpr double kA4HeightTwips = 16838;
// Room between the header and the sheet and between the sheet and the footer.
constexpr double kHeaderGapTwips = 120;
// Margins used on every side while fitting the sheet to the page.
constexpr double kFitMarginTwips = 720;

struct SheetPage {
    int number = 1;          // in the whole printout, from 1
    int row1 = 1, row2 = 0;  // row2 < row1: no data rows (an empty grid)
    int col1 = 1, col2 = 0;
};

struct SheetPlan {
    double paperWidth = kA4WidthTwips, paperHeight = kA4HeightTwips;  // as printed
    int orientation = 1;  // the one used: 1 portrait, 2 landscape
    double marginLeft = 720, marginTop = 720, marginRight = 720, marginBottom = 720;
    double scale = 1;  // sheet twips -> paper twips (fit to page shrinks, never enlarges)
    HeaderBlock header, footer;
    double bodyTop = 0, bodyHeight = 0;  // paper twips
    fpSpread::PaintOptions options;
    int row1 = 1, row2 = 0, col1 = 1, col2 = 0;  // the printed block
    QList<int> rowStarts;                        // first row of each band, ascending
    QList<QPair<int, int>> colRanges;            // column bands, left to right

    int pageCount() const { return int(rowStarts.size() * colRanges.size()); }
    SheetPage page(int number) const;  // 1..pageCount, down then across
    // Rows that start a printed page after the first, each once, ascending.
    QList<int> breakRows() const { return rowStarts.mid(1); }
};

// Plans the grid's printout from its print attributes. A cell range (range type 1) plans
// only that block; every other range type plans the whole sheet (types 2 and 3 choose pages
// of it when printing).
SheetPlan PlanSheet(const fpSpread& spread);
// Paints page `number` of the plan with the paper's corner and size given in device units.
void PaintSheetPage(const fpSpread& spread, const SheetPlan& plan, int number, QPainter& painter,
                    const QRectF& paper);
// The pages a print job of the plan prints for the grid's range type: type 2 the current page
// (clamped), type 3 the page range clamped to 1..count (none when first > last), else all.
QList<int> PagesToPrint(const fpSpread& spread, const SheetPlan& plan);

}  // namespace platform::print
