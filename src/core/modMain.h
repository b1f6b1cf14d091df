#pragma once
// The program's entry and exit: single instance, the two launch modes, the
// launcher hand-over and start request, start-up initialisation and shut-down.
//
// Core cannot reach the windows and the grid print object above it, so the
// program (src/app/main.cpp) registers them in gStartupHooks() before Main():
//   createPrintObject(appName)  InitApp: create gFpPreview and SetAppName(appName)
//   releasePrintObject()        DestroyApp: release gFpPreview
//   showLoginDialog()           direct-server mode, after a successful InitApp (modeless)
//   showMainWindow()            launcher mode, after a successful InitApp (modeless)
//   checkInternetConn(address)  the network probe (default: the platform TCP probe)
// An unset hook is skipped.
#include <QString>
#include <QStringList>
#include <functional>

namespace core {

// The application title, also the settings application name gAppName.
inline constexpr const char* kAppTitle = "Salvenor";
// Settings applications shared with the launcher.
QString ConnManagerApp();   // "TarvelSoft 접속관리자"
QString LoginManagerApp();  // "TarvelSoft 로그인 관리자"

struct StartupHooks {
    std::function<void(const QString& appName)> createPrintObject;
    std::function<void()> releasePrintObject;
    std::function<void()> showLoginDialog;
    std::function<void()> showMainWindow;
    std::function<int(const QString& address)> checkInternetConn;
};
StartupHooks& gStartupHooks();

// How start-up ended. Only LoginShown and MainShown leave a window open; on
// every other outcome the caller ends the process at once.
enum class StartOutcome {
    LoginShown,          // direct-server mode: the login dialog is open
    MainShown,           // launcher mode: the main window is open
    SecondInstance,      // another instance runs
    StartRequested,      // no hand-over: start request written, launcher started
    OfflineStarted,      // offline switch on and no network: offline program started
    ProgramStartFailed,  // the launcher or the offline program could not be started
    HandOverEncoding,    // the hand-over is not Base64 of the hex text codec
    HandOverFieldCount,  // not exactly eight fields
    HandOverTag,         // field 0 is not the hand-over tag
    PasswordEncoding,    // the direct-server PWD is not valid Base64
    InitFailed,          // connection or structure version failed
};
inline bool IsRunning(StartOutcome o) {
    return o == StartOutcome::LoginShown || o == StartOutcome::MainShown;
}

enum class LaunchMode { Launcher, DirectServer };
// 서버Type: its leading number rounded half to even; non-zero is direct-server mode.
LaunchMode LaunchModeOf(const QString& serverType);

// Entry: refuses a second instance, sets gAppName, runs privInitApp.
StartOutcome Main();
StartOutcome privInitApp();
bool InitApp();
// The current business site: site 1, named after its office row (empty when
// there is none). Run by InitApp once the database is usable.
void LoadCurrentSite();
void DestroyApp();
// -1 no connection can be attempted, 1 the address can be reached, 0 otherwise.
int CheckInternetConn(const QString& address);

// Texts exchanged with the launcher: Base64 of the hex text of the plain text.
QString WrapForLauncher(const QString& plain);
// False when `stored` is not valid Base64 (or holds a character Base64 refuses).
bool UnwrapFromLauncher(const QString& stored, QString* plain);

// The launcher hand-over: tag;host;user;database;login id;;; (eight fields).
struct HandOver {
    QString host, user, db, loginId;
};
enum class HandOverStatus { Ok, Empty, Encoding, FieldCount, Tag };
HandOverStatus ParseHandOver(const QString& stored, const QString& tag, HandOver* out);

// The plain start-request text: tag;7;login.exe;<exe name>;<version>.
QString BuildStartRequest(const QString& tag, const QString& exeBaseName, const QString& version);

// The program version ("major.minor.revision", decimal without leading zeros).
QString AppVersion();
// The executable's file name without extension.
QString ExeBaseName();
// Drops this process's single-instance lock (tests start up more than once).
void ReleaseInstanceLock();

}  // namespace core
