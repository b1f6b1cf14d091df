/*
 * Exports a grid to a timestamped .xlsx under ExpExcel in the program folder. It refuses an empty
 * grid and may ask first. With redraw off it copies the column headers into temporary top rows,
 * keeping their spans, then unlocks, exports and reports. Afterwards it relocks and removes the
 * inserted rows. Each stage runs through Step, so a failing stage does not skip the later
 * restoring ones.
 */
#include "shell/ExportExcel.h"

#include <QApplication>
#include <QDir>
#include <exception>
#include <utility>
#include <vector>

#include "core/MsgBoxes.h"
#include "core/Session.h"
#include "core/muString.h"
#include "platform/Places.h"
#include "platform/Seams.h"
#include "platform/WaitCursor.h"
#include "platform/grid/fpSpread.h"
#include "shell/muSpread60.h"

using core::U;

namespace shell {

using platform::Target;

namespace {

// A step that fails unexpectedly is reported and the export goes on, so the
// grid is always put back as it was.
template <class Fn>
void Step(Fn fn) {
    core::GuardStep(core::InModule("ExportToExcelFile", "modExcel"), fn);
}

}  // namespace

QString ExportToExcelFile(platform::fpSpread* spread, const QString& sheetName, bool bUnlock,
                          bool bNoAsk, bool bBook, bool bOpen, bool bHeader) {
    const QString appName = core::gSession().gAppName;
    // Nothing has been changed on the grid yet, so returning here needs no restoring.
    if (spread->DataRowCnt() == 0) {
        platform::SysMsgBox(U("엑셀로 보낼 데이터가 없습니다.\r\n"
                              "자료 검색후 엑셀로 보내세요."),
                            platform::vbInformation, appName);
        return QString();
    }
    // Only an explicit No cancels; any other answer goes on to the export.
    if (!bNoAsk && core::MyYesNo(U("엑셀로 자료를 내보내기 하시겠습니까?\r\n\r\n"
                                   "※내보낸 자료가 엑셀에서 편집되지 않을 경우,\r\n"
                                   "엑셀의 메뉴중 [도구] - [보호] -[시트보호 해제]를 "
                                   "클릭하세요."),
                                 QString(), true) == platform::vbNo)
        return QString();

    // Held until the function returns, so the inserted header rows are never painted and redraw
    // comes back only after they are removed.
    const platform::ReDrawOff quiet(spread);
    int headerRows = 0;
    std::vector<std::pair<int, int>> headerSpans;  // first cells of the copied spans
    Step([&] {
        if (!bHeader) return;
        headerRows = spread->ColHeaderRows();
        // MaxRows grows by headerRows before the inserts, so the grid has room for them.
        spread->SetMaxRows(spread->MaxRows() + headerRows);
        // Row k takes header row kSpreadHeader + k - 1. With two header rows, rows 1 and 2 get the
        // headers and the data starts at row 3.
        for (int k = 1; k <= headerRows; ++k) {
            spread->InsertRows(k, 1);
            for (int c = 1; c <= spread->MaxCols(); ++c) {
                const Target cell = Target::Cell(c, k);
                spread->SetCellType(cell, platform::fpSpread::CellTypeStaticText);
                spread->SetTypeHAlign(cell, platform::fpSpread::HAlignCenter);
                spread->SetTypeVAlign(cell, platform::fpSpread::VAlignCenter);
                spread->SetFontBold(cell, true);
                // Header colours (weekend days of a month sheet) go out with their texts.
                spread->SetForeColor(cell, spread->ForeColor(c, platform::kSpreadHeader + k - 1));
                spread->SetText(c, k, GetSpreadText(spread, c, platform::kSpreadHeader + k - 1));
            }
        }
        // Header cells spanning several columns or both header rows stay merged.
        for (int k = 1; k <= headerRows; ++k)
            for (int c = 1; c <= spread->MaxCols(); ++c) {
                int c0 = 0, r0 = 0, nc = 0, nr = 0;
                // Only a span's anchor cell passes, so cells inside a span are skipped and each
                // span is added once.
                if (!spread->GetCellSpan(c, platform::kSpreadHeader + k - 1, c0, r0, nc, nr) ||
                    c0 != c || r0 != platform::kSpreadHeader + k - 1)
                    continue;
                // The row count is clipped so a span cannot reach into the data: at k = 2 of 2
                // header rows, a two-row span becomes one row.
                spread->AddCellSpan(c, k, nc, std::min(nr, headerRows - k + 1));
                // These anchors are exactly the spans removed afterwards.
                headerSpans.push_back({c, k});
            }
    });

    QString workbook, log;
    Step([&] {
        const QString folder = platform::ProgramFolder() + "/ExpExcel";
        QDir().mkpath(folder);
        const QString stamp = platform::Now().toString("yyMMdd_HHmmss");
        workbook = folder + "/Exp" + stamp + ".xlsx";
        log = folder + "/Exp" + stamp + "LOG.TXT";
    });

    bool ok = false;
    {
        // The wait cursor covers only the unlock and the export, and is gone before any message
        // box.
        const platform::WaitCursor wait;
        Step([&] {
            if (bUnlock) spread->SetLock(Target::Sheet(), false);
        });
        Step([&] {
            // sheetName is used only for a single-sheet export.
            ok = bBook ? spread->ExportExcelBook(workbook, log)
                       : spread->ExportToExcel(workbook, sheetName, log);
        });
    }

    QString result;
    // ok stays false when the export step threw, so that case also gets the failure message.
    if (ok) {
        result = workbook;
        if (bOpen) platform::OpenDocument(workbook, appName);
    } else {
        // Say where it went wrong: most often a program folder that cannot be written.
        platform::SysMsgBox(U("엑셀로 내보내기에 실패했습니다.") + "\r\n\r\n" + workbook,
                            platform::vbExclamation, appName);
    }

    Step([&] {
        // When bUnlock is set, every cell is locked again, whatever its lock was before.
        if (bUnlock) spread->SetLock(Target::Sheet(), true);
    });
    Step([&] {
        // headerRows stays 0 when bHeader is false, so nothing is removed.
        if (headerRows <= 0) return;
        // Spans are removed before their rows are deleted, since they are anchored in rows
        // 1..headerRows.
        for (const auto& [c, r] : headerSpans) spread->RemoveCellSpan(c, r);
        spread->DeleteRows(1, headerRows);
        spread->SetMaxRows(spread->MaxRows() - headerRows);
    });
    return result;
}

}  // namespace shell
