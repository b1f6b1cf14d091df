#pragma once
// Windows that the main window opens by name. Each subsystem registers the
// windows it builds; a menu entry whose window is not registered stays
// disabled. The registry makes no window of its own.
//
//   // in FrmCust_admin.cpp (the class has Q_OBJECT; its name is the window's name)
//   SALVENOR_REGISTER_WINDOW(FrmCust_admin)
//
// or, from code that runs before the main window loads:
//   shell::RegisterWindow("FrmCust_admin", [] { return new FrmCust_admin; });
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Forms.h"

namespace shell {

// Creates a new, not yet loaded instance of a window.
using FormFactory = std::function<platform::Form*()>;

void RegisterWindow(const QString& name, FormFactory factory);
// Letter case ignored.
bool IsWindowRegistered(const QString& name);
QStringList RegisteredWindows();

// The single instance of window `name`: the loaded one, else a new one that
// is not loaded yet (its first Show or LoadForm loads it). nullptr when no
// such window is registered. An earlier unloaded instance is released.
platform::Form* WindowInstance(const QString& name);
// The same, loaded.
platform::Form* LoadWindow(const QString& name);

template <class F>
struct WindowRegistration {
    WindowRegistration() {
        RegisterWindow(platform::FormClassName(F::staticMetaObject.className()),
                       [] { return new F(); });
    }
};

}  // namespace shell

#define SALVENOR_REGISTER_WINDOW_CAT2(a, b) a##b
#define SALVENOR_REGISTER_WINDOW_CAT(a, b) SALVENOR_REGISTER_WINDOW_CAT2(a, b)
#define SALVENOR_REGISTER_WINDOW(F)                                                                \
    static const ::shell::WindowRegistration<F> SALVENOR_REGISTER_WINDOW_CAT(kWindowRegistration_, \
                                                                             __LINE__){};
