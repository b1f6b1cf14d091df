/*
 * Gives each test its own database on a test server, whose address comes from SALVENOR_TEST_DB_*
 * variables or is passed in. Create connects in euckr with multi-statement support, creates a
 * uniquely named database and optionally loads the schema; the destructor drops it. Statements go
 * through MultiExec, which converts the text to CP949 and drains every result of a batch, while
 * Rows reads one query's results back as strings.
 */
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <atomic>

#include "platform/Cp949.h"

namespace testsupport {

bool TestServerAvailable(DbServer* out) {
    const QByteArray port = qgetenv("SALVENOR_TEST_DB_PORT");
    // Only the port decides availability; the other variables fall back to local root defaults.
    if (port.isEmpty()) return false;
    if (out) {
        out->host = qEnvironmentVariable("SALVENOR_TEST_DB_HOST", "127.0.0.1");
        out->user = qEnvironmentVariable("SALVENOR_TEST_DB_USER", "root");
        out->password = qEnvironmentVariable("SALVENOR_TEST_DB_PASSWORD");
        out->socket = qEnvironmentVariable("SALVENOR_TEST_DB_SOCKET");
        out->port = port.toUInt();
    }
    return true;
}

namespace {

void MultiExec(MYSQL* c, const QString& sql) {
    const QByteArray bytes = platform::ToCp949(sql);
    if (mysql_real_query(c, bytes.constData(), static_cast<unsigned long>(bytes.size())) != 0) {
        ADD_FAILURE() << "SQL failed: " << mysql_error(c) << "\n" << sql.left(300).toStdString();
        return;
    }
    // Each statement of a batch yields its own result, and all must be fetched and freed before
    // the connection takes another query; a null result with no error is a statement without rows.
    do {
        if (MYSQL_RES* r = mysql_store_result(c))
            mysql_free_result(r);
        else if (mysql_errno(c)) {
            ADD_FAILURE() << "SQL failed: " << mysql_error(c);
            return;
        }
    } while (mysql_next_result(c) == 0);
    // mysql_next_result is nonzero both at the end of the batch and when a later statement fails,
    // and mysql_errno tells the two apart.
    if (mysql_errno(c)) ADD_FAILURE() << "SQL failed: " << mysql_error(c);
}

}  // namespace

TestDatabase::TestDatabase(bool withSchema) {
    if (TestServerAvailable(&server_)) Create(withSchema);
}

TestDatabase::TestDatabase(const DbServer& server, bool withSchema) : server_(server) {
    Create(withSchema);
}

void TestDatabase::Create(bool withSchema) {
    static std::atomic<int> counter{0};
    // The pid and a process-wide counter keep names apart across parallel test processes and
    // several databases in one process, e.g. t4211_1 then t4211_2.
    name_ = QString("t%1_%2").arg(getpid()).arg(++counter);
    conn_ = mysql_init(nullptr);
    mysql_options(conn_, MYSQL_SET_CHARSET_NAME, "euckr");
    if (!mysql_real_connect(conn_, server_.host.toUtf8(), server_.user.toUtf8(),
                            server_.password.toUtf8(), nullptr, server_.port, nullptr,
                            CLIENT_MULTI_STATEMENTS)) {
        ADD_FAILURE() << "cannot connect to test server: " << mysql_error(conn_);
        mysql_close(conn_);
        // A null connection makes ok() false, and the destructor and Rows then do nothing.
        conn_ = nullptr;
        return;
    }
    MultiExec(conn_, QString("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1 DEFAULT CHARACTER SET "
                             "euckr COLLATE euckr_korean_ci; USE %1")
                         .arg(name_));
    if (withSchema) LoadFile(SALVENOR_SOURCE_DIR "/db/schema.sql");
}

TestDatabase::~TestDatabase() {
    if (!conn_) return;
    MultiExec(conn_, "DROP DATABASE IF EXISTS " + name_);
    mysql_close(conn_);
}

void TestDatabase::Exec(const QString& sql) {
    ASSERT_TRUE(conn_);
    MultiExec(conn_, sql);
}

void TestDatabase::LoadFile(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    MultiExec(conn_, QString::fromUtf8(f.readAll()));
}

QList<QStringList> TestDatabase::Rows(const QString& sql) {
    QList<QStringList> rows;
    if (!conn_) return rows;
    const QByteArray bytes = platform::ToCp949(sql);
    if (mysql_real_query(conn_, bytes.constData(), static_cast<unsigned long>(bytes.size())) != 0) {
        ADD_FAILURE() << "query failed: " << mysql_error(conn_) << "\n" << sql.toStdString();
        return rows;
    }
    MYSQL_RES* r = mysql_store_result(conn_);
    if (!r) return rows;
    const unsigned n = mysql_num_fields(r);
    while (MYSQL_ROW row = mysql_fetch_row(r)) {
        unsigned long* len = mysql_fetch_lengths(r);
        QStringList out;
        for (unsigned i = 0; i < n; ++i)
            out << (row[i] ? platform::FromCp949(row[i], len[i]) : QString("<NULL>"));
        rows << out;
    }
    mysql_free_result(r);
    return rows;
}

QString TestDatabase::Value(const QString& sql) {
    const auto rows = Rows(sql);
    return rows.isEmpty() || rows[0].isEmpty() ? QString() : rows[0][0];
}

int TestDatabase::ColumnChars(const QString& table, const QString& column) {
    // The names are put between quotes unescaped, so they are expected as plain identifiers; a
    // column that is not found gives an empty Value and so 0.
    return Value(
               "SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE "
               "TABLE_SCHEMA = '" +
               name_ + "' AND TABLE_NAME = '" + table + "' AND COLUMN_NAME = '" + column + "'")
        .toInt();
}

}  // namespace testsupport
