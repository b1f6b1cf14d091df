#include "controls/fuCalendar.h"

#include <QCalendarWidget>
#include <QLocale>

#include "controls/DateText.h"
#include "core/Errors.h"

namespace controls {

fuCalendar::fuCalendar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fuCalendar"));
    setWindowTitle(QStringLiteral("날짜 선택"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    cal_ = new QCalendarWidget(this);
    cal_->setObjectName(QStringLiteral("MonthView1"));
    cal_->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    cal_->setFirstDayOfWeek(Qt::Sunday);
    cal_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    cal_->move(0, 0);
    cal_->resize(cal_->sizeHint());
    // The client area is exactly the calendar.
    setFixedSize(cal_->size());
    cal_->setSelectedDate(Today());
    connect(cal_, &QCalendarWidget::clicked, this, &fuCalendar::Pick);
    // Enter on the month grid picks the current day.
    connect(cal_, &QCalendarWidget::activated, this, &fuCalendar::Pick);
    cal_->setFocus();
}

void fuCalendar::setText(const QString& sText) {
    const QDate d = ReadDate(sText);
    if (!d.isValid()) return;
    text_ = DateText(d);
    if (d < cal_->minimumDate() || d > cal_->maximumDate()) {
        core::ShowErrorBox(380, QStringLiteral("Invalid property value"), QStringLiteral("Text"),
                           QStringLiteral("fuCalendar"), QStringLiteral("Form"));
        return;
    }
    cal_->setSelectedDate(d);
}

void fuCalendar::Pick(const QDate& d) {
    if (!d.isValid()) return;
    text_ = DateText(d);
    accept();
}

}  // namespace controls
