#include "core/Errors.h"

#include "core/Session.h"
#include "platform/PrinterAccess.h"
#include "platform/Seams.h"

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
    else if (const auto* printer = dynamic_cast<const platform::PrinterError*>(&e))
        ShowErrorBox(printer->number(), printer->description(), site);
    else
        ShowErrorBox(errInvalidCall, QString::fromUtf8(e.what()), site);
}

void ShowErrorBox(int number, const QString& description, const QString& procedure,
                  const QString& module, const QString& kind) {
    ShowErrorBox(number, description, ErrorSite{procedure, kind, module});
}

}  // namespace core
