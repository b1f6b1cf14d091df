#pragma once
// The error rule of the program (docs/architecture.md, "Errors"):
// - a failed statement shows its own box once, in the database layer;
// - a helper that answers with a status (OpenRS, ExecSQL) then answers -1;
//   a helper that answers with a value (GetSQLValue, the counting and
//   numbering helpers) raises AppError::Shown, which goes on to its caller;
// - a procedure with a report of its own runs under `Guarded` (report and
//   leave) or `GuardStep` (report and go on) and reports every failure that
//   reaches it, an already shown one too: a failed read inside it shows the
//   statement's box, then the procedure's; one whose report is made with
//   `ErrMsgReportUnlessShown` (the options) reports only a failure not yet
//   shown;
// - whatever no such procedure catches reaches the top of its event handler
//   (`GuardedApplication`, the top of a signal's handler connected with
//   `platform::Connect`, or a guard made with `AtEventTop`), which shows the
//   common box naming the handler, nothing for a failure already shown;
// - a local catch decides what happens next (keep the focus, undo, answer
//   "not saved"); it never only shows a box, and reports what it stops with
//   `ReportUnlessShown`.
#include <QApplication>
#include <QString>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/AppError.h"

namespace core {

using platform::AppError;

// Common failure numbers (the printer's are in platform/PrinterAccess.h, the
// database's with the connection class).
enum : int {
    errInvalidCall = 5,  // invalid procedure call or argument
    errOverflow = 6,
    errOutOfMemory = 7,
    errTypeMismatch = 13,
    errFileAccess = 75,  // path/file access error
    errObjectNotSet = 91,
    errInvalidPropertyValue = 380,
    errInvalidPropertyIndex = 381,
    errSetNotAtRuntime = 382,  // the property cannot be set at run time
    errReadOnlyProperty = 383,
    errNotSupported = 438,  // object does not support the property or method
    errInvalidPicture = 481,
    errIndexOutOfBounds = 35600,
};

// Where a guarded procedure lives: its name, the kind of its module ("Module",
// "Form" or "User Control") and the module's name, as the error box names them.
struct ErrorSite {
    QString procedure;
    QString kind;
    QString module;
    // Not empty: the procedure reports in the "오류" box of MyErrMSG with this
    // text and the failure's number and description, not in the common box.
    QString errMsgDetail;
    // A failure already shown gets no box here: the guard stands for the top
    // of an event handler, or the procedure reports only what the user has
    // not been told yet.
    bool quietWhenShown = false;
};
inline ErrorSite InModule(const QString& procedure, const QString& module) {
    ErrorSite site;
    site.procedure = procedure;
    site.kind = QStringLiteral("Module");
    site.module = module;
    return site;
}
inline ErrorSite InForm(const QString& procedure, const QString& form) {
    ErrorSite site = InModule(procedure, form);
    site.kind = QStringLiteral("Form");
    return site;
}
inline ErrorSite InUserControl(const QString& procedure, const QString& control) {
    ErrorSite site = InModule(procedure, control);
    site.kind = QStringLiteral("User Control");
    return site;
}
// A procedure whose report is the "오류" box with its own text.
inline ErrorSite ErrMsgReport(const QString& detail) {
    ErrorSite site;
    site.errMsgDetail = detail;
    return site;
}
inline ErrorSite AtEventTop(ErrorSite site) {
    site.quietWhenShown = true;
    return site;
}
// ErrMsgReport for a procedure whose box follows no other: a failed statement
// has told the user in its own box, which is then the one report.
inline ErrorSite ErrMsgReportUnlessShown(const QString& detail) {
    return AtEventTop(ErrMsgReport(detail));
}

// The common error box (OK, application title):
// "Error <n> (<desc>) in procedure <proc> of <kind> <module>".
QString ErrorBoxText(int number, const QString& description, const ErrorSite& site);
void ShowErrorBox(int number, const QString& description, const ErrorSite& site);
// Reports a failure caught at `site` by the rule above: an AppError gives its
// number and description, any other failure number 5 and its message.
void ReportFailure(const std::exception& e, const ErrorSite& site);

// For a local catch that decides what happens next itself (keep the focus,
// answer "not saved", go on without the value): reports the failure it stops
// as the top of its handler would, the common box naming `site` for a failure
// not yet shown (a type mismatch raised by a numbering helper), nothing for
// one already shown (a failed statement).
inline void ReportUnlessShown(const std::exception& e, const ErrorSite& site) {
    ReportFailure(e, AtEventTop(site));
}

// Report and go on: runs one step of the procedure at `site`; a failure is
// reported and the caller goes on with its next step. True when the step ran
// through.
template <class Fn>
bool GuardStep(const ErrorSite& site, Fn&& fn) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const std::exception& e) {
        ReportFailure(e, site);
    }
    return false;
}

// Report and leave with `fallback`: runs the body of the procedure at `site`
// and returns its result; a failure is reported and the procedure returns
// `fallback`.
template <class R, class Fn>
R GuardedOr(const ErrorSite& site, R fallback, Fn&& fn) {
    try {
        return std::forward<Fn>(fn)();
    } catch (const std::exception& e) {
        ReportFailure(e, site);
    }
    return fallback;
}

// Report and leave: as GuardedOr with the empty result of the procedure's type
// (false, 0, an empty text; nothing for void).
template <class Fn>
auto Guarded(const ErrorSite& site, Fn&& fn) -> std::invoke_result_t<Fn> {
    using R = std::invoke_result_t<Fn>;
    if constexpr (std::is_void_v<R>)
        GuardStep(site, std::forward<Fn>(fn));
    else
        return GuardedOr(site, R{}, std::forward<Fn>(fn));
}

// The application object of the program and of its tests: a failure that
// escapes an event handler (a key or mouse handler, a timer, a queued call)
// ends that handler only. It reports the failure as the top of that handler
// (the common box naming the object that got the event and its window; nothing
// for a failure already shown), and the event loop goes on. A handler of a
// signal is caught at its own top (platform/Handlers.h) and reported the same
// way, naming the object whose signal it was.
// The action of the user being handled: a number of its own for each event
// that reaches the application's top (a key, a click, a timer) and all that
// its handler does, boxes and their nested event loops included; 0 outside
// any event (start-up, a test's own call).
unsigned long long CurrentUserAction();

class GuardedApplication : public QApplication {
  public:
    GuardedApplication(int& argc, char** argv);
    ~GuardedApplication() override;
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace core
