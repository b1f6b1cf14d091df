/*
 * Builds and runs the quarter split dialog. The constructor lays out the labels, the quarter total
 * box htField(3) and the month frame, which starts hidden. It wires Enter in the total box to
 * AutoSplit, and both the save button and F2 to Accept. Window_Load clears the accept flag and
 * sets all four boxes to 0. AutoSplit reveals the month frame and fills the three months from a
 * fresh draw source. Accept sets the flag and hides the dialog only once a non-zero total has been
 * split, so OK read after the modal show is true only after that sequence.
 */
#include "slips/FrmTax_2_sub1.h"

#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <cmath>
#include <random>

#include "controls/HCText.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/muString.h"
#include "core/muVBFunc.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "shell/Controls.h"

namespace slips {

namespace {

using core::U;

constexpr int kKeyEnter = 13;

// The engine is held by a shared_ptr so every copy of the returned lambda advances one shared
// state. Each call builds a new engine seeded from the clock's milliseconds XOR a random_device
// value.
FrmTax_2_sub1::Draws ClockSeeded() {
    auto gen = std::make_shared<std::mt19937_64>(
        static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch()) ^
        static_cast<std::uint64_t>(std::random_device{}()));
    return [gen] { return std::uniform_real_distribution<double>(0.0, 1.0)(*gen); };
}

}  // namespace

std::function<FrmTax_2_sub1::Draws()>& FrmTax_2_sub1::RandomSource() {
    // A function-local static: a source installed through the returned reference stays in effect
    // for every later split until it is replaced.
    static std::function<Draws()> source = ClockSeeded;
    return source;
}

FrmTax_2_sub1::FrmTax_2_sub1()
    : BusinessForm("FrmTax_2_sub1", shell::DialogFrame(U("계산서 자동계산"), 5295, 5580)) {
    shell::Controls ui(this);
    const shell::FontLook gulim{U("굴림"), 10};
    const shell::FontLook bold{U("굴림"), 11, true};
    Label2[0] = ui.Add<QLabel>("Label2(0)", U("분기에 발행할 합계금액을 입력하세요."),
                               {240, 180, 4800, 270}, gulim);
    Label2[1] = ui.Add<QLabel>("Label2(1)", U("입력된 금액을 자동으로 3개월 분할합니다."),
                               {240, 465, 4800, 270}, gulim);
    pnlLabel[0] = ui.Add<platform::SSPanel>("pnlLabel(0)", U("분기"), {240, 900, 1200, 360});
    lblQMon = ui.Add<QLabel>("lblQMon", U("xxxx-x분기"), {1560, 945, 3400, 300}, bold);
    pnlLabel[4] = ui.Add<platform::SSPanel>("pnlLabel(4)", U("거래처"), {240, 1305, 1200, 360});
    lblCustName = ui.Add<QLabel>("lblCustName", U("거래처명"), {1560, 1350, 3400, 300}, bold);
    pnlLabel[5] = ui.Add<platform::SSPanel>("pnlLabel(5)", U("매출합계"), {240, 1710, 1200, 360});
    lblSumSale = ui.Add<QLabel>("lblSumSale", "0", {1560, 1755, 3400, 300}, bold);
    pnlLabel[2] = ui.Add<platform::SSPanel>("pnlLabel(2)", U("합계금액"), {240, 2160, 1200, 360});
    htField[3] =
        ui.Add<controls::HCText>("htField(3)", "", {1500, 2160, 2400, 360}, {U("굴림"), 11});
    Frame1 = ui.Add<QGroupBox>("Frame1", "", {240, 2640, 4800, 1620});
    shell::Controls frame(Frame1);
    for (int i = 0; i < 3; ++i) {
        pnlMonth[i] = frame.Add<platform::SSPanel>(QStringLiteral("pnlMonth(%1)").arg(i),
                                                   QString::number(i + 1) + U("월"),
                                                   {120, 180 + i * 450, 1080, 360});
        htField[i] = frame.Add<controls::HCText>(QStringLiteral("htField(%1)").arg(i), "",
                                                 {1260, 180 + i * 450, 2400, 360}, {U("굴림"), 11});
    }
    btnSave = ui.Add<platform::ChameleonButton>("btnSave", U("저장 F2"), {2460, 4500, 1260, 480},
                                                {U("굴림"), 11});
    btnClose = ui.Add<platform::ChameleonButton>("btnClose", U("닫기 &C"), {3780, 4500, 1260, 480},
                                                 {U("굴림"), 11});
    // The frame stays hidden until the first split, and Accept tests exactly this visibility to
    // refuse a save before any split.
    Frame1->setVisible(false);
    for (controls::HCText* box : htField) {
        box->setAcceptType(1);
        box->setShowSeparate(true);
    }
    // With auto-tab off, Enter stays in the box and reaches the KeyDown handler below.
    htField[3]->setAutoTab(false);
    connect(htField[3], &controls::HCText::KeyDown, this, [this](int& keyCode, int&) {
        if (keyCode != kKeyEnter) return;
        // Zeroing the code consumes Enter so no other handler acts on it.
        keyCode = 0;
        AutoSplit();
    });
    connect(btnSave, &QPushButton::clicked, this, [this] { Accept(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void FrmTax_2_sub1::Window_Load() {
    ok_ = false;
    for (controls::HCText* box : htField) box->setText(QStringLiteral("0"));
}

void FrmTax_2_sub1::Form_KeyDown(int& keyCode, int shift) {
    if (keyCode == platform::vbKeyF2 && shift == 0) {
        keyCode = 0;
        Accept();
    }
}

void FrmTax_2_sub1::AutoSplit() {
    // A new source is taken for every split, so each press of Enter draws a fresh sequence.
    const Draws draw = RandomSource()();
    Frame1->setVisible(true);
    const double q = core::Val(htField[3]->Text());
    const double third = core::RoundHalfEven(q / 3);
    const double digits = q >= 100000 ? -3 : 0;
    auto month = [&] {
        // floor(draw * 21) is 0..20 for a draw in [0, 1), so the percent is 90..110: a draw of 0
        // gives 110, 0.5 gives 100 and 0.99 gives 90.
        const double percent = 110 - std::floor(draw() * 21);
        return core::RoundOff(percent * third / 100, digits);
    };
    const double m1 = month();
    htField[0]->setText(core::SqlNumber(m1));
    double m2 = month();
    const double shown1 = core::Val(htField[0]->Text());
    // Up to two redraws are made while the second month equals the first as read back from its
    // box, so the two can still match after the loop.
    for (int n = 1; n < 3 && m2 == shown1; ++n) m2 = month();
    htField[1]->setText(core::SqlNumber(m2));
    // The third month is the remainder of the unrounded total, so the three boxes add up to it
    // exactly but it may fall outside 90–110 %, e.g. 1,000,000 − 330,000 − 350,000 = 320,000.
    htField[2]->setText(core::SqlNumber(q - m1 - m2));
}

void FrmTax_2_sub1::Accept() {
    // Both a non-zero total and a visible month frame are required; otherwise the user is told to
    // type the total and press Enter, and focus returns to that box.
    if (core::Val(htField[3]->Text()) != 0 && !Frame1->isHidden()) {
        ok_ = true;
        Hide();
        return;
    }
    core::MyMsg(U("합계금액 입력후 엔터를 치세요."), QString());
    htField[3]->txtBox()->setFocus();
}

}  // namespace slips
