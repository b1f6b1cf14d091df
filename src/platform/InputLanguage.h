#pragma once
// Hangul / English input mode. Windows keeps one conversion state that every
// window of the program shares and lets the program switch it; Linux input
// methods (ibus, fcitx) offer no such switch to applications. So the state is
// kept here, process-wide, and the controls behave on it as they would on the
// real one; the program cannot switch the user's input method itself. Where Qt
// has a matching hint it is set: English mode asks for Latin-only input.
//
// A widget that takes no input-method input (input methods disabled on it or on
// its focus proxy, Qt::WA_InputMethodEnabled off) has no input context: switching it
// changes nothing and reading it gives English.
class QWidget;

namespace platform {

// Sets the shared mode; w (may be null) gets the matching input-method hint.
void SetInputHangul(bool hangul, QWidget* w = nullptr);
// The mode as seen from w: false when w is null or takes no input-method input.
bool InputHangul(const QWidget* w);
// The shared mode itself.
bool InputHangul();

}  // namespace platform
