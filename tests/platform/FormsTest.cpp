// The form model: single instances by name, load order, close handlers that
// refuse, modal results readable after the dialog closed, child windows of
// the main frame and control arrays.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/Forms.h"
#include "platform/TextLiteral.h"
#include "support/MdiTestFrame.h"
#include "support/ScriptedSeams.h"

using platform::Form;
using platform::U;

namespace {

// A dialog form whose handlers record what they were asked: loads counts Form_Load calls,
// queryMode keeps the last unload mode, and refuse is copied into the cancel flag so a test can
// make the form refuse to close.
class TestDialog : public Form {
    Q_OBJECT
  public:
    TestDialog() : Form("TestDialog") {}
    // Set by the scripted modal handler while the dialog is shown, then read after it has closed
    // to show that the closed instance is still alive.
    QString Result;
    bool refuse = false;
    int loads = 0;
    // -1 means Form_QueryUnload has not run yet; each call overwrites it, so only the most recent
    // close path is visible.
    int queryMode = -1;

  protected:
    void Form_Load() override { ++loads; }
    // Asked before every unload, whether it comes from UnloadForm or from the close box; the tests
    // compare mode with platform::vbFormCode and platform::vbFormControlMenu to tell the two
    // apart.
    void Form_QueryUnload(bool& cancel, int mode) override {
        queryMode = mode;
        cancel = refuse;
    }
};

// An MDI frame form; the tests use its area member as the QMdiArea that child forms are expected
// to land in.
class TestFrame : public testsupport::MdiTestFrame {
    Q_OBJECT
  public:
    TestFrame() : MdiTestFrame("TestFrame") {}
};

// An MDI child that logs "query <mode>" and then "unload" into an optional list. The tests compare
// that list to see which handlers a close reached and in what order.
class TestChild : public Form {
    Q_OBJECT
  public:
    TestChild() : Form("TestChild", Kind::MdiChild) {}
    bool refuse = false;
    QStringList* log = nullptr;

  protected:
    // Gives the child a known size, so the test can read Width() 6000 and Height() 4500 back after
    // Show() wraps it in a subwindow.
    void Form_Load() override { Move(0, 0, 6000, 4500); }
    void Form_QueryUnload(bool& cancel, int mode) override {
        // The mode is logged as a bare number, so the log is compared literally: "query 4" when
        // the frame is closing, "query 0" from the subwindow's close box.
        if (log) *log << QString("query %1").arg(mode);
        cancel = refuse;
    }
    // Only logs. A refused query must keep this line out of the log, which is how the tests show
    // that the unload never started.
    void Form_Unload(bool&) override {
        if (log) *log << "unload";
    }
};

// A second MDI child with no handlers, so it never refuses. It shows that one child's refusal
// stops the whole frame close, and that a later successful frame close unloads it.
class OtherChild : public Form {
    Q_OBJECT
  public:
    OtherChild() : Form("OtherChild", Kind::MdiChild) {}
};

// Every test starts and ends with no form loaded.
class FormsTest : public ::testing::Test {
  protected:
    // Clears every refuse flag before unloading, because a test that fails midway could leave a
    // form refusing and UnloadEveryForm could not then empty the form list for the next test.
    void TearDown() override {
        for (Form* f : platform::Forms()) {
            if (auto* d = qobject_cast<TestDialog*>(f)) d->refuse = false;
            if (auto* c = qobject_cast<TestChild*>(f)) c->refuse = false;
        }
        testsupport::UnloadEveryForm();
    }
};

// Load returns the one instance per type. Forms() lists forms in the order they were loaded, and
// FindForm matches names in any letter case.
TEST_F(FormsTest, SingleInstanceLoadOrderAndCaseInsensitiveLookup) {
    auto* d = platform::Load<TestDialog>();
    auto* frame = platform::Load<TestFrame>();
    // A second Load hands back the same pointer without running Form_Load again, so loads stays at
    // 1.
    EXPECT_EQ(platform::Load<TestDialog>(), d);
    EXPECT_EQ(d->loads, 1);
    EXPECT_EQ(platform::Forms(), (QList<Form*>{d, frame}));
    EXPECT_EQ(platform::FindForm("testdialog"), d);
    EXPECT_EQ(platform::FindForm("TESTFRAME"), frame);
    EXPECT_EQ(d->objectName(), "TestDialog");
}

TEST_F(FormsTest, RefusedUnloadKeepsFormLoaded) {
    auto* d = platform::Load<TestDialog>();
    d->refuse = true;
    // With refuse set, UnloadForm returns false, and the handler saw the code-initiated mode.
    EXPECT_FALSE(platform::UnloadForm(d));
    EXPECT_EQ(d->queryMode, platform::vbFormCode);
    EXPECT_TRUE(d->IsLoaded());
    // close() from the window goes through the same Form_QueryUnload, this time with the
    // control-menu mode, and the form stays registered under its name.
    EXPECT_FALSE(d->close());  // the close box asks the same handler
    EXPECT_EQ(d->queryMode, platform::vbFormControlMenu);
    EXPECT_EQ(platform::FindForm("TestDialog"), d);
    d->refuse = false;
    EXPECT_TRUE(platform::UnloadForm(d));
    EXPECT_EQ(platform::FindForm("TestDialog"), nullptr);
}

TEST_F(FormsTest, ModalResultStaysReadableAfterCloseUntilLoadedAgain) {
    testsupport::ScriptedSeams seams;
    // The queued handler is given the dialog widget when ShowModal runs, stands in for the user,
    // and closes it. seams.modalShown records the name of each form shown modally.
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* d = qobject_cast<TestDialog*>(w);
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->isModal());
        d->Result = "picked";
        d->close();
    });
    auto* d = platform::Load<TestDialog>();
    // The QPointer tells whether the old instance was deleted: closing only unloads it, and the
    // next Load of the same type is what releases it.
    QPointer<TestDialog> guard(d);
    platform::ShowModal(d, nullptr);
    EXPECT_EQ(seams.modalShown, QStringList{"TestDialog"});
    ASSERT_TRUE(guard);
    EXPECT_FALSE(d->IsLoaded());
    EXPECT_EQ(d->Result, "picked");
    // Loading the form again gives a fresh instance and releases the old one.
    auto* again = platform::Load<TestDialog>();
    // The fresh instance starts with an empty Result, so a value read after the modal close must
    // come from the old object.
    EXPECT_TRUE(again->Result.isEmpty());
    EXPECT_TRUE(guard.isNull());
}

TEST_F(FormsTest, ModalDialogThatRefusesItsCloseBoxStaysUntilHidden) {
    testsupport::ScriptedSeams seams;
    // The close box is refused, so the dialog stays visible. Hide() alone ends ShowModal, and the
    // form stays loaded but hidden.
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* d = qobject_cast<TestDialog*>(w);
        d->refuse = true;
        EXPECT_FALSE(d->close());
        EXPECT_TRUE(d->isVisible());
        d->Hide();  // the dialog hides itself: the modal show returns, still loaded
    });
    auto* d = platform::Load<TestDialog>();
    platform::ShowModal(d, nullptr);
    EXPECT_TRUE(d->IsLoaded());
    EXPECT_FALSE(d->isVisible());
}

TEST_F(FormsTest, ChildWindowsLiveInTheFrameAndFollowItsClose) {
    auto* frame = platform::Load<TestFrame>();
    frame->show();
    auto* child = platform::Load<TestChild>();
    QStringList log;
    child->log = &log;
    // Show() on an MdiChild is expected to create the subwindow inside the frame's area. HostForm
    // of the child is the child itself.
    child->Show();
    ASSERT_NE(child->SubWindow(), nullptr);
    EXPECT_EQ(child->SubWindow()->mdiArea(), frame->area);
    EXPECT_EQ(child->Width(), 6000);
    EXPECT_EQ(child->Height(), 4500);
    EXPECT_EQ(platform::HostForm(child), child);
    // A window state set on the child is read back unchanged. The state is set back to normal
    // before the close checks that follow.
    child->SetWindowState(platform::vbMinimized);
    EXPECT_EQ(child->WindowState(), platform::vbMinimized);
    child->SetWindowState(platform::vbNormal);

    // A child that refuses stops the frame's close before anything is unloaded.
    auto* other = platform::Load<OtherChild>();
    // OtherChild is shown so the frame has two subwindows; only TestChild refuses.
    other->Show();
    child->refuse = true;
    // Closing the frame asks the children first. The single "query 4" entry shows that the refusal
    // came before any unload, and all three forms stay loaded.
    EXPECT_FALSE(platform::UnloadForm(frame));
    EXPECT_TRUE(frame->IsLoaded());
    EXPECT_TRUE(child->IsLoaded());
    EXPECT_TRUE(other->IsLoaded());
    EXPECT_EQ(log, QStringList{"query 4"});

    // The close box of the child window asks the same handler.
    EXPECT_FALSE(child->SubWindow()->close());
    EXPECT_TRUE(child->IsLoaded());
    child->refuse = false;
    log.clear();
    // Once allowed, the close logs the query and then the unload, drops the subwindow pointer and
    // leaves only OtherChild's subwindow in the area.
    EXPECT_TRUE(child->SubWindow()->close());
    EXPECT_FALSE(child->IsLoaded());
    EXPECT_EQ(log, (QStringList{"query 0", "unload"}));
    EXPECT_EQ(child->SubWindow(), nullptr);
    EXPECT_EQ(frame->area->subWindowList().size(), 1);

    // With no refusing child left, unloading the frame also unloads OtherChild, and MDIFrame()
    // then returns nullptr.
    EXPECT_TRUE(platform::UnloadForm(frame));
    EXPECT_FALSE(other->IsLoaded());
    EXPECT_EQ(platform::MDIFrame(), nullptr);
}

TEST_F(FormsTest, KeyPreviewSeesKeysOfControlsFirst) {
    // A form with key preview on. Its Form_KeyDown sees every key before the line edit does;
    // zeroing the key code swallows the key, and changing keyAscii alters the character the edit
    // receives.
    class Keyed : public Form {
      public:
        Keyed() : Form("Keyed") {
            edit = new QLineEdit(this);
            SetKeyPreview(true);
        }
        QLineEdit* edit;
        QList<int> codes;

      protected:
        void Form_KeyDown(int& keyCode, int) override {
            codes << keyCode;
            // Esc (27) is swallowed here; the expected codes list still holds 27 because it is
            // recorded before being zeroed.
            if (keyCode == 27) keyCode = 0;
        }
        void Form_KeyPress(int& keyAscii) override {
            // Subtracting 32 turns a lower-case ASCII letter into upper case: 'a' (97) becomes 'A'
            // (65), so the edit ends up holding "A".
            if (keyAscii >= 'a' && keyAscii <= 'z') keyAscii -= 32;
        }
    };
    Keyed k;
    // A stack form registered with LoadForm; it is unloaded explicitly at the end, before its
    // destructor runs.
    platform::LoadForm(&k);
    k.show();
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(k.edit, &a);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(k.edit, &esc);
    // Key A arrives as key code 65 and Esc as 27, both seen by the form before the edit.
    EXPECT_EQ(k.codes, (QList<int>{65, 27}));
    EXPECT_EQ(k.edit->text(), "A");
    // A window of its own over the form (a message box) keeps its keys.
    QWidget box(&k, Qt::Dialog);
    auto* boxEdit = new QLineEdit(&box);
    QApplication::sendEvent(boxEdit, &esc);
    EXPECT_EQ(k.codes.size(), 2);
    EXPECT_EQ(platform::HostForm(boxEdit), nullptr);
    platform::UnloadForm(&k);
}

// One key layer: the form's preview sees every key first, with the key
// numbers, shift states and character codes its controls get.
TEST_F(FormsTest, KeyPreviewSeesTheKeysOfTheControls) {
    // Both the form and its VbLineEdit log every key. Each case expects, in order: form down, form
    // press (if any), box down, box press (if any).
    class Keyed : public Form {
      public:
        Keyed() : Form("Keyed") {
            edit = new platform::VbLineEdit(this);
            SetKeyPreview(true);
            // keyDown gets the key code and shift state by reference; keyPress gets the character
            // code. The strings logged here use the same shape as the form's entries, with "box"
            // in place of "form".
            edit->keyDown = [this](int& kc, int& sh) {
                seen << QString("box down %1/%2").arg(kc).arg(sh);
            };
            edit->keyPress = [this](int& ka) { seen << QString("box press %1").arg(ka); };
        }
        platform::VbLineEdit* edit;
        QStringList seen;

      protected:
        void Form_KeyDown(int& keyCode, int shift) override {
            seen << QString("form down %1/%2").arg(keyCode).arg(shift);
        }
        void Form_KeyPress(int& keyAscii) override {
            seen << QString("form press %1").arg(keyAscii);
        }
    };
    Keyed k;
    platform::LoadForm(&k);
    k.show();
    // 0xB0A1 has its top bit set, so the int16_t cast makes ga negative: the KeyPress code is
    // expected as a signed 16-bit value.
    const int ga = static_cast<int16_t>(0xB0A1);  // "가" in code page 949
    // keyCode and shift are what both KeyDown handlers must report. ascii is the KeyPress code,
    // where 0 means no KeyPress is expected. ime sends an input-method commit instead of a key
    // event.
    struct Case {
        const char* what;
        Qt::Key key;  // Qt::Key_unknown with ime: an input-method commit
        Qt::KeyboardModifiers mods;
        QString text;
        int keyCode, shift, ascii;  // ascii 0: no KeyPress
        bool ime = false;
    } cases[] = {
        {"keypad 1", Qt::Key_1, Qt::KeypadModifier, "1", 97, 0, '1'},
        {"keypad 9", Qt::Key_9, Qt::KeypadModifier, "9", 105, 0, '9'},
        {"keypad .", Qt::Key_Period, Qt::KeypadModifier, ".", 110, 0, '.'},
        {"1", Qt::Key_1, Qt::NoModifier, "1", 49, 0, '1'},
        {"Shift+1", Qt::Key_Exclam, Qt::ShiftModifier, "!", 49, 1, '!'},
        {"Shift+8", Qt::Key_Asterisk, Qt::ShiftModifier, "*", 56, 1, '*'},
        {";", Qt::Key_Semicolon, Qt::NoModifier, ";", 186, 0, ';'},
        {"Shift+;", Qt::Key_Colon, Qt::ShiftModifier, ":", 186, 1, ':'},
        {"-", Qt::Key_Minus, Qt::NoModifier, "-", 189, 0, '-'},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "\x03", 67, 2, 3},
        {"Hangul key", Qt::Key_unknown, Qt::NoModifier, U("가"), 229, 0, ga},
        {"Hangul commit", Qt::Key_unknown, Qt::NoModifier, U("가"), 229, 0, ga, true},
        {"F2", Qt::Key_F2, Qt::NoModifier, "", 113, 0, 0},
        {"Shift+F12", Qt::Key_F12, Qt::ShiftModifier, "", 123, 1, 0},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", 13, 0, 13},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, 0, 13},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, "\x1b", 27, 0, 27},
    };
    for (const Case& c : cases) {
        k.seen.clear();
        // The commit case carries no key event at all, yet it still expects KeyDown 229 and a
        // KeyPress with ga, the same as the raw key case.
        if (c.ime) {
            QInputMethodEvent commit;
            commit.setCommitString(c.text);
            QApplication::sendEvent(k.edit, &commit);
        } else {
            QKeyEvent press(QEvent::KeyPress, c.key, c.mods, c.text);
            QApplication::sendEvent(k.edit, &press);
        }
        // For "keypad 1", the expected list is "form down 97/0", "form press 49", "box down 97/0",
        // "box press 49"; 49 is '1' formatted as a number.
        const QString down = QString("down %1/%2").arg(c.keyCode).arg(c.shift);
        QStringList want{"form " + down};
        if (c.ascii) want << QString("form press %1").arg(c.ascii);
        want << "box " + down;
        if (c.ascii) want << QString("box press %1").arg(c.ascii);
        EXPECT_EQ(k.seen, want) << c.what;
    }
    platform::UnloadForm(&k);
}

// A key the form handles is handled once, however the dialog its handler
// opens is answered (its own keys must not make the form see the key again
// when the control hands it on to its parents), and a control the handler
// takes away is never handed the key.
TEST_F(FormsTest, KeyHandledOnceWhateverItsHandlerDoes) {
    // A modal choice form with preview on. Enter and Esc, or a click on its buttons, call Answer,
    // and Hide() in Answer is what makes ShowModal return.
    class Choice : public Form {
      public:
        Choice() : Form("Choice") {
            SetKeyPreview(true);
            auto* ok = new QPushButton("OK", this);
            ok->setObjectName("btnOK");
            ok->setGeometry(10, 10, 80, 30);
            // The &C mnemonic is what the "dialog, Alt+C" case presses to click this button.
            auto* cancel = new QPushButton(U("취소(&C)"), this);
            cancel->setGeometry(100, 10, 80, 30);
            connect(ok, &QPushButton::clicked, this, [this] { Answer(1); });
            connect(cancel, &QPushButton::clicked, this, [this] { Answer(2); });
        }
        int result = 0;

      protected:
        void Form_KeyDown(int& keyCode, int) override {
            if (keyCode == 13) Answer(1);
            if (keyCode == 27) Answer(2);
            // Zeroing Enter and Esc after answering stops the key from also reaching the focused
            // button, which would answer a second time.
            if (keyCode == 13 || keyCode == 27) keyCode = 0;
        }

      private:
        void Answer(int r) {
            result = r;
            Hide();
        }
    };
    // A form that counts F4 in handled and runs the case's action for it. edit is a QPointer, so
    // the test can see whether the action deleted the control.
    class Keyed : public Form {
      public:
        Keyed() : Form("Keyed") {
            edit = new QLineEdit(this);
            SetKeyPreview(true);
        }
        QPointer<QLineEdit> edit;
        std::function<void(Keyed*)> onF4;
        int handled = 0;

      protected:
        void Form_KeyDown(int& keyCode, int) override {
            // Keys other than F4 pass through untouched. F4 is not zeroed, so the control would
            // get it after the form unless the control is gone.
            if (keyCode != 115) return;  // F4, left for the control too
            ++handled;
            onF4(this);
        }
    };
    using testsupport::ScriptedSeams;
    auto box = [](Keyed*) { platform::SysMsgBox("Delete?", platform::vbYesNo, "t"); };
    // MakeForm returns an owning pointer, so the Choice form is destroyed when this lambda
    // returns, after its modal show.
    auto dialog = [](Keyed* k) {
        auto dlg = platform::MakeForm<Choice>();
        platform::ShowModal(dlg.get(), k);
    };
    const int yes = platform::vbYes, no = platform::vbNo;
    // answer is the message box result the case expects (0 means no box should be shown); editGoes
    // says the action deletes the edit.
    struct Case {
        const char* what;
        std::function<void(ScriptedSeams&)> script;
        std::function<void(Keyed*)> onF4;
        int answer;  // the box's answer, 0: no box
        bool editGoes = false;
    } cases[] = {
        {"box, Enter", [](ScriptedSeams& s) { s.PressInBox(Qt::Key_Return); }, box, yes},
        {"box, Esc", [](ScriptedSeams& s) { s.PressInBox(Qt::Key_Escape); }, box, no},
        {"box, Alt+Y", [](ScriptedSeams& s) { s.PressInBox(Qt::Key_Y, Qt::AltModifier); }, box,
         yes},
        {"box, Alt+N", [](ScriptedSeams& s) { s.PressInBox(Qt::Key_N, Qt::AltModifier); }, box, no},
        {"box, mouse", [](ScriptedSeams& s) { s.ClickInBox(platform::vbYes); }, box, yes},
        {"dialog, Enter",
         [](ScriptedSeams& s) {
             // PressIn sends the key into the modal Choice form and must report success; the
             // form's own handler then answers and hides it.
             s.modalHandlers.enqueue(
                 [](QWidget* w) { EXPECT_TRUE(testsupport::PressIn(w, Qt::Key_Return)); });
         },
         dialog, 0},
        {"dialog, Esc",
         [](ScriptedSeams& s) {
             s.modalHandlers.enqueue(
                 [](QWidget* w) { EXPECT_TRUE(testsupport::PressIn(w, Qt::Key_Escape)); });
         },
         dialog, 0},
        {"dialog, Alt+C",
         [](ScriptedSeams& s) {
             s.modalHandlers.enqueue([](QWidget* w) {
                 EXPECT_TRUE(testsupport::PressIn(w, Qt::Key_C, Qt::AltModifier));
             });
         },
         dialog, 0},
        {"control deleted at once", [](ScriptedSeams&) {}, [](Keyed* k) { delete k->edit.data(); },
         0, true},
        {"control deleted while a box runs", [](ScriptedSeams& s) { s.ClickInBox(platform::vbNo); },
         [](Keyed* k) {
             // The deferred delete is expected to have run by the end of the F4 click, so the edit
             // is gone and must not receive the key.
             k->edit->deleteLater();
             platform::SysMsgBox("Delete?", platform::vbYesNo, "t");
         },
         no, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh ScriptedSeams and form per case, so queued answers and shown boxes never leak
        // between cases.
        ScriptedSeams seams;
        c.script(seams);
        Keyed k;
        k.onF4 = c.onF4;
        platform::LoadForm(&k);
        k.show();
        k.edit->setFocus();
        QTest::keyClick(k.edit, Qt::Key_F4);
        // Exactly one call, even when a dialog's own Enter, Esc or Alt key bubbles up through the
        // edit's parents.
        EXPECT_EQ(k.handled, 1);
        EXPECT_EQ(seams.shown.size(), c.answer ? 1 : 0);
        if (c.answer && !seams.shown.isEmpty()) {
            EXPECT_EQ(seams.shown.first().answer, c.answer);
        }
        EXPECT_EQ(k.edit.isNull(), c.editGoes);
        // The next key is the form's again.
        if (k.edit) {
            k.onF4 = [](Keyed*) {};
            QTest::keyClick(k.edit, Qt::Key_F4);
            EXPECT_EQ(k.handled, 2);
        }
        platform::UnloadForm(&k);
    }
}

TEST(ControlArrays, IndexNameAndMembers) {
    QWidget root;
    // SetCtrlIndex names each control "htField(i)". The indices are created in the order 2, 0, 1,
    // so the later checks do not depend on creation order.
    for (int i : {2, 0, 1}) platform::SetCtrlIndex(new QLineEdit(&root), "htField", i);
    auto* plain = new QLineEdit(&root);
    plain->setObjectName("htName");
    QWidget* f3 = platform::FindCtrl(&root, "htField", 1);
    ASSERT_TRUE(f3);
    EXPECT_EQ(f3->objectName(), "htField(1)");
    // CtrlIndex and CtrlName split the decorated name back apart; a plain name like "htName" gives
    // an empty optional.
    EXPECT_EQ(platform::CtrlIndex(f3), 1);
    EXPECT_EQ(platform::CtrlName(f3), "htField");
    EXPECT_FALSE(platform::CtrlIndex(plain).has_value());
    // all[2] having index 2, although creation order would put index 1 there, shows that CtrlArray
    // orders members by index.
    const QList<QWidget*> all = platform::CtrlArray(&root, "htField");
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(platform::CtrlIndex(all[2]), 2);
}

// A child window shares its frame's window, and so the Alt+letters of the frame's menu bar:
// the active child's own captions come first, the menu bar keeps the rest.
TEST_F(FormsTest, AltLetterOfAChildsCaptionBeatsTheMenuBar) {
    auto* frame = platform::Load<TestFrame>();
    auto* bar = new QMenuBar(frame);
    // Keeps the menu bar as a widget inside the frame, so its Alt shortcuts belong to the frame's
    // window rather than a system menu.
    bar->setNativeMenuBar(false);
    frame->layout()->setMenuBar(bar);
    QStringList menu;
    // Each triggered entry appends its caption to menu, which the cases compare afterwards.
    for (const char* caption : {"&E", "&T", "&N", "&D", "&W"})
        QObject::connect(bar->addAction(caption), &QAction::triggered,
                         [&menu, caption] { menu << caption; });
    frame->show();
    auto* child = platform::Load<TestChild>();
    auto* lay = new QVBoxLayout(child);
    auto* edit = new QPushButton(U("수정 &E"), child);
    auto* off = new QPushButton("&T", child);
    // A disabled button's &T must not take the letter, so the menu bar's &T fires instead.
    off->setEnabled(false);
    // Two buttons share &D. Alt+D moves the focus between them in turn and clicks neither.
    auto* d1 = new QPushButton("&D", child);
    auto* d2 = new QPushButton("&D", child);
    auto* label = new QLabel("&N", child);
    auto* nameBox = new QLineEdit(child);
    // The label's &N moves the focus to its buddy edit.
    label->setBuddy(nameBox);
    auto* home = new QLineEdit(child);
    for (QWidget* w : std::initializer_list<QWidget*>{edit, off, d1, d2, label, nameBox, home})
        lay->addWidget(w);
    QStringList clicked;
    for (QPushButton* b : {edit, d1, d2})
        QObject::connect(b, &QPushButton::clicked, [&clicked, b] { clicked << b->text(); });
    child->Show();
    frame->activateWindow();
    // The child shares the frame's window, so the frame must be the active window before any Alt
    // shortcut can fire; activation is waited for because it may arrive late.
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == frame; }));

    const struct {
        const char* what;
        Qt::Key key;
        QWidget* from;
        QStringList clicked;  // the child's buttons clicked
        QWidget* focus;       // where the focus ends
        QStringList menu;     // the menu bar's entries triggered
    } cases[] = {
        {"a button's letter presses it", Qt::Key_E, home, {U("수정 &E")}, home, {}},
        {"a disabled button leaves it to the menu", Qt::Key_T, home, {}, home, {"&T"}},
        {"a label's letter focuses its buddy", Qt::Key_N, home, {}, nameBox, {}},
        {"a letter named twice focuses the first", Qt::Key_D, home, {}, d1, {}},
        {"and then the next", Qt::Key_D, d1, {}, d2, {}},
        {"and round again", Qt::Key_D, d2, {}, d1, {}},
        {"a letter the child does not name", Qt::Key_W, home, {}, home, {"&W"}},
        {"a letter nobody names", Qt::Key_Q, home, {}, home, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicked.clear();
        menu.clear();
        c.from->setFocus();
        // Focus changes are waited for before the key is sent, so each case starts from its
        // intended widget.
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.from->hasFocus(); }));
        QTest::keyClick(c.from, c.key, Qt::AltModifier);
        // A button's letter clicks it a moment later, as on the desktop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.size() == c.clicked.size(); }));
        EXPECT_EQ(clicked, c.clicked);
        EXPECT_EQ(menu, c.menu);
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
        // Both edits must stay empty, proving the Alt letter was consumed and not typed as text.
        EXPECT_EQ(home->text() + nameBox->text(), "");  // no letter typed
    }

    // An open menu takes Alt with its entries' letters, Alt still held.
    QMenu* sub = bar->addMenu("&M");
    QObject::connect(sub->addAction("&1"), &QAction::triggered, [&menu] { menu << "&M &1"; });
    menu.clear();
    home->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->hasFocus(); }));
    // Alt+M opens the popup. The next Alt+1 goes to the open menu's entry even though Alt is still
    // held.
    QTest::keyClick(home, Qt::Key_M, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == sub; }));
    QTest::keyClick(sub, Qt::Key_1, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu.isEmpty(); }));
    EXPECT_EQ(menu, QStringList({"&M &1"}));
}

}  // namespace

#include "FormsTest.moc"

// Enter presses the focused button once, as on the desktop, unless the
// window's own key handler takes Enter; with the focus on any other control
// it presses the window's default button, but a grid keeps its Enter.
TEST_F(FormsTest, EnterPressesTheFocusedButtonOnce) {
    class Buttons : public Form {
      public:
        Buttons() : Form("Buttons") {
            auto* lay = new QVBoxLayout(this);
            // Iterating over pointers to the members lets each lambda capture b and compare *b
            // with one at click time, logging "one" or "two".
            for (QPushButton** b : {&one, &two}) {
                *b = new QPushButton("b", this);
                lay->addWidget(*b);
                connect(*b, &QPushButton::clicked, this, [this, b] {
                    log << (*b == one ? "one" : "two");
                    if (onClick) onClick();
                });
            }
            edit = new QLineEdit(this);
            list = new QListWidget(this);
            list->addItems({"a", "b"});
            lay->addWidget(edit);
            lay->addWidget(list);
        }
        QPushButton *one, *two;
        QLineEdit* edit;
        QListWidget* list;
        QStringList log;
        std::function<void()> onClick;
        // Non-zero values make the form swallow Enter in KeyDown or in KeyPress respectively.
        int takeEnterDown = 0, takeEnterPress = 0;  // the window's own rule on Enter

      protected:
        void Form_KeyDown(int& keyCode, int) override {
            if (keyCode == 13 && takeEnterDown) keyCode = 0;
        }
        void Form_KeyPress(int& keyAscii) override {
            if (keyAscii == 13 && takeEnterPress) keyAscii = 0;
        }
    };
    enum Focus { One, Two, Edit, List };
    struct Case {
        const char* what;
        bool preview;
        // With rule 2 and a default button, swallowing Enter in KeyPress must also stop the
        // default button from being pressed.
        int rule;  // 1: Form_KeyDown takes Enter, 2: Form_KeyPress does
        bool withDefault;
        Focus focus;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QStringList pressed;
    } cases[] = {
        {"no preview, Enter", false, 0, false, One, Qt::Key_Return, {}, {"one"}},
        {"no preview, keypad Enter",
         false,
         0,
         false,
         Two,
         Qt::Key_Enter,
         Qt::KeypadModifier,
         {"two"}},
        {"preview leaves Enter", true, 0, false, One, Qt::Key_Return, {}, {"one"}},
        {"KeyDown takes Enter", true, 1, false, One, Qt::Key_Return, {}, {}},
        {"KeyPress takes Enter", true, 2, true, One, Qt::Key_Return, {}, {}},
        {"Ctrl+Enter", true, 0, false, One, Qt::Key_Return, Qt::ControlModifier, {}},
        {"Space still presses", true, 0, false, One, Qt::Key_Space, {}, {"one"}},
        {"focused beats default", true, 0, true, Two, Qt::Key_Return, {}, {"two"}},
        {"default from a box", true, 0, true, Edit, Qt::Key_Return, {}, {"one"}},
        {"no default, box", true, 0, false, Edit, Qt::Key_Return, {}, {}},
        {"a grid keeps Enter", true, 0, true, List, Qt::Key_Return, {}, {}},
    };
    // Each case builds a new form, so the default button and preview settings never carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buttons f;
        f.SetKeyPreview(c.preview);
        f.takeEnterDown = c.rule == 1;
        f.takeEnterPress = c.rule == 2;
        if (c.withDefault) f.SetDefaultButton(f.one);
        platform::LoadForm(&f);
        f.show();
        // The form is made the active window so that setFocus can take effect and the key reaches
        // target.
        QApplication::setActiveWindow(&f);
        // Maps the case's Focus value to the widget that receives the focus and the key.
        QWidget* target = c.focus == One    ? static_cast<QWidget*>(f.one)
                          : c.focus == Two  ? static_cast<QWidget*>(f.two)
                          : c.focus == Edit ? static_cast<QWidget*>(f.edit)
                                            : static_cast<QWidget*>(f.list);
        target->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return target->hasFocus(); }));
        QTest::keyClick(target, c.key, c.mods);
        EXPECT_EQ(f.log, c.pressed);
        platform::UnloadForm(&f);
    }

    // A disabled default button is not pressed.
    {
        Buttons f;
        // A default button that is disabled is ignored when Enter is pressed in the edit, so
        // nothing is logged.
        f.SetDefaultButton(f.one);
        f.one->setEnabled(false);
        platform::LoadForm(&f);
        f.show();
        f.edit->setFocus();
        QTest::keyClick(f.edit, Qt::Key_Return);
        EXPECT_TRUE(f.log.isEmpty());
        platform::UnloadForm(&f);
    }
    // One Enter is one press, also when the press asks a question that is
    // answered by Enter, and when the button is a default of its own.
    {
        testsupport::ScriptedSeams seams;
        // The message box opened by the click is answered by Enter. That Enter must not press the
        // focused default button a second time, so the log holds a single "two" and one box
        // answered with vbYes.
        seams.PressInBox(Qt::Key_Return);
        Buttons f;
        f.SetKeyPreview(true);
        f.SetDefaultButton(f.two);
        f.onClick = [] { platform::SysMsgBox("Print?", platform::vbYesNo, "t"); };
        platform::LoadForm(&f);
        f.show();
        QApplication::setActiveWindow(&f);
        f.two->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.two->hasFocus(); }));
        QTest::keyClick(f.two, Qt::Key_Return);
        EXPECT_EQ(f.log, QStringList{"two"});
        ASSERT_EQ(seams.shown.size(), 1);
        EXPECT_EQ(seams.shown.first().answer, platform::vbYes);
        platform::UnloadForm(&f);
    }
}
