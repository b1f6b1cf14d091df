#pragma once
// The login of direct-server mode: a login id (with the ids that logged in
// before) and a password checked against local_user; three failures, Esc
// answered Yes or the close box end the program, a success opens the main
// window.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/Forms.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ChameleonButton;
}

namespace shell {

// True when local_user holds a usable row with that login id (compared upper
// case) and that password.
bool ChkLogin(const QString& loginid, const QString& password);
// True when the id has an empty password, or no usable row.
bool IsEmptyPwd(const QString& loginid);
// The remembered ids, most recent first (section "RecentIDs" of gAppName).
QStringList RecentIDs();
// Puts the id first in the remembered ids.
void SaveRecentID(const QString& loginid);
// Sets gLoginID, gUserCode ("00" when the id has no row or an empty code) and gUserName.
void GetLoginUserInfo(const QString& loginid);

// The remembered password is kept sealed with a key of the installation
// (installation setting "PasswordKey", made on first use): never in the clear.
// "" when that key cannot be kept (the program folder is not writable).
QString SealPassword(const QString& plain);
// The password of a sealed text; nothing when it is not one of ours or was
// sealed under another key.
std::optional<QString> OpenSealedPassword(const QString& sealed);

// What ends the program when the dialog closes without a login: the
// application's shut-down and the end of the process. Tests replace it.
std::function<void()>& LoginEndProgram();

class frmLogin : public platform::Form {
    Q_OBJECT
  public:
    frmLogin();

    // Shows the dialog modeless (start-up, direct-server mode).
    static frmLogin* Open();

    QLineEdit* txtPass = nullptr;
    QComboBox* cmbUser = nullptr;
    QCheckBox* chkSavePwd = nullptr;
    QPushButton* btnLogin = nullptr;
    platform::ChameleonButton* btnAdmin = nullptr;
    QLabel* lblVer = nullptr;

    // The hint that stands in the password box for an id without a password.
    static QString PasswordHint();
    bool LoginResult() const { return loginOK_; }
    int FailedAttempts() const { return attempts_; }

  protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void Form_KeyDown(int& keyCode, int shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    void LoadRecentIDs();
    void btnLogin_Click();
    void btnAdmin_Click();
    void chkSavePwd_Click();
    void cmbUser_Change();
    void ShowHint();
    void MaskOn();

    qint16 attempts_ = 0;
    bool loginOK_ = false;
    bool pwdTyped_ = false;
    bool closing_ = false;
};

}  // namespace shell
