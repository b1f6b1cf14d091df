/*
 * Checks and reshapes Korean numbers. ConvTelNo keeps the digits of a typed number and places
 * dashes by its area code. The two check functions strip dashes and outer blanks, then test a
 * weighted check digit in which any non-digit counts as 0.
 */
#include "core/muVerifyRule.h"

#include "core/NumberRules.h"

namespace core {
namespace {

// A character counts as its digit, anything else as 0.
int DigitAt(const QString& s, qsizetype i) {
    const QChar c = s[i];
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
}

QString WithoutDashes(const QString& s) {
    QString t = s;
    t.remove(u'-');
    // Only blanks are trimmed, and only after the dashes are gone, so blanks inside the number
    // stay.
    qsizetype a = 0, b = t.size();
    while (a < b && t[a] == u' ') ++a;
    while (b > a && t[b - 1] == u' ') --b;
    return t.mid(a, b - a);
}

}  // namespace

QString ConvTelNo(const QString& src, QString* dst) {
    if (src.size() <= 5) return src;
    QString t;
    // A text that already reads as a number is kept whole. Otherwise only its ASCII digits remain.
    if (IsNumeric(src)) {
        t = src;
    } else {
        for (QChar c : src)
            if (c >= u'0' && c <= u'9') t += c;
    }
    if (t.size() <= 4 || !IsNumeric(t)) return t;

    int area = 0;
    // Example: "0311234567" has area 3 and a middle of 10−3−4 = 3 digits, so it gives
    // "031-123-4567" with dst "123-4567".
    if (t.startsWith(QStringLiteral("02")))
        area = 2;
    else if (t.startsWith(u'0') && t.size() > 8)
        area = 3;
    const QString last4 = t.right(4);
    if (area > 0) {
        const qsizetype middle = t.size() - area - 4;
        // "02" and three digits leave no room for a middle part: undashed.
        if (middle < 0) return t;
        const QString local = t.mid(area, middle) + u'-' + last4;
        if (dst) *dst = local;
        return t.left(area) + u'-' + local;
    }
    // Without an area code, "12345678" gives "1234-5678", and dst receives that whole text.
    const QString result = t.left(t.size() - 4) + u'-' + last4;
    if (dst) *dst = result;
    return result;
}

bool IDNo_Check(const QString& s) {
    const QString t = WithoutDashes(s);
    if (t.size() != 13 || !IsNumeric(t)) return false;
    static const int weights[12] = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += DigitAt(t, i) * weights[i];
    // sum % 11 is 0..10, so check is 1..11. Check 10 becomes 0 and 11 becomes 1.
    int check = 11 - sum % 11;
    if (check == 10) check = 0;
    if (check == 11) check = 1;
    // The check character must be a digit itself ("123456789012." reads as a number).
    return t[12] >= u'0' && t[12] <= u'9' && DigitAt(t, 12) == check;
}

bool BizNo_Check(const QString& s) {
    const QString t = WithoutDashes(s);
    // No digit test is made here, so any non-digit character counts as 0 in the sum.
    if (t.size() != 10) return false;
    auto d = [&](int i) { return DigitAt(t, i - 1); };
    const int h =
        d(1) * 1 + d(2) * 3 + d(3) * 7 + d(4) * 1 + d(5) * 3 + d(6) * 7 + d(7) * 1 + d(8) * 3;
    // Both digits of d9 × 5 are added: d9 = 7 gives 35, which adds 3 + 5.
    const int l = d(9) * 5;
    const int m = l / 10 + h + l % 10;
    // The number is valid when the weighted sum plus the last digit is a multiple of ten.
    return (m + d(10)) % 10 == 0;
}

}  // namespace core
