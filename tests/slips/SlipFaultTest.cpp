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
#include "support/FaultProxy.h"
#include "support/HelperPrograms.h"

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
        s.statementObserver = [&](const QString&) {
            if (++n != k) return;
            const QString kill = QString("KILL %1").arg(core::DBConn(0)->thread_id());
            ASSERT_EQ(mysql_query(db->raw(), kill.toLatin1().constData()), 0);
        };
        const bool saved = s.SaveData(false);
        s.statementObserver = nullptr;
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
    // The header's insert reaches the server and is stored, but its answer is
    // lost on the way back: the save cannot know the row is there.
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    core::DBClose();
    qputenv("MYSQL_TCP_PORT", QByteArray::number(proxy.port()));
    ASSERT_TRUE(Connect(false));
    proxy.DropReplyTo("INSERT INTO sale_m");
    SlipStorage& s = Store(slips::busiSales, "C00001");
    FillThreeLines();
    seams.AcceptBoxes(2);  // the connection's "may have been applied", then the save's
    EXPECT_FALSE(s.SaveData(false));
    EXPECT_EQ(proxy.droppedReplies(), 1);
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "1");  // stored all the same
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d"), "0");
    ASSERT_EQ(seams.shown.size(), 2);
    EXPECT_TRUE(seams.shown[0].text.startsWith("Error 2013 (")) << seams.shown[0].text.toStdString();
    EXPECT_EQ(seams.lastMsg(), U("자료 저장중 Master에서 오류가 발생했습니다."));
    EXPECT_TRUE(s.bSlipChanged);

    // The re-save finds its own header and completes it: one slip, not two.
    ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
    EXPECT_EQ(s.saleNo, "1");
    ExpectOneCompleteSlip();
}

// One of the programs of the concurrency test: saves 50 slips of one date and
// customer and prints "ok <idx>" for each save that reported success, "failed"
// for one that failed and said so, "failed silently" for one that did not.
SALVENOR_TEST_HELPER(SlipWorker) {
    const QString dbName = qEnvironmentVariable("SALVENOR_SLIP_WORKER_DB");
    testsupport::DbServer srv;
    if (dbName.isEmpty() || !testsupport::TestServerAvailable(&srv)) {
        fprintf(stderr, "SlipWorker: no database given\n");
        return 2;
    }
    qputenv("MYSQL_TCP_PORT", QByteArray::number(srv.port));
    testsupport::ScriptedSeams seams;
    seams.AllowUnscripted("a worker process: the parent counts failed saves from its output");
    core::gSession().gUserCode = "01";
    if (!core::DBInit(srv.host, srv.user, srv.password, dbName)) {
        fprintf(stderr, "SlipWorker: cannot connect\n");
        return 2;
    }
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
        seams.shown.clear();
        if (s.SaveData(true))
            printf("ok %s\n", qPrintable(s.lblCode));
        else
            printf(seams.shown.isEmpty() ? "failed silently\n" : "failed\n");
        fflush(stdout);
    }
    core::DBClose();
    return 0;
}

TEST_F(SlipFaultTest, FourProgramsNumberFiftySlipsEachWithoutCollisions) {
    QList<QProcess*> procs;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SALVENOR_SLIP_WORKER_DB", db->name());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (int i = 0; i < 4; ++i) {
        auto* p = new QProcess;
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), testsupport::HelperArgs("SlipWorker"));
        procs << p;
    }
    QSet<QString> ok;
    int failed = 0, silent = 0, lines = 0;
    for (QProcess* p : procs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (line.isEmpty()) continue;
            ++lines;
            if (line.startsWith("ok ")) ok.insert(QString::fromLatin1(line.mid(3)).trimmed());
            if (line == "failed") ++failed;
            if (line == "failed silently") ++silent;
        }
        delete p;
    }
    // Every save either reported success under a number of its own or failed
    // with a message.
    EXPECT_EQ(lines, 200);
    EXPECT_EQ(silent, 0);
    EXPECT_EQ(ok.size() + failed, 200) << "two saves reported the same slip";
    EXPECT_GT(ok.size(), 100);
    // Exactly the slips reported saved are stored, with unique numbers and both
    // of their lines each.
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), QString::number(ok.size()));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d"), QString::number(2 * ok.size()));
    EXPECT_EQ(db->Value("SELECT COUNT(DISTINCT seq) FROM sale_m"),
              db->Value("SELECT COUNT(*) FROM sale_m"));
    for (const QString& idx : ok)
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d WHERE idx1 = " + idx), "2")
            << idx.toStdString();
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m WHERE idx NOT IN (SELECT idx1 FROM sale_d)"),
              "0");
}

}  // namespace
