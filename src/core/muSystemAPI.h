#pragma once
// Thin helpers over the window system: a pop-up menu built from a list of
// texts, the computer's name, and the Hangul / English input mode.
#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

namespace core {

// Shows a pop-up menu at the mouse pointer and returns the chosen command
// number, 0 when the menu was closed without a choice. Items, first to last:
//   "-"   a separator;
//   "X"   greys the next entry that is not a separator;
//   other the first two characters read as a number are the command number
//         ("00" gives 0, non-numeric gives 0), the rest is the caption.
int32_t ShowPopupMenu(QWidget* frm, const QStringList& items);

// The computer's name, or "(알수없음)" when it cannot be read.
QString GetMyComputerName();

// Hangul (true) or English input mode for the window hWnd. The mode is shared
// by the whole program (see platform/InputLanguage.h).
void SetHanEngMode(bool bHan, QWidget* hWnd);
// True in Hangul mode; false for a control without input-method input.
bool GetHanEngMode(const QWidget* ctrl);

}  // namespace core
