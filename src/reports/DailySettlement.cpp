/*
 * Builds the queries and grids of the day's sales settlement per customer and of the purchases per
 * supplier, for one day or for a period. Each constructor sets the column headers through
 * DesignColumns. The inherited frame then calls InitColumns to set number formats and the
 * percentage formula. On a query it runs QuerySql, passes the result to FillRows, and adds the
 * total row and sums for SumCols. FrmRpt_2 and FrmRpt_7_1 read the single date box, and FrmRpt_7_2
 * reads the period box.
 */
#include "reports/DailySettlement.h"

#include "controls/HCDate.h"
#include "controls/HCTerm.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "shell/muSpread60.h"

namespace reports {

using core::SQLEsc;

namespace {

using core::U;

// The date goes through SQLEsc, so a quote typed into the box stays inside the literal and cannot
// end it.
QString OneDay(const QString& date) {
    return QStringLiteral(" AND m.dealdate = '") + SQLEsc(date) + QStringLiteral("'");
}

// One row per customer; customers of one short name stay apart and in code order.
constexpr const char* kGroupOrder = " GROUP BY c.code, c.compalias ORDER BY c.compalias, c.code";
// Each header m is joined to its lines d and to its customer c, so every line row repeats its
// header. This is why the slip counts below use COUNT(DISTINCT ...) rather than counting rows.
constexpr const char* kJoin = " WHERE m.idx = d.idx1 AND m.ccode = c.code";

// Code, short name, slip count and net amount: the columns the three share.
void DesignColumns(platform::fpSpread* grid, const QString& amountHeader, bool margin) {
    // With the margin there are six columns, the sixth holding the percentage; without it there
    // are four. Column 0 stays hidden and narrow.
    grid->SetMaxCols(margin ? 6 : 4);
    grid->SetColHidden(0, true);
    grid->SetColWidth(0, 3);
    grid->SetText(1, 0, U("코드"));
    grid->SetText(2, 0, U("업체명"));
    grid->SetColWidth(2, 38.5);
    grid->SetText(3, 0, U("건수"));
    grid->SetText(4, 0, amountHeader);
    grid->SetColWidth(4, 12);
    if (margin) {
        grid->SetText(5, 0, U("마진액"));
        grid->SetColWidth(5, 12);
        grid->SetText(6, 0, QStringLiteral("%"));
    }
}

// Column 3, the slip count, has no decimals. Column 4, the amount, uses the session's amount
// decimals.
void NumberColumns(platform::fpSpread* grid) {
    shell::SetCellTypeNum(grid, 3, 0, false, -1, true);
    shell::SetCellTypeNum(grid, 4, core::gDisplay().gDecAmt, false, -1, true);
}

// Code, short name, count and net amount: the fields the three show first.
std::vector<shell::SpreadField> SharedFields() {
    // Each pair is a grid column and the result field loaded into it. The statements below alias
    // their sums to exactly these names.
    return {{1, "code"}, {2, "compalias"}, {3, "cnt"}, {4, "sumtot"}};
}

}  // namespace

QString SettlementSql(const QString& date) {
    // Within one day a slip number picks out one slip, so the distinct seq values count the slips.
    QString sql = QStringLiteral("SELECT c.code, c.compalias, COUNT(DISTINCT m.seq) AS cnt");
    // The margin is summed per customer here and read into column 5 by FrmRpt_2.
    sql += QStringLiteral(", SUM(d.total) AS sumtot, SUM(d.magin) AS summagin");
    sql += QStringLiteral(" FROM sale_m AS m, sale_d AS d, customer AS c");
    sql += QLatin1String(kJoin);
    sql += OneDay(date);
    sql += QLatin1String(kGroupOrder);
    return sql;
}

QString PurchaseDaySql(const QString& date) {
    QString sql = QStringLiteral("SELECT c.code, c.compalias, COUNT(DISTINCT m.seq) AS cnt");
    sql += QStringLiteral(", SUM(d.total) AS sumtot");
    sql += QStringLiteral(" FROM buy_m AS m, buy_d AS d, customer AS c");
    sql += QLatin1String(kJoin);
    sql += OneDay(date);
    sql += QLatin1String(kGroupOrder);
    return sql;
}

QString PurchasePeriodSql(const QString& date1, const QString& date2) {
    // Over several days the slip numbers repeat: the headers are counted.
    QString sql = QStringLiteral("SELECT c.code, c.compalias, COUNT(DISTINCT m.idx) AS cnt");
    sql += QStringLiteral(", SUM(d.total) AS sumtot");
    sql += QStringLiteral(" FROM buy_m AS m, buy_d AS d, customer AS c");
    sql += QLatin1String(kJoin);
    // BETWEEN includes both ends, so slips on the first and on the last day of the period are
    // counted.
    sql += QStringLiteral(" AND m.dealdate BETWEEN '") + SQLEsc(date1) + QStringLiteral("' AND '") +
           SQLEsc(date2) + QStringLiteral("'");
    sql += QLatin1String(kGroupOrder);
    return sql;
}

// ---- the daily settlement --------------------------------------------------

FrmRpt_2::FrmRpt_2()
    : RptFrame({QStringLiteral("FrmRpt_2"), U("일일결산"), RptFilter::Date, RptCustomer::None, 1}) {
    // Passing true adds the margin and percentage columns, giving six columns.
    DesignColumns(spList, U("매출액"), true);
}

void FrmRpt_2::InitColumns() {
    NumberColumns(spList);
    shell::SetCellTypeNum(spList, 5, core::gDisplay().gDecAmt, false, -1, true);
    // Column 6 has two decimals. For example, a margin of 30000 on sales of 200000 gives
    // 30000/200000*100 = 15.00.
    shell::SetCellTypeNum(spList, 6, 2, false, -1, true);
    // Every row computes its share, the total row too; no sales gives an empty cell.
    spList->SetFormula(platform::Target::Col(6), QStringLiteral("RC") + QString::number(5) +
                                                     QStringLiteral("/RC") + QString::number(4) +
                                                     QStringLiteral("*100"));
}

// The day is read only from the single date box, which this design creates with RptFilter::Date.
QString FrmRpt_2::QuerySql() { return SettlementSql(hdDate->Text()); }

void FrmRpt_2::FillRows(const core::Recordset& rs) {
    std::vector<shell::SpreadField> fields = SharedFields();
    // Only the margin is added to the shared fields. Column 6 is never filled, because its formula
    // computes it.
    fields.emplace_back(5, "summagin");
    shell::FillSpreadFromRS(spList, &rs, fields);
}

// ---- the purchase reports --------------------------------------------------

PurchaseReport::PurchaseReport(const RptDesign& design) : RptFrame(design) {
    // Passing false leaves the purchase grids with four columns: no margin and no percentage.
    DesignColumns(spList, U("매입액"), false);
}

void PurchaseReport::InitColumns() { NumberColumns(spList); }

void PurchaseReport::FillRows(const core::Recordset& rs) {
    shell::FillSpreadFromRS(spList, &rs, SharedFields());
}

FrmRpt_7_1::FrmRpt_7_1()
    : PurchaseReport({QStringLiteral("FrmRpt_7_1"), U("매입처별 매입일보"), RptFilter::Date,
                      RptCustomer::None, 1}) {}

QString FrmRpt_7_1::QuerySql() { return PurchaseDaySql(hdDate->Text()); }

FrmRpt_7_2::FrmRpt_7_2()
    : PurchaseReport({QStringLiteral("FrmRpt_7_2"), U("매입처별 매입월보"), RptFilter::Period,
                      RptCustomer::None, 1, false, false, 180}) {}

// Both ends of the period come from the period box, which this design creates with
// RptFilter::Period.
QString FrmRpt_7_2::QuerySql() { return PurchasePeriodSql(hmDate->Text1(), hmDate->Text2()); }

}  // namespace reports
