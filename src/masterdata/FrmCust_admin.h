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

#include "masterdata/ListWindow.h"
#include "masterdata/RecordContract.h"

class QCheckBox;
class QLabel;
class QTabWidget;

namespace platform {
class ChameleonButton;
class fpSpread;
}  // namespace platform

namespace masterdata {

class FrmCust_admin : public ListWindow, public CustSyncTarget {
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
    void QueryList() override;
    void DispRecordCount() override;
    void AddRec() override;
    void EditRec() override;
    void DeleteRecs() override;

    QLabel* lblRC = nullptr;
    QLabel* lblRecCount = nullptr;
    QCheckBox* chkViewCName = nullptr;
    QLabel* Label1_0 = nullptr;
    platform::ChameleonButton* btnQuery = nullptr;
    platform::ChameleonButton* btnRecDel = nullptr;
    QTabWidget* TabStrip1 = nullptr;
    platform::fpSpread* spList = nullptr;

  protected:
    void Window_Load() override;
    void Window_Loaded() override;
    void LayoutList() override;
    QString PrintHeadCenter() const override;

  private:
    void InitSheet();
    void InitFindKey();
    bool DelCustRec(const QString& code);
    void OnTabChanged();
    void WriteRowFromDialog(int row, FrmCust_save* Frm);
};

// Registers the customer list window for the main window's entry
// "&3. 거래처 관리" (Ctrl+F9), which opens it by name.
void RegisterCustWindows();

}  // namespace masterdata
