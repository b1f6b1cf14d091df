// Salvenor: the program entry. It registers the pieces that the start-up
// sequence of the core cannot reach from below (the grid print object and the
// first windows), then hands over to it.
#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>

#include "core/Session.h"
#include "core/modMain.h"
#include "printing/cuFpPreview.h"
#include "shell/frmMain.h"

namespace {

// Stands in for the login dialog and the main window until they exist: a
// main frame with its child-window area that runs the shut-down when it
// closes. Replace ShowFirstWindow in the hooks below to retire it.
class PlaceholderMainFrame : public QMainWindow {
  public:
    PlaceholderMainFrame() {
        setObjectName("PlaceholderMainFrame");
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(core::gSession().gAppName);
        setCentralWidget(new QMdiArea(this));
        const core::Session& s = core::gSession();
        statusBar()->addWidget(new QLabel(s.gDBUser + "@" + s.gDBHost + " / " + s.gDBName));
        resize(1024, 720);
    }

  protected:
    void closeEvent(QCloseEvent* e) override {
        core::DestroyApp();
        e->accept();
    }
};

void ShowFirstWindow() { (new PlaceholderMainFrame)->show(); }

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(core::kAppTitle));
    QCoreApplication::setApplicationVersion(core::AppVersion());
    // The windows name the Korean system fonts; these stand in with the same widths.
    QFont::insertSubstitution(QString::fromUtf8("굴림"), "NanumGothic");
    QFont::insertSubstitution(QString::fromUtf8("굴림체"), "NanumGothicCoding");

    core::StartupHooks& hooks = core::gStartupHooks();
    hooks.createPrintObject = [](const QString& appName) { printing::CreateFpPreview(appName); };
    hooks.releasePrintObject = [] { printing::ReleaseFpPreview(); };
    hooks.showLoginDialog = ShowFirstWindow;  // direct-server mode: the login dialog
    hooks.showMainWindow = [] { shell::frmMain::Open(); };  // launcher mode

    const core::StartOutcome outcome = core::Main();
    if (!core::IsRunning(outcome)) {
        const bool handedOn = outcome == core::StartOutcome::StartRequested ||
                              outcome == core::StartOutcome::OfflineStarted;
        return handedOn ? 0 : 1;
    }
    return app.exec();
}
