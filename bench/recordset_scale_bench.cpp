// OpenRS at 100,000 and 1,000,000 rows x 19 columns against the client library's
// own ways of reading the same result, in one process: mysql_use_result streaming
// every row and touching every field (the floor: OpenRS streams too) and
// mysql_store_result. Prints wall time, CPU time and peak memory growth of each,
// and OpenRS's ratios to the floor. The allocator keeps the program's settings.
// Goals: OpenRS <= 1.2 x the floor in wall time and <= 1.5 x in CPU at every size.
//
// Server address: SALVENOR_TEST_DB_HOST/PORT/USER/PASSWORD (run through
// scripts/with-testdb.sh). Arguments: row counts (default 100000 1000000);
// --rounds=N sets the paired rounds (default 5 at 100k, 3 at 1M); --openrs-only
// runs OpenRS alone (for a profiler: perf record -- this program).
// Besides the medians it prints the median of the paired (same round) ratios and
// the first round on its own: the first OpenRS of a size maps fresh memory (the
// later ones reuse the blocks the Recordset before them gave back), and its peak
// memory growth is what a first load of that size costs.
#include <mysql.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "BenchSupport.h"
#include "core/muMySQL_Func.h"
#include "platform/Cp949.h"

namespace {

double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Peak resident memory since the last reset, in MB.
void ResetPeak() {
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}
double PeakMb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}
double RssMb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

struct Sample {
    double wall = 0, cpu = 0, peak = 0;
};

template <class Fn>
Sample Measure(Fn fn) {
    ResetPeak();
    const double base = RssMb();
    const double c0 = CpuMs();
    QElapsedTimer t;
    t.start();
    fn();
    Sample s{t.nsecsElapsed() / 1e6, CpuMs() - c0, 0};
    s.peak = PeakMb() - base;
    return s;
}

Sample Median(std::vector<Sample> v) {
    auto mid = [&](auto key) {
        std::vector<double> x;
        for (const auto& s : v) x.push_back(key(s));
        std::sort(x.begin(), x.end());
        return x[x.size() / 2];
    };
    return {mid([](const Sample& s) { return s.wall; }), mid([](const Sample& s) { return s.cpu; }),
            mid([](const Sample& s) { return s.peak; })};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    bool openRsOnly = false;
    int roundsArg = 0;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--openrs-only")
            openRsOnly = true;
        else if (QByteArray(argv[i]).startsWith("--rounds="))
            roundsArg = QByteArray(argv[i]).mid(9).toInt();
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty()) sizes = {100000, 1000000};
    bench::Scratch db("bench_rsscale", false);
    MYSQL* admin = db.conn;

    const int most = *std::max_element(sizes.begin(), sizes.end());
    // 19 columns shaped like the customer table, Hangul in the names and addresses.
    bench::Run(
        admin,
        "CREATE TABLE t (code VARCHAR(8) NOT NULL PRIMARY KEY, compname VARCHAR(100),"
        " compalias VARCHAR(100), ceoname VARCHAR(50), compsn VARCHAR(20), telno1 VARCHAR(20),"
        " telno2 VARCHAR(20), fax VARCHAR(20), hpno VARCHAR(20), zipcode VARCHAR(7),"
        " addr1 VARCHAR(150), addr2 VARCHAR(150), status VARCHAR(100), item VARCHAR(100),"
        " regdate CHAR(10), part TINYINT, bigo VARCHAR(255), hidden TINYINT, pricetype TINYINT)"
        " ENGINE=InnoDB DEFAULT CHARSET=euckr");
    QElapsedTimer fill;
    fill.start();
    bench::Run(
        admin,
        QString::fromUtf8(
            "INSERT INTO t SELECT LPAD(seq, 7, '0'), CONCAT('대한상사 ', seq),"
            " CONCAT('대한', seq % 97), ELT(1 + seq % 4, '김철수', '이영희', '박민수', '최지은'),"
            " CONCAT(100 + seq % 900, '-', 10 + seq % 90, '-', 10000 + seq % 90000),"
            " CONCAT('02-', 1000 + seq % 9000, '-', 1000 + seq * 7 % 9000), '', '',"
            " CONCAT('010-', 1000 + seq % 9000, '-', 1000 + seq % 8999),"
            " CONCAT(100 + seq % 900, '-', 100 + seq % 900),"
            " ELT(1 + seq % 3, '서울특별시 중구 세종대로', '부산광역시 해운대구 우동',"
            " '경기도 수원시 팔달구 인계동'), IF(seq % 3, '', CONCAT(seq % 20 + 1, '층')),"
            " '도소매', '식품', CONCAT('2026-', LPAD(1 + seq % 12, 2, '0'), '-',"
            " LPAD(1 + seq % 28, 2, '0')), 1 + seq % 2, IF(seq % 10, '', '비고 있음'),"
            " 0, seq % 2 FROM seq_1_to_%1")
            .arg(most));
    std::printf("inserted %d rows in %.1f s\n", most, fill.elapsed() / 1000.0);

    db.OpenSession();

    std::printf("%9s | %22s | %22s | %22s | %10s %10s %10s\n", "rows", "use_result ms/cpu/MB",
                "store_result ms/cpu/MB", "OpenRS ms/cpu/MB", "wall/floor", "cpu/floor",
                "wall/store");
    bool ok = true;
    for (int n : sizes) {
        const QString sql = QString("SELECT * FROM t WHERE code <= '%1'").arg(n, 7, 10, QChar('0'));
        const QByteArray q = platform::ToCp949(sql);
        const int rounds = roundsArg > 0 ? roundsArg : n >= 1000000 ? 3 : 5;
        std::vector<Sample> use, store, rs;
        double heldMb = 0;  // what the Recordset holds: texts, positions, slack
        double readMs = 0;  // every cell read once (not part of OpenRS's time)
        for (int round = 0; round < rounds; ++round) {
            if (!openRsOnly)
                use.push_back(Measure([&] {
                    if (mysql_real_query(admin, q.constData(),
                                         static_cast<unsigned long>(q.size())))
                        bench::Die(admin, "use query");
                    MYSQL_RES* res = mysql_use_result(admin);
                    const unsigned fields = mysql_num_fields(res);
                    unsigned long long sum = 0;
                    while (MYSQL_ROW row = mysql_fetch_row(res)) {
                        const unsigned long* len = mysql_fetch_lengths(res);
                        for (unsigned i = 0; i < fields; ++i)
                            sum += len[i] + (row[i] ? static_cast<unsigned char>(row[i][0]) : 0);
                    }
                    mysql_free_result(res);
                    if (sum == 0) bench::Die(nullptr, "no rows");
                }));
            if (!openRsOnly)
                store.push_back(Measure([&] {
                    if (mysql_real_query(admin, q.constData(),
                                         static_cast<unsigned long>(q.size())))
                        bench::Die(admin, "store query");
                    MYSQL_RES* res = mysql_store_result(admin);
                    unsigned long long sum = 0;
                    while (MYSQL_ROW row = mysql_fetch_row(res))
                        sum += mysql_fetch_lengths(res)[0] + (row[0] != nullptr);
                    mysql_free_result(res);
                    if (sum == 0) bench::Die(nullptr, "no rows");
                }));
            rs.push_back(Measure([&] {
                core::RecordsetPtr r;
                if (core::OpenRS(r, sql) != n) bench::Die(nullptr, "OpenRS row count");
                heldMb = static_cast<double>(r->TextBytes() + r->OverheadBytes()) / (1 << 20);
                core::CloseRS(r);
            }));
        }
        {  // what a bulk grid fill reads: every cell's bytes once
            core::RecordsetPtr r;
            if (core::OpenRS(r, sql) != n) bench::Die(nullptr, "OpenRS row count");
            QElapsedTimer t;
            t.start();
            size_t bytes = 0;
            for (int row = 0; row < r->TotalRows(); ++row)
                for (int f = 0; f < r->FieldCount(); ++f) bytes += r->CellView(row, f).size();
            readMs = t.nsecsElapsed() / 1e6;
            if (bytes == 0) bench::Die(nullptr, "no text");
            core::CloseRS(r);
        }
        const Sample r = Median(rs);
        if (openRsOnly) {
            std::printf("%9d | OpenRS %8.0f ms %6.0f ms CPU %6.0f MB\n", n, r.wall, r.cpu, r.peak);
            continue;
        }
        const Sample u = Median(use), s = Median(store);
        std::printf(
            "%9d | %8.0f %6.0f %6.0f | %8.0f %6.0f %6.0f | %8.0f %6.0f %6.0f | %10.2f "
            "%10.2f %10.2f\n",
            n, u.wall, u.cpu, u.peak, s.wall, s.cpu, s.peak, r.wall, r.cpu, r.peak, r.wall / u.wall,
            r.cpu / u.cpu, r.wall / s.wall);
        std::vector<Sample> paired;
        for (size_t i = 0; i < rs.size(); ++i)
            paired.push_back({rs[i].wall / use[i].wall, rs[i].cpu / use[i].cpu, 0});
        const Sample p = Median(paired);
        std::printf("%9s   paired rounds: wall %.2f x, cpu %.2f x the floor (median of %zu)\n", "",
                    p.wall, p.cpu, paired.size());
        std::printf(
            "%9s   first round: OpenRS %.0f ms %.0f ms CPU (%.2f x, %.2f x the floor), peak +%.0f "
            "MB\n",
            "", rs[0].wall, rs[0].cpu, rs[0].wall / use[0].wall, rs[0].cpu / use[0].cpu,
            rs[0].peak);
        std::printf("%9s   the Recordset holds %.0f MB; every cell read once: %.0f ms\n", "",
                    heldMb, readMs);
        ok = ok && r.wall / u.wall <= 1.2 && r.cpu / u.cpu <= 1.5;
    }
    db.Drop();
    if (openRsOnly) return 0;
    std::printf("%s (goals: OpenRS <= 1.2 x the streaming floor in wall time, <= 1.5 x in CPU)\n",
                ok ? "GOALS MET" : "GOALS MISSED");
    return ok ? 0 : 2;
}
