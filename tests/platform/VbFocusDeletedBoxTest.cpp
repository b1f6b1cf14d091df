// A file of its own: with controls/HCTextDeletedBoxTest.cpp it is also the
// AddressSanitizer build's program (asan_tests, tests/CMakeLists.txt), so
// only what that run needs belongs here.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "platform/AppError.h"
#include "platform/VbControl.h"
#include "support/ScriptedSeams.h"

using platform::VbLineEdit;

// A box deleted inside its own leave check or its lost focus, by a plain
// delete, alone or with the window (form) that holds it: nothing of the focus
// rule touches it afterwards, whatever the check answered, and the rule runs
// on for the boxes left. Under AddressSanitizer a write into the deleted box
// fails the test.
TEST(VbFocus, ABoxDeletedInsideItsOwnCheckIsLeftAlone) {
    enum class Gone { Box, Form };
    enum class Answer { Pass, Refuse, Throw };
    enum class Move { Program, Tab, Click };  // Tab in the box, a click on the next box
    struct Case {
        const char* name;
        Gone gone;
        Answer answer;
        bool inLostFocus;  // deleted in the lost focus of a passed move, not in the check
        Move move;
    } cases[] = {
        {"box, passes", Gone::Box, Answer::Pass, false, Move::Program},
        {"box, passes a Tab", Gone::Box, Answer::Pass, false, Move::Tab},
        {"box, refuses", Gone::Box, Answer::Refuse, false, Move::Program},
        {"box, refuses a Tab", Gone::Box, Answer::Refuse, false, Move::Tab},
        {"box, throws", Gone::Box, Answer::Throw, false, Move::Program},
        {"box, throws on a Tab", Gone::Box, Answer::Throw, false, Move::Tab},
        {"box, refuses a click", Gone::Box, Answer::Refuse, false, Move::Click},
        {"box, throws on a click", Gone::Box, Answer::Throw, false, Move::Click},
        {"box, in its lost focus", Gone::Box, Answer::Pass, true, Move::Program},
        {"box, in its lost focus on a Tab", Gone::Box, Answer::Pass, true, Move::Tab},
        {"form, passes", Gone::Form, Answer::Pass, false, Move::Program},
        {"form, refuses a click", Gone::Form, Answer::Refuse, false, Move::Click},
        {"form, throws on a Tab", Gone::Form, Answer::Throw, false, Move::Tab},
        {"form, in its lost focus", Gone::Form, Answer::Pass, true, Move::Click},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedSeams seams;
        QWidget w;
        auto* lay = new QVBoxLayout(&w);
        QPointer<QWidget> form = new QWidget(&w);
        form->setProperty("vbFormName", "form");
        QPointer<VbLineEdit> box = new VbLineEdit(form);
        (new QVBoxLayout(form))->addWidget(box);
        auto* next = new VbLineEdit(&w);
        auto* last = new QLineEdit(&w);
        lay->addWidget(form);
        lay->addWidget(next);
        lay->addWidget(last);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        const auto drop = [&] {
            if (c.gone == Gone::Box)
                delete box.data();
            else
                delete form.data();
        };
        if (c.inLostFocus) {
            box->focus.validate = [](QWidget*) { return true; };
            box->focus.lostFocus = drop;
        } else {
            box->focus.validate = [&](QWidget*) {
                const Answer answer = c.answer;  // this closure goes with the box
                drop();
                if (answer == Answer::Throw) throw platform::AppError(5, "check failed");
                return answer == Answer::Pass;
            };
        }
        box->setFocus();
        ASSERT_TRUE(box->focus.HasFocus());
        if (c.answer == Answer::Throw) seams.AcceptBoxes(1);
        switch (c.move) {
            case Move::Program:
                next->setFocus(Qt::TabFocusReason);
                break;
            case Move::Tab:
                QTest::keyClick(box, Qt::Key_Tab);
                break;
            case Move::Click:
                QTest::mouseClick(next, Qt::LeftButton);
                break;
        }
        EXPECT_TRUE(box.isNull());
        EXPECT_EQ(form.isNull(), c.gone == Gone::Form);
        EXPECT_EQ(seams.shown.size(), c.answer == Answer::Throw ? 1 : 0);
        // The next box's own rule runs as before: it takes the focus, and its
        // check runs and refuses.
        int asked = 0;
        next->focus.validate = [&](QWidget*) { return ++asked, false; };
        next->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(next->focus.HasFocus());
        QTest::keyClick(next, Qt::Key_Tab);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}
