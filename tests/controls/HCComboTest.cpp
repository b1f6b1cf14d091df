/*
 * Tests HCCombo's item list, selection, signals, keyboard handling and drop-down sizing. Items
 * carry a text (List) and an optional code (List2), and ItemData reads that code as a number. The
 * Host tests place the combo between a before and an after widget, so focus moves can be checked.
 * ScriptedSeams is created before the Host in the focus tests and outlives it.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QSignalSpy>

#include "ControlTestUtil.h"
#include "controls/HCCombo.h"
#include "core/Errors.h"
#include "shell/FormStyle.h"
#include "support/ScriptedSeams.h"

using controls::HCCombo;
using ctltest::Host;
using ctltest::Settle;

TEST(HCCombo, ItemsCodesAndItemData) {
    HCCombo c;
    c.Clear();
    c.AddItem("상호", -1, "c.compname");
    c.AddItem("백이십삼", -1, "123");
    c.AddItem("큰수", -1, "2147483648");
    c.AddItem("없음");
    c.AddItem("같은코드", -1, "c.compname");
    // Inserting at index 0 shifts every earlier item down by one, so "상호" is now at index 1 and
    // NewIndex reports 0.
    c.AddItem("맨앞", 0, "first");
    EXPECT_EQ(c.NewIndex(), 0);
    EXPECT_EQ(c.ListCount(), 6);
    EXPECT_EQ(c.ListIndex(), -1);  // adding never selects
    EXPECT_EQ(c.List(1), "상호");
    EXPECT_EQ(c.List2(1), "c.compname");
    EXPECT_EQ(c.ItemData(1), 0);
    EXPECT_EQ(c.ItemData(2), 123);
    // A code past the int range reads as 0, like an item without a code.
    EXPECT_EQ(c.ItemData(3), 0);
    EXPECT_EQ(c.List2(4), "");
    EXPECT_EQ(c.FindItemData(123), 2);
    // Item 0 has the non-numeric code "first", so its ItemData is 0 and it is the lowest index
    // matching 0.
    EXPECT_EQ(c.FindItemData(0), 0);  // "first" is no number
    // FindCODE matches case-sensitively and returns -1 on no match.
    EXPECT_EQ(c.FindCODE("C.COMPNAME"), -1);
    EXPECT_EQ(c.FindCODE("c.compname"), 1);  // the lower of two
    EXPECT_EQ(c.ListIndex(), -1);            // without bMoveListidx nothing moves
    EXPECT_EQ(c.FindCODE("123", true), 2);
    EXPECT_EQ(c.ListIndex(), 2);
    EXPECT_EQ(c.Text(), "백이십삼");
    EXPECT_EQ(c.Text2(), "123");
    EXPECT_EQ(c.ItemData(), 123);
    // setText2 rewrites only the selected item's code; the selection stays where it is.
    c.setText2("x");
    EXPECT_EQ(c.Text2(), "x");
    EXPECT_EQ(c.ListIndex(), 2);
    c.setText("상호");
    EXPECT_EQ(c.Text2(), "c.compname");
    c.setListIndex(-1);
    EXPECT_EQ(c.Text(), "");
    EXPECT_EQ(c.Text2(), "");
    // Index 6 equals ListCount, so it is out of range and throws. Inserting at 9 below throws for
    // the same reason.
    EXPECT_THROW(c.setListIndex(6), core::AppError);
    EXPECT_THROW(c.List(6), core::AppError);
    EXPECT_THROW(c.setText("없는값"), core::AppError);
    EXPECT_THROW(c.AddItem("x", 9), core::AppError);
    c.Clear();
    EXPECT_EQ(c.ListCount(), 0);
    EXPECT_EQ(c.ListIndex(), -1);
    EXPECT_EQ(c.Text2(), "");
}

TEST(HCCombo, ClickFollowsEverySelection) {
    Host<HCCombo> h;
    h.ctl->setAutoShowItem(false);
    h.ctl->AddItem("a", -1, "A");
    h.ctl->AddItem("b", -1, "B");
    QStringList codes;
    // Click is collected together with the code current at emission, so the list shows both the
    // order and the selection at each emission.
    QObject::connect(h.ctl, &HCCombo::Click, [&] { codes << h.ctl->Text2(); });
    h.ctl->setListIndex(1);
    h.ctl->FindCODE("A", true);
    h.ctl->cmbMain()->setFocus();
    QTest::keyClick(h.ctl->cmbMain(), Qt::Key_Down);
    // Three Clicks are expected: one from setListIndex, one from FindCODE with its move flag, and
    // one from the Down key.
    EXPECT_EQ(codes, (QStringList{"B", "A", "B"}));
}

TEST(HCCombo, KeysMoveTheFocus) {
    testsupport::ScriptedSeams seams;
    {
        Host<HCCombo> h;
        h.ctl->setAutoShowItem(false);
        h.ctl->AddItem("a", -1, "A");
        h.ctl->AddItem("b", -1, "B");
        h.ctl->setListIndex(0);
        h.ctl->cmbMain()->setFocus();
        // Right sends focus forward to h.after and Left sends it back to h.before. Each press
        // starts from a refocused combo.
        QTest::keyClick(h.ctl->cmbMain(), Qt::Key_Right);
        Settle();
        EXPECT_EQ(ctltest::Focused(), h.after);
        h.ctl->cmbMain()->setFocus();
        QTest::keyClick(h.ctl->cmbMain(), Qt::Key_Left);
        Settle();
        EXPECT_EQ(ctltest::Focused(), h.before);
        EXPECT_EQ(h.ctl->ListIndex(), 0);  // Left and Right never change the selection
        h.ctl->cmbMain()->setFocus();
        QTest::keyClick(h.ctl->cmbMain(), Qt::Key_Return);
        Settle();
        EXPECT_EQ(ctltest::Focused(), h.after);
    }
    {
        Host<HCCombo> h;
        h.ctl->setAutoShowItem(false);
        // With AutoTab off the same keys go to KeyDown as 13, 37 and 39, and focus stays in the
        // combo.
        h.ctl->setAutoTab(false);
        h.ctl->AddItem("a");
        QList<int> down;
        QObject::connect(h.ctl, &HCCombo::KeyDown, [&](int& kc, int&) { down << kc; });
        h.ctl->cmbMain()->setFocus();
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_Left, Qt::Key_Right})
            QTest::keyClick(h.ctl->cmbMain(), k);
        Settle();
        EXPECT_EQ(down, (QList<int>{13, 37, 39}));
        EXPECT_EQ(ctltest::Focused(), h.ctl->cmbMain());
    }
}

TEST(HCCombo, FocusEffectAndDropDown) {
    testsupport::ScriptedSeams seams;
    Host<HCCombo> h;
    h.ctl->AddItem("a");
    h.ctl->setFocusEffect(true);
    h.ctl->setBackColor(8454143);
    h.ctl->cmbMain()->setFocus();
    // While it has focus, the focus effect paints the base with a fixed colour instead of the set
    // BackColor.
    EXPECT_EQ(h.ctl->cmbMain()->palette().color(QPalette::Base), QColor(255, 224, 192));
    // The drop-down is checked only after pending events run.
    Settle();
    EXPECT_TRUE(h.ctl->cmbMain()->view()->isVisible());  // AutoShowItem drops the list
    h.ctl->cmbMain()->hidePopup();
    h.after->setFocus();
    // On leaving, the base turns white rather than back to the set BackColor.
    EXPECT_EQ(h.ctl->cmbMain()->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST(HCCombo, ListSize) {
    HCCombo c;
    c.SetListSize(1900, 5000);
    EXPECT_EQ(c.cmbMain()->property("droppedWidth").toInt(), 126);
    EXPECT_EQ(c.cmbMain()->property("droppedHeight").toInt(), 333);
    EXPECT_GE(c.cmbMain()->view()->minimumWidth(), 126);
}

TEST(HCCombo, DroppedListTakesTheHeightGiven) {
    Host<HCCombo> h;
    for (int i = 0; i < 100; ++i) h.ctl->AddItem(QString("item %1").arg(i));
    h.ctl->setListIndex(50);
    QComboBox* box = h.ctl->cmbMain();
    QWidget* popup = box->view()->window();
    // Without a size the style drops the whole list, as tall as the screen lets it.
    box->showPopup();
    // With no size set, 100 items produce a popup taller than 400 pixels.
    EXPECT_GT(popup->height(), 400);
    box->hidePopup();

    h.ctl->SetListSize(1900, 5000);
    box->showPopup();
    EXPECT_EQ(popup->height(), 333);
    // The sized popup's top is the combo's bottom edge in global coordinates.
    EXPECT_EQ(popup->y(), box->mapToGlobal(QPoint(0, box->height())).y());  // right below the box
    EXPECT_GE(popup->width(), 126);
    EXPECT_TRUE(box->view()->viewport()->rect().intersects(
        box->view()->visualRect(box->view()->currentIndex())));  // the chosen item in sight
    box->hidePopup();

    // A short list stays as short as its items.
    h.ctl->Clear();
    // Two items need less than the 333-pixel cap, so the popup stays shorter.
    h.ctl->AddItem("a");
    h.ctl->AddItem("b");
    box->showPopup();
    EXPECT_LT(popup->height(), 333);
    box->hidePopup();
}

// The match-mode combo of the search panels sizes its list through the
// control's own SetListSize, as a direct call does.
TEST(HCCombo, FindOpComboSizesTheOwnList) {
    HCCombo viaStyle, direct;
    // SetFindOpCombo fills the four FindOpItem entries, selects index 0 and sizes the list. Its
    // visible-item count, view width and droppedHeight must equal those from a direct
    // SetListSize(2500, 2000).
    shell::SetFindOpCombo(&viaStyle, 0);
    for (int i = 0; i < 4; ++i) direct.AddItem(shell::FindOpItem(i));
    direct.SetListSize(2500, 2000);
    EXPECT_EQ(viaStyle.ListCount(), 4);
    EXPECT_EQ(viaStyle.ListIndex(), 0);
    QComboBox* a = viaStyle.cmbMain();
    QComboBox* b = direct.cmbMain();
    EXPECT_EQ(a->maxVisibleItems(), b->maxVisibleItems());
    EXPECT_EQ(a->view()->minimumWidth(), b->view()->minimumWidth());
    EXPECT_EQ(a->property("droppedHeight"), b->property("droppedHeight"));
    EXPECT_TRUE(a->property("droppedHeight").isValid());
}
