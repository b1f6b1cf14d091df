#include "platform/Cp949.h"

#include <QSet>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace platform {
namespace {

// kCp949Decode[lead - 0x81][trail - 0x41]: the UTF-16 unit of a double-byte
// character, 0 where the pair is not a character. Generated from iconv at
// build time, so decoding stays exactly iconv's while costing a table lookup.
#include "Cp949Table.inc"

constexpr int kLeadFirst = 0x81;
constexpr int kLeadLast = 0xFE;
constexpr int kTrailFirst = 0x41;
constexpr int kTrailLast = 0xFE;

inline char16_t DecodePair(unsigned char lead, unsigned char trail) {
    if (lead < kLeadFirst || lead > kLeadLast || trail < kTrailFirst || trail > kTrailLast)
        return 0;
    return kCp949Decode[lead - kLeadFirst][trail - kTrailFirst];
}

// Unicode (BMP) -> code page 949 pair, 0 where the code page lacks the
// character: the inverse of the decoding table, which iconv's encoder matches
// character for character.
const std::array<uint16_t, 65536>& EncodeTable() {
    static const std::unique_ptr<std::array<uint16_t, 65536>> table = [] {
        auto t = std::make_unique<std::array<uint16_t, 65536>>();
        t->fill(0);
        for (int lead = kLeadFirst; lead <= kLeadLast; ++lead)
            for (int trail = kTrailFirst; trail <= kTrailLast; ++trail) {
                char16_t u = kCp949Decode[lead - kLeadFirst][trail - kTrailFirst];
                if (u != 0 && (*t)[u] == 0) (*t)[u] = static_cast<uint16_t>(lead << 8 | trail);
            }
        return t;
    }();
    return *table;
}

// Length of the leading run of ASCII bytes, read eight bytes at a time.
inline size_t AsciiPrefix(const unsigned char* s, size_t len) {
    size_t i = 0;
    for (uint64_t w; i + 8 <= len; i += 8) {
        std::memcpy(&w, s + i, 8);
        if (w & 0x8080808080808080ull) break;
    }
    while (i < len && s[i] < 0x80) ++i;
    return i;
}

inline bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Number of UTF-16 units making one character at `i` (a valid surrogate pair
// is one character, which the code page lacks: it becomes one "?").
inline qsizetype CharUnits(const QChar* p, qsizetype i, qsizetype n) {
    if (IsHighSurrogate(p[i].unicode()) && i + 1 < n && IsLowSurrogate(p[i + 1].unicode()))
        return 2;
    return 1;
}

// Decodes s[i..len) character by character into `put`. Like iconv's
// skip-one-byte recovery, a bad lead byte gives U+FFFD and the byte after it is
// read again on its own.
template <class Emit>
inline void DecodeRest(const unsigned char* s, size_t i, size_t len, Emit&& put) {
    while (i < len) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            put(static_cast<char16_t>(b));
            ++i;
            continue;
        }
        const char16_t u = i + 1 < len ? DecodePair(b, s[i + 1]) : 0;
        if (u != 0) {
            put(u);
            i += 2;
        } else {
            put(char16_t(0xFFFD));
            ++i;
        }
    }
}

}  // namespace

QByteArray ToCp949(const QString& text) {
    const qsizetype n = text.size();
    if (n == 0) return {};
    const QChar* p = text.constData();
    QByteArray out(n * 2, Qt::Uninitialized);
    char* d = out.data();
    // The table is made on the first character beyond ASCII: the connection's
    // names and most statements never need it.
    const uint16_t* enc = nullptr;
    for (qsizetype i = 0; i < n;) {
        char16_t u = p[i].unicode();
        if (u < 0x80) {
            *d++ = static_cast<char>(u);
            ++i;
            continue;
        }
        if (!enc) enc = EncodeTable().data();
        qsizetype units = CharUnits(p, i, n);
        uint16_t code = units == 1 ? enc[u] : 0;
        if (code != 0) {
            *d++ = static_cast<char>(code >> 8);
            *d++ = static_cast<char>(code & 0xFF);
        } else {
            *d++ = '?';
        }
        i += units;
    }
    out.truncate(d - out.constData());
    return out;
}

QStringList Cp949Lacks(const QString& text) {
    QStringList lacked;
    // The characters found so far, by code point: a pasted page of rare characters
    // names thousands, and looking each up in the list would cost its square.
    QSet<char32_t> seen;
    const qsizetype n = text.size();
    const QChar* p = text.constData();
    for (qsizetype i = 0; i < n;) {
        const char16_t u = p[i].unicode();
        if (u < 0x80) {
            ++i;
            continue;
        }
        const qsizetype units = CharUnits(p, i, n);
        if (units == 2 || EncodeTable()[u] == 0) {
            const char32_t cp = units == 2 ? QChar::surrogateToUcs4(p[i], p[i + 1]) : u;
            if (!seen.contains(cp)) {
                seen.insert(cp);
                lacked << QString(p + i, units);
            }
        }
        i += units;
    }
    return lacked;
}

QString Cp949Only(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    const qsizetype n = text.size();
    const QChar* p = text.constData();
    for (qsizetype i = 0; i < n;) {
        const char16_t u = p[i].unicode();
        const qsizetype units = u < 0x80 ? 1 : CharUnits(p, i, n);
        if (u < 0x80 || (units == 1 && EncodeTable()[u] != 0)) kept += p[i];
        i += units;
    }
    return kept;
}

QString FromCp949(const char* data, size_t len) {
    if (len == 0) return {};
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    size_t i = AsciiPrefix(s, len);
    if (i == len) return QString::fromLatin1(data, static_cast<qsizetype>(len));
    // One unit per byte at most: a single allocation, trimmed at the end.
    QString out(static_cast<qsizetype>(len), Qt::Uninitialized);
    QChar* d = out.data();
    for (size_t k = 0; k < i; ++k) *d++ = QChar(static_cast<char16_t>(s[k]));
    DecodeRest(s, i, len, [&d](char16_t u) { *d++ = QChar(u); });
    out.truncate(d - out.constData());
    return out;
}

void AppendCp949AsUtf8(std::string& out, const char* data, size_t len) {
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    size_t i = AsciiPrefix(s, len);
    out.append(data, i);
    if (i == len) return;
    // Each byte gives at most one character of at most 3 UTF-8 bytes per 2 bytes, or
    // 3 bytes for a lone bad byte (U+FFFD).
    const size_t start = out.size();
    out.resize(start + (len - i) * 3);
    char* d = out.data() + start;
    DecodeRest(s, i, len, [&d](char16_t u) {
        if (u < 0x80) {
            *d++ = static_cast<char>(u);
        } else if (u < 0x800) {
            *d++ = static_cast<char>(0xC0 | (u >> 6));
            *d++ = static_cast<char>(0x80 | (u & 0x3F));
        } else {
            *d++ = static_cast<char>(0xE0 | (u >> 12));
            *d++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *d++ = static_cast<char>(0x80 | (u & 0x3F));
        }
    });
    out.resize(static_cast<size_t>(d - out.data()));
}

QString FromCp949(const QByteArray& bytes) {
    return FromCp949(bytes.constData(), static_cast<size_t>(bytes.size()));
}

int Cp949CharLen(QChar ch) {
    char16_t u = ch.unicode();
    if (u < 0x80) return 1;
    return EncodeTable()[u] != 0 ? 2 : 1;
}

int Cp949Len(const QString& text) {
    const qsizetype n = text.size();
    const QChar* p = text.constData();
    const uint16_t* enc = nullptr;
    int bytes = 0;
    for (qsizetype i = 0; i < n;) {
        char16_t u = p[i].unicode();
        if (u < 0x80) {
            ++bytes;
            ++i;
            continue;
        }
        if (!enc) enc = EncodeTable().data();
        qsizetype units = CharUnits(p, i, n);
        bytes += (units == 1 && enc[u] != 0) ? 2 : 1;
        i += units;
    }
    return bytes;
}

}  // namespace platform
