/*
 * Runs the product management window. Its top band holds the row limit, the record counts, the
 * hide-price and show-hidden ticks, and the print, Excel and close buttons. Its bottom band holds
 * the search bar and the record buttons. A class list on the left, spCList, drives the product
 * grid spPList through filter_. QueryList builds the product query from the chosen class, the
 * hidden tick, the search condition and the limit. The add, copy and edit actions open
 * FrmProd_save with this window as its call-back target, and SyncUpdateProd writes the saved
 * product back into the grid.
 */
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
#include "core/muString.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/ProdGrid.h"
#include "masterdata/ProdRules.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/Units.h"
#include "platform/VbControl.h"
#include "platform/WaitCursor.h"
#include "platform/grid/fpSpread.h"
#include "shell/FloatMsg.h"
#include "shell/FormStyle.h"
#include "shell/WindowRegistry.h"
#include "shell/muFormCtrl.h"
#include "shell/muSpread60.h"

namespace masterdata {

namespace {

using core::U;

// The product grid's columns in order.
constexpr ProdKey kOrder[] = {
    ProdKey::Code,    ProdKey::Name,  ProdKey::Keyword1, ProdKey::Keyword2, ProdKey::Pack,
    ProdKey::BuyBx,   ProdKey::BuyEa, ProdKey::SaleBx1,  ProdKey::SaleEa1,  ProdKey::SaleBx2,
    ProdKey::SaleEa2, ProdKey::BarBx, ProdKey::BarEa,    ProdKey::Bigo};
// Column numbers come from each key's position in kOrder; kColumns adds the headers, with "상품코드"
// for the code column.
constexpr ProdCols kCol = ProdColsOf(kOrder);
const ProdColumns kColumns = MakeProdColumns(kOrder, "상품코드", true);

// The colours are in blue-green-red byte order, so 0x0000FF is red and 0xFF0000 is blue.
constexpr long kRed = 0x0000FFL;
constexpr long kBlue = 0xFF0000L;
constexpr long kBlack = 0x000000L;

}  // namespace

FrmProd_admin::FrmProd_admin()
    : ListWindow(QStringLiteral("FrmProd_admin"),
                 {.caption = U("품목 관리"),
                  .width = 15120,
                  .height = 9075,
                  .printTitle = U("품목 리스트"),
                  .printOrientation = 2,
                  .eatKeys = true,
                  .ctrlF2Copies = true,
                  // F4 deletes only in the product grid.
                  .f4InWindow = false,
                  // Only the product grid stores its column widths and has the grid menu.
                  .layoutGrids = {QStringLiteral("spPList")}}) {
    BuildBands(15000);

    shell::Controls top(pnlTop);
    hclimit = top.Add<controls::HCLimit>("hclimit", "", {60, 90, 2265, 420});
    pnlRecCount = top.Add<platform::SSPanel>("pnlRecCount", "", {2400, 90, 3000, 420});
    shell::Controls count(pnlRecCount);
    const char* rc[2] = {"자료수:", "/"};
    const int rcLeft[2] = {60, 1700}, countLeft[2] = {900, 1900};
    // Index 0 shows the number of rows in the grid and index 1 the total number of products, read
    // as "자료수: shown / total".
    for (int i = 0; i < 2; ++i) {
        lblRC[i] = count.Add<QLabel>(QStringLiteral("lblRC(%1)").arg(i), U(rc[i]),
                                     {rcLeft[i], 60, 800, 300});
        lblRecCount[i] = count.Add<QLabel>(QStringLiteral("lblRecCount(%1)").arg(i), "0",
                                           {countLeft[i], 60, 780, 300});
        lblRecCount[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    chkHidePrice = AddCheck(top, "chkHidePrice", U("매입가 숨김"), {5500, 150, 1700, 300});
    chkShowHidden = AddCheck(top, "chkShowHidden", U("숨긴상품보기"), {7250, 150, 1900, 300});
    btnPrint = AddButton(top, "btnPrint", U("인쇄 F7"), {9300, 60, 1200, 480});
    btnExcel = AddButton(top, "btnExcel", U("엑셀 F8"), {10520, 60, 1200, 480});
    btnClose = AddButton(top, "btnClose", U("닫기 &C"), {11740, 60, 1200, 480});

    shell::Controls bottom(pnlBottom);
    bottom.Add<QLabel>("", U("검색(F3):"), {60, 150, 1000, 300});
    AddSearchBar(bottom, {1080, 120, 1300, 360}, {2400, 120, 1900, 360}, {4320, 120, 2200, 360},
                 false);
    chkAll = AddCheck(bottom, "chkAll", U("전체선택"), {6600, 150, 1300, 300});
    btnPQuery = AddButton(bottom, "btnPQuery", U("조회 F5"), {7950, 60, 1200, 480});
    btnRecCopy = AddButton(bottom, "btnRecCopy", U("복사^F2"), {9170, 60, 1200, 480});
    btnRecCopy->setToolTip(QStringLiteral("Ctrl+F2"));
    btnRecAdd = AddButton(bottom, "btnRecAdd", U("추가 F2"), {10390, 60, 1200, 480});
    btnRecEdit = AddButton(bottom, "btnRecEdit", U("수정 &E"), {11610, 60, 1200, 480});
    btnProdDel = AddButton(bottom, "btnProdDel", U("삭제 F4"), {12830, 60, 1200, 480});
    btnProdDel->setToolTip(U("품목삭제"));
    btnProdDel->SetForeColor(kRed);

    shell::Controls list(pnlList);
    // The class list sits on the left and the product grid on its right; LayoutList resizes both.
    spCList = list.Add<platform::fpSpread>("spCList", "", {60, 60, 1920, 7200});
    spPList = list.Add<platform::fpSpread>("spPList", "", {2040, 60, 12900, 7200});

    // The grid's design: headers, spans, widths.
    SetProdHeaders(spPList, kColumns);
    spPList->SetRowHeadersShow(false);
    const std::pair<int, double> widths[] = {
        {kCol.code, 9.33}, {kCol.name, 36.75}, {kCol.pack, 5},    {kCol.buyBx, 9},
        {kCol.buyEa, 9},   {kCol.saleBx1, 9},  {kCol.saleEa1, 9}, {kCol.saleBx2, 9},
        {kCol.saleEa2, 9}, {kCol.barBx, 12},   {kCol.barEa, 12},  {kCol.bigo, 18.75}};
    // Columns missing from widths, the two keyword columns, keep their default width.
    for (auto [c, w] : widths) spPList->SetColWidth(c, w);

    // Picking a class in spCList reloads the product grid for that class code.
    filter_.Attach(spCList, spPList, [this](const QString& code) { QueryList(code); });

    Wire(spPList, btnProdDel, btnPQuery);
    connect(btnRecCopy, &QPushButton::clicked, this, [this] { CopyRec(); });
    connect(chkHidePrice, &QCheckBox::toggled, this, &FrmProd_admin::OnHidePriceClick);
}

void FrmProd_admin::Window_Load() {
    // The limit control reads its properties before InitSheet designs the grids.
    hclimit->ReadProperties(platform::PropertyBag(), Name());
    InitSheet();
}

void FrmProd_admin::Window_Loaded() {
    // InitOptions sets the hide-price tick before Show, so that tick is not written back to the
    // settings. The class list is filled before QueryList reads the chosen class from it. An empty
    // product list opens the add dialog at once.
    InitOptions();
    Show();
    filter_.Refresh_SheetC();
    QueryList();
    if (spPList->MaxRows() == 0) AddRec();
}

void FrmProd_admin::InitSheet() {
    filter_.InitSheet();
    shell::CommonSpreadDesign(spPList);
    spPList->SetOperationMode(platform::fpSpread::OperationModeExtended);
    shell::SetCellTypeNum(spPList, kCol.pack, 0, true, -1, true);
    // This loop depends on BuyBx through SaleEa2 being adjacent in kOrder. Those six price columns
    // get gDecPrice decimals, while pack gets none.
    for (int c = kCol.buyBx; c <= kCol.saleEa2; ++c)
        shell::SetCellTypeNum(spPList, c, core::gDisplay().gDecPrice, true, -1, true);
}

void FrmProd_admin::InitOptions() {
    InitProdFindKey(cmbFindKey);
    shell::SetFindOpCombo(cmbFindOP, 0);
    DispRecordCount(true);
    // Not visible yet: the columns follow, the setting is not written.
    chkHidePrice->setChecked(core::Val(HideBuyPriceSetting()) == 1);
}

void FrmProd_admin::QueryList() { QueryList(filter_.GetCListCode(-2)); }

void FrmProd_admin::QueryList(const QString& ccode) {
    const platform::WaitCursor wait;
    const platform::ReDrawOff quiet(spPList);
    spPList->SetMaxRows(0);
    const QString word = htName->Text();
    // An empty search word adds no condition. Otherwise the condition is built from the chosen
    // key, the word and the operator.
    const QString findCond = word.isEmpty()
                                 ? QString()
                                 : core::MakeFindCond(cmbFindKey->Text2(), word, cmbFindOP->Text());
    core::RecordsetPtr rs;
    const int n = core::OpenRS(
        rs, ProdAdminListSql(ccode, chkShowHidden->isChecked(), findCond, hclimit->GetSQL()));
    if (n > 0 && rs) {
        spPList->SetMaxRows(n);
        FillProdRows(spPList, *rs, kColumns);
        PaintHiddenRows(spPList, *rs, rs->FieldIndex(QStringLiteral("hidden")));
        spPList->SetActiveCell(kCol.name, 1);
    }
    // SelectActiveRow and the count update also run when nothing was found, so the shown count
    // drops to 0.
    SelectActiveRow();
    core::CloseRS(rs);
    DispRecordCount(false);
}

void FrmProd_admin::DispRecordCount(bool bAll) {
    // Only the grid count is refreshed unless bAll is set. The total leaves out the product whose
    // code is '000000'.
    lblRecCount[0]->setText(QString::number(spPList->MaxRows()));
    if (!bAll) return;
    try {
        lblRecCount[1]->setText(
            QString::number(core::GetRecCount(QStringLiteral("products"), "code <> '000000'")));
    } catch (const core::AppError& e) {
        // the total keeps its last value
        core::ReportUnlessShown(e, core::InForm(QStringLiteral("DispRecordCount"), Name()));
    }
}

void FrmProd_admin::OnSearchEnter() {
    // Before a search with a word, the class list moves to its first row, so GetCListCode reads
    // that row.
    if (!htName->Text().isEmpty() && spCList->ActiveRow() != 1) spCList->SetActiveCell(1, 1);
    QueryList(filter_.GetCListCode(-2));
    if (spPList->MaxRows() > 0) spPList->setFocus();
}

void FrmProd_admin::AddRec() {
    const QString classcode = filter_.GetCListCode(-2);
    auto* dlg = platform::Load<FrmProd_save>();
    // The class that is currently chosen goes to the new product dialog.
    dlg->SetFormMode(rmNew, classcode, this, QString());
    OpenRecordDialog(dlg, pnlBottom, platform::MDIFrame(), true, true);
    spPList->setFocus();
}

// mode is rmCopy or rmEdit, and the message names the chosen action. Focus returns to the grid on
// every path. GuardStep reports any failure to load or open the dialog.
void FrmProd_admin::ProcRecEditOrCopy(int mode) {
    const QString code = GetRowCode(-2);
    if (code.isEmpty()) {
        SayChooseRowFirst(U(mode == rmCopy ? "복사" : "수정"));
        spPList->setFocus();
        return;
    }
    core::GuardStep(
        core::InForm(QStringLiteral("ProcRecEditOrCopy"), QStringLiteral("FrmProd_admin")), [&] {
            auto* dlg = platform::Load<FrmProd_save>();
            dlg->SetFormMode(mode, QString(), this, code);
            OpenRecordDialog(dlg, pnlTop, platform::MDIFrame(), false, false);
        });
    spPList->setFocus();
}

void FrmProd_admin::DeleteRecs() {
    // The total is recounted only when DeleteSelectedRows reports true.
    if (DeleteSelectedRows([](const QString& code) { return DelProdRec(code); },
                           U("자료 삭제중...")))
        DispRecordCount(true);
    spPList->setFocus();
}

void FrmProd_admin::OnHidePriceClick() {
    const bool ticked = chkHidePrice->isChecked();
    // The setting is saved only while the window is shown, so the InitOptions call before Show
    // leaves it unchanged.
    if (isVisible()) SaveHideBuyPriceSetting(ticked);
    HideBuyPriceColumns(spPList, kCol.name, kCol.buyBx, kCol.buyEa, ticked);
}

QString FrmProd_admin::PrintHeadCenter() const { return U("( 전체상품 )"); }

// In append mode the name cell is marked blue for a product set, and the total is recounted. Row
// colour puts hidden before set: a hidden product set is painted red. Without a target row,
// nothing is written.
void FrmProd_admin::SyncUpdateProd(FrmProd_save* Frm, int& eUpdateMode, bool bProdSet) {
    const int row = SyncTargetRow(eUpdateMode);
    if (eUpdateMode == eUpdateAppend) {
        if (bProdSet) spPList->SetForeColor(platform::Target::Cell(kCol.name, row), kBlue);
        DispRecordCount(true);
    }
    if (row < 1) return;
    WriteProdRow(spPList, row, Frm, kColumns);
    const long color = Frm->chkHidden->isChecked() ? kRed : bProdSet ? kBlue : kBlack;
    spPList->SetForeColor(platform::Target::Row(row), color);
    spPList->SetActiveCell(qMax(1, spPList->ActiveCol()), row);
}

void FrmProd_admin::LayoutList() {
    const int listTop = spCList->y();
    // The class list's height leaves the same margin below it as above; for example, a 500-pixel
    // panel with the list at 4 gives 492. The product grid fills the rest of the width less 30
    // twips and takes the same height. std::max keeps both sizes from going negative on a very
    // small panel.
    spCList->resize(spCList->width(), std::max(0, pnlList->height() - 2 * listTop));
    spPList->resize(std::max(0, pnlList->width() - spPList->x() - platform::TwipsToPx(30)),
                    spCList->height());
}

void RegisterProdWindows() {
    // The window is registered under its name with a factory that creates a new instance on each
    // call.
    shell::RegisterWindow(QStringLiteral("FrmProd_admin"), [] { return new FrmProd_admin; });
}

}  // namespace masterdata
