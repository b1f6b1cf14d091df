#pragma once
// The two text codecs that wrap values exchanged with the launcher and the
// offline program of the suite (and the lines of the SQL log).
//
// Hex text: every UTF-16 code unit becomes four upper-case hex digits. Values
// 0x10..0xFF are written "00" + their two digits; every other value is written
// low byte first, then high byte. Decoding tells the two apart by the rule that
// "00xy" is an ASCII character only when that character is a printable ASCII
// mark, letter, digit or blank (the grave accent excepted); otherwise it is
// U+xy00. Some characters therefore do not come back unchanged (the grave
// accent, U+0080..U+00FF, U+2000..U+7E00 with a zero low byte).
//
// Base64: RFC 4648 standard alphabet with "=" padding and no line breaks, one
// byte per character. Only characters that code page 949 writes as one byte
// and reads back unchanged (ASCII) can be encoded.
#include <QString>

#include "core/Errors.h"  // errOverflow
#include "core/NumberRules.h"

namespace core {

QString EncodeHexText(const QString& text);
// A trailing group of fewer than four characters is ignored; a group holding
// a character that is not a hex digit becomes U+FFFD. Our own encoder never
// writes either.
QString DecodeHexText(const QString& text);

// Throws AppError(errOverflow, "Overflow") for a character that is not a single byte.
QString Base64Encode(const QString& text);
// Throws AppError(errOverflow) for a character outside the alphabet and "=",
// and for an "=" that is not part of the padding at the end of the last
// complete group. Characters after the last complete group of four are
// ignored. Bytes 0x80..0xFF become U+0080..U+00FF.
QString Base64Decode(const QString& text);

// Non-throwing forms for callers that report the failure themselves.
bool TryBase64Encode(const QString& text, QString* out);
bool TryBase64Decode(const QString& text, QString* out);

}  // namespace core
