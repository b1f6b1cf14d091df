/*
 * Checks that GetCompAlias removes the "(주)", "㈜" and "(유)" company markers wherever they stand,
 * keeps the blanks around them, and leaves other bracketed forms as they are.
 */
#include <gtest/gtest.h>

#include "core/modMainFunc.h"

using namespace core;

TEST(modMainFunc, GetCompAlias) {
    const char* cases[][2] = {
        {"(주)한빛상사", "한빛상사"}, {"한빛상사 ㈜", "한빛상사 "}, {"(유) 한빛", " 한빛"},
        {"(주)가(유)나㈜", "가나"},   {"한빛(株)", "한빛(株)"},     {"", ""},
        {"( 주)한빛", "( 주)한빛"},
    };
    for (auto& c : cases)
        EXPECT_EQ(GetCompAlias(QString::fromUtf8(c[0])), QString::fromUtf8(c[1])) << c[0];
}
