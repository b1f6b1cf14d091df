/*
 * Drives the period dialog fuEasyDate and the date-range control HCTerm through their buttons,
 * keys and setters, with ScriptedSeams setting the clock and scripting message boxes so each
 * expected period can be written out as text. A dialog is given two dates, shown, then a preset or
 * shift button is clicked and both dates read back; presets confirm and hide the dialog, shifts
 * only change the boxes. HCTerm tests host the control between other widgets to follow the focus,
 * check how bad dates are refused and open the dialog through a queued modal handler.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include "ControlTestUtil.h"
#include "controls/DateText.h"
#include "controls/HCTerm.h"
#include "controls/fuEasyDate.h"
#include "platform/Forms.h"
#include "platform/VbControl.h"
#include "support/ScriptedSeams.h"

using controls::fuEasyDate;
using controls::HCTerm;
using ctltest::Host;
using ctltest::Settle;

namespace {

// Turns a yyyy-MM-dd test string into a QDate through controls::ReadDate.
QDate D(const char* s) { return controls::ReadDate(s); }

}  // namespace

// Each preset is checked against a fixed today. On Wednesday 2024-06-05, preset 6 gives the
// Sunday-to-Saturday week 06-02..06-08, 5 the week before, 4 the week before that and 7 the next;
// a Sunday or Saturday today stays in its own week. Presets 8 to 11 run from the month before last
// to next month, and 10 in February 2024 ends on the 29th. Presets 0 to 3 are single days from the
// day before yesterday to tomorrow, crossing leap days and the year end.
TEST(fuEasyDate, PresetsAgainstToday) {
    struct Case {
        const char* today;
        int preset;
        const char* period;
    } cases[] = {
        {"2024-01-10", 8, "2023-11-01 2023-11-30"},  {"2024-01-10", 9, "2023-12-01 2023-12-31"},
        {"2024-12-05", 11, "2025-01-01 2025-01-31"}, {"2024-02-10", 10, "2024-02-01 2024-02-29"},
        {"2024-06-05", 6, "2024-06-02 2024-06-08"},  {"2024-06-05", 4, "2024-05-19 2024-05-25"},
        {"2024-06-02", 6, "2024-06-02 2024-06-08"},  {"2024-06-08", 6, "2024-06-02 2024-06-08"},
        {"2024-06-08", 4, "2024-05-19 2024-05-25"},  {"2024-06-05", 5, "2024-05-26 2024-06-01"},
        {"2024-06-05", 7, "2024-06-09 2024-06-15"},  {"2024-03-01", 26, "2023-03-02 2024-03-01"},
        {"2024-03-01", 0, "2024-02-28 2024-02-28"},  {"2024-03-01", 1, "2024-02-29 2024-02-29"},
        {"2024-03-01", 2, "2024-03-01 2024-03-01"},  {"2024-12-31", 3, "2025-01-01 2025-01-01"},
        {"2024-05-17", 12, "2022-01-01 2022-12-31"}, {"2024-05-17", 15, "2025-01-01 2025-12-31"},
        {"2024-05-17", 16, "2024-01-01 2024-03-31"}, {"2024-05-17", 17, "2024-04-01 2024-06-30"},
        {"2024-05-17", 18, "2024-07-01 2024-09-30"}, {"2024-05-17", 19, "2024-10-01 2024-12-31"},
        {"2024-05-17", 20, "2024-01-01 2024-06-30"}, {"2024-05-17", 21, "2024-07-01 2024-12-31"},
        {"2024-05-17", 22, "2024-04-17 2024-05-17"}, {"2024-05-17", 25, "2023-11-19 2024-05-17"},
    };
    for (const Case& c : cases) {
        // A new seams object for each case gives each case its own clock.
        testsupport::ScriptedSeams seams;
        seams.clock = QDateTime(D(c.today), QTime(9, 0));
        auto dlg = platform::MakeForm<fuEasyDate>();
        // The dialog starts on a January 2000 period, so a preset that left either box alone would
        // show in the result.
        dlg->setText1("2000-01-01");
        dlg->setText2("2000-01-31");
        dlg->show();
        dlg->cmdTermCng(c.preset)->click();
        EXPECT_TRUE(dlg->OK());
        EXPECT_FALSE(dlg->isVisible());  // a preset confirms at once
        EXPECT_EQ(dlg->Text1() + " " + dlg->Text2(), c.period) << c.today << " #" << c.preset;
    }
}

// A shift moves the current boxes. Month shifts snap to whole months: shift 4 on 2024-03-31..03-31
// gives all of February 2024, and 9 moves 2024-02-01..04-30 three months on to 05-01..07-31. Shift
// 7 moves 2024-02-29 a year on to 2025-02-28, the last day of that February; 1 adds a day across
// the year end, and 2 goes back one Sunday-to-Saturday week.
TEST(fuEasyDate, ShiftsMoveThePeriod) {
    struct Case {
        int shift;
        const char* from;
        const char* to;
        const char* period;
    } cases[] = {
        {4, "2024-03-31", "2024-03-31", "2024-02-01 2024-02-29"},
        {4, "2024-01-15", "2024-02-10", "2023-12-01 2024-01-31"},
        {9, "2024-02-01", "2024-04-30", "2024-05-01 2024-07-31"},
        {11, "2024-11-01", "2025-03-31", "2025-05-01 2025-09-30"},
        {1, "2024-12-31", "2024-12-31", "2025-01-01 2025-01-01"},
        {6, "2023-03-01", "2023-03-31", "2022-03-01 2022-03-31"},
        {2, "2024-06-02", "2024-06-08", "2024-05-26 2024-06-01"},
        {7, "2024-02-29", "2024-02-29", "2025-02-28 2025-02-28"},
    };
    // One seams object serves every case because the expected periods depend only on the boxes,
    // not on today.
    testsupport::ScriptedSeams seams;
    for (const Case& c : cases) {
        auto dlg = platform::MakeForm<fuEasyDate>();
        dlg->setText1(c.from);
        dlg->setText2(c.to);
        dlg->show();
        dlg->cmdMvDate(c.shift)->click();
        EXPECT_FALSE(dlg->OK());  // a shift never confirms
        EXPECT_EQ(dlg->meDate(0)->text() + " " + dlg->meDate(1)->text(), c.period) << c.shift;
    }
    // A shift with a blank end box: the message, the end box takes the focus, nothing moves.
    auto dlg = platform::MakeForm<fuEasyDate>();
    dlg->setText1("2024-05-01");
    dlg->show();
    dlg->activateWindow();
    // The focus check below only holds in an active window, so the test waits for activation
    // before it clicks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    // Blanking the end box after showing makes the shift fail its date check; the start box keeps
    // its date to prove nothing moved.
    dlg->meDate(1)->SetMaskedText("");
    seams.ExpectBox(QString::fromUtf8(controls::kDateMsgText));
    dlg->cmdMvDate(1)->click();
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.shown[0].title, "날짜입력 확인");
    EXPECT_EQ(dlg->meDate(0)->text(), "2024-05-01");
    EXPECT_EQ(QApplication::focusWidget(), dlg->meDate(1));
}

// On creation both boxes show today and only the buttons for the current quarter and half are
// bold: June 15 marks 17 and 20, July 15 marks 18 and 21, the same numbers the quarter presets 16
// to 19 and half presets 20 and 21 use.
TEST(fuEasyDate, CreationSettersConfirmAndCancel) {
    testsupport::ScriptedSeams seams;
    for (auto [month, quarter, half] : {std::tuple{6, 17, 20}, std::tuple{7, 18, 21}}) {
        seams.clock = QDateTime(QDate(2024, month, 15), QTime(9, 0));
        auto dlg = platform::MakeForm<fuEasyDate>();
        EXPECT_EQ(dlg->windowTitle(), "기간 간편설정");
        for (int i = 16; i <= 21; ++i)
            EXPECT_EQ(dlg->cmdTermCng(i)->font().bold(), i == quarter || i == half) << i;
        EXPECT_EQ(dlg->meDate(0)->text(), QString("2024-%1-15").arg(month, 2, 10, QChar('0')));
        EXPECT_EQ(dlg->meDate(1)->text(), dlg->meDate(0)->text());
    }
    {
        auto dlg = platform::MakeForm<fuEasyDate>();
        dlg->setText1("2024-05-01");
        // A blank mask leaves the end box showing today, 2024-07-15 from the last clock set in the
        // loop, while Text2 reads empty until OK copies both boxes back.
        dlg->setText2("____-__-__");
        EXPECT_EQ(dlg->meDate(0)->text(), "2024-05-01");
        EXPECT_EQ(dlg->meDate(1)->text(), "2024-07-15");
        EXPECT_EQ(dlg->Text2(), "");
        dlg->show();
        dlg->cmdOK()->click();
        EXPECT_TRUE(dlg->OK());
        EXPECT_EQ(dlg->Text1(), "2024-05-01");
        EXPECT_EQ(dlg->Text2(), "2024-07-15");
    }
    {
        auto dlg = platform::MakeForm<fuEasyDate>();
        dlg->setText1("2024-05-01");
        dlg->show();
        // Escape closes without confirming: OK stays false and the dialog hides.
        QTest::keyClick(dlg.get(), Qt::Key_Escape);
        EXPECT_FALSE(dlg->OK());
        EXPECT_FALSE(dlg->isVisible());
    }
}

// A box with a partial or impossible date keeps the focus. The preset click shows the date message
// once instead of running, and the text stays as typed.
TEST(fuEasyDate, BoxMustHoldADateBeforeFocusLeaves) {
    testsupport::ScriptedSeams seams;
    auto dlg = platform::MakeForm<fuEasyDate>();
    dlg->show();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    dlg->meDate(0)->setFocus();
    dlg->meDate(0)->SetMaskedText("2024-02-3_");
    seams.ExpectBox(QString::fromUtf8(controls::kDateMsgText));
    // A real mouse click lets the focus try to leave the box, which a plain click() call would not
    // do.
    QTest::mouseClick(dlg->cmdTermCng(2), Qt::LeftButton);
    EXPECT_EQ(seams.shown.size(), 1);
    EXPECT_FALSE(dlg->OK());  // the preset click did nothing
    EXPECT_EQ(QApplication::focusWidget(), dlg->meDate(0));
    EXPECT_EQ(dlg->meDate(0)->text(), "2024-02-3_");
    // Spinners: an invalid box stays, a valid one moves by a day.
    dlg->udMvDay(0)->upButton()->click();
    EXPECT_EQ(dlg->meDate(0)->text(), "2024-02-3_");
    dlg->meDate(0)->SetMaskedText("2024-02-29");
    // The day spinner only acts on a valid date: 2024-02-29 plus one day gives 2024-03-01 in this
    // leap year.
    dlg->udMvDay(0)->upButton()->click();
    EXPECT_EQ(dlg->meDate(0)->text(), "2024-03-01");
    // Return in the start box moves the focus to the end box; Settle runs pending events before
    // the check.
    QTest::keyClick(dlg->meDate(0), Qt::Key_Return);
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), dlg->meDate(1));
}

// A new control shows today in both boxes. ThisMonth, ThisYear and ToDay set the start to the
// first of the month, the first of the year or today, and the end to today. The setters take a
// reversed pair as given, and unreadable text blanks the box to its mask and reads back empty
// without a message.
TEST(HCTerm, PresetMethodsAndSetters) {
    testsupport::ScriptedSeams seams;
    seams.clock = QDateTime(QDate(2024, 5, 17), QTime(9, 0));
    HCTerm t;
    EXPECT_EQ(t.Text1(), "2024-05-17");  // a new control shows today twice
    EXPECT_EQ(t.Text2(), "2024-05-17");
    t.ThisMonth();
    EXPECT_EQ(t.Text1() + " " + t.Text2(), "2024-05-01 2024-05-17");
    t.ThisYear();
    EXPECT_EQ(t.Text1() + " " + t.Text2(), "2024-01-01 2024-05-17");
    t.ToDay();
    EXPECT_EQ(t.Text1() + " " + t.Text2(), "2024-05-17 2024-05-17");
    t.setText1("2024-06-30");
    t.setText2("2024-06-01");
    EXPECT_EQ(t.Text1() + " " + t.Text2(), "2024-06-30 2024-06-01");
    t.setText2("abc");
    EXPECT_EQ(t.meDate(1)->text(), "____-__-__");
    EXPECT_EQ(t.Text2(), "");
    EXPECT_TRUE(seams.shown.isEmpty());

    HCTerm loaded;
    // With an empty bag, ReadProperties falls back to today; WriteProperties then leaves Text1 out
    // because it equals that default.
    loaded.ReadProperties({});
    EXPECT_EQ(loaded.Text1() + " " + loaded.Text2(), "2024-05-17 2024-05-17");
    platform::PropertyBag bag;
    loaded.WriteProperties(bag);
    EXPECT_FALSE(bag.Contains("Text1"));  // today is the default and is not stored

    QFont f("NanumGothic", 14);
    t.setFont(f);
    EXPECT_EQ(t.meDate(1)->font().pointSize(), 14);
    EXPECT_EQ(t.Font().pointSize(), 14);

    // Sizes are twips divided by 15, one pixel per 15 twips. A width of 3795 twips gives 253 px,
    // and each child is checked within a pixel of its twip position over 15; for example, the end
    // box sits at 2077.5/15, about 138.5 px.
    t.resize(3795 / 15, 360 / 15);
    t.show();
    EXPECT_NEAR(t.meDate(0)->width(), 1357.5 / 15, 1);
    EXPECT_NEAR(t.cmdAdvn()->x(), 1747.5 / 15, 1);
    EXPECT_NEAR(t.meDate(1)->x(), 2077.5 / 15, 1);
    EXPECT_NEAR(t.cmdCaln(1)->x(), 3435 / 15, 1);
}

// Return moves from the start box to the end box, Up goes back, and Return on the end box leaves
// the control for the next widget. A date that does not exist, 2023-02-29, is refused while the
// focus stays inside: each try shows the message and keeps the focus and the text, and the
// quick-period button shows the message instead of opening the dialog. Leaving the whole control
// shows it once more and puts the clock's date in the box.
TEST(HCTerm, FocusTravelAndTheDateCheck) {
    testsupport::ScriptedSeams seams;
    seams.AnswerBox(QString::fromUtf8(controls::kDateMsgText));
    Host<HCTerm> h;
    h.ctl->setText1("2024-05-01");
    h.ctl->setText2("2024-05-31");
    h.ctl->meDate(0)->setFocus();
    QTest::keyClick(h.ctl->meDate(0), Qt::Key_Return);
    Settle();
    EXPECT_EQ(ctltest::Focused(), h.ctl->meDate(1));
    QTest::keyClick(h.ctl->meDate(1), Qt::Key_Up);
    Settle();
    EXPECT_EQ(ctltest::Focused(), h.ctl->meDate(0));
    QTest::keyClick(h.ctl->meDate(0), Qt::Key_Tab);
    QTest::keyClick(h.ctl->meDate(1), Qt::Key_Return);
    Settle();
    EXPECT_EQ(ctltest::Focused(), h.after);

    // Inside the control: refused, the text stays.
    h.ctl->meDate(0)->setFocus();
    h.ctl->meDate(0)->SetMaskedText("2023-02-29");
    QTest::keyClick(h.ctl->meDate(0), Qt::Key_Tab);
    EXPECT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(ctltest::Focused(), h.ctl->meDate(0));
    EXPECT_EQ(h.ctl->meDate(0)->text(), "2023-02-29");
    // A click on the quick-period button opens nothing.
    QTest::mouseClick(h.ctl->cmdAdvn(), Qt::LeftButton);
    EXPECT_EQ(seams.shown.size(), 2);
    EXPECT_TRUE(seams.modalShown.isEmpty());
    // Leaving the control: the message once, then today's date.
    h.after->setFocus();
    EXPECT_EQ(seams.shown.size(), 3);
    EXPECT_EQ(ctltest::Focused(), h.ctl->meDate(0));
    // This test sets no clock, so the bad start date is replaced with the date a default seams
    // object reports.
    EXPECT_EQ(h.ctl->meDate(0)->text(), "2026-12-14");
}

// cmdAdvn opens the dialog modally, and a queued handler acts inside it while it is open. Closing
// without a preset leaves the period as it was and emits no Change. setEasyDateShowPos sets the
// placement: the control's global top-left by default, with the right edges lined up at 1.
TEST(HCTerm, QuickPeriodStep) {
    testsupport::ScriptedSeams seams;
    Host<HCTerm> h;
    h.ctl->setText1("2024-05-01");
    h.ctl->setText2("2024-05-31");
    QSignalSpy change(h.ctl, &HCTerm::Change);
    // dlgSize carries the dialog's size from the first opening to the second handler, which needs
    // it for the alignment check.
    QSize dlgSize;
    // Closed without confirming: nothing changes.
    seams.modalHandlers.enqueue([&](QWidget* w) {
        auto* dlg = qobject_cast<fuEasyDate*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->Text1(), "2024-05-01");
        EXPECT_EQ(dlg->pos(), h.ctl->mapToGlobal(QPoint(0, 0)));
        dlgSize = dlg->size();
        dlg->cmdClose()->click();
    });
    h.ctl->cmdAdvn()->click();
    EXPECT_EQ(change.count(), 0);
    EXPECT_EQ(h.ctl->Text1() + " " + h.ctl->Text2(), "2024-05-01 2024-05-31");
    // Right edges aligned; a preset gives the new period.
    h.ctl->setEasyDateShowPos(1);
    seams.modalHandlers.enqueue([&](QWidget* w) {
        auto* dlg = static_cast<fuEasyDate*>(w);
        const QPoint g = h.ctl->mapToGlobal(QPoint(0, 0));
        // Right alignment subtracts the width difference: a 300 px dialog over a 250 px control
        // opens 50 px left of the control's left edge.
        EXPECT_EQ(dlg->pos().x(), g.x() - (dlgSize.width() - h.ctl->width()));
        dlg->cmdTermCng(10)->click();  // this month
    });
    h.ctl->cmdAdvn()->click();
    // Preset 10 writes the whole current month of the clock into both boxes, and the focus returns
    // to the start box.
    EXPECT_EQ(h.ctl->Text1() + " " + h.ctl->Text2(), "2026-12-01 2026-12-31");
    EXPECT_EQ(ctltest::Focused(), h.ctl->meDate(0));
}
