/*
 * Supplies the scaffolding every benchmark shares: the server address, bare client-library
 * connections that send statements as CP949 bytes, scratch databases, query helpers, timing of a
 * grid's F5 refresh against a plain Qt table, and median-based statistics. Every failure goes
 * through Die, which ends the process with status 1, so no helper returns an error. Settle drains
 * the event loop before and after timed steps, so paints queued by earlier work are not charged to
 * the next measurement. TimeF5Rounds combines the caller's bare and peer callbacks with TimedF5
 * into per-round vectors that the F5Rounds accessors reduce to medians.
 */
#include "BenchSupport.h"

#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/cuMySQL.h"
#include "core/muMySQL_Func.h"
#include "platform/Cp949.h"
#include "platform/Seams.h"
#include "platform/grid/fpSpread.h"

namespace bench {

Server ServerAddress(int argc, char** argv, int first) {
    // Argument i comes from argv[first + i] when the command line reaches that far, else from the
    // environment variable, else the default: with first = 1 and argv = {prog, "db1"}, host is
    // "db1" and the rest come from the environment.
    auto arg = [&](int i, const char* env, const char* def) {
        return argc > first + i ? QString::fromLocal8Bit(argv[first + i])
                                : qEnvironmentVariable(env, def);
    };
    Server s;
    s.host = arg(0, "SALVENOR_TEST_DB_HOST", "127.0.0.1");
    // toUInt yields 0 when the text is not a number.
    s.port = arg(1, "SALVENOR_TEST_DB_PORT", "3306").toUInt();
    s.user = arg(2, "SALVENOR_TEST_DB_USER", "root");
    s.password = arg(3, "SALVENOR_TEST_DB_PASSWORD", "");
    return s;
}

void UseOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

void BoxesToTerminal() {
    // Replaces the message-box hook for the whole process: the text goes to stderr and every box
    // gets the fixed answer 1, whatever its buttons.
    platform::CurrentSeams().msgBox = [](const QString& text, int, const QString&) {
        std::fprintf(stderr, "box: %s\n", text.toLocal8Bit().constData());
        return 1;
    };
}

void NoModalWaits() {
    // Modal windows are hidden instead of being run, so a benchmark never waits for input.
    platform::CurrentSeams().runModal = [](QWidget* w) { w->hide(); };
}

void Die(MYSQL* c, const char* what) {
    // c may be null before any connection exists, which prints an empty message after the label.
    std::fprintf(stderr, "%s: %s\n", what, c ? mysql_error(c) : "");
    std::exit(1);
}

MYSQL* Connect(const Server& s, const QString& db) {
    MYSQL* c = mysql_init(nullptr);
    // Set before connecting so the session uses euckr from the start.
    mysql_options(c, MYSQL_SET_CHARSET_NAME, "euckr");
    // Kept in a named array so the pointer passed to mysql_real_connect stays valid; an empty db
    // connects without a default database.
    const QByteArray database = db.toUtf8();
    if (!mysql_real_connect(c, s.host.toUtf8(), s.user.toUtf8(), s.password.toUtf8(),
                            db.isEmpty() ? nullptr : database.constData(), s.port, nullptr, 0))
        Die(c, "connect");
    return c;
}

void Run(MYSQL* c, const QString& sql) {
    const QByteArray b = platform::ToCp949(sql);
    if (mysql_real_query(c, b.constData(), static_cast<unsigned long>(b.size())) != 0)
        Die(c, "statement failed");
    // Every result set is read and freed, those of later statements in a batch included, because
    // the connection takes no new query until all are consumed; mysql_next_result returns 0 while
    // another result follows.
    do {
        if (MYSQL_RES* r = mysql_store_result(c)) mysql_free_result(r);
    } while (mysql_next_result(c) == 0);
}

// Zero-padded to at least five digits: 7 gives P00007, 123456 gives P123456.
QString ProductCode(int i) { return QString("P%1").arg(i, 5, 10, QChar('0')); }

void SeedSlipMasters(MYSQL* c, int last) {
    // One customer row, then a single multi-row INSERT of last + 1 products, so last = 99 yields
    // P00000 through P00099.
    Run(c, QString::fromUtf8("INSERT INTO customer (code, compname, compalias, part, "
                             "pricetype) VALUES ('C00001','도매상회','도매',1,0)"));
    QStringList rows;
    // The first arg call fills %1 and %2 (code and name text), the second fills %3 with i.
    for (int i = 0; i <= last; ++i)
        rows << QString("('%1','%2 %3',12,1000,100,1200,120)")
                    .arg(ProductCode(i), QString::fromUtf8("상품"))
                    .arg(i);
    Run(c,
        "INSERT INTO products (code, name, packqnt, buyprice_bx1, buyprice_ea1, "
        "saleprice_bx1, saleprice_ea1) VALUES " +
            rows.join(','));
}

QList<QStringList> Rows(MYSQL* c, const QString& sql) {
    const QByteArray b = platform::ToCp949(sql);
    if (mysql_real_query(c, b.constData(), static_cast<unsigned long>(b.size())) != 0)
        Die(c, "query failed");
    MYSQL_RES* res = mysql_store_result(c);
    QList<QStringList> out;
    // A statement without a result set yields an empty list instead of dying.
    if (!res) return out;
    // The result is copied into a recordset before it is freed; cells are then read from the
    // recordset by row and field index.
    const core::RecordsetPtr rs = core::RecordsetFromResult(res);
    mysql_free_result(res);
    for (int r = 0; r < rs->TotalRows(); ++r) {
        QStringList& line = out.emplace_back();
        for (int f = 0; f < rs->FieldCount(); ++f) line << rs->Cell(r, f);
    }
    return out;
}

QString First(MYSQL* c, const QString& sql) {
    const QList<QStringList> rows = Rows(c, sql);
    // Empty text both for no rows and for a first row without fields.
    return rows.isEmpty() || rows[0].isEmpty() ? QString() : rows[0][0];
}

int BareFetch(MYSQL* c, const QString& sql, double* ms) {
    // Started before encoding, so the CP949 conversion is part of the bare time.
    QElapsedTimer t;
    t.start();
    const QByteArray b = platform::ToCp949(sql);
    if (mysql_real_query(c, b.constData(), static_cast<unsigned long>(b.size())) != 0)
        Die(c, "bare query");
    MYSQL_RES* res = mysql_store_result(c);
    if (!res) Die(c, "bare query result");  // the server failed on the way
    int rows = 0;
    while (MYSQL_ROW row = mysql_fetch_row(res)) rows += row[0] != nullptr;
    mysql_free_result(res);
    *ms = t.nsecsElapsed() / 1e6;
    return rows;
}

Scratch::Scratch(const QString& prefix, bool schema, const Server& address)
    : server(address), name(QString("%1_%2").arg(prefix).arg(getpid())) {
    // Redirected before any program code can raise a box.
    BoxesToTerminal();
    conn = Connect(server);
    Run(conn, "CREATE DATABASE " + name + " DEFAULT CHARACTER SET euckr");
    Run(conn, "USE " + name);
    if (!schema) return;
    QFile f(QStringLiteral(SALVENOR_SOURCE_DIR "/db/schema.sql"));
    if (!f.open(QIODevice::ReadOnly)) Die(nullptr, "db/schema.sql");
    // Multi-statement mode is on only while the schema file runs as one batch, and switched off
    // again for the rest of the run.
    mysql_set_server_option(conn, MYSQL_OPTION_MULTI_STATEMENTS_ON);
    Run(conn, QString::fromUtf8(f.readAll()));
    mysql_set_server_option(conn, MYSQL_OPTION_MULTI_STATEMENTS_OFF);
}

void Scratch::OpenSession() const { bench::OpenSession(server, name); }

void Scratch::Drop() {
    // The program's connection is closed first, before the bare connection drops the database it
    // may be using.
    core::DBClose();
    Run(conn, "DROP DATABASE " + name);
    mysql_close(conn);
    conn = nullptr;
}

void OpenSession(const Server& s, const QString& db) {
    // The port reaches the program's connection only through MYSQL_TCP_PORT, since DBInit is
    // passed just host, user, password and database.
    qputenv("MYSQL_TCP_PORT", QByteArray::number(s.port));
    if (!core::DBInit(s.host, s.user, s.password, db)) Die(nullptr, "DBInit");
}

bool ExplainUses(MYSQL* c, const QString& sql, const QStringList& keys, bool noFullScan) {
    QString used;
    bool fullScan = false;
    // Each plan row adds its field 5 (NULL when empty) and its field 3 in parentheses to one
    // string; a field 3 of ALL on any row marks a full scan.
    for (const QStringList& r : Rows(c, "EXPLAIN " + sql)) {
        used +=
            (r.value(5).isEmpty() ? QStringLiteral("NULL") : r.value(5)) + " (" + r.value(3) + ") ";
        fullScan = fullScan || r.value(3) == "ALL";
    }
    bool ok = !(noFullScan && fullScan);
    // Keys are matched as substrings of the collected text; with no keys only the full-scan test
    // decides.
    for (const QString& k : keys) ok = ok && used.contains(k);
    std::printf("EXPLAIN %s\n  -> %s %s\n", sql.left(160).toUtf8().constData(),
                used.toUtf8().constData(), ok ? "OK" : "MISSING INDEX");
    return ok;
}

void Settle() {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    // processEvents returns true while it handled something, so looping until false leaves nothing
    // pending.
    while (d->processEvents(QEventLoop::AllEvents)) {
    }
}

namespace {
// Paint events of one widget; the time of the first.
class PaintWatch : public QObject {
  public:
    // Keeps a reference to the timer, which must outlive the watch; the filter is removed when the
    // watch is destroyed.
    PaintWatch(QWidget* w, const QElapsedTimer& t) : w_(w), t_(t) { w->installEventFilter(this); }
    ~PaintWatch() override { w_->removeEventFilter(this); }
    int n = 0;
    double firstMs = -1;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // Every paint is counted, only the first is timed; firstMs stays -1 when no paint arrives.
        if (e->type() == QEvent::Paint && n++ == 0) firstMs = t_.nsecsElapsed() / 1e6;
        return false;
    }

  private:
    QWidget* w_;
    const QElapsedTimer& t_;
};
}  // namespace

double TimedF5(QWidget* grid, double* filledMs, int* paints) {
    auto* sp = qobject_cast<platform::fpSpread*>(grid);
    if (!sp) Die(nullptr, "TimedF5 needs a grid");
    QElapsedTimer t;
    // The timer is declared before the watch, so it outlives the watch's reference to it.
    PaintWatch watch(sp->view()->viewport(), t);
    t.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
    // Both events are delivered synchronously; Settle then runs the work and paints they posted,
    // inside the timing.
    QApplication::sendEvent(grid, &press);
    QApplication::sendEvent(grid, &release);
    Settle();
    const double ms = t.nsecsElapsed() / 1e6;
    *filledMs = watch.firstMs >= 0 ? watch.firstMs : ms;
    *paints = watch.n;
    return ms;
}

struct PlainPeer::Parts {
    QTableView view;
    QStandardItemModel model;
};

PlainPeer::PlainPeer(QWidget* sizeLike) : d(new Parts) {
    d->view.setModel(&d->model);
    d->view.resize(sizeLike->size());
    d->view.show();
    // Showing and settling here keeps the view's first paint out of a later Query.
    Settle();
}

PlainPeer::~PlainPeer() { delete d; }

double PlainPeer::Query(MYSQL* c, const QString& sql, int* paints) {
    QElapsedTimer t;
    PaintWatch watch(d->view.viewport(), t);
    t.start();
    const QByteArray b = platform::ToCp949(sql);
    if (mysql_real_query(c, b.constData(), static_cast<unsigned long>(b.size())) != 0)
        Die(c, "peer query");
    MYSQL_RES* res = mysql_store_result(c);
    if (!res) Die(c, "peer query result");
    const int cols = static_cast<int>(mysql_num_fields(res));
    // Clearing rows first drops the previous query's items; the model is sized once, not grown row
    // by row.
    d->model.setRowCount(0);
    d->model.setColumnCount(cols);
    d->model.setRowCount(static_cast<int>(mysql_num_rows(res)));
    int r = 0;
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        // Lengths let decoding work without relying on a terminating zero byte; null fields become
        // empty text.
        const unsigned long* len = mysql_fetch_lengths(res);
        for (int i = 0; i < cols; ++i)
            d->model.setItem(
                r, i, new QStandardItem(row[i] ? platform::FromCp949(row[i], len[i]) : QString()));
        ++r;
    }
    mysql_free_result(res);
    Settle();
    *paints = watch.n;
    return t.nsecsElapsed() / 1e6;
}

F5Rounds TimeF5Rounds(QWidget* grid, int rounds, const std::function<double()>& bare,
                      const std::function<double()>& after,
                      const std::function<double(int*)>& peer) {
    F5Rounds out;
    // rounds + 1 passes: pass 0 warms up and is skipped by the continue below, so rounds = 9
    // records nine entries per vector.
    for (int round = 0; round <= rounds; ++round) {
        Settle();
        double b = 0, filled = 0, w = 0, pr = 0;
        int paints = 0, peerPaints = 0;
        // Even passes run bare before the F5 and the peer after it, odd passes the reverse, so
        // bare and peer always sit on opposite sides of the window.
        if (round % 2 == 0) b = bare();
        if (round % 2 == 1 && peer) pr = peer(&peerPaints);
        w = TimedF5(grid, &filled, &paints);
        if (round % 2 == 1) b = bare();
        if (round % 2 == 0 && peer) pr = peer(&peerPaints);
        // after runs on every pass, the discarded warm-up included.
        const double x = after ? after() : 0;
        if (round == 0) continue;
        out.window.push_back(w);
        out.filled.push_back(filled);
        out.bare.push_back(b);
        out.extra.push_back(x);
        out.peer.push_back(pr);
        out.paints.push_back(paints);
        out.peerPaints.push_back(peerPaints);
    }
    return out;
}

double F5Rounds::PeerMs() const { return Median(peer); }
double F5Rounds::PeerRatio() const {
    std::vector<double> r;
    // Ratios are formed within each round before taking the median, not as a ratio of medians.
    for (size_t i = 0; i < window.size(); ++i) r.push_back(window[i] / peer[i]);
    return Median(r);
}
int F5Rounds::MostPaints() const { return *std::max_element(paints.begin(), paints.end()); }

double F5Rounds::WindowMs() const { return Median(window); }
double F5Rounds::BareMs() const { return Median(bare); }
double F5Rounds::PaintMs() const {
    std::vector<double> p;
    // Time after the first viewport paint: window 40 ms with filled 25 ms contributes 15 ms.
    for (size_t i = 0; i < window.size(); ++i) p.push_back(window[i] - filled[i]);
    return Median(p);
}
double F5Rounds::Ratio() const {
    std::vector<double> r;
    for (size_t i = 0; i < window.size(); ++i) r.push_back(window[i] / bare[i]);
    return Median(r);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // Element size/2 of the sorted copy: the middle for an odd count, the upper middle for an even
    // one, so {1,2,3,4} gives 3.
    return v[v.size() / 2];
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    // Index p*(n-1) rounded half up, clamped to the last: n = 9 and p = 0.9 give 7.2, hence index
    // 7.
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

double Best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace bench
