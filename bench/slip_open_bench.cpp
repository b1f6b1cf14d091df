// Opening a slip of 2,000 lines: the server's time for the one statement that
// reads its header and lines together (SlipStatements::ReadStored, by number
// and by id), against the two statements that read them before (the header,
// then the lines ORDER BY idx2), and against the one statement with its sort
// (ORDER BY idx2, which the server does in a temporary table). Each is timed
// by the server itself (SHOW PROFILES: parse to end, the rows sent), and by
// a bare client fetch of every row, round by round in turns. Prints the plans
// and the medians, and each reading's time over the two statements of before,
// paired within the rounds (and the best round of each, which other work on
// the machine only ever makes slower).
//
// Server address: bench::ServerAddress (run through scripts/with-testdb.sh).
#include <mysql.h>

#include <QApplication>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchSupport.h"
#include "slips/SlipStatements.h"

namespace {

const int kLines = 2000;
const int kRounds = 301;

// The server's own time for the statements run since profiling was last
// turned on, in ms.
double ServerMs(MYSQL* c, int statements) {
    const QList<QStringList> rows = bench::Rows(c, "SHOW PROFILES");
    double ms = 0;
    for (int i = std::max(0, static_cast<int>(rows.size()) - statements); i < rows.size(); ++i)
        ms += rows[i].value(1).toDouble() * 1e3;
    return ms;
}

struct Reading {
    const char* name;
    QStringList statements;
    std::vector<double> server, client;
};

void PrintPlan(MYSQL* c, const QString& sql) {
    for (const QStringList& row : bench::Rows(c, "EXPLAIN " + sql))
        std::printf("    %-4s %-6s %-8s %-10s %s\n", qPrintable(row.value(2)),
                    qPrintable(row.value(3)), qPrintable(row.value(5)), qPrintable(row.value(8)),
                    qPrintable(row.value(9)));
}

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreen();
    QApplication app(argc, argv);
    bench::Scratch db("slipopenbench", true);
    MYSQL* c = db.conn;
    // Slip 1 of the day with kLines lines, and slips around it.
    bench::Run(c,
               "INSERT INTO sale_m (idx, dealdate, ccode, seq) VALUES (1, '2026-12-13', 'C00001', "
               "1), (2, '2026-12-14', 'C00001', 1), (3, '2026-12-14', 'C00001', 2)");
    for (int idx : {1, 2, 3})
        bench::Run(c, QString("INSERT INTO sale_d (idx1, idx2, pcode, pname, packqnt, price_bx, "
                              "price_ea, qnt_bx, qnt_ea, total, magin) SELECT %1, seq, "
                              "CONCAT('P', LPAD(seq, 5, '0')), CONCAT('상품 ', seq), 12, 1200, "
                              "120, MOD(seq, 5) + 1, 1, 1200 * (MOD(seq, 5) + 1) + 120, 100 FROM "
                              "seq_1_to_%2")
                          .arg(idx)
                          .arg(idx == 2 ? kLines : 200));
    bench::Run(c, "ANALYZE TABLE sale_m, sale_d");

    const slips::SlipStatements st("sale_m", "sale_d", true, slips::TableShape{});
    const QString byNumber = "m.dealdate = '2026-12-14' AND m.ccode = 'C00001' AND m.seq = 1";
    std::vector<Reading> readings = {
        {"two statements of before",
         {"SELECT m.idx, m.prnbigo1, m.prnbigo2, m.prnbigo3 FROM sale_m AS m WHERE " + byNumber,
          "SELECT " + st.LineFields() + " FROM sale_d WHERE idx1 = 2 ORDER BY idx2"},
         {},
         {}},
        {"one statement, by number", {st.ReadStored(byNumber)}, {}, {}},
        {"one statement, by id", {st.ReadStored("m.idx = 2")}, {}, {}},
        {"one statement, sorted", {st.ReadStored(byNumber, true)}, {}, {}},
    };
    for (const Reading& r : readings) {
        std::printf("%s:\n", r.name);
        for (const QString& sql : r.statements) PrintPlan(c, sql);
        for (const QString& sql : r.statements) {
            double ms = 0;
            const int rows = bench::BareFetch(c, sql, &ms);
            if (rows != (sql.contains("FROM sale_m AS m WHERE") ? 1 : kLines))
                bench::Die(nullptr, "a reading did not read the slip");
        }
    }

    bench::Run(c, "SET profiling_history_size = 100");
    for (int round = 0; round <= kRounds; ++round) {
        // Every round in another order, so that none always finds the caches
        // of the one before it.
        for (size_t i = 0; i < readings.size(); ++i) {
            Reading& r = readings[(i + round) % readings.size()];
            bench::Run(c, "SET profiling = 0");
            bench::Run(c, "SET profiling = 1");
            double client = 0;
            for (const QString& sql : r.statements) {
                double ms = 0;
                bench::BareFetch(c, sql, &ms);
                client += ms;
            }
            const double server = ServerMs(c, static_cast<int>(r.statements.size()));
            if (round == 0) continue;  // warming the caches
            r.server.push_back(server);
            r.client.push_back(client);
        }
    }
    const Reading& before = readings[0];
    std::printf("\n%d lines, %d rounds, medians:\n", kLines, kRounds);
    for (const Reading& r : readings) {
        std::vector<double> server, client;
        for (size_t i = 0; i < r.server.size(); ++i) {
            server.push_back(r.server[i] / before.server[i]);
            client.push_back(r.client[i] / before.client[i]);
        }
        std::printf(
            "%-26s server %6.3f ms (%.2fx, best %6.3f ms %.2fx)   client fetch %6.3f ms (%.2fx)\n",
            r.name, bench::Median(r.server), bench::Median(server), bench::Best(r.server),
            bench::Best(r.server) / bench::Best(before.server), bench::Median(r.client),
            bench::Median(client));
    }
    db.Drop();
    return 0;
}
