#pragma once
// The staff-user record dialog ("사용자 - 『신규입력』" / "『수정』"): adds or
// edits one row of `local_user`. Opened by the user list window, the user pick
// list and the user lookup (RecordContract.h).
//
// Who may change what follows the session's user code: the administrator "00"
// adds users and edits every field of everyone, except that of the record "00"
// itself only the mobile number and the password change (and nothing at all in
// a session on the shared database account "qx"); any other user changes only
// the mobile number and the password of his own record.
//
// Field boxes htField(i): LUserField names them, the dialog's field table says
// what each holds; chkHidden is `hidden`. The password is stored as typed: the login compares it.
#include <QString>

#include "masterdata/RecordContract.h"

namespace masterdata {

// The boxes htField(i) of the user dialog.
enum LUserField : int {
    ufCode = 0,
    ufLoginId = 1,
    ufName = 2,
    ufTelNo = 3,
    ufHpNo = 5,
    ufLoginPwd = 7,
    ufBigo = 13,
};

class frmLUser_save : public RecordDialog {
    Q_OBJECT
  public:
    frmLUser_save();

    // Mode 1 a new user (param, when given, is the name); Mode 2 the user whose
    // code is param; Frm the window to call back (SyncUpdateLUser).
    void SetFormMode(int Mode, platform::Form* Frm, const QString& param);

    // Saves as the save button does (F2); true when the record was written.
    bool SaveCurrent() override;

    // The row's texts as the statements write them (escaped there).
    struct Values {
        QString code, loginid, name, loginpwd, telno, hpno, bigo;
        int hidden = 0;
    };
    static QString InsertSQL(const Values& v);
    static QString UpdateSQL(const Values& v);

    // Indexes 0, 1, 2, 3, 5, 7 and 13 exist; others are null.
    static constexpr int kFieldCount = 14;
    controls::HCText* htField[kFieldCount] = {};
    platform::SSPanel* pnlMain = nullptr;
    QCheckBox* chkAutoCode = nullptr;
    QCheckBox* chkHidden = nullptr;

  protected:
    void Window_Load() override;
    void ClearRec() override;
    void FocusFirstBox() override;

  private:
    void DispRec(const QString& code);
    bool SaveRec();
    Values CurrentValues() const;
    void LockUserFields();

    // loginpwd of the record DispRec loaded; "" after ClearRec.
    QString loadedPwd_;
    // The loaded user's hidden as stored (StoredChoice).
    StoredChoice storedHidden_;
};

}  // namespace masterdata
