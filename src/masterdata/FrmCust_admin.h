#pragma once
// The register of customers and suppliers ("거래처 관리"), a child window of the
// main frame: one tab per kind (매입처, 매출처) with its count, a search bar,
// hidden records on request, add and edit through the customer record dialog
// (which reports each save back through SyncUpdateCust), delete of the
// selected rows unless a slip or tax invoice names the customer, print and
// export of the grid.
//
// Grid columns: 1 code, 2 compname (hidden unless chkViewCName), 3 compalias,
// 4 ceoname, 5 telno1, 6 hpno, 7 fax, 8 compsn, 9 zipcode, 10 addr1,
// 11 addr2, 12 status, 13 item, 14 bigo, 15 telno2.
#include <QString>

#include "masterdata/RecordContract.h"
#include "shell/FormIni.h"

class QCheckBox;
class QLabel;
class QTabWidget;

namespace controls {
class HCCombo;
class HCText;
}  // namespace controls
namespace platform {
class ChameleonButton;
class SSPanel;
class fpSpread;
}  // namespace platform

namespace masterdata {

class FrmCust_admin : public platform::Form, public CustSyncTarget {
    Q_OBJECT
  public:
    FrmCust_admin();

    void SyncUpdateCust(FrmCust_save* Frm, int& eUpdateMode) override;

    // The list query of the window's search bar and switches.
    static QString ListSQL(int part, bool showHidden, const QString& keyFields, const QString& word,
                           const QString& opText);
    // The grouped count of both kinds.
    static QString CountSQL(bool showHidden);

    // 1 suppliers, 2 sales customers (the selected tab, 1-based).
    int SelectedTab() const;
    void SelectTab(int index);
    // The runs of the buttons, for keys and tests.
    void QueryList();
    void DispRecordCount();
    void AddRec();
    void EditRec();
    void DeleteRecs();
    void PrintList();
    void ExportList();

    platform::SSPanel* pnlTop;
    platform::SSPanel* pnlRecCount;
    QLabel* lblRC;
    QLabel* lblRecCount;
    QCheckBox* chkViewCName;
    QCheckBox* chkShowHidden;
    platform::ChameleonButton* btnPrint;
    platform::ChameleonButton* btnExcel;
    platform::ChameleonButton* btnClose;
    platform::SSPanel* pnlBottom;
    QCheckBox* chkAll;
    QLabel* Label1_0;
    controls::HCCombo* cmbFindKey;
    controls::HCCombo* cmbFindOP;
    controls::HCText* htName;
    platform::ChameleonButton* btnQuery;
    platform::ChameleonButton* btnRecAdd;
    platform::ChameleonButton* btnRecEdit;
    platform::ChameleonButton* btnRecDel;
    platform::SSPanel* pnlList;
    QTabWidget* TabStrip1;
    platform::fpSpread* spList;

  protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(bool& cancel) override;
    void Form_KeyDown(int& keyCode, int shift) override;

  private:
    void InitSheet();
    void InitFindKey();
    QString GetRowCode(int row) const;
    bool DelCustRec(const QString& code);
    void OnTabChanged();
    void OnViewCNameClicked();
    void OnAllClicked();
    void WriteRowFromDialog(int row, FrmCust_save* Frm);

    shell::FormGeometry noted_;
};

// Registers the customer list window for the main window's entry
// "&3. 거래처 관리" (Ctrl+F9), which opens it by name.
void RegisterCustWindows();

}  // namespace masterdata
