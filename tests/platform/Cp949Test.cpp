#include <gtest/gtest.h>
#include <iconv.h>

#include "platform/Cp949.h"
#include "platform/TextLiteral.h"

using namespace platform;

TEST(Cp949, RoundTripAndByteCounts) {
    struct Case {
        QString text;
        int bytes;
        QString back;  // what comes back from the code page
    } cases[] = {
        {"abc", 3, "abc"},
        {U("가나다"), 6, U("가나다")},
        {U("똠방각하"), 8, U("똠방각하")},  // extension syllables
        {U("A한1"), 4, U("A한1")},
        {U("😀x"), 2, "?x"},  // not in the code page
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
    QByteArray bytes = ToCp949(U("가"));
    bytes.append('\xB0');  // lead byte without trail
    const QString back = FromCp949(bytes);
    EXPECT_TRUE(back.startsWith(U("가")));
    EXPECT_EQ(back.size(), 2);
}

namespace {
// iconv as the reference the table-driven converter must agree with.
QByteArray IconvConvert(const char* to, const char* from, const QByteArray& in) {
    iconv_t cd = iconv_open(to, from);
    QByteArray out(in.size() * 4 + 8, '\0');
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    char* dst = out.data();
    size_t dstLeft = static_cast<size_t>(out.size());
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || srcLeft != 0) return QByteArray("ERR");
    out.truncate(dst - out.constData());
    return out;
}
}  // namespace

TEST(Cp949, AgreesWithIconvOnEveryCharacter) {
    // Every double-byte sequence decodes as iconv decodes it.
    int mismatches = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0x00; trail <= 0xFF; ++trail) {
            QByteArray pair;
            pair.append(static_cast<char>(lead)).append(static_cast<char>(trail));
            QByteArray ref = IconvConvert("UTF-16LE", "CP949", pair);
            if (ref == "ERR") continue;
            QString ours = FromCp949(pair);
            QString want = QString::fromUtf16(reinterpret_cast<const char16_t*>(ref.constData()),
                                              ref.size() / 2);
            if (ours != want) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
    // Every BMP character encodes as iconv encodes it ("?" where iconv refuses).
    mismatches = 0;
    for (int u = 0x80; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        char16_t unit = static_cast<char16_t>(u);
        QByteArray utf16(reinterpret_cast<const char*>(&unit), 2);
        QByteArray ref = IconvConvert("CP949", "UTF-16LE", utf16);
        if (ref == "ERR") ref = "?";
        const QString one{QChar(unit)};
        if (ToCp949(one) != ref || Cp949Len(one) != ref.size() ||
            Cp949CharLen(QChar(unit)) != ref.size())
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Cp949, OddInputs) {
    // A character beyond the BMP and a lone surrogate are one "?" each.
    QString text = U("a😀b") + QChar(char16_t(0xD800)) + QStringLiteral("c");
    EXPECT_EQ(ToCp949(text), QByteArray("a?b?c"));
    EXPECT_EQ(Cp949Len(text), 5);
    // A lead byte at the end or before a byte that cannot trail is replaced,
    // and decoding resumes at the next byte.
    QByteArray bytes(
        "\xB0\xA1"
        "x\xB0",
        4);
    EXPECT_EQ(FromCp949(bytes), U("가x") + QChar(char16_t(0xFFFD)));
    EXPECT_EQ(FromCp949(QByteArray("\xB0"
                                   " \x80",
                                   3)),
              QString(QChar(char16_t(0xFFFD))) + " " + QChar(char16_t(0xFFFD)));
}

TEST(Cp949, DirectUtf8AgreesWithTheQStringPath) {
    // Every byte pair, alone and between ASCII, and the broken inputs above.
    auto utf8 = [](const QByteArray& in) {
        std::string out = "prefix";
        AppendCp949AsUtf8(out, in.constData(), static_cast<size_t>(in.size()));
        return out.substr(6);
    };
    int mismatches = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0x00; trail <= 0xFF; ++trail) {
            QByteArray in("a");
            in.append(static_cast<char>(lead)).append(static_cast<char>(trail)).append('z');
            if (utf8(in) != FromCp949(in).toStdString()) ++mismatches;
        }
    EXPECT_EQ(mismatches, 0);
    for (const QByteArray& in : {QByteArray(), QByteArray("plain"), QByteArray::fromHex("b0a178b0"),
                                 QByteArray::fromHex("b02080"), ToCp949(U("똠방각하 A-1"))})
        EXPECT_EQ(utf8(in), FromCp949(in).toStdString()) << in.toHex().constData();
}
