#pragma once
// What the date, month and period controls share: the design properties their
// hosts store with them and the events they raise.
#include <QWidget>

#include "platform/VbControl.h"

namespace controls {

// setBackStyle and setBorderStyle have no caller: the two are kept and stored
// with a design only, nothing is drawn with them.
class DateControl : public QWidget {
    Q_OBJECT
  public:
    long ForeColor() const { return foreColor_; }
    void setForeColor(long v) { foreColor_ = v; }
    int BackStyle() const { return backStyle_; }
    void setBackStyle(int v) { backStyle_ = v; }
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int v) { borderStyle_ = v; }
    void Refresh() {}
    QWidget* hWnd() { return this; }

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
    explicit DateControl(QWidget* parent) : QWidget(parent) {}
    // The first steps of the stored design: ForeColor, BackStyle, BorderStyle.
    void ReadLook(const platform::PropertyBag& bag);
    void WriteLook(platform::PropertyBag& bag) const;

  private:
    long foreColor_ = 0;
    int backStyle_ = 0;
    int borderStyle_ = 0;
};

}  // namespace controls
