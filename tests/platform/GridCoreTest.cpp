// The grid's data rules: addressing, cascading settings, row counts, number cells, formulas,
// merging and headers.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>

#include "platform/TextLiteral.h"
#include "platform/Units.h"
#include "platform/grid/GridView.h"
#include "platform/grid/fpSpread.h"

using platform::U;

using platform::fpSpread;
using platform::RGBNum;
using platform::Target;

namespace {
constexpr long kGreen = RGBNum(192, 255, 192);
constexpr long kGrey = RGBNum(225, 225, 225);
}  // namespace

TEST(GridCore, BroaderSettingsReachExistingCellsAndRowsAddedLater) {
    fpSpread sp;
    sp.SetMaxCols(3);
    // Columns typed before any row exists, as reports do.
    sp.SetCellType(Target::Col(2), fpSpread::CellTypeNumber);
    sp.SetTypeNumberDecPlaces(Target::Col(2), 0);
    sp.SetLock(Target::Col(2), true);
    sp.SetBackColor(Target::Col(2), kGrey);
    sp.SetFormula(Target::Col(3), "RC2*2");
    sp.SetRowHeight(-1, 20);
    sp.SetMaxRows(3);
    sp.SetMaxRows(6);  // grown again later: the new rows take the same settings
    for (int row : {1, 6}) {
        EXPECT_EQ(sp.CellType(2, row), fpSpread::CellTypeNumber) << row;
        EXPECT_TRUE(sp.Lock(2, row)) << row;
        EXPECT_EQ(sp.BackColor(2, row), kGrey) << row;
        EXPECT_EQ(sp.Formula(3, row), "RC2*2") << row;
        EXPECT_EQ(sp.RowHeight(row), 20) << row;
    }
    sp.SetText(2, 6, "21");
    EXPECT_EQ(sp.Text(3, 6), "42");

    // A broader setting overrides what narrower targets set before it, not after it.
    sp.SetLock(Target::Cell(1, 1), true);
    sp.SetLock(Target::Sheet(), false);
    EXPECT_FALSE(sp.Lock(1, 1));
    EXPECT_FALSE(sp.Lock(2, 4));
    sp.SetLock(Target::Row(2), true);
    EXPECT_TRUE(sp.Lock(1, 2));
    EXPECT_FALSE(sp.Lock(1, 3));
    sp.SetLock(Target::Col(1), false);
    EXPECT_FALSE(sp.Lock(1, 2));
    EXPECT_TRUE(sp.Lock(3, 2));
    // A block reaches exactly its cells.
    sp.SetBackColor(Target::Block(1, 5, 2, 5), kGreen);
    EXPECT_EQ(sp.BackColor(1, 5), kGreen);
    EXPECT_EQ(sp.BackColor(2, 5), kGreen);
    EXPECT_NE(sp.BackColor(3, 5), kGreen);
    EXPECT_NE(sp.BackColor(1, 4), kGreen);
}

TEST(GridCore, KeptLooksFollowEverySettingAndColumnChange) {
    fpSpread sp;
    sp.SetMaxCols(4);
    sp.SetMaxRows(6);
    for (int r = 1; r <= 6; ++r) sp.SetText(1, r, QString::number(7 - r));
    const platform::grid::GridStore& s = sp.store();
    // Each change comes after every look was asked for, so a kept one that missed the
    // change would be seen.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"column type", [&] { sp.SetCellType(Target::Col(2), fpSpread::CellTypeNumber); }},
        {"sheet colour", [&] { sp.SetBackColor(Target::Sheet(), kGrey); }},
        {"column colour", [&] { sp.SetBackColor(Target::Col(3), kGreen); }},
        {"row font", [&] { sp.SetFontBold(Target::Row(2), true); }},
        {"cell alignment", [&] { sp.SetTypeHAlign(Target::Cell(3, 4), fpSpread::HAlignRight); }},
        {"columns inserted", [&] { sp.InsertCols(2, 1); }},
        {"column deleted", [&] { sp.DeleteCols(1, 1); }},
        {"more columns", [&] { sp.SetMaxCols(6); }},
        {"rows sorted", [&] { sp.SortRows(1, 6, {1}, {true}); }},
        {"sheet over all", [&] { sp.SetBackColor(Target::Sheet(), kGreen); }},
        {"fewer columns", [&] { sp.SetMaxCols(2); }},
    };
    for (const auto& [what, change] : changes) {
        for (int c = 0; c <= sp.MaxCols(); ++c)
            for (int r = 1; r <= sp.MaxRows(); ++r) (void)s.look(c, r);
        change();
        for (int c = 0; c <= sp.MaxCols(); ++c)
            for (int r = 1; r <= sp.MaxRows(); ++r)
                EXPECT_TRUE(s.look(c, r) == s.resolve(c, r))
                    << what << " col " << c << " row " << r;
    }
    EXPECT_EQ(sp.BackColor(2, 3), kGreen);
}

TEST(GridCore, OddEvenColoursGiveWayToExplicitOnes) {
    fpSpread sp;
    sp.SetMaxCols(2);
    sp.SetMaxRows(4);
    sp.SetOddEvenRowColor(RGBNum(255, 255, 255), 0, RGBNum(243, 249, 251), 0);
    EXPECT_EQ(sp.BackColor(1, 1), RGBNum(255, 255, 255));
    EXPECT_EQ(sp.BackColor(1, 2), RGBNum(243, 249, 251));
    sp.SetBackColor(Target::Row(2), kGreen);
    EXPECT_EQ(sp.BackColor(2, 2), kGreen);
}

TEST(GridCore, InsertAndDeleteKeepMaxRowsAndMoveRowsWithTheirSettingsAndFormulas) {
    fpSpread sp;
    sp.SetMaxCols(4);
    sp.SetMaxRows(9);
    for (int r = 1; r <= 9; ++r) sp.SetText(4, r, QString::number(r));
    sp.SetMaxRows(10);
    sp.SetFormula(Target::Cell(4, 10), "SUM(R1C4:R9C4)");
    sp.SetBackColor(Target::Row(10), kGreen);
    sp.SetFontBold(Target::Row(10), true);
    EXPECT_EQ(sp.Text(4, 10), "45");

    sp.DeleteRows(3, 1);  // value 3 goes
    EXPECT_EQ(sp.MaxRows(), 10);
    EXPECT_EQ(sp.Formula(4, 9), "SUM(R1C4:R8C4)");
    EXPECT_EQ(sp.Text(4, 9), "42");
    EXPECT_EQ(sp.BackColor(1, 9), kGreen);
    EXPECT_TRUE(sp.FontBold(2, 9));
    EXPECT_FALSE(sp.FontBold(2, 10));
    EXPECT_EQ(sp.Text(4, 10), "");
    EXPECT_EQ(sp.DataRowCnt(), 9);

    // The export's round trip: room for two header rows, then back.
    sp.SetMaxRows(sp.MaxRows() + 2);
    sp.InsertRows(1, 1);
    sp.InsertRows(2, 1);
    EXPECT_EQ(sp.Formula(4, 11), "SUM(R3C4:R10C4)");
    EXPECT_EQ(sp.Text(4, 11), "42");
    sp.DeleteRows(1, 2);
    sp.SetMaxRows(sp.MaxRows() - 2);
    EXPECT_EQ(sp.Formula(4, 9), "SUM(R1C4:R8C4)");
    EXPECT_EQ(sp.Text(4, 9), "42");

    // Rows pushed past the end are lost.
    sp.InsertRows(1, 2);
    EXPECT_EQ(sp.MaxRows(), 10);
    EXPECT_EQ(sp.Text(4, 10), "9");
    EXPECT_EQ(sp.Formula(4, 10), "");
    EXPECT_NE(sp.BackColor(1, 10), kGreen);
}

TEST(GridCore, DataRowCntIsTheLastRowHoldingAValueOrItsOwnFormula) {
    fpSpread sp;
    sp.SetMaxCols(3);
    EXPECT_EQ(sp.DataRowCnt(), 0);
    sp.SetFormula(Target::Col(3), "RC1+RC2");  // a column formula alone holds no data
    sp.SetMaxRows(10);
    EXPECT_EQ(sp.DataRowCnt(), 0);
    sp.SetText(1, 5, "x");
    sp.SetBackColor(Target::Row(7), kGreen);  // formatting alone is not data
    EXPECT_EQ(sp.DataRowCnt(), 5);
    sp.SetFormula(Target::Cell(2, 8), "R5C1");
    EXPECT_EQ(sp.DataRowCnt(), 8);
    sp.SetText(0, 9, "*");  // a row-header text is not data
    EXPECT_EQ(sp.DataRowCnt(), 8);
    sp.SetMaxRows(sp.DataRowCnt());
    EXPECT_EQ(sp.MaxRows(), 8);
    sp.SetMaxRows(0);
    EXPECT_EQ(sp.DataRowCnt(), 0);
}

TEST(GridCore, NumberCellsReadBackWithoutSeparatorsRoundedAsShown) {
    fpSpread sp;
    sp.SetMaxCols(2);
    sp.SetMaxRows(1);
    sp.SetCellType(Target::Col(1), fpSpread::CellTypeNumber);
    sp.SetTypeNumberShowSep(Target::Col(1), true);
    sp.SetTypeNegRed(Target::Col(1), true);
    struct Case {
        int places;
        QString in, text, shown;
        bool red;
    };
    const Case cases[] = {
        {0, "1234567", "1234567", "1,234,567", false},
        {0, "1,234", "1234", "1,234", false},
        {0, "-1234.5", "-1235", "-1,235", true},
        {0, "-0.4", "0", "0", false},
        {0, "0.5", "1", "1", false},
        {2, "1234.005", "1234.01", "1,234.01", false},
        {2, "-3", "-3.00", "-3.00", true},
        {0, "abc", "", "", false},
        {0, "", "", "", false},
    };
    for (const auto& c : cases) {
        sp.SetTypeNumberDecPlaces(Target::Col(1), c.places);
        sp.SetText(1, 1, c.in);
        QString got;
        EXPECT_EQ(sp.GetText(1, 1, got), !c.text.isEmpty()) << c.in.toStdString();
        EXPECT_EQ(got, c.text) << c.in.toStdString();
        EXPECT_EQ(sp.DisplayText(1, 1), c.shown) << c.in.toStdString();
        EXPECT_EQ(
            sp.ForeColor(1, 1) == RGBNum(255, 0, 0) || sp.cellLook(1, 1).fore == QColor(255, 0, 0),
            c.red)
            << c.in.toStdString();
    }
    // Bounds hold for what the user types, not for what the program writes.
    sp.SetTypeNumberMax(Target::Col(1), 999999999999.0);
    sp.SetTypeNumberMin(Target::Col(1), -999999999999.0);
    sp.SetTypeNumberDecPlaces(Target::Col(1), 0);
    EXPECT_FALSE(sp.UserSetText(1, 1, "1000000000000"));
    EXPECT_TRUE(sp.UserSetText(1, 1, "999999999999"));
    sp.SetText(1, 1, "1000000000000");
    EXPECT_EQ(sp.Text(1, 1), "1000000000000");
    // A text column that becomes a number column keeps its numbers.
    sp.SetText(2, 1, "1,500");
    sp.SetCellType(Target::Col(2), fpSpread::CellTypeNumber);
    sp.SetTypeNumberDecPlaces(Target::Col(2), 0);
    EXPECT_EQ(sp.Text(2, 1), "1500");
}

TEST(GridCore, FormulasRecalculateAndReportTheirChanges) {
    fpSpread sp;
    sp.SetMaxCols(7);
    sp.SetCellType(Target::Col(7), fpSpread::CellTypeNumber);
    sp.SetTypeNumberDecPlaces(Target::Col(7), 0);
    sp.SetFormula(Target::Col(7), "RC3*RC5+RC4*RC6");
    sp.SetMaxRows(3);
    QSignalSpy changes(&sp, &fpSpread::Change);
    sp.SetText(3, 1, "1000");
    sp.SetText(5, 1, "2");
    EXPECT_EQ(sp.Text(7, 1), "2000");
    sp.SetText(4, 1, "100");
    sp.SetText(6, 1, "-3");
    EXPECT_EQ(sp.Text(7, 1), "1700");
    // The formula cell's changes are reported; plain writes by code are not.
    ASSERT_EQ(changes.count(), 2);
    for (const auto& c : changes) EXPECT_EQ(c.at(0).toInt(), 7);

    // Totals over a formula column, relative references above, division by zero.
    sp.SetMaxRows(4);
    sp.SetFormula(Target::Cell(7, 4), "SUM(R1C7:R3C7)");
    sp.SetText(3, 2, "10");
    sp.SetText(5, 2, "1");
    EXPECT_EQ(sp.Text(7, 4), "1710");
    sp.SetFormula(Target::Cell(1, 3), "R[-1]C3/(RC2-2)");
    sp.SetText(2, 3, "2");
    EXPECT_EQ(sp.Text(1, 3), "");  // division by zero shows nothing
    sp.SetText(2, 3, "4");
    EXPECT_EQ(sp.Text(1, 3), "5");
    EXPECT_EQ(sp.Text(7, 4), "1710");
    // The total written with a relative end, as some windows write it.
    sp.SetFormula(Target::Cell(7, 4), "SUM(R1C:R[-1]C)");
    EXPECT_EQ(sp.Text(7, 4), "1710");
    EXPECT_EQ(sp.Formula(7, 4), "SUM(R1C:R[-1]C)");

    // While painting is off nothing is reported, but a formula cell read meanwhile is current
    // (a slip reads its line totals before painting resumes).
    changes.clear();
    sp.SetReDraw(false);
    sp.SetText(3, 3, "1");
    sp.SetText(5, 3, "5");
    EXPECT_EQ(sp.Text(7, 3), "5");
    EXPECT_EQ(sp.Text(7, 4), "1715");
    sp.SetReDraw(true);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(sp.Text(7, 3), "5");
    EXPECT_EQ(sp.Text(7, 4), "1715");
}

TEST(GridCore, FormulasReadingLaterFormulasSettleAsRepeatedPassesDo) {
    using Changes = std::vector<std::pair<int, int>>;
    auto reported = [](const QSignalSpy& spy) {
        Changes out;
        for (const auto& c : spy) out.push_back({c.at(0).toInt(), c.at(1).toInt()});
        return out;
    };
    // A total at the top over formula cells further down, a row formula reading that
    // total, a later row reading both, and a chain within a row where each cell reads the
    // one to its right: passes repeat until every value has caught up.
    fpSpread sp;
    sp.SetMaxCols(4);
    sp.SetMaxRows(6);
    sp.SetReDraw(false);
    sp.SetFormula(Target::Cell(1, 1), "SUM(R2C2:R5C2)");
    sp.SetFormula(Target::Cell(2, 1), "RC1/2");
    for (int r = 2; r <= 5; ++r) {
        sp.SetText(1, r, QString::number(r - 1));
        sp.SetFormula(Target::Cell(2, r), "RC1*2");
    }
    sp.SetFormula(Target::Cell(1, 6), "R1C1+R1C2");
    sp.SetFormula(Target::Cell(2, 6), "RC[1]+1");
    sp.SetFormula(Target::Cell(3, 6), "RC[1]+1");
    sp.SetText(4, 6, "10");
    sp.SetReDraw(true);
    EXPECT_EQ(sp.Text(1, 1), "20");
    EXPECT_EQ(sp.Text(2, 1), "10");
    EXPECT_EQ(sp.Text(2, 5), "8");
    EXPECT_EQ(sp.Text(1, 6), "30");
    EXPECT_EQ(sp.Text(2, 6), "12");
    EXPECT_EQ(sp.Text(3, 6), "11");
    // Clearing a value reaches the total only on the second pass; each moved cell is
    // reported once, in the order it first moved.
    QSignalSpy changes(&sp, &fpSpread::Change);
    sp.ClearRange(Target::Cell(1, 3));
    EXPECT_EQ(reported(changes), (Changes{{2, 3}, {1, 1}, {2, 1}, {1, 6}}));
    EXPECT_EQ(sp.Text(1, 1), "16");
    EXPECT_EQ(sp.Text(2, 1), "8");
    EXPECT_EQ(sp.Text(1, 6), "24");

    // Passes stop at five: a chain longer than that is left part way, and a cell reading
    // itself moves once per pass. Both keep going from there on the next recalculation.
    fpSpread loop;
    loop.SetMaxCols(8);
    loop.SetMaxRows(2);
    loop.SetReDraw(false);
    for (int c = 1; c <= 7; ++c) loop.SetFormula(Target::Cell(c, 1), "RC[1]+1");
    loop.SetText(8, 1, "10");
    loop.SetReDraw(true);
    QStringList row1;
    for (int c = 1; c <= 8; ++c) row1 << loop.Text(c, 1);
    EXPECT_EQ(row1.join(u' '), "5 5 15 14 13 12 11 10");
    QSignalSpy loopChanges(&loop, &fpSpread::Change);
    loop.Recalc();
    EXPECT_EQ(reported(loopChanges), (Changes{{1, 1}, {2, 1}}));
    EXPECT_EQ(loop.Text(1, 1), "17");
    EXPECT_EQ(loop.Text(2, 1), "16");

    fpSpread self;
    self.SetMaxCols(2);
    self.SetMaxRows(1);
    self.SetReDraw(false);
    self.SetFormula(Target::Cell(1, 1), "RC+1");
    self.SetFormula(Target::Cell(2, 1), "RC1*2");
    self.SetReDraw(true);
    EXPECT_EQ(self.Text(1, 1), "5");
    EXPECT_EQ(self.Text(2, 1), "10");
    QSignalSpy selfChanges(&self, &fpSpread::Change);
    self.Recalc();
    EXPECT_EQ(reported(selfChanges), (Changes{{1, 1}, {2, 1}}));
    EXPECT_EQ(self.Text(1, 1), "10");
    EXPECT_EQ(self.Text(2, 1), "20");
}

TEST(GridCore, ColumnMergeAlwaysAndRestricted) {
    fpSpread sp;
    sp.SetMaxCols(3);
    sp.SetMaxRows(5);
    const char* dates[] = {"2020-01-01", "2020-01-01", "2020-01-01", "2020-01-02", "2020-01-02"};
    const char* slips[] = {"1", "1", "2", "2", "2"};
    for (int r = 1; r <= 5; ++r) {
        sp.SetText(1, r, dates[r - 1]);
        sp.SetText(2, r, slips[r - 1]);
        sp.SetText(3, r, "x");
    }
    sp.SetColMerge(1, fpSpread::MergeAlways);
    sp.SetColMerge(2, fpSpread::MergeRestricted);
    const bool col1[] = {false, true, true, false, true};
    const bool col2[] = {false, true, false, false, true};  // row 4: slip 2 of another day
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(sp.joinsAbove(1, r), col1[r - 1]) << r;
        EXPECT_EQ(sp.joinsAbove(2, r), col2[r - 1]) << r;
        EXPECT_FALSE(sp.joinsAbove(3, r)) << r;
    }
}

TEST(GridCore, HeaderRowsSpansAndCornerAreAddressable) {
    fpSpread sp;
    sp.SetMaxCols(4);
    sp.SetColHeaderRows(2);
    sp.SetText(1, 0, U("상품명"));
    sp.SetText(2, -1000, U("단가"));
    sp.SetText(2, -999, U("박스"));
    sp.SetText(3, -999, U("낱개"));
    sp.SetText(0, 0, "No");
    sp.AddCellSpan(2, -1000, 2, 1);
    sp.AddCellSpan(1, -1000, 1, 2);
    sp.AddCellSpan(0, -1000, 1, 2);
    EXPECT_EQ(sp.Text(1, -1000), U("상품명"));
    EXPECT_EQ(sp.Text(2, 0), U("단가"));
    EXPECT_EQ(sp.Text(3, -999), U("낱개"));
    EXPECT_EQ(sp.Text(0, -1000), "No");
    EXPECT_EQ(sp.Text(4, 0), "D");  // untouched headers read their automatic letters
    EXPECT_EQ(sp.ColHeaderRows(), 2);
    // Header rows have their own height; 0 sets all of them.
    sp.SetRowHeight(0, 18);
    sp.SetRowHeight(-999, 24);
    EXPECT_EQ(sp.RowHeight(0), 18);
    EXPECT_EQ(sp.RowHeight(-999), 24);
    EXPECT_EQ(sp.HeaderHeightTwips(), (18 + 24) * 20);
    // Header font is its own.
    sp.SetFontSize(Target::Sheet(), 12);
    sp.SetFontSize(Target::Row(0), 10);
    EXPECT_EQ(sp.FontSize(1, 1), 12);
    EXPECT_EQ(sp.FontSize(1, 0), 10);
}

TEST(GridCore, SortKeepsTotalRowsInPlace) {
    fpSpread sp;
    sp.SetMaxCols(2);
    sp.SetMaxRows(4);
    const char* names[] = {"b", "c", "a"};
    for (int r = 1; r <= 3; ++r) {
        sp.SetText(1, r, names[r - 1]);
        sp.SetText(2, r, QString::number(r * 10));
    }
    sp.SetText(1, 4, "[total]");
    sp.SetFormula(Target::Cell(2, 4), "SUM(R1C2:R3C2)");
    sp.SetForeColor(Target::Row(2), RGBNum(255, 0, 0));
    sp.SortRows(-1, -1, {1}, {true});
    EXPECT_EQ(sp.Text(1, 1), "a");
    EXPECT_EQ(sp.Text(2, 1), "30");
    EXPECT_EQ(sp.Text(1, 3), "c");
    EXPECT_EQ(sp.ForeColor(1, 3), RGBNum(255, 0, 0));  // row settings travel
    EXPECT_EQ(sp.Text(1, 4), "[total]");
    EXPECT_EQ(sp.Text(2, 4), "60");
    sp.SortRows(-1, -1, {2}, {false});
    EXPECT_EQ(sp.Text(1, 1), "a");
    EXPECT_EQ(sp.Text(1, 3), "b");
}

TEST(GridCore, TotalsFollowEditsByTheirDifferenceAndAgreeWithAFullRecount) {
    // A total row over a value column and over a formula column; edits of every kind
    // (number, text, clearing, a value typed over a cell the total already holds, an
    // error cell) must leave the totals equal to adding the column up again.
    fpSpread sp;
    sp.SetMaxCols(3);
    sp.SetCellType(Target::Col(1), fpSpread::CellTypeNumber);
    sp.SetCellType(Target::Col(2), fpSpread::CellTypeNumber);
    sp.SetTypeNumberDecPlaces(Target::Col(1), 2);
    sp.SetMaxRows(21);
    for (int r = 1; r <= 20; ++r) {
        sp.SetFormula(Target::Cell(2, r), "RC1*2");
        sp.SetText(1, r, QString::number(r));
    }
    sp.SetFormula(Target::Cell(1, 21), "SUM(R1C1:R20C1)");
    sp.SetFormula(Target::Cell(2, 21), "SUM(R1C2:R[-1]C2)");
    sp.SetFormula(Target::Cell(3, 21), "SUM(R1C1:R20C1)+1");  // not a plain SUM
    EXPECT_EQ(sp.Value(1, 21), 210);
    struct Edit {
        int row;
        const char* text;
    } edits[] = {{3, "1000"}, {3, "-7.25"}, {5, ""},  {7, "0"}, {20, "12345678"},
                 {1, "0.1"},  {2, "0.2"},   {5, "5"}, {3, ""}};
    for (const auto& e : edits) {
        sp.SetText(1, e.row, e.text);
        double want = 0;
        for (int r = 1; r <= 20; ++r) want += sp.Value(1, r);
        EXPECT_NEAR(sp.Value(1, 21), want, 1e-6) << e.row << " " << e.text;
        EXPECT_NEAR(sp.Value(2, 21), 2 * want, 1e-6) << e.row << " " << e.text;
        EXPECT_NEAR(sp.Value(3, 21), want + 1, 1e-6) << e.row << " " << e.text;
    }
    // A user's edit takes the same way.
    ASSERT_TRUE(sp.UserSetText(1, 4, "40"));
    double want = 0;
    for (int r = 1; r <= 20; ++r) want += sp.Value(1, r);
    EXPECT_NEAR(sp.Value(1, 21), want, 1e-6);
    // After a structure change the total is recounted in full and stays right.
    sp.DeleteRows(2, 1);
    want = 0;
    for (int r = 1; r <= 19; ++r) want += sp.Value(1, r);
    EXPECT_NEAR(sp.Value(1, 20), want, 1e-6);
    sp.SetText(1, 1, "100");
    want = 0;
    for (int r = 1; r <= 19; ++r) want += sp.Value(1, r);
    EXPECT_NEAR(sp.Value(1, 20), want, 1e-6);
}
