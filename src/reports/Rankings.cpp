/*
 * Ranks customers over a period by their sales lines. RankingSql sums per customer the net amount,
 * the returns (the negative lines) and the margin, and orders the groups by the chosen measure
 * with the code breaking ties. Ranking lays out eight columns and sets the two percentage
 * formulas. FillRows writes each row's rank from its position in the result, so the rank depends
 * entirely on the statement's order.
 */
#include "reports/Rankings.h"

#include "controls/HCTerm.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "shell/muSpread60.h"

namespace reports {

using core::SQLEsc;

namespace {

using core::U;

// Joins the parts in order into one formula text.
QString R1C1(std::initializer_list<QString> parts) {
    QString s;
    for (const QString& p : parts) s += p;
    return s;
}

}  // namespace

QString RankingSql(RankBy by, const QString& date1, const QString& date2) {
    QString sql = QStringLiteral("SELECT c.code, c.compalias");
    sql += QStringLiteral(", SUM(d.total) AS sumtot");
    // Only negative lines count here, so sumbanp is 0 or below.
    sql += QStringLiteral(", SUM(IF(d.total<0, d.total,0)) AS sumbanp");
    sql += QStringLiteral(", SUM(d.magin) AS summagin");
    sql += QStringLiteral(" FROM sale_m AS m, sale_d AS d, customer AS c");
    sql += QStringLiteral(" WHERE m.idx = d.idx1 AND m.ccode = c.code");
    sql += QStringLiteral(" AND m.dealdate BETWEEN '") + SQLEsc(date1) + QStringLiteral("' AND '") +
           SQLEsc(date2) + QStringLiteral("'");
    sql += QStringLiteral(" GROUP BY c.code, c.compalias");
    // ORDER BY uses column positions in the select list: 3 is sumtot, 4 is sumbanp and 5 is
    // summagin.
    switch (by) {
        case RankBy::Sales:
            sql += QStringLiteral(" ORDER BY 3 DESC");
            break;
        case RankBy::Returns:
            // The order is ascending because returns are negative, so the largest return comes
            // first: -50000 ranks before -2000.
            sql += QStringLiteral(" ORDER BY 4");
            break;
        case RankBy::Margin:
            sql += QStringLiteral(" ORDER BY 5 DESC");
            break;
    }
    // Equal sums: the code decides, so a rank does not change between queries.
    sql += QStringLiteral(", c.code");
    return sql;
}

Ranking::Ranking(const RptDesign& design, RankBy by) : RptFrame(design), by_(by) {
    // Eight visible columns follow the hidden column 0: rank, code, name, sales, returns, their
    // percentage, margin and its percentage.
    spList->SetMaxCols(8);
    spList->SetColHidden(0, true);
    spList->SetColWidth(0, 3);
    const struct {
        const char* header;
        double width;  // 0: the grid's default
    } cols[] = {{"순위", 6},    {"코드", 0}, {"업체명", 38.5}, {"매출액", 12},
                {"반품액", 12}, {"%", 0},    {"마진액", 12},   {"%", 0}};
    int c = 0;
    // A width of 0 keeps the grid's default width for that column.
    for (const auto& col : cols) {
        spList->SetText(++c, 0, U(col.header));
        if (col.width > 0) spList->SetColWidth(c, col.width);
    }
}

void Ranking::InitColumns() {
    const int amt = core::gDisplay().gDecAmt;
    // The rank has no decimals. Columns 4 and 5 use the amount decimals.
    shell::SetCellTypeNum(spList, 1, 0, false, -1, true);
    shell::SetCellTypeNum(spList, 4, amt, false, -1, true);
    shell::SetCellTypeNum(spList, 5, amt, false, -1, true);
    // Returns as a share of gross sales (net sales plus returns); a divisor
    // of 0 gives an empty cell.
    shell::SetCellTypeNum(spList, 6, 2, false, -1, true);
    // Net sales already include the negative return lines, so adding back the positive returns
    // gives gross sales. For example, net 90000 and returns 10000 give 10000*100/100000 = 10.00.
    spList->SetFormula(
        platform::Target::Col(6),
        R1C1({QStringLiteral("RC"), QString::number(5), QStringLiteral("*100/(RC"),
              QString::number(4), QStringLiteral("+RC"), QString::number(5), QStringLiteral(")")}));
    shell::SetCellTypeNum(spList, 7, amt, false, -1, true);
    // Margin as a share of net sales.
    shell::SetCellTypeNum(spList, 8, 2, false, -1, true);
    // For example, a margin of 18000 on net sales of 90000 gives 20.00.
    spList->SetFormula(platform::Target::Col(8),
                       R1C1({QStringLiteral("RC"), QString::number(7), QStringLiteral("*100/RC"),
                             QString::number(4)}));
}

QString Ranking::QuerySql() { return RankingSql(by_, hmDate->Text1(), hmDate->Text2()); }

void Ranking::FillRows(const core::Recordset& rs) {
    const int fBanp = rs.FieldIndex(QStringLiteral("sumbanp"));
    // Row i of the result is rank i+1. The total row is added after the fill and gets no rank.
    auto rank = [](int i, std::string& out) { AppendNumber(out, i + 1); };
    // Returns shown as a positive amount.
    auto returns = [&rs, fBanp](int i, std::string& out) {
        // The negative sum is flipped, so -10000 in the result shows as 10000.
        AppendNumber(out, -NumberAt(rs, i, fBanp));
    };
    // Columns 6 and 8 are left out because their formulas fill them.
    FillColumns(rs, {{1, rank},
                     {2, rs.FieldIndex(QStringLiteral("code"))},
                     {3, rs.FieldIndex(QStringLiteral("compalias"))},
                     {4, rs.FieldIndex(QStringLiteral("sumtot"))},
                     {5, returns},
                     {7, rs.FieldIndex(QStringLiteral("summagin"))}});
}

FrmRpt_5_1::FrmRpt_5_1()
    : Ranking({QStringLiteral("FrmRpt_5_1"), U("업체별 매출 순위"), RptFilter::Period,
               RptCustomer::None, 1, true, true},
              RankBy::Sales) {}

FrmRpt_5_2::FrmRpt_5_2()
    : Ranking({QStringLiteral("FrmRpt_5_2"), U("업체별 반품 순위"), RptFilter::Period,
               RptCustomer::None, 1, true},
              RankBy::Returns) {}

FrmRpt_5_3::FrmRpt_5_3()
    : Ranking({QStringLiteral("FrmRpt_5_3"), U("업체별 마진 순위"), RptFilter::Period,
               RptCustomer::None, 1, true},
              RankBy::Margin) {}

}  // namespace reports
