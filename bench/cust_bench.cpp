// The customer register with 20,000 customers and suppliers:
//  - the list window's full load of the sales-customer tab (list query, grid
//    fill, tab counts) against the bare client-library fetch of the same
//    statement in the same run, goal ratio <= 1.3;
//  - a two-letter search in the pick list with the default search fields,
//    goal <= 50 ms;
//  - EXPLAIN of the three delete checks (the slip headers' and the tax
//    invoices' customer indexes, no full scan).
//
// Server address: bench::ServerAddress (run through scripts/with-testdb.sh, see
// run_cust_bench.sh). A scratch database is created and dropped again.
#include <mysql.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "masterdata/FrmCust_admin.h"
#include "masterdata/FrmCust_sel.h"
#include "platform/grid/fpSpread.h"

namespace {

// Fill flushes customers at i % 1000 == 999, so this count must stay a multiple of 1000 for every
// row to be inserted.
const int kCustomers = 20000;
// Rounds of the list load; the reported times are medians over them.
const int kRounds = 9;

void Fill(MYSQL* c) {
    const QStringList first = {"가", "나", "다", "라", "마", "바", "사", "아", "자", "차"};
    const QStringList second = {"나", "람", "성", "진", "한", "영", "우", "미", "동", "해"};
    const QStringList kinds = {"상사", "마트", "식품", "물산", "상회", "유통"};
    const QStringList ceos = {"김철수", "이영희", "박민수", "최지은", "정우성"};
    const QStringList towns = {"서울특별시 중구 세종대로", "부산광역시 해운대구 우동",
                               "경기도 수원시 팔달구 인계동", "대구광역시 수성구 범어동"};
    QString sql;
    for (int i = 0; i < kCustomers; ++i) {
        // A new INSERT header starts every 1000 rows; the others are appended after a comma.
        if (i % 1000 == 0)
            sql =
                "INSERT INTO customer (code, compname, compalias, ceoname, compsn, telno1, "
                "telno2, fax, hpno, zipcode, addr1, addr2, status, item, regdate, part, bigo, "
                "hidden, pricetype) VALUES ";
        else
            sql += ",";
        // Two syllables, a kind and a block number: i = 123 takes first[3], second[2], kinds[3]
        // and 0 (123 / 600).
        const QString alias =
            first[i % 10] + second[(i / 10) % 10] + kinds[i % 6] + QString::number(i / 600);
        // Codes are i + 1 padded to six digits (i = 0 gives 000001); part is 0 on every fourth
        // row, the memo is set on every tenth, hidden on every fiftieth, and pricetype alternates.
        sql += QString(
                   "('%1','(주)%2','%2','%3','%4','02-%5-%6','','02-%5-9999','010-%6-%5',"
                   "'%7','%8','%9','도소매','식품','2026-%10-01',%11,'%12',%13,%14)")
                   .arg(i + 1, 6, 10, QChar('0'))
                   .arg(alias)
                   .arg(ceos[i % ceos.size()])
                   .arg(QString("%1-%2-%3").arg(100 + i % 900).arg(10 + i % 90).arg(10000 + i))
                   .arg(1000 + i % 9000)
                   .arg(1000 + (i * 7) % 9000)
                   .arg(QString("%1-%2").arg(100 + i % 900).arg(100 + i % 900))
                   .arg(towns[i % towns.size()])
                   .arg(QString("%1번지 %2층").arg(i % 300 + 1).arg(i % 9 + 1))
                   .arg(i % 12 + 1, 2, 10, QChar('0'))
                   .arg(i % 4 == 0 ? 0 : 1)
                   .arg(i % 10 ? QString() : QString("메모 %1").arg(i))
                   .arg(i % 50 == 0 ? 1 : 0)
                   .arg(i % 2);
        if (i % 1000 == 999) bench::Run(c, sql);
    }
    // Slips and tax invoices naming a part of the customers.
    for (const char* table : {"sale_m", "buy_m"}) {
        for (int start = 0; start < 20000; start += 1000) {
            sql = QString("INSERT INTO %1 (dealdate, ccode, seq) VALUES ").arg(table);
            // (i * 13) % 20000 visits every residue once because 13 and 20000 share no factor, so
            // each customer gets exactly one sale_m and one buy_m row; i = 1 names 000014.
            for (int i = start; i < start + 1000; ++i)
                sql += QString("%1('2026-%2-%3','%4',%5)")
                           .arg(i > start ? "," : "")
                           .arg(i % 12 + 1, 2, 10, QChar('0'))
                           .arg(i % 28 + 1, 2, 10, QChar('0'))
                           .arg((i * 13) % kCustomers + 1, 6, 10, QChar('0'))
                           .arg(i / 336 + 1);
            bench::Run(c, sql);
        }
    }
    sql = "INSERT INTO taxlist (part, ccode, issuedate, amount, tax) VALUES ";
    // Distinct customers for all 5000 invoices, since 7 and 20000 share no factor; part alternates
    // 0 and 1.
    for (int i = 0; i < 5000; ++i)
        sql += QString("%1(%2,'%3','2026-%4-01',1000,100)")
                   .arg(i ? "," : "")
                   .arg(i % 2)
                   .arg((i * 7) % kCustomers + 1, 6, 10, QChar('0'))
                   .arg(i % 12 + 1, 2, 10, QChar('0'));
    bench::Run(c, sql);
    // Statistics are refreshed after the bulk load so the EXPLAIN checks see the filled tables.
    bench::Run(c, "ANALYZE TABLE customer, sale_m, buy_m, taxlist");
}

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreen();
    QApplication app(argc, argv);
    bench::Scratch db("bench_cust", true);
    // The bare connection serves the fill, the EXPLAIN checks and every bare fetch.
    MYSQL* admin = db.conn;
    // Home and config directories default to /tmp paths named after the scratch database, set
    // before any program code reads them.
    if (qEnvironmentVariableIsEmpty("SALVENOR_HOME"))
        qputenv("SALVENOR_HOME", QString("/tmp/%1").arg(db.name).toUtf8());
    if (qEnvironmentVariableIsEmpty("SALVENOR_CONFIG_DIR"))
        qputenv("SALVENOR_CONFIG_DIR", QString("/tmp/%1/config").arg(db.name).toUtf8());
    core::gSession().gAppName = "SalvenorBench";
    bench::NoModalWaits();

    QElapsedTimer fillTimer;
    fillTimer.start();
    Fill(admin);
    std::printf("%d customers, 40,000 slips, 5,000 tax invoices filled in %.2f s\n", kCustomers,
                fillTimer.elapsed() / 1000.0);

    // Opened only after the fill, so the program's queries see the complete data.
    db.OpenSession();
    // ok collects every goal; each delete check requires its index in the plan and no full scan.
    bool ok = true;

    // The delete checks.
    for (auto [table, key] :
         {std::pair{"sale_m", "ix_sale_m_cust_date"}, std::pair{"buy_m", "ix_buy_m_cust_date"},
          std::pair{"taxlist", "ix_taxlist_cust_date"}})
        ok &= bench::ExplainUses(
            admin, QString("SELECT COUNT(*) FROM %1 WHERE ccode = '000013'").arg(table), {key},
            true);

    // The list window: the sales-customer tab, everything visible.
    auto* list = platform::Load<masterdata::FrmCust_admin>();
    list->resize(1200, 800);
    // Built once and reused for the bare fetch and the split timings of every round.
    const QString listSql = masterdata::FrmCust_admin::ListSQL(1, false, "c.compalias", "", "*s*");
    std::vector<double> bare, load;
    int shown = 0;
    for (int round = 0; round < kRounds; ++round) {
        {
            double ms = 0;
            // The bare fetch runs first in each round, ahead of the window's load.
            bench::BareFetch(admin, listSql, &ms);
            bare.push_back(ms);
        }
        {
            QElapsedTimer t;
            t.start();
            list->QueryList();
            list->DispRecordCount();
            // One processEvents pass puts the queued paints into the load time.
            app.processEvents();
            load.push_back(t.nsecsElapsed() / 1e6);
            // Rows of the grid after the latest load, printed with the medians.
            shown = list->spList->MaxRows();
        }
        {
            QElapsedTimer t;
            t.start();
            core::RecordsetPtr rs;
            // Splits the load into the program's recordset open and the count display, each timed
            // alone; printed only in detail mode.
            core::OpenRS(rs, listSql);
            const double q = t.nsecsElapsed() / 1e6;
            core::CloseRS(rs);
            t.start();
            list->DispRecordCount();
            const double c = t.nsecsElapsed() / 1e6;
            // Detail mode adds decoding 15 fields of every row and SetText of ten-character text
            // into a hidden 15-column grid.
            if (qEnvironmentVariableIsSet("CUST_BENCH_DETAIL")) {
                core::OpenRS(rs, listSql);
                t.start();
                size_t chars = 0;
                for (int r = 0; r < rs->TotalRows(); ++r)
                    for (int f = 0; f < 15; ++f) chars += rs->Cell(r, f).size();
                const double dec = t.nsecsElapsed() / 1e6;
                platform::fpSpread sp;
                sp.SetMaxCols(15);
                // Redraw is off so only the cell stores are timed.
                sp.SetReDraw(false);
                sp.SetMaxRows(rs->TotalRows());
                const QString x = "abcdefghij";
                t.start();
                for (int r = 1; r <= rs->TotalRows(); ++r)
                    for (int c2 = 1; c2 <= 15; ++c2) sp.SetText(c2, r, x);
                const double fill = t.nsecsElapsed() / 1e6;
                core::CloseRS(rs);
                std::printf(
                    "  OpenRS alone %.1f ms, counts alone %.1f ms, decode %.1f ms (%zu), "
                    "SetText %.1f ms\n",
                    q, c, dec, chars, fill);
            }
        }
    }
    // Goal: the median load at most 1.3 times the median bare fetch; 26 ms against 20 ms gives
    // 1.30 and passes.
    const double b = bench::Median(bare), l = bench::Median(load);
    std::printf(
        "customer list, sales tab (%d rows): bare fetch %.1f ms, full load (query + grid + "
        "counts) %.1f ms, ratio %.2f (goal <= 1.30)\n",
        shown, b, l, l / b);
    ok &= l / b <= 1.3;

    // The pick list: a two-letter word over the default fields.
    auto* pick = platform::Load<masterdata::FrmCust_sel>();
    std::vector<double> picks;
    int hits = 0;
    const QStringList words = {"가나", "다성", "마한", "사우", "차해", "나람", "라진", "아동"};
    // 40 searches cycle the eight words five times each; hits keeps the count of the last.
    for (int k = 0; k < 40; ++k) {
        QElapsedTimer t;
        t.start();
        hits = pick->FindRecords(words[k % words.size()], "1");
        picks.push_back(t.nsecsElapsed() / 1e6);
    }
    const double p = bench::Median(picks);
    std::printf("pick list, two-letter word: median %.1f ms, max %.1f ms, %d hits (goal <= 50)\n",
                p, *std::max_element(picks.begin(), picks.end()), hits);
    ok &= p <= 50;

    platform::ReleaseForm(pick);
    // Forms are released before Drop closes the program's connection and removes the database.
    platform::ReleaseForm(list);
    db.Drop();
    std::printf("%s\n", ok ? "GOALS MET" : "GOALS MISSED");
    // Status 2 marks missed goals, apart from Die's status 1.
    return ok ? 0 : 2;
}
