/*
 * Checks the text codecs the program uses to wrap strings: a hex form with four hex digits per
 * UTF-16 code unit, Base64 over single-byte text, and the two chained. The cases fix the exact
 * digit order, the characters that do not decode back to themselves, how malformed input is read,
 * and the inputs for which the Try variants return false while the plain variants throw AppError.
 */
#include <gtest/gtest.h>

#include "core/Codecs.h"
#include "core/muString.h"

using namespace core;

namespace {
using core::U;
}  // namespace

// Per the cases, code units 0x20 to 0xFF come out as "00" then the byte ('A' gives 0041), while
// control characters and units above 0xFF come out low byte first (0x000D gives 0D00, 0xAC00 gives
// 00AC); 0x0000 and 0xFFFF read the same either way.
TEST(HexText, EncodesEveryCodeUnitAsFourDigits) {
    struct Case {
        QString text, hex;
    };
    const Case cases[] = {
        {"", ""},
        {"Abc", "004100620063"},
        {"\r\n", "0D000A00"},
        {"\t.", "0900002E"},
        {U("가"), "00AC"},
        {QString(QChar(0xD310)), "10D3"},
        {QString(QChar(0x0141)), "4101"},
        {QString(QChar(0x0000)), "0000"},
        {QString(QChar(0xFFFF)), "FFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeHexText(c.text), c.hex) << c.hex.toStdString();
        EXPECT_EQ(DecodeHexText(c.hex), c.text) << c.hex.toStdString();
    }
}

TEST(HexText, DecodeRules) {
    // The one-group CR LF, lower-case digits, and every printable ASCII mark but the grave accent.
    EXPECT_EQ(DecodeHexText("0D0A"), "\r\n");
    EXPECT_EQ(DecodeHexText("00ac0041"), U("가A"));
    const QString ascii =
        " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
        "abcdefghijklmnopqrstuvwxyz{|}~";
    EXPECT_EQ(DecodeHexText(EncodeHexText(ascii)), ascii);
    const QString mixed = U("거래처 '㈜한빛' 매출;2026-03-05\r\n합계\t1,234");
    EXPECT_EQ(DecodeHexText(EncodeHexText(mixed)), mixed);
}

// A group "00xx" decodes to the character xx only when xx is printable ASCII other than the grave
// accent; otherwise the two bytes are taken low first, so 0060 returns as 0x6000, and 0x3000,
// encoded 0030, returns as the digit 0.
TEST(HexText, CharactersThatDoNotComeBack) {
    struct Case {
        QChar in;
        const char* hex;
        QChar back;
    };
    const Case cases[] = {
        {QChar('`'), "0060", QChar(0x6000)},
        {QChar(0x00E9), "00E9", QChar(0xE900)},
        {QChar(0x3000), "0030", QChar('0')},
        {QChar(0x007F), "007F", QChar(0x7F00)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeHexText(QString(c.in)), c.hex);
        EXPECT_EQ(DecodeHexText(c.hex), QString(c.back)) << c.hex;
    }
}

TEST(HexText, MalformedInput) {
    EXPECT_EQ(DecodeHexText("004100"), "A");  // trailing partial group ignored
    // A group with a non-hex digit decodes to U+FFFD, and decoding goes on with the next group.
    EXPECT_EQ(DecodeHexText("00G10041"), QString(QChar(0xFFFD)) + "A");
}

TEST(Base64, Vectors) {
    struct Case {
        const char* plain;
        const char* b64;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"Ab1!?~", "QWIxIT9+"},
    };
    for (const Case& c : cases) {
        // Encoding reads each character as one byte, so these Latin-1 strings give the standard
        // Base64 vectors.
        EXPECT_EQ(Base64Encode(QString::fromLatin1(c.plain)), c.b64) << c.plain;
        EXPECT_EQ(Base64Decode(c.b64), QString::fromLatin1(c.plain)) << c.b64;
    }
    // Bytes above 0x7F come back one character per byte.
    EXPECT_EQ(Base64Decode("/4A="), QString::fromLatin1("\xff\x80"));
}

TEST(Base64, DecodeIgnoresTrailingPartialGroup) {
    // An incomplete last quartet is dropped: "Zm9vYg" keeps only "Zm9v", which is "foo"; a lone
    // character after padding is dropped too, while a full group after padding is refused in
    // Failures.
    EXPECT_EQ(Base64Decode("Zm9vYg"), "foo");
    EXPECT_EQ(Base64Decode("Zg==Z"), "f");
}

TEST(Base64, Failures) {
    auto encodeFails = [](const QString& s) {
        QString out;
        EXPECT_FALSE(TryBase64Encode(s, &out)) << s.toStdString();
        EXPECT_THROW(Base64Encode(s), AppError);
    };
    encodeFails(U("암호가"));
    encodeFails(U("pw한"));
    encodeFails(QString(QChar(0x00E9)));  // not in code page 949 as one byte
    // Refused decode inputs are spaces, line breaks, characters outside the alphabet, excess
    // padding, data after padding, and '=' inside a group.
    for (const char* bad : {"Zm9v Yg==", "Zm9v\r\nYg==", "Zm9v*g==", "Z===", "Zg==Zm9v", "Zm=v"}) {
        QString out;
        EXPECT_FALSE(TryBase64Decode(bad, &out)) << bad;
    }
    // The throwing Base64Decode reports the same refusal as AppError carrying errOverflow.
    try {
        Base64Decode("a b=");
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), errOverflow);
    }
}

TEST(Codecs, HandOverWrappingRoundTrip) {
    // Hex first turns any text, Korean included, into ASCII digits, so the Base64Encode that
    // follows never meets a character it cannot encode.
    const QString plain = U("TAG;127.0.0.1;qxuser;db;ADMIN;;;");
    const QString wrapped = Base64Encode(EncodeHexText(plain));
    EXPECT_EQ(DecodeHexText(Base64Decode(wrapped)), plain);
}
