#include "core/cuMySQL.h"

#include <mysql.h>
#include <poll.h>

#include <QRandomGenerator>
#include <QThread>
#include <cstring>
#include <utility>

#include "core/InstallSettings.h"
#include "core/Session.h"
#include "core/muString.h"
#include "platform/Cp949.h"
#include "platform/Seams.h"
#include "platform/TextEntry.h"

namespace core {
namespace {

// Error numbers of the client library that the lost-connection rule reacts to.
const int kServerLost = 2013;
const int kServerGone = 2006;
const int kCannotConnect = 2003;
const int kCannotInitialize = 512;  // no connection record
const int kNoLocalConnect = 2002;
// The server's number for a text its character set cannot hold.
const int kIncorrectString = 1366;

// Text from the library: none gives "", else the code page 949 bytes up to the
// first zero byte, converted, without blanks at either end.
QString Text(const char* s) {
    if (!s) return QString();
    size_t n = strlen(s);
    while (n && *s == ' ') ++s, --n;
    while (n && s[n - 1] == ' ') --n;
    return platform::FromCp949(s, n);
}

// The bytes handed to the library; an empty text passes no text at all.
struct Bytes {
    QByteArray b;
    explicit Bytes(const QString& s) : b(platform::ToCp949(s)) {}
    const char* orNull() const { return b.isEmpty() ? nullptr : b.constData(); }
};

// The client library's 64-bit counts are read as their low 32 bits, signed, so
// "all bits set" (a failure) reads -1.
int Low32(unsigned long long v) { return static_cast<int>(static_cast<uint32_t>(v)); }

// Port 3306 stands for the installation's port: $MYSQL_TCP_PORT, else the
// installation setting DBPort, else 3306 itself.
unsigned EffectivePort(int port) {
    if (port == 3306 || port == 0) return static_cast<unsigned>(DBPort());
    return static_cast<unsigned>(port);
}

HeldDbBoxes* gHeldBoxes = nullptr;

void SysBox(const QString& text, int number = 0, const QString& description = QString(),
            const QString& sentence = QString()) {
    if (HeldDbBoxes::Hold({number, description, sentence, text})) return;
    platform::SysMsgBox(text, platform::vbOKOnly, gSession().gAppName);
}

// Flags of a server's SQL mode under which the program's statements would be read
// otherwise than they are written, or would store or load other values. Every
// session drops them from the server's mode; whatever else that mode holds stays
// (strictness, date checks, GROUP BY and table-definition rules only refuse a
// statement or touch statements the program never sends).
const char* const kForeignModes[] = {
    // How the text of a statement reads: SQLEsc doubles backslashes and the search
    // patterns escape % and _ with one; texts are quoted with ', never "; || is OR;
    // a function name followed by a space stays a name; NOT binds as usual; an
    // UPDATE's SET reads the values assigned before it; a column's name means the
    // column, not an alias of the select list; REAL is DOUBLE.
    "NO_BACKSLASH_ESCAPES", "ANSI_QUOTES", "PIPES_AS_CONCAT", "IGNORE_SPACE", "HIGH_NOT_PRECEDENCE",
    "SIMULTANEOUS_ASSIGNMENT", "EXTENDED_ALIASES", "REAL_AS_FLOAT",
    // What is stored and loaded: '' stays a text, a CHAR value comes back without
    // the blanks that fill its column.
    "EMPTY_STRING_IS_NULL", "PAD_CHAR_TO_FULL_LENGTH",
    // The modes named after other database systems, which the server expands into
    // flags above and keeps as flags of their own: on MariaDB, ORACLE and MSSQL
    // switch the grammar itself and MAXDB reads TIMESTAMP as DATETIME.
    "ANSI", "DB2", "MAXDB", "MSSQL", "ORACLE", "POSTGRESQL", "MYSQL323", "MYSQL40"};

// The statement every connection runs first: the session's mode becomes the
// server's without the flags above, with strict mode added. A text too long for
// its column or a value the column cannot hold is then refused with an error,
// never stored cut or changed with only a warning; STRICT_ALL_TABLES holds it for
// a table of any engine (the schema's are InnoDB, where STRICT_TRANS_TABLES alone
// would do). One statement, read under the server's own mode: single quotes,
// no backslash, no || and no empty text in it. The mode as the server lists it
// (a name such as ANSI expanded into its flags, and kept) is cut flag by flag
// between commas.
const QByteArray& SessionModeStatement() {
    static const QByteArray sql = [] {
        QByteArray list = "CONCAT(',', @@SESSION.sql_mode, ',')";
        for (const char* flag : kForeignModes)
            list = "REPLACE(" + list + ", '," + flag + ",', ',')";
        return "SET SESSION sql_mode = TRIM(LEADING ',' FROM CONCAT(" + list +
               ", 'STRICT_TRANS_TABLES,STRICT_ALL_TABLES'))";
    }();
    return sql;
}

// The statement every connection runs after the mode: REPEATABLE READ, whatever
// level the server gives new sessions. The whole-slip delete's locking read of a
// slip's lines (SELECT ... FOR UPDATE) then locks those lines and the gap after
// them, where another workstation's new line would go, so the slip cannot lose a
// line added meanwhile; the header reads (its own FOR UPDATE, the header a line's
// INSERT ... SELECT or UPDATE subquery looks at) lock the header's row, which is
// a record lock at any level. Under READ COMMITTED, which a server may be set
// to, the locking read takes no gap locks, and the reads inside an INSERT ...
// SELECT or an UPDATE's subquery take no locks at all. This form is read by
// MariaDB and MySQL alike (MySQL 8 has no tx_isolation).
const char* const kIsolationStatement = "SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ";

// The statement every connection runs after the level: the other settings of a
// session under which the program's statements would write or read otherwise
// than they mean without a word, whatever a server gives new sessions (its
// global defaults, or an init_connect, which it runs for a login without global
// privileges after the handshake and before this).
// - autocommit on: a write told done is committed. Off, every statement runs in
//   a transaction nobody commits: no other workstation sees the write, its rows
//   stay locked, and the server rolls it all back when the connection closes.
// - completion_type 0 (NO_CHAIN): the whole-slip delete's COMMIT and ROLLBACK
//   end its transaction. CHAIN would begin a new one at once, and every later
//   write of the connection would be left uncommitted in it, as above.
// - no row limit: sql_select_limit cuts every SELECT's result (a slip's lines,
//   a list, a report) and nothing says so. The explicit maximum is given, since
//   "= DEFAULT" takes the server's global value.
// - euckr, the character set the handshake asked for (MYSQL_SET_CHARSET_NAME),
//   again: an init_connect may have set another ("SET NAMES utf8mb4" is a
//   common recipe), and the server would then read the statements' code page
//   949 bytes in that set (a Korean text refused with error 1366) and send the
//   results in it (shown garbled).
// The program's statements use no GROUP_CONCAT and divide nothing, so the
// variables that would cut or round those (group_concat_max_len,
// div_precision_increment) stay as the server has them. MariaDB and MySQL 8
// read this form alike.
// On tables whose text columns are latin1 holding the code page's bytes (as a
// program that set no character set stored them), the set is latin1 instead,
// so that the server converts nothing and stores and sends those bytes as
// they are (kBytesSessionSettingsStatement).
const char* const kSessionSettingsStatement =
    "SET NAMES euckr, SESSION autocommit = 1, SESSION completion_type = 0, "
    "SESSION sql_select_limit = 18446744073709551615";
const char* const kBytesSessionSettingsStatement =
    "SET NAMES latin1, SESSION autocommit = 1, SESSION completion_type = 0, "
    "SESSION sql_select_limit = 18446744073709551615";

// A host that the client library reaches over TCP rather than the local socket.
bool IsTcpHost(const QString& host, const QString& socket) {
    return !host.isEmpty() && host.compare("localhost", Qt::CaseInsensitive) != 0 &&
           socket.isEmpty();
}

// What the user is told after a write whose reply was lost: it may have been applied.
QString MaybeAppliedText() {
    return U(
        "서버와의 연결이 끊어져 처리 결과를 알 수 없습니다. 이 작업은 이미 반영되었을 수도 "
        "있으니, 확인한 다음 필요하면 다시 하세요.");
}

// What the user is told when an open transaction went with the connection.
QString TransactionLostText() {
    return U("서버와의 연결이 끊어져 진행 중이던 작업이 취소되었습니다. 처음부터 다시 하세요.");
}

// A statement holding characters the connection's code page lacks is never sent:
// the library would send "?" in their place and store or compare that instead.
QString UnsentText(const QStringList& lacked) {
    return platform::NamedCharsTopic(lacked) +
           U(" 데이터베이스에 저장할 수 없는 문자(한글 완성형 코드(CP949)에 없는 "
             "문자)이므로 이 작업은 실행되지 않았습니다.");
}

void RefuseUnencodable(const QString& text, const char* source) {
    const QStringList lacked = platform::Cp949Lacks(text);
    if (!lacked.isEmpty())
        throw MySqlError(kIncorrectString, UnsentText(lacked), QString::fromLatin1(source));
}

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Whether `word` (upper case) stands in `text` (upper case) as a word of its own.
bool HasWord(const QString& text, const QString& word) {
    for (qsizetype i = text.indexOf(word); i >= 0; i = text.indexOf(word, i + 1)) {
        const bool before = i > 0 && IsWordChar(text[i - 1]);
        const qsizetype end = i + word.size();
        const bool after = end < text.size() && IsWordChar(text[end]);
        if (!before && !after) return true;
    }
    return false;
}

}  // namespace

RecordsetPtr RecordsetFromResult(MYSQL_RES* res) {
    auto rs = std::make_unique<Recordset>();
    const unsigned n = mysql_num_fields(res);
    MYSQL_FIELD* fields = mysql_fetch_fields(res);
    QStringList plain, tables, names;
    for (unsigned i = 0; i < n; ++i) {
        plain << Text(fields[i].name);
        tables << Text(fields[i].table);
        names << plain[i];
        // A repeated name: earlier columns that still bear that plain name, and this
        // one, are named by their table (or alias). A third one keeps its plain name.
        bool repeated = false;
        for (unsigned j = 0; j < i; ++j) {
            if (names[j].compare(plain[i], Qt::CaseInsensitive) != 0) continue;
            repeated = true;
            if (names[j] == plain[j]) names[j] = tables[j] + "." + plain[j];
        }
        if (repeated) names[i] = tables[i] + "." + plain[i];
    }
    for (unsigned i = 0; i < n; ++i) rs->AppendField(names[i], static_cast<int>(fields[i].length));

    // A stored result gives its rows from memory; a streamed one as they arrive, so the
    // copy runs while the server is still sending (the caller checks for a broken stream).
    while (MYSQL_ROW row = mysql_fetch_row(res)) rs->AppendRow(row, mysql_fetch_lengths(res), n);
    rs->FinishBuild();
    return rs;
}

cuMySQL::cuMySQL() {
    mysql_ = mysql_init(nullptr);
    if (!mysql_)
        throw MySqlError(kCannotInitialize, "Cannot Initialize a mysql record::Fatal",
                         "cuMySQL::Initialize");
}

cuMySQL::~cuMySQL() {
    if (mysql_) mysql_close(mysql_);
}

void cuMySQL::FreshRecord() {
    if (mysql_) mysql_close(mysql_);
    mysql_ = mysql_init(nullptr);
    used_ = false;
    if (!mysql_)
        throw MySqlError(kCannotInitialize, "Cannot Initialize a mysql record::Fatal",
                         "cuMySQL::Initialize");
}

void cuMySQL::Raise(const QString& source) {
    throw MySqlError(static_cast<int>(mysql_errno(mysql_)), Text(mysql_error(mysql_)), source);
}

bool cuMySQL::real_connect(const QString& host, const QString& user, const QString& passwd,
                           const QString& db, int port, const QString& unix_socket, int clientflag,
                           bool NoErrMsg) {
    if (!host.isEmpty()) host_ = host;
    if (!user.isEmpty()) user_ = user;
    if (!passwd.isEmpty()) password_ = passwd;
    if (!db.isEmpty()) db_ = db;
    if (!unix_socket.isEmpty()) unixSocket_ = unix_socket;
    if (port != 3306) port_ = port;
    if (clientflag != 0) clientFlags_ = clientflag;
    NoErrMsg_ = NoErrMsg;

    // A record that was connected, or failed to connect, is not reused.
    if (used_) FreshRecord();
    used_ = true;
    // Text travels as code page 949, converted by the server from and to euckr,
    // or taken as it is (ExchangeBytes); the lost-connection rule in query() is
    // the only reconnect, so the library's own automatic reconnect stays off.
    mysql_options(mysql_, MYSQL_SET_CHARSET_NAME, bytes_ ? "latin1" : "euckr");
    my_bool off = 0;
    mysql_options(mysql_, MYSQL_OPT_RECONNECT, &off);
    // A frozen server or a dead link must not hold the program: a timeout ends the
    // call as a lost connection (2013), which the rule in query() handles.
    const unsigned connectTimeout = static_cast<unsigned>(DBConnectTimeout());
    const unsigned readTimeout = static_cast<unsigned>(DBReadTimeout());
    const unsigned writeTimeout = static_cast<unsigned>(DBWriteTimeout());
    mysql_options(mysql_, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    mysql_options(mysql_, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
    mysql_options(mysql_, MYSQL_OPT_WRITE_TIMEOUT, &writeTimeout);
    // Read with the timeouts, once per connection: a write must not read the
    // settings file each time it asks whether to ping first.
    pingAfterIdleMs_ = 1000LL * DBPingAfterIdle();
    // Every connection, a reconnect too, reads the statements as they are written,
    // runs in strict mode, locks what its conditions read, commits each write, reads
    // whole results and exchanges euckr, whatever the server's own mode, level and
    // session defaults. Each MYSQL_INIT_COMMAND is added to the record's list, run in
    // order at connect, after the server's init_connect; one that fails fails the
    // connect.
    mysql_options(mysql_, MYSQL_INIT_COMMAND, SessionModeStatement().constData());
    mysql_options(mysql_, MYSQL_INIT_COMMAND, kIsolationStatement);
    mysql_options(mysql_, MYSQL_INIT_COMMAND,
                  bytes_ ? kBytesSessionSettingsStatement : kSessionSettingsStatement);

    const unsigned tcpPort = EffectivePort(port);
    const Bytes h(host_), u(user_), p(password_), d(db_), s(unixSocket_);
    if (mysql_real_connect(mysql_, h.orNull(), u.orNull(), p.orNull(), d.orNull(), tcpPort,
                           s.orNull(), static_cast<unsigned long>(clientFlags_))) {
        NoteConnection();
        return true;
    }

    const int number = static_cast<int>(mysql_errno(mysql_));
    const bool tcp = IsTcpHost(host_, unixSocket_);
    QString msg = U("데이터베이스 서버에 접속할 수 없습니다.");
    // A refused TCP connection (2002 over TCP) is as much a network matter as an
    // unreachable host (2003): both get the hint.
    if (number == kCannotConnect || (number == kNoLocalConnect && tcp))
        msg +=
            U("\r\n\r\n인터넷이 연결되어 있는지 확인 해 주세요.\r\n\r\n"
              "인터넷이 연결되어 있다면 방화벽이나 각종 스파이웨어 차단 프로그램이 가동중인지 "
              "확인해 주세요.\r\n관련 프로그램이 데이터베이스 접속을 방해하는 경우 일 수도 "
              "있습니다.");
    // The box names the address tried, so a wrong host or port can be seen.
    const QString tried = tcp ? host_ + ":" + QString::number(tcpPort)
                              : (host_.isEmpty() ? QStringLiteral("localhost") : host_);
    const QString description = Text(mysql_error(mysql_)) + " [" + tried + "]" + "\r\n\r\n" + msg;
    lastErrNo_ = number;
    lastErrDesc_ = description;
    if (!NoErrMsg_)
        SysBox(QString("Error %1 %2").arg(number).arg(description), number, description);
    return false;
}

int cuMySQL::affected_rows() { return affected_; }

void cuMySQL::ExchangeBytes(bool on) {
    if (bytes_ == on) return;
    bytes_ = on;
    // The library's own set changes with the session's, so that its escaping
    // reads the statements' bytes as the server does. A connection that cannot
    // take it now is taken for lost: the next statement connects anew, in it.
    if (used_ && !lost_ && mysql_set_character_set(mysql_, on ? "latin1" : "euckr") != 0)
        lost_ = true;
}

void cuMySQL::create_db(const QString& db) {
    // The library has no call of its own for this; the statement does the same.
    const QByteArray sql = "CREATE DATABASE `" + platform::ToCp949(db).replace('`', "``") + "`";
    if (mysql_real_query(mysql_, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) {
        affected_ = -1;
        Raise("cuMySQL::create_db");
    }
    affected_ = Low32(mysql_affected_rows(mysql_));
}

void cuMySQL::debug_push(const QString& DBUG_PUSH) {
    const QByteArray b = platform::ToCp949(DBUG_PUSH);
    mysql_debug(b.constData());
}

void cuMySQL::dump_debug_info() {
    if (mysql_dump_debug_info(mysql_) != 0) Raise("cuMySQL::dump_debug_info");
}

// The library's result is released once copied, every row read, so a copied
// result is always at its end and there is no read position left to move. Nothing
// in the program calls eof and data_seek; they stay so that the class offers the
// whole member list of the connection interface.
bool cuMySQL::eof() { return true; }
int cuMySQL::num_fields() { return curFields_; }
int cuMySQL::num_rows() { return curRows_; }
void cuMySQL::data_seek(int) {}

int cuMySQL::err_no() { return static_cast<int>(mysql_errno(mysql_)); }
QString cuMySQL::err_description() { return Text(mysql_error(mysql_)); }

QString cuMySQL::escape_string(QString to_, const QString& from_, int from_length) {
    RefuseUnencodable(from_.left(from_length), "cuMySQL::escape_string");
    const QByteArray from = platform::ToCp949(from_.left(from_length));
    QByteArray out(from.size() * 2 + 1, '\0');
    const unsigned long n = mysql_real_escape_string(mysql_, out.data(), from.constData(),
                                                     static_cast<unsigned long>(from.size()));
    out.truncate(static_cast<qsizetype>(n));
    to_ = platform::FromCp949(out);
    return to_;
}

// Nothing to release (see eof); DBClose calls it before closing a slot, as every
// user of a connection is meant to.
void cuMySQL::free_result() {}

QString cuMySQL::get_client_info() {
    const char* s = mysql_get_client_info();
    if (!s) Raise("cuMySQL::get_client_info");
    return Text(s);
}

QString cuMySQL::get_host_info() {
    const char* s = mysql_get_host_info(mysql_);
    if (!s) Raise("cuMySQL::get_host_info");
    return Text(s);
}

QString cuMySQL::get_proto_info() {
    const unsigned v = mysql_get_proto_info(mysql_);
    if (v == 0) Raise("cuMySQL::get_proto_info");
    return QString::number(v);
}

QVariant cuMySQL::get_server_info() {
    const char* s = mysql_get_server_info(mysql_);
    if (!s) Raise("cuMySQL::get_server_info");
    return Text(s);
}

QString cuMySQL::info() {
    const char* s = mysql_info(mysql_);
    if (!s) Raise("cuMySQL::info");
    return Text(s);
}

int cuMySQL::insert_id() { return Low32(mysql_insert_id(mysql_)); }

void cuMySQL::Kill(int PID) { mysql_kill(mysql_, static_cast<unsigned long>(PID)); }

// A list that cannot be read gives none and shows nothing, as the list members
// promise; its failure is kept (LastFailed, LastErrNo) for the caller to name it.
RecordsetPtr cuMySQL::ListResult(MYSQL_RES* res) {
    lastFailed_ = false;
    lastErrNo_ = 0;
    lastErrDesc_.clear();
    auto keep = [this](int number, const QString& description) {
        lastFailed_ = true;
        affected_ = -1;
        lastErrNo_ = number;
        lastErrDesc_ = description;
        return nullptr;
    };
    if (!res) return keep(static_cast<int>(mysql_errno(mysql_)), Text(mysql_error(mysql_)));
    try {
        return TakeResult(res);
    } catch (const AppError& e) {
        return keep(e.number(), e.description());
    }
}

RecordsetPtr cuMySQL::TakeResult(MYSQL_RES* res, bool streamed) {
    curFields_ = static_cast<int>(mysql_num_fields(res));
    struct Free {
        MYSQL_RES* r;
        ~Free() { mysql_free_result(r); }
    } guard{res};
    RecordsetPtr rs = RecordsetFromResult(res);
    if (streamed) {
        // The stream ends early when the connection breaks or the server fails the
        // statement half-way: no partial result.
        if (mysql_errno(mysql_) != 0) Raise("cuMySQL::query");
    }
    curRows_ = Low32(mysql_num_rows(res));
    // A streamed result leaves the library's counter unset; a read counts its rows
    // whichever way it was fetched.
    affected_ = curRows_;
    return rs;
}

RecordsetPtr cuMySQL::list_dbs(const QString& wild) {
    const Bytes w(wild);
    return ListResult(mysql_list_dbs(mysql_, w.orNull()));
}

RecordsetPtr cuMySQL::list_fields(const QString& table, const QString& wild) {
    const Bytes t(table), w(wild);
    return ListResult(mysql_list_fields(mysql_, t.b.constData(), w.orNull()));
}

RecordsetPtr cuMySQL::list_processes() { return ListResult(mysql_list_processes(mysql_)); }

RecordsetPtr cuMySQL::list_tables(const QString& wild) {
    const Bytes w(wild);
    return ListResult(mysql_list_tables(mysql_, w.orNull()));
}

void cuMySQL::ping() {
    if (mysql_ping(mysql_) != 0) Raise("cuMySQL::ping");
}

// The write-repeat rule. After a lost connection (2013 or 2006; a read or write
// timeout ends the same way) a statement is sent again on a new connection only
// when that cannot apply it twice. A read (a statement that begins with SELECT,
// SHOW, DESCRIBE, DESC or EXPLAIN and names none of INTO, UPDATE, LOCK, NEXTVAL and
// SETVAL) is repeated once, as it always was. Any other statement is sent again
// only when the loss was found before the statement was sent: the connection was
// already known lost, its socket showed that the server had closed it, or a ping
// failed, which a write sends first when the connection was unused for
// DBPingAfterIdle seconds (install.ini, read at connect; default 5). So an idle
// timeout, a server restart or a kill between statements still recover silently.
// A statement that was sent and whose reply was lost is never repeated: the error
// box says that it may have been applied, ExecSQL and OpenRS return -1,
// GetDBErrNo() gives the client library's number (2013 or 2006), and the next
// statement connects anew; the caller decides whether to check and try again. A
// connection lost while a transaction was open on it is never replaced silently,
// not even for a read: the server has rolled the transaction back, so the
// statement fails the same way. A call reconnects at most once.
bool cuMySQL::IsReadStatement(const QString& sql) {
    qsizetype i = 0;
    // Blanks, comments and opening parentheses before the first word.
    while (i < sql.size()) {
        if (sql[i].isSpace() || sql[i] == u'(') {
            ++i;
        } else if (QStringView(sql).mid(i, 2) == u"/*") {
            const qsizetype e = sql.indexOf("*/", i + 2);
            if (e < 0) return false;
            i = e + 2;
        } else if (QStringView(sql).mid(i, 2) == u"--" || sql[i] == u'#') {
            const qsizetype e = sql.indexOf(u'\n', i);
            if (e < 0) return false;
            i = e + 1;
        } else {
            break;
        }
    }
    qsizetype e = i;
    while (e < sql.size() && IsWordChar(sql[e])) ++e;
    const QStringView first = QStringView(sql).mid(i, e - i);
    const auto is = [&first](const char16_t* word) {
        return first.compare(QStringView(word), Qt::CaseInsensitive) == 0;
    };
    if (is(u"SHOW") || is(u"DESCRIBE") || is(u"DESC") || is(u"EXPLAIN")) return true;
    if (!is(u"SELECT")) return false;
    // Only a SELECT is read whole: every write is known by its first word.
    const QString upper = sql.toUpper();
    for (const char* w :
         {"INTO", "UPDATE", "LOCK", "GET_LOCK", "RELEASE_LOCK", "NEXTVAL", "SETVAL", "NEXT"})
        if (HasWord(upper, QString::fromLatin1(w))) return false;
    return true;
}

// A statement that failed with one of these may still have been applied: the
// reply was lost with the connection (the client library's numbers, the write
// rule above), or the server was shut down, or the connection or statement was
// killed while it ran (it may have been committed just before the kill was
// noticed).
bool cuMySQL::OutcomeUnknown(int errNo) {
    constexpr int kServerShutdown = 1053, kQueryInterrupted = 1317, kConnectionKilled = 1927;
    return (errNo >= 2000 && errNo < 3000) || errNo == kServerShutdown ||
           errNo == kQueryInterrupted || errNo == kConnectionKilled;
}

bool cuMySQL::InTransaction() {
    unsigned status = 0;
    if (mariadb_get_infov(mysql_, MARIADB_CONNECTION_SERVER_STATUS, &status) != 0) return false;
    return (status & SERVER_STATUS_IN_TRANS) || !(status & SERVER_STATUS_AUTOCOMMIT);
}

bool cuMySQL::RollbackQuietly() {
    if (lost_ || !mysql_ || mysql_get_socket(mysql_) < 0 || !InTransaction()) return false;
    if (mysql_rollback(mysql_) != 0) lost_ = true;  // the next statement connects anew
    idle_.start();
    return true;
}

HeldDbBoxes::HeldDbBoxes() : outer_(gHeldBoxes) { gHeldBoxes = this; }

HeldDbBoxes::~HeldDbBoxes() {
    gHeldBoxes = outer_;
    // What the owner did not take: the outer holder's now, or shown.
    for (const Box& b : boxes_)
        if (!Hold(b)) platform::SysMsgBox(b.text, platform::vbOKOnly, gSession().gAppName);
}

QList<HeldDbBoxes::Box> HeldDbBoxes::Take() { return std::exchange(boxes_, {}); }

bool HeldDbBoxes::Hold(const Box& box) {
    if (!gHeldBoxes) return false;
    gHeldBoxes->boxes_ << box;
    return true;
}

bool cuMySQL::ServerClosed() const {
    const my_socket fd = mysql_ ? mysql_get_socket(mysql_) : -1;
    if (fd < 0) return false;
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

bool cuMySQL::LostBeforeSend(bool isWrite) {
    if (lost_) return true;
    if (mysql_get_socket(mysql_) < 0) return true;
    bool check = isWrite && idle_.isValid() && idle_.elapsed() >= pingAfterIdleMs_;
    if (ServerClosed()) check = true;
    if (!check) return false;
    if (mysql_ping(mysql_) == 0) {
        idle_.start();
        return false;
    }
    return true;
}

void cuMySQL::NoteConnection() {
    lost_ = false;
    connId_ = mysql_thread_id(mysql_);
    // A name no other session takes: 128 random bits.
    const quint64 r[2] = {QRandomGenerator::system()->generate64(),
                          QRandomGenerator::system()->generate64()};
    const QString token =
        "salvenor-" + QByteArray(reinterpret_cast<const char*>(r), sizeof r).toHex();
    // Held by the session until it ends (0: another session holds the name,
    // NULL: refused, as a cluster without user locks does).
    sessionMark_ = Single("SELECT GET_LOCK('" + token + "', 0)") == "1" ? token : QString();
    serverStart_ = sessionMark_.isEmpty() ? ServerStartTime() : 0;
    idle_.start();
}

bool cuMySQL::Own(const QString& sql, QStringList* row) {
    const QByteArray b = platform::ToCp949(sql);
    if (mysql_real_query(mysql_, b.constData(), static_cast<unsigned long>(b.size())) != 0)
        return false;
    MYSQL_RES* res = mysql_store_result(mysql_);
    if (!res) return mysql_field_count(mysql_) == 0;
    if (row) {
        row->clear();
        if (MYSQL_ROW r = mysql_fetch_row(res))
            for (unsigned i = 0; i < mysql_num_fields(res); ++i) *row << Text(r[i]);
    }
    mysql_free_result(res);
    return true;
}

QString cuMySQL::Single(const QString& sql) {
    QStringList row;
    return Own(sql, &row) ? row.value(0) : QString();
}

// Seconds since the epoch by the server's clock, less its uptime; read twice,
// the value may differ by a second. The status table is information_schema's
// on MariaDB, performance_schema's on MySQL 8.
long long cuMySQL::ServerStartTime() {
    for (const char* schema :
         {"information_schema.GLOBAL_STATUS", "performance_schema.global_status"}) {
        const QString v = Single(QStringLiteral("SELECT UNIX_TIMESTAMP() - VARIABLE_VALUE FROM ") +
                                 QLatin1String(schema) + " WHERE VARIABLE_NAME = 'UPTIME'");
        if (!v.isEmpty()) return v.toLongLong();
    }
    return 0;
}

// A lost session may still be on the server: its statement still running or
// waiting there (a lock, a backup's global read lock), or the server not yet
// aware that the connection broke (a frozen link). It would keep what its
// transaction holds locked and could still commit it, or store its last write
// after the program has looked and gone on. So it is ended, and the program
// goes on only once the server no longer lists it.
//
// It is recognised by what no proxy, NAT or published port changes; the
// address the server lists for it is no sign, behind a proxy it is the
// proxy's. Every session takes a user lock of a random name when it connects
// (sessionMark_), which it holds until it ends, and the server names the
// session that holds a name (IS_USED_LOCK): that session is ours, and none
// holds it once ours has ended, a restart too. Where the lock could not be
// taken, the session is told by its id, which the server gives no other
// session while it runs, on a server that has not started again since (the
// ids begin again at 1 after a restart, and the same id may be another
// workstation's), under our user; a restart within the same second as the
// server's start before goes unseen there.
//
// KILL ends the connection; the server rolls its transaction back (a COMMIT
// that waits is not done). The wait for it to go is bounded: a session that is
// still listed then counts as not ended.
bool cuMySQL::KillIfOurs(unsigned long lostId, const QString& lostMark, long long lostStart) {
    constexpr qint64 kGoneWithinMs = 10000;
    if (lostId == 0) return true;
    QStringList row;
    QString id;
    if (!lostMark.isEmpty()) {
        if (!Own("SELECT IS_USED_LOCK('" + lostMark + "')", &row)) return false;
        id = row.value(0);
        if (id.isEmpty()) return true;  // no session holds it: ours is gone
    } else {
        const long long start = ServerStartTime();
        const bool known = lostStart != 0 && start != 0;
        // Started again since: every session of before ended with it.
        if (known && qAbs(start - lostStart) > 1) return true;
        id = QString::number(lostId);
        // The user as the server lists it for this new session, compared byte
        // for byte: user names differ by case.
        if (!Own("SELECT BINARY p.USER = BINARY (SELECT USER FROM information_schema.PROCESSLIST "
                 "WHERE ID = CONNECTION_ID()) FROM information_schema.PROCESSLIST AS p WHERE "
                 "p.ID = " +
                     id,
                 &row))
            return false;
        // Not listed may also be ours running with another user's rights (a
        // routine or trigger of its definer), which a login without the
        // privilege is not shown: the kill tells, and ends no session of
        // another user for such a login, while a privileged one would have
        // seen it listed.
        if (!row.isEmpty()) {
            if (!known) return false;         // perhaps another server's session of that id
            if (row[0] != "1") return false;  // ours with a definer's rights, or not ours
        }
    }
    if (!Own("KILL CONNECTION " + id)) {
        constexpr unsigned kNoSuchThread = 1094;  // it ended just now
        return mysql_errno(mysql_) == kNoSuchThread;
    }
    const QString listed = "SELECT ID FROM information_schema.PROCESSLIST WHERE ID = " + id;
    QElapsedTimer waited;
    waited.start();
    for (unsigned long pause = 2;; pause = qMin(pause * 2, 100UL)) {
        if (!Own(listed, &row)) return false;
        if (row.isEmpty()) return true;
        if (waited.elapsed() >= kGoneWithinMs) return false;
        QThread::msleep(pause);
    }
}

bool cuMySQL::Reconnect() {
    const unsigned long lostId = connId_;
    const QString lostMark = sessionMark_;
    const long long lostStart = serverStart_;
    // The statements of one action of the user (a save's steps) each connect
    // anew after a loss, and a server that refuses one refuses them all (an
    // init_connect that fails, a login locked meanwhile): each box would only
    // repeat the first. So a refused reconnect is told once per action, the
    // event whose handler runs them; outside any (a call of a test or of
    // start-up) each is told.
    const unsigned long long action = CurrentUserAction();
    const bool quiet = NoErrMsg_ || (action != 0 && action == refusalAction_);
    const bool shown = !quiet && !gHeldBoxes;
    const bool noErrMsg = NoErrMsg_;
    const bool connected =
        real_connect(host_, user_, password_, db_, port_ ? port_ : 3306, QString(), 0, quiet);
    NoErrMsg_ = noErrMsg;
    if (!connected) {
        if (shown) refusalAction_ = action;
        lost_ = true;
        lastFailed_ = true;  // real_connect kept its error and showed its box (or not, above)
        affected_ = -1;
        return false;
    }
    refusalAction_ = 0;
    // A session lost before and not ended then is still ours to end: it may
    // hold a transaction's locks, and forgetting it for the newer one would
    // let the next look take it for ended.
    if (lostSessionLeft_ && !KillIfOurs(left_.id, left_.mark, left_.start)) {
        KillIfOurs(lostId, lostMark, lostStart);
        return true;
    }
    lostSessionLeft_ = !KillIfOurs(lostId, lostMark, lostStart);
    if (lostSessionLeft_) left_ = {lostId, lostMark, lostStart};
    return true;
}

bool cuMySQL::EndLostSession() {
    if (lost_) {
        if (!Reconnect()) return false;
    } else if (lostSessionLeft_) {
        // Connected anew since (a later statement did it), while the lost
        // session could not be ended then: it is tried again now.
        lostSessionLeft_ = !KillIfOurs(left_.id, left_.mark, left_.start);
    }
    return !lostSessionLeft_;
}

RecordsetPtr cuMySQL::query(const QString& SQL, bool bSlientUniqError) {
    lastFailed_ = false;
    lastErrNo_ = 0;
    lastErrDesc_.clear();
    const QByteArray sql = platform::ToCp949(SQL);
    const bool isWrite = !IsReadStatement(SQL);
    // The transaction state of the connection as the server last told it.
    bool inTransaction = !lost_ && InTransaction();
    bool reconnected = false;
    auto fail = [&](int number, const QString& description, const QString& sentence) {
        lastFailed_ = true;
        affected_ = -1;
        lastErrNo_ = number;
        lastErrDesc_ = description;
        const QString text = sentence.isEmpty() ? description : description + "\r\n\r\n" + sentence;
        SysBox(QString("Error %1 (%2)").arg(number).arg(text), number, description, sentence);
        return nullptr;
    };
    if (const QStringList lacked = platform::Cp949Lacks(SQL); !lacked.isEmpty())
        return fail(kIncorrectString, QStringLiteral("Incorrect string value"), UnsentText(lacked));

    if (LostBeforeSend(isWrite)) {
        lost_ = true;
        if (inTransaction)
            return fail(static_cast<int>(mysql_errno(mysql_)), Text(mysql_error(mysql_)),
                        TransactionLostText());
        if (!Reconnect()) return nullptr;
        reconnected = true;
    }
    for (;;) {
        int number = 0;
        QString description;
        if (mysql_real_query(mysql_, sql.constData(), static_cast<unsigned long>(sql.size())) !=
            0) {
            number = static_cast<int>(mysql_errno(mysql_));
            description = Text(mysql_error(mysql_));
        } else if (MYSQL_RES* res = mysql_use_result(mysql_)) {
            try {
                RecordsetPtr rs = TakeResult(res, true);
                idle_.start();
                return rs;
            } catch (const AppError& e) {
                number = e.number();
                description = e.description();
            }
        } else if (mysql_field_count(mysql_) == 0) {
            idle_.start();
            affected_ = Low32(mysql_affected_rows(mysql_));
            return nullptr;  // a statement without a result set
        } else {
            // The statement gave a result set that could not be read (for example the
            // connection broke while it came): a failure like any other.
            number = static_cast<int>(mysql_errno(mysql_));
            description = Text(mysql_error(mysql_));
        }
        idle_.start();

        if (number == kServerLost || number == kServerGone) {
            lost_ = true;
            // A commit whose reply was lost may have been done, like any write.
            if (inTransaction && !SQL.trimmed().startsWith(u"COMMIT", Qt::CaseInsensitive))
                return fail(number, description, TransactionLostText());
            if (isWrite) return fail(number, description, MaybeAppliedText());
            if (!reconnected) {
                if (!Reconnect()) return nullptr;
                reconnected = true;
                inTransaction = false;
                continue;
            }
        }
        if (number == kDuplicateKey && bSlientUniqError) {
            lastFailed_ = true;
            affected_ = -1;
            lastErrNo_ = number;
            lastErrDesc_ = description;
            return nullptr;
        }
        return fail(number, description, QString());
    }
}

RecordsetPtr cuMySQL::real_query(const QString& query, int Length) {
    RefuseUnencodable(query, "cuMySQL::real_query");
    const QByteArray sql = platform::ToCp949(query).left(Length);
    affected_ = -1;
    if (mysql_real_query(mysql_, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
        Raise("cuMySQL::real_query");
    MYSQL_RES* res = mysql_store_result(mysql_);
    if (!res) {
        if (mysql_field_count(mysql_) != 0) Raise("cuMySQL::real_query");
        affected_ = Low32(mysql_affected_rows(mysql_));
        return nullptr;
    }
    return TakeResult(res);
}

void cuMySQL::Refresh(int refresh_options) {
    if (mysql_refresh(mysql_, static_cast<unsigned>(refresh_options)) != 0)
        Raise("cuMySQL::refresh");
}

void cuMySQL::select_db(const QString& db) {
    db_ = db;
    const QByteArray b = platform::ToCp949(db);
    if (mysql_select_db(mysql_, b.constData()) != 0) Raise("cuMySQL::select_db");
}

void cuMySQL::shutdown() {
    if (mysql_shutdown(mysql_, SHUTDOWN_DEFAULT) != 0) Raise("cuMySQL::shutdown");
}

QString cuMySQL::stat() {
    const char* s = mysql_stat(mysql_);
    if (!s) Raise("cuMySQL::stat");
    return Text(s);
}

int cuMySQL::thread_id() {
    const unsigned long id = mysql_thread_id(mysql_);
    if (id == 0) Raise("cuMySQL::thread_id");
    return static_cast<int>(id);
}

int cuMySQL::thread_safe() { return static_cast<int>(mysql_thread_safe()); }

}  // namespace core
