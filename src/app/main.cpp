// Salvenor: the program entry. It registers the pieces that the start-up
// sequence of the core cannot reach from below (the grid print object, the
// login dialog, the main window and every subsystem's windows), then hands
// over to it.
#include <QApplication>

#include "core/Errors.h"
#include "core/modMain.h"
#include "masterdata/FindSelProd.h"
#include "masterdata/RegisterWindows.h"
#include "masterdata/modMain_sel.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/StartupProbe.h"
#include "platform/Translations.h"
#include "printing/PrintingWindows.h"
#include "printing/cuFpPreview.h"
#include "reports/ReportWindows.h"
#include "shell/RegisterWindows.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"
#include "slips/RegisterWindows.h"

int main(int argc, char** argv) {
    core::GuardedApplication app(argc, argv);
    platform::InstallFontSubstitutes();
    platform::PrepareFontsInBackground();  // while the settings are read and the database answers
    QCoreApplication::setApplicationName(QString::fromLatin1(core::kAppTitle));
    QCoreApplication::setApplicationVersion(core::AppVersion());
    QApplication::setWindowIcon(
        platform::ProgramIcon());  // message boxes and the desktop's task list
    platform::InstallQtTranslations();
    platform::InstallStartupProbe({"frmLogin", "frmMain"});

    masterdata::RegisterProdLookup();
    masterdata::RegisterCustLookup();
    masterdata::RegisterLUserLookup();

    shell::RegisterWindows();
    printing::RegisterWindows();
    masterdata::RegisterWindows();
    slips::RegisterWindows();
    reports::RegisterWindows();

    core::StartupHooks& hooks = core::gStartupHooks();
    hooks.createPrintObject = [](const QString& appName) { printing::CreateFpPreview(appName); };
    hooks.releasePrintObject = [] { printing::ReleaseFpPreview(); };
    hooks.showLoginDialog = [] { shell::frmLogin::Open(); };  // direct-server mode
    hooks.showMainWindow = [] { shell::frmMain::Open(); };    // launcher mode

    const core::StartOutcome outcome = core::Main();
    if (!core::IsRunning(outcome)) {
        const bool handedOn = outcome == core::StartOutcome::StartRequested ||
                              outcome == core::StartOutcome::OfflineStarted;
        return handedOn ? 0 : 1;
    }
    return app.exec();
}
