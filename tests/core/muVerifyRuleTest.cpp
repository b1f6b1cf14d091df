#include <gtest/gtest.h>

#include "core/muVerifyRule.h"

using namespace core;

TEST(muVerifyRule, ConvTelNo) {
    struct Case {
        const char* src;
        const char* result;
        const char* dst;  // nullptr: dst not written
    } cases[] = {
        {"031-123-4567", "031-123-4567", "123-4567"},
        {"0311234567", "031-123-4567", "123-4567"},
        {"0212345678", "02-1234-5678", "1234-5678"},
        {"021234567", "02-123-4567", "123-4567"},
        {"021234", "02--1234", "-1234"},  // six digits: empty middle part
        {"12345678", "1234-5678", "1234-5678"},
        {"01234567", "0123-4567", "0123-4567"},  // too few for a 3-digit area code
        {"010-1234-5678", "010-1234-5678", "1234-5678"},
        {"02-12", "02-12", nullptr},  // 5 characters or fewer: unchanged
        {"", "", nullptr},
        {"abcdef", "", nullptr},        // no digits left
        {"tel 1234", "1234", nullptr},  // 4 digits or fewer
        {"02-123", "02123", nullptr},   // no room for a middle part: undashed
        {"(02)123-4567", "02-123-4567", "123-4567"},
        {" 12345 ", " 12-345 ", " 12-345 "},  // reads as a number: taken as it stands
    };
    for (const Case& c : cases) {
        QString dst = "untouched";
        EXPECT_EQ(ConvTelNo(c.src, &dst), c.result) << c.src;
        EXPECT_EQ(dst, c.dst ? QString(c.dst) : QString("untouched")) << c.src;
    }
    EXPECT_EQ(ConvTelNo("0311234567"), "031-123-4567");  // dst is optional
}

TEST(muVerifyRule, RegistrationNumbers) {
    struct Case {
        const char* s;
        bool id;
        bool biz;
    } cases[] = {
        {"8001011000008", true, false},
        {"800101-1000008", true, false},
        {" 800101-1000008 ", true, false},
        {"80-01-01-10-00-00-8", true, false},  // dashes anywhere
        {"0000000000001", true, false},        // check 11 wraps to 1
        {"9001011000080", true, false},        // check 10 wraps to 0
        {"8001011000009", false, false},       // wrong check digit
        {"80010110000081", false, false},      // 14 digits
        {"800101100000", false, false},        // 12 digits
        {"800101가000008", false, false},      // 13 characters, not a number
        {"800101100000.", false, false},       // reads as a number, check is no digit
        {"", false, false},
        {"-", false, false},
        {"1010000002", false, true},
        {"101-00-00002", false, true},
        {"1234567891", false, true},  // d9 x 5 carries into the tens
        {"2208123455", false, true},
        {"1010000007", false, false},
        {"abcdefghij", false, true},    // every character counts 0
        {"101000000", false, false},    // nine digits
        {"10100000022", false, false},  // eleven
    };
    for (const Case& c : cases) {
        const QString s = QString::fromUtf8(c.s);
        EXPECT_EQ(IDNo_Check(s), c.id) << c.s;
        EXPECT_EQ(BizNo_Check(s), c.biz) << c.s;
    }
}
