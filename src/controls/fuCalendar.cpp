/*
 * A modal date picker: the constructor builds a Korean month view with Sunday first, selects today
 * and sizes the dialog to it. A click or Enter on a day stores that day in text_ and unloads the
 * form, while Esc unloads without touching text_. setText parses its argument and, for a valid
 * date, keeps it and moves the selection there.
 */
#include "controls/fuCalendar.h"

#include <QCalendarWidget>
#include <QLocale>

#include "controls/DateText.h"
#include "core/Errors.h"
#include "core/muString.h"
#include "platform/Units.h"

using core::U;

namespace controls {

// Sized by the calendar it holds.
fuCalendar::fuCalendar()
    : BusinessForm(QStringLiteral("fuCalendar"), shell::PickerFrame(U("날짜 선택"), 0, 0)) {
    cal_ = new QCalendarWidget(this);
    cal_->setObjectName(QStringLiteral("MonthView1"));
    cal_->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    cal_->setFirstDayOfWeek(Qt::Sunday);
    cal_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    cal_->move(0, 0);
    // Sized before SetFixedDialogBorder, which converts this width and height to twips.
    cal_->resize(cal_->sizeHint());
    // The client area is exactly the calendar.
    SetFixedDialogBorder(platform::PxToTwips(cal_->width()), platform::PxToTwips(cal_->height()));
    cal_->setSelectedDate(Today());
    connect(cal_, &QCalendarWidget::clicked, this, &fuCalendar::Pick);
    // Enter on the month grid picks the current day.
    connect(cal_, &QCalendarWidget::activated, this, &fuCalendar::Pick);
    setFocusProxy(cal_);
}

void fuCalendar::setText(const QString& sText) {
    const QDate d = ReadDate(sText);
    if (!d.isValid()) return;
    text_ = DateText(d);
    // text_ is already set at this point, so a date outside the calendar's range is still what
    // Text returns, though the view keeps its old selection.
    if (d < cal_->minimumDate() || d > cal_->maximumDate()) {
        core::ShowErrorBox(380, QStringLiteral("Invalid property value"),
                           core::InForm(QStringLiteral("Text"), Name()));
        return;
    }
    cal_->setSelectedDate(d);
}

void fuCalendar::Form_KeyDown(int& keyCode, int shift) {
    if (keyCode == platform::vbKeyEscape && shift == 0) {
        keyCode = 0;
        Unload();
    }
}

void fuCalendar::Pick(const QDate& d) {
    if (!d.isValid()) return;
    text_ = DateText(d);
    Unload();
}

}  // namespace controls
