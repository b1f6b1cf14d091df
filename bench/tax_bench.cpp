// The tax-invoice registers on a seeded year (bench/seed_year.py --shape tax:
// 600 sales customers, 150 suppliers, about 720,000 sales lines): F5 of the
// sales register over each quarter and of the purchase register over each
// month, timed from the key to the painted grid, against the bare
// client-library time of the same three statements in the same run
// (mysql_real_query + mysql_store_result + every row fetched); medians of the
// rounds, in each of which the two run in turn (bench::TimeF5Rounds).
// Goals: sales quarter <= 500 ms and <= 1.3 x bare; purchase month <= 300 ms.
//
// Server and database: SALVENOR_TEST_DB_HOST, _PORT, _USER, _PASSWORD and
// SALVENOR_BENCH_DB (default salvenor_tax); bench/run_tax_bench.sh sets them.
#include <mysql.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "controls/HCDate.h"
#include "core/muMySQL_Func.h"
#include "platform/Forms.h"
#include "platform/grid/fpSpread.h"
#include "slips/FrmTax_1.h"
#include "slips/FrmTax_2.h"
#include "slips/TaxInvoices.h"

using namespace slips;

namespace {

constexpr int kRounds = 9;

// The bare statements: rows of each, time of all.
double Bare(MYSQL* c, const QStringList& statements, int* firstRows) {
    QElapsedTimer t;
    t.start();
    bool first = true;
    for (const QString& sql : statements) {
        double ms = 0;
        const int rows = bench::BareFetch(c, sql, &ms);
        if (first) *firstRows = rows;
        first = false;
    }
    return t.nsecsElapsed() / 1e6;
}

struct Line {
    const char* window;
    QString range;
    int gridRows = 0;
    double windowMs = 0, bareMs = 0, paintMs = 0;
};

// F5 on the register with the date box on `date`, medians of the rounds.
Line Measure(TaxRegister* f, MYSQL* bare, const char* window, const QString& date,
             const QString& range, const QStringList& statements) {
    f->hdDeal->setText(date);
    int firstRows = 0;
    const bench::F5Rounds t =
        bench::TimeF5Rounds(f->spList, kRounds, [&] { return Bare(bare, statements, &firstRows); });
    const int gridRows = f->spList->MaxRows();
    if (gridRows == 0) bench::Die(nullptr, "the register stayed empty");
    return {window, range, gridRows, t.WindowMs(), t.BareMs(), t.PaintMs()};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bench::Server server = bench::ServerAddress();
    const QString dbName = qEnvironmentVariable("SALVENOR_BENCH_DB", "salvenor_tax");
    bench::BoxesToTerminal();
    MYSQL* bare = bench::Connect(server, dbName);
    bench::OpenSession(server, dbName);

    std::vector<Line> sales, purchases;
    auto* f2 = platform::Load<FrmTax_2>();
    f2->Show();
    for (int q = 1; q <= 4; ++q) {
        const QString date = QStringLiteral("2024-%1-15").arg(3 * q - 1, 2, 10, QLatin1Char('0'));
        QString from, to;
        int first = 0;
        QuarterRange(date, &from, &to, &first);
        sales.push_back(Measure(f2, bare, "FrmTax_2", date, QStringLiteral("Q%1").arg(q),
                                {FrmTax_2::CustomerSql(), FrmTax_2::MonthSaleSql(from, to),
                                 FrmTax_2::InvoiceSql(from, to, kTaxTypeTaxable)}));
    }
    platform::UnloadForm(f2);
    auto* f1 = platform::Load<FrmTax_1>();
    f1->Show();
    for (int m = 1; m <= 12; ++m) {
        const QString month = QStringLiteral("2024-%1").arg(m, 2, 10, QLatin1Char('0'));
        purchases.push_back(Measure(f1, bare, "FrmTax_1", month + QStringLiteral("-20"), month,
                                    {FrmTax_1::SupplierSql(), FrmTax_1::MonthBuySql(month),
                                     FrmTax_1::InvoiceSql(month, kTaxTypeTaxable)}));
    }
    platform::UnloadForm(f1);
    core::DBClose();
    mysql_close(bare);

    bool ok = true;
    std::printf("%-9s %-8s %6s %10s %9s %7s %9s  %s\n", "window", "range", "rows", "window ms",
                "bare ms", "ratio", "paint ms", "goal");
    for (const Line& l : sales) {
        const double ratio = l.windowMs / l.bareMs;
        const bool met = l.windowMs <= 500 && ratio <= 1.3;
        ok = ok && met;
        std::printf("%-9s %-8s %6d %10.1f %9.1f %7.2f %9.1f  %s\n", l.window,
                    l.range.toUtf8().constData(), l.gridRows, l.windowMs, l.bareMs, ratio,
                    l.paintMs, met ? "<= 500 ms, <= 1.3x: met" : "<= 500 ms, <= 1.3x: MISSED");
    }
    for (const Line& l : purchases) {
        const bool met = l.windowMs <= 300;
        ok = ok && met;
        std::printf("%-9s %-8s %6d %10.1f %9.1f %7.2f %9.1f  %s\n", l.window,
                    l.range.toUtf8().constData(), l.gridRows, l.windowMs, l.bareMs,
                    l.windowMs / l.bareMs, l.paintMs, met ? "<= 300 ms: met" : "<= 300 ms: MISSED");
    }
    std::printf("%s (medians of %d rounds)\n", ok ? "GOALS MET" : "GOALS MISSED", kRounds);
    return ok ? 0 : 2;
}
