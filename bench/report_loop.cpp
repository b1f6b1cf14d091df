// A shaking loop, not a timing: every report window and both tax-invoice
// registers, opened from the main window's menus on a seeded year
// (bench/seed_year.py), F5 over each of its ranges again and again, with the
// windows closed, reopened and crossed by other windows at random moments
// (the moment right after F5, while the filled grid's paints, the "no
// results" notice and other deferred steps are still due, included). Meant
// for the AddressSanitizer build under CPU load, where a lifetime fault shows
// as a report and a non-zero exit (bench/run_report_loop.sh).
//
// Each step is one of: wait until the event loop is idle and the grid shows
// the rows (or the notice shows none); close the window at once (close
// button, Esc twice, the child window's close box, or "close every window")
// and perhaps reopen it at once; open another window and come back; press F5
// once more. Meanwhile a second connection interrupts the program's running
// statements now and then (KILL QUERY), so that a query also fails half-way;
// its message box is answered after a few milliseconds of a running event
// loop, as a box the user closes is. Environment:
//   SALVENOR_LOOP_ROUNDS  rounds over all windows (default 3)
//   SALVENOR_LOOP_ONLY    a pattern of the window names to drive (default all;
//                         a short loop under valgrind takes a few)
//   SALVENOR_LOOP_KILLS   0: no statement interrupted (default 1)
//   SALVENOR_LOOP_SEED    the seed of the random choices (default 1; with
//                         SALVENOR_BENCH_COPY added, so parallel copies differ)
//   server and database as for the other year benchmarks (year_bench.sh).
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "controls/HCDate.h"
#include "controls/HCTerm.h"
#include "controls/ucFindBox.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "platform/Forms.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/grid/fpSpread.h"
#include "reports/ReportWindows.h"
#include "reports/RptFrame.h"
#include "shell/FloatMsg.h"
#include "shell/RegisterWindows.h"
#include "shell/frmMain.h"
#include "slips/RegisterWindows.h"
#include "slips/TaxRegister.h"

namespace {

struct Window {
    const char* menu;  // the main window's entry that opens it
    const char* name;
};
// Every report window and both registers, in menu order.
const Window kWindows[] = {
    {"mnuReportSub10(10)", "FrmRpt_1_1"}, {"mnuReportSub10(20)", "FrmRpt_1_2"},
    {"mnuReportSub10(30)", "FrmRpt_1_3"}, {"mnuReport(20)", "FrmRpt_2"},
    {"mnuReport(30)", "FrmRpt_3"},        {"mnuReport(40)", "FrmRpt_4"},
    {"mnuReportSub50(10)", "FrmRpt_5_1"}, {"mnuReportSub50(20)", "FrmRpt_5_2"},
    {"mnuReportSub50(30)", "FrmRpt_5_3"}, {"mnuReportSub60(10)", "FrmRpt_6_1"},
    {"mnuReportSub60(20)", "FrmRpt_6_2"}, {"mnuReportSub70(10)", "FrmRpt_7_1"},
    {"mnuReportSub70(20)", "FrmRpt_7_2"}, {"mnuTaxSub(10)", "FrmTax_1"},
    {"mnuTaxSub(20)", "FrmTax_2"},        {"mnuTaxSub(30)", "FrmTax_3_1"},
    {"mnuTaxSub(40)", "FrmTax_3_2"},
};

// Ranges of the period windows (the last one holds no data: the notice).
const char* kPeriods[][2] = {{"2024-05-15", "2024-05-15"},
                             {"2024-05-01", "2024-05-31"},
                             {"2024-04-01", "2024-06-30"},
                             {"2024-01-01", "2024-12-31"},
                             {"2023-01-01", "2023-01-31"}};
const char* kDays[] = {"2024-05-15", "2024-05-19", "2024-12-31", "2023-06-01"};
const char* kMonths[] = {"2024-05", "2024-12", "2023-01"};

shell::frmMain* gMain = nullptr;
std::vector<const Window*> gWindows;  // the windows driven
QRandomGenerator gRng;
long gQueries = 0, gSteps[8] = {};
long gFilled = 0, gNone = 0;  // waits that ended on rows, on the notice of none
long gBoxes = 0;
std::atomic<bool> gStop{false};

// Marks the statements of a copy's own set-up, which no copy interrupts.
const char* const kSetup = "/* report loop set-up */";

// Interrupts, every 50 to 500 ms, a statement of the database's other
// connections that has run for a moment.
void Interrupter(bench::Server server, QString db) {
    MYSQL* c = bench::Connect(server);
    QRandomGenerator rng(qHash(db) ^ quint32(mysql_thread_id(c)));
    const QString own = QString::number(mysql_thread_id(c));
    while (!gStop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + rng.bounded(450)));
        const QList<QStringList> running = bench::Rows(
            c, "SELECT ID FROM information_schema.PROCESSLIST WHERE COMMAND = 'Query' AND DB = '" +
                   db + "' AND ID <> " + own + " AND TIME_MS > 20 AND INFO NOT LIKE '%" + kSetup +
                   "%'");
        for (const QStringList& r : running) {
            const QByteArray kill = "KILL QUERY " + r.value(0).toLatin1();
            mysql_real_query(c, kill.constData(), static_cast<unsigned long>(kill.size()));
        }
    }
    mysql_close(c);
    mysql_thread_end();
}

platform::Form* Find(const char* name) { return platform::FindForm(QString::fromLatin1(name)); }

// Runs the event loop (deferred deletes included, as the program's own loop
// does) until nothing is due.
void Idle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bench::Settle();
    }
}

// Runs the event loop for a few milliseconds: timers fall due in between.
void Pump(int ms) { QTest::qWait(ms); }

platform::Form* Open(const Window& w) {
    QAction* a = gMain->Menu(QString::fromLatin1(w.menu));
    if (!a) bench::Die(nullptr, w.menu);
    a->trigger();
    platform::Form* f = Find(w.name);
    if (!f) bench::Die(nullptr, w.name);
    return f;
}

void Key(platform::Form* f, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* to = QApplication::focusWidget();
    if (!to || platform::HostForm(to) != f) to = f;
    QTest::keyClick(to, key, mods);
}

// Sets the filter of choice `i` (modulo the window's choices); the count of its choices.
int SetRange(platform::Form* f, int i, const QStringList& custs, const QStringList& sups) {
    if (auto* r = qobject_cast<reports::RptFrame*>(f)) {
        int n = 0;
        if (r->hmDate) {
            n = std::size(kPeriods);
            r->hmDate->setText1(QString::fromLatin1(kPeriods[i % n][0]));
            r->hmDate->setText2(QString::fromLatin1(kPeriods[i % n][1]));
        } else if (r->hdDate) {
            n = std::size(kDays);
            r->hdDate->setText(QString::fromLatin1(kDays[i % n]));
        } else {
            n = std::size(kMonths);
            r->hdMonth->setText(QString::fromLatin1(kMonths[i % n]));
        }
        if (r->fbCust) {
            const QStringList& codes =
                r->Design().customer == reports::RptCustomer::Sales ? custs : sups;
            const QString code = codes[gRng.bounded(codes.size())];
            r->fbCust->setText(code);
            r->fbCust->setCODE(code);
        }
        return n;
    }
    auto* t = qobject_cast<slips::TaxRegister*>(f);
    if (!t) bench::Die(nullptr, "neither a report nor a register");
    const int n = std::size(kDays) * 2;
    t->hdDeal->setText(QString::fromLatin1(kDays[i % n / 2]));
    t->cmbVat->setCurrentIndex(i % 2);
    return n;
}

platform::fpSpread* Grid(platform::Form* f) {
    if (auto* r = qobject_cast<reports::RptFrame*>(f)) return r->spList;
    return qobject_cast<slips::TaxRegister*>(f)->spList;
}

QAbstractButton* CloseButton(platform::Form* f) {
    if (auto* r = qobject_cast<reports::RptFrame*>(f)) return r->btnClose;
    return qobject_cast<slips::TaxRegister*>(f)->btnClose;
}

// Waits, with the event loop running, until the window is idle with its rows
// shown, the notice of none floating, or (a statement interrupted) a box shown
// since the count `boxes`.
void WaitFilled(platform::Form* f, long boxes) {
    QDeadlineTimer until(60000);
    platform::fpSpread* sp = Grid(f);
    while (!(sp->MaxRows() > 0 || shell::CurrentFloatMsg() || gBoxes > boxes || until.hasExpired()))
        Pump(1);
    if (sp->MaxRows() > 0)
        ++gFilled;
    else if (shell::CurrentFloatMsg())
        ++gNone;
    else if (gBoxes == boxes)
        bench::Die(nullptr, "neither rows nor the notice of none after F5");
    Idle();
}

// One query of window `w` on its range `i`, and what follows it.
void Step(const Window& w, int i, const QStringList& custs, const QStringList& sups) {
    platform::Form* f = Open(w);
    Idle();
    SetRange(f, i, custs, sups);
    if (gRng.bounded(2)) Pump(gRng.bounded(3));
    const long boxes = gBoxes;
    Key(f, Qt::Key_F5);
    ++gQueries;
    const int what = gRng.bounded(8);
    ++gSteps[what];
    switch (what) {
        case 0:
        case 1:
            WaitFilled(f, boxes);
            break;
        case 2:  // the close button at once, perhaps reopened at once
            QTest::mouseClick(CloseButton(f), Qt::LeftButton);
            if (gRng.bounded(2)) Open(w);
            break;
        case 3:  // Esc: back to the filter box, Esc again closes
            Key(f, Qt::Key_Escape);
            Key(f, Qt::Key_Escape);
            if (gRng.bounded(2)) Pump(gRng.bounded(5));
            break;
        case 4:  // the child window's close box
            if (QMdiSubWindow* s = f->SubWindow()) s->close();
            if (gRng.bounded(2)) Open(w);
            break;
        case 5:  // every window closed from the menu
            gMain->Menu(QStringLiteral("mnuAllWinClose"))->trigger();
            break;
        case 6: {  // another window over it, perhaps queried and closed, then back
            const Window& other = *gWindows[gRng.bounded(int(gWindows.size()))];
            platform::Form* o = Open(other);
            if (o != f && gRng.bounded(2)) {
                SetRange(o, gRng.bounded(8), custs, sups);
                Key(o, Qt::Key_F5);
                ++gQueries;
                if (gRng.bounded(2)) o->Unload();
            }
            if (f->IsLoaded()) Open(w);
            break;
        }
        case 7:  // F5 once more
            if (f->IsLoaded()) {
                Key(f, Qt::Key_F5);
                ++gQueries;
            }
            break;
    }
    if (gRng.bounded(4) == 0) Idle();
}

QStringList Codes(MYSQL* c, const char* sql) {
    QStringList out;
    for (const QStringList& r : bench::Rows(c, QString::fromLatin1(sql) + QLatin1String(kSetup)))
        out << r.value(0);
    if (out.isEmpty()) bench::Die(nullptr, sql);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreen();
    // The offscreen platform warns at every window raised; nothing to see.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        if (!m.contains(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", m.toLocal8Bit().constData());
    });
    QApplication app(argc, argv);
    const int rounds = qEnvironmentVariableIntValue("SALVENOR_LOOP_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("SALVENOR_LOOP_ROUNDS")
                           : 3;
    const quint32 seed = qEnvironmentVariable("SALVENOR_LOOP_SEED", "1").toUInt() +
                         qEnvironmentVariableIntValue("SALVENOR_BENCH_COPY");
    gRng.seed(seed);
    const bench::Server server = bench::ServerAddress();
    const QString dbName = qEnvironmentVariable("SALVENOR_BENCH_DB", "salvenor_year");
    platform::CurrentSeams().msgBox = [](const QString& text, int, const QString&) {
        std::fprintf(stderr, "box: %s\n", text.toLocal8Bit().constData());
        ++gBoxes;
        Pump(gRng.bounded(20));
        return 1;
    };
    bench::NoModalWaits();
    MYSQL* bare = bench::Connect(server, dbName);
    // The busiest partners and a few small ones.
    const QStringList custs = Codes(bare,
                                    "(SELECT m.ccode FROM sale_m m JOIN customer c ON c.code ="
                                    " m.ccode WHERE c.part = 1 GROUP BY m.ccode ORDER BY COUNT(*)"
                                    " DESC LIMIT 2) UNION (SELECT code FROM customer WHERE part = 1"
                                    " ORDER BY code LIMIT 2)");
    const QStringList sups = Codes(bare,
                                   "(SELECT m.ccode FROM buy_m m JOIN customer c ON c.code ="
                                   " m.ccode WHERE c.part = 0 GROUP BY m.ccode ORDER BY COUNT(*)"
                                   " DESC LIMIT 2) UNION (SELECT code FROM customer WHERE part = 0"
                                   " ORDER BY code LIMIT 2)");
    mysql_close(bare);
    bench::OpenSession(server, dbName);
    core::gSession().gLoginID = QStringLiteral("ADMIN");

    shell::MainShutdown() = shell::MainShutdownHooks{[] {}, [] {}};
    shell::RegisterWindows();
    slips::RegisterWindows();
    reports::RegisterWindows();
    gMain = shell::frmMain::Open();
    if (!gMain) bench::Die(nullptr, "main window");
    gMain->resize(1280, 960);
    Idle();
    // Statements are interrupted once the program has started.
    std::thread interrupter;
    if (qEnvironmentVariable("SALVENOR_LOOP_KILLS", "1") != "0")
        interrupter = std::thread(Interrupter, server, dbName);

    const QRegularExpression only(qEnvironmentVariable("SALVENOR_LOOP_ONLY"));
    for (const Window& w : kWindows)
        if (only.match(QString::fromLatin1(w.name)).hasMatch()) gWindows.push_back(&w);
    if (gWindows.empty()) bench::Die(nullptr, "no window matches SALVENOR_LOOP_ONLY");
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < rounds; ++round) {
        std::vector<const Window*> order = gWindows;
        std::shuffle(order.begin(), order.end(), gRng);
        for (const Window* w : order) {
            for (int i = 0; i < 8; ++i) Step(*w, i, custs, sups);
        }
        Idle();
        std::printf("round %d: %ld queries, %.0f s\n", round + 1, gQueries, clock.elapsed() / 1e3);
        std::fflush(stdout);
    }
    gMain->Menu(QStringLiteral("mnuAllWinClose"))->trigger();
    Idle();
    std::printf("seed %u: %d rounds, %ld queries in %.0f s; steps", seed, rounds, gQueries,
                clock.elapsed() / 1e3);
    for (long n : gSteps) std::printf(" %ld", n);
    std::printf("; waits ended on rows %ld, on the notice %ld; boxes %ld\nLOOP DONE\n", gFilled,
                gNone, gBoxes);
    gStop = true;
    if (interrupter.joinable()) interrupter.join();
    core::DBClose();
    return 0;
}
