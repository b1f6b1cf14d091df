// The login dialog against a real database: right and wrong passwords, the
// attempt limit, Esc, the remembered ids and the remembered password, and its look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <map>

#include "core/InstallSettings.h"
#include "core/PasswordSeal.h"
#include "core/Session.h"
#include "platform/Forms.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/SettingsStore.h"
#include "platform/TextLiteral.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"
#include "support/DbTestFixture.h"
#include "support/MainFrameFixture.h"

using platform::U;

using shell::frmLogin;

namespace {

// The settings app name every test uses, so the Config and RecentIDs sections cleared in SetUp are
// the ones the dialog reads.
const QString kApp = "SalvenorLoginTest";

// The dialog's controls, found by name as every caller finds them.
template <class W>
W* Ctl(QWidget* dlg, const char* name) {
    // EXPECT_NE records a missing control as a failure but still hands null back to the caller.
    W* w = dlg->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class LoginTest : public DbTest {
  protected:
    // Adds four users: ADMIN with an empty password, KIM with PW1, HID marked hidden, and NOCODE
    // with an empty code. The session is reset and the remembered settings deleted, so each test
    // starts like a first run.
    void SetUp() override {
        DbTest::SetUp();
        // When there is no database the fixture skips the test and nothing is inserted.
        if (IsSkipped()) return;
        db->Exec(
            U("INSERT INTO local_user (code, loginid, name, loginpwd, hidden) VALUES "
              "('00', 'ADMIN', '관리자', '', 0), ('01', 'KIM', '김철수', 'PW1', 0), "
              "('02', 'HID', '숨김', 'X', 1), ('', 'NOCODE', '코드없음', 'N', 0)"));
        core::gSession() = core::Session{};
        core::gSession().gAppName = kApp;
        platform::DeleteSection(kApp, "Config");
        platform::DeleteSection(kApp, "RecentIDs");
    }
    void TearDown() override {
        // Forms a test leaves open, such as frmMain after a login, are unloaded before the
        // database fixture tears down.
        testsupport::UnloadAllFormsForTest();
        DbTest::TearDown();
    }
    QString Cfg(const char* key) {
        return platform::GetSetting(kApp, "Config", QString::fromLatin1(key), "<none>");
    }
    // Recent ids are stored under the keys 1, 2, and so on, in list order.
    void SetRecent(const QStringList& ids) {
        for (int i = 0; i < ids.size(); ++i)
            platform::SaveSetting(kApp, "RecentIDs", QString::number(i + 1), ids[i]);
    }
    // Presses Return in the password box, which submits the login.
    void Enter(frmLogin* dlg) { QTest::keyClick(Ctl<QLineEdit>(dlg, "txtPass"), Qt::Key_Return); }

    // Counts calls to the end-program hook; a call is only seen after events have been processed.
    int ended = 0;
    // For the fixture's lifetime, the end-program hook is replaced by the counter and the main
    // shutdown hooks by no-ops.
    testsupport::HookOverride<std::function<void()>> endProgram{shell::LoginEndProgram(),
                                                                [this] { ended++; }};
    testsupport::HookOverride<shell::MainShutdownHooks> shutdown{
        shell::MainShutdown(), shell::MainShutdownHooks{[] {}, [] {}}};
};

TEST_F(LoginTest, ServerChecksIdAndPassword) {
    struct Case {
        const char* id;
        const char* pwd;
        bool ok, emptyPwd;
    };
    // kim in lower case is accepted, so id matching ignores case. The hidden HID and the unknown
    // NOONE both fail, HID even with its own password, and IsEmptyPwd is true for both, as it is
    // for ADMIN. The quoted injection text is refused both as an id and as a password.
    const Case cases[] = {
        {"kim", "PW1", true, false}, {"KIM", "WRONG", false, false},
        {"HID", "X", false, true},   {"ADMIN", "", true, true},
        {"NOONE", "", false, true},  {"' OR '1'='1", "' OR '1'='1", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::ChkLogin(c.id, c.pwd), c.ok) << c.id;
        EXPECT_EQ(shell::IsEmptyPwd(c.id), c.emptyPwd) << c.id;
    }
    struct Info {
        const char* id;
        const char* code;
        const char* name;
    };
    // In each case GetLoginUserInfo sets gLoginID to the id it was given. An empty code, or an id
    // with no row, gives code 00, and an id with no row gives an empty name. O'NEIL checks that a
    // quote in the id raises no error box.
    for (const Info& i : {Info{"KIM", "01", "김철수"}, Info{"NOCODE", "00", "코드없음"},
                          Info{"GHOST", "00", ""}, Info{"O'NEIL", "00", ""}}) {
        core::gSession().gUserCode.clear();
        core::gSession().gUserName.clear();
        shell::GetLoginUserInfo(i.id);
        EXPECT_EQ(core::gSession().gLoginID, i.id);
        EXPECT_EQ(core::gSession().gUserCode, i.code) << i.id;
        EXPECT_EQ(core::gSession().gUserName, QString::fromUtf8(i.name)) << i.id;
    }
    // None of these lookups showed a box.
    EXPECT_TRUE(seams.shown.isEmpty());
}

TEST_F(LoginTest, FirstStartOffersAdminWithTheHintAndEnterLogsIn) {
    // With no RecentID stored, the dialog offers ADMIN and shows the password hint in plain text.
    frmLogin* dlg = frmLogin::Open();
    EXPECT_EQ(dlg->Caption(), kApp + U(" 로그인"));
    EXPECT_EQ(Ctl<QComboBox>(dlg, "cmbUser")->currentText(), "ADMIN");
    EXPECT_EQ(Ctl<QLineEdit>(dlg, "txtPass")->text(), frmLogin::PasswordHint());
    EXPECT_EQ(Ctl<QLineEdit>(dlg, "txtPass")->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(Ctl<QLabel>(dlg, "lblVer")->text().startsWith("V"));
    // Enter with the hint still in the box logs ADMIN in, so the hint counts as no password.
    Enter(dlg);
    EXPECT_TRUE(dlg->LoginResult());
    EXPECT_FALSE(dlg->IsLoaded());
    EXPECT_EQ(core::gSession().gLoginID, "ADMIN");
    EXPECT_EQ(core::gSession().gUserCode, "00");
    EXPECT_EQ(core::gSession().gUserName, U("관리자"));
    // A successful login opens the main window and records the id as both the last id and a recent
    // id.
    EXPECT_NE(platform::FindForm("frmMain"), nullptr);
    EXPECT_EQ(Cfg("RecentID"), "ADMIN");
    EXPECT_EQ(shell::RecentIDs(), QStringList{"ADMIN"});
    // Lets any queued end-program call run; none is expected.
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 0);
}

TEST_F(LoginTest, ThreeFailuresEndTheProgramAndAnEmptyIdDoesNotCount) {
    // A remembered id is selected, and the password box is masked and empty.
    platform::SaveSetting(kApp, "Config", "RecentID", "KIM");
    frmLogin* dlg = frmLogin::Open();
    EXPECT_EQ(Ctl<QComboBox>(dlg, "cmbUser")->currentText(), "KIM");
    EXPECT_EQ(Ctl<QLineEdit>(dlg, "txtPass")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(Ctl<QLineEdit>(dlg, "txtPass")->text().isEmpty());

    // A blank id gets a box of its own and does not count as an attempt.
    Ctl<QComboBox>(dlg, "cmbUser")->setEditText("  ");
    seams.ExpectBox(U("사용자 ID를 입력하세요."));
    Ctl<QPushButton>(dlg, "btnLogin")->click();
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.lastMsg(), U("사용자 ID를 입력하세요."));
    EXPECT_EQ(dlg->FailedAttempts(), 0);

    const QString mismatch =
        U("유저명과 암호가 일치하지 않습니다.\r\n\r\n존재하지 않는 유저명이거나,\r\n"
          "암호가 잘못 입력되었습니다.\r\n\r\n※최초 접속인 경우, 암호란을 비우고 엔터키를 치세요.");
    // Failures are counted per dialog, not per id: two different ids over three tries, and the
    // third failure ends the program.
    const char* ids[] = {"KIM", "ADMIN", "KIM"};
    for (int i = 0; i < 3; ++i) {
        Ctl<QComboBox>(dlg, "cmbUser")->setEditText(ids[i]);
        Ctl<QLineEdit>(dlg, "txtPass")->setText("WRONG");
        seams.ExpectBox(i < 2 ? mismatch
                              : U("암호입력 제한 횟수를 초과하여, 프로그램이 종료됩니다."));
        Enter(dlg);
        if (i < 2) {
            EXPECT_EQ(seams.lastMsg(), mismatch);
            // The mismatch box carries the app name as its title and leaves the dialog open.
            EXPECT_EQ(seams.shown.last().style, 64);
            EXPECT_EQ(seams.shown.last().title, kApp);
            EXPECT_TRUE(dlg->IsLoaded());
        }
    }
    EXPECT_EQ(seams.lastMsg(), U("암호입력 제한 횟수를 초과하여, 프로그램이 종료됩니다."));
    EXPECT_FALSE(dlg->IsLoaded());
    EXPECT_EQ(platform::FindForm("frmMain"), nullptr);
    // The end-program hook runs only after events have been processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Cfg("RecentID"), "KIM");  // a failure writes nothing
    EXPECT_EQ(Cfg("passwd"), "<none>");
}

TEST_F(LoginTest, EscAsksBeforeEnding) {
    frmLogin* dlg = frmLogin::Open();
    // The first Esc, answered No, keeps the dialog. The second, pressed in the password box and
    // answered Yes, closes it and ends the program, so Esc works from either control.
    seams.msgAnswers << platform::vbNo << platform::vbYes;
    QTest::keyClick(Ctl<QComboBox>(dlg, "cmbUser"), Qt::Key_Escape);
    EXPECT_EQ(seams.lastMsg(), U("프로그램을 종료하시겠습니까?"));
    EXPECT_EQ(seams.shown.last().style, 4 + 32);
    EXPECT_TRUE(dlg->IsLoaded());
    QTest::keyClick(Ctl<QLineEdit>(dlg, "txtPass"), Qt::Key_Escape);
    EXPECT_FALSE(dlg->IsLoaded());
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 1);
}

TEST_F(LoginTest, ChangingTheIdMasksTheHintAgain) {
    frmLogin* dlg = frmLogin::Open();  // ADMIN, hint shown
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    // ADMIN is already selected, so the admin button changes nothing except moving focus to the
    // password box.
    Ctl<QPushButton>(dlg, "btnAdmin")->click();  // the same id: no change, the hint stays
    EXPECT_EQ(Ctl<QLineEdit>(dlg, "txtPass")->text(), frmLogin::PasswordHint());
    EXPECT_TRUE(Ctl<QLineEdit>(dlg, "txtPass")->hasFocus());
    // A different id masks the box and clears the hint, so the hint is not left in as KIM's
    // password.
    Ctl<QComboBox>(dlg, "cmbUser")->setEditText("KIM");
    EXPECT_EQ(Ctl<QLineEdit>(dlg, "txtPass")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(Ctl<QLineEdit>(dlg, "txtPass")->text().isEmpty());
    Ctl<QLineEdit>(dlg, "txtPass")->setText("PW1");
    Enter(dlg);
    EXPECT_TRUE(dlg->LoginResult());
    EXPECT_EQ(core::gSession().gUserCode, "01");
}

TEST_F(LoginTest, RememberedPasswordIsSealedAndFilledIn) {
    platform::SaveSetting(kApp, "Config", "RecentID", "KIM");
    frmLogin* dlg = frmLogin::Open();
    Ctl<QLineEdit>(dlg, "txtPass")->setText("PW1");
    // Ticking the box stores SavePWD and the sealed password right away, before any login.
    Ctl<QCheckBox>(dlg, "chkSavePwd")->click();
    EXPECT_EQ(Cfg("SavePWD"), "1");
    const QString stored = Cfg("passwd");
    // The stored value holds the password neither in plain text nor as plain base64, yet it opens
    // back to PW1.
    EXPECT_FALSE(stored.contains("PW1"));
    EXPECT_FALSE(QByteArray::fromBase64(stored.toLatin1()).contains("PW1"));
    EXPECT_EQ(core::OpenSealedPassword(stored), QString("PW1"));
    // Unticking stores 0 and empties the stored password; the third click ticks the box again
    // before the login.
    Ctl<QCheckBox>(dlg, "chkSavePwd")->click();
    EXPECT_EQ(Cfg("SavePWD"), "0");
    EXPECT_EQ(Cfg("passwd"), "");
    Ctl<QCheckBox>(dlg, "chkSavePwd")->click();
    Enter(dlg);
    ASSERT_TRUE(dlg->LoginResult());

    // The next start fills the remembered password in.
    seams.ExpectBox(U("프로그램을 종료하시겠습니까?"), platform::vbYes);
    // Unloading frmMain asks whether to end the program; it is answered Yes, and the login dialog
    // is then opened afresh.
    platform::UnloadForm(platform::FindForm("frmMain"));
    frmLogin* again = frmLogin::Open();
    EXPECT_TRUE(Ctl<QCheckBox>(again, "chkSavePwd")->isChecked());
    EXPECT_EQ(Ctl<QLineEdit>(again, "txtPass")->text(), "PW1");
    Enter(again);
    EXPECT_TRUE(again->LoginResult());
}

// Each save moves its id to the front and drops any earlier copy: saving C, A, B gives B, A, C;
// saving A again gives A, B, C; saving D twice leaves a single D.
TEST(LoginRecentIDs, MostRecentFirstWithoutDuplicates) {
    core::gSession().gAppName = kApp;
    platform::DeleteSection(kApp, "RecentIDs");
    shell::SaveRecentID("A");
    EXPECT_EQ(shell::RecentIDs(), QStringList{"A"});
    platform::DeleteSection(kApp, "RecentIDs");
    for (const char* id : {"C", "A", "B"}) shell::SaveRecentID(id);
    EXPECT_EQ(shell::RecentIDs(), (QStringList{"B", "A", "C"}));
    shell::SaveRecentID("A");
    EXPECT_EQ(shell::RecentIDs(), (QStringList{"A", "B", "C"}));
    shell::SaveRecentID("D");
    EXPECT_EQ(shell::RecentIDs(), (QStringList{"D", "A", "B", "C"}));
    shell::SaveRecentID("D");
    shell::SaveRecentID("C");
    EXPECT_EQ(shell::RecentIDs(), (QStringList{"C", "D", "A", "B"}));
}

}  // namespace

// With the install settings file unwritable, sealing fails: one box tells the user, nothing is
// stored, and unticking and ticking again shows no second box.
TEST_F(LoginTest, PasswordThatCannotBeRememberedIsToldOnce) {
    // The installation file cannot be written (a folder stands in its place).
    const QString install = core::InstallSettingsFile();
    QFile::remove(install);
    ASSERT_TRUE(QDir().mkpath(install));
    platform::SaveSetting(kApp, "Config", "RecentID", "KIM");
    frmLogin* dlg = frmLogin::Open();
    Ctl<QLineEdit>(dlg, "txtPass")->setText("PW1");
    // OK answers that single box.
    seams.msgAnswers.enqueue(platform::vbOK);
    Ctl<QCheckBox>(dlg, "chkSavePwd")->click();
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().contains(U("암호를 기억할 수 없습니다.")));
    EXPECT_EQ(Cfg("passwd"), "");  // nothing that would not open again
    Ctl<QCheckBox>(dlg, "chkSavePwd")->click();
    Ctl<QCheckBox>(dlg, "chkSavePwd")->click();
    EXPECT_EQ(seams.shown.size(), 1);  // once
    // Removes the folder so later tests can write the install file again.
    QDir(install).removeRecursively();
}

TEST_F(LoginTest, VersionLabelLeavesTheWholeButtonClickable) {
    frmLogin* dlg = frmLogin::Open();
    auto* btn = Ctl<QPushButton>(dlg, "btnLogin");
    auto* ver = Ctl<QLabel>(dlg, "lblVer");
    // 4530 and 1620 twips at 15 per pixel; the label must stay clear of the button and inside the
    // dialog.
    EXPECT_EQ(ver->pos(), QPoint(302, 108));  // 4530, 1620 twips
    EXPECT_FALSE(ver->geometry().intersects(btn->geometry()));
    EXPECT_TRUE(dlg->rect().contains(ver->geometry()));
    // A click anywhere on the button lands on it.
    for (const QPoint& p :
         {btn->geometry().center(), btn->geometry().topRight(), btn->geometry().bottomRight()})
        EXPECT_EQ(dlg->childAt(p), btn) << p.x() << "," << p.y();
}

TEST_F(LoginTest, AfterAWrongPasswordTypingReplacesIt) {
    platform::SaveSetting(kApp, "Config", "RecentID", "KIM");
    frmLogin* dlg = frmLogin::Open();
    dlg->activateWindow();
    auto* pass = Ctl<QLineEdit>(dlg, "txtPass");
    // The box, while it closes, still holds the application's focus in a window of its own.
    QWidget box;
    auto* boxButton = new QLineEdit("OK", &box);
    auto answer = platform::CurrentSeams().msgBox;
    // Each box first shows the other window, activates it and focuses its field, then returns the
    // scripted answer.
    platform::CurrentSeams().msgBox = [&](const QString& text, int style, const QString& title) {
        box.show();
        QApplication::setActiveWindow(&box);
        boxButton->setFocus();
        return answer(text, style, title);
    };
    seams.strict = true;
    seams.msgAnswers << platform::vbOK;
    pass->setText("WRONG");
    Enter(dlg);
    ASSERT_EQ(seams.shown.size(), 1);
    // After the failure the wrong password is selected in the dialog and the other window's field
    // has no selection, so the selection was made on the password box itself.
    EXPECT_EQ(pass->selectedText(), "WRONG");
    EXPECT_FALSE(boxButton->hasSelectedText());
    // Back in the dialog, the typing replaces the wrong password.
    box.hide();
    QApplication::setActiveWindow(dlg);
    QCoreApplication::processEvents();
    // The selection survives the return to the dialog, so typing PW1 replaces WRONG instead of
    // adding to it.
    EXPECT_EQ(pass->selectedText(), "WRONG");
    QTest::keyClicks(pass, "PW1");
    EXPECT_EQ(pass->text(), "PW1");
    Enter(dlg);
    EXPECT_TRUE(dlg->LoginResult());
}

TEST_F(LoginTest, AnOldRememberedPasswordFillsNothingIn) {
    platform::SaveSetting(kApp, "Config", "RecentID", "KIM");
    platform::SaveSetting(kApp, "Config", "SavePWD", "1");
    // A stored value that the seal does not open: the password box stays empty and no box is
    // shown, while the tick stays on.
    platform::SaveSetting(kApp, "Config", "passwd", "enc1:AQIDBAUGBwjE+tUr1R8CD9c+qkSXXOYjWHoh");
    seams.strict = true;
    frmLogin* dlg = frmLogin::Open();
    EXPECT_TRUE(Ctl<QCheckBox>(dlg, "chkSavePwd")->isChecked());
    EXPECT_TRUE(Ctl<QLineEdit>(dlg, "txtPass")->text().isEmpty());
    EXPECT_TRUE(seams.shown.isEmpty());
    // Logging in with the tick box on seals the typed password anew.
    QTest::keyClicks(Ctl<QLineEdit>(dlg, "txtPass"), "PW1");
    Enter(dlg);
    ASSERT_TRUE(dlg->LoginResult());
    // The login seals the newly typed password, and it opens back to PW1.
    EXPECT_EQ(core::OpenSealedPassword(Cfg("passwd")), QString("PW1"));
}

TEST_F(LoginTest, BackdropIsOneGradientOverTheWholeWindow) {
    frmLogin* dlg = frmLogin::Open();
    // Converted to RGB32 so its pixels compare directly with the reference painted below.
    const QImage shot = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage ref(dlg->size(), QImage::Format_RGB32);
    {
        QPainter p(&ref);
        // The reference is one diagonal gradient from the top-left to the bottom-right corner over
        // the whole dialog.
        QLinearGradient g(dlg->rect().topLeft(), dlg->rect().bottomRight());
        g.setColorAt(0, QColor(40, 70, 120));
        g.setColorAt(1, QColor(20, 110, 110));
        p.fillRect(dlg->rect(), g);
    }
    // Whole pixel rows below the program's name that no control crosses: a control splits the
    // rows it crosses into pieces whose gradient steps round a little differently.
    int compared = 0, differing = 0;
    // Checks rows from 80 down, skipping any row within 2 pixels of a visible direct child; at
    // least 20 rows must remain, and every pixel in them must match.
    for (int y = 80; y < dlg->height(); ++y) {
        bool free = true;
        for (QWidget* w : dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && y >= w->y() - 2 && y <= w->geometry().bottom() + 2) free = false;
        if (!free) continue;
        ++compared;
        for (int x = 0; x < dlg->width(); ++x) differing += shot.pixel(x, y) != ref.pixel(x, y);
    }
    EXPECT_GT(compared, 20);
    EXPECT_EQ(differing, 0);
}

TEST_F(LoginTest, ButtonShowsTheStylesOkMarkAndTheWindowTheProgramIcon) {
    frmLogin* dlg = frmLogin::Open();
    const QIcon ok = Ctl<QPushButton>(dlg, "btnLogin")->icon();
    const QIcon styleOk = dlg->style()->standardIcon(QStyle::SP_DialogOkButton);
    // At each size the login button's icon matches the style's standard OK icon pixel for pixel.
    for (const int side : {16, 24, 32, 64, 128}) {
        const QImage own = ok.pixmap(side).toImage();
        ASSERT_FALSE(own.isNull()) << side;
        EXPECT_EQ(own, styleOk.pixmap(side).toImage()) << side;
    }
    // Both sides are premultiplied so fully transparent pixels compare equal whatever colour they
    // hid.
    const auto premultiplied = [](const QImage& i) {
        return i.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const QImage file(":/salvenor/salvenor.png");
    ASSERT_FALSE(file.isNull());
    // The window icon, drawn at the resource image's size, equals that image.
    EXPECT_EQ(premultiplied(dlg->windowIcon().pixmap(file.size()).toImage()), premultiplied(file));
}

// A button reached by Tab shows it has the focus inside its edge, not only by
// a tint of the edge, whatever its colour (the administrator's is lavender).
TEST_F(LoginTest, AButtonReachedByTabShowsTheFocus) {
    frmLogin* dlg = frmLogin::Open();
    dlg->show();
    QApplication::setActiveWindow(dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    auto* pass = Ctl<QLineEdit>(dlg, "txtPass");
    pass->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pass->hasFocus(); }));
    QTest::keyClick(pass, Qt::Key_Tab);
    std::map<std::string, QImage> plain;
    for (const char* name : {"btnLogin", "btnAdmin"})
        plain[name] = Ctl<QPushButton>(dlg, name)->grab().toImage();
    for (const char* name : {"btnLogin", "btnAdmin"}) {
        SCOPED_TRACE(name);
        auto* b = Ctl<QPushButton>(dlg, name);
        // Tabs at most four more times until this button has the focus.
        for (int i = 0; i < 4 && !b->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(b->hasFocus());
        const QImage focused = b->grab().toImage();
        const QImage& before = plain[name];
        ASSERT_EQ(focused.size(), before.size());
        int changed = 0;
        // Pixels within 3 of the edge are skipped, so a tinted border alone does not count as a
        // change.
        for (int y = 3; y < focused.height() - 3; ++y)
            for (int x = 3; x < focused.width() - 3; ++x)
                changed += focused.pixel(x, y) != before.pixel(x, y);
        // At the least a dotted frame round the face (a dot every few pixels).
        const int frame = 2 * (focused.width() - 6 + focused.height() - 6);
        EXPECT_GE(changed, frame / 4) << "frame of " << frame;
    }
}
