#include <gtest/gtest.h>
#include <mysql.h>

#include <QTest>

#include "core/InstallSettings.h"
#include "core/Session.h"
#include "core/cuMySQL.h"
#include "core/muString.h"
#include "support/DbTestFixture.h"

using namespace core;

namespace {

bool ConnectionExists(testsupport::TestDatabase& db, int id) {
    return db.Value("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " +
                    QString::number(id)) != "0";
}

// Kills the connection of `c` from another one and waits until the server has
// ended it and the close has reached `c`'s end (both happen after the KILL
// returns); false when that never happened.
[[nodiscard]] bool KillFromOutside(testsupport::TestDatabase& db, cuMySQL* c) {
    const int id = c->thread_id();
    db.Exec("KILL " + QString::number(id));
    return QTest::qWaitFor([&] { return !ConnectionExists(db, id) && c->ServerClosed(); }, 20000);
}

}  // namespace

using DbConnection = DbTest;

TEST_F(DbConnection, LostConnectionIsReestablishedOnceAndTheStatementRepeated) {
    cuMySQL* c = DBConn(0);
    const int lost = c->thread_id();
    ASSERT_TRUE(KillFromOutside(*db, c));
    EXPECT_EQ(ExecSQL("INSERT INTO customer (code) VALUES ('000001')"), 1);
    EXPECT_TRUE(seams.shown.isEmpty());
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM customer"), "1");  // sent again exactly once
    EXPECT_NE(DBConn(0)->thread_id(), lost);
    EXPECT_FALSE(ConnectionExists(*db, lost));

    // Queries reconnect the same way; the new connection keeps the database and euckr.
    ASSERT_TRUE(KillFromOutside(*db, DBConn(0)));
    EXPECT_EQ(GetSQLValue(U("SELECT CONCAT(DATABASE(), '똠')")), db->name() + U("똠"));
    EXPECT_TRUE(seams.shown.isEmpty());
}

TEST_F(DbConnection, FailedReconnectShowsTheConnectBoxAndTheStatementFails) {
    cuMySQL* c = DBConn(0);
    ASSERT_EQ(ExecSQL("INSERT INTO customer (code) VALUES ('000001')"), 1);
    c->setPort(1);  // nothing listens there: the reconnect is refused
    ASSERT_TRUE(KillFromOutside(*db, c));
    seams.AcceptBoxes(1);  // the refused reconnect
    EXPECT_EQ(ExecSQL("UPDATE customer SET bigo = 'x'"), -1);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().startsWith("Error 2002 ")) << seams.lastMsg().toStdString();
    // A refused TCP connection gets the network hint.
    EXPECT_TRUE(seams.lastMsg().endsWith(
        U("데이터베이스 서버에 접속할 수 없습니다.\r\n\r\n인터넷이 연결되어 있는지 확인 해 "
          "주세요.\r\n\r\n인터넷이 연결되어 있다면 방화벽이나 각종 스파이웨어 차단 프로그램이 "
          "가동중인지 확인해 주세요.\r\n관련 프로그램이 데이터베이스 접속을 방해하는 경우 일 수도 "
          "있습니다.")))
        << seams.lastMsg().toStdString();
    EXPECT_TRUE(seams.lastMsg().contains("[127.0.0.1:1]"));
    RecordsetPtr rs;
    c->setPort(db->server().port);
    EXPECT_EQ(OpenRS(rs, "SELECT code FROM customer"), 1);  // the next statement connects again
    CloseRS(rs);
}

TEST_F(DbConnection, SecondHostReadsOnSlotOne) {
    EXPECT_EQ(ReadConnIdx(), 0);
    EXPECT_EQ(DBConn(1), nullptr);
    DBClose();
    ASSERT_TRUE(Connect(false, db->server().host));  // the same host: one connection
    EXPECT_EQ(ReadConnIdx(), 0);
    EXPECT_EQ(DBConn(1), nullptr);
    DBClose();
    EXPECT_EQ(DBConn(0), nullptr);

    // "127.1" is another host text for the same server.
    ASSERT_EQ(db->server().host, "127.0.0.1");
    ASSERT_TRUE(Connect(false, "127.1")) << seams.lastMsg().toStdString();
    EXPECT_EQ(ReadConnIdx(), 1);
    ASSERT_NE(DBConn(1), nullptr);
    const QString readId = QString::number(DBConn(1)->thread_id());
    EXPECT_EQ(GetSQLValue("SELECT CONNECTION_ID()"), readId);
    ASSERT_EQ(ExecSQL("INSERT INTO customer (code) VALUES ('000001')"), 1);
    EXPECT_EQ(GetRecCount("customer"), 1);
}

TEST_F(DbConnection, FailedConnectShowsItsBoxWithTheHints) {
    DBClose();
    gSession().gAppName = "Salvenor";
    qputenv("MYSQL_TCP_PORT", "1");
    seams.AcceptBoxes(1);  // the connection failure
    EXPECT_FALSE(Connect(false));
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().startsWith("Error 2002 "));
    EXPECT_TRUE(seams.lastMsg().contains(U("\r\n\r\n데이터베이스 서버에 접속할 수 없습니다.")));
    EXPECT_EQ(seams.shown[0].style, platform::vbOKOnly);
    EXPECT_EQ(seams.shown[0].title, "Salvenor");

    cuMySQL c;  // NoErrMsg: no box
    EXPECT_FALSE(c.real_connect(db->server().host, "u", "p", "d", 3306, "", 0, true));
    EXPECT_EQ(c.err_no(), 2002);
    EXPECT_EQ(seams.shown.size(), 1);
}

TEST_F(DbConnection, PortComesFromTheEnvironmentElseTheInstallationSetting) {
    DBClose();
    gSession().gAppName = "Salvenor";
    const QString port = QString::number(db->server().port);
    // Started directly, without the variable: the installation's setting holds the port.
    qunsetenv("MYSQL_TCP_PORT");
    ASSERT_TRUE(SaveInstallSetting("DBPort", port));
    EXPECT_EQ(DBPort(), int(db->server().port));
    EXPECT_TRUE(Connect(false));
    EXPECT_EQ(GetRecCount("customer"), 0);
    DBClose();
    // The variable still wins, and the failure box names the address it tried.
    qputenv("MYSQL_TCP_PORT", "1");
    seams.msgAnswers << platform::vbOK;
    EXPECT_FALSE(Connect(false));
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().contains("[" + db->server().host + ":1]"));
    // Neither: the server's usual port; a setting that is no port counts as none.
    qunsetenv("MYSQL_TCP_PORT");
    for (const char* bad : {"", "0", "70000", "x"}) {
        ASSERT_TRUE(SaveInstallSetting("DBPort", bad));
        EXPECT_EQ(DBPort(), 3306) << bad;
    }
    qputenv("MYSQL_TCP_PORT", port.toLatin1());
}

TEST_F(DbConnection, MembersNothingElseCalls) {
    cuMySQL* c = DBConn(0);
    EXPECT_FALSE(c->get_client_info().isEmpty());
    EXPECT_FALSE(c->get_server_info().toString().isEmpty());
    EXPECT_FALSE(c->get_host_info().isEmpty());
    EXPECT_EQ(c->get_proto_info(), "10");
    EXPECT_FALSE(c->stat().isEmpty());
    EXPECT_NO_THROW(c->ping());
    EXPECT_EQ(c->escape_string("keep", "a'b\\c", 5), "a\\'b\\\\c");
    RecordsetPtr rs = c->list_processes();
    ASSERT_NE(rs, nullptr);
    for (const char* name : {"Id", "User", "Host", "db", "Command", "Time", "State", "Info"})
        EXPECT_GE(rs->FieldIndex(name), 0) << name;
    rs = c->list_tables("cust%");
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_THROW(c->select_db("nosuchdb"), MySqlError);
    EXPECT_EQ(c->db(), "nosuchdb");
    c->select_db(db->name());
    EXPECT_THROW(c->real_query("SELEC 1", 7), MySqlError);
    rs = c->real_query("SELECT 1 AS one, 2", 15);
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->FieldCount(), 1);
    EXPECT_TRUE(seams.shown.isEmpty());
}

// The test server runs without strict mode, as a shop's server may. Every connection
// the program opens sets it, keeping the rest of the server's mode, so a text too long
// for its column is refused with the server's error, never stored cut: the first
// connection, one made anew after a loss, and the read slot of a second host.
TEST_F(DbConnection, EveryConnectionRunsInStrictModeOnAServerWithoutIt) {
    const QStringList server = db->Value("SELECT @@GLOBAL.sql_mode").split(',');
    ASSERT_FALSE(server.contains("STRICT_TRANS_TABLES"));
    ASSERT_FALSE(server.contains("STRICT_ALL_TABLES"));
    const QString tooLong(7, u'1');  // customer.code holds 6
    auto check = [&](const char* connection, int slot) {
        SCOPED_TRACE(connection);
        const QStringList mode =
            DBConn(slot)->query("SELECT @@SESSION.sql_mode")->Value(0).split(',');
        for (const QString& m : server + QStringList{"STRICT_TRANS_TABLES", "STRICT_ALL_TABLES"})
            EXPECT_TRUE(mode.contains(m)) << m.toStdString();
        seams.shown.clear();
        seams.AcceptBoxes(1);
        EXPECT_EQ(DBConn(slot)->query("INSERT INTO customer (code) VALUES ('" + tooLong + "')"),
                  nullptr);
        EXPECT_TRUE(DBConn(slot)->LastFailed());
        ASSERT_EQ(seams.shown.size(), 1);
        EXPECT_TRUE(seams.lastMsg().startsWith("Error 1406 (Data too long for column 'code'"))
            << seams.lastMsg().toStdString();
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM customer"), "0");
    };
    check("first connection", 0);
    ASSERT_TRUE(KillFromOutside(*db, DBConn(0)));
    check("connected anew", 0);
    DBClose();
    ASSERT_TRUE(Connect(false, "127.1")) << seams.lastMsg().toStdString();
    ASSERT_EQ(ReadConnIdx(), 1);
    check("write slot with a second host", 0);
    check("read slot of the second host", 1);
}

// A list of the server that cannot be read is reported once, with the client
// library's own failure, and counts nothing.
TEST_F(DbConnection, ConnectionCountNamesTheFailureOfTheList) {
    ASSERT_TRUE(KillFromOutside(*db, DBConn(0)));
    seams.AcceptBoxes(1);
    EXPECT_EQ(GetCntProcess(db->server().user, db->name()), 0);
    ASSERT_EQ(seams.shown.size(), 1);
    const QString box = seams.lastMsg();
    const int number = DBConn(0)->LastErrNo();
    EXPECT_TRUE(number == 2013 || number == 2006) << number;
    EXPECT_TRUE(
        box.startsWith(QString("Error %1 (%2) ").arg(number).arg(DBConn(0)->LastErrDescription())))
        << box.toStdString();
    EXPECT_TRUE(box.endsWith(") in procedure GetCntProcess of Module modMySQL_Func"))
        << box.toStdString();
}
