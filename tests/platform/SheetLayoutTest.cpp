// Page planning of grid printing (in twips, no device) and the header/footer code renderer.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/TextLiteral.h"
#include "platform/grid/fpSpread.h"
#include "platform/print/HeaderCodes.h"
#include "platform/print/SheetLayout.h"

using platform::U;

using platform::fpSpread;
using namespace platform::print;

namespace {

// A grid of `rows` rows of 16 pt (320 twips), `cols` columns of `colUnits` width units
// (8 px = 120 twips each unit), `hdrRows` header rows of 18 pt (360 twips), row headers of
// 4 units (480 twips).
struct GridSpec {
    int rows = 100, cols = 3;
    double colUnits = 10;
    int hdrRows = 2;
};

void Shape(fpSpread& sp, const GridSpec& g) {
    sp.SetMaxCols(g.cols);
    sp.SetMaxRows(g.rows);
    sp.SetColHeaderRows(g.hdrRows);
    // Following the GridSpec comment, -1 sets every data row's height and every column's width,
    // column 0 is the row-header column, and kSpreadHeader + k addresses header row k.
    sp.SetRowHeight(-1, 16);
    for (int k = 0; k < g.hdrRows; ++k) sp.SetRowHeight(platform::kSpreadHeader + k, 18);
    sp.SetColWidth(-1, g.colUnits);
    sp.SetColWidth(0, 4);
    // Assigning fresh attributes discards any print settings, so each case starts from the
    // defaults that the twip arithmetic below assumes.
    sp.Print() = fpSpread::PrintAttributes{};  // A4, 0.5 inch margins, no header or footer
}

// One row of the planning table; the margins default to 720 twips, half an inch at 1440 twips per
// inch.
struct PlanCase {
    const char* name;
    GridSpec grid;
    int orientation = 1;
    bool colHeaders = true;
    int scaling = 0;
    int marginTop = 720, marginBottom = 720;
    // The first row of each band of rows, one band per page down the sheet; {1, 46, 91} means
    // bands 1-45, 46-90 and 91-100.
    QList<int> rowStarts;
    // Inclusive first and last column of each band across the sheet.
    QList<QPair<int, int>> colRanges;
    // The orientation the plan must end with, which fit-to-page may change from the one requested.
    int usedOrientation = 1;
};

}  // namespace

TEST(SheetLayout, PlansPagesFromSizesInTwips) {
    // A4 portrait body: 16838 - 2 * 720 = 15398 twips; two header rows take 720 of it, so a
    // page holds 45 rows of 320 twips; without column headers 48. Landscape: 11906 - 1440 =
    // 10466, less 720 -> 30 rows. Width: portrait 10466 - 480 (row headers) holds 8 columns
    // of 1200 twips, 4 columns of 2400.
    const PlanCase cases[] = {
        {"empty grid is one page", {0, 3}, 1, true, 0, 720, 720, {1}, {{1, 3}}},
        {"rows continue on pages", {100, 3}, 1, true, 0, 720, 720, {1, 46, 91}, {{1, 3}}},
        {"one header row", {100, 3, 10, 1}, 1, true, 0, 720, 720, {1, 47, 93}, {{1, 3}}},
        {"no column headers", {100, 3}, 1, false, 0, 720, 720, {1, 49, 97}, {{1, 3}}},
        {"landscape", {100, 3}, 2, true, 0, 720, 720, {1, 31, 61, 91}, {{1, 3}}, 2},
        {"exactly one page", {45, 3}, 1, true, 0, 720, 720, {1}, {{1, 3}}},
        {"one more row", {46, 3}, 1, true, 0, 720, 720, {1, 46}, {{1, 3}}},
        {"bigger margins", {100, 3}, 1, true, 0, 1440, 1440, {1, 42, 83}, {{1, 3}}},
        {"columns overflow",
         {50, 10, 20},
         1,
         true,
         0,
         720,
         720,
         {1, 46},
         {{1, 4}, {5, 8}, {9, 10}}},
        // Fit to page: 480 + 10 * 2400 = 24480 twips wide. Portrait shrinks to 10466/24480,
        // landscape to 15398/24480, so landscape is chosen; rows then take 320 * 0.629 each.
        {"fit to page turns landscape",
         {100, 10, 20},
         1,
         true,
         1,
         720,
         720,
         {1, 46, 91},
         {{1, 10}},
         2},
        // A narrow sheet fits either way: never enlarged, portrait.
        {"fit to page never enlarges", {100, 3}, 2, true, 1, 720, 720, {1, 46, 91}, {{1, 3}}},
    };
    // Each case gets a fresh sheet, so no setting leaks from one case into the next.
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        fpSpread sp;
        Shape(sp, c.grid);
        auto& a = sp.Print();
        a.orientation = c.orientation;
        a.colHeaders = c.colHeaders;
        a.scalingMethod = c.scaling;
        a.marginTop = c.marginTop;
        a.marginBottom = c.marginBottom;
        const SheetPlan plan = PlanSheet(sp);
        // This case checks the scaled plan rather than the table's rowStarts: 15398/24480 ≈ 0.629,
        // 10466/0.629 ≈ 16639, less 720 is 15919, and 15919/320 gives 49 whole rows, so bands
        // start at 1, 50 and 99.
        if (c.name == QLatin1String("fit to page turns landscape")) {
            EXPECT_NEAR(plan.scale, 15398.0 / 24480.0, 1e-9);
            // 10466 / scale = 16639 sheet twips, less 720 of headers: 49 rows a page.
            EXPECT_EQ(plan.rowStarts, (QList<int>{1, 50, 99}));
            EXPECT_EQ(plan.colRanges, c.colRanges);
            EXPECT_EQ(plan.orientation, 2);
            continue;
        }
        EXPECT_EQ(plan.rowStarts, c.rowStarts);
        EXPECT_EQ(plan.colRanges, c.colRanges);
        EXPECT_EQ(plan.orientation, c.usedOrientation);
        // Pages are row bands times column bands; "columns overflow" has 2 × 3 = 6. The 10-column
        // case uses 2400-twip columns: (10466 − 480)/2400 = 4.16, so 4 columns a band, giving 1-4,
        // 5-8 and 9-10.
        EXPECT_EQ(plan.pageCount(), c.rowStarts.size() * c.colRanges.size());
        EXPECT_EQ(sp.PrintPageCount(), plan.pageCount());
    }
}

// 100 rows and ten 2400-twip columns give 3 row bands × 3 column bands. Numbering runs down a
// column band first: page n lies in row band (n−1)%3 and column band (n−1)/3, so page 4 is rows
// 1-45 of columns 5-8.
TEST(SheetLayout, PagesGoDownThenAcrossAndBreakRowsAreReadOnce) {
    fpSpread sp;
    Shape(sp, {100, 10, 20});
    const SheetPlan plan = PlanSheet(sp);
    ASSERT_EQ(plan.pageCount(), 9);
    const SheetPage p2 = plan.page(2), p4 = plan.page(4), p9 = plan.page(9);
    EXPECT_EQ(std::tuple(p2.row1, p2.row2, p2.col1, p2.col2), std::tuple(46, 90, 1, 4));
    EXPECT_EQ(std::tuple(p4.row1, p4.row2, p4.col1, p4.col2), std::tuple(1, 45, 5, 8));
    EXPECT_EQ(std::tuple(p9.row1, p9.row2, p9.col1, p9.col2), std::tuple(91, 100, 9, 10));

    // Each band start once, even with three column bands; -1 restarts the reading.
    sp.SetPrintNextPageBreakRow(-1);
    // Row 1 is never reported because it starts the sheet rather than following a break; after the
    // last break the answer stays -1 until the reading is restarted.
    EXPECT_EQ(sp.PrintNextPageBreakRow(), 46);
    EXPECT_EQ(sp.PrintNextPageBreakRow(), 91);
    EXPECT_EQ(sp.PrintNextPageBreakRow(), -1);
    EXPECT_EQ(sp.PrintNextPageBreakRow(), -1);
    sp.SetPrintNextPageBreakRow(-1);
    EXPECT_EQ(sp.PrintNextPageBreakRow(), 46);

    // A sheet with no rows and no columns still plans one page and has no breaks.
    fpSpread empty;
    Shape(empty, {0, 0});
    empty.SetPrintNextPageBreakRow(-1);
    EXPECT_EQ(empty.PrintNextPageBreakRow(), -1);
    EXPECT_EQ(empty.PrintPageCount(), 1);
}

TEST(SheetLayout, CellRangeAndPageSelection) {
    fpSpread sp;
    Shape(sp, {100, 3});
    auto& a = sp.Print();
    // Range type 1 limits the plan to the cell block: rows 50-60 fit one page and columns 2-3 one
    // band.
    a.rangeType = 1;
    a.col1 = 2;
    a.col2 = 3;
    a.row1 = 50;
    a.row2 = 60;
    SheetPlan plan = PlanSheet(sp);
    EXPECT_EQ(plan.rowStarts, (QList<int>{50}));
    EXPECT_EQ(plan.colRanges, (QList<QPair<int, int>>{{2, 3}}));
    // Back to the whole sheet: 100 rows at 45 a page and 3 narrow columns give pages 1 to 3.
    a.rangeType = 0;
    plan = PlanSheet(sp);
    // Type 0 prints every page; type 3 clips pageStart..pageEnd to 1..3, so 2-9 gives {2, 3},
    // -4..1 gives {1}, and a reversed range gives nothing; type 2 prints the current page clipped
    // to the last, so 7 gives 3.
    const struct {
        int type, start, end, current;
        QList<int> pages;
    } sel[] = {
        {0, 1, 1, 1, {1, 2, 3}}, {3, 2, 3, 1, {2, 3}}, {3, 2, 9, 1, {2, 3}}, {3, 3, 2, 1, {}},
        {3, -4, 1, 1, {1}},      {2, 1, 1, 3, {3}},    {2, 1, 1, 7, {3}},
    };
    for (const auto& s : sel) {
        a.rangeType = s.type;
        a.pageStart = s.start;
        a.pageEnd = s.end;
        a.currentPage = s.current;
        EXPECT_EQ(PagesToPrint(sp, plan), s.pages) << s.type << " " << s.start << "-" << s.end;
    }
}

TEST(SheetLayout, HeaderAndFooterTakeRoomFromTheRows) {
    fpSpread sp;
    Shape(sp, {200, 3});
    const SheetPlan bare = PlanSheet(sp);
    // The two /n codes in a row leave an empty middle line, so the header has three lines, and its
    // 16 pt font makes the first line taller than 320 twips.
    sp.Print().header = U("/fn\"굴림체\"/fz\"16\"/fb1/c제목/n/n/fz\"10\"/l왼쪽/n");
    sp.Print().footer = QStringLiteral("/lPage:/p");
    const SheetPlan plan = PlanSheet(sp);
    EXPECT_EQ(plan.header.lines().size(), 3);
    EXPECT_GT(plan.header.heightTwips(), 16 * 20);
    // The body begins below the top margin, the header and a gap, and ends above the bottom
    // margin, the footer and a gap, so fewer rows fit and the second band starts earlier than
    // without them.
    EXPECT_DOUBLE_EQ(plan.bodyTop, 720 + plan.header.heightTwips() + kHeaderGapTwips);
    EXPECT_DOUBLE_EQ(plan.bodyTop + plan.bodyHeight,
                     16838 - 720 - plan.footer.heightTwips() - kHeaderGapTwips);
    EXPECT_LT(plan.rowStarts[1], bare.rowStarts[1]);
    // The same plan twice: nothing depends on a device.
    EXPECT_EQ(PlanSheet(sp).rowStarts, plan.rowStarts);
}

TEST(HeaderCodes, RendersEveryCode) {
    const CodeFont def{QStringLiteral("DejaVu Sans"), 9};
    struct Case {
        const char* codes;
        int page;
        QList<QStringList> lines;  // per line: left, centre, right
    };
    // Text before any alignment code goes left and repeated /l appends ("AC"). /p and /P insert
    // the page number. Unknown codes and /f codes without text add nothing. A trailing /n adds no
    // line, but a lone /n is one empty line. An unclosed quote swallows the rest of the line.
    const Case cases[] = {
        {"", 1, {}},
        {"abc", 1, {{"abc", "", ""}}},
        {"/cTitle/n/n/lLeft/cMid/rRight/n",
         1,
         {{"", "Title", ""}, {"", "", ""}, {"Left", "Mid", "Right"}}},
        {"/lA/rB/lC", 1, {{"AC", "", "B"}}},
        {"/f3/lPage:/p/cx", 7, {{"Page:7", "x", ""}}},
        {"a/nb/n", 1, {{"a", "", ""}, {"b", "", ""}}},
        {"/n", 1, {{"", "", ""}}},
        {"/n/n", 1, {{"", "", ""}, {"", "", ""}}},
        {"/xabc/q/", 1, {{"abc", "", ""}}},
        {"/f0a/fzb/fs", 1, {{"a", "", ""}}},
        {"end with text after a code/cdate:2026.12.14",
         2,
         {{"end with text after a code", "date:2026.12.14", ""}}},
        {"/fn\"Face/cnever closed", 1, {{"", "", ""}}},
        {"A/P/C/R", 3, {{"A3", "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes);
        // runText joins the runs of one alignment on line i with the given page number put in.
        const HeaderBlock b(QString::fromUtf8(c.codes), def);
        ASSERT_EQ(b.lines().size(), c.lines.size());
        for (int i = 0; i < c.lines.size(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(b.runText(i, CodeAlign(k), c.page), c.lines[i][k]) << i << "," << k;
    }
}

TEST(HeaderCodes, FontsSlotsAndLineHeights) {
    const CodeFont def{QStringLiteral("DejaVu Sans"), 9};
    // /fs with a digit saves the font built so far into that slot and /f with a digit selects it,
    // so /f1 gives the 16 pt bold font and /f5 the 9 pt one.
    const QList<CodeLine> lines = ParseHeaderCodes(
        U("/fn\"굴림체\"/fz\"16\"/fb1/fu0/fs1/fn\"굴림\"/fz\"9\"/fb0/fi1/fu1/fk1/fs5"
          "/lplain/f1/cbig/f5/rsmall/n/f0/fxkept/f9slot9/n/fbxbold"),
        def);
    ASSERT_EQ(lines.size(), 3);
    const CodeFont big = lines[0].runs[AlignCenter][0].font;
    EXPECT_EQ(big.face, U("굴림체"));
    EXPECT_EQ(big.size, 16);
    EXPECT_TRUE(big.bold);
    EXPECT_FALSE(big.italic);
    const CodeFont small = lines[0].runs[AlignRight][0].font;
    EXPECT_EQ(small.face, U("굴림"));
    EXPECT_TRUE(small.italic && small.underline && small.strike && !small.bold);
    // "/f0" and "/fx" change nothing; an unset slot holds the default font.
    EXPECT_EQ(lines[1].runs[AlignLeft][0].font, small);
    EXPECT_EQ(lines[1].runs[AlignLeft][1].font, def);
    EXPECT_TRUE(lines[2].runs[AlignLeft][0].font.bold);  // any character but "0" is on

    const HeaderBlock b(QString::fromUtf8("/fz\"20\"A/fz\"8\"/cb/n/fz\"8\"c/n/n"), def);
    ASSERT_EQ(b.lines().size(), 3);
    EXPECT_GT(b.lineHeightTwips(0), b.lineHeightTwips(1) * 2);
    EXPECT_DOUBLE_EQ(b.lineHeightTwips(2), b.lineHeightTwips(1));  // empty: the current font
    EXPECT_DOUBLE_EQ(b.heightTwips(),
                     b.lineHeightTwips(0) + b.lineHeightTwips(1) + b.lineHeightTwips(2));
}

TEST(SheetLayout, PaintsHeaderFooterAndCellsOnAnyDevice) {
    fpSpread sp;
    Shape(sp, {3, 2});
    sp.SetText(1, 1, "x");
    sp.Print().header = QStringLiteral("/fz\"20\"/cTITLE");
    const SheetPlan plan = PlanSheet(sp);
    // Painting at two scales shows the page is drawn from twip sizes; at 0.05 A4 is 595 × 841
    // pixels.
    for (double scale : {0.05, 0.1}) {
        QImage img(int(plan.paperWidth * scale), int(plan.paperHeight * scale),
                   QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        PaintSheetPage(sp, plan, 1, p, QRectF(0, 0, img.width(), img.height()));
        p.end();
        // Something dark in the header line round the centre, and the grid's border below.
        auto darkIn = [&](QRect r) {
            // Darkness is tested rather than exact pixels, so font rendering and anti-aliasing do
            // not matter.
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (qGray(img.pixel(x, y)) < 128) return true;
            return false;
        };
        const int top = int(720 * scale), hh = int(plan.header.heightTwips() * scale);
        // The middle third of the width inside the header band must hold the centred title.
        EXPECT_TRUE(darkIn(QRect(img.width() / 3, top, img.width() / 3, hh)));
        // Nothing may be painted above the top margin, 36 pixels at scale 0.05.
        EXPECT_FALSE(darkIn(QRect(0, 0, img.width(), top - 1)));
        // A 3-pixel strip at the 720-twip left margin, starting at bodyTop, must catch the grid's
        // left border.
        EXPECT_TRUE(darkIn(QRect(int(720 * scale) - 1, int(plan.bodyTop * scale), 3, 10)));
    }
}
