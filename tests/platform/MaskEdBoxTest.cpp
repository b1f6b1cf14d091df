// The masked box's keys: digits fill slots in overtype, Backspace and Delete
// empty slots, Cut copies and empties the selection, and a locked box lets the
// caret move and the text be copied but changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "platform/MaskedEdit.h"
#include "support/ScriptedSeams.h"

using platform::MaskEdBox;

namespace {

struct MaskedBox : ::testing::Test {
    testsupport::ScriptedSeams seams;
    QWidget window;
    MaskEdBox* box = new MaskEdBox(&window);
    void SetUp() override {
        box->SetMask(QStringLiteral("####-##-##"));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
    }
};

TEST_F(MaskedBox, EditingKeysKeepTheMaskInPlace) {
    box->setCursorPosition(0);
    QTest::keyClicks(box, "202612");
    EXPECT_EQ(box->text(), "2026-12-__");
    EXPECT_EQ(box->cursorPosition(), 8);

    QTest::keyClick(box, Qt::Key_Backspace);  // the slot before the caret
    EXPECT_EQ(box->text(), "2026-1_-__");
    EXPECT_EQ(box->cursorPosition(), 6);

    box->setCursorPosition(2);
    QTest::keyClick(box, Qt::Key_Delete);  // empties the slot, the caret stays
    EXPECT_EQ(box->text(), "20_6-1_-__");
    EXPECT_EQ(box->cursorPosition(), 2);
    box->setCursorPosition(4);
    QTest::keyClick(box, Qt::Key_Delete);  // on a literal: nothing
    EXPECT_EQ(box->text(), "20_6-1_-__");

    box->setSelection(0, 2);
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "20");
    EXPECT_EQ(box->text(), "___6-1_-__");
    box->setSelection(3, 3);  // "6-1": the literal stays
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "____-__-__");
}

TEST_F(MaskedBox, LockedBoxMovesAndCopiesButChangesNothing) {
    box->SetMaskedText(QStringLiteral("2026-12-15"));
    box->setReadOnly(true);
    box->setCursorPosition(0);
    QTest::keyClick(box, Qt::Key_End);
    EXPECT_EQ(box->cursorPosition(), 10);
    QTest::keyClick(box, Qt::Key_Left);
    EXPECT_EQ(box->cursorPosition(), 9);
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_5}) QTest::keyClick(box, key);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "2026-12-15");
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "2026-12-15");
}

}  // namespace
