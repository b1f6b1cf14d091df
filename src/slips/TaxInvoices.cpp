/*
 * Builds the taxlist statements and computes the values they carry. It splits a total into supply
 * value and VAT and works out quarter and month-end dates. Only TaxInvoiceExists queries the
 * database; every other function just builds text or returns numbers.
 */
#include "slips/TaxInvoices.h"

#include <QDate>
#include <algorithm>

#include "core/NumberRules.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "core/muVBFunc.h"

using core::U;

namespace slips {

QString TaxItemName() { return U("식잡외"); }

TaxSplit SplitTaxTotal(double total, int taxtype) {
    // Any type other than taxable, not only the exempt one, keeps the whole total as supply.
    if (taxtype != kTaxTypeTaxable) return {total, 0};
    // VAT is taken by subtraction, so supply + VAT always equals the total. For example, 11000
    // gives 10000 + 1000, and 1001 gives 910 + 91.
    const double supply = core::RoundHalfEven(total / 1.1);
    return {supply, total - supply};
}

QString TaxUpdateSql(qint64 idx, const TaxSplit& s) {
    return QStringLiteral("UPDATE taxlist SET amount = ") + core::SqlNumber(s.supply) +
           QStringLiteral(",tax = ") + core::SqlNumber(s.vat) + QStringLiteral(" WHERE idx = ") +
           core::SqlNumber(idx);
}

QString TaxInsertSql(int part, int taxtype, const QString& ccode, const QString& issuedate,
                     const TaxSplit& s) {
    // The value order must follow the column list; pname is always the fixed item name.
    return QStringLiteral(
               "INSERT INTO taxlist( part, taxtype, ccode, issuedate, pname, amount, "
               "tax) VALUES ( ") +
           core::SqlNumber(part) + QStringLiteral(", ") + core::SqlNumber(taxtype) +
           QStringLiteral(", '") + core::SQLEsc(ccode) + QStringLiteral("', '") +
           core::SQLEsc(issuedate) + QStringLiteral("', '") + core::SQLEsc(TaxItemName()) +
           QStringLiteral("', ") + core::SqlNumber(s.supply) + QStringLiteral(", ") +
           core::SqlNumber(s.vat) + QStringLiteral(")");
}

QString TaxDeleteSql(qint64 idx) {
    return QStringLiteral("DELETE FROM taxlist WHERE idx = ") + core::SqlNumber(idx);
}

bool TaxInvoiceExists(qint64 idx) {
    core::RecordsetPtr rs;
    // The row count is kept before the recordset is closed, so closing it cannot change the
    // answer.
    const int n = core::OpenRS(
        rs, QStringLiteral("SELECT idx FROM taxlist WHERE idx = ") + core::SqlNumber(idx));
    core::CloseRS(rs);
    return n > 0;
}

// Integer division groups months three by three: 5 gives 4 / 3 + 1 = 2, and 12 gives 4.
int QuarterOf(int month) { return (month - 1) / 3 + 1; }

void QuarterRange(const QString& date, QString* from, QString* to, int* firstMonth) {
    const QString year = date.left(4);
    // Clamping covers months outside 1 to 12. A month of 13 gives quarter 5, clamped to 4. An
    // unparsable month reads as 0, and (0 - 1) / 3 truncates to 0, giving quarter 1.
    const int q = std::clamp(QuarterOf(date.mid(5, 2).toInt()), 1, 4);
    // Both tables are indexed by q - 1. The first month is 3q - 2, so quarter 3 starts in month 7.
    static const char* const kFrom[] = {"01-01", "04-01", "07-01", "10-01"};
    static const char* const kTo[] = {"03-31", "06-30", "09-30", "12-31"};
    *from = year + QLatin1Char('-') + QLatin1String(kFrom[q - 1]);
    *to = year + QLatin1Char('-') + QLatin1String(kTo[q - 1]);
    *firstMonth = 3 * q - 2;
}

QString MonthLastDate(int year, int month) {
    const int day = core::GetLastDay(QString::number(year), QString::number(month));
    return QDate(year, month, day).toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace slips
