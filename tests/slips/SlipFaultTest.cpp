// Slip storage under faults on the real server: a connection killed before
// each statement of a save, and several programs numbering slips of the same
// date and customer at once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

#include "SlipFixture.h"
#include "core/muMySQL_Func.h"

using namespace slipstest;
using slips::SlipStorage;

namespace {

class SlipFaultTest : public SlipDbTest {
  protected:
    void FillThreeLines() {
        AddLine("P00001", U("새우깡"), 20, 11000, 1000, 2, 3);
        AddLine("P00002", U("초코파이"), 12, 26000, 2200, 1, 0);
        AddLine("P00003", U("라면"), 40, 32000, 800, 0, 4);
    }
    void ExpectOneCompleteSlip() {
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "1");
        EXPECT_EQ(db->Rows("SELECT d.idx2, d.pcode, d.total, d.magin FROM sale_m m JOIN sale_d d "
                           "ON d.idx1 = m.idx ORDER BY d.idx2"),
                  QList<QStringList>({{"1", "P00001", "25000", "3500"},
                                      {"2", "P00002", "26000", "2000"},
                                      {"3", "P00003", "3200", "200"}}));
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d"), "3");
    }
};

TEST_F(SlipFaultTest, KilledConnectionBeforeAnyStatementNeverLeavesASilentPartialSlip) {
    for (int k = 1; k <= 8; ++k) {  // MAX, master insert, then margin read and insert per line
        SCOPED_TRACE(k);
        db->Exec("DELETE FROM sale_m; DELETE FROM sale_d");
        seams.shown.clear();
        SlipStorage& s = Store(slips::busiSales, "C00001");
        FillThreeLines();
        int n = 0;
        slips::SlipStorage::StatementObserver() = [&](const QString&) {
            if (++n != k) return;
            const QString kill = QString("KILL %1").arg(core::DBConn(0)->thread_id());
            ASSERT_EQ(mysql_query(db->raw(), kill.toLatin1().constData()), 0);
        };
        const bool saved = s.SaveData(false);
        slips::SlipStorage::StatementObserver() = nullptr;
        if (saved) {
            EXPECT_FALSE(s.bSlipChanged);
        } else {
            EXPECT_FALSE(seams.shown.isEmpty()) << "a failed save must say so";
            EXPECT_TRUE(s.bSlipChanged);
            ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
        }
        ExpectOneCompleteSlip();
    }
}

TEST_F(SlipFaultTest, AMasterInsertWhoseReplyWasLostIsTakenOverByTheReSave) {
    // The insert reached the server but its answer did not come back: the
    // statement fails with a client error after the row was stored.
    db->Exec("CREATE TABLE lost_once (n INT)");
    db->Exec("INSERT INTO lost_once VALUES (1)");
    SlipStorage& s = Store(slips::busiSales, "C00001");
    FillThreeLines();
    bool armed = true;
    slips::SlipStorage::StatementObserver() = [&](const QString& sql) {
        if (!armed || !sql.startsWith("INSERT INTO sale_m")) return;
        armed = false;
        // Store the very row, then break the connection under the statement.
        db->Exec(
            QString("INSERT INTO sale_m (dealdate, ccode, seq, regucode) VALUES "
                    "('2026-12-14', 'C00001', 1, '07')"));
        mysql_query(db->raw(),
                    QString("KILL %1").arg(core::DBConn(0)->thread_id()).toLatin1().constData());
    };
    const bool saved = s.SaveData(false);
    if (saved) {
        // The layer repeated the insert: it met the stored row (1062) and the
        // next number was taken. Nothing of that kind can be tested further here.
        GTEST_SKIP() << "the connection layer repeats writes after a lost reply";
    }
    EXPECT_EQ(seams.lastMsg(), U("자료 저장중 Master에서 오류가 발생했습니다."));
    ASSERT_TRUE(s.SaveData(false));
    EXPECT_EQ(s.saleNo, "1");
    ExpectOneCompleteSlip();
}

// One of the programs of the concurrency test: saves 50 slips of one date and
// customer and prints "ok <idx>" or "failed" for each.
TEST(SlipWorker, SaveFiftySlips) {
    const QString dbName = qEnvironmentVariable("SALVENOR_SLIP_WORKER_DB");
    if (dbName.isEmpty()) GTEST_SKIP() << "run by the concurrency test only";
    testsupport::DbServer srv;
    ASSERT_TRUE(testsupport::TestServerAvailable(&srv));
    qputenv("MYSQL_TCP_PORT", QByteArray::number(srv.port));
    testsupport::ScriptedSeams seams;
    seams.AllowUnscripted("a worker process: the parent counts failed saves from its output");
    core::gSession().gUserCode = "01";
    ASSERT_TRUE(core::DBInit(srv.host, srv.user, srv.password, dbName));
    platform::fpSpread grid;
    slips::InitSheet(&grid);
    for (int i = 0; i < 50; ++i) {
        SlipStorage s(&grid, slips::busiSales);
        s.dealdate = "2026-12-14";
        s.ccode = "C00001";
        grid.SetMaxRows(0);
        grid.SetMaxRows(3);
        for (int row = 1; row <= 2; ++row) {
            grid.SetText(slips::colPCode, row, "P00001");
            grid.SetText(slips::colPName, row, "x");
            grid.SetValue(slips::colPriceBx, row, 100);
            grid.SetValue(slips::colQntBx, row, row);
            grid.SetText(slips::colDirty, row, "1");
        }
        s.bSlipChanged = true;
        if (s.SaveData(true))
            printf("ok %s\n", qPrintable(s.lblCode));
        else
            printf("failed\n");
        fflush(stdout);
    }
    core::DBClose();
}

TEST_F(SlipFaultTest, FourProgramsNumberFiftySlipsEachWithoutCollisions) {
    QList<QProcess*> procs;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SALVENOR_SLIP_WORKER_DB", db->name());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (int i = 0; i < 4; ++i) {
        auto* p = new QProcess;
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=SlipWorker.SaveFiftySlips"});
        procs << p;
    }
    QSet<QString> ok;
    int failed = 0;
    for (QProcess* p : procs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (line.startsWith("ok ")) ok.insert(QString::fromLatin1(line.mid(3)).trimmed());
            if (line == "failed") ++failed;
        }
        delete p;
    }
    EXPECT_EQ(ok.size() + failed, 200);
    EXPECT_GT(ok.size(), 100);
    // Unique numbers, and every slip reported saved has both of its lines.
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), QString::number(ok.size()));
    EXPECT_EQ(db->Value("SELECT COUNT(DISTINCT seq) FROM sale_m"),
              db->Value("SELECT COUNT(*) FROM sale_m"));
    for (const QString& idx : ok)
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d WHERE idx1 = " + idx), "2")
            << idx.toStdString();
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m WHERE idx NOT IN (SELECT idx1 FROM sale_d)"),
              "0");
}

}  // namespace
