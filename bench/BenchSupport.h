// What every benchmark needs around its measurement: the server address, a
// connection of the bare client library, a scratch database with the schema,
// the program's own connection, boxes that nobody clicks, and the statistics.
#pragma once

#include <mysql.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace bench {

// SALVENOR_TEST_DB_HOST, _PORT, _USER, _PASSWORD (scripts/with-testdb.sh sets
// them); arguments HOST PORT USER [PASSWORD] from argv[first] on win over them.
struct Server {
    QString host;
    unsigned port = 3306;
    QString user;
    QString password;
};
Server ServerAddress(int argc = 0, char** argv = nullptr, int first = 1);

// Windows are drawn offscreen unless QT_QPA_PLATFORM says otherwise; call
// before the QApplication is made.
void UseOffscreen();
// Message boxes go to the terminal and are answered OK; modal windows are
// hidden at once: there is nobody to click them.
void BoxesToTerminal();
void NoModalWaits();

[[noreturn]] void Die(MYSQL* c, const char* what);
// A bare client-library connection on the euckr character set (to `db` when given).
MYSQL* Connect(const Server& s, const QString& db = QString());
// Runs a statement, every result read and dropped.
void Run(MYSQL* c, const QString& sql);
// Product code i of the slip benchmarks ("P00007").
QString ProductCode(int i);
// The slip benchmarks' masters: sales customer C00001 (도매상회) and the
// products ProductCode(0) … ProductCode(last), each "상품 <i>".
void SeedSlipMasters(MYSQL* c, int last);
// Every row of a statement as texts ("" for a null).
QList<QStringList> Rows(MYSQL* c, const QString& sql);
// The first field of the first row, or "".
QString First(MYSQL* c, const QString& sql);
// The bare client library's fetch of a statement (mysql_real_query +
// mysql_store_result + every row): its rows; the time in ms into *ms.
int BareFetch(MYSQL* c, const QString& sql, double* ms);

// The scratch database of one run, `<prefix>_<process id>`: made and entered
// on a bare connection (db/schema.sql loaded when `schema`), message boxes to
// the terminal. OpenSession() gives the program its own connection to it;
// Drop() closes both and removes the database.
struct Scratch {
    Scratch(const QString& prefix, bool schema, const Server& address = ServerAddress());
    void OpenSession() const;
    void Drop();
    Server server;
    QString name;
    MYSQL* conn = nullptr;
};
// The program's own connection (core::DBInit) to `db` on the server.
void OpenSession(const Server& s, const QString& db);

// EXPLAIN of a statement: true when it names every key of `keys` (and, with
// `noFullScan`, reads no table whole). Prints the plan.
bool ExplainUses(MYSQL* c, const QString& sql, const QStringList& keys, bool noFullScan = false);

// Runs the event loop until nothing is due (posted events, expired timers and
// the paints they ask for), as a program's loop does before it waits for input.
void Settle();

// F5 sent to a window's grid (an fpSpread), timed from the key until the event
// loop is idle again, every paint included: the whole time in ms; the part
// before the first paint into *filledMs, the grid's viewport paints into *paints.
double TimedF5(QWidget* grid, double* filledMs, int* paints);

// The plain Qt peer of a report window: a QTableView over a QStandardItemModel,
// filled with the rows of a statement fetched by the bare client library and
// shown at the size of the window's grid.
class PlainPeer {
  public:
    explicit PlainPeer(QWidget* sizeLike);
    ~PlainPeer();
    // The fetch, the fill and every paint until the event loop is idle, in ms.
    double Query(MYSQL* c, const QString& sql, int* paints);

  private:
    struct Parts;
    Parts* d;
};

// A window's F5 against the bare fetch of its statements, round by round:
// one round to warm the server's caches, then `rounds` timed ones. In each
// the two run in turn, the bare fetch first in every other round so that
// neither always finds the other's caches, and the events of the round before
// are settled first, outside the timing, as an idle event loop would.
// `bare` runs the bare fetch and gives its ms; `after`, when given, runs
// untimed after each window's F5 and gives a ms of its own (a split).
struct F5Rounds {
    std::vector<double> window, filled, bare, extra, peer;
    std::vector<int> paints, peerPaints;
    // Medians of the rounds: the window's time, its paint, the bare time and
    // the ratio of window to bare within each round.
    double WindowMs() const;
    double PaintMs() const;
    double BareMs() const;
    double Ratio() const;
    // The plain Qt peer's time and the window's over it, paired within rounds.
    double PeerMs() const;
    double PeerRatio() const;
    // The most viewport paints one F5 took.
    int MostPaints() const;
};
// `peer`, when given, is timed in every round too, next to the window's F5 (on
// the other side of it from the bare fetch); it gives its ms and its paints.
F5Rounds TimeF5Rounds(QWidget* grid, int rounds, const std::function<double()>& bare,
                      const std::function<double()>& after = {},
                      const std::function<double(int*)>& peer = {});

double Median(std::vector<double> v);
// The p-quantile (0..1), nearest rank.
double Percentile(std::vector<double> v, double p);
// The best of the rounds: other work on the machine only ever adds time.
double Best(const std::vector<double>& v);

}  // namespace bench
