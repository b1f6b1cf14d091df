/*
 * Reads an .xlsx back through libzip and Qt's XML reader, pulling each needed part out of the
 * archive by name. The shared strings are read first, then the styles, so that a cell's string
 * index and style number can be resolved later. The workbook gives the sheet name, and a single
 * pass over sheet1.xml then fills the value, type and bold maps keyed by cell reference.
 */
#include "support/XlsxReader.h"

#include <zip.h>

#include <QList>
#include <QStringList>
#include <QXmlStreamReader>

namespace testsupport {

// Opens the archive again on each call; a file that will not open or lacks the entry yields an
// empty array, and the buffer is sized from the entry's stat size.
QByteArray XlsxPart(const QString& file, const char* name) {
    int err = 0;
    zip_t* z = zip_open(file.toUtf8().constData(), ZIP_RDONLY, &err);
    if (!z) return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, name, 0)) {
            out.resize(static_cast<qsizetype>(st.size));
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_close(z);
    return out;
}

XlsxSheet ReadXlsx(const QString& file) {
    XlsxSheet s;
    QStringList shared;
    // Each <t> is appended in order, so a cell of type "s" with value 2 maps to shared[2].
    QXmlStreamReader ss(XlsxPart(file, "xl/sharedStrings.xml"));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t")
            shared << ss.readElementText();
    // Bold fonts and the cell formats that use them.
    QList<bool> fontBold, xfBold;
    const QByteArray styles = XlsxPart(file, "xl/styles.xml");
    s.styles = QString::fromUtf8(styles);
    QXmlStreamReader st(styles);
    bool inFonts = false, inXfs = false;
    while (!st.atEnd()) {
        const auto t = st.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (st.name() == u"fonts")
                inFonts = true;
            else if (st.name() == u"cellXfs")
                inXfs = true;
            else if (inFonts && st.name() == u"font")
                fontBold << false;
            else if (inFonts && st.name() == u"b")
                fontBold.last() = true;
            else if (inXfs && st.name() == u"xf")
                xfBold << fontBold.value(st.attributes().value("fontId").toInt());
        } else if (t == QXmlStreamReader::EndElement) {
            if (st.name() == u"fonts") inFonts = false;
            if (st.name() == u"cellXfs") inXfs = false;
        }
    }
    QXmlStreamReader wb(XlsxPart(file, "xl/workbook.xml"));
    while (!wb.atEnd())
        if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == u"sheet")
            s.sheetName = wb.attributes().value("name").toString();
    QXmlStreamReader x(XlsxPart(file, "xl/worksheets/sheet1.xml"));
    QString ref, type;
    int style = 0;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        // The cell's reference, type and style are kept for its following <v> or inline <t>; a
        // missing s attribute gives style 0.
        if (x.name() == u"c") {
            ref = x.attributes().value("r").toString();
            type = x.attributes().value("t").toString();
            style = x.attributes().value("s").toInt();
        } else if (x.name() == u"v" || (x.name() == u"t" && type == u"inlineStr")) {
            const QString v = x.readElementText();
            // Only "s", "inlineStr" and "str" count as text; any other type, or none, is recorded
            // as "n".
            const bool text = type == u"s" || type == u"inlineStr" || type == u"str";
            s.value[ref] = type == u"s" ? shared.value(v.toInt()) : v;
            s.type[ref] = text ? QStringLiteral("s") : QStringLiteral("n");
            s.bold[ref] = xfBold.value(style);
        }
    }
    return s;
}

}  // namespace testsupport
