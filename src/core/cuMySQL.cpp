#include "core/cuMySQL.h"

#include <mysql.h>

#include <cstring>

#include "core/Session.h"
#include "platform/Cp949.h"
#include "platform/Seams.h"

namespace core {
namespace {

// Error numbers of the client library that the lost-connection rule reacts to.
const int kServerLost = 2013;
const int kServerGone = 2006;
const int kDuplicateKey = 1062;
const int kCannotConnect = 2003;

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

// Port 3306 is the default; an installation can move it with $MYSQL_TCP_PORT,
// the client library's own convention.
unsigned EffectivePort(int port) {
    if (port == 3306 || port == 0) {
        bool ok = false;
        const unsigned env = qEnvironmentVariable("MYSQL_TCP_PORT").toUInt(&ok);
        if (ok && env > 0 && env < 65536) return env;
        return 3306;
    }
    return static_cast<unsigned>(port);
}

void SysBox(const QString& text) {
    platform::SysMsgBox(text, platform::vbOKOnly, gSession().gAppName);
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

    const unsigned long long rows = mysql_num_rows(res);
    for (unsigned long long r = 0; r < rows; ++r) {
        MYSQL_ROW row = mysql_fetch_row(res);
        if (!row) continue;  // a row the library does not give is skipped
        const unsigned long* len = mysql_fetch_lengths(res);
        rs->AppendRow(row, len, n);
    }
    rs->FinishBuild();
    return rs;
}

cuMySQL::cuMySQL() {
    mysql_ = mysql_init(nullptr);
    if (!mysql_)
        throw MySqlError(512, "Cannot Initialize a mysql record::Fatal", "cuMySQL::Initialize");
}

cuMySQL::~cuMySQL() {
    if (mysql_) mysql_close(mysql_);
}

void cuMySQL::FreshRecord() {
    if (mysql_) mysql_close(mysql_);
    mysql_ = mysql_init(nullptr);
    used_ = false;
    if (!mysql_)
        throw MySqlError(512, "Cannot Initialize a mysql record::Fatal", "cuMySQL::Initialize");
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
    // Text travels as code page 949; the lost-connection rule in query() is the
    // only reconnect, so the library's own automatic reconnect stays off.
    mysql_options(mysql_, MYSQL_SET_CHARSET_NAME, "euckr");
    my_bool off = 0;
    mysql_options(mysql_, MYSQL_OPT_RECONNECT, &off);

    const Bytes h(host_), u(user_), p(password_), d(db_), s(unixSocket_);
    if (mysql_real_connect(mysql_, h.orNull(), u.orNull(), p.orNull(), d.orNull(),
                           EffectivePort(port), s.orNull(),
                           static_cast<unsigned long>(clientFlags_)))
        return true;

    const int number = static_cast<int>(mysql_errno(mysql_));
    QString msg = QString::fromUtf8("데이터베이스 서버에 접속할 수 없습니다.");
    if (number == kCannotConnect)
        msg += QString::fromUtf8(
            "\r\n\r\n인터넷이 연결되어 있는지 확인 해 주세요.\r\n\r\n"
            "인터넷이 연결되어 있다면 방화벽이나 각종 스파이웨어 차단 프로그램이 가동중인지 "
            "확인해 주세요.\r\n관련 프로그램이 데이터베이스 접속을 방해하는 경우 일 수도 "
            "있습니다.");
    const QString description = Text(mysql_error(mysql_)) + "\r\n\r\n" + msg;
    lastErrNo_ = number;
    lastErrDesc_ = description;
    if (!NoErrMsg_) SysBox(QString("Error %1 %2").arg(number).arg(description));
    return false;
}

int cuMySQL::affected_rows() { return Low32(mysql_affected_rows(mysql_)); }

void cuMySQL::create_db(const QString& db) {
    // The library has no call of its own for this; the statement does the same.
    const QByteArray sql = "CREATE DATABASE `" + platform::ToCp949(db).replace('`', "``") + "`";
    if (mysql_real_query(mysql_, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
        Raise("cuMySQL::create_db");
}

void cuMySQL::debug_push(const QString& DBUG_PUSH) {
    const QByteArray b = platform::ToCp949(DBUG_PUSH);
    mysql_debug(b.constData());
}

void cuMySQL::dump_debug_info() {
    if (mysql_dump_debug_info(mysql_) != 0) Raise("cuMySQL::dump_debug_info");
}

// The library's result is released once copied; what it would say is kept.
bool cuMySQL::eof() { return true; }
int cuMySQL::num_fields() { return curFields_; }
int cuMySQL::num_rows() { return curRows_; }
void cuMySQL::data_seek(int) {}

int cuMySQL::err_no() { return static_cast<int>(mysql_errno(mysql_)); }
QString cuMySQL::err_description() { return Text(mysql_error(mysql_)); }

QString cuMySQL::escape_string(QString to_, const QString& from_, int from_length) {
    const QByteArray from = platform::ToCp949(from_.left(from_length));
    QByteArray out(from.size() * 2 + 1, '\0');
    const unsigned long n = mysql_real_escape_string(mysql_, out.data(), from.constData(),
                                                     static_cast<unsigned long>(from.size()));
    out.truncate(static_cast<qsizetype>(n));
    to_ = platform::FromCp949(out);
    return to_;
}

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

RecordsetPtr cuMySQL::ListResult(MYSQL_RES* res) {
    if (!res) return nullptr;
    try {
        return TakeResult(res);
    } catch (const AppError&) {
        return nullptr;
    }
}

RecordsetPtr cuMySQL::TakeResult(MYSQL_RES* res) {
    curFields_ = static_cast<int>(mysql_num_fields(res));
    curRows_ = Low32(mysql_num_rows(res));
    struct Free {
        MYSQL_RES* r;
        ~Free() { mysql_free_result(r); }
    } guard{res};
    return RecordsetFromResult(res);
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

RecordsetPtr cuMySQL::query(const QString& SQL, bool bSlientUniqError) {
    lastFailed_ = false;
    lastErrNo_ = 0;
    lastErrDesc_.clear();
    const QByteArray sql = platform::ToCp949(SQL);
    bool reconnected = false;
    for (;;) {
        int number = 0;
        QString description;
        if (mysql_real_query(mysql_, sql.constData(), static_cast<unsigned long>(sql.size())) !=
            0) {
            number = static_cast<int>(mysql_errno(mysql_));
            description = Text(mysql_error(mysql_));
        } else if (MYSQL_RES* res = mysql_store_result(mysql_)) {
            try {
                return TakeResult(res);
            } catch (const AppError& e) {
                number = e.number();
                description = e.description();
            }
        } else if (mysql_field_count(mysql_) == 0) {
            return nullptr;  // a statement without a result set
        } else {
            // The statement gave a result set that could not be read (for example the
            // connection broke while it came): a failure like any other.
            number = static_cast<int>(mysql_errno(mysql_));
            description = Text(mysql_error(mysql_));
        }

        if ((number == kServerLost || number == kServerGone) && !reconnected) {
            const unsigned long lostId = mysql_thread_id(mysql_);
            if (!real_connect(host_, user_, password_, db_, port_ ? port_ : 3306, QString(), 0,
                              NoErrMsg_)) {
                lastFailed_ = true;  // real_connect kept its error and showed its box
                return nullptr;
            }
            mysql_kill(mysql_, lostId);  // the outcome does not matter
            reconnected = true;
            continue;
        }
        lastFailed_ = true;
        lastErrNo_ = number;
        lastErrDesc_ = description;
        if (number == kDuplicateKey && bSlientUniqError) return nullptr;
        SysBox(QString("Error %1 (%2)").arg(number).arg(description));
        return nullptr;
    }
}

RecordsetPtr cuMySQL::real_query(const QString& query, int Length) {
    const QByteArray sql = platform::ToCp949(query).left(Length);
    if (mysql_real_query(mysql_, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
        Raise("cuMySQL::real_query");
    MYSQL_RES* res = mysql_store_result(mysql_);
    if (!res) {
        if (mysql_field_count(mysql_) != 0) Raise("cuMySQL::real_query");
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
