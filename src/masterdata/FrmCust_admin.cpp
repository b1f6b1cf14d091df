#include "masterdata/FrmCust_admin.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/modMainSQL.h"
#include "core/muMySQL_Func.h"
#include "masterdata/FrmCust_save.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/Units.h"
#include "platform/grid/fpSpread.h"
#include "printing/cuFpPreview.h"
#include "shell/ExportExcel.h"
#include "shell/FloatMsg.h"
#include "shell/FormStyle.h"
#include "shell/WindowRegistry.h"
#include "shell/muFormCtrl.h"
#include "shell/muSpread60.h"

namespace masterdata {

namespace {

using platform::Target;
using platform::TwipsToPx;

const QString kForm = QStringLiteral("FrmCust_admin");
constexpr long kRed = platform::RGBNum(255, 0, 0);
constexpr long kSupplierShade = 13101563;
constexpr long kCustomerShade = 16500913;

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

enum Col {
    colCode = 1,
    colName,
    colAlias,
    colCeo,
    colTel1,
    colHp,
    colFax,
    colSn,
    colZip,
    colAddr1,
    colAddr2,
    colStatus,
    colItem,
    colMemo,
    colTel2,
    colCount = colTel2
};

// The list query's field of each grid column 1..15 (filled left to right, so
// every row grows by appends).
constexpr int kGridToQuery[] = {9, 0, 1, 2, 3, 13, 12, 5, 14, 6, 7, 10, 11, 8, 4};
constexpr int kHiddenField = 15;

}  // namespace

FrmCust_admin::FrmCust_admin() : Form(kForm, Kind::MdiChild) {
    SetCaption(QString::fromUtf16(u"거래처 관리"));
    QFont font(QStringLiteral("굴림"));
    font.setPointSize(12);
    setFont(font);

    auto button = [](QWidget* parent, const char* name, const char16_t* caption, int left,
                     int top) {
        auto* b = new platform::ChameleonButton(parent, QString::fromLatin1(name));
        b->SetCaption(QString::fromUtf16(caption));
        Place(b, left, top, 1380, 480);
        return b;
    };
    auto check = [](QWidget* parent, const char* name, const char16_t* caption, int left) {
        auto* c = new QCheckBox(QString::fromUtf16(caption), parent);
        c->setObjectName(QString::fromLatin1(name));
        Place(c, left, 180, 2700, 300);
        return c;
    };

    pnlTop = new platform::SSPanel(this, QStringLiteral("pnlTop"));
    Place(pnlTop, 0, 0, 13335, 600);
    pnlRecCount = new platform::SSPanel(pnlTop, QStringLiteral("pnlRecCount"));
    Place(pnlRecCount, 60, 60, 1965, 480);
    lblRC = new QLabel(QString::fromUtf16(u"자료수:"), pnlRecCount);
    lblRC->setObjectName(QStringLiteral("lblRC"));
    Place(lblRC, 60, 90, 900, 300);
    lblRecCount = new QLabel(QStringLiteral("0"), pnlRecCount);
    lblRecCount->setObjectName(QStringLiteral("lblRecCount"));
    lblRecCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Place(lblRecCount, 960, 90, 900, 300);
    chkViewCName = check(pnlTop, "chkViewCName", u"상호명으로 보기", 2400);
    chkShowHidden = check(pnlTop, "chkShowHidden", u"숨긴업체보기", 5310);
    btnPrint = button(pnlTop, "btnPrint", u"인쇄 F7", 9120, 60);
    btnExcel = button(pnlTop, "btnExcel", u"엑셀 F8", 10500, 60);
    btnClose = button(pnlTop, "btnClose", u"닫기 &C", 11880, 45);

    pnlBottom = new platform::SSPanel(this, QStringLiteral("pnlBottom"));
    Place(pnlBottom, 0, 600, 13335, 600);
    chkAll = check(pnlBottom, "chkAll", u"전체선택", 150);
    chkAll->resize(TwipsToPx(1800), chkAll->height());
    Label1_0 = new QLabel(QString::fromUtf16(u"검색(F3):"), pnlBottom);
    platform::SetCtrlIndex(Label1_0, QStringLiteral("Label1"), 0);
    Place(Label1_0, 2415, 180, 1050, 300);
    cmbFindKey = new controls::HCCombo(pnlBottom);
    cmbFindKey->setObjectName(QStringLiteral("cmbFindKey"));
    cmbFindKey->setToolTip(QString::fromUtf16(u"검색구분(Shift+F3)"));
    Place(cmbFindKey, 3465, 120, 1230, 360);
    cmbFindOP = new controls::HCCombo(pnlBottom);
    cmbFindOP->setObjectName(QStringLiteral("cmbFindOP"));
    cmbFindOP->setToolTip(QString::fromUtf16(u"검색연산(Ctrl+F3)"));
    Place(cmbFindOP, 4725, 120, 870, 360);
    htName = new controls::HCText(pnlBottom);
    htName->setObjectName(QStringLiteral("htName"));
    htName->setToolTip(QString::fromUtf16(u"검색어(F3)"));
    htName->setIMEMode(10);
    htName->setAutoTab(false);
    Place(htName, 5625, 120, 1665, 360);
    btnQuery = button(pnlBottom, "btnQuery", u"조회 F5", 7740, 60);
    btnRecAdd = button(pnlBottom, "btnRecAdd", u"추가 F2", 9120, 60);
    btnRecEdit = button(pnlBottom, "btnRecEdit", u"수정 &E", 10500, 60);
    btnRecDel = button(pnlBottom, "btnRecDel", u"삭제 F4", 11880, 60);
    btnRecDel->SetForeColor(kRed);

    pnlList = new platform::SSPanel(this, QStringLiteral("pnlList"));
    Place(pnlList, 0, 1200, 13335, 7400);
    TabStrip1 = new QTabWidget(pnlList);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    QFont tabFont(QStringLiteral("굴림체"));
    tabFont.setPointSize(12);
    tabFont.setBold(true);
    TabStrip1->tabBar()->setFont(tabFont);
    for (const char16_t* tag : {u"【 매입처 】", u"【 매출처 】"}) {
        const int i = TabStrip1->addTab(new QWidget, QString::fromUtf16(tag));
        TabStrip1->tabBar()->setTabData(i, QString::fromUtf16(tag));
    }
    Place(TabStrip1, 15, 15, 13305, 7370);
    spList = new platform::fpSpread(pnlList);
    spList->setObjectName(QStringLiteral("spList"));
    Place(spList, 45, 480, 13245, 6800);
    spList->raise();

    connect(btnQuery, &QPushButton::clicked, this, &FrmCust_admin::QueryList);
    connect(btnRecAdd, &QPushButton::clicked, this, &FrmCust_admin::AddRec);
    connect(btnRecEdit, &QPushButton::clicked, this, &FrmCust_admin::EditRec);
    connect(btnRecDel, &QPushButton::clicked, this, &FrmCust_admin::DeleteRecs);
    connect(btnPrint, &QPushButton::clicked, this, &FrmCust_admin::PrintList);
    connect(btnExcel, &QPushButton::clicked, this, &FrmCust_admin::ExportList);
    connect(btnClose, &QPushButton::clicked, this, [this] { Unload(); });
    connect(chkAll, &QCheckBox::clicked, this, &FrmCust_admin::OnAllClicked);
    connect(chkShowHidden, &QCheckBox::clicked, this, [this] {
        QueryList();
        DispRecordCount();
    });
    connect(chkViewCName, &QCheckBox::clicked, this, &FrmCust_admin::OnViewCNameClicked);
    connect(htName, &controls::HCText::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii != 13) return;
        QueryList();
        if (spList->MaxRows() > 0) spList->setFocus();
    });
    connect(TabStrip1, &QTabWidget::currentChanged, this, &FrmCust_admin::OnTabChanged);
    connect(spList, &platform::fpSpread::DblClick, this, [this](int, int row) {
        if (row > 0) EditRec();
    });
    connect(spList, &platform::fpSpread::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13) EditRec();
    });
    SetKeyPreview(true);
}

void FrmCust_admin::Form_Load() {
    platform::Form* frame = platform::MDIFrame();
    const int clientWidth = frame ? frame->ScaleWidth() : 13600;
    Move((clientWidth - 13600) / 2, 0, 13600, 9075);
    shell::SetFormStyle(this, true);
    SelectTab(2);
    InitSheet();
    shell::LoadFormIni(this, false, QString());
    noted_ = shell::NoteFormGeometry(this);
    InitFindKey();
    shell::SetFindOpCombo(cmbFindOP, 0);
    DispRecordCount();
    Show();
    QueryList();
    if (spList->MaxRows() == 0) AddRec();
}

void FrmCust_admin::InitSheet() {
    shell::CommonSpreadDesign(spList, true, true, true, true, true);
    spList->SetOperationMode(platform::fpSpread::OperationModeExtended);
    spList->SetMaxCols(colCount);
    const char16_t* headers[] = {u"코드",   u"상호명", u"약칭",          u"성명",     u"전화번호",
                                 u"핸드폰", u"팩스",   u"사업.주민번호", u"우편번호", u"주소",
                                 u"번지",   u"업태",   u"종목",          u"메모",     u"전화2"};
    for (int c = colCode; c <= colCount; ++c)
        spList->SetText(c, 0, QString::fromUtf16(headers[c - 1]));
    const std::pair<int, double> widths[] = {{0, 3},          {colCode, 6},       {colName, 13.33},
                                             {colAlias, 12},  {colCeo, 6},        {colTel1, 10.83},
                                             {colHp, 10.58},  {colFax, 11},       {colSn, 13},
                                             {colZip, 9},     {colStatus, 11.83}, {colItem, 12.08},
                                             {colMemo, 5.62}, {colTel2, 12}};
    for (auto [c, w] : widths) spList->SetColWidth(c, w);
    spList->SetColHidden(colName, true);
    shell::ConnectGridLayout(this, spList);
}

void FrmCust_admin::InitFindKey() {
    cmbFindKey->Clear();
    const std::pair<const char16_t*, const char*> keys[] = {
        {u"코드", "c.code"},      {u"상호", "c.compname"},        {u"약칭", "c.compalias"},
        {u"성명", "c.ceoname"},   {u"Tel,HP", "c.telno1,c.hpno"}, {u"사업자번호", "c.compsn"},
        {u"주소일반", "c.addr1"}, {u"주소번지", "c.addr2"},       {u"메모", "c.bigo"}};
    for (auto [text, fields] : keys)
        cmbFindKey->AddItem(QString::fromUtf16(text), -1, QString::fromLatin1(fields));
    cmbFindKey->setListIndex(2);
    cmbFindKey->SetListSize(1900, 5000);
}

int FrmCust_admin::SelectedTab() const { return TabStrip1->currentIndex() + 1; }

void FrmCust_admin::SelectTab(int index) { TabStrip1->setCurrentIndex(index - 1); }

QString FrmCust_admin::ListSQL(int part, bool showHidden, const QString& keyFields,
                               const QString& word, const QString& opText) {
    QString sql = QStringLiteral("SELECT c.compname, c.compalias, c.ceoname") +
                  QStringLiteral(", c.telno1, c.telno2, c.compsn, c.addr1, c.addr2") +
                  QStringLiteral(", c.bigo, c.code, c.status, c.item") +
                  QStringLiteral(", c.fax, c.hpno, c.zipcode") + QStringLiteral(", c.hidden") +
                  QStringLiteral(" FROM customer AS c") + QStringLiteral(" WHERE c.part = ") +
                  QString::number(part);
    if (!showHidden) sql += QStringLiteral(" AND c.hidden = 0");
    if (!word.isEmpty()) sql += " AND " + core::MakeFindCond(keyFields, word, opText);
    sql += QStringLiteral(" ORDER BY c.compalias, c.compname, c.code");
    return sql;
}

QString FrmCust_admin::CountSQL(bool showHidden) {
    QString sql =
        QStringLiteral("SELECT part, COUNT(*) FROM customer") + QStringLiteral(" WHERE 1=1");
    if (!showHidden) sql += QStringLiteral(" AND hidden = 0");
    return sql + QStringLiteral(" GROUP BY part");
}

void FrmCust_admin::QueryList() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    spList->SetReDraw(false);
    const int lastRow = spList->ActiveRow();
    spList->SetMaxRows(0);

    core::RecordsetPtr rs;
    const int n = core::OpenRS(rs, ListSQL(SelectedTab() - 1, chkShowHidden->isChecked(),
                                           cmbFindKey->Text2(), htName->Text(), cmbFindOP->Text()));
    // A failed query (-1, already shown) leaves the list empty.
    const int rows = n > 0 && rs ? n : 0;
    spList->SetMaxRows(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = colCode; c <= colCount; ++c)
            spList->SetText(c, r + 1, rs->Cell(r, kGridToQuery[c - 1]));
        if (rs->CellBytes(r, kHiddenField) == "1") spList->SetForeColor(Target::Row(r + 1), kRed);
    }
    if (lastRow >= 1 && lastRow <= rows)
        spList->SetActiveCell(colName, lastRow);
    else if (rows > 0)
        spList->SetActiveCell(colName, 1);
    if (rows == 0 && isVisible())
        shell::FloatMsg(QString::fromUtf16(u"검색된 결과가 없습니다."), 500);
    core::CloseRS(rs);
    spList->SetReDraw(true);
    QApplication::restoreOverrideCursor();
}

void FrmCust_admin::DispRecordCount() {
    QTabBar* bar = TabStrip1->tabBar();
    auto tag = [bar](int i) { return bar->tabData(i).toString(); };
    core::GuardStep(core::InForm(QStringLiteral("DispRecordCount"), kForm), [&] {
        for (int i = 0; i < bar->count(); ++i)
            bar->setTabText(i, tag(i) + QString::fromUtf16(u" :  총 0 건"));
    });
    core::RecordsetPtr rs;
    core::OpenRS(rs, CountSQL(chkShowHidden->isChecked()));
    long long total = 0;
    if (rs) {
        for (; !rs->Eof(); rs->MoveNext()) {
            const long long count = static_cast<long long>(core::Val(rs->Value(1)));
            total += count;
            const int part = static_cast<int>(core::Val(rs->Value(0)));
            try {
                if (part < 0 || part >= bar->count())
                    throw core::AppError(35600, QStringLiteral("Index out of bounds"));
                bar->setTabText(part, tag(part) + QString::fromUtf16(u" :  총 ") +
                                          QString::number(count) + QString::fromUtf16(u" 건"));
            } catch (const core::AppError& e) {
                core::ShowErrorBox(e, QStringLiteral("DispRecordCount"), kForm,
                                   QStringLiteral("Form"));
            }
        }
    }
    lblRecCount->setText(QString::number(total));
    core::CloseRS(rs);
}

void FrmCust_admin::OnTabChanged() {
    if (!isVisible()) return;
    shell::SetSpreadShadowColor(this, SelectedTab() == 1 ? kSupplierShade : kCustomerShade);
    QueryList();
}

void FrmCust_admin::OnViewCNameClicked() {
    spList->SetReDraw(false);
    if (chkViewCName->isChecked()) {
        spList->SetColWidth(colName, spList->ColWidth(colAlias));
        spList->SetColHidden(colName, false);
        spList->SetColHidden(colAlias, true);
    } else {
        spList->SetColWidth(colAlias, spList->ColWidth(colName));
        spList->SetColHidden(colAlias, false);
        spList->SetColHidden(colName, true);
    }
    spList->SetReDraw(true);
}

void FrmCust_admin::OnAllClicked() {
    spList->ClearSelection();
    if (chkAll->isChecked() && spList->MaxRows() > 0)
        spList->SetRowsSelected(1, spList->MaxRows(), true);
}

QString FrmCust_admin::GetRowCode(int row) const {
    if (spList->MaxRows() < 1) return QString();
    return shell::GetSpreadText(spList, colCode, row);
}

void FrmCust_admin::AddRec() {
    auto* dlg = platform::Load<FrmCust_save>();
    dlg->SetFormMode(rmNew, SelectedTab() - 1, this, QString());
    OpenRecordDialog(dlg, pnlBottom, platform::MDIFrame(), true, true);
    spList->setFocus();
}

void FrmCust_admin::EditRec() {
    const QString code = GetRowCode(-2);
    if (code.isEmpty()) {
        core::MyMsg(QString::fromUtf16(u"먼저 그리드에서 수정할 자료를 선택하세요."));
        return;
    }
    auto* dlg = platform::Load<FrmCust_save>();
    dlg->SetFormMode(rmEdit, 0, this, code);
    OpenRecordDialog(dlg, pnlTop, platform::MDIFrame(), false, false);
    spList->setFocus();
}

bool FrmCust_admin::DelCustRec(const QString& code) {
    try {
        const std::pair<const char*, const char16_t*> uses[] = {
            {"sale_m", u"매출전표"}, {"buy_m", u"매입전표"}, {"taxlist", u"세금계산서"}};
        for (auto [table, label] : uses)
            if (core::IsCodeInUse(QString::fromLatin1(table), QStringLiteral("ccode"), code, true,
                                  QString::fromUtf16(label), true))
                return false;
        if (core::ExecSQL("DELETE FROM customer WHERE code = '" + core::SQLEsc(code) + "'", false) >
            0)
            return true;
        core::MyWarning(DeleteFailText(), QString());
        return false;
    } catch (const core::AppError& e) {
        core::MyErrMSG(DeleteFailText(), e);
        return false;
    }
}

void FrmCust_admin::DeleteRecs() {
    if (spList->SelectedRowCount() == 0 && spList->ActiveRow() > 0)
        spList->SetRowSelected(spList->ActiveRow(), true);
    const int n = spList->SelectedRowCount();
    if (n == 0) {
        core::MyMsg(QString::fromUtf16(u"먼저 그리드에서 삭제할 자료를 선택하세요."));
        spList->setFocus();
        return;
    }
    if (core::MyYesNo(QString::fromUtf16(u"선택된 자료를 정말로 삭제 하시겠습니까?"), QString(),
                      true) == platform::vbNo) {
        spList->setFocus();
        return;
    }
    int i = n == 1 ? spList->ActiveRow() : 1;
    int d = 0;
    while (i <= spList->MaxRows()) {
        if (!spList->IsRowSelected(i)) {
            ++i;
            continue;
        }
        const QString code = GetRowCode(i);
        if (code.isEmpty()) {
            core::MyMsg(QString::fromUtf16(u"해당라인에서 코드를 찾을 수 없습니다. Row: ") +
                        QString::number(i));
            spList->setFocus();
            break;
        }
        if (!DelCustRec(code)) break;
        shell::DeleteSpreadRow(spList, i, false, true);
        if (++d == n) break;
    }
    shell::FloatMsg(QString::number(d) + QString::fromUtf16(u"건의 자료를 삭제하였습니다."), 500);
    DispRecordCount();
    spList->setFocus();
}

void FrmCust_admin::WriteRowFromDialog(int row, FrmCust_save* Frm) {
    const std::pair<int, int> map[] = {{colCode, 0}, {colName, 1},   {colAlias, 16}, {colCeo, 2},
                                       {colTel1, 3}, {colHp, 5},     {colFax, 4},    {colSn, 6},
                                       {colZip, 10}, {colAddr1, 11}, {colAddr2, 12}, {colStatus, 7},
                                       {colItem, 8}, {colMemo, 13},  {colTel2, 9}};
    for (auto [col, field] : map) spList->SetText(col, row, Frm->htField[field]->Text());
    spList->SetForeColor(Target::Row(row), Frm->chkHidden->isChecked() ? kRed : 0);
}

void FrmCust_admin::SyncUpdateCust(FrmCust_save* Frm, int& eUpdateMode) {
    if (SelectedTab() != Frm->cmbField->ListIndex() + 1) {
        if (eUpdateMode == eUpdateRewrite) shell::DeleteSpreadRow(spList, -2, false, true);
        DispRecordCount();
        return;
    }
    int row = spList->ActiveRow();
    if (eUpdateMode == eUpdateAppend) {
        row = spList->MaxRows() + 1;
        spList->SetMaxRows(row);
        DispRecordCount();
    }
    if (row < 1) return;
    WriteRowFromDialog(row, Frm);
    spList->SetActiveCell(qMax(1, spList->ActiveCol()), row);
}

void FrmCust_admin::PrintList() {
    const QString center =
        QStringLiteral("( ") + TabStrip1->tabText(TabStrip1->currentIndex()) + QStringLiteral(" )");
    printing::SpreadPreview(spList, kForm, QString::fromUtf16(u"거래처 리스트"),
                            core::gDisplay().gOfficeName, center, 2, 0.5, 0.5, 0.5, 0.5, true, 1,
                            QString());
}

void FrmCust_admin::ExportList() {
    shell::ExportToExcelFile(spList, QStringLiteral("Sheet1"), true, false, false, true, true);
}

void FrmCust_admin::Form_KeyDown(int& keyCode, int shift) {
    switch (keyCode) {
        case 113:  // F2
            AddRec();
            break;
        case 114:  // F3
            if (shift == platform::vbShiftMask)
                cmbFindKey->setFocus();
            else if (shift == platform::vbCtrlMask)
                cmbFindOP->setFocus();
            else
                htName->setFocus();
            break;
        case 115:  // F4
            DeleteRecs();
            break;
        case 116:  // F5
            QueryList();
            break;
        case 118:  // F7
            PrintList();
            break;
        case 119:  // F8
            ExportList();
            break;
        default:
            break;
    }
}

void FrmCust_admin::Form_Resize() {
    if (!shell::FormMinSize(this, -1, -1)) return;
    const int w = ScaleWidth(), h = ScaleHeight();
    auto tw = [](QWidget* c, int twips) { c->resize(TwipsToPx(twips), c->height()); };
    auto th = [](QWidget* c, int twips) { c->resize(c->width(), TwipsToPx(twips)); };
    auto left = [](QWidget* c) { return platform::PxToTwips(c->x()); };
    auto top = [](QWidget* c) { return platform::PxToTwips(c->y()); };
    tw(pnlTop, w);
    tw(pnlBottom, w);
    tw(pnlList, w);
    th(pnlList, std::max(0, h - top(pnlList)));
    const int listW = platform::PxToTwips(pnlList->width());
    const int listH = platform::PxToTwips(pnlList->height());
    tw(TabStrip1, std::max(0, listW - 2 * left(TabStrip1)));
    th(TabStrip1, std::max(0, listH - 2 * top(TabStrip1)));
    tw(spList, std::max(0, listW - 2 * left(spList)));
    const int tabRow = platform::PxToTwips(TabStrip1->tabBar()->sizeHint().height());
    th(spList, std::max(0, platform::PxToTwips(TabStrip1->height()) - tabRow - 90));
}

void FrmCust_admin::Form_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    shell::SaveFormIniIfChanged(this, noted_);
}

void RegisterCustWindows() {
    shell::RegisterWindow(kForm, [] { return new FrmCust_admin; });
}

}  // namespace masterdata
