#pragma once
// Window placement, opening and focus helpers that every window calls.
// Sizes and offsets are twips.
#include <QList>
#include <QString>
#include <optional>

#include "platform/Forms.h"

class QAbstractButton;
class QComboBox;
class QObject;
class QWidget;

namespace shell {

// First step of every resize handler: false when the window is minimised or
// has no inner area (the handler then stops). Otherwise a normal window
// smaller than minWidth x minHeight (negative: 4635 x 5000) grows back to it.
bool FormMinSize(platform::Form* frm, int minWidth = -1, int minHeight = -1);

// Placement codes of FormSetPos.
enum PosMode {
    posLeftAlign = 0,   // hMode: left edges aligned
    posRightAlign = 1,  // hMode: right edges aligned
    posHCenter = 2,     // hMode: centred on the anchor
    posBelow = 3,       // vMode: below the anchor
    posAbove = 4,       // vMode: above the anchor
    posVCenter = 5,     // vMode: centred on the anchor
    posTopAlign = 6,    // vMode: top edges aligned
};
// Places frm next to anchor (screen coordinates), or centred on the screen
// when there is no anchor; then adds offX and offY.
void FormSetPos(platform::Form* frm, const QWidget* anchor, int hMode, int vMode, int offX = 0,
                int offY = 0);

// Shows frm without waiting (loading it when needed), restores it when it is
// minimised and gives it the focus: to the control that had it last, else to
// the first tab stop.
void FormFocus(platform::Form* frm);

// Shows frm modally: owned by the main frame when owner is the main frame or
// one of its child windows, else by owner; without an owner, modal over the
// whole application. Returns when frm is hidden or unloaded.
void ShowFormModal(platform::Form* frm, QWidget* owner);

// Unloads every loaded window whose name differs from exceptName (letter case
// ignored). A window that refuses stays loaded.
void UnloadAllForms(const QString& exceptName);

// True when a window of that name (letter case ignored) is loaded.
bool IsFormLoaded(const QString& name);

// Enter (13) and Down (40) move the focus on like Tab, Up (38) back like
// Shift+Tab, after the caller has returned; other keys nothing.
void KeyUpDownTab(int KeyCode);
// The same with Right (39) and Left (37).
void KeyLeftRightTab(int KeyCode);
// Sends Tab (or Shift+Tab) to whatever has the focus once the current handler has returned.
void SendTabKey(bool backwards);

// Selects the whole text of the focused control of the active window.
void SelAllText();

// The text of a control, or nothing for a control without one.
std::optional<QString> CtrlText(const QObject* ctrl);

// True (after telling the user) when ctrl's text is empty, or "0" with bZeroIsEmpty.
bool CheckRequired(QWidget* ctrl, const QString& fieldName, bool bZeroIsEmpty);

// Height (dropHeight, including the box) and width (dropWidth) of a plain
// combo box's drop-down list.
void CmbSetSize(QComboBox* combo, int dropWidth, int dropHeight);

// True when ctrl is a member of a control array.
bool IsCtrlArray(const QObject* ctrl);

// Index of the first ticked member of an option-button array; 0 when none is.
int GetSelOptionIdx(const QList<QAbstractButton*>& opts);

}  // namespace shell
