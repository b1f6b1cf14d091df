#pragma once
// Short success notices ("자료가 저장되었습니다." and the like): a frameless
// label that floats over the active window for the given time and then goes
// away by itself. It never takes the keyboard focus, so the user types on.
#include <QString>

class QWidget;

namespace shell {

// Shows `text` for `ms` milliseconds (a 16-bit count; every caller passes 500)
// and returns at once. A newer notice replaces one still on screen.
void FloatMsg(const QString& text, int ms = 500);

// The notice on screen, or nullptr (its objectName is "FloatMsg").
QWidget* CurrentFloatMsg();

}  // namespace shell
