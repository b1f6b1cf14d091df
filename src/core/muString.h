#pragma once
// Text helpers: null-safe field text, byte-length cutting and measuring in
// code page 949 (the width the database columns and printed forms count in:
// a Hangul syllable is 2 bytes, ASCII 1), and a plain substring test.
#include <QString>
#include <QVariant>

#include "platform/TextLiteral.h"

namespace core {

// "" for a null value, else the value's text (field texts come back unchanged).
QString NullToStr(const QVariant& value);

// The text cut to at most nBytes bytes of code page 949. A double-byte character
// that the cut would split is left out whole and, unless bNoPad, one blank takes
// its place so that the result is exactly nBytes bytes long. A shorter text is
// returned unpadded; nBytes of 0 or less gives "".
QString LeftByte(const QString& text, int nBytes, bool bNoPad = false);

// U("…") (platform/TextLiteral.h), here too so that core::U is the same function.
using platform::U;

// Byte length in code page 949.
int LenByte(const QString& text);

// True when find occurs in text (case and width count); an empty find is false.
bool StrContains(const QString& text, const QString& find);

}  // namespace core
