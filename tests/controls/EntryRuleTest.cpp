// The input controls take typed and pasted text by the database's rule (refused characters
// named, NUL dropped), and their byte caps never cut a text that code put in and the user
// did not change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <functional>

#include "ControlTestUtil.h"
#include "controls/HCLimit.h"
#include "controls/HCText.h"
#include "controls/ucFindBox.h"
#include "platform/TextLiteral.h"
#include "support/ScriptedSeams.h"
#include "support/TypeText.h"

using namespace controls;

namespace {

using platform::U;

template <class T>
void RefusesEveryWay(const std::function<QLineEdit*(T*)>& inner) {
    for (auto put : {testsupport::ImeCommit, testsupport::PasteWithCtrlV}) {
        testsupport::ScriptedSeams seams;
        ctltest::Host<T> host;
        QLineEdit* box = inner(host.ctl);
        box->setFocus();
        ctltest::Settle();
        seams.AcceptBoxes(1);
        put(box, U("가😀나") + QChar(0) + "a");
        EXPECT_EQ(box->text(), U("가나a"));
        ASSERT_EQ(seams.shown.size(), 1);
        EXPECT_TRUE(seams.shown[0].text.startsWith(U("[😀](U+1F600)")))
            << qPrintable(seams.lastMsg());
    }
}

}  // namespace

TEST(EntryRule, EveryInputControlRefusesWhatThePageLacks) {
    {
        SCOPED_TRACE("HCText");
        RefusesEveryWay<HCText>([](HCText* t) { return t->txtBox(); });
    }
    {
        SCOPED_TRACE("ucFindBox");
        RefusesEveryWay<ucFindBox>([](ucFindBox* f) { return f->txtName; });
    }
}

TEST(EntryRule, ACapNeverCutsWhatTheUserDidNotChange) {
    testsupport::ScriptedSeams seams;
    ctltest::Host<HCText> host;
    HCText* t = host.ctl;
    t->setMaxLength(4);
    const QString stored = U("가나다");  // 6 bytes
    t->setText(stored);
    t->setFocus();
    ctltest::Settle();
    QTest::keyClick(t->txtBox(), Qt::Key_End);  // a key that changes nothing
    ASSERT_TRUE(t->txtBox()->hasFocus());
    QTest::keyClick(t->txtBox(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.after->hasFocus(); }));
    EXPECT_EQ(t->Text(), stored);
    EXPECT_TRUE(seams.shown.isEmpty());

    // Changed by the user, it loses only what the user deletes.
    t->setText(U("가나다라"));
    t->setFocus();
    ctltest::Settle();
    QTest::keyClick(t->txtBox(), Qt::Key_Home);
    QTest::keyClick(t->txtBox(), Qt::Key_Delete);
    EXPECT_EQ(t->Text(), U("나다라"));
    QTest::keyClick(t->txtBox(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.after->hasFocus(); }));
    EXPECT_EQ(t->Text(), U("나다라"));
    EXPECT_TRUE(seams.shown.isEmpty());

    // Handed on from what was typed elsewhere: told and cut at once, like a paste.
    seams.AcceptBoxes(2);
    t->EnterText(U("라😀마바"));
    EXPECT_EQ(t->Text(), U("라마"));
    EXPECT_EQ(seams.shown.size(), 2);  // the refused character, then the cut
}
