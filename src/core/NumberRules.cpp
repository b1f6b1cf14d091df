/*
 * Parses and formats numbers by fixed rules that do not depend on the locale. Val and IsNumeric
 * scan text into a plain C number string with ReadMantissa and ReadExponent, then parse it with
 * strtod in the C locale. Format rounds through DecimalDigits and lays the digits onto a "0"/"#"
 * pattern. SqlNumber writes a double as plain decimal text. CInt and CLng round half to even and
 * throw errOverflow outside their ranges.
 */
#include "core/NumberRules.h"

#include <locale.h>
#include <stdlib.h>

#include <QList>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "core/Errors.h"

namespace core {
namespace {

// strtod in the "C" locale: the program's locale must not change what a
// decimal point is.
double ParseC(const std::string& s) {
    // Created once and kept for the life of the process.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(s.c_str(), nullptr, cLocale);
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsExpMark(QChar c) { return c == u'e' || c == u'E' || c == u'd' || c == u'D'; }

// Reads "digits [. digits]" from pos; commas are skipped in the whole part
// when allowed. Appends the digits (with ".") to out and returns the number of
// digits read.
int ReadMantissa(const QString& t, int& pos, bool allowCommas, std::string& out) {
    int digits = 0;
    const int n = static_cast<int>(t.size());
    while (pos < n) {
        const QChar c = t[pos];
        if (IsDigit(c)) {
            out += static_cast<char>(c.unicode());
            ++digits;
        } else if (!(allowCommas && c == u',')) {
            break;
        }
        ++pos;
    }
    if (pos < n && t[pos] == u'.') {
        out += '.';
        ++pos;
        while (pos < n && IsDigit(t[pos])) {
            out += static_cast<char>(t[pos].unicode());
            ++digits;
            ++pos;
        }
    }
    // Digits on both sides of the point count, so ".5" gives 1 and "." alone gives 0, which
    // callers take as no number.
    return digits;
}

// Reads an exponent ("E", optional sign, at least one digit) at pos; leaves
// pos where it was and returns false when there is none.
bool ReadExponent(const QString& t, int& pos, std::string& out) {
    const int n = static_cast<int>(t.size());
    if (pos >= n || !IsExpMark(t[pos])) return false;
    int p = pos + 1;
    // The mark is written as "e" whatever it was, because strtod does not take "D".
    std::string e = "e";
    if (p < n && (t[p] == u'+' || t[p] == u'-')) e += static_cast<char>(t[p++].unicode());
    // A mark without digits, as in "12e" or "3E+", is no exponent and pos stays on the mark:
    // Val("12e") is 12, and IsNumeric rejects the text.
    if (p >= n || !IsDigit(t[p])) return false;
    while (p < n && IsDigit(t[p])) e += static_cast<char>(t[p++].unicode());
    out += e;
    pos = p;
    return true;
}

// |value| as decimal digits: whole part (no leading zeros, "" for zero) and
// fraction rounded half away from zero to `decimals` digits. The value is
// first taken to 15 significant digits, as its shortest text form would show
// it, so 1.005 rounds to 1.01 and not to 1.00.
void DecimalDigits(double value, int decimals, std::string& whole, std::string& frac) {
    char buf[64];
    // %.14e gives exactly 15 significant digits; 1.005 prints as 1.00500000000000e+00, so the
    // binary error below that digit is gone before rounding.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    const std::string s(buf);
    const std::size_t ePos = s.find('e');
    std::string digits = s.substr(0, 1) + s.substr(2, ePos - 2);  // 15 digits
    const int exp10 = std::stoi(s.substr(ePos + 1));
    // Worked: for 1.005, exp10 is 0 and point is 1, giving whole "1" and frac "00500000000000".
    // With 2 decimals, frac[2] is '5', so "00" becomes "01" and the result is 1.01.
    const int point = exp10 + 1;  // digits before the decimal point
    if (point > 0) {
        if (point >= static_cast<int>(digits.size())) {
            whole = digits + std::string(point - digits.size(), '0');
            frac.clear();
        } else {
            whole = digits.substr(0, point);
            frac = digits.substr(point);
        }
    } else {
        // Below 1, the fraction gets -point leading zeros: 0.0123 has exp10 -2 and point -1, so
        // frac is "0" followed by the 15 digits.
        whole.clear();
        frac = std::string(-point, '0') + digits;
    }
    bool up = false;
    if (static_cast<int>(frac.size()) > decimals) {
        // Only the first dropped digit decides; since the sign was removed, this rounds half away
        // from zero.
        up = frac[decimals] >= '5';
        frac.resize(decimals);
    } else {
        frac.append(decimals - frac.size(), '0');
    }
    if (up) {
        int i = static_cast<int>(frac.size()) - 1;
        for (; i >= 0; --i) {
            if (frac[i] == '9') {
                frac[i] = '0';
            } else {
                ++frac[i];
                break;
            }
        }
        // A carry out of the fraction goes into the whole part, and a carry past its first digit
        // adds a leading 1: 9.996 to two places gives whole "10" and frac "00".
        if (i < 0) {
            int j = static_cast<int>(whole.size()) - 1;
            for (; j >= 0; --j) {
                if (whole[j] == '9') {
                    whole[j] = '0';
                } else {
                    ++whole[j];
                    break;
                }
            }
            if (j < 0) whole.insert(whole.begin(), '1');
        }
    }
    // Leading zeros go, so zero has an empty whole part and the pattern's "0" places supply any
    // zero shown.
    const std::size_t nz = whole.find_first_not_of('0');
    whole = nz == std::string::npos ? std::string() : whole.substr(nz);
}

// A pattern character, marked when it is a digit place; other characters are copied as they stand.
struct Token {
    bool placeholder;  // "0" or "#"
    QChar ch;
};

}  // namespace

double Val(const QString& text) {
    int pos = 0;
    const int n = static_cast<int>(text.size());
    while (pos < n && (IsBlank(text[pos]) || text[pos] == u'\n' || text[pos] == u'\r')) ++pos;
    std::string num;
    if (pos < n && (text[pos] == u'+' || text[pos] == u'-')) {
        if (text[pos] == u'-') num += '-';
        ++pos;
    }
    if (ReadMantissa(text, pos, false, num) == 0) return 0.0;
    ReadExponent(text, pos, num);
    return ParseC(num);
}

bool IsNumeric(const QString& text, double* value) {
    int pos = 0;
    int end = static_cast<int>(text.size());
    while (pos < end && IsBlank(text[pos])) ++pos;
    while (end > pos && IsBlank(text[end - 1])) --end;
    const QString t = text.mid(pos, end - pos);
    const int n = static_cast<int>(t.size());
    // The whole text, trimmed of blanks, must form the number; empty or blank text is not numeric.
    if (n == 0) return false;

    pos = 0;
    bool negative = false;
    bool signed_ = false;
    if (t[0] == u'+' || t[0] == u'-') {
        negative = t[0] == u'-';
        signed_ = true;
        ++pos;
    }
    std::string num;
    if (ReadMantissa(t, pos, true, num) == 0) return false;
    ReadExponent(t, pos, num);
    // A sign may trail the number only when none leads it: "12-" is -12, and "-12-" is rejected.
    if (!signed_ && pos == n - 1 && (t[pos] == u'+' || t[pos] == u'-')) {
        negative = t[pos] == u'-';
        ++pos;
    }
    if (pos != n) return false;
    const double v = ParseC(num);
    // Text too large for a double, such as "1e999", parses to infinity and is not numeric.
    if (!std::isfinite(v)) return false;
    if (value) *value = negative ? -v : v;
    return true;
}

QString NumText(double value) { return QString::number(value, 'g', 15); }

QString Format(double value, const QString& pattern) {
    // Without a pattern, or for infinity and NaN, the value is written as NumText gives it.
    if (pattern.isEmpty() || !std::isfinite(value)) return NumText(value);

    // Split the pattern at its first decimal point.
    const qsizetype dot = pattern.indexOf(u'.');
    const QString intPat = dot < 0 ? pattern : pattern.left(dot);
    // Only the first point splits; any later point in fracPat is copied as a literal.
    const QString fracPat = dot < 0 ? QString() : pattern.mid(dot + 1);

    QList<Token> intTokens, fracTokens;
    bool grouping = false;
    int intPlaces = 0, firstZero = -1;
    for (QChar c : intPat) {
        if (c == u',') {
            // A comma anywhere in the whole part turns on grouping by thousands; the comma itself
            // is not copied.
            grouping = true;
        } else if (c == u'0' || c == u'#') {
            if (c == u'0' && firstZero < 0) firstZero = intPlaces;
            ++intPlaces;
            intTokens.append({true, c});
        } else {
            intTokens.append({false, c});
        }
    }
    int fracPlaces = 0, lastZero = 0;
    for (QChar c : fracPat) {
        const bool ph = c == u'0' || c == u'#';
        if (ph) {
            ++fracPlaces;
            // lastZero is the place of the last "0" in the fraction. Digits up to it are always
            // shown; "#" places after it drop trailing zeros.
            if (c == u'0') lastZero = fracPlaces;
        }
        fracTokens.append({ph, c});
    }

    std::string whole, frac;
    DecimalDigits(value, fracPlaces, whole, frac);
    const bool roundsToZero = whole.empty() && frac.find_first_not_of('0') == std::string::npos;

    // Whole part: pad to the required digits, group, then lay the digits onto
    // the placeholders from the right; surplus digits widen the first one.
    const int required = firstZero < 0 ? 0 : intPlaces - firstZero;
    // required counts the places from the first "0" on: "#,##0.00" has 4 whole places with the
    // first zero at index 3, so at least one whole digit is shown.
    if (static_cast<int>(whole.size()) < required) whole.insert(0, required - whole.size(), '0');
    QStringList units;
    const int len = static_cast<int>(whole.size());
    for (int i = 0; i < len; ++i) {
        QString u(QChar(whole[i]));
        const int right = len - 1 - i;
        // Each digit with a multiple of three digits to its right carries the group comma: 1234567
        // gives units "1," "2" "3" "4," "5" "6" "7", joined as 1,234,567.
        if (grouping && right > 0 && right % 3 == 0) u += u',';
        units.append(u);
    }
    QString out;
    // No minus sign for a value that rounds to zero: -0.004 with "0.00" gives "0.00".
    if (value < 0 && !roundsToZero) out += u'-';
    if (intPlaces == 0) {
        for (const Token& t : intTokens) out += t.ch;
        out += units.join(QString());
    } else {
        // skip counts the leading "#" places that get no digit. When it is negative, the first
        // place takes all surplus units: 12345 with "##0" gives 12345, and 5 with "##0" gives 5.
        const int skip = intPlaces - static_cast<int>(units.size());  // empty "#" places
        int place = 0, next = 0;
        for (const Token& t : intTokens) {
            if (!t.placeholder) {
                out += t.ch;
                continue;
            }
            if (place == 0 && skip < 0) {
                for (; next <= -skip; ++next) out += units[next];
            } else if (place >= skip) {
                out += units[next++];
            }
            ++place;
        }
    }

    // Fraction: optional places drop their trailing zeros.
    while (static_cast<int>(frac.size()) > lastZero && frac.back() == '0') frac.pop_back();
    if (dot >= 0) out += u'.';
    int place = 0;
    for (const Token& t : fracTokens) {
        if (!t.placeholder) {
            out += t.ch;
        } else {
            if (place < static_cast<int>(frac.size())) out += QChar(frac[place]);
            ++place;
        }
    }
    return out;
}

QString Format(const QString& text, const QString& pattern) {
    double v = 0;
    // Text that IsNumeric rejects is returned unchanged.
    if (!IsNumeric(text, &v)) return text;
    return Format(v, pattern);
}

QString SqlNumber(double value) {
    // Infinity, NaN and both zeros all write "0".
    if (!std::isfinite(value) || value == 0.0) return QStringLiteral("0");
    // 15 significant digits in scientific form: "d.dddddddddddddde+XX".
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    const char* e = std::strchr(buf, 'e');
    const int exp10 = std::atoi(e + 1);
    QByteArray digits;
    for (const char* p = buf; p < e; ++p)  // skips the point, whatever the locale makes it
        if (*p >= '0' && *p <= '9') digits.append(*p);
    while (digits.size() > 1 && digits.endsWith('0')) digits.chop(1);

    // Place the decimal point exp10 + 1 digits into the mantissa.
    const int pointAt = exp10 + 1;
    QByteArray out;
    // Never writes scientific form: 1234.5 gives "1234.5", 0.00012 gives "0.00012", and 1.5e20
    // gives "15" padded with zeros to 21 digits.
    if (pointAt <= 0) {
        out = "0." + QByteArray(-pointAt, '0') + digits;
    } else if (pointAt >= digits.size()) {
        out = digits + QByteArray(pointAt - digits.size(), '0');
    } else {
        out = digits.left(pointAt) + '.' + digits.mid(pointAt);
    }
    if (value < 0) out.prepend('-');
    return QString::fromLatin1(out);
}

QString SqlNumber(qint64 value) { return QString::number(value); }

double RoundHalfEven(double value) {
    const double r = std::round(value);  // half away from zero
    // Only exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    // Other values take the nearest whole number from std::round.
    if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
    return r;
}

int16_t CInt(double value) {
    const double r = RoundHalfEven(value);
    // The negated check also throws for NaN, since every comparison with NaN is false. 32767.5
    // rounds to 32768 and overflows, while 32766.5 rounds to 32766.
    if (!(r >= -32768.0 && r <= 32767.0)) throw AppError(errOverflow, QStringLiteral("Overflow"));
    return static_cast<int16_t>(r);
}

int32_t CLng(double value) {
    const double r = RoundHalfEven(value);
    // Same rule for 32 bits: -2147483648.5 rounds to the even -2147483648 and is kept.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw AppError(errOverflow, QStringLiteral("Overflow"));
    return static_cast<int32_t>(r);
}

}  // namespace core
