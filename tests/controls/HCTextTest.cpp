#include <gtest/gtest.h>

#include <QClipboard>
#include <QSignalSpy>

#include "ControlTestUtil.h"
#include "controls/HCText.h"
#include "core/Errors.h"
#include "platform/Handlers.h"
#include "platform/InputLanguage.h"
#include "platform/TextLiteral.h"
#include "support/ScriptedSeams.h"
#include "support/TypeText.h"

using controls::HCText;
using ctltest::Host;
using ctltest::Settle;
using platform::U;
using TwoBoxes = ctltest::TwoBoxes<HCText>;

namespace {

QLineEdit* Box(HCText* t) { return t->txtBox(); }

}  // namespace

TEST(HCText, TypingPerAcceptType) {
    struct Case {
        long acceptType;
        bool separate;
        int decPlace;
        long convertCase;
        const char* typed;
        const char* shown;
        int beeps;
    } cases[] = {
        {1, true, 0, 0, "1234", "1,234", 0},   {1, true, 0, 0, "12345", "12,345", 0},
        {1, true, 0, 0, "123-", "-123", 0},    {1, true, 0, 0, "123--", "-123", 0},
        {1, true, 0, 0, "1-23", "-123", 0},    {1, false, 0, 0, "12a3.", "123", 2},
        {1, false, 0, 1, "12", "12", 0},       {1, true, 2, 0, "1", "1.00", 0},
        {2, false, 0, 0, "ab1c d", "abcd", 2}, {0, false, 0, 1, "abc1", "ABC1", 0},
        {0, false, 0, 2, "ABC", "abc", 0},     {3, false, 0, 0, "02-1a", "021", 2},
        {4, false, 0, 0, "09:30", "0930", 1},  {5, false, 0, 0, "12-3", "123", 1},
        {1, true, 0, 0, "0", "0", 0},          {1, true, 0, 0, "-", "-", 0},
    };
    for (const Case& c : cases) {
        testsupport::ScriptedSeams seams;
        Host<HCText> h;
        h.ctl->setAcceptType(c.acceptType);
        h.ctl->setShowSeparate(c.separate);
        h.ctl->setDecPlace(c.decPlace);
        h.ctl->setConvertCase(c.convertCase);
        h.ctl->txtBox()->setFocus();
        QTest::keyClicks(Box(h.ctl), c.typed);
        EXPECT_EQ(Box(h.ctl)->text(), c.shown) << c.typed << " type " << c.acceptType;
        EXPECT_EQ(seams.beeps, c.beeps) << c.typed << " type " << c.acceptType;
    }
}

TEST(HCText, SeparatedNumberKeepsTheCaret) {
    testsupport::ScriptedSeams seams;
    Host<HCText> h;
    h.ctl->setAcceptType(1);
    h.ctl->setShowSeparate(true);
    QSignalSpy change(h.ctl, &HCText::Change);
    h.ctl->txtBox()->setFocus();
    QTest::keyClicks(Box(h.ctl), "1234");
    EXPECT_EQ(Box(h.ctl)->cursorPosition(), 5);
    QTest::keyClick(Box(h.ctl), Qt::Key_5);
    EXPECT_EQ(Box(h.ctl)->text(), "12,345");
    EXPECT_EQ(Box(h.ctl)->cursorPosition(), 6);
    QTest::keyClick(Box(h.ctl), Qt::Key_Backspace);
    EXPECT_EQ(Box(h.ctl)->text(), "1,234");
    EXPECT_EQ(Box(h.ctl)->cursorPosition(), 5);
    EXPECT_EQ(h.ctl->Text(), "1234");
    EXPECT_EQ(change.count(), 6);  // one per change, none for the reformatting
    EXPECT_TRUE(h.ctl->bChanged());
    h.ctl->setText("9876543");
    EXPECT_EQ(Box(h.ctl)->text(), "9,876,543");
    EXPECT_EQ(h.ctl->Text(), "9876543");
}

TEST(HCText, DecimalPlaces) {
    testsupport::ScriptedSeams seams;
    Host<HCText> h;
    h.ctl->setAcceptType(1);
    h.ctl->setShowSeparate(true);
    h.ctl->setDecPlace(2);
    h.ctl->txtBox()->setFocus();
    QTest::keyClicks(Box(h.ctl), "12");
    EXPECT_EQ(Box(h.ctl)->text(), "12.00");
    QTest::keyClick(Box(h.ctl), Qt::Key_Period);  // jumps behind the point, then beeps
    EXPECT_EQ(Box(h.ctl)->cursorPosition(), 3);
    EXPECT_EQ(seams.beeps, 1);
    QTest::keyClicks(Box(h.ctl), "579");  // the third decimal is dropped at once
    EXPECT_EQ(Box(h.ctl)->text(), "12.57");
    Box(h.ctl)->setCursorPosition(3);
    QTest::keyClick(Box(h.ctl), Qt::Key_Backspace);  // right behind the point: nothing
    EXPECT_EQ(Box(h.ctl)->text(), "12.57");
    Box(h.ctl)->setCursorPosition(2);
    QTest::keyClick(Box(h.ctl), Qt::Key_Delete);  // right in front of it: nothing
    EXPECT_EQ(Box(h.ctl)->text(), "12.57");
    EXPECT_EQ(h.ctl->Text(), "12.57");
    seams.ExpectBox("음수는 설정할 수 없습니다.");
    h.ctl->setDecPlace(-1);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.shown[0].text, "음수는 설정할 수 없습니다.");
    EXPECT_EQ(h.ctl->DecPlace(), 0);
}

TEST(HCText, FormattingOnLeaving) {
    struct Case {
        long acceptType;
        const char* text;
        const char* left;
        const char* message;  // start of the message, "" for none
    } cases[] = {
        {3, "0212345678", "02-1234-5678", ""},
        {3, "0311234567", "031-123-4567", ""},
        {3, "050512345678", "0505-1234-5678", ""},
        {3, "12345678", "1234-5678", ""},
        {3, "021234", "02--1234", ""},
        {3, "12345", "12345", ""},
        {3, "02-123", "02123", ""},
        {3, "", "", ""},
        {4, "9", "09:00", ""},
        {4, "0930", "09:30", ""},
        {4, "930", "", ""},
        {4, "2500", "", "[25:00]는 시간형식이 아닙니다."},
        {5, "123", "000-000-0123", ""},
        {5, "12-34", "000-000-1234", ""},
        {1, "", "0", ""},
        {1, "-", "0", ""},
        {1, "0.00", "0", ""},
        {1, "1,234", "1,234", ""},
        {0, "abc  ", "abc", ""},
        {0, "  abc", "  abc", ""},
    };
    for (const Case& c : cases) {
        testsupport::ScriptedSeams seams;
        Host<HCText> h;
        h.ctl->setAcceptType(c.acceptType);
        h.ctl->txtBox()->setFocus();
        Box(h.ctl)->setText(c.text);
        if (*c.message) seams.AcceptBoxes(1);
        h.after->setFocus();
        EXPECT_EQ(Box(h.ctl)->text(), c.left) << c.text;
        if (*c.message) {
            ASSERT_EQ(seams.shown.size(), 1) << c.text;
            EXPECT_TRUE(seams.shown[0].text.startsWith(c.message)) << c.text;
        } else {
            EXPECT_TRUE(seams.shown.isEmpty()) << c.text;
        }
    }
}

TEST(HCText, ByteLimitWithHangul) {
    testsupport::ScriptedSeams seams;
    {  // an input method commits syllable by syllable: typing stops at the limit
        Host<HCText> h;
        h.ctl->setMaxLength(4);
        h.ctl->txtBox()->setFocus();
        ctltest::CommitText(Box(h.ctl), "가나다");
        EXPECT_EQ(Box(h.ctl)->text(), "가나");
        QTest::keyClick(Box(h.ctl), Qt::Key_A);
        EXPECT_EQ(Box(h.ctl)->text(), "가나");
    }
    for (int limit : {4, 3}) {
        // A longer text put in by code loses only what the user deletes, at
        // the key and on leaving, without a word.
        Host<HCText> h;
        h.ctl->setMaxLength(limit);
        h.ctl->txtBox()->setFocus();
        Box(h.ctl)->setText("가나다라");
        Box(h.ctl)->end(false);
        QTest::keyClick(Box(h.ctl), Qt::Key_Backspace);
        EXPECT_EQ(Box(h.ctl)->text(), "가나다") << limit;
        h.after->setFocus();
        EXPECT_EQ(Box(h.ctl)->text(), "가나다") << limit;
        EXPECT_TRUE(seams.shown.isEmpty()) << limit;
    }
    {  // a number box refuses Hangul, and is never cut on leaving
        Host<HCText> h;
        h.ctl->setAcceptType(1);
        h.ctl->setMaxLength(2);
        h.ctl->txtBox()->setFocus();
        const int before = seams.beeps;
        ctltest::CommitText(Box(h.ctl), "가");
        QTest::sendKeyEvent(QTest::Click, Box(h.ctl), Qt::Key_unknown, QString("나"),
                            Qt::NoModifier);
        EXPECT_EQ(Box(h.ctl)->text(), "");
        EXPECT_EQ(seams.beeps, before + 2);
        Box(h.ctl)->setText("12345");
        const int shown = seams.shown.size();
        h.after->setFocus();
        EXPECT_EQ(Box(h.ctl)->text(), "12345");
        EXPECT_EQ(seams.shown.size(), shown);
    }
}

TEST(HCText, PasteIntoANumberBoxKeepsDigits) {
    testsupport::ScriptedSeams seams;
    Host<HCText> h;
    h.ctl->setAcceptType(1);
    h.ctl->setShowSeparate(true);
    h.ctl->txtBox()->setFocus();
    QApplication::clipboard()->setText("12ab34");
    QTest::keyClick(Box(h.ctl), Qt::Key_V, Qt::ControlModifier);  // Ctrl+V is refused
    EXPECT_EQ(Box(h.ctl)->text(), "");
    QTest::keyClick(Box(h.ctl), Qt::Key_Insert, Qt::ShiftModifier);  // Shift+Insert filters
    EXPECT_EQ(Box(h.ctl)->text(), "1,234");
    // An over-long Hangul paste is cut to whole syllables, and said.
    Host<HCText> t;
    t.ctl->setMaxLength(5);
    t.ctl->txtBox()->setFocus();
    QApplication::clipboard()->setText("가나다라");
    seams.AcceptBoxes(1);
    QTest::keyClick(Box(t.ctl), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Box(t.ctl)->text(), "가나");
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(
        seams.shown[0].text.contains("현재 입력된 길이는 8 이며, 최대입력 길이는 5 입니다."));
}

TEST(HCText, FocusKeysAndEnter) {
    testsupport::ScriptedSeams seams;
    {
        TwoBoxes w;
        w.a->txtBox()->setFocus();
        QTest::keyClick(w.a->txtBox(), Qt::Key_Return);
        Settle();
        EXPECT_EQ(ctltest::Focused(), w.b->txtBox());
        QTest::keyClick(w.b->txtBox(), Qt::Key_Up);
        Settle();
        EXPECT_EQ(ctltest::Focused(), w.a->txtBox());
        QTest::keyClick(w.a->txtBox(), Qt::Key_Down);
        Settle();
        EXPECT_EQ(ctltest::Focused(), w.b->txtBox());
    }
    {  // AutoTab off: KeyPress sees 13, nothing moves
        TwoBoxes w;
        w.a->setAutoTab(false);
        QList<int> pressed;
        QObject::connect(w.a, &HCText::KeyPress, [&](int& ka) { pressed << ka; });
        w.a->txtBox()->setFocus();
        QTest::keyClick(w.a->txtBox(), Qt::Key_Return);
        QTest::keyClick(w.a->txtBox(), Qt::Key_Down);
        Settle();
        EXPECT_EQ(pressed, QList<int>{13});
        EXPECT_EQ(ctltest::Focused(), w.a->txtBox());
    }
    {  // a host that consumes Enter stops the move
        TwoBoxes w;
        QObject::connect(w.a, &HCText::KeyPress, [&](int& ka) {
            if (ka == 13) ka = 0;
        });
        w.a->txtBox()->setFocus();
        QTest::keyClick(w.a->txtBox(), Qt::Key_Return);
        Settle();
        EXPECT_EQ(ctltest::Focused(), w.a->txtBox());
    }
}

TEST(HCText, ValidateRefusesTheMove) {
    testsupport::ScriptedSeams seams;
    TwoBoxes w;
    bool refuse = true;
    int lost = 0;
    QObject::connect(w.a, &HCText::Validate, [&](bool& cancel) { cancel = refuse; });
    QObject::connect(w.a, &HCText::LostFocus, [&] { ++lost; });
    w.a->txtBox()->setFocus();
    QTest::keyClick(w.a->txtBox(), Qt::Key_Tab);
    EXPECT_EQ(ctltest::Focused(), w.a->txtBox());
    w.b->txtBox()->setFocus();
    EXPECT_EQ(ctltest::Focused(), w.a->txtBox());
    EXPECT_EQ(lost, 0);
    refuse = false;
    QTest::keyClick(w.a->txtBox(), Qt::Key_Tab);
    EXPECT_EQ(ctltest::Focused(), w.b->txtBox());
    EXPECT_EQ(lost, 1);
}

// A middle click whose focus move the leave check refused does nothing, as any click
// then: the box the focus could not reach takes no paste of the selection.
TEST(HCText, AMiddleClickTheLeaveCheckRefusedPastesNothing) {
    testsupport::ScriptedSeams seams;
    TwoBoxes w;
    bool refuse = true;
    QObject::connect(w.a, &HCText::Validate, [&](bool& cancel) { cancel = refuse; });
    w.a->txtBox()->setFocus();
    testsupport::PasteWithMiddleClick(seams, w.b->txtBox(), U("가나"));
    EXPECT_EQ(ctltest::Focused(), w.a->txtBox());
    EXPECT_EQ(w.b->Text(), "");
    EXPECT_EQ(w.a->Text(), "");
    refuse = false;
    testsupport::PasteWithMiddleClick(seams, w.b->txtBox(), U("가나"));
    EXPECT_EQ(ctltest::Focused(), w.b->txtBox());
    EXPECT_EQ(w.b->Text(), U("가나"));
}

// A host's leave check that fails has not passed the value: the move is
// refused as by Cancel, by Tab or by a click (which then does nothing), and
// the failure is reported once, at the handler's top, naming the box and its
// window; the next move is checked again. A failure in a handler of a signal
// the check itself sets off is that handler's own: the check still answers.
TEST(HCText, FailingLeaveCheckIsReportedOnceAndRefusesTheMove) {
    struct Case {
        const char* name;
        bool byClick;
        bool failsInside;  // the failure is in a handler of the Change the check causes
    } cases[] = {
        {"Tab", false, false},
        {"click", true, false},
        {"a signal the check sets off", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedSeams seams;
        seams.strict = true;
        TwoBoxes w;
        w.window.setObjectName("frmHost");
        w.a->setObjectName("htName");
        bool fail = true;
        int lost = 0;
        platform::Connect(w.a, &HCText::Change, &w.window, [&] {
            if (c.failsInside && fail) throw core::AppError(13, "Type mismatch");
        });
        platform::Connect(w.a, &HCText::Validate, &w.window, [&](bool&) {
            if (c.failsInside)
                w.a->setText("changed");
            else if (fail)
                throw core::AppError(13, "Type mismatch");
        });
        platform::Connect(w.a, &HCText::LostFocus, &w.window, [&] { ++lost; });
        const auto move = [&] {
            if (c.byClick)
                QTest::mouseClick(w.b->txtBox(), Qt::LeftButton);
            else
                QTest::keyClick(w.a->txtBox(), Qt::Key_Tab);
            Settle();
        };
        w.a->txtBox()->setFocus();
        seams.AcceptBoxes(1);
        move();
        ASSERT_EQ(seams.shown.size(), 1);
        EXPECT_EQ(seams.shown[0].text,
                  QString("Error 13 (Type mismatch) in procedure htName of Form frmHost"));
        EXPECT_EQ(ctltest::Focused(), c.failsInside ? w.b->txtBox() : w.a->txtBox());
        EXPECT_EQ(lost, c.failsInside ? 1 : 0);
        if (c.failsInside) continue;

        fail = false;  // now it passes: the check still runs
        move();
        EXPECT_EQ(ctltest::Focused(), w.b->txtBox());
        EXPECT_EQ(lost, 1);
        EXPECT_EQ(seams.shown.size(), 1);
    }
}

TEST(HCText, FocusEntryStateAndColours) {
    testsupport::ScriptedSeams seams;
    TwoBoxes w;
    w.a->setText("abc");
    w.after->setFocus();
    w.a->txtBox()->setFocus();
    EXPECT_FALSE(w.a->bChanged());
    EXPECT_EQ(w.a->txtBox()->selectedText(), "abc");
    QTest::keyClicks(w.a->txtBox(), "x");  // typing replaces the selection
    EXPECT_EQ(w.a->txtBox()->text(), "x");
    EXPECT_TRUE(w.a->bChanged());
    EXPECT_THROW(w.a->setbChanged(false), core::AppError);
    w.a->setBackColor(8454143);
    w.a->setEnabled(false);
    EXPECT_EQ(w.a->txtBox()->palette().color(QPalette::Base), QColor(224, 224, 224));
    w.a->setEnabled(true);
    EXPECT_EQ(w.a->txtBox()->palette().color(QPalette::Base), QColor(Qt::white));
    w.b->setFocusEffect(true);
    w.b->txtBox()->setFocus();
    EXPECT_EQ(w.b->txtBox()->palette().color(QPalette::Base), QColor(255, 224, 192));
    w.after->setFocus();
    EXPECT_EQ(w.b->txtBox()->palette().color(QPalette::Base), QColor(Qt::white));
}

// The click that brings the focus keeps what the focus entry selected, so
// typing replaces the value; a click into the focused box places the caret;
// Ctrl+A selects the whole text in every kind of box.
TEST(HCText, ClickIntoTheBoxThenTypingReplaces) {
    struct Case {
        const char* what;
        long acceptType;
        bool separate;
        const char* loaded;
        const char* typed;
        const char* shown;
        const char* afterSecondClick;  // "9" typed after a click at the left edge
    } cases[] = {
        {"price left empty", 1, true, "", "40000", "40,000", "940,000"},
        {"quantity", 1, false, "12", "5", "5", "95"},
        {"code", 0, false, "000123", "A1", "A1", "9A1"},
        {"telephone", 3, false, "0315551234", "02", "02", "902"},  // typed, not yet left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScriptedSeams seams;
        TwoBoxes w;
        w.a->ReadProperties({{"Text", QString::fromLatin1(c.loaded)},
                             {"AcceptType", static_cast<qlonglong>(c.acceptType)},
                             {"ShowSeparate", c.separate}});
        QLineEdit* box = Box(w.a);
        w.after->setFocus();  // left as a user leaves it (a telephone number formatted)
        const QString loaded = box->text();
        ASSERT_FALSE(loaded.isEmpty());
        const QPoint leftEdge(3, box->height() / 2);
        QTest::mouseClick(box, Qt::LeftButton, {}, leftEdge);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
        EXPECT_EQ(box->selectedText(), loaded);
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->text(), c.shown);

        QTest::mouseClick(box, Qt::LeftButton, {}, leftEdge);
        EXPECT_FALSE(box->hasSelectedText());
        EXPECT_EQ(box->cursorPosition(), 0);
        QTest::keyClicks(box, "9");
        EXPECT_EQ(box->text(), c.afterSecondClick);

        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(box->selectedText(), box->text());
        QTest::keyClicks(box, "7");
        EXPECT_EQ(box->text(), "7");
        EXPECT_EQ(seams.beeps, 0);
    }
}

TEST(HCText, RemembersTheInputModePerBox) {
    testsupport::ScriptedSeams seams;
    TwoBoxes w;
    w.a->txtBox()->setFocus();
    ctltest::CommitText(w.a->txtBox(), "한");  // box a is used in Hangul
    w.b->txtBox()->setFocus();
    QTest::keyClicks(w.b->txtBox(), "abc");  // box b in English
    EXPECT_FALSE(platform::InputHangul());
    w.a->txtBox()->setFocus();
    EXPECT_TRUE(platform::InputHangul());
    w.b->txtBox()->setFocus();
    EXPECT_FALSE(platform::InputHangul());
    EXPECT_TRUE(w.a->RememberedHangul());
}

TEST(HCText, LoadAppliesTextBeforeAcceptType) {
    testsupport::ScriptedSeams seams;
    HCText t;
    t.ReadProperties({{"Text", "1234567"}, {"AcceptType", 1}, {"ShowSeparate", true}});
    EXPECT_EQ(t.txtBox()->text(), "1,234,567");
    EXPECT_TRUE(t.txtBox()->alignment() & Qt::AlignRight);
    EXPECT_EQ(t.Text(), "1234567");
    HCText empty;
    empty.ReadProperties({{"AcceptType", 1}});
    EXPECT_EQ(empty.txtBox()->text(), "0");
    HCText later;  // set one by one after creation: no realignment
    later.setAcceptType(1);
    EXPECT_FALSE(later.txtBox()->alignment() & Qt::AlignRight);
    platform::PropertyBag bag;
    t.WriteProperties(bag);
    EXPECT_EQ(bag.Read("AcceptType", 0).toInt(), 1);
    EXPECT_FALSE(bag.Contains("AutoTab"));
}

TEST(HCText, ContainerEnablingKeepsTheColour) {
    QWidget frame;
    auto* t = new HCText(&frame);
    t->setBackColor(8454143);  // the light yellow of a locked code field
    frame.setEnabled(false);
    frame.setEnabled(true);
    EXPECT_EQ(t->txtBox()->palette().color(QPalette::Base), QColor(255, 255, 128));
    t->setEnabled(false);  // the box's own Enabled greys it, and white again
    EXPECT_EQ(t->txtBox()->palette().color(QPalette::Base), QColor(224, 224, 224));
    static_cast<QWidget*>(t)->setEnabled(true);
    EXPECT_EQ(t->txtBox()->palette().color(QPalette::Base), QColor(Qt::white));
}
