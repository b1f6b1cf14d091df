/*
 * Holds two text codecs. The hex form writes every character as a group of four hex digits. The
 * Base64 form encodes the code-page 949 bytes of text whose characters each take a single byte.
 * Base64Encode and Base64Decode wrap the Try forms and throw AppError(errOverflow) when those
 * return false.
 */
#include "core/Codecs.h"

#include "platform/Cp949.h"

namespace core {
namespace {

const char kHex[] = "0123456789ABCDEF";

void AppendByte(QString& out, unsigned b) {
    out += QChar(kHex[(b >> 4) & 0xF]);
    out += QChar(kHex[b & 0xF]);
}

int HexVal(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

// Characters that a "00xy" group stands for as themselves.
bool IsPlainAscii(unsigned v) {
    if ((v >= 'A' && v <= 'Z') || (v >= 'a' && v <= 'z') || (v >= '0' && v <= '9')) return true;
    if (v == ' ') return true;
    static const char kMarks[] = "-_=+\\|[]{}<>,./?~!@$#%^&*():;'\"";
    for (const char* p = kMarks; *p; ++p)
        if (static_cast<unsigned char>(*p) == v) return true;
    return false;
}

const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int B64Val(ushort u) {
    if (u >= 'A' && u <= 'Z') return u - 'A';
    if (u >= 'a' && u <= 'z') return u - 'a' + 26;
    if (u >= '0' && u <= '9') return u - '0' + 52;
    if (u == '+') return 62;
    if (u == '/') return 63;
    return -1;
}

const QString kOverflow = QStringLiteral("Overflow");

}  // namespace

// Characters 0x10 to 0xFF become "00" and their two hex digits; 'A' gives "0041". Every other
// character gives its low byte and then its high byte: U+AC00 gives "00AC", and a CR (0x0D) gives
// "0D00".
QString EncodeHexText(const QString& text) {
    QString out;
    out.reserve(text.size() * 4);
    for (QChar ch : text) {
        const unsigned v = ch.unicode();
        if (v >= 0x10 && v <= 0xFF) {
            out += QStringLiteral("00");
            AppendByte(out, v);
        } else {
            AppendByte(out, v & 0xFF);
            AppendByte(out, v >> 8);
        }
    }
    return out;
}

QString DecodeHexText(const QString& text) {
    QString out;
    out.reserve(text.size() / 4 + 1);
    // A trailing part shorter than four digits is ignored, and a group with any non-hex digit
    // becomes U+FFFD.
    for (qsizetype i = 0; i + 4 <= text.size(); i += 4) {
        int d[4];
        bool ok = true;
        for (int k = 0; k < 4; ++k) {
            d[k] = HexVal(text[i + k]);
            if (d[k] < 0) ok = false;
        }
        if (!ok) {
            out += QChar(0xFFFD);
            continue;
        }
        const unsigned ab = d[0] * 16 + d[1];
        const unsigned cd = d[2] * 16 + d[3];
        // "0D0A" decodes to two characters, CR and then LF.
        if (ab == 0x0D && cd == 0x0A) {
            out += QChar('\r');
            out += QChar('\n');
        } else if (ab == 0) {
            // "00xy" gives the character xy only for letters, digits, space and the listed marks.
            // Any other value becomes xy00, so "00AC" decodes back to U+AC00.
            out += IsPlainAscii(cd) ? QChar(cd) : QChar(static_cast<ushort>(cd << 8));
        } else {
            out += QChar(static_cast<ushort>((cd << 8) | ab));
        }
    }
    return out;
}

// An empty text gives an empty result and true. A character with no single-byte code-page 949
// form, such as Hangul, makes the whole call return false with out left unchanged.
bool TryBase64Encode(const QString& text, QString* out) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        // One byte in code page 949 that reads back as the same character;
        // a character the code page lacks would silently turn into "?".
        const QByteArray b = platform::ToCp949(QString(ch));
        if (b.size() != 1 || platform::FromCp949(b) != QString(ch)) return false;
        bytes += b;
    }
    QString r;
    r.reserve((bytes.size() + 2) / 3 * 4);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        r += QChar(kB64[(v >> 18) & 63]);
        r += QChar(kB64[(v >> 12) & 63]);
        r += QChar(kB64[(v >> 6) & 63]);
        r += QChar(kB64[v & 63]);
    }
    // One or two leftover bytes give "==" or "=" padding. For example, "Ma" (0x4D 0x61) encodes as
    // "TWE=".
    if (n - i == 1) {
        const unsigned v = p[i] << 16;
        r += QChar(kB64[(v >> 18) & 63]);
        r += QChar(kB64[(v >> 12) & 63]);
        r += QStringLiteral("==");
    } else if (n - i == 2) {
        const unsigned v = (p[i] << 16) | (p[i + 1] << 8);
        r += QChar(kB64[(v >> 18) & 63]);
        r += QChar(kB64[(v >> 12) & 63]);
        r += QChar(kB64[(v >> 6) & 63]);
        r += QChar('=');
    }
    *out = r;
    return true;
}

// Every character must be in the alphabet or be '='. Characters past the last full group of four
// are ignored. Each decoded byte becomes the character of the same value, without any code-page
// conversion.
bool TryBase64Decode(const QString& text, QString* out) {
    for (QChar ch : text)
        if (ch != QChar('=') && B64Val(ch.unicode()) < 0) return false;
    const qsizetype groups = text.size() / 4;
    QString r;
    r.reserve(groups * 3);
    for (qsizetype g = 0; g < groups; ++g) {
        const qsizetype at = g * 4;
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const ushort u = text[at + k].unicode();
            if (u == '=') {
                ++pad;
                v[k] = 0;
            } else {
                if (pad) return false;  // data after padding
                v[k] = B64Val(u);
            }
        }
        // Padding is allowed only in the last group and for at most two characters, so "TWE="
        // decodes to "Ma" but "T===" fails.
        if (pad > 2) return false;
        if (pad && g != groups - 1) return false;
        const unsigned bits = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        r += QChar((bits >> 16) & 0xFF);
        if (pad < 2) r += QChar((bits >> 8) & 0xFF);
        if (pad < 1) r += QChar(bits & 0xFF);
    }
    *out = r;
    return true;
}

QString Base64Encode(const QString& text) {
    QString r;
    if (!TryBase64Encode(text, &r)) throw AppError(errOverflow, kOverflow);
    return r;
}

QString Base64Decode(const QString& text) {
    QString r;
    if (!TryBase64Decode(text, &r)) throw AppError(errOverflow, kOverflow);
    return r;
}

}  // namespace core
