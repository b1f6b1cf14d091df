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
#include "masterdata/CustGrid.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/PickRec.h"
#include "masterdata/frmFindFldList.h"
#include "platform/Panels.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "platform/VbControl.h"
#include "platform/grid/fpSpread.h"
#include "shell/FloatMsg.h"
#include "shell/FormIni.h"
#include "shell/FormStyle.h"
#include "shell/muFormCtrl.h"
#include "shell/muSpread60.h"

namespace masterdata {

namespace {

using platform::TwipsToPx;

const QString kConfig = QStringLiteral("Config");
const QString kViewNameKey = QString::fromUtf16(u"거래처검색_상호명보기");

QString App() { return core::gSession().gAppName; }

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

enum Col { colCode = 1, colName, colAlias, colCeo, colTel, colAddr, colMemo, colCount = colMemo };

}  // namespace

static shell::FormFrame FrmCust_selFrame() {
    shell::FormFrame f = shell::DialogFrame(QString::fromUtf16(u"거래처 검색"), 12480, 7620);
    f.layout = shell::Layout::FullReadOnly;
    return f;
}

FrmCust_sel::FrmCust_sel() : PickList(QStringLiteral("FrmCust_sel"), FrmCust_selFrame(), true) {
    QFont font(QStringLiteral("굴림"));
    font.setPointSize(12);
    setFont(font);

    pnlTop = new platform::SSPanel(this, QStringLiteral("pnlTop"));
    Place(pnlTop, 0, 0, 12480, 600);
    chkViewCName = new QCheckBox(QString::fromUtf16(u"상호명으로 보기(&N)"), pnlTop);
    chkViewCName->setObjectName(QStringLiteral("chkViewCName"));
    Place(chkViewCName, 120, 135, 2600, 330);
    Label1_0 = new QLabel(QString::fromUtf16(u"검색(F3):"), pnlTop);
    platform::SetCtrlIndex(Label1_0, QStringLiteral("Label1"), 0);
    Place(Label1_0, 2850, 165, 1080, 300);
    txtinput = new platform::VbLineEdit(pnlTop);
    txtinput->setObjectName(QStringLiteral("txtinput"));
    Place(txtinput, 3930, 120, 1575, 360);
    btnShowFindFld = new platform::ChameleonButton(pnlTop, QStringLiteral("btnShowFindFld"));
    btnShowFindFld->SetCaption(QStringLiteral("..."));
    btnShowFindFld->setToolTip(QString::fromUtf16(u"단축키: Shift + F3"));
    QFont small = font;
    small.setPointSize(9);
    btnShowFindFld->setFont(small);
    Place(btnShowFindFld, 5520, 120, 330, 360);
    struct {
        platform::ChameleonButton** button;
        const char* name;
        const char16_t* caption;
    } buttons[] = {{&btnSel, "btnSel", u"선택 &S"},
                   {&btnRecAdd, "btnRecAdd", u"추가 F2"},
                   {&btnRecEdit, "btnRecEdit", u"수정 &E"},
                   {&btnClose, "btnClose", u"닫기 &C"}};
    int left = 6900;
    for (auto& b : buttons) {
        *b.button = new platform::ChameleonButton(pnlTop, QString::fromLatin1(b.name));
        (*b.button)->SetCaption(QString::fromUtf16(b.caption));
        Place(*b.button, left, 60, 1380, 480);
        left += 1380;
    }

    pnlList = new platform::SSPanel(this, QStringLiteral("pnlList"));
    Place(pnlList, 0, 600, 12480, 7020);
    spList = new platform::fpSpread(pnlList);
    spList->setObjectName(QStringLiteral("spList"));
    Place(spList, 45, 45, 12390, 6930);

    connect(chkViewCName, &QCheckBox::toggled, this, &FrmCust_sel::OnViewCNameChanged);
    WireSearchBox(txtinput, spList, [this] { Refresh_Sheet(); });
    connect(btnShowFindFld, &QPushButton::clicked, this, [this] { ShowFindFld(txtinput); });
    connect(btnSel, &QPushButton::clicked, this, &FrmCust_sel::ChooseRow);
    connect(btnRecAdd, &QPushButton::clicked, this, &FrmCust_sel::AddRec);
    connect(btnRecEdit, &QPushButton::clicked, this, &FrmCust_sel::EditRec);
    connect(btnClose, &QPushButton::clicked, this, [this] { Unload(); });
    connect(spList, &platform::fpSpread::DblClick, this, [this](int, int row) {
        if (row >= 1) ChooseRow();
    });
    connect(spList, &platform::fpSpread::KeyDown, this, &FrmCust_sel::OnGridKeyDown);
    connect(spList, &platform::fpSpread::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13 && spList->ActiveRow() >= 1) {
            keyAscii = 0;
            ChooseRow();
        }
    });
}

void FrmCust_sel::Window_Load() {
    LoadContract();
    InitSheet();
    if (platform::GetSetting(App(), kConfig, kViewNameKey, QStringLiteral("0")) == u"1")
        chkViewCName->setChecked(true);

    frmFindFldList* fld = FindFld();
    fld->AddFItem(QString::fromUtf16(u"코드"), QStringLiteral("c.code"), QStringLiteral("s*"));
    fld->AddFItem(QString::fromUtf16(u"상호"), QStringLiteral("c.compname"), QStringLiteral("*s*"));
    fld->AddFItem(QString::fromUtf16(u"약칭"), QStringLiteral("c.compalias"), QStringLiteral("s*"));
    fld->AddFItem(QString::fromUtf16(u"성명"), QStringLiteral("c.ceoname"), QStringLiteral("*s*"));
    fld->AddFItem(QString::fromUtf16(u"전화번호"), QStringLiteral("c.telno1,c.telno2,c.hpno"),
                  QStringLiteral("*s"));
    fld->AddFItem(QString::fromUtf16(u"번지"), QStringLiteral("c.addr2"), QStringLiteral("*s*"));
    fld->AddFItem(QString::fromUtf16(u"메모"), QStringLiteral("c.bigo"), QStringLiteral("*s*"));
    for (qint16 i : {0, 1, 2}) fld->SelDefFItem(i);
    fld->ReadSetting();
}

void FrmCust_sel::InitSheet() {
    shell::CommonSpreadDesign(spList, true, true, true, true, true);
    spList->SetMaxCols(colCount);
    const char16_t* headers[] = {u"코드",     u"상호명", u"약칭", u"성명",
                                 u"전화번호", u"주소",   u"메모"};
    for (int c = colCode; c <= colCount; ++c)
        spList->SetText(c, 0, QString::fromUtf16(headers[c - 1]));
    spList->SetColWidth(colName, 28.62);
    spList->SetColWidth(colAlias, 28.62);
    spList->SetColWidth(colCeo, 7);
    spList->SetColWidth(colTel, 12.63);
    spList->SetColWidth(colAddr, 23.62);
    spList->SetColWidth(colMemo, 19.5);
    spList->SetColHidden(colName, true);
    spList->SetColHidden(colAlias, false);
}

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
    QApplication::setOverrideCursor(Qt::WaitCursor);
    spList->SetReDraw(false);
    spList->SetMaxRows(0);

    const QString word = txtinput->text();
    frmFindFldList* fld = FindFld();
    const QString cond =
        !word.isEmpty() && fld && fld->SelCount() > 0 ? fld->GetSQL(word) : QString();
    core::RecordsetPtr rs;
    const int n = core::OpenRS(rs, ListSQL(custKind_, cond));
    if (n > 0 && rs) {
        spList->SetMaxRows(n);
        for (int r = 1; r <= n && !rs->Eof(); ++r, rs->MoveNext()) {
            spList->SetText(colCode, r, rs->Value(0));
            spList->SetText(colName, r, rs->Value(1));
            spList->SetText(colAlias, r, rs->Value(2));
            spList->SetText(colCeo, r, rs->Value(3));
            spList->SetText(colTel, r, rs->Value(4));
            spList->SetText(colAddr, r, rs->Value(5) + u' ' + rs->Value(6));
            spList->SetText(colMemo, r, rs->Value(7));
        }
        spList->SetActiveCell(colCode, 1);
    } else if (isVisible()) {
        shell::FloatMsg(QString::fromUtf16(u"검색된 결과가 없습니다."), 500);
    }
    core::CloseRS(rs);
    spList->SetReDraw(true);
    QApplication::restoreOverrideCursor();
}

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
    if (row < 1) {
        core::MyMsg(QString::fromUtf16(u"리스트에서 자료를 선택하세요."));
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
    dlg->SetFormMode(rmNew, custKind_, this, QString());
    OpenRecordDialog(dlg, pnlTop, this, true, false);
    spList->setFocus();
}

QString FrmCust_sel::GetSelCode() const {
    if (spList->MaxRows() < 1) return QString();
    return shell::GetSpreadText(spList, colCode, -2);
}

void FrmCust_sel::EditRec() {
    const QString code = GetSelCode();
    if (code.isEmpty()) {
        core::MyMsg(QString::fromUtf16(u"먼저 그리드에서 수정할 자료를 선택하세요."));
    } else {
        auto* dlg = platform::Load<FrmCust_save>();
        dlg->SetFormMode(rmEdit, custKind_, this, code);
        OpenRecordDialog(dlg, pnlTop, this, false, false);
    }
    spList->setFocus();
}

void FrmCust_sel::SyncUpdateCust(FrmCust_save* Frm, int& eUpdateMode) {
    int row = spList->ActiveRow();
    if (eUpdateMode == eUpdateAppend) {
        row = spList->MaxRows() + 1;
        spList->SetMaxRows(row);
    }
    if (row < 1) return;
    spList->SetText(colCode, row, Frm->htField[0]->Text());
    spList->SetText(colName, row, Frm->htField[1]->Text());
    spList->SetText(colAlias, row, Frm->htField[16]->Text());
    spList->SetText(colCeo, row, Frm->htField[2]->Text());
    spList->SetText(colTel, row, Frm->htField[3]->Text());
    spList->SetText(colAddr, row, Frm->htField[11]->Text() + u' ' + Frm->htField[12]->Text());
    spList->SetText(colMemo, row, Frm->htField[13]->Text());
    spList->SetActiveCell(qMax(1, spList->ActiveCol()), row);
}

void FrmCust_sel::OnGridKeyDown(int& keyCode, int shift) {
    Q_UNUSED(shift);
    const int rows = spList->MaxRows();
    if (rows < 2) return;
    const int row = spList->ActiveRow();
    if (keyCode == 40 && row >= rows) {
        keyCode = 0;
        spList->SetActiveCell(spList->ActiveCol(), 1);
    } else if (keyCode == 38 && row <= 1) {
        keyCode = 0;
        spList->SetActiveCell(spList->ActiveCol(), rows);
    }
}

void FrmCust_sel::Form_Activate() {
    if (spList->MaxRows() > 0) spList->setFocus();
}

}  // namespace masterdata
