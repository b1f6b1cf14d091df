/*
 * Shows the product pick list: suppliers on the left through filter_, their products on the right.
 * FindRecords is the entry point. It runs RunSearch, or takes a search prepared through
 * SearchStored and UseSearch for the same word, fills both grids, and chooses directly on a single
 * exact barcode hit. The whole-word box and the field search box each clear the other, and Enter
 * in either reloads products for the active supplier row. Adding, editing and copying go through
 * the product record dialog, whose save comes back through SyncUpdateProd. flagBx_ and flagEa_
 * hold which barcode matched and are carried into every pick record this window builds.
 */
#include "masterdata/FrmProd_sel.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>

#include "controls/HCCombo.h"
#include "controls/HCLimit.h"
#include "controls/HCText.h"
#include "core/MsgBoxes.h"
#include "core/Session.h"
#include "core/modMainSQL.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/PickRec.h"
#include "masterdata/ProdGrid.h"
#include "masterdata/ProdRules.h"
#include "masterdata/frmFindFldList.h"
#include "platform/Panels.h"
#include "platform/Units.h"
#include "platform/VbControl.h"
#include "platform/WaitCursor.h"
#include "platform/grid/fpSpread.h"
#include "shell/Controls.h"
#include "shell/FormIni.h"
#include "shell/FormStyle.h"
#include "shell/muFormCtrl.h"
#include "shell/muSpread60.h"

namespace masterdata {

namespace {

using core::U;

// The product grid's columns in order.
constexpr ProdKey kOrder[] = {ProdKey::Code,    ProdKey::Name,    ProdKey::Pack,
                              ProdKey::BuyBx,   ProdKey::BuyEa,   ProdKey::SaleBx1,
                              ProdKey::SaleEa1, ProdKey::SaleBx2, ProdKey::SaleEa2,
                              ProdKey::Bigo,    ProdKey::BarBx,   ProdKey::BarEa};
// Grid column numbers are 1-based, so kColumns is indexed with column minus one.
constexpr ProdCols kCol = ProdColsOf(kOrder);
const ProdColumns kColumns = MakeProdColumns(kOrder, "코드", false);

// Selection colour while the product grid has focus and after it loses it (eventFilter).
constexpr long kFocusSelColor = 0xFEFEBAL;
constexpr long kBlurSelColor = 0xE0FFE0L;

}  // namespace

static shell::FormFrame FrmProd_selFrame() {
    shell::FormFrame f = shell::DialogFrame(U("상품 검색"), 14040, 7710);
    f.layout = shell::Layout::PositionAndGrids;
    return f;
}

FrmProd_sel::FrmProd_sel() : PickList(QStringLiteral("FrmProd_sel"), FrmProd_selFrame(), false) {
    setFont(shell::MakeFont({U("굴림"), 12}));

    shell::Controls form(this);
    pnlTop1 = form.Add<platform::SSPanel>("pnlTop1", "", {0, 0, 14040, 1020});
    pnlList = form.Add<platform::SSPanel>("pnlList", "", {0, 1020, 14040, 6690});
    shell::Controls top(pnlTop1);
    hclimit = top.Add<controls::HCLimit>("hclimit", "", {120, 60, 2265, 420});
    chkHidePrice = top.Add<QCheckBox>("chkHidePrice", U("매입가숨김"), {2500, 120, 1700, 300});
    btnRecCopy =
        top.Put(new platform::ChameleonButton, "btnRecCopy", U("복사^F2"), {8400, 30, 1380, 450});
    btnRecAdd =
        top.Put(new platform::ChameleonButton, "btnRecAdd", U("추가 F2"), {9800, 30, 1380, 450});
    btnRecEdit =
        top.Put(new platform::ChameleonButton, "btnRecEdit", U("수정 &E"), {11200, 30, 1380, 450});
    btnClose =
        top.Put(new platform::ChameleonButton, "btnClose", U("닫기 &C"), {12600, 30, 1380, 450});
    // Hidden, but Ctrl+F2 in Form_KeyDown still copies.
    btnRecCopy->setVisible(false);
    top.Add<QLabel>("Label1(0)", U("통합검색(F3):"), {120, 600, 1500, 300});
    txtinput = top.Add<platform::VbLineEdit>("txtinput", "", {1620, 540, 2000, 360});
    btnShowFindFld =
        top.Put(new platform::ChameleonButton, "btnShowFindFld", "...", {3640, 540, 330, 360});
    btnShowFindFld->setToolTip(U("단축키: Shift + F3"));
    top.Add<QLabel>("Label1(1)", U("지정검색:"), {4200, 600, 1000, 300});
    cmbFindKey = top.Add<controls::HCCombo>("cmbFindKey", "", {5220, 540, 1300, 360});
    cmbFindOP = top.Add<controls::HCCombo>("cmbFindOP", "", {6540, 540, 2000, 360});
    htName = top.Add<controls::HCText>("htName", "", {8560, 540, 2400, 360});
    btnSel =
        top.Put(new platform::ChameleonButton, "btnSel", U("선택 &S"), {11200, 500, 1380, 450});
    shell::Controls list(pnlList);
    spCList = list.Add<platform::fpSpread>("spCList", "", {60, 60, 1920, 6570});
    spPList = list.Add<platform::fpSpread>("spPList", "", {2040, 60, 11790, 6570});

    // The grids' design: columns, headers, widths.
    SetProdHeaders(spPList, kColumns);
    spPList->SetColWidth(kCol.name, 33.6);
    spPList->SetColWidth(kCol.pack, 5);
    for (int c = kCol.buyBx; c <= kCol.saleEa2; ++c) spPList->SetColWidth(c, 10);
    spPList->SetColWidth(kCol.bigo, 7.87);
    // Retail prices and barcodes are hidden but still filled: GetRowRec reads retail prices and
    // FindRecords reads barcodes from these cells.
    for (int c : {kCol.saleBx2, kCol.saleEa2, kCol.barBx, kCol.barEa})
        spPList->SetColHidden(c, true);

    // Moving to another supplier row reloads the products for that supplier's code.
    filter_.Attach(spCList, spPList, [this](const QString& code) { Refresh_SheetP(code); });

    connect(chkHidePrice, &QCheckBox::toggled, this, &FrmProd_sel::OnHidePriceClick);
    txtinput->focus.gotFocus = [](Qt::FocusReason) { shell::SelAllText(); };
    // The key is cleared so the line edit does nothing else with Enter.
    txtinput->keyPress = [this](int& k) {
        if (k != platform::vbKeyReturn) return;
        k = 0;
        OnSearchEnter(txtinput->text());
    };
    // Arrow keys move between controls as Tab does.
    txtinput->keyDown = [](int& k, int&) { shell::KeyUpDownTab(k); };
    // Each search box clears the other only for a visible window and a non-empty new text, so the
    // clearing does not trigger the other handler in turn.
    connect(txtinput, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (isVisible() && !t.isEmpty()) htName->setText(QString());
    });
    connect(htName, &controls::HCText::Change, this, [this] {
        if (isVisible() && !htName->Text().isEmpty()) txtinput->setText(QString());
    });
    connect(htName, &controls::HCText::KeyPress, this, [this](int& k) {
        if (k != platform::vbKeyReturn) return;
        k = 0;
        OnSearchEnter(htName->Text());
    });
    connect(btnRecCopy, &QPushButton::clicked, this, [this] { ProcRecEditOrCopy(rmCopy); });
    WirePickList(spPList, true);
    // Lets eventFilter recolour the selection on focus changes.
    spPList->installEventFilter(this);
}

void FrmProd_sel::Window_Load() {
    LoadContract();
    // Barcode flags from an earlier hit are dropped, so they do not reach the pick records built
    // in this session.
    flagBx_.clear();
    flagEa_.clear();
    hclimit->ReadProperties(platform::PropertyBag(), Name());
    InitSheet();
    // Not visible yet: the columns follow, the setting is not written.
    chkHidePrice->setChecked(HideBuyPriceSetting() == u"1");

    FindFld()->SetFields(FindFields());

    InitProdFindKey(cmbFindKey);
    shell::SetFindOpCombo(cmbFindOP, 0);
}

void FrmProd_sel::InitSheet() {
    filter_.InitSheet();
    shell::CommonSpreadDesign(spPList, true, true, true, true, true);
    spPList->SetColMerge(kCol.name, platform::fpSpread::MergeAlways);
    shell::SetCellTypeNum(spPList, kCol.pack, 0, true, -1, true);
    // Pack quantity shows whole numbers, and prices use the session's price decimals.
    for (int c = kCol.buyBx; c <= kCol.saleEa2; ++c)
        shell::SetCellTypeNum(spPList, c, core::gDisplay().gDecPrice, true, -1, true);
}

const QList<FindFieldDef>& FrmProd_sel::FindFields() {
    static const QList<FindFieldDef> fields = {
        {U("코드"), QStringLiteral("p.code"), QStringLiteral("s*"), false},
        {U("상품명"), QStringLiteral("p.name"), QStringLiteral("s*"), true},
        {U("검색1"), QStringLiteral("p.keyword1"), QStringLiteral("="), true},
        {U("검색2"), QStringLiteral("p.keyword2"), QStringLiteral("="), true},
        {U("박스 바코드"), QStringLiteral("barcode_bx1"), QStringLiteral("="), true},
        {U("낱개 바코드"), QStringLiteral("barcode_ea1"), QStringLiteral("="), true},
        {U("메모"), QStringLiteral("bigo"), QStringLiteral("*s*"), false},
    };
    return fields;
}

namespace {

// FindRecords's two statements: the supplier list, then the products of
// "[매입처 전체]" for a word, else of the first supplier (of all when there
// is none), with the conditions a list's search boxes give.
ProdSearchRows RunSearch(const QString& word, const QString& wordCond, const QString& targetCond,
                         const QString& limitSql) {
    // Suppliers are read first because, with no word, the products are those of the first supplier
    // row. A word searches all products because classcode stays empty.
    const platform::WaitCursor wait;
    ProdSearchRows rows;
    rows.word = word;
    rows.nSuppliers = core::OpenRS(rows.suppliers, SupplierListSql());
    QString classcode;
    if (word.isEmpty() && rows.nSuppliers > 0 && rows.suppliers)
        classcode = rows.suppliers->Value(QStringLiteral("code"));
    rows.nProducts =
        core::OpenRS(rows.products, ProdPickListSql(classcode, wordCond, targetCond, limitSql));
    return rows;
}

}  // namespace

// Builds its conditions from the settings stored under the window's name, not from its controls.
// The field search is left out, and the result can be passed in through UseSearch.
ProdSearchRows FrmProd_sel::SearchStored(const QString& sFWord) {
    const QString name = QStringLiteral("FrmProd_sel");
    return RunSearch(
        sFWord,
        sFWord.isEmpty() ? QString() : frmFindFldList::StoredSQL(name, FindFields(), sFWord),
        QString(), controls::HCLimit::StoredSQL(name));
}

int FrmProd_sel::FindResult(const QString& sFWord, int rows) {
    // With no word, zero or one row yields 2, so no single row is chosen automatically. For
    // example, word "" with 1 row gives 2, a word with 1 row gives 1, and 5 rows give 5.
    return (rows <= 1 && sFWord.isEmpty()) ? 2 : rows;
}

QString FrmProd_sel::ExactHitRec(const ProdSearchRows& rows) {
    const core::Recordset* rs = rows.products.get();
    // qMax guards against a negative count from OpenRS.
    if (!rs || FindResult(rows.word, qMax(rows.nProducts, 0)) != 1) return QString();
    QString flagBx, flagEa;
    if (!ExactBarcodeHit(rows.word, rs->Value(kColumns[kCol.barBx - 1].field),
                         rs->Value(kColumns[kCol.barEa - 1].field), flagBx, flagEa))
        return QString();
    // The texts the list's cells would give: number columns as the grid reads them back.
    QStringList fields;
    // Code and name are taken as stored, pack with 0 places and prices with the price decimals, so
    // the record equals what GetRowRec would build from the filled grid.
    for (int c = kCol.code; c <= kCol.saleEa2; ++c) {
        const QString v = rs->Value(kColumns[c - 1].field);
        const int places = c == kCol.pack ? 0 : core::gDisplay().gDecPrice;
        fields << (c < kCol.pack ? v : platform::fpSpread::NumberCellText(v, places));
    }
    return MakeProdPickRec(fields, flagBx, flagEa);
}

// Used at most once: FindRecords takes it only for the same word and then always resets it.
void FrmProd_sel::UseSearch(ProdSearchRows rows) { pending_ = std::move(rows); }

void FrmProd_sel::Refresh_SheetP(const QString& classcode) {
    const platform::WaitCursor wait;
    core::RecordsetPtr rs;
    // Uses the search boxes as they are now, together with the given supplier code.
    const int n = core::OpenRS(rs, ProdPickListSql(classcode, WordCond(txtinput->text()),
                                                   TargetCond(), hclimit->GetSQL()));
    FillProducts(n, rs.get());
    core::CloseRS(rs);
}

QString FrmProd_sel::TargetCond() const {
    const QString target = htName->Text();
    if (target.isEmpty()) return QString();
    return core::MakeFindCond(cmbFindKey->Text2(), target, cmbFindOP->Text());
}

void FrmProd_sel::FillProducts(int n, const core::Recordset* rs) {
    const platform::ReDrawOff quiet(spPList);
    // Emptied first, so an empty or failed query leaves no rows from the previous search.
    spPList->SetMaxRows(0);
    if (n > 0 && rs) {
        spPList->SetMaxRows(n);
        FillProdRows(spPList, *rs, kColumns);
        spPList->SetActiveCell(kCol.code, 1);
    }
}

int FrmProd_sel::FindRecords(const QString& sFWord, const QString& param) {
    Q_UNUSED(param);  // the product list takes no filter
    // The word that is compared and searched is read back from the box, not taken from sFWord.
    txtinput->setText(sFWord);
    const QString word = txtinput->text();
    ProdSearchRows rows;
    if (pending_ && pending_->word == word) {
        rows = std::move(*pending_);
    } else {
        rows = RunSearch(word, WordCond(word), TargetCond(), hclimit->GetSQL());
    }
    pending_.reset();
    filter_.Fill(rows.nSuppliers, rows.suppliers.get());
    // A word search lists products of all suppliers, so the supplier list is moved to its first
    // row to match.
    if (!word.isEmpty() && spCList->ActiveRow() != 1) spCList->SetActiveCell(1, 1);
    FillProducts(rows.nProducts, rows.products.get());
    const int n = spPList->MaxRows();
    // The result uses the caller's word and the rows actually listed, so an exact barcode hit
    // needs exactly one row.
    const int result = FindResult(sFWord, n);
    if (result == 1 && ExactBarcodeHit(sFWord, spPList->Text(kCol.barBx, 1),
                                       spPList->Text(kCol.barEa, 1), flagBx_, flagEa_))
        SetResult(GetRowRec(1));
    return result;
}

QString FrmProd_sel::GetRowRec(int row) const {
    QStringList fields;
    // Nine columns, code through the retail piece price, then the barcode flags.
    for (int c = kCol.code; c <= kCol.saleEa2; ++c) fields << spPList->Text(c, row);
    return MakeProdPickRec(fields, flagBx_, flagEa_);
}

void FrmProd_sel::ChooseRow() {
    if (spPList->MaxRows() < 1) {
        core::MyMsg(U("리스트에서 자료를 선택하세요."));
        return;
    }
    Choose(GetRowRec(spPList->ActiveRow()));
}

void FrmProd_sel::OnSearchEnter(const QString& word) {
    if (!word.isEmpty() && spCList->ActiveRow() != 1) spCList->SetActiveCell(1, 1);
    // Takes the code of the active supplier row after the move above.
    Refresh_SheetP(filter_.GetCListCode(-2));
    if (spPList->MaxRows() < 1)
        core::MyMsg(U("검색된 자료가 없습니다."));
    else
        spPList->setFocus();
}

void FrmProd_sel::AddRec() {
    auto* dlg = platform::Load<FrmProd_save>();
    // A new product without a preset supplier or name.
    dlg->SetFormMode(rmNew, QString(), this, QString());
    OpenRecordDialog(dlg, pnlTop1, this, true, false);
    spPList->setFocus();
}

void FrmProd_sel::ProcRecEditOrCopy(int mode) {
    const QString code = ActiveCode(spPList, kCol.code);
    if (!code.isEmpty()) {
        auto* dlg = platform::Load<FrmProd_save>();
        dlg->SetFormMode(mode, QString(), this, code);
        OpenRecordDialog(dlg, pnlTop1, this, false, false);
    } else {
        SayChooseRowFirst(U(mode == rmCopy ? "복사" : "수정"));
    }
    spPList->setFocus();
}

// An append adds a row at the end. Otherwise the active row is overwritten, and an empty grid with
// no active row is left alone.
void FrmProd_sel::SyncUpdateProd(FrmProd_save* Frm, int& eUpdateMode) {
    int row = spPList->ActiveRow();
    if (eUpdateMode == eUpdateAppend) {
        row = spPList->MaxRows() + 1;
        spPList->SetMaxRows(row);
    }
    if (row < 1) return;
    WriteProdRow(spPList, row, Frm, kColumns);
    // Keeps the active column (at least the first) and moves to the written row.
    spPList->SetActiveCell(qMax(1, spPList->ActiveCol()), row);
}

void FrmProd_sel::OnHidePriceClick() {
    const bool ticked = chkHidePrice->isChecked();
    if (isVisible()) SaveHideBuyPriceSetting(ticked);
    // Hides or shows the purchase-price columns. The name column is passed as well, and
    // HideBuyPriceColumns does what it needs with it.
    HideBuyPriceColumns(spPList, kCol.name, kCol.buyBx, kCol.buyEa, ticked);
}

bool FrmProd_sel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == spPList) {
        if (event->type() == QEvent::FocusIn) spPList->SetSelBackColor(kFocusSelColor);
        if (event->type() == QEvent::FocusOut) spPList->SetSelBackColor(kBlurSelColor);
    }
    return PickList::eventFilter(watched, event);
}

void FrmProd_sel::Form_Activate() { spPList->setFocus(); }

void FrmProd_sel::Form_KeyDown(int& keyCode, int shift) {
    // Ctrl+F2 copies the active product; F12 chooses too; the rest as every pick list.
    if (keyCode == platform::vbKeyF2 && shift == platform::vbCtrlMask) {
        // Cleared so PickList does not handle the key as well.
        keyCode = 0;
        ProcRecEditOrCopy(rmCopy);
    } else if (keyCode == platform::vbKeyF12) {
        keyCode = 0;
        ChooseRow();
    } else {
        PickList::Form_KeyDown(keyCode, shift);
    }
}

}  // namespace masterdata
