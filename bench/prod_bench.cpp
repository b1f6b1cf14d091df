// The product register with 20,000 products and 2,000 suppliers:
//  - an exact barcode lookup (FindSel_Prod through to the pick record, no
//    window shown): p95 over many lookups, goal <= 10 ms on loopback;
//  - the list window loading "[매입처 전체]" against the bare client-library
//    fetch of its statement in the same run, goal ratio <= 1.3;
//  - EXPLAIN of the barcode search (the barcode indexes) and of the delete
//    check (the pcode index).
//
// Server address: bench::ServerAddress (run through scripts/with-testdb.sh, see
// run_prod_bench.sh). A scratch database is created and dropped again.
#include <mysql.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchSupport.h"
#include "core/modMainSQL.h"
#include "core/muMySQL_Func.h"
#include "masterdata/FindSelProd.h"
#include "masterdata/FrmProd_admin.h"
#include "masterdata/FrmProd_sel.h"
#include "masterdata/ProdRules.h"
#include "platform/Forms.h"
#include "platform/grid/fpSpread.h"

namespace {

const int kProducts = 20000;
const int kSuppliers = 2000;
const int kLookups = 2000;
const int kListRounds = 9;

QString BoxBarcode(int i) { return QString("880%1").arg(1000000 + i * 7, 10, 10, QChar('0')); }
QString PieceBarcode(int i) { return QString("890%1").arg(2000000 + i * 11, 10, 10, QChar('0')); }

void Fill(MYSQL* c) {
    const QStringList words = {QString::fromUtf8("국수"),
                               QString::fromUtf8("라면"),
                               QString::fromUtf8("우유"),
                               QString::fromUtf8("식용유"),
                               QString::fromUtf8("고추장"),
                               "Cola",
                               "Snack"};
    QString sql;
    for (int i = 0; i < kSuppliers; ++i) {
        if (i % 1000 == 0)
            sql = "INSERT INTO customer (code, compname, compalias, part, hidden) VALUES ";
        else
            sql += ",";
        sql += QString::fromUtf8("('S%1','매입처 %1','매입 %2',0,%3)")
                   .arg(i, 5, 10, QChar('0'))
                   .arg((i * 37) % kSuppliers, 4, 10, QChar('0'))
                   .arg(i % 50 == 0 ? 1 : 0);
        if (i % 1000 == 999) bench::Run(c, sql);
    }
    for (int i = 0; i < kProducts; ++i) {
        if (i % 1000 == 0)
            sql =
                "INSERT INTO products (code, barcode_bx1, barcode_ea1, name, packqnt, regdate, "
                "bigo, ccode, hidden, buyprice_bx1, buyprice_ea1, saleprice_bx1, saleprice_ea1, "
                "saleprice_bx2, saleprice_ea2, keyword1, keyword2) VALUES ";
        else
            sql += ",";
        const int ea = 100 + i % 5000;
        sql +=
            QString::fromUtf8(
                "('%1','%2','%3','%4 %5호',%6,'2026-12-14','%7','%8',%9,%10,%11,"
                "%12,%13,%14,%15,'%16','%17')")
                .arg(i + 1, 6, 10, QChar('0'))
                .arg(BoxBarcode(i))
                .arg(PieceBarcode(i))
                .arg(words[i % words.size()])
                .arg(i)
                .arg(i % 3 ? 12 : 24)
                .arg(i % 10 ? QString() : QString::fromUtf8("비고"))
                .arg(i % 7 == 0 ? QString() : QString("S%1").arg(i % kSuppliers, 5, 10, QChar('0')))
                .arg(i % 97 == 0 ? 1 : 0)
                .arg(ea * 12)
                .arg(ea)
                .arg(ea * 13)
                .arg(ea + 10)
                .arg(ea * 14)
                .arg(ea + 20)
                .arg(QString("K%1").arg(i))
                .arg(words[(i + 3) % words.size()]);
        if (i % 1000 == 999) bench::Run(c, sql);
    }
    for (int i = 0; i < 5000; ++i) {
        if (i % 1000 == 0)
            sql = "INSERT INTO sale_d (idx1, idx2, pcode, pname) VALUES ";
        else
            sql += ",";
        sql +=
            QString("(%1,1,'%2','x')").arg(i + 1).arg((i * 3) % kProducts + 1, 6, 10, QChar('0'));
        if (i % 1000 == 999) bench::Run(c, sql);
    }
    bench::Run(c, "ANALYZE TABLE products, customer, sale_d, buy_d");
}

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreen();
    QApplication app(argc, argv);
    bench::Scratch db("bench_prod", true);
    MYSQL* conn = db.conn;

    QElapsedTimer fillTimer;
    fillTimer.start();
    Fill(conn);
    std::printf("%d products, %d suppliers filled in %.2f s\n", kProducts, kSuppliers,
                fillTimer.elapsed() / 1000.0);

    db.OpenSession();
    masterdata::RegisterProdLookup();
    bool ok = true;

    // EXPLAIN: the lookup's product query for a barcode, and the delete check.
    const QString word = BoxBarcode(4321);
    const QString wordCond = core::MakeFindCond("p.name", word, "s*") + " OR " +
                             core::MakeFindCond("p.keyword1", word, "=") + " OR " +
                             core::MakeFindCond("p.keyword2", word, "=") + " OR " +
                             core::MakeFindCond("barcode_bx1", word, "=") + " OR " +
                             core::MakeFindCond("barcode_ea1", word, "=");
    ok &= bench::ExplainUses(conn, masterdata::ProdPickListSql("", wordCond, "", ""),
                             {"ix_products_barcode_bx1", "ix_products_barcode_ea1"});
    ok &= bench::ExplainUses(
        conn,
        masterdata::ProdPickListSql(
            "", "", core::MakeFindCond("p.barcode_ea1,p.barcode_bx1", word, "="), ""),
        {"ix_products_barcode_bx1", "ix_products_barcode_ea1"});
    ok &= bench::ExplainUses(conn, masterdata::SupplierListSql(), {"ix_customer_part_alias"});
    ok &= bench::ExplainUses(conn, "SELECT COUNT(*) FROM sale_d WHERE pcode = '000001'",
                             {"ix_sale_d_pcode"});
    ok &= bench::ExplainUses(conn, "SELECT COUNT(*) FROM buy_d WHERE pcode = '000001'",
                             {"ix_buy_d_pcode"});

    // Exact barcode lookups, box and piece barcodes of visible products.
    std::vector<double> lookups;
    int hits = 0;
    for (int k = 0; k < kLookups; ++k) {
        int i = (k * 7919) % kProducts;
        if (i % 97 == 0) ++i;  // a hidden product is never found
        const QString w = k % 2 ? PieceBarcode(i) : BoxBarcode(i);
        QString code;
        QElapsedTimer t;
        t.start();
        const QString rest =
            masterdata::FindSel_Prod(w, code, nullptr, 2, true, QString(), nullptr);
        lookups.push_back(t.nsecsElapsed() / 1e6);
        hits += code == QString("%1").arg(i + 1, 6, 10, QChar('0')) &&
                rest.endsWith(k % 2 ? QString(QChar(0)) + "1" : "1" + QString(QChar(0)));
    }
    const double p95 = bench::Percentile(lookups, 0.95);
    {
        // Where a lookup's time goes: its two statements without a window,
        // against what loading the list and its FindRecords cost (the path of
        // every lookup that is no exact hit).
        std::vector<double> ts, tl, tf;
        for (int k = 0; k < 50; ++k) {
            QElapsedTimer t;
            t.start();
            const masterdata::ProdSearchRows rows =
                masterdata::FrmProd_sel::SearchStored(BoxBarcode(k + 1));
            if (masterdata::FrmProd_sel::ExactHitRec(rows).isEmpty()) bench::Die(nullptr, "no hit");
            ts.push_back(t.nsecsElapsed() / 1e6);
            t.restart();
            auto* pl = platform::Load<masterdata::FrmProd_sel>();
            tl.push_back(t.nsecsElapsed() / 1e6);
            t.restart();
            pl->FindRecords(BoxBarcode(k + 1));
            tf.push_back(t.nsecsElapsed() / 1e6);
            platform::UnloadForm(pl);
        }
        std::printf(
            "  of which: statements and record %.2f ms; the list would add load %.2f ms, "
            "FindRecords %.2f ms (medians)\n",
            bench::Percentile(ts, 0.5), bench::Percentile(tl, 0.5), bench::Percentile(tf, 0.5));
    }
    std::printf(
        "exact barcode lookup: %d lookups, %d correct hits, median %.2f ms, p95 %.2f ms "
        "(goal <= 10)\n",
        kLookups, hits, bench::Percentile(lookups, 0.5), p95);
    ok &= p95 <= 10 && hits == kLookups;

    // The list of all suppliers' products: bare fetch against the list load.
    const QString listSql = masterdata::ProdAdminListSql("", false, "", "");
    // The list window, open on its first supplier; the timed step is its
    // query of "[매입처 전체]" into the grid.
    auto* listWin = platform::Load<masterdata::FrmProd_admin>();
    std::vector<double> bare, load;
    for (int round = 0; round < kListRounds; ++round) {
        {
            double ms = 0;
            bench::BareFetch(conn, listSql, &ms);
            bare.push_back(ms);
        }
        {
            QElapsedTimer t;
            t.start();
            listWin->QueryList(QString());
            load.push_back(t.nsecsElapsed() / 1e6);
            if (listWin->spPList->MaxRows() < kProducts * 9 / 10)
                bench::Die(nullptr, "list row count");
        }
    }
    const double b = bench::Percentile(bare, 0.5), l = bench::Percentile(load, 0.5);
    std::printf(
        "list \"[매입처 전체]\": bare fetch %.1f ms, list load %.1f ms, ratio %.2f (goal <= "
        "1.30)\n",
        b, l, l / b);
    ok &= l / b <= 1.3;

    platform::ReleaseForm(listWin);
    db.Drop();
    std::printf("%s\n", ok ? "GOALS MET" : "GOALS MISSED");
    return ok ? 0 : 2;
}
