#pragma once
// Grid helpers: one look and one behaviour for every list, entry grid and
// report grid of the system, the total row with its sum formulas and the
// context menu a right click on any grid opens.
//
// A list window sets its grid up like this:
//   shell::CommonSpreadDesign(spList);   // an entry grid: {.list = false, ...}
//   ... columns, headers, shell::SetCellTypeNum(spList, 4, core::gDisplay().gDecAmt) ...
//   shell::ConnectGridLayout(this, spList);   // right-click menu and column-width saving
// fills it from a query in one call:
//   shell::FillSpreadFromRS(spList, rs.get(), {{1, "code"}, {2, "compname"}, {4, "amount"}});
// and after filling it:
//   shell::AddTotalRow(spList, 1, true);  shell::SetSumFormula(spList, 4);
//
// In these helpers -2 as a column or row means the grid's active column or row.
#include <QString>
#include <vector>

#include "platform/grid/fpSpread.h"

class QWidget;

namespace core {
class Recordset;
}

namespace shell {

using platform::fpSpread;

// Back colour of locked columns, odd and even rows.
long ColorLockedCell();                             // RGB(225, 225, 225)
long ColorOddRow();                                 // RGB(255, 255, 255)
long ColorEvenRow();                                // RGB(243, 249, 251)
inline constexpr long kGridShadowColor = 16500913;  // header colour of the colour theme
inline constexpr long kGridSelColor = 12254974;     // selection
inline constexpr long kTotalRowColor = 14741728;    // the total row

// The caption callers put into the total row.
QString TotalRowCaption();  // "[합 계]"

// The cell's text, "" for an empty cell.
QString GetSpreadText(fpSpread* spread, int col, int row);

// The common set-up; every option on makes a list window's grid.
struct SpreadDesign {
    // A read-only list (whole sheet locked, arrow pointer, no block selection),
    // else an entry grid (permanent edit mode, typing replaces).
    bool list = true;
    // Empties the grid and writes "No" in the header corner.
    bool clearRows = true;
    bool sortOnHeaderClick = true;
    // A list selects one whole row at a time.
    bool singleSel = true;
    // Odd and even rows in their two colours.
    bool oddEven = true;
};
void CommonSpreadDesign(fpSpread* spread, const SpreadDesign& design = {});

// Number cells (thousands separators, decPlaces decimals) for column col, or
// only cell (col, row) when row is not -1.
void SetCellTypeNum(fpSpread* spread, int col, int decPlaces = 0, bool bVCenter = true,
                    int row = -1, bool bNegRed = true);

// One grid column of a fill from a Recordset: its field by name (letter case ignored)
// or by 0-based position.
struct SpreadField {
    SpreadField(int col, const char* field) : col(col), name(QString::fromLatin1(field)) {}
    SpreadField(int col, const QString& field) : col(col), name(field) {}
    SpreadField(int col, int fieldIndex) : col(col), index(fieldIndex) {}
    int col;
    QString name;
    int index = -1;
};

// Fills rows firstRow.. of the grid from every row of rs (its filter and current row do
// not matter), each listed column from its field; MaxRows grows to fit, never shrinks.
// The cells end as SetText with the field's value would leave them: number columns hold
// the number parsed once from the field's text, NULL and "" leave a cell empty. Painting
// is off while it runs. An unknown field fails as rs->Fields(name) does, before anything
// is written. Returns the rows filled (0 without a Recordset).
int FillSpreadFromRS(fpSpread* spread, const core::Recordset* rs,
                     const std::vector<SpreadField>& fields, int firstRow = 1);

// Deletes one row; bShrink drops the empty rows at the end, bMsg shows the
// notice "자료를 삭제하였습니다.".
void DeleteSpreadRow(fpSpread* spread, int row, bool bMsg, bool bShrink);

// Appends the total row: `value` in column col, green, locked, as high as the
// row above, bold when bBold (its row number not).
void AddTotalRow(fpSpread* spread, int col, bool bBold = true,
                 const QString& value = TotalRowCaption());
// In the total row (the last one): the sum of column col over the rows above.
void SetSumFormula(fpSpread* spread, int col);

// Locks or unlocks a whole column; bColor paints it grey when locked, white when not.
void SetColLock(fpSpread* spread, int col, bool bColor, bool bLock);

// The system-wide defaults (start-up passes 16 and 12) and their application.
void SetGridDefRowHeight(double height);
void SetGridDefFontSize(int size);
void ApplyGridDefSize(fpSpread* spread);

// The right-click menu: row height, font size, reset of the window's layout.
// frm is the window that holds the grid (its name names the layout file).
void ShowGridPopupMenu(QWidget* frm, fpSpread* spread, const QString& iniSuffix = QString());

// Wires a window's grid to its layout file: a right click opens
// ShowGridPopupMenu, a column-width change by the user is stored with
// SaveSpreadColWidth. The pick lists and every list, slip, register and report
// window call this once per grid.
void ConnectGridLayout(QWidget* frm, fpSpread* spread);

}  // namespace shell
