// What the grid print component needs of the grid: sizes in twips, painting a block of
// cells onto any device at any scale, and page planning. Pagination works in twips only, so
// the preview and the printer get the same pages.
#include <QPainter>
#include <algorithm>
#include <set>

#include "platform/Units.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridView.h"
#include "platform/grid/fpSpread.h"

namespace platform {

using namespace grid;

// Column 0 stands for the row header, so widths can be walked from 0 upward with the header first.
// Hidden columns and columns outside 0..MaxCols() measure 0, which lets the painter and the
// pagination pass over them without a separate check.
double fpSpread::ColWidthTwips(int col) const {
    if (col < 0 || col > MaxCols()) return 0;
    if (col == 0) return RowHeaderWidthTwips();
    if (store_->cols[static_cast<size_t>(col)].hidden) return 0;
    return colWidthPx(col) * static_cast<double>(kTwipsPerPixel);
}

double fpSpread::RowHeaderWidthTwips() const {
    return store_->rowHeadersShow ? colWidthPx(0) * static_cast<double>(kTwipsPerPixel) : 0;
}

// Row 0 stands for the whole column header block. Data rows are 1-based and stored at index row -
// 1. The height is RowHeight in points times 20 twips per point, and is 0 for hidden or
// out-of-range rows.
double fpSpread::RowHeightTwips(int row) const {
    if (row == 0) return HeaderHeightTwips();
    if (row < 1 || row > MaxRows()) return 0;
    if (store_->rows[static_cast<size_t>(row - 1)].hidden) return 0;
    return RowHeight(row) * 20.0;
}

double fpSpread::HeaderHeightTwips() const {
    if (!store_->colHeadersShow) return 0;
    double h = 0;
    // Sums each header row's height in points, times 20, so page room shrinks by the full header
    // block and not just its first row.
    for (int k = 0; k < ColHeaderRows(); ++k) h += headerRowHeightPt(k) * 20.0;
    return h;
}

QSizeF fpSpread::PaintCells(QPainter& p, QPointF origin, double devPerTwip, int col1, int row1,
                            int col2, int row2, const PaintOptions& o) const {
    // The block is clamped to the data cells, so callers may pass 0 or a past-the-end index for
    // "from the start" or "to the end".
    col1 = std::max(1, col1);
    col2 = std::min(MaxCols(), col2);
    row1 = std::max(1, row1);
    row2 = std::min(MaxRows(), row2);
    // There are 20 twips to a point, so cell fonts given in points scale with the device just as
    // sizes in twips do.
    const double pxPerPt = devPerTwip * 20.0;
    const bool showRowHdr = o.rowHeaders && store_->rowHeadersShow;
    const bool showColHdr = o.colHeaders && store_->colHeadersShow;
    const double rhW = showRowHdr ? RowHeaderWidthTwips() * devPerTwip : 0;
    const double hdrH = showColHdr ? HeaderHeightTwips() * devPerTwip : 0;

    // Column edges of the block (hidden columns take no room).
    std::vector<double> xs;  // left edge of col1 + i
    // xs gets one more entry than there are columns, so colX(c + 1) is also the right edge of
    // col2. For example, col1 = 2 and col2 = 4 give four edges.
    double x = origin.x() + rhW;
    for (int c = col1; c <= col2; ++c) {
        xs.push_back(x);
        x += ColWidthTwips(c) * devPerTwip;
    }
    xs.push_back(x);
    std::vector<double> ys;
    double y = origin.y() + hdrH;
    for (int r = row1; r <= row2; ++r) {
        ys.push_back(y);
        y += RowHeightTwips(r) * devPerTwip;
    }
    ys.push_back(y);
    const double right = x, bottom = y;
    auto colX = [&](int c) { return xs[static_cast<size_t>(c - col1)]; };
    auto rowY = [&](int r) { return ys[static_cast<size_t>(r - row1)]; };
    const QColor line = o.color ? ColorFromNumber(store_->gridColor) : QColor(0x80, 0x80, 0x80);
    const QColor hdrLine(0x80, 0x80, 0x80);
    // At least one device unit wide, otherwise it grows with the scale. For example, devPerTwip
    // 0.05 gives 0.5625, which is raised to 1.0.
    const double pen = std::max(1.0, devPerTwip * 15.0 * 0.75);

    auto paintHdr = [&](const QRectF& r, const CellLook& l) {
        p.fillRect(r, l.back);
        PaintCellContent(p, r, l, pxPerPt);
        p.setPen(QPen(hdrLine, pen));
        p.drawRect(r);
    };

    // Header rows, spans clipped to the columns of this block.
    if (showColHdr) {
        // hy[k] is the top of header row k and hy[k + 1] its bottom, so a span over header rows
        // k0..k1-1 becomes a single rectangle.
        std::vector<double> hy{origin.y()};
        for (int k = 0; k < ColHeaderRows(); ++k)
            hy.push_back(hy.back() + headerRowHeightPt(k) * 20.0 * devPerTwip);
        // A header span is met once for every column it covers; the set lets only the first of
        // those paint it.
        std::set<const Span*> done;
        if (showRowHdr) {
            const Span* sp = store_->spanAt(0, kSpreadHeader);
            // The corner over the row headers is one cell when a header span starting at column 0
            // covers more than one header row, and one cell per header row otherwise.
            if (sp && sp->col == 0 && sp->nrows > 1)
                paintHdr(QRectF(origin.x(), hy.front(), rhW, hy.back() - hy.front()),
                         headerLook(0, 0, o.color, o.shadows));
            else
                for (int k = 0; k < ColHeaderRows(); ++k)
                    paintHdr(QRectF(origin.x(), hy[static_cast<size_t>(k)], rhW,
                                    hy[static_cast<size_t>(k) + 1] - hy[static_cast<size_t>(k)]),
                             headerLook(0, k, o.color, o.shadows));
        }
        for (int c = col1; c <= col2; ++c) {
            if (ColWidthTwips(c) <= 0) continue;
            for (int k = 0; k < ColHeaderRows(); ++k) {
                const Span* sp = store_->spanAt(c, kSpreadHeader + k);
                if (sp) {
                    if (!done.insert(sp).second) continue;
                    // A span reaching outside the block is clipped to col1..col2 and to the header
                    // row count, so the colX and hy indexes stay in range; its look still comes
                    // from the span's own first column.
                    const int a = std::max(col1, sp->col),
                              b = std::min(col2, sp->col + sp->ncols - 1);
                    const int k0 = sp->row - kSpreadHeader;
                    const int k1 = std::min(ColHeaderRows(), k0 + sp->nrows);
                    paintHdr(QRectF(colX(a), hy[static_cast<size_t>(k0)], colX(b + 1) - colX(a),
                                    hy[static_cast<size_t>(k1)] - hy[static_cast<size_t>(k0)]),
                             headerLook(sp->col, k0, o.color, o.shadows));
                    continue;
                }
                paintHdr(QRectF(colX(c), hy[static_cast<size_t>(k)], colX(c + 1) - colX(c),
                                hy[static_cast<size_t>(k) + 1] - hy[static_cast<size_t>(k)]),
                         headerLook(c, k, o.color, o.shadows));
            }
        }
    }

    // Backgrounds, then contents (merged runs across rows), then lines. Neighbouring cells of
    // one colour are filled as one rectangle and white is not filled at all (the paper is
    // white), so a printed page carries few drawing operations.
    for (int r = row1; r <= row2; ++r) {
        const double rh = rowY(r + 1) - rowY(r);
        // Hidden rows have zero height and get neither a row header cell nor a background.
        if (rh <= 0) continue;
        if (showRowHdr)
            paintHdr(QRectF(origin.x(), rowY(r), rhW, rh), rowHeaderLook(r, o.color, o.shadows));
        if (!o.color) continue;
        int c = col1;
        while (c <= col2) {
            // Runs of one colour: with backs yellow, yellow, white, yellow in columns 2..5, one
            // fill covers 2..3, column 4 stays unfilled and column 5 gets its own fill.
            const long back = BackColor(c, r);
            int last = c;
            while (last < col2 && BackColor(last + 1, r) == back) ++last;
            // The width test drops runs made only of hidden columns.
            if (back != 0xFFFFFF && colX(last + 1) > colX(c))
                p.fillRect(QRectF(colX(c), rowY(r), colX(last + 1) - colX(c), rh),
                           ColorFromNumber(back));
            c = last + 1;
        }
    }
    for (int r = row1; r <= row2; ++r) {
        if (rowY(r + 1) - rowY(r) <= 0) continue;
        for (int c = col1; c <= col2; ++c) {
            const double w = colX(c + 1) - colX(c);
            if (w <= 0) continue;
            // A cell joined to the one above is painted as part of the run that starts higher up.
            // At the block's first row the cell starts its own run, so a run split across pages
            // shows its content on each page.
            if (r > row1 && joinsAbove(c, r)) continue;
            int last = r;
            while (last < row2 && joinsAbove(c, last + 1)) ++last;
            CellLook l = cellLook(c, r, o.color);
            // A merged run is centred vertically over its whole height.
            if (last > r) l.vAlign = VAlignCenter;
            PaintCellContent(p, QRectF(colX(c), rowY(r), w, rowY(last + 1) - rowY(r)), l, pxPerPt);
        }
    }
    if (o.gridLines) {
        // Vertical lines run the whole block; a horizontal line is cut only where a merged
        // run continues below it.
        p.setPen(QPen(line, pen));
        const double top = rowY(row1);
        // Each visible column gets a line at its right edge, from the top of the first data row
        // down to the bottom of the block.
        if (bottom > top)
            for (int c = col1; c <= col2; ++c)
                if (colX(c + 1) > colX(c))
                    p.drawLine(QPointF(colX(c + 1), top), QPointF(colX(c + 1), bottom));
        const bool merging = mergeColCount() > 0;
        for (int r = row1; r <= row2; ++r) {
            if (rowY(r + 1) - rowY(r) <= 0) continue;
            const double y = rowY(r + 1);
            // Without merged columns, or at the block's last row, the full-width line is drawn,
            // since no run can continue below it inside the block.
            if (!merging || r == row2) {
                if (right > colX(col1)) p.drawLine(QPointF(colX(col1), y), QPointF(right, y));
                continue;
            }
            int c = col1;
            while (c <= col2) {
                // Where the cell below joins this one, no line is drawn under this column; the
                // line resumes at the next column that does not join.
                if (joinsAbove(c, r + 1)) {
                    ++c;
                    continue;
                }
                int last = c;
                while (last < col2 && !joinsAbove(last + 1, r + 1)) ++last;
                if (colX(last + 1) > colX(c))
                    p.drawLine(QPointF(colX(c), y), QPointF(colX(last + 1), y));
                c = last + 1;
            }
        }
    }
    if (o.border) {
        p.setPen(QPen(Qt::black, pen));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(origin, QPointF(right, bottom)));
    }
    // The size is in device units and includes the headers, so a caller can place the next block
    // directly after it.
    return QSizeF(right - origin.x(), bottom - origin.y());
}

// Returns the first row of each page, and always at least row1, even for an empty range. Rows are
// added until the next one would overflow the page height less the header block.
QList<int> fpSpread::PageRowStarts(int row1, int row2, double heightTwips, bool colHeaders) const {
    QList<int> starts;
    row1 = std::max(1, row1);
    row2 = std::min(MaxRows(), row2);
    starts.append(row1);
    if (row2 < row1) return starts;
    const double room = heightTwips - (colHeaders ? HeaderHeightTwips() : 0);
    double used = 0;
    for (int r = row1; r <= row2; ++r) {
        const double h = RowHeightTwips(r);
        // A page break listed at the first row is ignored, because that row already starts a page.
        const bool forced = r != row1 && print_.pageBreakRows.contains(r);
        // A row taller than the room still gets a page of its own, because a page is never broken
        // at its own first row. For example, with room 1000 and rows of 400, rows 1 and 2 fill 800
        // and row 3 would make 1200, so row 3 starts page two.
        if (r != starts.back() && (forced || used + h > room)) {
            starts.append(r);
            used = 0;
        }
        used += h;
    }
    return starts;
}

// Same plan across the grid: first and last column for each page, with the row header width taken
// off each page. An empty range gives one pair whose last column is below its first.
QList<QPair<int, int>> fpSpread::PageColRanges(int col1, int col2, double widthTwips,
                                               bool rowHeaders) const {
    QList<QPair<int, int>> out;
    col1 = std::max(1, col1);
    col2 = std::min(MaxCols(), col2);
    if (col2 < col1) {
        out.append({col1, col2});
        return out;
    }
    const double room = widthTwips - (rowHeaders ? RowHeaderWidthTwips() : 0);
    int start = col1;
    double used = 0;
    for (int c = col1; c <= col2; ++c) {
        const double w = ColWidthTwips(c);
        if (c != start && used + w > room) {
            out.append({start, c - 1});
            start = c;
            used = 0;
        }
        used += w;
    }
    out.append({start, col2});
    return out;
}

}  // namespace platform
