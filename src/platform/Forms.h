#pragma once
// The form model: every window of the system is a Form, addressed by its name,
// loaded once, shown modeless, modally with an owner, or as a child window of
// the main frame, and unloaded through close handlers that may refuse.
//
// The model only. The program's windows do not derive from Form directly but
// from shell::BusinessForm, which adds the frame, placement, style, layout file
// and unload steps every window shares (docs/windows.md shows the pattern):
//
//   class FrmOffice_save : public masterdata::RecordDialog {   // on shell::BusinessForm
//       ...
//   };
//
//   auto* f = platform::Load<FrmCust_admin>();   // the single instance, loaded
//   f->Show();                                   // modeless (a child of the main frame)
//   shell::ShowFormModal(dlg, owner);            // modal (on ShowModal), returns when hidden
//                                                // or unloaded
//   platform::UnloadForm(f);                     // runs the close handlers; false when refused
//
// Geometry is in twips (15 per pixel). Left and Top of a child window are
// measured from the top-left corner of the main frame's inner area, those of a
// top-level window from the screen's. Width and Height of a child window are
// those of its frame (QMdiSubWindow); of a top-level window, those of its
// client area (the window system draws the frame around it).
//
// An unloaded form object stays alive, with its public results readable,
// until the caller releases it (ReleaseForm) or the same form is loaded again
// through Load<F>(); dialogs never delete themselves on close.
#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/Handlers.h"
#include "platform/VbControl.h"

class QIcon;
class QMdiArea;
class QMdiSubWindow;
class QKeyEvent;
class QInputMethodEvent;

namespace platform {

class FormSubWindow;

// Why a form is being unloaded (the argument of Form_QueryUnload).
enum UnloadMode {
    vbFormControlMenu = 0,  // the close box, Alt+F4, QWidget::close()
    vbFormCode = 1,         // UnloadForm() from code
    vbAppWindows = 2,       // the desktop session ends
    vbAppTaskManager = 3,
    vbFormMDIForm = 4,  // a child window, because the main frame closes
    vbFormOwner = 5,
};

// Window states.
enum WindowStateValue { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

class Form : public QWidget {
    Q_OBJECT
  public:
    enum class Kind {
        TopLevel,  // a window or dialog of its own
        MdiChild,  // lives in the main frame as a QMdiSubWindow
        MdiFrame,  // the main frame (one per run)
    };

    explicit Form(const QString& name, Kind kind = Kind::TopLevel);
    ~Form() override;

    // A window connects its handlers under the catch at their top (Handlers.h):
    // this hides QObject::connect in every window.
    template <class... A>
    static QMetaObject::Connection connect(A&&... a) {
        return Connect(std::forward<A>(a)...);
    }

    QString Name() const { return objectName(); }
    Kind FormKind() const { return kind_; }
    bool IsMDIChild() const { return kind_ == Kind::MdiChild; }
    bool IsLoaded() const { return loaded_; }
    // True once the form has been loaded (it may have been unloaded since).
    bool HasBeenLoaded() const { return everLoaded_; }

    // The window that carries the frame: the QMdiSubWindow of a child window
    // while it is loaded, else the form itself.
    QWidget* OuterWindow() const;
    QMdiSubWindow* SubWindow() const;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption);

    // Twips.
    int Left() const;
    int Top() const;
    virtual int Width() const;
    virtual int Height() const;
    // Moves and sizes the window; a negative width or height keeps that value.
    void Move(int left, int top, int width = -1, int height = -1);
    // The inner area (of the main frame: the area that holds the child windows).
    virtual int ScaleWidth() const;
    virtual int ScaleHeight() const;

    // 0 normal, 1 minimised, 2 maximised.
    int WindowState() const;
    void SetWindowState(int state);

    // A fixed, single-line border without minimise and maximise buttons.
    void SetFixedDialogBorder(int widthTwips, int heightTwips);

    // Shows the form modeless (loading it first when needed) and activates it.
    void Show();
    // Hides the form; it stays loaded.
    void Hide();
    // Unloads this form from code; false when a close handler refused.
    bool Unload();

    // The form sees key events of its controls before they do.
    void SetKeyPreview(bool on) { keyPreview_ = on; }
    bool KeyPreview() const { return keyPreview_; }

    // Enter, when the form's own key handlers leave it alone, presses the
    // button that has the focus; with the focus elsewhere it presses the
    // default button set here (none: Enter goes on to the control). A grid
    // keeps its Enter for itself.
    void SetDefaultButton(QAbstractButton* b);
    QAbstractButton* DefaultButton() const { return defaultButton_; }

  protected:
    // Runs once when the form is loaded, before it is first shown.
    virtual void Form_Load() {}
    // Close request: set cancel to keep the form loaded.
    virtual void Form_QueryUnload(bool& cancel, int unloadMode) {
        Q_UNUSED(cancel);
        Q_UNUSED(unloadMode);
    }
    // Last handler before the form goes; may still refuse.
    virtual void Form_Unload(bool& cancel) { Q_UNUSED(cancel); }
    // Size or window state changed.
    virtual void Form_Resize() {}
    // The form became the active window (or active child window).
    virtual void Form_Activate() {}
    // With KeyPreview on: keys of every control of the form, before the
    // control. Setting keyCode (keyAscii) to 0 swallows the key.
    virtual void Form_KeyDown(int& keyCode, int shift) {
        Q_UNUSED(keyCode);
        Q_UNUSED(shift);
    }
    virtual void Form_KeyPress(int& keyAscii) { Q_UNUSED(keyAscii); }

    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

  private:
    friend bool LoadForm(Form*);
    friend bool UnloadForm(Form*, int);
    friend void ShowModal(Form*, QWidget*);
    friend class FormKeyFilter;
    friend class FormSubWindow;

    void AttachToFrame();
    void DetachFromFrame();
    void FireResize();
    bool RunQueryUnload(int mode);
    bool RunUnload();
    void FinishUnload();
    bool PreviewKey(QKeyEvent* e, QWidget* target);
    // Enter's press of a button (see SetDefaultButton); false when no button takes it.
    bool PressButtonByEnter(QWidget* target);
    bool PreviewCommit(QInputMethodEvent* e, QWidget* target);
    // Sends a changed key on to its control without showing it to the form again.
    void Redeliver(QWidget* target, QEvent* e);

    Kind kind_;
    bool loaded_ = false;
    bool everLoaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    bool keyPreview_ = false;
    QPointer<QAbstractButton> defaultButton_;
    FormSubWindow* sub_ = nullptr;
};

// --- The collection of loaded forms -----------------------------------------

// Loaded forms in load order.
QList<Form*> Forms();
// The loaded form of that name (letter case ignored), or nullptr.
Form* FindForm(const QString& name);
// Loads the form (adds it to the collection and runs Form_Load); nothing when
// it is loaded already. False when the load handler failed with an exception
// (the form is then unloaded again and the exception passes on).
bool LoadForm(Form* f);
// Asks Form_QueryUnload and Form_Unload; when neither refuses, the form is
// hidden, leaves the collection (and the main frame) and stays alive for its
// results. True when the form is unloaded (or was not loaded).
bool UnloadForm(Form* f, int unloadMode = vbFormCode);
// Deletes a form object (unloading it first when loaded).
void ReleaseForm(Form* f);

// The single instance of form class F: the loaded one, or a new one, loaded.
// The name is the class name without namespaces; an unloaded earlier instance
// made here is released first.
template <class F>
F* Load();
// The loaded instance of F, or nullptr.
template <class F>
F* Loaded();

// Shows the form modally with owner as its owner (none: application-modal
// over everything); loads it first. Returns when it is hidden or unloaded.
// Runs through CurrentSeams().runModal so tests can answer it.
void ShowModal(Form* f, QWidget* owner);

// The program's own icon, compiled in from resources/Image/salvenor.png. Every
// form starts with it, so child windows, dialogs and the main frame show it.
QIcon ProgramIcon();

// --- The main frame ---------------------------------------------------------

// The main frame registers itself and its area for child windows when it loads.
void SetMDIFrame(Form* frame, QMdiArea* area);
// The loaded main frame, or nullptr.
Form* MDIFrame();
QMdiArea* MDIArea();
// Creates and loads the main frame on demand (registered by the shell).
void SetMDIFrameLoader(std::function<Form*()> loader);
// The loader set last (empty when none).
std::function<Form*()> MDIFrameLoader();
// The main frame, loaded first when it is not.
Form* EnsureMDIFrame();
// The active child window of the main frame, or nullptr.
Form* ActiveMDIChild();

// The form a control belongs to (a child window's form, not the main frame),
// or nullptr.
Form* HostForm(const QWidget* w);
// The active form: the active child window when the main frame is active.
Form* ActiveForm();

// Screen size in twips (the primary screen's available geometry).
int ScreenWidth();
int ScreenHeight();

// --- Control arrays ---------------------------------------------------------

// Makes ctrl member `index` of the control array `name`: objectName "name(index)".
void SetCtrlIndex(QObject* ctrl, const QString& name, int index);
// The control-array index of ctrl, or nothing when it is no array member.
std::optional<int> CtrlIndex(const QObject* ctrl);
// The control's name without its index ("htField" for "htField(3)").
QString CtrlName(const QObject* ctrl);
// Member `index` of the array `name` below root, or nullptr.
QWidget* FindCtrl(const QWidget* root, const QString& name, int index);
// All members of the array `name` below root, by ascending index.
QList<QWidget*> CtrlArray(const QWidget* root, const QString& name);

// A window made for one opening (the pickers: created anew by their caller
// each time) and released when the holder goes, its results readable until then:
//
//   auto dlg = platform::MakeForm<fuZipcode>();   // made and loaded
//   shell::ShowFormModal(dlg.get(), owner);
//   use(dlg->Post());                             // released at the end of the scope
struct FormReleaser {
    void operator()(Form* f) const { ReleaseForm(f); }
};
template <class F>
using FormPtr = std::unique_ptr<F, FormReleaser>;
template <class F, class... Args>
FormPtr<F> MakeForm(Args&&... args) {
    FormPtr<F> f(new F(std::forward<Args>(args)...));
    LoadForm(f.get());
    return f;
}

// --- implementation of the templates ----------------------------------------

QString FormClassName(const char* className);
Form* DefaultInstance(const QString& name);
void SetDefaultInstance(const QString& name, Form* f);

template <class F>
F* Loaded() {
    return qobject_cast<F*>(FindForm(FormClassName(F::staticMetaObject.className())));
}

template <class F>
F* Load() {
    const QString name = FormClassName(F::staticMetaObject.className());
    if (F* f = qobject_cast<F*>(FindForm(name))) return f;
    if (Form* old = DefaultInstance(name)) {
        F* made = qobject_cast<F*>(old);
        if (made && !made->HasBeenLoaded()) {  // made earlier, never loaded: this is it
            LoadForm(made);
            return made;
        }
        ReleaseForm(old);
    }
    F* f = new F();
    SetDefaultInstance(name, f);
    LoadForm(f);
    return f;
}

}  // namespace platform
