#pragma once
// How typed or stored text is read as a number by the form services (layout
// files, the grid menu's input boxes).
#include <QString>
#include <optional>

namespace shell {

// The number at the start of `text` (blanks skipped, reading stops at the
// first character that cannot continue a number): "12abc" -> 12, "1,234" -> 1,
// "" or "abc" -> 0.
double LeadingNumber(const QString& text);

// The value when the whole text reads as one number: blanks at both ends, a
// sign in front or behind, thousands separators, a decimal point and an
// exponent allowed; nothing otherwise.
std::optional<double> NumericValue(const QString& text);

}  // namespace shell
