/*
 * Checks that the test database comes up with its schema at version one and gives Hangul text back
 * unchanged.
 */
#include <gtest/gtest.h>

#include "platform/TextLiteral.h"
#include "support/TestDatabase.h"

using platform::U;

using testsupport::TestDatabase;

TEST(TestDatabase, SchemaLoadsAndHangulRoundTrips) {
    REQUIRE_TEST_DB();
    TestDatabase db;
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(db.Value("SELECT ver FROM dbversion WHERE dbid='main'"), "1");
    db.Exec(U("INSERT INTO customer (code, compname) VALUES ('000001', '똠방상회')"));
    EXPECT_EQ(db.Value("SELECT compname FROM customer"), U("똠방상회"));
    // Four Hangul characters measure 8 here, two for each.
    EXPECT_EQ(db.Value("SELECT LENGTH(compname) FROM customer"), "8");
}
