#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "platform/AppError.h"
#include "platform/VbControl.h"
#include "support/ScriptedSeams.h"

using platform::VbLineEdit;

namespace {

void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

struct Window {
    QWidget w;
    VbLineEdit* box;
    QLineEdit* other;
    QPushButton* button;
    Window() {
        auto* lay = new QVBoxLayout(&w);
        box = new VbLineEdit(&w);
        other = new QLineEdit(&w);
        button = new QPushButton("go", &w);
        lay->addWidget(box);
        lay->addWidget(other);
        lay->addWidget(button);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w)) << "the window never became active";
    }
};

}  // namespace

TEST(VbKeys, KeyNumbersAndCharacters) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text;
        int keyCode;
        int ascii;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", 65, 'a'},
        {Qt::Key_A, Qt::ShiftModifier, "A", 65, 'A'},
        {Qt::Key_V, Qt::ControlModifier, "", 86, 22},
        {Qt::Key_5, Qt::NoModifier, "5", 53, '5'},
        {Qt::Key_5, Qt::KeypadModifier, "5", 101, '5'},
        {Qt::Key_Period, Qt::KeypadModifier, ".", 110, '.'},
        {Qt::Key_Period, Qt::NoModifier, ".", 190, '.'},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", 49, '!'},
        {Qt::Key_Minus, Qt::NoModifier, "-", 189, '-'},
        {Qt::Key_Return, Qt::NoModifier, "\r", 13, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, 13},
        {Qt::Key_Escape, Qt::NoModifier, "", 27, 27},
        {Qt::Key_Backspace, Qt::NoModifier, "", 8, 8},
        {Qt::Key_Delete, Qt::NoModifier, "", 46, 0},
        {Qt::Key_Down, Qt::NoModifier, "", 40, 0},
        {Qt::Key_F5, Qt::NoModifier, "", 116, 0},
        {Qt::Key_unknown, Qt::NoModifier, "가", 229, static_cast<int16_t>(0xB0A1)},
    };
    for (const Case& c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
        EXPECT_EQ(platform::VbKeyCode(&e), c.keyCode) << c.key;
        EXPECT_EQ(platform::VbKeyAscii(&e), c.ascii) << c.key;
    }
    EXPECT_EQ(platform::VbCharText(static_cast<int16_t>(0xB0A1)), "가");
    EXPECT_EQ(platform::VbShiftState(Qt::ShiftModifier | Qt::ControlModifier), 3);
}

TEST(VbLineEdit, KeyPhasesMayChangeOrCancelKeys) {
    Window win;
    QStringList log;
    win.box->keyDown = [&](int& kc, int&) {
        log << QString("down %1").arg(kc);
        if (kc == platform::vbKeyDelete) kc = 0;
    };
    win.box->keyPress = [&](int& ka) {
        log << QString("press %1").arg(ka);
        if (ka == 'x') ka = 0;
        if (ka >= 'a' && ka <= 'z') ka -= 32;
    };
    win.box->keyUp = [&](int& kc, int&) { log << QString("up %1").arg(kc); };
    win.box->setFocus();
    QTest::keyClicks(win.box, "axb");
    EXPECT_EQ(win.box->text(), "AB");
    EXPECT_EQ(log.mid(0, 3), (QStringList{"down 65", "press 97", "up 65"}));
    win.box->setCursorPosition(0);
    QTest::keyClick(win.box, Qt::Key_Delete);  // cancelled in KeyDown
    EXPECT_EQ(win.box->text(), "AB");
    // An input-method commit goes through KeyPress character by character.
    QInputMethodEvent ime;
    ime.setCommitString("가x");
    QApplication::sendEvent(win.box, &ime);
    EXPECT_EQ(win.box->text(), "가AB");
}

TEST(VbLineEdit, EnterNeverReachesTheDefaultButton) {
    QDialog dlg;
    auto* box = new VbLineEdit(&dlg);
    auto* ok = new QPushButton("OK", &dlg);
    ok->setDefault(true);
    QSignalSpy clicked(ok, &QPushButton::clicked);
    dlg.show();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(dlg.isVisible());
}

TEST(VbFocus, SendTabRunsAfterTheHandler) {
    Window win;
    win.box->keyDown = [&](int& kc, int&) {
        if (kc == platform::vbKeyDown) {
            platform::SendTab();
            // The handler still sees its own box focused; the move comes after.
            EXPECT_EQ(QApplication::focusWidget(), win.box);
        }
    };
    win.box->setFocus();
    QTest::keyClick(win.box, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), win.box);
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), win.other);
    platform::SendTab(true);
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), win.box);
}

TEST(VbFocus, ValidateGateRefusesTabMouseAndCode) {
    testsupport::ScriptedSeams seams;
    Window win;
    win.other->setFocus();
    bool allow = false;
    int got = 0, lost = 0, asked = 0;
    win.box->focus.gotFocus = [&](Qt::FocusReason) { ++got; };
    win.box->focus.lostFocus = [&] { ++lost; };
    win.box->focus.validate = [&](QWidget*) {
        ++asked;
        return allow;
    };
    QSignalSpy clicked(win.button, &QPushButton::clicked);
    win.box->setFocus();
    EXPECT_EQ(got, 1);

    QTest::keyClick(win.box, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), win.box);
    QTest::mouseClick(win.button, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), win.box);
    EXPECT_EQ(clicked.count(), 0);  // the click that caused the refused move does nothing
    win.other->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), win.box);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(got, 1);  // a refused move raises neither lost nor got focus
    EXPECT_EQ(lost, 0);

    // A control that does not cause validation is reached without asking.
    platform::SetCausesValidation(win.other, false);
    win.other->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), win.other);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(lost, 1);

    // Accepted moves work, once checked, and the next click is a click again.
    win.box->setFocus();
    allow = true;
    QTest::mouseClick(win.button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(lost, 2);
}

// A move the check makes itself stands, without a second check; a box that
// lost the focus may take it back without a got focus of its own.
TEST(VbFocus, TheChecksOwnMoveStandsAndAFocusPutBackIsNoNewFocus) {
    Window win;
    VbLineEdit* third = new VbLineEdit(&win.w);
    win.w.layout()->addWidget(third);
    third->show();
    win.other->setFocus();
    QStringList log;
    win.box->focus.gotFocus = [&](Qt::FocusReason) { log << "got"; };
    win.box->focus.lostFocus = [&] { log << "lost"; };
    win.box->focus.validate = [&](QWidget*) {
        log << "check";
        third->setFocus();
        return true;
    };
    win.box->setFocus();
    QTest::keyClick(win.box, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), third);
    EXPECT_EQ(log.join(", ").toStdString(), "got, check, lost");

    // A box whose lost focus puts the focus back holds it again, raising nothing.
    log.clear();
    win.box->focus.validate = nullptr;
    bool putBack = true;
    win.box->focus.lostFocus = [&] {
        log << "lost";
        if (std::exchange(putBack, false)) win.box->focus.RestoreFocus();
    };
    win.box->setFocus();
    QTest::keyClick(win.box, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), win.box);
    EXPECT_TRUE(win.box->focus.HasFocus());
    EXPECT_EQ(log.join(", ").toStdString(), "got, lost");
}

// A box hidden while it has the focus passes the focus on with no rule run:
// no check, no lost focus, and it holds the focus no more.
TEST(VbFocus, AHiddenBoxRunsNoRules) {
    Window win;
    QStringList log;
    win.box->focus.lostFocus = [&] { log << "lost"; };
    win.box->focus.validate = [&](QWidget*) {
        log << "check";
        return false;
    };
    win.box->setFocus();
    ASSERT_TRUE(win.box->focus.HasFocus());
    win.box->hide();
    EXPECT_NE(QApplication::focusWidget(), win.box);
    EXPECT_FALSE(win.box->focus.HasFocus());
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
}

// A check that throws refuses the move as a "no" does, the failure is reported
// at the top of the focus event, and the next move is checked again.
TEST(VbFocus, ThrowingLeaveCheckRefusesIsReportedAndStaysArmed) {
    testsupport::ScriptedSeams seams;
    Window win;
    int asked = 0;
    win.box->focus.validate = [&](QWidget*) -> bool {
        if (++asked <= 2) throw platform::AppError(5, QString("check %1 failed").arg(asked));
        return false;
    };
    QSignalSpy clicked(win.button, &QPushButton::clicked);
    win.box->setFocus();
    seams.AcceptBoxes(2);
    QTest::mouseClick(win.button, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), win.box);
    EXPECT_EQ(clicked.count(), 0);  // the click that caused the move does nothing
    QTest::keyClick(win.box, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), win.box);
    ASSERT_EQ(seams.shown.size(), 2);
    EXPECT_TRUE(seams.shown[0].text.contains("check 1 failed"))
        << seams.shown[0].text.toStdString();
    EXPECT_TRUE(seams.shown[1].text.contains("check 2 failed"))
        << seams.shown[1].text.toStdString();
    // Armed still: the third move is checked and refused.
    QTest::keyClick(win.box, Qt::Key_Tab);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(QApplication::focusWidget(), win.box);
}

TEST(VbFocus, ActivationByAnotherWindowIsNoFocusMove) {
    Window win;
    win.other->setFocus();
    int got = 0, lost = 0;
    win.box->focus.gotFocus = [&](Qt::FocusReason) { ++got; };
    win.box->focus.lostFocus = [&] { ++lost; };
    win.box->setFocus();
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(win.box, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(win.box, &in);
    QFocusEvent popupOut(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(win.box, &popupOut);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(lost, 0);
}

// Two boxes whose leave checks show a message box: the box makes the window
// inactive, so the move the check lets go on reaches no focus-out; the first
// box still counted as holding the focus when the program sent it back there,
// and the two checks then handed the focus to each other without end.
TEST(VbFocus, LeaveChecksWithMessageBoxesNeverPingPong) {
    testsupport::ScriptedSeams seams;
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    VbLineEdit* a = new VbLineEdit(&w);
    VbLineEdit* b = new VbLineEdit(&w);
    QLineEdit* plain = new QLineEdit(&w);
    lay->addWidget(a);
    lay->addWidget(b);
    lay->addWidget(plain);
    w.show();
    const auto activate = [&] {  // as the desktop does when a message box closes
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    };
    ASSERT_TRUE(activate());
    plain->setFocus();
    QStringList log;
    bool bMovesOn = false;
    for (auto [box, name] : {std::pair{a, QString("a")}, std::pair{b, QString("b")}}) {
        box->focus.gotFocus = [&log, name](Qt::FocusReason) { log << "got " + name; };
        box->focus.lostFocus = [&log, name] { log << "lost " + name; };
        box->focus.validate = [&, name](QWidget*) {
            log << "check " + name;
            seams.PressInBox(Qt::Key_Return);
            platform::SysMsgBox(name, platform::vbOKOnly, QString());
            if (name == "b" && bMovesOn) plain->setFocus();
            return true;
        };
    }
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Tab);
    // The move is done while the window is still inactive: a has lost it.
    EXPECT_EQ(log.join(", ").toStdString(), "got a, check a, lost a");
    EXPECT_FALSE(a->focus.HasFocus());
    ASSERT_TRUE(activate());
    EXPECT_EQ(QApplication::focusWidget(), b);
    a->setFocus();  // by the program, as a dialog's save does
    ASSERT_TRUE(activate());
    EXPECT_EQ(QApplication::focusWidget(), a);
    EXPECT_EQ(log.join(", ").toStdString(),
              "got a, check a, lost a, got b, check b, lost b, got a");

    // A check that moves the focus itself: that move stands.
    log.clear();
    b->setFocus();
    ASSERT_TRUE(activate());
    bMovesOn = true;
    a->setFocus();
    ASSERT_TRUE(activate());
    EXPECT_EQ(QApplication::focusWidget(), plain);
    EXPECT_EQ(log.join(", ").toStdString(), "check a, lost a, got b, check b, lost b");
}

namespace {

// Makes another window active and gives `w` its activation back, as the
// desktop does around a message box or a visit to another window; `meanwhile`
// runs while `w` is inactive, where a focus move sends no focus events.
bool AwayAndBack(QWidget& w, const std::function<void()>& meanwhile) {
    QWidget away;
    away.show();
    away.activateWindow();
    if (!QTest::qWaitForWindowActive(&away)) return false;
    meanwhile();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

}  // namespace

// A box that gets the focus while another box of its form still holds it (the
// move was made in the inactive window) first gives that box its lost focus.
TEST(VbFocus, OneBoxOfAFormHoldsTheFocus) {
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    VbLineEdit* a = new VbLineEdit(&w);
    VbLineEdit* b = new VbLineEdit(&w);
    lay->addWidget(a);
    lay->addWidget(b);
    QStringList log;
    for (auto [box, name] : {std::pair{a, QString("a")}, std::pair{b, QString("b")}}) {
        box->focus.gotFocus = [&log, name](Qt::FocusReason) { log << "got " + name; };
        box->focus.lostFocus = [&log, name] { log << "lost " + name; };
    }
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    a->setFocus();
    ASSERT_TRUE(AwayAndBack(w, [&] { b->setFocus(); }));
    EXPECT_EQ(QApplication::focusWidget(), b);
    EXPECT_EQ(log.join(", ").toStdString(), "got a, lost a, got b");
    EXPECT_FALSE(a->focus.HasFocus());
    EXPECT_TRUE(b->focus.HasFocus());
}

// Two forms in one window (as the windows inside the main frame are): a box of
// the other form still holds that form's focus when a refusal puts the focus
// back past it; that focus-out is no move of its own and runs no check.
TEST(VbFocus, ARefusalPuttingTheFocusBackRunsNoOtherCheck) {
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    QWidget* forms[2];
    VbLineEdit* boxes[2];
    QStringList log;
    for (int i = 0; i < 2; ++i) {
        forms[i] = new QWidget(&w);
        forms[i]->setProperty("vbFormName", QString("form%1").arg(i));
        (new QVBoxLayout(forms[i]))->addWidget(boxes[i] = new VbLineEdit(forms[i]));
        lay->addWidget(forms[i]);
    }
    VbLineEdit* a = boxes[0];
    VbLineEdit* b = boxes[1];
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    b->setFocus();
    ASSERT_TRUE(AwayAndBack(w, [&] { a->setFocus(); }));
    ASSERT_EQ(QApplication::focusWidget(), a);
    ASSERT_TRUE(b->focus.HasFocus());  // its form's holder still
    for (auto [box, name] : {std::pair{a, QString("a")}, std::pair{b, QString("b")}}) {
        box->focus.validate = [&log, name](QWidget*) {
            log << "check " + name;
            return false;
        };
        box->focus.lostFocus = [&log, name] { log << "lost " + name; };
    }
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), a);
    EXPECT_EQ(log.join(", ").toStdString(), "check a");
}

TEST(VbUpDown, StepsFromTheBuddyWithinBounds) {
    platform::VbUpDown ud;
    QLineEdit buddy;
    ud.Buddy = &buddy;
    ud.Min = 10;
    ud.Max = 1000;
    ud.Increment = 50;
    buddy.setText("50");
    ud.upButton()->click();
    EXPECT_EQ(buddy.text(), "100");
    buddy.setText("980");
    ud.upButton()->click();
    EXPECT_EQ(buddy.text(), "1000");
    buddy.setText("30");
    ud.downButton()->click();
    EXPECT_EQ(buddy.text(), "10");
}

TEST(HostFormName, NearestWindowOrMarkedAncestor) {
    QWidget top;
    top.setObjectName("FrmProd_sel");
    auto* panel = new QWidget(&top);
    auto* inner = new QWidget(panel);
    EXPECT_EQ(platform::HostFormName(inner), "FrmProd_sel");
    panel->setProperty("vbFormName", "FrmProd_admin");
    EXPECT_EQ(platform::HostFormName(inner), "FrmProd_admin");
}
