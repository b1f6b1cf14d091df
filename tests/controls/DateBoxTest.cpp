/*
 * Tests for the date box, the month box, the period box, their date-text helpers and the calendar
 * pop-up that their button opens. Most tests put the control in a shown, active Host window, so
 * that Tab and arrow keys move focus as they would on a form. A testsupport::ScriptedSeams object
 * in scope gives the scripted today and records each message box, beep and modal window. The tests
 * then check what was shown against it. Modal windows are answered by handlers that the test
 * queues before it clicks the calendar button.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionFrame>

#include "ControlTestUtil.h"
#include "controls/DateText.h"
#include "controls/HCDate.h"
#include "controls/HCTerm.h"
#include "controls/fuCalendar.h"
#include "platform/Forms.h"
#include "platform/TextLiteral.h"
#include "platform/Units.h"
#include "shell/Controls.h"
#include "support/ScriptedSeams.h"

using platform::U;

using controls::HCDate;
using controls::HCMonth;
using ctltest::Host;
using ctltest::Settle;

namespace {

// Every expected "today" result equals this, whether from ToDay or from a blank box filled on
// entry. HCMonth's ToDay gives its first seven characters, 2026-12.
const QString kToday = "2026-12-14";  // the scripted clock

// The title, the exact text (its run of spaces and the CRLF included) and the information style
// must all match, so a change to any of them fails the tests that leave a box with a bad date.
bool IsDateMsg(const testsupport::ShownMsg& m) {
    return m.title == "날짜입력 확인" &&
           m.text == "날짜의 입력형식이 잘못 되었거나,          \r\n존재하지 않는 날짜입니다." &&
           m.style == platform::vbInformation;
}

// The box's text takes no more than its room: the line edit scrolls (and
// clips the year) when the text and the caret are wider than its contents.
bool FitsWhole(const controls::DateEdit* box, const QString& text) {
    // Builds the same frame options the line edit uses, so that subElementRect returns the
    // contents rectangle the box lays its text in.
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box);
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box);
    // The text's width in the box's current font, as QFontMetricsF measures it.
    const qreal natural = QFontMetricsF(box->font()).horizontalAdvance(text);
    // Adds one pixel for the caret to the rounded width, then takes 2 px of margin off each side
    // of the contents. For example, a 100 px contents rectangle holds text up to 95 px (95 + 1 <=
    // 96), but not 96 px.
    return qRound(natural) + 1 <= contents.width() - 2 * 2;
}

}  // namespace

// The windows' date boxes show a whole date in the fonts drawn here (the Nanum
// stand-ins are wider than the faces the windows were laid out with), at the
// size the windows give them; the face and size keep following the window.
TEST(DateBox, AWholeDateShowsAtTheWindowsSizes) {
    // The family is the window's face, and rect is the control's rectangle in twips, whose width
    // is the one checked below.
    struct Case {
        const char* family;
        shell::Twips rect;
    } cases[] = {
        {"굴림", {1170, 105, 1680, 390}},     // slip window, tax-invoice registers
        {"굴림체", {2580, 1140, 1740, 360}},  // clearing old data
        {"굴림", {120, 120, 1740, 360}},      // report filter
    };
    for (const Case& c : cases) {
        // A fresh host and Controls for each case, so one case's font or size cannot carry over to
        // the next.
        QWidget host;
        host.resize(600, 200);
        shell::Controls ui(&host);
        // Adds the box through the shell's factory, as a window loading it would, with a 12 pt
        // face.
        auto* d = ui.Add<HCDate>("hdDeal", "", c.rect, {QString::fromUtf8(c.family), 12});
        d->setText(kToday);
        host.show();
        EXPECT_TRUE(FitsWhole(d->meDate, kToday)) << c.family << " " << c.rect.width;
        EXPECT_EQ(d->width(), platform::TwipsToPx(c.rect.width));
        // The inner edit keeps the 12 pt size it was given, so the whole date fits without the
        // point size being lowered.
        EXPECT_EQ(d->meDate->font().pointSize(), 12);

        // A smaller face has room: the spacing goes back to the font's own.
        d->setFont(shell::MakeFont({QString::fromUtf8(c.family), 9}));
        // setFont on the outer control reaches meDate. At 9 pt the letter spacing must read 0
        // again, and the date must still fit.
        EXPECT_EQ(d->meDate->font().pointSize(), 9);
        EXPECT_EQ(d->meDate->font().letterSpacing(), 0);
        EXPECT_TRUE(FitsWhole(d->meDate, kToday));
    }
    // The period box of the reports, with its fixed face.
    QWidget host;
    shell::Controls ui(&host);
    // The period box has two date edits, meDate(0) and meDate(1), filled by setText1 and setText2.
    auto* t = ui.Add<controls::HCTerm>("hmDate", "", {120, 120, 3795, 360}, {U("굴림체"), 12});
    t->setText1(kToday);
    t->setText2(kToday);
    host.show();
    // The index in the failure message tells which of the two edits clipped.
    for (int i : {0, 1}) EXPECT_TRUE(FitsWhole(t->meDate(i), kToday)) << i;
}

// IsValidDateText accepts only a real, complete date already in the yyyy-MM-dd mask. ReadDate is
// looser: 2024-5-1 and 2024/05/01 both read as 2024-05-01. It still rejects impossible days such
// as 2023-02-29 or 2024-04-31, and partial masks.
TEST(DateText, ReadsAndValidates) {
    struct Case {
        QString text;
        bool validBox;
        QString read;  // ReadDate as text, "" when no date
    } cases[] = {
        {"2024-05-01", true, "2024-05-01"},
        {"2024-5-1", false, "2024-05-01"},
        {"2024/05/01", false, "2024-05-01"},
        {"2023-02-29", false, ""},
        {"2024-02-29", true, "2024-02-29"},
        {"0000-00-00", false, ""},
        {"2024-13-01", false, ""},
        {"2024-05-__", false, ""},
        {"____-__-__", false, ""},
        {"abc", false, ""},
        {"", false, ""},
        {"2024-04-31", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(controls::IsValidDateText(c.text), c.validBox) << c.text.toStdString();
        const QDate d = controls::ReadDate(c.text);
        // The read date goes through DateText, so an invalid QDate compares as the empty expected
        // text.
        EXPECT_EQ(d.isValid() ? controls::DateText(d) : QString(), c.read) << c.text.toStdString();
    }
    // A month text must be yyyy-MM, with a month from 01 to 12 and no placeholder left.
    EXPECT_TRUE(controls::IsValidMonthText("2024-12"));
    EXPECT_FALSE(controls::IsValidMonthText("2024-13"));
    EXPECT_FALSE(controls::IsValidMonthText("2024-00"));
    EXPECT_FALSE(controls::IsValidMonthText("2024-0_"));
}

TEST(HCDate, TextReadAndWrite) {
    testsupport::ScriptedSeams seams;
    HCDate d;
    // A blank box shows the full mask while Text() reports "", so callers never see placeholders
    // for an empty date.
    EXPECT_EQ(d.meDate->text(), "____-__-__");
    EXPECT_EQ(d.Text(), "");
    // setText puts anything ReadDate can read into the mask and blanks the box for anything else.
    d.setText("2024-5-1");
    EXPECT_EQ(d.meDate->text(), "2024-05-01");
    d.setText("abc");
    EXPECT_EQ(d.meDate->text(), "____-__-__");
    EXPECT_EQ(d.Text(), "");
    // A half-filled mask set straight on the edit is reported as it stands, unlike through
    // setText.
    d.meDate->SetMaskedText("2024-05-__");
    EXPECT_EQ(d.Text(), "2024-05-__");
    d.ToDay();
    EXPECT_EQ(d.Text(), kToday);

    HCMonth m;
    EXPECT_EQ(m.meDate->text(), "____-__");
    // The month box keeps the year and month of a full date. An impossible month blanks it.
    m.setText("2024-05-17");
    EXPECT_EQ(m.Text(), "2024-05");
    m.setText("2024-13");
    EXPECT_EQ(m.Text(), "");
    m.ToDay();
    EXPECT_EQ(m.Text(), "2026-12");
}

TEST(HCDate, LayoutAndEnabled) {
    HCDate d;
    // The size is given as twips divided by 15 (116 x 24 px), so the checks multiply back. The
    // edit is 1350 twips wide and the button starts at 1380, a 30 twip gap.
    d.resize(1740 / 15, 360 / 15);
    d.show();
    EXPECT_EQ(d.meDate->width() * 15, 1350);
    EXPECT_EQ(d.cmdCaln->x() * 15, 1380);
    EXPECT_EQ(d.cmdCaln->height(), d.meDate->height());
    // Disabling the control reaches both children and the Enabled() property.
    d.setEnabled(false);
    EXPECT_FALSE(d.meDate->isEnabled());
    EXPECT_FALSE(d.cmdCaln->isEnabled());
    EXPECT_FALSE(d.Enabled());
}

// Tabbing into a blank box fills in today and raises Change once. With AllowEmpty it stays blank
// and raises nothing.
TEST(HCDate, FocusIntoBlankBoxPutsToday) {
    testsupport::ScriptedSeams seams;
    for (bool allowEmpty : {false, true}) {
        Host<HCDate> h;
        h.ctl->setAllowEmpty(allowEmpty);
        QSignalSpy change(h.ctl, &HCDate::Change);
        h.before->setFocus();
        QTest::keyClick(h.before, Qt::Key_Tab);
        // Stops this case if the focus did not land in the edit, since the checks below depend on
        // the focus-in handling.
        ASSERT_EQ(ctltest::Focused(), h.ctl->meDate);
        EXPECT_EQ(h.ctl->Text(), allowEmpty ? "" : kToday);
        EXPECT_EQ(change.count(), allowEmpty ? 0 : 1);
    }
}

TEST(HCDate, LeavingWithInvalidDates) {
    struct Case {
        QString text;
        bool allowEmpty;
        bool message;
        QString after;  // the box's text after leaving
    } cases[] = {
        {"2023-02-29", false, true, kToday},      {"2024-02-29", false, false, "2024-02-29"},
        {"0000-00-00", false, true, kToday},      {"2024-13-01", false, true, kToday},
        {"2024-05-__", true, true, "2024-05-__"}, {"____-__-__", true, false, "____-__-__"},
        {"2024-04-31", true, true, "2024-04-31"},
    };
    for (const Case& c : cases) {
        // Seams and host are rebuilt for each case, so shown counts only that case's boxes.
        testsupport::ScriptedSeams seams;
        Host<HCDate> h;
        h.ctl->setAllowEmpty(c.allowEmpty);
        h.ctl->meDate->setFocus();
        // Lets the focus-in handling run first, so the text under test is what the box holds when
        // Tab arrives.
        Settle();
        h.ctl->meDate->SetMaskedText(c.text);
        // The expected box is registered with the message text the control defines, before the Tab
        // that raises it.
        if (c.message) seams.ExpectBox(QString::fromUtf8(controls::kDateMsgText));
        QTest::keyClick(h.ctl->meDate, Qt::Key_Tab);
        Settle();
        const std::string what = c.text.toStdString();
        // Stops the case when the count is wrong, so shown[0] is only read when a box was shown.
        ASSERT_EQ(seams.shown.size(), c.message ? 1 : 0) << what;
        if (c.message) {
            EXPECT_TRUE(IsDateMsg(seams.shown[0])) << what;
            EXPECT_EQ(ctltest::Focused(), h.ctl->meDate) << what;
        } else {
            EXPECT_EQ(ctltest::Focused(), h.after) << what;
        }
        // Without AllowEmpty a bad date is replaced by today. With it the text stays as typed,
        // e.g. 2024-05-__ or 2024-04-31, and the focus stays in the box.
        EXPECT_EQ(h.ctl->meDate->text(), c.after) << what;
    }
}

TEST(HCDate, DigitsOvertypeAndKeepTheMask) {
    testsupport::ScriptedSeams seams;
    Host<HCDate> h;
    h.ctl->setText("2024-05-17");
    h.ctl->meDate->setFocus();
    h.ctl->meDate->setCursorPosition(0);
    // Digits overwrite instead of inserting, and the caret skips the dashes. From the start, 1999
    // fills the year and 0 lands on the month's first digit: 1999-05-17. Then 6 gives 1999-06-17.
    QTest::keyClicks(h.ctl->meDate, "19990");
    EXPECT_EQ(h.ctl->meDate->text(), "1999-05-17");
    QTest::keyClicks(h.ctl->meDate, "6x");
    EXPECT_EQ(h.ctl->meDate->text(), "1999-06-17");
    // The letter leaves the text unchanged and beeps once.
    EXPECT_EQ(seams.beeps, 1);  // the letter is refused
    // With everything selected a digit still replaces one character only.
    h.ctl->meDate->selectAll();
    QTest::keyClick(h.ctl->meDate, Qt::Key_2);
    EXPECT_EQ(h.ctl->meDate->text(), "2999-06-17");
    QTest::keyClick(h.ctl->meDate, Qt::Key_End);
    // Backspace at the end puts the placeholder back instead of shortening the text, so the length
    // stays 10.
    QTest::keyClick(h.ctl->meDate, Qt::Key_Backspace);
    EXPECT_EQ(h.ctl->meDate->text(), "2999-06-1_");
    EXPECT_EQ(h.ctl->meDate->text().size(), 10);
}

TEST(HCDate, ArrowAndEnterKeys) {
    testsupport::ScriptedSeams seams;
    {
        Host<HCDate> h;
        h.ctl->setText("2024-05-17");
        QList<int> seen;
        // KeyDown is raised with the key code (40 for Down) before the focus moves. Down goes to
        // the next control and Up to the previous one.
        QObject::connect(h.ctl, &HCDate::KeyDown, [&](int& kc, int&) { seen << kc; });
        h.ctl->meDate->setFocus();
        QTest::keyClick(h.ctl->meDate, Qt::Key_Down);
        Settle();
        EXPECT_EQ(seen, QList<int>{40});
        EXPECT_EQ(ctltest::Focused(), h.after);
        h.ctl->meDate->setFocus();
        QTest::keyClick(h.ctl->meDate, Qt::Key_Up);
        Settle();
        EXPECT_EQ(ctltest::Focused(), h.before);
    }
    {  // a host that zeroes the key keeps the focus where it is
        Host<HCDate> h;
        h.ctl->setText("2024-05-17");
        // The handler gets the code by reference; setting it to 0 cancels the move.
        QObject::connect(h.ctl, &HCDate::KeyDown, [&](int& kc, int&) { kc = 0; });
        h.ctl->meDate->setFocus();
        QTest::keyClick(h.ctl->meDate, Qt::Key_Down);
        Settle();
        EXPECT_EQ(ctltest::Focused(), h.ctl->meDate);
    }
    {  // AutoTab off: Enter reaches KeyPress, the focus stays, no default button fires
        // A dialog with a default button shows that, with AutoTab off, the box consumes Return.
        // KeyPress sees 13, OK is not clicked and the dialog stays open.
        QDialog dlg;
        auto* box = new HCDate(&dlg);
        auto* ok = new QPushButton("OK", &dlg);
        ok->setDefault(true);
        QSignalSpy okClicked(ok, &QPushButton::clicked);
        box->setAutoTab(false);
        box->setText("2024-05-17");
        dlg.show();
        dlg.activateWindow();
        // Stops the test unless the dialog is active, since the key clicks below need an active
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        QList<int> pressed;
        QObject::connect(box, &HCDate::KeyPress, [&](int& ka) { pressed << ka; });
        box->meDate->setFocus();
        QTest::keyClick(box->meDate, Qt::Key_Return);
        Settle();
        EXPECT_EQ(pressed, QList<int>{13});
        EXPECT_EQ(ctltest::Focused(), box->meDate);
        EXPECT_EQ(okClicked.count(), 0);
        EXPECT_TRUE(dlg.isVisible());
    }
}

TEST(HCDate, CalendarStep) {
    testsupport::ScriptedSeams seams;
    Host<HCDate> h;
    h.ctl->setText("2024-05-17");
    QStringList events;
    QObject::connect(h.ctl, &HCDate::Change, [&] { events << "Change"; });
    QObject::connect(h.ctl, &HCDate::DateClick, [&] { events << "DateClick"; });

    // Esc: the calendar opened on the box's date and gives it back.
    seams.modalHandlers.enqueue([](QWidget* w) {
        // qobject_cast checks that the modal window is the calendar. The later handlers rely on
        // this and use static_cast.
        auto* cal = qobject_cast<controls::fuCalendar*>(w);
        ASSERT_NE(cal, nullptr);
        EXPECT_EQ(cal->MonthView1()->selectedDate(), QDate(2024, 5, 17));
        EXPECT_EQ(cal->windowTitle(), "날짜 선택");
        w->close();
    });
    h.ctl->cmdCaln->click();
    // Closing without a pick leaves the text as it was and raises neither Change nor DateClick.
    EXPECT_EQ(h.ctl->Text(), "2024-05-17");
    EXPECT_TRUE(events.isEmpty());

    // A click on another day picks it and closes.
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* cal = static_cast<controls::fuCalendar*>(w);
        // Emitting clicked on the month view picks that day and closes the calendar. The box then
        // raises Change before DateClick and gives the focus back to meDate.
        emit cal->MonthView1()->clicked(QDate(2024, 6, 3));
        EXPECT_FALSE(cal->isVisible());
    });
    h.ctl->cmdCaln->click();
    EXPECT_EQ(h.ctl->Text(), "2024-06-03");
    EXPECT_EQ(events, (QStringList{"Change", "DateClick"}));
    EXPECT_EQ(ctltest::Focused(), h.ctl->meDate);

    // Month box: only a different month counts.
    Host<HCMonth> m;
    m.ctl->setText("2024-05");
    QSignalSpy click(m.ctl, &HCMonth::DateClick);
    // The month box opens the calendar on the 1st. A day in the same month (May 28) changes
    // nothing and raises no DateClick. A day in July sets 2024-07 and raises DateClick once.
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* cal = static_cast<controls::fuCalendar*>(w);
        EXPECT_EQ(cal->Text(), "2024-05-01");
        emit cal->MonthView1()->clicked(QDate(2024, 5, 28));
    });
    m.ctl->cmdCaln->click();
    EXPECT_EQ(m.ctl->Text(), "2024-05");
    EXPECT_EQ(click.count(), 0);
    seams.modalHandlers.enqueue([](QWidget* w) {
        emit static_cast<controls::fuCalendar*>(w)->MonthView1()->clicked(QDate(2024, 7, 19));
    });
    m.ctl->cmdCaln->click();
    EXPECT_EQ(m.ctl->Text(), "2024-07");
    EXPECT_EQ(click.count(), 1);
}

TEST(fuCalendar, TextAndKeys) {
    testsupport::ScriptedSeams seams;
    {  // blank box: opens on today, Esc gives back "", Enter picks today
        // A blank mask reads back as "", the month view selects the scripted today, and the form
        // takes its month view's size.
        auto c = platform::MakeForm<controls::fuCalendar>();
        c->setText("____-__-__");
        EXPECT_EQ(c->Text(), "");
        EXPECT_EQ(c->MonthView1()->selectedDate(), QDate(2026, 12, 14));
        EXPECT_EQ(c->size(), c->MonthView1()->size());
    }
    auto c = platform::MakeForm<controls::fuCalendar>();
    c->setText("2024-02-29");
    c->show();
    // The item view inside QCalendarWidget takes the keys. Right moves 2024-02-29 to 2024-03-01,
    // and Return picks that day and unloads the form.
    QWidget* view = c->MonthView1()->findChild<QAbstractItemView*>();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(c->Text(), "2024-03-01");
    EXPECT_FALSE(c->IsLoaded());  // the pick closed it
    // Esc closes and leaves the date it was given.
    auto esc = platform::MakeForm<controls::fuCalendar>();
    esc->setText("2024-05-17");
    esc->show();
    // Escape unloads the form and leaves Text at the date it was given.
    QTest::keyClick(esc->MonthView1()->findChild<QAbstractItemView*>(), Qt::Key_Escape);
    EXPECT_FALSE(esc->IsLoaded());
    EXPECT_EQ(esc->Text(), "2024-05-17");
}
