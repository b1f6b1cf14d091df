#pragma once
// The date box shared by the date, month and period controls and the
// quick-period dialog: a masked box "####-##-##" ("####-##" for months) with
// the focus rule (today's date into a box without a valid date unless empty
// is allowed), the leaving rule (the date message, then the focus back) and
// the keys (Enter, Down and Up move the focus like Tab when AutoTab is on; a
// typed digit replaces the character at the caret).
#include <QColor>
#include <QFont>
#include <functional>
#include <optional>

#include "platform/MaskedEdit.h"

class QAbstractButton;

namespace controls {

class DateEdit : public platform::MaskEdBox {
    Q_OBJECT
  public:
    explicit DateEdit(bool monthMode = false, QWidget* parent = nullptr);

    bool MonthMode() const { return month_; }
    bool AllowEmpty = false;
    bool AutoTab = true;
    bool FocusEffect = false;
    long FocusEffectParam = 12640511;

    // The box holds a valid date (month), or is blank while empty is allowed.
    bool HoldsValid() const;
    bool Accepted() const { return HoldsValid() || (IsBlank() && AllowEmpty); }

    // "" for the blank mask, else the text as it stands.
    QString Value() const { return IsBlank() ? QString() : text(); }
    // A text that reads as a date goes in as "YYYY-MM-DD" ("YYYY-MM"); any
    // other text blanks the box.
    void SetValue(const QString& value);
    void SetToday();

    void SetBackColor(long color);
    long BackColor() const { return back_; }

    // The font as the box was given it (QWidget::setFont: face, size,
    // weight; unset, the host's), without the fitted spacing. The letter
    // spacing stays the box's to fit (FitText).
    QFont BoxFont() const;

    // Occasion 1 of the period box and the quick-period dialog: a move to a
    // target this returns true for is refused (message, focus stays, text
    // stays) while the box holds no acceptable date.
    std::function<bool(QWidget* target)> gateTarget;
    // The leaving rule on every lost focus (message, focus back, focus rule).
    bool checkOnLeave = true;

    // The focus rule, also run by the calendar step when the box kept the focus.
    void FocusRule();
    // Gives the focus to the box after a dialog step; the focus rule runs
    // also when the box kept the focus.
    void FocusBack();

  signals:
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void Change();

  protected:
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void ApplyColor(const QColor& c);
    void Leaving();
    // A full date must show in the box as the host sized it: when the font
    // is too wide for the room (the Nanum stand-ins are wider than the faces
    // the designs were measured with), the letters move closer together by
    // whole pixels, just enough; a box with room keeps the font as it is.
    void FitText(bool force = false);
    bool month_;
    long back_ = 0x80000005L;
    std::optional<QFont> ownFont_;
    bool fitting_ = false;
};

// The calendar-page picture of the calendar buttons.
QIcon CalendarIcon();
// A picture button with that icon, for the calendar buttons.
QAbstractButton* MakeCalendarButton(QWidget* parent, const QString& name);

// The calendar step: a new calendar dialog gets `boxText`, opens at the box's
// inner left edge just below it (plus the button's height), modally; returns
// its Text afterwards ("" when nothing valid was given and nothing picked).
QString RunCalendar(QWidget* box, int buttonHeight, const QString& boxText);

}  // namespace controls
