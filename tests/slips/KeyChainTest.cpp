// The key and focus chain of every entry window, walked from its first box to
// its last as a keyboard user walks it: after each Enter, Tab, arrow or
// function key that moves the focus, the box that has it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>

#include "SlipFixture.h"
#include "core/Session.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/FrmOffice_save.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/frmLUser_save.h"
#include "platform/Forms.h"
#include "platform/SettingsStore.h"
#include "shell/WindowRegistry.h"
#include "shell/frmLogin.h"
#include "shell/muFormCtrl.h"
#include "slips/RegisterWindows.h"
#include "support/MainFrameFixture.h"

namespace {

using core::U;

const QString kApp = QStringLiteral("SalvenorKeyChainTest");

// The name of the box that holds the focus: the nearest control with a name
// of its own, past the inner parts of the composite boxes.
QString FocusedBox() {
    static const QStringList inner = {"txtBox", "meDate", "txtName", "cmbMain", "cmbExtItem"};
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        const QString n = w->objectName();
        if (n.isEmpty() || n.startsWith("qt_") || inner.contains(n)) continue;
        return n;
    }
    return QStringLiteral("<none>");
}

class KeyChain : public testsupport::DbMainFrameTest {
  protected:
    void SetUp() override {
        DbMainFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        core::Session& s = core::gSession();
        s.gAppName = kApp;
        s.gUserCode = "00";  // the administrator: every box of the user dialog is open
        QFile::remove(platform::SettingsFilePath(kApp));
        slipstest::SeedMasters(*db);
        // The supplier has a slip on the day: its slip window asks for the number.
        db->Exec("INSERT INTO buy_m (dealdate, ccode, seq) VALUES ('2026-12-14', 'S00001', 1)");
        lookups = std::make_unique<slipstest::ScriptedProdLookup>();
    }
    void TearDown() override {
        Close();
        lookups.reset();
        DbMainFrameTest::TearDown();
    }
    void RegisterWindows() override { slips::RegisterWindows(); }

    // Opens an entry window as its opener does, shown and active.
    platform::Form* Open(const QString& window) {
        platform::Form* f = nullptr;
        auto child = [&](const char* name) {
            shell::FormFocus(shell::WindowInstance(QString::fromLatin1(name)));
            return platform::FindForm(QString::fromLatin1(name));
        };
        if (window == "sales slip" || window == "purchase slip") {
            main->Menu(window == "sales slip" ? "mnuSlip(10)" : "mnuSlip(20)")->trigger();
            f = platform::FindForm("FrmSlip_sale");
        } else if (window == "purchase register") {
            f = child("FrmTax_1");
        } else if (window == "sales register") {
            f = child("FrmTax_2");
        } else if (window == "customer") {
            auto* d = platform::Load<masterdata::FrmCust_save>();
            d->SetFormMode(1, 1, nullptr, QString());
            f = d;
        } else if (window == "product") {
            auto* d = platform::Load<masterdata::FrmProd_save>();
            d->SetFormMode(1, QString(), nullptr, QString());
            f = d;
        } else if (window == "user") {
            auto* d = platform::Load<masterdata::frmLUser_save>();
            d->SetFormMode(1, nullptr, QString());
            f = d;
        } else if (window == "user, code typed") {
            auto* d = platform::Load<masterdata::frmLUser_save>();
            d->SetFormMode(1, nullptr, QString());
            d->chkAutoCode->setChecked(false);  // not shown yet: nothing stored
            f = d;
        } else if (window == "site") {
            auto* d = platform::Load<masterdata::FrmOffice_save>();
            d->SetFormMode(1, nullptr, QString());
            f = d;
        } else if (window == "login") {
            f = shell::frmLogin::Open();
        }
        EXPECT_NE(f, nullptr) << qPrintable(window);
        if (!f) return nullptr;
        f->Show();
        QWidget* top = f->IsMDIChild() ? static_cast<QWidget*>(main) : f;
        top->activateWindow();
        QApplication::setActiveWindow(top);
        EXPECT_TRUE(QTest::qWaitForWindowActive(top)) << qPrintable(window);
        QApplication::processEvents();
        open_ = f;
        return f;
    }
    // Closes the window of the last steps, whatever it holds.
    void Close() {
        testsupport::ScopedYesToAll yes;
        // A record dialog that hides itself on the first unload goes on the second.
        for (int i = 0; i < 2 && open_ && open_->IsLoaded(); ++i) platform::UnloadForm(open_);
        open_ = nullptr;
        QApplication::processEvents();
    }

    std::unique_ptr<slipstest::ScriptedProdLookup> lookups;
    testsupport::HookOverride<std::function<void()>> endProgram{shell::LoginEndProgram(), [] {}};
    QPointer<platform::Form> open_;
};

TEST_F(KeyChain, EveryEntryWindowFromItsFirstBoxToItsLast) {
    const auto none = Qt::NoModifier;
    const auto shift = Qt::ShiftModifier;
    struct Step {
        const char* window;
        const char* start;  // the box given the focus first; "": where the last step left it
        const char* typed;  // typed into the box before the key
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* focus;  // the box that has the focus after the key
    };
    const Step steps[] = {
        // Date, customer, number, barcode, lines, remarks, then the print
        // settings; the other buttons go by their keys.
        {"sales slip", "hdDeal", "", Qt::Key_Return, none, "fbCust"},
        {"sales slip", "", "", Qt::Key_Up, none, "hdDeal"},
        {"sales slip", "", "", Qt::Key_Tab, none, "fbCust"},
        {"sales slip", "", "", Qt::Key_Tab, none, "btnPrintOption"},
        {"sales slip", "", "", Qt::Key_Tab, none, "hdDeal"},
        {"sales slip", "", "", Qt::Key_Tab, shift, "btnPrintOption"},
        {"sales slip", "", "", Qt::Key_Tab, shift, "fbCust"},
        {"sales slip", "", "", Qt::Key_Tab, shift, "hdDeal"},
        {"sales slip", "", "", Qt::Key_Down, none, "fbCust"},
        {"sales slip", "", "C00001", Qt::Key_Return, none, "htBarCode"},
        {"sales slip", "", "", Qt::Key_Return, none, "spList"},
        {"sales slip", "", "", Qt::Key_F5, none, "htBarCode"},
        {"sales slip", "", "", Qt::Key_F5, none, "spList"},
        {"sales slip", "", "", Qt::Key_F6, none, "txtBigo(0)"},
        {"sales slip", "", "", Qt::Key_Return, none, "txtBigo(1)"},
        {"sales slip", "", "", Qt::Key_Down, none, "txtBigo(2)"},
        {"sales slip", "", "", Qt::Key_Up, none, "txtBigo(1)"},
        {"sales slip", "", "", Qt::Key_Up, none, "txtBigo(0)"},
        {"sales slip", "", "", Qt::Key_Tab, none, "txtBigo(1)"},
        {"sales slip", "", "", Qt::Key_Tab, none, "txtBigo(2)"},
        {"sales slip", "", "", Qt::Key_Tab, none, "btnPrintOption"},
        {"sales slip", "", "", Qt::Key_Tab, none, "htBarCode"},
        {"sales slip", "", "", Qt::Key_Tab, shift, "btnPrintOption"},
        {"purchase slip", "hdDeal", "", Qt::Key_Return, none, "fbCust"},
        {"purchase slip", "", "", Qt::Key_Tab, none, "btnPrintOption"},
        {"purchase slip", "", "", Qt::Key_Tab, none, "hdDeal"},
        {"purchase slip", "", "", Qt::Key_Tab, none, "fbCust"},
        {"purchase slip", "", "S00001", Qt::Key_Return, none, "htSaleNo"},
        {"purchase slip", "", "", Qt::Key_Return, none, "htBarCode"},
        // Date, tax type, (select-all,) grid; Enter in the date queries.
        {"purchase register", "hdDeal", "", Qt::Key_Tab, none, "cmbVat"},
        {"purchase register", "", "", Qt::Key_Tab, none, "spList"},
        {"purchase register", "hdDeal", "", Qt::Key_Return, none, "spList"},
        {"purchase register", "", "", Qt::Key_Escape, none, "hdDeal"},
        {"purchase register", "cmbVat", "", Qt::Key_Down, none, "spList"},
        {"sales register", "hdDeal", "", Qt::Key_Tab, none, "cmbVat"},
        {"sales register", "", "", Qt::Key_Tab, none, "chkAll"},
        {"sales register", "", "", Qt::Key_Tab, none, "spList"},
        {"sales register", "hdDeal", "", Qt::Key_Return, none, "spList"},
        {"sales register", "", "", Qt::Key_Escape, none, "hdDeal"},
        {"sales register", "cmbVat", "", Qt::Key_Down, none, "spList"},
        // Record dialogs in new mode with the code given automatically (the
        // code box is out of the chain): Enter and Down on, Up back.
        {"customer", "htField(1)", "", Qt::Key_Return, none, "htField(16)"},
        {"customer", "", "", Qt::Key_Up, none, "htField(1)"},
        {"customer", "", "", Qt::Key_Down, none, "htField(16)"},
        {"customer", "", "", Qt::Key_Return, none, "htField(2)"},
        {"customer", "", "", Qt::Key_Return, none, "htField(7)"},
        {"customer", "", "", Qt::Key_Return, none, "htField(8)"},
        {"customer", "", "", Qt::Key_Return, none, "htField(10)"},
        // Enter in the postal code with no address: on to the memo.
        {"customer", "", "", Qt::Key_Return, none, "htField(13)"},
        {"customer", "htField(10)", "", Qt::Key_Tab, none, "htField(6)"},
        {"customer", "", "", Qt::Key_Return, none, "htField(3)"},
        {"customer", "", "", Qt::Key_Return, none, "htField(9)"},
        {"customer", "", "", Qt::Key_Return, none, "htField(4)"},
        {"customer", "", "", Qt::Key_Return, none, "htField(5)"},
        {"customer", "", "", Qt::Key_Return, none, "cmbPriceType"},
        {"customer", "", "", Qt::Key_Tab, none, "htField(11)"},
        {"customer", "", "", Qt::Key_Return, none, "htField(12)"},
        {"customer", "", "", Qt::Key_Return, none, "htField(13)"},
        {"customer", "", "", Qt::Key_Return, none, "chkHidden"},
        {"customer", "", "", Qt::Key_Tab, none, "btnSave"},
        {"customer", "", "", Qt::Key_Tab, none, "btnClose"},
        {"product", "htField(3)", "", Qt::Key_Return, none, "htField(1)"},
        {"product", "", "", Qt::Key_Return, none, "htField(2)"},
        {"product", "", "", Qt::Key_Up, none, "htField(1)"},
        {"product", "", "", Qt::Key_Down, none, "htField(2)"},
        {"product", "", "", Qt::Key_Return, none, "htField(7)"},
        {"product", "", "", Qt::Key_Return, none, "htField(8)"},
        {"product", "", "", Qt::Key_Return, none, "htField(10)"},
        {"product", "", "", Qt::Key_Return, none, "htField(9)"},
        {"product", "", "", Qt::Key_Return, none, "fbCust"},
        {"product", "", "", Qt::Key_Up, none, "htField(9)"},
        {"product", "", "", Qt::Key_Down, none, "fbCust"},
        {"product", "", "", Qt::Key_Down, none, "htField(11)"},
        {"product", "", "", Qt::Key_Return, none, "htField(4)"},
        {"product", "", "", Qt::Key_Return, none, "htField(12)"},
        {"product", "", "", Qt::Key_Return, none, "htField(5)"},
        {"product", "", "", Qt::Key_Return, none, "htField(13)"},
        {"product", "", "", Qt::Key_Return, none, "htField(6)"},
        {"product", "", "", Qt::Key_Return, none, "chkHidden"},
        {"product", "", "", Qt::Key_Tab, none, "btnSave"},
        {"product", "", "", Qt::Key_Tab, none, "btnClose"},
        {"user", "htField(1)", "", Qt::Key_Return, none, "htField(7)"},
        {"user", "", "", Qt::Key_Return, none, "htField(2)"},
        {"user", "", "", Qt::Key_Up, none, "htField(7)"},
        {"user", "", "", Qt::Key_Down, none, "htField(2)"},
        {"user", "", "", Qt::Key_Return, none, "htField(3)"},
        {"user", "", "", Qt::Key_Return, none, "htField(5)"},
        {"user", "", "", Qt::Key_Return, none, "htField(13)"},
        {"user", "", "", Qt::Key_Return, none, "chkHidden"},
        {"user", "", "", Qt::Key_Tab, none, "btnSave"},
        {"user", "", "", Qt::Key_Tab, none, "btnClose"},
        // With the automatic code unticked the code box leads, then the tick
        // box, which Enter leaves as the boxes do.
        {"user, code typed", "htField(0)", "5", Qt::Key_Return, none, "chkAutoCode"},
        {"user, code typed", "", "", Qt::Key_Return, none, "htField(1)"},
        {"user, code typed", "", "", Qt::Key_Return, none, "htField(7)"},
        {"site", "htField(1)", "", Qt::Key_Return, none, "htField(2)"},
        {"site", "", "", Qt::Key_Up, none, "htField(1)"},
        {"site", "", "", Qt::Key_Down, none, "htField(2)"},
        {"site", "", "", Qt::Key_Return, none, "htField(6)"},
        {"site", "", "", Qt::Key_Return, none, "htField(3)"},
        {"site", "", "", Qt::Key_Return, none, "htField(9)"},
        {"site", "", "", Qt::Key_Return, none, "htField(4)"},
        {"site", "", "", Qt::Key_Return, none, "htField(5)"},
        {"site", "", "", Qt::Key_Return, none, "htField(7)"},
        {"site", "", "", Qt::Key_Return, none, "htField(8)"},
        {"site", "", "", Qt::Key_Return, none, "htField(10)"},
        {"site", "", "", Qt::Key_Return, none, "htField(13)"},
        {"site", "htField(10)", "", Qt::Key_Tab, none, "htField(11)"},
        {"site", "", "", Qt::Key_Return, none, "htField(12)"},
        {"site", "", "", Qt::Key_Return, none, "htField(13)"},
        {"site", "", "", Qt::Key_Return, none, "btnSave"},
        {"site", "", "", Qt::Key_Tab, none, "btnClose"},
        // The password first; the id box moves on by Right and back by Left.
        {"login", "txtPass", "", Qt::Key_Tab, none, "cmbUser"},
        {"login", "", "", Qt::Key_Right, none, "chkSavePwd"},
        {"login", "", "", Qt::Key_Tab, shift, "cmbUser"},
        {"login", "", "", Qt::Key_Left, none, "txtPass"},
        {"login", "cmbUser", "", Qt::Key_Tab, none, "chkSavePwd"},
        {"login", "", "", Qt::Key_Tab, none, "btnLogin"},
        {"login", "", "", Qt::Key_Tab, none, "btnAdmin"},
        // The administrator button, pressed by Enter, puts the focus into the password.
        {"login", "", "", Qt::Key_Return, none, "txtPass"},
    };
    QString window;
    int n = 0;
    for (const Step& s : steps) {
        ++n;
        SCOPED_TRACE(QString("step %1: %2, %3").arg(n).arg(s.window, s.focus).toStdString());
        if (window != s.window) {
            Close();
            window = s.window;
            ASSERT_NE(Open(window), nullptr);
        }
        if (*s.start) {
            auto* box = open_->findChild<QWidget*>(QString::fromLatin1(s.start));
            ASSERT_NE(box, nullptr) << s.start;
            box->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return FocusedBox() == s.start; }))
                << qPrintable(FocusedBox());
        }
        QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        if (*s.typed) QTest::keyClicks(at, s.typed);
        QTest::keyClick(at, s.key, s.mods);
        EXPECT_TRUE(QTest::qWaitFor([&] { return FocusedBox() == s.focus; }, 2000))
            << "focus in " << qPrintable(FocusedBox());
        if (FocusedBox() != s.focus) {
            // The rest of this window's walk starts from the wrong box.
            auto* box = open_->findChild<QWidget*>(QString::fromLatin1(s.focus));
            if (box) box->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
        }
    }
}

// Enter on a focused button presses it, once: the slip's print settings open
// their dialog, the user dialog's close button (reached by Tab) closes it.
TEST_F(KeyChain, EnterPressesTheFocusedButton) {
    // The print settings, focused by a click.
    platform::Form* slip = Open("sales slip");
    ASSERT_NE(slip, nullptr);
    auto* option = slip->findChild<QPushButton*>("btnPrintOption");
    ASSERT_NE(option, nullptr);
    option->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return option->hasFocus(); }));
    seams.modalShown.clear();
    seams.CloseModals(1);
    QTest::keyClick(option, Qt::Key_Return);
    EXPECT_EQ(seams.modalShown, QStringList{"FrmSlip_sale_prnoption"});
    Close();

    // The user dialog's close button, three Tabs from the memo.
    platform::Form* user = Open("user");
    ASSERT_NE(user, nullptr);
    user->findChild<QWidget*>("htField(13)")->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FocusedBox() == "btnClose"; }))
        << qPrintable(FocusedBox());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !user->IsLoaded(); }));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM local_user"), "0");
}

}  // namespace
