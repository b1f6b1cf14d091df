/*
 * Builds the per-customer product ledgers. DetailLedger lists every slip line of a sales customer
 * or a supplier, chosen by side_. FrmRpt_1_3 sums the sales per product name and pack size. The
 * constructors lay out the headers through DesignColumns, and InitColumns sets merges and number
 * formats. Each FillRows maps result fields, or computed texts, to grid columns and hands them to
 * FillColumns for one bulk load. The detail fill first makes a pass over the result to total each
 * slip. That pass relies on the statement returning a slip's lines next to each other.
 */
#include "reports/ProductLedgers.h"

#include "controls/HCTerm.h"
#include "controls/ucFindBox.h"
#include "core/Session.h"
#include "core/muString.h"
#include "shell/muSpread60.h"

namespace reports {

namespace {

using core::U;

// A header and its width, with the width given in the grid's own units.
struct Column {
    const char* header;
    double width;  // 0: the grid's default
};

// The grid gets one column per listed entry, filled from column 1 in list order. For example, the
// nine detail entries become columns 1 to 9, and column 0 stays hidden.
void DesignColumns(platform::fpSpread* grid, std::initializer_list<Column> cols) {
    grid->SetMaxCols(static_cast<int>(cols.size()));
    grid->SetColHidden(0, true);
    grid->SetColWidth(0, 3);
    int c = 0;
    for (const Column& col : cols) {
        ++c;
        grid->SetText(c, 0, U(col.header));
        if (col.width > 0) grid->SetColWidth(c, col.width);
    }
}

// A quantity's cell, and the price beside it, stay empty when the quantity is 0.
std::function<void(int, std::string&)> WhenQuantity(const core::Recordset& rs, int qty, int field) {
    // The closure holds rs by reference, so it may only be used while the recordset lives, that is
    // during the fill. It tests qty but writes field. This lets a price cell depend on its
    // quantity: a line with qnt_bx 0 and price_bx 12000 leaves both box cells empty.
    return [&rs, qty, field](int i, std::string& out) {
        if (NumberAt(rs, i, qty) != 0) out.append(rs.CellView(i, field));
    };
}

}  // namespace

// ---- the detail ledgers ----------------------------------------------------

DetailLedger::DetailLedger(const RptDesign& design, SlipSide side) : RptFrame(design), side_(side) {
    // Nine columns: date, slip number, product name, the two quantities, the two prices, the line
    // amount and the slip total.
    DesignColumns(spList, {{"일자", 12},
                           {"거래", 6},
                           {"품명", 38.5},
                           {"박스", 9},
                           {"낱개", 9},
                           {"박스가", 11},
                           {"낱개가", 11},
                           {"금액", 12},
                           {"거래합계", 12}});
}

void DetailLedger::InitColumns() {
    const core::DisplayValues& dv = core::gDisplay();
    // Equal dates merge freely. The slip number column uses restricted merging, which ties its
    // merges to the merges of the date column beside it.
    spList->SetColMerge(1, platform::fpSpread::MergeAlways);
    spList->SetColMerge(2, platform::fpSpread::MergeRestricted);
    // Slip numbers are shown without decimals.
    shell::SetCellTypeNum(spList, 2, 0, false, -1, true);
    for (int col : {4, 5}) shell::SetCellTypeNum(spList, col, dv.gDecQty, false, -1, true);
    for (int col : {6, 7}) shell::SetCellTypeNum(spList, col, dv.gDecPrice, false, -1, true);
    for (int col : {8, 9}) shell::SetCellTypeNum(spList, col, dv.gDecAmt, false, -1, true);
}

QString DetailLedger::QuerySql() {
    // The customer code is read when the query runs. DispList has already stopped if the code is
    // empty.
    return DetailLedgerSql(side_, fbCust->CODE(), hmDate->Text1(), hmDate->Text2());
}

void DetailLedger::FillRows(const core::Recordset& rs) {
    const int fDate = rs.FieldIndex(QStringLiteral("dealdate"));
    const int fSeq = rs.FieldIndex(QStringLiteral("seq"));
    const int fQtyBx = rs.FieldIndex(QStringLiteral("qnt_bx"));
    const int fQtyEa = rs.FieldIndex(QStringLiteral("qnt_ea"));
    const int fTotal = rs.FieldIndex(QStringLiteral("total"));

    // A slip's total stands beside its last line: the lines of one date and
    // slip number summed until the next slip begins.
    const int n = rs.TotalRows();
    // Slots are indexed by result row. Rows that are not a slip's last line keep 0 and false.
    std::vector<double> slipTotal(static_cast<size_t>(n), 0);
    std::vector<bool> lastLine(static_cast<size_t>(n), false);
    double sum = 0;
    // Worked example: rows (d1, 1, 100), (d1, 1, 50), (d1, 2, 30). Row 0 adds up to 100 and is not
    // last. Row 1 reaches 150, is last because the next row has a new seq, and resets the running
    // sum. Row 2 is last because it is the final row and gets 30.
    for (int i = 0; i < n; ++i) {
        sum += NumberAt(rs, i, fTotal);
        const bool last = i + 1 == n || rs.CellView(i + 1, fDate) != rs.CellView(i, fDate) ||
                          rs.CellView(i + 1, fSeq) != rs.CellView(i, fSeq);
        if (last) {
            slipTotal[static_cast<size_t>(i)] = sum;
            lastLine[static_cast<size_t>(i)] = true;
            sum = 0;
        }
    }
    // Only last lines get text, so the slip total appears once per slip and the other cells stay
    // empty.
    auto total = [&slipTotal, &lastLine](int i, std::string& out) {
        if (lastLine[static_cast<size_t>(i)]) AppendNumber(out, slipTotal[static_cast<size_t>(i)]);
    };
    // Columns 4 to 7 are computed through WhenQuantity. The other columns load the field text
    // unchanged.
    FillColumns(rs, {{1, fDate},
                     {2, fSeq},
                     {3, rs.FieldIndex(QStringLiteral("pname"))},
                     {4, WhenQuantity(rs, fQtyBx, fQtyBx)},
                     {5, WhenQuantity(rs, fQtyEa, fQtyEa)},
                     {6, WhenQuantity(rs, fQtyBx, rs.FieldIndex(QStringLiteral("price_bx")))},
                     {7, WhenQuantity(rs, fQtyEa, rs.FieldIndex(QStringLiteral("price_ea")))},
                     {8, fTotal},
                     {9, total}});
}

FrmRpt_1_2::FrmRpt_1_2()
    : DetailLedger({QStringLiteral("FrmRpt_1_2"), U("매출처 원장(제품별)"), RptFilter::Period,
                    RptCustomer::Sales, 2},
                   SlipSide::Sale) {}

FrmRpt_6_2::FrmRpt_6_2()
    : DetailLedger({QStringLiteral("FrmRpt_6_2"), U("매입처 원장(제품별)"), RptFilter::Period,
                    RptCustomer::Suppliers, 2},
                   SlipSide::Buy) {}

// ---- the product summary ---------------------------------------------------

FrmRpt_1_3::FrmRpt_1_3()
    : RptFrame({QStringLiteral("FrmRpt_1_3"), U("매출처 원장(제품집계)"), RptFilter::Period,
                RptCustomer::Sales, 1}) {
    // The pack size column has width 0, so it keeps the grid's default width.
    DesignColumns(spList, {{"품명", 38.5},
                           {"입수", 0},
                           {"박스", 9},
                           {"낱개", 9},
                           {"박스가", 11},
                           {"낱개가", 11},
                           {"매출액", 12}});
    // The two price columns are hidden, and FillRows never fills them, so they stay empty.
    spList->SetColHidden(5, true);
    spList->SetColHidden(6, true);
}

void FrmRpt_1_3::InitColumns() {
    const core::DisplayValues& dv = core::gDisplay();
    spList->SetColMerge(1, platform::fpSpread::MergeAlways);
    // The pack size is shown as a whole number.
    shell::SetCellTypeNum(spList, 2, 0, false, -1, true);
    for (int col : {3, 4}) shell::SetCellTypeNum(spList, col, dv.gDecQty, false, -1, true);
    for (int col : {5, 6}) shell::SetCellTypeNum(spList, col, dv.gDecPrice, false, -1, true);
    shell::SetCellTypeNum(spList, 7, dv.gDecAmt, false, -1, true);
}

QString FrmRpt_1_3::QuerySql() {
    return ProductSummarySql(fbCust->CODE(), hmDate->Text1(), hmDate->Text2());
}

void FrmRpt_1_3::FillRows(const core::Recordset& rs) {
    const int fBx = rs.FieldIndex(QStringLiteral("sumqntbx"));
    const int fEa = rs.FieldIndex(QStringLiteral("sumqntea"));
    // Columns 5 and 6 are left out and stay empty. The quantity cells are blank where the sum is
    // 0.
    FillColumns(rs, {{1, rs.FieldIndex(QStringLiteral("pname"))},
                     {2, rs.FieldIndex(QStringLiteral("packqnt"))},
                     {3, WhenQuantity(rs, fBx, fBx)},
                     {4, WhenQuantity(rs, fEa, fEa)},
                     {7, rs.FieldIndex(QStringLiteral("sumtot"))}});
}

}  // namespace reports
