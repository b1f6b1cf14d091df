// A file of its own: with platform/VbFocusDeletedBoxTest.cpp it is also the
// AddressSanitizer build's program (asan_tests, tests/CMakeLists.txt), so
// only what that run needs belongs here.
#include <gtest/gtest.h>

#include <QPointer>

#include "ControlTestUtil.h"
#include "controls/HCText.h"
#include "core/Errors.h"
#include "platform/Handlers.h"
#include "support/ScriptedSeams.h"

using controls::HCText;
using ctltest::Settle;
using TwoBoxes = ctltest::TwoBoxes<HCText>;

// A host that deletes the box inside its own leave check (a plain delete),
// then passes, refuses or fails: nothing touches the deleted box (under
// AddressSanitizer a write into it fails the test), a failure is reported
// once, and the other box takes the focus and runs its own check.
TEST(HCText, AHostDeletingTheBoxInsideItsCheckIsSafe) {
    enum class Answer { Pass, Refuse, Throw };
    for (Answer answer : {Answer::Pass, Answer::Refuse, Answer::Throw}) {
        SCOPED_TRACE(static_cast<int>(answer));
        testsupport::ScriptedSeams seams;
        TwoBoxes w;
        QPointer<HCText> a = w.a;
        platform::Connect(w.a, &HCText::Validate, &w.window, [a, answer](bool& cancel) {
            delete a.data();
            if (answer == Answer::Throw) throw core::AppError(13, "Type mismatch");
            cancel = answer == Answer::Refuse;
        });
        w.a->txtBox()->setFocus();
        if (answer == Answer::Throw) seams.AcceptBoxes(1);
        QTest::keyClick(w.a->txtBox(), Qt::Key_Tab);
        Settle();
        EXPECT_TRUE(a.isNull());
        EXPECT_EQ(seams.shown.size(), answer == Answer::Throw ? 1 : 0);
        int checked = 0;
        platform::Connect(w.b, &HCText::Validate, &w.window, [&](bool& cancel) {
            ++checked;
            cancel = true;
        });
        w.b->txtBox()->setFocus();
        QTest::keyClick(w.b->txtBox(), Qt::Key_Tab);
        EXPECT_EQ(checked, 1);
        EXPECT_EQ(ctltest::Focused(), w.b->txtBox());
    }
}
