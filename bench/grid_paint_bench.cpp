// A screen of report cells painted: a ledger-like grid (a merged date column, codes,
// names in Korean, quantities and amounts with separators, a remark) at the size of a
// report window's grid, 500 rows. In each round, one after the other:
//   fresh  - every text on the screen changed first (a new query's rows), then painted;
//   second - the same screen painted again;
//   same   - and again, as any later repaint of a screen that has not changed;
// the medians of the rounds, and per cell on the screen.
// Goal: a screen of report cells painted again in half the time it took before the cells
// were kept (same), and a fresh screen no slower than before.
// Run: build/bench/bench_grid_paint_bench [rounds]
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "platform/Units.h"
#include "platform/grid/fpSpread.h"

using platform::fpSpread;
using platform::Target;

namespace {

constexpr int kRows = 500, kCols = 8;

// The texts of one query; `variant` makes every visible text differ from another variant's.
void Fill(fpSpread& sp, int variant) {
    const platform::ReDrawOff quiet(&sp);
    for (int r = 1; r <= kRows; ++r) {
        const int v = r + variant * 7919;
        sp.SetText(1, r, QString("2024-05-%1").arg(1 + (r + variant) / 20 % 28, 2, 10, QChar('0')));
        sp.SetText(2, r, QString("%1").arg(100000 + v % 90000));
        sp.SetText(3, r, QString::fromUtf8("거래처 %1 상사 본점").arg(v % 977));
        sp.SetText(4, r, QString::fromUtf8("품목 %1 규격 %2").arg(v % 613).arg(v % 7));
        sp.SetValue(5, r, v % 120 - 7);
        sp.SetValue(6, r, 1000 + v % 45000);
        sp.SetValue(7, r, double(v % 120 - 7) * (1000 + v % 45000));
        sp.SetText(8, r, v % 3 ? QString() : QString::fromUtf8("비고 %1").arg(v));
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreen();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 31;

    QWidget host;
    host.resize(1000, 560);
    fpSpread sp(&host);
    sp.setGeometry(3, 3, 994, 538);
    sp.SetMaxCols(kCols);
    const double widths[kCols] = {10, 8, 20, 18, 7, 10, 12, 12};
    for (int c = 1; c <= kCols; ++c) sp.SetColWidth(c, widths[c - 1]);
    for (int c : {5, 6, 7}) {
        sp.SetCellType(Target::Col(c), fpSpread::CellTypeNumber);
        sp.SetTypeNumberDecPlaces(Target::Col(c), 0);
        sp.SetTypeNumberShowSep(Target::Col(c), true);
    }
    sp.SetTypeHAlign(Target::Col(1), fpSpread::HAlignCenter);
    sp.SetColMerge(1, fpSpread::MergeAlways);
    sp.SetMaxRows(kRows);
    host.show();
    Fill(sp, 0);
    bench::Settle();

    QWidget* vp = sp.view()->viewport();
    QTableView* v = sp.view();
    const int cells = (v->rowAt(vp->height() - 1) + 1) * kCols;
    auto paint = [&] {
        QElapsedTimer t;
        t.start();
        vp->repaint();
        return t.nsecsElapsed() / 1e6;
    };
    for (int i = 0; i < 3; ++i) paint();  // fonts and glyphs loaded
    std::vector<double> fresh, second, same;
    for (int round = 0; round < rounds; ++round) {
        Fill(sp, round % 2 + 1);
        fresh.push_back(paint());  // takes the update the fill asked for along
        second.push_back(paint());
        same.push_back(paint());
    }
    std::printf("screen of %d cells (%d x %d px), medians of %d rounds\n", cells, vp->width(),
                vp->height(), rounds);
    for (const auto& [what, v] :
         {std::pair{"fresh ", &fresh}, {"second", &second}, {"same  ", &same}}) {
        const double ms = bench::Median(*v);
        std::printf("%s %7.3f ms  %6.2f us/cell\n", what, ms, ms * 1000 / cells);
    }
    return 0;
}
