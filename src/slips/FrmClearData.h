#pragma once
// The deletion window ("자료 삭제"): removes every purchase slip header, sales
// slip header and tax invoice dated up to and including the chosen day. A
// window of its own (not a child of the main frame), opened as the single
// instance of its kind; the lines of deleted slips stay in buy_d and sale_d.
#include <QString>

#include "shell/BusinessForm.h"

class QLabel;
class QListWidget;

namespace controls {
class HCDate;
}
namespace platform {
class ChameleonButton;
}

namespace slips {

class FrmClearData : public shell::BusinessForm {
    Q_OBJECT
  public:
    FrmClearData();

    // The statement that deletes one kind up to `lastDate` (escaped here).
    static QString DeleteSQL(const QString& table, const QString& dateColumn,
                             const QString& lastDate);

    controls::HCDate* hdField;
    platform::ChameleonButton* btnDel0;  // btnDel(0)
    platform::ChameleonButton* btnClose;
    QListWidget* List1;

  protected:
    void Window_Load() override;

  private:
    void OnDelete();
};

}  // namespace slips
