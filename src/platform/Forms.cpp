#include "platform/Forms.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include "platform/Handlers.h"
#include "platform/Icons.h"
#include "platform/Seams.h"
#include "platform/Units.h"

namespace platform {
namespace {

// Loaded forms in load order.
QList<QPointer<Form>>& Collection() {
    static QList<QPointer<Form>> forms;
    return forms;
}

// The instance Load<F>() made last for each name (lower case), loaded or not.
QHash<QString, QPointer<Form>>& Defaults() {
    static QHash<QString, QPointer<Form>> map;
    return map;
}

struct Frame {
    QPointer<Form> form;
    QPointer<QMdiArea> area;
    std::function<Form*()> loader;
};
Frame& TheFrame() {
    static Frame f;
    return f;
}

void Prune() {
    Collection().removeIf([](const QPointer<Form>& p) { return p.isNull(); });
}

}  // namespace

// A child window's frame. Its close box asks the form's close handlers.
class FormSubWindow : public QMdiSubWindow {
  public:
    explicit FormSubWindow(Form* form) : form_(form) { setAttribute(Qt::WA_DeleteOnClose, false); }
    ~FormSubWindow() override {
        // Runs before the frame deletes its children: the form must not touch it any more.
        if (form_ && form_->sub_ == this) form_->sub_ = nullptr;
    }
    QPointer<Form> form_;

  protected:
    void closeEvent(QCloseEvent* e) override {
        if (!form_ || !form_->IsLoaded()) {
            e->accept();
            return;
        }
        e->setAccepted(UnloadForm(form_, vbFormControlMenu));
    }
};

// Gives forms with KeyPreview the keys of their controls first, once per key.
//
// Qt hands a key that a control ignores on to the control's parents, one by
// one, with the same event object; the filter sees it again at each of them.
// A key is shown to the form at its first sighting, and the filter then
// delivers it itself, with the event marked as seen for the whole of that
// delivery: the parents never show it to a form again, whatever the form's
// handler did meanwhile (a message box or a dialog answered from the keyboard
// runs keys of its own), and a control the handler took away (a grid's cell
// editor, closed and deleted while a dialog ran) is never handed the key.
class FormKeyFilter : public QObject {
  public:
    static FormKeyFilter* Instance() {
        static FormKeyFilter* filter = nullptr;
        if (!filter && qApp) {
            filter = new FormKeyFilter;
            filter->setParent(qApp);
            qApp->installEventFilter(filter);
        }
        return filter;
    }
    static void Install() { Instance(); }

    // Delivers e to target (and the parents Qt hands it on to) without
    // showing it to a form. A spontaneous key keeps its kind.
    static void DeliverSeen(QWidget* target, QEvent* e, bool asSent) {
        FormKeyFilter* f = Instance();
        if (!f || !target) return;
        f->seen_.append(e);
        struct Pop {
            FormKeyFilter* f;
            ~Pop() { f->seen_.removeLast(); }
        } pop{f};
        if (asSent)
            QApplication::sendEvent(target, e);
        else
            qApp->notify(target, e);
    }

  protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (!obj->isWidgetType()) return false;
        // An open menu, and the menu bar, pick their entries by Alt with a letter.
        if (e->type() == QEvent::KeyPress && !qobject_cast<QMenu*>(obj) &&
            !qobject_cast<QMenuBar*>(obj))
            DropAltCharacter(static_cast<QKeyEvent*>(e));
        if (e->type() == QEvent::ShortcutOverride)
            return TakeCaptionKey(static_cast<QWidget*>(obj), static_cast<QKeyEvent*>(e));
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::InputMethod) return false;
        if (seen_.contains(e)) return false;
        auto* w = static_cast<QWidget*>(obj);
        if (e->type() == QEvent::KeyPress && TakeCaptionKey(w, static_cast<QKeyEvent*>(e)))
            return true;
        if (e->type() == QEvent::InputMethod) {
            // Text an input method commits (a Hangul syllable) reaches the
            // form as the key the controls see for it. Qt does not hand it on
            // to the parents.
            auto* ime = static_cast<QInputMethodEvent*>(e);
            if (ime->commitString().isEmpty()) return false;
            Form* f = HostForm(w);
            if (!f || !f->keyPreview_ || !f->loaded_) return false;
            QPointer<QWidget> target(w);
            return f->PreviewCommit(ime, w) || !target;
        }
        auto* ke = static_cast<QKeyEvent*>(e);
        QPointer<Form> f(HostForm(w));
        const bool preview = f && f->keyPreview_ && f->loaded_;
        const bool enter = f && f->loaded_ && IsEnter(ke);
        if (!preview && !enter && !PreviewingAbove(w)) return false;
        QPointer<QWidget> target(w);
        // The form's own handlers first; Enter they leave alone may press a button.
        const bool eaten = (preview && f->PreviewKey(ke, w)) ||
                           (enter && f && target && f->PressButtonByEnter(target));
        if (!eaten && target) DeliverSeen(target, ke, false);
        // Delivered (or eaten): Qt must not hand it on once more.
        ke->accept();
        return true;
    }

  private:
    // An Alt+letter that a caption of the active child window names (below).
    static bool TakeCaptionKey(QWidget* w, QKeyEvent* e);

    // Enter or the keypad's Enter, alone or with Shift.
    static bool IsEnter(const QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        return !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    }

    // A form above w, in w's window, that previews keys: a key w ignores
    // would reach it.
    static bool PreviewingAbove(const QWidget* w) {
        for (const QWidget* p = w; p; p = p->parentWidget()) {
            if (auto* f = qobject_cast<const Form*>(p); f && f->keyPreview_ && f->loaded_)
                return true;
            if (p->isWindow()) break;
        }
        return false;
    }

    // Keys (and commits) being delivered after their form saw them: innermost last.
    QList<const QEvent*> seen_;
};

// --- access keys of child windows -------------------------------------------
//
// A child window lives in the main frame's window, so the frame's menu bar and
// the child's captions would share one Alt+letter, and the menu bar wins such a
// tie. While the child is active its own captions come first: the filter takes
// the letter away from the shortcuts and presses the control itself. Letters
// the child does not name stay with the menu bar.
namespace {

// The loaded child window holding w, or nullptr.
Form* ChildWindowOf(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* f = qobject_cast<Form*>(p); f && f->IsMDIChild())
            return f->IsLoaded() ? f : nullptr;
        if (p->isWindow()) break;
    }
    return nullptr;
}

// The controls of w's child window whose captions name the Alt+letter of e,
// in the window's order: buttons, labels with a buddy, frames; only those
// the user can reach now.
QList<QWidget*> CaptionTargets(QWidget* w, const QKeyEvent* e) {
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return {};
    const int key = e->key();
    if (!(key >= Qt::Key_A && key <= Qt::Key_Z) && !(key >= Qt::Key_0 && key <= Qt::Key_9))
        return {};
    Form* f = ChildWindowOf(w);
    if (!f) return {};
    const QKeySequence letter(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
    QList<QWidget*> out;
    for (QWidget* c : f->findChildren<QWidget*>()) {
        if (!c->isVisible() || !c->isEnabled()) continue;
        QString caption;
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            caption = b->text();
        else if (auto* l = qobject_cast<QLabel*>(c); l && l->buddy())
            caption = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            caption = g->title();
        if (!caption.isEmpty() && QKeySequence::mnemonic(caption) == letter) out << c;
    }
    return out;
}

// Where a caption sends the focus: the button itself, a label's buddy, a
// frame's first control.
QWidget* FocusOf(QWidget* c) {
    if (auto* l = qobject_cast<QLabel*>(c)) return l->buddy();
    if (qobject_cast<QGroupBox*>(c)) {
        for (QWidget* in : c->findChildren<QWidget*>())
            if ((in->focusPolicy() & Qt::TabFocus) && in->isVisible() && in->isEnabled()) return in;
        return nullptr;
    }
    return c;
}

// As the desktop does it: the one control naming the letter is pressed (a
// button, a moment later) or focused; several take the focus in turn.
void PressCaption(const QList<QWidget*>& targets) {
    QWidget* pick = targets.first();
    if (targets.size() > 1) {
        QWidget* focus = QApplication::focusWidget();
        for (int i = 0; i < targets.size(); ++i) {
            QWidget* at = FocusOf(targets[i]);
            if (at && focus && (at == focus || at->isAncestorOf(focus)))
                pick = targets[(i + 1) % targets.size()];
        }
    } else if (auto* b = qobject_cast<QAbstractButton*>(pick)) {
        b->animateClick();
        return;
    }
    if (QWidget* to = FocusOf(pick)) {
        to->setFocus(Qt::ShortcutFocusReason);
        to->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    }
}

}  // namespace

bool FormKeyFilter::TakeCaptionKey(QWidget* w, QKeyEvent* e) {
    const QList<QWidget*> targets = CaptionTargets(w, e);
    if (targets.isEmpty()) return false;
    // Accepting the override keeps the shortcuts (the menu bar) from the key; its press
    // comes next.
    e->accept();
    if (e->type() == QEvent::KeyPress) PressCaption(targets);
    return true;
}

// --- Form -------------------------------------------------------------------

Form::Form(const QString& name, Kind kind) : QWidget(nullptr), kind_(kind) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(ProgramIcon());
    FormKeyFilter::Install();
}

Form::~Form() {
    loaded_ = false;
    Collection().removeIf([this](const QPointer<Form>& p) { return p.isNull() || p == this; });
    if (TheFrame().form == this) {
        TheFrame().form = nullptr;
        TheFrame().area = nullptr;
    }
    if (sub_) {
        FormSubWindow* s = sub_;
        sub_ = nullptr;
        s->form_ = nullptr;
        s->setWidget(nullptr);
        s->deleteLater();
    }
}

QMdiSubWindow* Form::SubWindow() const { return sub_; }

QWidget* Form::OuterWindow() const {
    if (sub_) return sub_;
    return const_cast<Form*>(this);
}

void Form::SetCaption(const QString& caption) {
    setWindowTitle(caption);
    if (sub_) sub_->setWindowTitle(caption);
}

int Form::Left() const { return PxToTwips(sub_ ? sub_->x() : x()); }
int Form::Top() const { return PxToTwips(sub_ ? sub_->y() : y()); }
int Form::Width() const { return PxToTwips(sub_ ? sub_->width() : width()); }
int Form::Height() const { return PxToTwips(sub_ ? sub_->height() : height()); }
int Form::ScaleWidth() const { return PxToTwips(width()); }
int Form::ScaleHeight() const { return PxToTwips(height()); }

void Form::Move(int left, int top, int w, int h) {
    QWidget* outer = OuterWindow();
    const int pw = w < 0 ? outer->width() : TwipsToPx(w);
    const int ph = h < 0 ? outer->height() : TwipsToPx(h);
    if (sub_) {
        sub_->setGeometry(TwipsToPx(left), TwipsToPx(top), pw, ph);
    } else {
        move(TwipsToPx(left), TwipsToPx(top));
        resize(pw, ph);
    }
}

int Form::WindowState() const {
    const Qt::WindowStates s = OuterWindow()->windowState();
    if (s & Qt::WindowMinimized) return vbMinimized;
    if (s & Qt::WindowMaximized) return vbMaximized;
    return vbNormal;
}

void Form::SetWindowState(int state) {
    QWidget* outer = OuterWindow();
    Qt::WindowStates s = outer->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == vbMinimized) s |= Qt::WindowMinimized;
    if (state == vbMaximized) s |= Qt::WindowMaximized;
    if (outer->isVisible()) {
        if (state == vbMinimized)
            outer->showMinimized();
        else if (state == vbMaximized)
            outer->showMaximized();
        else
            outer->showNormal();
    } else {
        outer->setWindowState(s);
    }
    FireResize();
}

void Form::SetFixedDialogBorder(int widthTwips, int heightTwips) {
    setWindowFlags((windowFlags() & ~(Qt::WindowMinMaxButtonsHint)) | Qt::Dialog |
                   Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(TwipsToPx(widthTwips), TwipsToPx(heightTwips));
}

void Form::Show() {
    if (!loaded_ && !LoadForm(this)) return;
    if (!loaded_) return;
    if (sub_) {
        show();
        sub_->show();
        sub_->raise();
        if (QMdiArea* a = sub_->mdiArea()) a->setActiveSubWindow(sub_);
    } else {
        show();
        raise();
        activateWindow();
    }
}

void Form::Hide() {
    if (sub_) sub_->hide();
    hide();
}

bool Form::Unload() { return UnloadForm(this, vbFormCode); }

void Form::AttachToFrame() {
    if (kind_ != Kind::MdiChild || sub_) return;
    QMdiArea* area = TheFrame().area;
    if (!area) {
        EnsureMDIFrame();
        area = TheFrame().area;
    }
    if (!area) return;  // no main frame in this program: the form stands alone
    auto* s = new FormSubWindow(this);
    s->setObjectName(objectName() + "_frame");
    s->setWidget(this);
    s->setWindowTitle(windowTitle());
    s->setWindowIcon(windowIcon());
    area->addSubWindow(s);
    s->hide();
    sub_ = s;
    Connect(s, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates, Qt::WindowStates) { FireResize(); });
    Connect(s, &QMdiSubWindow::aboutToActivate, this, [this] {
        if (loaded_) Form_Activate();
    });
}

void Form::DetachFromFrame() {
    if (!sub_) return;
    FormSubWindow* s = sub_;
    sub_ = nullptr;
    s->form_ = nullptr;
    hide();
    s->hide();
    s->setWidget(nullptr);
    setParent(nullptr);
    if (QMdiArea* a = s->mdiArea()) a->removeSubWindow(s);
    s->deleteLater();
}

void Form::FireResize() {
    if (loaded_ && !unloading_) Form_Resize();
}

bool Form::RunQueryUnload(int mode) {
    bool cancel = false;
    Form_QueryUnload(cancel, mode);
    return !cancel;
}

bool Form::RunUnload() {
    bool cancel = false;
    Form_Unload(cancel);
    return !cancel;
}

void Form::FinishUnload() {
    loaded_ = false;
    Collection().removeIf([this](const QPointer<Form>& p) { return p.isNull() || p == this; });
    if (TheFrame().form == this) {
        TheFrame().form = nullptr;
        TheFrame().area = nullptr;
    }
    if (sub_)
        DetachFromFrame();
    else
        hide();
    setWindowModality(Qt::NonModal);
}

// The form sees a key first, with the key numbers and shift states of the
// shared key layer (the ones its controls get): KeyDown, then KeyPress for a
// key that makes a character. A zeroed KeyDown or KeyPress eats the key; a
// changed KeyPress delivers the new character instead.
bool Form::PreviewKey(QKeyEvent* e, QWidget* target) {
    // A handler may unload and release its own window, or take the control away.
    QPointer<Form> self(this);
    QPointer<QWidget> to(target);
    int keyCode = VbKeyCode(e);
    const int shift = VbShiftState(e->modifiers());
    if (keyCode != 0) {
        Form_KeyDown(keyCode, shift);
        if (keyCode == 0 || !self) return true;
    }
    const int original = VbKeyAscii(e);
    if (original == 0) return false;
    int keyAscii = original;
    Form_KeyPress(keyAscii);
    if (keyAscii == 0 || !self) return true;
    if (keyAscii == original) return false;
    if (to) {
        QKeyEvent changed(QEvent::KeyPress, e->key(), e->modifiers(), VbCharText(keyAscii));
        Redeliver(to, &changed);
    }
    return true;
}

// An input-method commit: KeyDown with the input method's key (229), then
// KeyPress for each character, which the form may change or zero.
bool Form::PreviewCommit(QInputMethodEvent* e, QWidget* target) {
    QPointer<Form> self(this);
    QPointer<QWidget> to(target);
    int keyCode = vbKeyProcessKey;
    Form_KeyDown(keyCode, 0);
    if (keyCode == 0 || !self) return true;
    const QString commit = e->commitString();
    const QString accepted = CommitThroughKeyPress(
        commit, [this](int& keyAscii) { Form_KeyPress(keyAscii); },
        [&self] { return !self.isNull(); });
    if (!self) return true;
    if (accepted == commit) return false;
    if (to) {
        QInputMethodEvent changed(e->preeditString(), e->attributes());
        changed.setCommitString(accepted, e->replacementStart(), e->replacementLength());
        Redeliver(to, &changed);
    }
    return true;
}

void Form::SetDefaultButton(QAbstractButton* b) {
    if (auto* old = qobject_cast<QPushButton*>(defaultButton_.data())) old->setDefault(false);
    defaultButton_ = b;
    if (auto* p = qobject_cast<QPushButton*>(b)) p->setDefault(true);  // the default's frame
}

// As the desktop's dialogs do it: a focused push button is pressed, once, by
// the key's press (the key goes no further, so the button's own Enter rule
// never presses it a second time); any other control passes Enter to the
// default button, except a grid or its cell editor, which uses Enter itself.
bool Form::PressButtonByEnter(QWidget* target) {
    if (auto* b = qobject_cast<QPushButton*>(target)) {
        if (!b->isEnabled() || !b->isVisible()) return false;
        b->click();
        return true;
    }
    QAbstractButton* d = defaultButton_;
    if (!d || !d->isEnabled() || !d->isVisible() || d->window() != target->window()) return false;
    for (const QWidget* p = target; p && p != this; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return false;
    d->click();
    return true;
}

void Form::Redeliver(QWidget* target, QEvent* e) { FormKeyFilter::DeliverSeen(target, e, true); }

void Form::closeEvent(QCloseEvent* e) {
    if (unloading_ || !loaded_) {
        e->accept();
        return;
    }
    e->setAccepted(UnloadForm(this, vbFormControlMenu));
}

void Form::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FireResize();
}

void Form::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && !sub_) FireResize();
}

bool Form::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && !sub_ && loaded_) {
        const bool r = QWidget::event(e);
        Form_Activate();
        return r;
    }
    return QWidget::event(e);
}

// --- collection -------------------------------------------------------------

QList<Form*> Forms() {
    Prune();
    QList<Form*> out;
    for (const QPointer<Form>& p : Collection())
        if (p && p->IsLoaded()) out << p.data();
    return out;
}

Form* FindForm(const QString& name) {
    for (Form* f : Forms())
        if (f->Name().compare(name, Qt::CaseInsensitive) == 0) return f;
    return nullptr;
}

bool LoadForm(Form* f) {
    if (!f || f->loaded_ || f->loading_) return f != nullptr;
    f->loading_ = true;
    f->loaded_ = true;
    f->everLoaded_ = true;
    Collection().append(f);
    if (f->kind_ == Form::Kind::MdiChild) f->AttachToFrame();
    try {
        f->Form_Load();
    } catch (...) {
        f->loading_ = false;
        f->FinishUnload();
        throw;
    }
    f->loading_ = false;
    return f->loaded_;
}

bool UnloadForm(Form* f, int unloadMode) {
    if (!f || !f->loaded_) return true;
    if (f->unloading_) return false;  // already on its way out, asked again from a handler
    f->unloading_ = true;
    bool ok = f->RunQueryUnload(unloadMode);
    if (ok && f->kind_ == Form::Kind::MdiFrame) {
        // The main frame closes its child windows: every child is asked first,
        // and only when none refuses are they unloaded, so a refusal loses nothing.
        QList<QPointer<Form>> children;
        for (Form* c : Forms())
            if (c->sub_ && c != f) children << c;
        for (const QPointer<Form>& c : children) {
            if (c && c->loaded_ && !c->RunQueryUnload(vbFormMDIForm)) {
                ok = false;
                break;
            }
        }
        for (const QPointer<Form>& c : children) {
            if (!ok) break;
            if (!c || !c->loaded_) continue;
            c->unloading_ = true;
            ok = c->RunUnload();
            if (ok) c->FinishUnload();
            c->unloading_ = false;
        }
    }
    if (ok) ok = f->RunUnload();
    if (ok) f->FinishUnload();
    f->unloading_ = false;
    return ok;
}

void ReleaseForm(Form* f) {
    if (!f) return;
    if (f->IsLoaded()) UnloadForm(f, vbFormCode);
    for (auto it = Defaults().begin(); it != Defaults().end();) {
        if (it.value() == f)
            it = Defaults().erase(it);
        else
            ++it;
    }
    delete f;
}

QString FormClassName(const char* className) {
    const QString n = QString::fromLatin1(className);
    const qsizetype cut = n.lastIndexOf("::");
    return cut < 0 ? n : n.mid(cut + 2);
}

Form* DefaultInstance(const QString& name) { return Defaults().value(name.toLower()); }

void SetDefaultInstance(const QString& name, Form* f) { Defaults()[name.toLower()] = f; }

void ShowModal(Form* f, QWidget* owner) {
    if (!f) return;
    if (!f->loaded_) LoadForm(f);
    if (!f->loaded_) return;
    if (f->kind_ != Form::Kind::TopLevel) {
        // Only a window of its own can be modal.
        f->Show();
        return;
    }
    QWidget* ownerWin = owner ? owner->window() : nullptr;
    if (ownerWin == f) ownerWin = nullptr;
    if (f->parentWidget() != ownerWin) {
        const QPoint pos = f->pos();
        const bool moved = f->testAttribute(Qt::WA_Moved);
        f->setParent(ownerWin, (f->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        if (moved) f->move(pos);
    }
    f->setWindowModality(Qt::ApplicationModal);
    QPointer<Form> guard(f);
    CurrentSeams().runModal(f);
    if (guard) guard->setWindowModality(Qt::NonModal);
}

// --- main frame -------------------------------------------------------------

QIcon ProgramIcon() { return QIcon(QPixmap::fromImage(ProgramIconImage())); }

void SetMDIFrame(Form* frame, QMdiArea* area) {
    TheFrame().form = frame;
    TheFrame().area = area;
}

Form* MDIFrame() {
    Form* f = TheFrame().form;
    return f && f->IsLoaded() ? f : nullptr;
}

QMdiArea* MDIArea() { return MDIFrame() ? TheFrame().area.data() : nullptr; }

void SetMDIFrameLoader(std::function<Form*()> loader) { TheFrame().loader = std::move(loader); }

std::function<Form*()> MDIFrameLoader() { return TheFrame().loader; }

Form* EnsureMDIFrame() {
    if (Form* f = MDIFrame()) return f;
    if (TheFrame().loader) return TheFrame().loader();
    return nullptr;
}

Form* ActiveMDIChild() {
    QMdiArea* a = MDIArea();
    if (!a) return nullptr;
    QMdiSubWindow* s = a->activeSubWindow();
    if (!s) s = a->currentSubWindow();
    return s ? qobject_cast<Form*>(s->widget()) : nullptr;
}

Form* HostForm(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* f = qobject_cast<Form*>(const_cast<QWidget*>(p))) return f;
        // A window of its own (a message box, a pop-up) belongs to no form.
        if (p->isWindow()) return nullptr;
    }
    return nullptr;
}

Form* ActiveForm() {
    QWidget* win = QApplication::activeWindow();
    if (QWidget* fw = QApplication::focusWidget()) {
        if (Form* f = HostForm(fw)) {
            if (f->FormKind() != Form::Kind::MdiFrame) return f;
        }
    }
    Form* f = HostForm(win);
    if (f && f->FormKind() == Form::Kind::MdiFrame) {
        if (Form* c = ActiveMDIChild()) return c;
    }
    return f;
}

int ScreenWidth() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? PxToTwips(s->geometry().width()) : 0;
}

int ScreenHeight() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? PxToTwips(s->geometry().height()) : 0;
}

// --- control arrays ---------------------------------------------------------

namespace {
const char* kArrayName = "vbArrayName";
const char* kArrayIndex = "vbArrayIndex";
const QRegularExpression& IndexedName() {
    static const QRegularExpression re(QStringLiteral("^(.+)\\((\\d+)\\)$"));
    return re;
}
}  // namespace

void SetCtrlIndex(QObject* ctrl, const QString& name, int index) {
    ctrl->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
    ctrl->setProperty(kArrayName, name);
    ctrl->setProperty(kArrayIndex, index);
}

std::optional<int> CtrlIndex(const QObject* ctrl) {
    if (!ctrl) return std::nullopt;
    const QVariant v = ctrl->property(kArrayIndex);
    if (v.isValid()) return v.toInt();
    const auto m = IndexedName().match(ctrl->objectName());
    if (m.hasMatch()) return m.captured(2).toInt();
    return std::nullopt;
}

QString CtrlName(const QObject* ctrl) {
    if (!ctrl) return {};
    const QVariant v = ctrl->property(kArrayName);
    if (v.isValid()) return v.toString();
    const auto m = IndexedName().match(ctrl->objectName());
    return m.hasMatch() ? m.captured(1) : ctrl->objectName();
}

QWidget* FindCtrl(const QWidget* root, const QString& name, int index) {
    if (!root) return nullptr;
    return root->findChild<QWidget*>(QStringLiteral("%1(%2)").arg(name).arg(index));
}

QList<QWidget*> CtrlArray(const QWidget* root, const QString& name) {
    QList<QWidget*> out;
    if (!root) return out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (CtrlIndex(w) && CtrlName(w) == name) out << w;
    }
    std::sort(out.begin(), out.end(),
              [](QWidget* a, QWidget* b) { return *CtrlIndex(a) < *CtrlIndex(b); });
    return out;
}

}  // namespace platform
