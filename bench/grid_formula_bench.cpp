// Formula recalculation when painting comes back on, in the shape of a month's visit
// list: ~1,600 customer rows of 31 day columns (mostly empty), a row total on every row
// (a column formula) and a total row of column sums under them.
// Run: build/bench/bench_grid_formula_bench [rows] [rounds]
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/grid/fpSpread.h"

using platform::fpSpread;
using platform::Target;

namespace {

constexpr int kFirstDay = 3, kLastDay = 33, kTotal = 34;

// Code, name and a count on about one day in three, varying with the round so every
// reload moves the totals.
class MonthRows : public fpSpread::BlockSource {
  public:
    MonthRows(int rows, int round) : round_(round) {
        texts_.resize(static_cast<size_t>(rows) * kTotal);
        for (int r = 0; r < rows; ++r)
            for (int c = 1; c < kTotal; ++c) {
                std::string& t = texts_[static_cast<size_t>(r) * kTotal + static_cast<size_t>(c)];
                if (c == 1)
                    t = std::to_string(100000 + r);
                else if (c == 2)
                    t = "Customer " + std::to_string(r);
                else if ((r + c + round_) % 3 == 0)
                    t = std::to_string(1 + (r * 7 + c + round_) % 4);
            }
    }
    void ReadRow(int index, std::string_view* cells) const override {
        for (int c = 1; c < kTotal; ++c)
            cells[c - 1] = texts_[static_cast<size_t>(index) * kTotal + static_cast<size_t>(c)];
    }

  private:
    int round_;
    std::vector<std::string> texts_;
};

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1600;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 21;

    fpSpread sp;
    sp.resize(1000, 700);
    sp.show();
    sp.SetMaxCols(kTotal);
    for (int c = kFirstDay; c <= kTotal; ++c) {
        sp.SetCellType(Target::Col(c), fpSpread::CellTypeNumber);
        sp.SetTypeNumberDecPlaces(Target::Col(c), 0);
    }
    sp.SetFormula(Target::Col(kTotal),
                  QStringLiteral("SUM(RC%1:RC%2)").arg(kFirstDay).arg(kLastDay));
    app.processEvents();

    std::vector<int> cols;
    for (int c = 1; c < kTotal; ++c) cols.push_back(c);
    std::vector<double> ms;
    QString total;
    for (int round = 0; round < rounds; ++round) {
        const MonthRows src(rows, round);
        sp.SetReDraw(false);
        sp.SetMaxRows(0);
        sp.LoadBlock(1, rows, cols, src);
        sp.SetMaxRows(rows + 1);
        for (int c = kFirstDay; c <= kLastDay; ++c)
            sp.SetFormula(Target::Cell(c, rows + 1),
                          QStringLiteral("SUM(R1C%1:R%2C%1)").arg(c).arg(rows));
        QElapsedTimer t;
        t.start();
        sp.SetReDraw(true);
        ms.push_back(t.nsecsElapsed() / 1e6);
        total = sp.DisplayText(kTotal, rows + 1);
        app.processEvents();
    }
    std::sort(ms.begin(), ms.end());
    std::printf(
        "recalculation on SetReDraw(true), %d rows x %d day columns + total row: "
        "median %.2f ms, min %.2f ms (%d rounds) -> total %s\n",
        rows, kLastDay - kFirstDay + 1, ms[ms.size() / 2], ms.front(), rounds, qPrintable(total));
    return 0;
}
