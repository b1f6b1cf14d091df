/*
 * Checks the message-box helpers through a scripted seam that records each box's style, title and
 * text and returns queued answers instead of showing a window. It covers the style values each
 * helper picks, the app name as the default title, focus coming back after a box, and the order in
 * which FormatMsg replaces placeholders.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "core/MsgBoxes.h"
#include "core/Session.h"
#include "core/muString.h"
#include "support/ScriptedSeams.h"

using namespace core;

TEST(MsgBoxes, StylesTitlesAndAnswers) {
    testsupport::ScriptedSeams seams;
    gSession().gAppName = U("살베노르");
    // Four accepted boxes cover the first four calls, so the YesNoCancel call after them takes its
    // answer from msgAnswers.
    seams.AcceptBoxes(4);  // Enter on each: the default button
    MyMsg("a");
    MyWarning("b", U("필수입력"));
    EXPECT_EQ(MyYesNo("c", "", false), 7);  // Enter takes the default: No
    EXPECT_EQ(MyYesNo("d"), 6);
    seams.msgAnswers.enqueue(2);
    EXPECT_EQ(MyYesNoCancel("e"), 2);
    seams.AcceptBoxes(1);
    MyErrMSG(U("프로그램 수행도중 오류가 발생했습니다."), 91, "Object variable not set");
    ASSERT_EQ(seams.shown.size(), 6);
    // The third and fourth boxes differ only in the false third argument to MyYesNo, so that
    // argument alone changes the style.
    const int styles[] = {64, 48, 292, 36, 35, 48};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(seams.shown[i].style, styles[i]) << i;
    EXPECT_EQ(seams.shown[0].title, U("살베노르"));
    EXPECT_EQ(seams.shown[1].title, U("필수입력"));
    EXPECT_EQ(seams.shown[5].title, U("오류"));
    EXPECT_EQ(seams.shown[5].text, U("프로그램 수행도중 오류가 발생했습니다.\r\n오류번호 : 91\r\n"
                                     "오류내용 : Object variable not set"));
}

TEST(MsgBoxes, FocusReturnsToTheControlThatHadIt) {
    testsupport::ScriptedSeams seams;
    QWidget w;
    auto* lay = new QVBoxLayout(&w);
    auto* a = new QLineEdit;
    auto* b = new QLineEdit;
    lay->addWidget(a);
    lay->addWidget(b);
    w.show();
    w.activateWindow();
    b->setFocus();
    QApplication::processEvents();
    // The box itself moves the focus elsewhere; the helper must bring it back.
    seams.msgAnswers.enqueue(6);
    // This fake box moves focus to a while it is up, so the check below shows that MyYesNo itself
    // puts focus back on b.
    platform::CurrentSeams().msgBox = [&](const QString&, int, const QString&) {
        a->setFocus();
        return 6;
    };
    EXPECT_EQ(MyYesNo("?"), 6);
    EXPECT_EQ(QApplication::focusWidget(), b);
}

TEST(MsgBoxes, FormatMsgReplacesInOrder) {
    EXPECT_EQ(FormatMsg("%0-%1-%0", {"a", 7}), "a-7-a");
    EXPECT_EQ(FormatMsg("no placeholders", {"x"}), "no placeholders");
    EXPECT_EQ(FormatMsg("%0 %3", {"x"}), "x %3");
    // Indexes are replaced in rising order, so %1 first becomes %2, and the %2 pass then turns it
    // into z.
    EXPECT_EQ(FormatMsg("%1", {"%2", "%2", "z"}), "z");  // argument text is replaced later too
    // %1 is replaced before %10 is reached, so the text reads as one followed by 0.
    EXPECT_EQ(FormatMsg("%10", {0, "one", 2, 3, 4, 5, 6, 7, 8, 9, "ten"}), "one0");
    EXPECT_EQ(FormatMsg("%0", {1.5}), "1.5");
}
