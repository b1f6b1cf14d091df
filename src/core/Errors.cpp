#include "core/Errors.h"

#include <QWidget>

#include "core/Session.h"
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

void ShowErrorBox(const std::exception& e, const ErrorSite& site) {
    if (const auto* app = dynamic_cast<const AppError*>(&e))
        ShowErrorBox(app->number(), app->description(), site);
    else
        ShowErrorBox(errInvalidCall, QString::fromUtf8(e.what()), site);
}

namespace {

// Where an escaped failure happened: the object that got the event, within the
// form that holds it.
ErrorSite EscapedSite(QObject* receiver) {
    QString procedure = receiver ? receiver->objectName() : QString();
    if (procedure.isEmpty() && receiver) procedure = receiver->metaObject()->className();
    if (auto* w = qobject_cast<QWidget*>(receiver)) {
        const QString form = platform::HostFormName(w);
        if (!form.isEmpty()) return InForm(procedure, form);
    }
    return InModule(procedure, QCoreApplication::applicationName());
}

}  // namespace

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppError& e) {
        if (!e.AlreadyShown()) ShowErrorBox(e, EscapedSite(receiver));
    } catch (const std::exception& e) {
        ShowErrorBox(e, EscapedSite(receiver));
    } catch (...) {
        ShowErrorBox(errInvalidCall, QStringLiteral("Unknown failure"), EscapedSite(receiver));
    }
    return true;
}

}  // namespace core
