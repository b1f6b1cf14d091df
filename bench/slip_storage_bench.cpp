// The slip storage's own work on a 200-line sales slip, against a real server:
//   load   — loading the slip by its number into the line grid;
//   save   — saving it with every one of its 200 lines changed;
//   delete — saving it with 200 of its 201 lines removed.
// Each round times the program's call (until the event loop is idle), then the
// same statements, as the call sent them, on a bare client-library connection
// from the same state of the database. The client's own work is the first
// minus the second; beside it the same difference in the main thread's processor
// time, which the server's own pace does not touch. Prints the medians.
//
// Server address: bench::ServerAddress (run through bench/run_slip_storage_bench.sh,
// which can also run the build of an earlier commit against the same server).
#include <mysql.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "BenchSupport.h"
#include "core/Session.h"
#include "platform/Cp949.h"
#include "platform/grid/fpSpread.h"
#include "slips/SlipLines.h"
#include "slips/SlipStorage.h"

namespace {

const int kLines = 200;
const int kRounds = 31;

// The main thread's processor time in ms: the program and the client library run
// there; waiting for the server does not count.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Wall and processor time of one part of a round, in ms.
struct Stopwatch {
    QElapsedTimer wall;
    double cpu0 = CpuMs();
    Stopwatch() { wall.start(); }
    double Wall() const { return wall.nsecsElapsed() / 1e6; }
    double Cpu() const { return CpuMs() - cpu0; }
};

// Sends the statements as they are, every result read whole; the time in ms,
// the processor time into *cpu.
double SendBare(MYSQL* c, const QStringList& statements, double* cpu) {
    const Stopwatch t;
    for (const QString& sql : statements) {
        const QByteArray b = platform::ToCp949(sql);
        if (mysql_real_query(c, b.constData(), static_cast<unsigned long>(b.size())) != 0)
            bench::Die(c, "bare statement");
        if (MYSQL_RES* res = mysql_store_result(c)) {
            while (mysql_fetch_row(res)) {
            }
            mysql_free_result(res);
        }
    }
    *cpu = t.Cpu();
    return t.Wall();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Measured {
    std::vector<double> program, bare, cpuOwn;
    void Program(const Stopwatch& t) {
        program.push_back(t.Wall());
        cpuOwn.push_back(t.Cpu());
    }
    void Bare(MYSQL* c, const QStringList& sent) {
        double cpu = 0;
        bare.push_back(SendBare(c, sent, &cpu));
        cpuOwn.back() -= cpu;
    }
    void Print(const char* what) const {
        std::vector<double> own;
        for (size_t i = 0; i < program.size(); ++i) own.push_back(program[i] - bare[i]);
        std::printf("%-28s program %7.2f ms   bare %7.2f ms   own %6.2f ms   cpu own %6.2f ms\n",
                    what, Median(program), Median(bare), Median(own), Median(cpuOwn));
    }
};

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreen();
    QApplication app(argc, argv);
    bench::Scratch db("slipstorebench", true);
    MYSQL* c = db.conn;
    bench::SeedSlipMasters(c, kLines);
    core::gSession().gAppName = "Salvenor";
    core::gSession().gUserCode = "01";
    db.OpenSession();

    QStringList sent;
    slips::SlipStorage::StatementObserver() = [&sent](const QString& sql) { sent << sql; };

    // The slip: kLines + 1 lines, number 1 of the day.
    platform::fpSpread grid;
    slips::InitSheet(&grid);
    {
        slips::SlipStorage s(&grid, slips::busiSales);
        s.dealdate = "2026-12-14";
        s.ccode = "C00001";
        grid.SetMaxRows(kLines + 2);
        for (int row = 1; row <= kLines + 1; ++row) {
            grid.SetText(slips::colPCode, row, bench::ProductCode(row - 1));
            grid.SetText(slips::colPName, row, QString::fromUtf8("상품 %1").arg(row - 1));
            grid.SetValue(slips::colPackQnt, row, 12);
            grid.SetValue(slips::colPriceBx, row, 1200);
            grid.SetValue(slips::colPriceEa, row, 120);
            grid.SetValue(slips::colQntBx, row, row % 5 + 1);
            grid.SetValue(slips::colQntEa, row, 1);
            grid.SetText(slips::colDirty, row, "1");
        }
        s.bSlipChanged = true;
        if (!s.SaveData(true)) bench::Die(nullptr, "first save failed");
    }
    const QString idx = bench::First(c, "SELECT idx FROM sale_m");
    const QList<QStringList> stored =
        bench::Rows(c,
                    "SELECT idx2, pcode, pname, packqnt, price_bx, price_ea, qnt_bx, qnt_ea, "
                    "total, magin FROM sale_d ORDER BY idx2");
    // Puts the lines back as the first save stored them.
    auto restoreLines = [&] {
        bench::Run(c, "DELETE FROM sale_d WHERE idx1 = " + idx);
        QStringList rows;
        for (const QStringList& r : stored)
            rows << QString("(%1,%2,'%3','%4',%5,%6,%7,%8,%9,%10,%11)")
                        .arg(idx, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7])
                        .arg(r[8], r[9]);
        bench::Run(c,
                   "INSERT INTO sale_d (idx1, idx2, pcode, pname, packqnt, price_bx, price_ea, "
                   "qnt_bx, qnt_ea, total, magin) VALUES " +
                       rows.join(','));
    };
    auto load = [&](slips::SlipStorage& s) {
        s.dealdate = "2026-12-14";
        s.ccode = "C00001";
        s.saleNo = "1";
        if (!s.LoadSlip()) bench::Die(nullptr, "load failed");
        slips::AddRow(&grid);
    };

    Measured loads, saves, deletes;
    for (int round = 0; round < kRounds; ++round) {
        // load
        {
            slips::SlipStorage s(&grid, slips::busiSales);
            sent.clear();
            const Stopwatch t;
            load(s);
            bench::Settle();
            loads.Program(t);
            if (grid.MaxRows() != kLines + 2) bench::Die(nullptr, "load lost lines");
            loads.Bare(c, sent);
        }
        // save: every line but the last gets another quantity
        {
            slips::SlipStorage s(&grid, slips::busiSales);
            load(s);
            for (int row = 1; row <= kLines; ++row) {
                grid.SetValue(slips::colQntEa, row, 2 + round % 2);
                grid.SetText(slips::colDirty, row, "1");
            }
            s.bSlipChanged = true;
            sent.clear();
            const Stopwatch t;
            if (!s.SaveData(true)) bench::Die(nullptr, "save failed");
            bench::Settle();
            saves.Program(t);
            if (bench::First(c, "SELECT COUNT(*) FROM sale_d WHERE qnt_ea = 1") != "1")
                bench::Die(nullptr, "save left lines unchanged");
            restoreLines();
            saves.Bare(c, sent);
            restoreLines();
        }
        // delete: every line but the last is removed
        {
            slips::SlipStorage s(&grid, slips::busiSales);
            load(s);
            for (int i = 0; i < kLines; ++i) s.RemoveLine(1);
            sent.clear();
            const Stopwatch t;
            if (!s.SaveData(true)) bench::Die(nullptr, "delete failed");
            bench::Settle();
            deletes.Program(t);
            if (bench::First(c, "SELECT COUNT(*) FROM sale_d") != "1")
                bench::Die(nullptr, "delete left lines");
            restoreLines();
            deletes.Bare(c, sent);
            restoreLines();
        }
    }
    slips::SlipStorage::StatementObserver() = nullptr;
    db.Drop();

    std::printf("slip of %d lines, %d rounds, medians:\n", kLines + 1, kRounds);
    loads.Print("load the slip");
    saves.Print("save 200 changed lines");
    deletes.Print("delete 200 lines");
    return 0;
}
