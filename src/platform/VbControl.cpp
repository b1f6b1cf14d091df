#include "platform/VbControl.h"

#include <QApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdint>
#include <utility>

#include "platform/Cp949.h"
#include "platform/Handlers.h"
#include "platform/Seams.h"

namespace platform {

// ---- keys -----------------------------------------------------------------

namespace {

// The key that carries a shifted punctuation character on a US/Korean layout.
int UnshiftedKey(int key) {
    switch (key) {
        case Qt::Key_Exclam:
            return '1';
        case Qt::Key_At:
            return '2';
        case Qt::Key_NumberSign:
            return '3';
        case Qt::Key_Dollar:
            return '4';
        case Qt::Key_Percent:
            return '5';
        case Qt::Key_AsciiCircum:
            return '6';
        case Qt::Key_Ampersand:
            return '7';
        case Qt::Key_Asterisk:
            return '8';
        case Qt::Key_ParenLeft:
            return '9';
        case Qt::Key_ParenRight:
            return '0';
        case Qt::Key_Underscore:
            return Qt::Key_Minus;
        case Qt::Key_Plus:
            return Qt::Key_Equal;
        case Qt::Key_BraceLeft:
            return Qt::Key_BracketLeft;
        case Qt::Key_BraceRight:
            return Qt::Key_BracketRight;
        case Qt::Key_Bar:
            return Qt::Key_Backslash;
        case Qt::Key_Colon:
            return Qt::Key_Semicolon;
        case Qt::Key_QuoteDbl:
            return Qt::Key_Apostrophe;
        case Qt::Key_Less:
            return Qt::Key_Comma;
        case Qt::Key_Greater:
            return Qt::Key_Period;
        case Qt::Key_Question:
            return Qt::Key_Slash;
        case Qt::Key_AsciiTilde:
            return Qt::Key_QuoteLeft;
        default:
            return key;
    }
}

}  // namespace

int VbKeyCode(const QKeyEvent* e) {
    const int key = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
        switch (key) {
            case Qt::Key_Asterisk:
                return 106;
            case Qt::Key_Plus:
                return 107;
            case Qt::Key_Minus:
                return 109;
            case Qt::Key_Period:
            case Qt::Key_Comma:
                return vbKeyDecimal;
            case Qt::Key_Slash:
                return 111;
            default:
                break;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vbKeyF1 + (key - Qt::Key_F1);
    const int k = UnshiftedKey(key);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
    switch (k) {
        case Qt::Key_Backspace:
            return vbKeyBack;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return vbKeyTab;
        case Qt::Key_Clear:
            return 12;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return vbKeyReturn;
        case Qt::Key_Shift:
            return vbKeyShift;
        case Qt::Key_Control:
            return vbKeyControl;
        case Qt::Key_Alt:
            return vbKeyMenu;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_Hangul:
            return vbKeyHangul;
        case Qt::Key_Hangul_Hanja:
            return 25;
        case Qt::Key_Escape:
            return vbKeyEscape;
        case Qt::Key_Space:
            return vbKeySpace;
        case Qt::Key_PageUp:
            return vbKeyPageUp;
        case Qt::Key_PageDown:
            return vbKeyPageDown;
        case Qt::Key_End:
            return vbKeyEnd;
        case Qt::Key_Home:
            return vbKeyHome;
        case Qt::Key_Left:
            return vbKeyLeft;
        case Qt::Key_Up:
            return vbKeyUp;
        case Qt::Key_Right:
            return vbKeyRight;
        case Qt::Key_Down:
            return vbKeyDown;
        case Qt::Key_Print:
            return 44;
        case Qt::Key_Insert:
            return vbKeyInsert;
        case Qt::Key_Delete:
            return vbKeyDelete;
        case Qt::Key_Meta:
            return 91;
        case Qt::Key_Menu:
            return 93;
        case Qt::Key_NumLock:
            return 144;
        case Qt::Key_ScrollLock:
            return 145;
        case Qt::Key_Semicolon:
            return 186;
        case Qt::Key_Equal:
            return 187;
        case Qt::Key_Comma:
            return 188;
        case Qt::Key_Minus:
            return 189;
        case Qt::Key_Period:
            return vbKeyPeriod;
        case Qt::Key_Slash:
            return 191;
        case Qt::Key_QuoteLeft:
            return 192;
        case Qt::Key_BracketLeft:
            return 219;
        case Qt::Key_Backslash:
            return 220;
        case Qt::Key_BracketRight:
            return 221;
        case Qt::Key_Apostrophe:
            return 222;
        default:
            break;
    }
    // Text that no key of the layout carries: the input method's work.
    const QString t = e->text();
    if (!t.isEmpty() && t.at(0).unicode() >= 128) return vbKeyProcessKey;
    return 0;
}

int VbShiftState(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= vbShiftMask;
    if (m & Qt::ControlModifier) s |= vbCtrlMask;
    if (m & Qt::AltModifier) s |= vbAltMask;
    return s;
}

int VbCharCode(QChar ch) {
    const ushort u = ch.unicode();
    if (u < 128) return u;
    const QByteArray b = ToCp949(QString(ch));
    if (b.size() == 2) {
        const int code = (static_cast<unsigned char>(b[0]) << 8) | static_cast<unsigned char>(b[1]);
        return static_cast<int16_t>(code);  // the classic signed 16-bit number
    }
    if (b.size() == 1) return static_cast<unsigned char>(b[0]);
    return '?';
}

QString VbCharText(int keyAscii) {
    if (keyAscii >= 0 && keyAscii < 128) return QString(QChar(keyAscii));
    const int code = keyAscii & 0xFFFF;
    QByteArray b;
    if (code > 0xFF) b.append(static_cast<char>(code >> 8));
    b.append(static_cast<char>(code & 0xFF));
    return FromCp949(b);
}

int VbKeyAscii(const QKeyEvent* e) {
    const int key = e->key();
    const Qt::KeyboardModifiers m = e->modifiers();
    if (key == Qt::Key_Backspace) return 8;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return 13;
    if (key == Qt::Key_Escape) return 27;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return 0;
    if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier)) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return 1 + (key - Qt::Key_A);
        return 0;
    }
    if (AltCommand(m)) return 0;
    const QString t = e->text();
    if (t.isEmpty()) return 0;
    const QChar c = t.at(0);
    if (c.unicode() < 32 || c.unicode() == 127) return 0;
    return VbCharCode(c);
}

bool AltCommand(Qt::KeyboardModifiers m) {
    return (m & Qt::AltModifier) && !(m & (Qt::ControlModifier | Qt::GroupSwitchModifier));
}

namespace {
// A key event keeps its text for subclasses only. It is changed in place, so
// that its delivery (its kind, its propagation to the parents) stays Qt's own.
struct KeyEventText : QKeyEvent {
    static QString& Of(QKeyEvent* e) { return e->*(&KeyEventText::m_text); }
};
}  // namespace

void DropAltCharacter(QKeyEvent* e) {
    if (!AltCommand(e->modifiers())) return;
    const QString& t = e->text();
    // Control characters (Alt+Backspace, Alt+Enter) are keys, not text.
    if (t.isEmpty() || t.at(0).unicode() < 32 || t.at(0).unicode() == 127) return;
    KeyEventText::Of(e).clear();
}

QString CommitThroughKeyPress(const QString& commit, const std::function<void(int&)>& keyPress,
                              const std::function<bool()>& alive) {
    QString accepted;
    for (const QChar c : commit) {
        if (c.isSurrogate()) {  // outside the code page: passes as it is
            accepted += c;
            continue;
        }
        const int original = VbCharCode(c);
        int keyAscii = original;
        keyPress(keyAscii);
        if (alive && !alive()) break;
        if (keyAscii == 0 || keyAscii == vbKeyReturn) continue;
        accepted += keyAscii == original ? QString(c) : VbCharText(keyAscii);
    }
    return accepted;
}

void SendTab(bool back) {
    QTimer::singleShot(0, qApp, [back] {
        QWidget* w = QApplication::focusWidget();
        if (!w) return;
        QKeyEvent press(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        if (!QApplication::focusWidget()) return;
        QKeyEvent release(QEvent::KeyRelease, back ? Qt::Key_Backtab : Qt::Key_Tab,
                          back ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    });
}

void VbBeep() {
    if (CurrentSeams().beep) CurrentSeams().beep();
}

// ---- focus ----------------------------------------------------------------

bool CountsAsFocusMove(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool CausesValidation(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const QVariant v = p->property("CausesValidation");
        if (v.isValid()) return v.toBool();
        if (p->isWindow()) break;
    }
    return true;
}

void SetCausesValidation(QWidget* w, bool on) { w->setProperty("CausesValidation", on); }

namespace {

class ClickEater : public QObject {
  public:
    explicit ClickEater(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                Done();
                return true;
            case QEvent::MouseButtonRelease:
                Done();
                return false;
            default:
                return false;
        }
    }

  private:
    void Done() {
        qApp->removeEventFilter(this);
        deleteLater();
    }
};

}  // namespace

void SwallowPendingClick(QWidget* target) {
    if (!target) return;
    qApp->installEventFilter(new ClickEater(target));
}

namespace {

// The box that holds each form's focus: one at a time.
QHash<const QWidget*, VbFocus*>& Holders() {
    static QHash<const QWidget*, VbFocus*> holders;
    return holders;
}

// The box whose refusal is putting the focus back; null when none is, or when
// that box was deleted meanwhile.
QPointer<QWidget> g_restoring;

// A value set for the time of a scope and put back however the scope ends, a
// leave check that throws included. `keeper` is the box the value lives in, or
// null for a value that outlives every box: a box deleted meanwhile (inside its
// own check or lost focus) gets nothing put back.
template <class T>
class ScopedValue {
  public:
    ScopedValue(const QObject* keeper, T& var, T value)
        : var_(var), old_(std::exchange(var, value)), keeper_(keeper), kept_(keeper) {}
    ~ScopedValue() {
        if (!kept_ || keeper_) var_ = old_;
    }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

  private:
    T& var_;
    const T old_;
    QPointer<const QObject> keeper_;
    const bool kept_;
};

// The form a box belongs to for the one-holder rule, as HostFormName finds it.
const QWidget* FocusScope(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (p->property("vbFormName").isValid()) return p;
        if (p->isWindow() || qobject_cast<const QMdiSubWindow*>(p->parentWidget())) return p;
    }
    return nullptr;
}

// Whether `fw`, a focus widget, is `owner` or inside it.
bool IsOrInside(const QWidget* owner, const QWidget* fw) {
    return fw && (fw == owner || owner->isAncestorOf(fw));
}

}  // namespace

VbFocus::VbFocus(QWidget* owner) : owner_(owner) {}

VbFocus::~VbFocus() {
    if (HasFocus()) Holders().remove(form_);
    if (g_restoring == owner_) g_restoring = nullptr;
}

bool VbFocus::HasFocus() const { return form_ && Holders().value(form_) == this; }

bool VbFocus::TakeOver() {
    VbFocus* other = Holders().value(FocusScope(owner_));
    if (!other || other == this) return true;
    QPointer<QWidget> self(owner_);
    other->Lose();
    return self && IsOrInside(owner_, QApplication::focusWidget());
}

void VbFocus::Hold() {
    form_ = FocusScope(owner_);
    Holders().insert(form_, this);
}

void VbFocus::Drop() {
    if (HasFocus()) Holders().remove(form_);
    form_ = nullptr;
}

void VbFocus::Lose() {
    Drop();
    if (lostFocus) lostFocus();
}

void VbFocus::FocusIn(QFocusEvent* e) {
    if (restoring_) {
        if (!HasFocus() && !TakeOver()) return;
        Hold();
        return;
    }
    // Activation coming back to the box it left is no focus move; the first
    // focus of a window that is shown is one.
    if (!CountsAsFocusMove(e->reason()) &&
        !(e->reason() == Qt::ActiveWindowFocusReason && !HasFocus()))
        return;
    if (HasFocus()) return;
    if (!TakeOver()) return;
    Hold();
    if (gotFocus) gotFocus(e->reason());
}

void VbFocus::FocusOut(QFocusEvent* e) {
    if (!CountsAsFocusMove(e->reason()) || !HasFocus()) return;
    if (!owner_->isVisible()) {  // the window is going away: no rules run
        Drop();
        return;
    }
    // Another box's refusal is putting the focus back where it was.
    if (g_restoring && g_restoring != owner_) return;
    QWidget* target = QApplication::focusWidget();
    if (target == owner_) return;
    if (passing_ || checking_ || !validate || !CausesValidation(target) ||
        (validates && !validates(target))) {
        Lose();
        return;
    }
    // Validate runs with the focus still here, as before the move: a message
    // box it shows hands the activation back to this box.
    const Qt::FocusReason reason = e->reason();
    QPointer<QWidget> t(target);
    QPointer<QWidget> self(owner_);
    RestoreFocus();
    bool pass = false;
    {
        const ScopedValue<bool> checking(owner_, checking_, true);
        try {
            pass = validate(t);
        } catch (...) {
            // A check that could not answer refuses the move; its failure is
            // reported at the top of this focus event.
            if (self && reason == Qt::MouseFocusReason && t &&
                IsOrInside(owner_, owner_->window()->focusWidget()))
                SwallowPendingClick(t);
            throw;
        }
    }
    if (!self) return;
    // The check moved the focus itself (in a window a message box left
    // inactive, only the window's focus child says so): that move stands.
    if (!IsOrInside(owner_, owner_->window()->focusWidget())) {
        if (HasFocus()) Lose();
        return;
    }
    if (!pass) {
        if (reason == Qt::MouseFocusReason && t) SwallowPendingClick(t);
        return;
    }
    if (t && t->isVisible() && t->isEnabled()) {
        const ScopedValue<bool> passing(owner_, passing_, true);
        t->setFocus(reason);  // the move goes on; its focus-out runs lostFocus
    } else if (!t) {
        const ScopedValue<bool> passing(owner_, passing_, true);
        owner_->clearFocus();
    }
    if (!self) return;
    // A window made inactive by the check's message box takes the move
    // without a focus-out: it is done all the same.
    if (HasFocus() && !IsOrInside(owner_, owner_->window()->focusWidget())) Lose();
}

void VbFocus::RestoreFocus() {
    const ScopedValue<QPointer<QWidget>> restoring(nullptr, g_restoring,
                                                   g_restoring ? g_restoring.data() : owner_);
    const ScopedValue<bool> own(owner_, restoring_, true);
    owner_->setFocus(Qt::OtherFocusReason);
}

QString HostFormName(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const QVariant v = p->property("vbFormName");
        if (v.isValid()) return v.toString();
        if (p->isWindow() || qobject_cast<const QMdiSubWindow*>(p->parentWidget()))
            return p->objectName();
    }
    return QString();
}

// ---- text box ---------------------------------------------------------------

VbLineEdit::VbLineEdit(QWidget* parent) : EntryLineEdit(parent) {
    setAcceptDrops(false);
    setDragEnabled(false);
}

void VbLineEdit::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    QPointer<VbLineEdit> self(this);
    if (EntryRefuses(e->text())) {
        // What is left of the key's text goes on as an input method's would.
        e->accept();
        const QString admitted = AdmitEntry(e->text());
        if (!self || admitted.isEmpty()) return;
        const QString typed =
            keyPress ? CommitThroughKeyPress(admitted, keyPress, [&self] { return !self.isNull(); })
                     : admitted;
        if (self && !typed.isEmpty()) TypeText(typed);
        return;
    }
    int keyCode = VbKeyCode(e);
    int shift = VbShiftState(e->modifiers());
    if (keyDown) keyDown(keyCode, shift);
    if (!self) return;
    const int ascii0 = VbKeyAscii(e);
    if (ascii0 != 0) {
        int ascii = ascii0;
        if (keyPress) keyPress(ascii);
        if (!self) return;
        // Cancelled, or Enter: never the box's nor the dialog's.
        if (ascii == 0 || ascii == vbKeyReturn) {
            e->accept();
            return;
        }
        // Esc goes on to the window (Cancel button).
        if (ascii == vbKeyEscape && ascii0 == vbKeyEscape) {
            e->ignore();
            return;
        }
        if (ascii == ascii0) {
            if (e->matches(QKeySequence::Paste)) {
                Paste();
                e->accept();
                return;
            }
            PerformKey(e);
            return;
        }
        TypeText(VbCharText(ascii));
        e->accept();
        return;
    }
    if (keyCode == 0) {
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Paste)) {
        Paste();
        e->accept();
        return;
    }
    PerformKey(e);
}

void VbLineEdit::keyReleaseEvent(QKeyEvent* e) {
    if (!e->isAutoRepeat() && keyUp && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab) {
        int keyCode = VbKeyCode(e);
        int shift = VbShiftState(e->modifiers());
        QPointer<VbLineEdit> self(this);
        keyUp(keyCode, shift);
        if (!self) return;
    }
    QLineEdit::keyReleaseEvent(e);
}

void VbLineEdit::inputMethodEvent(QInputMethodEvent* e) {
    QPointer<VbLineEdit> self(this);
    const QString commit =
        EntryNeedsCare(e->commitString()) ? AdmitEntry(e->commitString()) : e->commitString();
    if (!self) return;
    if (!commit.isEmpty() && keyDown) {
        // The key the input method consumed; zeroing it does not stop KeyPress.
        int keyCode = vbKeyProcessKey;
        int shift = 0;
        keyDown(keyCode, shift);
        if (!self) return;
    }
    const QString accepted =
        commit.isEmpty() || !keyPress
            ? commit
            : CommitThroughKeyPress(commit, keyPress, [&self] { return !self.isNull(); });
    if (!self) return;
    if (accepted == e->commitString()) {
        QLineEdit::inputMethodEvent(e);
    } else {
        QInputMethodEvent filtered(e->preeditString(), e->attributes());
        filtered.setCommitString(isReadOnly() ? QString() : accepted, e->replacementStart(),
                                 e->replacementLength());
        QLineEdit::inputMethodEvent(&filtered);
    }
    if (!commit.isEmpty() && afterCommit) afterCommit();
}

void VbLineEdit::focusInEvent(QFocusEvent* e) {
    // A click gives the focus before its press reaches the box; the press
    // follows in the same delivery, so the mark lives until the event loop runs.
    focusedByClick_ = e->reason() == Qt::MouseFocusReason;
    if (focusedByClick_) QTimer::singleShot(0, this, [this] { focusedByClick_ = false; });
    QLineEdit::focusInEvent(e);
    focus.FocusIn(e);
}

void VbLineEdit::focusOutEvent(QFocusEvent* e) {
    focusedByClick_ = false;
    holdingClick_ = false;
    QLineEdit::focusOutEvent(e);
    focus.FocusOut(e);
}

void VbLineEdit::mousePressEvent(QMouseEvent* e) {
    const bool entryClick = std::exchange(focusedByClick_, false);
    holdingClick_ = entryClick && e->button() == Qt::LeftButton && hasSelectedText();
    if (holdingClick_) {
        e->accept();
        return;
    }
    EntryLineEdit::mousePressEvent(e);
}

void VbLineEdit::mouseMoveEvent(QMouseEvent* e) {
    if (holdingClick_) {
        e->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(e);
}

void VbLineEdit::mouseReleaseEvent(QMouseEvent* e) {
    if (std::exchange(holdingClick_, false) && e->button() == Qt::LeftButton) {
        e->accept();
        return;
    }
    EntryLineEdit::mouseReleaseEvent(e);
}

void VbLineEdit::TypeText(const QString& text) {
    if (isReadOnly()) return;
    insert(text);
}

void VbLineEdit::PasteText(const QString& text) {
    if (isReadOnly()) return;
    QString t;
    for (QChar c : text) {
        if (c == '\r' || c == '\n') break;  // a single-line box takes the first line
        if (!pasteFilter || pasteFilter(c)) t += c;
    }
    if (t.isEmpty() && text.isEmpty()) return;
    insert(t);
    if (afterPaste) afterPaste();
}

// ---- up-down --------------------------------------------------------------

VbUpDown::VbUpDown(QWidget* parent) : QWidget(parent) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        lay->addWidget(b);
    }
    Connect(up_, &QToolButton::clicked, this, [this] { Step(+1); });
    Connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
    setFocusPolicy(Qt::NoFocus);
}

void VbUpDown::Step(int dir) {
    int cur = Value;
    if (Buddy) {
        bool ok = false;
        const int v = Buddy->text().trimmed().toInt(&ok);
        if (ok) cur = v;
    }
    int next = cur + dir * Increment;
    if (next > Max) next = Max;
    if (next < Min) next = Min;
    Value = next;
    if (Buddy) Buddy->setText(QString::number(next));
    if (dir > 0)
        emit UpClick();
    else
        emit DownClick();
    emit Change();
}

}  // namespace platform
