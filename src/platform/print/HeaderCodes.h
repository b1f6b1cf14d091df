#pragma once
// The header and footer code language of grid printing, as printed.
//
//   text        printed unchanged, up to the next "/"
//   /fn"face"   face of the current font (one opening character, the face, a double quote)
//   /fz"size"   size of the current font in points
//   /fbX /fiX /fuX /fkX   bold, italic, underline, strikethrough: on unless X is "0"
//   /fsD        store the current font in slot D (0-9)
//   /fD         make slot D (1-9) current; "/f0" and "/f" + anything else change nothing
//   /l /c /r    what follows goes to the left, centre or right of the line
//   /n          new line
//   /p          the page number of the whole printout
//   /X          any other code is skipped together with its character
//
// Rendering rules (this is the printing reader; the designer window has its own, stricter
// reader with loading quirks that must not leak in here, or a footer ending in text, such as
// the print date, would never print):
//   - text before any alignment code is left-aligned, in the default font given;
//   - one line holds a left, a centre and a right run; fonts may change inside a run, and a
//     second "/l" on the same line continues the left run;
//   - a line is as high as the tallest font used on it; an empty line takes the height of the
//     font current at its end;
//   - a trailing "/n" ends the last line and adds no empty line after it;
//   - a face or size without its closing quote takes the rest of the string.
// Heights are measured once at a fixed reference resolution (1440 dots per inch, i.e. in
// twips), so page planning is the same for the preview, a PDF and any printer.
#include <QFont>
#include <QList>
#include <QString>

class QPainter;

namespace platform::print {

struct CodeFont {
    QString face;
    double size = 10;
    bool bold = false, italic = false, underline = false, strike = false;
    QFont toQFont() const;  // point size as given
    bool operator==(const CodeFont&) const = default;
};

struct CodeSegment {
    CodeFont font;
    QString text;
    bool pageNumber = false;  // "/p"
};

enum CodeAlign { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

struct CodeLine {
    QList<CodeSegment> runs[3];  // by CodeAlign
    CodeFont endFont;            // the font current when the line ended
    bool empty() const { return runs[0].isEmpty() && runs[1].isEmpty() && runs[2].isEmpty(); }
};

QList<CodeLine> ParseHeaderCodes(const QString& codes, const CodeFont& defaultFont);

// A parsed header or footer with its line heights in twips.
class HeaderBlock {
  public:
    HeaderBlock() = default;
    HeaderBlock(const QString& codes, const CodeFont& defaultFont);
    const QList<CodeLine>& lines() const { return lines_; }
    double heightTwips() const { return total_; }
    double lineHeightTwips(int i) const { return heights_[i]; }
    // The text of line i's run as printed on page `page` (tests and text checks).
    QString runText(int line, CodeAlign align, int page) const;
    // Paints the block with its top at `top` (device units) between `left` and `right`.
    void paint(QPainter& p, double left, double right, double top, double devPerTwip,
               int page) const;

  private:
    QList<CodeLine> lines_;
    QList<double> heights_, ascents_;
    double total_ = 0;
};

}  // namespace platform::print
