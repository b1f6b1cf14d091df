#pragma once
// Dates as the controls exchange them: text "YYYY-MM-DD" (months "YYYY-MM"),
// the valid-date test of the date boxes, today from the clock seam, the date
// message, and the month arithmetic of the period presets and shifts.
#include <QDate>
#include <QString>

namespace controls {

// Reads a date written year-month-day with "-", "/" or "." between the parts
// (four-digit year 1000-9999, one- or two-digit month and day); an invalid
// QDate when the text names no existing day.
QDate ReadDate(const QString& text);
// Reads a month: "YYYY-MM" (or "YYYY-M") or a whole date; the first day of
// that month, or an invalid QDate.
QDate ReadMonth(const QString& text);
// The box test: exactly "YYYY-MM-DD" naming an existing day / "YYYY-MM"
// naming a month.
bool IsValidDateText(const QString& text);
bool IsValidMonthText(const QString& text);

// The weekday label of a date box: "(", the short weekday name, ")"; empty
// for a text that names no day (partly typed, or a day the month lacks).
QString WeekdayLabel(const QString& text);

QString DateText(const QDate& d);   // "YYYY-MM-DD"
QString MonthText(const QDate& d);  // "YYYY-MM"
QDate Today();                      // from the clock seam

// First and last day of the month `months` months after d's month.
QDate FirstOfMonth(const QDate& d, int months = 0);
QDate LastOfMonth(const QDate& d, int months = 0);
// Sunday that opens d's week (weeks run Sunday to Saturday).
QDate WeekStart(const QDate& d);

// The message box titled "날짜입력 확인" shown for an invalid date.
extern const char* const kDateMsgText;
extern const char* const kDateMsgTitle;
void ShowDateMessage();

}  // namespace controls
