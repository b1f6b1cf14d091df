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
#include <optional>

#include "core/Recordset.h"
#include "masterdata/RecordContract.h"
#include "masterdata/SupplierFilter.h"

namespace controls {
class HCLimit;
}

namespace masterdata {

struct FindFieldDef;

// The rows of FindRecords's two statements for one word, the supplier list's
// and then the product query's (counts as OpenRS gives them, -1 after a
// failure). A list handed them through UseSearch shows them without asking
// the server again.
struct ProdSearchRows {
    QString word;
    int nSuppliers = 0;
    core::RecordsetPtr suppliers;
    int nProducts = 0;
    core::RecordsetPtr products;
};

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

    // The fields of its search-field chooser, in the chooser's order.
    static const QList<FindFieldDef>& FindFields();
    // FindRecords's statements for a word as a freshly loaded list runs them
    // (the chooser's choice and the row limit as stored), with no window.
    static ProdSearchRows SearchStored(const QString& sFWord);
    // What FindRecords returns for a word and the rows it found.
    static int FindResult(const QString& sFWord, int rows);
    // The pick record FindRecords takes at once for such rows, with its
    // barcode flag; "" when they are no single exact barcode hit.
    static QString ExactHitRec(const ProdSearchRows& rows);
    // The next FindRecords of rows.word shows these rows (a fresh list only).
    void UseSearch(ProdSearchRows rows);

    // The pick record of a product row.
    QString GetRowRec(int row) const;

    void ChooseRow() override;
    void AddRec() override;
    // Edit (btnRecEdit); Ctrl+F2 copies.
    void EditRec() override { ProcRecEditOrCopy(rmEdit); }

    platform::SSPanel* pnlTop1 = nullptr;
    controls::HCLimit* hclimit = nullptr;
    QCheckBox* chkHidePrice = nullptr;
    platform::ChameleonButton* btnRecCopy = nullptr;
    controls::HCCombo* cmbFindKey = nullptr;
    controls::HCCombo* cmbFindOP = nullptr;
    controls::HCText* htName = nullptr;
    platform::fpSpread* spCList = nullptr;
    platform::fpSpread* spPList = nullptr;

  protected:
    void Window_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void InitSheet();
    void ProcRecEditOrCopy(int mode);
    void OnHidePriceClick();
    void OnSearchEnter(const QString& word);
    void FillProducts(int n, const core::Recordset* rs);
    // The targeted search's condition; "" while its box is empty.
    QString TargetCond() const;

    QString flagBx_, flagEa_;
    SupplierFilter filter_;
    std::optional<ProdSearchRows> pending_;
};

}  // namespace masterdata
