#pragma once
// A fresh test database with the query helpers connected to it (slot 0), message
// boxes and the clock scripted.
#include <gtest/gtest.h>

#include <memory>

#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "support/HookOverride.h"
#include "support/ScriptedSeams.h"
#include "support/TestDatabase.h"

namespace testsupport {

// A fresh test database, the client library pointed at its server. Call from a
// SetUp after REQUIRE_TEST_DB(); a failure is fatal to the test.
inline void OpenTestDatabase(std::unique_ptr<TestDatabase>& db) {
    db = std::make_unique<TestDatabase>();
    ASSERT_TRUE(db->ok());
    // The helpers connect on "port 3306", which the client library's own variable moves.
    qputenv("MYSQL_TCP_PORT", QByteArray::number(db->server().port));
}

// Connects the query helpers (slot 0) to the database.
inline bool ConnectToTestDatabase(const TestDatabase& db, bool log = false,
                                  const QString& host2 = QString()) {
    const DbServer& s = db.server();
    return core::DBInit(s.host, s.user, s.password, db.name(), host2, log);
}

}  // namespace testsupport

class DbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_TEST_DB();
        testsupport::OpenTestDatabase(db);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Connect(bSQLLog));
    }
    void TearDown() override { core::DBClose(); }

    bool Connect(bool log, const QString& host2 = QString()) {
        return testsupport::ConnectToTestDatabase(*db, log, host2);
    }

    bool bSQLLog = false;
    // Whatever a test writes into the session values is put back after it.
    testsupport::HookOverride<core::Session> session{core::gSession(), core::gSession()};
    testsupport::ScriptedSeams seams;
    std::unique_ptr<testsupport::TestDatabase> db;
};
