/*
 * Runs the customer record dialog that adds or edits one row of the customer table. SetFormMode
 * picks new or edit mode after Window_Load has cleared the boxes. Edit mode loads the row through
 * DispRec, which also remembers the stored kind, hidden flag and price type in three stored
 * choices. SaveCurrent fills a missing alias, fits and numbers the record, then SaveRec checks for
 * duplicates and writes an INSERT or UPDATE built from CurrentValues. The saved record then goes
 * back to the opening list through the SyncUpdateCust callback.
 */
#include "masterdata/FrmCust_save.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>

#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/modMainFunc.h"
#include "core/modMainSQL.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "core/muVerifyRule.h"
#include "masterdata/PickRec.h"
#include "masterdata/RegNoRule.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/SettingsStore.h"
#include "platform/VbControl.h"
#include "shell/Controls.h"
#include "shell/muFormCtrl.h"

using core::U;

namespace masterdata {

namespace {

// Settings section and keys read under the session's application name.
const QString kConfig = QStringLiteral("Config");
const QString kAutoCodeKey = QStringLiteral("NewCust_AutoCode");
const QString kIdCheckKey = U("주민번호체크");
// Both the code box's width and the digit width given to TakeNextCode and SetupCodeCheck; they
// must agree so that generated codes fit the box.
constexpr int kCodeWidth = 6;

// The session's application name, used as the settings application key.
QString App() { return core::gSession().gAppName; }

// The customer's own boxes beside the company block.
constexpr FieldOf<FrmCust_save::Values> kCustFields[] = {
    {cfCode, {"code", kCodeWidth}, "코드", kCodeWidth, kCodeInput, &FrmCust_save::Values::code},
    // No limit of its own: the column's is checked at the save.
    {cfCompAlias, {"compalias", 100}, "약칭", 0, kHangulInput, &FrmCust_save::Values::compalias}};

}  // namespace

FrmCust_save::FrmCust_save()
    : RecordDialog(QStringLiteral("FrmCust_save"),
                   shell::DialogFrame(U("거래처 추가, 수정"), 9945, 6210), true) {
    // Must precede every AddField, which places its boxes in htField.
    UseFields(htField);
    shell::Controls form(this);
    pnlMain = form.Add<platform::SSPanel>("pnlMain", "", {0, 0, 9945, 6210});

    // Two columns of caption and box, a row every 450 twips.
    shell::Controls ui(pnlMain);
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(3)", U("*거래구분"), {120, 150, 1290, 360}));
    cmbField = ui.Add<controls::HCCombo>("cmbField", "", {1440, 150, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(0)", U("*코    드"), {4980, 150, 1290, 360}));
    AddField(ui, kCustFields, cfCode, {6300, 150, 1800, 360});
    chkAutoCode = ui.Add<QCheckBox>("chkAutoCode", U("자동(&A)"), {8200, 150, 1300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(1)", U("*상 호 명"), {120, 600, 1290, 360}));
    AddField(ui, kCompanyFields, cfCompName, {1440, 600, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(8)", U(" 사업자번호"), {4980, 600, 1290, 360}));
    AddField(ui, kCompanyFields, cfCompSn, {6300, 600, 3480, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(20)", U("*약    칭"), {120, 1050, 1290, 360}));
    AddField(ui, kCustFields, cfCompAlias, {1440, 1050, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(5)", U(" 전화번호1"), {4980, 1050, 1290, 360}));
    AddField(ui, kCompanyFields, cfTelNo1, {6300, 1050, 3480, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(4)", U(" 성    명"), {120, 1500, 1290, 360}));
    AddField(ui, kCompanyFields, cfCeoName, {1440, 1500, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(2)", U(" 전화번호2"), {4980, 1500, 1290, 360}));
    AddField(ui, kCompanyFields, cfTelNo2, {6300, 1500, 3480, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(9)", U(" 업    태"), {120, 1950, 1290, 360}));
    AddField(ui, kCompanyFields, cfStatus, {1440, 1950, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(6)", U(" 팩스번호"), {4980, 1950, 1290, 360}));
    AddField(ui, kCompanyFields, cfFax, {6300, 1950, 3480, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(11)", U(" 종    목"), {120, 2400, 1290, 360}));
    AddField(ui, kCompanyFields, cfItem, {1440, 2400, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(7)", U(" 휴대폰"), {4980, 2400, 1290, 360}));
    AddField(ui, kCompanyFields, cfHpNo, {6300, 2400, 3480, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(12)", U(" 우편번호"), {120, 2850, 1290, 360}));
    AddField(ui, kCompanyFields, cfZipcode, {1440, 2850, 1500, 360});
    btnZipcode = ui.Add<platform::ChameleonButton>("btnZipcode", "...", {3000, 2850, 420, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(10)", U(" 단가구분"), {4980, 2850, 1290, 360}));
    cmbPriceType = ui.Add<QComboBox>("cmbPriceType", "", {6300, 2850, 3480, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(13)", U(" 주    소"), {120, 3300, 1290, 360}));
    AddField(ui, kCompanyFields, cfAddr1, {1440, 3300, 8340, 360});
    AddField(ui, kCompanyFields, cfAddr2, {1440, 3750, 8340, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(14)", U(" 메    모"), {120, 4200, 1290, 360}));
    AddField(ui, kCompanyFields, cfBigo, {1440, 4200, 8340, 360});
    chkContinueAdd =
        ui.Add<QCheckBox>("chkContinueAdd", U("계속 등록하기(&N)"), {120, 4770, 2200, 360});
    chkHidden =
        HiddenBox(ui.Add<QCheckBox>("chkHidden", U("관리안함(숨김)"), {2520, 4770, 2200, 360}));
    btnSave = ui.Add<platform::ChameleonButton>("btnSave", U("저장 F2"), {6980, 4710, 1380, 480});
    btnClose = ui.Add<platform::ChameleonButton>("btnClose", U("닫기 &C"), {8400, 4710, 1380, 480});

    // The kind box is always disabled (see Window_Load); this colour marks it as required.
    cmbField->setBackColor(0x0080FFFFL);
    cmbPriceType->addItems({U("도매가"), U("소매가")});
    // Index -1 leaves the price type unchosen until DispRec loads one.
    cmbPriceType->setCurrentIndex(-1);
    // The code box starts locked, so FocusFirstBox goes to the company name unless something
    // unlocks it.
    htField[cfCode]->setLocked(true);

    // Focus order: the fields top to bottom, left column first.
    FinishControls({cmbField,
                    htField[cfCode],
                    htField[cfCompName],
                    htField[cfCompAlias],
                    htField[cfCeoName],
                    htField[cfStatus],
                    htField[cfItem],
                    htField[cfZipcode],
                    htField[cfCompSn],
                    htField[cfTelNo1],
                    htField[cfTelNo2],
                    htField[cfFax],
                    htField[cfHpNo],
                    cmbPriceType,
                    htField[cfAddr1],
                    htField[cfAddr2],
                    htField[cfBigo],
                    chkHidden,
                    btnSave,
                    btnClose});
    // Makes the dialog report each save to the CustSyncTarget it was opened for, such as the
    // customer list's SyncUpdateCust.
    CallsBack(&CustSyncTarget::SyncUpdateCust);

    SetupAutoCode(chkAutoCode, htField[cfCode], kAutoCodeKey);
    connect(htField[cfCompName], &controls::HCText::Validate, this,
            &FrmCust_save::OnCompNameValidate);
    // Code uniqueness is checked against the customer table at the same 6-character width.
    SetupCodeCheck({.table = "customer", .width = kCodeWidth});
    connect(htField[cfCompSn], &controls::HCText::LostFocus, this,
            &FrmCust_save::OnCompSnLostFocus);
    WireCompanyAddress(btnZipcode);
}

void FrmCust_save::Window_Load() {
    ResetContract();
    LoadAutoCode();
    cmbField->Clear();
    // The kind box is refilled on every load and then locked; only SetFormMode and DispRec change
    // its selection.
    for (const QString& item : core::CustPartItems(false)) cmbField->AddItem(item);
    cmbField->setListIndex(0);
    cmbField->setEnabled(false);
    SetMaxLengths(kCustFields);
    SetMaxLengths(kCompanyFields);
    // Runs after the limits are set, so the cleared boxes already carry them.
    ClearRec();
}

// custtype is used only in new mode; in edit mode param is the code to load, and in new mode it is
// a company name to prefill.
void FrmCust_save::SetFormMode(int Mode, int custtype, platform::Form* Frm, const QString& param) {
    SetContract(Mode, Frm);
    if (Mode == rmNew) {
        SetCaption(U("거래처 - 『신규입력』"));
        if (!param.isEmpty()) {
            htField[cfCompName]->EnterText(param);
            // The alias is derived from the prefilled name, as OnCompNameValidate would do after
            // typing.
            htField[cfCompAlias]->EnterText(core::GetCompAlias(htField[cfCompName]->Text()));
        }
        // A kind the box has no item for leaves the box as it is.
        if (custtype >= 0 && custtype < cmbField->ListCount()) cmbField->setListIndex(custtype);
    } else if (Mode == rmEdit) {
        SetCaption(U("거래처 - 『수정』"));
        // Locks the code before DispRec fills it, so the key of the row to update cannot be
        // changed.
        LockCodeForEdit();
        DispRec(param);
    }
}

void FrmCust_save::ClearRec() {
    ClearFields();
    chkHidden->setChecked(false);
    // Drops the values DispRec recorded for these three choices, so a cleared form does not pass
    // the last loaded record's kind, hidden flag or price type into CurrentValues.
    for (StoredChoice* c : {&storedPart_, &storedHidden_, &storedPriceType_}) c->Forget();
    if (isVisible()) FocusFirstBox();
}

void FrmCust_save::FocusFirstBox() {
    // A locked code box cannot take input, so focus starts at the company name.
    if (htField[cfCode]->Locked())
        htField[cfCompName]->setFocus();
    else
        htField[cfCode]->setFocus();
}

void FrmCust_save::DispRec(const QString& code) {
    core::RecordsetPtr rs;
    core::GuardStep(core::InForm(QStringLiteral("DispRec"), Name()), [&] {
        // With no matching row, the boxes stay as ClearRec left them.
        if (core::OpenRS(rs, "SELECT * FROM customer WHERE code = " + core::SQLQuote(code)) <= 0)
            return;
        // A kind or price type the boxes have no item for shows none.
        const int part = static_cast<int>(core::Val(rs->Value("part")));
        // Example: a stored part of 5 with two items shows no selection, and Loaded records 5
        // against index -1.
        cmbField->setListIndex(part >= 0 && part < cmbField->ListCount() ? part : -1);
        storedPart_.Loaded(part, cmbField->ListIndex());
        ShowColumns(*rs, kCustFields);
        ShowColumns(*rs, kCompanyFields);
        const int hidden = static_cast<int>(core::Val(rs->Value("hidden")));
        // Only a stored 1 ticks the box; other nonzero values show unticked but are kept through
        // storedHidden_.
        chkHidden->setChecked(hidden == 1);
        storedHidden_.Loaded(hidden, chkHidden->isChecked() ? 1 : 0);
        const int price = static_cast<int>(core::Val(rs->Value("pricetype")));
        cmbPriceType->setCurrentIndex(price >= 0 && price < cmbPriceType->count() ? price : -1);
        storedPriceType_.Loaded(price, cmbPriceType->currentIndex());
    });
    core::CloseRS(rs);
}

void FrmCust_save::OnCompNameValidate(bool& cancel) {
    Q_UNUSED(cancel);
    // The alias is regenerated only when the name really changed, and it then replaces any alias
    // typed by hand. cancel is never set, so this check never blocks leaving the box.
    if (htField[cfCompName]->bChanged())
        htField[cfCompAlias]->setText(core::GetCompAlias(htField[cfCompName]->Text()));
}

void FrmCust_save::OnCompSnLostFocus() {
    // The registration number check runs unless the setting holds a value other than 1; a missing
    // setting defaults to 1, which means on.
    if (core::Val(platform::GetSetting(App(), kConfig, kIdCheckKey, QStringLiteral("1"))) != 1)
        return;
    CheckRegNo(htField[cfCompSn]);
}

bool FrmCust_save::SaveCurrent() {
    // CheckRequired returns true when the box is empty, which stops the save.
    if (shell::CheckRequired(htField[cfCompName], U("상호명"), false)) return false;
    if (htField[cfCompAlias]->Text().trimmed().isEmpty()) {
        // When the derived alias is empty too, the full company name becomes the alias, so the
        // alias duplicate check in SaveRec always has a value.
        htField[cfCompAlias]->setText(core::GetCompAlias(htField[cfCompName]->Text()));
        if (htField[cfCompAlias]->Text().trimmed().isEmpty())
            htField[cfCompAlias]->setText(htField[cfCompName]->Text());
    }
    if (!FitColumns(kCustFields) || !FitColumns(kCompanyFields)) return false;
    // The code is checked as required only after TakeNextCode has run.
    if (!TakeNextCode("customer", kCodeWidth)) return false;
    if (shell::CheckRequired(htField[cfCode], U("코드"), false)) return false;
    if (!SaveRec()) return false;
    // The pick record built from code and name is what FinishSave hands on after a successful
    // write.
    FinishSave(MakePickRec(htField[cfCode]->Text(), htField[cfCompName]->Text()));
    return true;
}

FrmCust_save::Values FrmCust_save::CurrentValues() const {
    Values v;
    ReadFields(kCustFields, v);
    ReadFields(kCompanyFields, v);
    // Today's date is sent only by InsertSQL; UpdateSQL leaves regdate alone, so an edit keeps the
    // first registration date.
    v.regdate = platform::Now().date().toString(QStringLiteral("yyyy-MM-dd"));
    // Each stored choice is given the box's current state, and its Value decides what is saved.
    v.part = storedPart_.Value(cmbField->ListIndex());
    v.hidden = storedHidden_.Value(chkHidden->isChecked() ? 1 : 0);
    v.pricetype = storedPriceType_.Value(cmbPriceType->currentIndex());
    return v;
}

QString FrmCust_save::InsertSQL(const Values& v) {
    QString sql = QStringLiteral("INSERT INTO customer");
    sql += QStringLiteral(" (code, compname, compalias, ceoname, compsn");
    sql += QStringLiteral(", telno1, telno2, fax, hpno");
    sql += QStringLiteral(", zipcode, addr1, addr2, status, item, regdate");
    sql += QStringLiteral(", part, bigo, hidden, pricetype");
    sql += QStringLiteral(" ) VALUES (");
    sql += " " + core::SQLQuote(v.code);
    // These 14 quoted values follow code in the column list, through regdate; the numeric part,
    // hidden and pricetype go unquoted around the quoted bigo. There are 19 values for 19 columns,
    // and the two lists must stay in step.
    for (const QString* t :
         {&v.compname, &v.compalias, &v.ceoname, &v.compsn, &v.telno1, &v.telno2, &v.fax, &v.hpno,
          &v.zipcode, &v.addr1, &v.addr2, &v.status, &v.item, &v.regdate})
        sql += "," + core::SQLQuote(*t);
    sql += ", " + QString::number(v.part);
    sql += "," + core::SQLQuote(v.bigo);
    sql += ", " + QString::number(v.hidden);
    sql += ", " + QString::number(v.pricetype);
    sql += QStringLiteral(" )");
    return sql;
}

QString FrmCust_save::UpdateSQL(const Values& v) {
    // code is absent from the SET list because it is the row's key in the WHERE clause.
    const QStringList sets = {
        "compname = " + core::SQLQuote(v.compname),
        "compalias = " + core::SQLQuote(v.compalias),
        "ceoname = " + core::SQLQuote(v.ceoname),
        "compsn = " + core::SQLQuote(v.compsn),
        "telno1 = " + core::SQLQuote(v.telno1),
        "telno2 = " + core::SQLQuote(v.telno2),
        "fax = " + core::SQLQuote(v.fax),
        "hpno = " + core::SQLQuote(v.hpno),
        "zipcode = " + core::SQLQuote(v.zipcode),
        "addr1 = " + core::SQLQuote(v.addr1),
        "addr2 = " + core::SQLQuote(v.addr2),
        "status = " + core::SQLQuote(v.status),
        "item = " + core::SQLQuote(v.item),
        "part = " + QString::number(v.part),
        "bigo = " + core::SQLQuote(v.bigo),
        "hidden = " + QString::number(v.hidden),
        "pricetype = " + QString::number(v.pricetype),
    };
    return QStringLiteral("UPDATE customer") + QStringLiteral(" SET ") + sets.join(", ") +
           " WHERE code = " + core::SQLQuote(v.code);
}

// One number is matched against all three phone columns of every customer. exclusion, when given,
// is an extra condition that leaves the edited record out.
QString FrmCust_save::TelDupSQL(const QString& t, const QString& exclusion) {
    QString sql = QStringLiteral("SELECT COUNT(*)") + QStringLiteral(" FROM customer") +
                  " WHERE (telno1 = " + core::SQLQuote(t) + " OR telno2 = " + core::SQLQuote(t) +
                  " OR hpno = " + core::SQLQuote(t) + ")";
    if (!exclusion.isEmpty()) sql += " AND " + exclusion;
    return sql;
}

bool FrmCust_save::SaveRec() {
    const Values v = CurrentValues();
    // In edit mode, every duplicate query excludes the record itself by its code; a new record has
    // no exclusion.
    const QString exclusion = mode_ == rmEdit ? "code <> " + core::SQLQuote(v.code) : QString();
    const QString sql = mode_ == rmNew ? InsertSQL(v) : UpdateSQL(v);
    return CheckThenWrite(
        [&] {
            // A duplicate company name or alias stops the save. A repeated phone number only asks,
            // and the user may go on.
            if (core::ChkDupValue("customer", "compname", v.compname, exclusion, true, U("상호명")))
                return false;
            if (core::ChkDupValue("customer", "compalias", v.compalias, exclusion, true, U("약칭")))
                return false;
            // Only telno1 of the record is looked up, though it is matched against telno1, telno2
            // and hpno of the others.
            if (!v.telno1.isEmpty() &&
                core::Val(core::GetSQLValue(TelDupSQL(v.telno1, exclusion))) > 0) {
                const QString q = U("『") + v.telno1 + U("』는 이미 등록된 전화번호 입니다.") +
                                  QStringLiteral("\r\n\r\n") + U("그래도, 등록하시겠습니까?");
                if (core::MyYesNo(q, QString(), false) != platform::vbYes) return false;
            }
            // A taken code matters only for an insert; an update keeps its own code.
            if (mode_ == rmNew && core::ChkDupValue("customer", "code", v.code, QString(), false)) {
                SayCodeTaken(v.code);
                return false;
            }
            return true;
        },
        sql);
}

}  // namespace masterdata
