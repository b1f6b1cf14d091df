#include "platform/Cp949.h"

#include <iconv.h>

#include <QList>
#include <algorithm>
#include <cstring>

#include <cerrno>
#include <mutex>

namespace platform {
namespace {

// Converts with iconv, replacing what cannot be converted by `replacement`.
QByteArray Convert(iconv_t cd, const char* in, size_t inLen, size_t unitIn,
                   const QByteArray& replacement) {
    QByteArray out;
    out.resize(static_cast<qsizetype>(inLen * 2 + 16));
    char* src = const_cast<char*>(in);
    size_t srcLeft = inLen;
    char* dst = out.data();
    size_t dstLeft = static_cast<size_t>(out.size());
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (srcLeft > 0) {
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            qsizetype used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dstLeft = static_cast<size_t>(out.size() - used);
            continue;
        }
        // EILSEQ / EINVAL: skip one input unit and put the replacement.
        qsizetype used = dst - out.data();
        if (dstLeft < static_cast<size_t>(replacement.size())) {
            out.resize(out.size() * 2 + replacement.size());
            dst = out.data() + used;
            dstLeft = static_cast<size_t>(out.size() - used);
        }
        memcpy(dst, replacement.constData(), static_cast<size_t>(replacement.size()));
        dst += replacement.size();
        dstLeft -= static_cast<size_t>(replacement.size());
        size_t skip = std::min(unitIn, srcLeft);
        src += skip;
        srcLeft -= skip;
    }
    out.resize(dst - out.data());
    return out;
}

struct Converters {
    iconv_t toCp = reinterpret_cast<iconv_t>(-1);
    iconv_t fromCp = reinterpret_cast<iconv_t>(-1);
    std::mutex lock;
    Converters() {
        toCp = iconv_open("CP949", "UTF-32LE");
        fromCp = iconv_open("UTF-32LE", "CP949");
    }
};

Converters& Conv() {
    static Converters c;
    return c;
}

}  // namespace

QByteArray ToCp949(const QString& text) {
    if (text.isEmpty()) return {};
    QList<uint> ucs = text.toUcs4();
    // Lone surrogates come through toUcs4 as U+FFFD: they become "?" like any other unknown.
    Converters& c = Conv();
    std::lock_guard<std::mutex> g(c.lock);
    return Convert(c.toCp, reinterpret_cast<const char*>(ucs.constData()),
                   static_cast<size_t>(ucs.size()) * 4, 4, QByteArray("?"));
}

QString FromCp949(const char* data, size_t len) {
    if (len == 0) return {};
    // Plain ASCII needs no table.
    bool ascii = true;
    for (size_t i = 0; i < len; ++i) {
        if (static_cast<unsigned char>(data[i]) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) return QString::fromLatin1(data, static_cast<qsizetype>(len));
    Converters& c = Conv();
    QByteArray u32;
    {
        std::lock_guard<std::mutex> g(c.lock);
        const char repl[4] = {'\xFD', '\xFF', 0, 0};
        u32 = Convert(c.fromCp, data, len, 1, QByteArray(repl, 4));
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(u32.constData()), u32.size() / 4);
}

QString FromCp949(const QByteArray& bytes) {
    return FromCp949(bytes.constData(), static_cast<size_t>(bytes.size()));
}

int Cp949CharLen(QChar ch) {
    if (ch.unicode() < 0x80) return 1;
    return static_cast<int>(ToCp949(QString(ch)).size());
}

int Cp949Len(const QString& text) {
    int n = 0;
    bool ascii = true;
    for (QChar ch : text) {
        if (ch.unicode() >= 0x80) {
            ascii = false;
            break;
        }
        ++n;
    }
    if (ascii) return n;
    return static_cast<int>(ToCp949(text).size());
}

}  // namespace platform
