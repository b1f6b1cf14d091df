#pragma once
// A fresh database with the schema on the private test server, dropped again
// when the object goes. The server is the one ./test.sh starts (its address
// comes from SALVENOR_TEST_DB_* variables; without them the test is skipped),
// or one a test started itself.
#include <mysql.h>

#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

struct DbServer {
    QString host, user, password, socket;
    unsigned port = 0;
};

// The test server, or nothing when no server was started for this run.
bool TestServerAvailable(DbServer* out = nullptr);

class TestDatabase {
  public:
    // Creates database "t<pid>_<n>", loads db/schema.sql unless withSchema is false.
    explicit TestDatabase(bool withSchema = true);
    // The same on another server (a test's own).
    explicit TestDatabase(const DbServer& server, bool withSchema = true);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool ok() const { return conn_ != nullptr; }
    const QString& name() const { return name_; }
    const DbServer& server() const { return server_; }

    // Runs statements (several separated by ";" allowed); fails the test on error.
    void Exec(const QString& sql);
    // Rows of a query as texts (NULL as "<NULL>").
    QList<QStringList> Rows(const QString& sql);
    // First column of the first row, or "" when there is none.
    QString Value(const QString& sql);
    // The length of a text column, as the server reports it (characters).
    int ColumnChars(const QString& table, const QString& column);
    // Loads a file of statements (UTF-8 source text).
    void LoadFile(const QString& path);
    // The admin connection (euckr) for tests that need raw calls.
    MYSQL* raw() { return conn_; }

  private:
    void Create(bool withSchema);
    MYSQL* conn_ = nullptr;
    QString name_;
    DbServer server_;
};

// Skips the current test when no test server is running.
#define REQUIRE_TEST_DB()                                                      \
    do {                                                                       \
        if (!::testsupport::TestServerAvailable())                             \
            GTEST_SKIP() << "no test database server (run through ./test.sh)"; \
    } while (0)

}  // namespace testsupport
