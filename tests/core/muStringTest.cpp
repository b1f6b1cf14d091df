/*
 * Tests the string helpers in muString. Lengths and cuts are counted in code page 949 bytes, where
 * a Hangul syllable takes two bytes and ASCII takes one. The cases show how cutting to a byte
 * count never splits a double-byte character, and how the gap left behind is padded with a blank
 * unless padding is turned off.
 */
#include <gtest/gtest.h>

#include "core/muString.h"

using namespace core;

using core::U;

TEST(muString, NullToStr) {
    EXPECT_EQ(NullToStr(QVariant()), "");
    // A null QString inside a QVariant reads as empty, the same as an empty QVariant.
    EXPECT_EQ(NullToStr(QVariant(QString())), "");
    EXPECT_EQ(NullToStr(QVariant(U(" 가 "))), U(" 가 "));
    EXPECT_EQ(NullToStr(QVariant(12)), "12");
}

TEST(muString, ByteLengthAndCut) {
    EXPECT_EQ(LenByte(""), 0);
    EXPECT_EQ(LenByte(U("가a")), 3);
    EXPECT_EQ(LenByte(U("똠방각하")), 8);  // extension syllables are double-byte too

    struct Case {
        const char* text;
        int n;
        bool noPad;
        const char* result;
    } cases[] = {
        {"가나다", 3, false, "가 "},  {"가나다", 3, true, "가"},      {"abc", 5, false, "abc"},
        {"가나다", 4, false, "가나"}, {"가나다", 6, false, "가나다"}, {"가나다", 1, false, " "},
        {"가나다", 1, true, ""},      {"a가b", 2, false, "a "},       {"a가b", 3, false, "a가"},
        {"abc", 0, false, ""},        {"abc", -1, false, ""},         {"", 3, false, ""},
        {"ab가", 3, true, "ab"},      {"똠a", 2, false, "똠"},
    };
    // For example, "가나다" cut to 3 bytes keeps "가" (2 bytes) and adds one blank to reach 3. Each
    // result must fit within the limit, and a negative limit counts as zero.
    for (const Case& c : cases) {
        const QString r = LeftByte(U(c.text), c.n, c.noPad);
        EXPECT_EQ(r, U(c.result)) << c.text << " " << c.n;
        EXPECT_LE(LenByte(r), std::max(c.n, 0)) << c.text << " " << c.n;
    }
    // A character outside code page 949 counts as its one-byte "?" and is kept.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80") + "ab";
    EXPECT_EQ(LenByte(smile), 3);
    // The four-byte character is two UTF-16 units and counts as one byte, so 2 bytes keep it plus
    // "a", which is three units.
    EXPECT_EQ(LeftByte(smile, 2), smile.left(3));
}

TEST(muString, StrContains) {
    // An empty search string never matches. Matching is case-sensitive and width-sensitive.
    EXPECT_FALSE(StrContains("abc", ""));
    EXPECT_FALSE(StrContains("abc", "B"));
    EXPECT_TRUE(StrContains("abc", "bc"));
    EXPECT_FALSE(StrContains("", "a"));
    EXPECT_FALSE(StrContains(U("ＡＢ"), "A"));  // width counts
    EXPECT_TRUE(StrContains(U("가나다"), U("나")));
}
