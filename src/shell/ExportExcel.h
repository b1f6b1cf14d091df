#pragma once
// Export of a grid to a new spreadsheet workbook in ExpExcel/ under the
// program folder, opened afterwards with the desktop's spreadsheet program.
// The workbook is a real .xlsx (Exp<YYMMDD_HHMMSS>.xlsx, with the export log
// Exp<YYMMDD_HHMMSS>LOG.TXT beside it).
//
// Every list and report window's export button (and F8):
//   shell::ExportToExcelFile(spList, "Sheet1", true, false, false, true, true);
#include <QString>

namespace platform {
class fpSpread;
}

namespace shell {

// The workbook's full path, or "" when there was nothing to export, the user
// said No, or the export failed (the user has been told). The grid looks and
// behaves as before, except that with bUnlock every cell ends up locked.
QString ExportToExcelFile(platform::fpSpread* spread, const QString& sheetName = "Sheet1",
                          bool bUnlock = true, bool bNoAsk = false, bool bBook = false,
                          bool bOpen = true, bool bHeader = true);

}  // namespace shell
