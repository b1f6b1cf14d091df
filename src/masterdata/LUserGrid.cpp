/*
 * Fills the four user-list columns shared by both user lists. InitLUserColumns sets the headers
 * and widths once; SetLUserRow writes one user from its field values, and SyncLUserRow writes one
 * from a saved user dialog's text boxes, choosing whether the row is appended or the active row is
 * rewritten.
 */
#include "masterdata/LUserGrid.h"

#include "controls/HCText.h"
#include "core/muString.h"
#include "masterdata/RecordContract.h"
#include "masterdata/frmLUser_save.h"
#include "platform/grid/fpSpread.h"

using core::U;

namespace masterdata {

void InitLUserColumns(platform::fpSpread* grid, double codeW, double nameW, double telW,
                      double memoW) {
    grid->SetMaxCols(luColCount);
    const char* headers[] = {"코드", "성명", "연락처", "메모"};
    // Headers are read at c - 1 because luCode is 1, so the loop depends on the four columns being
    // numbered 1 to 4 in a row.
    for (int c = luCode; c <= luColCount; ++c) grid->SetText(c, 0, U(headers[c - 1]));
    grid->SetColWidth(luCode, codeW);
    grid->SetColWidth(luName, nameW);
    grid->SetColWidth(luTel, telW);
    grid->SetColWidth(luMemo, memoW);
}

void SetLUserRow(platform::fpSpread* grid, int row, const QString& code, const QString& name,
                 const QString& telno, const QString& hpno, const QString& bigo) {
    grid->SetText(luCode, row, code);
    grid->SetText(luName, row, name);
    grid->SetText(luTel, row, telno.isEmpty() ? hpno : telno);
    grid->SetText(luMemo, row, bigo);
}

int SyncLUserRow(platform::fpSpread* grid, frmLUser_save* Frm, int eUpdateMode) {
    int row = grid->ActiveRow();
    if (eUpdateMode == eUpdateAppend) {
        // An append grows the grid by one, so a grid of 12 rows gets its new user in row 13.
        row = grid->MaxRows() + 1;
        grid->SetMaxRows(row);
    }
    // A rewrite with no active row writes nothing and returns 0; an append always reaches here
    // with a row of 1 or more.
    if (row < 1) return 0;
    SetLUserRow(grid, row, Frm->htField[ufCode]->Text(), Frm->htField[ufName]->Text(),
                Frm->htField[ufTelNo]->Text(), Frm->htField[ufHpNo]->Text(),
                Frm->htField[ufBigo]->Text());
    // qMax keeps the column at 1 when no column is active.
    grid->SetActiveCell(qMax(1, grid->ActiveCol()), row);
    return row;
}

}  // namespace masterdata
