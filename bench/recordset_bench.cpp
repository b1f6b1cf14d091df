// Reading 100,000 customer rows: OpenRS into a Recordset against the bare client
// library (mysql_store_result + mysql_fetch_row, converting nothing), in one run.
// Prints both times, their ratio and the Recordset's memory per cell beyond the
// cell texts. Goals: ratio <= 1.3, overhead <= 40 bytes a cell.
// Then a list window's load: 10 columns (two of them number cells) from OpenRS
// through FillSpreadFromRS into a shown grid, timed until the event loop is idle
// (every paint included), against the bare fetch of the same statement. Goals:
// ratio <= 1.3, one paint of the grid a load.
//
// Server address: arguments HOST PORT USER [PASSWORD], else SALVENOR_TEST_DB_HOST,
// SALVENOR_TEST_DB_PORT, SALVENOR_TEST_DB_USER, SALVENOR_TEST_DB_PASSWORD.
// A scratch database is created and dropped again.
#include <mysql.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "core/muMySQL_Func.h"
#include "platform/Cp949.h"
#include "platform/grid/fpSpread.h"
#include "shell/muSpread60.h"

namespace {

// The row count that Fill inserts and that every fetch and load below must return.
const int kRows = 100000;
const int kRounds = 9;

// The table uses the euckr character set, which is why the statement is converted with ToCp949
// before mysql_real_query below.
const char* kCustomerTable =
    "CREATE TABLE customer ("
    "  code VARCHAR(6) NOT NULL, compname VARCHAR(100) NOT NULL DEFAULT '',"
    "  compalias VARCHAR(100) NOT NULL DEFAULT '', ceoname VARCHAR(50) NOT NULL DEFAULT '',"
    "  compsn VARCHAR(20) NOT NULL DEFAULT '', telno1 VARCHAR(20) NOT NULL DEFAULT '',"
    "  telno2 VARCHAR(20) NOT NULL DEFAULT '', fax VARCHAR(20) NOT NULL DEFAULT '',"
    "  hpno VARCHAR(20) NOT NULL DEFAULT '', zipcode VARCHAR(7) NOT NULL DEFAULT '',"
    "  addr1 VARCHAR(150) NOT NULL DEFAULT '', addr2 VARCHAR(150) NOT NULL DEFAULT '',"
    "  status VARCHAR(100) NOT NULL DEFAULT '', item VARCHAR(100) NOT NULL DEFAULT '',"
    "  regdate CHAR(10) NOT NULL DEFAULT '', part TINYINT NOT NULL DEFAULT 1,"
    "  bigo VARCHAR(255) NOT NULL DEFAULT '', hidden TINYINT NOT NULL DEFAULT 0,"
    "  pricetype TINYINT NOT NULL DEFAULT 0, PRIMARY KEY (code)"
    ") ENGINE=InnoDB DEFAULT CHARSET=euckr COLLATE=euckr_korean_ci";

// Inserts kRows customers in 100 INSERT statements of 1,000 rows each. Codes are i + 1 padded to
// six digits, so their string order is their numeric order, and part alternates 1 and 2; the
// content check after the loads relies on both.
void Fill(MYSQL* c) {
    const QStringList names = {QString::fromUtf8("대한상사"), QString::fromUtf8("우리마트"),
                               QString::fromUtf8("행복식품"), QString::fromUtf8("Seoul Trading"),
                               QString::fromUtf8("동네슈퍼")};
    const QStringList ceos = {QString::fromUtf8("김철수"), QString::fromUtf8("이영희"),
                              QString::fromUtf8("박민수"), QString::fromUtf8("최지은")};
    const QStringList towns = {QString::fromUtf8("서울특별시 중구 세종대로"),
                               QString::fromUtf8("부산광역시 해운대구 우동"),
                               QString::fromUtf8("경기도 수원시 팔달구 인계동")};
    const int batch = 1000;
    for (int start = 0; start < kRows; start += batch) {
        QString sql =
            "INSERT INTO customer (code, compname, compalias, ceoname, compsn, telno1, hpno, "
            "zipcode, addr1, addr2, status, item, regdate, part, bigo) VALUES ";
        for (int i = start; i < start + batch; ++i) {
            // A comma goes before every row but the first in a statement.
            if (i > start) sql += ",";
            sql += QString(
                       "('%1','%2 %3','%2','%4','%5','02-%6-%7','010-%7-%6','%8','%9 %10',"
                       "'%11','%12','%13','2026-%14-%15',%16,'%17')")
                       .arg(i + 1, 6, 10, QChar('0'))
                       .arg(names[i % names.size()])
                       .arg(i)
                       .arg(ceos[i % ceos.size()])
                       .arg(QString("%1-%2-%3")
                                .arg(100 + i % 900)
                                .arg(10 + i % 90)
                                .arg(10000 + i % 90000))
                       .arg(1000 + i % 9000)
                       .arg(1000 + (i * 7) % 9000)
                       .arg(QString("%1-%2").arg(100 + i % 900).arg(100 + i % 900))
                       .arg(towns[i % towns.size()])
                       .arg(i % 300 + 1)
                       .arg(i % 3 ? QString() : QString::fromUtf8("%1층").arg(i % 20 + 1))
                       .arg(QString::fromUtf8("도소매"))
                       .arg(QString::fromUtf8("식품"))
                       .arg(i % 12 + 1, 2, 10, QChar('0'))
                       .arg(i % 28 + 1, 2, 10, QChar('0'))
                       .arg(i % 2 + 1)
                       .arg(i % 10 ? QString() : QString::fromUtf8("  비고 있음  "));
        }
        bench::Run(c, sql);
    }
}

}  // namespace

// The bare client library's fetch of a statement, in ms.
long MinorFaults() {
    // Returns the process's minor page fault count so far; callers take the difference around a
    // step.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// Dies unless the fetch returns expectRows rows, so no timing comes from a short result.
double BareFetch(MYSQL* c, const QString& sql, int expectRows) {
    double ms = 0;
    if (bench::BareFetch(c, sql, &ms) != expectRows) bench::Die(nullptr, "bare row count");
    return ms;
}

int main(int argc, char** argv) {
    // The allocator runs with the program's own settings (none): what this measures is
    // what the program does.
    bench::UseOffscreen();
    QApplication app(argc, argv);
    // The server address comes from the command line or the environment.
    bench::Scratch db("bench_recordset", false, bench::ServerAddress(argc, argv));
    MYSQL* admin = db.conn;

    // The table is created and filled over the admin connection; OpenRS and the grid load run only
    // after OpenSession below.
    bench::Run(admin, kCustomerTable);
    QElapsedTimer fillTimer;
    fillTimer.start();
    Fill(admin);
    std::printf("inserted %d customer rows in %.2f s\n", kRows, fillTimer.elapsed() / 1000.0);

    db.OpenSession();
    const QString sql = "SELECT * FROM customer";

    std::vector<double> bare, recordset, copyOnly;
    size_t overhead = 0, text = 0, cells = 0;
    // Each round times the bare fetch and then OpenRS of the same statement; overhead, text and
    // cells are overwritten every round, so the printed memory figures come from the last one.
    for (int round = 0; round < kRounds; ++round) {
        bare.push_back(BareFetch(admin, sql, kRows));
        {
            QElapsedTimer t;
            t.start();
            core::RecordsetPtr rs;
            const int n = core::OpenRS(rs, sql);
            recordset.push_back(t.nsecsElapsed() / 1e6);
            if (n != kRows || !rs || rs->RecordCount() != kRows)
                bench::Die(nullptr, "OpenRS row count");
            overhead = rs->OverheadBytes();
            text = rs->TextBytes();
            // With the table's 19 columns and 100,000 rows this gives 1,900,000 cells, the divisor
            // of the per-cell figures.
            cells = static_cast<size_t>(rs->TotalRows()) * static_cast<size_t>(rs->FieldCount());
            core::CloseRS(rs);
        }
        {
            // The copy alone, from a result already stored.
            const QByteArray b = platform::ToCp949(sql);
            // The query and mysql_store_result stay outside the timer; only RecordsetFromResult is
            // timed, and the Recordset is released before its result is freed.
            if (mysql_real_query(admin, b.constData(), static_cast<unsigned long>(b.size())) != 0)
                bench::Die(admin, "copy query");
            MYSQL_RES* res = mysql_store_result(admin);
            QElapsedTimer t;
            t.start();
            core::RecordsetPtr rs = core::RecordsetFromResult(res);
            copyOnly.push_back(t.nsecsElapsed() / 1e6);
            rs.reset();
            mysql_free_result(res);
        }
    }
    // The grid fill: the customer list's kind of statement, 10 columns.
    const QString listSql =
        "SELECT code, compname, compalias, ceoname, telno1, hpno, addr1, regdate, part, "
        "pricetype FROM customer ORDER BY code";
    platform::fpSpread grid;
    grid.resize(1000, 700);
    shell::CommonSpreadDesign(&grid);
    grid.SetMaxCols(10);
    // Columns 9 and 10 receive part and pricetype; they are the number cells, and the content
    // check reads column 9 with Value.
    shell::SetCellTypeNum(&grid, 9);
    shell::SetCellTypeNum(&grid, 10);
    grid.show();
    // The first paint of the newly shown grid happens here, before any round's paint count.
    app.processEvents();
    // Each entry pairs a grid column with the field it is filled from.
    const std::vector<shell::SpreadField> map = {
        {1, "code"}, {2, "compname"}, {3, "compalias"}, {4, "ceoname"}, {5, "telno1"},
        {6, "hpno"}, {7, "addr1"},    {8, "regdate"},   {9, "part"},    {10, "pricetype"}};
    std::vector<double> bareList, gridLoad, openOnly, fillOnly, clearOnly, bareFaults, loadFaults;
    // Paints of the grid's cells per load.
    struct PaintCount : QObject {
        int n = 0;
        // Counts Paint events that reach the viewport; returning false lets each paint proceed as
        // usual.
        bool eventFilter(QObject*, QEvent* e) override {
            n += e->type() == QEvent::Paint;
            return false;
        }
    } paints;
    grid.view()->viewport()->installEventFilter(&paints);
    int mostPaints = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Emptied first and untimed: the heap a grid of 100,000 rows leaves behind
        // slows the client library's own fetch, which would flatter the ratio.
        QElapsedTimer t;
        t.start();
        // The time to empty the grid goes into clearOnly only, because t is started again before
        // OpenRS.
        grid.SetMaxRows(0);
        clearOnly.push_back(t.nsecsElapsed() / 1e6);
        const long f0 = MinorFaults();
        bareList.push_back(BareFetch(admin, listSql, kRows));
        const long f1 = MinorFaults();
        // From here the load's time runs through OpenRS, the fill, CloseRS, SetActiveCell, turning
        // painting back on, and the Settle.
        t.start();
        // Painting stays off while FillSpreadFromRS writes 100,000 rows, so the grid is painted
        // once SetReDraw(true) lets it, not cell by cell.
        grid.SetReDraw(false);
        core::RecordsetPtr rs;
        const int n = core::OpenRS(rs, listSql);
        const double openMs = t.nsecsElapsed() / 1e6;
        QElapsedTimer f;
        f.start();
        shell::FillSpreadFromRS(&grid, rs.get(), map);
        fillOnly.push_back(f.nsecsElapsed() / 1e6);
        // a0 to a4 are running totals on the same timer; their differences give the cost of each
        // step after the fill.
        const double a0 = t.nsecsElapsed() / 1e6;
        core::CloseRS(rs);
        const double a1 = t.nsecsElapsed() / 1e6;
        grid.SetActiveCell(1, 1);
        const double a2 = t.nsecsElapsed() / 1e6;
        grid.SetReDraw(true);
        const double a3 = t.nsecsElapsed() / 1e6;
        // The counter starts at zero just before the event loop runs, so paints.n counts this
        // load's paints; mostPaints keeps the highest count of any round.
        paints.n = 0;
        bench::Settle();  // every paint the load asks for, until the event loop is idle
        mostPaints = std::max(mostPaints, paints.n);
        const double a4 = t.nsecsElapsed() / 1e6;
        if (qEnvironmentVariableIsSet("RS_BENCH_DETAIL"))
            std::printf(
                "after fill: CloseRS %.1f, SetActiveCell %.1f, SetReDraw %.1f, repaint %.1f ms\n",
                a1 - a0, a2 - a1, a3 - a2, a4 - a3);
        gridLoad.push_back(t.nsecsElapsed() / 1e6);
        openOnly.push_back(openMs);
        bareFaults.push_back(static_cast<double>(f1 - f0));
        // Faults during the whole load, from just after the bare fetch to after the Settle.
        loadFaults.push_back(static_cast<double>(MinorFaults() - f1));
        if (qEnvironmentVariableIsSet("RS_BENCH_DETAIL"))
            std::printf("round %d: bare %.1f, OpenRS %.1f, fill %.1f, load %.1f ms (%.2f)\n", round,
                        bareList.back(), openMs, fillOnly.back(), gridLoad.back(),
                        gridLoad.back() / bareList.back());
        // n is the row count OpenRS reports, and the grid must show exactly that many rows.
        if (n != kRows || grid.MaxRows() != kRows) bench::Die(nullptr, "grid row count");
        // With RS_BENCH_DETAIL set, the bare fetch runs once more with the grid still full,
        // reporting its minor faults and its user and system CPU time, each turned into ms as
        // seconds * 1e3 plus microseconds / 1e3.
        if (qEnvironmentVariableIsSet("RS_BENCH_DETAIL")) {
            rusage u0, u1;
            getrusage(RUSAGE_SELF, &u0);
            const double again = BareFetch(admin, listSql, kRows);
            getrusage(RUSAGE_SELF, &u1);
            std::printf("bare with the grid full %.1f, faults %ld, user %.1f sys %.1f ms\n", again,
                        u1.ru_minflt - u0.ru_minflt,
                        (u1.ru_utime.tv_sec - u0.ru_utime.tv_sec) * 1e3 +
                            (u1.ru_utime.tv_usec - u0.ru_utime.tv_usec) / 1e3,
                        (u1.ru_stime.tv_sec - u0.ru_stime.tv_sec) * 1e3 +
                            (u1.ru_stime.tv_usec - u0.ru_stime.tv_usec) / 1e3);
        }
    }
    // Grid row 2 holds customer 000002 (i = 1), whose part is 1 % 2 + 1 = 2; row 100,000 holds
    // code 100000, since ORDER BY code keeps the padded codes in numeric order.
    if (grid.Value(9, 2) != 2 || grid.Text(1, kRows) != "100000")
        bench::Die(nullptr, "grid content");

    // The scratch database is dropped before the report; every figure is already gathered.
    db.Drop();

    const double b = bench::Median(bare), r = bench::Median(recordset);
    // cells / kRows gives the column count back, 19 for this table.
    std::printf("rows %d, columns %zu, cells %zu, rounds %d (median)\n", kRows, cells / kRows,
                cells, kRounds);
    std::printf("bare store_result + fetch_row: %8.1f ms\n", b);
    std::printf("OpenRS into a Recordset:       %8.1f ms\n", r);
    std::printf("  of which the copy alone:     %8.1f ms\n", bench::Median(copyOnly));
    std::printf("ratio Recordset / bare:        %8.2f   (goal <= 1.30)\n", r / b);
    std::printf(
        "cell text: %.1f bytes/cell; Recordset beyond the text: %.1f bytes/cell   (goal "
        "<= 40)\n",
        static_cast<double>(text) / cells, static_cast<double>(overhead) / cells);
    const double bl = bench::Median(bareList), gl = bench::Median(gridLoad);
    std::printf("10 columns into a painted grid (FillSpreadFromRS):\n");
    std::printf("bare store_result + fetch_row:  %8.1f ms\n", bl);
    std::printf("OpenRS + fill + paint:          %8.1f ms\n", gl);
    std::printf("  emptying the grid before:     %8.1f ms (not counted)\n",
                bench::Median(clearOnly));
    std::printf("  of which OpenRS:              %8.1f ms\n", bench::Median(openOnly));
    std::printf("  of which the fill:            %8.1f ms\n", bench::Median(fillOnly));
    std::printf("page faults: bare %.0f, grid load %.0f (median a round)\n",
                bench::Median(bareFaults), bench::Median(loadFaults));
    std::printf("ratio grid load / bare:         %8.2f   (goal <= 1.30)\n", gl / bl);
    std::printf("grid paints a load:             %8d   (goal 1)\n", mostPaints);
    // Every goal must hold, including a highest paint count of exactly 1, so every round of the
    // grid load was painted once at most and at least one round was painted.
    const bool ok = r / b <= 1.3 && static_cast<double>(overhead) / cells <= 40 && gl / bl <= 1.3 &&
                    mostPaints == 1;
    std::printf("%s\n", ok ? "GOALS MET" : "GOALS MISSED");
    // Exit code 2 means at least one goal was missed.
    return ok ? 0 : 2;
}
