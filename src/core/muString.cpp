/*
 * Implements the code-page-949 text helpers. LeftByte walks the text one character or surrogate
 * pair at a time and adds up byte widths until the next character would pass the limit.
 */
#include "core/muString.h"

#include "platform/Cp949.h"

namespace core {

QString NullToStr(const QVariant& value) {
    // An invalid QVariant is treated like a null one and gives "".
    if (value.isNull() || !value.isValid()) return QString();
    return value.toString();
}

QString LeftByte(const QString& text, int nBytes, bool bNoPad) {
    if (nBytes <= 0) return QString();
    int used = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // A character outside the basic plane is one "?" in code page 949.
        const qsizetype chars = (text[i].isHighSurrogate() && i + 1 < n) ? 2 : 1;
        // A surrogate pair advances two QChars but counts one byte.
        const int bytes = chars == 2 ? 1 : platform::Cp949CharLen(text[i]);
        if (used + bytes > nBytes) {
            QString kept = text.left(i);
            // Example: "가나" (2+2 bytes) cut to 3 stops at "나" with 2 bytes used, so one blank
            // gives "가 ". With bNoPad it gives "가".
            if (!bNoPad && used < nBytes) kept += u' ';
            return kept;
        }
        used += bytes;
        i += chars;
    }
    return text;
}

int LenByte(const QString& text) { return platform::Cp949Len(text); }

bool StrContains(const QString& text, const QString& find) {
    // The empty find is checked first so that it gives false.
    return !find.isEmpty() && text.contains(find, Qt::CaseSensitive);
}

}  // namespace core
