#include "masterdata/FrmProd_admin.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>

#include "controls/HCCombo.h"
#include "controls/HCLimit.h"
#include "controls/HCText.h"
#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/modMainSQL.h"
#include "core/muMySQL_Func.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/ProdRules.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/Units.h"
#include "platform/VbControl.h"
#include "platform/grid/fpSpread.h"
#include "printing/cuFpPreview.h"
#include "shell/ExportExcel.h"
#include "shell/FloatMsg.h"
#include "shell/FormStyle.h"
#include "shell/FrmProgress.h"
#include "shell/WindowRegistry.h"
#include "shell/muFormCtrl.h"
#include "shell/muSpread60.h"

namespace masterdata {

namespace {

using platform::TwipsToPx;

QString U(const char16_t* s) { return QString::fromUtf16(s); }

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

enum Col {
    colCode = 1,
    colName,
    colKey1,
    colKey2,
    colPack,
    colBuyBx,
    colBuyEa,
    colSaleBx1,
    colSaleEa1,
    colSaleBx2,
    colSaleEa2,
    colBarBx,
    colBarEa,
    colBigo,
    colCount = colBigo
};

const char* const kColumns[colCount] = {
    "code",          "name",         "keyword1",      "keyword2",      "packqnt",
    "buyprice_bx1",  "buyprice_ea1", "saleprice_bx1", "saleprice_ea1", "saleprice_bx2",
    "saleprice_ea2", "barcode_bx1",  "barcode_ea1",   "bigo"};
constexpr int kDialogField[colCount] = {pfCode,    pfName,      pfKeyword1,  pfKeyword2, pfPackQnt,
                                        pfBuyBx,   pfBuyEa,     pfSaleBx1,   pfSaleEa1,  pfSaleBx2,
                                        pfSaleEa2, pfBarcodeBx, pfBarcodeEa, pfBigo};

constexpr long kRed = 0x0000FFL;
constexpr long kBlue = 0xFF0000L;
constexpr long kBlack = 0x000000L;

}  // namespace

FrmProd_admin::FrmProd_admin() : Form(QStringLiteral("FrmProd_admin"), Kind::MdiChild) {
    SetCaption(U(u"품목 관리"));
    QFont font(QStringLiteral("굴림"));
    font.setPointSize(12);
    setFont(font);

    pnlTop = new platform::SSPanel(this, QStringLiteral("pnlTop"));
    Place(pnlTop, 0, 0, 15000, 600);
    hclimit = new controls::HCLimit(pnlTop);
    hclimit->setObjectName(QStringLiteral("hclimit"));
    Place(hclimit, 60, 90, 2265, 420);
    pnlRecCount = new platform::SSPanel(pnlTop, QStringLiteral("pnlRecCount"));
    Place(pnlRecCount, 2400, 90, 3000, 420);
    const char16_t* rc[2] = {u"자료수:", u"/"};
    const int rcLeft[2] = {60, 1700}, countLeft[2] = {900, 1900};
    for (int i = 0; i < 2; ++i) {
        lblRC[i] = new QLabel(U(rc[i]), pnlRecCount);
        platform::SetCtrlIndex(lblRC[i], QStringLiteral("lblRC"), i);
        Place(lblRC[i], rcLeft[i], 60, 800, 300);
        lblRecCount[i] = new QLabel(QStringLiteral("0"), pnlRecCount);
        platform::SetCtrlIndex(lblRecCount[i], QStringLiteral("lblRecCount"), i);
        lblRecCount[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Place(lblRecCount[i], countLeft[i], 60, 780, 300);
    }
    chkHidePrice = new QCheckBox(U(u"매입가 숨김"), pnlTop);
    chkHidePrice->setObjectName(QStringLiteral("chkHidePrice"));
    Place(chkHidePrice, 5500, 150, 1700, 300);
    chkShowHidden = new QCheckBox(U(u"숨긴상품보기"), pnlTop);
    chkShowHidden->setObjectName(QStringLiteral("chkShowHidden"));
    Place(chkShowHidden, 7250, 150, 1900, 300);
    struct Btn {
        platform::ChameleonButton** button;
        const char* name;
        const char16_t* caption;
    };
    auto buttons = [&](QWidget* parent, std::initializer_list<Btn> list, int left) {
        for (const Btn& b : list) {
            *b.button = new platform::ChameleonButton(parent, QString::fromLatin1(b.name));
            (*b.button)->SetCaption(U(b.caption));
            Place(*b.button, left, 60, 1200, 480);
            left += 1220;
        }
    };
    buttons(pnlTop,
            {{&btnPrint, "btnPrint", u"인쇄 F7"},
             {&btnExcel, "btnExcel", u"엑셀 F8"},
             {&btnClose, "btnClose", u"닫기 &C"}},
            9300);

    pnlBottom = new platform::SSPanel(this, QStringLiteral("pnlBottom"));
    Place(pnlBottom, 0, 600, 15000, 600);
    auto* lbl = new QLabel(U(u"검색(F3):"), pnlBottom);
    Place(lbl, 60, 150, 1000, 300);
    cmbFindKey = new controls::HCCombo(pnlBottom);
    cmbFindKey->setObjectName(QStringLiteral("cmbFindKey"));
    cmbFindKey->setToolTip(U(u"검색구분(Shift+F3)"));
    Place(cmbFindKey, 1080, 120, 1300, 360);
    cmbFindOP = new controls::HCCombo(pnlBottom);
    cmbFindOP->setObjectName(QStringLiteral("cmbFindOP"));
    cmbFindOP->setToolTip(U(u"검색연산(Ctrl+F3)"));
    Place(cmbFindOP, 2400, 120, 1900, 360);
    htName = new controls::HCText(pnlBottom);
    htName->setObjectName(QStringLiteral("htName"));
    htName->setToolTip(U(u"검색어(F3)"));
    htName->setAutoTab(false);
    Place(htName, 4320, 120, 2200, 360);
    chkAll = new QCheckBox(U(u"전체선택"), pnlBottom);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    Place(chkAll, 6600, 150, 1300, 300);
    buttons(pnlBottom,
            {{&btnPQuery, "btnPQuery", u"조회 F5"},
             {&btnRecCopy, "btnRecCopy", u"복사^F2"},
             {&btnRecAdd, "btnRecAdd", u"추가 F2"},
             {&btnRecEdit, "btnRecEdit", u"수정 &E"},
             {&btnProdDel, "btnProdDel", u"삭제 F4"}},
            7950);
    btnRecCopy->setToolTip(QStringLiteral("Ctrl+F2"));
    btnProdDel->setToolTip(U(u"품목삭제"));
    btnProdDel->SetForeColor(kRed);

    pnlList = new platform::SSPanel(this, QStringLiteral("pnlList"));
    Place(pnlList, 0, 1200, 15000, 7400);
    spCList = new platform::fpSpread(pnlList);
    spCList->setObjectName(QStringLiteral("spCList"));
    Place(spCList, 60, 60, 1920, 7200);
    spPList = new platform::fpSpread(pnlList);
    spPList->setObjectName(QStringLiteral("spPList"));
    Place(spPList, 2040, 60, 12900, 7200);

    // The grid's design: headers, spans, widths.
    spPList->SetMaxCols(colCount);
    spPList->SetColHeaderRows(2);
    spPList->SetRowHeadersShow(false);
    const char16_t* top[colCount] = {u"상품코드", u"상품명", u"검색1",  u"검색2",  u"입수",
                                     u"매입가",   u"매입가", u"도매가", u"도매가", u"소매가",
                                     u"소매가",   u"바코드", u"바코드", u"비고"};
    const char16_t* bottom[colCount] = {u"",       u"",       u"",       u"",       u"",
                                        u"박스가", u"낱개가", u"박스가", u"낱개가", u"박스가",
                                        u"낱개가", u"박스",   u"낱개",   u""};
    for (int c = 1; c <= colCount; ++c) {
        spPList->SetText(c, platform::kSpreadHeader, U(top[c - 1]));
        spPList->SetText(c, platform::kSpreadHeader + 1, U(bottom[c - 1]));
    }
    for (int c : {colCode, colName, colKey1, colKey2, colPack, colBigo})
        spPList->AddCellSpan(c, platform::kSpreadHeader, 1, 2);
    for (int c : {colBuyBx, colSaleBx1, colSaleBx2, colBarBx})
        spPList->AddCellSpan(c, platform::kSpreadHeader, 2, 1);
    const std::pair<int, double> widths[] = {{colCode, 9.33}, {colName, 36.75}, {colPack, 5},
                                             {colBuyBx, 9},   {colBuyEa, 9},    {colSaleBx1, 9},
                                             {colSaleEa1, 9}, {colSaleBx2, 9},  {colSaleEa2, 9},
                                             {colBarBx, 12},  {colBarEa, 12},   {colBigo, 18.75}};
    for (auto [c, w] : widths) spPList->SetColWidth(c, w);

    filter_.Attach(spCList, spPList, [this](const QString& code) { QueryList(code); });

    connect(btnPQuery, &QPushButton::clicked, this,
            [this] { QueryList(filter_.GetCListCode(-2)); });
    connect(btnRecAdd, &QPushButton::clicked, this, &FrmProd_admin::AddRec);
    connect(btnRecEdit, &QPushButton::clicked, this, [this] { ProcRecEditOrCopy(rmEdit); });
    connect(btnRecCopy, &QPushButton::clicked, this, [this] { ProcRecEditOrCopy(rmCopy); });
    connect(btnProdDel, &QPushButton::clicked, this, &FrmProd_admin::DeleteSelected);
    connect(chkAll, &QCheckBox::clicked, this, &FrmProd_admin::OnSelectAll);
    connect(chkHidePrice, &QCheckBox::toggled, this, &FrmProd_admin::OnHidePriceClick);
    connect(chkShowHidden, &QCheckBox::clicked, this, [this] {
        QueryList(filter_.GetCListCode(-2));
        DispRecordCount(true);
    });
    connect(btnPrint, &QPushButton::clicked, this, &FrmProd_admin::PrintList);
    connect(btnExcel, &QPushButton::clicked, this, &FrmProd_admin::ExportList);
    connect(btnClose, &QPushButton::clicked, this, [this] { Unload(); });
    connect(htName, &controls::HCText::KeyPress, this, [this](int& k) {
        if (k != 13) return;
        k = 0;
        OnSearchEnter();
    });
    connect(spPList, &platform::fpSpread::DblClick, this, [this](int, int row) {
        if (row > 0) ProcRecEditOrCopy(rmEdit);
    });
    connect(spPList, &platform::fpSpread::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode == 115) {  // F4
            keyCode = 0;
            DeleteSelected();
        }
    });
    connect(spPList, &platform::fpSpread::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            ProcRecEditOrCopy(rmEdit);
        }
    });
    SetKeyPreview(true);
}

void FrmProd_admin::Form_Load() {
    const platform::Form* frame = platform::MDIFrame();
    const int inner = frame ? frame->ScaleWidth() : 15120;
    Move((inner - 15120) / 2, 0, 15120, 9075);
    shell::SetFormStyle(this, true);
    hclimit->ReadProperties(platform::PropertyBag(), Name());
    InitSheet();
    shell::LoadFormIni(this, false, QString());
    shell::ConnectGridLayout(this, spPList);
    noted_ = shell::NoteFormGeometry(this);
    InitOptions();
    Show();
    filter_.Refresh_SheetC();
    QueryList(filter_.GetCListCode(-2));
    if (spPList->MaxRows() == 0) AddRec();
}

void FrmProd_admin::InitSheet() {
    filter_.InitSheet();
    shell::CommonSpreadDesign(spPList, true, true, true, true, true);
    spPList->SetOperationMode(platform::fpSpread::OperationModeExtended);
    shell::SetCellTypeNum(spPList, colPack, 0, true, -1, true);
    for (int c = colBuyBx; c <= colSaleEa2; ++c)
        shell::SetCellTypeNum(spPList, c, core::gDisplay().gDecPrice, true, -1, true);
}

void FrmProd_admin::InitFindKey() {
    cmbFindKey->Clear();
    cmbFindKey->AddItem(U(u"코드"), -1, QStringLiteral("p.code"));
    cmbFindKey->AddItem(U(u"바코드"), -1, QStringLiteral("p.barcode_ea1,p.barcode_bx1"));
    cmbFindKey->AddItem(U(u"상품명"), -1, QStringLiteral("p.name"));
    cmbFindKey->AddItem(U(u"비고"), -1, QStringLiteral("bigo"));
    cmbFindKey->setListIndex(2);
    cmbFindKey->SetListSize(1900, 5000);
}

void FrmProd_admin::InitOptions() {
    InitFindKey();
    shell::SetFindOpCombo(cmbFindOP, 0);
    DispRecordCount(true);
    // Not visible yet: the columns follow, the setting is not written.
    chkHidePrice->setChecked(core::Val(HideBuyPriceSetting()) == 1);
}

void FrmProd_admin::QueryList(const QString& ccode) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    spPList->SetReDraw(false);
    spPList->SetMaxRows(0);
    const QString word = htName->Text();
    const QString findCond = word.isEmpty()
                                 ? QString()
                                 : core::MakeFindCond(cmbFindKey->Text2(), word, cmbFindOP->Text());
    core::RecordsetPtr rs;
    const int n = core::OpenRS(
        rs, ProdAdminListSql(ccode, chkShowHidden->isChecked(), findCond, hclimit->GetSQL()));
    if (n > 0 && rs) {
        spPList->SetMaxRows(n);
        int fields[colCount];
        for (int c = 0; c < colCount; ++c) fields[c] = rs->FieldIndex(kColumns[c]);
        const int hiddenField = rs->FieldIndex(QStringLiteral("hidden"));
        for (int r = 1; !rs->Eof(); ++r, rs->MoveNext()) {
            for (int c = 0; c < colCount; ++c) spPList->SetText(c + 1, r, rs->Value(fields[c]));
            if (rs->Value(hiddenField) == u"1")
                spPList->SetForeColor(platform::Target::Row(r), kRed);
        }
        spPList->SetActiveCell(colName, 1);
    }
    core::CloseRS(rs);
    DispRecordCount(false);
    spPList->SetReDraw(true);
    QApplication::restoreOverrideCursor();
}

void FrmProd_admin::DispRecordCount(bool bAll) {
    lblRecCount[0]->setText(QString::number(spPList->MaxRows()));
    if (!bAll) return;
    try {
        lblRecCount[1]->setText(
            QString::number(core::GetRecCount(QStringLiteral("products"), "code <> '000000'")));
    } catch (const core::AppError&) {
        // the failed count has been shown; the total keeps its last value
    }
}

QString FrmProd_admin::GetRowCode(int row) const {
    if (spPList->MaxRows() < 1) return QString();
    return shell::GetSpreadText(spPList, colCode, row);
}

void FrmProd_admin::OnSearchEnter() {
    if (!htName->Text().isEmpty() && spCList->ActiveRow() != 1) spCList->SetActiveCell(1, 1);
    QueryList(filter_.GetCListCode(-2));
    if (spPList->MaxRows() > 0) spPList->setFocus();
}

void FrmProd_admin::AddRec() {
    const QString classcode = filter_.GetCListCode(-2);
    auto* dlg = platform::Load<FrmProd_save>();
    dlg->SetFormMode(rmNew, classcode, this, QString());
    if (dlg->chkContinueAdd) {
        dlg->chkContinueAdd->setVisible(true);
        dlg->chkContinueAdd->setChecked(true);
    }
    shell::FormSetPos(dlg, pnlBottom, shell::posHCenter, shell::posBelow, 0, 0);
    shell::ShowFormModal(dlg, platform::MDIFrame());
    platform::UnloadForm(dlg);
    spPList->setFocus();
}

void FrmProd_admin::ProcRecEditOrCopy(int mode) {
    const QString code = GetRowCode(-2);
    if (code.isEmpty()) {
        core::MyMsg(mode == rmCopy ? U(u"먼저 그리드에서 복사할 자료를 선택하세요.")
                                   : U(u"먼저 그리드에서 수정할 자료를 선택하세요."),
                    QString());
        spPList->setFocus();
        return;
    }
    try {
        auto* dlg = platform::Load<FrmProd_save>();
        dlg->SetFormMode(mode, QString(), this, code);
        shell::FormSetPos(dlg, pnlTop, shell::posHCenter, shell::posBelow, 0, 0);
        shell::ShowFormModal(dlg, platform::MDIFrame());
        platform::UnloadForm(dlg);
    } catch (const core::AppError& e) {
        core::ShowErrorBox(e, QStringLiteral("ProcRecEditOrCopy"), QStringLiteral("FrmProd_admin"),
                           QStringLiteral("Form"));
    }
    spPList->setFocus();
}

void FrmProd_admin::DeleteSelected() {
    if (spPList->SelectedRowCount() == 0 && spPList->ActiveRow() > 0)
        spPList->SetRowSelected(spPList->ActiveRow(), true);
    const int n = spPList->SelectedRowCount();
    if (n == 0) {
        core::MyMsg(U(u"먼저 그리드에서 삭제할 자료를 선택하세요."), QString());
        spPList->setFocus();
        return;
    }
    if (core::MyYesNo(U(u"선택된 자료를 정말로 삭제 하시겠습니까?"), QString(), true) !=
        platform::vbYes) {
        spPList->setFocus();
        return;
    }
    int row = n == 1 ? spPList->ActiveRow() : 1;
    int deleted = 0;
    auto* progress = platform::Load<shell::FrmProgress>();
    progress->SetFormMode(U(u"자료 삭제중..."), n);
    while (row <= spPList->MaxRows()) {
        if (!spPList->IsRowSelected(row)) {
            ++row;
            continue;
        }
        const QString code = GetRowCode(row);
        if (code.isEmpty()) {
            core::MyMsg(U(u"해당라인에서 코드를 찾을 수 없습니다. Row: ") + QString::number(row),
                        QString());
            spPList->setFocus();
            break;
        }
        if (!DelProdRec(code)) break;
        shell::DeleteSpreadRow(spPList, row, false, true);
        if (++deleted >= n) break;
        progress->ProgInc();
    }
    platform::UnloadForm(progress);
    shell::FloatMsg(QString::number(deleted) + U(u"건의 자료를 삭제하였습니다."), 500);
    DispRecordCount(true);
    spPList->setFocus();
}

void FrmProd_admin::OnHidePriceClick() {
    const bool ticked = chkHidePrice->isChecked();
    if (isVisible()) SaveHideBuyPriceSetting(ticked);
    spPList->SetReDraw(false);
    const double w6 = spPList->ColWidth(colBuyBx), w7 = spPList->ColWidth(colBuyEa);
    if (ticked) {
        spPList->SetColWidth(colName, spPList->ColWidth(colName) + w6 + w7);
        spPList->SetColHidden(colBuyBx, true);
        spPList->SetColHidden(colBuyEa, true);
    } else {
        spPList->SetColHidden(colBuyBx, false);
        spPList->SetColHidden(colBuyEa, false);
        spPList->SetColWidth(colName, spPList->ColWidth(colName) - w6 - w7);
    }
    spPList->SetReDraw(true);
}

void FrmProd_admin::OnSelectAll() {
    spPList->ClearSelection();
    if (chkAll->isChecked() && spPList->MaxRows() > 0)
        spPList->SetRowsSelected(1, spPList->MaxRows(), true);
}

void FrmProd_admin::PrintList() {
    printing::SpreadPreview(spPList, Name(), U(u"품목 리스트"), core::gDisplay().gOfficeName,
                            U(u"( 전체상품 )"), 2, 0.5, 0.5, 0.5, 0.5, true, 1, QString());
}

void FrmProd_admin::ExportList() {
    shell::ExportToExcelFile(spPList, QStringLiteral("Sheet1"), true, false, false, true, true);
}

void FrmProd_admin::SyncUpdateProd(FrmProd_save* Frm, int& eUpdateMode, bool bProdSet) {
    int row = spPList->ActiveRow();
    if (eUpdateMode == eUpdateAppend) {
        row = spPList->MaxRows() + 1;
        spPList->SetMaxRows(row);
        if (bProdSet) spPList->SetForeColor(platform::Target::Cell(colName, row), kBlue);
        DispRecordCount(true);
    }
    if (row < 1) return;
    for (int c = 0; c < colCount; ++c)
        spPList->SetText(c + 1, row, Frm->htField[kDialogField[c]]->Text());
    const long color = Frm->chkHidden->isChecked() ? kRed : bProdSet ? kBlue : kBlack;
    spPList->SetForeColor(platform::Target::Row(row), color);
    spPList->SetActiveCell(qMax(1, spPList->ActiveCol()), row);
}

void FrmProd_admin::Form_Resize() {
    if (!shell::FormMinSize(this, -1, -1)) return;
    const int w = width(), h = height();
    pnlTop->setGeometry(0, 0, w, pnlTop->height());
    pnlBottom->setGeometry(0, pnlBottom->y(), w, pnlBottom->height());
    pnlList->setGeometry(0, pnlList->y(), w, qMax(0, h - pnlList->y()));
    const int listTop = spCList->y();
    spCList->setGeometry(spCList->x(), listTop, spCList->width(),
                         qMax(0, pnlList->height() - 2 * listTop));
    spPList->setGeometry(spPList->x(), listTop,
                         qMax(0, pnlList->width() - spPList->x() - TwipsToPx(30)),
                         spCList->height());
}

void FrmProd_admin::Form_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    shell::SaveFormIniIfChanged(this, noted_, QString());
}

void FrmProd_admin::Form_KeyDown(int& keyCode, int shift) {
    switch (keyCode) {
        case 113:  // F2
            keyCode = 0;
            if (shift == platform::vbCtrlMask)
                ProcRecEditOrCopy(rmCopy);
            else
                AddRec();
            break;
        case 114:  // F3
            keyCode = 0;
            if (shift == platform::vbShiftMask)
                cmbFindKey->setFocus();
            else if (shift == platform::vbCtrlMask)
                cmbFindOP->setFocus();
            else
                htName->setFocus();
            break;
        case 116:  // F5
            keyCode = 0;
            QueryList(filter_.GetCListCode(-2));
            break;
        case 118:  // F7
            keyCode = 0;
            PrintList();
            break;
        case 119:  // F8
            keyCode = 0;
            ExportList();
            break;
        default:
            break;
    }
}

void RegisterProdWindows() {
    shell::RegisterWindow(QStringLiteral("FrmProd_admin"), [] { return new FrmProd_admin; });
}

}  // namespace masterdata
