#pragma once
// The error convention of the program (docs/architecture.md, "Errors"):
// - a helper that runs a statement for its caller and answers with a status
//   (OpenRS, ExecSQL) shows the failed statement's box and answers -1;
// - a helper that answers with a value (GetSQLValue, the counting and
//   numbering helpers) shows that box and raises AppError::Shown;
// - a procedure with its own error site runs under `Guarded` (report and
//   leave) or `GuardStep` (report and go on): the common error box
//   "Error <n> (<description>) in procedure <proc> of <kind> <name>";
// - whatever escapes an event handler reaches `GuardedApplication`, which
//   shows the same box (nothing for a failure already shown) and goes on;
// - a local catch decides what happens next (keep the focus, undo, answer
//   "not saved"); it never only shows a box.
#include <QApplication>
#include <QString>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/AppError.h"

namespace core {

using platform::AppError;

// Common failure numbers.
enum : int {
    errInvalidCall = 5,  // invalid procedure call or argument
    errTypeMismatch = 13,
    errObjectNotSet = 91,
    errNotSupported = 438,  // object does not support the property or method
};

// Where a guarded procedure lives: its name, the kind of its module ("Module",
// "Form" or "User Control") and the module's name, as the error box names them.
struct ErrorSite {
    QString procedure;
    QString kind;
    QString module;
};
inline ErrorSite InModule(const QString& procedure, const QString& module) {
    return {procedure, QStringLiteral("Module"), module};
}
inline ErrorSite InForm(const QString& procedure, const QString& form) {
    return {procedure, QStringLiteral("Form"), form};
}
inline ErrorSite InUserControl(const QString& procedure, const QString& control) {
    return {procedure, QStringLiteral("User Control"), control};
}

// The common error box (OK, application title):
// "Error <n> (<desc>) in procedure <proc> of <kind> <module>".
QString ErrorBoxText(int number, const QString& description, const ErrorSite& site);
void ShowErrorBox(int number, const QString& description, const ErrorSite& site);
// The box for a failure caught as an exception: an AppError gives its number
// and description, any other failure number 5 and its message.
void ShowErrorBox(const std::exception& e, const ErrorSite& site);

// Report and go on: runs one step of the procedure at `site`; a failure shows
// the common error box and the caller goes on with its next step. True when the
// step ran through.
template <class Fn>
bool GuardStep(const ErrorSite& site, Fn&& fn) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const std::exception& e) {
        ShowErrorBox(e, site);
    }
    return false;
}

// Report and leave: runs the body of the procedure at `site` and returns its
// result; a failure shows the common error box and the procedure returns the
// empty result of its type (false, 0, an empty text; nothing for void).
template <class Fn>
auto Guarded(const ErrorSite& site, Fn&& fn) -> std::invoke_result_t<Fn> {
    using R = std::invoke_result_t<Fn>;
    try {
        return std::forward<Fn>(fn)();
    } catch (const std::exception& e) {
        ShowErrorBox(e, site);
    }
    if constexpr (!std::is_void_v<R>) return R{};
}

// The application object of the program and of its tests: a failure that
// escapes an event handler (a slot, a key or mouse handler, a timer) ends that
// handler only. It shows the common error box naming the object that got the
// event and its window, unless the failure was shown already, and the event
// loop goes on.
class GuardedApplication : public QApplication {
  public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace core
