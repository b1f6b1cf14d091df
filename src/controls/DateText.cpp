/*
 * Parses and formats the date and month texts the date boxes exchange and derives month and week
 * boundaries with QDate arithmetic. It also shows the invalid-date message. Parsing accepts loose
 * input; the IsValid tests accept only the canonical form.
 */
#include "controls/DateText.h"

#include <QRegularExpression>

#include "core/muString.h"
#include "core/muVBFunc.h"
#include "platform/Seams.h"

using core::U;

namespace controls {

const char* const kDateMsgText =
    "날짜의 입력형식이 잘못 되었거나,          \r\n존재하지 않는 날짜입니다.";
const char* const kDateMsgTitle = "날짜입력 확인";

namespace {

QDate Make(int y, int m, int d) {
    // The year range is checked here because QDate also accepts years outside four digits.
    if (y < 1000 || y > 9999) return QDate();
    return QDate(y, m, d);  // invalid when the day does not exist
}

}  // namespace

QDate ReadDate(const QString& text) {
    // The \2 back-reference makes both separators equal, so "2024-03/05" is refused.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return QDate();
    return Make(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
}

QDate ReadMonth(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})[-/.](\\d{1,2})\\s*$"));
    const auto m = re.match(text);
    // A month above 12, as in "2024-13", gives an invalid date; a text with a day goes to ReadDate
    // and is moved to day 1.
    if (m.hasMatch()) return Make(m.captured(1).toInt(), m.captured(2).toInt(), 1);
    const QDate d = ReadDate(text);
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

bool IsValidDateText(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // "2024-02-30" matches the pattern but names no day, so it fails.
    return re.match(text).hasMatch() && ReadDate(text).isValid();
}

QString WeekdayLabel(const QString& text) {
    if (!IsValidDateText(text)) return QString();
    return "(" + core::GetWeekdayName(ReadDate(text), true) + ")";
}

bool IsValidMonthText(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}$"));
    return re.match(text).hasMatch() && ReadMonth(text).isValid();
}

QString DateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString MonthText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM")); }
QDate Today() { return platform::Now().date(); }

QDate FirstOfMonth(const QDate& d, int months) {
    // 2024-01-31 with months 1 gives 2024-02-01; starting at day 1 keeps addMonths from clamping
    // the day.
    return QDate(d.year(), d.month(), 1).addMonths(months);
}

QDate LastOfMonth(const QDate& d, int months) {
    const QDate f = FirstOfMonth(d, months);
    return QDate(f.year(), f.month(), f.daysInMonth());
}

// dayOfWeek runs from 1 (Monday) to 7 (Sunday); % 7 turns Sunday into 0, so a Wednesday (3) goes
// back three days and a Sunday stays.
QDate WeekStart(const QDate& d) { return d.addDays(-(d.dayOfWeek() % 7)); }

void ShowDateMessage() {
    platform::SysMsgBox(U(kDateMsgText), platform::vbInformation, U(kDateMsgTitle));
}

}  // namespace controls
