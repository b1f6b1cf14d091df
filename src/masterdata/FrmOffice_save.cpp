/*
 * Runs the business-site record dialog. The constructor lays out the code box beside the company
 * block, locks the code box, and wires auto numbering, the code check, the registration-number
 * check and the address lookup. SetFormMode picks new or edit mode and, for an edit, loads the row
 * through DispRec. SaveCurrent checks the name, the text lengths and the code, taking the next
 * number when auto is ticked. SaveRec then writes an INSERT or UPDATE after the duplicate checks.
 * Saving the site that is currently open also updates the main window's site name and
 * gDisplay().gOfficeName.
 */
#include "masterdata/FrmOffice_save.h"

#include <QCheckBox>

#include "controls/HCText.h"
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

// Settings key under which SetupAutoCode and LoadAutoCode keep the auto-code tick.
const QString kAutoCodeKey = QStringLiteral("FrmOffice_save_AutoCode");

using core::SQLQuote;

using core::U;

// The site number's box beside the company block.
constexpr FieldOf<FrmOffice_save::Values> kOfficeFields[] = {{cfCode, {"code"}, "코드", 4, {8, 1}}};

}  // namespace

FrmOffice_save::FrmOffice_save()
    : RecordDialog(QStringLiteral("FrmOffice_save"),
                   shell::DialogFrame(U("사업장(지점) 추가, 수정"), 9780, 4950), false) {
    // Registers htField as the array that the AddField calls fill. The htField[...] uses below
    // depend on this call coming first.
    UseFields(htField);
    shell::Controls form(this);
    pnlMain = form.Add<platform::SSPanel>("pnlMain", "", {0, 0, 9780, 4950});

    // Two columns of caption and box, a row every 450 twips.
    shell::Controls ui(pnlMain);
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(0)", U("*코    드"), {120, 150, 1290, 360}));
    AddField(ui, kOfficeFields, cfCode, {1440, 150, 1500, 360});
    chkAutoCode = ui.Add<QCheckBox>("chkAutoCode", U("자동(&A)"), {3040, 150, 1300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(1)", U("*상    호"), {4980, 150, 1290, 360}));
    AddField(ui, kCompanyFields, cfCompName, {6300, 150, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(2)", U(" 대표자명"), {120, 600, 1290, 360}));
    AddField(ui, kCompanyFields, cfCeoName, {1440, 600, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(3)", U(" 사업자No"), {4980, 600, 1290, 360}));
    AddField(ui, kCompanyFields, cfCompSn, {6300, 600, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(5)", U(" 전화번호"), {120, 1050, 1290, 360}));
    AddField(ui, kCompanyFields, cfTelNo1, {1440, 1050, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(6)", U(" 팩스번호"), {4980, 1050, 1290, 360}));
    AddField(ui, kCompanyFields, cfFax, {6300, 1050, 3300, 360});
    // The second telephone box has no caption of its own; it sits under the first telephone
    // number's row.
    AddField(ui, kCompanyFields, cfTelNo2, {1440, 1500, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(7)", U(" 휴대폰No"), {4980, 1500, 1290, 360}));
    AddField(ui, kCompanyFields, cfHpNo, {6300, 1500, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(4)", U(" 업    태"), {120, 1950, 1290, 360}));
    AddField(ui, kCompanyFields, cfStatus, {1440, 1950, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(8)", U(" 종    목"), {4980, 1950, 1290, 360}));
    AddField(ui, kCompanyFields, cfItem, {6300, 1950, 3300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(12)", U(" 우편번호"), {120, 2400, 1290, 360}));
    AddField(ui, kCompanyFields, cfZipcode, {1440, 2400, 1500, 360});
    btnZipcode = ui.Add<platform::ChameleonButton>("btnZipcode", "...", {3000, 2400, 420, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(13)", U(" 주    소"), {120, 2850, 1290, 360}));
    AddField(ui, kCompanyFields, cfAddr1, {1440, 2850, 3300, 360});
    AddField(ui, kCompanyFields, cfAddr2, {4980, 2850, 4620, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(14)", U(" 메    모"), {120, 3300, 1290, 360}));
    AddField(ui, kCompanyFields, cfBigo, {1440, 3300, 8160, 360});
    chkContinueAdd =
        ui.Add<QCheckBox>("chkContinueAdd", U("계속 등록하기(&N)"), {120, 3870, 2200, 360});
    btnSave = ui.Add<platform::ChameleonButton>("btnSave", U("저장 F2  "), {6800, 3810, 1380, 480});
    btnClose =
        ui.Add<platform::ChameleonButton>("btnClose", U("닫기 &C   "), {8220, 3810, 1380, 480});

    // The code box cannot be typed into, so FocusFirstBox starts in the company name box instead.
    htField[cfCode]->setLocked(true);
    htField[cfCode]->setBackColor(platform::RGBNum(255, 255, 128));

    FinishControls({htField[cfCode], htField[cfCompName], htField[cfCeoName], htField[cfCompSn],
                    htField[cfTelNo1], htField[cfTelNo2], htField[cfFax], htField[cfHpNo],
                    htField[cfStatus], htField[cfItem], htField[cfZipcode], htField[cfAddr1],
                    htField[cfAddr2], htField[cfBigo], btnSave, btnClose});
    // No call-back: the site dialog's only opener passes no window to update.

    // The save's refusals name a box by the caption it stands under here.
    NameFields({{cfCompName, "상호"},
                {cfCeoName, "대표자명"},
                {cfCompSn, "사업자No"},
                {cfHpNo, "휴대폰No"}});
    SetupAutoCode(chkAutoCode, htField[cfCode], kAutoCodeKey);
    SetupCodeCheck({.table = "office"});  // a number
    // The registration number is checked each time its box loses focus.
    connect(htField[cfCompSn], &controls::HCText::LostFocus, this,
            [this] { CheckRegNo(htField[cfCompSn]); });
    WireCompanyAddress(btnZipcode);
}

// ResetContract runs before anything else. The maximum lengths of both field tables are set before
// ClearRec empties the boxes.
void FrmOffice_save::Window_Load() {
    ResetContract();
    LoadAutoCode();
    SetMaxLengths(kOfficeFields);
    SetMaxLengths(kCompanyFields);
    ClearRec();
}

void FrmOffice_save::SetFormMode(int Mode, QWidget* Frm, const QString& param) {
    // Modes other than new and edit are ignored: no caption is set and no contract is made.
    // qobject_cast yields null when Frm is not a platform::Form.
    if (Mode != rmNew && Mode != rmEdit) return;
    SetContract(Mode, qobject_cast<platform::Form*>(Frm));
    if (Mode == rmNew) {
        SetCaption(U("사업장(지점) - 『신규입력』"));
        if (!param.isEmpty()) htField[cfCompName]->setText(param);
    } else {
        SetCaption(U("사업장(지점) - 『수정』"));
        // The code is locked before DispRec fills the boxes. param is read as a number, so "3"
        // loads site 3.
        LockCodeForEdit();
        DispRec(static_cast<int>(core::Val(param)));
    }
}

void FrmOffice_save::ClearRec() {
    ClearFields();
    // Focus is moved only while the dialog is shown.
    if (isVisible()) FocusFirstBox();
}

void FrmOffice_save::FocusFirstBox() {
    if (htField[cfCode]->Locked())
        htField[cfCompName]->setFocus();
    else
        htField[cfCode]->setFocus();
}

void FrmOffice_save::DispRec(int code) {
    core::RecordsetPtr rs;
    core::GuardStep(core::InForm(QStringLiteral("DispRec"), Name()), [&] {
        // When no row matches, the boxes keep whatever they held. CloseRS runs whether or not
        // GuardStep caught an error.
        if (core::OpenRS(rs, "SELECT * FROM office WHERE code = " + QString::number(code)) <= 0)
            return;
        ShowColumns(*rs, kOfficeFields);
        ShowColumns(*rs, kCompanyFields);
    });
    core::CloseRS(rs);
}

bool FrmOffice_save::SaveCurrent() {
    // CheckRequired returns true when it refuses, which is why true here means stop.
    if (shell::CheckRequired(htField[cfCompName], U("상호"), false)) return false;
    if (!FitColumns(kCompanyFields)) return false;
    if (mode_ == rmNew) {
        // The next number is taken only at save time. If that fails, the error is reported and
        // nothing is written. In edit mode the code steps are skipped because the code is locked.
        if (chkAutoCode->isChecked()) {
            try {
                htField[cfCode]->setText(QString::number(core::GetNextNum("office", "code")));
            } catch (const core::AppError& e) {
                core::ReportUnlessShown(e, core::InForm(QStringLiteral("SaveCurrent"), Name()));
                return false;
            }
        } else if (shell::CheckRequired(htField[cfCode], U("코드"), true)) {
            return false;
        }
    }
    if (!SaveRec()) return false;
    const QString name = htField[cfCompName]->Text();
    QString added;
    // A new site goes back as a pick record built from its code and name. An edit of the open site
    // renames it in the main frame and in gDisplay; for example, code "1" with gOfficeCode 1
    // triggers the rename. Any other edit passes an empty string.
    if (mode_ == rmNew) {
        added = MakePickRec(htField[cfCode]->Text(), name);
    } else if (static_cast<long>(core::Val(htField[cfCode]->Text())) ==
               core::gDisplay().gOfficeCode) {
        // The panel shows each "&" doubled, so that it is drawn once.
        if (auto* frame = platform::Loaded<shell::frmMain>()) frame->SetSiteName(name);
        core::gDisplay().gOfficeName = name;
    }
    FinishSave(added);
    return true;
}

FrmOffice_save::Values FrmOffice_save::CurrentValues() const {
    Values v;
    ReadFields(kCompanyFields, v);
    // The code box text is converted to a number because the office code column is written
    // unquoted.
    v.code = static_cast<long>(core::Val(htField[cfCode]->Text()));
    return v;
}

QString FrmOffice_save::InsertSQL(const Values& v) {
    QString sql = QStringLiteral("INSERT INTO office") +
                  " (code, compname, ceoname, compsn, zipcode, addr1, addr2, status" +
                  ", item, telno1, telno2, fax, hpno, bigo)" + " VALUES" + " (" +
                  QString::number(v.code);
    // The thirteen texts must follow the column list above, after the numeric code. Each one is
    // quoted with SQLQuote.
    for (const QString* t : {&v.compname, &v.ceoname, &v.compsn, &v.zipcode, &v.addr1, &v.addr2,
                             &v.status, &v.item, &v.telno1, &v.telno2, &v.fax, &v.hpno, &v.bigo})
        sql += "," + SQLQuote(*t);
    return sql + QStringLiteral(" )");
}

// The code is never changed: it only selects the row in the WHERE clause.
QString FrmOffice_save::UpdateSQL(const Values& v) {
    return QStringLiteral("UPDATE office SET") + " compname = " + SQLQuote(v.compname) +
           ",ceoname = " + SQLQuote(v.ceoname) + ",compsn = " + SQLQuote(v.compsn) +
           ",status = " + SQLQuote(v.status) + ",item = " + SQLQuote(v.item) +
           ",zipcode = " + SQLQuote(v.zipcode) + ",addr1 = " + SQLQuote(v.addr1) +
           ",addr2 = " + SQLQuote(v.addr2) + ",telno1 = " + SQLQuote(v.telno1) +
           ",telno2 = " + SQLQuote(v.telno2) + ",fax = " + SQLQuote(v.fax) +
           ",hpno= " + SQLQuote(v.hpno) + ",bigo = " + SQLQuote(v.bigo) +
           " WHERE code = " + QString::number(v.code);
}

bool FrmOffice_save::SaveRec() {
    const Values v = CurrentValues();
    // The statement is built before the checks; CheckThenWrite receives both.
    const QString sql = mode_ == rmNew ? InsertSQL(v) : UpdateSQL(v);
    return CheckThenWrite(
        [&] {
            // In edit mode the site's own row is left out, for example "code <> 5", so an
            // unchanged name is not counted as a duplicate.
            const QString exclusion =
                mode_ == rmEdit ? QStringLiteral("code <> ") + QString::number(v.code) : QString();
            if (core::ChkDupValue("office", "compname", v.compname, exclusion, true, U("상호")))
                return false;
            // A new code can already be taken even after auto numbering, so it is checked again
            // just before writing.
            if (mode_ == rmNew &&
                core::ExistsNumValue("office", "code", static_cast<int>(v.code))) {
                SayCodeTaken(htField[cfCode]->Text());
                return false;
            }
            return true;
        },
        sql);
}

}  // namespace masterdata
