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
    // Applies the limit through the host's own means, so one case table runs against both kinds of
    // box.
    std::function<void(long)> limit;
    QLineEdit* box;
    // A second focusable widget, used to make the box lose focus.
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

// Each case builds a new host and a new ScriptedSeams, so no case sees another's state. Every
// non-paste case also expects no message box.
void CheckCases(const char* host, const std::function<LimitedBox()>& make) {
    // Latin letters count one byte and syllables two. So "a가나" exactly fills 5, and "가나다" (6
    // bytes) already exceeds 4, which makes it a longer stored text.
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
        {"Backspace in a longer stored text takes one character, cutting nothing else", 4, "가나다",
         -1, [](QLineEdit* b) { QTest::keyClick(b, Qt::Key_Backspace); }, "가나"},
        {"Delete at the start of a longer stored text keeps its end", 4, "가나다라", 0,
         [](QLineEdit* b) { QTest::keyClick(b, Qt::Key_Delete); }, "나다라"},
        {"a key into a longer stored text is not taken", 4, "가나다", -1,
         [](QLineEdit* b) { QTest::keyClick(b, Qt::Key_X); }, "가나다"},
        {"a syllable committed into a longer stored text is not taken", 4, "가나다", 1,
         [](QLineEdit* b) { ctltest::CommitText(b, U("라")); }, "가나다"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(host) + ": " + c.what);
        testsupport::ScriptedSeams seams;
        LimitedBox h = make();
        h.limit(c.limit);
        h.box->setFocus();
        // The focus is set first; the text then comes from code, which is how a text longer than
        // the limit gets into the box.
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
        // Focus enters and leaves twice; passing through must not trim the text.
        h.after->setFocus();
        h.box->setFocus();
        h.after->setFocus();
        EXPECT_EQ(h.box->text(), U("가나다"));
        EXPECT_TRUE(seams.shown.isEmpty());
    }
    {
        SCOPED_TRACE(std::string(host) +
                     ": a longer text the user shortened is left as it is on leaving");
        testsupport::ScriptedSeams seams;
        LimitedBox h = make();
        h.limit(4);
        h.box->setFocus();
        h.box->setText(U("가나다라"));
        // Backspace leaves 6 bytes, still over the limit, and leaving the box keeps them.
        QTest::keyClick(h.box, Qt::Key_Backspace);
        h.after->setFocus();
        EXPECT_EQ(h.box->text(), U("가나다"));
        EXPECT_TRUE(seams.shown.isEmpty());
    }
    // A paste that does not fit beside what the box keeps: what fits goes in
    // and the length message names the length it would have made.
    const struct Paste {
        const char* what;
        const char* before;
        int selFrom, selLen;  // the selection the paste replaces
        const char* shown;
        // Bytes the paste would have made: what the box keeps plus the clipboard's 8 bytes. The
        // empty box gives 8, "a" gives 9, and "가나다" with its first two syllables selected keeps
        // "다" (2 bytes), giving 10.
        int wanted;
    } pastes[] = {
        {"into an empty box", "", 0, 0, "가나", 8},
        {"beside a text", "a", 1, 0, "a가나", 9},
        {"over part of a longer stored text", "가나다", 0, 2, "가다", 10},
    };
    for (const Paste& p : pastes) {
        SCOPED_TRACE(std::string(host) + ": a paste " + p.what);
        testsupport::ScriptedSeams seams;
        LimitedBox h = make();
        h.limit(5);
        h.box->setFocus();
        h.box->setText(U(p.before));
        h.box->setSelection(p.selFrom, p.selLen);
        // With no selection, the cursor is placed explicitly where the paste goes.
        if (p.selLen == 0) h.box->setCursorPosition(p.selFrom);
        QApplication::clipboard()->setText(U("가나다라"));
        // The box is expected before Ctrl+V, because the paste itself shows it.
        seams.ExpectBox(U("최대 입력 길이를 초과하였습니다. 입력된 자료는 길이에 맞게 자동으로 "
                          "짤립니다.\r\n\r\n현재 입력된 길이는 %1 이며, 최대입력 길이는 5 "
                          "입니다.\r\n(한글은 한 글자당 길이가 2입니다.)")
                            .arg(p.wanted));
        QTest::keyClick(h.box, Qt::Key_V, Qt::ControlModifier);
        // Whole syllables go in while they fit in 5 bytes: two into the empty box (4), two beside
        // "a" (5), and one before "다" (2 + 2).
        EXPECT_EQ(h.box->text(), U(p.shown));
        ASSERT_EQ(seams.shown.size(), 1);
        EXPECT_EQ(seams.shown[0].title, U("입력길이 초과"));
    }
}

}  // namespace

TEST(ByteLimit, APlainLineEditKeepsTheLimitOfAnHCTextBox) {
    // The host lives outside the lambda, so it outlives the LimitedBox that points into it; each
    // call to make() replaces the previous host.
    std::unique_ptr<Host<controls::HCText>> hc;
    CheckCases("HCText", [&] {
        hc = std::make_unique<Host<controls::HCText>>();
        controls::HCText* t = hc->ctl;
        return LimitedBox{[t](long n) { t->setMaxLength(n); }, t->txtBox(), hc->after};
    });
    // The HCText host is destroyed before the line edit hosts are built.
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
    // A line edit that was never limited reads back 0.
    EXPECT_EQ(controls::BytesLimit(h.ctl), 0);
    controls::LimitBytes(h.ctl, 255);
    EXPECT_EQ(controls::BytesLimit(h.ctl), 255);
    // LimitBytes also sets the character maxLength to the same number.
    EXPECT_EQ(h.ctl->maxLength(), 255);
    // A second call replaces the limit; typing "abcdef" then stops at 4 bytes.
    controls::LimitBytes(h.ctl, 4);  // one limiter, the new limit
    EXPECT_EQ(controls::BytesLimit(h.ctl), 4);
    h.ctl->setFocus();
    QTest::keyClicks(h.ctl, "abcdef");
    EXPECT_EQ(h.ctl->text(), "abcd");
}
