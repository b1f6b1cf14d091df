// The column lengths the save checks read from the schema built into the
// program: the server's own, and a failure, never a length, for a column the
// schema does not give.
#include <gtest/gtest.h>

#include "core/Errors.h"
#include "core/SchemaColumns.h"
#include "support/DbTestFixture.h"

using namespace core;

using SchemaColumnsDb = DbTest;

TEST_F(SchemaColumnsDb, LengthsAreTheServersAndAColumnNotGivenFails) {
    const std::pair<const char*, const char*> known[] = {
        {"sale_m", "prnbigo1"}, {"buy_m", "PRNBIGO3"}, {"sale_d", "pcode"}, {"buy_d", "pname"}};
    for (const auto& [table, column] : known) {
        SCOPED_TRACE(column);
        EXPECT_EQ(ColumnLength(table, column), db->ColumnChars(table, QString(column).toLower()));
    }
    const std::pair<const char*, const char*> missing[] = {
        {"sale_m", "prnbigo9"},  // no such column
        {"sale_x", "pname"},     // no such table
        {"sale_m", "idx"},       // a number: no length to check a text against
    };
    for (const auto& [table, column] : missing) {
        SCOPED_TRACE(column);
        try {
            ColumnLength(table, column);
            ADD_FAILURE() << "a length for a column the schema does not give";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), errInvalidCall);
            EXPECT_TRUE(e.description().contains(QString("%1.%2").arg(table, column)))
                << e.description().toStdString();
            EXPECT_FALSE(e.AlreadyShown());
        }
    }
    EXPECT_TRUE(seams.shown.isEmpty());
}
