// The whole-slip delete and the save after a lost connection whose session the
// server still keeps (a link that froze under it, a COMMIT held by a backup's
// global read lock), through the loopback proxy: the server sees the proxy's
// address, never this end's, so the session is told by what a proxy does not
// change. No old session of the program holds the slip while a box is up, and
// the words after a lost COMMIT match what is stored once nothing of the old
// session is left. A failure passing through the delete ends its transaction
// before a held box comes up.
#include <gtest/gtest.h>
#include <mysql.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

#include "SlipFixture.h"
#include "core/InstallSettings.h"
#include "core/muMySQL_Func.h"
#include "support/FaultProxy.h"

using namespace slipstest;
using slips::SlipStorage;

namespace {

// A backup's global read lock (FLUSH TABLES WITH READ LOCK) taken by a row,
// and the thread that watches under it: however the row ends, the lock does,
// and the watch.
struct BackupLock {
    explicit BackupLock(testsupport::TestDatabase& d) : db(d) {}
    BackupLock(const BackupLock&) = delete;
    BackupLock& operator=(const BackupLock&) = delete;
    testsupport::TestDatabase& db;
    bool locked = false;
    std::thread watch;
    ~BackupLock() {
        if (watch.joinable()) watch.join();
        if (locked) db.Exec("UNLOCK TABLES");
    }
};

using Observer = testsupport::HookOverride<std::function<void(const QString&)>>;

class SlipLostSession : public SlipDbTest {
  protected:
    void SetUp() override {
        SlipDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // A reply that does not come is a lost connection after two seconds,
        // not the installation's two minutes (read when a connection is made).
        ASSERT_TRUE(core::SaveInstallSetting(core::install::kDBReadTimeout, "2"));
        proxy = std::make_unique<testsupport::FaultProxy>(db->server().host, db->server().port);
        core::DBClose();
        qputenv("MYSQL_TCP_PORT", QByteArray::number(proxy->port()));
        ASSERT_TRUE(Connect(false));
        // Another workstation's write that meets a lock fails at once rather
        // than after the server's default wait.
        db->Exec("SET SESSION innodb_lock_wait_timeout = 1");
    }
    void TearDown() override {
        SlipDbTest::TearDown();
        proxy.reset();
        QFile::remove(core::InstallSettingsFile());
    }

    static QString Head(int kind) { return kind == slips::busiSales ? "sale_m" : "buy_m"; }
    static QString Lines(int kind) { return kind == slips::busiSales ? "sale_d" : "buy_d"; }

    // A slip of three lines saved here and loaded again, as a user has it on screen.
    SlipStorage& LoadedThreeLines(int kind) {
        db->Exec("DELETE FROM sale_m; DELETE FROM sale_d; DELETE FROM buy_m; DELETE FROM buy_d");
        SlipStorage& s = Store(kind, kind == slips::busiSales ? "C00001" : "S00001");
        AddLine("P00001", U("새우깡"), 20, 11000, 1000, 2, 3);
        AddLine("P00002", U("초코파이"), 12, 26000, 2200, 1, 0);
        AddLine("P00003", U("라면"), 40, 32000, 800, 0, 4);
        EXPECT_TRUE(s.SaveData(false));
        EXPECT_TRUE(s.LoadSlip());
        slips::AddRow(grid.get());
        statements.clear();
        return s;
    }
    // The slip goes as a whole: by the delete command, or saved with every line removed.
    bool GoesAsWhole(SlipStorage& s, bool command) {
        if (command) return s.DeleteSlip();
        while (grid->MaxRows() > 1) s.RemoveLine(1);
        return s.SaveData(false);
    }
    static QString Failed(bool command) {
        return command ? U("전표삭제 중 오류가 발생했습니다.")
                       : U("자료 저장중 삭제단계에서 오류가 발생했습니다.(point:1)");
    }
    bool Alive(unsigned long id) {
        return db->Value("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " +
                         QString::number(id)) != "0";
    }
    static unsigned long WriteSession() {
        return static_cast<unsigned long>(core::DBConn(0)->thread_id());
    }
    // Another workstation's new line under the slip, as its save writes it
    // (under the header, which it looks at): the rows it wrote, or the server's refusal.
    QString OtherLine(int kind, const QString& idx, int idx2) {
        const QByteArray insert =
            ("INSERT INTO " + Lines(kind) + " (idx1, idx2, pcode, pname, qnt_ea) SELECT " + idx +
             ", " + QString::number(idx2) + ", 'P00001', 'other', 1 FROM " + Head(kind) +
             " WHERE idx = " + idx)
                .toUtf8();
        return mysql_real_query(db->raw(), insert.constData(), insert.size()) == 0
                   ? QString::number(mysql_affected_rows(db->raw()))
                   : QString::fromUtf8(mysql_error(db->raw()));
    }
    // A connection of the test's own to the server, for a thread of its own.
    MYSQL* OwnConnection() const {
        const testsupport::DbServer& srv = db->server();
        MYSQL* m = mysql_init(nullptr);
        if (!mysql_real_connect(m, srv.host.toUtf8().constData(), srv.user.toUtf8().constData(),
                                srv.password.toUtf8().constData(), nullptr, srv.port, nullptr, 0)) {
            mysql_close(m);
            return nullptr;
        }
        return m;
    }
    static QString Value(MYSQL* m, const QString& sql) {
        if (!m || mysql_query(m, sql.toUtf8().constData()) != 0) return QString();
        MYSQL_RES* r = mysql_store_result(m);
        if (!r) return QString();
        const MYSQL_ROW row = mysql_fetch_row(r);
        const QString v = row && row[0] ? QString::fromUtf8(row[0]) : QString();
        mysql_free_result(r);
        return v;
    }
    QString Count(const QString& table, const QString& where) {
        return db->Value("SELECT COUNT(*) FROM " + table + " WHERE " + where);
    }

    const QString notDeleted_ = U("\r\n전표는 삭제되지 않았습니다.");
    const QString unchecked_ =
        U("\r\n서버와의 연결이 끊어져 전표가 삭제되었는지 확인하지 못했습니다. 전표를 다시 "
          "불러와 확인해 주세요.");
    std::unique_ptr<testsupport::FaultProxy> proxy;
};

// The link freezes under the whole-slip delete, before a statement of it
// reaches the server or just after (its reply lost): at its START
// TRANSACTION, at the header's lock, at the lines' locking read (the header is
// locked), at its DELETE, or at its COMMIT (header and lines locked, the
// header deleted). A frozen link leaves the server the session and its
// transaction, for as long as it waits for a client that gave up. Before the box, the program
// connects anew and ends that session: at the box another workstation's line goes into the slip at
// once, and the statement that waited in the frozen link, let through afterwards, finds no session
// to run in.
TEST_F(SlipLostSession, AFrozenWholeSlipDeleteIsEndedOnTheServerBeforeItsBox) {
    enum At { AtStart, AtHeaderLock, AtLinesRead, AtDelete, AtCommit };
    enum Fault { Frozen, ReplyLost };
    const struct {
        Fault fault;
        At at;
        const char* what;
    } rows[] = {
        {Frozen, AtStart, "frozen at START TRANSACTION"},
        {Frozen, AtHeaderLock, "frozen at the header's lock"},
        {Frozen, AtLinesRead, "frozen at the lines' read"},
        {Frozen, AtDelete, "frozen at the DELETE"},
        {Frozen, AtCommit, "frozen at the COMMIT"},
        {ReplyLost, AtStart, "the reply to START TRANSACTION lost"},
        {ReplyLost, AtHeaderLock, "the reply to the header's lock lost"},
        {ReplyLost, AtDelete, "the reply to the DELETE lost"},
    };
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        const QString d = Lines(kind);
        for (bool command : {false, true}) {
            for (const auto& r : rows) {
                SCOPED_TRACE(testing::Message()
                             << d.toStdString() << (command ? ", the delete command" : ", emptied")
                             << ", " << r.what);
                SlipStorage& s = LoadedThreeLines(kind);
                const QString idx = QString::number(s.SlipId());
                const QString headerLock =
                    "SELECT idx FROM " + m + " WHERE idx = " + idx + " FOR UPDATE";
                const QString deleteHeader = "DELETE FROM " + m + " WHERE idx = " + idx;
                const auto there = [&](const QString& sql) {
                    switch (r.at) {
                        case AtStart:
                            return sql == "START TRANSACTION";
                        case AtHeaderLock:
                            return sql == headerLock;
                        case AtLinesRead:
                            return sql.startsWith("SELECT idx2, ") && sql.endsWith(" FOR UPDATE");
                        case AtDelete:
                            return sql == deleteHeader;
                        case AtCommit:
                            return sql == "COMMIT";
                    }
                    return false;
                };
                unsigned long lost = 0;
                const Observer freeze(SlipStorage::StatementObserver(), [&](const QString& sql) {
                    if (lost != 0 || !there(sql)) return;
                    lost = WriteSession();
                    if (r.fault == Frozen) proxy->FreezeOpen();
                });
                // The statement is done, its reply lost, and the server
                // keeps the session, as on a link that stopped.
                if (r.fault == ReplyLost) {
                    proxy->FreezeAfterNextDrop();
                    proxy->DropReplyTo((r.at == AtStart        ? QString("START TRANSACTION")
                                        : r.at == AtHeaderLock ? headerLock
                                                               : deleteHeader)
                                           .toUtf8());
                }
                const int dropped = proxy->droppedReplies();
                QStringList atBox;
                bool aliveAtBox = true;
                const testsupport::HookOverride box(
                    platform::CurrentSeams().msgBox,
                    [&, answer = platform::CurrentSeams().msgBox](const QString& text, int style,
                                                                  const QString& title) {
                        aliveAtBox = Alive(lost);
                        atBox << OtherLine(kind, idx, 100 + static_cast<int>(atBox.size()));
                        return answer(text, style, title);
                    });
                seams.shown.clear();
                seams.AcceptBoxes(1);
                EXPECT_FALSE(GoesAsWhole(s, command));
                ASSERT_NE(lost, 0u);
                EXPECT_EQ(proxy->droppedReplies() - dropped, r.fault == ReplyLost ? 1 : 0);
                EXPECT_FALSE(aliveAtBox);
                EXPECT_EQ(atBox.join(" | "), "1");
                ASSERT_EQ(seams.shown.size(), 1);
                EXPECT_TRUE(seams.lastMsg().startsWith(Failed(command) + notDeleted_ +
                                                       "\r\n\r\nError 2013 ("))
                    << seams.lastMsg().toStdString();
                ASSERT_NO_FATAL_FAILURE(AssertNoOpenTransaction("a whole-slip delete frozen"));
                // What waited in the link goes on, to no session.
                proxy->Forward();
                ASSERT_TRUE(QTest::qWaitFor([&] { return !Alive(lost); }, 20000));
                EXPECT_EQ(Count(m, "idx = " + idx), "1");
                EXPECT_EQ(Count(d, "idx1 = " + idx), "4");
            }
        }
    }
}

// The whole-slip delete ends without a change: the header is gone (another
// workstation deleted the slip) or another workstation changed a line of it
// (the slip is kept). Its ROLLBACK goes into a link that froze under it, so
// the server keeps the session, with the gap where a new header would go, or
// the slip's header and lines, locked. By the time the delete is done with
// (the window goes on to the next slip) or tells why the slip stays, that
// session is ended: another workstation's new slip, or its new line under
// this slip, goes in at once.
TEST_F(SlipLostSession, AWholeSlipDeleteWhoseRollbackIsLostEndsTheSessionBeforeItGoesOn) {
    enum Why { HeaderGone, KeptByAChange };
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        const QString d = Lines(kind);
        for (bool command : {false, true}) {
            for (Why why : {HeaderGone, KeptByAChange}) {
                SCOPED_TRACE(testing::Message()
                             << d.toStdString() << (command ? ", the delete command" : ", emptied")
                             << (why == HeaderGone ? ", the header deleted elsewhere"
                                                   : ", a line changed elsewhere"));
                SlipStorage& s = LoadedThreeLines(kind);
                const QString idx = QString::number(s.SlipId());
                if (why == HeaderGone)
                    db->Exec("DELETE FROM " + m + " WHERE idx = " + idx);
                else
                    db->Exec("UPDATE " + d + " SET qnt_ea = 7 WHERE idx1 = " + idx +
                             " AND idx2 = 3");
                unsigned long lost = 0;
                // The first statement after the transaction (the reading of
                // the slip kept) finds it ended: not left for a later
                // statement's new connection to end by chance.
                bool aliveAfter = false;
                int after = 0;
                const Observer freeze(SlipStorage::StatementObserver(), [&](const QString& sql) {
                    if (lost != 0) {
                        if (after++ == 0) aliveAfter = Alive(lost);
                        return;
                    }
                    if (sql != "ROLLBACK") return;
                    lost = WriteSession();
                    proxy->FreezeOpen();
                });
                // Another workstation's write: a new slip of its own where the
                // header is gone, a new line under the slip kept.
                const auto otherWrite = [&] {
                    if (why == KeptByAChange) return OtherLine(kind, idx, 100);
                    const QByteArray insert =
                        ("INSERT INTO " + m + " (dealdate, ccode, seq) VALUES ('2026-12-15', '" +
                         (kind == slips::busiSales ? "C00001" : "S00001") + "', 1)")
                            .toUtf8();
                    return mysql_real_query(db->raw(), insert.constData(), insert.size()) == 0
                               ? QString::number(mysql_affected_rows(db->raw()))
                               : QString::fromUtf8(mysql_error(db->raw()));
                };
                QStringList atBox;
                bool aliveAtBox = true;
                const testsupport::HookOverride box(
                    platform::CurrentSeams().msgBox,
                    [&, answer = platform::CurrentSeams().msgBox](const QString& text, int style,
                                                                  const QString& title) {
                        aliveAtBox = Alive(lost);
                        atBox << otherWrite();
                        return answer(text, style, title);
                    });
                seams.shown.clear();
                if (why == KeptByAChange)
                    seams.ExpectBox(
                        U("전표를 삭제하지 않았습니다.\r\n다른 작업장에서 이 전표의 품목을 "
                          "수정했거나 새 품목을 추가했습니다.\r\n저장된 전표를 다시 "
                          "표시합니다."));
                const bool gone = GoesAsWhole(s, command);
                ASSERT_NE(lost, 0u);
                if (why == HeaderGone) {
                    // Nothing to tell: the slip is gone, as the user asked.
                    EXPECT_TRUE(gone);
                    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
                    aliveAtBox = Alive(lost);
                    atBox << otherWrite();
                } else {
                    EXPECT_FALSE(gone);
                    ASSERT_EQ(seams.shown.size(), 1);
                    EXPECT_EQ(grid->MaxRows(), 4);  // the slip as stored, and the entry row
                }
                EXPECT_EQ(after, why == HeaderGone ? 0 : 1);
                EXPECT_FALSE(aliveAfter);
                EXPECT_FALSE(aliveAtBox);
                EXPECT_EQ(atBox.join(" | "), "1");
                ASSERT_NO_FATAL_FAILURE(
                    AssertNoOpenTransaction("a whole-slip delete's lost ROLLBACK"));
                proxy->Forward();
                ASSERT_TRUE(QTest::qWaitFor([&] { return !Alive(lost); }, 20000));
                EXPECT_EQ(Count(m, "idx = " + idx), why == HeaderGone ? "0" : "1");
                EXPECT_EQ(Count(d, "idx1 = " + idx), why == HeaderGone ? "3" : "4");
            }
        }
    }
}

// The whole-slip delete's COMMIT waits for another session's global read lock
// (a backup's FLUSH TABLES WITH READ LOCK) past the read timeout, and the link
// freezes under it, so the server does not learn that the client gave up.
// The program ends the waiting session before it looks at the header, so the
// COMMIT is never done: once the lock ends, the slip is stored, as the words
// said. When no new connection can be made, the session cannot be ended, its
// COMMIT goes on once the lock ends, and the words say that the outcome could
// not be checked.
TEST_F(SlipLostSession, ACommitHeldByABackupLockIsToldAsItIsStoredOnceTheLockEnds) {
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        for (bool refused : {false, true}) {
            const bool command = kind == slips::busiSales;
            SCOPED_TRACE(testing::Message()
                         << m.toStdString() << (command ? ", the delete command" : ", emptied")
                         << (refused ? ", no new connection" : ", connected anew"));
            SlipStorage& s = LoadedThreeLines(kind);
            const QString idx = QString::number(s.SlipId());
            unsigned long lost = 0;
            BackupLock backup(*db);
            std::atomic<bool> frozen{false};
            const Observer hold(SlipStorage::StatementObserver(), [&](const QString& sql) {
                if (lost != 0 || sql != "COMMIT") return;
                lost = WriteSession();
                db->Exec("FLUSH TABLES WITH READ LOCK");
                backup.locked = true;
                // Once the COMMIT waits on the server, the link freezes (and
                // no new connection is taken, where none can be made).
                backup.watch = std::thread([this, &frozen, lost, refused] {
                    const QString waiting =
                        "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " +
                        QString::number(lost) + " AND INFO = 'COMMIT'";
                    MYSQL* m = OwnConnection();
                    for (QElapsedTimer t; !t.isValid() || t.elapsed() < 20000;) {
                        if (!t.isValid()) t.start();
                        if (Value(m, waiting) == "1") {
                            proxy->FreezeOpen();
                            if (refused) proxy->Refuse();
                            frozen = true;
                            break;
                        }
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    }
                    mysql_close(m);
                });
            });
            bool aliveAtBox = true;
            const testsupport::HookOverride box(
                platform::CurrentSeams().msgBox,
                [&, answer = platform::CurrentSeams().msgBox](const QString& text, int style,
                                                              const QString& title) {
                    aliveAtBox = Alive(lost);
                    return answer(text, style, title);
                });
            seams.shown.clear();
            seams.AcceptBoxes(1);
            EXPECT_FALSE(GoesAsWhole(s, command));
            ASSERT_NE(lost, 0u);
            backup.watch.join();
            ASSERT_TRUE(frozen);
            db->Exec("UNLOCK TABLES");
            backup.locked = false;
            // The old session, were it there still, does its COMMIT now.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return Count("information_schema.PROCESSLIST",
                                 "ID = " + QString::number(lost) + " AND INFO = 'COMMIT'") == "0";
                },
                20000));
            proxy->Forward();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !Alive(lost); }, 20000));
            ASSERT_EQ(seams.shown.size(), 1);
            if (refused) {
                EXPECT_TRUE(seams.lastMsg().startsWith(Failed(command) + unchecked_))
                    << seams.lastMsg().toStdString();
                continue;
            }
            EXPECT_FALSE(aliveAtBox);
            EXPECT_TRUE(
                seams.lastMsg().startsWith(Failed(command) + notDeleted_ + "\r\n\r\nError 2013 ("))
                << seams.lastMsg().toStdString();
            EXPECT_EQ(Count(m, "idx = " + idx), "1");
            ASSERT_NO_FATAL_FAILURE(
                AssertNoOpenTransaction("a whole-slip delete whose COMMIT waited"));
        }
    }
}

// The whole-slip delete's COMMIT waits for a backup's global read lock, and
// another connection interrupts it (KILL QUERY: error 1317, "may have been
// done"): the connection lives, and goes on. No transaction of it is open
// when the header is looked at (MariaDB rolls a COMMIT back that could not
// wait for its lock; the program rolls back whatever may be left), so the
// look sees what is stored, not the transaction's own DELETE, and the words
// say what is stored once the lock ends: the slip is there, not deleted.
TEST_F(SlipLostSession, AnInterruptedCommitIsRolledBackBeforeTheHeaderLook) {
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        const QString d = Lines(kind);
        for (bool command : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << m.toStdString() << (command ? ", the delete command" : ", emptied"));
            SlipStorage& s = LoadedThreeLines(kind);
            const QString idx = QString::number(s.SlipId());
            unsigned long session = 0;
            BackupLock backup(*db);
            std::atomic<bool> interrupted{false};
            int looks = 0;
            QString openAtLook;
            const Observer hold(SlipStorage::StatementObserver(), [&](const QString& sql) {
                if (session != 0 && sql == "SELECT idx FROM " + m + " WHERE idx = " + idx) {
                    ++looks;
                    openAtLook = Count("information_schema.INNODB_TRX",
                                       "trx_mysql_thread_id = " + QString::number(session));
                }
                if (session != 0 || sql != "COMMIT") return;
                session = WriteSession();
                db->Exec("FLUSH TABLES WITH READ LOCK");
                backup.locked = true;
                // Once the COMMIT waits on the server, it is interrupted.
                backup.watch = std::thread([this, &interrupted, id = session] {
                    const QString waiting =
                        "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " +
                        QString::number(id) + " AND INFO = 'COMMIT'";
                    MYSQL* own = OwnConnection();
                    for (QElapsedTimer t; !t.isValid() || t.elapsed() < 20000;) {
                        if (!t.isValid()) t.start();
                        if (Value(own, waiting) == "1") {
                            interrupted =
                                mysql_query(
                                    own,
                                    ("KILL QUERY " + QString::number(id)).toUtf8().constData()) ==
                                0;
                            break;
                        }
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    }
                    mysql_close(own);
                });
            });
            seams.shown.clear();
            seams.AcceptBoxes(1);
            EXPECT_FALSE(GoesAsWhole(s, command));
            ASSERT_NE(session, 0u);
            backup.watch.join();
            ASSERT_TRUE(interrupted);
            db->Exec("UNLOCK TABLES");
            backup.locked = false;
            // The same connection, still there.
            EXPECT_EQ(WriteSession(), session);
            EXPECT_EQ(looks, 1);
            EXPECT_EQ(openAtLook, "0");
            ASSERT_EQ(seams.shown.size(), 1);
            EXPECT_TRUE(
                seams.lastMsg().startsWith(Failed(command) + notDeleted_ + "\r\n\r\nError 1317 ("))
                << seams.lastMsg().toStdString();
            ASSERT_NO_FATAL_FAILURE(AssertNoOpenTransaction("an interrupted COMMIT"));
            EXPECT_EQ(Count(m, "idx = " + idx), "1");
            EXPECT_EQ(Count(d, "idx1 = " + idx), "3");
        }
    }
}

// The whole-slip delete's COMMIT goes into a link that froze under it; the
// program connects anew, and the new link stops too, just as it asks which
// session to end (the question reaches the server, its answer never comes
// back). The lost session cannot be ended: its COMMIT may still be done, and
// the header tells nothing certain. The words say that the delete could not
// be checked, and they stay true when the COMMIT that waited goes on and
// deletes the slip.
TEST_F(SlipLostSession, ALostCommitWhoseSessionCannotBeEndedIsToldUnchecked) {
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        for (bool command : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << m.toStdString() << (command ? ", the delete command" : ", emptied"));
            SlipStorage& s = LoadedThreeLines(kind);
            const QString idx = QString::number(s.SlipId());
            unsigned long lost = 0;
            int looks = 0;
            const Observer freeze(SlipStorage::StatementObserver(), [&](const QString& sql) {
                if (lost != 0 && sql == "SELECT idx FROM " + m + " WHERE idx = " + idx) ++looks;
                if (lost != 0 || sql != "COMMIT") return;
                lost = WriteSession();
                proxy->FreezeOpen();
                proxy->FreezeAfterNextDrop();
                proxy->DropReplyTo("IS_USED_LOCK");
            });
            const int dropped = proxy->droppedReplies();
            seams.shown.clear();
            seams.AcceptBoxes(1);
            EXPECT_FALSE(GoesAsWhole(s, command));
            ASSERT_NE(lost, 0u);
            EXPECT_EQ(proxy->droppedReplies() - dropped, 1);
            EXPECT_EQ(looks, 0);  // the header tells nothing while the session may commit
            ASSERT_EQ(seams.shown.size(), 1);
            EXPECT_TRUE(seams.lastMsg().startsWith(Failed(command) + unchecked_))
                << seams.lastMsg().toStdString();
            // The COMMIT that waited in the link goes on: the slip is deleted.
            proxy->Forward();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !Alive(lost); }, 20000));
            EXPECT_EQ(Count(m, "idx = " + idx), "0");
            core::DBClose();
            ASSERT_TRUE(Connect(false));
        }
    }
}

// A change of a line loses its reply in a link that froze under it: the
// server keeps the session. The next save connects anew, and by the time it
// looks at the line (another workstation changed it meanwhile), the old
// session is ended: nothing of it can still write what the look judges.
TEST_F(SlipLostSession, ALineWritesLostSessionIsEndedBeforeTheLook) {
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString d = Lines(kind);
        SCOPED_TRACE(d.toStdString());
        SlipStorage& s = LoadedThreeLines(kind);
        const QString idx = QString::number(s.SlipId());
        grid->SetValue(slips::colQntEa, 1, 9);
        grid->SetText(slips::colDirty, 1, "1");
        s.bSlipChanged = true;
        unsigned long lost = 0;
        int looks = 0;
        bool aliveAtLook = false;
        const Observer watch(SlipStorage::StatementObserver(), [&](const QString& sql) {
            if (lost == 0 && sql.startsWith("UPDATE " + d)) {
                lost = WriteSession();
                proxy->FreezeOpen();
            } else if (lost != 0 && sql.contains(" AS same FROM " + d)) {
                ++looks;
                aliveAtLook = aliveAtLook || Alive(lost);
            }
        });
        seams.shown.clear();
        seams.AcceptBoxes(2);  // the connection's, then the save's
        ASSERT_FALSE(s.SaveData(false));
        ASSERT_NE(lost, 0u);
        ASSERT_EQ(seams.shown.size(), 2);
        EXPECT_TRUE(Alive(lost));  // the server still waits for its client
        db->Exec("UPDATE " + d + " SET qnt_ea = 7 WHERE idx1 = " + idx + " AND idx2 = 1");
        seams.shown.clear();
        seams.AcceptBoxes(1);  // the stop at the line changed elsewhere
        EXPECT_FALSE(s.SaveData(false));
        ASSERT_EQ(seams.shown.size(), 1);
        EXPECT_TRUE(seams.lastMsg().contains(U("다른 작업장에서 수정했거나")))
            << seams.lastMsg().toStdString();
        EXPECT_EQ(looks, 1);
        EXPECT_FALSE(aliveAtLook);
        proxy->Forward();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Alive(lost); }, 20000));
        EXPECT_EQ(db->Value("SELECT qnt_ea FROM " + d + " WHERE idx1 = " + idx + " AND idx2 = 1"),
                  "7");
    }
}

// A failure passes through the whole-slip delete (here from the statement
// hook at its DELETE, after a statement of the transaction failed and its box
// was held): the transaction is rolled back before the held box comes up, so
// at the box another workstation's line goes into the slip at once, and the
// failure goes on to the caller.
TEST_F(SlipLostSession, AFailureThroughTheWholeSlipDeleteEndsItsTransactionBeforeTheBox) {
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        const QString d = Lines(kind);
        for (bool command : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << d.toStdString() << (command ? ", the delete command" : ", emptied"));
            SlipStorage& s = LoadedThreeLines(kind);
            const QString idx = QString::number(s.SlipId());
            const Observer fail(SlipStorage::StatementObserver(), [&](const QString& sql) {
                if (sql != "DELETE FROM " + m + " WHERE idx = " + idx) return;
                EXPECT_EQ(core::ExecSQL("INSERT INTO nosuchtable VALUES (1)"), -1);
                throw core::AppError(5, "planted failure");
            });
            QStringList atBox;
            const testsupport::HookOverride box(
                platform::CurrentSeams().msgBox,
                [&, answer = platform::CurrentSeams().msgBox](const QString& text, int style,
                                                              const QString& title) {
                    atBox << OtherLine(kind, idx, 100 + static_cast<int>(atBox.size()));
                    return answer(text, style, title);
                });
            seams.shown.clear();
            seams.AcceptBoxes(1);
            EXPECT_THROW(GoesAsWhole(s, command), core::AppError);
            ASSERT_NO_FATAL_FAILURE(AssertNoOpenTransaction("a failure through the delete"));
            ASSERT_EQ(seams.shown.size(), 1);
            EXPECT_TRUE(seams.lastMsg().startsWith("Error 1146 ("))
                << seams.lastMsg().toStdString();
            EXPECT_EQ(atBox.join(" | "), "1");
            EXPECT_EQ(Count(m, "idx = " + idx), "1");
            EXPECT_EQ(Count(d, "idx1 = " + idx), "4");
        }
    }
}

}  // namespace
