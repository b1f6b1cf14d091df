#pragma once
// Failures that carry a number and a description, the way the rest of the
// system reports them, and the one error guard of the system: a procedure that
// guards against unexpected failures shows the common error box
// "Error <n> (<description>) in procedure <proc> of <kind> <name>" and then
// either goes on with its next step (`GuardStep`) or leaves with an empty
// result (`Guarded`).
#include <QString>
#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace core {

class AppError : public std::runtime_error {
  public:
    AppError(int number, const QString& description)
        : std::runtime_error(description.toStdString()),
          number_(number),
          description_(description) {}
    int number() const { return number_; }
    const QString& description() const { return description_; }

  private:
    int number_;
    QString description_;
};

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
// The box for a failure caught as an exception: an AppError or a printer
// failure (platform::PrinterError) gives its number and description, any other
// failure number 5 and its message.
void ShowErrorBox(const std::exception& e, const ErrorSite& site);

void ShowErrorBox(int number, const QString& description, const QString& procedure,
                  const QString& module, const QString& kind = QStringLiteral("Module"));
inline void ShowErrorBox(const AppError& e, const QString& procedure, const QString& module,
                         const QString& kind = QStringLiteral("Module")) {
    ShowErrorBox(e.number(), e.description(), ErrorSite{procedure, kind, module});
}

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

}  // namespace core
