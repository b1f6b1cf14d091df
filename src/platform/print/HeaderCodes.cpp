/*
 * Turns header and footer code strings into lines of styled, aligned text and prints them.
 * ParseHeaderCodes reads the string once. Plain text becomes segments in the current alignment
 * run; "/n" ends a line, "/l", "/c" and "/r" pick the run, "/p" adds a page number, and "/f" codes
 * change the font or save and recall it in slots. HeaderBlock parses on construction and measures
 * each line in twips. It keeps each line's ascent and height, so paint only has to scale and place
 * each run between the margins.
 */
#include "platform/print/HeaderCodes.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "platform/PrintText.h"

namespace platform::print {

QFont CodeFont::toQFont() const {
    QFont f(face);
    // A size of zero or less, as from a "/fz" value that does not parse, becomes 1 point.
    f.setPointSizeF(size > 0 ? size : 1);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    return f;
}

QList<CodeLine> ParseHeaderCodes(const QString& s, const CodeFont& defaultFont) {
    QList<CodeLine> lines;
    if (s.isEmpty()) return lines;
    CodeFont cur = defaultFont;
    // One slot per digit. Every slot starts as the default font, so recalling a slot never saved
    // gives the default.
    CodeFont fontSlots[10];
    for (auto& f : fontSlots) f = defaultFont;
    int align = AlignLeft;
    lines.append(CodeLine{});
    // After "/n" the next line is only added when something writes to it. So "A/n" gives one line
    // and "A/nB" gives two.
    bool lineOpen = true;  // the last line has not been ended by "/n"
    auto line = [&]() -> CodeLine& {
        if (!lineOpen) {
            lines.append(CodeLine{});
            lineOpen = true;
        }
        return lines.last();
    };
    auto add = [&](const QString& text, bool page) {
        CodeLine& l = line();
        l.runs[align].append(CodeSegment{cur, text, page});
    };
    // Reads the quoted value after "/fn" or "/fz": one opening character, then up to '"'.
    auto quoted = [&](qsizetype& i) {
        // For "/fn\"Arial\"", i is at the opening quote, the value is Arial, and i ends just past
        // the closing quote. Without a closing quote the value runs to the end of the string.
        qsizetype start = i + 1;  // skip the opening character
        if (start > s.size()) start = s.size();
        qsizetype end = s.indexOf(QLatin1Char('"'), start);
        if (end < 0) end = s.size();
        const QString v = s.mid(start, end - start);
        i = std::min<qsizetype>(end + 1, s.size());
        return v;
    };
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        if (s[i] != QLatin1Char('/')) {
            qsizetype j = s.indexOf(QLatin1Char('/'), i);
            if (j < 0) j = n;
            add(s.mid(i, j - i), false);
            i = j;
            continue;
        }
        if (i + 1 >= n) break;  // a lone "/" at the end
        // Codes are case-insensitive, so "/C" and "/c" both centre.
        const QChar c = s[i + 1].toLower();
        i += 2;
        if (c == QLatin1Char('n')) {
            line().endFont = cur;
            lineOpen = false;
            // Each new line starts left-aligned again, whatever the previous line used.
            align = AlignLeft;
        } else if (c == QLatin1Char('l')) {
            align = AlignLeft;
        } else if (c == QLatin1Char('c')) {
            align = AlignCenter;
        } else if (c == QLatin1Char('r')) {
            align = AlignRight;
        } else if (c == QLatin1Char('p')) {
            add(QString(), true);
        } else if (c == QLatin1Char('f')) {
            if (i >= n) break;
            const QChar k = s[i].toLower();
            ++i;
            if (k == QLatin1Char('n')) {
                cur.face = quoted(i);
            } else if (k == QLatin1Char('z')) {
                cur.size = quoted(i).trimmed().toDouble();
            } else if (k == QLatin1Char('b') || k == QLatin1Char('i') || k == QLatin1Char('u') ||
                       k == QLatin1Char('k')) {
                if (i >= n) break;
                // Any flag character other than '0' turns the style on, so "/fb1" and "/fbx" both
                // set bold.
                const bool on = s[i] != QLatin1Char('0');
                ++i;
                if (k == QLatin1Char('b')) cur.bold = on;
                if (k == QLatin1Char('i')) cur.italic = on;
                if (k == QLatin1Char('u')) cur.underline = on;
                if (k == QLatin1Char('k')) cur.strike = on;
            } else if (k == QLatin1Char('s')) {
                if (i >= n) break;
                // "/fs" saves only when followed by a digit; any other character after it is
                // consumed and ignored.
                if (s[i].isDigit()) fontSlots[s[i].digitValue()] = cur;
                ++i;
            } else if (k.isDigit() && k != QLatin1Char('0')) {
                cur = fontSlots[k.digitValue()];
            }
        }
        // Any other code is skipped with its character.
    }
    if (lineOpen) lines.last().endFont = cur;
    // A string that only ended a line ("/n" alone) still has that one line.
    return lines;
}

namespace {
// Font metrics in twips: a reference device of 1440 dots per inch.
const QPaintDevice* TwipDevice() {
    // It is made on first use and reused, so twip metrics are independent of any screen. 1440 dots
    // per inch is 1440 / 0.0254 ≈ 56693 dots per metre.
    static QImage* img = [] {
        auto* im = new QImage(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(1440 / 0.0254);
        im->setDotsPerMeterX(dpm);
        im->setDotsPerMeterY(dpm);
        return im;
    }();
    return img;
}

QString SegmentText(const CodeSegment& seg, int page) {
    return seg.pageNumber ? QString::number(page) : seg.text;
}
}  // namespace

HeaderBlock::HeaderBlock(const QString& codes, const CodeFont& defaultFont)
    : lines_(ParseHeaderCodes(codes, defaultFont)) {
    for (const CodeLine& l : lines_) {
        double asc = 0, desc = 0;
        bool any = false;
        for (const auto& run : l.runs)
            for (const CodeSegment& seg : run) {
                QFontMetricsF fm(seg.font.toQFont(), TwipDevice());
                asc = std::max(asc, fm.ascent());
                desc = std::max(desc, fm.descent());
                any = true;
            }
        // A line holding no segments, such as one ended by a bare "/n", still takes the height of
        // the font in effect when it ended.
        if (!any) {
            QFontMetricsF fm(l.endFont.toQFont(), TwipDevice());
            asc = fm.ascent();
            desc = fm.descent();
        }
        ascents_.append(asc);
        heights_.append(asc + desc);
        total_ += asc + desc;
    }
}

QString HeaderBlock::runText(int line, CodeAlign align, int page) const {
    QString t;
    if (line < 0 || line >= lines_.size()) return t;
    for (const CodeSegment& seg : lines_[line].runs[align]) t += SegmentText(seg, page);
    return t;
}

// left, right and top are device units, and devPerTwip converts the stored twip metrics to them.
void HeaderBlock::paint(QPainter& p, double left, double right, double top, double devPerTwip,
                        int page) const {
    const QPaintDevice* dev = p.device();
    double y = top;
    p.save();
    p.setPen(Qt::black);
    for (qsizetype li = 0; li < lines_.size(); ++li) {
        const double baseline = y + ascents_[li] * devPerTwip;
        for (int a = 0; a < 3; ++a) {
            const auto& run = lines_[li].runs[a];
            if (run.isEmpty()) continue;
            // Fonts at the device's size: the point size scaled by how big a twip is here
            // compared with the device's own resolution.
            QList<QFont> fonts;
            QList<double> widths;
            double total = 0;
            for (const CodeSegment& seg : run) {
                QFont f = seg.font.toQFont();
                // The example assumes a device at 600 dpi mapped with devPerTwip = 600/1440. The
                // factor is then 1, so a 10-point font stays 10 points. At half that devPerTwip,
                // as in a smaller preview, it becomes 5 points.
                f.setPointSizeF(f.pointSizeF() * devPerTwip * 1440.0 / dev->logicalDpiY());
                QFontMetricsF fm(f, dev);
                const double w = fm.horizontalAdvance(SegmentText(seg, page));
                fonts.append(f);
                widths.append(w);
                total += w;
            }
            // With left 0, right 1000 and a run 200 wide, a centred run starts at 400 and a
            // right-aligned run starts at 800.
            double x = a == AlignLeft    ? left
                       : a == AlignRight ? right - total
                                         : (left + right - total) / 2;
            for (qsizetype k = 0; k < run.size(); ++k) {
                p.setFont(fonts[k]);
                DrawPrintText(p, QPointF(x, baseline), SegmentText(run[k], page));
                x += widths[k];
            }
        }
        // Lines stack with no extra gap. Each advances by its measured ascent plus descent.
        y += heights_[li] * devPerTwip;
    }
    p.restore();
}

}  // namespace platform::print
