// Start-up: launch-mode decision, the launcher hand-over and start request
// through the real settings files, the offline branch, single instance, and
// InitApp / DestroyApp against the test database server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Codecs.h"
#include "core/InstallSettings.h"
#include "core/Session.h"
#include "core/modMain.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "platform/Places.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "support/HookOverride.h"
#include "support/ScriptedSeams.h"
#include "support/TestDatabase.h"

using namespace core;

namespace {

using core::U;

// SetUp deletes every settings file and launcher file that start-up reads, and resets the session.
// It then replaces the start-up hooks with lambdas that log each call to events, so a test sees,
// in order, which objects and windows start-up would create. The network probe returns
// probeResult, which is 1 unless a test changes it.
class Startup : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const QString& app : {ConnManagerApp(), LoginManagerApp(), QString(kAppTitle)})
            QFile::remove(platform::SettingsFilePath(app));
        QFile::remove(InstallSettingsFile());
        for (const char* f : {"start", "start.exe"}) QFile::remove(platform::AppFile(f));
        // gAppName is set after the reset; the hand-over test expects it to read "Salvenor".
        gSession() = Session{};
        gSession().gAppName = kAppTitle;
        // A lock left by an earlier test would otherwise make Main report SecondInstance.
        ReleaseInstanceLock();
        StartupHooks& h = gStartupHooks();
        h.createPrintObject = [this](const QString& n) { events << "create:" + n; };
        h.releasePrintObject = [this] { events << "release"; };
        h.showLoginDialog = [this] { events << "login"; };
        h.showMainWindow = [this] { events << "main"; };
        h.checkInternetConn = [this](const QString& a) {
            events << "probe:" + a;
            return probeResult;
        };
    }
    // The database tests set MYSQL_TCP_PORT with setenv, so it is unset here. That keeps a later
    // test from connecting to a port left over from an earlier one.
    void TearDown() override {
        DBClose();
        gDisplay() = DisplayValues{};
        ReleaseInstanceLock();
        unsetenv("MYSQL_TCP_PORT");
    }
    // The plain text is wrapped with WrapForLauncher and stored under Config/MainPathParam of the
    // login manager's settings, which is where start-up looks for the launcher's hand-over.
    static void SaveHandOver(const QString& plain) {
        platform::SaveSetting(LoginManagerApp(), "Config", "MainPathParam", WrapForLauncher(plain));
    }
    // Every start tested here, whether it succeeds or fails, is expected to leave this key
    // deleted.
    static bool HandOverLeft() {
        return platform::FindSetting(LoginManagerApp(), "Config", "MainPathParam").has_value();
    }
    static void SaveServer(const QString& key, const QString& value) {
        platform::SaveSetting(ConnManagerApp(), U("서버정보"), key, value);
    }

    testsupport::ScriptedSeams seams;
    QStringList events;
    int probeResult = 1;
    testsupport::HookOverride<StartupHooks> hooks_{gStartupHooks(), StartupHooks{}};
};

}  // namespace

// The table fits this reading: the leading number of the text is rounded to the nearest integer,
// with 0.5 and -0.5 going to 0, and a nonzero result means DirectServer. " 1" and "2abc" therefore
// count as 1 and 2, while "0x1" stops at its 0.
TEST(StartupDecision, LaunchModeFromServerType) {
    struct Case {
        const char* value;
        LaunchMode mode;
    };
    const Case cases[] = {
        {"", LaunchMode::Launcher},         {"0", LaunchMode::Launcher},
        {"0.5", LaunchMode::Launcher},      {"abc", LaunchMode::Launcher},
        {"-0.5", LaunchMode::Launcher},     {"0x1", LaunchMode::Launcher},
        {"0.6", LaunchMode::DirectServer},  {"1.5", LaunchMode::DirectServer},
        {" 1", LaunchMode::DirectServer},   {"1", LaunchMode::DirectServer},
        {"2abc", LaunchMode::DirectServer}, {"-1", LaunchMode::DirectServer},
    };
    for (const Case& c : cases) EXPECT_EQ(LaunchModeOf(c.value), c.mode) << "'" << c.value << "'";
}

// The request is five fields joined by ";": the tag, 7, login.exe, the program name and the
// version.
TEST(StartupDecision, StartRequestText) {
    EXPECT_EQ(BuildStartRequest("SVSTREQ", "Salvenor", "1.12.27"),
              "SVSTREQ;7;login.exe;Salvenor;1.12.27");
}

// Another lock object already holds the program's name, so Main shows only the notice. No program
// is started and no hook runs.
TEST_F(Startup, SecondInstanceIsRefused) {
    platform::SingleInstanceLock other;
    ASSERT_TRUE(other.Acquire(kAppTitle));
    seams.ExpectBox(U("이미 프로그램이 실행 중입니다."));
    EXPECT_EQ(Main(), StartOutcome::SecondInstance);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.shown[0].text, U("이미 프로그램이 실행 중입니다."));
    EXPECT_EQ(seams.shown[0].style, 64);
    EXPECT_TRUE(seams.started.isEmpty());
    EXPECT_TRUE(events.isEmpty());
}

// An empty "start" file is made. Since a file named "start" exists, it is what gets started,
// whereas the next test, with no such file, expects start.exe. The stored StartParam must unwrap
// to the same request that BuildStartRequest produces.
TEST_F(Startup, NoHandOverWritesTheStartRequestAndStartsTheLauncher) {
    QFile f(platform::AppFile("start"));  // the launcher as installed on Linux
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(Main(), StartOutcome::StartRequested);
    const auto stored = platform::FindSetting(ConnManagerApp(), "Options", "StartParam");
    ASSERT_TRUE(stored.has_value());
    QString plain;
    ASSERT_TRUE(UnwrapFromLauncher(*stored, &plain));
    EXPECT_EQ(plain, StartRequestTag() + ";7;login.exe;" + ExeBaseName() + ";" + AppVersion());
    ASSERT_EQ(seams.started.size(), 1);
    EXPECT_EQ(seams.started[0], QStringList{platform::AppFile("start")});
    EXPECT_TRUE(seams.shown.isEmpty());
    EXPECT_FALSE(events.contains("probe:" + ProbeAddress()));  // offline switch is off
}

// When the hand-over decodes to empty text, it is handled like no hand-over at all: the key is
// deleted, the start request is written and the launcher is started.
TEST_F(Startup, HandOverDecodingToEmptyTextMakesTheStartRequest) {
    platform::SaveSetting(LoginManagerApp(), "Config", "MainPathParam", "AB");  // no whole group
    EXPECT_EQ(privInitApp(), StartOutcome::StartRequested);
    EXPECT_FALSE(HandOverLeft());
    EXPECT_TRUE(platform::FindSetting(ConnManagerApp(), "Options", "StartParam").has_value());
    ASSERT_EQ(seams.started.size(), 1);
    EXPECT_EQ(seams.started[0][0], platform::AppFile("start.exe"));
}

// If the launcher cannot be started, the notice names start.exe.
TEST_F(Startup, LauncherThatCannotBeStartedIsReported) {
    seams.startSucceeds = false;
    seams.AcceptBoxes(1);
    EXPECT_EQ(privInitApp(), StartOutcome::ProgramStartFailed);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.shown[0].text.contains("start.exe"));
}

// Split on ";", a valid hand-over has 8 fields: the tag, host, user, database, login ID and three
// more. The first two cases have 7 and 9 fields. The third case has 8 fields, but its tag is in
// lower case and is refused, so the tag is compared case-sensitively. The last case is not base64
// at all.
TEST_F(Startup, MalformedHandOversEndWithANoticeAndAreGone) {
    const QString tag = HandOverTag();
    struct Case {
        QString stored;  // as written to MainPathParam
        StartOutcome outcome;
        const char* notice;
    };
    const Case cases[] = {
        {WrapForLauncher(tag + ";h;u;d;ID;;"), StartOutcome::HandOverFieldCount,
         "프로그램이 비정상적으로 실행되었습니다.(인수갯수)"},
        {WrapForLauncher(tag + ";h;u;d;ID;;;;"), StartOutcome::HandOverFieldCount,
         "프로그램이 비정상적으로 실행되었습니다.(인수갯수)"},
        {WrapForLauncher(tag.toLower() + ";h;u;d;ID;;;"), StartOutcome::HandOverTag,
         "프로그램이 비정상적으로 실행되었습니다.(Key error)"},
        {"not base64!", StartOutcome::HandOverEncoding,
         "프로그램이 비정상적으로 실행되었습니다.(인수형식)"},
    };
    // Each malformed value produces one notice titled with the program's name, and the hand-over
    // is deleted even on failure.
    for (const Case& c : cases) {
        seams.shown.clear();
        platform::SaveSetting(LoginManagerApp(), "Config", "MainPathParam", c.stored);
        seams.AcceptBoxes(1);
        EXPECT_EQ(privInitApp(), c.outcome) << c.notice;
        ASSERT_EQ(seams.shown.size(), 1) << c.notice;
        EXPECT_TRUE(seams.shown[0].text.startsWith(U(c.notice))) << c.notice;
        EXPECT_EQ(seams.shown[0].title, QString(kAppTitle));
        EXPECT_FALSE(HandOverLeft()) << c.notice;
    }
    EXPECT_TRUE(seams.started.isEmpty());
    EXPECT_TRUE(events.isEmpty());  // InitApp never ran
}

// UseOffLineDB values "1.0" and "1" switch the probe on, while "2" leaves it off. A probe result
// of -1 means no internet and 0 means no database server; either one shows its notice, stores
// OfflineTag as OfflineParam and starts OffLine<exe name>. A result of 1, or the switch left off,
// leads to the normal start request.
TEST_F(Startup, OfflineSwitchProbesAndStartsTheOfflineProgram) {
    struct Case {
        const char* use;
        int probe;
        StartOutcome outcome;
        const char* notice;  // "" for none
    };
    const Case cases[] = {
        {"1.0", -1, StartOutcome::OfflineStarted,
         "인터넷 연결이 불가능한 상태이기 때문에 오프라인 모드로 전환됩니다."},
        {"1", 0, StartOutcome::OfflineStarted,
         "DB서버에 연결이 불가한 상태이기 때문에 오프라인 모드로 전환됩니다."},
        {"1", 1, StartOutcome::StartRequested, ""},
        {"2", -1, StartOutcome::StartRequested, ""},
    };
    for (const Case& c : cases) {
        seams.shown.clear();
        seams.started.clear();
        events.clear();
        // OfflineParam is cleared on every round, so the check below sees only what this round
        // wrote.
        platform::DeleteSetting(kAppTitle, "Config", "OfflineParam");
        platform::SaveSetting(kAppTitle, "Config", "UseOffLineDB", c.use);
        probeResult = c.probe;
        if (*c.notice) seams.ExpectBox(U(c.notice));
        EXPECT_EQ(privInitApp(), c.outcome) << c.use << " " << c.probe;
        EXPECT_EQ(events.contains("probe:" + ProbeAddress()), QString(c.use) != "2");
        ASSERT_EQ(seams.started.size(), 1);
        if (*c.notice) {
            ASSERT_EQ(seams.shown.size(), 1);
            EXPECT_EQ(seams.shown[0].text, U(c.notice));
            EXPECT_EQ(seams.shown[0].style, 64);
            EXPECT_EQ(platform::GetSetting(kAppTitle, "Config", "OfflineParam"), OfflineTag());
            EXPECT_EQ(seams.started[0][0], platform::AppFile("OffLine" + ExeBaseName()));
        } else {
            EXPECT_TRUE(seams.shown.isEmpty());
            EXPECT_FALSE(platform::FindSetting(kAppTitle, "Config", "OfflineParam").has_value());
        }
    }
}

// A stored PWD containing a blank is not base64, so start-up stops with PasswordEncoding before
// any hook runs. The notice names PWD.
TEST_F(Startup, DirectServerPasswordThatIsNotBase64EndsWithANotice) {
    SaveServer(U("서버Type"), "1");
    SaveServer("PWD", "pw d");
    seams.AcceptBoxes(1);
    EXPECT_EQ(privInitApp(), StartOutcome::PasswordEncoding);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.shown[0].text.contains("PWD"));
    EXPECT_TRUE(events.isEmpty());
}

// The hand-over carries no password. The connection uses the launcher password saved in the
// installation settings, and it must end up as gDBPwd. MYSQL_TCP_PORT carries the test server's
// port.
TEST_F(Startup, HandOverRoundTripConnectsAndOpensTheMainWindow) {
    REQUIRE_TEST_DB();
    testsupport::TestDatabase db;
    const auto& srv = db.server();
    setenv("MYSQL_TCP_PORT", QByteArray::number(srv.port).constData(), 1);
    ASSERT_TRUE(SaveInstallSetting(install::kLauncherDBPassword, srv.password));
    platform::SaveSetting(kAppTitle, "Config", "SQLLogWrite", " 1");
    SaveHandOver(HandOverTag() + ";" + srv.host + ";" + srv.user + ";" + db.name() +
                 U(";김과장;x;y;z"));

    // Site 1's name is the current site's, even with a quote in it.
    db.Exec(U("INSERT INTO office (code, compname) VALUES (2, '지점'), (1, '한빛''s 유통')"));
    gDisplay() = DisplayValues{};

    // Two office rows are inserted, code 2 first. The check shows that code 1 is the row picked
    // and that its quote reads back unchanged.
    EXPECT_EQ(Main(), StartOutcome::MainShown);
    EXPECT_EQ(gDisplay().gOfficeCode, 1);
    EXPECT_EQ(gDisplay().gOfficeName, U("한빛's 유통"));
    EXPECT_FALSE(HandOverLeft());
    const Session& s = gSession();
    EXPECT_EQ(s.gAppName, "Salvenor");
    EXPECT_EQ(s.gDBHost, srv.host);
    EXPECT_EQ(s.gDBUser, srv.user);
    EXPECT_EQ(s.gDBName, db.name());
    EXPECT_EQ(s.gLoginID, U("김과장"));
    EXPECT_EQ(s.gDBPwd, srv.password);
    EXPECT_TRUE(s.gUserCode.isEmpty());
    EXPECT_FALSE(s.gSQLLog);  // only exactly "1" switches the log on
    // In launcher mode, start-up creates the print object under the program's name, then opens the
    // main window. It also records AppPath and AppExeName. DestroyApp closes connection slot 0 and
    // releases the print object.
    EXPECT_EQ(events, (QStringList{"create:Salvenor", "main"}));
    EXPECT_EQ(platform::GetSetting(kAppTitle, "Config", "AppPath"), platform::ProgramFolder());
    EXPECT_EQ(platform::GetSetting(kAppTitle, "Config", "AppExeName"), ExeBaseName() + ".exe");
    EXPECT_TRUE(seams.shown.isEmpty());
    ASSERT_NE(DBConn(0), nullptr);

    DestroyApp();
    EXPECT_EQ(DBConn(0), nullptr);
    EXPECT_EQ(events.last(), "release");
}

// In direct-server mode, the connection comes from the 서버정보 section, with PWD base64-encoded, or
// left empty when the server has no password. Start-up ends at the login dialog. It leaves the
// stored AppPath alone and writes no AppExeName. An exact "1" for SQLLogWrite turns the SQL log
// on.
TEST_F(Startup, DirectServerConnectsWithTheStoredSettings) {
    REQUIRE_TEST_DB();
    testsupport::TestDatabase db;
    const auto& srv = db.server();
    setenv("MYSQL_TCP_PORT", QByteArray::number(srv.port).constData(), 1);
    SaveServer(U("서버Type"), "1");
    SaveServer("IP", srv.host);
    SaveServer("ID", srv.user);
    SaveServer(U("DB명"), db.name());
    SaveServer("PWD", srv.password.isEmpty() ? QString() : Base64Encode(srv.password));
    platform::SaveSetting(kAppTitle, "Config", "AppPath", "/moved/away");
    platform::SaveSetting(kAppTitle, "Config", "SQLLogWrite", "1");

    gDisplay().gOfficeName = U("지난 세션");  // nothing stays from before
    EXPECT_EQ(privInitApp(), StartOutcome::LoginShown);
    // No office row yet: site 1 is current all the same, without a name.
    EXPECT_EQ(gDisplay().gOfficeCode, 1);
    EXPECT_TRUE(gDisplay().gOfficeName.isEmpty());
    EXPECT_EQ(gSession().gDBName, db.name());
    EXPECT_TRUE(gSession().gLoginID.isEmpty());
    EXPECT_TRUE(gSession().gSQLLog);
    EXPECT_EQ(gDisplay().gGridDefFontSize, 12);
    EXPECT_EQ(gDisplay().gGridDefRowHeight, 16);
    EXPECT_EQ(events, (QStringList{"create:Salvenor", "login"}));
    EXPECT_EQ(platform::GetSetting(kAppTitle, "Config", "AppPath"), "/moved/away");
    EXPECT_FALSE(platform::FindSetting(kAppTitle, "Config", "AppExeName").has_value());
}

// Three failures in a row, each ending in InitFailed. The hand-over is saved again before each one
// because start-up deletes it. The wrong-password case allows more than one message box, but the
// connection error must come first and the main window must never open.
TEST_F(Startup, FailuresOfInitAppEndStartUpWithAMessage) {
    REQUIRE_TEST_DB();
    testsupport::TestDatabase db;
    const auto& srv = db.server();
    setenv("MYSQL_TCP_PORT", QByteArray::number(srv.port).constData(), 1);
    const QString hand =
        HandOverTag() + ";" + srv.host + ";" + srv.user + ";" + db.name() + ";ID;;;";
    ASSERT_TRUE(SaveInstallSetting(install::kLauncherDBPassword, srv.password));

    // A database without its version row: launcher mode runs DestroyApp.
    db.Exec("DELETE FROM dbversion");
    SaveHandOver(hand);
    seams.AcceptBoxes(1);
    EXPECT_EQ(privInitApp(), StartOutcome::InitFailed);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(
        seams.shown[0].text.startsWith(U("데이터베이스가 생성되지 않았습니다.\r\n"
                                         "당사로 연락바랍니다. Tel) ")));
    // On a failed launcher start, the print object is created and then released, and no connection
    // stays open.
    EXPECT_EQ(events, (QStringList{"create:Salvenor", "release"}));
    EXPECT_EQ(DBConn(0), nullptr);

    // A newer structure: the reinstallation notice.
    db.Exec("INSERT INTO dbversion (dbid, ver) VALUES ('main', 2)");
    seams.shown.clear();
    SaveHandOver(hand);
    seams.AcceptBoxes(1);
    EXPECT_EQ(privInitApp(), StartOutcome::InitFailed);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.shown[0].text.contains(U("프로그램을 재설치하시기 바랍니다.")));

    // A wrong password: the connection error, nothing opens.
    ASSERT_TRUE(SaveInstallSetting(install::kLauncherDBPassword, "wrong-pw"));
    seams.shown.clear();
    events.clear();
    SaveHandOver(hand);
    seams.AcceptBoxes(1);  // the connection error
    EXPECT_EQ(privInitApp(), StartOutcome::InitFailed);
    ASSERT_GE(seams.shown.size(), 1);
    EXPECT_TRUE(seams.shown[0].text.contains(U("데이터베이스 서버에 접속할 수 없습니다.")));
    EXPECT_FALSE(events.contains("main"));
}
