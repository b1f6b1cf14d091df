#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/Codecs.h"
#include "core/Session.h"
#include "core/cuMySQL.h"
#include "platform/Places.h"
#include "support/DbTestFixture.h"
#include "support/TinyDisk.h"

using namespace core;

namespace {

QString LogPath(const QString& yymmdd) {
    return platform::ProgramFolder() + "/SQLLog_" + yymmdd + ".dat";
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

class DbSqlLog : public DbTest {
  protected:
    void SetUp() override {
        bSQLLog = true;
        seams.clock = QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59));
        for (const QString& f : QDir(platform::ProgramFolder()).entryList({"SQLLog_*"}))
            QDir(platform::ProgramFolder()).remove(f);
        DbTest::SetUp();
    }
};

}  // namespace

TEST_F(DbSqlLog, EveryExecutedStatementIsOneHexLine) {
    ASSERT_EQ(ExecSQL("INSERT INTO customer (code) VALUES ('000001')"), 1);
    EXPECT_EQ(ExecSQL("INSERT INTO customer (code) VALUES ('000001')", true),
              -1);  // failed: logged
    RecordsetPtr rs;
    OpenRS(rs, "SELECT * FROM customer");  // queries are not logged
    CloseRS(rs);
    GetSQLValue("SELECT 1");
    // A statement carrying a password is logged as its caller masks it.
    ASSERT_EQ(
        ExecSQL("UPDATE customer SET bigo = 'secret'", false, "UPDATE customer SET bigo = '***'"),
        1);

    const QByteArray bytes = ReadAll(LogPath("261214"));
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 4);  // three lines and the empty rest after the last LF
    EXPECT_TRUE(lines[3].isEmpty());
    const QStringList expected = {
        "261214235959\tINSERT INTO customer (code) VALUES ('000001');",
        "261214235959\tINSERT INTO customer (code) VALUES ('000001');",
        "261214235959\tUPDATE customer SET bigo = '***';",
    };
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(lines[i].endsWith('\r'));
        const QByteArray hex = lines[i].chopped(1);
        EXPECT_EQ(hex, EncodeHexText(expected[i]).toLatin1());
        EXPECT_EQ(DecodeHexText(QString::fromLatin1(hex)), expected[i]);
        for (char ch : hex) EXPECT_TRUE(isdigit(ch) || (ch >= 'A' && ch <= 'F'));
    }
    EXPECT_FALSE(bytes.contains(EncodeHexText("secret").toLatin1()));

    // A second after midnight the lines go to the new day's file.
    seams.clock = seams.clock.addSecs(1);
    ExecSQL("DELETE FROM customer");
    EXPECT_EQ(ReadAll(LogPath("261215")),
              EncodeHexText("261215000000\tDELETE FROM customer;").toLatin1() + "\r\n");
}

TEST_F(DbSqlLog, ShutDownKeepsOnlyTodaysAndYesterdaysLogs) {
    for (const char* name : {"SQLLog_261214.dat", "SQLLog_261213.dat", "SQLLog_261212.dat",
                             "SQLLog_251214.dat", "SQLLog_x.txt", "other.dat"})
        Touch(platform::ProgramFolder() + "/" + name);
    DBClose();
    QStringList left = QDir(platform::ProgramFolder()).entryList({"*.dat", "*.txt"}, QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{"SQLLog_261213.dat", "SQLLog_261214.dat", "other.dat"}));
}

TEST_F(DbSqlLog, WithLoggingOffNothingIsWrittenOrDeleted) {
    DBClose();
    ASSERT_TRUE(Connect(false));
    Touch(LogPath("200101"));
    ASSERT_EQ(ExecSQL("INSERT INTO customer (code) VALUES ('000001')"), 1);
    EXPECT_FALSE(QFile::exists(LogPath("261214")));
    DBClose();
    EXPECT_TRUE(QFile::exists(LogPath("200101")));
}

// A transaction the program ends by the client library's rollback shows its
// end in the log, as one it ends by a statement does; with nothing open,
// nothing is sent and nothing logged.
TEST_F(DbSqlLog, ARollbackIsLoggedWhenItIsSent) {
    ASSERT_EQ(ExecSQL("START TRANSACTION"), 0);
    ASSERT_EQ(ExecSQL("INSERT INTO customer (code) VALUES ('000001')"), 1);
    RollbackQuietly();
    RollbackQuietly();
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM customer"), "0");
    EXPECT_EQ(ReadAll(LogPath("261214")),
              EncodeHexText("261214235959\tSTART TRANSACTION;").toLatin1() + "\r\n" +
                  EncodeHexText("261214235959\tINSERT INTO customer (code) VALUES ('000001');")
                      .toLatin1() +
                  "\r\n" + EncodeHexText("261214235959\tROLLBACK;").toLatin1() + "\r\n");
}

// A look on the write connection, which judges what a write did, is no part
// of the log; a transaction's locking read is, as the transaction's other
// statements are.
TEST_F(DbSqlLog, ALookOnTheWriteConnectionIsNotLogged) {
    DBClose();
    ASSERT_TRUE(Connect(true, "127.1"));
    ASSERT_EQ(ReadConnIdx(), 1);
    RecordsetPtr rs;
    ASSERT_EQ(OpenRSOnWriteConn(rs, "SELECT CONNECTION_ID()"), 1);
    EXPECT_EQ(rs->Value(0).toULongLong(), static_cast<qulonglong>(DBConn(0)->thread_id()));
    CloseRS(rs);
    seams.AcceptBoxes(1);  // the refused statement's
    EXPECT_EQ(OpenRSOnWriteConn(rs, "SELECT nosuch FROM customer"), -1);
    EXPECT_EQ(rs, nullptr);
    EXPECT_FALSE(QFile::exists(LogPath("261214")));
    ASSERT_EQ(OpenRSForWrite(rs, "SELECT code FROM customer FOR UPDATE"), 0);
    CloseRS(rs);
    EXPECT_EQ(
        ReadAll(LogPath("261214")),
        EncodeHexText("261214235959\tSELECT code FROM customer FOR UPDATE;").toLatin1() + "\r\n");
}

TEST_F(DbSqlLog, AnUnwritableLogDoesNotFailTheStatement) {
    // A folder in the log file's place cannot be opened for writing, even by root.
    ASSERT_TRUE(QDir().mkpath(LogPath("261214")));
    seams.AcceptBoxes(1);  // the log's failure, once
    EXPECT_EQ(ExecSQL("INSERT INTO customer (code) VALUES ('000001'), ('000002')"), 2);
    EXPECT_EQ(ExecSQL("DELETE FROM customer"), 2);
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM customer"), "0");
    ASSERT_EQ(seams.shown.size(), 1);  // shown once, not at every statement
    EXPECT_TRUE(seams.lastMsg().startsWith("Error 75 (")) << seams.lastMsg().toStdString();
    EXPECT_TRUE(seams.lastMsg().endsWith(") in procedure ExecSQL of Module modMySQL_Func"));
    QDir().rmdir(LogPath("261214"));
}

// The log fails while a holder of the layer's boxes lives (a caller with a
// transaction open, whose locks no box may keep while the user reads it): its
// box is kept as a failed statement's is, with its number, and shown only
// when the holder goes without taking it. Once a line is written again, the
// log's next failure is told again.
TEST_F(DbSqlLog, AnUnwritableLogsBoxIsHeldWhileAHolderLives) {
    const QString path = LogPath("261214");
    ASSERT_TRUE(QDir().mkpath(path));
    {
        HeldDbBoxes held;
        EXPECT_EQ(ExecSQL("INSERT INTO customer (code) VALUES ('000001')"), 1);
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        const QList<HeldDbBoxes::Box> boxes = held.Take();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].number, 75);
        EXPECT_TRUE(boxes[0].description.contains(QDir::toNativeSeparators(path)))
            << boxes[0].description.toStdString();
        EXPECT_TRUE(boxes[0].text.startsWith("Error 75 (")) << boxes[0].text.toStdString();
    }
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();  // taken

    ASSERT_TRUE(QDir().rmdir(path));
    EXPECT_EQ(ExecSQL("DELETE FROM customer"), 1);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    {
        HeldDbBoxes held;
        EXPECT_EQ(ExecSQL("INSERT INTO customer (code) VALUES ('000002')"), 1);
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        seams.AcceptBoxes(1);  // when the holder goes
    }
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().startsWith("Error 75 (")) << seams.lastMsg().toStdString();
    EXPECT_TRUE(seams.lastMsg().contains(QDir::toNativeSeparators(path)));
    EXPECT_EQ(db->Value("SELECT code FROM customer"), "000002");
    QDir().rmdir(path);
}

TEST_F(DbSqlLog, FullDiskNeverLeavesHalfALine) {
    testsupport::TinyDisk disk(platform::ProgramFolder(), 64);
    ASSERT_TRUE(disk.ok()) << disk.why().toStdString();
    const QString path = LogPath("261214");
    // The log ends a few bytes short of its last page: the next line can start but not end.
    const QByteArray before = QByteArray(4096 - 12, 'A') + "\r\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(before), before.size());
    }
    ASSERT_TRUE(disk.Fill());

    seams.AcceptBoxes(1);  // the log's failure, once
    EXPECT_EQ(ExecSQL("INSERT INTO customer (code) VALUES ('000001')"), 1);
    EXPECT_EQ(ExecSQL("INSERT INTO customer (code) VALUES ('000002')"), 1);
    EXPECT_EQ(ReadAll(path), before);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().startsWith("Error 75 (")) << seams.lastMsg().toStdString();
    EXPECT_TRUE(seams.lastMsg().contains(path));

    disk.Free();
    EXPECT_EQ(ExecSQL("DELETE FROM customer"), 2);
    EXPECT_EQ(ReadAll(path),
              before + EncodeHexText("261214235959\tDELETE FROM customer;").toLatin1() + "\r\n");
    EXPECT_EQ(seams.shown.size(), 1);
}

TEST(SqlLogMask, EveryPasswordWrittenIsMasked) {
    struct Case {
        const char* sql;
        const char* logged;
    } cases[] = {
        {"UPDATE local_user SET name = 'Kim',loginid = 'KIM',loginpwd = 'S1',telno = '02' WHERE "
         "code = '01'",
         "UPDATE local_user SET name = 'Kim',loginid = 'KIM',loginpwd = '****',telno = '02' WHERE "
         "code = '01'"},
        {"INSERT INTO local_user (code, loginid, name, loginpwd, telno, hpno, bigo, hidden) VALUES "
         "( '01','KIM','Kim','S1','','','it''s', 0 )",
         "INSERT INTO local_user (code, loginid, name, loginpwd, telno, hpno, bigo, hidden) VALUES "
         "( '01','KIM','Kim','****','','','it''s', 0 )"},
        {"INSERT INTO local_user (loginpwd, code) VALUES ('a\\'b', '1'), (CONCAT('x','y'), '2')",
         "INSERT INTO local_user (loginpwd, code) VALUES ('****', '1'), (CONCAT('****','****'), "
         "'2')"},
        {"UPDATE local_user u SET u.`LoginPwd`='S1' WHERE loginid='KIM' AND loginpwd = 'OLD'",
         "UPDATE local_user u SET u.`LoginPwd`='****' WHERE loginid='KIM' AND loginpwd = '****'"},
        {"INSERT INTO local_user VALUES ('01','KIM','Kim','S1','','','',0)",
         "INSERT INTO local_user VALUES ('****','****','****','****','****','****','****',0)"},
        {"UPDATE local_user SET name = 'Kim' WHERE code = '01'",
         "UPDATE local_user SET name = 'Kim' WHERE code = '01'"},
        {"INSERT INTO customer (code, bigo) VALUES ('1', 'loginpwd')",
         "INSERT INTO customer (code, bigo) VALUES ('1', 'loginpwd')"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskPasswords(QString::fromLatin1(c.sql)).toStdString(), c.logged);
}

TEST_F(DbSqlLog, LogIsPrivateAndKeepsNoPassword) {
    const QString path = LogPath("261214");
    {
        QFile old(path);  // a log made readable by everyone before
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    }
    ASSERT_EQ(ExecSQL("INSERT INTO local_user (code, loginid, name, loginpwd, telno, hpno, bigo, "
                      "hidden) VALUES ( '01','KIM','Kim','SECRET1','','','', 0 )"),
              1);
    ASSERT_EQ(ExecSQL("UPDATE local_user SET name = 'Kim',loginpwd = 'SECRET2' WHERE code = '01'"),
              1);
    EXPECT_EQ(QFile(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    QString text;
    for (const QByteArray& line : ReadAll(path).split('\n'))
        if (!line.trimmed().isEmpty()) text += DecodeHexText(QString::fromLatin1(line.trimmed()));
    EXPECT_FALSE(text.contains("SECRET")) << text.toStdString();
    EXPECT_EQ(text.count("'****'"), 2);
    EXPECT_EQ(db->Value("SELECT loginpwd FROM local_user"), "SECRET2");  // stored as given

    QFile::remove(path);
    ExecSQL("DELETE FROM customer");
    EXPECT_EQ(QFile(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
}
