#pragma once
// The register of staff users ("사용자 관리"), a child window of the main
// frame: the users of `local_user` (hidden ones on request, in red), add, edit
// and delete through the user record dialog (which reports each save back
// through SyncUpdateLUser), print and export of the grid. The administrator
// "00" sees and keeps everyone; any other user sees only his own row, and
// adding, deleting and the query button are his administrator's.
//
// Grid columns: 1 code, 2 name, 3 telno (hpno when empty), 4 bigo.
#include <QString>

#include "masterdata/RecordContract.h"
#include "shell/BusinessForm.h"

class QCheckBox;
class QLabel;

namespace platform {
class ChameleonButton;
class SSPanel;
class fpSpread;
}  // namespace platform

namespace masterdata {

class frmLUser_admin : public shell::BusinessForm, public LUserSyncTarget {
    Q_OBJECT
  public:
    frmLUser_admin();

    void SyncUpdateLUser(frmLUser_save* Frm, int& eUpdateMode) override;

    // The list query for a session's user code.
    static QString ListSQL(bool showHidden, const QString& userCode);

    // The runs of the buttons and keys, for tests.
    void QueryList();
    void DispRecordCount();
    void AddRec();
    void EditRec();
    void DeleteRec();
    // True when the user was deleted; otherwise the reason has been shown.
    bool DelUserRec(const QString& code);
    void PrintList();
    void ExportList();

    platform::SSPanel* pnlTop = nullptr;
    platform::SSPanel* pnlRecCount = nullptr;
    QLabel* lblRC = nullptr;
    QLabel* lblRecCount = nullptr;
    platform::ChameleonButton* btnPrint = nullptr;
    platform::ChameleonButton* btnExcel = nullptr;
    platform::ChameleonButton* btnClose = nullptr;
    platform::SSPanel* pnlBottom = nullptr;
    QCheckBox* chkShowHidden = nullptr;
    platform::ChameleonButton* btnQuery = nullptr;
    platform::ChameleonButton* btnRecAdd = nullptr;
    platform::ChameleonButton* btnRecEdit = nullptr;
    platform::ChameleonButton* btnRecDel = nullptr;
    platform::SSPanel* pnlList = nullptr;
    platform::fpSpread* spList = nullptr;

  protected:
    void Window_Load() override;
    void Window_Loaded() override;
    void Window_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

  private:
    QString GetRowCode(int row) const;
};

}  // namespace masterdata
