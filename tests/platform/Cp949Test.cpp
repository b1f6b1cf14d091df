#include <gtest/gtest.h>

#include "platform/Cp949.h"

using namespace platform;

TEST(Cp949, RoundTripAndByteCounts) {
    struct Case {
        QString text;
        int bytes;
        QString back;  // what comes back from the code page
    } cases[] = {
        {"abc", 3, "abc"},
        {QString::fromUtf8("가나다"), 6, QString::fromUtf8("가나다")},
        {QString::fromUtf8("똠방각하"), 8, QString::fromUtf8("똠방각하")},  // extension syllables
        {QString::fromUtf8("A한1"), 4, QString::fromUtf8("A한1")},
        {QString::fromUtf8("😀x"), 2, "?x"},                                  // not in the code page
        {QString::fromUtf8("\u00e9"), 1, "?"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp949Len(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(FromCp949(ToCp949(c.text)), c.back) << c.text.toStdString();
    }
    EXPECT_EQ(Cp949CharLen(QChar(0xAC00)), 2);
    EXPECT_EQ(Cp949CharLen(QChar('a')), 1);
}

TEST(Cp949, BrokenBytesDoNotStopDecoding) {
    QByteArray bytes = ToCp949(QString::fromUtf8("가"));
    bytes.append('\xB0');  // lead byte without trail
    const QString back = FromCp949(bytes);
    EXPECT_TRUE(back.startsWith(QString::fromUtf8("가")));
    EXPECT_EQ(back.size(), 2);
}
