/*
 * Draws printed text around the blank-glyph clash. A line is split into words, each drawn at its
 * own offset, only when it contains a blank and its font maps the blank to the same glyph as
 * U+0001. Otherwise the line goes to drawText unchanged. The rectangle overload computes the
 * baseline and then calls the point overload.
 */
#include "platform/PrintText.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>

namespace platform::print {

bool IsPrintDevice(const QPainter& p) {
    return p.device() && p.device()->devType() == QInternal::Printer;
}

namespace {
// Whether the font draws the blank with the glyph that U+0001 names first.
bool BlankReadsBackWrong(const QFont& font) {
    // The cache holds one entry per family and bold flag; italics and size are not part of the
    // key.
    static QHash<QString, bool> known;
    const QString key = font.family() + QLatin1Char(font.bold() ? 'b' : 'r');
    auto it = known.constFind(key);
    if (it != known.constEnd()) return *it;
    const QList<quint32> g =
        QRawFont::fromFont(font).glyphIndexesForString(QStringLiteral("\u0001 "));
    // Glyph 0 means no glyph, so a font that lacks U+0001 never counts as affected.
    const bool wrong = g.size() == 2 && g[0] != 0 && g[0] == g[1];
    known.insert(key, wrong);
    return wrong;
}
}  // namespace

void DrawPrintText(QPainter& p, QPointF baseline, const QString& text) {
    // Text without blanks, or in an unaffected font, is drawn in one call.
    if (!text.contains(QLatin1Char(' ')) || !BlankReadsBackWrong(p.font())) {
        p.drawText(baseline, text);
        return;
    }
    const QFontMetricsF fm(p.font(), p.device());
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text[i] == QLatin1Char(' ')) ++i;
        if (i >= n) break;
        qsizetype j = i;
        while (j < n && text[j] != QLatin1Char(' ')) ++j;
        // Each word's x is the advance of everything before it, blanks included: in "ab  cd", the
        // second word starts at the width of "ab  ".
        p.drawText(QPointF(baseline.x() + fm.horizontalAdvance(text.left(i)), baseline.y()),
                   text.mid(i, j - i));
        i = j;
    }
}

void DrawPrintText(QPainter& p, const QRectF& r, int alignment, const QString& text) {
    const QFontMetricsF fm(p.font(), p.device());
    const double w = fm.horizontalAdvance(text);
    double x = r.left();
    // Right alignment ends the text at r.right(), and horizontal centring splits the spare width
    // evenly. Anything else starts the text at the left.
    if (alignment & Qt::AlignRight)
        x = r.right() - w;
    else if (alignment & Qt::AlignHCenter)
        x = r.left() + (r.width() - w) / 2;
    double y;
    if (alignment & Qt::AlignTop)
        y = r.top() + fm.ascent();
    else if (alignment & Qt::AlignBottom)
        y = r.bottom() - fm.descent();
    else
        y = r.top() + (r.height() - fm.ascent() - fm.descent()) / 2 + fm.ascent();
    DrawPrintText(p, QPointF(x, y), text);
}

}  // namespace platform::print
