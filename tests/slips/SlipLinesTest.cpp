// The line grid on its own: its design, the quantity rule of the barcode box,
// prices by slip kind and price type, putting products on lines, totals.
#include <gtest/gtest.h>

#include <QChar>
#include <QStringList>

#include "core/muString.h"
#include "platform/grid/fpSpread.h"
#include "shell/muSpread60.h"
#include "slips/SlipLines.h"

using namespace slips;

namespace {

using core::U;

// 새우깡: 20 a box, cost 10000/500, wholesale 11000/1000, retail 12000/1100.
QString Record(bool boxHit, bool pieceHit) {
    // Name, pack size and six prices joined by QChar(0), then two flags that are "1" when the
    // scanned barcode was the box's or the piece's and empty otherwise, which is the layout
    // ScriptedProdLookup::Find builds.
    return QStringList({U("새우깡"), "20", "10000", "500", "11000", "1000", "12000", "1100",
                        boxHit ? "1" : "", pieceHit ? "1" : ""})
        .join(QChar(0));
}

// A quantity is at most three characters holding one plain number, with an optional sign or a
// leading dot: "1234" and "-12." are too long, and "1e2" and "1,0" fit in three characters but are
// still refused.
TEST(SlipLines, QuantityTextIsAtMostThreeCharactersOfOneNumber) {
    const struct {
        const char* text;
        bool qty;
        double value;
    } cases[] = {
        {"3", true, 3},     {"-1", true, -1},   {"12", true, 12},  {"999", true, 999},
        {"1.5", true, 1.5}, {".5", true, 0.5},  {"+2", true, 2},   {" 7 ", true, 7},
        {"1234", false, 0}, {"-12.", false, 0}, {"1e2", false, 0}, {"1,0", false, 0},
        {"abc", false, 0},  {"-", false, 0},    {"", false, 0},    {"8800000000017", false, 0},
        {"새우", false, 0},
    };
    // The parsed value is checked only where the text is taken as a quantity.
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_EQ(IsQtyText(QString::fromUtf8(c.text), &v), c.qty) << c.text;
        if (c.qty) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// A sale at price type 0 takes the wholesale pair (11000/1000), and types 1 and -1 take the retail
// pair (12000/1100). A purchase takes the cost pair (10000/500) whatever the price type.
TEST(SlipLines, PricesFollowTheSlipKindAndPriceType) {
    const ProdRecord rec = ProdRecord::Parse(Record(false, false));
    const struct {
        int busimode, priceType;
        double bx, ea;
    } cases[] = {
        {busiSales, 0, 11000, 1000},   {busiSales, 1, 12000, 1100},   {busiSales, -1, 12000, 1100},
        {busiPurchase, 0, 10000, 500}, {busiPurchase, 1, 10000, 500},
    };
    for (const auto& c : cases) {
        double bx = 0, ea = 0;
        LinePrices(rec, c.busimode, c.priceType, bx, ea);
        EXPECT_EQ(bx, c.bx) << c.busimode << "/" << c.priceType;
        EXPECT_EQ(ea, c.ea) << c.busimode << "/" << c.priceType;
    }
}

// A grid with the slip design and a single entry row, row 1.
class LineGrid : public ::testing::Test {
  protected:
    void SetUp() override {
        InitSheet(&grid);
        grid.SetMaxRows(1);
    }
    // Cells are compared as text, so numbers read back as "20" or "23000".
    QString Cell(int c, int r) { return shell::GetSpreadText(&grid, c, r); }
    platform::fpSpread grid;
};

TEST_F(LineGrid, DesignHasTheColumnsHeadersAndFormula) {
    EXPECT_EQ(grid.MaxCols(), 10);
    EXPECT_EQ(grid.ColHeaderRows(), 2);
    EXPECT_EQ(Cell(colPName, platform::kSpreadHeader), U("상품명"));
    EXPECT_EQ(Cell(colPriceBx, platform::kSpreadHeader), U("단가"));
    EXPECT_EQ(Cell(colQntEa, platform::kSpreadHeader + 1), U("낱개"));
    EXPECT_EQ(Cell(colTotal, platform::kSpreadHeader), U("금액"));
    // Each row's total is box price times boxes plus piece price times pieces: for the scanned
    // line below, 2×11000 + 1×1000 = 23000.
    EXPECT_EQ(grid.Formula(colTotal, 1), "RC3*RC5+RC4*RC6");
    EXPECT_TRUE(grid.Lock(colPackQnt, 1));
    EXPECT_TRUE(grid.Lock(colTotal, 1));
    EXPECT_FALSE(grid.Lock(colQntBx, 1));
    for (int c : {8, 9, 10}) EXPECT_TRUE(grid.ColHidden(c));
    EXPECT_EQ(grid.BackColor(colQntBx, 1), 192 + 256 * 255 + 65536 * 192);
    EXPECT_EQ(grid.MaxRows(), 1);
}

// Each scan gives the column DispProd returns and the quantities after it. A box hit adds a box, a
// piece hit adds a piece, and a hit on neither leaves the quantities as they are.
TEST_F(LineGrid, ScansAddBoxesAndPiecesToOneUnsavedLine) {
    // box, box, piece on the entry row: one line of 2 boxes and 1 piece.
    const struct {
        bool box, piece;
        int col;
        const char* qbx;
        const char* qea;
    } scans[] = {{true, false, colQntBx, "1", ""},
                 {true, false, colQntBx, "2", ""},
                 {false, true, colQntEa, "2", "1"},
                 {false, false, colQntBx, "2", "1"}};  // a search by name: no quantity
    for (const auto& s : scans) {
        // The first scan finds no line (0) and adds one. Every later scan returns row 1 and is
        // shown with reuse set.
        int row = FindUnsavedLine(&grid, "P00001");
        const bool reuse = row > 0;
        if (!reuse) {
            AddRow(&grid);
            row = grid.MaxRows() - 1;
        }
        EXPECT_EQ(DispProd(&grid, "P00001", Record(s.box, s.piece), row, reuse, busiSales, 0),
                  s.col);
        EXPECT_EQ(row, 1);
        EXPECT_EQ(Cell(colQntBx, 1), s.qbx);
        EXPECT_EQ(Cell(colQntEa, 1), s.qea);
    }
    // Row 1 holds the line, and row 2 is the entry row that AddRow put after it.
    EXPECT_EQ(grid.MaxRows(), 2);
    EXPECT_EQ(Cell(colPName, 1), U("새우깡"));
    EXPECT_EQ(Cell(colPackQnt, 1), "20");
    EXPECT_EQ(Cell(colTotal, 1), "23000");
    EXPECT_EQ(Cell(colPCode, 1), "P00001");
    EXPECT_EQ(Cell(colDirty, 1), "1");

    // A saved line of the product is passed over: the next scan makes a new line.
    grid.SetText(colIdx2, 1, "1");
    // Text in colIdx2 marks the line as saved, so it is no longer found.
    EXPECT_EQ(FindUnsavedLine(&grid, "P00001"), 0);
}

// Row 1 adds 1×10000 to gross and row 2 adds -3×1000 to returns. The empty rows 3 and 4 add
// nothing, so net is 10000 - 3000 = 7000.
TEST_F(LineGrid, TotalsSplitGrossAndReturns) {
    grid.SetMaxRows(4);
    grid.SetValue(colPriceBx, 1, 10000);
    grid.SetValue(colQntBx, 1, 1);
    grid.SetValue(colPriceEa, 2, 1000);
    grid.SetValue(colQntEa, 2, -3);
    const SlipTotals t = CalcTotals(&grid);
    EXPECT_EQ(t.gross, 10000);
    EXPECT_EQ(t.returns, -3000);
    EXPECT_EQ(t.net(), 7000);
}

}  // namespace
