#pragma once
// The date box HCDate ("YYYY-MM-DD") and the month box HCMonth ("YYYY-MM"):
// a masked box with a calendar button on its right. See DateEdit for the box
// rules; this adds the public members, the calendar step and the layout.
#include <QFont>
#include <QWidget>

#include "controls/DateEdit.h"
#include "platform/VbControl.h"

class QAbstractButton;

namespace controls {

class DateBoxControl : public QWidget {
    Q_OBJECT
  public:
    long ForeColor() const { return foreColor_; }
    void setForeColor(long v) { foreColor_ = v; }
    int BackStyle() const { return backStyle_; }
    void setBackStyle(int v) { backStyle_ = v; }
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int v) { borderStyle_ = v; }
    void Refresh() {}
    // "" for a blank box, else the box's text (a partly filled text keeps its "_").
    QString Text() const { return meDate->Value(); }
    // A text that reads as a date goes in as "YYYY-MM-DD" ("YYYY-MM"); any
    // other text blanks the box.
    void setText(const QString& value) { meDate->SetValue(value); }
    void ToDay() { meDate->SetToday(); }
    bool Enabled() const { return meDate->isEnabled(); }
    void setEnabled(bool on);
    QWidget* hWnd() { return this; }
    bool FocusEffect() const { return meDate->FocusEffect; }
    void setFocusEffect(bool on) { meDate->FocusEffect = on; }
    long FocusEffectParam() const { return meDate->FocusEffectParam; }
    void setFocusEffectParam(long c) { meDate->FocusEffectParam = c; }
    long BackColor() const { return meDate->BackColor(); }
    void setBackColor(long c) { meDate->SetBackColor(c); }
    QFont Font() const { return meDate->font(); }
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

  signals:
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void Change();
    void Click();
    void DateClick();
    void DblClick();
    void MouseDown(int Button, int Shift, float x, float Y);
    void MouseMove(int Button, int Shift, float x, float Y);
    void MouseUp(int Button, int Shift, float x, float Y);

  protected:
    DateBoxControl(bool monthMode, QWidget* parent);
    void resizeEvent(QResizeEvent* e) override;

  private:
    long foreColor_ = 0;
    int backStyle_ = 0;
    int borderStyle_ = 0;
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
