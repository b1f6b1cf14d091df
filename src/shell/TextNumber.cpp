/*
 * Two readers of text as numbers. One is lenient and takes whatever number starts the text; the
 * other is strict and accepts the whole text or nothing.
 */
#include "shell/TextNumber.h"

#include <QRegularExpression>
#include <cmath>

namespace shell {

double LeadingNumber(const QString& text) {
    QString s;
    for (QChar c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s += c;
    // d or D is accepted as an exponent letter and becomes e before conversion, so "1.5d2" gives
    // 150.
    static const QRegularExpression re(R"(^[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?)");
    const QRegularExpressionMatch m = re.match(s);
    if (!m.hasMatch()) return 0;
    QString num = m.captured(0);
    num.replace('d', 'e').replace('D', 'e');
    bool ok = false;
    const double v = num.toDouble(&ok);
    if (ok && std::isfinite(v)) return v;
    // An exponent too large to read: keep the mantissa alone.
    return m.captured(1).toDouble() * (s.startsWith('-') ? -1 : 1);
}

std::optional<double> NumericValue(const QString& text) {
    QString s = text.trimmed();
    if (s.isEmpty()) return std::nullopt;
    int sign = 1;
    // A sign may stand in front or behind, but not both: "12-" gives -12.
    if (s.startsWith('+') || s.startsWith('-')) {
        sign = s.startsWith('-') ? -1 : 1;
        s = s.mid(1).trimmed();
    } else if (s.endsWith('+') || s.endsWith('-')) {
        sign = s.endsWith('-') ? -1 : 1;
        s.chop(1);
        s = s.trimmed();
    }
    // Commas may follow the first digit anywhere ("1,2,3" passes) and are removed before
    // conversion. A leading comma or a d exponent fails.
    static const QRegularExpression re(R"(^(\d[\d,]*\.?\d*|\.\d+)([eE][+-]?\d+)?$)");
    if (!re.match(s).hasMatch()) return std::nullopt;
    s.remove(',');
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return sign * v;
}

}  // namespace shell
