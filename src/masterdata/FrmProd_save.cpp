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
#include "masterdata/PickRec.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "platform/VbControl.h"
#include "shell/FormStyle.h"
#include "shell/muFormCtrl.h"

namespace masterdata {

namespace {

using platform::TwipsToPx;

const QString kConfig = QStringLiteral("Config");
const QString kConfigForm = QStringLiteral("Config_Form");
const QString kAutoCodeKey = QStringLiteral("NewProd_AutoCode0");
const QString kKeepDataKey = QString::fromUtf16(u"상품등록_입력내용유지");
const QString kHidePriceKey = QStringLiteral("HideBuyPrice");
constexpr int kCodeWidth = 6;

constexpr long kRed = 0x0000FFL;
constexpr long kBlue = 0xFF0000L;

QString App() { return core::gSession().gAppName; }
QString U(const char16_t* s) { return QString::fromUtf16(s); }

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

bool IsPriceBox(int i) {
    return i == pfBuyBx || i == pfBuyEa || i == pfSaleBx1 || i == pfSaleEa1 || i == pfSaleBx2 ||
           i == pfSaleEa2;
}

}  // namespace

QString HideBuyPriceSetting() {
    return platform::GetSetting(App(), kConfig, kHidePriceKey, QStringLiteral("0"));
}

void SaveHideBuyPriceSetting(bool hidden) {
    platform::SaveSetting(App(), kConfig, kHidePriceKey,
                          hidden ? QStringLiteral("1") : QStringLiteral("0"));
}

FrmProd_save::FrmProd_save()
    : RecordDialog(QStringLiteral("FrmProd_save"), shell::DialogFrame(U(u"품목"), 10710, 5280),
                   true) {
    QFont font(QStringLiteral("굴림"));
    font.setPointSize(12);
    setFont(font);

    pnlTop1 = new platform::SSPanel(this, QStringLiteral("pnlTop1"));
    Place(pnlTop1, 0, 0, 10710, 480);
    chkHidePrice = new QCheckBox(U(u"매입가 숨김(&B)"), pnlTop1);
    chkHidePrice->setObjectName(QStringLiteral("chkHidePrice"));
    Place(chkHidePrice, 5400, 90, 2300, 300);
    chkKeepData = new QCheckBox(U(u"저장후 입력내용 유지(&K)"), pnlTop1);
    chkKeepData->setObjectName(QStringLiteral("chkKeepData"));
    Place(chkKeepData, 7800, 90, 2800, 300);

    constexpr int kTop = 600, kStep = 450, kH = 360, kLabelW = 1290;
    constexpr int kL1 = 120, kB1 = 1440, kW1 = 3600;
    constexpr int kL2 = 5280, kB2 = 6600, kW2 = 3900;
    auto label = [&](int idx, const char16_t* caption, int left, int row) {
        auto* p = new platform::SSPanel(this);
        platform::SetCtrlIndex(p, QStringLiteral("pnlLabel"), idx);
        p->SetCaption(U(caption));
        p->SetBackColor(shell::kPanelMarkerColor);
        p->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        Place(p, left, kTop + row * kStep, kLabelW, kH);
    };
    auto box = [&](int idx, int left, int top, int width) {
        auto* t = new controls::HCText(this);
        platform::SetCtrlIndex(t, QStringLiteral("htField"), idx);
        Place(t, left, top, width, kH);
        htField[idx] = t;
        return t;
    };
    auto rowTop = [&](int row) { return kTop + row * kStep; };

    label(0, u"*코    드", kL1, 0);
    box(pfCode, kB1, rowTop(0), 1800);
    chkAutoCode0 = new QCheckBox(U(u"자동"), this);
    platform::SetCtrlIndex(chkAutoCode0, QStringLiteral("chkAutoCode"), 0);
    Place(chkAutoCode0, kB1 + 1900, rowTop(0), 1000, kH);
    label(3, u" 박스 바코드", kL1, 1);
    box(pfBarcodeBx, kB1, rowTop(1), kW1);
    label(1, u" 낱개 바코드", kL1, 2);
    box(pfBarcodeEa, kB1, rowTop(2), kW1);
    label(2, u"*상 품 명", kL1, 3);
    box(pfName, kB1, rowTop(3), kW1);
    label(7, u" 검 색 1", kL1, 4);
    box(pfKeyword1, kB1, rowTop(4), kW1);
    label(8, u" 검 색 2", kL1, 5);
    box(pfKeyword2, kB1, rowTop(5), kW1);
    label(10, u" 입    수", kL1, 6);
    box(pfPackQnt, kB1, rowTop(6), 1500);
    label(9, u" 비    고", kL1, 7);
    box(pfBigo, kB1, rowTop(7), kW1);

    label(14, u" 매 입 처", kL2, 0);
    fbCust = new controls::ucFindBox(this);
    fbCust->setObjectName(QStringLiteral("fbCust"));
    Place(fbCust, kB2, rowTop(0), kW2, kH);
    chkHidden = new QCheckBox(U(u"관리안함(숨김)"), this);
    chkHidden->setObjectName(QStringLiteral("chkHidden"));
    chkHidden->setStyleSheet(QStringLiteral("QCheckBox { color: red; font-weight: bold; }"));
    Place(chkHidden, kB2, rowTop(1), 2400, kH);

    // The price block: a row per kind, a column for the box and the piece price.
    auto plain = [&](const char16_t* text, int left, int top, int width, const char* color) {
        auto* l = new QLabel(U(text), this);
        if (color) l->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(color));
        Place(l, left, top, width, kH);
    };
    constexpr int kPriceW = 1900;
    const int colBox = kB2, colPiece = kB2 + kPriceW + 100;
    plain(u"박스 단가", colBox, rowTop(2), kPriceW, nullptr);
    plain(u"낱개 단가", colPiece, rowTop(2), kPriceW, nullptr);
    plain(u"매입가:", kL2, rowTop(3), kLabelW, "red");
    box(pfBuyBx, colBox, rowTop(3), kPriceW);
    box(pfBuyEa, colPiece, rowTop(3), kPriceW);
    plain(u"도매가:", kL2, rowTop(4), kLabelW, "blue");
    box(pfSaleBx1, colBox, rowTop(4), kPriceW);
    box(pfSaleEa1, colPiece, rowTop(4), kPriceW);
    plain(u"소매가:", kL2, rowTop(5), kLabelW, nullptr);
    box(pfSaleBx2, colBox, rowTop(5), kPriceW);
    box(pfSaleEa2, colPiece, rowTop(5), kPriceW);

    const int bottom = rowTop(8) + 150;
    chkContinueAdd = new QCheckBox(U(u"계속 등록하기(&N)"), this);
    chkContinueAdd->setObjectName(QStringLiteral("chkContinueAdd"));
    chkContinueAdd->setVisible(false);
    Place(chkContinueAdd, kL1, bottom, 2400, kH);
    btnSave = new platform::ChameleonButton(this, QStringLiteral("btnSave"));
    btnSave->SetCaption(U(u"저장 F2"));
    Place(btnSave, kB2 + kW2 - 2800, bottom - 60, 1380, 480);
    btnClose = new platform::ChameleonButton(this, QStringLiteral("btnClose"));
    btnClose->SetCaption(U(u"닫기 &C"));
    Place(btnClose, kB2 + kW2 - 1380, bottom - 60, 1380, 480);
    // Leaving a box for the close button runs no leave check.
    platform::SetCausesValidation(btnClose, false);

    // Design input settings.
    htField[pfCode]->setConvertCase(1);
    htField[pfCode]->setIMEMode(8);
    htField[pfCode]->setBackColor(0x80FFFFL);
    for (int i : {pfBarcodeBx, pfBarcodeEa}) htField[i]->setIMEMode(8);
    for (int i : {pfName, pfKeyword1, pfKeyword2, pfBigo}) htField[i]->setIMEMode(10);
    for (int i : {pfPackQnt, pfBuyBx, pfBuyEa, pfSaleBx1, pfSaleEa1, pfSaleBx2, pfSaleEa2}) {
        htField[i]->ReadProperties(
            {{QStringLiteral("AcceptType"), 1}, {QStringLiteral("ShowSeparate"), true}});
    }
    for (int i : {pfBuyBx, pfBuyEa}) htField[i]->setForeColor(kRed);
    for (int i : {pfSaleBx1, pfSaleEa1}) htField[i]->setForeColor(kBlue);
    fbCust->setFilterVal(QStringLiteral("0"));
    fbCust->setbAddNew(true);
    fbCust->setIMEMode(10);
    chkAutoCode0->setChecked(true);

    QWidget* order[] = {htField[pfCode],
                        htField[pfBarcodeBx],
                        htField[pfBarcodeEa],
                        htField[pfName],
                        htField[pfKeyword1],
                        htField[pfKeyword2],
                        htField[pfPackQnt],
                        htField[pfBigo],
                        fbCust,
                        htField[pfBuyBx],
                        htField[pfBuyEa],
                        htField[pfSaleBx1],
                        htField[pfSaleEa1],
                        htField[pfSaleBx2],
                        htField[pfSaleEa2],
                        chkHidden,
                        btnSave,
                        btnClose};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(chkAutoCode0, &QCheckBox::toggled, this, &FrmProd_save::OnAutoCodeClick);
    connect(chkHidePrice, &QCheckBox::toggled, this, &FrmProd_save::OnHidePriceClick);
    connect(chkKeepData, &QCheckBox::toggled, this, &FrmProd_save::OnKeepDataClick);
    connect(htField[pfCode], &controls::HCText::Validate, this, &FrmProd_save::OnCodeValidate);
    connect(htField[pfCode], &controls::HCText::KeyPress, this, &FrmProd_save::OnCodeKeyPress);
    for (int i = 0; i < kFieldCount; ++i)
        if (IsPriceBox(i))
            connect(htField[i], &controls::HCText::KeyPress, this,
                    [this, i](int& keyAscii) { OnPriceKeyPress(i, keyAscii); });
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveCurrent(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void FrmProd_save::Window_Load() {
    ResetContract();
    fbCust->setText(QString());
    fbCust->setFilterVal(QStringLiteral("0"));
    // Not visible yet: the click handling runs, nothing is stored.
    chkAutoCode0->setChecked(
        platform::GetSetting(App(), kConfig, kAutoCodeKey, QStringLiteral("1")) != u"0");
    if (chkAutoCode0->isChecked()) OnAutoCodeClick();  // the design state: lock the box
    chkKeepData->setChecked(
        platform::GetSetting(App(), kConfigForm, kKeepDataKey, QStringLiteral("0")) == u"1");
    chkHidePrice->setChecked(HideBuyPriceSetting() == u"1");
    htField[pfCode]->setMaxLength(kCodeWidth);
    // The other boxes take what their column holds, so no paste makes the
    // statement fail.
    const std::pair<int, long> lengths[] = {{pfBarcodeBx, 30}, {pfBarcodeEa, 30}, {pfName, 100},
                                            {pfKeyword1, 100}, {pfKeyword2, 100}, {pfBigo, 255}};
    for (auto [i, n] : lengths) htField[i]->setMaxLength(n);
    ClearRec();
}

void FrmProd_save::SetFormMode(int Mode, const QString& classcode, platform::Form* Frm,
                               const QString& param) {
    SetContract(Mode == rmCopy ? rmNew : Mode, Frm);
    if (Mode == rmNew) {
        SetCaption(U(u"품목 - 『신규입력』"));
        if (!param.isEmpty()) htField[pfName]->setText(param);
        if (!classcode.trimmed().isEmpty()) fbCust->FindName(classcode);
    } else if (Mode == rmEdit) {
        SetCaption(U(u"품목 - 『수정』"));
        htField[pfCode]->setLocked(true);
        SetCodeTabStop(false);
        chkAutoCode0->setEnabled(false);
        DispRec(param);
    } else if (Mode == rmCopy) {
        SetCaption(U(u"품목 - 『복사』"));
        DispRec(param);
        htField[pfCode]->setText(QString());
    }
}

void FrmProd_save::ClearRec() {
    if (isVisible() && chkKeepData->isChecked()) {
        for (int i : {pfCode, pfBarcodeEa, pfBarcodeBx}) htField[i]->setText(QString());
    } else {
        for (controls::HCText* t : htField) t->setText(QString());
    }
    chkHidden->setChecked(false);
    if (isVisible()) {
        if (htField[pfCode]->Locked())
            htField[pfBarcodeBx]->setFocus();
        else
            htField[pfCode]->setFocus();
    }
    loadedName_.clear();
    fbCust->setText(QString());
}

void FrmProd_save::DispRec(const QString& code) {
    core::RecordsetPtr rs;
    if (core::OpenRS(rs, ProdLoadSql(code)) <= 0) {
        core::CloseRS(rs);
        return;
    }
    const std::pair<int, const char*> columns[] = {
        {pfCode, "code"},          {pfBarcodeBx, "barcode_bx1"}, {pfBarcodeEa, "barcode_ea1"},
        {pfName, "name"},          {pfKeyword1, "keyword1"},     {pfKeyword2, "keyword2"},
        {pfBuyEa, "buyprice_ea1"}, {pfSaleEa1, "saleprice_ea1"}, {pfSaleEa2, "saleprice_ea2"},
        {pfBuyBx, "buyprice_bx1"}, {pfSaleBx1, "saleprice_bx1"}, {pfSaleBx2, "saleprice_bx2"},
        {pfBigo, "bigo"},          {pfPackQnt, "packqnt"}};
    for (auto [i, column] : columns) {
        try {
            htField[i]->setText(rs->Value(QString::fromLatin1(column)));
        } catch (const core::AppError& e) {
            core::ShowErrorBox(e, QStringLiteral("DispRec"), QStringLiteral("FrmProd_save"),
                               QStringLiteral("Form"));
        }
    }
    try {
        const QString ccode = rs->Value(QStringLiteral("ccode"));
        if (!ccode.isEmpty())
            fbCust->FindName(ccode);
        else
            fbCust->setText(QString());
    } catch (const core::AppError& e) {
        core::ShowErrorBox(e, QStringLiteral("DispRec"), QStringLiteral("FrmProd_save"),
                           QStringLiteral("Form"));
    }
    try {
        chkHidden->setChecked(core::Val(rs->Value(QStringLiteral("hidden"))) == 1);
    } catch (const core::AppError& e) {
        core::ShowErrorBox(e, QStringLiteral("DispRec"), QStringLiteral("FrmProd_save"),
                           QStringLiteral("Form"));
    }
    loadedName_ = htField[pfName]->Text();
    core::CloseRS(rs);
}

void FrmProd_save::SetCodeTabStop(bool on) {
    htField[pfCode]->txtBox()->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void FrmProd_save::OnAutoCodeClick() {
    const bool ticked = chkAutoCode0->isChecked();
    if (isVisible())
        platform::SaveSetting(App(), kConfig, kAutoCodeKey,
                              ticked ? QStringLiteral("1") : QStringLiteral("0"));
    if (!chkAutoCode0->isEnabled()) return;
    htField[pfCode]->setLocked(ticked);
    SetCodeTabStop(!ticked);
    if (!ticked && isVisible()) htField[pfCode]->setFocus();
}

void FrmProd_save::OnHidePriceClick() {
    const bool ticked = chkHidePrice->isChecked();
    if (isVisible()) SaveHideBuyPriceSetting(ticked);
    htField[pfBuyEa]->setPasswordChar(ticked ? QStringLiteral("*") : QString());
}

void FrmProd_save::OnKeepDataClick() {
    if (isVisible())
        platform::SaveSetting(App(), kConfigForm, kKeepDataKey,
                              chkKeepData->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void FrmProd_save::OnCodeKeyPress(int& keyAscii) {
    if (!htField[pfCode]->Locked() || keyAscii == 0) return;
    if (mode_ == rmEdit)
        core::MyMsg(U(u"코드는 수정할 수 없습니다."));
    else
        core::MyMsg(U(u"자동에 체크된 경우 코드는 입력할 수 없습니다."));
}

void FrmProd_save::OnCodeValidate(bool& cancel) {
    if (mode_ != rmNew || chkAutoCode0->isChecked()) return;
    const QString code = htField[pfCode]->Text();
    if (code.isEmpty()) return;
    try {
        if (code.size() < kCodeWidth) {
            const QString q = U(u"코드는 ") + QString::number(kCodeWidth) +
                              U(u"자리를 사용하길 권장합니다. 나머지를 자동으로 채울까요?");
            if (core::MyYesNo(q, QString(), false) == platform::vbYes)
                htField[pfCode]->setText(
                    core::GetNextCode("products", "code", kCodeWidth, code, ""));
        } else if (core::ChkDupValue("products", "code", code, QString(), false)) {
            core::MyMsg(U(u"『") + code + U(u"』는 이미 존재하는 코드입니다."));
            cancel = true;
        }
    } catch (const core::AppError&) {
        cancel = true;  // the failed statement has been shown
    }
}

void FrmProd_save::OnPriceKeyPress(int index, int& keyAscii) {
    if (keyAscii != 13 || !htField[index]->bChanged()) return;
    ProdFields f = CurrentFields();
    for (int i : PriceFillOnEnter(index, f)) htField[i]->setText(f[i]);
}

ProdFields FrmProd_save::CurrentFields() const {
    ProdFields f;
    for (int i = 0; i < kFieldCount; ++i) f[i] = htField[i]->Text();
    return f;
}

bool FrmProd_save::SaveCurrent() {
    if (shell::CheckRequired(htField[pfName], U(u"상품명"), false)) return false;
    if (fbCust->CODE().isEmpty() && !fbCust->Text().isEmpty()) {
        core::MyMsg(U(u"주매입처 입력후 엔터를 치지 않아 코드를 알수 없습니다.") +
                    QStringLiteral("\r\n") + U(u"주매입처에서 엔터를 치세요."));
        fbCust->setFocus();
        return false;
    }
    try {
        if (mode_ == rmNew && chkAutoCode0->isChecked())
            htField[pfCode]->setText(
                core::GetNextCode("products", "code", kCodeWidth, htField[pfCode]->Text(), ""));
    } catch (const core::AppError&) {
        return false;  // the failed statement has been shown
    }
    if (shell::CheckRequired(htField[pfCode], U(u"코드"), false)) return false;
    ProdFields f = CurrentFields();
    for (int i : DeriveBoxPricesForSave(f)) htField[i]->setText(f[i]);
    if (!SaveRec()) return false;
    FinishSave(ProdPickRecFromFields(CurrentFields()));
    return true;
}

bool FrmProd_save::SaveRec() {
    const ProdFields f = CurrentFields();
    const QString code = f[pfCode];
    const QString exclusion = mode_ == rmEdit ? "code <> '" + core::SQLEsc(code) + "'" : QString();
    const QString barcodeLabel = U(u"바코드");
    try {
        if (core::ChkDupValue("products", "name", f[pfName], exclusion, true, U(u"상품명"),
                              f[pfName]))
            return false;
        for (int i : {pfBarcodeBx, pfBarcodeEa}) {
            if (f[i].isEmpty()) continue;
            if (core::ChkDupValue("products", "barcode_bx1", f[i], exclusion, true, barcodeLabel))
                return false;
            if (core::ChkDupValue("products", "barcode_ea1", f[i], exclusion, true, barcodeLabel))
                return false;
        }
        if (mode_ == rmNew && core::ChkDupValue("products", "code", code, QString(), false)) {
            core::MyMsg(U(u"『") + code + U(u"』는 이미 존재하는 코드입니다."));
            return false;
        }
    } catch (const core::AppError&) {
        return false;  // a check query failed and has been shown: nothing written
    }
    const QString sql = ProdSaveSql(mode_ == rmNew, f, fbCust->CODE(), chkHidden->isChecked(),
                                    platform::Now().date().toString(QStringLiteral("yyyy-MM-dd")));
    if (core::ExecSQL(sql, false) > 0) {
        if (mode_ == rmEdit && f[pfName] != loadedName_) {
            // Their failures have been shown; the product keeps its new name.
            core::ExecSQL(ProdRenameSql(QStringLiteral("buy_d"), f[pfName], code));
            core::ExecSQL(ProdRenameSql(QStringLiteral("sale_d"), f[pfName], code));
            loadedName_ = f[pfName];
        }
        return true;
    }
    core::MyMsg(U(u"수정된 내용이 없거나, 자료저장을 실패하였습니다."));
    return false;
}

void FrmProd_save::CallOpener(platform::Form* opener, int& eUpdateMode) {
    if (auto* target = dynamic_cast<ProdSyncTarget*>(opener))
        target->SyncUpdateProd(this, eUpdateMode);
}

}  // namespace masterdata
