/*
 * Tests the number, date and rounding helpers in muVBFunc. GetDecFormat builds a format pattern
 * from the number of decimals, a comma flag and a show-zero flag, and FormatDecNum applies the
 * same three settings to a value. GetLastDay reads a year and a month from text, with months
 * outside 1 to 12 rolling into next or earlier years. RoundOff rounds half away from zero, and
 * negative digit counts round to tens, hundreds or thousands.
 */
#include <gtest/gtest.h>

#include "core/Errors.h"
#include "core/muString.h"
#include "core/muVBFunc.h"

using namespace core;

TEST(muVBFunc, PatternsAndNumberDisplay) {
    struct Pat {
        int nDec;
        bool comma, zero;
        const char* pattern;
    } pats[] = {
        {0, false, false, "#"},       {0, false, true, "0"},      {0, true, false, "#,###"},
        {-1, true, true, "#,##0"},    {2, false, false, "0.00"},  {2, false, true, "0.00"},
        {2, true, false, "#,##0.00"}, {1, true, true, "#,##0.0"},
    };
    // A count of zero or fewer decimals gives an integer pattern. With decimals there is always a
    // 0 before the point, even when the zero flag is off.
    for (const Pat& p : pats)
        EXPECT_EQ(GetDecFormat(p.nDec, p.comma, p.zero), p.pattern) << p.nDec << p.comma << p.zero;

    struct Num {
        double value;
        int nDec;
        bool comma, zero;
        const char* text;
    } nums[] = {
        {0, 0, true, false, ""},
        {0, 0, true, true, "0"},
        {0, 2, false, false, ""},
        {1234, 2, true, false, "1,234"},
        {1234.5, 2, true, false, "1,234.50"},
        {-1234, 0, true, false, "-1,234"},
        {-1234.567, 2, true, true, "-1,234.57"},
        {1234.5, 0, true, false, "1,235"},
        {0.004, 2, false, false, "0.00"},
        {1234.5, 2, false, false, "1234.50"},
    };
    // A value of exactly zero shows as empty unless the zero flag is set. A nonzero value that
    // rounds to zero, such as 0.004, still shows "0.00".
    for (const Num& n : nums)
        EXPECT_EQ(FormatDecNum(n.value, n.nDec, n.comma, n.zero), n.text) << n.value;
}

TEST(muVBFunc, WeekdaysAndMonthEnds) {
    EXPECT_EQ(GetWeekdayName(QDate(2026, 12, 14), false), U("월요일"));
    EXPECT_EQ(GetWeekdayName(QDate(2026, 12, 13), true), U("일"));
    EXPECT_EQ(GetWeekdayName(QDate(2024, 2, 29), true), U("목"));
    EXPECT_EQ(GetWeekdayName(QDate(2026, 12, 19), false), U("토요일"));
    // An invalid date gives an empty name.
    EXPECT_EQ(GetWeekdayName(QDate(), true), "");

    struct Case {
        const char *year, *month;
        int days;
    } cases[] = {
        {"2024", "2", 29},   {"2023", "2", 28},    {"2023", "12", 31},
        {"2000", "2", 29},   {"1900", "2", 28},    {"2023", "4", 30},
        {"2023", "1", 31},   {"2023", "13", 31},   {"2023", "14", 29},   // February of 2024
        {"2024", "0", 31},                                               // December of 2023
        {"2024", "-10", 28},                                             // February of 2023
        {"2024", "02", 29},  {" 2024", "2.4", 29}, {"2024", "1.5", 31},  // 2.5 rounds to 2
    };
    // Months roll over by whole years: 13 is January of the next year, 0 is December of the year
    // before, and -10 counts ten months back from there. Blanks and leading zeros in the text are
    // accepted. The 1900 and 2000 cases check the century leap-year rules.
    for (const Case& c : cases)
        EXPECT_EQ(GetLastDay(c.year, c.month), c.days) << c.year << "-" << c.month;
    // A year out of range throws AppError instead of returning a day count.
    EXPECT_THROW(GetLastDay("99999", "1"), AppError);
}

TEST(muVBFunc, RoundOffHalfAwayFromZero) {
    struct Case {
        double value, digits, result;
    } cases[] = {
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {1.005, 2, 1.01},
        {-1.005, 2, -1.01},
        {2.4, 0, 2},
        {-2.4, 0, -2},
        {1234.5, -3, 1000},
        {1500, -3, 2000},
        {-1500, -3, -2000},
        {1234, -2, 1200},
        {0, 2, 0},
        {0.125, 2, 0.13},
        {123456.785, 2, 123456.79},
        {1.45, 1, 1.5},
        {99.5, 0, 100},
    };
    // As a double, 1.005 lies just below the true 1.005, so expecting 1.01 shows the rounding
    // corrects for that. 1500 at -3 digits rounds away from zero to 2000.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundOff(c.value, c.digits), c.result) << c.value << " " << c.digits;
}
