// One save of a loaded sales slip with one line changed, nothing changed
// elsewhere, as a user saves a correction: on a slip of 3 lines and on one of
// 201. The save ends with one reading of the stored slip, which tells whether
// the screen shows it. Prints the median time of the save and the statements
// it sent. Run under callgrind by bench/run_slip_save_look_bench.sh, which
// counts the instructions of the save and of its look at the stored slip.
//
// SALVENOR_SAVE_ROUNDS rounds of each (31 by default); SALVENOR_SAVE_LINES the
// slip sizes ("3 201" by default).
#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "core/Session.h"
#include "platform/grid/fpSpread.h"
#include "slips/SlipLines.h"
#include "slips/SlipStorage.h"

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreen();
    QApplication app(argc, argv);
    const int kRounds = qEnvironmentVariableIsSet("SALVENOR_SAVE_ROUNDS")
                            ? std::max(1, qEnvironmentVariableIntValue("SALVENOR_SAVE_ROUNDS"))
                            : 31;
    bench::Scratch db("slipsavelookbench", true);
    MYSQL* c = db.conn;
    bench::SeedSlipMasters(c, 200);
    core::gSession().gAppName = "Salvenor";
    core::gSession().gUserCode = "01";
    db.OpenSession();

    QStringList sent;
    slips::SlipStorage::StatementObserver() = [&sent](const QString& sql) { sent << sql; };
    platform::fpSpread grid;
    slips::InitSheet(&grid);
    const QStringList sizes =
        qEnvironmentVariable("SALVENOR_SAVE_LINES", "3 201").split(' ', Qt::SkipEmptyParts);
    for (const QString& size : sizes) {
        const int lines = size.toInt();
        // The slip, number 1 of its day, stored by another hand.
        const QString day = QString("2026-12-%1").arg(10 + static_cast<int>(sizes.indexOf(size)));
        bench::Run(c,
                   "INSERT INTO sale_m (dealdate, ccode, seq) VALUES ('" + day + "', 'C00001', 1)");
        const QString idx = bench::First(c, "SELECT MAX(idx) FROM sale_m");
        QStringList rows;
        for (int i = 1; i <= lines; ++i)
            rows << QString("(%1, %2, '%3', '%4', 12, 1200, 120, %5, 1, %6, 0)")
                        .arg(idx)
                        .arg(i)
                        .arg(bench::ProductCode(i - 1), QString::fromUtf8("상품 %1").arg(i - 1))
                        .arg(i % 5 + 1)
                        .arg((i % 5 + 1) * 1200 + 120);
        bench::Run(c,
                   "INSERT INTO sale_d (idx1, idx2, pcode, pname, packqnt, price_bx, price_ea, "
                   "qnt_bx, qnt_ea, total, magin) VALUES " +
                       rows.join(','));
        std::vector<double> ms;
        int statements = 0;
        for (int round = 0; round < kRounds; ++round) {
            slips::SlipStorage s(&grid, slips::busiSales);
            s.dealdate = day;
            s.ccode = "C00001";
            s.saleNo = "1";
            if (!s.LoadSlip()) bench::Die(nullptr, "load failed");
            slips::AddRow(&grid);
            // The middle line's pieces, another number each round.
            const int row = (lines + 1) / 2;
            grid.SetValue(slips::colQntEa, row, 2 + round % 2);
            grid.SetText(slips::colDirty, row, "1");
            s.bSlipChanged = true;
            sent.clear();
            QElapsedTimer t;
            t.start();
            if (!s.SaveData(true)) bench::Die(nullptr, "save failed");
            ms.push_back(t.nsecsElapsed() / 1e6);
            if (s.LinesReloaded()) bench::Die(nullptr, "the save met a change elsewhere");
            statements = static_cast<int>(sent.size());
        }
        std::printf(
            "slip of %3d lines, one changed: save %6.2f ms (median of %d), %d statements:\n", lines,
            Median(ms), kRounds, statements);
        for (const QString& st : sent) std::printf("    %s\n", qPrintable(st.left(100)));
    }
    slips::SlipStorage::StatementObserver() = nullptr;
    db.Drop();
    return 0;
}
