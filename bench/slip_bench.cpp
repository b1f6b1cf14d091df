// The slip window's main road against a real server with 20,000 products:
//   scan   — a barcode typed into the barcode box and Enter, until the line is
//            painted (lookup, line, totals, repaint); goal p95 <= 30 ms;
//   save   — saving a new 100-line sales slip; goal <= 300 ms;
//   reopen — loading that slip again by its number; goal <= 100 ms.
// Prints median and p95 of each.
//
// Server address: bench::ServerAddress (run through bench/run_slip_bench.sh).
// A scratch database is created and dropped again.
#include <mysql.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "controls/HCText.h"
#include "controls/ucFindBox.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "masterdata/FindSelProd.h"
#include "platform/grid/fpSpread.h"
#include "shell/muSpread60.h"
#include "slips/FrmSlip_sale.h"
#include "slips/SlipLines.h"
#include "slips/SlipStorage.h"

namespace {

const int kProducts = 20000;

// Makes "88" followed by i zero-padded to 11 digits, so Barcode(5) is "8800000000005". Fill gives
// product i the box barcode Barcode(2i) and the each barcode Barcode(2i+1), so every number below
// 2*kProducts belongs to exactly one product.
QString Barcode(int i) { return QString("88%1").arg(i, 11, 10, QChar('0')); }

void Fill(MYSQL* c) {
    // Adds the one customer the scan and save steps use, C00001, with part 1.
    bench::Run(
        c, QString::fromUtf8("INSERT INTO customer (code, compname, compalias, part, pricetype) "
                             "VALUES ('C00001','도매상회','도매',1,0)"));
    // Inserts the products in batches of 1000 rows, 20 statements for 20,000 products.
    for (int start = 0; start < kProducts; start += 1000) {
        QStringList rows;
        // Each row gets a code from P00000 to P19999, pack quantity 12, and the same fixed buy and
        // sale prices.
        for (int i = start; i < start + 1000; ++i)
            rows << QString("('P%1','%2','%3','%4 %5',12,1000,100,1200,120,1300,130)")
                        .arg(i, 5, 10, QChar('0'))
                        .arg(Barcode(2 * i))
                        .arg(Barcode(2 * i + 1))
                        .arg(QString::fromUtf8("상품"))
                        .arg(i);
        bench::Run(c,
                   "INSERT INTO products (code, barcode_bx1, barcode_ea1, name, packqnt, "
                   "buyprice_bx1, buyprice_ea1, saleprice_bx1, saleprice_ea1, saleprice_bx2, "
                   "saleprice_ea2) VALUES " +
                       rows.join(','));
    }
}

struct Stats {
    double median, p95;
};
// Sorts its own copy of v. For an even count the median is the upper middle value. The p95 index
// is size*95/100, capped at the last index: 200 scans give index 190, and 15 saves give index 14,
// the slowest.
Stats Measure(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)]};
}

// Sends each character's press and release as Key_0 plus the digit's offset, so only digit text
// maps to real key codes; Enter follows. sendEvent handles each event before it returns, so the
// caller's timer covers the handling.
void Type(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (ch.unicode() - '0'), Qt::NoModifier,
                        QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + (ch.unicode() - '0'), Qt::NoModifier,
                          QString(ch));
        QApplication::sendEvent(w, &release);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(w, &enter);
    QKeyEvent enterUp(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(w, &enterUp);
}

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreen();
    QApplication app(argc, argv);
    bench::Scratch db("slipbench", true);
    MYSQL* c = db.conn;

    Fill(c);

    core::gSession().gAppName = "Salvenor";
    core::gSession().gUserCode = "01";
    db.OpenSession();
    masterdata::RegisterProdLookup();

    // --- scan: the real window, a barcode typed into its box -------------------------
    std::vector<double> scans;
    {
        // Shows the window, initialises it and picks the customer by text and code, then emits
        // AfterFind as a successful find, all before the first scan.
        auto* w = new slips::FrmSlip_sale;
        w->Show();
        w->InitForm(1);
        w->fbCust->setText(QString::fromUtf8("도매"));
        w->fbCust->setCODE("C00001");
        bool succ = true;
        emit w->fbCust->AfterFind(succ);
        QWidget* box = w->htBarCode->txtBox();
        for (int i = 0; i < 200; ++i) {
            // 7919 is odd and not a multiple of 5, so it shares no factor with 40000; the 200
            // codes differ and fall on both box and each barcodes. For example, i=1 gives 7919,
            // the each barcode of product 3959.
            const QString code = Barcode((i * 7919) % (2 * kProducts));
            QElapsedTimer t;
            t.start();
            Type(box, code);
            // Forces a repaint and processes events so the timed span ends with the line painted.
            w->spList->repaint();
            QApplication::processEvents();
            scans.push_back(t.nsecsElapsed() / 1e6);
        }
        // The count leaves out the grid's entry row.
        std::printf("lines on the slip after 200 scans: %d\n", w->spList->MaxRows() - 1);
        // Marks the scanned slip as unchanged before Unload; only the slips built below are saved.
        w->Storage().bSlipChanged = false;
        w->Unload();
    }

    // --- save and reopen: 100 lines over the line grid ---------------------------------
    std::vector<double> saves, reopens;
    // A bare grid with the slip sheet's columns and no window; every round reuses it.
    platform::fpSpread grid;
    slips::InitSheet(&grid);
    for (int round = 0; round < 15; ++round) {
        slips::SlipStorage s(&grid, slips::busiSales);
        s.dealdate = "2026-12-14";
        s.ccode = "C00001";
        // Setting the row count to 0 and then 101 clears the previous round's lines.
        grid.SetMaxRows(0);
        grid.SetMaxRows(101);
        for (int row = 1; row <= 100; ++row) {
            // Product numbers run from round*100+1 to round*100+100, so 15 rounds use P00001 to
            // P01500 and no round repeats another's products.
            const int p = (round * 100 + row) % kProducts;
            grid.SetText(slips::colPCode, row, QString("P%1").arg(p, 5, 10, QChar('0')));
            grid.SetText(slips::colPName, row, QString::fromUtf8("상품 %1").arg(p));
            grid.SetValue(slips::colPackQnt, row, 12);
            grid.SetValue(slips::colPriceBx, row, 1200);
            grid.SetValue(slips::colPriceEa, row, 120);
            grid.SetValue(slips::colQntBx, row, row % 5 + 1);
            grid.SetValue(slips::colQntEa, row, row % 3);
            grid.SetText(slips::colDirty, row, "1");
        }
        s.bSlipChanged = true;
        QElapsedTimer t;
        t.start();
        if (!s.SaveData(true)) bench::Die(nullptr, "save failed");
        saves.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        // Reloads the saved slip into the same grid; the timed span includes recomputing the
        // totals. The loaded slip must have exactly the 100 lines.
        if (!s.LoadSlip()) bench::Die(nullptr, "reopen failed");
        slips::CalcTotals(&grid);
        reopens.push_back(t.nsecsElapsed() / 1e6);
        if (grid.MaxRows() != 100) bench::Die(nullptr, "reopened slip lost lines");
    }
    // Drops the scratch database before the results are printed.
    db.Drop();

    const Stats sc = Measure(scans), sv = Measure(saves), ro = Measure(reopens);
    std::printf(
        "scan -> line painted (%d products): median %.2f ms, p95 %.2f ms (goal p95 <= 30)\n",
        kProducts, sc.median, sc.p95);
    std::printf("save 100-line slip:   median %.1f ms, p95 %.1f ms (goal <= 300)\n", sv.median,
                sv.p95);
    std::printf("reopen 100-line slip: median %.1f ms, p95 %.1f ms (goal <= 100)\n", ro.median,
                ro.p95);
    return 0;
}
