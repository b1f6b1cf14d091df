#pragma once
// The one place that decides how text becomes a number and a number becomes
// text. Every box, grid and report goes through these so that "1,234", "123-"
// or "#,##0" mean the same thing everywhere.
//
// Two ways of reading a number:
//   Val       — the leading number of a text; reading stops at the first
//               character that cannot continue it ("1,234" -> 1, "abc" -> 0).
//   IsNumeric — the whole text must be one number: blanks at either end, a sign
//               in front or behind, thousands separators anywhere in the whole
//               part, a decimal point and an exponent ("1,2345" -> 12345,
//               "123-" -> -123, " 1.5e3 " -> 1500).
//
// Number patterns (Format): "0" a required digit, "#" an optional digit, ","
// in the whole part asks for thousands separators, the first "." is the decimal
// point, any other character stands as it is ("000-000-0000"). Rounding is half
// away from zero on the value's 15-digit decimal form, so 1.005 shows as 1.01
// with "0.00". A negative value gets a leading "-" unless it rounds to zero.
// A pattern made only of "#" and "," shows nothing for a value that rounds to
// zero. Digits that do not fit the whole-part placeholders widen the first one
// ("000-000-0000" of 12345678901 gives 1234-567-8901).
#include <QString>
#include <concepts>
#include <cstdint>

#include "core/Errors.h"  // errOverflow

namespace core {

// Leading number of the text (leading blanks skipped; sign, digits, one decimal
// point, exponent with E or D). Empty or non-numeric gives 0. A value beyond
// the range of a double gives +/-infinity (CInt/CLng then report an overflow).
double Val(const QString& text);

// True when the whole text reads as a number; the value goes to *value.
bool IsNumeric(const QString& text, double* value = nullptr);

// The value formatted with a number pattern. An empty pattern gives the
// shortest text form (up to 15 significant digits).
QString Format(double value, const QString& pattern);
// A text that reads as a number (IsNumeric) is formatted; any other text
// ("", "-", "abc") passes through unchanged.
QString Format(const QString& text, const QString& pattern);

// The shortest text form of a double with up to 15 significant digits
// (0.1 -> "0.1", 100 -> "100", 1e20 -> "1e+20").
QString NumText(double value);

// A number as SQL statement text: plain decimal digits with a leading "-" when
// negative, never an exponent or a separator, decimals only when the value has
// them. The value is taken at 15 significant digits, so binary noise such as
// 0.1 + 0.2 gives "0.3" and 1234567 never turns into "1.23457e+06". Every
// number that enters a statement is written through these. A value that is not
// a finite number has no SQL form and gives "0".
QString SqlNumber(double value);
QString SqlNumber(qint64 value);
template <std::integral T>
QString SqlNumber(T value) {
    return SqlNumber(static_cast<qint64>(value));
}

// Rounds half to even (2.5 -> 2, 3.5 -> 4), the rounding of integer conversions.
double RoundHalfEven(double value);
// Integer conversions with half-to-even rounding; a value outside the range
// (or not a number) throws core::AppError(errOverflow, "Overflow").
int16_t CInt(double value);
int32_t CLng(double value);

}  // namespace core
