// Deleting a whole slip against the number of its lines, on a real server:
//   command   — the window's delete command (DeleteSlip) on the loaded slip;
//   emptied   — every line removed on screen (RemoveLine(1) until only the
//               entry row is left), then saved (SaveData(false));
//   plain     — for scale, the header's delete as the program sent it before it
//               looked at the lines: DELETE FROM <m> WHERE idx = <idx> through
//               core::ExecSQL, on a slip loaded the same way.
// Slips of 10, 200, 2,000 and 10,000 lines, sales and purchases. Each round
// stores a fresh slip (header and lines on a bare connection) and loads it
// into the grid, untimed; the call is timed until the event loop is idle. The
// lines are kept realistic: product codes, Hangul names of mixed length (one
// in eight about forty syllables), decimal prices and quantities.
//
// Before the timed rounds of a size, one untimed round of each path records
// what it sends through SlipStorage::StatementObserver(): the number of
// statements and the longest in bytes as sent (the client's euckr), which
// should not grow with the slip past 64 KB.
//
// Prints per case the rounds, the median and the fastest time, then the
// ratios t(2000)/t(200) (goal at most 12), t(10000)/t(2000) (at most 6) and
// t(2000) against the 0.6 s measured on 2,000 lines before (at most 0.1).
//
//   bench/run_slip_delete_bench.sh [sales|purchases] [--lines=10,200,...] [--rounds=N]
// A path at a size stops taking rounds once it has 3 and has spent more
// than 45 s there (old builds at 10,000 lines).
#include <mysql.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "platform/Cp949.h"
#include "platform/grid/fpSpread.h"
#include "slips/SlipLines.h"
#include "slips/SlipStorage.h"

namespace {

const QString kDate = QStringLiteral("2026-12-14");
const QString kCust = QStringLiteral("C00001");
const int kMinRounds = 3;
const double kBudgetMs = 45000;
const double kBeforeMs2000 = 600;  // a whole-slip delete of 2,000 lines, as measured before

enum Path { pathCommand, pathEmptied, pathPlain, kPaths };
const char* const kPathNames[kPaths] = {"delete command (DeleteSlip)", "emptied + SaveData(false)",
                                        "plain DELETE (ExecSQL, before)"};

struct Kind {
    int busimode;
    const char* label;
    QString m, d;
    bool sales;
};

// ---- the lines -------------------------------------------------------------

QString Money(double v) {
    QString s = QString::number(v, 'f', 2);
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    return s;
}

int Syllables(const QString& s) {
    int n = 0;
    for (const QChar c : s) n += c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3;
    return n;
}

// The text values of every line, the same for every slip: a slip of n lines
// takes the first n. Each is "(IDX1, idx2, pcode, ...)" with IDX1 to replace.
struct LineRows {
    std::vector<QString> sales, purchases;
};

LineRows MakeLines(int count) {
    const QStringList brands = {QString::fromUtf8("해맑은"),     QString::fromUtf8("청정들"),
                                QString::fromUtf8("바른먹거리"), QString::fromUtf8("우리농산"),
                                QString::fromUtf8("한결"),       QString::fromUtf8("산골마을"),
                                QString::fromUtf8("동해수산"),   QString::fromUtf8("참좋은")};
    const QStringList words = {
        QString::fromUtf8("참기름"),        QString::fromUtf8("고춧가루"),
        QString::fromUtf8("국내산 찹쌀"),   QString::fromUtf8("즉석 된장찌개"),
        QString::fromUtf8("유기농 현미"),   QString::fromUtf8("냉동 왕만두"),
        QString::fromUtf8("멸치볶음"),      QString::fromUtf8("포기김치"),
        QString::fromUtf8("들기름"),        QString::fromUtf8("양조간장"),
        QString::fromUtf8("사과"),          QString::fromUtf8("배"),
        QString::fromUtf8("두부"),          QString::fromUtf8("콩나물"),
        QString::fromUtf8("햇감자"),        QString::fromUtf8("대파"),
        QString::fromUtf8("생수"),          QString::fromUtf8("컵라면"),
        QString::fromUtf8("볶음밥용 야채"), QString::fromUtf8("떡국떡")};
    const QStringList longWords = {
        QString::fromUtf8("전통방식으로"),  QString::fromUtf8("저온숙성한"),
        QString::fromUtf8("무농약 재배"),   QString::fromUtf8("국내산 원료만 사용한"),
        QString::fromUtf8("가정용 대용량"), QString::fromUtf8("선물세트 포장"),
        QString::fromUtf8("산지직송"),      QString::fromUtf8("냉장보관 필수"),
        QString::fromUtf8("고소한"),        QString::fromUtf8("지리산 청정지역에서 수확한")};
    const QStringList sizes = {"500g",       "1.8L", "3kg", QString::fromUtf8("(20입)"),
                               "2kg x 4",    "",     "",    QString::fromUtf8("1박스"),
                               "250ml x 24", ""};
    std::mt19937 rng(20261214);
    auto pick = [&rng](const QStringList& l) { return l[static_cast<int>(rng() % l.size())]; };
    const double packs[] = {1, 6, 10, 12, 20, 24, 30};
    LineRows out;
    out.sales.reserve(count);
    out.purchases.reserve(count);
    for (int i = 1; i <= count; ++i) {
        QString name;
        if (i % 8 == 3) {
            // About forty syllables: a long description of the product.
            name = pick(brands);
            while (Syllables(name) < 38) name += ' ' + pick(longWords);
            name += ' ' + pick(words);
        } else {
            name = (rng() % 3 ? pick(brands) + ' ' : QString()) + pick(words);
        }
        const QString size = pick(sizes);
        if (!size.isEmpty()) name += QLatin1Char(' ') + size;
        const QString pcode = QString("%1%2")
                                  .arg(QChar('A' + static_cast<int>(rng() % 6)))
                                  .arg(static_cast<int>(rng() % 100000), 5, 10, QChar('0'));
        const double pack = packs[rng() % std::size(packs)];
        const double priceEa = (500 + rng() % 250000) / 10.0;  // 50.0 .. 25049.9
        const double priceBx = priceEa * pack;
        const double qntBx = rng() % 21;
        const double qntEa = rng() % 4 == 0 ? (rng() % 40) / 4.0 : rng() % 12;  // 2.25, 7.5 ...
        const double total = priceBx * qntBx + priceEa * qntEa;
        const QString common =
            QString(",%1,%2,%3,%4,%5,%6,%7,%8,%9")
                .arg(i)
                .arg(core::SQLQuote(pcode), core::SQLQuote(name), Money(pack), Money(priceBx),
                     Money(priceEa), Money(qntBx), Money(qntEa), Money(total));
        out.purchases.push_back("(IDX1" + common + ")");
        out.sales.push_back("(IDX1" + common + "," + Money(total * 0.12) + ")");
    }
    return out;
}

// ---- one round ---------------------------------------------------------------

struct Bench {
    MYSQL* c;
    platform::fpSpread* grid;
    const LineRows* rows;

    // Stores a slip of `lines` lines as number 1 of the day; its idx.
    long long Store(const Kind& k, int lines) {
        bench::Run(c, "INSERT INTO " + k.m +
                          " (dealdate, ccode, seq, prnbigo1, regucode) VALUES (" +
                          core::SQLQuote(kDate) + "," + core::SQLQuote(kCust) + ",1," +
                          core::SQLQuote(QString::fromUtf8("월말 정산분")) + ",'01')");
        const long long idx = static_cast<long long>(mysql_insert_id(c));
        const QString id = QString::number(idx);
        const std::vector<QString>& all = k.sales ? rows->sales : rows->purchases;
        const QString cols = k.sales ? QStringLiteral(
                                           "(idx1, idx2, pcode, pname, packqnt, price_bx, "
                                           "price_ea, qnt_bx, qnt_ea, total, magin)")
                                     : QStringLiteral(
                                           "(idx1, idx2, pcode, pname, packqnt, price_bx, "
                                           "price_ea, qnt_bx, qnt_ea, total)");
        for (int from = 0; from < lines; from += 500) {
            QStringList batch;
            for (int i = from; i < std::min(lines, from + 500); ++i)
                batch << QString(all[static_cast<size_t>(i)]).replace(1, 4, id);
            bench::Run(c, "INSERT INTO " + k.d + " " + cols + " VALUES " + batch.join(','));
        }
        return idx;
    }

    // One round of a path on a fresh slip: the ms from the call until the
    // event loop is idle. With `sent`, each statement's bytes go there.
    double Round(const Kind& k, int lines, Path path, std::vector<qsizetype>* sent) {
        const long long idx = Store(k, lines);
        slips::SlipStorage s(grid, k.busimode);
        s.dealdate = kDate;
        s.ccode = kCust;
        s.saleNo = "1";
        if (!s.LoadSlip() || s.SlipId() != idx) bench::Die(nullptr, "load failed");
        slips::AddRow(grid);
        if (grid->MaxRows() != lines + 1) bench::Die(nullptr, "load lost lines");
        if (path == pathEmptied)
            while (grid->MaxRows() > 1) s.RemoveLine(1);
        const QString plain = "DELETE FROM " + k.m + " WHERE idx = " + QString::number(idx);
        if (sent) {
            if (path == pathPlain)
                sent->push_back(platform::ToCp949(plain).size());
            else
                slips::SlipStorage::StatementObserver() = [sent](const QString& sql) {
                    sent->push_back(platform::ToCp949(sql).size());
                };
        }
        bench::Settle();

        QElapsedTimer t;
        t.start();
        bool ok = false;
        switch (path) {
            case pathCommand:
                ok = s.DeleteSlip();
                break;
            case pathEmptied:
                ok = s.SaveData(false);
                break;
            case pathPlain:
                ok = core::ExecSQL(plain) == 1;
                break;
            case kPaths:
                break;
        }
        bench::Settle();
        const double ms = t.nsecsElapsed() / 1e6;

        slips::SlipStorage::StatementObserver() = nullptr;
        if (!ok) bench::Die(nullptr, "the delete failed");
        const QString id = QString::number(idx);
        if (bench::First(c, "SELECT COUNT(*) FROM " + k.m + " WHERE idx = " + id) != "0")
            bench::Die(nullptr, "the slip's header stayed");
        // Its lines stay, as they always do: gone before the next round, so
        // that every round finds the same tables.
        bench::Run(c, "DELETE FROM " + k.d + " WHERE idx1 = " + id);
        return ms;
    }
};

struct Case {
    std::vector<double> ms;
    int statements = 0;
    qsizetype longest = 0;
    double Median() const { return bench::Median(ms); }
    double Fastest() const { return bench::Best(ms); }
};

QString Ratio(const std::map<int, Case>& byLines, int a, int b, double goal) {
    const auto ia = byLines.find(a), ib = byLines.find(b);
    if (ia == byLines.end() || ib == byLines.end()) return QStringLiteral("-");
    const double med = ia->second.Median() / ib->second.Median();
    const double fast = ia->second.Fastest() / ib->second.Fastest();
    return QString("%1 [fastest %2] (goal <= %3: %4)")
        .arg(med, 0, 'f', 2)
        .arg(fast, 0, 'f', 2)
        .arg(goal)
        .arg(med <= goal ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreen();
    QApplication app(argc, argv);

    std::vector<int> sizes = {10, 200, 2000, 10000};
    int rounds = 7;
    bool wantSales = true, wantPurchases = true;
    for (const QString& a : QApplication::arguments().mid(1)) {
        if (a == "sales") {
            wantPurchases = false;
        } else if (a == "purchases") {
            wantSales = false;
        } else if (a.startsWith("--lines=")) {
            sizes.clear();
            for (const QString& n : a.mid(8).split(',', Qt::SkipEmptyParts))
                sizes.push_back(n.toInt());
        } else if (a.startsWith("--rounds=")) {
            rounds = std::max(1, a.mid(9).toInt());
        } else {
            std::fprintf(stderr, "usage: %s [sales|purchases] [--lines=10,200,...] [--rounds=N]\n",
                         argv[0]);
            return 2;
        }
    }

    bench::Scratch db("slipdeletebench", true);
    MYSQL* c = db.conn;
    bench::Run(c, "INSERT INTO customer (code, compname, compalias, part, pricetype) VALUES (" +
                      core::SQLQuote(kCust) + "," + core::SQLQuote(QString::fromUtf8("도매상회")) +
                      "," + core::SQLQuote(QString::fromUtf8("도매")) + ",1,0)");
    core::gSession().gAppName = "Salvenor";
    core::gSession().gUserCode = "01";
    db.OpenSession();

    const LineRows lines = MakeLines(*std::max_element(sizes.begin(), sizes.end()));
    platform::fpSpread grid;
    slips::InitSheet(&grid);
    Bench b{c, &grid, &lines};

    std::vector<Kind> kinds;
    if (wantSales) kinds.push_back({slips::busiSales, "sales", "sale_m", "sale_d", true});
    if (wantPurchases) kinds.push_back({slips::busiPurchase, "purchases", "buy_m", "buy_d", false});

    for (const Kind& k : kinds) {
        std::map<int, Case> cases[kPaths];
        for (const int n : sizes) {
            // The untimed pass: what each path sends (and the server's caches warmed).
            for (int p = 0; p < kPaths; ++p) {
                std::vector<qsizetype> sent;
                b.Round(k, n, static_cast<Path>(p), &sent);
                Case& cs = cases[p][n];
                cs.statements = static_cast<int>(sent.size());
                cs.longest = sent.empty() ? 0 : *std::max_element(sent.begin(), sent.end());
            }
            double spent[kPaths] = {};
            for (int r = 0; r < rounds; ++r) {
                // The paths take turns, each first in some rounds.
                for (int i = 0; i < kPaths; ++i) {
                    const int p = (r + i) % kPaths;
                    Case& cs = cases[p][n];
                    if (static_cast<int>(cs.ms.size()) >= kMinRounds && spent[p] > kBudgetMs)
                        continue;
                    cs.ms.push_back(b.Round(k, n, static_cast<Path>(p), nullptr));
                    spent[p] += cs.ms.back();
                }
            }
            std::fprintf(stderr, "%s: %d lines done\n", k.label, n);
        }

        std::printf("\n%s slips (%s/%s), ms from the call until the event loop is idle\n", k.label,
                    qPrintable(k.m), qPrintable(k.d));
        std::printf("%7s  %-31s %6s %11s %11s %10s %14s\n", "lines", "path", "rounds", "median ms",
                    "fastest ms", "statements", "longest bytes");
        for (const int n : sizes)
            for (int p = 0; p < kPaths; ++p) {
                const Case& cs = cases[p][n];
                std::printf("%7d  %-31s %6zu %11.2f %11.2f %10d %14lld%s\n", n, kPathNames[p],
                            cs.ms.size(), cs.Median(), cs.Fastest(), cs.statements,
                            static_cast<long long>(cs.longest),
                            cs.longest > 65536 ? "  > 64 KB" : "");
            }
        std::printf("ratios of the medians:\n");
        for (int p = 0; p < kPaths; ++p) {
            std::printf("  %s\n", kPathNames[p]);
            std::printf("    t(2000)/t(200)    %s\n", qPrintable(Ratio(cases[p], 2000, 200, 12)));
            std::printf("    t(10000)/t(2000)  %s\n", qPrintable(Ratio(cases[p], 10000, 2000, 6)));
            if (const auto it = cases[p].find(2000); it != cases[p].end()) {
                const double r = it->second.Median() / kBeforeMs2000;
                std::printf("    t(2000)/600 ms    %.3f [fastest %.3f] (goal <= 0.1: %s)\n", r,
                            it->second.Fastest() / kBeforeMs2000, r <= 0.1 ? "met" : "NOT met");
            }
            qsizetype longest = 0;
            for (const auto& [n, cs] : cases[p]) longest = std::max(longest, cs.longest);
            std::printf("    longest statement %lld bytes (goal <= 65536: %s)\n",
                        static_cast<long long>(longest), longest <= 65536 ? "met" : "NOT met");
        }
        std::fflush(stdout);
    }
    db.Drop();
    return 0;
}
