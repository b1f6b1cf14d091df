// The database layer under network and server faults, through a loopback proxy
// that drops replies, cuts connections, freezes and refuses.
#include <gtest/gtest.h>
#include <mysql.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>

#include "core/InstallSettings.h"
#include "core/Session.h"
#include "core/cuMySQL.h"
#include "core/muString.h"
#include "support/DbTestFixture.h"
#include "support/FaultProxy.h"
#include "support/OwnDbServer.h"

using namespace core;
using testsupport::FaultProxy;

namespace {

const QString kMaybeApplied = U("이미 반영되었을 수도");
const QString kHint = U("인터넷이 연결되어 있는지 확인 해 주세요.");

// The query helpers connected through a proxy in front of the test server.
class DbFault : public DbTest {
  protected:
    void SetUp() override {
        REQUIRE_TEST_DB();
        QFile::remove(InstallSettingsFile());
        db = std::make_unique<testsupport::TestDatabase>();
        ASSERT_TRUE(db->ok());
        db->Exec(
            "CREATE TABLE f (k INT NOT NULL); CREATE TABLE c (n INT NOT NULL);"
            "INSERT INTO c VALUES (0)");
        proxy = std::make_unique<FaultProxy>(db->server().host, db->server().port);
        qputenv("MYSQL_TCP_PORT", QByteArray::number(proxy->port()));
        ASSERT_TRUE(Connect(false));
    }
    void TearDown() override {
        DbTest::TearDown();
        proxy.reset();
        QFile::remove(InstallSettingsFile());
    }
    int Rows(const QString& where) {
        return db->Value("SELECT COUNT(*) FROM f WHERE " + where).toInt();
    }
    // A box is expected: answer it.
    void ExpectBoxes(int n) {
        for (int i = 0; i < n; ++i) seams.msgAnswers.enqueue(platform::vbOK);
    }
    std::unique_ptr<FaultProxy> proxy;
};

bool Alive(testsupport::TestDatabase& db, unsigned long id) {
    return db.Value("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " +
                    QString::number(id)) != "0";
}

}  // namespace

TEST(DbRule, ReadsAreToldFromWrites) {
    for (const char* read :
         {"SELECT 1", "  select code FROM customer", "(SELECT 1) UNION (SELECT 2)",
          "/* c */ SELECT 1", "SHOW TABLES", "show tables", "Desc customer",
          "SELECT lock_flag FROM t", "SELECT MAX(code) FROM customer"})
        EXPECT_TRUE(cuMySQL::IsReadStatement(QString::fromLatin1(read))) << read;
    for (const char* write :
         {"INSERT INTO t VALUES (1)", "UPDATE c SET n=n+1", "DELETE FROM t", "REPLACE t SET a=1",
          "SELECT * FROM t FOR UPDATE", "SELECT 1 INTO @x", "SELECT GET_LOCK('a', 1)",
          "SELECT NEXTVAL(s)", "CALL p()", "DO 1", "WITH x AS (SELECT 1) SELECT * FROM x", "",
          "SET @a = 1", "select * from t lock in share mode"})
        EXPECT_FALSE(cuMySQL::IsReadStatement(QString::fromLatin1(write))) << write;
}

TEST_F(DbFault, WriteWhoseReplyIsLostIsStoredOnceAndReported) {
    ExpectBoxes(2);
    proxy->DropNextReply();
    EXPECT_EQ(ExecSQL("INSERT INTO f VALUES (1)"), -1);
    EXPECT_EQ(GetDBErrNo(), 2013);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().startsWith("Error 2013 (")) << seams.lastMsg().toStdString();
    EXPECT_TRUE(seams.lastMsg().contains(kMaybeApplied));
    EXPECT_EQ(proxy->droppedReplies(), 1);
    EXPECT_EQ(Rows("k = 1"), 1);  // applied once, not repeated

    // The next statement runs on a fresh connection, silently.
    EXPECT_EQ(ExecSQL("INSERT INTO f VALUES (2)"), 1);
    EXPECT_EQ(GetDBErrNo(), 0);
    EXPECT_EQ(Rows("k = 2"), 1);

    proxy->DropNextReply();
    EXPECT_EQ(ExecSQL("UPDATE c SET n = n + 1"), -1);
    EXPECT_EQ(GetDBErrNo(), 2013);
    EXPECT_EQ(db->Value("SELECT n FROM c"), "1");  // counted once
    EXPECT_EQ(seams.shown.size(), 2);

    // A read whose reply is lost is simply asked again.
    EXPECT_EQ(GetSQLValue("SELECT 1"), "1");  // connected anew
    proxy->DropNextReply();
    EXPECT_EQ(GetSQLValue("SELECT COUNT(*) FROM f"), "2");
    EXPECT_EQ(proxy->droppedReplies(), 3);
    EXPECT_EQ(seams.shown.size(), 2);
}

TEST_F(DbFault, ConnectionLostBetweenStatementsRecoversSilently) {
    const unsigned long first = static_cast<unsigned long>(DBConn(0)->thread_id());
    ASSERT_EQ(proxy->CutAll(), 1);  // a network cut or a server that closed it
    EXPECT_EQ(ExecSQL("INSERT INTO f VALUES (1)"), 1);
    EXPECT_EQ(Rows("k = 1"), 1);
    ASSERT_EQ(proxy->CutAll(), 1);
    EXPECT_EQ(GetSQLValue("SELECT COUNT(*) FROM f"), "1");

    // Killed on the server between statements (an idle timeout does the same):
    // once the close has reached this end, the write goes to a new connection.
    // (A write that crosses the close on the wire cannot know whether it was
    // applied; that is the lost-reply case above.)
    db->Exec("KILL " + QString::number(DBConn(0)->thread_id()));
    ASSERT_TRUE(QTest::qWaitFor([] { return DBConn(0)->ServerClosed(); }, 20000));
    EXPECT_EQ(ExecSQL("UPDATE c SET n = n + 1"), 1);
    EXPECT_EQ(db->Value("SELECT n FROM c"), "1");
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    EXPECT_NE(static_cast<unsigned long>(DBConn(0)->thread_id()), first);
}

TEST_F(DbFault, WriteAfterIdleChecksTheConnectionFirst) {
    // A link that dropped the connection without telling us (a router's idle
    // timeout): the socket looks fine until something is sent.
    // Read with the timeouts when the connection is made.
    SaveInstallSetting(install::kDBPingAfterIdle, "1");
    DBClose();
    ASSERT_TRUE(Connect(false));
    ASSERT_EQ(proxy->Sever(), 1);
    EXPECT_EQ(GetSQLValue("SELECT COUNT(*) FROM f"), "0");  // reads just ask again
    QThread::msleep(1100);
    ASSERT_EQ(proxy->Sever(), 1);
    EXPECT_EQ(ExecSQL("INSERT INTO f VALUES (1)"), 1);  // the ping found it, nothing was lost
    EXPECT_EQ(Rows("k = 1"), 1);
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();

    // Within the idle time nothing is checked: a write sent into the dead link is
    // reported, never repeated.
    SaveInstallSetting(install::kDBPingAfterIdle, "60");
    DBClose();
    ASSERT_TRUE(Connect(false));
    ExpectBoxes(1);
    ASSERT_EQ(proxy->Sever(), 1);
    EXPECT_EQ(ExecSQL("INSERT INTO f VALUES (2)"), -1);
    EXPECT_TRUE(seams.lastMsg().contains(kMaybeApplied));
    EXPECT_EQ(Rows("k = 2"), 0);
}

TEST_F(DbFault, LostTransactionIsNeverContinuedSilently) {
    ExpectBoxes(2);
    ASSERT_EQ(ExecSQL("START TRANSACTION"), 0);
    ASSERT_EQ(ExecSQL("INSERT INTO f VALUES (1)"), 1);
    proxy->CutAll();
    EXPECT_EQ(ExecSQL("INSERT INTO f VALUES (2)"), -1);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().contains(U("취소되었습니다")));
    EXPECT_NE(GetDBErrNo(), 0);
    EXPECT_EQ(Rows("1"), 0);  // the server rolled the first row back; the second never ran
    // The caller starts again on a new connection.
    EXPECT_EQ(ExecSQL("ROLLBACK"), 0);
    EXPECT_EQ(ExecSQL("INSERT INTO f VALUES (3)"), 1);
    EXPECT_EQ(Rows("1"), 1);
}

// A commit whose reply was lost may have been done (the transaction went with
// the connection either way): the box says so, not that the work was
// cancelled, and the caller can look.
TEST_F(DbFault, ACommitWhoseReplyIsLostMayHaveBeenDone) {
    ExpectBoxes(1);
    ASSERT_EQ(ExecSQL("START TRANSACTION"), 0);
    ASSERT_EQ(ExecSQL("INSERT INTO f VALUES (1)"), 1);
    proxy->DropReplyTo("COMMIT");
    EXPECT_EQ(ExecSQL("COMMIT"), -1);
    EXPECT_TRUE(cuMySQL::OutcomeUnknown(GetDBErrNo())) << GetDBErrNo();
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().contains(kMaybeApplied)) << seams.lastMsg().toStdString();
    EXPECT_FALSE(seams.lastMsg().contains(U("취소되었습니다")));
    EXPECT_EQ(Rows("k = 1"), 1);  // it was done
}

// While a holder lives, the layer's boxes are kept, not shown: a failed
// statement's, a lost reply's (with the layer's words on the outcome apart, for
// a caller that knows better), and a failed reconnect's. What the holder was
// not asked for is shown when it goes.
TEST_F(DbFault, HeldBoxesAreKeptUntilTakenOrShownWhenTheHolderGoes) {
    {
        HeldDbBoxes held;
        ASSERT_EQ(ExecSQL("START TRANSACTION"), 0);
        EXPECT_EQ(ExecSQL("INSERT INTO nosuchtable VALUES (1)"), -1);
        proxy->DropReplyTo("INSERT INTO f");
        EXPECT_EQ(ExecSQL("INSERT INTO f VALUES (1)"), -1);
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        const QList<HeldDbBoxes::Box> boxes = held.Take();
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_EQ(boxes[0].number, 1146);
        EXPECT_TRUE(boxes[0].sentence.isEmpty());
        EXPECT_TRUE(boxes[0].text.startsWith("Error 1146 (")) << boxes[0].text.toStdString();
        EXPECT_TRUE(cuMySQL::OutcomeUnknown(boxes[1].number)) << boxes[1].number;
        EXPECT_TRUE(boxes[1].sentence.contains(U("취소되었습니다")));
        EXPECT_FALSE(boxes[1].description.contains(U("취소되었습니다")));
        EXPECT_TRUE(held.Take().isEmpty());
        // Not taken: shown when the holder goes.
        proxy->Refuse();
        EXPECT_EQ(ExecSQL("INSERT INTO f VALUES (2)"), -1);
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        ExpectBoxes(1);
    }
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().contains(kHint)) << seams.lastMsg().toStdString();
    proxy->Forward();
    // No holder: shown at once.
    ExpectBoxes(1);
    EXPECT_EQ(ExecSQL("INSERT INTO nosuchtable VALUES (1)"), -1);
    EXPECT_EQ(seams.shown.size(), 2);
}

TEST_F(DbFault, FrozenServerEndsEveryCallWithinItsTimeout) {
    SaveInstallSetting(install::kDBReadTimeout, "2");
    SaveInstallSetting(install::kDBWriteTimeout, "2");
    SaveInstallSetting(install::kDBConnectTimeout, "2");
    DBClose();
    ASSERT_TRUE(Connect(false));
    ExpectBoxes(3);
    QElapsedTimer t;

    proxy->Freeze();
    t.start();
    EXPECT_EQ(ExecSQL("INSERT INTO f VALUES (1)"), -1);
    const qint64 write = t.elapsed();
    EXPECT_EQ(GetDBErrNo(), 2013);
    EXPECT_TRUE(seams.lastMsg().contains(kMaybeApplied));

    // A read is asked again once: the new connection waits for a greeting that
    // never comes, so the call ends after the read and the connect timeouts.
    t.start();
    RecordsetPtr rs;
    EXPECT_EQ(OpenRS(rs, "SELECT COUNT(*) FROM f"), -1);
    const qint64 read = t.elapsed();

    // A peer that never greets: the connect gives up.
    DBClose();
    t.start();
    EXPECT_FALSE(Connect(false));
    const qint64 connect = t.elapsed();
    std::printf("frozen server: write %lld ms, read %lld ms, connect %lld ms\n",
                static_cast<long long>(write), static_cast<long long>(read),
                static_cast<long long>(connect));
    EXPECT_LT(write, 3500);
    EXPECT_LT(read, 6500);
    EXPECT_LT(connect, 3500);
    EXPECT_EQ(seams.shown.size(), 3);

    // The statement waited in the network and reaches the server when it thaws:
    // exactly why it was reported as perhaps applied, and never sent again.
    proxy->Forward();
    ASSERT_TRUE(Connect(false));
    EXPECT_EQ(ExecSQL("INSERT INTO f VALUES (2)"), 1);
    EXPECT_LE(Rows("k = 1"), 1);
}

TEST_F(DbFault, RefusedConnectionShowsTheHintAndTheAddress) {
    DBClose();
    proxy->Refuse();
    ExpectBoxes(2);
    EXPECT_FALSE(Connect(false));
    ASSERT_EQ(seams.shown.size(), 1);
    const QString msg = seams.lastMsg();
    EXPECT_TRUE(msg.startsWith("Error 2002 ")) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QString("[127.0.0.1:%1]").arg(proxy->port()))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(kHint));
    EXPECT_TRUE(msg.endsWith(U("일 수도 있습니다.")));

    // The local socket is no network matter: no hint.
    cuMySQL local;
    EXPECT_FALSE(local.real_connect("localhost", "u", "p", "d", 3306, "/nonexistent/s.sock"));
    EXPECT_EQ(local.err_no(), 2002);
    EXPECT_TRUE(seams.lastMsg().endsWith(U("접속할 수 없습니다.")))
        << seams.lastMsg().toStdString();
}

// Random cuts while a workstation writes: no row may be stored twice, and every
// write that reported success is stored. At least kInserts writes, and then on until
// enough cuts have happened, however fast the machine writes or slowly the cutting
// thread runs.
TEST_F(DbFault, RandomCutsNeverDoubleARow) {
    const int kInserts = 3000;
    const int kCuts = 50;
    // Only a stuck proxy reaches this.
    const int kMaxInserts = 1000000;
    std::atomic<bool> done{false};
    std::atomic<int> cuts{0};
    std::thread killer([&] {
        QRandomGenerator rnd(12);
        while (!done) {
            std::this_thread::sleep_for(std::chrono::microseconds(rnd.bounded(500, 12000)));
            cuts += proxy->CutAll();
        }
    });
    std::vector<int> result(1);
    for (int k = 1; (k <= kInserts || cuts.load() < kCuts) && k <= kMaxInserts; ++k) {
        // A cut write shows a box; keep answers ready for it.
        while (seams.msgAnswers.size() < 4) seams.msgAnswers.enqueue(platform::vbOK);
        result.push_back(ExecSQL(QString("INSERT INTO f VALUES (%1)").arg(k)));
    }
    done = true;
    killer.join();
    const int inserts = static_cast<int>(result.size()) - 1;
    ASSERT_GE(cuts.load(), kCuts) << "the proxy cut too little in " << inserts << " inserts";

    std::vector<int> stored(inserts + 1);
    for (const QStringList& r : db->Rows("SELECT k, COUNT(*) FROM f GROUP BY k"))
        stored[r[0].toInt()] = r[1].toInt();
    int doubled = 0, lostOk = 0, reported = 0, reportedStored = 0;
    for (int k = 1; k <= inserts; ++k) {
        if (stored[k] > 1) ++doubled;
        if (result[k] == -1) {
            ++reported;
            if (stored[k] == 1) ++reportedStored;
        } else if (stored[k] != 1) {
            ++lostOk;
        }
    }
    std::printf("%d inserts, %d cuts: %d doubled, %d reported (%d of them stored), %d lost\n",
                inserts, cuts.load(), doubled, reported, reportedStored, lostOk);
    EXPECT_EQ(doubled, 0);
    EXPECT_EQ(lostOk, 0);
    EXPECT_EQ(static_cast<int>(seams.shown.size()), reported);
}

// Our own lost connection, still running on the server, is ended by the reconnect.
TEST_F(DbFault, OwnLostConnectionIsEnded) {
    // Straight to the server: the process list shows our own end of the connection.
    qputenv("MYSQL_TCP_PORT", QByteArray::number(db->server().port));
    SaveInstallSetting(install::kDBReadTimeout, "1");
    DBClose();
    ASSERT_TRUE(Connect(false));
    const unsigned long lost = static_cast<unsigned long>(DBConn(0)->thread_id());
    ExpectBoxes(1);
    EXPECT_EQ(ExecSQL("DO SLEEP(4)"), -1);
    EXPECT_EQ(GetDBErrNo(), 2013);
    EXPECT_TRUE(Alive(*db, lost));
    EXPECT_EQ(ExecSQL("DO 1"), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Alive(*db, lost); }, 20000));
}

namespace {

MYSQL* RawConnect(unsigned port) {
    MYSQL* m = mysql_init(nullptr);
    if (!mysql_real_connect(m, "127.0.0.1", "root", "", nullptr, port, nullptr, 0)) {
        mysql_close(m);
        return nullptr;
    }
    return m;
}

// A connection of another workstation that the server (started again) gave
// the id `id`: connections are made until one gets it; nullptr when none did.
MYSQL* ConnectionOfId(unsigned port, unsigned long id) {
    for (unsigned long i = 0; i < id + 5; ++i) {
        MYSQL* m = RawConnect(port);
        if (!m) return nullptr;
        if (mysql_thread_id(m) == id) return m;
        mysql_close(m);
    }
    return nullptr;
}

}  // namespace

// After a restart the server hands out connection ids from 1 again; the id of our
// lost connection then names another workstation's, which must survive.
TEST(DbRestart, RestartNeverKillsAForeignConnection) {
    REQUIRE_TEST_DB();
    testsupport::ScriptedSeams seams;
    testsupport::OwnDbServer server;
    ASSERT_TRUE(server.Start()) << server.lastError.toStdString();
    MYSQL* admin = RawConnect(server.port);
    ASSERT_NE(admin, nullptr);
    ASSERT_EQ(mysql_query(admin, "CREATE DATABASE r"), 0);
    mysql_close(admin);
    // Some connections first, so that ours does not have the lowest id.
    for (int i = 0; i < 3; ++i) mysql_close(RawConnect(server.port));

    qputenv("MYSQL_TCP_PORT", QByteArray::number(server.port));
    ASSERT_TRUE(DBInit("127.0.0.1", "root", "", "r"));
    ASSERT_EQ(ExecSQL("CREATE TABLE f (k INT)"), 0);
    const unsigned long oldId = static_cast<unsigned long>(DBConn(0)->thread_id());

    ASSERT_TRUE(server.Stop()) << server.lastError.toStdString();
    ASSERT_TRUE(server.Start()) << server.lastError.toStdString();
    MYSQL* foreign = ConnectionOfId(server.port, oldId);
    ASSERT_NE(foreign, nullptr) << "no connection took the old id " << oldId;

    EXPECT_EQ(ExecSQL("INSERT INTO f VALUES (1)"), 1);  // silently on a new connection
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    // A kill shuts the victim's socket down before the server answers it, so
    // had the reconnect killed this connection, its next statement would fail.
    EXPECT_EQ(mysql_query(foreign, "SELECT 1"), 0)
        << "the other workstation's connection was killed: " << mysql_error(foreign);
    if (MYSQL_RES* r = mysql_store_result(foreign)) mysql_free_result(r);
    mysql_close(foreign);
    DBClose();
}

// A holder made while another holds (a caller of the whole-slip delete's kind
// inside another) holds while it lives; when it goes, the outer one holds
// again and takes what the inner one's owner left, each box whole: no box
// comes up while the outer owner's transaction may still be open.
TEST_F(DbFault, ANestedHolderLeavesTheOuterOneHolding) {
    {
        HeldDbBoxes outer;
        {
            HeldDbBoxes inner;
            EXPECT_EQ(ExecSQL("INSERT INTO nosuchtable VALUES (1)"), -1);
            EXPECT_EQ(inner.Take().size(), 1);
            EXPECT_EQ(ExecSQL("INSERT INTO othertable VALUES (2)"), -1);
        }
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(ExecSQL("INSERT INTO thirdtable VALUES (3)"), -1);
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        const QList<HeldDbBoxes::Box> boxes = outer.Take();
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_EQ(boxes[0].number, 1146);
        EXPECT_TRUE(boxes[0].description.contains("othertable")) << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[0].text.startsWith("Error 1146 (")) << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[1].description.contains("thirdtable")) << boxes[1].text.toStdString();
        // Left to the outer holder's end.
        EXPECT_EQ(ExecSQL("INSERT INTO fourthtable VALUES (4)"), -1);
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        ExpectBoxes(1);
    }
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().contains("fourthtable")) << seams.lastMsg().toStdString();
    // No holder any more: shown at once.
    ExpectBoxes(1);
    EXPECT_EQ(ExecSQL("INSERT INTO nosuchtable VALUES (5)"), -1);
    EXPECT_EQ(seams.shown.size(), 2);
}

// A lost session whose statement still runs on the server is ended before
// the next statement is sent, whether the server sees this end's own address
// or, behind the proxy, the proxy's: it is told by what a proxy does not
// change, and the reconnect goes on only once it is gone.
TEST_F(DbFault, ALostSessionIsGoneBeforeTheNextStatementRunsBehindAProxyToo) {
    SaveInstallSetting(install::kDBReadTimeout, "1");
    enum Way { Straight, ThroughProxy, WithoutUserLock };
    for (Way way : {Straight, ThroughProxy, WithoutUserLock}) {
        const bool throughProxy = way != Straight;
        SCOPED_TRACE(way == Straight       ? "straight to the server"
                     : way == ThroughProxy ? "through the proxy"
                                           : "without the user lock (told by its id)");
        // The proxy turns the lock into a statement that answers NULL.
        if (way == WithoutUserLock) proxy->Rewrite("SELECT GET_LOCK(", "SELECT   NULLIF(");
        qputenv("MYSQL_TCP_PORT",
                QByteArray::number(throughProxy ? proxy->port() : db->server().port));
        DBClose();
        ASSERT_TRUE(Connect(false));
        const unsigned long lost = static_cast<unsigned long>(DBConn(0)->thread_id());
        ExpectBoxes(1);
        EXPECT_EQ(ExecSQL("DO SLEEP(30)"), -1);
        EXPECT_EQ(GetDBErrNo(), 2013);
        EXPECT_TRUE(Alive(*db, lost));
        EXPECT_EQ(ExecSQL("DO 1"), 0);
        EXPECT_FALSE(Alive(*db, lost));
        EXPECT_EQ(seams.shown.size(), 1);
        seams.shown.clear();
    }
}

// A transaction's connection is lost while the server keeps its session (a
// link that froze): that session, with its transaction and locks, is ended
// from a new connection on request, and the caller learns whether it was.
// Without a new connection it cannot be, and the caller is told so.
TEST_F(DbFault, ALostTransactionsSessionIsEndedOnRequestOrSaidNotToBe) {
    SaveInstallSetting(install::kDBReadTimeout, "1");
    DBClose();
    ASSERT_TRUE(Connect(false));
    HeldDbBoxes held;
    EXPECT_TRUE(EndLostSession());  // nothing was lost
    ASSERT_EQ(ExecSQL("START TRANSACTION"), 0);
    ASSERT_EQ(ExecSQL("INSERT INTO f VALUES (1)"), 1);
    const unsigned long lost = static_cast<unsigned long>(DBConn(0)->thread_id());
    proxy->FreezeOpen();
    EXPECT_EQ(ExecSQL("INSERT INTO f VALUES (2)"), -1);
    EXPECT_EQ(GetDBErrNo(), 2013);
    EXPECT_TRUE(Alive(*db, lost));
    proxy->Refuse();
    EXPECT_FALSE(EndLostSession());
    EXPECT_TRUE(Alive(*db, lost));
    proxy->Forward();
    EXPECT_TRUE(EndLostSession());
    EXPECT_FALSE(Alive(*db, lost));
    EXPECT_EQ(Rows("1"), 0);        // rolled back with the session
    EXPECT_TRUE(EndLostSession());  // nothing lost since
    // Held: the lost statement's box and the refused connect's.
    const QList<HeldDbBoxes::Box> boxes = held.Take();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].number, 2013);
    EXPECT_TRUE(boxes[1].text.contains(kHint)) << boxes[1].text.toStdString();
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
}

namespace {

// The program's sessions that hold a user lock, by the lock's name, as the
// server's lock table (its metadata_lock_info plugin) lists them.
QList<QStringList> UserLocksOf(testsupport::TestDatabase& db, unsigned long id) {
    if (db.Value("SELECT COUNT(*) FROM information_schema.PLUGINS WHERE PLUGIN_NAME = "
                 "'METADATA_LOCK_INFO'") == "0")
        db.Exec("INSTALL SONAME 'metadata_lock_info'");
    return db.Rows(
        "SELECT TABLE_SCHEMA FROM information_schema.METADATA_LOCK_INFO WHERE LOCK_TYPE = "
        "'User lock' AND THREAD_ID = " +
        QString::number(id));
}

}  // namespace

// Every session the program opens holds a user lock of its own, and the
// server names that session as its holder: that is what tells a lost session
// from every other after a reconnect, whatever address the server sees.
TEST_F(DbFault, EverySessionHoldsAUserLockTheServerNamesItAsHolderOf) {
    QStringList marks;
    for (const char* when : {"first connect", "reconnect"}) {
        SCOPED_TRACE(when);
        const unsigned long id = static_cast<unsigned long>(DBConn(0)->thread_id());
        const QList<QStringList> locks = UserLocksOf(*db, id);
        ASSERT_EQ(locks.size(), 1);
        const QString mark = locks[0][0];
        EXPECT_EQ(db->Value("SELECT IS_USED_LOCK(" + SQLQuote(mark) + ")"), QString::number(id));
        EXPECT_FALSE(marks.contains(mark));
        marks << mark;
        ASSERT_EQ(proxy->CutAll(), 1);
        EXPECT_EQ(ExecSQL("INSERT INTO f VALUES (1)"), 1);  // on a new connection
        EXPECT_NE(static_cast<unsigned long>(DBConn(0)->thread_id()), id);
        // The lost session's lock went with it.
        EXPECT_EQ(db->Value("SELECT IS_USED_LOCK(" + SQLQuote(mark) + ")"), "<NULL>");
    }
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
}

// The reconnect works, but the lost session cannot be ended from it: it runs
// a routine with its definer's rights, and the server does not let a login
// without the privilege kill a session running as another user, nor shows it
// that session. The caller is told that the lost session may still be there,
// and it is: whether the session holds its user lock or, where the server
// refuses that (the proxy makes it answer NULL), is told by its id.
TEST_F(DbFault, ALostSessionTheLoginCannotEndIsToldAsNotEnded) {
    const QString clerk = "clerk" + QString::number(QRandomGenerator::global()->bounded(1000000));
    db->Exec("CREATE USER '" + clerk + "'@'%' IDENTIFIED BY 'pw'");
    db->Exec("GRANT ALL ON `" + db->name() + "`.* TO '" + clerk + "'@'%'");
    db->Exec("CREATE PROCEDURE nap() SQL SECURITY DEFINER DO SLEEP(60)");
    SaveInstallSetting(install::kDBReadTimeout, "1");
    for (bool lockRefused : {false, true}) {
        SCOPED_TRACE(lockRefused ? "without the user lock" : "with the user lock");
        if (lockRefused) proxy->Rewrite("SELECT GET_LOCK(", "SELECT   NULLIF(");
        qputenv("MYSQL_TCP_PORT",
                QByteArray::number(lockRefused ? proxy->port() : db->server().port));
        DBClose();
        ASSERT_TRUE(DBInit(db->server().host, clerk, "pw", db->name()));
        const unsigned long lost = static_cast<unsigned long>(DBConn(0)->thread_id());
        ExpectBoxes(1);
        EXPECT_EQ(ExecSQL("CALL nap()"), -1);
        EXPECT_EQ(GetDBErrNo(), 2013);
        ASSERT_TRUE(Alive(*db, lost));

        EXPECT_FALSE(EndLostSession());
        EXPECT_TRUE(Alive(*db, lost));
        // The server's refusal, as the login meets it.
        MYSQL* own = mysql_init(nullptr);
        ASSERT_NE(mysql_real_connect(own, "127.0.0.1", clerk.toUtf8().constData(), "pw", nullptr,
                                     db->server().port, nullptr, 0),
                  nullptr)
            << mysql_error(own);
        EXPECT_NE(mysql_query(own, ("KILL " + QString::number(lost)).toUtf8().constData()), 0);
        EXPECT_EQ(mysql_errno(own), 1095u) << mysql_error(own);  // not the owner
        mysql_close(own);
        // Connected anew all the same.
        EXPECT_NE(static_cast<unsigned long>(DBConn(0)->thread_id()), lost);
        EXPECT_EQ(ExecSQL("INSERT INTO f VALUES (1)"), 1);
        EXPECT_EQ(seams.shown.size(), 1);
        seams.shown.clear();
        // Asked again over the new connection, the lost session is not taken
        // for ended while it lives; once it is gone, it is.
        EXPECT_FALSE(EndLostSession());
        db->Exec("KILL " + QString::number(lost));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Alive(*db, lost); }, 20000));
        EXPECT_TRUE(EndLostSession());
        EXPECT_TRUE(seams.shown.isEmpty());
    }
    proxy->Rewrite(QByteArray(), QByteArray());
    DBClose();
    db->Exec("DROP USER '" + clerk + "'@'%'");
}

// Where the server refuses the user lock, a lost session is told by its id on
// a server that has not started again since. After a restart the same id may
// be another workstation's under the same login: it is not killed.
TEST(DbRestart, WithoutTheUserLockARestartNeverKillsTheSameLoginsSessionOfTheOldId) {
    REQUIRE_TEST_DB();
    testsupport::ScriptedSeams seams;
    testsupport::OwnDbServer server;
    ASSERT_TRUE(server.Start()) << server.lastError.toStdString();
    MYSQL* admin = RawConnect(server.port);
    ASSERT_NE(admin, nullptr);
    ASSERT_EQ(mysql_query(admin, "CREATE DATABASE r"), 0);
    mysql_close(admin);
    for (int i = 0; i < 3; ++i) mysql_close(RawConnect(server.port));

    // The proxy turns the lock into a statement that answers NULL, as a server
    // without user locks does.
    FaultProxy proxy("127.0.0.1", server.port);
    proxy.Rewrite("SELECT GET_LOCK(", "SELECT   NULLIF(");
    qputenv("MYSQL_TCP_PORT", QByteArray::number(proxy.port()));
    ASSERT_TRUE(DBInit("127.0.0.1", "root", "", "r"));
    ASSERT_EQ(ExecSQL("CREATE TABLE f (k INT)"), 0);
    const unsigned long oldId = static_cast<unsigned long>(DBConn(0)->thread_id());
    // Refused indeed: the server lists no user lock.
    admin = RawConnect(server.port);
    ASSERT_NE(admin, nullptr);
    ASSERT_EQ(mysql_query(admin, "INSTALL SONAME 'metadata_lock_info'"), 0);
    ASSERT_EQ(mysql_query(admin,
                          "SELECT COUNT(*) FROM information_schema.METADATA_LOCK_INFO "
                          "WHERE LOCK_TYPE = 'User lock'"),
              0);
    MYSQL_RES* locks = mysql_store_result(admin);
    ASSERT_NE(locks, nullptr);
    EXPECT_STREQ(mysql_fetch_row(locks)[0], "0");
    mysql_free_result(locks);
    mysql_close(admin);
    // The server ran long enough for its start to be told from the next one's.
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return GetSQLValue(
                       "SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                       "WHERE VARIABLE_NAME = 'UPTIME'")
                       .toInt() >= 3;
        },
        20000));

    ASSERT_TRUE(server.Stop()) << server.lastError.toStdString();
    ASSERT_TRUE(server.Start()) << server.lastError.toStdString();
    MYSQL* foreign = ConnectionOfId(server.port, oldId);
    ASSERT_NE(foreign, nullptr) << "no connection took the old id " << oldId;

    EXPECT_EQ(ExecSQL("INSERT INTO f VALUES (1)"), 1);  // silently on a new connection
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    EXPECT_EQ(GetSQLValue("SELECT COUNT(*) FROM f"), "1");
    EXPECT_EQ(mysql_query(foreign, "SELECT 1"), 0)
        << "the other workstation's connection was killed: " << mysql_error(foreign);
    if (MYSQL_RES* r = mysql_store_result(foreign)) mysql_free_result(r);
    mysql_close(foreign);
    DBClose();
}
