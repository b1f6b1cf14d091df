/*
 * Builds the shared body of the date box and the month box: a DateEdit that takes the focus and a
 * calendar button on its right, sized from twip values turned into pixels. The box's key and
 * change signals are passed on as the control's own, and a button click runs CalendarStep, which
 * opens the calendar for the box and writes the answer back. ReadProperties and WriteProperties
 * handle the look first, then the box's text and settings, each with its default. HCDate and
 * HCMonth differ only in the month mode handed to the box and in their object names.
 */
#include "controls/HCDate.h"

#include <QAbstractButton>
#include <QResizeEvent>

#include "platform/Handlers.h"
#include "platform/Units.h"

namespace controls {

namespace {
// Integer division, so a twip width that is not a multiple of kTwipsPerPixel rounds down to whole
// pixels.
constexpr int kButtonPx = 360 / platform::kTwipsPerPixel;  // the calendar button keeps 360 twips
constexpr int kGapPx = 30 / platform::kTwipsPerPixel;
}  // namespace

DateBoxControl::DateBoxControl(bool monthMode, QWidget* parent)
    : DateControl(parent),
      meDate(new DateEdit(monthMode, this)),
      cmdCaln(MakeCalendarButton(this, QStringLiteral("cmdCaln"))) {
    meDate->setObjectName(QStringLiteral("meDate"));
    // Not a tab stop: Tab and the keystrokes of the box go on to the host's next control.
    cmdCaln->setFocusPolicy(Qt::NoFocus);
    // Focus given to the control goes on to the box, so setFocus and the tab order land in the
    // DateEdit.
    setFocusProxy(meDate);
    setFocusPolicy(Qt::StrongFocus);
    platform::Connect(meDate, &DateEdit::KeyDown, this, &DateBoxControl::KeyDown);
    platform::Connect(meDate, &DateEdit::KeyPress, this, &DateBoxControl::KeyPress);
    platform::Connect(meDate, &DateEdit::KeyUp, this, &DateBoxControl::KeyUp);
    platform::Connect(meDate, &DateEdit::Change, this, &DateBoxControl::Change);
    platform::Connect(cmdCaln, &QAbstractButton::clicked, this, &DateBoxControl::CalendarStep);
    resize(sizeHint());
}

QSize DateBoxControl::sizeHint() const {
    // The month box is narrower because its text is only "YYYY-MM".
    return QSize((meDate->MonthMode() ? 1440 : 1740) / platform::kTwipsPerPixel,
                 360 / platform::kTwipsPerPixel);
}

void DateBoxControl::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int w = width(), h = height();
    // The box gets what is left after the button and the gap, and std::max keeps it at 0 when the
    // control is narrower than those two.
    const int boxW = std::max(0, w - kButtonPx - kGapPx);
    meDate->setGeometry(0, 0, boxW, h);
    // The button takes the box's y and height, so the two stay level.
    cmdCaln->setGeometry(boxW + kGapPx, meDate->y(), kButtonPx, meDate->height());
}

void DateBoxControl::ReadProperties(const platform::PropertyBag& bag) {
    // The blank mask is the fallback when the bag has no Text.
    const QString blank = meDate->BlankMask();
    ReadLook(bag);
    meDate->SetMaskedText(bag.Read("Text", blank).toString());  // as stored, untested
    meDate->AllowEmpty = bag.Read("AllowEmpty", false).toBool();
    setEnabled(bag.Read("Enabled", true).toBool());
    meDate->FocusEffect = bag.Read("FocusEffect", false).toBool();
    meDate->FocusEffectParam = bag.Read("FocusEffectParam", 12640511).toLongLong();
    meDate->SetBackColor(bag.Read("BackColor", static_cast<qlonglong>(0x80000005L)).toLongLong());
    // The font is applied only when one is stored; otherwise the box keeps the font it already
    // has.
    if (bag.Contains("Font")) meDate->setFont(bag.Read("Font", QFont()).value<QFont>());
    meDate->AutoTab = bag.Read("AutoTab", true).toBool();
}

void DateBoxControl::WriteProperties(platform::PropertyBag& bag) const {
    WriteLook(bag);
    // The raw masked text is written, not Value(), so a blank box stores the mask and matches the
    // default.
    bag.Write("Text", meDate->text(), meDate->BlankMask());
    bag.Write("AllowEmpty", meDate->AllowEmpty, false);
    bag.Write("AutoTab", meDate->AutoTab, true);
    bag.Write("Enabled", Enabled(), true);
    bag.Write("FocusEffect", meDate->FocusEffect, false);
    bag.Write("FocusEffectParam", static_cast<qlonglong>(meDate->FocusEffectParam), 12640511LL);
    bag.Write("BackColor", static_cast<qlonglong>(meDate->BackColor()),
              static_cast<qlonglong>(0x80000005L));
    // The default is the control's own font, so only a box font that differs from the host's is
    // stored.
    bag.Write("Font", meDate->BoxFont(), font());
}

void DateBoxControl::CalendarStep() {
    const QString before = meDate->text();
    const bool month = meDate->MonthMode();
    // A month is sent to the calendar as the first of that month ("-01" added), and the answer is
    // cut back to its first 7 characters, so "YYYY-MM-DD" becomes "YYYY-MM".
    const QString answer =
        RunCalendar(meDate, cmdCaln->height(), month ? before + QStringLiteral("-01") : before);
    // An empty answer from the calendar blanks the box.
    const QString now = answer.isEmpty() ? meDate->BlankMask() : (month ? answer.left(7) : answer);
    const bool differs = now != before;
    meDate->SetMaskedText(now);
    // The focus returns to the box before DateClick is emitted.
    meDate->FocusBack();
    // DateClick fires only when the text actually changed.
    if (differs) emit DateClick();
}

HCDate::HCDate(QWidget* parent) : DateBoxControl(false, parent) {
    setObjectName(QStringLiteral("HCDate"));
}

HCMonth::HCMonth(QWidget* parent) : DateBoxControl(true, parent) {
    setObjectName(QStringLiteral("HCMonth"));
}

}  // namespace controls
