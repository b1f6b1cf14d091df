#include "masterdata/FrmOffice_save.h"

#include <QCheckBox>

#include "controls/HCText.h"
#include "controls/fuZipcode.h"
#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "masterdata/PickRec.h"
#include "masterdata/RegNoRule.h"
#include "platform/Panels.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "platform/VbControl.h"
#include "shell/Controls.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMain.h"
#include "shell/muFormCtrl.h"

namespace masterdata {

namespace {

const QString kAutoCodeKey = QStringLiteral("FrmOffice_save_AutoCode");

using core::SQLQuote;

using core::U;

}  // namespace

FrmOffice_save::FrmOffice_save()
    : RecordDialog(QStringLiteral("FrmOffice_save"),
                   shell::DialogFrame(QString::fromUtf16(u"사업장(지점) 추가, 수정"), 9780, 4950),
                   false) {
    shell::Controls form(this);
    pnlMain = form.Add<platform::SSPanel>("pnlMain", "", {0, 0, 9780, 4950});

    // Two columns of caption and box, a row every 450 twips.
    shell::Controls ui(pnlMain);
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(0)", U(u"*코    드"), {120, 150, 1290, 360}));
    htField[0] = ui.Add<controls::HCText>("htField(0)", "", {1440, 150, 1500, 360});
    chkAutoCode = ui.Add<QCheckBox>("chkAutoCode", U(u"자동(&A)"), {3040, 150, 1300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(1)", U(u"*상    호"), {4980, 150, 1290, 360}));
    htField[1] = ui.Add<controls::HCText>("htField(1)", "", {6300, 150, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(2)", U(u" 대표자명"), {120, 600, 1290, 360}));
    htField[2] = ui.Add<controls::HCText>("htField(2)", "", {1440, 600, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(3)", U(u" 사업자No"), {4980, 600, 1290, 360}));
    htField[6] = ui.Add<controls::HCText>("htField(6)", "", {6300, 600, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(5)", U(u" 전화번호"), {120, 1050, 1290, 360}));
    htField[3] = ui.Add<controls::HCText>("htField(3)", "", {1440, 1050, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(6)", U(u" 팩스번호"), {4980, 1050, 1290, 360}));
    htField[4] = ui.Add<controls::HCText>("htField(4)", "", {6300, 1050, 3300, 360});
    htField[9] = ui.Add<controls::HCText>("htField(9)", "", {1440, 1500, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(7)", U(u" 휴대폰No"), {4980, 1500, 1290, 360}));
    htField[5] = ui.Add<controls::HCText>("htField(5)", "", {6300, 1500, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(4)", U(u" 업    태"), {120, 1950, 1290, 360}));
    htField[7] = ui.Add<controls::HCText>("htField(7)", "", {1440, 1950, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(8)", U(u" 종    목"), {4980, 1950, 1290, 360}));
    htField[8] = ui.Add<controls::HCText>("htField(8)", "", {6300, 1950, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(12)", U(u" 우편번호"), {120, 2400, 1290, 360}));
    htField[10] = ui.Add<controls::HCText>("htField(10)", "", {1440, 2400, 1500, 360});
    btnZipcode = ui.Add<platform::ChameleonButton>("btnZipcode", "...", {3000, 2400, 420, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(13)", U(u" 주    소"), {120, 2850, 1290, 360}));
    htField[11] = ui.Add<controls::HCText>("htField(11)", "", {1440, 2850, 3300, 360});
    htField[12] = ui.Add<controls::HCText>("htField(12)", "", {4980, 2850, 4620, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(14)", U(u" 메    모"), {120, 3300, 1290, 360}));
    htField[13] = ui.Add<controls::HCText>("htField(13)", "", {1440, 3300, 8160, 360});
    chkContinueAdd =
        ui.Add<QCheckBox>("chkContinueAdd", U(u"계속 등록하기(&N)"), {120, 3870, 2200, 360});
    btnSave =
        ui.Add<platform::ChameleonButton>("btnSave", U(u"저장 F2  "), {6800, 3810, 1380, 480});
    btnClose =
        ui.Add<platform::ChameleonButton>("btnClose", U(u"닫기 &C   "), {8220, 3810, 1380, 480});

    htField[0]->setAcceptType(1);
    htField[0]->setIMEMode(8);
    htField[0]->setLocked(true);
    htField[0]->setBackColor(platform::RGBNum(255, 255, 128));
    for (int i : {1, 2, 6, 7, 8, 10, 11, 12, 13}) htField[i]->setIMEMode(10);
    for (int i : {3, 9, 4, 5}) htField[i]->setAcceptType(3);

    FinishControls({htField[0], htField[1], htField[2], htField[6], htField[3], htField[9],
                    htField[4], htField[5], htField[7], htField[8], htField[10], htField[11],
                    htField[12], htField[13], btnSave, btnClose});
    // No call-back: the site dialog's only opener passes no window to update.

    SetupAutoCode(chkAutoCode, htField[0], kAutoCodeKey);
    connect(htField[0], &controls::HCText::Validate, this, &FrmOffice_save::OnCodeValidate);
    connect(htField[6], &controls::HCText::LostFocus, this, [this] { CheckRegNo(htField[6]); });
    connect(htField[10], &controls::HCText::KeyPress, this, &FrmOffice_save::OnZipKeyPress);
    connect(htField[10], &controls::HCText::Change, this,
            [this] { htField[11]->setText(QString()); });
    connect(btnZipcode, &QPushButton::clicked, this,
            [this] { controls::FindZipAddr(htField[10], htField[11], htField[12]); });
}

void FrmOffice_save::Window_Load() {
    ResetContract();
    LoadAutoCode();
    htField[0]->setMaxLength(4);
    SetMaxLengths(htField, kCompanyFields);
    ClearRec();
}

void FrmOffice_save::SetFormMode(int Mode, QWidget* Frm, const QString& param) {
    if (Mode != rmNew && Mode != rmEdit) return;
    SetContract(Mode, qobject_cast<platform::Form*>(Frm));
    if (Mode == rmNew) {
        SetCaption(QString::fromUtf16(u"사업장(지점) - 『신규입력』"));
        if (!param.isEmpty()) htField[1]->setText(param);
    } else {
        SetCaption(QString::fromUtf16(u"사업장(지점) - 『수정』"));
        LockCodeForEdit();
        DispRec(static_cast<int>(core::Val(param)));
    }
}

void FrmOffice_save::ClearRec() {
    ClearFields(htField);
    if (isVisible()) {
        if (htField[0]->Locked())
            htField[1]->setFocus();
        else
            htField[0]->setFocus();
    }
}

void FrmOffice_save::DispRec(int code) {
    core::RecordsetPtr rs;
    core::GuardStep(core::InForm(QStringLiteral("DispRec"), Name()), [&] {
        if (core::OpenRS(rs, "SELECT * FROM office WHERE code = " + QString::number(code)) <= 0)
            return;
        htField[0]->setText(rs->Value("code"));
        ShowColumns(htField, *rs, kCompanyFields);
    });
    core::CloseRS(rs);
}

void FrmOffice_save::OnCodeValidate(bool& cancel) {
    if (mode_ != rmNew || chkAutoCode->isChecked()) return;
    try {
        const QString code = htField[0]->Text();
        if (core::ExistsNumValue("office", "code", static_cast<int>(core::Val(code)))) {
            core::MyMsg(QString::fromUtf16(u"『") + code +
                        QString::fromUtf16(u"』는 이미 존재하는 코드입니다."));
            cancel = true;
        }
    } catch (const core::AppError&) {
        cancel = true;  // the failed statement has been shown
    }
}

void FrmOffice_save::OnZipKeyPress(int& keyAscii) {
    if (keyAscii != platform::vbKeyReturn) return;
    keyAscii = 0;
    if (htField[11]->Text().isEmpty() && !htField[10]->Text().isEmpty()) {
        controls::FindZipAddr(htField[10], htField[11], htField[12]);
        htField[12]->setFocus();
    } else {
        htField[13]->setFocus();
    }
}

bool FrmOffice_save::SaveCurrent() {
    if (shell::CheckRequired(htField[1], QString::fromUtf16(u"상호"), false)) return false;
    if (mode_ == rmNew) {
        if (chkAutoCode->isChecked()) {
            try {
                htField[0]->setText(QString::number(core::GetNextNum("office", "code")));
            } catch (const core::AppError&) {
                return false;  // the failed statement has been shown
            }
        } else if (shell::CheckRequired(htField[0], QString::fromUtf16(u"코드"), true)) {
            return false;
        }
    }
    if (!SaveRec()) return false;
    const QString name = htField[1]->Text();
    QString added;
    if (mode_ == rmNew) {
        added = MakePickRec(htField[0]->Text(), name);
    } else if (static_cast<long>(core::Val(htField[0]->Text())) == core::gDisplay().gOfficeCode) {
        // The panel shows each "&" doubled, so that it is drawn once.
        if (auto* frame = platform::Loaded<shell::frmMain>()) frame->SetSiteName(name);
        core::gDisplay().gOfficeName = name;
    }
    FinishSave(added);
    return true;
}

bool FrmOffice_save::SaveRec() {
    const long code = static_cast<long>(core::Val(htField[0]->Text()));
    auto text = [this](int i) { return SQLQuote(htField[i]->Text()); };
    // Cut first: escaping first could leave half a doubled quote at the end.
    const QString zip = SQLQuote(core::LeftByte(htField[10]->Text(), 7));
    try {
        const QString exclusion =
            mode_ == rmEdit ? QStringLiteral("code <> ") + QString::number(code) : QString();
        if (core::ChkDupValue("office", "compname", htField[1]->Text(), exclusion, true,
                              QString::fromUtf16(u"상호")))
            return false;
        if (mode_ == rmNew && core::ExistsNumValue("office", "code", static_cast<int>(code))) {
            core::MyMsg(QString::fromUtf16(u"『") + htField[0]->Text() +
                        QString::fromUtf16(u"』는 이미 존재하는 코드입니다."));
            return false;
        }
    } catch (const core::AppError&) {
        return false;  // a check query failed and has been shown: nothing written
    }
    QString sql;
    if (mode_ == rmNew) {
        sql = QStringLiteral("INSERT INTO office") +
              " (code, compname, ceoname, compsn, zipcode, addr1, addr2, status" +
              ", item, telno1, telno2, fax, hpno, bigo)" + " VALUES" + " (" + QString::number(code);
        for (const QString& v : {text(1), text(2), text(6), zip, text(11), text(12), text(7),
                                 text(8), text(3), text(9), text(4), text(5), text(13)})
            sql += "," + v;
        sql += QStringLiteral(" )");
    } else {
        sql = QStringLiteral("UPDATE office SET") + " compname = " + text(1) +
              ",ceoname = " + text(2) + ",compsn = " + text(6) + ",status = " + text(7) +
              ",item = " + text(8) + ",zipcode = " + zip + ",addr1 = " + text(11) +
              ",addr2 = " + text(12) + ",telno1 = " + text(3) + ",telno2 = " + text(9) +
              ",fax = " + text(4) + ",hpno= " + text(5) + ",bigo = " + text(13) +
              " WHERE code = " + QString::number(code);
    }
    if (core::ExecSQL(sql, false) > 0) return true;
    core::MyMsg(QString::fromUtf16(u"수정된 내용이 없거나, 자료저장을 실패하였습니다."));
    return false;
}

}  // namespace masterdata
