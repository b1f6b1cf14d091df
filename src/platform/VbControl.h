#pragma once
// The event semantics every input control and window relies on, built once:
//
//  * keys arrive as KeyDown / KeyPress / KeyUp with Windows key numbers that
//    the host may change or zero (VbKeyCode, VbShiftState, VbKeyAscii);
//  * "send Tab / Shift+Tab" runs after the host has seen the key (SendTab);
//  * got / lost focus ignore activation by a message box, a pop-up or another
//    window (VbFocus);
//  * a Validate gate can refuse a focus move, whether the mouse, Tab or code
//    caused it, and the click that caused a refused move does nothing;
//  * Enter raises a text box's key events and goes no further, so a plain
//    dialog's default button is not clicked (VbLineEdit); a window's default
//    button (Form::SetDefaultButton) is pressed by the window's key filter
//    before its boxes see the key;
//  * design values are applied in a fixed order when the host loads
//    (PropertyBag).
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>
#include <functional>

#include "platform/TextEntry.h"

class QToolButton;

namespace platform {

// ---- keys -----------------------------------------------------------------

// Windows virtual-key numbers the controls and windows test (KeyCode), and the
// character codes of Backspace, Enter and Esc (KeyAscii), which are the same.
enum VbKey : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyHangul = 21,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyDecimal = 110,
    vbKeyF1 = 112,
    vbKeyF2 = 113,
    vbKeyF3 = 114,
    vbKeyF4 = 115,
    vbKeyF5 = 116,
    vbKeyF6 = 117,
    vbKeyF7 = 118,
    vbKeyF8 = 119,
    vbKeyF9 = 120,
    vbKeyF10 = 121,
    vbKeyF11 = 122,
    vbKeyF12 = 123,
    vbKeyPeriod = 190,
    vbKeyProcessKey = 229,  // a key the input method consumes (Hangul composition)
};
// The Shift argument of the key events.
enum ShiftMask { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Windows key number of a Qt key event: letters 65-90, digits 48-57, keypad
// digits 96-105, F1-F12 112-123, Enter 13, the punctuation keys by the key
// that carries them (Shift+1 is 49), input-method text 229.
int VbKeyCode(const QKeyEvent* e);
int VbShiftState(Qt::KeyboardModifiers m);
// The character code a key produces, 0 when it produces none: printable
// characters (non-ASCII as their code page 949 double-byte number, negative
// like the classic 16-bit one), 8 Backspace, 13 Enter, 27 Esc, 1-26 Ctrl+letter.
int VbKeyAscii(const QKeyEvent* e);
// Whether a key held with these modifiers is a command, not a character: Alt
// without Ctrl. On the desktop the users come from, Alt with a letter never
// types. AltGr arrives there as Ctrl+Alt (on X11 without Alt, or as the group
// switch): what it types is a character like any other.
bool AltCommand(Qt::KeyboardModifiers m);
// Takes the character out of an Alt command's key event, so that no box types
// it and no list picks an entry by it; the key itself stays (KeyDown sees
// Alt+Q). The windows' key filter does it to every key before any control
// sees it: captions and the menu bar have had their turn by then.
void DropAltCharacter(QKeyEvent* e);
// Character code <-> text, so a handler may replace the typed character.
int VbCharCode(QChar ch);
QString VbCharText(int keyAscii);

// Text an input method commits, run through KeyPress character by character:
// returns what is to be typed (a zeroed character and Enter dropped, a changed
// one replaced). The boxes admit the commit first (TextEntry.h). Stops,
// returning what was taken so far, when `alive` says the handler's owner went.
QString CommitThroughKeyPress(const QString& commit, const std::function<void(int&)>& keyPress,
                              const std::function<bool()>& alive = {});

// Posts a Tab (or Shift+Tab) keystroke to whatever widget holds the focus
// when the event loop next runs, i.e. after the current handler returned.
void SendTab(bool back = false);

// Audible refusal of a key (through the beep seam).
void VbBeep();

// ---- focus ----------------------------------------------------------------

// True for the reasons that count as a focus move of the user or the program;
// activation by another window, a message box or a pop-up does not.
bool CountsAsFocusMove(Qt::FocusReason reason);

// CausesValidation of a control: a dynamic property "CausesValidation" on the
// widget or the nearest ancestor that has one; true when none has.
bool CausesValidation(const QWidget* w);
void SetCausesValidation(QWidget* w, bool on);

// Got/lost focus with the rules above, for a widget that forwards its focus
// events here. A move that `validate` refuses puts the focus back silently
// (no lost and no got focus), and the mouse click that caused it is eaten.
//
// One box of a form holds the focus at a time: a box that gets it while
// another box of its form still holds it (the move happened while the window
// was inactive, under a message box, where no focus-out arrives) first gives
// the other box its lost focus, without a leave check, as the move is done.
// Leave checks never nest: a refusal putting the focus back causes focus-outs
// in other boxes that are no moves of theirs and run nothing; a move the
// check itself makes stands, without a second check.
// A check that throws refuses the move, and its failure goes on to the top of
// the focus event (reported there); the next move is checked again. A box may
// be deleted inside its own check or lost focus: nothing here touches it after.
class VbFocus {
  public:
    explicit VbFocus(QWidget* owner);
    ~VbFocus();
    VbFocus(const VbFocus&) = delete;
    VbFocus& operator=(const VbFocus&) = delete;

    std::function<void(Qt::FocusReason)> gotFocus;
    std::function<void()> lostFocus;
    // Asked before lostFocus when the focus moves to a widget that causes
    // validation (target may be null), with the focus still in this widget;
    // false refuses the move.
    std::function<bool(QWidget* target)> validate;
    // When set: whether a move to target needs the validate round at all
    // (a cheap test; the round puts the focus back while validate runs).
    std::function<bool(QWidget* target)> validates;

    // Call from focusInEvent / focusOutEvent after the base class.
    void FocusIn(QFocusEvent* e);
    void FocusOut(QFocusEvent* e);
    // Give the focus back without raising got focus (refused move).
    void RestoreFocus();
    // Whether this box holds its form's focus (a counted focus-in was seen).
    bool HasFocus() const;

  private:
    // Gives the other box of this form that still holds the focus its lost
    // focus; false when that moved the focus away from this box.
    bool TakeOver();
    void Hold();
    void Lose();
    void Drop();

    QWidget* owner_;
    const QWidget* form_ = nullptr;  // the form whose focus this box holds; null when none
    // Set only for the time of a scope, so a check that throws leaves none set.
    bool restoring_ = false;  // the focus-in is our own refusal putting it back
    bool passing_ = false;    // a validated move is under way
    bool checking_ = false;   // validate is running: a move it makes is no new round
};

// Eats the mouse press (and double click) that is on its way to `target`, so
// the click that caused a refused focus move does nothing.
void SwallowPendingClick(QWidget* target);

// The name of the window (form) that holds `w`: the nearest ancestor with a
// "vbFormName" property, else the nearest ancestor that is a top-level window
// or the content of an MDI child window; its objectName.
QString HostFormName(const QWidget* w);

// ---- text box with the event phases ---------------------------------------

// A single-line text box raising KeyDown, KeyPress and KeyUp with key numbers
// the handlers may change or zero, in the order of the classic edit control:
// Delete, arrows, Home and End act in the KeyDown phase (KeyCode 0 cancels
// them), characters, Backspace and Ctrl+C/V/X/Z in the KeyPress phase
// (KeyAscii 0 cancels them, another value types that character instead).
// Zeroing KeyCode does not stop KeyPress. Enter raises the key events and
// goes no further: not into the edit control, not to a plain dialog's default
// button (a window's default button, Form::SetDefaultButton, is pressed by the
// window's key filter before the box sees Enter). Tab passes untouched and
// raises nothing.
// Characters committed by an input method go through KeyPress one by one.
// What the box's focus entry selected stays selected through the mouse click
// that brought the focus, so typing replaces it; a later click places the
// caret as usual. What comes in passes the database's rule (TextEntry.h) before
// any handler sees it.
class VbLineEdit : public EntryLineEdit {
    Q_OBJECT
  public:
    explicit VbLineEdit(QWidget* parent = nullptr);

    std::function<void(int& keyCode, int& shift)> keyDown;
    std::function<void(int& keyAscii)> keyPress;
    std::function<void(int& keyCode, int& shift)> keyUp;
    // After an input-method commit was applied (there is no key release then).
    std::function<void()> afterCommit;
    // After text was pasted through the context menu.
    std::function<void()> afterPaste;
    // Characters a context-menu paste may bring in (all when unset).
    std::function<bool(QChar)> pasteFilter;

    VbFocus focus{this};

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    // The box's own handling of a key that survived the phases.
    virtual void PerformKey(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }
    // Types a character a handler substituted.
    virtual void TypeText(const QString& text);
    // Pastes text (context menu, Ctrl+V).
    void PasteText(const QString& text) override;

  private:
    bool focusedByClick_ = false;  // the focus came with a press not yet delivered
    bool holdingClick_ = false;    // that press kept the entry's selection
};

// ---- up-down spinner ------------------------------------------------------

// Two arrow buttons stacked: the classic up-down control. Value moves by
// Increment between Min and Max on each click; a buddy text box, when set,
// receives the value and gives the starting point of the next step.
class VbUpDown : public QWidget {
    Q_OBJECT
  public:
    explicit VbUpDown(QWidget* parent = nullptr);
    int Value = 0, Min = 0, Max = 100, Increment = 1;
    QLineEdit* Buddy = nullptr;

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

  signals:
    void UpClick();
    void DownClick();
    void Change();

  private:
    void Step(int dir);
    QToolButton* up_;
    QToolButton* down_;
};

// ---- design values --------------------------------------------------------

// The stored design of a control on its host window: key -> value. Controls
// read it in their own fixed order (ReadProperties), each key falling back to
// its default.
class PropertyBag {
  public:
    PropertyBag() = default;
    PropertyBag(std::initializer_list<std::pair<QString, QVariant>> values) {
        for (const auto& [k, v] : values) values_.insert(k, v);
    }
    QVariant Read(const QString& key, const QVariant& def) const {
        return values_.contains(key) ? values_.value(key) : def;
    }
    void Write(const QString& key, const QVariant& value, const QVariant& def) {
        if (value == def)
            values_.remove(key);
        else
            values_.insert(key, value);
    }
    bool Contains(const QString& key) const { return values_.contains(key); }
    const QVariantMap& values() const { return values_; }

  private:
    QVariantMap values_;
};

}  // namespace platform
