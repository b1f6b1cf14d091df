/*
 * Plans a grid printout in twips and paints its pages onto any device. PlanSheet reads the grid's
 * print attributes and works out the printed block, the orientation, the scale, the margins, the
 * header and footer blocks and the body area. It then asks the grid for the row bands and column
 * bands that fit one page. SheetPlan::page turns a page number into one row band and one column
 * band. PaintSheetPage converts the plan's twips to device units and paints one page, and
 * PagesToPrint chooses page numbers for the range type. Callers plan once and pass that same plan
 * to both.
 */
#include "platform/print/SheetLayout.h"

#include <QPainter>
#include <algorithm>

namespace platform::print {

// The index is clamped to the real pages and read down first: band = idx % nRows and across = idx
// / nRows. For example, with 3 row bands and 2 column bands, page 5 gives idx 4, which is band 1
// of column band 1. The last band ends at the plan's row2. With no row starts, the default row2 of
// 0 stays below row1, so the page has no rows.
SheetPage SheetPlan::page(int number) const {
    SheetPage pg;
    pg.number = number;
    const int nRows = std::max<int>(1, int(rowStarts.size()));
    const int idx = std::clamp(number, 1, std::max(1, pageCount())) - 1;
    const int band = idx % nRows, across = idx / nRows;
    if (!rowStarts.isEmpty()) {
        pg.row1 = rowStarts[band];
        pg.row2 = band + 1 < rowStarts.size() ? rowStarts[band + 1] - 1 : row2;
    }
    if (!colRanges.isEmpty()) {
        pg.col1 = colRanges[across].first;
        pg.col2 = colRanges[across].second;
    }
    return pg;
}

namespace {
CodeFont DefaultPrintFont(const fpSpread& sp) {
    const QFont f = sp.CellFont(-1, -1);
    CodeFont c;
    c.face = f.family();
    // A font that reports no positive point size falls back to 9 points.
    c.size = f.pointSizeF() > 0 ? f.pointSizeF() : 9;
    return c;
}

double SheetWidthTwips(const fpSpread& sp, int col1, int col2, bool rowHeaders) {
    double w = rowHeaders ? sp.RowHeaderWidthTwips() : 0;
    // Columns below 1 are skipped. When col2 < col1 only the row header width is left.
    for (int c = std::max(1, col1); c <= col2; ++c) w += sp.ColWidthTwips(c);
    return w;
}
}  // namespace

SheetPlan PlanSheet(const fpSpread& sp) {
    const fpSpread::PrintAttributes& a = sp.Print();
    SheetPlan plan;
    plan.options.colHeaders = a.colHeaders && sp.ColHeadersShow();
    plan.options.rowHeaders = a.rowHeaders && sp.RowHeadersShow();
    plan.options.gridLines = a.gridLines;
    plan.options.border = a.border;
    plan.options.color = a.color;
    plan.options.shadows = a.shadows;

    // The printed block.
    int lastRow = a.useDataMax ? sp.DataRowCnt() : sp.MaxRows();
    int lastCol = a.useDataMax ? sp.DataColCnt() : sp.MaxCols();
    plan.row1 = 1;
    plan.col1 = 1;
    plan.row2 = lastRow;
    plan.col2 = lastCol;
    // Bounds below 1 mean the first or the last row or column. The corners are ordered, then
    // clipped to the last one: col1 5 and col2 2 with lastCol 4 give columns 2..4.
    if (a.rangeType == 1) {
        const int c1 = a.col1 < 1 ? 1 : a.col1, r1 = a.row1 < 1 ? 1 : a.row1;
        const int c2 = a.col2 < 1 ? lastCol : a.col2, r2 = a.row2 < 1 ? lastRow : a.row2;
        plan.col1 = std::max(1, std::min(c1, c2));
        plan.col2 = std::min(lastCol, std::max(c1, c2));
        plan.row1 = std::max(1, std::min(r1, r2));
        plan.row2 = std::min(lastRow, std::max(r1, r2));
    }

    // A zero or negative paper size falls back to A4.
    const double pw = a.paperWidth > 0 ? a.paperWidth : kA4WidthTwips;
    const double ph = a.paperHeight > 0 ? a.paperHeight : kA4HeightTwips;
    const double sheetW = SheetWidthTwips(sp, plan.col1, plan.col2, plan.options.rowHeaders);
    if (a.scalingMethod == 1) {
        // Fit to page: every column must fit one page width. The scale is
        // min(1, printable width / sheet width) -- shrink, never enlarge -- with the fixed
        // margins kFitMarginTwips on every side (the user's margins and orientation are not
        // applied, as the page setup says), in the orientation that shrinks less; portrait
        // when both shrink alike (in particular when the sheet fits either way). Rows then
        // continue on further pages at that scale.
        const double availP = pw - 2 * kFitMarginTwips, availL = ph - 2 * kFitMarginTwips;
        // Worked example on A4: availP = 10466 and availL = 15398. A sheet 20000 twips wide gives
        // sP 0.523 and sL 0.770, so the page is landscape at scale 0.770. The 1e-3 floor keeps the
        // later divisions by scale finite.
        const double sP = sheetW > 0 ? std::min(1.0, availP / sheetW) : 1.0;
        const double sL = sheetW > 0 ? std::min(1.0, availL / sheetW) : 1.0;
        plan.orientation = sL > sP ? 2 : 1;
        plan.scale = std::max(1e-3, std::max(sP, sL));
        plan.marginLeft = plan.marginRight = plan.marginTop = plan.marginBottom = kFitMarginTwips;
    } else {
        plan.orientation = a.orientation == 2 ? 2 : 1;
        plan.marginLeft = std::max(0, a.marginLeft);
        plan.marginRight = std::max(0, a.marginRight);
        plan.marginTop = std::max(0, a.marginTop);
        plan.marginBottom = std::max(0, a.marginBottom);
    }
    // The paper is swapped for landscape, so all later geometry uses the printed orientation.
    plan.paperWidth = plan.orientation == 2 ? ph : pw;
    plan.paperHeight = plan.orientation == 2 ? pw : ph;

    const CodeFont def = DefaultPrintFont(sp);
    plan.header = HeaderBlock(a.header, def);
    plan.footer = HeaderBlock(a.footer, def);
    const double hh = plan.header.heightTwips(), fh = plan.footer.heightTwips();
    // The gap is added only when there is a header (or, below, a footer). The body height stops at
    // 0 when the margins, header and footer take the whole paper.
    plan.bodyTop = plan.marginTop + hh + (hh > 0 ? kHeaderGapTwips : 0);
    const double bodyBottom =
        plan.paperHeight - plan.marginBottom - fh - (fh > 0 ? kHeaderGapTwips : 0);
    plan.bodyHeight = std::max(0.0, bodyBottom - plan.bodyTop);
    const double bodyWidth = std::max(0.0, plan.paperWidth - plan.marginLeft - plan.marginRight);

    // Dividing by scale turns the page's paper twips back into sheet twips. At scale 0.5 a page
    // takes twice as many sheet twips of rows and columns.
    plan.rowStarts = sp.PageRowStarts(plan.row1, plan.row2, plan.bodyHeight / plan.scale,
                                      plan.options.colHeaders);
    plan.colRanges =
        sp.PageColRanges(plan.col1, plan.col2, bodyWidth / plan.scale, plan.options.rowHeaders);
    return plan;
}

void PaintSheetPage(const fpSpread& sp, const SheetPlan& plan, int number, QPainter& p,
                    const QRectF& paper) {
    // Numbers outside 1..pageCount paint nothing. d is device units per paper twip: a paper 11906
    // twips wide drawn 4961 units wide gives about 0.4167.
    if (number < 1 || number > plan.pageCount()) return;
    const double d = paper.width() / plan.paperWidth;
    const SheetPage pg = plan.page(number);
    const double left = paper.left() + plan.marginLeft * d;
    const double right = paper.left() + (plan.paperWidth - plan.marginRight) * d;
    // The painter is restored after each page, because the same painter is used again for the next
    // page.
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing, true);
    plan.header.paint(p, left, right, paper.top() + plan.marginTop * d, d, number);
    // The footer's top is placed so that its last line ends on the bottom margin.
    plan.footer.paint(
        p, left, right,
        paper.top() + (plan.paperHeight - plan.marginBottom - plan.footer.heightTwips()) * d, d,
        number);
    // The cells are drawn at d * scale, so fit-to-page shrinks only the sheet, not the header or
    // the footer.
    sp.PaintCells(p, QPointF(left, paper.top() + plan.bodyTop * d), d * plan.scale, pg.col1,
                  pg.row1, pg.col2, pg.row2, plan.options);
    p.restore();
}

// Type 2 always returns exactly one page, even when the plan has none. In type 3, pageStart 0 and
// pageEnd 99 with 4 pages give 1..4, and pageEnd below pageStart gives an empty list.
QList<int> PagesToPrint(const fpSpread& sp, const SheetPlan& plan) {
    const fpSpread::PrintAttributes& a = sp.Print();
    const int count = plan.pageCount();
    QList<int> pages;
    if (a.rangeType == 2) {
        pages.append(std::clamp(a.currentPage, 1, std::max(1, count)));
    } else if (a.rangeType == 3) {
        const int first = std::max(1, a.pageStart), last = std::min(count, a.pageEnd);
        for (int n = first; n <= last; ++n) pages.append(n);
    } else {
        for (int n = 1; n <= count; ++n) pages.append(n);
    }
    return pages;
}

}  // namespace platform::print
