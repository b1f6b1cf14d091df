/*
 * Runs the customer pick list. The constructor lays out a top bar and a grid. Window_Load prepares
 * the grid, restores the company-name view setting and registers the search fields. Refresh_Sheet
 * queries the visible customers of kind custKind_, narrowed by the search box's word condition.
 * FindRecords sets the kind, searches, and hands back a lone hit at once. ChooseRow returns the
 * active row as a pick record built from the code and either the short name or the company name.
 * AddRec and EditRec open FrmCust_save with this window as its call-back target, and
 * SyncUpdateCust copies the dialog's boxes into the grid.
 */
#include "masterdata/FrmCust_sel.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTableView>

#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "masterdata/CustGrid.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/PickRec.h"
#include "masterdata/frmFindFldList.h"
#include "platform/Panels.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "platform/VbControl.h"
#include "platform/WaitCursor.h"
#include "platform/grid/fpSpread.h"
#include "shell/Controls.h"
#include "shell/FloatMsg.h"
#include "shell/FormIni.h"
#include "shell/FormStyle.h"
#include "shell/muFormCtrl.h"
#include "shell/muSpread60.h"

using core::U;

namespace masterdata {

namespace {

// Settings section and key under which the "상호명으로 보기" tick is kept as "1" or "0".
const QString kConfig = QStringLiteral("Config");
const QString kViewNameKey = U("거래처검색_상호명보기");

QString App() { return core::gSession().gAppName; }

// Columns start at 1 because row and column 0 hold the headers. colCount equals colMemo, so
// SetMaxCols(colCount) gives seven columns.
enum Col { colCode = 1, colName, colAlias, colCeo, colTel, colAddr, colMemo, colCount = colMemo };

}  // namespace

static shell::FormFrame FrmCust_selFrame() {
    shell::FormFrame f = shell::DialogFrame(U("거래처 검색"), 12480, 7620);
    f.layout = shell::Layout::FullReadOnly;
    return f;
}

FrmCust_sel::FrmCust_sel() : PickList(QStringLiteral("FrmCust_sel"), FrmCust_selFrame(), true) {
    setFont(shell::MakeFont({U("굴림"), 12}));

    shell::Controls form(this);
    pnlTop = form.Add<platform::SSPanel>("pnlTop", "", {0, 0, 12480, 600});
    pnlList = form.Add<platform::SSPanel>("pnlList", "", {0, 600, 12480, 7020});
    shell::Controls top(pnlTop);
    chkViewCName =
        top.Add<QCheckBox>("chkViewCName", U("상호명으로 보기(&N)"), {120, 135, 2600, 330});
    Label1_0 = top.Add<QLabel>("Label1(0)", U("검색(F3):"), {2850, 165, 1080, 300});
    txtinput = top.Add<platform::VbLineEdit>("txtinput", "", {3930, 120, 1575, 360});
    btnShowFindFld = top.Put(new platform::ChameleonButton, "btnShowFindFld", "...",
                             {5520, 120, 330, 360}, {"", 9});
    btnShowFindFld->setToolTip(U("단축키: Shift + F3"));
    btnSel = top.Put(new platform::ChameleonButton, "btnSel", U("선택 &S"), {6900, 60, 1380, 480});
    btnRecAdd =
        top.Put(new platform::ChameleonButton, "btnRecAdd", U("추가 F2"), {8280, 60, 1380, 480});
    btnRecEdit =
        top.Put(new platform::ChameleonButton, "btnRecEdit", U("수정 &E"), {9660, 60, 1380, 480});
    btnClose =
        top.Put(new platform::ChameleonButton, "btnClose", U("닫기 &C"), {11040, 60, 1380, 480});
    shell::Controls list(pnlList);
    spList = list.Add<platform::fpSpread>("spList", "", {45, 45, 12390, 6930});

    connect(chkViewCName, &QCheckBox::toggled, this, &FrmCust_sel::OnViewCNameChanged);
    // Each search from the box reruns Refresh_Sheet.
    WireSearchBox(spList, [this] { Refresh_Sheet(); });
    WirePickList(spList, true);
}

void FrmCust_sel::Window_Load() {
    LoadContract();
    // InitSheet runs first so the columns exist when setChecked fires the toggled handler. That
    // handler swaps the name columns, but saves the setting only while the window is visible.
    InitSheet();
    if (platform::GetSetting(App(), kConfig, kViewNameKey, QStringLiteral("0")) == u"1")
        chkViewCName->setChecked(true);

    // Each entry gives a caption, the column or columns to search, the match pattern for the word,
    // and a flag. The telephone entry searches three columns at once.
    FindFld()->SetFields(
        {{U("코드"), QStringLiteral("c.code"), QStringLiteral("s*"), true},
         {U("상호"), QStringLiteral("c.compname"), QStringLiteral("*s*"), true},
         {U("약칭"), QStringLiteral("c.compalias"), QStringLiteral("s*"), true},
         {U("성명"), QStringLiteral("c.ceoname"), QStringLiteral("*s*"), false},
         {U("전화번호"), QStringLiteral("c.telno1,c.telno2,c.hpno"), QStringLiteral("*s"), false},
         {U("번지"), QStringLiteral("c.addr2"), QStringLiteral("*s*"), false},
         {U("메모"), QStringLiteral("c.bigo"), QStringLiteral("*s*"), false}});
}

void FrmCust_sel::InitSheet() {
    shell::CommonSpreadDesign(spList, true, true, true, true, true);
    spList->SetMaxCols(colCount);
    const char* headers[] = {"코드", "상호명", "약칭", "성명", "전화번호", "주소", "메모"};
    // headers is 0-based while the columns start at 1, hence c - 1.
    for (int c = colCode; c <= colCount; ++c) spList->SetText(c, 0, U(headers[c - 1]));
    spList->SetColWidth(colName, 28.62);
    spList->SetColWidth(colAlias, 28.62);
    spList->SetColWidth(colCeo, 7);
    spList->SetColWidth(colTel, 12.63);
    spList->SetColWidth(colAddr, 23.62);
    spList->SetColWidth(colMemo, 19.5);
    // By default the short name is shown and the company name hidden; OnViewCNameChanged swaps the
    // two.
    spList->SetColHidden(colName, true);
    spList->SetColHidden(colAlias, false);
}

// For example, kind 1 with wordCond "c.code LIKE 'A%'" gives "... WHERE c.hidden = 0 AND c.part =
// 1 AND (c.code LIKE 'A%') ORDER BY ...". The parentheses keep any OR inside the word condition
// from escaping the AND. Refresh_Sheet relies on the selected column order 0..7.
QString FrmCust_sel::ListSQL(int kind, const QString& wordCond) {
    QString sql = QStringLiteral("SELECT c.code, c.compname, c.compalias, c.ceoname") +
                  QStringLiteral(", c.telno1, c.addr1, c.addr2, c.bigo") +
                  QStringLiteral(" FROM customer AS c") + QStringLiteral(" WHERE c.hidden = 0") +
                  QStringLiteral(" AND c.part = ") + QString::number(kind);
    if (!wordCond.isEmpty()) sql += " AND (" + wordCond + ")";
    sql += QStringLiteral(" ORDER BY c.compalias, c.compname, c.code");
    return sql;
}

void FrmCust_sel::Refresh_Sheet() {
    const platform::WaitCursor wait;
    const platform::ReDrawOff quiet(spList);
    // Emptying the grid first means that an empty or failed query leaves no stale rows behind.
    spList->SetMaxRows(0);

    const QString cond = WordCond(txtinput->text());
    core::RecordsetPtr rs;
    const int n = core::OpenRS(rs, ListSQL(custKind_, cond));
    if (n > 0 && rs) {
        spList->SetMaxRows(n);
        // The query columns 5 and 6 (addr1 and addr2) are left out here because they are joined
        // into one cell below.
        shell::FillSpreadFromRS(
            spList, rs.get(),
            {{colCode, 0}, {colName, 1}, {colAlias, 2}, {colCeo, 3}, {colTel, 4}, {colMemo, 7}});
        // The address column joins two fields.
        for (int r = 1; r <= n && !rs->Eof(); ++r, rs->MoveNext())
            spList->SetText(colAddr, r, rs->Value(5) + u' ' + rs->Value(6));
        spList->SetActiveCell(colCode, 1);
    } else if (isVisible()) {
        shell::FloatMsg(U("검색된 결과가 없습니다."), 500);
    }
    core::CloseRS(rs);
}

// Only the first kPickSep-separated field of param is read, so "1" followed by more fields sets
// custKind_ to 1. An empty param keeps the previous kind. Exactly one hit is returned at once
// through SetResult. With several hits, the grid takes focus only by click. The row count goes
// back to the caller.
int FrmCust_sel::FindRecords(const QString& sFWord, const QString& param) {
    if (!param.isEmpty()) {
        const QString first = param.section(kPickSep, 0, 0);
        custKind_ = static_cast<int>(core::Val(first));
    }
    txtinput->setText(sFWord);
    Refresh_Sheet();
    const int n = spList->MaxRows();
    if (n == 1) {
        const int nameCol = chkViewCName->isChecked() ? colName : colAlias;
        SetResult(MakePickRec(spList->Text(colCode, 1), spList->Text(nameCol, 1)));
    } else if (n > 1) {
        spList->setFocusPolicy(Qt::ClickFocus);
        spList->view()->setFocusPolicy(Qt::ClickFocus);
    }
    return n;
}

void FrmCust_sel::ChooseRow() {
    const int row = spList->ActiveRow();
    // ActiveRow is below 1 when no row is active.
    if (row < 1) {
        core::MyMsg(U("리스트에서 자료를 선택하세요."));
        return;
    }
    const int nameCol = chkViewCName->isChecked() ? colName : colAlias;
    Choose(MakePickRec(shell::GetSpreadText(spList, colCode, row),
                       shell::GetSpreadText(spList, nameCol, row)));
}

void FrmCust_sel::OnViewCNameChanged() {
    ShowCompanyName(spList, colName, colAlias, chkViewCName->isChecked());
    if (isVisible())
        platform::SaveSetting(
            App(), kConfig, kViewNameKey,
            chkViewCName->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void FrmCust_sel::AddRec() {
    auto* dlg = platform::Load<FrmCust_save>();
    // The new record starts with the list's kind. Passing this window makes the dialog call
    // SyncUpdateCust after saving.
    dlg->SetFormMode(rmNew, custKind_, this, QString());
    OpenRecordDialog(dlg, pnlTop, this, true, false);
    spList->setFocus();
}

void FrmCust_sel::EditRec() {
    const QString code = ActiveCode(spList, colCode);
    // An empty code means that no row is active.
    if (code.isEmpty()) {
        SayChooseRowFirst(U("수정"));
    } else {
        auto* dlg = platform::Load<FrmCust_save>();
        dlg->SetFormMode(rmEdit, custKind_, this, code);
        OpenRecordDialog(dlg, pnlTop, this, false, false);
    }
    spList->setFocus();
}

// In append mode the grid grows by one row and the new row is written; otherwise the active row is
// overwritten. Outside append mode with no active row, row is below 1 and nothing is written. The
// address is joined the same way Refresh_Sheet joins it.
void FrmCust_sel::SyncUpdateCust(FrmCust_save* Frm, int& eUpdateMode) {
    int row = spList->ActiveRow();
    if (eUpdateMode == eUpdateAppend) {
        row = spList->MaxRows() + 1;
        spList->SetMaxRows(row);
    }
    if (row < 1) return;
    spList->SetText(colCode, row, Frm->htField[cfCode]->Text());
    spList->SetText(colName, row, Frm->htField[cfCompName]->Text());
    spList->SetText(colAlias, row, Frm->htField[cfCompAlias]->Text());
    spList->SetText(colCeo, row, Frm->htField[cfCeoName]->Text());
    spList->SetText(colTel, row, Frm->htField[cfTelNo1]->Text());
    spList->SetText(colAddr, row,
                    Frm->htField[cfAddr1]->Text() + u' ' + Frm->htField[cfAddr2]->Text());
    spList->SetText(colMemo, row, Frm->htField[cfBigo]->Text());
    // qMax keeps the column at 1 or above when no column is active.
    spList->SetActiveCell(qMax(1, spList->ActiveCol()), row);
}

// The grid is focused only when it has rows.
void FrmCust_sel::Form_Activate() {
    if (spList->MaxRows() > 0) spList->setFocus();
}

}  // namespace masterdata
