// Window placement, opening, focus and field helpers.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/Forms.h"
#include "platform/Units.h"
#include "shell/muFormCtrl.h"
#include "support/MdiTestFrame.h"
#include "support/ScriptedSeams.h"

using platform::Form;

namespace {

// Frame window registered under the name "frmMain". The unload test passes that name in capitals
// and still expects the frame to stay loaded.
class HelperFrame : public testsupport::MdiTestFrame {
    Q_OBJECT
  public:
    HelperFrame() : MdiTestFrame("frmMain") {}
};

// Because its kind is MdiChild, a loaded instance lives in the frame's MDI area. The focus test
// relies on this when it counts exactly one subwindow there.
class HelperChild : public Form {
    Q_OBJECT
  public:
    HelperChild() : Form("HelperChild", Kind::MdiChild) {}
};

class HelperDialog : public Form {
    Q_OBJECT
  public:
    // 200 by 100 pixels is 3000 by 1500 twips at the 15 twips per pixel that the placement test
    // multiplies by.
    HelperDialog() : Form("HelperDialog") { resize(200, 100); }
    // While true, Form_QueryUnload cancels every unload. UnloadAllForms must therefore leave this
    // dialog loaded.
    bool refuse = false;

  protected:
    void Form_QueryUnload(bool& cancel, int) override { cancel = refuse; }
};

class HelperPick : public Form {
    Q_OBJECT
  public:
    HelperPick() : Form("HelperPick") {}
};

class FormCtrlTest : public ::testing::Test {
  protected:
    // refuse is cleared before UnloadEveryForm runs. Otherwise a dialog left refusing by one test
    // would cancel its own unload and stay loaded into the next test.
    void TearDown() override {
        if (auto* d = platform::Loaded<HelperDialog>()) d->refuse = false;
        testsupport::UnloadEveryForm();
    }
    testsupport::ScriptedSeams seams;
};

// With -1, -1 a 3000 by 3000 window grows to 4635 wide and about 5000 high, keeping its left and
// top. A minimised window is refused with false. A maximised one returns true, but its size does
// not change.
TEST_F(FormCtrlTest, FormMinSizeSpringsBackButLeavesMinimisedAndMaximisedAlone) {
    auto* d = platform::Load<HelperDialog>();
    d->show();
    d->Move(1500, 1200, 3000, 3000);
    EXPECT_TRUE(shell::FormMinSize(d, -1, -1));
    EXPECT_EQ(d->Width(), 4635);
    // The height is compared within one pixel's worth of twips, because the window is sized in
    // whole pixels.
    EXPECT_NEAR(d->Height(), 5000, platform::kTwipsPerPixel);
    EXPECT_EQ(d->Left(), 1500);
    EXPECT_EQ(d->Top(), 1200);

    d->Move(1500, 1200, 3000, 3000);
    d->SetWindowState(platform::vbMinimized);
    EXPECT_FALSE(shell::FormMinSize(d, -1, -1));
    d->SetWindowState(platform::vbMaximized);
    // The width is taken while maximised, so the 99999 request can be shown to leave it untouched.
    const int w = d->Width();
    EXPECT_TRUE(shell::FormMinSize(d, 99999, 99999));
    EXPECT_EQ(d->Width(), w);
}

TEST_F(FormCtrlTest, FormSetPosPlacesByAnchorAndModes) {
    QWidget host;
    host.move(300, 200);
    host.resize(600, 400);
    auto* anchor = new QLineEdit(&host);
    anchor->setGeometry(100, 50, 150, 30);
    host.show();
    auto* d = platform::Load<HelperDialog>();  // 3000 x 1500 twips
    const QPoint g = anchor->mapToGlobal(QPoint(0, 0));
    // The anchor's global pixel position and size are turned into twips at 15 per pixel, the same
    // unit that Left, Top and Width report.
    const int ax = g.x() * 15, ay = g.y() * 15, aw = 150 * 15, ah = 30 * 15;
    const int fw = d->Width(), fh = d->Height();
    struct Case {
        int h, v, offX, offY, x, y;
    };
    // Worked example: h 2 centres across the anchor, so x = ax - (3000 - 2250) / 2 = ax - 375. v 5
    // centres down it, so y = ay - (1500 - 450) / 2 = ay - 525. v 3 puts the form just below the
    // anchor, and v 4 just above it.
    const Case cases[] = {
        {0, 3, 0, 0, ax, ay + ah},
        {1, 4, 0, 0, ax + aw - fw, ay - fh},
        {2, 5, 0, 0, ax - (fw - aw) / 2, ay - (fh - ah) / 2},
        {2, 3, 0, 0, ax - (fw - aw) / 2, ay + ah},
        {7, 6, 150, 300, 150, ay + 300},  // an unknown mode leaves the screen edge
        {0, 9, 0, 0, ax, 0},
    };
    for (const Case& c : cases) {
        shell::FormSetPos(d, anchor, c.h, c.v, c.offX, c.offY);
        EXPECT_EQ(d->Left(), c.x) << c.h << "," << c.v;
        EXPECT_EQ(d->Top(), c.y) << c.h << "," << c.v;
    }
    // With no anchor the form is centred on the screen, whatever the modes.
    shell::FormSetPos(d, nullptr, 0, 3);
    EXPECT_EQ(d->Left(), (platform::ScreenWidth() - fw) / 2);
    EXPECT_EQ(d->Top(), (platform::ScreenHeight() - fh) / 2);
}

TEST_F(FormCtrlTest, ShowFormModalOwnerIsTheFrameForChildWindows) {
    auto* frame = platform::Load<HelperFrame>();
    frame->show();
    auto* child = platform::Load<HelperChild>();
    child->Show();
    auto* pick = platform::Load<HelperPick>();
    QList<QWidget*> owners;
    // Each scripted handler records the owner the dialog was shown with, then unloads the dialog
    // so that ShowFormModal can return.
    auto record = [&](QWidget* w) {
        owners << w->parentWidget();
        platform::UnloadForm(qobject_cast<Form*>(w));
    };
    // One handler per call; the three calls below consume them in order.
    for (int i = 0; i < 3; ++i) seams.modalHandlers.enqueue(record);
    shell::ShowFormModal(platform::Load<HelperDialog>(), child);
    shell::ShowFormModal(platform::Load<HelperDialog>(), pick);
    shell::ShowFormModal(platform::Load<HelperDialog>(), nullptr);
    // An MDI child's dialog is owned by the frame, a plain form owns its own dialog, and a null
    // owner stays null.
    EXPECT_EQ(owners, (QList<QWidget*>{frame, pick, nullptr}));
    EXPECT_EQ(seams.modalShown.size(), 3);
}

TEST_F(FormCtrlTest, FormFocusLoadsOrRestoresTheSingleInstance) {
    auto* frame = platform::Load<HelperFrame>();
    frame->show();
    auto* child = new HelperChild;  // not loaded yet
    // The instance is registered but not loaded, so FormFocus has to load it. The lower-case name
    // in the check below shows that IsFormLoaded ignores case.
    platform::SetDefaultInstance("HelperChild", child);
    shell::FormFocus(child);
    EXPECT_TRUE(shell::IsFormLoaded("helperchild"));
    child->SetWindowState(platform::vbMinimized);
    // Load returns the same default instance, which FormFocus restores from minimised. It does not
    // open a second subwindow.
    shell::FormFocus(platform::Load<HelperChild>());
    EXPECT_EQ(child->WindowState(), platform::vbNormal);
    EXPECT_EQ(frame->area->subWindowList().size(), 1);
}

TEST_F(FormCtrlTest, UnloadAllFormsSparesTheNamedAndTheRefusing) {
    platform::Load<HelperFrame>()->show();
    platform::Load<HelperChild>()->Show();
    platform::Load<HelperDialog>()->refuse = true;
    platform::Load<HelperPick>();
    // The name to spare is matched regardless of case. The refusing dialog survives as well, while
    // the other two forms are unloaded.
    shell::UnloadAllForms("FRMMAIN");
    EXPECT_TRUE(shell::IsFormLoaded("frmMain"));
    EXPECT_TRUE(shell::IsFormLoaded("HelperDialog"));
    EXPECT_FALSE(shell::IsFormLoaded("HelperChild"));
    EXPECT_FALSE(shell::IsFormLoaded("HelperPick"));
}

TEST_F(FormCtrlTest, CheckRequiredTellsAndFocuses) {
    QLineEdit box;
    struct Case {
        QString text, field;
        bool zeroIsEmpty, missing;
        QString msg;
    };
    // "0" counts as missing only when zeroIsEmpty is set. An empty field name switches to the
    // generic message without a bracketed name.
    const Case cases[] = {
        {"abc", "상호", false, false, ""},
        {"0", "상호", false, false, ""},
        {"0", "상호", true, true, "[상호]은(는) 필수 입력 사항입니다."},
        {"", "상호", false, true, "[상호]은(는) 필수 입력 사항입니다."},
        {"", "", false, true, "필수 입력사항을 입력하지 않았습니다."},
    };
    for (const Case& c : cases) {
        seams.shown.clear();
        box.setText(c.text);
        // The box is scripted before the call because CheckRequired shows it synchronously and
        // then focuses the box.
        if (c.missing) seams.ExpectBox(c.msg);
        EXPECT_EQ(shell::CheckRequired(&box, c.field, c.zeroIsEmpty), c.missing)
            << c.text.toStdString();
        if (c.missing) {
            ASSERT_EQ(seams.shown.size(), 1);
            EXPECT_EQ(seams.shown[0].text, c.msg);
            EXPECT_EQ(seams.shown[0].title, QString("필수입력"));
        } else {
            EXPECT_TRUE(seams.shown.isEmpty());
        }
    }
}

TEST_F(FormCtrlTest, OptionArraysAndControlArrays) {
    QWidget host;
    QList<QAbstractButton*> opts;
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(&host);
        platform::SetCtrlIndex(b, "optDel", i);
        opts << b;
    }
    // With no button checked the result is 0, the same value as the first option.
    EXPECT_EQ(shell::GetSelOptionIdx(opts), 0);
    opts[2]->setChecked(true);
    EXPECT_EQ(shell::GetSelOptionIdx(opts), 2);
    EXPECT_TRUE(shell::IsCtrlArray(opts[1]));
    EXPECT_FALSE(shell::IsCtrlArray(&host));
    // A gap in the array is the procedure's own failure: error box, result 0.
    platform::SetCtrlIndex(opts[0], "optDel", 7);
    seams.AcceptBoxes(1);  // the error box
    EXPECT_EQ(shell::GetSelOptionIdx(opts), 0);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().endsWith("in procedure GetSelOptionIdx of Module modOptionBtn"));
}

TEST_F(FormCtrlTest, EnterAndArrowsMoveTheFocusAfterTheHandler) {
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    QLineEdit a, b, c;
    for (QLineEdit* e : {&a, &b, &c}) lay->addWidget(e);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    a.setFocus();
    shell::KeyUpDownTab(13);
    EXPECT_TRUE(a.hasFocus());  // not before the handler has returned
    // KeyUpDownTab only queues the focus move, so the event loop has to run before the focus
    // changes. 13 and 40 move forward, 38 moves back, and 39 is ignored.
    QCoreApplication::processEvents();
    EXPECT_TRUE(b.hasFocus());
    shell::KeyUpDownTab(40);
    QCoreApplication::processEvents();
    EXPECT_TRUE(c.hasFocus());
    shell::KeyUpDownTab(38);
    QCoreApplication::processEvents();
    EXPECT_TRUE(b.hasFocus());
    shell::KeyUpDownTab(39);  // not a key of this helper
    QCoreApplication::processEvents();
    EXPECT_TRUE(b.hasFocus());
    shell::KeyLeftRightTab(37);
    QCoreApplication::processEvents();
    EXPECT_TRUE(a.hasFocus());

    // The whole text of the focused box, a masked box by its text + 2.
    a.setInputMask("0000-00-00");
    a.setText("20261214");
    shell::SelAllText();
    EXPECT_EQ(a.selectedText(), "2026-12-14");
    b.setText("hello");
    b.setFocus();
    shell::SelAllText();
    EXPECT_EQ(b.selectedText(), "hello");
}

}  // namespace

#include "muFormCtrlTest.moc"

// Worked example: 2000 twips is 133 pixels, less the box's 22, which leaves a 111-pixel list. 2500
// twips sets a minimum width of 166 pixels.
TEST(CmbSetSize, DroppedListIsTheHeightGivenLessTheBox) {
    QWidget host;
    auto* box = new QComboBox(&host);
    box->setGeometry(10, 10, 120, 22);
    for (int i = 0; i < 100; ++i) box->addItem(QString("item %1").arg(i));
    host.resize(300, 200);
    host.show();
    shell::CmbSetSize(box, 2500, 2000);
    box->showPopup();
    QWidget* popup = box->view()->window();
    EXPECT_EQ(popup->height(), 2000 / 15 - box->height());
    EXPECT_GE(popup->width(), 2500 / 15);
    box->hidePopup();
}
