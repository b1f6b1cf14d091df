/*
 * Points the platform's printer list and print folder at test values through two environment
 * variables, reloading the printers after setting them and again after restoring the old values.
 * Printed jobs are read back as files. The PDF helpers run poppler's pdftotext and pdftohtml and
 * pick words, pages and text runs out of their XML output, line by line, with regular expressions.
 */
#include "support/TestPrinters.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <cstdlib>

#include "platform/PrinterAccess.h"

namespace testsupport {
namespace {

QByteArray Swap(const char* var, const QByteArray& value) {
    const QByteArray old = qgetenv(var);
    qputenv(var, value);
    return old;
}

QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // A tool that is missing or runs past 30 seconds gives whatever output it produced, possibly
    // none, and the parsers then find nothing.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString Unescape(QString s) {
    s.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'");
    // &amp; is replaced last, so the escaped text &amp;lt; becomes the literal &lt; and not <.
    return s.replace("&amp;", "&");
}

// A PDF point is 1/72 inch and an inch is 25.4 mm, so one point is about 0.353 mm and x = 72
// becomes 25.4 mm.
constexpr double kMmPerPt = 25.4 / 72.0;

}  // namespace

TestPrinters::TestPrinters(const QStringList& names) {
    oldPrinters_ = Swap("SALVENOR_PRINTERS", names.join(';').toUtf8());
    oldDir_ = Swap("SALVENOR_PRINT_DIR", dir_.path().toUtf8());
    platform::ReloadPrinters();
}

TestPrinters::~TestPrinters() {
    qputenv("SALVENOR_PRINTERS", oldPrinters_);
    qputenv("SALVENOR_PRINT_DIR", oldDir_);
    platform::ReloadPrinters();
}

QStringList TestPrinters::Jobs(const QString& printer) const {
    QDir d(dir_.path() + '/' + printer);
    QStringList out;
    // Only job-*.pdf files in the printer's subfolder count, in name order; a printer that printed
    // nothing has no folder and gives an empty list.
    for (const QString& f : d.entryList({"job-*.pdf"}, QDir::Files, QDir::Name))
        out << d.filePath(f);
    return out;
}

QList<PdfWord> PdfWords(const QString& pdf) {
    static const QRegularExpression word(
        "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" "
        "yMax=\"([-\\d.]+)\">(.*)</word>");
    QList<PdfWord> out;
    int page = 0;
    for (const QString& line : Run("pdftotext", {"-bbox-layout", pdf, "-"}).split('\n')) {
        // Each <page line starts the next page, so the words of the first page get 1.
        if (line.trimmed().startsWith("<page ")) ++page;
        const auto m = word.match(line);
        if (!m.hasMatch()) continue;
        out.append({page, Unescape(m.captured(5)), m.captured(1).toDouble() * kMmPerPt,
                    m.captured(2).toDouble() * kMmPerPt, m.captured(3).toDouble() * kMmPerPt,
                    m.captured(4).toDouble() * kMmPerPt});
    }
    return out;
}

int PdfPageCount(const QString& pdf) {
    // Counts the page tags of the output itself rather than PdfWords, so pages without words count
    // too.
    return static_cast<int>(Run("pdftotext", {"-bbox-layout", pdf, "-"}).count("<page "));
}

QString PdfPageText(const QString& pdf, int page) {
    QString out;
    for (const PdfWord& w : PdfWords(pdf))
        if (w.page == page) out += w.text;
    return out;
}

QList<PdfTextRun> PdfTextRuns(const QString& pdf) {
    static const QRegularExpression pageRe("^<page number=\"(\\d+)\"");
    static const QRegularExpression fontRe(
        "<fontspec id=\"(\\d+)\" size=\"([\\d.-]+)\" family=\"([^\"]*)\" color=\"([^\"]*)\"");
    static const QRegularExpression textRe("^<text [^>]*font=\"(\\d+)\">(.*)</text>");
    struct Font {
        double size;
        QString family, color;
    };
    QMap<int, Font> fonts;
    QList<PdfTextRun> out;
    int page = 0;
    const QString xml = Run("pdftohtml", {"-xml", "-i", "-q", "-stdout", "-zoom", "1", pdf});
    for (const QString& raw : xml.split('\n')) {
        const QString line = raw.trimmed();
        if (auto m = pageRe.match(line); m.hasMatch()) page = m.captured(1).toInt();
        if (auto m = fontRe.match(line); m.hasMatch())
            fonts[m.captured(1).toInt()] = {m.captured(2).toDouble(), m.captured(3), m.captured(4)};
        if (auto m = textRe.match(line); m.hasMatch()) {
            // Font ids come from fontspec lines met earlier; an id not yet seen gives a font of
            // size 0 with an empty family and colour.
            const Font f = fonts.value(m.captured(1).toInt());
            QString body = m.captured(2);
            // Bold is set if any part of the run is inside <b>; the b and i tags are then both
            // stripped, so italics are not reported.
            const bool bold = body.contains("<b>");
            body.remove(QRegularExpression("</?[bi]>"));
            out.append({page, Unescape(body), f.family, f.size, f.color, bold});
        }
    }
    return out;
}

}  // namespace testsupport
