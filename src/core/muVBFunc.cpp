/*
 * Number, date and rounding helpers. FormatDecNum picks a pattern with GetDecFormat and passes it
 * to Format. GetLastDay folds any month number into 1..12 by moving whole years. RoundOff scales
 * the value, adds a signed half, settles the result to 15 significant digits and truncates.
 */
#include "core/muVBFunc.h"

#include <cmath>

#include "core/NumberRules.h"
#include "core/muString.h"

namespace core {

QString GetDecFormat(int nDec, bool bComma, bool bZero) {
    if (nDec <= 0) {
        if (bComma) return bZero ? QStringLiteral("#,##0") : QStringLiteral("#,###");
        return bZero ? QStringLiteral("0") : QStringLiteral("#");
    }
    return (bComma ? QStringLiteral("#,##0.") : QStringLiteral("0.")) + QString(nDec, u'0');
}

QString FormatDecNum(double value, int nDec, bool bComma, bool bZero) {
    if (value == 0 && !bZero) return QString();
    // A whole value is formatted with no decimals: 3.0 with nDec 2 gives "3", not "3.00".
    const bool whole = value == std::round(value);
    return Format(value, GetDecFormat(whole ? 0 : nDec, bComma, bZero));
}

QString GetWeekdayName(const QDate& d, bool bAbbrev) {
    if (!d.isValid()) return QString();
    static const char* const names[7] = {"월", "화", "수", "목", "금", "토", "일"};
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so index 0 is "월".
    const QString day = U(names[d.dayOfWeek() - 1]);
    return bAbbrev ? day : day + U("요일");
}

int GetLastDay(const QString& sYear, const QString& sMonth) {
    int year = CInt(Val(sYear));
    // The day before the first of the following month.
    int month = CInt(Val(sMonth) + 1) - 1;
    // Examples: month 13 shifts +1 and becomes January of the next year. Month 0 shifts −1 and
    // becomes December of the year before. Month −12 shifts −2 and becomes month 12.
    const int shift = (month - 1 >= 0) ? (month - 1) / 12 : -((12 - month) / 12);
    year += shift;
    month -= shift * 12;
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 2000 is a leap year, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return (month == 2 && leap) ? 29 : days[month - 1];
}

double RoundOff(double value, double digits) {
    const double factor = digits == 0 ? 1.0 : std::pow(10.0, digits);
    // Examples: RoundOff(1250, −2) gives 12.5 + 0.5 = 13, and 13 / 0.01 gives 1300. RoundOff(−2.5,
    // 0) gives −3.
    double t = value * factor + (value >= 0 ? 0.5 : -0.5);
    t = QString::number(t, 'g', 15).toDouble();
    return std::trunc(t) / factor;
}

}  // namespace core
