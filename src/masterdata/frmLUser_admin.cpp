/*
 * Lists the rows of local_user in the grid spList and runs add, edit and delete on them.
 * Window_Load sets up the grid columns and, for any session user other than "00", disables add,
 * delete and query. Window_Loaded then shows the count and the window and runs QueryList. Adding
 * and editing open frmLUser_save with this window as the target that each save is reported to
 * through SyncUpdateLUser. Deleting asks first and goes through DelUserRec.
 */
#include "masterdata/frmLUser_admin.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>

#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/Session.h"
#include "core/modMainSQL.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "masterdata/LUserGrid.h"
#include "masterdata/RecordDelete.h"
#include "masterdata/frmLUser_save.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/Units.h"
#include "platform/WaitCursor.h"
#include "platform/grid/fpSpread.h"
#include "shell/Controls.h"
#include "shell/FloatMsg.h"
#include "shell/muSpread60.h"

namespace masterdata {

namespace {

const QString kForm = QStringLiteral("frmLUser_admin");
const QString kAdmin = QStringLiteral("00");
// Used for the delete button's caption and for the rows of hidden users.
constexpr long kRed = platform::RGBNum(255, 0, 0);

using core::U;

}  // namespace

frmLUser_admin::frmLUser_admin()
    : ListWindow(kForm, {.caption = U("사용자 관리"),
                         .width = 10455,
                         .height = 9075,
                         .printTitle = U("사용자 리스트"),
                         .printOrientation = 1}) {
    BuildBands(10335);

    shell::Controls top(pnlTop);
    AddRecCount(top, lblRC, lblRecCount);
    btnPrint = AddButton(top, "btnPrint", U("인쇄 F7  "), {6120, 60, 1380, 480});
    btnExcel = AddButton(top, "btnExcel", U("엑셀 F8  "), {7500, 60, 1380, 480});
    btnClose = AddButton(top, "btnClose", U("닫기 &C   "), {8880, 60, 1380, 480});

    shell::Controls bottom(pnlBottom);
    chkShowHidden = AddCheck(bottom, "chkShowHidden", U("숨긴 직원 보기"), {150, 180, 2400, 300});
    btnQuery = AddButton(bottom, "btnQuery", U("조회 F5  "), {4740, 60, 1380, 480});
    btnRecAdd = AddButton(bottom, "btnRecAdd", U("추가 F2  "), {6120, 60, 1380, 480});
    btnRecEdit = AddButton(bottom, "btnRecEdit", U("수정 &E   "), {7500, 60, 1380, 480});
    btnRecDel = AddButton(bottom, "btnRecDel", U("삭제 F4  "), {8880, 60, 1380, 480});
    btnRecDel->SetForeColor(kRed);

    shell::Controls list(pnlList);
    spList = list.Add<platform::fpSpread>("spList", "", {45, 45, 10245, 7310});

    Wire(spList, btnRecDel, btnQuery);
}

void frmLUser_admin::OnQueryButton() {
    QueryList();
    if (spList->MaxRows() > 0) spList->setFocus();
}

void frmLUser_admin::Window_Load() {
    shell::CommonSpreadDesign(spList);
    InitLUserColumns(spList, 6, 8.5, 13, 53.75);
    // Editing stays enabled, so a non-administrator can still open his own row.
    if (core::gSession().gUserCode != kAdmin) {
        btnRecAdd->setEnabled(false);
        btnRecDel->setEnabled(false);
        btnQuery->setEnabled(false);
    }
}

void frmLUser_admin::Window_Loaded() {
    DispRecordCount();
    Show();
    QueryList();
}

// Example: showHidden false and userCode "05" add " AND u.hidden = 0" and " AND u.code= " plus
// SQLQuote("05"); for "00" no code filter is added. Rows with an empty code are never listed.
QString frmLUser_admin::ListSQL(bool showHidden, const QString& userCode) {
    QString sql = QStringLiteral(
                      "SELECT u.code, u.loginid, u.name, u.telno, u.hpno, u.bigo, "
                      "u.hidden") +
                  QStringLiteral(" FROM ") + QStringLiteral("local_user") +
                  QStringLiteral(" AS u") + QStringLiteral(" WHERE u.code <> ''");
    if (!showHidden) sql += QStringLiteral(" AND u.hidden = 0");
    if (userCode != kAdmin) sql += " AND u.code= " + core::SQLQuote(userCode);
    return sql + QStringLiteral(" ORDER BY u.code");
}

void frmLUser_admin::QueryList() {
    const platform::WaitCursor wait;
    const platform::ReDrawOff quiet(spList);
    // The active row is kept across the refill: with row 7 active and 5 rows returned, row 1
    // becomes active instead.
    const int lastRow = spList->ActiveRow();
    spList->SetMaxRows(0);

    core::RecordsetPtr rs;
    const int n = core::OpenRS(rs, ListSQL(chkShowHidden->isChecked(), core::gSession().gUserCode));
    // A failed query (-1, already shown) leaves the list empty.
    const int rows = n > 0 && rs ? n : 0;
    spList->SetMaxRows(rows);
    // Record columns 0, 2, 3, 4 and 5 fill the row. loginid (column 1) is read but not shown, and
    // a hidden value (column 6) of "1" paints the row red.
    for (int r = 1; r <= rows && !rs->Eof(); ++r, rs->MoveNext()) {
        SetLUserRow(spList, r, rs->Value(0), rs->Value(2), rs->Value(3), rs->Value(4),
                    rs->Value(5));
        if (rs->Value(6) == u"1") spList->SetForeColor(platform::Target::Row(r), kRed);
    }
    if (rows > 0)
        spList->SetActiveCell(luName, lastRow >= 1 && lastRow <= rows ? lastRow : 1);
    else if (isVisible())
        shell::FloatMsg(U("검색된 결과가 없습니다."), 500);
    SelectActiveRow();
    core::CloseRS(rs);
}

void frmLUser_admin::DispRecordCount() {
    try {
        // Counts the whole table, whatever the hidden filter or the session user, so it can differ
        // from the grid's row count.
        lblRecCount->setText(QString::number(core::GetRecCount(QStringLiteral("local_user"))));
    } catch (const core::AppError& e) {
        // the count stays as it was
        core::ReportUnlessShown(e, core::InForm(QStringLiteral("DispRecordCount"), kForm));
    }
}

void frmLUser_admin::AddRec() {
    // Checked again here, so adding stays closed to non-administrators whichever way this is
    // called.
    if (!btnRecAdd->isEnabled()) return;
    auto* dlg = platform::Load<frmLUser_save>();
    dlg->SetFormMode(rmNew, this, QString());
    // Modal with no owner; the dialog unloads itself.
    OpenRecordDialog(dlg, pnlBottom, nullptr, true, true, false);
    spList->setFocus();
}

void frmLUser_admin::EditRec() {
    const QString code = GetRowCode(-2);
    if (code.isEmpty()) {
        SayChooseRowFirst(U("수정"));
    } else {
        auto* dlg = platform::Load<frmLUser_save>();
        dlg->SetFormMode(rmEdit, this, code);
        OpenRecordDialog(dlg, pnlTop, nullptr, false, false, false);
    }
    spList->setFocus();
}

void frmLUser_admin::DeleteRec() {
    if (!btnRecDel->isEnabled()) return;
    const QString code = GetRowCode(-2);
    if (code.isEmpty()) {
        SayChooseRowFirst(U("삭제"));
        spList->setFocus();
        return;
    }
    // Only a No answer stops. The row is removed from the grid and the count refreshed only after
    // DelUserRec succeeds.
    if (core::MyYesNo(U("선택된 자료를 정말로 삭제 하시겠습니까?"), QString(), true) ==
        platform::vbNo) {
        spList->setFocus();
        return;
    }
    if (DelUserRec(code)) {
        shell::DeleteSpreadRow(spList, -2, true, true);
        DispRecordCount();
    }
    spList->setFocus();
}

bool frmLUser_admin::DelUserRec(const QString& code) {
    // The administrator row "00" can never be deleted.
    if (code == kAdmin) {
        core::MyMsg(U("시스템의 기본자료이므로 삭제할 수 없습니다.") + QStringLiteral("\r\n") +
                    U("현재자료를 수정후 사용하세요."));
        return false;
    }
    // Passes the sales and purchase slip tables whose regucode may hold this code, each with its
    // label, together with the delete statement.
    return DeleteUnlessInUse(
        code, {{"sale_m", "regucode", "매출전표"}, {"buy_m", "regucode", "매입전표"}},
        "DELETE FROM local_user WHERE code = " + core::SQLQuote(code));
}

void frmLUser_admin::SyncUpdateLUser(frmLUser_save* Frm, int& eUpdateMode) {
    // The row keeps its colour: a user hidden by the edit turns red at the next query.
    SyncLUserRow(spList, Frm, eUpdateMode);
    // Only an added user changes the table total, so the count is refreshed on append only.
    if (eUpdateMode == eUpdateAppend) DispRecordCount();
}

// Example: a 700 by 500 panel with the grid at (3, 3) gives a 694 by 494 grid; std::max keeps a
// smaller panel from giving a negative size.
void frmLUser_admin::LayoutList() {
    // The grid fills pnlList, its left and top offsets kept as margins.
    spList->resize(std::max(0, pnlList->width() - 2 * spList->x()),
                   std::max(0, pnlList->height() - 2 * spList->y()));
}

}  // namespace masterdata
