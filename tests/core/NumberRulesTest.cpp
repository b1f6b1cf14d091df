/*
 * Pins down the number rules: how Val scans a leading number, how IsNumeric checks the whole text,
 * pattern formatting of doubles and of text, range-checked integer conversion, and the decimal
 * text SqlNumber emits. Each test runs a table of cases and tags any failure with its input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Errors.h"
#include "core/NumberRules.h"

using namespace core;

TEST(NumberRules, ValReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},      {"abc", 0},        {"1,234", 1},   {"  42", 42},  {"-7", -7},
        {"+.5", 0.5}, {"3.14abc", 3.14}, {"1.2.3", 1.2}, {"1e3", 1000}, {"1E-2", 0.01},
        {"2D2", 200}, {"1e", 1},         {"1e+", 1},     {"-", 0},      {".", 0},
        {"12-", 12},  {"0.5", 0.5},      {"1 2", 1},     {"\t9x", 9},   {"가1", 0},
    };
    // A comma ends the scan, so 1,234 gives 1. D also works as an exponent letter, so 2D2 is 200.
    // An exponent with no digits is dropped, so 1e gives 1, and a leading Hangul character gives
    // 0.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_TRUE(std::isinf(Val("1e999")));
}

TEST(NumberRules, IsNumericReadsTheWholeText) {
    struct Case {
        const char* text;
        bool numeric;
        double value;
    } cases[] = {
        {"", false, 0},          {"   ", false, 0},       {"abc", false, 0},
        {"1,234", true, 1234},   {"1,2345", true, 12345}, {",1", true, 1},
        {"1,", true, 1},         {",", false, 0},         {"123-", true, -123},
        {"+5", true, 5},         {"5+", true, 5},         {"-1-", false, 0},
        {" 1.5e3 ", true, 1500}, {"1.5E-1", true, 0.15},  {"1e", false, 0},
        {".5", true, 0.5},       {"5.", true, 5},         {".", false, 0},
        {"-", false, 0},         {"1.2.3", false, 0},     {"1.2,3", false, 0},
        {"12a", false, 0},       {"1 2", false, 0},       {"0x10", false, 0},
        {"1e999", false, 0},     {"02-123", false, 0},    {"가나다", false, 0},
    };
    // Commas are dropped wherever they lie, so 1,2345 is 12345. One sign may lead or trail, so
    // 123- is -123, but not both. An overflowing value such as 1e999 fails, and so does a dash
    // between digits such as 02-123.
    for (const Case& c : cases) {
        // Starting at -999 means a case passes only if IsNumeric really stores the parsed value.
        double v = -999;
        EXPECT_EQ(IsNumeric(QString::fromUtf8(c.text), &v), c.numeric) << c.text;
        if (c.numeric) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    EXPECT_TRUE(IsNumeric("7"));  // value pointer is optional
}

TEST(NumberRules, FormatPatterns) {
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {1234.5, "#,##0.00", "1,234.50"},
        {-1234, "#,##0", "-1,234"},
        {1234567, "#,##0", "1,234,567"},
        {123, "#,##0", "123"},
        {0, "#,##0", "0"},
        {0, "#,###", ""},
        {0.4, "#", ""},
        {-0.4, "#,###", ""},
        {0.5, "#", "1"},
        {1234, "#,###", "1,234"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {1.005, "0.00", "1.01"},
        {-1.005, "0.00", "-1.01"},
        {0.125, "0.00", "0.13"},
        {-0.001, "0.00", "0.00"},
        {9.999, "0.00", "10.00"},
        {999.5, "#,##0", "1,000"},
        {3, "000", "003"},
        {1234, "00", "1234"},
        {1234567890, "000-000-0000", "123-456-7890"},
        {12345, "000-000-0000", "000-001-2345"},
        {12345678901, "000-000-0000", "1234-567-8901"},
        {12345, "000-000", "012-345"},
        {1.5, "0.0#", "1.5"},
        {1.567, "0.0#", "1.57"},
        {5, "#.##", "5."},
        {0.5, "#.##", ".5"},
        {1234.5, "0", "1235"},
        {1e20, "#,##0", "100,000,000,000,000,000,000"},
        {0.000001, "0.00", "0.00"},
        {42, "", "42"},
    };
    // Halves round away from zero even where the binary value lies just below the half, so 1.005
    // gives 1.01. A result that rounds to zero loses its minus sign. # shows nothing for a zero
    // integer part. Extra digits go to the leftmost group, so 12345678901 in 000-000-0000 gives
    // 1234-567-8901.
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, c.pattern), QString::fromUtf8(c.text))
            << c.value << " " << c.pattern;
}

TEST(NumberRules, FormatTextPassesNonNumbersThrough) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* result;
    } cases[] = {
        {"", "0", ""},
        {"-", "#,##0", "-"},
        {"abc", "#,##0", "abc"},
        {"1,234", "0", "1234"},
        {"12,34.5", "#,##0.00", "1,234.50"},
        {"123-", "#,##0", "-123"},
        {" 7 ", "00", "07"},
        {"1.", "0", "1"},
        {"02-123", "0", "02-123"},
    };
    // Numeric text is formatted as its number, so 123- gives -123; anything else comes back
    // unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(Format(QString::fromUtf8(c.text), c.pattern), QString::fromUtf8(c.result))
            << c.text;
}

TEST(NumberRules, IntegerConversionsRoundHalfToEven) {
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(CInt(2.5), 2);
    EXPECT_EQ(CInt(3.5), 4);
    EXPECT_EQ(CInt(-2.5), -2);
    EXPECT_EQ(CInt(1.4), 1);
    EXPECT_EQ(CInt(1.6), 2);
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_EQ(CInt(-32768), -32768);
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    // 32767.5 rounds to 32768, which is out of range, and NaN and infinity throw as well.
    for (double bad : {32767.5, -32769.0, std::nan(""), HUGE_VAL}) {
        try {
            CInt(bad);
            ADD_FAILURE() << bad;
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), errOverflow);
        }
    }
    EXPECT_THROW(CLng(2147483648.0), AppError);
}

TEST(NumberRules, SqlNumberIsPlainDecimalText) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-1, "-1"},
        {1234567, "1234567"},  // not 1.23457e+06
        {999999999999, "999999999999"},
        {-999999999999, "-999999999999"},
        {1e20, "100000000000000000000"},
        {0.1 + 0.2, "0.3"},
        {1.1 * 3, "3.3"},
        {1234.5, "1234.5"},
        {-0.05, "-0.05"},
        {0.000001, "0.000001"},
        {1e-7, "0.0000001"},
        {123456.789, "123456.789"},
        {2.5, "2.5"},
        {100, "100"},
        {std::nan(""), "0"},
        {HUGE_VAL, "0"},
    };
    // Values are written out with no exponent, 0.1+0.2 prints as 0.3, negative zero prints as 0,
    // and NaN and infinity print as 0.
    for (const Case& c : cases)
        EXPECT_EQ(SqlNumber(c.value), QString::fromLatin1(c.text)) << c.text;

    // 2^53+1 cannot be held in a double, so this exact text shows that the integer overload keeps
    // every digit.
    EXPECT_EQ(SqlNumber(qint64{9007199254740993}), "9007199254740993");
    EXPECT_EQ(SqlNumber(qint64{-42}), "-42");
    EXPECT_EQ(SqlNumber(7), "7");
    EXPECT_EQ(SqlNumber(static_cast<long>(-3)), "-3");
}
