// The ledgers on a seeded year (bench/seed_year.py): for each window, F5 over
// one month and over the whole year, timed from the key until the event loop is
// idle again (every paint included), against the bare client-library time of
// the same statement in the same run (mysql_real_query + mysql_store_result +
// every row fetched) and against a plain Qt peer (the same fetch into a
// QStandardItemModel shown in a QTableView, also timed until idle). Prints
// window, range, rows, window time, bare time and their ratio, the grid's
// viewport paints per F5, the peer's time and the window's ratio to it, each the
// median of the rounds; the three run in turn in every round
// (bench::TimeF5Rounds).
// The last column is one repaint of the grid's filled screen as it stands.
// Goals: ratio <= 1.5 on a month or a day, <= 1.3 on the year; one paint per
// F5; the busiest customer's year ledger <= 100 ms; each ranking over the year
// <= 2 s, and over several years (a seed with --years, range "years") <= 2 s a
// year; the visit status of a month <= 150 ms. The day windows (settlement,
// purchases of a day) are timed on one day, the visit status on one month.
//
// Server and database: SALVENOR_TEST_DB_HOST, _PORT, _USER, _PASSWORD and
// SALVENOR_BENCH_DB (default salvenor_year); bench/run_report_bench.sh sets
// them.
#include <mysql.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "BenchSupport.h"
#include "controls/HCDate.h"
#include "controls/HCTerm.h"
#include "controls/ucFindBox.h"
#include "core/muMySQL_Func.h"
#include "platform/grid/fpSpread.h"
#include "reports/DailyLedgers.h"
#include "reports/DailySettlement.h"
#include "reports/ProductLedgers.h"
#include "reports/Rankings.h"
#include "reports/ReportSql.h"
#include "reports/TaxSummaries.h"
#include "reports/VisitStatus.h"
#include "shell/muFormCtrl.h"

using namespace reports;

namespace {

// SALVENOR_BENCH_ROUNDS: more rounds, for a profiler to see many F5s.
const int kRounds = qEnvironmentVariableIntValue("SALVENOR_BENCH_ROUNDS") > 0
                        ? qEnvironmentVariableIntValue("SALVENOR_BENCH_ROUNDS")
                        : 11;

struct Line {
    QString window, range;
    int rows = -1;  // -1: not measured (left out by SALVENOR_BENCH_ONLY)
    double windowMs = 0, bareMs = 0, openRsMs = 0, paintMs = 0, pairedRatio = 0;
    int paints = 0;
    double peerMs = 0, peerRatio = 0;
    double screenMs = 0;  // one repaint of the grid's filled screen
};

template <class F>
Line Measure(MYSQL* bare, const char* range, const QString& d1, const QString& d2,
             const QString& code, const std::function<QString()>& sql) {
    F* f = platform::Load<F>();
    // SALVENOR_BENCH_ONLY: a pattern of "window range" to measure only some.
    static const QRegularExpression only(qEnvironmentVariable("SALVENOR_BENCH_ONLY"));
    if (!only.match(f->Name() + " " + range).hasMatch()) {
        const Line skipped{f->Name(), QString::fromLatin1(range)};
        platform::UnloadForm(f);
        return skipped;
    }
    f->Show();
    if (f->hdDate) {
        f->hdDate->setText(d1);  // a day window: the first date is its day
    } else if (f->hdMonth) {
        f->hdMonth->setText(d1.left(7));  // the month window: the month of the first date
    } else {
        f->hmDate->setText1(d1);
        f->hmDate->setText2(d2);
    }
    if (f->fbCust) {
        f->fbCust->setText(code);
        f->fbCust->setCODE(code);
    }
    const QString statement = sql();
    int rows = 0, gridRows = 0;
    bench::PlainPeer peer(f->spList);
    const bench::F5Rounds t = bench::TimeF5Rounds(
        f->spList, kRounds,
        [&] {
            double ms = 0;
            rows = bench::BareFetch(bare, statement, &ms);
            return ms;
        },
        [&] {
            gridRows = f->spList->MaxRows();
            // The query helper alone, for the split of the window's time.
            QElapsedTimer tr;
            tr.start();
            core::RecordsetPtr rs;
            core::OpenRS(rs, statement);
            core::CloseRS(rs);
            return tr.nsecsElapsed() / 1e6;
        },
        [&](int* paints) { return peer.Query(bare, statement, paints); });
    // A screen of the window's cells painted again as they stand, the median of some rounds.
    std::vector<double> screen;
    QWidget* viewport = f->spList->view()->viewport();
    for (int i = 0; i < 31; ++i) {
        QElapsedTimer tp;
        tp.start();
        viewport->repaint();
        screen.push_back(tp.nsecsElapsed() / 1e6);
    }
    // The visit status packs a customer's days into one row.
    const bool packed = std::is_same_v<F, FrmRpt_4>;
    if (packed ? (gridRows > 0) != (rows > 0) || gridRows > rows + 1
               : gridRows != (rows ? rows + 1 : 0))
        bench::Die(nullptr, "grid rows differ from the statement's");
    platform::UnloadForm(f);
    Line l{f->Name(),  QString::fromLatin1(range), rows,        t.WindowMs(),
           t.BareMs(), bench::Median(t.extra),     t.PaintMs(), t.Ratio()};
    l.paints = t.MostPaints();
    l.peerMs = t.PeerMs();
    l.peerRatio = t.PeerRatio();
    l.screenMs = bench::Median(screen);
    return l;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bench::Server server = bench::ServerAddress();
    const QString dbName = qEnvironmentVariable("SALVENOR_BENCH_DB", "salvenor_year");
    bench::BoxesToTerminal();
    MYSQL* bare = bench::Connect(server, dbName);
    bench::OpenSession(server, dbName);

    // The busiest sales customer and supplier of the year.
    const QString cust =
        bench::First(bare,
                     "SELECT m.ccode FROM sale_m m JOIN customer c ON c.code = m.ccode"
                     " WHERE c.part = 1 GROUP BY m.ccode ORDER BY COUNT(*) DESC LIMIT 1");
    const QString sup =
        bench::First(bare,
                     "SELECT m.ccode FROM buy_m m JOIN customer c ON c.code = m.ccode"
                     " WHERE c.part = 0 GROUP BY m.ccode ORDER BY COUNT(*) DESC LIMIT 1");
    std::printf(
        "busiest sales customer %s (%s slips), busiest supplier %s (%s slips)\n",
        cust.toUtf8().constData(),
        bench::First(bare, "SELECT COUNT(*) FROM sale_m WHERE ccode = '" + core::SQLEsc(cust) + "'")
            .toUtf8()
            .constData(),
        sup.toUtf8().constData(),
        bench::First(bare, "SELECT COUNT(*) FROM buy_m WHERE ccode = '" + core::SQLEsc(sup) + "'")
            .toUtf8()
            .constData());

    struct Range {
        const char* name;
        QString d1, d2;
    };
    const Range ranges[] = {{"month", "2024-05-01", "2024-05-31"},
                            {"year", "2024-01-01", "2024-12-31"}};
    std::vector<Line> lines;
    for (const Range& r : ranges) {
        lines.push_back(Measure<FrmRpt_1_1>(bare, r.name, r.d1, r.d2, cust, [&] {
            return DailyLedgerSql(SlipSide::Sale, &cust, r.d1, r.d2);
        }));
        lines.push_back(Measure<FrmRpt_6_1>(bare, r.name, r.d1, r.d2, sup, [&] {
            return DailyLedgerSql(SlipSide::Buy, &sup, r.d1, r.d2);
        }));
        lines.push_back(Measure<FrmRpt_3>(bare, r.name, r.d1, r.d2, QString(), [&] {
            return DailyLedgerSql(SlipSide::Sale, nullptr, r.d1, r.d2);
        }));
        lines.push_back(Measure<FrmRpt_1_2>(bare, r.name, r.d1, r.d2, cust, [&] {
            return DetailLedgerSql(SlipSide::Sale, cust, r.d1, r.d2);
        }));
        lines.push_back(Measure<FrmRpt_6_2>(bare, r.name, r.d1, r.d2, sup, [&] {
            return DetailLedgerSql(SlipSide::Buy, sup, r.d1, r.d2);
        }));
        lines.push_back(Measure<FrmRpt_1_3>(bare, r.name, r.d1, r.d2, cust,
                                            [&] { return ProductSummarySql(cust, r.d1, r.d2); }));
        lines.push_back(Measure<FrmTax_3_1>(bare, r.name, r.d1, r.d2, QString(),
                                            [&] { return TaxSummarySql(0, r.d1, r.d2); }));
        lines.push_back(Measure<FrmTax_3_2>(bare, r.name, r.d1, r.d2, QString(),
                                            [&] { return TaxSummarySql(1, r.d1, r.d2); }));
    }
    // The settlement and purchase reports and the rankings.
    const QString day = "2024-05-15";
    lines.push_back(
        Measure<FrmRpt_2>(bare, "day", day, day, QString(), [&] { return SettlementSql(day); }));
    lines.push_back(
        Measure<FrmRpt_7_1>(bare, "day", day, day, QString(), [&] { return PurchaseDaySql(day); }));
    // A seed of several years: the rankings over all of them as well.
    const QString firstDay = bench::First(bare, "SELECT MIN(dealdate) FROM sale_m");
    const int years = 2024 - firstDay.left(4).toInt() + 1;
    std::vector<Range> rankingRanges(std::begin(ranges), std::end(ranges));
    if (years > 1) rankingRanges.push_back({"years", firstDay.left(4) + "-01-01", "2024-12-31"});
    std::vector<size_t> yearRankings, yearsRankings;
    for (const Range& r : rankingRanges) {
        lines.push_back(Measure<FrmRpt_7_2>(bare, r.name, r.d1, r.d2, QString(),
                                            [&] { return PurchasePeriodSql(r.d1, r.d2); }));
        lines.push_back(Measure<FrmRpt_5_1>(bare, r.name, r.d1, r.d2, QString(),
                                            [&] { return RankingSql(RankBy::Sales, r.d1, r.d2); }));
        lines.push_back(Measure<FrmRpt_5_2>(bare, r.name, r.d1, r.d2, QString(), [&] {
            return RankingSql(RankBy::Returns, r.d1, r.d2);
        }));
        lines.push_back(Measure<FrmRpt_5_3>(bare, r.name, r.d1, r.d2, QString(), [&] {
            return RankingSql(RankBy::Margin, r.d1, r.d2);
        }));
        std::vector<size_t>* goals = r.name == std::string_view("year")    ? &yearRankings
                                     : r.name == std::string_view("years") ? &yearsRankings
                                                                           : nullptr;
        if (goals)
            for (size_t i = lines.size() - 3; i < lines.size(); ++i) goals->push_back(i);
    }
    // The visit status asks for one month only.
    const size_t visitLine = lines.size();
    lines.push_back(Measure<FrmRpt_4>(bare, "month", "2024-05-01", "2024-05-31", QString(),
                                      [] { return VisitStatusSql("2024-05"); }));
    core::DBClose();
    mysql_close(bare);

    bool ok = true;
    std::printf("\n%-12s %-6s %7s %10s %9s %7s %-4s | %6s %9s %9s | %12s %10s %9s %9s\n", "window",
                "range", "rows", "window ms", "bare ms", "ratio", "", "paints", "peer ms",
                "vs peer", "paired ratio", "OpenRS ms", "paint ms", "screen ms");
    for (const Line& l : lines) {
        if (l.rows < 0) continue;
        const double ratio = l.windowMs / l.bareMs;
        const double limit = l.range == "year" ? 1.3 : 1.5;
        const bool met = ratio <= limit && l.paints == 1;
        ok = ok && met;
        std::printf(
            "%-12s %-6s %7d %10.1f %9.1f %7.2f %-4s | %6d %9.1f %9.2f | %12.2f %10.1f %9.1f "
            "%9.2f\n",
            l.window.toUtf8().constData(), l.range.toUtf8().constData(), l.rows, l.windowMs,
            l.bareMs, ratio, met ? "" : "over", l.paints, l.peerMs, l.peerRatio, l.pairedRatio,
            l.openRsMs, l.paintMs, l.screenMs);
    }
    // A goal of a window that was left out counts as met.
    auto goal = [&](const char* what, const Line& l, double limit) {
        if (l.rows < 0) return true;
        std::printf("%s (%s): %.1f ms (goal <= %.0f)\n", what, l.window.toUtf8().constData(),
                    l.windowMs, limit);
        return l.windowMs <= limit;
    };
    std::printf("\n");
    bool met = goal(
        "busiest customer's year ledger",
        *std::find_if(lines.begin(), lines.end(),
                      [](const Line& l) { return l.window == "FrmRpt_1_1" && l.range == "year"; }),
        100);
    met = goal("visit status of a month", lines[visitLine], 150) && met;
    for (size_t i : yearRankings) met = goal("ranking over the year", lines[i], 2000) && met;
    const std::string overYears =
        "ranking over " + std::to_string(years) + " years from " + firstDay.toStdString();
    for (size_t i : yearsRankings) met = goal(overYears.c_str(), lines[i], 2000.0 * years) && met;
    met = met && ok;
    std::printf("%s (medians of %d rounds)\n", met ? "GOALS MET" : "GOALS MISSED", kRounds);
    return met ? 0 : 2;
}
