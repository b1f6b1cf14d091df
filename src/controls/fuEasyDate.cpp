/*
 * A period picker with a start box meDate(0) and an end box meDate(1). Each of the 27 preset
 * buttons fills both boxes with a period counted from today and closes the dialog at once with OK
 * set. The 12 shift buttons move the period in the boxes and leave the dialog open. PresetPeriod
 * and ShiftPeriod are static and touch no widgets, so all the date arithmetic sits in them.
 * Confirm copies both boxes into text1_ and text2_ and sets ok_; Esc and Close unload without it,
 * so those fields keep what the setters gave.
 */
#include "controls/fuEasyDate.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "controls/DateEdit.h"
#include "controls/DateText.h"
#include "core/muString.h"
#include "platform/VbControl.h"
#include "shell/Controls.h"

using core::U;

namespace controls {

namespace {

using shell::FontLook;

// Indexed by preset number in groups: 0-3 days, 4-7 weeks, 8-11 months, 12-15 years, 16-19
// quarters, 20-21 half-years, 22-26 recent periods. PresetPeriod uses the same numbering.
const char* const kCaptions[27] = {
    "그제",      "어제",      "오늘   日", "내일",      "지지난주",  "지난주",   "이번주   ",
    "다음주",    "지지난달",  "지난달",    "이번달 月", "다음달",    "지지난해", "지난해",
    "올해   年", "다음해",    "1분기",     "2분기",     "3분기",     "4분기",    "전반기",
    "후반기",    "최근1개월", "최근2개월", "최근3개월", "최근6개월", "최근1년",
};
const char* const kRows[7] = {"일", "주", "월", "년", "분기", "반기", "최근"};
// Tops in twips of the seven rows, one per label in kRows; shift buttons 2r and 2r+1 use the top
// of row r.
const int kRowTop[7] = {630, 1035, 1440, 1845, 2370, 2775, 3180};
// Lefts in twips: the first four hold the presets of a row, and the fifth is used only by the
// fifth recent period.
const int kColumn[5] = {495, 1815, 3135, 4455, 5775};

// The left and width of preset button i (rows of four, the half-years two wide,
// the recent periods five in a row).
shell::Twips PresetRect(int i) {
    // For example, i = 9 gives row 2 and left kColumn[1] = 1815. i = 21 gives row 5, left 3135 and
    // the double width 2610. i = 24 gives row 6 and left kColumn[2] = 3135.
    const int row = i < 20 ? i / 4 : (i < 22 ? 5 : 6);
    if (i == 20 || i == 21) return {i == 20 ? 495 : 3135, kRowTop[row], 2610, 375};
    return {i >= 22 ? kColumn[i - 22] : kColumn[i % 4], kRowTop[row], 1290, 375};
}

}  // namespace

fuEasyDate::fuEasyDate()
    : BusinessForm(QStringLiteral("fuEasyDate"),
                   shell::PickerFrame(U("기간 간편설정"), 7170, 3615)) {
    const FontLook gulim12{U("굴림"), 12};
    const FontLook gulimche12{U("굴림체"), 12};
    shell::Controls ui(this);
    // Box k = 0 is the start of the period and k = 1 the end; each has its own spinner and
    // calendar button to its right.
    const int boxLeft[2] = {135, 2280}, spinLeft[2] = {1545, 3690}, calnLeft[2] = {1815, 3960};
    for (int k = 0; k < 2; ++k) {
        DateEdit* box = ui.Put(new DateEdit(false, this), QStringLiteral("meDate(%1)").arg(k),
                               QString(), {boxLeft[k], 105, 1425, 360});
        // The box must hold a valid date before any other control takes the focus.
        box->gateTarget = [](QWidget*) { return true; };
        box->checkOnLeave = false;
        boxes_[k] = box;
        auto* spin = ui.Add<platform::VbUpDown>(QStringLiteral("udMvDay(%1)").arg(k), QString(),
                                                {spinLeft[k], 105, 255, 360});
        // Moves one day per click, and only when the box holds a valid date or is blank (see
        // Spin).
        connect(spin, &platform::VbUpDown::UpClick, this, [this, k] { Spin(k, +1); });
        connect(spin, &platform::VbUpDown::DownClick, this, [this, k] { Spin(k, -1); });
        spins_[k] = spin;
        const QString calnName = QStringLiteral("cmdCaln(%1)").arg(k);
        QAbstractButton* caln = ui.Put(MakeCalendarButton(this, calnName), calnName, QString(),
                                       {calnLeft[k], 105, 345, 360});
        // Reached by the mouse only, not by Tab.
        caln->setFocusPolicy(Qt::ClickFocus);
        connect(caln, &QAbstractButton::clicked, this, [this, k] { Calendar(k); });
        calns_[k] = caln;
    }
    ok__ =
        ui.Add<QPushButton>(QStringLiteral("cmdOK"), U("확인(&O)"), {4455, 75, 1290, 420}, gulim12);
    connect(ok__, &QPushButton::clicked, this, &fuEasyDate::Confirm);
    close_ = ui.Add<QPushButton>(QStringLiteral("cmdClose"), U("닫기(&C)"), {5775, 75, 1290, 420},
                                 gulim12);
    connect(close_, &QPushButton::clicked, this, [this] { Unload(); });
    // No button becomes the default when focused, so Enter is not taken by OK or Close.
    for (QPushButton* b : {ok__, close_}) b->setAutoDefault(false);

    // The engraved line under the date boxes.
    ui.Add<QFrame>(QString(), QString(), {90, 540, 6990, 15})
        ->setStyleSheet(QStringLiteral("background:#808080"));
    ui.Add<QFrame>(QString(), QString(), {90, 555, 6990, 15})
        ->setStyleSheet(QStringLiteral("background:#ffffff"));

    for (int r = 0; r < 7; ++r) {
        auto* l = ui.Add<QLabel>(QStringLiteral("Label1(%1)").arg(r), U(kRows[r]),
                                 {45, kRowTop[r], 450, 375}, {U("굴림"), 9, true});
        l->setAlignment(Qt::AlignCenter);
        labels_ << l;
    }
    for (int i = 0; i < 27; ++i) {
        auto* b = ui.Add<QPushButton>(QStringLiteral("cmdTermCng(%1)").arg(i), U(kCaptions[i]),
                                      PresetRect(i), gulimche12);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { Preset(i); });
        presets_ << b;
    }
    auto emphasise = [](QPushButton* b, const QString& colour) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        if (!colour.isEmpty()) b->setStyleSheet(QStringLiteral("background:%1").arg(colour));
    };
    // Today, this month and this year get a colour and bold; this week is bold only.
    emphasise(presets_[2], QStringLiteral("#00ff00"));
    emphasise(presets_[10], QStringLiteral("#ffff00"));
    emphasise(presets_[14], QStringLiteral("#00ffff"));
    emphasise(presets_[6], QString());
    // Even j is a ◀ at left 5775 and odd j a ▶ at 6435, with j / 2 picking the row. For example, j
    // = 5 is the ▶ of the month row, at top 1440.
    for (int j = 0; j < 12; ++j) {
        auto* b = ui.Add<QPushButton>(
            QStringLiteral("cmdMvDate(%1)").arg(j), j % 2 == 0 ? U("◀") : U("▶"),
            {j % 2 == 0 ? 5775 : 6435, kRowTop[j / 2], 630, 375}, gulim12);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, j] { Shift(j); });
        shifts_ << b;
    }

    // Creation: today in both boxes, the current quarter and half-year bold.
    const QDate d = Today();
    // For example, in August (8 - 1) / 3 + 1 = 3, so presets_[18], the third quarter, turns bold.
    const int quarter = (d.month() - 1) / 3 + 1;
    emphasise(presets_[15 + quarter], QString());
    emphasise(presets_[d.month() <= 6 ? 20 : 21], QString());
    boxes_[0]->SetMaskedText(DateText(d));
    // Both boxes start on the same day.
    boxes_[1]->SetMaskedText(boxes_[0]->text());
}

void fuEasyDate::Form_KeyDown(int& keyCode, int shift) {
    if (keyCode == platform::vbKeyEscape && shift == 0) {  // Esc closes, like 닫기
        keyCode = 0;
        Unload();
    }
}

// An invalid argument changes neither text1_ nor the box. A valid one is also kept in text1_, so
// Text1 returns it when the dialog is left with Esc or Close.
void fuEasyDate::setText1(const QString& sText1) {
    const QDate d = ReadDate(sText1);
    if (!d.isValid()) return;
    text1_ = DateText(d);
    boxes_[0]->SetMaskedText(text1_);
}

void fuEasyDate::setText2(const QString& sText2) {
    const QDate d = ReadDate(sText2);
    if (!d.isValid()) return;
    text2_ = DateText(d);
    boxes_[1]->SetMaskedText(text2_);
}

// s is WeekStart(d), the anchor of the four week presets; for example, i = 5 gives s - 7 to s - 1.
// Months pass the offset i - 10, from -2 to 1, to FirstOfMonth and LastOfMonth. Years take y + (i
// - 14), so i = 13 is last year. Quarter i = 18 starts on 1 July and ends at LastOfMonth(f, 2).
// Recent periods count back 30 to 365 days and end on d itself. Any i outside 0..26 gives two
// invalid dates.
std::pair<QDate, QDate> fuEasyDate::PresetPeriod(int i, const QDate& d) {
    const QDate s = WeekStart(d);
    const int y = d.year();
    auto year = [](int yy) { return std::pair{QDate(yy, 1, 1), QDate(yy, 12, 31)}; };
    switch (i) {
        case 0:
            return {d.addDays(-2), d.addDays(-2)};
        case 1:
            return {d.addDays(-1), d.addDays(-1)};
        case 2:
            return {d, d};
        case 3:
            return {d.addDays(1), d.addDays(1)};
        case 4:
            return {s.addDays(-14), s.addDays(-8)};
        case 5:
            return {s.addDays(-7), s.addDays(-1)};
        case 6:
            return {s, s.addDays(6)};
        case 7:
            return {s.addDays(7), s.addDays(13)};
        case 8:
        case 9:
        case 10:
        case 11:
            return {FirstOfMonth(d, i - 10), LastOfMonth(d, i - 10)};
        case 12:
        case 13:
        case 14:
        case 15:
            return year(y + (i - 14));
        case 16:
        case 17:
        case 18:
        case 19: {
            const int m = (i - 16) * 3 + 1;
            const QDate f(y, m, 1);
            return {f, LastOfMonth(f, 2)};
        }
        case 20:
            return {QDate(y, 1, 1), QDate(y, 6, 30)};
        case 21:
            return {QDate(y, 7, 1), QDate(y, 12, 31)};
        case 22:
            return {d.addDays(-30), d};
        case 23:
            return {d.addDays(-60), d};
        case 24:
            return {d.addDays(-90), d};
        case 25:
            return {d.addDays(-180), d};
        case 26:
            return {d.addDays(-365), d};
        default:
            return {QDate(), QDate()};
    }
}

// dir is -1 for even j (◀) and 1 for odd j, and j / 2 picks the unit in the order of the rows. Day
// and week shifts move both ends by the same number of days. Month, quarter and half-year shifts
// pass the start through FirstOfMonth and the end through LastOfMonth, with 1, 3 or 6 months times
// dir. For example, j = 9 moves the period forward by 3 months.
std::pair<QDate, QDate> fuEasyDate::ShiftPeriod(int j, const QDate& start, const QDate& end) {
    const int dir = j % 2 == 0 ? -1 : 1;
    switch (j / 2) {
        case 0:
            return {start.addDays(dir), end.addDays(dir)};
        case 1:
            return {start.addDays(7 * dir), end.addDays(7 * dir)};
        case 2:
            return {FirstOfMonth(start, dir), LastOfMonth(end, dir)};
        // A 29 February moved into a year without it becomes 28 February.
        case 3:
            return {start.addYears(dir), end.addYears(dir)};
        case 4:
            return {FirstOfMonth(start, 3 * dir), LastOfMonth(end, 3 * dir)};
        case 5:
            return {FirstOfMonth(start, 6 * dir), LastOfMonth(end, 6 * dir)};
        default:
            return {QDate(), QDate()};
    }
}

// A preset closes the dialog at once through Confirm, with OK set.
void fuEasyDate::Preset(int i) {
    const auto [s, e] = PresetPeriod(i, Today());
    boxes_[0]->SetMaskedText(DateText(s));
    boxes_[1]->SetMaskedText(DateText(e));
    Confirm();
}

// Both boxes must hold a valid date first. The first one that does not gets the message and the
// focus, and neither box changes.
void fuEasyDate::Shift(int j) {
    for (DateEdit* box : boxes_) {
        if (!box->HoldsValid()) {
            ShowDateMessage();
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    const auto [s, e] = ShiftPeriod(j, ReadDate(boxes_[0]->text()), ReadDate(boxes_[1]->text()));
    boxes_[0]->SetMaskedText(DateText(s));
    boxes_[1]->SetMaskedText(DateText(e));
}

// The results are read from the boxes, so edits made after a preset or a shift count.
void fuEasyDate::Confirm() {
    ok_ = true;
    text1_ = boxes_[0]->text();
    text2_ = boxes_[1]->text();
    Unload();
}

void fuEasyDate::Calendar(int k) {
    DateEdit* box = boxes_[k];
    const QString answer = RunCalendar(box, calns_[k]->height(), box->text());
    box->SetMaskedText(answer);  // "" gives the blank mask
    box->FocusBack();
}

// A valid box moves by `days` and a blank box becomes today; a box with a partly typed, invalid
// date is left alone.
void fuEasyDate::Spin(int k, int days) {
    DateEdit* box = boxes_[k];
    if (box->HoldsValid()) {
        box->SetMaskedText(DateText(ReadDate(box->text()).addDays(days)));
    } else if (box->IsBlank()) {
        box->SetToday();
    }
}

}  // namespace controls
