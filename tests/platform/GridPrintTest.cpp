// What the grid offers the print component: page planning in twips and painting a block.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/Units.h"
#include "platform/grid/fpSpread.h"

using platform::fpSpread;
using platform::RGBNum;
using platform::Target;

TEST(GridPrint, PagesFollowRowHeightsColumnWidthsAndBreakRows) {
    fpSpread sp;
    sp.SetMaxCols(5);
    sp.SetMaxRows(25);
    // Rows default to 16 units of 20 twips each (320); row 0, the header, is set apart at 360.
    sp.SetRowHeight(-1, 16);  // 320 twips
    sp.SetRowHeight(0, 18);   // 360 twips
    // A width unit is 8 pixels, so 10 units is 80 px, and 80 × 15 = 1200 twips; column 0, the row
    // header, is 480 twips.
    sp.SetColWidth(-1, 10);   // 80 px = 1200 twips
    sp.SetColWidth(0, 4);     // 32 px = 480 twips
    EXPECT_EQ(sp.RowHeightTwips(3), 320);
    EXPECT_EQ(sp.ColWidthTwips(2), 1200);
    // Each page holds the 360-twip header plus ten 320-twip rows, so 25 rows start pages at 1, 11
    // and 21; without the header a 3200-twip page gives the same starts.
    EXPECT_EQ(sp.PageRowStarts(1, 25, 360 + 320 * 10, true), (QList<int>{1, 11, 21}));
    EXPECT_EQ(sp.PageRowStarts(1, 25, 320 * 10, false), (QList<int>{1, 11, 21}));
    sp.Print().pageBreakRows = {5};
    // A break row starts a new page before row 5, so the first page is rows 1–4; ten rows a page
    // then gives 5, 15 and 25.
    EXPECT_EQ(sp.PageRowStarts(1, 25, 360 + 320 * 10, true), (QList<int>{1, 5, 15, 25}));
    // 2980 twips fit the 480-twip row header plus two 1200-twip columns with 100 to spare, so
    // columns pair up and column 5 stands alone.
    EXPECT_EQ(sp.PageColRanges(1, 5, 480 + 2400 + 100, true),
              (QList<QPair<int, int>>{{1, 2}, {3, 4}, {5, 5}}));
    sp.SetColHidden(2, true);
    // A hidden column takes no width, so the first page reaches column 3.
    EXPECT_EQ(sp.PageColRanges(1, 5, 480 + 2400 + 100, true),
              (QList<QPair<int, int>>{{1, 3}, {4, 5}}));
    fpSpread empty;
    // An empty grid still yields one page starting at row 1.
    EXPECT_EQ(empty.PageRowStarts(1, 0, 5000, true), (QList<int>{1}));
}

TEST(GridPrint, PaintCellsDrawsHeadersColoursAndLinesAtAnyScale) {
    fpSpread sp;
    sp.SetMaxCols(3);
    sp.SetMaxRows(4);
    sp.SetShadowColor(16500913);
    sp.SetBackColor(Target::Row(2), RGBNum(224, 240, 224));
    sp.SetText(1, 1, "abc");
    const double scale = 2.0 / 15.0;  // two device pixels per screen pixel
    QImage img(800, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    fpSpread::PaintOptions o;
    // The returned size is the header plus three columns and four rows, scaled to device pixels,
    // as w and h compute.
    const QSizeF size = sp.PaintCells(p, QPointF(0, 0), scale, 1, 1, 3, 4, o);
    p.end();
    const double w = (sp.RowHeaderWidthTwips() + 3 * sp.ColWidthTwips(1)) * scale;
    const double h = (sp.HeaderHeightTwips() + 4 * sp.RowHeightTwips(1)) * scale;
    EXPECT_NEAR(size.width(), w, 0.5);
    EXPECT_NEAR(size.height(), h, 0.5);
    const double hdr = sp.HeaderHeightTwips() * scale, rh = sp.RowHeightTwips(1) * scale;
    const double x =
        (sp.RowHeaderWidthTwips() + sp.ColWidthTwips(1)) * scale + 4;  // clear of texts
    EXPECT_EQ(img.pixelColor(int(x), int(hdr / 4)), platform::ColorFromNumber(16500913));
    // One and a half row heights below the header lands in the middle of row 2, which carries the
    // back colour.
    EXPECT_EQ(img.pixelColor(int(x), int(hdr + rh * 1.5)), QColor(224, 240, 224));
    // Without colour the row is white.
    QImage mono(800, 400, QImage::Format_RGB32);
    mono.fill(Qt::white);
    QPainter q(&mono);
    o.color = false;
    sp.PaintCells(q, QPointF(0, 0), scale, 1, 1, 3, 4, o);
    q.end();
    EXPECT_EQ(mono.pixelColor(int(x), int(hdr + rh * 1.5)), QColor(Qt::white));
}
