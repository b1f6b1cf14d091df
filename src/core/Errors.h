#pragma once
// Failures that carry a number and a description, the way the rest of the
// system reports them ("Error <n> (<description>) in procedure ...").
#include <QString>
#include <stdexcept>

namespace core {

class AppError : public std::runtime_error {
public:
    AppError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

// Common failure numbers.
enum : int {
    errInvalidCall = 5,        // invalid procedure call or argument
    errTypeMismatch = 13,
    errObjectNotSet = 91,
    errNotSupported = 438,     // object does not support the property or method
};

// The common error box (OK, application title):
// "Error <n> (<desc>) in procedure <proc> of <kind> <module>", where kind is
// "Module", "Form" or "User Control".
void ShowErrorBox(int number, const QString& description, const QString& procedure,
                  const QString& module, const QString& kind = QStringLiteral("Module"));
inline void ShowErrorBox(const AppError& e, const QString& procedure, const QString& module,
                         const QString& kind = QStringLiteral("Module")) {
    ShowErrorBox(e.number(), e.description(), procedure, module, kind);
}

// Runs one step of a procedure that reports an unexpected failure in the
// common error box and goes on with its next step.
template <class Fn>
void RunReportingStep(const QString& procedure, const QString& module, Fn fn) {
    try {
        fn();
    } catch (const AppError& e) {
        ShowErrorBox(e, procedure, module);
    } catch (const std::exception& e) {
        ShowErrorBox(errInvalidCall, QString::fromUtf8(e.what()), procedure, module);
    }
}

}  // namespace core
