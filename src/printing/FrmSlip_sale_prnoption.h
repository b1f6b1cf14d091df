#pragma once
// Print settings "인쇄설정" of one document kind: the top and left print
// offsets in millimetres that move the whole printout on pre-printed paper,
// and which printer the kind prints on (changed through the printer choice).
//
// The opener loads it, calls InitForm with the kind and shows it modally with
// itself as owner; the dialog returns no result, its effect is the settings.
#include <QString>
#include <cstdint>
#include <optional>

#include "shell/BusinessForm.h"

class QLabel;
class QPushButton;

namespace controls {
class HCText;
}
namespace platform {
class SSPanel;
}

namespace printing {

class FrmSlip_sale_prnoption : public shell::BusinessForm {
    Q_OBJECT
  public:
    FrmSlip_sale_prnoption();

    void InitForm(int16_t PrnKind);

    // The text an offset box stores: its number as plain decimal text without
    // leading zeros or trailing decimal zeros ("007" -> "7", "1.50" -> "1.5",
    // ".5" -> "0.5"); nothing when the text is not an optional sign, digits
    // and a decimal point.
    static std::optional<QString> OffsetSetting(const QString& boxText);

    // The dialog's actions, as its buttons run them.
    void Confirm();         // 확인: checks and stores both offsets, then closes
    void CloseUnchanged();  // 취소
    void ChoosePrinter();   // 프린터선택: the printer-choice dialog over this one

  protected:
    void Window_Load() override;
    void showEvent(QShowEvent* e) override;

  private:
    void DispDestPrinter();

    int16_t kind_ = 0;
    QLabel* lblInfo = nullptr;
    controls::HCText* htTop = nullptr;   // htInput(0)
    controls::HCText* htLeft = nullptr;  // htInput(1)
    QPushButton* btnOK = nullptr;
    QPushButton* btnPrnterSetup = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* lblPrinter = nullptr;
};

// What an "인쇄설정" button does: loads the dialog, calls InitForm with the
// kind and shows it modally with `owner` as its owner.
void ShowPrintOptions(int16_t PrnKind, QWidget* owner);

}  // namespace printing
