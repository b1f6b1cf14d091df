/*
 * Shared set-up and helpers for fpSpread grids: standard colours, a one-call design routine,
 * numeric cell types, bulk loading from a Recordset, row deletion, total rows with SUM formulas,
 * column locking and the grid's size defaults. The default row height and font size live in
 * core::gDisplay. ApplyGridDefSize applies them, and both CommonSpreadDesign and the right-click
 * menu reuse it. ConnectGridLayout wires a grid's right-click to that menu and its column-width
 * changes to SaveSpreadColWidth. Row and column arguments of -2 mean the active cell.
 */
#include "shell/muSpread60.h"

#include <QWidget>
#include <cmath>
#include <exception>

#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Recordset.h"
#include "core/Session.h"
#include "core/muString.h"
#include "core/muSystemAPI.h"
#include "platform/Forms.h"
#include "platform/Handlers.h"
#include "platform/Seams.h"
#include "platform/Units.h"
#include "shell/FloatMsg.h"
#include "shell/FormIni.h"

using core::U;

namespace shell {

using platform::Target;

namespace {

// Runs one set-up step; a failing step is reported and the next one runs.
template <class Fn>
void Step(Fn fn) {
    core::GuardStep(core::InModule("CommonSpreadDesign", "MduSpread"), fn);
}

// -2 stands for the active cell's column or row; GetSpreadText(s, -2, 5), for instance, reads the
// active column of row 5.
int ActiveOr(int value, int active) { return value == -2 ? active : value; }

// Asks for a number until it is 0 or within [lo, hi]; "" on Cancel.
QString AskNumber(const QString& prompt, const QString& title, int current, double lo, double hi) {
    const auto& input = platform::CurrentSeams().inputBox;
    for (;;) {
        const QString typed = input ? input(prompt, title, QString::number(current)) : QString();
        const double n = core::Val(typed);
        // 0 is always accepted and means "default" to the callers; with a range of 8 to 100,
        // typing 5 asks again with the same current value, while 0 or 50 is returned.
        if (n == 0 || (n >= lo && n <= hi)) return typed;
    }
}

void HeaderRowHeightFor(fpSpread* spread, double rows) {
    // The header row gets two more than the data rows, capped at 20 once rows reach 18: 12 gives
    // 14, and 18 gives 20.
    spread->SetRowHeight(0, rows >= 18 ? 20 : rows + 2);
}

}  // namespace

long ColorLockedCell() { return platform::RGBNum(225, 225, 225); }
long ColorOddRow() { return platform::RGBNum(255, 255, 255); }
long ColorEvenRow() { return platform::RGBNum(243, 249, 251); }
QString TotalRowCaption() { return U("[합 계]"); }

QString GetSpreadText(fpSpread* spread, int col, int row) {
    col = ActiveOr(col, spread->ActiveCol());
    row = ActiveOr(row, spread->ActiveRow());
    QString text;
    // A failed GetText gives an empty string, which looks the same as an empty cell.
    return spread->GetText(col, row, text) ? text : QString();
}

void CommonSpreadDesign(fpSpread* spread, const SpreadDesign& design) {
    Step([&] { spread->SetAppearanceStyle(0); });
    Step([&] {
        // List grids lock the whole sheet and use selection-cursor styles; edit grids instead stay
        // in permanent replace-edit mode.
        if (design.list) {
            if (design.singleSel) spread->SetOperationMode(fpSpread::OperationModeSingle);
            spread->SetCursorType(0);
            spread->SetCursorStyle(2);
            spread->SetSelectBlockOptions(0);
            spread->SetLock(Target::Sheet(), true);
        } else {
            spread->SetEditModePermanent(true);
            spread->SetEditModeReplace(true);
        }
    });
    Step([&] { spread->SetNoBeep(true); });
    Step([&] {
        if (design.sortOnHeaderClick) spread->SetUserColAction(1);
    });
    Step([&] {
        if (core::gDisplay().gUseColorTheme) {
            spread->SetShadowColor(kGridShadowColor);
            spread->SetShadowText(0);
        }
    });
    Step([&] { ApplyGridDefSize(spread); });
    Step([&] { spread->SetDAutoCellTypes(true); });
    Step([&] { spread->SetBackColorStyle(1); });
    Step([&] { spread->SetSelBackColor(kGridSelColor); });
    Step([&] { spread->SetTextTip(1); });
    Step([&] {
        // clearRows empties the grid, and it also decides whether the "No" caption below is
        // written.
        if (design.clearRows) spread->SetMaxRows(0);
    });
    Step([&] { spread->SetRefStyle(2); });
    Step([&] {
        if (design.oddEven) spread->SetOddEvenRowColor(ColorOddRow(), 0, ColorEvenRow(), 0);
    });
    Step([&] {
        for (int action = 0; action <= 2; ++action) spread->SetActionKey(action, false, false, 0);
    });
    Step([&] {
        // The corner cell (0,0) gets "No"; with several column-header rows it is spanned down
        // across all of them.
        if (design.clearRows && spread->RowHeadersShow()) {
            spread->SetText(0, 0, "No");
            if (spread->ColHeaderRows() > 1)
                spread->AddCellSpan(0, platform::kSpreadHeader, 1, spread->ColHeaderRows());
        }
    });
}

void SetCellTypeNum(fpSpread* spread, int col, int decPlaces, bool bVCenter, int row,
                    bool bNegRed) {
    const Target t(col, row);
    spread->SetCellType(t, fpSpread::CellTypeNumber);
    spread->SetTypeNumberDecPlaces(t, decPlaces);
    spread->SetTypeNumberShowSep(t, true);
    // The range is fixed at plus or minus 999,999,999,999, whatever decPlaces is.
    spread->SetTypeNumberMax(t, 999999999999.0);
    spread->SetTypeNumberMin(t, -999999999999.0);
    if (bVCenter) spread->SetTypeVAlign(t, fpSpread::VAlignCenter);
    if (bNegRed) spread->SetTypeNegRed(t, true);
}

namespace {

// A Recordset's rows as the grid's bulk load reads them.
class RecordsetBlock : public fpSpread::BlockSource {
  public:
    RecordsetBlock(const core::Recordset& rs, std::vector<int> fields)
        : rs_(rs), fields_(std::move(fields)) {}
    void ReadRow(int index, std::string_view* cells) const override {
        // cells must hold one slot per field; each slot is a view into the Recordset, which must
        // outlive the load.
        for (size_t i = 0; i < fields_.size(); ++i) cells[i] = rs_.CellView(index, fields_[i]);
    }

  private:
    const core::Recordset& rs_;
    std::vector<int> fields_;
};

}  // namespace

int FillSpreadFromRS(fpSpread* spread, const core::Recordset* rs,
                     const std::vector<SpreadField>& fields, int firstRow) {
    // A null or closed Recordset loads nothing and returns 0.
    if (!rs || rs->State() != core::adStateOpen) return 0;
    std::vector<int> cols, sources;
    for (const SpreadField& f : fields) {
        cols.push_back(f.col);
        // A name is used only when index is negative; otherwise index wins, even when a name is
        // set.
        const bool byName = f.index < 0 && !f.name.isEmpty();
        const int source = byName ? rs->FieldIndex(f.name) : f.index;
        // Fields() raises the Recordset's own error for a name or position it lacks.
        if (source < 0 || source >= rs->FieldCount()) {
            if (byName) rs->Fields(f.name);
            rs->Fields(f.index);
        }
        sources.push_back(source);
    }
    const int rows = rs->TotalRows();
    // An empty Recordset leaves the grid untouched and returns 0.
    if (rows == 0) return 0;
    const platform::ReDrawOff quiet(spread, spread->ReDraw());
    spread->LoadBlock(firstRow, rows, cols, RecordsetBlock(*rs, std::move(sources)));
    // Returns the number of rows loaded, placed from firstRow down.
    return rows;
}

void DeleteSpreadRow(fpSpread* spread, int row, bool bMsg, bool bShrink) {
    row = ActiveOr(row, spread->ActiveRow());
    spread->DeleteRows(row, 1);
    // bShrink trims MaxRows to the rows holding data, dropping blank rows at the end.
    if (bShrink) spread->SetMaxRows(spread->DataRowCnt());
    spread->Refresh();
    if (bMsg) FloatMsg(U("자료를 삭제하였습니다."), 500);
}

void AddTotalRow(fpSpread* spread, int col, bool bBold, const QString& value) {
    // The total row is always a new last row, so a second call appends another one.
    spread->SetMaxRows(spread->MaxRows() + 1);
    const int r = spread->MaxRows();
    spread->SetText(col, r, value);
    // Columns 1 to MaxCols of the new row are shaded and locked; the row-header column 0 is left
    // out.
    const Target block = Target::Block(1, r, spread->MaxCols(), r);
    spread->SetBackColor(block, kTotalRowColor);
    spread->SetLock(block, true);
    // Copies the previous row's height so the total matches the data rows; a grid whose only row
    // is this total keeps its default height.
    if (r > 1) spread->SetRowHeight(r, spread->RowHeight(r - 1));
    if (bBold) {
        spread->SetFontBold(Target::Row(r), true);
        // The row-header text stays regular when the row is made bold.
        if (spread->RowHeadersShow()) spread->SetFontBold(Target::Cell(0, r), false);
    }
}

void SetSumFormula(fpSpread* spread, int col) {
    // Assumes the total row is last, as AddTotalRow leaves it: with MaxRows 11 and col 4, cell (4,
    // 11) gets SUM(R1C4:R10C4).
    const int last = spread->MaxRows();
    spread->SetFormula(Target::Cell(col, last),
                       QString("SUM(R1C%1:R%2C%1)").arg(col).arg(last - 1));
}

void SetColLock(fpSpread* spread, int col, bool bColor, bool bLock) {
    spread->SetLock(Target::Col(col), bLock);
    // Unlocking with bColor resets the column to white, not to the odd/even row colours.
    if (bColor)
        spread->SetBackColor(Target::Col(col),
                             bLock ? ColorLockedCell() : platform::RGBNum(255, 255, 255));
}

void SetGridDefRowHeight(double height) {
    // Rounded to the nearest whole number, so 14.5 gives 15.
    core::gDisplay().gGridDefRowHeight = static_cast<int>(std::lround(height));
}
void SetGridDefFontSize(int size) { core::gDisplay().gGridDefFontSize = size; }

void ApplyGridDefSize(fpSpread* spread) {
    const core::DisplayValues& d = core::gDisplay();
    // A 0 in either default means none is set, and the grid keeps its own sizes.
    if (d.gGridDefRowHeight == 0 || d.gGridDefFontSize == 0) return;
    spread->SetFontSize(Target::Sheet(), d.gGridDefFontSize);
    spread->SetRowHeight(-1, d.gGridDefRowHeight);
    spread->SetFontSize(Target::Row(0), 12);
    HeaderRowHeightFor(spread, d.gGridDefRowHeight);
}

void ShowGridPopupMenu(QWidget* frm, fpSpread* spread, const QString& iniSuffix) {
    const QStringList items = {U("01그리드 【줄높이】변경"),
                               U("02【글자크기】       변경"),
                               "-",
                               U("03폼 및 그리드 설정【초기화】"),
                               "-",
                               U("00메    뉴      닫    기")};
    // Results 1, 2 and 3 pick row height, font size and reset; any other result returns without
    // change.
    switch (core::ShowPopupMenu(frm, items)) {
        case 1: {
            const int current = static_cast<int>(spread->RowHeight(-1));
            const QString typed =
                AskNumber(U("변경할 그리드의 줄높이를 입력하세요.(입력범위: 8~100, 0:기본값)"),
                          U("그리드의 줄높이 변경"), current, 8, 100);
            const double n = core::Val(typed);
            // Cancel ("") or an unchanged value saves nothing.
            if (typed.isEmpty() || n == current) return;
            if (n != 0) {
                spread->SetRowHeight(-1, n);
                HeaderRowHeightFor(spread, n);
            } else {
                ApplyGridDefSize(spread);
            }
            SaveSpreadIni_Gn(frm, spread, "RowHeight", typed, iniSuffix);
            return;
        }
        case 2: {
            // The current size is read from cell (1,1), not from the sheet.
            const int current = static_cast<int>(spread->FontSize(1, 1));
            const QString typed =
                AskNumber(U("변경할 글자의 크기를 입력하세요.(입력범위: 8~20, 0:기본값)"),
                          U("그리드내 글자크기 변경"), current, 8, 20);
            const double n = core::Val(typed);
            if (typed.isEmpty() || n == current) return;
            if (n != 0) {
                spread->SetFontSize(Target::Sheet(), n);
                // The header row gets size 10 here, while ApplyGridDefSize gives it 12.
                spread->SetFontSize(Target::Row(0), 10);
            } else {
                ApplyGridDefSize(spread);
            }
            SaveSpreadIni_Gn(frm, spread, "FontSize", typed, iniSuffix);
            return;
        }
        case 3:
            if (core::MyYesNo(U("해당폼의 폼의 위치 및 크기, 그리드의 각 칸의 넓이"
                                "\r\n\r\n, 줄높이, 글자크기등이 모두 초기화 "
                                "됩니다.\r\n\r\n초기화 하시겠습니까?"),
                              QString(), true) == platform::vbNo)
                return;
            // Removes the window's ini section (objectName plus the suffix), then applies the
            // global defaults to this grid.
            DelFormIni(frm->objectName() + iniSuffix);
            ApplyGridDefSize(spread);
            core::MyMsg(
                U("초기화를 완료하였습니다.\r\n\r\n현재창을 닫고 다시 열어 "
                  "주셔야 초기화된 형태가 제대로 보여집니다."));
            return;
        default:
            return;
    }
}

void ConnectGridLayout(QWidget* frm, fpSpread* spread) {
    platform::Connect(spread, &fpSpread::RightClick, frm,
                      [frm, spread](int, int, int, int, int) { ShowGridPopupMenu(frm, spread); });
    platform::Connect(spread, &fpSpread::ColWidthChange, frm, [frm, spread](int col1, int col2) {
        // Accepts the range in either order and saves each column's width; a grid outside a
        // control array passes -1 as its index.
        for (int c = std::min(col1, col2); c <= std::max(col1, col2); ++c)
            SaveSpreadColWidth(frm, spread, c, QString(), platform::CtrlIndex(spread).value_or(-1));
    });
}

}  // namespace shell
