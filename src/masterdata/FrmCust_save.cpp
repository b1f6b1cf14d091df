#include "masterdata/FrmCust_save.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>

#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "controls/fuZipcode.h"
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

namespace masterdata {

namespace {

const QString kConfig = QStringLiteral("Config");
const QString kAutoCodeKey = QStringLiteral("NewCust_AutoCode");
const QString kIdCheckKey = QString::fromUtf16(u"주민번호체크");
constexpr int kCodeWidth = 6;
// customer.compalias holds 100 characters; the short-name box has no limit of its own.
constexpr int kAliasChars = 100;

QString App() { return core::gSession().gAppName; }
using core::U;

}  // namespace

FrmCust_save::FrmCust_save()
    : RecordDialog(QStringLiteral("FrmCust_save"),
                   shell::DialogFrame(QString::fromUtf16(u"거래처 추가, 수정"), 9945, 6210), true) {
    shell::Controls form(this);
    pnlMain = form.Add<platform::SSPanel>("pnlMain", "", {0, 0, 9945, 6210});

    // Two columns of caption and box, a row every 450 twips.
    shell::Controls ui(pnlMain);
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(3)", U(u"*거래구분"), {120, 150, 1290, 360}));
    cmbField = ui.Add<controls::HCCombo>("cmbField", "", {1440, 150, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(0)", U(u"*코    드"), {4980, 150, 1290, 360}));
    htField[0] = ui.Add<controls::HCText>("htField(0)", "", {6300, 150, 1800, 360});
    chkAutoCode = ui.Add<QCheckBox>("chkAutoCode", U(u"자동(&A)"), {8200, 150, 1300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(1)", U(u"*상 호 명"), {120, 600, 1290, 360}));
    htField[1] = ui.Add<controls::HCText>("htField(1)", "", {1440, 600, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(8)", U(u" 사업자번호"), {4980, 600, 1290, 360}));
    htField[6] = ui.Add<controls::HCText>("htField(6)", "", {6300, 600, 3480, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(20)", U(u"*약    칭"), {120, 1050, 1290, 360}));
    htField[16] = ui.Add<controls::HCText>("htField(16)", "", {1440, 1050, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(5)", U(u" 전화번호1"), {4980, 1050, 1290, 360}));
    htField[3] = ui.Add<controls::HCText>("htField(3)", "", {6300, 1050, 3480, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(4)", U(u" 성    명"), {120, 1500, 1290, 360}));
    htField[2] = ui.Add<controls::HCText>("htField(2)", "", {1440, 1500, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(2)", U(u" 전화번호2"), {4980, 1500, 1290, 360}));
    htField[9] = ui.Add<controls::HCText>("htField(9)", "", {6300, 1500, 3480, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(9)", U(u" 업    태"), {120, 1950, 1290, 360}));
    htField[7] = ui.Add<controls::HCText>("htField(7)", "", {1440, 1950, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(6)", U(u" 팩스번호"), {4980, 1950, 1290, 360}));
    htField[4] = ui.Add<controls::HCText>("htField(4)", "", {6300, 1950, 3480, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(11)", U(u" 종    목"), {120, 2400, 1290, 360}));
    htField[8] = ui.Add<controls::HCText>("htField(8)", "", {1440, 2400, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(7)", U(u" 휴대폰"), {4980, 2400, 1290, 360}));
    htField[5] = ui.Add<controls::HCText>("htField(5)", "", {6300, 2400, 3480, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(12)", U(u" 우편번호"), {120, 2850, 1290, 360}));
    htField[10] = ui.Add<controls::HCText>("htField(10)", "", {1440, 2850, 1500, 360});
    btnZipcode = ui.Add<platform::ChameleonButton>("btnZipcode", "...", {3000, 2850, 420, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(10)", U(u" 단가구분"), {4980, 2850, 1290, 360}));
    cmbPriceType = ui.Add<QComboBox>("cmbPriceType", "", {6300, 2850, 3480, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(13)", U(u" 주    소"), {120, 3300, 1290, 360}));
    htField[11] = ui.Add<controls::HCText>("htField(11)", "", {1440, 3300, 8340, 360});
    htField[12] = ui.Add<controls::HCText>("htField(12)", "", {1440, 3750, 8340, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(14)", U(u" 메    모"), {120, 4200, 1290, 360}));
    htField[13] = ui.Add<controls::HCText>("htField(13)", "", {1440, 4200, 8340, 360});
    chkContinueAdd =
        ui.Add<QCheckBox>("chkContinueAdd", U(u"계속 등록하기(&N)"), {120, 4770, 2200, 360});
    chkHidden =
        HiddenBox(ui.Add<QCheckBox>("chkHidden", U(u"관리안함(숨김)"), {2520, 4770, 2200, 360}));
    btnSave = ui.Add<platform::ChameleonButton>("btnSave", U(u"저장 F2"), {6980, 4710, 1380, 480});
    btnClose =
        ui.Add<platform::ChameleonButton>("btnClose", U(u"닫기 &C"), {8400, 4710, 1380, 480});

    cmbField->setBackColor(0x0080FFFFL);
    cmbPriceType->addItems({U(u"도매가"), U(u"소매가")});
    cmbPriceType->setCurrentIndex(-1);
    // Design input settings.
    htField[0]->setConvertCase(1);
    htField[0]->setIMEMode(8);
    htField[0]->setLocked(true);
    for (int i : {1, 16, 2, 6, 7, 8, 10, 11, 12, 13}) htField[i]->setIMEMode(10);
    for (int i : {3, 9, 4, 5}) htField[i]->setAcceptType(3);

    // Focus order: the fields top to bottom, left column first.
    FinishControls({cmbField,    htField[0],  htField[1],  htField[16],  htField[2],
                    htField[7],  htField[8],  htField[10], htField[6],   htField[3],
                    htField[9],  htField[4],  htField[5],  cmbPriceType, htField[11],
                    htField[12], htField[13], chkHidden,   btnSave,      btnClose});
    CallsBack(&CustSyncTarget::SyncUpdateCust);

    SetupAutoCode(chkAutoCode, htField[0], kAutoCodeKey);
    connect(htField[1], &controls::HCText::Validate, this, &FrmCust_save::OnCompNameValidate);
    connect(htField[0], &controls::HCText::Validate, this, &FrmCust_save::OnCodeValidate);
    connect(htField[6], &controls::HCText::LostFocus, this, &FrmCust_save::OnCompSnLostFocus);
    connect(htField[10], &controls::HCText::KeyPress, this, &FrmCust_save::OnZipKeyPress);
    // Any change of the postal code empties the address: loading and the address
    // search set the code first and the address after it.
    connect(htField[10], &controls::HCText::Change, this,
            [this] { htField[11]->setText(QString()); });
    connect(btnZipcode, &QPushButton::clicked, this, &FrmCust_save::OnZipcodeClick);
}

void FrmCust_save::Window_Load() {
    ResetContract();
    LoadAutoCode();
    cmbField->Clear();
    for (const QString& item : core::CustPartItems(false)) cmbField->AddItem(item);
    cmbField->setListIndex(0);
    cmbField->setEnabled(false);
    htField[0]->setMaxLength(kCodeWidth);
    SetMaxLengths(htField, kCompanyFields);
    ClearRec();
}

void FrmCust_save::SetFormMode(int Mode, int custtype, platform::Form* Frm, const QString& param) {
    SetContract(Mode, Frm);
    if (Mode == rmNew) {
        SetCaption(QString::fromUtf16(u"거래처 - 『신규입력』"));
        if (!param.isEmpty()) {
            htField[1]->setText(param);
            htField[16]->setText(core::GetCompAlias(param));
        }
        // A kind the box has no item for leaves the box as it is.
        if (custtype >= 0 && custtype < cmbField->ListCount()) cmbField->setListIndex(custtype);
    } else if (Mode == rmEdit) {
        SetCaption(QString::fromUtf16(u"거래처 - 『수정』"));
        LockCodeForEdit();
        DispRec(param);
    }
}

void FrmCust_save::ClearRec() {
    ClearFields(htField);
    chkHidden->setChecked(false);
    if (isVisible()) {
        if (htField[0]->Locked())
            htField[1]->setFocus();
        else
            htField[0]->setFocus();
    }
}

void FrmCust_save::DispRec(const QString& code) {
    core::RecordsetPtr rs;
    core::GuardStep(core::InForm(QStringLiteral("DispRec"), Name()), [&] {
        if (core::OpenRS(rs, "SELECT * FROM customer WHERE code = " + core::SQLQuote(code)) <= 0)
            return;
        cmbField->setListIndex(static_cast<int>(core::Val(rs->Value("part"))));
        htField[0]->setText(rs->Value("code"));
        ShowColumns(htField, *rs, kCompanyFields);
        htField[16]->setText(rs->Value("compalias"));
        chkHidden->setChecked(core::Val(rs->Value("hidden")) == 1);
        const int price = static_cast<int>(core::Val(rs->Value("pricetype")));
        cmbPriceType->setCurrentIndex(price >= 0 && price < cmbPriceType->count() ? price : -1);
    });
    core::CloseRS(rs);
}

void FrmCust_save::OnCompNameValidate(bool& cancel) {
    Q_UNUSED(cancel);
    if (htField[1]->bChanged()) htField[16]->setText(core::GetCompAlias(htField[1]->Text()));
}

void FrmCust_save::OnCodeValidate(bool& cancel) {
    if (mode_ != rmNew || chkAutoCode->isChecked()) return;
    try {
        const QString code = htField[0]->Text();
        if (!code.isEmpty() && code.size() < kCodeWidth) {
            const QString q =
                QString::fromUtf16(u"코드는 ") + QString::number(kCodeWidth) +
                QString::fromUtf16(u"자리를 사용하길 권장합니다. 나머지를 자동으로 채울까요?");
            if (core::MyYesNo(q, QString(), false) == platform::vbYes)
                htField[0]->setText(core::GetNextCode("customer", "code", kCodeWidth, code, ""));
        } else if (core::ChkDupValue("customer", "code", code, QString(), false)) {
            core::MyMsg(QString::fromUtf16(u"『") + code +
                        QString::fromUtf16(u"』는 이미 존재하는 코드입니다."));
            cancel = true;
        }
    } catch (const core::AppError&) {
        cancel = true;  // the failed statement has been shown
    }
}

void FrmCust_save::OnCompSnLostFocus() {
    if (core::Val(platform::GetSetting(App(), kConfig, kIdCheckKey, QStringLiteral("1"))) != 1)
        return;
    CheckRegNo(htField[6]);
}

void FrmCust_save::OnZipKeyPress(int& keyAscii) {
    if (keyAscii != platform::vbKeyReturn) return;
    keyAscii = 0;
    if (htField[11]->Text().isEmpty() && !htField[10]->Text().isEmpty()) {
        // Found or not, the user goes on with the address detail.
        OnZipcodeClick();
        htField[12]->setFocus();
    } else {
        htField[13]->setFocus();
    }
}

void FrmCust_save::OnZipcodeClick() {
    controls::FindZipAddr(htField[10], htField[11], htField[12]);
}

bool FrmCust_save::SaveCurrent() {
    if (shell::CheckRequired(htField[1], QString::fromUtf16(u"상호명"), false)) return false;
    if (htField[16]->Text().trimmed().isEmpty()) {
        htField[16]->setText(core::GetCompAlias(htField[1]->Text()));
        if (htField[16]->Text().trimmed().isEmpty()) htField[16]->setText(htField[1]->Text());
    }
    // The short name's column holds 100 characters: cut where the user sees it.
    if (htField[16]->Text().size() > kAliasChars)
        htField[16]->setText(htField[16]->Text().left(kAliasChars));
    try {
        if (mode_ == rmNew && chkAutoCode->isChecked())
            htField[0]->setText(
                core::GetNextCode("customer", "code", kCodeWidth, htField[0]->Text(), ""));
    } catch (const core::AppError&) {
        return false;  // the failed statement has been shown
    }
    if (shell::CheckRequired(htField[0], QString::fromUtf16(u"코드"), false)) return false;
    if (!SaveRec()) return false;
    FinishSave(MakePickRec(htField[0]->Text(), htField[1]->Text()));
    return true;
}

FrmCust_save::Values FrmCust_save::CurrentValues() const {
    Values v;
    v.code = htField[0]->Text();
    v.compname = htField[1]->Text();
    v.compalias = htField[16]->Text();
    v.ceoname = htField[2]->Text();
    v.compsn = htField[6]->Text();
    v.telno1 = htField[3]->Text();
    v.telno2 = htField[9]->Text();
    v.fax = htField[4]->Text();
    v.hpno = htField[5]->Text();
    v.zipcode = core::LeftByte(htField[10]->Text(), 7);
    v.addr1 = htField[11]->Text();
    v.addr2 = htField[12]->Text();
    v.status = htField[7]->Text();
    v.item = htField[8]->Text();
    v.regdate = platform::Now().date().toString(QStringLiteral("yyyy-MM-dd"));
    v.part = cmbField->ListIndex();
    v.bigo = htField[13]->Text();
    v.hidden = chkHidden->isChecked() ? 1 : 0;
    v.pricetype = cmbPriceType->currentIndex();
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

QString FrmCust_save::TelDupSQL(const QString& t, const QString& exclusion) {
    QString sql = QStringLiteral("SELECT COUNT(*)") + QStringLiteral(" FROM customer") +
                  " WHERE (telno1 = " + core::SQLQuote(t) + " OR telno2 = " + core::SQLQuote(t) +
                  " OR hpno = " + core::SQLQuote(t) + ")";
    if (!exclusion.isEmpty()) sql += " AND " + exclusion;
    return sql;
}

bool FrmCust_save::SaveRec() {
    const Values v = CurrentValues();
    const QString exclusion = mode_ == rmEdit ? "code <> " + core::SQLQuote(v.code) : QString();
    try {
        if (core::ChkDupValue("customer", "compname", v.compname, exclusion, true,
                              QString::fromUtf16(u"상호명")))
            return false;
        if (core::ChkDupValue("customer", "compalias", v.compalias, exclusion, true,
                              QString::fromUtf16(u"약칭")))
            return false;
        if (!v.telno1.isEmpty() &&
            core::Val(core::GetSQLValue(TelDupSQL(v.telno1, exclusion))) > 0) {
            const QString q = QString::fromUtf16(u"『") + v.telno1 +
                              QString::fromUtf16(u"』는 이미 등록된 전화번호 입니다.") +
                              QStringLiteral("\r\n\r\n") +
                              QString::fromUtf16(u"그래도, 등록하시겠습니까?");
            if (core::MyYesNo(q, QString(), false) != platform::vbYes) return false;
        }
        if (mode_ == rmNew && core::ChkDupValue("customer", "code", v.code, QString(), false)) {
            core::MyMsg(QString::fromUtf16(u"『") + v.code +
                        QString::fromUtf16(u"』는 이미 존재하는 코드입니다."));
            return false;
        }
    } catch (const core::AppError&) {
        return false;  // a check query failed and has been shown: nothing written
    }
    const QString sql = mode_ == rmNew ? InsertSQL(v) : UpdateSQL(v);
    if (core::ExecSQL(sql, false) > 0) return true;
    core::MyMsg(QString::fromUtf16(u"수정된 내용이 없거나, 자료저장을 실패하였습니다."));
    return false;
}

}  // namespace masterdata
