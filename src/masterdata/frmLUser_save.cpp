/*
 * Edits one local_user row through the boxes htField, driven by the table kUserFields. That table
 * gives each box its column, caption, input kind and Values member, and AddField, SetMaxLengths,
 * ShowColumns, ReadFields and FitColumns all read it. After the load, SetFormMode picks a new
 * record or loads an existing one through DispRec. SaveCurrent checks rights, required fields and
 * lengths and takes the next code. SaveRec then checks for duplicates and writes, and FinishSave
 * hands the result back to the window given in SetFormMode. LockUserFields leaves only the mobile
 * number and the password open.
 */
#include "masterdata/frmLUser_save.h"

#include <QCheckBox>

#include "controls/HCText.h"
#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "masterdata/PickRec.h"
#include "platform/Panels.h"
#include "platform/VbControl.h"
#include "shell/Controls.h"
#include "shell/muFormCtrl.h"

namespace masterdata {

namespace {

using core::SQLQuote;

const QString kAdmin = QStringLiteral("00");

using Values = frmLUser_save::Values;
constexpr FieldOf<Values> kUserFields[] = {
    {ufCode, {"code", 2}, "코드", 2, kCodeInput, &Values::code},
    {ufLoginId, {"loginid", 20}, "아이디", 10, kCodeInput, &Values::loginid},
    {ufLoginPwd, {"loginpwd", 20}, "암호", 10, {3, 0, true}, &Values::loginpwd},
    {ufName, {"name", 50}, "성명", 20, kHangulInput, &Values::name},
    {ufTelNo, {"telno", 20}, "전화번호", 14, kTelInput, &Values::telno},
    {ufHpNo, {"hpno", 20}, "휴대폰No", 14, kTelInput, &Values::hpno},
    {ufBigo, {"bigo", 255}, "메모", 50, kHangulInput, &Values::bigo}};

using core::U;

bool IsAdmin() { return core::gSession().gUserCode == kAdmin; }

}  // namespace

frmLUser_save::frmLUser_save()
    : RecordDialog(QStringLiteral("frmLUser_save"),
                   shell::DialogFrame(U("사용자 추가, 수정"), 7380, 3180), false) {
    UseFields(htField);
    shell::Controls form(this);
    pnlMain = form.Add<platform::SSPanel>("pnlMain", "", {0, 0, 7380, 3180});
    shell::Controls ui(pnlMain);
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(0)", U("*코    드"), {120, 150, 1500, 360}));
    AddField(ui, kUserFields, ufCode, {1680, 150, 900, 360});
    chkAutoCode = ui.Add<QCheckBox>("chkAutoCode", U("자동(&A)"), {2700, 150, 1300, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(1)", U("*아이디/암호"), {120, 600, 1500, 360}));
    AddField(ui, kUserFields, ufLoginId, {1680, 600, 2000, 360});
    AddField(ui, kUserFields, ufLoginPwd, {3780, 600, 2000, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(2)", U("*성    명"), {120, 1050, 1500, 360}));
    AddField(ui, kUserFields, ufName, {1680, 1050, 2800, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(3)", U(" 전화번호"), {120, 1500, 1500, 360}));
    AddField(ui, kUserFields, ufTelNo, {1680, 1500, 2000, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(5)", U(" 휴대폰No"), {3780, 1500, 1300, 360}));
    AddField(ui, kUserFields, ufHpNo, {5160, 1500, 2000, 360});
    FieldLabel(ui.Add<platform::SSPanel>("pnlLabel(13)", U(" 메    모"), {120, 1950, 1500, 360}));
    AddField(ui, kUserFields, ufBigo, {1680, 1950, 5480, 360});
    chkContinueAdd =
        ui.Add<QCheckBox>("chkContinueAdd", U("계속 등록하기(&N)"), {120, 2520, 2100, 360});
    chkHidden =
        HiddenBox(ui.Add<QCheckBox>("chkHidden", U("관리안함(숨김)"), {2280, 2520, 1950, 360}));
    btnSave = ui.Add<platform::ChameleonButton>("btnSave", U("저장 F2  "), {4320, 2460, 1380, 480});
    btnClose =
        ui.Add<platform::ChameleonButton>("btnClose", U("닫기 &C   "), {5760, 2460, 1380, 480});

    htField[ufCode]->setLocked(true);
    htField[ufCode]->setBackColor(0x0080FFFFL);
    htField[ufLoginPwd]->setPasswordChar(QStringLiteral("*"));

    FinishControls({htField[ufCode], chkAutoCode, htField[ufLoginId], htField[ufLoginPwd],
                    htField[ufName], htField[ufTelNo], htField[ufHpNo], htField[ufBigo],
                    chkContinueAdd, chkHidden, btnSave, btnClose});
    // The save is reported to the window given in SetFormMode through SyncUpdateLUser.
    CallsBack(&LUserSyncTarget::SyncUpdateLUser);

    SetupAutoCode(chkAutoCode, htField[ufCode], QStringLiteral("frmLUser_save_AutoCode"));
    // A short code is completed without asking.
    SetupCodeCheck({.table = "local_user", .width = 2, .asksToFill = false});
}

// Locking for a non-administrator comes before ClearRec. ClearRec moves focus only when the dialog
// is visible, so during the load it only empties the boxes.
void frmLUser_save::Window_Load() {
    ResetContract();
    LoadAutoCode();
    if (!IsAdmin()) LockUserFields();
    SetMaxLengths(kUserFields);
    ClearRec();
}

// Call this after the load, whose ClearRec would otherwise wipe a preset name or a loaded record.
void frmLUser_save::SetFormMode(int Mode, platform::Form* Frm, const QString& param) {
    SetContract(Mode, Frm);
    if (Mode == rmNew) {
        SetCaption(U("사용자") + U(" - 『신규입력』"));
        if (!param.isEmpty()) htField[ufName]->setText(param);
    } else if (Mode == rmEdit) {
        SetCaption(U("사용자") + U(" - 『수정』"));
        LockCodeForEdit();
        DispRec(param);
    }
}

void frmLUser_save::ClearRec() {
    ClearFields();
    loadedPwd_.clear();
    chkHidden->setChecked(false);
    storedHidden_.Forget();
    if (isVisible()) FocusFirstBox();
}

void frmLUser_save::FocusFirstBox() {
    // The first usable box takes focus: the code when unlocked and enabled, else the login id when
    // shown and enabled, else the name, which is focused even if a lock disabled it.
    if (!htField[ufCode]->Locked() && htField[ufCode]->isEnabled())
        htField[ufCode]->setFocus();
    else if (htField[ufLoginId]->isVisible() && htField[ufLoginId]->isEnabled())
        htField[ufLoginId]->setFocus();
    else
        htField[ufName]->setFocus();
}

void frmLUser_save::DispRec(const QString& code) {
    core::RecordsetPtr rs;
    core::GuardStep(core::InForm(QStringLiteral("DispRec"), Name()), [&] {
        // With no row or a failed query the step returns, and the boxes stay as they were.
        if (core::OpenRS(rs, "SELECT * FROM local_user WHERE code = " + SQLQuote(code)) <= 0)
            return;
        ShowColumns(*rs, kUserFields);
        loadedPwd_ = rs->Value(QStringLiteral("loginpwd"));
        // Any stored value but 1 leaves the box unticked. storedHidden_ keeps the stored value
        // next to the box state, and CurrentValues asks it for the value to write.
        const int hidden = static_cast<int>(core::Val(rs->Value(QStringLiteral("hidden"))));
        chkHidden->setChecked(hidden == 1);
        storedHidden_.Loaded(hidden, chkHidden->isChecked() ? 1 : 0);
    });
    core::CloseRS(rs);
    // Record "00" is locked as for a non-administrator, even when the administrator opens it.
    if (htField[ufCode]->Text() == kAdmin) LockUserFields();
}

// Only 7 of the 14 slots hold boxes, so null slots are skipped; the hidden box is disabled too.
void frmLUser_save::LockUserFields() {
    for (controls::HCText* t : htField)
        if (t) t->setEnabled(false);
    htField[ufHpNo]->setEnabled(true);
    htField[ufLoginPwd]->setEnabled(true);
    chkHidden->setEnabled(false);
}

bool frmLUser_save::SaveCurrent() {
    const core::Session& s = core::gSession();
    // A user other than "00" may save only the record whose code equals his own session code.
    if (htField[ufCode]->Text() != s.gUserCode && !IsAdmin()) {
        core::MyMsg(
            U("사용자의 추가는 관리자만 가능하며, 사용자 정보 수정은 로그인한 사용자 "
              "본인의 정보만 수정 가능합니다."));
        return false;
    }
    if (shell::CheckRequired(htField[ufLoginId], U("아이디"), false)) return false;
    if (shell::CheckRequired(htField[ufName], U("성명"), false)) return false;
    // The shared account check ignores case, so "QX" is refused as well.
    if (htField[ufCode]->Text() == kAdmin && s.gDBUser.toLower() == u"qx") {
        core::MyMsg(U("공유ID(qx)로 접속하신 경우 관리자 정보를 수정할 수 없습니다."));
        return false;
    }
    if (!FitColumns(kUserFields)) return false;
    if (!TakeNextCode("local_user", 2)) return false;
    if (shell::CheckRequired(htField[ufCode], U("코드"), false)) return false;
    if (!SaveRec()) return false;
    // Shown only when editing and the password differs from the one DispRec loaded; adding a user
    // never shows it.
    if (mode_ != rmNew && htField[ufLoginPwd]->Text() != loadedPwd_)
        core::MyMsg(U("패스워드 분실시 제품 사용이 불가능 하므로") + QStringLiteral("\r\n") +
                    U("반드시 메모하여 기억해 주시기 바랍니다.") + QStringLiteral("\r\n") +
                    U("감사합니다."));
    FinishSave(MakePickRec(htField[ufCode]->Text(), htField[ufName]->Text()));
    return true;
}

frmLUser_save::Values frmLUser_save::CurrentValues() const {
    Values v;
    ReadFields(kUserFields, v);
    v.hidden = storedHidden_.Value(chkHidden->isChecked() ? 1 : 0);
    return v;
}

// The eight columns are listed in the same order as the values that follow. The seven texts are
// each passed through SQLQuote, and hidden is written as a bare number, e.g. 1.
QString frmLUser_save::InsertSQL(const Values& v) {
    return QStringLiteral("INSERT INTO local_user") +
           " (code, loginid, name, loginpwd, telno, hpno, bigo, hidden)" + " VALUES" + " (" + " " +
           SQLQuote(v.code) + "," + SQLQuote(v.loginid) + "," + SQLQuote(v.name) + "," +
           SQLQuote(v.loginpwd) + "," + SQLQuote(v.telno) + "," + SQLQuote(v.hpno) + "," +
           SQLQuote(v.bigo) + ", " + QString::number(v.hidden) + " )";
}

// The code is only the key of the WHERE clause and is never changed by an edit.
QString frmLUser_save::UpdateSQL(const Values& v) {
    return QStringLiteral("UPDATE local_user") + " SET" + " name = " + SQLQuote(v.name) +
           ",loginid = " + SQLQuote(v.loginid) + ",loginpwd = " + SQLQuote(v.loginpwd) +
           ",telno = " + SQLQuote(v.telno) + ",hpno= " + SQLQuote(v.hpno) +
           ",bigo = " + SQLQuote(v.bigo) + ", hidden = " + QString::number(v.hidden) +
           " WHERE code = " + SQLQuote(v.code);
}

bool frmLUser_save::SaveRec() {
    const Values v = CurrentValues();
    // In edit mode the login id check skips the row itself: when editing user "03" and keeping the
    // same login id, only rows with code <> SQLQuote("03") are searched, so no duplicate is found.
    const QString exclusion = mode_ == rmEdit ? "code <> " + SQLQuote(v.code) : QString();
    const QString sql = mode_ == rmEdit ? UpdateSQL(v) : InsertSQL(v);
    return CheckThenWrite(
        [&] {
            if (!v.loginid.isEmpty() &&
                core::ChkDupValue("local_user", "loginid", v.loginid, exclusion, false)) {
                core::MyMsg(U("『") + v.loginid + U("』는 이미 존재하는 아이디입니다."));
                htField[ufLoginId]->setFocus();
                return false;
            }
            // Only a new record's code can collide; an edit keeps its code.
            if (mode_ != rmEdit &&
                core::ChkDupValue("local_user", "code", v.code, QString(), false)) {
                SayCodeTaken(v.code);
                htField[ufCode]->setFocus();
                return false;
            }
            return true;
        },
        sql);
}

}  // namespace masterdata
