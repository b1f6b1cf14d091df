#pragma once
// The product record dialog ("품목 - 『신규입력』" / "『수정』" / "『복사』"):
// registers, edits or copies one row of `products`. Opened by the product
// list window, the product pick list and the product lookup
// (RecordContract.h); a save comes back to the opener through SyncUpdateProd.
//
// Field boxes htField(i): ProdField (ProdRules.h) names them, the dialog's
// field table says what each holds.
// fbCust holds the main supplier (ccode), chkHidden `hidden`.
#include <QString>

#include "masterdata/ProdRules.h"
#include "masterdata/RecordContract.h"

namespace masterdata {

// The purchase-price switch the three product windows share ("1" hidden).
QString HideBuyPriceSetting();
void SaveHideBuyPriceSetting(bool hidden);

class FrmProd_save : public RecordDialog {
    Q_OBJECT
  public:
    FrmProd_save();

    // Mode 1 a new product (param, when given, is its name; a classcode not
    // blank after trimming is preset as main supplier); Mode 2 the product
    // whose code is param; Mode 3 a copy of it, saved as a new product.
    void SetFormMode(int Mode, const QString& classcode, platform::Form* Frm, const QString& param);

    // Saves as the save button does (F2); true when the product was written.
    bool SaveCurrent() override;

    static constexpr int kFieldCount = 14;
    controls::HCText* htField[kFieldCount] = {};
    platform::SSPanel* pnlTop1;
    controls::ucFindBox* fbCust;
    QCheckBox* chkHidden;
    QCheckBox* chkAutoCode0;  // chkAutoCode(0)
    QCheckBox* chkHidePrice;
    QCheckBox* chkKeepData;

  protected:
    void Window_Load() override;
    void ClearRec() override;
    void FocusFirstBox() override;

  private:
    void DispRec(const QString& code);
    bool SaveRec();
    ProdFields CurrentFields() const;
    void OnHidePriceClick();
    void OnKeepDataClick();
    void OnPriceKeyPress(int index, int& keyAscii);

    QString loadedName_;
    // The loaded product's hidden as stored (StoredChoice).
    StoredChoice storedHidden_;
};

}  // namespace masterdata
