#include "shell/frmLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMessageAuthenticationCode>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyle>
#include <QTimer>
#include <QValidator>
#include <cstdlib>

#include "core/Errors.h"
#include "core/InstallSettings.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/modMain.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "shell/frmMain.h"
#include "shell/muFormCtrl.h"

namespace shell {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

const char* const kConfig = "Config";
const char* const kRecentIDs = "RecentIDs";
const char* const kPasswordKeySetting = "PasswordKey";
const char* const kSealPrefix = "enc1:";

QString App() { return core::gSession().gAppName; }
QString Setting(const char* section, const QString& key, const QString& def = QString()) {
    return platform::GetSetting(App(), QString::fromLatin1(section), key, def);
}
void Save(const char* section, const QString& key, const QString& value) {
    platform::SaveSetting(App(), QString::fromLatin1(section), key, value);
}

// Typed letters reach the id box in upper case.
class UpperCaseValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// The installation's key for remembered passwords; made on first use. Empty when it
// cannot be kept (the program folder is not writable): a password sealed with a key
// that is gone at the next start would silently vanish.
QByteArray PasswordKey() {
    const QString name = QString::fromLatin1(kPasswordKeySetting);
    QString key = core::GetInstallSetting(name, QString());
    if (key.isEmpty()) {
        QByteArray raw(32, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()),
                                              raw.size() / 4);
        key = QString::fromLatin1(raw.toHex());
        if (!core::SaveInstallSetting(name, key) || core::GetInstallSetting(name, QString()) != key)
            return QByteArray();
    }
    return key.toUtf8();
}

// The value stored for a remembered password; "" (after telling the user, once a
// run) when it cannot be remembered.
QString RememberedValue(const QString& plain) {
    const QString sealed = SealPassword(plain);
    static bool told = false;
    if (sealed.isEmpty() && !told) {
        told = true;
        core::MyWarning(
            QString::fromUtf8("암호를 기억할 수 없습니다.\r\n") + core::InstallSettingsFile() +
            QString::fromUtf8("\r\n\r\n프로그램 폴더에 쓰기 권한이 있는지 확인하세요."));
    }
    return sealed;
}

QByteArray Mac(const QByteArray& key, const QByteArray& data) {
    return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
}

// Counter-mode keystream from the keyed hash of salt and block number.
QByteArray XorStream(const QByteArray& key, const QByteArray& salt, const QByteArray& data) {
    QByteArray out = data;
    QByteArray block;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (i % 32 == 0) {
            QByteArray ctr = salt;
            const quint32 n = static_cast<quint32>(i / 32);
            ctr.append(reinterpret_cast<const char*>(&n), sizeof n);
            block = Mac(key, "stream" + ctr);
        }
        out[i] = static_cast<char>(out[i] ^ block[i % 32]);
    }
    return out;
}

}  // namespace

// --- remembered password ----------------------------------------------------

QString SealPassword(const QString& plain) {
    const QByteArray key = PasswordKey();
    if (key.isEmpty()) return QString();
    QByteArray salt(8, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), 2);
    const QByteArray ct = XorStream(key, salt, plain.toUtf8());
    const QByteArray tag = Mac(key, "tag" + salt + ct).left(16);
    return QString::fromLatin1(kSealPrefix) + QString::fromLatin1((salt + ct + tag).toBase64());
}

std::optional<QString> OpenSealedPassword(const QString& sealed) {
    if (!sealed.startsWith(QLatin1String(kSealPrefix))) return std::nullopt;
    const QByteArray raw = QByteArray::fromBase64(sealed.mid(int(qstrlen(kSealPrefix))).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (raw.size() < 8 + 16) return std::nullopt;
    const QByteArray key = PasswordKey();
    const QByteArray salt = raw.left(8);
    const QByteArray ct = raw.mid(8, raw.size() - 8 - 16);
    const QByteArray tag = raw.right(16);
    if (Mac(key, "tag" + salt + ct).left(16) != tag) return std::nullopt;
    return QString::fromUtf8(XorStream(key, salt, ct));
}

std::function<void()>& LoginEndProgram() {
    static std::function<void()> end = [] {
        core::DestroyApp();
        std::exit(0);
    };
    return end;
}

// --- login queries ----------------------------------------------------------

bool ChkLogin(const QString& loginid, const QString& password) {
    const QString sql = "SELECT COUNT(*) FROM local_user WHERE UCASE(loginid) = '" +
                        core::SQLEsc(loginid.toUpper()) + "' AND loginpwd = '" +
                        core::SQLEsc(password) + "' AND hidden = 0";
    return core::Val(core::GetSQLValue(sql)) > 0;
}

bool IsEmptyPwd(const QString& loginid) {
    const QString sql = "SELECT loginpwd FROM local_user WHERE loginid = '" +
                        core::SQLEsc(loginid.toUpper()) + "' AND hidden = 0";
    return core::NullToStr(core::GetSQLValue(sql)).isEmpty();
}

QStringList RecentIDs() {
    QStringList ids;
    for (int k = 1;; ++k) {
        const QString v = Setting(kRecentIDs, QString::number(k));
        if (v.isEmpty()) break;
        ids << v;
    }
    return ids;
}

void SaveRecentID(const QString& loginid) {
    const QString first = Setting(kRecentIDs, "1");
    if (first == loginid) return;
    int oldPlace = 0;  // none: a new id
    for (int k = 1;; ++k) {
        const QString v = Setting(kRecentIDs, QString::number(k));
        if (v == loginid) {
            oldPlace = k;
            break;
        }
        if (v.isEmpty()) break;
    }
    if (!first.isEmpty()) {
        QString carried = first;
        for (int k = 2;; ++k) {
            const QString here = Setting(kRecentIDs, QString::number(k));
            Save(kRecentIDs, QString::number(k), carried);
            if (oldPlace == k || (oldPlace == 0 && here.isEmpty())) break;
            carried = here;
        }
    }
    Save(kRecentIDs, "1", loginid);
}

void GetLoginUserInfo(const QString& loginid) {
    core::Session& s = core::gSession();
    try {
        s.gLoginID = loginid;
        core::RecordsetPtr rs;
        const QString sql = "SELECT u.code, u.name FROM local_user AS u WHERE loginid = '" +
                            core::SQLEsc(loginid) + "'";
        if (core::OpenRS(rs, sql) > 0) {
            s.gUserCode = rs->Fields("code").Value();
            s.gUserName = rs->Fields("name").Value();
        }
        core::CloseRS(rs);
        if (s.gUserCode.isEmpty()) s.gUserCode = "00";
    } catch (const core::AppError& e) {
        core::ShowErrorBox(e, "GetLoginUserInfo", "modMain");
    } catch (const std::exception& e) {
        core::ShowErrorBox(core::errInvalidCall, QString::fromLocal8Bit(e.what()),
                           "GetLoginUserInfo", "modMain");
    }
}

// --- the dialog -------------------------------------------------------------

QString frmLogin::PasswordHint() { return U("엔터를 치세요"); }

frmLogin::frmLogin() : Form("frmLogin") {
    using platform::TwipsToPx;
    auto place = [](QWidget* w, int l, int t, int wd, int h) {
        w->setGeometry(TwipsToPx(l), TwipsToPx(t), TwipsToPx(wd), TwipsToPx(h));
    };
    const QString field = "background-color: rgb(238, 255, 238);";

    txtPass = new QLineEdit(this);
    txtPass->setObjectName("txtPass");
    txtPass->setEchoMode(QLineEdit::Password);
    txtPass->setStyleSheet("QLineEdit { " + field + " }");
    place(txtPass, 1500, 1920, 1335, 315);

    cmbUser = new QComboBox(this);
    cmbUser->setObjectName("cmbUser");
    cmbUser->setEditable(true);
    cmbUser->setInsertPolicy(QComboBox::NoInsert);
    cmbUser->lineEdit()->setValidator(new UpperCaseValidator(cmbUser));
    QFont uf;
    uf.setFamilies({U("굴림"), "NanumGothic"});
    uf.setPointSizeF(9.75);
    uf.setBold(true);
    cmbUser->setFont(uf);
    cmbUser->setStyleSheet("QComboBox { " + field + " }");
    place(cmbUser, 1500, 1500, 2070, 315);

    chkSavePwd = new QCheckBox(U("저장"), this);
    chkSavePwd->setObjectName("chkSavePwd");
    chkSavePwd->setStyleSheet("QCheckBox { background-color: white; }");
    place(chkSavePwd, 2940, 1965, 690, 225);

    btnLogin = new QPushButton(this);
    btnLogin->setObjectName("btnLogin");
    btnLogin->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btnLogin->setIconSize(QSize(32, 32));
    btnLogin->setToolTip(U("로그인"));
    btnLogin->setStyleSheet("QPushButton { background-color: white; }");
    btnLogin->setAutoDefault(false);
    place(btnLogin, 3660, 1500, 720, 735);

    btnAdmin = new platform::ChameleonButton(this, "btnAdmin");
    btnAdmin->SetCaption(U("관리자 ID (ADMIN)"));
    btnAdmin->SetBackColor(platform::RGBNum(192, 192, 255));
    place(btnAdmin, 900, 900, 1950, 315);

    lblVer = new QLabel(this);
    lblVer->setObjectName("lblVer");
    lblVer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont vf;
    vf.setFamilies({U("굴림"), "NanumGothic"});
    vf.setPointSize(12);
    vf.setBold(true);
    lblVer->setFont(vf);
    lblVer->setStyleSheet("QLabel { color: rgb(224, 224, 224); background: transparent; }");
    place(lblVer, 4530 - 600, 1620, 1200, 300);

    setTabOrder(txtPass, cmbUser);
    setTabOrder(cmbUser, chkSavePwd);
    setTabOrder(chkSavePwd, btnLogin);
    setTabOrder(btnLogin, btnAdmin);

    SetFixedDialogBorder(5340, 3450);
    SetKeyPreview(true);

    connect(btnLogin, &QPushButton::clicked, this, [this] { btnLogin_Click(); });
    connect(btnAdmin, &QPushButton::clicked, this, [this] { btnAdmin_Click(); });
    connect(chkSavePwd, &QCheckBox::toggled, this, [this] { chkSavePwd_Click(); });
    connect(cmbUser, &QComboBox::editTextChanged, this, [this] { cmbUser_Change(); });
    connect(cmbUser, &QComboBox::activated, this, [this] { cmbUser_Change(); });
    connect(txtPass, &QLineEdit::textChanged, this, [this] {
        if (isVisible()) pwdTyped_ = true;
    });
    for (QWidget* w : {static_cast<QWidget*>(cmbUser), static_cast<QWidget*>(cmbUser->lineEdit()),
                       static_cast<QWidget*>(txtPass)})
        w->installEventFilter(this);
}

frmLogin* frmLogin::Open() {
    auto* f = platform::Load<frmLogin>();
    f->Show();
    return f;
}

void frmLogin::Form_Load() {
    attempts_ = 0;
    loginOK_ = false;
    pwdTyped_ = false;
    closing_ = false;

    SetCaption(core::gSession().gAppName + U(" 로그인"));
    const QStringList v = core::AppVersion().split('.');
    lblVer->setText("V" + v.value(0, "0") + "." + v.value(1, "0"));

    chkSavePwd->setChecked(core::Val(Setting(kConfig, "SavePWD", "0")) == 1);
    LoadRecentIDs();

    QString id = Setting(kConfig, "RecentID");
    if (id.isEmpty()) id = "ADMIN";
    cmbUser->setEditText(id.toUpper());

    try {
        if (IsEmptyPwd(cmbUser->currentText())) {
            ShowHint();
        } else if (chkSavePwd->isChecked()) {
            const QString stored = Setting(kConfig, "passwd");
            if (!stored.isEmpty()) {
                // A value that is not ours to open (another key, an old form) fills nothing.
                if (const std::optional<QString> pwd = OpenSealedPassword(stored))
                    txtPass->setText(*pwd);
            }
        }
    } catch (const core::AppError&) {
        // The database layer has told the user; the dialog opens all the same.
    }

    move((platform::ScreenWidth() / platform::kTwipsPerPixel - width()) / 2,
         (platform::ScreenHeight() / platform::kTwipsPerPixel - height()) / 2);
    txtPass->setFocus(Qt::OtherFocusReason);
}

void frmLogin::LoadRecentIDs() {
    cmbUser->clear();
    cmbUser->addItems(RecentIDs());
}

void frmLogin::ShowHint() {
    txtPass->setEchoMode(QLineEdit::Normal);
    txtPass->setText(PasswordHint());
}

void frmLogin::MaskOn() {
    txtPass->setEchoMode(QLineEdit::Password);
    txtPass->clear();
}

void frmLogin::cmbUser_Change() {
    if (!isVisible()) return;
    if (txtPass->echoMode() == QLineEdit::Normal) MaskOn();
}

void frmLogin::chkSavePwd_Click() {
    if (!isVisible()) return;
    const bool ticked = chkSavePwd->isChecked();
    Save(kConfig, "SavePWD", ticked ? "1" : "0");
    const bool hint = txtPass->text() == PasswordHint();
    Save(kConfig, "passwd", ticked && !hint ? RememberedValue(txtPass->text()) : QString());
}

void frmLogin::btnAdmin_Click() {
    cmbUser->setEditText("ADMIN");
    txtPass->setFocus(Qt::OtherFocusReason);
}

void frmLogin::btnLogin_Click() {
    const QString id = cmbUser->currentText().trimmed();
    if (id.isEmpty()) {
        core::MyMsg(U("사용자 ID를 입력하세요."), "");
        cmbUser->setFocus(Qt::OtherFocusReason);
        return;
    }
    ++attempts_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString pwd = txtPass->text() == PasswordHint() ? QString() : txtPass->text();
    bool ok = false;
    try {
        ok = ChkLogin(id, pwd);
    } catch (const core::AppError&) {
        ok = false;  // the database layer has shown the failure; counts as a failed attempt
    }
    loginOK_ = ok;
    QApplication::restoreOverrideCursor();

    const int info = platform::vbOKOnly + platform::vbInformation;
    if (ok) {
        if (Setting(kConfig, "RecentID") != id) {
            Save(kConfig, "RecentID", id);
            SaveRecentID(id);
        }
        if (chkSavePwd->isChecked() && pwdTyped_)
            Save(kConfig, "passwd", RememberedValue(txtPass->text()));
    } else if (attempts_ >= 3) {
        platform::SysMsgBox(U("암호입력 제한 횟수를 초과하여, 프로그램이 종료됩니다."), info,
                            core::gSession().gAppName);
    } else {
        platform::SysMsgBox(U("유저명과 암호가 일치하지 않습니다.\r\n\r\n"
                              "존재하지 않는 유저명이거나,\r\n"
                              "암호가 잘못 입력되었습니다.\r\n\r\n"
                              "※최초 접속인 경우, 암호란을 비우고 엔터키를 치세요."),
                            info, core::gSession().gAppName);
        txtPass->setFocus(Qt::OtherFocusReason);
        SelAllText();
    }
    if (attempts_ >= 3 || loginOK_) Unload();
}

void frmLogin::Form_KeyDown(int& keyCode, int) {
    if (keyCode == 13) {
        keyCode = 0;
        btnLogin->click();
    } else if (keyCode == 27) {
        keyCode = 0;
        if (core::MyYesNo(U("프로그램을 종료하시겠습니까?"), "", true) == platform::vbYes) Unload();
    }
}

void frmLogin::Form_Unload(bool&) {
    if (closing_) return;
    closing_ = true;
    if (loginOK_) {
        GetLoginUserInfo(cmbUser->currentText());
        frmMain::Open();
    } else {
        // Leave the handler first: the process ends once the dialog is gone.
        QTimer::singleShot(0, qApp, [] {
            if (LoginEndProgram()) LoginEndProgram()();
        });
    }
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Coming back from a message box or another window is no new arrival.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [] { SelAllText(); });
    } else if (event->type() == QEvent::KeyPress &&
               (watched == cmbUser || watched == cmbUser->lineEdit())) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const int code = platform::VbKeyCode(ke);
        if (code == 37 || code == 39) KeyLeftRightTab(code);
    }
    return Form::eventFilter(watched, event);
}

void frmLogin::paintEvent(QPaintEvent*) {
    // The dialog's backdrop.
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, QColor(40, 70, 120));
    g.setColorAt(1, QColor(20, 110, 110));
    p.fillRect(rect(), g);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(16);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(platform::TwipsToPx(900), platform::TwipsToPx(200), width(),
                     platform::TwipsToPx(600)),
               Qt::AlignLeft | Qt::AlignVCenter, core::gSession().gAppName);
}

}  // namespace shell
