// Slip storage under faults on the real server: a connection killed before
// each statement of a save, a reply lost through the fault proxy, several
// programs numbering slips of the same date and customer at once, and other
// workstations adding lines to, or deleting, the slip being saved.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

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
    // Runs one workstation program per edit (the helper EditSlipOne) on slips
    // of `kind`: all of them load the slip first, then edit it at once. The
    // lines each printed after loading.
    QList<QList<QByteArray>> RunWorkstations(const QStringList& edits,
                                             int kind = slips::busiSales) {
        std::vector<std::unique_ptr<QProcess>> procs;
        for (const QString& edit : edits) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("SALVENOR_SLIP_WORKER_DB", db->name());
            env.insert("SALVENOR_SLIP_EDIT", edit);
            env.insert("SALVENOR_SLIP_KIND", QString::number(kind));
            env.insert("QT_QPA_PLATFORM", "offscreen");
            auto& p = procs.emplace_back(std::make_unique<QProcess>());
            p->setProcessEnvironment(env);
            p->start(QCoreApplication::applicationFilePath(),
                     testsupport::HelperArgs("EditSlipOne"));
        }
        QList<QByteArray> early(static_cast<int>(procs.size()));
        for (size_t i = 0; i < procs.size(); ++i) {
            QProcess& p = *procs[i];
            QByteArray& seen = early[static_cast<int>(i)];
            const bool loaded = QTest::qWaitFor(
                [&] {
                    p.waitForReadyRead(50);
                    seen += p.readAllStandardOutput();
                    return seen.contains("loaded\n") || p.state() == QProcess::NotRunning;
                },
                60000);
            EXPECT_TRUE(loaded && seen.contains("loaded\n"))
                << p.readAllStandardError().toStdString();
        }
        for (auto& p : procs) p->write("go\n");
        QList<QList<QByteArray>> out;
        for (size_t i = 0; i < procs.size(); ++i) {
            QProcess& p = *procs[i];
            EXPECT_TRUE(p.waitForFinished(120000));
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            const QByteArray all = early[static_cast<int>(i)] + p.readAllStandardOutput();
            QList<QByteArray> lines = all.mid(all.indexOf("loaded\n") + 7).split('\n');
            lines.removeIf([](const QByteArray& l) {
                return l != "saved" && l != "failed" && l != "deleted" && l != "done" &&
                       l != "pending";
            });
            out << lines;
        }
        return out;
    }
    // The slip of the workstation programs: saved here with three lines and
    // loaded again, as a user has it on screen.
    SlipStorage& LoadedThreeLines(int kind) {
        SlipStorage& s = Store(kind, kind == slips::busiSales ? "C00001" : "S00001");
        FillThreeLines();
        EXPECT_TRUE(s.SaveData(false));
        EXPECT_EQ(s.saleNo, "1");
        EXPECT_TRUE(s.LoadSlip());
        slips::AddRow(grid.get());
        statements.clear();
        return s;
    }
    // The same with a new line to save.
    SlipStorage& SlipOnScreen(int kind) {
        SlipStorage& s = LoadedThreeLines(kind);
        AddLine("P00003", U("라면"), 40, 32000, 800, 0, 5);
        statements.clear();
        return s;
    }
    // A sales slip (idx 40, number 1 of C00001) whose lines `insertLines` stores
    // as another tool or workstation wrote them, loaded as a user has it on
    // screen (its id is 0 when the load failed).
    SlipStorage& LoadedAsStored(const QString& insertLines) {
        db->Exec("DELETE FROM sale_m; DELETE FROM sale_d");
        db->Exec(
            "INSERT INTO sale_m (idx, dealdate, ccode, seq) VALUES (40, '2026-12-14', 'C00001', "
            "1)");
        db->Exec(insertLines);
        SlipStorage& s = Store(slips::busiSales, "C00001");
        s.saleNo = "1";
        EXPECT_TRUE(s.LoadSlip());
        slips::AddRow(grid.get());
        return s;
    }
    // This program's statements go through `proxy` from now on.
    void ConnectThrough(const testsupport::FaultProxy& proxy) {
        core::DBClose();
        qputenv("MYSQL_TCP_PORT", QByteArray::number(proxy.port()));
        ASSERT_TRUE(Connect(false));
    }
    void ChangeCell(int col, int row, double value) {
        grid->SetValue(col, row, value);
        grid->SetText(slips::colDirty, row, "1");
        store->bSlipChanged = true;
    }
    QString Cell(int col, int row) const { return shell::GetSpreadText(grid.get(), col, row); }
    // The next read whose statement holds `marker` fails: a read whose reply is
    // lost is sent again on a new connection, so both replies are lost (one
    // box, the connection's).
    static void FailRead(testsupport::FaultProxy& proxy, const char* marker) {
        proxy.DropReplyTo(marker, 2);
    }
    // The stop's box at a line another workstation changed, whichever way: this
    // window was changing it, removing it, or its insert was in doubt.
    static QString Stopped(const char* why, const QString& product) {
        const QString line = product.isEmpty() ? U("품목") : U("품목(%1)").arg(product);
        return U(why).arg(line) +
               U("\r\n저장된 전표를 다시 표시합니다. 저장되지 않은 내용은 다시 입력해 주세요.");
    }
    static constexpr const char* kChanging =
        "저장하려던 %1을 다른 작업장에서 수정했거나, 삭제하고 그 자리에 다른 품목을 저장했습니다.";
    static constexpr const char* kRemoving =
        "삭제하려던 %1을 다른 작업장에서 수정했거나, 삭제하고 그 자리에 다른 품목을 저장했습니다.";
    static constexpr const char* kInDoubt =
        "저장 결과를 알 수 없었던 %1을 다른 작업장에서 수정했거나, 그 자리에 다른 작업장의 새 "
        "품목이 저장되었습니다.";
    const QString deletedElsewhere_ =
        U("다른 작업장에서 삭제된 품목입니다.\r\n다시 저장하면 새 품목으로 저장됩니다.");
    const QString slipDeleted_ =
        U("다른 작업장에서 삭제된 전표입니다.\r\n다시 저장하면 새 전표로 저장됩니다.");
    // The header and line tables of a kind of slip.
    static QString Head(int kind) { return kind == slips::busiSales ? "sale_m" : "buy_m"; }
    static QString Lines(int kind) { return kind == slips::busiSales ? "sale_d" : "buy_d"; }
    void ClearSlips() {
        db->Exec("DELETE FROM sale_m; DELETE FROM sale_d; DELETE FROM buy_m; DELETE FROM buy_d");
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
    // The header's insert reaches the server and is stored, but its answer is
    // lost on the way back: the save cannot know the row is there.
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    proxy.DropReplyTo("INSERT INTO sale_m");
    SlipStorage& s = Store(slips::busiSales, "C00001");
    FillThreeLines();
    seams.AcceptBoxes(2);  // the connection's "may have been applied", then the save's
    EXPECT_FALSE(s.SaveData(false));
    EXPECT_EQ(proxy.droppedReplies(), 1);
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "1");  // stored all the same
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d"), "0");
    ASSERT_EQ(seams.shown.size(), 2);
    EXPECT_TRUE(seams.shown[0].text.startsWith("Error 2013 ("))
        << seams.shown[0].text.toStdString();
    EXPECT_EQ(seams.lastMsg(), U("자료 저장중 Master에서 오류가 발생했습니다."));
    EXPECT_TRUE(s.bSlipChanged);

    // The re-save finds its own header and completes it: one slip, not two.
    ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
    EXPECT_EQ(s.saleNo, "1");
    ExpectOneCompleteSlip();
}

TEST_F(SlipFaultTest, ALineInsertWhoseReplyWasLostIsFinishedByTheReSaveNotDoubled) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    // The reply is lost for a line under its own number, and for a line that
    // had to take the next free number behind another client's line.
    for (bool renumbered : {false, true}) {
        SCOPED_TRACE(renumbered);
        db->Exec("DELETE FROM sale_m; DELETE FROM sale_d");
        SlipStorage& s = Store(slips::busiSales, "C00001");
        FillThreeLines();
        int row = 2;
        QString lost = ", 2, 'P00002'";
        if (renumbered) {
            ASSERT_TRUE(s.SaveData(false));
            AddLine("P00001", U("새우깡"), 20, 11000, 1000, 1, 0);
            db->Exec("INSERT INTO sale_d (idx1, idx2, pcode, pname) VALUES (" +
                     QString::number(s.SlipId()) + ", 4, 'P00009', 'other')");
            row = 4;
            lost = ", 5, 'P00001'";
        }
        // The line is stored, its answer never comes back.
        proxy.DropReplyTo(lost.toUtf8());
        const int dropped = proxy.droppedReplies();
        seams.AcceptBoxes(2);  // the lost reply ("may have been applied"), then the step's
        ASSERT_FALSE(s.SaveData(false));
        EXPECT_EQ(proxy.droppedReplies(), dropped + 1);
        EXPECT_EQ(seams.lastMsg(), U("자료 저장중 Detail에서 오류가 발생했습니다."));
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d WHERE pcode <> 'P00009'"),
                  renumbered ? "4" : "2");
        // Corrected before the re-save: the stored line is this save's own and
        // takes the new quantity; nothing is added.
        grid->SetValue(slips::colQntBx, row, 4);
        seams.shown.clear();
        ASSERT_TRUE(s.SaveData(false));
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        QList<QStringList> stored = {
            {"1", "P00001", "2", "25000"},
            {"2", "P00002", renumbered ? "1" : "4", renumbered ? "26000" : "104000"},
            {"3", "P00003", "0", "3200"}};
        if (renumbered)
            stored << QStringList{"4", "P00009", "0", "0"}
                   << QStringList{"5", "P00001", "4", "44000"};
        EXPECT_EQ(db->Rows("SELECT idx2, pcode, qnt_bx, total FROM sale_d ORDER BY idx2"), stored);
        // Behind another client's line the slip is shown as stored.
        EXPECT_EQ(s.LinesReloaded(), renumbered);
        EXPECT_EQ(grid->MaxRows(), renumbered ? 6 : 4);
    }
    core::DBClose();
}

// A second workstation: opens slip 1 of 2026-12-14 (sales of C00001, or
// purchases of S00001 with SALVENOR_SLIP_KIND=0), prints "loaded", waits for a
// line on its input, and then either deletes it
// (SALVENOR_SLIP_EDIT=delete; prints "deleted" or "failed"), adds lines
// (add:<tag>:<count>): one line per save, quantity tag * 1000 + n, printing
// "saved" or "failed" per save, then saves what is still pending and prints
// "done" or "pending"), or runs steps separated by commas, as a user at the
// window: remove:<row> removes a line, new:<qnt> puts a 새우깡 line of that
// many pieces on the entry row, qty:<row>:<n> changes a line's pieces, save
// saves and prints "saved" or "failed". Anything else ends it with a message
// on stderr and status 2.
SALVENOR_TEST_HELPER(EditSlipOne) {
    auto stop = [](const char* why) {
        fprintf(stderr, "EditSlipOne: %s\n", why);
        return 2;
    };
    const QString dbName = qEnvironmentVariable("SALVENOR_SLIP_WORKER_DB");
    const QString edit = qEnvironmentVariable("SALVENOR_SLIP_EDIT");
    testsupport::DbServer srv;
    if (dbName.isEmpty() || edit.isEmpty() || !testsupport::TestServerAvailable(&srv))
        return stop("no database or edit given");
    qputenv("MYSQL_TCP_PORT", QByteArray::number(srv.port));
    testsupport::ScriptedSeams seams;
    seams.AllowUnscripted("a workstation process: the parent checks what it stored");
    core::gSession().gUserCode = "02";
    if (!core::DBInit(srv.host, srv.user, srv.password, dbName)) return stop("cannot connect");
    const int kind =
        qEnvironmentVariable("SALVENOR_SLIP_KIND") == "0" ? slips::busiPurchase : slips::busiSales;
    platform::fpSpread grid;
    slips::InitSheet(&grid);
    SlipStorage s(&grid, kind);
    s.dealdate = "2026-12-14";
    s.ccode = kind == slips::busiSales ? "C00001" : "S00001";
    s.saleNo = "1";
    if (!s.LoadSlip()) return stop("cannot load slip 1");
    // Every workstation has the slip open before any of them changes it.
    printf("loaded\n");
    fflush(stdout);
    char go[16] = {};
    if (!fgets(go, sizeof go, stdin)) return stop("no go");
    if (edit == "delete") {
        printf(s.DeleteSlip() ? "deleted\n" : "failed\n");
    } else if (!edit.startsWith("add:")) {
        slips::AddRow(&grid);
        for (const QString& step : edit.split(',')) {
            const QStringList a = step.split(':');
            if (a[0] == "remove" && a.size() == 2) {
                s.RemoveLine(a[1].toInt());
            } else if (a[0] == "new" && a.size() == 2) {
                const int row = grid.MaxRows();
                grid.SetText(slips::colPCode, row, "P00001");
                grid.SetText(slips::colPName, row, U("새우깡"));
                grid.SetValue(slips::colPackQnt, row, 20);
                grid.SetValue(slips::colPriceEa, row, 1000);
                grid.SetValue(slips::colQntEa, row, a[1].toInt());
                grid.SetText(slips::colDirty, row, "1");
                slips::AddRow(&grid);
                s.bSlipChanged = true;
            } else if (a[0] == "qty" && a.size() == 3) {
                grid.SetValue(slips::colQntEa, a[1].toInt(), a[2].toInt());
                grid.SetText(slips::colDirty, a[1].toInt(), "1");
                s.bSlipChanged = true;
            } else if (step == "save") {
                printf(s.SaveData(true) ? "saved\n" : "failed\n");
            } else {
                return stop("unknown step");
            }
        }
    } else {
        const QStringList part = edit.split(':');
        if (part.size() != 3) return stop("edit is not add:<tag>:<count>");
        slips::AddRow(&grid);
        for (int n = 1; n <= part[2].toInt(); ++n) {
            const int row = grid.MaxRows();
            grid.SetText(slips::colPCode, row, "P00002");
            grid.SetText(slips::colPName, row, "choco");
            grid.SetValue(slips::colPackQnt, row, 12);
            grid.SetValue(slips::colPriceEa, row, 2200);
            grid.SetValue(slips::colQntEa, row, part[1].toInt() * 1000 + n);
            grid.SetText(slips::colDirty, row, "1");
            slips::AddRow(&grid);
            s.bSlipChanged = true;
            printf(s.SaveData(true) ? "saved\n" : "failed\n");
            fflush(stdout);
        }
        // A failed save leaves its lines marked; the next save writes them.
        for (int i = 0; i < 5 && s.bSlipChanged; ++i) s.SaveData(true);
        printf(s.bSlipChanged ? "pending\n" : "done\n");
    }
    fflush(stdout);
    core::DBClose();
    return 0;
}

TEST_F(SlipFaultTest, TwoWorkstationsAddingALineToOneSlipKeepBothLines) {
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        SCOPED_TRACE(kind);
        const QString d = Lines(kind);
        ClearSlips();
        SlipStorage& s = SlipOnScreen(kind);  // workstation A has line 4 to save
        // B has the slip open too, adds its own line and saves first.
        ASSERT_EQ(RunWorkstations({"add:7:1"}, kind),
                  QList<QList<QByteArray>>({{"saved", "done"}}));
        seams.shown.clear();
        ASSERT_TRUE(s.SaveData(false));
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(db->Rows("SELECT idx2, pcode, qnt_ea FROM " + d + " ORDER BY idx2"),
                  QList<QStringList>({{"1", "P00001", "3"},
                                      {"2", "P00002", "0"},
                                      {"3", "P00003", "4"},
                                      {"4", "P00002", "7001"},
                                      {"5", "P00003", "5"}}));
        // A's grid now shows the slip as stored.
        EXPECT_TRUE(s.LinesReloaded());
        ASSERT_EQ(grid->MaxRows(), 6);
        EXPECT_EQ(shell::GetSpreadText(grid.get(), slips::colQntEa, 4), "7001");
        EXPECT_EQ(shell::GetSpreadText(grid.get(), slips::colIdx2, 5), "5");
        EXPECT_FALSE(s.bSlipChanged);
    }
}

TEST_F(SlipFaultTest, FourWorkstationsAddingLinesToOneSlipKeepEveryLine) {
    SlipStorage& s = Store(slips::busiSales, "C00001");
    FillThreeLines();
    ASSERT_TRUE(s.SaveData(false));
    const QList<QList<QByteArray>> out =
        RunWorkstations({"add:1:25", "add:2:25", "add:3:25", "add:4:25"});
    int failed = 0;
    for (const QList<QByteArray>& lines : out) {
        EXPECT_EQ(lines.size(), 26);
        EXPECT_EQ(lines.value(25), "done");
        failed += static_cast<int>(lines.count("failed"));
    }
    RecordProperty("failed_saves", failed);  // finished by the next save of that program
    // Every line of every workstation exactly once, the first three untouched.
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d"), "103");
    EXPECT_EQ(db->Value("SELECT COUNT(DISTINCT qnt_ea) FROM sale_d WHERE qnt_ea >= 1000"), "100");
    EXPECT_EQ(
        db->Rows("SELECT idx2, pcode, qnt_ea FROM sale_d WHERE idx2 <= 3 ORDER BY idx2"),
        QList<QStringList>({{"1", "P00001", "3"}, {"2", "P00002", "0"}, {"3", "P00003", "4"}}));
}

TEST_F(SlipFaultTest, SavingASlipAnotherWorkstationDeletedWritesNothingAndSavesItAsNew) {
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        SCOPED_TRACE(kind);
        const QString m = Head(kind);
        const QString d = Lines(kind);
        ClearSlips();
        SlipStorage& s = SlipOnScreen(kind);
        s.bigo[0] = "changed";
        const QString oldIdx = QString::number(s.SlipId());
        ASSERT_EQ(RunWorkstations({"delete"}, kind), QList<QList<QByteArray>>({{"deleted"}}));
        seams.ExpectBox(slipDeleted_);
        EXPECT_FALSE(s.SaveData(false));
        EXPECT_EQ(seams.lastMsg(), slipDeleted_);
        // The header update found nothing, and nothing else was written.
        QStringList writes = Writes();
        ASSERT_EQ(writes.size(), 1);
        EXPECT_TRUE(writes[0].startsWith("UPDATE " + m)) << writes[0].toStdString();
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "0");
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + d), "3");  // the old lines as they were
        // The slip stays as a new one: no number, every line to be written.
        EXPECT_EQ(s.SlipId(), 0);
        EXPECT_EQ(s.saleNo, "0");
        EXPECT_TRUE(s.bSlipChanged);
        ASSERT_EQ(grid->MaxRows(), 5);
        for (int row = 1; row <= 4; ++row) {
            EXPECT_EQ(shell::GetSpreadText(grid.get(), slips::colIdx2, row), "") << row;
            EXPECT_EQ(shell::GetSpreadText(grid.get(), slips::colDirty, row), "1") << row;
        }
        // Saving again stores it whole under a new header.
        seams.shown.clear();
        ASSERT_TRUE(s.SaveData(false));
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_NE(QString::number(s.SlipId()), oldIdx);
        EXPECT_EQ(db->Rows("SELECT seq, prnbigo1 FROM " + m),
                  QList<QStringList>({{"1", "changed"}}));
        EXPECT_EQ(db->Rows("SELECT idx2, pcode, qnt_ea FROM " + d +
                           " WHERE idx1 = " + QString::number(s.SlipId()) + " ORDER BY idx2"),
                  QList<QStringList>({{"1", "P00001", "3"},
                                      {"2", "P00002", "0"},
                                      {"3", "P00003", "4"},
                                      {"4", "P00003", "5"}}));
    }
}

// Another workstation deletes both lines of a saved slip. This window changes
// line 1 and is told it was deleted: it stays on screen as a new line. The
// other workstation then stores a line of its own under number 1, and this
// window changes line 2. The new line goes past the other's line, and past
// number 2 too, which line 2 of this window still claims though it is gone:
// line 2's write, by that number, meets no line of this window's there, and
// is told deleted as well. Saved again, every line is stored once.
TEST_F(SlipFaultTest, ANewLineGoesPastTheNumbersThisWindowStillHolds) {
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        SCOPED_TRACE(kind);
        const QString d = Lines(kind);
        ClearSlips();
        SlipStorage& s = Store(kind, kind == slips::busiSales ? "C00001" : "S00001");
        AddLine("P00001", U("새우깡"), 20, 11000, 1000, 0, 3);
        AddLine("P00002", U("초코파이"), 12, 26000, 2200, 1, 0);
        ASSERT_TRUE(s.SaveData(false));
        const QString idx1 = QString::number(s.SlipId());
        db->Exec("DELETE FROM " + d);
        ChangeCell(slips::colQntEa, 1, 5);
        seams.ExpectBox(deletedElsewhere_);
        ASSERT_FALSE(s.SaveData(false));
        db->Exec("INSERT INTO " + d + " (idx1, idx2, pcode, pname, qnt_ea) VALUES (" + idx1 +
                 ", 1, 'P00009', 'other', 9)");
        ChangeCell(slips::colQntBx, 2, 6);
        seams.shown.clear();
        seams.ExpectBox(deletedElsewhere_);
        EXPECT_FALSE(s.SaveData(false));
        EXPECT_EQ(seams.shown.size(), 1) << seams.lastMsg().toStdString();
        EXPECT_EQ(db->Rows("SELECT idx2, pcode, qnt_bx, qnt_ea FROM " + d + " ORDER BY idx2"),
                  QList<QStringList>({{"1", "P00009", "0", "9"}, {"3", "P00001", "0", "5"}}));
        seams.shown.clear();
        ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(
            db->Rows("SELECT idx2, pcode, qnt_bx, qnt_ea FROM " + d + " ORDER BY idx2"),
            QList<QStringList>(
                {{"1", "P00009", "0", "9"}, {"3", "P00001", "0", "5"}, {"4", "P00002", "6", "0"}}));
        // Shown as stored, with the other's line.
        EXPECT_TRUE(s.LinesReloaded());
        ASSERT_EQ(grid->MaxRows(), 4);
        EXPECT_EQ(Cell(slips::colPCode, 1), "P00009");
    }
}

// The other workstation removed line 3 and added a product, which took number 3
// again. This one still shows its own line 3, and changes or removes it: the
// save stops at that line, writes nothing more, and shows the slip as stored.
TEST_F(SlipFaultTest, AStaleChangeOrRemovalLeavesTheLineAnotherWorkstationPutUnderThatNumber) {
    const struct {
        int kind;
        bool remove;
    } cases[] = {{slips::busiSales, false}, {slips::busiSales, true}, {slips::busiPurchase, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " remove " << c.remove);
        const QString d = c.kind == slips::busiSales ? "sale_d" : "buy_d";
        ClearSlips();
        SlipStorage& s = LoadedThreeLines(c.kind);
        ASSERT_EQ(RunWorkstations({"remove:3,new:7001,save"}, c.kind),
                  QList<QList<QByteArray>>({{"saved"}}));
        ASSERT_EQ(db->Value("SELECT qnt_ea FROM " + d + " WHERE idx2 = 3"), "7001");
        if (c.remove) {
            s.RemoveLine(3);
        } else {
            ChangeCell(slips::colQntEa, 3, 9);
        }
        AddLine("P00002", U("초코파이"), 12, 26000, 2200, 0, 8);  // never written
        const QString told = Stopped(c.remove ? kRemoving : kChanging, U("라면"));
        seams.ExpectBox(told);
        EXPECT_FALSE(s.SaveData(false));
        EXPECT_EQ(seams.lastMsg(), told);
        EXPECT_EQ(db->Rows("SELECT idx2, pcode, qnt_ea FROM " + d + " ORDER BY idx2"),
                  QList<QStringList>(
                      {{"1", "P00001", "3"}, {"2", "P00002", "0"}, {"3", "P00001", "7001"}}));
        // Only the statement that found the line changed wrote (or tried to).
        const QStringList w = Writes();
        ASSERT_FALSE(w.isEmpty());
        EXPECT_TRUE(w.last().startsWith(c.remove ? "DELETE FROM " + d : "UPDATE " + d))
            << w.last().toStdString();
        EXPECT_EQ(w.size(), c.remove ? 1 : 2);  // a change comes after the header's update
        // The grid shows the slip as stored, nothing left to write.
        EXPECT_TRUE(s.LinesReloaded());
        ASSERT_EQ(grid->MaxRows(), 4);
        EXPECT_EQ(Cell(slips::colQntEa, 3), "7001");
        EXPECT_EQ(Cell(slips::colPCode, 4), "");
        for (int row = 1; row <= 4; ++row) EXPECT_EQ(Cell(slips::colDirty, row), "") << row;
        EXPECT_EQ(s.sDeletedIdx2, "");
    }
}

// Two workstations change one line: the later save, made on what it loaded
// before the first, stops instead of undoing the first one's change.
TEST_F(SlipFaultTest, TheStaleOfTwoChangesOfOneLineStopsAndTheFirstIsKept) {
    SlipStorage& s = LoadedThreeLines(slips::busiSales);
    ASSERT_EQ(RunWorkstations({"qty:2:50,save"}), QList<QList<QByteArray>>({{"saved"}}));
    ChangeCell(slips::colPriceEa, 2, 2500);
    seams.ExpectBox(Stopped(kChanging, U("초코파이")));
    EXPECT_FALSE(s.SaveData(false));
    EXPECT_EQ(db->Rows("SELECT qnt_ea, price_ea FROM sale_d WHERE idx2 = 2"),
              QList<QStringList>({{"50", "2200"}}));
    EXPECT_EQ(Cell(slips::colQntEa, 2), "50");
    EXPECT_EQ(Cell(slips::colPriceEa, 2), "2200");

    // Changed again on what is shown now, it saves; so does saving the same
    // values once more (the server counts no changed row).
    ChangeCell(slips::colPriceEa, 2, 2500);
    seams.shown.clear();
    ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
    ChangeCell(slips::colPriceEa, 2, 2500);
    ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    EXPECT_EQ(db->Rows("SELECT qnt_ea, price_ea FROM sale_d WHERE idx2 = 2"),
              QList<QStringList>({{"50", "2500"}}));
}

// Removing every line of a saved slip, or deleting it, deletes its header only
// while nothing but what this window knows is under it. A line another
// workstation added, or its change of a line, keeps the slip: the save (or the
// delete) stops, shows the slip as stored, and the user may remove or delete
// again. The header alone goes; its lines stay, as they always have. A save
// that stopped without reading the slip again (the screen still shows the
// change it stopped at as this window's) also keeps the slip. A line put in
// just before the delete reads the slip's lines is seen; another
// workstation's line insert that comes while the delete runs waits for it,
// and then finds no header to go under.
TEST_F(SlipFaultTest, RemovingEveryLineOrDeletingTheSlipKeepsWhatAnotherWorkstationStored) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    const QString notDeleted =
        U("전표를 삭제하지 않았습니다.\r\n다른 작업장에서 이 전표의 품목을 수정했거나 새 품목을 "
          "추가했습니다.\r\n저장된 전표를 다시 표시합니다.");
    const QString typedLost = U(" 저장되지 않은 내용은 다시 입력해 주세요.");
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        const QString d = Lines(kind);
        for (const char* elsewhere : {"", "new:7001,save", "qty:2:50,save", "unread",
                                      "just before the look", "while the delete runs"}) {
            for (bool command : {false, true}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " elsewhere '" << elsewhere
                                                << "' delete command " << command);
                const QByteArray other(elsewhere);
                ClearSlips();
                SlipStorage& s = LoadedThreeLines(kind);
                const QString idx = QString::number(s.SlipId());
                if (other == "unread") {
                    // Changed here and there; the stop's read of the slip fails.
                    db->Exec("UPDATE " + d + " SET qnt_ea = 7 WHERE idx2 = 2");
                    ChangeCell(slips::colQntEa, 2, 5);
                    FailRead(proxy, "CHAR_LENGTH(pcode)");
                    seams.AcceptBoxes(2);  // the connection's, then the stop's
                    ASSERT_FALSE(s.SaveData(false));
                    ASSERT_FALSE(s.LinesReloaded());
                } else if (other.contains(',')) {
                    ASSERT_EQ(RunWorkstations({elsewhere}, kind),
                              QList<QList<QByteArray>>({{"saved"}}));
                }
                QList<QStringList> stored =
                    db->Rows("SELECT idx2, qnt_ea FROM " + d + " ORDER BY idx2");
                const bool kept = !other.isEmpty() && other != "while the delete runs";
                // Another workstation's line: before the delete locks the
                // slip's lines, or, as that workstation's save writes it, while
                // the delete holds them.
                bool racing = other.startsWith("just") || other.startsWith("while");
                if (other.startsWith("just")) stored << QStringList{"4", "7001"};
                std::thread late;
                std::atomic<int> lateRows{-2};
                const testsupport::HookOverride<std::function<void(const QString&)>> race(
                    SlipStorage::StatementObserver(), [&](const QString& sql) {
                        statements << sql;
                        if (!racing) return;
                        if (other.startsWith("just") &&
                            sql.startsWith("SELECT idx2, pcode, pname, ") &&
                            sql.endsWith("FOR UPDATE")) {
                            racing = false;
                            db->Exec("INSERT INTO " + d +
                                     " (idx1, idx2, pcode, pname, qnt_ea) VALUES (" + idx +
                                     ", 4, 'P00001', 'other', 7001)");
                        } else if (other.startsWith("while") &&
                                   sql == "DELETE FROM " + m + " WHERE idx = " + idx) {
                            racing = false;
                            // A workstation's session, whatever the server's
                            // default level.
                            db->Exec("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ");
                            late = std::thread([&, idx] {
                                const QByteArray insert =
                                    ("INSERT INTO " + d +
                                     " (idx1, idx2, pcode, pname, qnt_ea) SELECT " + idx +
                                     ", 4, 'P00001', 'other', 7001 FROM " + m +
                                     " WHERE idx = " + idx)
                                        .toUtf8();
                                lateRows = mysql_real_query(db->raw(), insert.constData(),
                                                            insert.size()) == 0
                                               ? static_cast<int>(mysql_affected_rows(db->raw()))
                                               : -1;
                            });
                            // It waits for the delete: sent, and not done.
                            const QString id = QString::number(mysql_thread_id(db->raw()));
                            EXPECT_TRUE(QTest::qWaitFor([&] {
                                return core::GetSQLValue(
                                           "SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                           "WHERE ID = " +
                                           id + " AND INFO LIKE 'INSERT INTO%'") == "1";
                            }));
                            EXPECT_EQ(lateRows, -2);
                        }
                    });
                const auto act = [&] {
                    statements.clear();
                    if (command) return s.DeleteSlip();
                    while (grid->MaxRows() > 1) s.RemoveLine(1);
                    return s.SaveData(false);
                };
                seams.shown.clear();
                if (kept) {
                    seams.ExpectBox(notDeleted + (command && other == "unread" ? typedLost : ""));
                    EXPECT_FALSE(act());
                    ASSERT_NO_FATAL_FAILURE(AssertNoOpenTransaction("a kept whole-slip delete"));
                    EXPECT_EQ(seams.shown.size(), 1) << seams.lastMsg().toStdString();
                    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "1");
                    EXPECT_EQ(db->Rows("SELECT idx2, qnt_ea FROM " + d + " ORDER BY idx2"), stored);
                    // Looked at, not deleted.
                    EXPECT_FALSE(Writes().contains("DELETE FROM " + m + " WHERE idx = " + idx));
                    // Shown as stored, nothing left to delete.
                    EXPECT_TRUE(s.LinesReloaded());
                    ASSERT_EQ(grid->MaxRows(), stored.size() + 1);
                    for (int row = 1; row <= stored.size(); ++row) {
                        const QString q = stored[row - 1][1];
                        EXPECT_EQ(Cell(slips::colQntEa, row), q == "0" ? "" : q) << row;
                    }
                    EXPECT_EQ(s.sDeletedIdx2, "");
                    seams.shown.clear();
                }
                // As shown now, the slip goes.
                EXPECT_TRUE(act());
                if (late.joinable()) late.join();
                ASSERT_NO_FATAL_FAILURE(AssertNoOpenTransaction("a whole-slip delete done"));
                EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
                EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "0");
                EXPECT_EQ(db->Rows("SELECT idx2, qnt_ea FROM " + d + " ORDER BY idx2"), stored);
                // The insert that waited found no header to go under.
                if (other.startsWith("while")) {
                    EXPECT_EQ(lateRows, 0);
                }
            }
        }
    }
    core::DBClose();
}

// A new slip whose header insert lost its reply (the header is stored) is
// emptied and saved, or deleted: the header that insert stored is found and
// deleted, and the user is told. A look or delete that fails is told, and the
// slip stays on screen for the next try. A header another workstation has put
// a line into meanwhile is not this slip's any more, and stays.
TEST_F(SlipFaultTest, AnEmptiedOrDeletedNewSlipWhoseHeaderIsInDoubtLeavesNoEmptySlip) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    const QString told = U("저장 결과를 알 수 없었던 전표(번호 1)가 저장되어 있어 삭제했습니다.");
    enum Fault { None, LookFails, DeleteFails, LineElsewhere };
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        const QString d = Lines(kind);
        const QString code = kind == slips::busiSales ? "C00001" : "S00001";
        for (Fault fault : {None, LookFails, DeleteFails, LineElsewhere}) {
            for (bool command : {false, true}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " fault " << fault
                                                << " delete command " << command);
                ClearSlips();
                SlipStorage& s = Store(kind, code);
                AddLine("P00001", U("새우깡"), 20, 11000, 1000, 2, 3);
                AddLine("P00002", U("초코파이"), 12, 26000, 2200, 1, 0);
                proxy.DropReplyTo("INSERT INTO " + m.toUtf8());
                seams.AcceptBoxes(2);  // the lost reply, then the save's
                ASSERT_FALSE(s.SaveData(false));
                ASSERT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "1");
                if (!command) {
                    s.RemoveLine(1);
                    s.RemoveLine(1);
                }
                const int rows = grid->MaxRows();
                const auto act = [&] { return command ? s.DeleteSlip() : s.SaveData(false); };
                const QString failed =
                    command ? U("전표삭제 중 오류가 발생했습니다.")
                            : U("자료 저장중 삭제단계에서 오류가 발생했습니다.(point:1)");
                if (fault == LookFails || fault == DeleteFails) {
                    // Not sent again after a lost reply, unlike a plain read.
                    if (fault == LookFails) proxy.DropReplyTo("AS d WHERE d.idx1 = m.idx");
                    if (fault == DeleteFails)
                        db->Exec("CREATE TRIGGER nodelm BEFORE DELETE ON " + m +
                                 " FOR EACH ROW SIGNAL SQLSTATE '45000'");
                    seams.shown.clear();
                    // The look's box, then the step's; the refused delete's
                    // failure is told once, after its transaction ended.
                    seams.AcceptBoxes(fault == LookFails ? 2 : 1);
                    EXPECT_FALSE(act());
                    ASSERT_NO_FATAL_FAILURE(AssertNoOpenTransaction("a failed whole-slip delete"));
                    EXPECT_EQ(seams.shown.size(), fault == LookFails ? 2 : 1);
                    if (fault == LookFails)
                        EXPECT_EQ(seams.lastMsg(), failed);
                    else
                        EXPECT_TRUE(seams.lastMsg().startsWith(
                            failed + U("\r\n전표는 삭제되지 않았습니다.\r\n\r\nError 1644 (")))
                            << seams.lastMsg().toStdString();
                    if (fault == DeleteFails) db->Exec("DROP TRIGGER nodelm");
                    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "1");
                    EXPECT_EQ(grid->MaxRows(), rows);  // still on screen
                    EXPECT_TRUE(s.bSlipChanged);
                }
                if (fault == LineElsewhere)
                    db->Exec("INSERT INTO " + d +
                             " (idx1, idx2, pcode, pname) SELECT idx, 1, "
                             "'P00009', 'other' FROM " +
                             m);
                seams.shown.clear();
                if (fault == LineElsewhere) {
                    // Not this slip's: nothing was saved, and nothing is deleted.
                    if (!command)
                        seams.ExpectBox(U("입력된 상품이 없기 때문에 저장 할 수 없습니다."));
                } else {
                    seams.ExpectBox(told);
                }
                EXPECT_TRUE(act());
                ASSERT_NO_FATAL_FAILURE(AssertNoOpenTransaction("a whole-slip delete"));
                EXPECT_EQ(seams.shown.size(), fault == LineElsewhere && command ? 0 : 1)
                    << seams.lastMsg().toStdString();
                EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m),
                          fault == LineElsewhere ? "1" : "0");
                // The next slip of that day and customer takes the number again.
                SlipStorage& next = Store(kind, code);
                AddLine("P00003", U("라면"), 40, 32000, 800, 0, 4);
                seams.shown.clear();
                ASSERT_TRUE(next.SaveData(false)) << seams.lastMsg().toStdString();
                EXPECT_EQ(next.saleNo, fault == LineElsewhere ? "2" : "1");
            }
        }
    }
    core::DBClose();
}

// This window's save has found the slip's header, and another workstation
// deletes the slip as a whole just before this save writes a line (a new one,
// or a change of a saved one). The line goes under no header, and the save is
// not told done: it says that the slip was deleted elsewhere, and the screen
// becomes a new slip, which the next save stores whole.
TEST_F(SlipFaultTest, ALineWrittenJustAfterAnotherWorkstationDeletedTheSlipIsNotToldSaved) {
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        const QString d = Lines(kind);
        for (bool added : {true, false}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " added " << added);
            ClearSlips();
            SlipStorage& s = LoadedThreeLines(kind);
            const QString idx = QString::number(s.SlipId());
            if (added)
                AddLine("P00001", U("새우깡"), 20, 11000, 1000, 0, 9);
            else
                ChangeCell(slips::colQntEa, 2, 9);
            const QString lineWrite = added ? "INSERT INTO " + d : "UPDATE " + d;
            bool racing = true;
            const testsupport::HookOverride<std::function<void(const QString&)>> race(
                SlipStorage::StatementObserver(), [&](const QString& sql) {
                    statements << sql;
                    if (!racing || !sql.startsWith(lineWrite)) return;
                    racing = false;
                    db->Exec("DELETE FROM " + m + " WHERE idx = " + idx);
                });
            seams.shown.clear();
            seams.ExpectBox(slipDeleted_);
            EXPECT_FALSE(s.SaveData(false));
            EXPECT_EQ(seams.shown.size(), 1) << seams.lastMsg().toStdString();
            EXPECT_FALSE(racing);
            // Nothing of this save under the deleted header: its three lines as
            // they were.
            EXPECT_EQ(db->Rows("SELECT idx2, qnt_ea FROM " + d + " WHERE idx1 = " + idx +
                               " ORDER BY idx2"),
                      QList<QStringList>({{"1", "3"}, {"2", "0"}, {"3", "4"}}));
            EXPECT_EQ(s.SlipId(), 0);
            EXPECT_EQ(s.saleNo, "0");
            // Saved again: the screen, whole, as a new slip.
            seams.shown.clear();
            ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
            EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
            EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "1");
            QList<QStringList> lines = {{"1", "3"}, {"2", added ? "0" : "9"}, {"3", "4"}};
            if (added) lines << QStringList{"4", "9"};
            EXPECT_EQ(db->Rows("SELECT d.idx2, d.qnt_ea FROM " + d + " AS d JOIN " + m +
                               " AS m ON m.idx = d.idx1 ORDER BY d.idx2"),
                      lines);
        }
    }
}

// The whole-slip delete's transaction loses its connection: the reply to its
// commit (which may have been done: the header tells), or the connection
// itself before the commit arrived (the server rolled the delete back), or the
// reply to its START TRANSACTION (nothing done). The user is told once what
// the program found: deleted, or not deleted, never that the outcome is
// unknown when it was looked at. A lost commit whose look at the header
// cannot connect was not looked at: the user is told that it could not be
// checked, not that the slip stays: the connection made anew to end the lost
// session is refused, or the session is ended and the look at the header
// loses its reply (a read is sent twice, so both times). Kept, the slip goes
// the next time.
TEST_F(SlipFaultTest, AWholeSlipDeleteWhoseCommitIsInDoubtIsJudgedByItsHeader) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    enum Loss { CommitReply, BeforeCommit, StartReply, CommitReplyUnchecked, CommitReplyRefused };
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        for (Loss loss :
             {CommitReply, BeforeCommit, StartReply, CommitReplyUnchecked, CommitReplyRefused}) {
            for (bool command : {false, true}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " loss " << loss
                                                << " delete command " << command);
                ClearSlips();
                SlipStorage& s = LoadedThreeLines(kind);
                const QString at = loss == StartReply ? "START TRANSACTION" : "COMMIT";
                const QString look = "SELECT idx FROM " + m + " WHERE";
                bool armed = true, lookLoses = false;
                const testsupport::HookOverride<std::function<void(const QString&)>> lose(
                    SlipStorage::StatementObserver(), [&](const QString& sql) {
                        if (lookLoses && sql.startsWith(look)) {
                            lookLoses = false;
                            proxy.DropReplyTo(look.toUtf8(), 2);
                        }
                        if (!armed || sql != at) return;
                        armed = false;
                        if (loss == BeforeCommit)
                            proxy.Sever();
                        else
                            proxy.DropReplyTo(at.toUtf8());
                        if (loss == CommitReplyRefused) proxy.RefuseAfterNextDrop();
                        lookLoses = loss == CommitReplyUnchecked;
                    });
                const bool unchecked = loss == CommitReplyUnchecked || loss == CommitReplyRefused;
                const bool deleted = loss == CommitReply;
                const bool committed = deleted || unchecked;
                seams.shown.clear();
                seams.AcceptBoxes(1);
                const bool gone = command ? s.DeleteSlip() : [&] {
                    while (grid->MaxRows() > 1) s.RemoveLine(1);
                    return s.SaveData(false);
                }();
                EXPECT_FALSE(armed);
                EXPECT_FALSE(lookLoses);
                if (unchecked) {
                    // Connected again, for the check below and what follows.
                    proxy.Forward();
                    EXPECT_EQ(core::GetSQLValue("SELECT 1"), "1");
                }
                ASSERT_NO_FATAL_FAILURE(
                    AssertNoOpenTransaction("a whole-slip delete that lost its connection"));
                EXPECT_EQ(gone, deleted);
                EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), committed ? "0" : "1");
                ASSERT_EQ(seams.shown.size(), 1);
                if (deleted) {
                    EXPECT_EQ(seams.lastMsg(),
                              U("서버와의 연결이 끊어졌지만, 확인해 보니 전표는 삭제되었습니다."));
                    EXPECT_EQ(seams.shown.last().title, command ? U("전표삭제") : U("저장"));
                    EXPECT_EQ(s.SlipId(), 0);
                    EXPECT_EQ(s.saleNo, "0");
                    continue;
                }
                EXPECT_TRUE(seams.lastMsg().startsWith(
                    (command ? U("전표삭제 중 오류가 발생했습니다.")
                             : U("자료 저장중 삭제단계에서 오류가 발생했습니다.(point:1)")) +
                    (unchecked ? U("\r\n서버와의 연결이 끊어져 전표가 삭제되었는지 확인하지 "
                                   "못했습니다. 전표를 다시 불러와 확인해 주세요.")
                               : U("\r\n전표는 삭제되지 않았습니다.")) +
                    U("\r\n\r\nError 20")))
                    << seams.lastMsg().toStdString();
                if (unchecked) {
                    EXPECT_FALSE(seams.lastMsg().contains(U("전표는 삭제되지 않았습니다")));
                }
                EXPECT_FALSE(seams.lastMsg().contains(U("처리 결과를 알 수 없습니다")));
                EXPECT_FALSE(seams.lastMsg().contains(U("취소되었습니다")));
                // As shown, the slip goes the next time.
                seams.shown.clear();
                EXPECT_TRUE(command ? s.DeleteSlip() : s.SaveData(false));
                EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
                EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "0");
            }
        }
    }
    core::DBClose();
}

// A statement of the whole-slip delete fails while its connection lives (a
// trigger refuses the header's delete). No box comes up while the
// transaction holds the slip's header and lines: at every box, another
// workstation's line goes into the slip at once (its lock wait is short, so a
// box shown inside the transaction fails it at once rather than after the
// server's default wait). The user is told once that the slip was not
// deleted, and why.
TEST_F(SlipFaultTest, NoBoxIsShownWhileTheWholeSlipDeleteHoldsItsLocks) {
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        const QString d = Lines(kind);
        for (bool command : {false, true}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " delete command " << command);
            ClearSlips();
            SlipStorage& s = LoadedThreeLines(kind);
            const QString idx = QString::number(s.SlipId());
            db->Exec("CREATE TRIGGER nodelm BEFORE DELETE ON " + m +
                     " FOR EACH ROW SIGNAL SQLSTATE '45000'");
            db->Exec("SET SESSION innodb_lock_wait_timeout = 1");
            int next = 100;
            QStringList atBoxes;  // what the other workstation's insert did at each box
            const testsupport::HookOverride atBox(
                platform::CurrentSeams().msgBox,
                [&, answer = platform::CurrentSeams().msgBox](const QString& text, int style,
                                                              const QString& title) {
                    const QByteArray insert =
                        ("INSERT INTO " + d + " (idx1, idx2, pcode, pname, qnt_ea) SELECT " + idx +
                         ", " + QString::number(next++) + ", 'P00001', 'other', 1 FROM " + m +
                         " WHERE idx = " + idx)
                            .toUtf8();
                    atBoxes << (mysql_real_query(db->raw(), insert.constData(), insert.size()) == 0
                                    ? QString::number(mysql_affected_rows(db->raw()))
                                    : QString::fromUtf8(mysql_error(db->raw())));
                    return answer(text, style, title);
                });
            seams.shown.clear();
            seams.AcceptBoxes(1);
            EXPECT_FALSE(command ? s.DeleteSlip() : [&] {
                while (grid->MaxRows() > 1) s.RemoveLine(1);
                return s.SaveData(false);
            }());
            ASSERT_NO_FATAL_FAILURE(AssertNoOpenTransaction("a refused whole-slip delete"));
            db->Exec("DROP TRIGGER nodelm");
            ASSERT_EQ(seams.shown.size(), 1);
            EXPECT_TRUE(seams.lastMsg().startsWith(
                (command ? U("전표삭제 중 오류가 발생했습니다.")
                         : U("자료 저장중 삭제단계에서 오류가 발생했습니다.(point:1)")) +
                U("\r\n전표는 삭제되지 않았습니다.\r\n\r\nError 1644 (")))
                << seams.lastMsg().toStdString();
            EXPECT_EQ(atBoxes, QStringList({"1"}));
            EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "1");
            EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + d + " WHERE idx1 = " + idx), "4");
        }
    }
}

// One window deletes one slip after another, by the delete command or by
// saving it with every line removed. Each delete is told only what it met: an
// ordinary delete after one whose lost commit was found done is told nothing,
// and a delete that fails without words of its own (the look for a header
// whose insert lost its reply fails, its box told first) after one the
// database refused does not repeat that refusal.
TEST_F(SlipFaultTest, EachWholeSlipDeleteOfAWindowIsToldOnlyWhatItMet) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    enum First { CommitFoundDone, Refused };
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        for (First first : {CommitFoundDone, Refused}) {
            for (bool command : {false, true}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " first " << first
                                                << " delete command " << command);
                ClearSlips();
                SlipStorage& s = LoadedThreeLines(kind);
                const auto goes = [&] {
                    if (command) return s.DeleteSlip();
                    while (grid->MaxRows() > 1) s.RemoveLine(1);
                    return s.SaveData(false);
                };
                // The window's next slip, as it clears itself after a delete.
                const auto nextSlip = [&] {
                    s.Clear();
                    grid->SetMaxRows(0);
                    grid->SetMaxRows(1);
                    AddLine("P00001", U("새우깡"), 20, 11000, 1000, 2, 3);
                };
                seams.shown.clear();
                if (first == CommitFoundDone) {
                    proxy.DropReplyTo("COMMIT");
                    seams.ExpectBox(
                        U("서버와의 연결이 끊어졌지만, 확인해 보니 전표는 삭제되었습니다."));
                    ASSERT_TRUE(goes());
                    ASSERT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "0");
                    nextSlip();
                    ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
                    ASSERT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "1");
                    seams.shown.clear();
                    EXPECT_TRUE(goes());
                    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
                    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "0");
                } else {
                    db->Exec("CREATE TRIGGER nodelm BEFORE DELETE ON " + m +
                             " FOR EACH ROW SIGNAL SQLSTATE '45000'");
                    seams.AcceptBoxes(1);
                    ASSERT_FALSE(goes());
                    db->Exec("DROP TRIGGER nodelm");
                    ASSERT_TRUE(seams.lastMsg().contains("Error 1644 ("))
                        << seams.lastMsg().toStdString();
                    // The next slip's header insert loses its reply (it is
                    // stored), and so does the delete's look for that header.
                    nextSlip();
                    proxy.DropReplyTo("INSERT INTO " + m.toUtf8());
                    seams.AcceptBoxes(2);  // the lost reply, then the save's
                    ASSERT_FALSE(s.SaveData(false));
                    proxy.DropReplyTo("AS d WHERE d.idx1 = m.idx");
                    seams.shown.clear();
                    seams.AcceptBoxes(1);  // the look's
                    seams.ExpectBox(
                        command ? U("전표삭제 중 오류가 발생했습니다.")
                                : U("자료 저장중 삭제단계에서 오류가 발생했습니다.(point:1)"));
                    EXPECT_FALSE(goes());
                    EXPECT_EQ(seams.shown.size(), 2) << seams.lastMsg().toStdString();
                    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "2");
                }
                ASSERT_NO_FATAL_FAILURE(AssertNoOpenTransaction("a window's second delete"));
            }
        }
    }
    core::DBClose();
}

// Another workstation deletes a saved slip after changing one of its lines
// there (its lines stay, as a deleted slip's do). This window's delete
// command, or its save with every line removed, finds no header: the slip is
// gone, nothing is shown as stored, and nothing more is deleted.
TEST_F(SlipFaultTest, AWholeSlipDeleteOfASlipDeletedElsewhereIsDone) {
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        const QString d = Lines(kind);
        for (bool command : {false, true}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " delete command " << command);
            ClearSlips();
            SlipStorage& s = LoadedThreeLines(kind);
            const QString idx = QString::number(s.SlipId());
            db->Exec("UPDATE " + d + " SET qnt_ea = 7 WHERE idx1 = " + idx + " AND idx2 = 1");
            db->Exec("DELETE FROM " + m + " WHERE idx = " + idx);
            const QList<QStringList> leftovers =
                db->Rows("SELECT idx2, qnt_ea FROM " + d + " ORDER BY idx2");
            seams.shown.clear();
            EXPECT_TRUE(command ? s.DeleteSlip() : [&] {
                while (grid->MaxRows() > 1) s.RemoveLine(1);
                return s.SaveData(false);
            }());
            ASSERT_NO_FATAL_FAILURE(AssertNoOpenTransaction("a whole-slip delete of no header"));
            EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
            EXPECT_FALSE(s.LinesReloaded());
            EXPECT_EQ(s.SlipId(), 0);
            EXPECT_EQ(s.saleNo, "0");
            EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "0");
            EXPECT_EQ(db->Rows("SELECT idx2, qnt_ea FROM " + d + " ORDER BY idx2"), leftovers);
        }
    }
}

// Another workstation changes line 1 of a saved slip, or deletes it and stores
// a line of its own under its number, then deletes the slip (its lines stay).
// This window removed line 1 and typed a new line: its save's removal meets
// the other's row, but the slip itself is gone, and the save says so, not
// that the line was changed. The screen stays as the user left it, as a new
// slip, and the next save stores it whole: nothing of the other's.
TEST_F(SlipFaultTest, AStopAtALineOfASlipDeletedElsewhereSaysTheSlipWasDeleted) {
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        const QString d = Lines(kind);
        for (bool replaced : {false, true}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " line 1 replaced " << replaced);
            ClearSlips();
            SlipStorage& s = LoadedThreeLines(kind);
            const QString idx = QString::number(s.SlipId());
            if (replaced)
                db->Exec("DELETE FROM " + d + " WHERE idx1 = " + idx +
                         " AND idx2 = 1; INSERT INTO " + d +
                         " (idx1, idx2, pcode, pname, qnt_ea) VALUES (" + idx +
                         ", 1, 'P00009', 'other', 9)");
            else
                db->Exec("UPDATE " + d + " SET qnt_ea = 7 WHERE idx1 = " + idx + " AND idx2 = 1");
            db->Exec("DELETE FROM " + m + " WHERE idx = " + idx);
            s.RemoveLine(1);
            AddLine("P00003", U("라면"), 40, 32000, 800, 0, 5);
            // What the screen shows when the box comes up.
            QString numberAtBox;
            long long idAtBox = -1;
            s.screenChanged = [&] {
                numberAtBox = s.saleNo;
                idAtBox = s.SlipId();
            };
            seams.shown.clear();
            seams.ExpectBox(slipDeleted_);
            EXPECT_FALSE(s.SaveData(false));
            EXPECT_EQ(seams.shown.size(), 1) << seams.lastMsg().toStdString();
            EXPECT_EQ(numberAtBox, "0");
            EXPECT_EQ(idAtBox, 0);
            EXPECT_FALSE(s.LinesReloaded());
            // As the user left it: lines 2 and 3, and the typed line.
            ASSERT_EQ(grid->MaxRows(), 4);
            EXPECT_EQ(Cell(slips::colPCode, 1), "P00002");
            EXPECT_EQ(Cell(slips::colPCode, 3), "P00003");
            EXPECT_EQ(Cell(slips::colQntEa, 3), "5");
            // The deleted slip's leftovers as the other workstation left them.
            EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + d + " WHERE idx1 = " + idx), "3");
            seams.shown.clear();
            ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
            EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
            EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "1");
            EXPECT_EQ(db->Rows("SELECT d.idx2, d.pcode, d.qnt_ea FROM " + d + " AS d JOIN " + m +
                               " AS m ON m.idx = d.idx1 ORDER BY d.idx2"),
                      QList<QStringList>(
                          {{"1", "P00002", "0"}, {"2", "P00003", "4"}, {"3", "P00003", "5"}}));
        }
    }
}

// A slip whose header is stored but none of whose lines is: the line was
// refused, or the price look before it lost its reply, or the save that
// deleted the slip's last stored line lost the reply of that delete. The user
// removes what is on screen and saves: the header goes, no empty slip takes
// the number, and the user is told when the header held no line of this
// window's.
TEST_F(SlipFaultTest, AnEmptiedSlipWhoseHeaderIsStoredLeavesNoEmptySlip) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    const QString detailFailed = U("자료 저장중 Detail에서 오류가 발생했습니다.");
    enum Fault { Refused, PriceLookLost, RemovalLost };
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        const QString d = Lines(kind);
        const QString code = kind == slips::busiSales ? "C00001" : "S00001";
        for (Fault fault : {Refused, PriceLookLost, RemovalLost}) {
            // A purchase line has no price to look up.
            if (fault == PriceLookLost && kind == slips::busiPurchase) continue;
            SCOPED_TRACE(testing::Message() << "kind " << kind << " fault " << fault);
            ClearSlips();
            SlipStorage& s = Store(kind, code);
            seams.shown.clear();
            if (fault == RemovalLost) {
                AddLine("P00001", U("새우깡"), 20, 11000, 1000, 2, 3);
                ASSERT_TRUE(s.SaveData(false));
                ASSERT_TRUE(s.LoadSlip());
                slips::AddRow(grid.get());
                s.RemoveLine(1);
                AddLine("P00002", U("초코파이"), 12, 26000, 2200, 1, 0);
                proxy.DropReplyTo("DELETE FROM " + d.toUtf8());
                seams.AcceptBoxes(2);  // the lost reply, then the step's
                ASSERT_FALSE(s.SaveData(false));
                EXPECT_EQ(seams.lastMsg(),
                          U("자료 저장중 삭제단계에서 오류가 발생했습니다.(point:2)"));
            } else {
                AddLine("P00001", U("새우깡"), 20, 11000, 1000, 2, 3);
                if (fault == Refused)
                    db->Exec("CREATE TRIGGER noline BEFORE INSERT ON " + d +
                             " FOR EACH ROW SIGNAL SQLSTATE '45000'");
                else
                    FailRead(proxy, "SELECT buyprice_bx1");
                seams.AcceptBoxes(2);  // the statement's, then the step's
                ASSERT_FALSE(s.SaveData(false));
                EXPECT_EQ(seams.lastMsg(), detailFailed);
                if (fault == Refused) db->Exec("DROP TRIGGER noline");
            }
            // A header and no line under it.
            ASSERT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "1");
            ASSERT_EQ(db->Value("SELECT COUNT(*) FROM " + d +
                                " WHERE idx1 = " + QString::number(s.SlipId())),
                      "0");
            s.RemoveLine(1);
            seams.shown.clear();
            if (fault != RemovalLost)
                seams.ExpectBox(U("품목이 없는 전표(번호 1)가 저장되어 있어 삭제했습니다."));
            EXPECT_TRUE(s.SaveData(false));
            EXPECT_EQ(seams.shown.size(), fault == RemovalLost ? 0 : 1)
                << seams.lastMsg().toStdString();
            if (fault != RemovalLost) {
                EXPECT_EQ(seams.shown.value(0).title, U("저장"));
            }
            EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "0");
            // The next slip of that day and customer takes the number again.
            SlipStorage& next = Store(kind, code);
            AddLine("P00003", U("라면"), 40, 32000, 800, 0, 4);
            seams.shown.clear();
            ASSERT_TRUE(next.SaveData(false)) << seams.lastMsg().toStdString();
            EXPECT_EQ(next.saleNo, "1");
        }
    }
    core::DBClose();
}

// A line another workstation stored with values that have no short decimal
// form and a name with trailing spaces: unchanged, it is changed here without
// a false alarm; a difference the column's collation or a rounded decimal
// would hide still counts as a change made there.
TEST_F(SlipFaultTest, ALoadedLineIsComparedExactlyAsItIsStored) {
    const struct {
        const char* other;  // what the other workstation does, "" nothing
        bool stops;
    } cases[] = {{"", false},
                 {"pname = 'ab  '", true},
                 {"pname = 'Ab'", true},
                 {"price_ea = price_ea * (1 + 4e-16)", true},
                 {"packqnt = 1e300", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        SlipStorage& s = LoadedAsStored(
            "INSERT INTO sale_d (idx1, idx2, pcode, pname, packqnt, price_ea, qnt_ea, total) "
            "VALUES (40, 1, 'P00001', 'Ab  ', 1e-300, 1/3e0, 0.1e0 + 0.2e0, 12345678.901234567)");
        ASSERT_EQ(s.SlipId(), 40);  // loaded
        if (*c.other) db->Exec(QString("UPDATE sale_d SET ") + c.other);
        ChangeCell(slips::colQntBx, 1, 4);
        seams.shown.clear();
        if (c.stops) seams.ExpectBox(Stopped(kChanging, "Ab"));
        EXPECT_EQ(s.SaveData(false), !c.stops) << seams.lastMsg().toStdString();
        EXPECT_EQ(db->Value("SELECT qnt_bx FROM sale_d"), c.stops ? "0" : "4");
        if (!c.stops) {
            EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        }
    }
}

// A database made by another tool may hold NULL in a line's text and number
// columns; the line reads as "" and 0. Changed or removed, it is matched as it
// was loaded, NULL included; another workstation's change of a NULL, even to
// the "" or 0 it was shown as, still stops the save.
TEST_F(SlipFaultTest, ALineHoldingNullIsChangedAndRemovedAsLoaded) {
    db->Exec("ALTER TABLE sale_d MODIFY pname VARCHAR(100) NULL, MODIFY price_ea DOUBLE NULL");
    const struct {
        const char* other;  // what the other workstation does, "" nothing
        bool remove, stops;
    } cases[] = {{"", false, false},
                 {"", true, false},
                 {"pname = ''", false, true},
                 {"price_ea = 0", true, true},
                 {"pname = 'x'", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.other << " remove " << c.remove);
        SlipStorage& s = LoadedAsStored(
            "INSERT INTO sale_d (idx1, idx2, pcode, pname, packqnt, price_ea, qnt_ea) VALUES "
            "(40, 1, 'P00001', NULL, 20, NULL, 3), (40, 2, 'P00002', 'b', 12, 2200, 1)");
        ASSERT_EQ(s.SlipId(), 40);  // loaded
        EXPECT_EQ(Cell(slips::colPName, 1), "");
        EXPECT_EQ(Cell(slips::colPriceEa, 1), "");
        if (*c.other) db->Exec(QString("UPDATE sale_d SET ") + c.other + " WHERE idx2 = 1");
        if (c.remove)
            s.RemoveLine(1);
        else
            ChangeCell(slips::colQntEa, 1, 4);
        seams.shown.clear();
        if (c.stops) seams.ExpectBox(Stopped(c.remove ? kRemoving : kChanging, ""));
        EXPECT_EQ(s.SaveData(false), !c.stops) << seams.lastMsg().toStdString();
        if (!c.stops) {
            EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        }
        const QString left = db->Value("SELECT COUNT(*) FROM sale_d WHERE idx2 = 1");
        const QString qnt = db->Value("SELECT qnt_ea FROM sale_d WHERE idx2 = 1");
        if (c.stops) {
            EXPECT_EQ(left, "1");
            EXPECT_EQ(qnt, "3");
        } else if (c.remove) {
            EXPECT_EQ(left, "0");
        } else {
            EXPECT_EQ(db->Rows("SELECT pname, price_ea, qnt_ea FROM sale_d WHERE idx2 = 1"),
                      QList<QStringList>({{"", "0", "4"}}));
        }
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d WHERE idx2 = 2"), "1");
    }
}

// A line's insert is stored but its reply is lost: line 2 of a new slip (so
// line 3 is not written yet), or a new line under number 3 of a saved slip,
// which the same save freed by deleting the line 3 the user removed. The user
// removes the line in doubt and saves again. The removal is told saved only
// when the database then holds no such line: it deletes the row while it
// holds what the insert wrote, whatever the number held before, and finds
// nothing to delete when the row is gone (deleted elsewhere, or the insert
// never stored it). When another workstation changed the row, or put a line
// of its own under the number, the save stops there: nothing more written,
// the other's line kept and shown.
TEST_F(SlipFaultTest, ARemovedLineWhoseInsertIsInDoubtIsToldSavedOnlyWhenItIsGone) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    const struct {
        const char* elsewhere;  // the other workstation's steps (%1 the line's row), "gone" a
                                // deletion of the row
        const char* pcode;      // the line under the number after the save, none when empty
        const char* qnt;
    } cases[] = {
        {"", "", ""},
        {"gone", "", ""},
        {"qty:%1:7,save", "P00002", "7"},
        {"remove:%1,new:7001,save", "P00001", "7001"},
    };
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString d = Lines(kind);
        for (bool freed : {false, true}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message()
                             << d.toStdString() << (freed ? " freed " : " new ") << c.elsewhere);
                ClearSlips();
                // The line in doubt, its number and row, and what the slip holds
                // once it is removed.
                const int number = freed ? 3 : 2;
                QList<QStringList> removed = {{"1", "P00001", "3"}, {"2", "P00003", "4"}};
                SlipStorage* s = nullptr;
                if (freed) {
                    s = &LoadedThreeLines(kind);
                    s->RemoveLine(3);
                    AddLine("P00002", U("초코파이"), 12, 26000, 2200, 0, 5);
                    removed = {{"1", "P00001", "3"}, {"2", "P00002", "0"}};
                } else {
                    s = &Store(kind, kind == slips::busiSales ? "C00001" : "S00001");
                    FillThreeLines();
                }
                proxy.DropReplyTo(QString(", %1, 'P00002'").arg(number).toUtf8());
                seams.AcceptBoxes(2);  // the lost reply ("may have been applied"), the step's
                ASSERT_FALSE(s->SaveData(false));
                ASSERT_EQ(
                    db->Value(QString("SELECT pcode FROM %1 WHERE idx2 = %2").arg(d).arg(number)),
                    "P00002");
                if (QByteArray(c.elsewhere) == "gone") {
                    db->Exec(QString("DELETE FROM %1 WHERE idx2 = %2").arg(d).arg(number));
                } else if (*c.elsewhere) {
                    ASSERT_EQ(RunWorkstations({QString(c.elsewhere).arg(number)}, kind),
                              QList<QList<QByteArray>>({{"saved"}}));
                }
                const bool stops = *c.pcode;
                QList<QStringList> stored = removed;
                if (stops) {
                    stored = {{"1", "P00001", "3"}};
                    if (freed) stored << QStringList{"2", "P00002", "0"};
                    stored << QStringList{QString::number(number), c.pcode, c.qnt};
                }
                s->RemoveLine(number);
                seams.shown.clear();
                statements.clear();
                if (stops) seams.ExpectBox(Stopped(kInDoubt, U("초코파이")));
                EXPECT_EQ(s->SaveData(false), !stops) << seams.lastMsg().toStdString();
                EXPECT_EQ(seams.shown.size(), stops ? 1 : 0) << seams.lastMsg().toStdString();
                EXPECT_EQ(db->Rows("SELECT idx2, pcode, qnt_ea FROM " + d + " ORDER BY idx2"),
                          stored);
                const QStringList w = Writes();
                if (stops) {
                    // The removal's delete wrote nothing, and nothing came after it.
                    ASSERT_EQ(w.size(), 1) << w.join("\n").toStdString();
                    EXPECT_TRUE(w[0].startsWith("DELETE FROM " + d)) << w[0].toStdString();
                    EXPECT_TRUE(s->LinesReloaded());
                } else {
                    // The line in doubt was deleted by what its insert wrote,
                    // once; the line removed before it is not deleted again.
                    EXPECT_EQ(w.filter("DELETE FROM " + d).size(), 1) << w.join("\n").toStdString();
                }
                ASSERT_EQ(grid->MaxRows(), stored.size() + 1);  // what is stored, the entry row
                for (int row = 1; row <= stored.size(); ++row) {
                    EXPECT_EQ(Cell(slips::colPCode, row), stored[row - 1][1]) << row;
                    EXPECT_EQ(Cell(slips::colIdx2, row), stored[row - 1][0]) << row;
                    EXPECT_EQ(Cell(slips::colDirty, row), "") << row;
                }
            }
        }
    }
    core::DBClose();
}

// A saved slip of one line L1. The user types L4, removes L1 (L4 moves up to
// row 1) and types L5. The save deletes L1, stores L4 under the number it
// freed, and fails at L5: its reply lost, or its connection gone on the way.
// Saved again, the removal of L1 is done and is not done again: L4 stays, L5
// is stored once, and the screen shows both under their numbers. Or the user
// removes every line and saves: the slip goes as a whole.
TEST_F(SlipFaultTest, ARetryDeletesNothingItDeletedBeforeAndKeepsTheLineUnderTheFreedNumber) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        const QString d = Lines(kind);
        for (bool lost : {true, false}) {
            for (bool removeAll : {false, true}) {
                SCOPED_TRACE(testing::Message() << d.toStdString() << (lost ? " lost" : " severed")
                                                << (removeAll ? " remove all" : " again"));
                ClearSlips();
                SlipStorage& s = Store(kind, kind == slips::busiSales ? "C00001" : "S00001");
                AddLine("P00001", U("새우깡"), 20, 11000, 1000, 0, 3);
                ASSERT_TRUE(s.SaveData(false));
                ASSERT_TRUE(s.LoadSlip());
                slips::AddRow(grid.get());
                AddLine("P00002", U("초코파이"), 12, 26000, 2200, 1, 0);
                s.RemoveLine(1);
                AddLine("P00003", U("라면"), 40, 32000, 800, 0, 4);
                const QString l5 = ", 2, 'P00003'";
                // Or the connection is gone on the way there: L5 is not stored.
                bool severed = false;
                const testsupport::HookOverride<std::function<void(const QString&)>> fault(
                    SlipStorage::StatementObserver(), [&](const QString& sql) {
                        statements << sql;
                        if (lost || severed || !sql.contains(l5)) return;
                        severed = true;
                        proxy.Sever();
                    });
                if (lost) proxy.DropReplyTo(l5.toUtf8());
                seams.AcceptBoxes(2);  // the lost reply or connection, then the step's
                ASSERT_FALSE(s.SaveData(false));
                ASSERT_EQ(db->Value("SELECT COUNT(*) FROM " + d + " WHERE idx2 = 2"),
                          lost ? "1" : "0");
                ASSERT_EQ(seams.lastMsg(), U("자료 저장중 Detail에서 오류가 발생했습니다."));
                ASSERT_EQ(db->Value("SELECT pcode FROM " + d + " WHERE idx2 = 1"), "P00002");
                seams.shown.clear();
                statements.clear();
                if (removeAll) {
                    s.RemoveLine(2);
                    s.RemoveLine(1);
                    ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
                    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
                    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "0");
                    continue;
                }
                ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
                EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
                EXPECT_TRUE(Writes().filter("DELETE").isEmpty())
                    << Writes().join("\n").toStdString();
                const QList<QStringList> stored = {{"1", "P00002"}, {"2", "P00003"}};
                EXPECT_EQ(db->Rows("SELECT idx2, pcode FROM " + d + " ORDER BY idx2"), stored);
                ASSERT_EQ(grid->MaxRows(), 3);
                for (int row = 1; row <= 2; ++row) {
                    EXPECT_EQ(Cell(slips::colIdx2, row), stored[row - 1][0]) << row;
                    EXPECT_EQ(Cell(slips::colPCode, row), stored[row - 1][1]) << row;
                    EXPECT_EQ(Cell(slips::colDirty, row), "") << row;
                }
                EXPECT_FALSE(s.LinesReloaded());
            }
        }
    }
    core::DBClose();
}

// A line whose insert lost its reply moves up a row when the user removes a
// line above it; the re-save takes it over under the number it tried. No line
// of another workstation stands between, so the slip is not shown again as
// one that holds more than this window had.
TEST_F(SlipFaultTest, ALineInDoubtThatMovedUpIsNotTakenForAnotherWorkstationsLine) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    SlipStorage& s = Store(slips::busiSales, "C00001");
    AddLine("P00001", U("새우깡"), 20, 11000, 1000, 2, 3);
    AddLine("P00002", U("초코파이"), 12, 26000, 2200, 1, 0);
    ASSERT_TRUE(s.SaveData(false));
    AddLine("P00003", U("라면"), 40, 32000, 800, 0, 4);
    proxy.DropReplyTo(", 3, 'P00003'");
    seams.AcceptBoxes(2);  // the lost reply, then the step's
    ASSERT_FALSE(s.SaveData(false));
    s.RemoveLine(2);
    seams.shown.clear();
    ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    EXPECT_FALSE(s.LinesReloaded());
    EXPECT_EQ(db->Rows("SELECT idx2, pcode FROM sale_d ORDER BY idx2"),
              QList<QStringList>({{"1", "P00001"}, {"3", "P00003"}}));
    EXPECT_EQ(Cell(slips::colIdx2, 2), "3");
    core::DBClose();
}

// The purchase price a sales line's margin is worked out from cannot be read:
// the margin is not known, so the line is not written and the save stops
// there, told; saved again, every line has the margin of its product.
TEST_F(SlipFaultTest, AFailedPriceLookStopsTheSaveAtItsLine) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    SlipStorage& s = Store(slips::busiSales, "C00001");
    FillThreeLines();
    FailRead(proxy, "FROM products WHERE code = 'P00002'");
    seams.AcceptBoxes(2);  // the connection's, then the step's
    ASSERT_FALSE(s.SaveData(false));
    EXPECT_EQ(seams.lastMsg(), U("자료 저장중 Detail에서 오류가 발생했습니다."));
    EXPECT_EQ(db->Rows("SELECT idx2, pcode FROM sale_d"), QList<QStringList>({{"1", "P00001"}}));
    EXPECT_EQ(Cell(slips::colDirty, 2), "1");
    seams.shown.clear();
    ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    ExpectOneCompleteSlip();
    core::DBClose();
}

// A slip whose header or lines cannot be read is not opened as an empty slip:
// the user is told, and nothing of it is on screen for a save to store again.
TEST_F(SlipFaultTest, ASlipThatCannotBeReadIsNotOpenedEmpty) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    SlipStorage& s = Store(slips::busiSales, "C00001");
    FillThreeLines();
    s.bigo[0] = "memo";
    ASSERT_TRUE(s.SaveData(false));
    for (const char* look : {"SELECT m.idx, m.prnbigo1", "CHAR_LENGTH(pcode)"}) {
        SCOPED_TRACE(look);
        s.saleNo = "1";
        FailRead(proxy, look);
        seams.shown.clear();
        seams.AcceptBoxes(2);  // the connection's, then the load's
        EXPECT_FALSE(s.LoadSlip());
        EXPECT_EQ(seams.lastMsg(), U("전표를 불러오지 못했습니다. 다시 조회해 주세요."));
        EXPECT_EQ(grid->MaxRows(), 0);
        EXPECT_EQ(s.SlipId(), 0);
        EXPECT_EQ(s.bigo[0], "");
        EXPECT_EQ(seams.shown.size(), 2) << seams.lastMsg().toStdString();
        // A line typed now goes into a slip of its own: nothing of the unread
        // slip is written over.
        slips::AddRow(grid.get());
        AddLine("P00002", U("초코파이"), 12, 26000, 2200, 0, 1);
        seams.shown.clear();
        ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(db->Rows("SELECT m.prnbigo1, d.idx2, d.pcode, d.qnt_ea FROM sale_m m JOIN sale_d "
                           "d ON d.idx1 = m.idx WHERE m.seq = 1 ORDER BY d.idx2"),
                  QList<QStringList>({{"memo", "1", "P00001", "3"},
                                      {"memo", "2", "P00002", "0"},
                                      {"memo", "3", "P00003", "4"}}));
        EXPECT_EQ(db->Rows("SELECT d.idx2, d.pcode FROM sale_m m JOIN sale_d d ON d.idx1 = m.idx "
                           "WHERE m.seq = " +
                           s.saleNo),
                  QList<QStringList>({{"1", "P00002"}}));
    }
    s.saleNo = "1";
    seams.shown.clear();
    ASSERT_TRUE(s.LoadSlip()) << seams.lastMsg().toStdString();
    EXPECT_EQ(grid->MaxRows(), 3);
    EXPECT_EQ(s.bigo[0], "memo");
    core::DBClose();
}

// The slip is read again after a save to show it as stored, and that read
// fails. After a save that met another workstation's line, what is on screen
// is what this save stored: it stays. After a stop at a line changed
// elsewhere, the screen stays as it was and the user is told that it is not
// the stored slip; the next save stops at the same line again and shows the
// slip. A later save that fails for another reason tells only that.
TEST_F(SlipFaultTest, AReadAfterTheSaveThatFailsKeepsTheScreenAndSaysSo) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    {
        SlipStorage& s = Store(slips::busiSales, "C00001");
        FillThreeLines();
        ASSERT_TRUE(s.SaveData(false));
        AddLine("P00003", U("라면"), 40, 32000, 800, 0, 5);
        db->Exec("INSERT INTO sale_d (idx1, idx2, pcode, pname) VALUES (" +
                 QString::number(s.SlipId()) + ", 4, 'P00009', 'other')");
        FailRead(proxy, "CHAR_LENGTH(pcode)");
        seams.shown.clear();
        seams.AcceptBoxes(1);  // the connection's
        ASSERT_TRUE(s.SaveData(false));
        EXPECT_EQ(seams.shown.size(), 1) << seams.lastMsg().toStdString();
        EXPECT_FALSE(s.LinesReloaded());
        ASSERT_EQ(grid->MaxRows(), 5);
        EXPECT_EQ(Cell(slips::colIdx2, 4), "5");
        EXPECT_EQ(Cell(slips::colDirty, 4), "");
    }
    db->Exec("DELETE FROM sale_m; DELETE FROM sale_d");
    SlipStorage& s = LoadedThreeLines(slips::busiSales);
    db->Exec("UPDATE sale_d SET qnt_ea = 7 WHERE idx2 = 2");
    ChangeCell(slips::colQntEa, 2, 5);
    AddLine("P00003", U("라면"), 40, 32000, 800, 0, 9);
    FailRead(proxy, "CHAR_LENGTH(pcode)");
    seams.shown.clear();
    seams.AcceptBoxes(1);  // the connection's
    seams.ExpectBox(U(kChanging).arg(U("품목(초코파이)")) +
                    U("\r\n저장된 전표를 읽지 못해 화면을 그대로 둡니다. 전표를 다시 불러와 "
                      "확인해 주세요."));
    EXPECT_FALSE(s.SaveData(false));
    EXPECT_EQ(seams.shown.size(), 2) << seams.lastMsg().toStdString();
    EXPECT_FALSE(s.LinesReloaded());
    ASSERT_EQ(grid->MaxRows(), 5);
    EXPECT_EQ(Cell(slips::colQntEa, 2), "5");
    EXPECT_EQ(Cell(slips::colDirty, 4), "1");
    const QList<QStringList> stored = {{"1", "3"}, {"2", "7"}, {"3", "4"}};
    EXPECT_EQ(db->Rows("SELECT idx2, qnt_ea FROM sale_d ORDER BY idx2"), stored);

    seams.shown.clear();
    seams.ExpectBox(Stopped(kChanging, U("초코파이")));
    EXPECT_FALSE(s.SaveData(false));
    EXPECT_EQ(seams.shown.size(), 1) << seams.lastMsg().toStdString();
    EXPECT_TRUE(s.LinesReloaded());
    ASSERT_EQ(grid->MaxRows(), 4);
    EXPECT_EQ(Cell(slips::colQntEa, 2), "7");
    EXPECT_EQ(db->Rows("SELECT idx2, qnt_ea FROM sale_d ORDER BY idx2"), stored);

    AddLine("P00003", U("라면"), 40, 32000, 800, 0, 9);
    proxy.DropReplyTo(", 4, 'P00003'");
    seams.shown.clear();
    seams.AcceptBoxes(2);  // the lost reply, then the step's
    EXPECT_FALSE(s.SaveData(false));
    EXPECT_EQ(seams.shown.size(), 2) << seams.lastMsg().toStdString();
    EXPECT_EQ(seams.lastMsg(), U("자료 저장중 Detail에서 오류가 발생했습니다."));
    EXPECT_FALSE(s.LinesReloaded());
    EXPECT_EQ(grid->MaxRows(), 5);
    core::DBClose();
}

// This window removes a line that another workstation changed meanwhile, and
// a read of that save fails: the look at the row the removal's delete left,
// so whether it is still there is not known, or the read of the stored slip
// after the stop. The removal is neither told saved nor forgotten: the next
// save stops at it again and shows the slip, the other workstation's change
// kept.
TEST_F(SlipFaultTest, ARemovalThatMetAChangeElsewhereStaysDueWhenAReadFails) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString d = Lines(kind);
        for (bool lookFails : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << d.toStdString() << (lookFails ? ": the look" : ": the reload"));
            ClearSlips();
            SlipStorage& s = LoadedThreeLines(kind);
            db->Exec("UPDATE " + d + " SET qnt_ea = 7 WHERE idx2 = 3");
            s.RemoveLine(3);
            const QByteArray look = "SELECT idx2 FROM " + d.toUtf8() + " WHERE";
            FailRead(proxy, lookFails ? look.constData() : "CHAR_LENGTH(pcode)");
            seams.shown.clear();
            seams.AcceptBoxes(1);  // the connection's
            seams.ExpectBox(lookFails ? U("자료 저장중 삭제단계에서 오류가 발생했습니다.(point:2)")
                                      : U(kRemoving).arg(U("품목(라면)")) +
                                            U("\r\n저장된 전표를 읽지 못해 화면을 그대로 둡니다. "
                                              "전표를 다시 불러와 확인해 주세요."));
            EXPECT_FALSE(s.SaveData(false));
            EXPECT_EQ(seams.shown.size(), 2) << seams.lastMsg().toStdString();
            const QList<QStringList> stored = {{"1", "3"}, {"2", "0"}, {"3", "7"}};
            EXPECT_EQ(db->Rows("SELECT idx2, qnt_ea FROM " + d + " ORDER BY idx2"), stored);
            EXPECT_FALSE(s.LinesReloaded());
            EXPECT_EQ(grid->MaxRows(), 3);

            seams.shown.clear();
            seams.ExpectBox(Stopped(kRemoving, U("라면")));
            EXPECT_FALSE(s.SaveData(false));
            EXPECT_EQ(seams.shown.size(), 1) << seams.lastMsg().toStdString();
            EXPECT_EQ(db->Rows("SELECT idx2, qnt_ea FROM " + d + " ORDER BY idx2"), stored);
            EXPECT_TRUE(s.LinesReloaded());
            ASSERT_EQ(grid->MaxRows(), 4);
            EXPECT_EQ(Cell(slips::colQntEa, 3), "7");
        }
    }
    core::DBClose();
}

// This window changes or removes a line that another workstation changed
// meanwhile, and types a new line. The save's stop at that line asks the
// slip's header first, and that look loses its reply: whether the slip itself
// is still there is not known, so the stop is neither the line's (the slip
// read again could be a deleted one's leftovers) nor the slip's. The save
// fails as at any failed statement: nothing read again, the screen as typed.
// The next save, with the connection back, stops at the line and shows the
// slip as stored.
TEST_F(SlipFaultTest, AStopAtALineWhoseHeaderLookFailsKeepsTheScreenAsTyped) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        const QString d = Lines(kind);
        for (bool removing : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << d.toStdString() << (removing ? ": removing" : ": changing"));
            ClearSlips();
            SlipStorage& s = LoadedThreeLines(kind);
            db->Exec("UPDATE " + d + " SET qnt_ea = 7 WHERE idx2 = 2");
            if (removing)
                s.RemoveLine(2);
            else
                ChangeCell(slips::colQntEa, 2, 5);
            AddLine("P00003", U("라면"), 40, 32000, 800, 0, 9);
            const int rows = grid->MaxRows();
            // The header look of the stop, after the line's own look (a save
            // of a loaded slip looks at its header once before, when its
            // remarks are unchanged).
            const QByteArray headerLook = "SELECT idx FROM " + m.toUtf8() + " WHERE idx";
            const int dropped = proxy.droppedReplies();
            bool armed = false;
            const testsupport::HookOverride<std::function<void(const QString&)>> lookFails(
                SlipStorage::StatementObserver(), [&](const QString& sql) {
                    statements << sql;
                    if (armed ||
                        !(sql.startsWith("SELECT (") || sql.startsWith("SELECT idx2 FROM")))
                        return;
                    armed = true;
                    FailRead(proxy, headerLook.constData());
                });
            seams.shown.clear();
            seams.AcceptBoxes(1);  // the connection's
            seams.ExpectBox(removing ? U("자료 저장중 삭제단계에서 오류가 발생했습니다.(point:2)")
                                     : U("자료 저장중 Detail에서 오류가 발생했습니다."));
            EXPECT_FALSE(s.SaveData(false));
            ASSERT_TRUE(armed);
            EXPECT_EQ(proxy.droppedReplies() - dropped, 2);
            EXPECT_EQ(seams.shown.size(), 2) << seams.lastMsg().toStdString();
            EXPECT_FALSE(s.LinesReloaded());
            EXPECT_NE(s.SlipId(), 0);
            EXPECT_EQ(s.saleNo, "1");
            // As typed: the change, and the new line waiting for the next save.
            ASSERT_EQ(grid->MaxRows(), rows);
            if (!removing) {
                EXPECT_EQ(Cell(slips::colQntEa, 2), "5");
            }
            EXPECT_EQ(Cell(slips::colPCode, rows - 1), "P00003");
            EXPECT_EQ(Cell(slips::colQntEa, rows - 1), "9");
            EXPECT_EQ(Cell(slips::colDirty, rows - 1), "1");
            const QList<QStringList> stored = {{"1", "3"}, {"2", "7"}, {"3", "4"}};
            EXPECT_EQ(db->Rows("SELECT idx2, qnt_ea FROM " + d + " ORDER BY idx2"), stored);

            seams.shown.clear();
            seams.ExpectBox(Stopped(removing ? kRemoving : kChanging, U("초코파이")));
            EXPECT_FALSE(s.SaveData(false));
            EXPECT_EQ(seams.shown.size(), 1) << seams.lastMsg().toStdString();
            EXPECT_TRUE(s.LinesReloaded());
            ASSERT_EQ(grid->MaxRows(), 4);
            EXPECT_EQ(Cell(slips::colQntEa, 2), "7");
            EXPECT_EQ(db->Rows("SELECT idx2, qnt_ea FROM " + d + " ORDER BY idx2"), stored);
        }
    }
    core::DBClose();
}

// A re-save takes over a line whose insert lost its reply: it looks at the row
// (it holds what the insert wrote) and updates it on condition that it still
// does. Another workstation changes or deletes the row just before that
// update, or deletes it just before the look. A change stops the save and is
// kept and shown; a deletion is told as a loaded line's is, the line waiting
// on screen for the next save, which stores it once: under a new number when
// another workstation has stored a line under the old one by then.
TEST_F(SlipFaultTest, ATakeoverThatMeetsAChangeOrDeletionMadeMeanwhileIsNotToldSaved) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    const struct {
        const char* before;  // the statement the other workstation's write comes just before
        const char* write;
        bool deleted;
        bool otherLine;  // then it stores a line of its own under the number
    } cases[] = {
        {"UPDATE sale_d", "UPDATE sale_d SET qnt_ea = 7 WHERE idx2 = 1", false, false},
        {"UPDATE sale_d", "DELETE FROM sale_d WHERE idx2 = 1", true, false},
        {") AS same FROM sale_d", "DELETE FROM sale_d WHERE idx2 = 1", true, false},
        {") AS same FROM sale_d", "DELETE FROM sale_d WHERE idx2 = 1", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << ": " << c.write
                                        << (c.otherLine ? ", then a line of its own" : ""));
        db->Exec("DELETE FROM sale_m; DELETE FROM sale_d");
        SlipStorage& s = Store(slips::busiSales, "C00001");
        FillThreeLines();
        proxy.DropReplyTo(", 1, 'P00001'");
        seams.AcceptBoxes(2);  // the lost reply ("may have been applied"), then the step's
        ASSERT_FALSE(s.SaveData(false));
        ASSERT_EQ(db->Value("SELECT qnt_ea FROM sale_d WHERE idx2 = 1"), "3");
        ChangeCell(slips::colQntEa, 1, 5);  // changed before the re-save
        bool written = false;
        const testsupport::HookOverride<std::function<void(const QString&)>> meanwhile(
            SlipStorage::StatementObserver(), [&](const QString& sql) {
                statements << sql;
                if (!written && sql.contains(c.before)) {
                    written = true;
                    db->Exec(c.write);
                }
            });
        seams.shown.clear();
        seams.ExpectBox(c.deleted ? deletedElsewhere_ : Stopped(kChanging, U("새우깡")));
        EXPECT_FALSE(s.SaveData(false));
        ASSERT_TRUE(written);
        EXPECT_EQ(seams.shown.size(), 1) << seams.lastMsg().toStdString();
        if (!c.deleted) {
            EXPECT_EQ(db->Rows("SELECT idx2, qnt_ea FROM sale_d"),
                      QList<QStringList>({{"1", "7"}}));
            EXPECT_TRUE(s.LinesReloaded());
            ASSERT_EQ(grid->MaxRows(), 2);
            EXPECT_EQ(Cell(slips::colQntEa, 1), "7");
            continue;
        }
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d"), "0");
        // The slip stays on screen as typed; saved again, every line once.
        ASSERT_EQ(grid->MaxRows(), 4);
        EXPECT_EQ(Cell(slips::colQntEa, 1), "5");
        QList<QStringList> stored = {
            {"1", "P00001", "5"}, {"2", "P00002", "0"}, {"3", "P00003", "4"}};
        if (c.otherLine) {
            // The number is the other workstation's now: the lines go past it.
            db->Exec("INSERT INTO sale_d (idx1, idx2, pcode, pname, qnt_ea) VALUES (" +
                     QString::number(s.SlipId()) + ", 1, 'P00009', 'other', 9)");
            for (QStringList& line : stored) line[0] = QString::number(line[0].toInt() + 1);
            stored.prepend({"1", "P00009", "9"});
        }
        seams.shown.clear();
        ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(db->Rows("SELECT idx2, pcode, qnt_ea FROM sale_d ORDER BY idx2"), stored);
        EXPECT_EQ(s.LinesReloaded(), c.otherLine);  // shown as stored, with the other's line
    }
    core::DBClose();
}

// The same takeover, and another workstation deletes the slip (its lines
// stay) just before the takeover's look or its update. The line the lost
// insert stored is under a header that is gone: the re-save is not told done,
// whether or not the user changed the line since (unchanged, the row under the
// number holds just what the takeover would write). It says the slip was
// deleted, and the next save stores the screen as a new slip.
TEST_F(SlipFaultTest, ATakeoverUnderASlipDeletedMeanwhileIsNotToldSaved) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    for (const char* before : {") AS same FROM sale_d", "UPDATE sale_d"}) {
        for (bool changed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "before " << before << " changed " << changed);
            db->Exec("DELETE FROM sale_m; DELETE FROM sale_d");
            SlipStorage& s = Store(slips::busiSales, "C00001");
            FillThreeLines();
            proxy.DropReplyTo(", 1, 'P00001'");
            seams.AcceptBoxes(2);  // the lost reply ("may have been applied"), then the step's
            ASSERT_FALSE(s.SaveData(false));
            ASSERT_EQ(db->Value("SELECT qnt_ea FROM sale_d WHERE idx2 = 1"), "3");
            const QString idx = QString::number(s.SlipId());
            if (changed) ChangeCell(slips::colQntEa, 1, 5);
            bool deleted = false;
            const testsupport::HookOverride<std::function<void(const QString&)>> meanwhile(
                SlipStorage::StatementObserver(), [&](const QString& sql) {
                    statements << sql;
                    if (!deleted && sql.contains(before)) {
                        deleted = true;
                        db->Exec("DELETE FROM sale_m WHERE idx = " + idx);
                    }
                });
            seams.shown.clear();
            seams.ExpectBox(slipDeleted_);
            EXPECT_FALSE(s.SaveData(false));
            ASSERT_TRUE(deleted);
            EXPECT_EQ(seams.shown.size(), 1) << seams.lastMsg().toStdString();
            EXPECT_EQ(db->Rows("SELECT idx1, idx2, qnt_ea FROM sale_d"),
                      QList<QStringList>({{idx, "1", "3"}}));
            EXPECT_EQ(s.SlipId(), 0);
            ASSERT_EQ(grid->MaxRows(), 4);
            seams.shown.clear();
            ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
            EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
            EXPECT_EQ(db->Rows("SELECT d.idx2, d.pcode, d.qnt_ea FROM sale_d AS d JOIN sale_m AS "
                               "m ON m.idx = d.idx1 ORDER BY d.idx2"),
                      QList<QStringList>({{"1", "P00001", changed ? "5" : "3"},
                                          {"2", "P00002", "0"},
                                          {"3", "P00003", "4"}}));
        }
    }
    core::DBClose();
}

// The same takeover, and between its insert (which meets the row the lost
// insert stored) and its look at that row, another workstation deletes the
// row, or changes it, and then deletes the slip. The row reads as gone or
// changed, but it is the slip that went: the save says so, not that the line
// was deleted or changed elsewhere, nothing is read again, and the screen as
// typed becomes a new slip, which the next save stores whole.
TEST_F(SlipFaultTest, ATakeoverWhoseLineAndThenSlipWentMeanwhileSaysTheSlipWasDeleted) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        const QString d = Lines(kind);
        for (bool lineDeleted : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << d.toStdString() << (lineDeleted ? ": line 1 deleted" : ": changed"));
            ClearSlips();
            SlipStorage& s = Store(kind, kind == slips::busiSales ? "C00001" : "S00001");
            FillThreeLines();
            proxy.DropReplyTo(", 1, 'P00001'");
            seams.AcceptBoxes(2);  // the lost reply ("may have been applied"), then the step's
            ASSERT_FALSE(s.SaveData(false));
            ASSERT_EQ(db->Value("SELECT qnt_ea FROM " + d + " WHERE idx2 = 1"), "3");
            const QString idx = QString::number(s.SlipId());
            ChangeCell(slips::colQntEa, 1, 5);
            bool went = false;
            const testsupport::HookOverride<std::function<void(const QString&)>> meanwhile(
                SlipStorage::StatementObserver(), [&](const QString& sql) {
                    statements << sql;
                    if (went || !sql.contains(") AS same FROM " + d)) return;
                    went = true;
                    db->Exec(lineDeleted ? "DELETE FROM " + d + " WHERE idx2 = 1"
                                         : "UPDATE " + d + " SET qnt_ea = 7 WHERE idx2 = 1");
                    db->Exec("DELETE FROM " + m + " WHERE idx = " + idx);
                });
            seams.shown.clear();
            seams.ExpectBox(slipDeleted_);
            EXPECT_FALSE(s.SaveData(false));
            ASSERT_TRUE(went);
            EXPECT_EQ(seams.shown.size(), 1) << seams.lastMsg().toStdString();
            EXPECT_FALSE(s.LinesReloaded());
            EXPECT_EQ(s.SlipId(), 0);
            EXPECT_EQ(s.saleNo, "0");
            ASSERT_EQ(grid->MaxRows(), 4);
            EXPECT_EQ(Cell(slips::colQntEa, 1), "5");
            // The deleted slip's leftovers as the other workstation left them.
            EXPECT_EQ(db->Rows("SELECT idx1, idx2, qnt_ea FROM " + d),
                      lineDeleted ? QList<QStringList>() : QList<QStringList>({{idx, "1", "7"}}));
            seams.shown.clear();
            ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
            EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
            EXPECT_EQ(db->Rows("SELECT d.idx2, d.pcode, d.qnt_ea FROM " + d + " AS d JOIN " + m +
                               " AS m ON m.idx = d.idx1 ORDER BY d.idx2"),
                      QList<QStringList>(
                          {{"1", "P00001", "5"}, {"2", "P00002", "0"}, {"3", "P00003", "4"}}));
        }
    }
    core::DBClose();
}

// With a second host for reads, the looks that judge what a save's write did
// (the header after an update that changed nothing, a line after its update or
// removal changed nothing, the header a lost insert may have stored) read on
// the write connection, whose writes they judge: a read connection that lags
// behind would judge a write by an older view. A purchase slip: its save reads
// nothing else. Both connections go through the proxy, which loses the reply
// to a new slip's header insert; the read connection's view is then held from
// before that insert, as a read server behind the write one would show it.
TEST_F(SlipFaultTest, TheLooksThatJudgeAWriteReadOnTheWriteConnection) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    core::DBClose();
    qputenv("MYSQL_TCP_PORT", QByteArray::number(proxy.port()));
    ASSERT_TRUE(Connect(false, "127.1")) << seams.lastMsg().toStdString();
    ASSERT_EQ(core::ReadConnIdx(), 1);
    const auto selects = [](int slot) {
        core::RecordsetPtr rs = core::DBConn(slot)->query("SHOW SESSION STATUS LIKE 'Com_select'");
        return rs ? rs->Value(1).toInt() : -1;
    };
    const auto onRead = [](const QString& sql) {
        core::DBConn(1)->query(sql);
        return !core::DBConn(1)->LastFailed();
    };
    enum Elsewhere { SlipDeleted, LineDeleted, LineRemovedThere, HeaderInsertLost };
    for (Elsewhere e : {SlipDeleted, LineDeleted, LineRemovedThere, HeaderInsertLost}) {
        SCOPED_TRACE(testing::Message() << "elsewhere " << e);
        db->Exec("DELETE FROM buy_m; DELETE FROM buy_d");
        const bool lost = e == HeaderInsertLost;
        SlipStorage& s =
            lost ? Store(slips::busiPurchase, "S00001") : LoadedThreeLines(slips::busiPurchase);
        const QString idx = QString::number(s.SlipId());
        if (lost) {
            ASSERT_TRUE(onRead("START TRANSACTION WITH CONSISTENT SNAPSHOT"));
            FillThreeLines();
            proxy.DropReplyTo("INSERT INTO buy_m");
            seams.AcceptBoxes(2);  // the lost reply, then the save's
            ASSERT_FALSE(s.SaveData(false));
            ASSERT_EQ(db->Value("SELECT COUNT(*) FROM buy_m"), "1");
        }
        if (e == SlipDeleted) db->Exec("DELETE FROM buy_m WHERE idx = " + idx);
        if (e == LineDeleted || e == LineRemovedThere)
            db->Exec("DELETE FROM buy_d WHERE idx1 = " + idx + " AND idx2 = 2");
        if (e == LineRemovedThere)
            s.RemoveLine(2);
        else if (!lost)
            ChangeCell(slips::colQntEa, 2, 9);
        const int read = selects(1), written = selects(0);
        seams.shown.clear();
        if (e == SlipDeleted || e == LineDeleted) seams.AcceptBoxes(1);
        EXPECT_EQ(s.SaveData(false), e == LineRemovedThere || lost)
            << seams.lastMsg().toStdString();
        EXPECT_EQ(seams.lastMsg(), e == SlipDeleted
                                       ? U("다른 작업장에서 삭제된 전표입니다.\r\n다시 저장하면 새 "
                                           "전표로 저장됩니다.")
                                   : e == LineDeleted ? deletedElsewhere_
                                                      : QString());
        EXPECT_EQ(selects(1) - read, 0);
        EXPECT_GT(selects(0) - written, 0);
        if (lost) {
            // The header the lost insert stored is the slip's: one slip, under
            // the number that insert tried, no empty one beside it.
            EXPECT_EQ(db->Rows("SELECT seq FROM buy_m"), QList<QStringList>({{"1"}}));
            EXPECT_EQ(db->Value("SELECT COUNT(*) FROM buy_d AS d JOIN buy_m AS m ON m.idx = "
                                "d.idx1"),
                      "3");
            EXPECT_TRUE(onRead("ROLLBACK"));
        }
    }
    core::DBClose();
}

// The re-save that takes over a line whose insert lost its reply fails in its
// turn: the reply to its own update is lost, or the reply to its look at the
// row (a failed look is no answer: not "deleted elsewhere"). The user may have
// changed the line before that re-save. The line is still this save's own, so
// the next save neither stores it a second time nor, when the user removes
// it, leaves it behind or stops for nothing. Taken over, the line is a saved
// one: changed and removed by what it holds then.
TEST_F(SlipFaultTest, ALineWhoseInsertAndTakeoverBothFailedIsNeitherDoubledNorLeft) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    for (const char* takeover : {"UPDATE sale_d", ") AS same FROM sale_d", ""}) {
        for (bool changed : {false, true}) {
            for (bool remove : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "lost: " << takeover << (changed ? " changed" : "")
                             << (remove ? " removed" : ""));
                db->Exec("DELETE FROM sale_m; DELETE FROM sale_d");
                SlipStorage& s = Store(slips::busiSales, "C00001");
                FillThreeLines();
                const int dropped = proxy.droppedReplies();
                proxy.DropReplyTo(", 2, 'P00002'");
                seams.AcceptBoxes(2);  // the lost reply ("may have been applied"), the step's
                ASSERT_FALSE(s.SaveData(false));
                if (changed) ChangeCell(slips::colQntBx, 2, 4);
                const QString qnt = changed ? "4" : "1";
                if (*takeover) {
                    // The look is a read, so it fails only when it cannot be
                    // tried again either.
                    const bool update = QByteArray(takeover).startsWith("UPDATE");
                    if (update)
                        proxy.DropReplyTo(takeover);
                    else
                        FailRead(proxy, takeover);
                    seams.AcceptBoxes(2);  // the lost reply or connection, then the step's
                    ASSERT_FALSE(s.SaveData(false));
                    ASSERT_EQ(seams.lastMsg(), U("자료 저장중 Detail에서 오류가 발생했습니다."));
                    ASSERT_EQ(proxy.droppedReplies(), dropped + (update ? 2 : 3));
                } else {
                    // Taken over at once, then the line is removed or changed
                    // again by what it holds now.
                    ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
                    if (!remove) ChangeCell(slips::colQntBx, 2, 6);
                }
                if (remove) s.RemoveLine(2);
                seams.shown.clear();
                ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
                EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
                // Removed, its number goes to the unsaved line below it, if any.
                QList<QStringList> stored = {{"1", "P00001", "2"}};
                if (remove && *takeover)
                    stored << QStringList{"2", "P00003", "0"};
                else if (remove)
                    stored << QStringList{"3", "P00003", "0"};
                else
                    stored << QStringList{"2", "P00002", *takeover ? qnt : "6"}
                           << QStringList{"3", "P00003", "0"};
                EXPECT_EQ(db->Rows("SELECT idx2, pcode, qnt_bx FROM sale_d ORDER BY idx2"), stored);
            }
        }
    }
    core::DBClose();
}

// Two inserts of one line lose their replies, the product's purchase price
// changed between them: the line is the same (only its margin differs), so the
// re-save that takes it over asks for it once, and stores it once with the
// margin of now.
TEST_F(SlipFaultTest, ALineTriedTwiceWithAnotherMarginIsOneLineToTakeOver) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    SlipStorage& s = Store(slips::busiSales, "C00001");
    FillThreeLines();
    const int dropped = proxy.droppedReplies();
    for (const char* buyPrice : {"24000", "25000"}) {
        db->Exec(
            QString("UPDATE products SET buyprice_bx1 = %1 WHERE code = 'P00002'").arg(buyPrice));
        proxy.DropReplyTo(", 2, 'P00002'");
        seams.AcceptBoxes(2);  // the lost reply ("may have been applied"), then the step's
        ASSERT_FALSE(s.SaveData(false));
    }
    ASSERT_EQ(proxy.droppedReplies(), dropped + 2);
    statements.clear();
    seams.shown.clear();
    ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    const QStringList takeOver = statements.filter(") AS same FROM sale_d WHERE idx1");
    ASSERT_EQ(takeOver.size(), 1) << statements.join("\n").toStdString();
    EXPECT_FALSE(takeOver[0].contains(" OR ")) << takeOver[0].toStdString();
    EXPECT_EQ(db->Rows("SELECT idx2, pcode, total, magin FROM sale_d ORDER BY idx2"),
              QList<QStringList>({{"1", "P00001", "25000", "3500"},
                                  {"2", "P00002", "26000", "1000"},
                                  {"3", "P00003", "3200", "200"}}));
    core::DBClose();
}

// A change whose reply was lost may or may not be stored. Changed once more
// and saved, the line is still this window's own, not one changed elsewhere;
// so is a line whose change the save stored before a later line's update lost
// its reply. But when another workstation changed it before the re-save, the
// re-save stops and keeps that change, though the row may hold what this
// window wrote.
TEST_F(SlipFaultTest, AChangeWhoseReplyWasLostIsSavedAgainUnlessChangedElsewhereMeanwhile) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    for (int lostAt : {2, 3}) {  // the line whose update loses its reply
        for (bool changedThere : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "lost at line " << lostAt << (changedThere ? " changed there" : ""));
            db->Exec("DELETE FROM sale_m; DELETE FROM sale_d");
            SlipStorage& s = LoadedThreeLines(slips::busiSales);
            ChangeCell(slips::colQntEa, 2, 5);
            if (lostAt == 3) ChangeCell(slips::colQntEa, 3, 9);
            proxy.DropReplyTo(lostAt == 2 ? "UPDATE sale_d" : "UPDATE sale_d SET pcode = 'P00003'");
            seams.AcceptBoxes(2);
            ASSERT_FALSE(s.SaveData(false));
            const QString line3 = lostAt == 3 ? "9" : "4";  // stored all the same
            ASSERT_EQ(db->Rows("SELECT idx2, qnt_ea FROM sale_d ORDER BY idx2"),
                      QList<QStringList>({{"1", "3"}, {"2", "5"}, {"3", line3}}));
            if (changedThere) {
                ASSERT_EQ(RunWorkstations({"qty:2:7,save"}), QList<QList<QByteArray>>({{"saved"}}));
            }
            ChangeCell(slips::colQntEa, 2, 6);
            seams.shown.clear();
            if (changedThere) {
                seams.ExpectBox(Stopped(kChanging, U("초코파이")));
                EXPECT_FALSE(s.SaveData(false));
                ASSERT_EQ(seams.shown.size(), 1) << seams.lastMsg().toStdString();
            } else {
                ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
                EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
            }
            const QString now = changedThere ? "7" : "6";
            EXPECT_EQ(db->Rows("SELECT idx2, qnt_ea FROM sale_d ORDER BY idx2"),
                      QList<QStringList>({{"1", "3"}, {"2", now}, {"3", line3}}));
            EXPECT_EQ(Cell(slips::colQntEa, 2), now);
        }
    }
    core::DBClose();
}

// A new slip's first line is stored but its reply is lost; before the re-save
// another workstation loads the slip and changes that line. The re-save must
// not take the changed row for another workstation's new line and store its
// own a second time under the next number: it stops, says so, and shows the
// slip as stored, with the other workstation's change. Untouched, the line is
// taken over and the slip finished.
TEST_F(SlipFaultTest, ARetriedLineInsertWhoseRowWasChangedElsewhereStopsInsteadOfStoringItTwice) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    for (bool changedThere : {false, true}) {
        SCOPED_TRACE(changedThere);
        db->Exec("DELETE FROM sale_m; DELETE FROM sale_d");
        SlipStorage& s = Store(slips::busiSales, "C00001");
        FillThreeLines();
        proxy.DropReplyTo(", 1, 'P00001'");
        const int dropped = proxy.droppedReplies();
        seams.AcceptBoxes(2);  // the lost reply ("may have been applied"), then the step's
        ASSERT_FALSE(s.SaveData(false));
        ASSERT_EQ(proxy.droppedReplies(), dropped + 1);
        ASSERT_EQ(db->Rows("SELECT idx2, pcode, qnt_ea FROM sale_d"),
                  QList<QStringList>({{"1", "P00001", "3"}}));
        if (changedThere) {
            ASSERT_EQ(RunWorkstations({"qty:1:7,save"}), QList<QList<QByteArray>>({{"saved"}}));
        }
        seams.shown.clear();
        statements.clear();
        if (!changedThere) {
            ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
            EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
            ExpectOneCompleteSlip();
            continue;
        }
        seams.ExpectBox(Stopped(kInDoubt, U("새우깡")));
        EXPECT_FALSE(s.SaveData(false));
        ASSERT_EQ(seams.shown.size(), 1) << seams.lastMsg().toStdString();
        EXPECT_EQ(db->Rows("SELECT idx2, pcode, qnt_ea FROM sale_d"),
                  QList<QStringList>({{"1", "P00001", "7"}}));
        EXPECT_EQ(Writes().filter("INSERT INTO sale_d").size(), 1)
            << Writes().join("\n").toStdString();
        EXPECT_TRUE(s.LinesReloaded());
        ASSERT_EQ(grid->MaxRows(), 2);
        EXPECT_EQ(Cell(slips::colQntEa, 1), "7");
        EXPECT_EQ(Cell(slips::colIdx2, 1), "1");
        // The lines never written are entered again and saved behind it.
        AddLine("P00002", U("초코파이"), 12, 26000, 2200, 1, 0);
        seams.shown.clear();
        ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(db->Rows("SELECT idx2, pcode, qnt_ea FROM sale_d ORDER BY idx2"),
                  QList<QStringList>({{"1", "P00001", "7"}, {"2", "P00002", "0"}}));
    }
    core::DBClose();
}

// The header of a new slip is stored but its reply is lost. The re-save takes
// it over while it has no line; once another workstation has put a line into
// it, the slip is that workstation's too, and this one is saved under the next
// number; deleted there, it is saved anew. Whichever: every line once, and the
// other workstation's line stays. A re-save that cannot look for the header
// (that reply lost too) stops rather than leave it behind as an empty slip.
TEST_F(SlipFaultTest, ARetriedHeaderInsertStoresEveryLineOnceWhateverAnotherWorkstationDid) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    const QList<QStringList> asTyped = {
        {"1", "P00001", "3"}, {"1", "P00002", "0"}, {"1", "P00003", "4"}};
    const struct {
        const char* elsewhere;     // what the other workstation does meanwhile, "" nothing
        bool lookLost;             // the reply to the re-save's look for the header is lost
        const char* seq;           // the number this slip is saved under
        QList<QStringList> slips;  // seq, pcode, qnt_ea of every line stored
    } cases[] = {
        {"", false, "1", asTyped},
        {"", true, "1", asTyped},
        {"new:7001,save",
         false,
         "2",
         {{"1", "P00001", "7001"},
          {"2", "P00001", "3"},
          {"2", "P00002", "0"},
          {"2", "P00003", "4"}}},
        {"delete", false, "1", asTyped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elsewhere << " look lost " << c.lookLost);
        db->Exec("DELETE FROM sale_m; DELETE FROM sale_d");
        SlipStorage& s = Store(slips::busiSales, "C00001");
        FillThreeLines();
        proxy.DropReplyTo("INSERT INTO sale_m");
        seams.AcceptBoxes(2);  // the lost reply, then the save's
        ASSERT_FALSE(s.SaveData(false));
        ASSERT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "1");
        if (*c.elsewhere) {
            const QByteArray done = QByteArray(c.elsewhere) == "delete" ? "deleted" : "saved";
            ASSERT_EQ(RunWorkstations({c.elsewhere}), QList<QList<QByteArray>>({{done}}));
        }
        if (c.lookLost) {
            proxy.DropReplyTo("AS m WHERE m.dealdate");
            seams.AcceptBoxes(2);
            ASSERT_FALSE(s.SaveData(false));
            EXPECT_EQ(seams.lastMsg(), U("자료 저장중 Master에서 오류가 발생했습니다."));
            EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "1");
            EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d"), "0");
        }
        seams.shown.clear();
        ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(s.saleNo, c.seq);
        EXPECT_EQ(db->Rows("SELECT m.seq, d.pcode, d.qnt_ea FROM sale_m m JOIN sale_d d ON "
                           "d.idx1 = m.idx ORDER BY m.seq, d.idx2"),
                  c.slips);
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d"), QString::number(c.slips.size()));
    }
    core::DBClose();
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
            printf("ok %s\n", qPrintable(QString::number(s.SlipId())));
        else
            printf(seams.shown.isEmpty() ? "failed silently\n" : "failed\n");
        fflush(stdout);
    }
    core::DBClose();
    return 0;
}

TEST_F(SlipFaultTest, FourProgramsNumberFiftySlipsEachWithoutCollisions) {
    const WorkerSaves said = RunSlipWorkers(db->name());
    const QSet<QString>& ok = said.ok;
    const int failed = said.failed, silent = said.silent, lines = said.lines;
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

// Deleting a slip as a whole (every line removed and saved, or the delete
// command) deletes its header only while each line stored under it is one
// this window knows by its number, holding what the window knows of it: any
// state a write whose reply was lost may have left, NULLs as loaded. A line
// known under no number (a copy of a known one stored under another), a NULL
// where a value was loaded, or a line added to a slip shown with none keeps
// the slip: the user is told, and the grid shows it as stored. A header gone
// already is nothing to delete, and nothing to tell. The header alone goes;
// its lines stay, as they always have.
TEST_F(SlipFaultTest, ASlipGoesAsAWholeOnlyWhileEveryLineUnderItIsOneThisWindowKnows) {
    // What the box that keeps the slip says: not deleted, another workstation's
    // doing, and the slip shown as stored.
    const QStringList keptSays = {
        U("전표를 삭제하지 않았습니다.\r\n다른 작업장에서 이 전표의 품목을 "
          "수정했거나 새 품목을 추가했습니다.\r\n저장된 전표를 다시 "
          "표시합니다.")};
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    ASSERT_NO_FATAL_FAILURE(ConnectThrough(proxy));
    // A column that may hold NULL, as in a database made by another tool; every
    // line holds a value in it but the one a row below sets to NULL.
    db->Exec("ALTER TABLE sale_d MODIFY qnt_ea DOUBLE NULL");
    db->Exec("ALTER TABLE buy_d MODIFY qnt_ea DOUBLE NULL");
    enum Before {
        Nothing,
        CopyUnderAnotherNumber,  // line 1's values stored again as line 4
        ColumnSetNull,           // line 2's quantity set to NULL
        LostUpdateLanded,        // this window's change of line 2 stored, its reply lost
        LostUpdateNeverLanded,   // the connection gone before that change arrived
        HeaderOnly,              // a slip with no line, loaded as such
        HeaderOnlyLineAdded,     // the same, and a line added elsewhere since
        HeaderDeleted,           // the slip deleted elsewhere
    };
    const struct {
        Before before;
        const char* name;
        bool goes;
    } rows[] = {{Nothing, "nothing elsewhere", true},
                {CopyUnderAnotherNumber, "a copy of line 1 as line 4", false},
                {ColumnSetNull, "a quantity set to NULL", false},
                {LostUpdateLanded, "a lost update that landed", true},
                {LostUpdateNeverLanded, "a lost update that never landed", true},
                {HeaderOnly, "a slip with no line", true},
                {HeaderOnlyLineAdded, "a slip with no line, a line added since", false},
                {HeaderDeleted, "the header deleted elsewhere", true}};
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const bool sales = kind == slips::busiSales;
        const QString m = sales ? "sale_m" : "buy_m";
        const QString d = sales ? "sale_d" : "buy_d";
        const QString code = sales ? "C00001" : "S00001";
        for (const auto& row : rows) {
            for (bool command : {false, true}) {
                SCOPED_TRACE(testing::Message() << d.toStdString() << ": " << row.name
                                                << (command ? ", the delete command"
                                                            : ", every line removed and saved"));
                ClearSlips();
                seams.shown.clear();
                const bool headerOnly =
                    row.before == HeaderOnly || row.before == HeaderOnlyLineAdded;
                SlipStorage* slip = nullptr;
                if (headerOnly) {
                    slip = &Store(kind, code);
                    db->Exec("INSERT INTO " + m +
                             " (dealdate, ccode, seq) VALUES ('2026-12-14', '" + code + "', 1)");
                    slip->saleNo = "1";
                    ASSERT_TRUE(slip->LoadSlip());
                    slips::AddRow(grid.get());
                    ASSERT_EQ(grid->MaxRows(), 1);
                } else {
                    slip = &LoadedThreeLines(kind);
                }
                SlipStorage& s = *slip;
                const QString idx = QString::number(s.SlipId());
                ASSERT_NE(idx, "0");
                // This window's change of line 2 from 0 to 5, whose outcome it
                // cannot know.
                const auto changeInDoubt = [&](bool landed) {
                    ChangeCell(slips::colQntEa, 2, 5);
                    bool severed = false;
                    const testsupport::HookOverride<std::function<void(const QString&)>> sever(
                        SlipStorage::StatementObserver(), [&](const QString& sql) {
                            if (landed || severed || !sql.startsWith("UPDATE " + d)) return;
                            severed = true;
                            proxy.Sever();
                        });
                    if (landed) proxy.DropReplyTo("UPDATE " + d.toUtf8());
                    seams.AcceptBoxes(2);  // the connection's, then the save's
                    ASSERT_FALSE(s.SaveData(false));
                    ASSERT_EQ(seams.shown.size(), 2);
                    ASSERT_EQ(db->Value("SELECT qnt_ea FROM " + d + " WHERE idx2 = 2"),
                              landed ? "5" : "0");
                    seams.shown.clear();
                };
                switch (row.before) {
                    case Nothing:
                    case HeaderOnly:
                        break;
                    case CopyUnderAnotherNumber:
                        db->Exec("INSERT INTO " + d +
                                 " (idx1, idx2, pcode, pname, packqnt, price_bx, price_ea, qnt_bx, "
                                 "qnt_ea, total" +
                                 (sales ? ", magin" : "") +
                                 ") SELECT idx1, 4, pcode, pname, packqnt, price_bx, price_ea, "
                                 "qnt_bx, qnt_ea, total" +
                                 (sales ? ", magin" : "") + " FROM " + d + " WHERE idx2 = 1");
                        break;
                    case ColumnSetNull:
                        db->Exec("UPDATE " + d + " SET qnt_ea = NULL WHERE idx2 = 2");
                        break;
                    case LostUpdateLanded:
                        ASSERT_NO_FATAL_FAILURE(changeInDoubt(true));
                        break;
                    case LostUpdateNeverLanded:
                        ASSERT_NO_FATAL_FAILURE(changeInDoubt(false));
                        break;
                    case HeaderOnlyLineAdded:
                        db->Exec("INSERT INTO " + d +
                                 " (idx1, idx2, pcode, pname, qnt_ea) VALUES (" + idx +
                                 ", 1, 'P00001', 'other', 7001)");
                        break;
                    case HeaderDeleted:
                        db->Exec("DELETE FROM " + m);
                        break;
                }
                const QList<QStringList> stored =
                    db->Rows("SELECT idx2, pcode, qnt_ea FROM " + d + " ORDER BY idx2");
                if (!row.goes) seams.AcceptBoxes(1);
                bool done = false;
                if (command) {
                    done = s.DeleteSlip();
                } else {
                    // A slip shown with no line is emptied of one typed and
                    // removed again.
                    if (headerOnly) AddLine("P00003", U("라면"), 40, 32000, 800, 0, 4);
                    while (grid->MaxRows() > 1) s.RemoveLine(1);
                    // The header held no line of this window's: the user is
                    // told that it went.
                    if (headerOnly && row.goes)
                        seams.ExpectBox(
                            U("품목이 없는 전표(번호 1)가 저장되어 있어 삭제했습니다."));
                    done = s.SaveData(false);
                    if (headerOnly && row.goes) {
                        EXPECT_EQ(seams.shown.size(), 1);
                        EXPECT_EQ(seams.shown.value(0).title, U("저장"));
                        seams.shown.clear();
                    }
                }
                EXPECT_EQ(done, row.goes);
                ASSERT_NO_FATAL_FAILURE(AssertNoOpenTransaction("a whole-slip delete"));
                // An answer no box took would answer a later row's box.
                seams.msgAnswers.clear();
                // The lines stay either way.
                EXPECT_EQ(db->Rows("SELECT idx2, pcode, qnt_ea FROM " + d + " ORDER BY idx2"),
                          stored);
                if (row.goes) {
                    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
                    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "0");
                    if (!command) {
                        EXPECT_FALSE(s.bSlipChanged);
                    }
                    continue;
                }
                EXPECT_EQ(seams.shown.size(), 1);
                for (const QString& says : keptSays)
                    EXPECT_TRUE(seams.lastMsg().contains(says))
                        << seams.lastMsg().toStdString() << " lacks " << says.toStdString();
                EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "1");
                // The grid shows the stored lines, then an entry row.
                EXPECT_TRUE(s.LinesReloaded());
                EXPECT_EQ(grid->MaxRows(), stored.size() + 1);
                for (int r = 1; r <= stored.size() && r < grid->MaxRows(); ++r) {
                    const QStringList& line = stored[r - 1];
                    EXPECT_EQ(Cell(slips::colIdx2, r), line[0]) << r;
                    EXPECT_EQ(Cell(slips::colPCode, r), line[1]) << r;
                    const bool empty = line[2] == "0" || line[2] == "<NULL>";
                    EXPECT_EQ(Cell(slips::colQntEa, r), empty ? QString() : line[2]) << r;
                }
            }
        }
    }

    // A new slip whose header insert lost its reply, emptied and saved or
    // deleted: the header that insert stored goes, and the box that says so is
    // titled by what the user did.
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const QString m = Head(kind);
        for (bool command : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << m.toStdString() << (command ? " the delete command" : " emptied"));
            ClearSlips();
            SlipStorage& s = Store(kind, kind == slips::busiSales ? "C00001" : "S00001");
            AddLine("P00001", U("새우깡"), 20, 11000, 1000, 2, 3);
            proxy.DropReplyTo("INSERT INTO " + m.toUtf8());
            seams.AcceptBoxes(2);  // the lost reply, then the save's
            ASSERT_FALSE(s.SaveData(false));
            ASSERT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "1");
            if (!command) s.RemoveLine(1);
            seams.shown.clear();
            seams.ExpectBox(
                U("저장 결과를 알 수 없었던 전표(번호 1)가 저장되어 있어 삭제했습니다."));
            EXPECT_TRUE(command ? s.DeleteSlip() : s.SaveData(false));
            ASSERT_EQ(seams.shown.size(), 1);
            EXPECT_EQ(seams.shown[0].title, command ? U("전표삭제") : U("저장"));
            EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "0");
        }
    }
    core::DBClose();
}

}  // namespace
