#include "core/Errors.h"

#include <QPointer>
#include <QWidget>

#include "core/MsgBoxes.h"
#include "core/Session.h"
#include "platform/Handlers.h"
#include "platform/Seams.h"
#include "platform/VbControl.h"

namespace core {

QString ErrorBoxText(int number, const QString& description, const ErrorSite& site) {
    return QStringLiteral("Error %1 (%2) in procedure %3 of %4 %5")
        .arg(number)
        .arg(description, site.procedure, site.kind, site.module);
}

void ShowErrorBox(int number, const QString& description, const ErrorSite& site) {
    platform::SysMsgBox(ErrorBoxText(number, description, site), platform::vbOKOnly,
                        gSession().gAppName);
}

void ReportFailure(const std::exception& e, const ErrorSite& site) {
    const auto* app = dynamic_cast<const AppError*>(&e);
    if (app && app->AlreadyShown() && site.quietWhenShown) return;
    const int number = app ? app->number() : errInvalidCall;
    const QString description = app ? app->description() : QString::fromUtf8(e.what());
    if (!site.errMsgDetail.isEmpty())
        MyErrMSG(site.errMsgDetail, number, description);
    else
        ShowErrorBox(number, description, site);
}

namespace {

// Where an escaped failure happened: the top of the handler of the object that
// got the event, within the form that holds it.
ErrorSite EscapedSite(QObject* receiver) {
    QString procedure = receiver ? receiver->objectName() : QString();
    if (procedure.isEmpty() && receiver) procedure = receiver->metaObject()->className();
    if (auto* w = qobject_cast<QWidget*>(receiver)) {
        const QString form = platform::HostFormName(w);
        if (!form.isEmpty()) return AtEventTop(InForm(procedure, form));
    }
    return AtEventTop(InModule(procedure, QCoreApplication::applicationName()));
}

// Called inside a catch block: reports the failure being handled as the top of
// the handler of `receiver`.
void ReportAtEventTop(QObject* receiver) {
    try {
        throw;
    } catch (const std::exception& e) {
        ReportFailure(e, EscapedSite(receiver));
    } catch (...) {
        ShowErrorBox(errInvalidCall, QStringLiteral("Unknown failure"), EscapedSite(receiver));
    }
}

}  // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {
    platform::SetHandlerFailureReport(&ReportAtEventTop);
}

GuardedApplication::~GuardedApplication() { platform::SetHandlerFailureReport(nullptr); }

namespace {
int gEventDepth = 0;
unsigned long long gUserAction = 0;
}  // namespace

unsigned long long CurrentUserAction() { return gEventDepth > 0 ? gUserAction : 0; }

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    if (gEventDepth == 0) ++gUserAction;
    struct Depth {
        Depth() { ++gEventDepth; }
        ~Depth() { --gEventDepth; }
    } const depth;
    // A handler may delete the object that got the event (a box deleted in its
    // own leave check): the report names it only while it is there.
    const QPointer<QObject> alive(receiver);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportAtEventTop(alive.data());
    }
    return true;
}

}  // namespace core
