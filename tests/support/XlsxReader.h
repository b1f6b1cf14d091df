#pragma once
// Reads back the first worksheet of an .xlsx written by the grid export: what a
// spreadsheet program would show in each cell, whether shared or inline strings
// hold the texts.
#include <QByteArray>
#include <QMap>
#include <QString>

namespace testsupport {

struct XlsxSheet {
    QMap<QString, QString> value;  // cell reference ("B3") -> shown text or number
    QMap<QString, QString> type;   // cell reference -> "s" (text), "n" (number)
    QMap<QString, bool> bold;
    QString sheetName;
    QString styles;  // xl/styles.xml as text, for number formats
};

// One part of the workbook archive ("xl/styles.xml"), empty when missing.
QByteArray XlsxPart(const QString& file, const char* name);
XlsxSheet ReadXlsx(const QString& file);

}  // namespace testsupport
