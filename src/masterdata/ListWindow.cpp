/*
 * Runs the shared frame of the master-data list windows. A subclass builds its bands and controls
 * with the Add helpers, then Wire stores the list grid and connects whatever controls were made to
 * the virtual runs (QueryList, AddRec, EditRec, DeleteRecs) that each window supplies. Print,
 * export, row lookup, selection, the multi-row delete loop and the function keys all work on the
 * grid stored by Wire, so none of them may run before Wire.
 */
#include "masterdata/ListWindow.h"

#include <QCheckBox>
#include <QLabel>

#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/MsgBoxes.h"
#include "core/Recordset.h"
#include "core/Session.h"
#include "core/muString.h"
#include "masterdata/RecordContract.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/Units.h"
#include "platform/grid/fpSpread.h"
#include "printing/cuFpPreview.h"
#include "shell/ExportExcel.h"
#include "shell/FloatMsg.h"
#include "shell/FrmProgress.h"
#include "shell/muSpread60.h"

namespace masterdata {

namespace {

using core::U;

shell::FormFrame ListFrame(const ListDesign& design) {
    // The frame takes the caption and the twip size from the design; layoutGrids is copied so the
    // frame knows which grids' column widths the layout file stores.
    shell::FormFrame f = shell::ChildWindowFrame(design.caption, design.width, design.height);
    f.layoutGrids = design.layoutGrids;
    return f;
}

}  // namespace

ListWindow::ListWindow(const QString& name, const ListDesign& design)
    : BusinessForm(name, ListFrame(design)), design_(design) {
    // Child controls inherit this font unless they set their own.
    setFont(shell::MakeFont({U("굴림"), 12}));
}

void ListWindow::BuildBands(int width) {
    shell::Controls ui(this);
    // The bands stack at 0, 600 and 1200 twips; Window_Resize later widens all three and stretches
    // pnlList to the bottom.
    pnlTop = ui.Add<platform::SSPanel>("pnlTop", "", {0, 0, width, 600});
    pnlBottom = ui.Add<platform::SSPanel>("pnlBottom", "", {0, 600, width, 600});
    pnlList = ui.Add<platform::SSPanel>("pnlList", "", {0, 1200, width, 7400});
}

void ListWindow::AddRecCount(shell::Controls& ui, QLabel*& lblRC, QLabel*& lblRecCount) {
    pnlRecCount = ui.Add<platform::SSPanel>("pnlRecCount", "", {60, 60, 1965, 480});
    // The labels are placed relative to pnlRecCount, not to the band it sits in.
    shell::Controls count(pnlRecCount);
    lblRC = count.Add<QLabel>("lblRC", U("자료수:"), {60, 90, 900, 300});
    lblRecCount = count.Add<QLabel>("lblRecCount", "0", {960, 90, 900, 300});
    lblRecCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

platform::ChameleonButton* ListWindow::AddButton(shell::Controls& ui, const QString& name,
                                                 const QString& caption, const shell::Twips& rect) {
    return ui.Add<platform::ChameleonButton>(name, caption, rect);
}

QCheckBox* ListWindow::AddCheck(shell::Controls& ui, const QString& name, const QString& caption,
                                const shell::Twips& rect) {
    return ui.Add<QCheckBox>(name, caption, rect);
}

void ListWindow::AddSearchBar(shell::Controls& ui, const shell::Twips& key, const shell::Twips& op,
                              const shell::Twips& word, bool hangulInput) {
    cmbFindKey = ui.Add<controls::HCCombo>("cmbFindKey", "", key);
    cmbFindKey->setToolTip(U("검색구분(Shift+F3)"));
    cmbFindOP = ui.Add<controls::HCCombo>("cmbFindOP", "", op);
    cmbFindOP->setToolTip(U("검색연산(Ctrl+F3)"));
    htName = ui.Add<controls::HCText>("htName", "", word);
    htName->setToolTip(U("검색어(F3)"));
    if (hangulInput) htName->setIMEMode(10);
    htName->setAutoTab(false);
}

void ListWindow::Wire(platform::fpSpread* list, platform::ChameleonButton* del,
                      platform::ChameleonButton* query) {
    list_ = list;
    // A button the window never made is null and simply gets no connection, so Wire suits windows
    // that lack some of the buttons.
    auto click = [this](QPushButton* b, auto run) {
        if (b) connect(b, &QPushButton::clicked, this, run);
    };
    click(btnPrint, [this] { PrintList(); });
    click(btnExcel, [this] { ExportList(); });
    click(btnClose, [this] { Unload(); });
    click(btnRecAdd, [this] { AddRec(); });
    click(btnRecEdit, [this] { EditRec(); });
    click(del, [this] { DeleteRecs(); });
    click(query, [this] { OnQueryButton(); });
    if (chkShowHidden)
        connect(chkShowHidden, &QCheckBox::clicked, this, [this] { OnShowHidden(); });
    if (chkAll) connect(chkAll, &QCheckBox::clicked, this, [this] { SelectAll(); });
    if (htName)
        connect(htName, &controls::HCText::KeyPress, this, [this](int& keyAscii) {
            // Enter is zeroed so the text box does not also act on it, and only then does the
            // search run.
            if (keyAscii != platform::vbKeyReturn) return;
            keyAscii = 0;
            OnSearchEnter();
        });
    // Row 0 is the header, so a double click there edits nothing.
    connect(list, &platform::fpSpread::DblClick, this, [this](int, int row) {
        if (row > 0) EditRec();
    });
    connect(list, &platform::fpSpread::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii != platform::vbKeyReturn) return;
        keyAscii = 0;
        EditRec();
    });
    // With f4InWindow set, Form_KeyDown already deletes on F4 wherever the focus is, so the grid's
    // own F4 connection is made only otherwise; with both, one key press would run the delete
    // twice.
    if (!design_.f4InWindow)
        connect(list, &platform::fpSpread::KeyDown, this, [this](int& keyCode, int) {
            if (keyCode != platform::vbKeyF4) return;
            keyCode = 0;
            DeleteRecs();
        });
}

void ListWindow::OnShowHidden() {
    QueryList();
    DispRecordCount();
}

void ListWindow::OnSearchEnter() {
    QueryList();
    // Focus moves to the grid only when the query found rows; an empty result leaves the user in
    // the search word.
    if (list_->MaxRows() > 0) list_->setFocus();
}

void ListWindow::PrintList() {
    printing::SpreadPreview(list_, Name(), design_.printTitle, core::gDisplay().gOfficeName,
                            PrintHeadCenter(), design_.printOrientation, 0.5, 0.5, 0.5, 0.5, true,
                            1, QString());
}

void ListWindow::ExportList() { shell::ExportToExcelFile(list_); }

QString ListWindow::GetRowCode(int row) const {
    // An empty grid gives "" instead of reading column 1 of a row that does not exist.
    if (list_->MaxRows() < 1) return QString();
    return shell::GetSpreadText(list_, 1, row);
}

void ListWindow::SelectActiveRow() {
    list_->ClearSelection();
    if (list_->MaxRows() > 0) list_->SetRowSelected(list_->ActiveRow(), true);
}

int ListWindow::SyncTargetRow(int eUpdateMode) {
    // Any active row below 1 is clamped to 0, which callers treat as no row; an append to 20 rows
    // returns 21.
    if (eUpdateMode != 1) return std::max(0, list_->ActiveRow());
    const int row = list_->MaxRows() + 1;
    list_->SetMaxRows(row);
    return row;
}

void ListWindow::PaintHiddenRows(platform::fpSpread* grid, const core::Recordset& rs,
                                 int hiddenField) {
    // A negative hiddenField means the window has no hidden flag, and nothing is painted.
    // Recordset rows count from 0 and grid rows from 1, hence r + 1.
    if (hiddenField < 0) return;
    for (int r = 0; r < rs.TotalRows(); ++r)
        if (rs.CellView(r, hiddenField) == "1")
            grid->SetForeColor(platform::Target::Row(r + 1), platform::RGBNum(255, 0, 0));
}

void ListWindow::SelectAll() {
    list_->ClearSelection();
    // The selection is cleared first, so unticking the box leaves no row selected.
    if (chkAll->isChecked() && list_->MaxRows() > 0)
        list_->SetRowsSelected(1, list_->MaxRows(), true);
}

bool ListWindow::DeleteSelectedRows(const std::function<bool(const QString&)>& delOne,
                                    const QString& progressCaption) {
    // With nothing selected, the active row is selected so the run has one row to delete.
    if (list_->SelectedRowCount() == 0 && list_->ActiveRow() > 0)
        list_->SetRowSelected(list_->ActiveRow(), true);
    const int n = list_->SelectedRowCount();
    if (n == 0) {
        SayChooseRowFirst(U("삭제"));
        return false;
    }
    if (core::MyYesNo(U("선택된 자료를 정말로 삭제 하시겠습니까?"), QString(), true) !=
        platform::vbYes)
        return false;
    // With one selected row the run starts at the active row; rows move up
    // into the place of a deleted one, so the same row number is read again.
    int row = n == 1 ? list_->ActiveRow() : 1;
    int deleted = 0;
    shell::FrmProgress* progress = nullptr;
    if (!progressCaption.isEmpty()) {
        progress = platform::Load<shell::FrmProgress>();
        progress->SetFormMode(progressCaption, n);
    }
    // An unselected row is stepped over; a deleted row is not, because the next row moves up into
    // its number.
    while (row <= list_->MaxRows()) {
        if (!list_->IsRowSelected(row)) {
            ++row;
            continue;
        }
        const QString code = GetRowCode(row);
        // A row without a code ends the run; rows already deleted stay deleted and are counted in
        // the notice.
        if (code.isEmpty()) {
            core::MyMsg(U("해당라인에서 코드를 찾을 수 없습니다. Row: ") + QString::number(row),
                        QString());
            list_->setFocus();
            break;
        }
        // When delOne refuses, the run ends and that row stays in the grid.
        if (!delOne(code)) break;
        shell::DeleteSpreadRow(list_, row, false, true);
        // The run stops once n rows are gone, without scanning the rest of the grid. The progress
        // step comes after this check, so the last deletion adds no step.
        if (++deleted >= n) break;
        if (progress) progress->ProgInc();
    }
    if (progress) platform::UnloadForm(progress);
    // The notice gives the actual count even after an early stop, and the result is true whenever
    // the question was answered Yes.
    shell::FloatMsg(QString::number(deleted) + U("건의 자료를 삭제하였습니다."), 500);
    return true;
}

void ListWindow::FocusSearch(int shift) {
    // The modifier must match exactly; Shift+Ctrl or Alt with F3 goes to the search word.
    if (shift == platform::vbShiftMask)
        cmbFindKey->setFocus();
    else if (shift == platform::vbCtrlMask)
        cmbFindOP->setFocus();
    else
        htName->setFocus();
}

void ListWindow::Form_KeyDown(int& keyCode, int shift) {
    // Shift, Ctrl and Alt matter only where a key says so (F3, Ctrl+F2).
    bool handled = true;
    switch (keyCode) {
        case platform::vbKeyF2:
            // Without ctrlF2Copies, or with any other modifier, F2 adds.
            if (design_.ctrlF2Copies && shift == platform::vbCtrlMask)
                CopyRec();
            else
                AddRec();
            break;
        case platform::vbKeyF3:
            // In a window without a search bar, F3 counts as unhandled and is left alone.
            if (htName)
                FocusSearch(shift);
            else
                handled = false;
            break;
        case platform::vbKeyF4:
            if (design_.f4InWindow)
                DeleteRecs();
            else
                handled = false;
            break;
        case platform::vbKeyF5:
            QueryList();
            break;
        case platform::vbKeyF7:
            PrintList();
            break;
        case platform::vbKeyF8:
            ExportList();
            break;
        default:
            handled = false;
            break;
    }
    // Without eatKeys, even a handled key still reaches the focused control.
    if (handled && design_.eatKeys) keyCode = 0;
}

void ListWindow::Window_Resize() {
    // The bands take the window's inner width; pnlList reaches down to the bottom.
    const int w = width(), h = height();
    // Each band keeps its height and takes only the new width.
    for (QWidget* band : {static_cast<QWidget*>(pnlTop), static_cast<QWidget*>(pnlBottom),
                          static_cast<QWidget*>(pnlList)})
        band->resize(w, band->height());
    // std::max keeps the height at 0 when the window is shorter than the top of pnlList.
    pnlList->resize(w, std::max(0, h - pnlList->y()));
    // LayoutList runs last, so a subclass lays out against the final size of pnlList.
    LayoutList();
}

}  // namespace masterdata
