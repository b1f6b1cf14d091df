#pragma once
// The print dialog of a grid print request: print range, print options (each stored and
// applied as it is clicked), the system's printer dialog, the page setup, and printing, which
// closes the preview.
#include "printing/PrintWindows.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class VbLineEdit;
}

namespace printing {

class fuSPPrint_PrintDlg : public GridPrintDialog {
    Q_OBJECT
  public:
    fuSPPrint_PrintDlg();

    QRadioButton* Option1[4] = {};  // 0 "전체", 1 "선택된 셀들", 2 "현재 페이지", 3 "Pages"
    platform::VbLineEdit* Text1[2] = {};
    QCheckBox* Check1[9] = {};
    QPushButton* cmdPrint = nullptr;         // "인쇄"
    QPushButton* cmdPrinterSetup = nullptr;  // "프린터 설정"
    QPushButton* cmdPageSetup = nullptr;     // "세부설정"
    QPushButton* cmdClose = nullptr;         // "닫기"

    // "인쇄": prints, then closes the preview and this dialog.
    void PrintClick();
    // Sets the chosen range on the grid and prints its sheet on the current printer.
    void PrintSpread();

  protected:
    void Window_Load() override;

  private:
    void OptionClicked(int n);
    void RangeChosen();
    bool loadingDone_ = false;
};

}  // namespace printing
