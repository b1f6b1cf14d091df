/*
 * Builds the ledger statements from filter values. Three helpers supply the table pair for the
 * slip side, the customer condition and the period condition, and each statement splices them in.
 * Every statement joins a slip header m to its lines d through idx = idx1, except the tax summary,
 * which reads tax records, and the visit count, which counts slip headers. Each value placed
 * between quotes passes through SQLEsc, and the tax kind is inserted as a number.
 */
#include "reports/ReportSql.h"

#include "core/muMySQL_Func.h"

namespace reports {

using core::SQLEsc;

namespace {

// Sale picks the sales tables; any other side picks the purchase tables.
QString From(SlipSide side) {
    return side == SlipSide::Sale ? QStringLiteral(" FROM sale_m AS m, sale_d AS d")
                                  : QStringLiteral(" FROM buy_m AS m, buy_d AS d");
}

// Both dates are included, and each one is escaped on its own.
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
    // The gross alias depends on the side: sumsale for sales, sumbuy for purchases.
    sql += side == SlipSide::Sale ? QStringLiteral("sumsale") : QStringLiteral("sumbuy");
    sql += QStringLiteral(", SUM(d.total) AS sumtot");
    sql += From(side);
    sql += QStringLiteral(" WHERE m.idx = d.idx1");
    // A null ccode adds no customer condition, so the days sum over every customer.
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
    // The summary always reads the sales tables.
    sql += From(SlipSide::Sale);
    sql += QStringLiteral(" WHERE m.idx = d.idx1");
    sql += Customer(ccode);
    sql += Period(date1, date2);
    sql += QStringLiteral(" GROUP BY d.pname, d.packqnt");
    // One name in two pack sizes: the smaller pack first, every time.
    sql += QStringLiteral(" ORDER BY d.pname, d.packqnt");
    return sql;
}

QString TaxSummarySql(int part, const QString& date1, const QString& date2) {
    QString sql = QStringLiteral("SELECT t.ccode, c.compalias, c.ceoname, c.compsn");
    sql += QStringLiteral(", COUNT(*) AS cnt, SUM(t.amount) AS sumamt, SUM(t.tax) AS sumtax");
    sql += QStringLiteral(" FROM taxlist AS t, customer AS c");
    sql += QStringLiteral(" WHERE t.ccode = c.code");
    // The kind is an int written as a number, so it needs no quotes or escaping.
    sql += QStringLiteral(" AND t.part = ") + QString::number(part);
    sql += QStringLiteral(" AND t.issuedate BETWEEN '") + SQLEsc(date1) +
           QStringLiteral("' AND '") + SQLEsc(date2) + QStringLiteral("'");
    sql += QStringLiteral(" GROUP BY t.ccode, c.compalias, c.ceoname, c.compsn");
    // Partners of one short name: by code, the same order every time.
    sql += QStringLiteral(" ORDER BY c.compalias, t.ccode");
    return sql;
}

QString VisitStatusSql(const QString& month) {
    QString sql =
        QStringLiteral("SELECT c.code, c.compalias, m.dealdate, COUNT(DISTINCT m.seq) AS cnt");
    sql += QStringLiteral(" FROM sale_m AS m, customer AS c");
    sql += QStringLiteral(" WHERE m.ccode = c.code");
    // This is a prefix match. A month of "YYYY-MM" becomes 'YYYY-MM%', which matches every date
    // text starting with that month.
    sql += QStringLiteral(" AND m.dealdate LIKE '") + SQLEsc(month) + QStringLiteral("%'");
    sql += QStringLiteral(" GROUP BY c.code, c.compalias, m.dealdate");
    sql += QStringLiteral(" ORDER BY c.compalias, c.code");
    return sql;
}

}  // namespace reports
