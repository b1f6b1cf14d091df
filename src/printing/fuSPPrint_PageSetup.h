#pragma once
// Page setup of a grid print request: margins in inches, orientation and preview zoom, applied
// to gPrintSpread and stored in the window's grid print settings on "OK"; its button opens the
// header and footer designer.
#include "printing/PrintWindows.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace platform {
class MaskEdBox;
}

namespace printing {

class fuSPPrint_PageSetup : public GridPrintDialog {
    Q_OBJECT
  public:
    fuSPPrint_PageSetup();

    QRadioButton* porientation[2] = {};       // 0 "세로", 1 "가로"
    platform::MaskEdBox* pagemargin[4] = {};  // 0 Left, 1 Right, 2 Top, 3 Bottom
    QPushButton* Command1 = nullptr;          // "머릿말/꼬릿말 변경"
    QComboBox* Combo1 = nullptr;              // zoom
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void OK();
    // A margin box's value: its text with every prompt "_" as "0".
    double MarginValue(int index) const;

  protected:
    void Window_Load() override;
};

}  // namespace printing
