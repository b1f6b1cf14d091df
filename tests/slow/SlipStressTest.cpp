// Several workstation programs working on one slip at once for a few hundred
// rounds each (once on a sales slip, once on a purchase slip), through the
// fault proxy that loses replies, while their connections are killed now and
// then and the slip is deleted now and then (its lines stay under the deleted
// header, where no window shows them) and started anew. Every line carries
// who made it in its name and a token, new with every write, in its pieces;
// at the end every write a program was told was saved is checked against the
// database, under whatever header it is stored, and so is every header a save
// left with no line (accepted only when the program that started it gave up
// on the new slip after its header's insert was in doubt, or when a save not
// told done left it so); a header deleted must have held only lines its
// deleting program had loaded, each as loaded, and no line may be written
// under it after, since a line whose header is gone is gone for every user.
// Each save is also judged by what its own statements did while it ran, from
// a log the database's triggers keep: the end state alone cannot tell a
// removal told saved that deleted nothing from one whose line another
// workstation deleted later.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QThread>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "core/muMySQL_Func.h"
#include "slips/SlipFixture.h"
#include "support/FaultProxy.h"
#include "support/HelperPrograms.h"

using namespace slipstest;
using slips::SlipStorage;

namespace {

int EnvInt(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

bool Lost(const QString& text) {
    return text.startsWith("Error 20") || text.contains(U("처리 결과를 알 수 없습니다"));
}

// A kind of slip: its name (SALVENOR_STRESS_KIND to a worker), the storage's
// mode, its tables, and the customer (or the supplier) of the slip the
// workstations share. Both go through the same storage, but a sales line's
// save looks up the product's purchase price first and a purchase line's does
// not, so a lost reply or a kill falls between other statements.
struct Kind {
    const char* name;
    int busi;
    const char *m, *d, *code;
};
constexpr Kind kSales{"sales", slips::busiSales, "sale_m", "sale_d", "C00001"};
constexpr Kind kPurchases{"purchases", slips::busiPurchase, "buy_m", "buy_d", "S00001"};

// A statement that writes a line: an insert, or an update of the line table,
// alone or joined to its header.
bool LineInsert(const Kind& k, const QString& sql) {
    return sql.startsWith(QLatin1String("INSERT INTO ") + k.d);
}
bool LineUpdate(const Kind& k, const QString& sql) {
    return sql.startsWith("UPDATE ") && sql.left(sql.indexOf(" SET ")).contains(k.d);
}

}  // namespace

// One workstation: each round loads the first slip of the day, adds a line,
// changes a line's pieces or removes a line (once in a while two of these), or
// removes its last line and adds one or two (the first new line then takes the
// number the removal freed), and saves; or, now and then
// (SALVENOR_STRESS_SLIP_DELETES in a hundred rounds), deletes the slip as a
// whole. With no slip of the day left it starts a new one with one line. After
// a save that lost its connection it saves again, as a user told "may have been
// applied" would: as it was, or after changing the line whose write lost the
// reply, or after taking that line out again when it was a new one. Told that
// another workstation changed the slip, it stops there; that includes a slip
// deleted meanwhile: saved again as the new slip the message offers, it would
// hold every line a second time, beside the copy the deleted header keeps.
// It prints one line per action: "<A|E|R> <saved|maybe> <line> <old token|-> <new
// token|->", the old token being what it had on screen; "D <deleted|kept|maybe>
// <slip id> <lines> -" for a slip deletion (kept: another workstation's line or
// change stopped it; lines: "<line>:<token>,..." as it had loaded them, "-" for
// none), and "S" for a failed save that showed nothing. Before a save's actions
// comes "W <saved|maybe> <round> <from> <to>": the log (stress_log) ran to
// entry <from> before its first try and to <to> after its last, so that the
// audit can tell which logged writes came while the program was saving. "C
// <id>" names each database connection it used, as the log's entries name
// theirs. After a "W", "I lost <line> - -" tells each time an insert of a
// line lost its reply in that save. A round that started a new slip then
// prints "H <saved|maybe|gaveup> <header's remark> <its first line> <-|why>":
// "maybe" when it gave up on the slip after an insert of its header lost the
// reply, "gaveup" when it gave up otherwise; why: "tries" (every save lost a
// reply), "elsewhere" (another workstation's change stopped it), "refused" (a
// failure that was no lost reply), "silent" (one that showed nothing).
SALVENOR_TEST_HELPER(SlipStressWorker) {
    const QString dbName = qEnvironmentVariable("SALVENOR_STRESS_DB");
    const int worker = EnvInt("SALVENOR_STRESS_WORKER", 1);
    const int rounds = EnvInt("SALVENOR_STRESS_ROUNDS", 300);
    const int slipDeletes = qEnvironmentVariableIntValue("SALVENOR_STRESS_SLIP_DELETES");
    const Kind kind =
        qEnvironmentVariable("SALVENOR_STRESS_KIND") == kPurchases.name ? kPurchases : kSales;
    testsupport::DbServer srv;
    if (dbName.isEmpty() || !testsupport::TestServerAvailable(&srv)) {
        fprintf(stderr, "SlipStressWorker: no database given\n");
        return 2;
    }
    qputenv("MYSQL_TCP_PORT", qgetenv("SALVENOR_STRESS_PORT"));
    testsupport::ScriptedSeams seams;
    seams.AllowUnscripted("a stress worker: the parent audits what it was told");
    core::gSession().gUserCode = "03";
    bool connected = false;
    for (int i = 0; i < 5 && !connected; ++i)
        connected = core::DBInit(srv.host, srv.user, srv.password, dbName);
    if (!connected) {
        fprintf(stderr, "SlipStressWorker: cannot connect\n");
        return 2;
    }
    std::mt19937 rng(static_cast<unsigned>(EnvInt("SALVENOR_STRESS_SEED", 1) * 100 + worker));
    platform::fpSpread grid;
    slips::InitSheet(&grid);
    SlipStorage s(&grid, kind.busi);
    // Every connection that ran a statement is named once. The one that runs
    // the next statement may be a new one (made inside that statement's call
    // after a loss), so the connection is asked for before every statement
    // (which names the one the previous statement ran on) and after every save.
    QSet<unsigned long> connections;
    auto noteConnection = [&] {
        core::cuMySQL* c = core::DBConn(0);
        unsigned long id = 0;
        try {
            if (c) id = static_cast<unsigned long>(c->thread_id());
        } catch (const core::AppError&) {
            return;  // not connected now: no statement ran on it
        }
        if (id != 0 && !connections.contains(id)) {
            connections.insert(id);
            printf("C %lu\n", id);
        }
    };
    // With SALVENOR_STRESS_TRACE set (a folder), every statement and message
    // goes to the output too, as "#" lines the parent keeps in that folder.
    // The last statement tells which write a lost reply was the answer to.
    const bool trace = !qEnvironmentVariableIsEmpty("SALVENOR_STRESS_TRACE");
    QString lastStatement, beforeLast;
    // A slow link: the update with which a save takes over a line whose insert
    // lost its reply comes a moment after its look at the row, and another
    // workstation's change or removal of the line may come between them. Sent
    // at once, as on loopback, it nearly never does.
    std::mt19937 link(static_cast<unsigned>(EnvInt("SALVENOR_STRESS_SEED", 1) * 100 + worker));
    SlipStorage::StatementObserver() = [&](const QString& sql) {
        noteConnection();
        if (LineUpdate(kind, sql) &&
            lastStatement.contains(QLatin1String(") AS same FROM ") + kind.d) &&
            LineInsert(kind, beforeLast))
            QThread::msleep(5 + link() % 40);
        beforeLast = lastStatement;
        lastStatement = sql;
        if (trace) printf("# %s\n", qPrintable(QString(sql).left(400).replace('\n', ' ')));
    };
    // The last entry of the log; a read, which a lost connection does not stop
    // for long (it connects anew), so a few tries always do.
    auto logEnd = [&]() -> long long {
        for (int i = 0; i < 5; ++i) {
            core::RecordsetPtr rs;
            const int n = core::OpenRS(rs, "SELECT COALESCE(MAX(n), 0) FROM stress_log");
            noteConnection();
            if (n >= 1) {
                const long long end = rs->Value(0).toLongLong();
                core::CloseRS(rs);
                return end;
            }
            core::CloseRS(rs);
        }
        return -1;
    };
    long made = 0;
    auto token = [&] { return QString::number(worker * 1000000L + ++made); };
    auto cell = [&](int col, int row) { return shell::GetSpreadText(&grid, col, row); };
    for (int round = 0; round < rounds; ++round) {
        s.Clear();
        s.dealdate = "2026-12-14";
        s.ccode = kind.code;
        if (trace) printf("# round %d\n", round);
        // The slip the workstations share is the first of the day; none left
        // (deleted), a new one is started.
        core::RecordsetPtr first;
        if (core::OpenRS(first, QString("SELECT MIN(seq) FROM %1 WHERE dealdate = '2026-12-14' "
                                        "AND ccode = '%2'")
                                    .arg(kind.m, kind.code)) < 1)
            continue;
        s.saleNo = first->Value(0);
        core::CloseRS(first);
        // A new slip's header carries who started it in its first remark, so
        // that the audit can tell what became of a header left with no line.
        QString header;
        if (s.saleNo.isEmpty()) {
            s.saleNo = "0";
            grid.SetMaxRows(0);
            header = QString("w%1-r%2").arg(worker).arg(round);
            s.bigo[0] = header;
        } else if (!s.LoadSlip()) {
            continue;  // deleted since
        }
        if (s.SlipId() != 0 && slipDeletes > 0 && static_cast<int>(rng() % 100) < slipDeletes) {
            const long long id = s.SlipId();
            QStringList had;
            for (int row = 1; row <= grid.MaxRows(); ++row)
                if (const QString line = cell(slips::colPName, row); !line.isEmpty())
                    had << line + ":" + cell(slips::colQntEa, row);
            const qsizetype before = seams.shown.size();
            const bool gone = s.DeleteSlip();
            noteConnection();
            bool kept = s.LinesReloaded();
            for (qsizetype i = before; i < seams.shown.size(); ++i)
                kept = kept || seams.shown[i].text.contains(U("다른 작업장"));
            printf("D %s %lld %s -\n",
                   gone   ? "deleted"
                   : kept ? "kept"
                          : "maybe",
                   id, had.isEmpty() ? "-" : qPrintable(had.join(',')));
            fflush(stdout);
            continue;
        }
        slips::AddRow(&grid);
        struct Act {
            char kind;
            QString line, old, now;
        };
        QList<Act> acts;
        QSet<QString> touched;
        int lines = grid.MaxRows() - 1;
        auto add = [&] {
            const int at = grid.MaxRows();
            const QString name = QString("w%1-%2").arg(worker).arg(made + 1);
            const QString t = token();
            grid.SetText(slips::colPCode, at, "P00001");
            grid.SetText(slips::colPName, at, name);
            grid.SetValue(slips::colPackQnt, at, 20);
            grid.SetValue(slips::colPriceEa, at, 1000);
            grid.SetText(slips::colQntEa, at, t);
            grid.SetText(slips::colDirty, at, "1");
            slips::AddRow(&grid);
            acts << Act{'A', name, "-", t};
        };
        auto change = [&](int row) {
            const QString t = token();
            acts << Act{'E', cell(slips::colPName, row), cell(slips::colQntEa, row), t};
            grid.SetText(slips::colQntEa, row, t);
            grid.SetText(slips::colDirty, row, "1");
        };
        auto remove = [&](int row) {
            acts << Act{'R', cell(slips::colPName, row), cell(slips::colQntEa, row), "-"};
            s.RemoveLine(row);
        };
        if (lines > 0 && rng() % 6 == 0) {
            // The last line makes way for new ones: the first takes its number.
            remove(lines--);
            for (int k = 1 + static_cast<int>(rng() % 2); k > 0; --k) add();
        } else {
            const int count = rng() % 4 == 0 ? 2 : 1;
            for (int k = 0; k < count; ++k) {
                const unsigned r = rng() % 10;
                const int row = lines > 0 ? 1 + static_cast<int>(rng() % lines) : 0;
                const QString line = row > 0 ? cell(slips::colPName, row) : QString();
                if (r < 4 || row == 0) {
                    add();
                } else if (touched.contains(line)) {
                    continue;
                } else if (r < 7) {
                    change(row);
                    touched << line;
                } else if (lines >= 2) {  // the last line of the slip would take the slip with it
                    remove(row);
                    --lines;
                    touched << line;
                }
            }
        }
        if (acts.isEmpty()) continue;
        s.bSlipChanged = true;
        bool ok = false;
        bool headerInDoubt = false;  // a header insert of this round lost its reply
        const char* gaveUp = "tries";
        QStringList insertsLost;  // the lines whose insert lost its reply, once for each
        const long long from = logEnd();
        for (int attempt = 0; attempt < 4; ++attempt) {
            const qsizetype before = seams.shown.size();
            ok = s.SaveData(true);
            noteConnection();
            if (trace) {
                printf("# save %s\n", ok ? "ok" : "failed");
                for (qsizetype i = before; i < seams.shown.size(); ++i)
                    printf("# box %s\n",
                           qPrintable(seams.shown[i].text.left(200).replace('\r', ' ').replace(
                               '\n', ' ')));
            }
            if (ok) break;
            if (seams.shown.size() == before) {
                printf("S\n");
                gaveUp = "silent";
                break;
            }
            bool lost = false, elsewhere = false;
            for (qsizetype i = before; i < seams.shown.size(); ++i) {
                lost = lost || Lost(seams.shown[i].text);
                elsewhere = elsewhere || seams.shown[i].text.contains(U("다른 작업장"));
            }
            if (lost && lastStatement.startsWith(QLatin1String("INSERT INTO ") + kind.m))
                headerInDoubt = true;
            if (lost && LineInsert(kind, lastStatement))
                for (int r = 1; r < grid.MaxRows(); ++r)
                    if (lastStatement.contains("'" + cell(slips::colPName, r) + "'"))
                        insertsLost << cell(slips::colPName, r);
            if (!lost || elsewhere) {
                gaveUp = elsewhere ? "elsewhere" : "refused";
                break;
            }
            // Told the line being written may have been stored, the user looks
            // at it again: the line the lost statement wrote, else the round's
            // first new line. A new line may be taken out again, any line
            // changed once more, before the next save; or it is saved as it is.
            int row = 0;
            if (LineInsert(kind, lastStatement) || LineUpdate(kind, lastStatement)) {
                for (int r = 1; r < grid.MaxRows() && row == 0; ++r)
                    if (lastStatement.contains("'" + cell(slips::colPName, r) + "'")) row = r;
            } else if (acts[0].kind == 'A') {
                for (int r = 1; r < grid.MaxRows() && row == 0; ++r)
                    if (cell(slips::colPName, r) == acts[0].line) row = r;
            }
            if (row == 0) continue;
            const unsigned choice = rng() % 3;
            if (choice == 1 && cell(slips::colIdx2, row).isEmpty() && grid.MaxRows() > 2)
                remove(row);
            else if (choice == 2)
                change(row);
        }
        const long long to = logEnd();
        if (from < 0 || to < 0) {
            fprintf(stderr, "SlipStressWorker: cannot read the log\n");
            return 3;
        }
        printf("W %s %d %lld %lld\n", ok ? "saved" : "maybe", round, from, to);
        for (const QString& line : insertsLost) printf("I lost %s - -\n", qPrintable(line));
        if (!header.isEmpty())
            printf("H %s %s %s %s\n", ok ? "saved" : (headerInDoubt ? "maybe" : "gaveup"),
                   qPrintable(header), qPrintable(acts[0].line), ok ? "-" : gaveUp);
        for (const Act& a : acts)
            printf("%c %s %s %s %s\n", a.kind, ok ? "saved" : "maybe", qPrintable(a.line),
                   qPrintable(a.old.isEmpty() ? "-" : a.old), qPrintable(a.now));
        fflush(stdout);
    }
    core::DBClose();
    return 0;
}

namespace {

class SlipStress : public SlipDbTest {
  protected:
    void Run(const Kind& kind);
};

// One run of each kind, each with a seed of its own.
TEST_F(SlipStress, ManyWorkstationsOnOneSalesSlipLoseNoLineToAnotherLinesAction) { Run(kSales); }

TEST_F(SlipStress, ManyWorkstationsOnOnePurchaseSlipLoseNoLineToAnotherLinesAction) {
    Run(kPurchases);
}

void SlipStress::Run(const Kind& kind) {
    const QString m = kind.m, d = kind.d;
    const int procs = EnvInt("SALVENOR_STRESS_PROCS", 6);
    const int rounds = EnvInt("SALVENOR_STRESS_ROUNDS", 300);
    const int seed = EnvInt("SALVENOR_STRESS_SEED", QRandomGenerator::global()->bounded(1, 99999));
    // Slip deletions in a hundred rounds; 0 leaves the slip alone.
    const int slipDeletes = qEnvironmentVariableIsSet("SALVENOR_STRESS_SLIP_DELETES")
                                ? qEnvironmentVariableIntValue("SALVENOR_STRESS_SLIP_DELETES")
                                : 4;
    const int drops = EnvInt("SALVENOR_STRESS_DROPS", 80);
    RecordProperty("seed", seed);
    std::cout << kind.name << ", stress seed " << seed
              << " (SALVENOR_STRESS_SEED draws the same random numbers again, not the same "
                 "timing: which reply is lost and when a connection is killed may differ, so a "
                 "failing seed may pass when run again)\n";

    // Slip 1 with four lines, as the workers will find it.
    db->Exec("INSERT INTO " + m + " (idx, dealdate, ccode, seq) VALUES (40, '2026-12-14', '" +
             kind.code + "', 1)");
    db->Exec("INSERT INTO " + d +
             " (idx1, idx2, pcode, pname, packqnt, price_ea, qnt_ea) VALUES "
             "(40, 1, 'P00001', 'seed-1', 20, 1000, 1), (40, 2, 'P00001', 'seed-2', 20, 1000, 2),"
             "(40, 3, 'P00001', 'seed-3', 20, 1000, 3), (40, 4, 'P00001', 'seed-4', 20, 1000, 4)");
    // Every header and line stored, changed or deleted, in the order the server
    // ran them, and by which connection: the audit follows a header that is gone
    // by the end, and judges each save by what its own statements did while it
    // ran. A line is known by its name, a state of it by its token (qnt_ea): the
    // other values are the same in every line the workers write. An update is
    // logged for every row it matched, one that changed nothing too.
    db->Exec(
        "CREATE TABLE stress_log (n INT AUTO_INCREMENT PRIMARY KEY, what CHAR(1) NOT NULL, "
        "idx INT NOT NULL, idx2 INT NULL, name VARCHAR(255) NOT NULL, old_name VARCHAR(255) NULL, "
        "old_qnt DOUBLE NULL, new_qnt DOUBLE NULL, conn BIGINT UNSIGNED NOT NULL)");
    db->Exec("CREATE TRIGGER stress_header AFTER INSERT ON " + m +
             " FOR EACH ROW INSERT INTO stress_log (what, idx, name, conn) VALUES ('H', NEW.idx, "
             "NEW.prnbigo1, CONNECTION_ID())");
    db->Exec("CREATE TRIGGER stress_deleted AFTER DELETE ON " + m +
             " FOR EACH ROW INSERT INTO stress_log (what, idx, name, conn) VALUES ('X', OLD.idx, "
             "OLD.prnbigo1, CONNECTION_ID())");
    db->Exec("CREATE TRIGGER stress_line AFTER INSERT ON " + d +
             " FOR EACH ROW INSERT INTO stress_log (what, idx, idx2, name, new_qnt, conn) VALUES "
             "('L', NEW.idx1, NEW.idx2, NEW.pname, NEW.qnt_ea, CONNECTION_ID())");
    db->Exec("CREATE TRIGGER stress_line_changed AFTER UPDATE ON " + d +
             " FOR EACH ROW INSERT INTO stress_log (what, idx, idx2, name, old_name, old_qnt, "
             "new_qnt, conn) VALUES ('U', NEW.idx1, NEW.idx2, NEW.pname, OLD.pname, OLD.qnt_ea, "
             "NEW.qnt_ea, CONNECTION_ID())");
    db->Exec("CREATE TRIGGER stress_line_deleted AFTER DELETE ON " + d +
             " FOR EACH ROW INSERT INTO stress_log (what, idx, idx2, name, old_name, old_qnt, "
             "conn) VALUES ('D', OLD.idx1, OLD.idx2, OLD.pname, OLD.pname, OLD.qnt_ea, "
             "CONNECTION_ID())");
    core::DBClose();  // the kills below pick among the workers' connections only

    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    // While they work: the reply to a write of a line or the header lost now and
    // then (SALVENOR_STRESS_DROPS in a thousand), and a connection killed after
    // every 25 actions reported.
    QList<QByteArray> markers;
    for (const char* table : {kind.d, kind.m})
        for (const char* verb : {"INSERT INTO ", "UPDATE ", "DELETE FROM "})
            markers << QByteArray(verb) + table;
    proxy.DropRepliesAtRandom(markers, drops, static_cast<unsigned>(seed));
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 1; w <= procs; ++w) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SALVENOR_STRESS_DB", db->name());
        env.insert("SALVENOR_STRESS_WORKER", QString::number(w));
        env.insert("SALVENOR_STRESS_ROUNDS", QString::number(rounds));
        env.insert("SALVENOR_STRESS_SEED", QString::number(seed));
        env.insert("SALVENOR_STRESS_PORT", QString::number(proxy.port()));
        env.insert("SALVENOR_STRESS_SLIP_DELETES", QString::number(slipDeletes));
        env.insert("SALVENOR_STRESS_KIND", kind.name);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        auto& p = workers.emplace_back(std::make_unique<QProcess>());
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 testsupport::HelperArgs("SlipStressWorker"));
    }

    int kills = 0, sinceKill = 0;
    std::mt19937 rng(static_cast<unsigned>(seed));
    QList<QByteArray> out(procs);
    QList<qsizetype> counted(procs);  // how far each output's actions were counted
    QElapsedTimer clock;
    clock.start();
    const bool finished = QTest::qWaitFor(
        [&] {
            bool running = false;
            for (int i = 0; i < procs; ++i) {
                QProcess& p = *workers[static_cast<size_t>(i)];
                if (p.state() != QProcess::NotRunning) {
                    running = true;
                    p.waitForReadyRead(5);
                }
                out[i] += p.readAllStandardOutput();
                // Actions only: a trace's lines, the connections, the saves'
                // places in the log and their lost inserts must not bring the
                // kills sooner.
                for (qsizetype end = out[i].indexOf('\n', counted[i]); end >= 0;
                     end = out[i].indexOf('\n', counted[i])) {
                    if (end > counted[i] && !QByteArrayView("#CWI").contains(out[i].at(counted[i])))
                        ++sinceKill;
                    counted[i] = end + 1;
                }
            }
            if (sinceKill >= 25) {
                sinceKill = 0;
                const QList<QStringList> ids =
                    db->Rows("SELECT id FROM information_schema.PROCESSLIST WHERE db = '" +
                             db->name() + "' AND id <> CONNECTION_ID()");
                if (!ids.isEmpty()) {
                    const QString id = ids[static_cast<int>(rng() % ids.size())].value(0);
                    if (mysql_query(db->raw(), ("KILL " + id).toLatin1().constData()) == 0) ++kills;
                }
            }
            return !running;
        },
        30 * 60 * 1000);
    ASSERT_TRUE(finished) << "the workers did not finish";
    for (int i = 0; i < procs; ++i) {
        QProcess& p = *workers[static_cast<size_t>(i)];
        out[i] += p.readAllStandardOutput();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        if (const QString dir = qEnvironmentVariable("SALVENOR_STRESS_TRACE"); !dir.isEmpty()) {
            QFile f(QString("%1/%2-w%3.log").arg(dir, kind.name).arg(i + 1));
            if (f.open(QIODevice::WriteOnly)) f.write(out[i]);
        }
    }

    // What every program was told, token by token: which line a write was
    // for, the token it replaced (0 for a new line) and whether it was saved.
    struct Write {
        QString line;
        qint64 parent = 0;
        bool saved = false;
    };
    QHash<qint64, Write> writes;
    QHash<QString, QList<qint64>> removedAt;  // the token each removal meant to delete
    QSet<QString> removedSaved;
    for (int k = 1; k <= 4; ++k) writes.insert(k, {QString("seed-%1").arg(k), 0, true});
    int silent = 0, actions = 0, savedAdds = 0, savedEdits = 0, savedRemoves = 0, maybe = 0;
    int slipsDeleted = 0, slipsKept = 0, slipsStarted = 0;
    // What each program had loaded of a slip it went to delete, by (program,
    // slip id): its last try, the one that deleted it if any (a slip deleted
    // cannot be loaded again).
    QHash<QPair<int, QString>, QHash<QString, qint64>> deleteHad;
    // The rounds that gave up on a new slip after its header's insert lost the
    // reply, by the header's remark: how they gave up, and their first line.
    struct GaveUp {
        QString why, line;
    };
    QHash<QString, GaveUp> givenUpInDoubt;
    // Each save as its program reported it: its place in the log and what it
    // did on screen, in order; a token is 0 where the program printed "-".
    struct Act {
        char kind = 0;
        QString line;
        qint64 old = 0, now = 0;
    };
    struct Save {
        int worker = 0;
        bool saved = false;
        QByteArray round;
        qint64 from = 0, to = 0;
        QList<Act> acts;
        QSet<QString> insertsLost;  // lines whose insert lost its reply in it
    };
    QList<Save> saves;
    QHash<qint64, int> workerOf;  // by connection id
    for (int i = 0; i < procs; ++i) {
        qsizetype save = -1;
        for (const QByteArray& l : out[i].split('\n')) {
            if (l.isEmpty()) continue;
            if (l.startsWith('#')) continue;
            if (l == "S") {
                ++silent;
                continue;
            }
            const QList<QByteArray> f = l.split(' ');
            if (f[0] == "C") {
                ASSERT_EQ(f.size(), 2) << l.toStdString();
                ASSERT_FALSE(workerOf.contains(f[1].toLongLong())) << l.toStdString();
                workerOf.insert(f[1].toLongLong(), i + 1);
                continue;
            }
            ASSERT_EQ(f.size(), 5) << l.toStdString();
            if (f[0] == "W") {
                saves.append(
                    {i + 1, f[1] == "saved", f[2], f[3].toLongLong(), f[4].toLongLong(), {}, {}});
                save = saves.size() - 1;
                continue;
            }
            if (f[0] == "I") {
                ASSERT_GE(save, 0) << "a lost insert before any save: " << l.toStdString();
                saves[save].insertsLost << QString::fromLatin1(f[2]);
                continue;
            }
            if (f[0] == "D") {
                if (f[1] == "deleted") ++slipsDeleted;
                if (f[1] == "kept") ++slipsKept;
                QHash<QString, qint64>& had = deleteHad[{i + 1, QString::fromLatin1(f[2])}];
                had.clear();
                if (f[3] != "-")
                    for (const QByteArray& l : f[3].split(',')) {
                        const QList<QByteArray> nt = l.split(':');
                        had.insert(QString::fromLatin1(nt.value(0)), nt.value(1).toLongLong());
                    }
                continue;
            }
            if (f[0] == "H") {
                ++slipsStarted;
                if (f[1] == "maybe")
                    givenUpInDoubt.insert(QString::fromLatin1(f[2]),
                                          {QString::fromLatin1(f[4]), QString::fromLatin1(f[3])});
                continue;
            }
            ASSERT_GE(save, 0) << "an action before any save: " << l.toStdString();
            ++actions;
            const bool saved = f[1] == "saved";
            if (!saved) ++maybe;
            const QString line = QString::fromLatin1(f[2]);
            saves[save].acts.append({f[0].at(0), line, f[3].toLongLong(), f[4].toLongLong()});
            if (f[0] == "A" || f[0] == "E") {
                writes.insert(f[4].toLongLong(),
                              {line, f[0] == "E" ? f[3].toLongLong() : 0, saved});
                if (saved) ++(f[0] == "A" ? savedAdds : savedEdits);
            } else {
                removedAt[line] << f[3].toLongLong();
                if (saved) {
                    removedSaved << line;
                    ++savedRemoves;
                }
            }
        }
    }
    // What the programs reported about one line, for a failure message.
    auto history = [&](const QString& line) {
        std::string h;
        for (int i = 0; i < procs; ++i)
            for (const QByteArray& l : out[i].split('\n'))
                if (l.split(' ').value(2) == line.toLatin1())
                    h += "\n  worker " + std::to_string(i + 1) + ": " + l.toStdString();
        return h;
    };
    auto ancestors = [&](qint64 t) {
        QSet<qint64> chain;
        while (t != 0 && !chain.contains(t)) {
            chain << t;
            t = writes.value(t).parent;
        }
        return chain;
    };

    // The slips as stored: each line at most once, wherever it is (in the slips
    // of the day or left under a deleted header), holding a write meant for it,
    // and every saved write of a line either a state it is stored in or one that
    // a later write or a removal of that same line built on. A line left under a
    // deleted header was removed with its slip.
    struct Copy {
        QString idx1;
        bool live = false;
    };
    QHash<QString, QList<Copy>> copies;
    QHash<QString, QList<qint64>> stored;  // every row of a line, live or left behind
    QSet<QString> live;
    int doubled = 0, overwritten = 0, deletedWrongly = 0, removedButThere = 0, liveLines = 0;
    int leftBehind = 0;
    for (const QStringList& r :
         db->Rows("SELECT d.pname, d.qnt_ea, d.idx1, m.idx IS NOT NULL FROM " + d +
                  " AS d LEFT JOIN " + m + " AS m ON m.idx = d.idx1")) {
        const bool inLiveSlip = r[3] == "1";
        copies[r[0]] << Copy{r[2], inLiveSlip};
        if (inLiveSlip) {
            live.insert(r[0]);
            ++liveLines;
        } else {
            ++leftBehind;
        }
        stored[r[0]] << r[1].toLongLong();
        if (writes.value(r[1].toLongLong()).line != r[0]) {
            ++overwritten;
            ADD_FAILURE() << r[0].toStdString() << " holds " << r[1].toStdString()
                          << ", which was not written for it" << history(r[0]);
        }
    }
    for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
        if (it->size() < 2) continue;
        ++doubled;
        std::string where;
        for (const Copy& c : *it)
            where += " " + c.idx1.toStdString() + (c.live ? "" : " (deleted header)");
        ADD_FAILURE() << it.key().toStdString() << " is stored " << it->size()
                      << " times, under the headers" << where << history(it.key());
    }

    // Headers a save left with no line. The one accepted kind: the last header
    // of a round that gave up on its new slip after an insert of the header lost
    // the reply, when the round's line is not stored under it; the next save of
    // that window would have taken it over. Any other is counted from the log as
    // well as at the end: a header its own round moved on from (starting
    // another) while no line had been stored under it and nobody had deleted it,
    // whatever became of it later; and a header with no line at the end.
    struct Header {
        QString tag;
        bool gotLine = false, deleted = false;
    };
    QHash<QString, Header> made;              // by idx
    QHash<QString, QString> lastOfRound;      // by remark: the idx of its round's last header
    QSet<QPair<QString, QString>> lineUnder;  // (idx, line) of every line stored
    QSet<QString> emptyLeft;                  // not accepted
    auto headerFailure = [&](const QString& idx, const QString& tag, const std::string& what) {
        std::string h = history(tag);
        // What became of the first line of the round that started it.
        for (int i = 0; i < procs; ++i)
            for (const QByteArray& l : out[i].split('\n'))
                if (l.startsWith("H ") && l.split(' ').value(2) == tag.toLatin1())
                    h += history(QString::fromLatin1(l.split(' ').value(3)));
        ADD_FAILURE() << "header " << idx.toStdString() << " (started as "
                      << (tag.isEmpty() ? "the first slip" : tag.toStdString()) << ") " << what
                      << h;
    };
    // The log as the server ran it; a token is 0 where the entry has none.
    struct Entry {
        qint64 n = 0;
        char what = 0;
        QString idx, idx2, name, oldName;
        qint64 old = 0, now = 0;
        qint64 connection = 0;
    };
    QList<Entry> log;
    for (const QStringList& r :
         db->Rows("SELECT n, what, idx, idx2, name, old_name, old_qnt, new_qnt, conn "
                  "FROM stress_log ORDER BY n"))
        log.append({r[0].toLongLong(), r[1].at(0).toLatin1(), r[2], r[3], r[4], r[5],
                    r[6].toLongLong(), r[7].toLongLong(), r[8].toLongLong()});
    for (const Entry& e : log) {
        if (e.what == 'L') {
            made[e.idx].gotLine = true;
            lineUnder.insert({e.idx, e.name});
        } else if (e.what == 'X') {
            made[e.idx].deleted = true;
        } else if (e.what == 'H') {
            const QString before = lastOfRound.value(e.name);
            if (!before.isEmpty() && !made[before].gotLine && !made[before].deleted) {
                emptyLeft << before;
                headerFailure(before, e.name,
                              "was left with no line: its round started header " +
                                  e.idx.toStdString() + " instead");
            }
            lastOfRound.insert(e.name, e.idx);
            made.insert(e.idx, {e.name});
        }
    }
    // The rounds that gave up after a lost header insert, by what became of
    // their last header; one without the round's line may be left empty.
    QSet<QString> mayBeEmpty;
    QHash<QString, int> gaveUpWhy;
    int doubtNotStored = 0, doubtHoldsLine = 0, doubtOtherLine = 0, doubtDeleted = 0;
    for (auto it = givenUpInDoubt.cbegin(); it != givenUpInDoubt.cend(); ++it) {
        ++gaveUpWhy[it->why];
        const QString idx = lastOfRound.value(it.key());
        if (idx.isEmpty()) {
            ++doubtNotStored;
        } else if (lineUnder.contains({idx, it->line})) {
            ++doubtHoldsLine;
        } else {
            mayBeEmpty << idx;
            if (made[idx].gotLine)
                ++doubtOtherLine;
            else if (made[idx].deleted)
                ++doubtDeleted;
        }
    }
    // The other header that may be left with no line: one a save not told
    // done left so, after which its program gave up (every reply lost, or
    // stopped), so that no user was told the slip is saved so; as a removal of
    // the slip's last line whose save then failed to store the lines it added,
    // or a new slip whose line never came. The log tells which save left it so:
    // the one that deleted the line it last held, or, when it never held one,
    // the one that inserted it. A header left with no line by a save or a
    // deletion told done, or by a write outside any save, is no such one.
    auto saveOf = [&](const Entry& e) -> const Save* {
        const int worker = workerOf.value(e.connection);
        for (const Save& sv : saves)
            if (sv.worker == worker && sv.from < e.n && e.n <= sv.to) return &sv;
        return nullptr;
    };
    auto leftEmptyUntold = [&](const QString& idx) -> const Save* {
        int rows = idx == "40" ? 4 : 0;  // the seed slip's lines came before the log
        const Entry* emptied = nullptr;
        for (const Entry& e : log) {
            if (e.idx != idx) continue;
            if (e.what == 'H' || (e.what == 'D' && --rows == 0)) emptied = &e;
            if (e.what == 'L') ++rows;
        }
        const Save* by = rows == 0 && emptied ? saveOf(*emptied) : nullptr;
        return by && !by->saved ? by : nullptr;
    };
    int emptyAtEnd = 0, emptyAccepted = 0, emptyUntold = 0;
    for (const QStringList& r :
         db->Rows("SELECT m.idx, m.prnbigo1 FROM " + m + " AS m WHERE NOT EXISTS (SELECT 1 FROM " +
                  d + " AS d WHERE d.idx1 = m.idx)")) {
        ++emptyAtEnd;
        if (mayBeEmpty.contains(r[0])) {
            ++emptyAccepted;
        } else if (const Save* by = emptyLeft.contains(r[0]) ? nullptr : leftEmptyUntold(r[0])) {
            ++emptyUntold;
            std::cout << "header " << r[0].toStdString() << " (started as "
                      << (r[1].isEmpty() ? "the first slip" : r[1].toStdString())
                      << ") holds no line at the end, left so by worker " << by->worker
                      << "'s save of round " << by->round.toStdString()
                      << ", which was not told saved\n";
        } else if (!emptyLeft.contains(r[0])) {
            emptyLeft << r[0];
            headerFailure(r[0], r[1], "holds no line at the end");
        }
    }
    const int emptyWrong = static_cast<int>(emptyLeft.size());
    // What the log holds of one line, for a failure message.
    auto logOf = [&](const QString& line) {
        std::string h;
        for (const Entry& e : log) {
            if (e.name != line && e.oldName != line) continue;
            h += "\n  log " + std::to_string(e.n) + ": " + e.what + " " + e.idx.toStdString() +
                 "/" + e.idx2.toStdString() + " " + std::to_string(e.old) + " -> " +
                 std::to_string(e.now);
            if (e.what == 'U' && e.name != e.oldName)
                h += " (" + e.oldName.toStdString() + " -> " + e.name.toStdString() + ")";
            h += " by ";
            h += workerOf.contains(e.connection)
                     ? "worker " + std::to_string(workerOf.value(e.connection))
                     : "connection " + std::to_string(e.connection);
        }
        return h;
    };

    // The one way a line removed and told saved may be there again, since rows
    // are told apart by their values alone: a workstation's insert of it lost
    // the reply, another workstation loaded what that insert had stored and
    // removed it, told saved, and the retry of the first save, finding no row
    // of the line, stored it again. Every removal of the line told saved must
    // have been undone so: the log's last delete of the line up to that
    // removal's end came between two inserts of it by one save of another
    // program, which was told that an insert of the line lost its reply.
    auto insertedAgainByRetry = [&](const QString& line) {
        bool removed = false;
        for (const Save& sv : saves) {
            if (!sv.saved) continue;
            bool removes = false;
            for (const Act& a : sv.acts) removes = removes || (a.kind == 'R' && a.line == line);
            if (!removes) continue;
            removed = true;
            qint64 gone = 0;
            for (const Entry& e : log) {
                if (e.n > sv.to) break;
                if (e.what == 'D' && e.oldName == line) gone = e.n;
            }
            bool retried = false;
            for (const Save& x : saves) {
                if (gone == 0 || x.worker == sv.worker || x.from >= gone || x.to < gone ||
                    !x.insertsLost.contains(line))
                    continue;
                bool before = false, after = false;
                for (const Entry& e : log) {
                    if (e.n <= x.from || e.n > x.to || e.what != 'L' || e.name != line ||
                        workerOf.value(e.connection) != x.worker)
                        continue;
                    (e.n < gone ? before : after) = true;
                }
                retried = retried || (before && after);
            }
            if (!retried) return false;
        }
        return removed;
    };
    int insertedAgain = 0;
    QHash<QString, QList<qint64>> savedOf;
    for (auto it = writes.cbegin(); it != writes.cend(); ++it)
        if (it->saved) savedOf[it->line] << it.key();
    for (auto it = savedOf.cbegin(); it != savedOf.cend(); ++it) {
        const QString& line = it.key();
        QSet<qint64> reached;
        for (qint64 t : stored.value(line)) reached |= ancestors(t);
        if (live.contains(line)) {
            if (removedSaved.contains(line) && insertedAgainByRetry(line)) {
                ++insertedAgain;
                std::cout << line.toStdString()
                          << " was removed and saved, and inserted again by the retry of an "
                             "insert in doubt"
                          << history(line) << logOf(line) << "\n";
            } else if (removedSaved.contains(line)) {
                ++removedButThere;
                ADD_FAILURE() << line.toStdString() << " was removed and saved, but is there"
                              << history(line) << logOf(line);
            }
        } else if (!removedAt.contains(line) && !stored.contains(line)) {
            ++deletedWrongly;
            ADD_FAILURE() << line.toStdString() << " is gone, and nobody removed it"
                          << history(line);
            continue;
        }
        for (qint64 t : removedAt.value(line)) reached |= ancestors(t);
        for (qint64 t : it.value()) {
            if (!reached.contains(t)) {
                ++overwritten;
                ADD_FAILURE() << line.toStdString() << ": the saved write " << t
                              << " was undone by a change or removal that did not know it"
                              << history(line);
            }
        }
    }

    // Each save judged by what its own statements did while it ran, from the
    // log: the entries its program's connections wrote between the save's
    // first try and its end. Every line it wrote or deleted must be one it
    // acted on, found in a state it had (loaded, or written by this save): an
    // insert of a line it added, an update of a line it changed from such a
    // state to one it wrote, a delete of a line it removed in such a state. A
    // save told saved is judged line by line: a line it removed was deleted by
    // it so, or no row held the line at some moment after the save's own last
    // write of it (an insert whose reply was lost) or its start; a line it added
    // or changed was last written by it with what it wrote last (an update that
    // changed nothing is logged too), and not deleted after.
    // A slip goes with its header, and its lines stay where no window shows
    // them: so a header is deleted only while every line under it holds what
    // the program deleting it had loaded. The lines under each header are
    // followed through the log up to its deletion.
    int deletedUnknown = 0;
    {
        QHash<QPair<QString, QString>, QPair<QString, qint64>> rows;  // (idx, idx2): line, token
        for (int k = 1; k <= 4; ++k)
            rows.insert({"40", QString::number(k)}, {QString("seed-%1").arg(k), k});
        for (const Entry& e : log) {
            if (e.what == 'L' || e.what == 'U') {
                rows.insert({e.idx, e.idx2}, {e.name, e.now});
            } else if (e.what == 'D') {
                rows.remove({e.idx, e.idx2});
            } else if (e.what == 'X') {
                const int worker = workerOf.value(e.connection);
                const auto had = deleteHad.constFind({worker, e.idx});
                for (auto r = rows.cbegin(); r != rows.cend(); ++r) {
                    if (r.key().first != e.idx) continue;
                    const auto [line, token] = r.value();
                    if (had != deleteHad.cend() && had->value(line, -1) == token) continue;
                    ++deletedUnknown;
                    ADD_FAILURE() << "header " << e.idx.toStdString() << " was deleted (log " << e.n
                                  << ", worker " << worker << ") with " << line.toStdString()
                                  << " holding " << token
                                  << " under it, which the deleting program did not have"
                                  << history(line) << logOf(line);
                }
            }
        }
    }

    // How many rows held each line after every entry that changed that; the
    // seed lines were there before the log began.
    QHash<QString, QList<QPair<qint64, int>>> rowsAfter;
    QHash<QString, int> rowsAtStart, rowsNow;
    for (int k = 1; k <= 4; ++k) rowsAtStart.insert(QString("seed-%1").arg(k), 1);
    rowsNow = rowsAtStart;
    QHash<int, QList<const Entry*>> writtenBy;  // each program's line writes, in order
    int unknownWrites = 0;
    for (const Entry& e : log) {
        if (e.what != 'L' && e.what != 'U' && e.what != 'D') continue;
        if (e.what == 'D' || (e.what == 'U' && e.oldName != e.name))
            rowsAfter[e.oldName] << qMakePair(e.n, --rowsNow[e.oldName]);
        if (e.what == 'L' || (e.what == 'U' && e.oldName != e.name))
            rowsAfter[e.name] << qMakePair(e.n, ++rowsNow[e.name]);
        if (workerOf.contains(e.connection)) {
            writtenBy[workerOf.value(e.connection)] << &e;
        } else {
            ++unknownWrites;
            ADD_FAILURE() << "log entry " << e.n << " was written by connection " << e.connection
                          << ", which no program named" << logOf(e.name);
        }
    }
    // Whether no row held the line at some moment after entry `from` until `to`.
    auto noRowBetween = [&](const QString& line, qint64 from, qint64 to) {
        int rows = rowsAtStart.value(line);
        for (const auto& [n, after] : rowsAfter.value(line)) {
            if (n > to) break;
            if (n <= from) {
                rows = after;
            } else if (after == 0) {
                return true;
            }
        }
        return rows == 0;
    };
    int judgedRemovals = 0, removalsDeleted = 0, removalsGone = 0, judgedChanges = 0;
    int judgedAdds = 0, removalsWrong = 0, changesWrong = 0, writesWrong = 0, writesOutside = 0;
    int doubtChanged = 0, doubtRemoved = 0, freeingSaves = 0;
    QHash<int, qsizetype> nextWrite;  // by program: its first write not yet judged
    auto outside = [&](const Entry& e, int worker) {
        ++writesOutside;
        ADD_FAILURE() << "worker " << worker << " wrote log entry " << e.n
                      << " while it was saving nothing" << logOf(e.name);
    };
    for (const Save& sv : saves) {
        const QList<const Entry*>& mine = writtenBy[sv.worker];
        qsizetype& at = nextWrite[sv.worker];
        for (; at < mine.size() && mine[at]->n <= sv.from; ++at) outside(*mine[at], sv.worker);
        QList<const Entry*> during;
        for (; at < mine.size() && mine[at]->n <= sv.to; ++at) during << mine[at];
        // What the save did to each line on screen: the tokens the line may
        // hold as far as its program knows, the ones the save wrote, and what
        // it did last.
        struct Intent {
            QSet<qint64> had, wrote;
            bool added = false, removed = false;
            char last = 0;
            qint64 final = 0;
        };
        QHash<QString, Intent> intent;
        bool removes = false, adds = false;
        for (const Act& a : sv.acts) {
            if (intent.contains(a.line)) ++(a.kind == 'R' ? doubtRemoved : doubtChanged);
            Intent& i = intent[a.line];
            if (a.old != 0) i.had << a.old;
            if (a.now != 0) {
                i.had << a.now;
                i.wrote << a.now;
                i.final = a.now;
            }
            i.added = i.added || a.kind == 'A';
            i.removed = i.removed || a.kind == 'R';
            i.last = a.kind;
            removes = removes || a.kind == 'R';
            adds = adds || a.kind == 'A';
        }
        if (removes && adds) ++freeingSaves;
        const std::string save = "worker " + std::to_string(sv.worker) + "'s save of round " +
                                 sv.round.toStdString() + (sv.saved ? " (told saved)" : "") +
                                 ", log " + std::to_string(sv.from) + " to " +
                                 std::to_string(sv.to);
        for (const Entry* e : during) {
            const QString& line = e->what == 'L' ? e->name : e->oldName;
            const auto i = intent.constFind(line);
            const char* wrong = nullptr;
            if (i == intent.cend())
                wrong = "a write of a line it did not act on";
            else if (e->what == 'L' && !(i->added && i->wrote.contains(e->now)))
                wrong = "an insert of a state it did not write";
            else if (e->what == 'U' && e->name != e->oldName)
                wrong = "an update that wrote another line over it";
            else if (e->what == 'U' && !i->had.contains(e->old))
                wrong = "an update of a state it did not have";
            else if (e->what == 'U' && !i->wrote.contains(e->now))
                wrong = "an update to a state it did not write";
            else if (e->what == 'D' && !i->removed)
                wrong = "a delete of a line it did not remove";
            else if (e->what == 'D' && !i->had.contains(e->old))
                wrong = "a delete of a state it did not have";
            if (!wrong) continue;
            ++writesWrong;
            ADD_FAILURE() << save << " wrote log entry " << e->n << ", " << wrong << ": "
                          << line.toStdString() << history(line) << logOf(line);
        }
        if (!sv.saved) continue;
        for (auto i = intent.cbegin(); i != intent.cend(); ++i) {
            const QString& line = i.key();
            const Entry* last = nullptr;
            for (const Entry* e : during)
                if (e->name == line || e->oldName == line) last = e;
            if (i->last == 'R') {
                ++judgedRemovals;
                // A row its own save wrote another line over is no row gone.
                const bool overwritten = last && last->what == 'U' && last->name != line;
                if (last && last->what == 'D') {
                    ++removalsDeleted;
                } else if (!overwritten && noRowBetween(line, last ? last->n : sv.from, sv.to)) {
                    ++removalsGone;
                } else {
                    ++removalsWrong;
                    ADD_FAILURE() << save << ": the removal of " << line.toStdString()
                                  << " was told saved, but the save "
                                  << (overwritten ? "wrote another line over it"
                                                  : "did not delete it and it was there "
                                                    "throughout")
                                  << history(line) << logOf(line);
                }
                continue;
            }
            ++(i->last == 'E' ? judgedChanges : judgedAdds);
            if (last && last->what != 'D' && last->now == i->final) continue;
            ++changesWrong;
            ADD_FAILURE() << save << ": " << line.toStdString() << " was told saved holding "
                          << i->final << ", but the save's last write of it "
                          << (last ? "left " + std::to_string(last->now) +
                                         (last->what == 'D' ? " (a delete)" : "")
                                   : std::string("is none"))
                          << history(line) << logOf(line);
        }
    }
    for (auto it = writtenBy.cbegin(); it != writtenBy.cend(); ++it)
        for (qsizetype at = nextWrite.value(it.key()); at < it->size(); ++at)
            outside(*it->at(at), it.key());

    // A line is written only under a header that is there: one written after
    // its header's deletion is gone for every user as it lands, whatever its
    // program was told. Each such write is named with the save that made it.
    int underNoHeader = 0, underNoHeaderSaved = 0;
    {
        QHash<QString, qint64> headerGone;  // by idx: the log entry that deleted it
        for (const Entry& e : log) {
            if (e.what == 'X') headerGone.insert(e.idx, e.n);
            if ((e.what != 'L' && e.what != 'U') || !headerGone.contains(e.idx)) continue;
            const int worker = workerOf.value(e.connection);
            const Save* by = nullptr;
            for (const Save& sv : saves)
                if (sv.worker == worker && sv.from < e.n && e.n <= sv.to) by = &sv;
            ++underNoHeader;
            if (by && by->saved) ++underNoHeaderSaved;
            ADD_FAILURE() << "log entry " << e.n << " wrote " << e.name.toStdString()
                          << " under header " << e.idx.toStdString() << ", deleted at log entry "
                          << headerGone.value(e.idx) << ", by worker " << worker
                          << (by ? "'s save of round " + by->round.toStdString() +
                                       (by->saved ? " (told saved)" : " (not saved)")
                                 : std::string(" outside a save"))
                          << history(e.name) << logOf(e.name);
        }
    }

    EXPECT_EQ(silent, 0) << "failed saves that showed nothing";
    EXPECT_EQ(doubled, 0);
    EXPECT_EQ(emptyWrong, 0);
    // Enough told saved to judge; a link that loses more replies than by
    // default saves less, by the share of replies that still come back.
    const int enough = procs * rounds / 10 * std::min(1000 - drops, 920) / 920;
    EXPECT_GT(savedAdds, enough);
    EXPECT_GT(savedEdits + savedRemoves, enough);

    QStringList why;
    for (auto it = gaveUpWhy.cbegin(); it != gaveUpWhy.cend(); ++it)
        why << QString("%1 %2").arg(it.value()).arg(it.key());
    std::ostringstream f;
    f << procs << " processes x " << rounds << " rounds, " << clock.elapsed() / 1000
      << " s: " << actions << " actions (" << savedAdds << " adds, " << savedEdits << " changes, "
      << savedRemoves << " removals told saved; " << maybe << " not saved), " << slipsStarted
      << " slips started, " << slipsDeleted << " deleted, " << slipsKept
      << " kept by another workstation's line or change, " << proxy.droppedReplies()
      << " replies lost, " << kills << " connections killed; lines stored: " << liveLines
      << " in the slips of the day, " << leftBehind
      << " under deleted headers; lost: " << overwritten << " overwritten, " << deletedWrongly
      << " deleted wrongly; removed but there " << removedButThere << " (besides " << insertedAgain
      << " inserted again by the retry of an insert in doubt); stored twice " << doubled
      << "; silent failures " << silent << "; headers left with no line: " << emptyAccepted
      << " accepted after a lost header insert, " << emptyUntold
      << " left so by a save not told done, " << emptyWrong << " not (" << emptyAtEnd
      << " empty at the end); " << givenUpInDoubt.size()
      << " rounds gave up after a lost header insert";
    if (!why.isEmpty()) f << " (" << why.join(", ").toStdString() << ")";
    f << ", their header: " << doubtNotStored << " not stored, " << doubtHoldsLine
      << " holding the round's line, " << mayBeEmpty.size() << " without it (since then "
      << doubtOtherLine << " with another workstation's line, " << doubtDeleted
      << " deleted with none, " << emptyAccepted << " empty at the end); " << freeingSaves
      << " saves removed and added lines, " << doubtChanged << " lines changed and " << doubtRemoved
      << " taken out after a lost reply; judged when told saved: " << judgedRemovals
      << " removals (" << removalsDeleted << " deleted by the save, " << removalsGone
      << " gone already), " << judgedChanges << " changes, " << judgedAdds
      << " adds; told saved wrongly: " << removalsWrong << " removals, " << changesWrong
      << " changes or adds; writes of a line or state the save did not have " << writesWrong
      << ", outside a save " << writesOutside << ", by no program " << unknownWrites
      << "; headers deleted over a line the deleting program did not have " << deletedUnknown
      << "; lines written under a deleted header " << underNoHeader << " (" << underNoHeaderSaved
      << " in saves told saved)";
    const std::string figures = f.str();
    RecordProperty("figures", figures);
    std::cout << figures << "\n";
}

}  // namespace
