#pragma once
// The product list window ("품목 관리"), a child window of the main frame:
// products by main supplier (the supplier filter list on the left), search
// word and hidden flag; adding, editing and copying through the product record
// dialog, deleting products no slip line uses, the purchase-price switch,
// printing and spreadsheet export.
//
// Product grid columns: 1 code, 2 name, 3 keyword1, 4 keyword2, 5 packqnt,
// 6 buyprice_bx1, 7 buyprice_ea1, 8 saleprice_bx1, 9 saleprice_ea1,
// 10 saleprice_bx2, 11 saleprice_ea2, 12 barcode_bx1, 13 barcode_ea1, 14 bigo.
#include <QString>

#include "masterdata/ListWindow.h"
#include "masterdata/RecordContract.h"
#include "masterdata/SupplierFilter.h"

class QCheckBox;
class QLabel;

namespace controls {
class HCLimit;
}  // namespace controls
namespace platform {
class ChameleonButton;
class fpSpread;
}  // namespace platform

namespace masterdata {

class FrmProd_admin : public ListWindow, public ProdSyncTarget {
    Q_OBJECT
  public:
    FrmProd_admin();

    // bProdSet colours the row blue; the record dialog never passes it.
    void SyncUpdateProd(FrmProd_save* Frm, int& eUpdateMode) override {
        SyncUpdateProd(Frm, eUpdateMode, false);
    }
    void SyncUpdateProd(FrmProd_save* Frm, int& eUpdateMode, bool bProdSet);

    // Reloads the product grid for the active supplier row.
    void QueryList() override;
    // Reloads the product grid for a supplier filter code ("" all, " " none).
    void QueryList(const QString& ccode);
    // The listed rows and the total of products.
    void DispRecordCount() override { DispRecordCount(true); }
    // Deletes the selected products (F4 in the product grid, "삭제 F4").
    void DeleteRecs() override;
    void DeleteSelected() { DeleteRecs(); }
    void AddRec() override;
    void EditRec() override { ProcRecEditOrCopy(rmEdit); }
    void CopyRec() override { ProcRecEditOrCopy(rmCopy); }
    void ProcRecEditOrCopy(int mode);

    controls::HCLimit* hclimit = nullptr;
    QLabel* lblRC[2] = {};
    QLabel* lblRecCount[2] = {};
    QCheckBox* chkHidePrice = nullptr;
    platform::ChameleonButton* btnPQuery = nullptr;
    platform::ChameleonButton* btnRecCopy = nullptr;
    platform::ChameleonButton* btnProdDel = nullptr;
    platform::fpSpread* spCList = nullptr;
    platform::fpSpread* spPList = nullptr;

  protected:
    void Window_Load() override;
    void Window_Loaded() override;
    void LayoutList() override;
    void OnSearchEnter() override;
    QString PrintHeadCenter() const override;

  private:
    void InitSheet();
    void InitOptions();
    void DispRecordCount(bool bAll);
    void OnHidePriceClick();

    SupplierFilter filter_;
};

// Registers the product list window for the main window's entry
// "&4. 품목 관리" and its toolbar button, which open it by name.
void RegisterProdWindows();

}  // namespace masterdata
