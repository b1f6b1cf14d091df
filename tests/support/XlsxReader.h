#pragma once
// Reads back the first worksheet of an .xlsx written by the spreadsheet export.
#include <QByteArray>
#include <QMap>
#include <QString>

namespace testsupport {

// One entry of a zip archive, empty when missing.
QByteArray ZipEntry(const QString& file, const char* name);

// The first worksheet: cell reference -> text, and whether it is bold.
struct Sheet {
    QMap<QString, QString> value;
    QMap<QString, bool> bold;
    QString sheetName;
};

Sheet ReadXlsx(const QString& file);

}  // namespace testsupport
