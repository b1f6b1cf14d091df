#pragma once
// The quarter split dialog ("계산서 자동계산") of the sales register: one amount
// to invoice for a customer's quarter becomes three monthly totals, the first
// two drawn between 90 % and 110 % of a third, the third the remainder, so
// the three add up to the amount exactly. The user may accept, change the
// months, split again or cancel.
//
// The opener loads it, sets the labels, the month captions and htField(3),
// shows it modally, reads OK and, when true, htField(0) to htField(2), then
// unloads it.
#include <functional>

#include "shell/BusinessForm.h"

class QGroupBox;
class QLabel;

namespace platform {
class SSPanel;
class ChameleonButton;
}  // namespace platform

namespace controls {
class HCText;
}

namespace slips {

class FrmTax_2_sub1 : public shell::BusinessForm {
    Q_OBJECT
  public:
    FrmTax_2_sub1();

    // True only after an accepted 저장.
    bool OK() const { return ok_; }

    // The random draws of a split: each split asks for a new source of
    // uniform fractions in [0, 1); the default is a generator seeded from the
    // clock at that moment. Tests install sources of scripted draws.
    using Draws = std::function<double()>;
    static std::function<Draws()>& RandomSource();

    QLabel* Label2[2] = {};
    platform::SSPanel* pnlLabel[6] = {};
    QLabel* lblQMon = nullptr;
    QLabel* lblCustName = nullptr;
    QLabel* lblSumSale = nullptr;
    controls::HCText* htField[4] = {};
    QGroupBox* Frame1 = nullptr;
    platform::SSPanel* pnlMonth[3] = {};
    platform::ChameleonButton* btnSave = nullptr;
    platform::ChameleonButton* btnClose = nullptr;

  protected:
    void Window_Load() override;
    void Form_KeyDown(int& keyCode, int shift) override;

  private:
    void AutoSplit();
    void Accept();
    bool ok_ = false;
};

}  // namespace slips
