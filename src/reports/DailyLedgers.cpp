/*
 * Shows daily ledgers: one row per date with gross, returned and net amounts for the sales side or
 * the buying side. DailyLedger builds the columns, queries through DailyLedgerSql for the period
 * and optional customer, and fills the rows. Three small subclasses only pick the design and the
 * side.
 */
#include "reports/DailyLedgers.h"

#include "controls/HCTerm.h"
#include "controls/ucFindBox.h"
#include "core/Session.h"
#include "core/muString.h"
#include "shell/muSpread60.h"

namespace reports {

namespace {

using core::U;

}  // namespace

DailyLedger::DailyLedger(const RptDesign& design, SlipSide side) : RptFrame(design), side_(side) {
    const bool buy = side == SlipSide::Buy;
    // Four visible columns plus column 0, which is hidden and narrow. The captions go in row 0.
    spList->SetMaxCols(4);
    spList->SetColHidden(0, true);
    spList->SetColWidth(0, 3);
    const QStringList heads = {U("일자"), buy ? U("매입액") : U("매출액"), U("반품액"),
                               buy ? U("순매입액") : U("순매출액")};
    for (int c = 1; c <= 4; ++c) {
        spList->SetText(c, 0, heads[c - 1]);
        spList->SetColWidth(c, 12);
    }
}

void DailyLedger::InitColumns() {
    // Only the amount columns 2..4 get the numeric type, with gDecAmt decimals.
    for (int col : {2, 3, 4})
        shell::SetCellTypeNum(spList, col, core::gDisplay().gDecAmt, true, -1, true);
}

QString DailyLedger::QuerySql() {
    // Without a customer box, no code is passed to DailyLedgerSql.
    if (!fbCust) return DailyLedgerSql(side_, nullptr, hmDate->Text1(), hmDate->Text2());
    const QString code = fbCust->CODE();
    return DailyLedgerSql(side_, &code, hmDate->Text1(), hmDate->Text2());
}

void DailyLedger::FillRows(const core::Recordset& rs) {
    const int fGross = rs.FieldIndex(side_ == SlipSide::Sale ? QStringLiteral("sumsale")
                                                             : QStringLiteral("sumbuy"));
    const int fNet = rs.FieldIndex(QStringLiteral("sumtot"));
    // Returns: what the gross amount holds beyond the net one.
    auto returns = [&rs, fGross, fNet](int i, std::string& out) {
        AppendNumber(out, NumberAt(rs, i, fGross) - NumberAt(rs, i, fNet));
    };
    FillColumns(
        rs, {{1, rs.FieldIndex(QStringLiteral("dealdate"))}, {2, fGross}, {3, returns}, {4, fNet}});
}

FrmRpt_1_1::FrmRpt_1_1()
    : DailyLedger({QStringLiteral("FrmRpt_1_1"), U("매출처 원장(일자별)"), RptFilter::Period,
                   RptCustomer::Sales, 1},
                  SlipSide::Sale) {}

FrmRpt_6_1::FrmRpt_6_1()
    : DailyLedger({QStringLiteral("FrmRpt_6_1"), U("매입처 원장(일자별)"), RptFilter::Period,
                   RptCustomer::Suppliers, 1},
                  SlipSide::Buy) {}

// This ledger uses the sales side and has no customer filter.
FrmRpt_3::FrmRpt_3()
    : DailyLedger({QStringLiteral("FrmRpt_3"), U("사업장 원장"), RptFilter::Period,
                   RptCustomer::None, 1, true},
                  SlipSide::Sale) {}

}  // namespace reports
