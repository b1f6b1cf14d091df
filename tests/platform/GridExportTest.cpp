// The grid's spreadsheet export, read back from the workbook's XML.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/TextLiteral.h"
#include "platform/Units.h"
#include "platform/grid/fpSpread.h"
#include "support/XlsxReader.h"

using platform::U;

using platform::fpSpread;
using platform::Target;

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
    sp.SetText(4, 1, U("바코드 8801234567890"));
    sp.SetText(1, 2, "8801234567890");
    sp.SetText(2, 2, "-5");
    sp.SetText(1, 3, U("[합 계]"));
    // R1C2:R2C2 spans rows 1 and 2 of column 2, so the total row holds 1234567 + (-5) = 1234562,
    // the value B3 is expected to carry.
    sp.SetFormula(Target::Cell(2, 3), "SUM(R1C2:R2C2)");
    sp.SetFontBold(Target::Row(3), true);
    const QString file = dir.filePath("Exp201120_141705.xlsx");
    const QString log = dir.filePath("Exp201120_141705LOG.TXT");
    ASSERT_TRUE(sp.ExportToXlsx(file, log, "Sheet1"));

    const testsupport::XlsxSheet x = testsupport::ReadXlsx(file);
    ASSERT_FALSE(x.value.isEmpty());
    // Column 1 has no number type, so "00123" keeps its leading zeros as a shared-string cell
    // ("s") rather than becoming the number 123.
    EXPECT_EQ(x.value.value("A1"), "00123");
    EXPECT_EQ(x.type.value("A1"), "s");
    EXPECT_EQ(x.value.value("A2"), "8801234567890");
    EXPECT_EQ(x.type.value("A2"), "s");  // a barcode stays text
    // Column 2 is a number column, so its text is written as a numeric cell ("n").
    EXPECT_EQ(x.value.value("B1"), "1234567");
    EXPECT_EQ(x.type.value("B1"), "n");
    EXPECT_EQ(x.value.value("B2"), "-5");
    EXPECT_EQ(x.value.value("B3"), "1234562");  // the total row's computed value
    EXPECT_TRUE(x.bold.value("B3"));
    EXPECT_FALSE(x.bold.value("B1"));
    // Hidden column 3 is left out, so column 4 moves one letter left to C.
    EXPECT_EQ(x.value.value("C1"), U("바코드 8801234567890"));  // column 4 became C
    for (const QString& v : x.value) EXPECT_NE(v, "secret");    // hidden column left out
    // Zero decimal places, the thousands separator and red negatives together give this number
    // format in the workbook's styles.
    EXPECT_TRUE(x.styles.contains("#,##0;[Red]-#,##0"));
    EXPECT_EQ(x.sheetName, "Sheet1");
    // The log file named at export time records the outcome, with "OK" after a successful write.
    QFile lf(log);
    ASSERT_TRUE(lf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(lf.readAll()).contains("OK"));

    // An unwritable place reports failure and says so in the log.
    EXPECT_FALSE(sp.ExportToXlsx(dir.filePath("no/such/dir/x.xlsx"), log));
}
