/*
 * Builds the period box from two DateEdits, each with its calendar button, and a quick-period
 * button between them, laid out by splitting the width in twips. Each box's gateTarget asks
 * IsInside whether a focus target belongs to this control, and the boxes' key and change signals
 * are passed on as the control's own. A calendar button runs CalendarStep for its box. The middle
 * button runs QuickPeriodStep, which opens the quick-period dialog with both texts and writes both
 * back when it is confirmed. The presets and the property setters act on both boxes, while the
 * getters read box 0.
 */
#include "controls/HCTerm.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QResizeEvent>

#include "controls/DateText.h"
#include "controls/fuEasyDate.h"
#include "core/muString.h"
#include "platform/Handlers.h"
#include "platform/Seams.h"
#include "platform/Units.h"
#include "shell/muFormCtrl.h"

using core::U;

namespace controls {

HCTerm::HCTerm(QWidget* parent) : DateControl(parent) {
    setObjectName(QStringLiteral("HCTerm"));
    // Pass 0 builds the start box and pass 1 the end box; the middle button is made once, in the
    // first pass.
    for (int i = 0; i < 2; ++i) {
        auto* box = new DateEdit(false, this);
        box->setObjectName(QStringLiteral("meDate(%1)").arg(i));
        // The box asks this closure whether a focus target is one of this control's five parts.
        box->gateTarget = [this](QWidget* t) { return IsInside(t); };
        platform::Connect(box, &DateEdit::KeyDown, this, &HCTerm::KeyDown);
        platform::Connect(box, &DateEdit::KeyPress, this, &HCTerm::KeyPress);
        platform::Connect(box, &DateEdit::KeyUp, this, &HCTerm::KeyUp);
        platform::Connect(box, &DateEdit::Change, this, &HCTerm::Change);
        box_[i] = box;
        caln_[i] = MakeCalendarButton(this, QStringLiteral("cmdCaln(%1)").arg(i));
        // Not a tab stop, but a click takes the focus (and asks the box first).
        caln_[i]->setFocusPolicy(Qt::ClickFocus);
        platform::Connect(caln_[i], &QAbstractButton::clicked, this,
                          [this, i] { CalendarStep(i); });
        if (i == 0) {
            advn_ = new QPushButton(U("▼"), this);
            advn_->setObjectName(QStringLiteral("cmdAdvn"));
            advn_->setFocusPolicy(Qt::ClickFocus);
            // Not auto-default, so the button is never made a dialog's default button and pressed
            // by Enter.
            advn_->setAutoDefault(false);
            advn_->setStyleSheet(QStringLiteral("background:#c0ffc0"));
            platform::Connect(advn_, &QPushButton::clicked, this, &HCTerm::QuickPeriodStep);
        }
    }
    // Tab order: start box, end box (the buttons are no tab stops).
    setFocusProxy(box_[0]);
    setFocusPolicy(Qt::StrongFocus);
    // A new control shows today in both boxes.
    box_[0]->SetToday();
    box_[1]->SetToday();
    resize(sizeHint());
}

QSize HCTerm::sizeHint() const { return QSize(3795 / 15, 360 / 15); }

bool HCTerm::IsInside(QWidget* t) const {
    // A null target counts as outside.
    return t && (t == box_[0] || t == box_[1] || t == caln_[0] || t == caln_[1] || t == advn_);
}

void HCTerm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Laid out in twips, the unit the control's parts are measured in; pixels at the end.
    const double W = width() * 15.0, H = height() * 15.0;
    const double advW = 300, calW = 360;
    // The two halves share the width left after the 300-twip button and two 30-twip gaps. For
    // example, a 3795-twip control gives half = (3795 − 300 − 60) / 2 = 1717.5.
    const double half = (W - advW - 60) / 2;
    // Rounds to the nearest pixel at 15 twips per pixel.
    auto px = [](double tw) { return static_cast<int>(tw / 15 + 0.5); };
    // The end box starts after the first half, the gap, the button and the second gap: 1717.5 +
    // 360 = 2077.5 twips in the example.
    const double left[2] = {0, half + advW + 60};
    for (int i = 0; i < 2; ++i) {
        // Each box is its half minus its 360-twip calendar button (1357.5 in the example), floored
        // at 0.
        const double w = std::max(0.0, half - calW);
        // The width is the difference of two rounded edges, so neighbouring parts meet without a
        // rounding gap or overlap.
        box_[i]->setGeometry(px(left[i]), 0, px(left[i] + w) - px(left[i]), px(H));
        caln_[i]->setGeometry(px(left[i] + w), 0, px(calW), px(H));
    }
    // The button sits 30 twips after the first half ends, which leaves 30 twips before the end box
    // at half + 360.
    advn_->setGeometry(px(half + 30), 0, px(advW), px(H));
}

void HCTerm::ToDay() {
    box_[0]->SetToday();
    // The end box copies the start box's text instead of reading today again, so both show the
    // same day.
    box_[1]->SetMaskedText(box_[0]->text());
}

void HCTerm::ThisMonth() {
    const QDate d = Today();
    // Month to date: from the first of the current month to today.
    box_[0]->SetMaskedText(DateText(FirstOfMonth(d)));
    box_[1]->SetMaskedText(DateText(d));
}

void HCTerm::ThisYear() {
    const QDate d = Today();
    box_[0]->SetMaskedText(DateText(QDate(d.year(), 1, 1)));
    box_[1]->SetMaskedText(DateText(d));
}

void HCTerm::setFocusEffect(bool on) {
    for (DateEdit* b : box_) b->FocusEffect = on;
}
void HCTerm::setFocusEffectParam(long c) {
    for (DateEdit* b : box_) b->FocusEffectParam = c;
}
void HCTerm::setAutoTab(bool on) {
    for (DateEdit* b : box_) b->AutoTab = on;
}
void HCTerm::setAllowEmpty(bool on) {
    for (DateEdit* b : box_) b->AllowEmpty = on;
}

void HCTerm::ReadProperties(const platform::PropertyBag& bag) {
    ReadLook(bag);
    const QString today = DateText(Today());  // taken when the value is read
    box_[0]->SetMaskedText(bag.Read("Text1", today).toString());
    box_[1]->SetMaskedText(bag.Read("Text2", DateText(Today())).toString());
    setAllowEmpty(bag.Read("AllowEmpty", false).toBool());
    setFocusEffect(bag.Read("FocusEffect", false).toBool());
    setFocusEffectParam(bag.Read("FocusEffectParam", 12640511).toLongLong());
    if (bag.Contains("Font")) {
        const QFont f = bag.Read("Font", QFont()).value<QFont>();
        for (DateEdit* b : box_) b->setFont(f);
    }
    setAutoTab(bag.Read("AutoTab", true).toBool());
    easyPos_ = bag.Read("EasyDateShowPos", 0).toInt();
}

void HCTerm::WriteProperties(platform::PropertyBag& bag) const {
    // Both texts default to today's date text, the same default ReadProperties uses.
    const QString today = DateText(Today());
    WriteLook(bag);
    bag.Write("Text1", box_[0]->text(), today);
    bag.Write("Text2", box_[1]->text(), today);
    bag.Write("AllowEmpty", AllowEmpty(), false);
    bag.Write("FocusEffect", FocusEffect(), false);
    bag.Write("FocusEffectParam", static_cast<qlonglong>(FocusEffectParam()), 12640511LL);
    // The font is compared with the control's font, so only a box font that differs from it is
    // stored.
    bag.Write("Font", box_[0]->BoxFont(), font());
    bag.Write("AutoTab", AutoTab(), true);
    bag.Write("EasyDateShowPos", easyPos_, 0);
}

void HCTerm::CalendarStep(int i) {
    DateEdit* box = box_[i];
    const QString before = box->text();
    // Unlike the month box, the text goes to the calendar unchanged.
    const QString answer = RunCalendar(box, caln_[i]->height(), before);
    // An empty answer blanks the box.
    const QString now = answer.isEmpty() ? box->BlankMask() : answer;
    box->SetMaskedText(now);
    box->FocusBack();
    // DateClick fires only when the box's text changed.
    if (now != before) emit DateClick();
}

void HCTerm::QuickPeriodStep() {
    auto dlg = platform::MakeForm<fuEasyDate>();
    dlg->setText1(box_[0]->text());
    dlg->setText2(box_[1]->text());
    // The dialog is placed in global coordinates from the control's top-left corner. For example,
    // a 400 px dialog over a 250 px control moves 150 px left for position 1 (right edges meet)
    // and 75 px left for position 2.
    const QPoint g = mapToGlobal(QPoint(0, 0));
    const int dw = dlg->width(), cw = width();
    switch (easyPos_) {
        case 0:
            dlg->move(g.x(), g.y());
            break;
        case 1:
            dlg->move(g.x() - (dw - cw), g.y());
            break;
        case 2:
            dlg->move(g.x() - (dw - cw) / 2, g.y());
            break;
        default:
            break;
    }
    shell::ShowFormModal(dlg.get(), this);
    // The texts are written back only when the dialog reports OK; otherwise both boxes keep their
    // text.
    if (dlg->OK()) {
        box_[0]->SetMaskedText(dlg->Text1());
        box_[1]->SetMaskedText(dlg->Text2());
    }
    // The start box gets the focus back either way.
    box_[0]->FocusBack();
}

}  // namespace controls
