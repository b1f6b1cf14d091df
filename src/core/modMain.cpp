/*
 * Drives the program's start-up and shut-down. Main takes the single-instance lock, sets the
 * settings application name and hands over to privInitApp, which reads the server type and picks
 * direct-server or launcher start. Direct-server start reads host, user, database and a Base64
 * password from the connection manager's settings. Launcher start consumes a one-shot hand-over,
 * or, when there is none, writes a start request and starts the launcher or the offline program.
 * Direct-server start and a valid hand-over both go on to InitApp, which opens the database,
 * checks its structure and loads site 1's name, and then a window is shown through the hooks.
 */
#include "core/modMain.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <exception>

#include "core/ChkDBpatch.h"
#include "core/Codecs.h"
#include "core/Errors.h"
#include "core/InstallSettings.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/StoredTables.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "platform/NetProbe.h"
#include "platform/Places.h"
#include "platform/Seams.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"

namespace core {
namespace {

const char* const kVersion = "1.0.0";
const QString kModule = QStringLiteral("modMain");

// A function-local static, so one lock lives for the whole process and is shared by Main and
// ReleaseInstanceLock.
platform::SingleInstanceLock& InstanceLock() {
    static platform::SingleInstanceLock lock;
    return lock;
}

// Start-up notices go to the system message box with the application title.
void Notice(const QString& text, int style = platform::vbOKOnly) {
    platform::SysMsgBox(text, style, gSession().gAppName);
}

// The first of the candidate names that exists in the program folder, else the
// first one (the start then fails and is reported).
QString CompanionProgram(const QStringList& names) {
    for (const QString& n : names) {
        const QString p = platform::AppFile(n);
        if (QFileInfo(p).isFile()) return p;
    }
    return platform::AppFile(names.first());
}

bool StartCompanion(const QString& path) {
    // An unset startProgram seam counts as a failed start, as does a start that returns false.
    const auto& start = platform::CurrentSeams().startProgram;
    return start && start(path, {});
}

StartOutcome SwitchToOffline() {
    Session& s = gSession();
    // The offline tag is written before the start is tried and stays written even when the start
    // fails.
    platform::SaveSetting(s.gAppName, "Config", "OfflineParam", OfflineTag());
    // The offline program's name is this executable's base name with "OffLine" in front.
    const QString base = QStringLiteral("OffLine") + ExeBaseName();
    const QString path = CompanionProgram({base, base + ".exe"});
    if (!StartCompanion(path)) {
        Notice(U("오프라인 프로그램을 실행할 수 없습니다.\r\n\r\n") + path +
                   U("\r\n\r\n설치 상태를 확인하십시오."),
               platform::vbExclamation);
        return StartOutcome::ProgramStartFailed;
    }
    return StartOutcome::OfflineStarted;
}

// Launcher mode without a hand-over: ask the launcher to log the user in.
StartOutcome MakeStartRequest() {
    Session& s = gSession();
    // The network check runs only when UseOffLineDB reads as exactly 1; a missing value defaults
    // to "0" and goes straight to the start request.
    if (Val(platform::GetSetting(s.gAppName, "Config", "UseOffLineDB", "0")) == 1.0) {
        // Both -1 and 0 switch to offline mode, each with its own notice; any other result falls
        // through to the start request.
        const int probe = CheckInternetConn(ProbeAddress());
        if (probe == -1) {
            Notice(U("인터넷 연결이 불가능한 상태이기 때문에 오프라인 모드로 전환됩니다."),
                   platform::vbInformation);
            return SwitchToOffline();
        }
        if (probe == 0) {
            Notice(U("DB서버에 연결이 불가한 상태이기 때문에 오프라인 모드로 전환됩니다."),
                   platform::vbInformation);
            return SwitchToOffline();
        }
    }
    const QString request = BuildStartRequest(StartRequestTag(), ExeBaseName(), AppVersion());
    // Stored under the connection manager's settings in the Base64-of-hex form that
    // UnwrapFromLauncher reads back.
    platform::SaveSetting(ConnManagerApp(), "Options", "StartParam", WrapForLauncher(request));
    const QString path = CompanionProgram({"start.exe", "start"});
    if (!StartCompanion(path)) {
        Notice(U("로그인 관리자(start.exe)를 실행할 수 없습니다.\r\n\r\n") + path +
                   U("\r\n\r\n설치 상태를 확인하십시오."),
               platform::vbExclamation);
        return StartOutcome::ProgramStartFailed;
    }
    return StartOutcome::StartRequested;
}

StartOutcome DirectServerStart() {
    Session& s = gSession();
    const QString app = ConnManagerApp();
    const QString sec = U("서버정보");
    // Each value falls back to its default when the connection manager never saved it.
    s.gDBHost = platform::GetSetting(app, sec, "IP", DefaultServerIP());
    s.gDBUser = platform::GetSetting(app, sec, "ID", "qxuser_velmora");
    s.gDBName = platform::GetSetting(app, sec, U("DB명"), "tarveldb_velmora");
    const QString pwd = platform::GetSetting(app, sec, "PWD", DefaultServerPWD());
    // Cleared first, so an empty stored PWD gives an empty password rather than a previous
    // session's; an empty PWD is not decoded and is not an error.
    s.gDBPwd.clear();
    if (!pwd.isEmpty() && !TryBase64Decode(pwd, &s.gDBPwd)) {
        s.gDBPwd.clear();
        Notice(U("접속 설정의 암호(PWD)를 읽을 수 없어 프로그램을 종료합니다.\r\n\r\n"
                 "접속관리자에서 서버 정보를 다시 저장하십시오."),
               platform::vbExclamation);
        return StartOutcome::PasswordEncoding;
    }
    // Direct-server mode starts the session without a login id.
    s.gLoginID.clear();
    if (!InitApp()) return StartOutcome::InitFailed;
    if (gStartupHooks().showLoginDialog) gStartupHooks().showLoginDialog();
    return StartOutcome::LoginShown;
}

StartOutcome LauncherStart() {
    Session& s = gSession();
    const QString app = LoginManagerApp();
    const QString stored = platform::GetSetting(app, "Config", "MainPathParam", "");
    // A hand-over serves exactly one start: it goes before it is looked at.
    if (!stored.isEmpty()) platform::DeleteSetting(app, "Config", "MainPathParam");
    HandOver h;
    // Only Empty (nothing stored, or text that decodes to nothing) goes on to a start request;
    // every malformed hand-over ends start-up with a notice.
    switch (ParseHandOver(stored, HandOverTag(), &h)) {
        case HandOverStatus::Empty:
            return MakeStartRequest();
        case HandOverStatus::Encoding:
            Notice(
                U("프로그램이 비정상적으로 실행되었습니다.(인수형식)\r\n\r\n"
                  "로그인 관리자에서 다시 실행하십시오."));
            return StartOutcome::HandOverEncoding;
        case HandOverStatus::FieldCount:
            Notice(U("프로그램이 비정상적으로 실행되었습니다.(인수갯수)"));
            return StartOutcome::HandOverFieldCount;
        case HandOverStatus::Tag:
            Notice(U("프로그램이 비정상적으로 실행되었습니다.(Key error)"));
            return StartOutcome::HandOverTag;
        case HandOverStatus::Ok:
            break;
    }
    // Fields 1 to 4 of the hand-over fill the session; the password is not part of it and comes
    // from LauncherDBPassword.
    s.gDBHost = h.host;
    s.gDBUser = h.user;
    s.gDBName = h.db;
    s.gLoginID = h.loginId;
    s.gDBPwd = LauncherDBPassword();
    if (!InitApp()) {
        // Whatever InitApp opened before failing is closed and the print object released.
        DestroyApp();
        return StartOutcome::InitFailed;
    }
    if (gStartupHooks().showMainWindow) gStartupHooks().showMainWindow();
    return StartOutcome::MainShown;
}

}  // namespace

QString ConnManagerApp() { return U("TarvelSoft 접속관리자"); }
QString LoginManagerApp() { return U("TarvelSoft 로그인 관리자"); }

StartupHooks& gStartupHooks() {
    static StartupHooks hooks;
    return hooks;
}

LaunchMode LaunchModeOf(const QString& serverType) {
    // Example: "0.5" rounds to 0 and gives launcher mode; "1.5" and "2.5" both round to 2 and give
    // direct-server mode.
    return RoundHalfEven(Val(serverType)) != 0 ? LaunchMode::DirectServer : LaunchMode::Launcher;
}

StartOutcome Main() {
    // The lock comes before anything else, so a second instance stops without touching settings or
    // the database.
    if (!InstanceLock().Acquire(kAppTitle)) {
        MyMsg(U("이미 프로그램이 실행 중입니다."));
        return StartOutcome::SecondInstance;
    }
    gSession().gAppName = QString::fromLatin1(kAppTitle);
    platform::SeedProgramFolder();
    return privInitApp();
}

StartOutcome privInitApp() {
    // The default "0" makes a missing setting select launcher mode.
    const QString serverType =
        platform::GetSetting(ConnManagerApp(), U("서버정보"), U("서버Type"), "0");
    return LaunchModeOf(serverType) == LaunchMode::DirectServer ? DirectServerStart()
                                                                : LauncherStart();
}

bool InitApp() {
    Session& s = gSession();
    return Guarded(InModule("InitApp", kModule), [&] {
        // AppPath and AppExeName are written only when no AppPath is stored yet; later starts keep
        // the stored values.
        if (platform::GetSetting(s.gAppName, "Config", "AppPath", "").isEmpty()) {
            platform::SaveSetting(s.gAppName, "Config", "AppPath", platform::ProgramFolder());
            platform::SaveSetting(s.gAppName, "Config", "AppExeName", ExeBaseName() + ".exe");
        }
        if (gStartupHooks().createPrintObject) gStartupHooks().createPrintObject(s.gAppName);
        DisplayValues& d = gDisplay();
        // The display defaults are set before the database is opened, so they hold even when
        // DBInit fails.
        d.gUseColorTheme = true;
        d.gGridDefFontSize = 12;
        d.gGridDefRowHeight = 16;
        // SQL logging is on only for the exact value "1".
        const bool sqlLog = platform::GetSetting(s.gAppName, "Config", "SQLLogWrite", "") == "1";
        if (!DBInit(s.gDBHost, s.gDBUser, s.gDBPwd, s.gDBName, "", sqlLog)) return false;
        // The structure check runs only on an open connection and must pass before stored tables
        // are checked and the site is read.
        if (!ChkDBpatch()) return false;
        ChkStoredTables();
        LoadCurrentSite();
        return true;
    });
}

void LoadCurrentSite() {
    // The shop's own company is site 1, the one the site dialog edits: its
    // name belongs on the main window's panel and on every grid printout.
    DisplayValues& d = gDisplay();
    // The name is cleared first, so a failed read leaves it empty rather than holding an earlier
    // value.
    d.gOfficeCode = 1;
    d.gOfficeName.clear();
    try {
        d.gOfficeName = GetSQLValue("SELECT compname FROM office WHERE code = 1");
    } catch (const AppError& e) {
        // The program works without the name.
        ReportUnlessShown(e, InModule("LoadCurrentSite", kModule));
    }
}

void DestroyApp() {
    // Each step is reported on its own; the print object is released even
    // when closing the connections failed.
    const ErrorSite site = InModule("DestroyApp", kModule);
    GuardStep(site, [] { DBClose(); });
    GuardStep(site, [] {
        if (gStartupHooks().releasePrintObject) gStartupHooks().releasePrintObject();
    });
}

int CheckInternetConn(const QString& address) {
    // A registered hook replaces the platform probe entirely.
    if (gStartupHooks().checkInternetConn) return gStartupHooks().checkInternetConn(address);
    return platform::ProbeWebAddress(address);
}

// Inverse of UnwrapFromLauncher: the plain text becomes hex text, which is then Base64-encoded.
QString WrapForLauncher(const QString& plain) { return Base64Encode(EncodeHexText(plain)); }

bool UnwrapFromLauncher(const QString& stored, QString* plain) {
    QString hex;
    if (!TryBase64Decode(stored, &hex)) return false;
    *plain = DecodeHexText(hex);
    return true;
}

HandOverStatus ParseHandOver(const QString& stored, const QString& tag, HandOver* out) {
    if (stored.isEmpty()) return HandOverStatus::Empty;
    QString plain;
    if (!UnwrapFromLauncher(stored, &plain)) return HandOverStatus::Encoding;
    // Valid Base64 whose hex text decodes to nothing counts as no hand-over, not as a malformed
    // one.
    if (plain.isEmpty()) return HandOverStatus::Empty;
    const QStringList f = plain.split(';');
    // Example: "tag;host;user;db;id;;;" splits into eight fields, the last three empty and unread;
    // seven or nine fields are refused.
    if (f.size() != 8) return HandOverStatus::FieldCount;
    if (f[0] != tag) return HandOverStatus::Tag;
    *out = {f[1], f[2], f[3], f[4]};
    return HandOverStatus::Ok;
}

QString BuildStartRequest(const QString& tag, const QString& exeBaseName, const QString& version) {
    // Example: tag "T", exe "App" and version "1.0.0" give "T;7;login.exe;App;1.0.0".
    return QStringList{tag, "7", "login.exe", exeBaseName, version}.join(';');
}

QString AppVersion() { return QString::fromLatin1(kVersion); }

QString ExeBaseName() {
    // completeBaseName drops only the last suffix, so "a.b.exe" gives "a.b".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void ReleaseInstanceLock() { InstanceLock().Release(); }

}  // namespace core
