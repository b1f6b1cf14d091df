#pragma once
// Export of a grid to a new spreadsheet workbook in ExpExcel/ under the
// program folder, opened afterwards with the desktop's spreadsheet program.
// The workbook is a real .xlsx (Exp<YYMMDD_HHMMSS>.xlsx, with the export log
// Exp<YYMMDD_HHMMSS>LOG.TXT beside it).
//
// Every list and report window's export button (and F8):
//   shell::ExportToExcelFile(spList);
#include <QString>

namespace platform {
class fpSpread;
}

namespace shell {

struct ExcelExport {
    QString sheetName = QStringLiteral("Sheet1");
    // Cells unlocked for the export; every cell ends up locked afterwards.
    bool unlock = true;
    // No question before the export.
    bool noAsk = false;
    // The grid's whole book rather than one sheet.
    bool book = false;
    // The workbook opened afterwards with the desktop's spreadsheet program.
    bool open = true;
    // The column headers exported as the first row.
    bool header = true;
};

// The workbook's full path, or "" when there was nothing to export, the user
// said No, or the export failed (the user has been told). The grid looks and
// behaves as before, except for the locking of `unlock`.
QString ExportToExcelFile(platform::fpSpread* spread, const ExcelExport& options = {});

}  // namespace shell
