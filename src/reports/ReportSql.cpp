#include "reports/ReportSql.h"

#include "core/muMySQL_Func.h"

namespace reports {

using core::SQLEsc;

namespace {

QString From(SlipSide side) {
    return side == SlipSide::Sale ? QStringLiteral(" FROM sale_m AS m, sale_d AS d")
                                  : QStringLiteral(" FROM buy_m AS m, buy_d AS d");
}

QString Period(const QString& date1, const QString& date2) {
    return QStringLiteral(" AND m.dealdate BETWEEN '") + SQLEsc(date1) + QStringLiteral("' AND '") +
           SQLEsc(date2) + QStringLiteral("'");
}

QString Customer(const QString& ccode) {
    return QStringLiteral(" AND m.ccode = '") + SQLEsc(ccode) + QStringLiteral("'");
}

}  // namespace

QString DailyLedgerSql(SlipSide side, const QString* ccode, const QString& date1,
                       const QString& date2) {
    QString sql = QStringLiteral("SELECT m.dealdate, SUM(IF(d.total>=0, d.total,0)) AS ");
    sql += side == SlipSide::Sale ? QStringLiteral("sumsale") : QStringLiteral("sumbuy");
    sql += QStringLiteral(", SUM(d.total) AS sumtot");
    sql += From(side);
    sql += QStringLiteral(" WHERE m.idx = d.idx1");
    if (ccode) sql += Customer(*ccode);
    sql += Period(date1, date2);
    sql += QStringLiteral(" GROUP BY m.dealdate");
    sql += QStringLiteral(" ORDER BY m.dealdate");
    return sql;
}

QString DetailLedgerSql(SlipSide side, const QString& ccode, const QString& date1,
                        const QString& date2) {
    QString sql = QStringLiteral("SELECT m.dealdate, m.seq");
    sql += QStringLiteral(", d.pname, d.qnt_bx, d.qnt_ea, d.price_bx, d.price_ea, d.total");
    sql += From(side);
    sql += QStringLiteral(" WHERE m.idx = d.idx1");
    sql += Customer(ccode);
    sql += Period(date1, date2);
    // The line number keeps a slip's lines in the order they were entered.
    sql += QStringLiteral(" ORDER BY m.dealdate, m.seq, d.idx2");
    return sql;
}

QString ProductSummarySql(const QString& ccode, const QString& date1, const QString& date2) {
    QString sql = QStringLiteral("SELECT d.pname, d.packqnt");
    sql += QStringLiteral(", SUM(d.qnt_bx) AS sumqntbx, SUM(d.qnt_ea) AS sumqntea");
    sql += QStringLiteral(", SUM(d.total) AS sumtot");
    sql += From(SlipSide::Sale);
    sql += QStringLiteral(" WHERE m.idx = d.idx1");
    sql += Customer(ccode);
    sql += Period(date1, date2);
    sql += QStringLiteral(" GROUP BY d.pname, d.packqnt");
    // One name in two pack sizes: the smaller pack first, every time.
    sql += QStringLiteral(" ORDER BY d.pname, d.packqnt");
    return sql;
}

}  // namespace reports
