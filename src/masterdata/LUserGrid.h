#pragma once
// The four columns both user lists show (the pick list and the list window):
//   1 "코드" code, 2 "성명" name, 3 "연락처" telno (hpno when telno is empty),
//   4 "메모" bigo.
#include <QString>

namespace platform {
class fpSpread;
}

namespace masterdata {

class frmLUser_save;

enum LUserCol { luCode = 1, luName, luTel, luMemo, luColCount = luMemo };

// Headers and the widths (characters) of the four columns.
void InitLUserColumns(platform::fpSpread* grid, double codeW, double nameW, double telW,
                      double memoW);
// One row from a user's fields.
void SetLUserRow(platform::fpSpread* grid, int row, const QString& code, const QString& name,
                 const QString& telno, const QString& hpno, const QString& bigo);
// A save of the user dialog: eUpdateMode 1 appends a row at the end, any other
// value rewrites the active row; the active cell then moves to that row in the
// active column. Returns the row written (0 when there was none to rewrite).
int SyncLUserRow(platform::fpSpread* grid, frmLUser_save* Frm, int eUpdateMode);

}  // namespace masterdata
