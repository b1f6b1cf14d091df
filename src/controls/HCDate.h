#pragma once
// The date box HCDate ("YYYY-MM-DD") and the month box HCMonth ("YYYY-MM"):
// a masked box with a calendar button on its right. See DateEdit for the box
// rules; this adds the public members, the calendar step and the layout.
#include <QFont>

#include "controls/DateControl.h"
#include "controls/DateEdit.h"

class QAbstractButton;

namespace controls {

class DateBoxControl : public DateControl {
    Q_OBJECT
  public:
    // "" for a blank box, else the box's text (a partly filled text keeps its "_").
    QString Text() const { return meDate->Value(); }
    // A text that reads as a date goes in as "YYYY-MM-DD" ("YYYY-MM"); any
    // other text blanks the box.
    void setText(const QString& value) { meDate->SetValue(value); }
    void ToDay() { meDate->SetToday(); }
    // Enabled: the QWidget one, governing the box and the button together.
    bool Enabled() const { return meDate->isEnabled(); }
    bool FocusEffect() const { return meDate->FocusEffect; }
    void setFocusEffect(bool on) { meDate->FocusEffect = on; }
    long FocusEffectParam() const { return meDate->FocusEffectParam; }
    void setFocusEffectParam(long c) { meDate->FocusEffectParam = c; }
    long BackColor() const { return meDate->BackColor(); }
    void setBackColor(long c) { meDate->SetBackColor(c); }
    QFont Font() const { return meDate->BoxFont(); }
    bool AutoTab() const { return meDate->AutoTab; }
    void setAutoTab(bool on) { meDate->AutoTab = on; }
    bool AllowEmpty() const { return meDate->AllowEmpty; }
    void setAllowEmpty(bool on) { meDate->AllowEmpty = on; }

    // The host's stored design, applied in the fixed order when it loads.
    void ReadProperties(const platform::PropertyBag& bag);
    void WriteProperties(platform::PropertyBag& bag) const;

    // Opens the calendar as a click on the calendar button does.
    void CalendarStep();

    DateEdit* const meDate;
    QAbstractButton* const cmdCaln;

    QSize sizeHint() const override;

  protected:
    DateBoxControl(bool monthMode, QWidget* parent);
    void resizeEvent(QResizeEvent* e) override;
};

class HCDate : public DateBoxControl {
    Q_OBJECT
  public:
    explicit HCDate(QWidget* parent = nullptr);
};

class HCMonth : public DateBoxControl {
    Q_OBJECT
  public:
    explicit HCMonth(QWidget* parent = nullptr);
};

}  // namespace controls
