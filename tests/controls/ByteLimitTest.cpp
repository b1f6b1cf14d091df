// The byte limit of code page 949 behaves the same in an HCText box (its
// MaxLength) and in a plain line edit given one with LimitBytes.
#include <gtest/gtest.h>

#include <QClipboard>
#include <functional>

#include "ControlTestUtil.h"
#include "controls/ByteLimit.h"
#include "controls/HCText.h"
#include "core/muString.h"
#include "support/ScriptedSeams.h"

using ctltest::Host;

namespace {

using core::U;

// One box under test: the line edit the user types into, and the box after it.
struct LimitedBox {
    std::function<void(long)> limit;
    QLineEdit* box;
    QLineEdit* after;
};

struct Case {
    const char* what;
    long limit;
    const char* before;  // put in by code
    int cursor;          // -1: at the end
    std::function<void(QLineEdit*)> act;
    const char* shown;
};

void CheckCases(const char* host, const std::function<LimitedBox()>& make) {
    const Case cases[] = {
        {"typing stops at the limit", 3, "", -1, [](QLineEdit* b) { QTest::keyClicks(b, "abcd"); },
         "abc"},
        {"a key in the middle of a full box is refused", 3, "abc", 1,
         [](QLineEdit* b) { QTest::keyClick(b, Qt::Key_X); }, "abc"},
        {"a key over a selection replaces it", 3, "abc", -1,
         [](QLineEdit* b) {
             b->selectAll();
             QTest::keyClick(b, Qt::Key_X);
         },
         "x"},
        {"input-method commits stop before a syllable would not fit", 5, "a", -1,
         [](QLineEdit* b) { ctltest::CommitText(b, U("가나다")); }, "a가나"},
        {"a paste is cut to whole syllables", 5, "", -1,
         [](QLineEdit* b) {
             QApplication::clipboard()->setText(U("가나다라"));
             QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
         },
         "가나"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(host) + ": " + c.what);
        testsupport::ScriptedSeams seams;
        LimitedBox h = make();
        h.limit(c.limit);
        h.box->setFocus();
        h.box->setText(U(c.before));
        if (c.cursor >= 0) h.box->setCursorPosition(c.cursor);
        c.act(h.box);
        EXPECT_EQ(h.box->text(), U(c.shown));
        EXPECT_TRUE(seams.shown.isEmpty());
    }
    {
        SCOPED_TRACE(std::string(host) +
                     ": a longer text put in by code is left whole by passing through");
        testsupport::ScriptedSeams seams;
        LimitedBox h = make();
        h.limit(4);
        h.box->setFocus();
        h.box->setText(U("가나다"));
        h.after->setFocus();
        h.box->setFocus();
        h.after->setFocus();
        EXPECT_EQ(h.box->text(), U("가나다"));
        EXPECT_TRUE(seams.shown.isEmpty());
    }
    {
        SCOPED_TRACE(std::string(host) +
                     ": a longer text the user changed is told and cut on "
                     "leaving");
        testsupport::ScriptedSeams seams;
        LimitedBox h = make();
        h.limit(4);
        h.box->setFocus();
        h.box->setText(U("가나다"));
        h.box->setModified(true);  // a change of the user's that no key release followed
        seams.AcceptBoxes(1);      // the length message
        h.after->setFocus();
        ASSERT_EQ(seams.shown.size(), 1);
        EXPECT_EQ(seams.shown[0].title, U("입력길이 초과"));
        EXPECT_TRUE(seams.shown[0].text.startsWith(U("최대 입력 길이를 초과하였습니다.")));
        EXPECT_TRUE(seams.shown[0].text.contains(
            U("현재 입력된 길이는 6 이며, 최대입력 길이는 4 입니다.")));
        EXPECT_EQ(h.box->text(), U("가나"));
    }
}

}  // namespace

TEST(ByteLimit, APlainLineEditKeepsTheLimitOfAnHCTextBox) {
    std::unique_ptr<Host<controls::HCText>> hc;
    CheckCases("HCText", [&] {
        hc = std::make_unique<Host<controls::HCText>>();
        controls::HCText* t = hc->ctl;
        return LimitedBox{[t](long n) { t->setMaxLength(n); }, t->txtBox(), hc->after};
    });
    hc.reset();
    std::unique_ptr<Host<QLineEdit>> le;
    CheckCases("QLineEdit", [&] {
        le = std::make_unique<Host<QLineEdit>>();
        QLineEdit* e = le->ctl;
        return LimitedBox{[e](long n) { controls::LimitBytes(e, n); }, e, le->after};
    });
}

TEST(ByteLimit, LimitBytesIsReadBackAndReplaced) {
    Host<QLineEdit> h;
    EXPECT_EQ(controls::BytesLimit(h.ctl), 0);
    controls::LimitBytes(h.ctl, 255);
    EXPECT_EQ(controls::BytesLimit(h.ctl), 255);
    EXPECT_EQ(h.ctl->maxLength(), 255);
    controls::LimitBytes(h.ctl, 4);  // one limiter, the new limit
    EXPECT_EQ(controls::BytesLimit(h.ctl), 4);
    h.ctl->setFocus();
    QTest::keyClicks(h.ctl, "abcdef");
    EXPECT_EQ(h.ctl->text(), "abcd");
}
