/*
 * Exercises the start-up database version check ChkDBpatch against a live test database: how the
 * stored version decides between going on, asking for a reinstall, reporting a database never
 * created, or offering a structure upgrade. The upgrade takes and releases a system lock kept as
 * rows in the options table, and it waits while other connections use the database. The fixture
 * makes the version column nullable text so odd values can be stored, and moves the harness
 * connection out of the database so the connection count sees only the program's own. Boxes are
 * scripted through seams, either as queued answers or as a replaced msgBox callback that can
 * change the database between questions.
 */
#include <gtest/gtest.h>

#include "core/ChkDBpatch.h"
#include "core/InstallSettings.h"
#include "core/Session.h"
#include "core/modMainFunc.h"
#include "core/modMainSQL.h"
#include "core/muString.h"
#include "core/muSystemAPI.h"
#include "support/DbTestFixture.h"

using namespace core;

using core::U;

class ChkDBpatchTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // Without a reachable test server or after a failed base setup the test is skipped here,
        // before anything touches the database.
        if (IsSkipped() || HasFatalFailure()) return;
        gSession().gDBUser = db->server().user;
        gSession().gDBName = db->name();
        // The version may be fractional or NULL in the field.
        db->Exec("ALTER TABLE dbversion MODIFY ver VARCHAR(20) NULL");
        // The harness's own connection leaves this database so that the count sees ours alone.
        db->Exec("USE information_schema");
    }
    // v goes into the INSERT as raw SQL, so callers pass quoted text ('1.4'), bare numbers or
    // NULL; "none" leaves dbversion with no row at all.
    void SetVersion(const QString& v) {
        db->Exec("DELETE FROM " + db->name() + ".dbversion");
        if (v != "none")
            db->Exec("INSERT INTO " + db->name() + ".dbversion (dbid, ver) VALUES ('main', " + v +
                     ")");
    }
    QString Ver() { return GetSQLValue("SELECT ver FROM dbversion WHERE dbid = 'main'"); }
    QString Opt(const char* name) {
        return GetSQLValue("SELECT optvalue FROM options WHERE optname = '" + U(name) + "'");
    }
};

// Traced through the cases: 1, '1.4' and '1abc' pass silently; '1.5' and 2 ask for a reinstall in
// an exclamation box; '0.5', no row, NULL, empty text and non-numeric text report a database never
// created; 99999 ends in the procedure's overflow error box.
TEST_F(ChkDBpatchTest, VersionDecidesAtOnce) {
    const QString notCreated =
        U("데이터베이스가 생성되지 않았습니다.\r\n당사로 연락바랍니다. Tel) ") + SupportTel();
    const QString reinstall =
        U("데이터베이스 구조가 업그레이드 되었습니다.\r\n\r\n프로그램을 재설치하시기 바랍니다."
          "\r\n\r\n문의전화: ") +
        SupportTel() + "\r\n\r\nTarvelSoft";
    struct Case {
        const char* ver;
        bool ok;
        QString msg;
        int style;
    } cases[] = {
        {"1", true, "", 0},
        {"'1.4'", true, "", 0},
        {"'1abc'", true, "", 0},
        {"'1.5'", false, reinstall, platform::vbExclamation},
        {"2", false, reinstall, platform::vbExclamation},
        {"'0.5'", false, notCreated, platform::vbInformation},
        {"none", false, notCreated, platform::vbInformation},
        {"NULL", false, notCreated, platform::vbInformation},
        {"''", false, notCreated, platform::vbInformation},
        {"'abc'", false, notCreated, platform::vbInformation},
        {"99999", false, U("Error 6 (Overflow) in procedure ChkDBpatch of Module modMain_dbPatch"),
         platform::vbOKOnly},
    };
    for (const Case& c : cases) {
        SetVersion(c.ver);
        seams.shown.clear();
        // A box is accepted only for cases that show one, so an unexpected box in a silent case
        // shows up in the size check.
        if (!c.msg.isEmpty()) seams.AcceptBoxes(1);
        EXPECT_EQ(ChkDBpatch(), c.ok) << c.ver;
        if (c.msg.isEmpty()) {
            EXPECT_TRUE(seams.shown.isEmpty()) << c.ver;
        } else {
            ASSERT_EQ(seams.shown.size(), 1) << c.ver;
            EXPECT_EQ(seams.lastMsg(), c.msg) << c.ver;
            EXPECT_EQ(seams.shown[0].style, c.style) << c.ver;
        }
    }
    // None of the cases that are decided by version alone writes a lock row into options.
    EXPECT_TRUE(GetSQLValue("SELECT COUNT(*) FROM options") == "0");
}

TEST_F(ChkDBpatchTest, FailedVersionQueryEndsStartUp) {
    db->Exec("DROP TABLE " + db->name() + ".dbversion");
    seams.AcceptBoxes(2);  // the statement's error, then the procedure's
    EXPECT_FALSE(ChkDBpatch());
    ASSERT_EQ(seams.shown.size(), 2);
    // 1146 is the MySQL error for a missing table, raised by the version query itself before the
    // procedure adds its own box.
    EXPECT_TRUE(seams.shown[0].text.startsWith("Error 1146 ("));
    EXPECT_TRUE(
        seams.shown[1].text.endsWith(") in procedure ChkDBpatch of Module modMain_dbPatch"));
}

TEST_F(ChkDBpatchTest, UpgradeAnsweredNoChangesNothing) {
    // A version of -1 is what offers the structure upgrade.
    SetVersion("-1");
    seams.msgAnswers.enqueue(platform::vbNo);
    EXPECT_FALSE(ChkDBpatch());
    ASSERT_EQ(seams.shown.size(), 1);
    const QStringList lines = seams.lastMsg().split("\r\n");
    // The question is fifteen CRLF-separated lines: a title, body paragraphs framed by two rules
    // of 74 equals signs, blank spacer lines, and the closing question.
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[0], U("< 데이터베이스 구조 업그레이드 >"));
    EXPECT_EQ(lines[2], QString(74, '='));
    EXPECT_EQ(lines[9], U("   현장이나 매장과 같이 지금당장 재설치를 할수없는 상황의 컴퓨터가 "));
    EXPECT_EQ(lines[12], QString(74, '='));
    EXPECT_EQ(lines[14], U("지금 DB업그레이드를 진행하시겠습니까?"));
    EXPECT_TRUE(lines[1].isEmpty() && lines[3].isEmpty() && lines[6].isEmpty() &&
                lines[11].isEmpty() && lines[13].isEmpty());
    // The default button is No, so pressing Enter declines the upgrade.
    EXPECT_EQ(seams.shown[0].style,
              platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2);
    EXPECT_EQ(Ver(), "-1");
}

// After Yes the version becomes 1 and the lock rows stay, with reason 0 as released and this
// computer as holder; the second call then finds version 1 and passes without a box.
TEST_F(ChkDBpatchTest, GuardedUpgradeTakesAndReleasesTheLock) {
    SetVersion("-1");
    seams.msgAnswers.enqueue(platform::vbYes);
    EXPECT_TRUE(ChkDBpatch());
    EXPECT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(Ver(), "1");
    EXPECT_EQ(Opt(kLockReason), "0");
    EXPECT_EQ(Opt(kLockHolder), GetMyComputerName());
    EXPECT_EQ(Opt(kLockTime), "2026-12-14 10:30:00");
    EXPECT_TRUE(ChkDBpatch());
}

TEST_F(ChkDBpatchTest, OtherConnectionsAskAgainUntilAlone) {
    SetVersion("-1");
    db->Exec("USE " + db->name());  // a second connection on the database
    QStringList asked;
    // The first call is the upgrade question and the next two are retries that report two
    // connections; during the third the harness leaves, so the following count sees only the
    // program's connection and the upgrade proceeds.
    platform::CurrentSeams().msgBox = [&](const QString& text, int style, const QString&) {
        asked << text;
        if (asked.size() == 2) {
            // Unlike the upgrade question, the retry box carries no default-button flag.
            EXPECT_EQ(style, platform::vbYesNo + platform::vbQuestion);
        }
        if (asked.size() == 3) db->Exec("USE information_schema");  // the other client leaves
        return int(platform::vbYes);
    };
    EXPECT_TRUE(ChkDBpatch());
    ASSERT_EQ(asked.size(), 3);
    const QString retry =
        U("다른 접속자가 있거나, 이전 프로세스가 아직 살아있기 때문에\r\n"
          "DB업데이트를 진행할 수 없습니다.\r\n\r\n"
          "다른 유저의 접속을 끊고 이 컴퓨터 혼자서 접속하셔야 합니다.\r\n"
          " * 현재 접속자(프로세스) 수 : 2\r\n\r\n다시 한번 시도하시겠습니까?");
    EXPECT_EQ(asked[1], retry);
    EXPECT_EQ(asked[2], retry);
    EXPECT_EQ(Ver(), "1");
    EXPECT_EQ(Opt(kLockReason), "0");
}

TEST_F(ChkDBpatchTest, OtherConnectionsAndNoLeaveEverythingAsItWas) {
    SetVersion("-1");
    db->Exec("USE " + db->name());
    // Yes to the upgrade, Yes to the first retry, No to the second: the check gives up without
    // touching the version or writing options.
    seams.msgAnswers << platform::vbYes << platform::vbYes << platform::vbNo;
    EXPECT_FALSE(ChkDBpatch());
    EXPECT_EQ(seams.shown.size(), 3);
    EXPECT_EQ(Ver(), "-1");
    EXPECT_EQ(GetSQLValue("SELECT COUNT(*) FROM options"), "0");
}

TEST_F(ChkDBpatchTest, UpgradedMeanwhileByAnotherClient) {
    SetVersion("-1");
    // Each box answer first stores version 1, so after Yes ChkDBpatch finds nothing left to
    // upgrade and returns true without taking the lock.
    platform::CurrentSeams().msgBox = [&](const QString&, int, const QString&) {
        SetVersion("1");
        return int(platform::vbYes);
    };
    EXPECT_TRUE(ChkDBpatch());
    EXPECT_EQ(GetSQLValue("SELECT COUNT(*) FROM options"), "0");  // no lock taken
}

TEST_F(ChkDBpatchTest, SystemLockRows) {
    // Each call writes the reason row and takes the time from seams.clock, so changing the clock
    // changes the stored time; reason 0 marks the lock as released.
    EXPECT_TRUE(SystemLock(1));
    EXPECT_EQ(Opt(kLockReason), "1");
    EXPECT_EQ(Opt(kLockTime), "2026-12-14 10:30:00");
    seams.clock = QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5));
    EXPECT_TRUE(SystemLock(7));
    EXPECT_EQ(Opt(kLockReason), "7");
    EXPECT_EQ(Opt(kLockTime), "2027-01-02 03:04:05");
    EXPECT_TRUE(SystemLock(0));
    EXPECT_EQ(Opt(kLockReason), "0");
    EXPECT_EQ(Opt(kLockHolder), GetMyComputerName());
    EXPECT_EQ(Opt(kLockTime), "2027-01-02 03:04:05");
    // Locking and releasing never show a box.
    EXPECT_TRUE(seams.shown.isEmpty());
}
