#include "reports/ProductLedgers.h"

#include "controls/HCTerm.h"
#include "controls/ucFindBox.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "shell/muSpread60.h"

namespace reports {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

struct Column {
    const char* header;
    double width;  // 0: the grid's default
};

void DesignColumns(platform::fpSpread* grid, std::initializer_list<Column> cols) {
    grid->SetMaxCols(static_cast<int>(cols.size()));
    grid->SetColHidden(0, true);
    grid->SetColWidth(0, 3);
    int c = 0;
    for (const Column& col : cols) {
        ++c;
        grid->SetText(c, 0, QString::fromUtf8(col.header));
        if (col.width > 0) grid->SetColWidth(c, col.width);
    }
}

// Numbers of a result: the server writes them plainly, so the leading number
// is the value.
double Num(const core::Recordset& rs, int field) { return core::Val(rs.Value(field)); }

}  // namespace

// ---- the detail ledgers ----------------------------------------------------

DetailLedger::DetailLedger(const RptDesign& design, SlipSide side) : RptFrame(design), side_(side) {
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
    spList->SetColMerge(1, platform::fpSpread::MergeAlways);
    spList->SetColMerge(2, platform::fpSpread::MergeRestricted);
    shell::SetCellTypeNum(spList, 2, 0, false, -1, true);
    for (int col : {4, 5}) shell::SetCellTypeNum(spList, col, dv.gDecQty, false, -1, true);
    for (int col : {6, 7}) shell::SetCellTypeNum(spList, col, dv.gDecPrice, false, -1, true);
    for (int col : {8, 9}) shell::SetCellTypeNum(spList, col, dv.gDecAmt, false, -1, true);
}

QString DetailLedger::QuerySql() {
    return DetailLedgerSql(side_, fbCust->CODE(), hmDate->Text1(), hmDate->Text2());
}

void DetailLedger::FillRows(core::Recordset& rs) {
    const int fDate = rs.FieldIndex(QStringLiteral("dealdate"));
    const int fSeq = rs.FieldIndex(QStringLiteral("seq"));
    const int fName = rs.FieldIndex(QStringLiteral("pname"));
    const int fQtyBx = rs.FieldIndex(QStringLiteral("qnt_bx"));
    const int fQtyEa = rs.FieldIndex(QStringLiteral("qnt_ea"));
    const int fPriceBx = rs.FieldIndex(QStringLiteral("price_bx"));
    const int fPriceEa = rs.FieldIndex(QStringLiteral("price_ea"));
    const int fTotal = rs.FieldIndex(QStringLiteral("total"));

    // The slip being filled: its key (date and slip number) and its total so
    // far, written beside its last line once the next slip begins.
    QString slipKey;
    double slipTotal = 0;
    int row = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++row;
        const QString date = rs.Value(fDate);
        const QString seq = rs.Value(fSeq);
        const QString key = date + seq;
        if (key != slipKey) {
            if (row > 1) {
                spList->SetValue(9, row - 1, slipTotal);
                slipTotal = 0;
            }
            slipKey = key;
        }
        spList->SetText(1, row, date);
        spList->SetValue(2, row, core::Val(seq));
        spList->SetText(3, row, rs.Value(fName));
        if (const double qtyBx = Num(rs, fQtyBx); qtyBx != 0) {
            spList->SetValue(4, row, qtyBx);
            spList->SetValue(6, row, Num(rs, fPriceBx));
        }
        if (const double qtyEa = Num(rs, fQtyEa); qtyEa != 0) {
            spList->SetValue(5, row, qtyEa);
            spList->SetValue(7, row, Num(rs, fPriceEa));
        }
        const double total = Num(rs, fTotal);
        spList->SetValue(8, row, total);
        slipTotal += total;
    }
    if (row > 0) spList->SetValue(9, row, slipTotal);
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
    DesignColumns(spList, {{"품명", 38.5},
                           {"입수", 0},
                           {"박스", 9},
                           {"낱개", 9},
                           {"박스가", 11},
                           {"낱개가", 11},
                           {"매출액", 12}});
    spList->SetColHidden(5, true);
    spList->SetColHidden(6, true);
}

void FrmRpt_1_3::InitColumns() {
    const core::DisplayValues& dv = core::gDisplay();
    spList->SetColMerge(1, platform::fpSpread::MergeAlways);
    shell::SetCellTypeNum(spList, 2, 0, false, -1, true);
    for (int col : {3, 4}) shell::SetCellTypeNum(spList, col, dv.gDecQty, false, -1, true);
    for (int col : {5, 6}) shell::SetCellTypeNum(spList, col, dv.gDecPrice, false, -1, true);
    shell::SetCellTypeNum(spList, 7, dv.gDecAmt, false, -1, true);
}

QString FrmRpt_1_3::QuerySql() {
    return ProductSummarySql(fbCust->CODE(), hmDate->Text1(), hmDate->Text2());
}

void FrmRpt_1_3::FillRows(core::Recordset& rs) {
    const int fName = rs.FieldIndex(QStringLiteral("pname"));
    const int fPack = rs.FieldIndex(QStringLiteral("packqnt"));
    const int fBx = rs.FieldIndex(QStringLiteral("sumqntbx"));
    const int fEa = rs.FieldIndex(QStringLiteral("sumqntea"));
    const int fTot = rs.FieldIndex(QStringLiteral("sumtot"));
    int row = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++row;
        spList->SetText(1, row, rs.Value(fName));
        spList->SetValue(2, row, Num(rs, fPack));
        if (const double bx = Num(rs, fBx); bx != 0) spList->SetValue(3, row, bx);
        if (const double ea = Num(rs, fEa); ea != 0) spList->SetValue(4, row, ea);
        spList->SetValue(7, row, Num(rs, fTot));
    }
}

}  // namespace reports
