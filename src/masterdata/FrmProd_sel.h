#pragma once
// The product pick list ("상품 검색"): products narrowed by main supplier in
// the supplier filter list on the left, by the integrated search over the
// fields ticked in its search-field chooser, or by a targeted search over one
// field. A scanned barcode that hits exactly one product by its box or piece
// barcode is taken by FindRecords without the list being shown, with the
// matching barcode flag set in the pick record.
//
// Product grid columns: 1 code, 2 name, 3 packqnt, 4 buyprice_bx1,
// 5 buyprice_ea1, 6 saleprice_bx1, 7 saleprice_ea1, 8 saleprice_bx2,
// 9 saleprice_ea2, 10 bigo, 11 barcode_bx1, 12 barcode_ea1 (8, 9, 11 and 12
// hidden; 4 and 5 hidden while the purchase prices are).
#include <QString>

#include "masterdata/RecordContract.h"
#include "masterdata/SupplierFilter.h"

class QCheckBox;
class QLabel;

namespace controls {
class HCCombo;
class HCLimit;
class HCText;
}  // namespace controls
namespace platform {
class ChameleonButton;
class SSPanel;
class VbLineEdit;
class fpSpread;
}  // namespace platform

namespace masterdata {

class FrmProd_sel : public PickList, public ProdSyncTarget {
    Q_OBJECT
  public:
    FrmProd_sel();

    // Reloads the product grid for a supplier filter code ("" all, " " none).
    void Refresh_SheetP(const QString& classcode);
    void SyncUpdateProd(FrmProd_save* Frm, int& eUpdateMode) override;
    // A non-empty word is searched over all suppliers; an empty one within
    // the first supplier. 2 when the word is empty and at most one row came;
    // else the row count. A single exact barcode hit sets Result.
    int FindRecords(const QString& sFWord, const QString& param = QString()) override;

    QString FlagBx() const { return flagBx_; }
    QString FlagEa() const { return flagEa_; }
    // The pick record of a product row.
    QString GetRowRec(int row) const;

    platform::SSPanel* pnlTop1;
    controls::HCLimit* hclimit;
    QCheckBox* chkHidePrice;
    platform::ChameleonButton* btnRecCopy;
    platform::ChameleonButton* btnRecAdd;
    platform::ChameleonButton* btnRecEdit;
    platform::ChameleonButton* btnClose;
    platform::VbLineEdit* txtinput;
    platform::ChameleonButton* btnShowFindFld;
    controls::HCCombo* cmbFindKey;
    controls::HCCombo* cmbFindOP;
    controls::HCText* htName;
    platform::ChameleonButton* btnSel;
    platform::SSPanel* pnlList;
    platform::fpSpread* spCList;
    platform::fpSpread* spPList;

  protected:
    void Window_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void InitSheet();
    QString GetSelCode() const;
    void ChooseRow() override;
    void AddRec() override;
    void ProcRecEditOrCopy(int mode);
    void OnHidePriceClick();
    void OnSearchEnter(const QString& word);

    QString flagBx_, flagEa_;
    SupplierFilter filter_;
};

}  // namespace masterdata
