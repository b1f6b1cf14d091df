#pragma once
// Windows that the main window opens by name. Each subsystem registers the
// windows it builds in its RegisterWindows() (src/<subsystem>/RegisterWindows.h),
// which the program's main and the test fixtures call; a menu entry whose
// window is not registered stays disabled. The registry makes no window of
// its own.
//
//   void masterdata::RegisterWindows() {
//       shell::RegisterWindow<FrmCust_admin>();
//   }
//
// A window of a later subsystem that the main window starts with an argument
// implements one of the typed entries below; the main window casts to it.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Forms.h"

class QWidget;

namespace shell {

// Creates a new, not yet loaded instance of a window.
using FormFactory = std::function<platform::Form*()>;

void RegisterWindow(const QString& name, FormFactory factory);
// The window class F under its class name (namespaces dropped).
template <class F>
void RegisterWindow() {
    RegisterWindow(platform::FormClassName(F::staticMetaObject.className()),
                   [] { return new F(); });
}
// Letter case ignored.
bool IsWindowRegistered(const QString& name);
// Every registered name (the window-wide look tests walk them all).
QStringList RegisteredWindows();
// Forgets a registration (test fixtures that registered stand-ins).
void UnregisterWindow(const QString& name);

// The single instance of window `name`: the loaded one, else a new one that
// is not loaded yet (its first Show or LoadForm loads it). nullptr when no
// such window is registered. An earlier unloaded instance is released.
platform::Form* WindowInstance(const QString& name);
// The same, loaded.
platform::Form* LoadWindow(const QString& name);

// --- typed entries for calls from below ----------------------------------

// A record dialog: the opener sets its mode before showing it (1 new, 2 edit,
// 3 copy); `frm` is the window that gets the saved record back, `param` the
// code to load or the name to start with.
class FormModeEntry {
  public:
    virtual ~FormModeEntry() = default;
    virtual void SetFormMode(int mode, QWidget* frm, const QString& param) = 0;
};

// The slip window: starts a fresh slip of a kind (1 sales, 0 purchase).
class SlipEntry {
  public:
    virtual ~SlipEntry() = default;
    virtual void InitForm(int busimode) = 0;
};

}  // namespace shell
