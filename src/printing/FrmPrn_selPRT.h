#pragma once
// Printer choice "프린터 드라이버 선택": lists the installed printers and stores
// the one chosen for a document kind (kind name + "_Printer"), or the empty
// name for the current printer. Opened only by the print-offset dialog.
#include <cstdint>

#include "shell/BusinessForm.h"

class QListWidget;
class QPushButton;

namespace printing {

class FrmPrn_selPRT : public shell::BusinessForm {
    Q_OBJECT
  public:
    FrmPrn_selPRT();

    // Selects the kind's stored printer when it is listed; else the current
    // printer's row stays selected.
    void InitForm(int16_t PrnKind);

    // The dialog's actions, as its buttons and keys run them.
    void ChooseSelected();  // 선택, a double click on a row, Enter in the list
    void ChooseDefault();   // 기본프린터 선택: stores the empty name
    void CloseUnchanged();  // 닫기, Esc

  protected:
    void Window_Load() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void StorePrinter(const QString& name);

    int16_t kind_ = 0;
    QListWidget* List1 = nullptr;
    QPushButton* btnDefaultPrn = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

}  // namespace printing
