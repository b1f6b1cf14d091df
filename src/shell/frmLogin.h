#pragma once
// The login of direct-server mode: a login id (with the ids that logged in
// before) and a password checked against local_user; three failures, Esc
// answered Yes or the close box end the program, a success opens the main
// window.
#include <QString>
#include <QStringList>
#include <functional>

#include "shell/BusinessForm.h"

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

// What ends the program when the dialog closes without a login: the
// application's shut-down and the end of the process. Tests replace it.
std::function<void()>& LoginEndProgram();

// The dialog's controls are found by their names: txtPass, cmbUser,
// chkSavePwd, btnLogin, btnAdmin, lblVer.
class frmLogin : public BusinessForm {
    Q_OBJECT
  public:
    frmLogin();

    // Shows the dialog modeless (start-up, direct-server mode).
    static frmLogin* Open();

    // The hint that stands in the password box for an id without a password.
    static QString PasswordHint();
    bool LoginResult() const { return loginOK_; }
    int FailedAttempts() const { return attempts_; }

  protected:
    void Window_Load() override;
    void Window_Loaded() override;
    void Window_Unload(bool& cancel) override;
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

    QLineEdit* txtPass_ = nullptr;
    QComboBox* cmbUser_ = nullptr;
    QCheckBox* chkSavePwd_ = nullptr;
    QPushButton* btnLogin_ = nullptr;
    platform::ChameleonButton* btnAdmin_ = nullptr;
    QLabel* lblVer_ = nullptr;

    qint16 attempts_ = 0;
    bool loginOK_ = false;
    bool pwdTyped_ = false;
    bool closing_ = false;
};

}  // namespace shell
