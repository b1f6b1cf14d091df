#pragma once
// The small modal calendar "날짜 선택": takes a date in through Text, lets the
// user click a day or press Enter, and gives the picked day back through
// Text ("YYYY-MM-DD"). Esc or the close box leave Text as it was: the date it
// was given, or "" when it was given no valid date. Text stays readable after
// the window has closed.
//
//   auto cal = platform::MakeForm<fuCalendar>();
//   cal->setText(box->text());
//   shell::ShowFormModal(cal.get(), box);
//   use(cal->Text());
#include "shell/BusinessForm.h"

class QCalendarWidget;
class QDate;

namespace controls {

class fuCalendar : public shell::BusinessForm {
    Q_OBJECT
  public:
    fuCalendar();

    QString Text() const { return text_; }
    // Taken only when it is a valid date; the calendar then shows that day.
    void setText(const QString& sText);

    QCalendarWidget* MonthView1() const { return cal_; }

  protected:
    void Form_KeyDown(int& keyCode, int shift) override;

  private:
    void Pick(const QDate& d);
    QCalendarWidget* cal_;
    QString text_;
};

}  // namespace controls
