#pragma once
// Number and date helpers: number patterns for a count of decimals, number
// display, weekday names, month lengths and rounding half away from zero.
#include <QDate>
#include <QString>

namespace core {

// Number pattern: nDec <= 0 gives "#", "0", "#,###" or "#,##0" (by bComma and
// bZero); nDec > 0 gives "0." or "#,##0." followed by nDec zeros.
QString GetDecFormat(int nDec, bool bComma, bool bZero);

// The value as text: "" for 0 unless bZero; whole numbers without decimals,
// other values with exactly nDec decimals; separators when bComma.
QString FormatDecNum(double value, int nDec, bool bComma, bool bZero);

// Korean weekday name of d: "월요일" or, abbreviated, "월". "" for an invalid date.
QString GetWeekdayName(const QDate& d, bool bAbbrev);

// Days in month sMonth of year sYear (both read as numbers); months beyond 12
// or below 1 roll into the neighbouring years. A year or month beyond the
// 16-bit range throws core::AppError (overflow).
int GetLastDay(const QString& sYear, const QString& sMonth);

// value rounded half away from zero to `digits` decimals; negative digits round
// to tens, hundreds, ... The product is taken to 15 significant digits before
// the cut, so RoundOff(1.005, 2) is 1.01.
double RoundOff(double value, double digits);

}  // namespace core
