#pragma once
// The slip window: one sales or purchase slip at a time. Choose the date and
// the customer, start a new slip or reopen one by number, fill its lines by
// scanner or search, save, delete, print (sales).
//
// Three states: empty (date and customer open), number choice (the customer
// has slips on that date; a number is asked), entry (lines, remarks and the
// barcode box open). The lines and the database work live in SlipLines and
// SlipStorage; this class holds the controls, the states and the keys.
#include <QString>
#include <functional>
#include <memory>

#include "shell/BusinessForm.h"
#include "shell/WindowRegistry.h"
#include "slips/PaperJob.h"
#include "slips/SlipStorage.h"

class QLabel;
class QPaintDevice;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace platform {
class SSPanel;
class fpSpread;
}  // namespace platform

namespace controls {
class HCDate;
class HCText;
class ucFindBox;
}  // namespace controls

namespace slips {

class FrmSlip_sale : public shell::BusinessForm, public shell::SlipEntry {
    Q_OBJECT
  public:
    FrmSlip_sale();
    ~FrmSlip_sale() override;

    // Sets the kind (1 sales, 0 purchase) once, after loading.
    void InitForm(int busimode) override;

    int busimode() const { return busimode_; }
    bool bSlipChanged() const { return store_ && store_->bSlipChanged; }
    const QString& sDeletedIdx2() const { return store_->sDeletedIdx2; }
    SlipStorage& Storage() { return *store_; }

    // Commands of the window (the buttons and keys run these).
    bool SaveData(bool bSilent);
    void ClearSlip();
    void StartEntry();
    void CalcTotal();
    void DispPrevBalance();
    bool FindProdByBarCode(const QString& word);
    bool SetQtyFromBox(double qty);
    // Ends an edit in progress in the grid, keeping what was typed.
    void CommitGridEdit();

    // Controls.
    platform::SSPanel* pnlTop1 = nullptr;
    platform::SSPanel* pnlTop2 = nullptr;
    platform::SSPanel* pnlList = nullptr;
    platform::SSPanel* pnlBottom = nullptr;
    platform::SSPanel* pnlLabel[9] = {};
    controls::HCDate* hdDeal = nullptr;
    QLabel* lblWeek = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblCode = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnPrintOption = nullptr;
    QPushButton* btnClose = nullptr;
    controls::ucFindBox* fbCust = nullptr;
    controls::HCText* htSaleNo = nullptr;
    QLabel* lblMaxSaleNo = nullptr;
    QLabel* lblPriceType = nullptr;
    controls::HCText* htBarCode = nullptr;
    QLabel* lblTot[6] = {};
    platform::fpSpread* spList = nullptr;
    QLineEdit* txtBigo[3] = {};

  protected:
    void Window_Load() override;
    void Window_Loaded() override;
    void Window_Resize() override;
    void Window_Unload(bool& cancel) override;
    void Form_KeyDown(int& keyCode, int shift) override;

  private:
    void BuildControls();
    void NewStore(int busimode);
    void WireEvents();
    // The save question of closing and Esc: false when the slip must stay.
    bool AskSaveBeforeLeaving();
    void SyncToStore();
    void SyncFromStore();
    void ShowAsStored();
    // The day's highest slip number of the customer, shown beside the number box.
    long ShowMaxSaleNo();
    void ShowSlipId();
    void SetGridArea(long colour);
    void SetBigoEnabled(bool on);

    void btnSave_Click();
    QString ReloadedWhy() const;
    void btnCancel_Click();
    void btnDel_Click();
    void btnPrint_Click();
    void btnPrintOption_Click();
    // The transaction statement of the slip on screen (SlipPrint.cpp).
    void PrintSlip(QPaintDevice* target);
    void PrintSlipHead(const CustomerFields& cust, const QString& sMode);
    void PrintSlipLine(int row, int n);
    void PrintSlipFoot();
    void hdDeal_Change();
    void fbCust_AfterFind(bool succ);
    void htSaleNo_KeyDown(int& keyCode);
    void htBarCode_KeyDown(int& keyCode);
    void spList_EditMode(int col, int row, int mode, bool changeMade);
    void spList_EditLeft(int col, int row, bool changeMade, bool enterKey, QString oldText);
    void spList_Change(int col, int row);
    void EscKey();
    bool GridHasFocus() const;
    bool HasFocus(const QWidget* w) const;

    int busimode_ = busiSales;
    int priceType_ = 0;
    std::unique_ptr<SlipStorage> store_;
    bool bEnterKey_ = false;
    QString sCellTextOld_;
    bool filling_ = false;  // code is writing the remark boxes
    int prnPageCount_ = 0;  // pages of the statement being printed
};

// The delete-choice dialog: a line or the whole slip.
class FrmSlip_salePopup1 : public shell::BusinessForm {
    Q_OBJECT
  public:
    FrmSlip_salePopup1();

    // -1 cancelled, 0 the selected line, 1 the whole slip.
    int Result = -1;

    QRadioButton* Option1[2] = {};
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

  protected:
    void Window_Load() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void Accept();
};

}  // namespace slips
