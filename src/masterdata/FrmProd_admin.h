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

#include "masterdata/RecordContract.h"
#include "masterdata/SupplierFilter.h"
#include "shell/FormIni.h"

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
class fpSpread;
}  // namespace platform

namespace masterdata {

class FrmProd_admin : public platform::Form, public ProdSyncTarget {
    Q_OBJECT
  public:
    FrmProd_admin();

    // bProdSet colours the row blue; the record dialog never passes it.
    void SyncUpdateProd(FrmProd_save* Frm, int& eUpdateMode) override {
        SyncUpdateProd(Frm, eUpdateMode, false);
    }
    void SyncUpdateProd(FrmProd_save* Frm, int& eUpdateMode, bool bProdSet);

    // Reloads the product grid for a supplier filter code ("" all, " " none).
    void QueryList(const QString& ccode);
    // Deletes the selected products (F4, "삭제 F4").
    void DeleteSelected();
    void AddRec();
    void ProcRecEditOrCopy(int mode);
    void PrintList();
    void ExportList();

    platform::SSPanel* pnlTop;
    controls::HCLimit* hclimit;
    platform::SSPanel* pnlRecCount;
    QLabel* lblRC[2];
    QLabel* lblRecCount[2];
    QCheckBox* chkHidePrice;
    QCheckBox* chkShowHidden;
    platform::ChameleonButton* btnPrint;
    platform::ChameleonButton* btnExcel;
    platform::ChameleonButton* btnClose;
    platform::SSPanel* pnlBottom;
    controls::HCCombo* cmbFindKey;
    controls::HCCombo* cmbFindOP;
    controls::HCText* htName;
    QCheckBox* chkAll;
    platform::ChameleonButton* btnPQuery;
    platform::ChameleonButton* btnRecCopy;
    platform::ChameleonButton* btnRecAdd;
    platform::ChameleonButton* btnRecEdit;
    platform::ChameleonButton* btnProdDel;
    platform::SSPanel* pnlList;
    platform::fpSpread* spCList;
    platform::fpSpread* spPList;

  protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(bool& cancel) override;
    void Form_KeyDown(int& keyCode, int shift) override;

  private:
    void InitSheet();
    void InitOptions();
    void InitFindKey();
    void DispRecordCount(bool bAll);
    QString GetRowCode(int row) const;
    void OnHidePriceClick();
    void OnSearchEnter();
    void OnSelectAll();

    SupplierFilter filter_;
    shell::FormGeometry noted_{};
};

// Registers the product list window for the main window's entry
// "&4. 품목 관리" and its toolbar button, which open it by name.
void RegisterProdWindows();

}  // namespace masterdata
