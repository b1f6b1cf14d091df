// The grid's spreadsheet export, read back from the workbook's XML.
#include <gtest/gtest.h>
#include <zip.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/Units.h"
#include "platform/grid/fpSpread.h"

using platform::fpSpread;
using platform::Target;

namespace {
QString unzipPart(const QString& xlsx, const QString& part) {
    int err = 0;
    zip_t* z = zip_open(xlsx.toUtf8().constData(), ZIP_RDONLY, &err);
    if (!z) return QString();
    QByteArray out;
    if (zip_file_t* f = zip_fopen(z, part.toUtf8().constData(), 0)) {
        char buf[8192];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<qsizetype>(n));
        zip_fclose(f);
    }
    zip_close(z);
    return QString::fromUtf8(out);
}
}  // namespace

TEST(GridExport, AmountsAreNumbersCodesAreTextHiddenColumnsAreLeftOut) {
    QTemporaryDir dir;
    fpSpread sp;
    sp.SetMaxCols(4);
    sp.SetMaxRows(3);
    sp.SetCellType(Target::Col(2), fpSpread::CellTypeNumber);
    sp.SetTypeNumberDecPlaces(Target::Col(2), 0);
    sp.SetTypeNumberShowSep(Target::Col(2), true);
    sp.SetTypeNegRed(Target::Col(2), true);
    sp.SetColHidden(3, true);
    sp.SetText(1, 1, "00123");
    sp.SetText(2, 1, "1234567");
    sp.SetText(3, 1, "secret");
    sp.SetText(4, 1, QString::fromUtf8("바코드 8801234567890"));
    sp.SetText(1, 2, "8801234567890");
    sp.SetText(2, 2, "-5");
    sp.SetText(1, 3, QString::fromUtf8("[합 계]"));
    sp.SetFormula(Target::Cell(2, 3), "SUM(R1C2:R2C2)");
    sp.SetFontBold(Target::Row(3), true);
    const QString file = dir.filePath("Exp201120_141705.xlsx");
    const QString log = dir.filePath("Exp201120_141705LOG.TXT");
    ASSERT_TRUE(sp.ExportToXlsx(file, log, "Sheet1"));

    const QString sheet = unzipPart(file, "xl/worksheets/sheet1.xml");
    const QString strings = unzipPart(file, "xl/sharedStrings.xml");
    const QString styles = unzipPart(file, "xl/styles.xml");
    const QString book = unzipPart(file, "xl/workbook.xml");
    ASSERT_FALSE(sheet.isEmpty());
    auto cell = [&](const QString& ref) {
        const QRegularExpression re("<c r=\"" + ref + "\"([^>]*)>(.*?)</c>");
        const auto m = re.match(sheet);
        return m.hasMatch() ? m.captured(1) + "|" + m.captured(2) : QString();
    };
    EXPECT_TRUE(cell("A1").contains("t=\"s\"")) << cell("A1").toStdString();
    EXPECT_TRUE(cell("A2").contains("t=\"s\""));  // a barcode stays text
    EXPECT_FALSE(cell("B1").contains("t=\"s\""));
    EXPECT_TRUE(cell("B1").endsWith("<v>1234567</v>")) << cell("B1").toStdString();
    EXPECT_TRUE(cell("B2").endsWith("<v>-5</v>"));
    EXPECT_TRUE(cell("B3").endsWith("<v>1234562</v>"));  // the total row's computed value
    EXPECT_TRUE(strings.contains("00123"));
    EXPECT_TRUE(strings.contains("8801234567890"));
    EXPECT_FALSE(strings.contains("secret"));                    // hidden column left out
    EXPECT_TRUE(strings.contains(QString::fromUtf8("바코드")));  // column 4 became C
    EXPECT_TRUE(cell("C1").contains("t=\"s\""));
    EXPECT_TRUE(styles.contains("#,##0;[Red]-#,##0"));
    EXPECT_TRUE(book.contains("name=\"Sheet1\""));
    QFile lf(log);
    ASSERT_TRUE(lf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(lf.readAll()).contains("OK"));

    // An unwritable place reports failure and says so in the log.
    EXPECT_FALSE(sp.ExportToXlsx(dir.filePath("no/such/dir/x.xlsx"), log));
}
