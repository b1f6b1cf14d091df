/*
 * Builds the product record dialog and carries one product from the form to the `products` table.
 * The constructor lays out the boxes from the kProdFields table and wires the auto-code,
 * code-check and price-key handling. Window_Load restores the saved switches and empties the form,
 * and SetFormMode then chooses new, edit or copy and fills the boxes through DispRec. SaveCurrent
 * validates, takes the next code and derives box prices, and SaveRec checks for duplicates and
 * writes. If an edit renamed the product, SaveRec also renames its slip lines, and FinishSave
 * hands the opener a pick record. mode_, loadedName_ and storedHidden_ carry state from loading to
 * saving.
 */
#include "masterdata/FrmProd_save.h"

#include <QCheckBox>
#include <QLabel>

#include "controls/HCText.h"
#include "controls/ucFindBox.h"
#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "masterdata/PickRec.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/SettingsStore.h"
#include "platform/VbControl.h"
#include "shell/Controls.h"
#include "shell/muFormCtrl.h"

using core::U;

namespace masterdata {

namespace {

// Settings sections and keys. The purchase-price key is read and written only through
// HideBuyPriceSetting and SaveHideBuyPriceSetting, so the windows that use them share one value.
const QString kConfig = QStringLiteral("Config");
const QString kConfigForm = QStringLiteral("Config_Form");
const QString kAutoCodeKey = QStringLiteral("NewProd_AutoCode0");
const QString kKeepDataKey = U("상품등록_입력내용유지");
const QString kHidePriceKey = QStringLiteral("HideBuyPrice");
// One width serves the code box's column, the code check and TakeNextCode, so codes typed, checked
// and generated all have the same length.
constexpr int kCodeWidth = 6;

constexpr long kRed = 0x0000FFL;
constexpr long kBlue = 0xFF0000L;

QString App() { return core::gSession().gAppName; }

// A row label of the price block in its colour.
void Coloured(QLabel* label, const char* color) {
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(QLatin1String(color)));
}

// The boxes and their columns in the order DispRec fills them. The save reads
// the boxes by index (ProdFields), which the product rules work on.
constexpr FieldOf<ProdFields> kProdFields[] = {
    {pfCode, {"code", kCodeWidth}, "코드", kCodeWidth, kCodeInput},
    {pfBarcodeBx, {"barcode_bx1", 30}, "박스 바코드", 30, kLatinInput},
    {pfBarcodeEa, {"barcode_ea1", 30}, "낱개 바코드", 30, kLatinInput},
    {pfName, {"name", 100}, "상품명", 100, kHangulInput},
    {pfKeyword1, {"keyword1", 100}, "검색1", 100, kHangulInput},
    {pfKeyword2, {"keyword2", 100}, "검색2", 100, kHangulInput},
    {pfBuyEa, {"buyprice_ea1"}, "매입가 낱개 단가", 0, kAmountInput},
    {pfSaleEa1, {"saleprice_ea1"}, "도매가 낱개 단가", 0, kAmountInput},
    {pfSaleEa2, {"saleprice_ea2"}, "소매가 낱개 단가", 0, kAmountInput},
    {pfBuyBx, {"buyprice_bx1"}, "매입가 박스 단가", 0, kAmountInput},
    {pfSaleBx1, {"saleprice_bx1"}, "도매가 박스 단가", 0, kAmountInput},
    {pfSaleBx2, {"saleprice_bx2"}, "소매가 박스 단가", 0, kAmountInput},
    {pfBigo, {"bigo", 255}, "비고", 255, kHangulInput},
    {pfPackQnt, {"packqnt"}, "입수", 0, kAmountInput}};

// The six price boxes get the Enter-fill handler. The pack quantity is also an amount box but is
// not among them, so Enter there fills no prices.
bool IsPriceBox(int i) {
    return i == pfBuyBx || i == pfBuyEa || i == pfSaleBx1 || i == pfSaleEa1 || i == pfSaleBx2 ||
           i == pfSaleEa2;
}

}  // namespace

// An unset key reads as "0", so prices are shown until the switch is ticked once.
QString HideBuyPriceSetting() {
    return platform::GetSetting(App(), kConfig, kHidePriceKey, QStringLiteral("0"));
}

void SaveHideBuyPriceSetting(bool hidden) {
    platform::SaveSetting(App(), kConfig, kHidePriceKey,
                          hidden ? QStringLiteral("1") : QStringLiteral("0"));
}

FrmProd_save::FrmProd_save()
    : RecordDialog(QStringLiteral("FrmProd_save"), shell::DialogFrame(U("품목"), 10710, 5280),
                   true) {
    // The dialog's boxes live in htField and are indexed by ProdFields, so the table order and the
    // array index stay independent.
    UseFields(htField);
    shell::Controls form(this);
    pnlTop1 = form.Add<platform::SSPanel>("pnlTop1", "", {0, 0, 10710, 480});
    shell::Controls top(pnlTop1);
    chkHidePrice = top.Add<QCheckBox>("chkHidePrice", U("매입가 숨김(&B)"), {5400, 90, 2300, 300});
    chkKeepData =
        top.Add<QCheckBox>("chkKeepData", U("저장후 입력내용 유지(&K)"), {7800, 90, 2800, 300});

    // Left column the product, right column the supplier and the price block
    // (a row per kind, a column for the box and for the piece price).
    shell::Controls ui(this);
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(0)", U("*코    드"), {120, 600, 1290, 360}));
    AddField(ui, kProdFields, pfCode, {1440, 600, 1800, 360});
    chkAutoCode0 = ui.Add<QCheckBox>("chkAutoCode(0)", U("자동"), {3340, 600, 1000, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(3)", U(" 박스 바코드"), {120, 1050, 1290, 360}));
    AddField(ui, kProdFields, pfBarcodeBx, {1440, 1050, 3600, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(1)", U(" 낱개 바코드"), {120, 1500, 1290, 360}));
    AddField(ui, kProdFields, pfBarcodeEa, {1440, 1500, 3600, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(2)", U("*상 품 명"), {120, 1950, 1290, 360}));
    AddField(ui, kProdFields, pfName, {1440, 1950, 3600, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(7)", U(" 검 색 1"), {120, 2400, 1290, 360}));
    AddField(ui, kProdFields, pfKeyword1, {1440, 2400, 3600, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(8)", U(" 검 색 2"), {120, 2850, 1290, 360}));
    AddField(ui, kProdFields, pfKeyword2, {1440, 2850, 3600, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(10)", U(" 입    수"), {120, 3300, 1290, 360}));
    AddField(ui, kProdFields, pfPackQnt, {1440, 3300, 1500, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(9)", U(" 비    고"), {120, 3750, 1290, 360}));
    AddField(ui, kProdFields, pfBigo, {1440, 3750, 3600, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(14)", U(" 매 입 처"), {5280, 600, 1290, 360}));
    fbCust = ui.Add<controls::ucFindBox>("fbCust", "", {6600, 600, 3900, 360});
    chkHidden =
        HiddenBox(ui.Add<QCheckBox>("chkHidden", U("관리안함(숨김)"), {6600, 1050, 2400, 360}));
    ui.Add<QLabel>("", U("박스 단가"), {6600, 1500, 1900, 360});
    ui.Add<QLabel>("", U("낱개 단가"), {8600, 1500, 1900, 360});
    Coloured(ui.Add<QLabel>("", U("매입가:"), {5280, 1950, 1290, 360}), "red");
    AddField(ui, kProdFields, pfBuyBx, {6600, 1950, 1900, 360});
    AddField(ui, kProdFields, pfBuyEa, {8600, 1950, 1900, 360});
    Coloured(ui.Add<QLabel>("", U("도매가:"), {5280, 2400, 1290, 360}), "blue");
    AddField(ui, kProdFields, pfSaleBx1, {6600, 2400, 1900, 360});
    AddField(ui, kProdFields, pfSaleEa1, {8600, 2400, 1900, 360});
    ui.Add<QLabel>("", U("소매가:"), {5280, 2850, 1290, 360});
    AddField(ui, kProdFields, pfSaleBx2, {6600, 2850, 1900, 360});
    AddField(ui, kProdFields, pfSaleEa2, {8600, 2850, 1900, 360});
    chkContinueAdd =
        ui.Add<QCheckBox>("chkContinueAdd", U("계속 등록하기(&N)"), {120, 4350, 2400, 360});
    btnSave = ui.Add<platform::ChameleonButton>("btnSave", U("저장 F2"), {7700, 4290, 1380, 480});
    btnClose = ui.Add<platform::ChameleonButton>("btnClose", U("닫기 &C"), {9120, 4290, 1380, 480});

    // Colours match the row labels: purchase prices red, wholesale prices blue, retail prices left
    // uncoloured.
    htField[pfCode]->setBackColor(0x80FFFFL);
    for (int i : {pfBuyBx, pfBuyEa}) htField[i]->setForeColor(kRed);
    for (int i : {pfSaleBx1, pfSaleEa1}) htField[i]->setForeColor(kBlue);
    fbCust->setFilterVal(QStringLiteral("0"));
    fbCust->setbAddNew(true);
    fbCust->setIMEMode(10);
    chkAutoCode0->setChecked(true);

    // chkAutoCode0, chkContinueAdd, chkKeepData and the two top switches are left out of this
    // list.
    FinishControls({htField[pfCode], htField[pfBarcodeBx], htField[pfBarcodeEa], htField[pfName],
                    htField[pfKeyword1], htField[pfKeyword2], htField[pfPackQnt], htField[pfBigo],
                    fbCust, htField[pfBuyBx], htField[pfBuyEa], htField[pfSaleBx1],
                    htField[pfSaleEa1], htField[pfSaleBx2], htField[pfSaleEa2], chkHidden, btnSave,
                    btnClose});
    // After a save, the opener's SyncUpdateProd is called to update its grid.
    CallsBack(&ProdSyncTarget::SyncUpdateProd);

    // Ticking keeps a typed code; typing while it is ticked says why nothing is taken.
    SetupAutoCode(chkAutoCode0, htField[pfCode], kAutoCodeKey,
                  {.emptiesCode = false, .saysWhileTicked = true});
    connect(chkHidePrice, &QCheckBox::toggled, this, &FrmProd_save::OnHidePriceClick);
    connect(chkKeepData, &QCheckBox::toggled, this, &FrmProd_save::OnKeepDataClick);
    // An empty code is left to the save.
    SetupCodeCheck({.table = "products", .width = kCodeWidth, .looksUpEmpty = false});
    // Each price box's handler captures its own index, so PriceFillOnEnter knows which price was
    // just entered.
    for (int i = 0; i < kFieldCount; ++i)
        if (IsPriceBox(i))
            connect(htField[i], &controls::HCText::KeyPress, this,
                    [this, i](int& keyAscii) { OnPriceKeyPress(i, keyAscii); });
}

// Runs on every load, so the supplier, its filter and both switches are reset from settings rather
// than kept from the last use.
void FrmProd_save::Window_Load() {
    ResetContract();
    fbCust->setText(QString());
    fbCust->setFilterVal(QStringLiteral("0"));
    LoadAutoCode();
    chkKeepData->setChecked(
        platform::GetSetting(App(), kConfigForm, kKeepDataKey, QStringLiteral("0")) == u"1");
    // The dialog is not visible yet, so OnHidePriceClick masks the box without writing the setting
    // back.
    chkHidePrice->setChecked(HideBuyPriceSetting() == u"1");
    // The boxes take what their column holds, so no paste makes the statement fail.
    SetMaxLengths(kProdFields);
    // Not visible here, so every box is emptied even when keep-data is ticked.
    ClearRec();
}

void FrmProd_save::SetFormMode(int Mode, const QString& classcode, platform::Form* Frm,
                               const QString& param) {
    // A copy is registered as new, so its save inserts a row and runs the new-code duplicate
    // check.
    SetContract(Mode == rmCopy ? rmNew : Mode, Frm);
    if (Mode == rmNew) {
        SetCaption(U("품목 - 『신규입력』"));
        // EnterText puts the name in as if it were typed, unlike setText elsewhere.
        if (!param.isEmpty()) htField[pfName]->EnterText(param);
        if (!classcode.trimmed().isEmpty()) fbCust->FindName(classcode);
    } else if (Mode == rmEdit) {
        SetCaption(U("품목 - 『수정』"));
        // The code is locked before loading, so FocusFirstBox starts at the box barcode and the
        // code cannot change the row being edited.
        LockCodeForEdit();
        DispRec(param);
    } else if (Mode == rmCopy) {
        SetCaption(U("품목 - 『복사』"));
        DispRec(param);
        // The copy keeps everything but the code, which SaveCurrent fills through TakeNextCode or
        // the user types.
        htField[pfCode]->setText(QString());
    }
}

void FrmProd_save::ClearRec() {
    // The focus moves on before the boxes are emptied: a number box it left
    // afterwards would show "0" among empty ones.
    if (isVisible()) FocusFirstBox();
    // Keep-data empties only the code and both barcodes, so the next product starts from the last
    // one's name, keywords and prices. The name is still checked for duplicates on save.
    if (isVisible() && chkKeepData->isChecked()) {
        for (int i : {pfCode, pfBarcodeEa, pfBarcodeBx}) htField[i]->setText(QString());
    } else {
        for (controls::HCText* t : htField) t->setText(QString());
    }
    // The hidden flag, its stored value, the loaded name and the supplier are always cleared, even
    // when keeping data.
    chkHidden->setChecked(false);
    storedHidden_.Forget();
    loadedName_.clear();
    fbCust->setText(QString());
}

void FrmProd_save::FocusFirstBox() {
    if (htField[pfCode]->Locked())
        htField[pfBarcodeBx]->setFocus();
    else
        htField[pfCode]->setFocus();
}

void FrmProd_save::DispRec(const QString& code) {
    core::RecordsetPtr rs;
    // OpenRS gives the row count, and zero or a failure leaves the boxes as they were.
    if (core::OpenRS(rs, ProdLoadSql(code)) <= 0) {
        core::CloseRS(rs);
        return;
    }
    // Each value on its own: a failure is shown and the next one still loads.
    const core::ErrorSite site = core::InForm(QStringLiteral("DispRec"), Name());
    for (const auto& f : kProdFields)
        core::GuardStep(site, [&] { ShowColumn(*rs, f.index, f.column.name); });
    core::GuardStep(site, [&] {
        const QString ccode = rs->Value(QStringLiteral("ccode"));
        if (!ccode.isEmpty())
            fbCust->FindName(ccode);
        else
            fbCust->setText(QString());
    });
    core::GuardStep(site, [&] {
        // The stored number and the box state it produced are both kept, and SaveRec asks
        // storedHidden_ for the value to write given the box's state at that time.
        const int hidden = static_cast<int>(core::Val(rs->Value(QStringLiteral("hidden"))));
        chkHidden->setChecked(hidden == 1);
        storedHidden_.Loaded(hidden, chkHidden->isChecked() ? 1 : 0);
    });
    // Read after the boxes are filled, so it is the name as shown. SaveRec renames slip lines only
    // when the saved name differs from it.
    loadedName_ = htField[pfName]->Text();
    core::CloseRS(rs);
}

void FrmProd_save::OnHidePriceClick() {
    const bool ticked = chkHidePrice->isChecked();
    // The setting is written only for a user's click, not for Window_Load's preset.
    if (isVisible()) SaveHideBuyPriceSetting(ticked);
    // Only the piece purchase-price box is masked with '*'.
    htField[pfBuyEa]->setPasswordChar(ticked ? QStringLiteral("*") : QString());
}

void FrmProd_save::OnKeepDataClick() {
    if (isVisible())
        platform::SaveSetting(App(), kConfigForm, kKeepDataKey,
                              chkKeepData->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void FrmProd_save::OnPriceKeyPress(int index, int& keyAscii) {
    // Acts only on Enter in a price box whose text changed, so stepping through unchanged boxes
    // fills nothing.
    if (keyAscii != platform::vbKeyReturn || !htField[index]->bChanged()) return;
    ProdFields f = CurrentFields();
    // PriceFillOnEnter changes f and returns the indices it changed, and only those boxes are
    // rewritten.
    for (int i : PriceFillOnEnter(index, f)) htField[i]->setText(f[i]);
}

ProdFields FrmProd_save::CurrentFields() const {
    ProdFields f;
    for (const auto& row : kProdFields) f[row.index] = htField[row.index]->Text();
    return f;
}

bool FrmProd_save::SaveCurrent() {
    // CheckRequired returning true means the name is missing, and the save stops there.
    if (shell::CheckRequired(htField[pfName], U("상품명"), false)) return false;
    // A supplier name typed without Enter has no code, and saving would silently drop the
    // supplier, so the save is refused instead.
    if (fbCust->CODE().isEmpty() && !fbCust->Text().isEmpty()) {
        core::MyMsg(U("주매입처 입력후 엔터를 치지 않아 코드를 알수 없습니다.") +
                    QStringLiteral("\r\n") + U("주매입처에서 엔터를 치세요."));
        fbCust->setFocus();
        return false;
    }
    if (!FitColumns(kProdFields)) return false;
    // The next code is taken before the code is checked as required, so an auto-coded product has
    // its code by then.
    if (!TakeNextCode("products", kCodeWidth)) return false;
    if (shell::CheckRequired(htField[pfCode], U("코드"), false)) return false;
    ProdFields f = CurrentFields();
    // Derived box prices are written into the boxes first, so SaveRec, CurrentFields and the pick
    // record all see them.
    for (int i : DeriveBoxPricesForSave(f)) htField[i]->setText(f[i]);
    if (!SaveRec()) return false;
    FinishSave(ProdPickRecFromFields(CurrentFields()));
    return true;
}

bool FrmProd_save::SaveRec() {
    const ProdFields f = CurrentFields();
    const QString code = f[pfCode];
    // In an edit, every duplicate check skips the product's own row. A new product checks all
    // rows.
    const QString exclusion = mode_ == rmEdit ? "code <> '" + core::SQLEsc(code) + "'" : QString();
    const QString barcodeLabel = U("바코드");
    const int hidden = storedHidden_.Value(chkHidden->isChecked() ? 1 : 0);
    // The statement is built before the checks, and CheckThenWrite runs it only if the lambda
    // returns true.
    const QString sql = ProdSaveSql(mode_ == rmNew, f, fbCust->CODE(), hidden,
                                    platform::Now().date().toString(QStringLiteral("yyyy-MM-dd")));
    if (!CheckThenWrite(
            [&] {
                if (core::ChkDupValue("products", "name", f[pfName], exclusion, true, U("상품명"),
                                      f[pfName]))
                    return false;
                // Each non-empty barcode is checked against both barcode columns, so a box barcode
                // may not equal any product's box or piece barcode.
                for (int i : {pfBarcodeBx, pfBarcodeEa}) {
                    if (f[i].isEmpty()) continue;
                    if (core::ChkDupValue("products", "barcode_bx1", f[i], exclusion, true,
                                          barcodeLabel))
                        return false;
                    if (core::ChkDupValue("products", "barcode_ea1", f[i], exclusion, true,
                                          barcodeLabel))
                        return false;
                }
                // Only a new product's code is checked, because an edit's code is locked.
                if (mode_ == rmNew &&
                    core::ChkDupValue("products", "code", code, QString(), false)) {
                    SayCodeTaken(code);
                    return false;
                }
                return true;
            },
            sql))
        return false;
    // A renamed product's name is also written into the buy_d and sale_d lines that carry its
    // code.
    if (mode_ == rmEdit && f[pfName] != loadedName_) {
        // Their failures have been shown; the product keeps its new name.
        core::ExecSQL(ProdRenameSql(QStringLiteral("buy_d"), f[pfName], code));
        core::ExecSQL(ProdRenameSql(QStringLiteral("sale_d"), f[pfName], code));
        // Updated so a second save in the same edit does not rename again.
        loadedName_ = f[pfName];
    }
    return true;
}

}  // namespace masterdata
