/*
 * Runs the login dialog and the queries behind it. Window_Load fills the id combo from the
 * numbered recent-id settings, proposes the last id, and either shows the first-login hint or
 * fills in a remembered password. btnLogin_Click checks the id and password against local_user,
 * and on success saves the id and, when ticked, the remembered password. Window_Unload decides
 * what follows: after a success it loads the user's code and name into the session and opens the
 * main frame; otherwise it ends the program. Three failed attempts also close the dialog, and the
 * closing_ flag keeps the unload handling to a single pass.
 */
#include "shell/frmLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <cstdlib>

#include "core/Errors.h"
#include "core/InstallSettings.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/PasswordSeal.h"
#include "core/Session.h"
#include "core/modMain.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "platform/Icons.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/SettingsStore.h"
#include "platform/TextEntry.h"
#include "platform/Units.h"
#include "platform/WaitCursor.h"
#include "shell/Controls.h"
#include "shell/frmMain.h"
#include "shell/muFormCtrl.h"

namespace shell {

namespace {

using core::U;

const char* const kConfig = "Config";
const char* const kRecentIDs = "RecentIDs";

QString App() { return core::gSession().gAppName; }
// Login settings are stored under the application's name, in the section the caller names.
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
        // Every edit is upper-cased and always accepted; the cursor position is left alone.
        input = input.toUpper();
        return Acceptable;
    }
};

// The value stored for a remembered password; "" (after telling the user, once a
// run) when it cannot be remembered.
QString RememberedValue(const QString& plain) {
    // An empty sealed value is stored as it is, so nothing is remembered. The warning about it
    // appears at most once per run.
    const QString sealed = core::SealPassword(plain);
    static bool told = false;
    if (sealed.isEmpty() && !told) {
        told = true;
        core::MyWarning(U("암호를 기억할 수 없습니다.\r\n") + core::InstallSettingsFile() +
                        U("\r\n\r\n프로그램 폴더에 쓰기 권한이 있는지 확인하세요."));
    }
    return sealed;
}

}  // namespace

std::function<void()>& LoginEndProgram() {
    // A reference is returned so callers can replace the ending; an empty function makes a failed
    // login end nothing. By default the application is torn down and the process exits with 0.
    static std::function<void()> end = [] {
        core::DestroyApp();
        std::exit(0);
    };
    return end;
}

// --- login queries ----------------------------------------------------------

bool ChkLogin(const QString& loginid, const QString& password) {
    // Counts visible users whose id matches in any letter case and whose stored password equals
    // the given text; any count above 0 passes.
    const QString sql = "SELECT COUNT(*) FROM local_user WHERE UCASE(loginid) = '" +
                        core::SQLEsc(loginid.toUpper()) + "' AND loginpwd = '" +
                        core::SQLEsc(password) + "' AND hidden = 0";
    return core::Val(core::GetSQLValue(sql)) > 0;
}

bool IsEmptyPwd(const QString& loginid) {
    const QString sql = "SELECT loginpwd FROM local_user WHERE loginid = '" +
                        core::SQLEsc(loginid.toUpper()) + "' AND hidden = 0";
    // True when the stored password reads as an empty string.
    return core::NullToStr(core::GetSQLValue(sql)).isEmpty();
}

QStringList RecentIDs() {
    QStringList ids;
    // Keys 1, 2, 3 and so on are read until the first empty one, so a gap ends the list.
    for (int k = 1;; ++k) {
        const QString v = Setting(kRecentIDs, QString::number(k));
        if (v.isEmpty()) break;
        ids << v;
    }
    return ids;
}

void SaveRecentID(const QString& loginid) {
    const QString first = Setting(kRecentIDs, "1");
    // The id is already first, so nothing moves.
    if (first == loginid) return;
    int oldPlace = 0;  // none: a new id
    // Finds the key where the id already stands (oldPlace), or leaves 0 when the id is new.
    for (int k = 1;; ++k) {
        const QString v = Setting(kRecentIDs, QString::number(k));
        if (v == loginid) {
            oldPlace = k;
            break;
        }
        if (v.isEmpty()) break;
    }
    // Shifts entries down one key starting at key 2, carrying each old value along. It stops after
    // overwriting the id's old key, or, for a new id, after writing into the first empty key.
    // Example: list A, B, C and login C gives oldPlace 3; key 2 gets A, key 3 gets B, then key 1
    // gets C, giving C, A, B.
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
    // Errors are reported by Guarded under these method and module names. When no row matches, the
    // user code becomes "00" and the name keeps its earlier value.
    core::Guarded(core::InModule("GetLoginUserInfo", "modMain"), [&] {
        core::Session& s = core::gSession();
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
    });
}

// --- the dialog -------------------------------------------------------------

QString frmLogin::PasswordHint() { return U("엔터를 치세요"); }

namespace {
FormFrame LoginFrame() {
    FormFrame fs = DialogFrame(QString(), 5340, 3450);
    fs.place = Place::ScreenCentred;
    fs.formStyle = false;  // the dialog keeps its own colours and picture
    return fs;
}
}  // namespace

frmLogin::frmLogin() : BusinessForm("frmLogin", LoginFrame()) {
    const QString field = "background-color: rgb(238, 255, 238);";
    Controls ui(this);

    txtPass_ = ui.Add<platform::EntryLineEdit>("txtPass", "", {1500, 1920, 1335, 315});
    txtPass_->setEchoMode(QLineEdit::Password);
    txtPass_->setStyleSheet("QLineEdit { " + field + " }");

    cmbUser_ = ui.Add<QComboBox>("cmbUser", "", {1500, 1500, 2070, 315}, {U("굴림"), 9.75, true});
    cmbUser_->setEditable(true);
    // The platform's entry line edit replaces the combo's own; the validator then upper-cases
    // whatever is typed there.
    cmbUser_->setLineEdit(new platform::EntryLineEdit(cmbUser_));
    // Typing an id never adds it to the list, which comes only from the recent-id settings.
    cmbUser_->setInsertPolicy(QComboBox::NoInsert);
    cmbUser_->lineEdit()->setValidator(new UpperCaseValidator(cmbUser_));
    cmbUser_->setStyleSheet("QComboBox { " + field + " }");

    chkSavePwd_ = ui.Add<QCheckBox>("chkSavePwd", U("저장"), {2940, 1965, 690, 225});
    chkSavePwd_->setStyleSheet("QCheckBox { background-color: white; }");

    btnLogin_ = ui.Add<QPushButton>("btnLogin", "", {3660, 1500, 720, 735});
    btnLogin_->setIcon(platform::DialogOkIcon());
    btnLogin_->setIconSize(QSize(32, 32));
    btnLogin_->setToolTip(U("로그인"));
    btnLogin_->setStyleSheet("QPushButton { background-color: white; }");
    SetDefaultButton(btnLogin_);

    btnAdmin_ = ui.Put(new platform::ChameleonButton(this), "btnAdmin", U("관리자 ID (ADMIN)"),
                       {900, 900, 1950, 315});
    btnAdmin_->SetBackColor(platform::RGBNum(192, 192, 255));

    // No size: the label takes the size of its text, to the right of the button.
    lblVer_ = ui.Add<QLabel>("lblVer", "", {4530, 1620}, {U("굴림"), 12, true});
    lblVer_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVer_->setStyleSheet("QLabel { color: rgb(224, 224, 224); background: transparent; }");

    connect(btnLogin_, &QPushButton::clicked, this, [this] { btnLogin_Click(); });
    connect(btnAdmin_, &QPushButton::clicked, this, [this] { btnAdmin_Click(); });
    connect(chkSavePwd_, &QCheckBox::toggled, this, [this] { chkSavePwd_Click(); });
    // Both typing an id and picking one from the list run cmbUser_Change.
    connect(cmbUser_, &QComboBox::editTextChanged, this, [this] { cmbUser_Change(); });
    connect(cmbUser_, &QComboBox::activated, this, [this] { cmbUser_Change(); });
    // Text set while the dialog is hidden does not count as typed. pwdTyped_ decides whether a
    // successful login stores the password again.
    connect(txtPass_, &QLineEdit::textChanged, this, [this] {
        if (isVisible()) pwdTyped_ = true;
    });
    // The combo, its line edit and the password box all pass their events through eventFilter, for
    // select-on-focus and for the arrow keys.
    for (QWidget* w : {static_cast<QWidget*>(cmbUser_), static_cast<QWidget*>(cmbUser_->lineEdit()),
                       static_cast<QWidget*>(txtPass_)})
        w->installEventFilter(this);
}

frmLogin* frmLogin::Open() {
    auto* f = platform::Load<frmLogin>();
    f->Show();
    return f;
}

void frmLogin::Window_Load() {
    // Every state flag starts over on each load.
    attempts_ = 0;
    loginOK_ = false;
    pwdTyped_ = false;
    closing_ = false;

    SetCaption(core::gSession().gAppName + U(" 로그인"));
    const QStringList v = core::AppVersion().split('.');
    // Only the major and minor parts of the version show, and a missing part shows as 0. Example:
    // "3.2.17" gives "V3.2".
    lblVer_->setText("V" + v.value(0, "0") + "." + v.value(1, "0"));
    // Placed again now that its text is set, so the label takes the size of that text.
    PlaceControl(lblVer_, {4530, 1620});

    // The box is ticked only when SavePWD reads as 1.
    chkSavePwd_->setChecked(core::Val(Setting(kConfig, "SavePWD", "0")) == 1);
    LoadRecentIDs();

    QString id = Setting(kConfig, "RecentID");
    // Without a remembered id, ADMIN is proposed.
    if (id.isEmpty()) id = "ADMIN";
    cmbUser_->setEditText(id.toUpper());

    try {
        // An id without a password gets the hint in clear text instead of any remembered password.
        if (IsEmptyPwd(cmbUser_->currentText())) {
            ShowHint();
        } else if (chkSavePwd_->isChecked()) {
            const QString stored = Setting(kConfig, "passwd");
            if (!stored.isEmpty()) {
                // A value that is not ours to open (another key, an old form) fills nothing.
                if (const std::optional<QString> pwd = core::OpenSealedPassword(stored))
                    txtPass_->setText(*pwd);
            }
        }
    } catch (const core::AppError& e) {
        // The dialog opens all the same.
        core::ReportUnlessShown(e, core::InForm(QStringLiteral("Window_Load"), Name()));
    }
}

void frmLogin::Window_Loaded() { txtPass_->setFocus(Qt::OtherFocusReason); }

void frmLogin::LoadRecentIDs() {
    cmbUser_->clear();
    cmbUser_->addItems(RecentIDs());
}

void frmLogin::ShowHint() {
    // The hint shows unmasked; MaskOn clears it and turns masking back on.
    txtPass_->setEchoMode(QLineEdit::Normal);
    txtPass_->setText(PasswordHint());
}

void frmLogin::MaskOn() {
    txtPass_->setEchoMode(QLineEdit::Password);
    txtPass_->clear();
}

void frmLogin::cmbUser_Change() {
    if (!isVisible()) return;
    // Changing the id removes the hint; a masked password stays as typed.
    if (txtPass_->echoMode() == QLineEdit::Normal) MaskOn();
}

void frmLogin::chkSavePwd_Click() {
    // Ignored while hidden, so ticking the box in Window_Load writes nothing.
    if (!isVisible()) return;
    const bool ticked = chkSavePwd_->isChecked();
    Save(kConfig, "SavePWD", ticked ? "1" : "0");
    const bool hint = txtPass_->text() == PasswordHint();
    // Ticking stores the current password at once, unless the box holds the hint. Unticking clears
    // the stored password.
    Save(kConfig, "passwd", ticked && !hint ? RememberedValue(txtPass_->text()) : QString());
}

void frmLogin::btnAdmin_Click() {
    cmbUser_->setEditText("ADMIN");
    txtPass_->setFocus(Qt::OtherFocusReason);
}

void frmLogin::btnLogin_Click() {
    const QString id = cmbUser_->currentText().trimmed();
    if (id.isEmpty()) {
        core::MyMsg(U("사용자 ID를 입력하세요."), "");
        cmbUser_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // An empty id does not count as an attempt.
    ++attempts_;
    // The hint counts as an empty password, which is how a user without a password gets through.
    const QString pwd = txtPass_->text() == PasswordHint() ? QString() : txtPass_->text();
    bool ok = false;
    try {
        const platform::WaitCursor wait;
        ok = ChkLogin(id, pwd);
    } catch (const core::AppError& e) {
        core::ReportUnlessShown(e, core::InForm(QStringLiteral("btnLogin_Click"), Name()));
        ok = false;  // counts as a failed attempt
    }
    loginOK_ = ok;

    const int info = platform::vbOKOnly + platform::vbInformation;
    if (ok) {
        // The recent list is rewritten only when the id differs from the last one used.
        if (Setting(kConfig, "RecentID") != id) {
            Save(kConfig, "RecentID", id);
            SaveRecentID(id);
        }
        // The password is stored again only when it was typed while the dialog was showing; a
        // filled-in remembered one stays as stored.
        if (chkSavePwd_->isChecked() && pwdTyped_)
            Save(kConfig, "passwd", RememberedValue(txtPass_->text()));
    } else if (attempts_ >= 3) {
        platform::SysMsgBox(U("암호입력 제한 횟수를 초과하여, 프로그램이 종료됩니다."), info,
                            core::gSession().gAppName);
    } else {
        platform::SysMsgBox(U("유저명과 암호가 일치하지 않습니다.\r\n\r\n"
                              "존재하지 않는 유저명이거나,\r\n"
                              "암호가 잘못 입력되었습니다.\r\n\r\n"
                              "※최초 접속인 경우, 암호란을 비우고 엔터키를 치세요."),
                            info, core::gSession().gAppName);
        // The box may still hold the application's focus while it closes: select
        // in the password box itself, not in whatever has the focus now, so that
        // the next typing replaces the wrong password.
        txtPass_->setFocus(Qt::OtherFocusReason);
        txtPass_->selectAll();
    }
    // Unloading leads to Window_Unload, which reads loginOK_ to choose between opening the main
    // frame and ending the program.
    if (attempts_ >= 3 || loginOK_) Unload();
}

void frmLogin::Form_KeyDown(int& keyCode, int) {
    if (keyCode == platform::vbKeyEscape) {
        // The key code is set to 0 so Escape goes no further; answering No keeps the dialog open.
        keyCode = 0;
        if (core::MyYesNo(U("프로그램을 종료하시겠습니까?"), "", true) == platform::vbYes) Unload();
    }
}

void frmLogin::Window_Unload(bool&) {
    // The closing_ flag makes the handler act only once, however often the dialog unloads.
    if (closing_) return;
    closing_ = true;
    if (loginOK_) {
        // The session user is looked up from the id in the combo, and only then does the main
        // frame open.
        GetLoginUserInfo(cmbUser_->currentText());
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
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            QPointer<QWidget> w = qobject_cast<QWidget*>(watched);
            // The box that got the focus, whatever has it when the timer fires.
            QTimer::singleShot(0, this, [w] {
                if (!w) return;
                if (auto* le = qobject_cast<QLineEdit*>(w.data()))
                    le->selectAll();
                else if (auto* cb = qobject_cast<QComboBox*>(w.data()); cb && cb->lineEdit())
                    cb->lineEdit()->selectAll();
            });
        }
    } else if (event->type() == QEvent::KeyPress &&
               (watched == cmbUser_ || watched == cmbUser_->lineEdit())) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const int code = platform::VbKeyCode(ke);
        // Left and right arrow keys in the id box are handed to KeyLeftRightTab with their key
        // code; the event still goes on to the base filter.
        if (code == platform::vbKeyLeft || code == platform::vbKeyRight) KeyLeftRightTab(code);
    }
    // Nothing is consumed here; the base class's filter decides.
    return BusinessForm::eventFilter(watched, event);
}

void frmLogin::paintEvent(QPaintEvent*) {
    // The dialog's backdrop.
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, QColor(40, 70, 120));
    g.setColorAt(1, QColor(20, 110, 110));
    // In bands of a few dozen lines: the raster engine hands a fill of more lines to worker
    // threads, and starting them costs the first paint more than the whole gradient. The
    // gradient runs over the whole window either way, so the pixels are the same.
    constexpr int kBand = 48;
    for (int y = 0; y < height(); y += kBand)
        p.fillRect(QRect(0, y, width(), std::min(kBand, height() - y)), g);
    p.setPen(Qt::white);
    QFont f = font();
    f.setPointSize(16);
    f.setBold(true);
    p.setFont(f);
    // The application's name is drawn in white at 900 by 200 twips, in a band 600 twips high
    // reaching across the window.
    p.drawText(QRect(platform::TwipsToPx(900), platform::TwipsToPx(200), width(),
                     platform::TwipsToPx(600)),
               Qt::AlignLeft | Qt::AlignVCenter, core::gSession().gAppName);
}

}  // namespace shell
