/*
 * Builds the user pick list window and fills its grid from the local_user table. The constructor
 * lays out the top panel (search box, field chooser button, four action buttons) and the grid,
 * then ties the search box to Refresh_Sheet; Window_Load sets the grid columns and the search
 * fields before any search runs. Refresh_Sheet turns the typed word into a condition through
 * WordCond, runs ListSQL and writes one grid row per record. FindRecords drives the same path for
 * callers and settles a single hit at once. ChooseRow, AddRec and EditRec act on the active row or
 * the record dialog, whose saves come back through SyncUpdateLUser.
 */
#include "masterdata/frmLUser_sel.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>

#include "core/MsgBoxes.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "masterdata/LUserGrid.h"
#include "masterdata/PickRec.h"
#include "masterdata/frmFindFldList.h"
#include "masterdata/frmLUser_save.h"
#include "platform/Panels.h"
#include "platform/VbControl.h"
#include "platform/WaitCursor.h"
#include "platform/grid/fpSpread.h"
#include "shell/Controls.h"
#include "shell/FloatMsg.h"
#include "shell/FormStyle.h"
#include "shell/muSpread60.h"

namespace masterdata {

namespace {

using core::U;

}  // namespace

frmLUser_sel::frmLUser_sel()
    : PickList(QStringLiteral("frmLUser_sel"), shell::DialogFrame(U("담당자 검색"), 11460, 6600),
               false) {
    setFont(shell::MakeFont({U("굴림"), 12}));

    shell::Controls form(this);
    pnlTop = form.Add<platform::SSPanel>("pnlTop", "", {0, 0, 11460, 600});
    pnlList = form.Add<platform::SSPanel>("pnlList", "", {0, 600, 11460, 6000});
    shell::Controls top(pnlTop);
    Label1_0 = top.Add<QLabel>("Label1(0)", U("검색(F3):"), {120, 165, 1080, 300});
    txtinput = top.Add<platform::VbLineEdit>("txtinput", "", {1200, 120, 2100, 360});
    btnShowFindFld = top.Put(new platform::ChameleonButton, "btnShowFindFld", "...",
                             {3315, 120, 330, 360}, {"", 9});
    btnShowFindFld->setToolTip(U("단축키: Shift + F3"));
    btnSel =
        top.Put(new platform::ChameleonButton, "btnSel", U("선택 &S   "), {5880, 60, 1380, 480});
    btnRecAdd =
        top.Put(new platform::ChameleonButton, "btnRecAdd", U("추가 F2  "), {7260, 60, 1380, 480});
    btnRecEdit = top.Put(new platform::ChameleonButton, "btnRecEdit", U("수정 &E   "),
                         {8640, 60, 1380, 480});
    btnClose =
        top.Put(new platform::ChameleonButton, "btnClose", U("닫기 &C   "), {10020, 60, 1380, 480});
    shell::Controls list(pnlList);
    spList = list.Add<platform::fpSpread>("spList", "", {45, 45, 11370, 5910});

    WireSearchBox(spList, [this] { Refresh_Sheet(); });
    WirePickList(spList, false);
}

void frmLUser_sel::Window_Load() {
    LoadContract();
    shell::CommonSpreadDesign(spList, true, true, true, true, true);
    InitLUserColumns(spList, 5, 13.25, 12.63, 55.6);

    // The phone entry searches two columns, telno and hpno, as one field; entries 0 (code) and 1
    // (name) are marked as defaults before ReadSetting runs.
    frmFindFldList* fld = FindFld();
    fld->AddFItem(U("코드"), QStringLiteral("code"), QStringLiteral("="));
    fld->AddFItem(U("성명"), QStringLiteral("name"), QStringLiteral("*s*"));
    fld->AddFItem(U("전화번호"), QStringLiteral("telno,hpno"), QStringLiteral("*s"));
    fld->AddFItem(U("메모"), QStringLiteral("bigo"), QStringLiteral("*s*"));
    fld->SelDefFItem(0);
    fld->SelDefFItem(1);
    fld->ReadSetting();
}

QString frmLUser_sel::ListSQL(const QString& wordCond) {
    QString sql = QStringLiteral("SELECT code, name, telno, hpno, bigo FROM ") +
                  QStringLiteral("local_user") + QStringLiteral(" WHERE hidden = 0");
    // The parentheses keep an OR inside the word condition from escaping the hidden filter: "name
    // = 'a' OR code = 'b'" becomes "... WHERE hidden = 0 AND (name = 'a' OR code = 'b') ORDER BY
    // name, code".
    if (!wordCond.isEmpty()) sql += " AND (" + wordCond + ")";
    return sql + QStringLiteral(" ORDER BY name, code");
}

void frmLUser_sel::Refresh_Sheet() {
    const platform::WaitCursor wait;
    const platform::ReDrawOff quiet(spList);
    // Emptied before the query, so no row of the previous search survives whatever the query
    // returns.
    spList->SetMaxRows(0);

    const QString cond = WordCond(txtinput->text());
    core::RecordsetPtr rs;
    // A failed query (-1, already shown) leaves the list empty.
    const int n = core::OpenRS(rs, ListSQL(cond));
    if (n > 0 && rs) {
        spList->SetMaxRows(n);
        // Bounded by both the count and Eof, so a recordset shorter than n leaves its trailing
        // rows blank rather than reading past the end.
        for (int r = 1; r <= n && !rs->Eof(); ++r, rs->MoveNext())
            SetLUserRow(spList, r, rs->Value(0), rs->Value(1), rs->Value(2), rs->Value(3),
                        rs->Value(4));
        spList->SetActiveCell(luCode, 1);
    } else if (isVisible()) {
        shell::FloatMsg(U("검색된 결과가 없습니다."), 500);
    }
    core::CloseRS(rs);
}

int frmLUser_sel::FindRecords(const QString& sFWord, const QString& param) {
    Q_UNUSED(param);
    txtinput->setText(sFWord);
    Refresh_Sheet();
    const int n = spList->MaxRows();
    // One hit is settled at once from row 1's code and name; with several hits the grid takes
    // focus only by click; 0 leaves no result set.
    if (n == 1) {
        SetResult(MakePickRec(spList->Text(luCode, 1), spList->Text(luName, 1)));
    } else if (n > 1) {
        spList->setFocusPolicy(Qt::ClickFocus);
        spList->view()->setFocusPolicy(Qt::ClickFocus);
    }
    return n;
}

void frmLUser_sel::ChooseRow() {
    const int row = spList->ActiveRow();
    // Rows are 1-based up to MaxRows; anything else, an empty grid included, means nothing is
    // selected.
    if (row < 1 || row > spList->MaxRows()) {
        core::MyMsg(U("리스트에서 자료를 선택하세요."));
        return;
    }
    Choose(MakePickRec(shell::GetSpreadText(spList, luCode, row),
                       shell::GetSpreadText(spList, luName, row)));
}

void frmLUser_sel::AddRec() {
    auto* dlg = platform::Load<frmLUser_save>();
    dlg->SetFormMode(rmNew, this, QString());
    // The dialog unloads itself.
    OpenRecordDialog(dlg, pnlTop, this, true, false, false);
    spList->setFocus();
}

void frmLUser_sel::EditRec() {
    // An empty code means no usable active row, so the edit dialog is not opened.
    const QString code = ActiveCode(spList, luCode);
    if (code.isEmpty()) {
        SayChooseRowFirst(U("수정"));
    } else {
        auto* dlg = platform::Load<frmLUser_save>();
        dlg->SetFormMode(rmEdit, this, code);
        OpenRecordDialog(dlg, pnlTop, this, false, false, false);
    }
    spList->setFocus();
}

void frmLUser_sel::SyncUpdateLUser(frmLUser_save* Frm, int& eUpdateMode) {
    // The row update from a saved dialog is done by SyncLUserRow on this grid.
    SyncLUserRow(spList, Frm, eUpdateMode);
}

void frmLUser_sel::Form_Activate() {
    // With an empty grid the focus is left where it is.
    if (spList->MaxRows() > 0) spList->setFocus();
}

}  // namespace masterdata
