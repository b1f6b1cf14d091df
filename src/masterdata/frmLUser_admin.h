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

#include "masterdata/ListWindow.h"
#include "masterdata/RecordContract.h"

class QLabel;

namespace platform {
class ChameleonButton;
class fpSpread;
}  // namespace platform

namespace masterdata {

class frmLUser_admin : public ListWindow, public LUserSyncTarget {
    Q_OBJECT
  public:
    frmLUser_admin();

    void SyncUpdateLUser(frmLUser_save* Frm, int& eUpdateMode) override;

    // The list query for a session's user code.
    static QString ListSQL(bool showHidden, const QString& userCode);

    // The runs of the buttons and keys, for tests.
    void QueryList() override;
    void DispRecordCount() override;
    void AddRec() override;
    void EditRec() override;
    void DeleteRecs() override { DeleteRec(); }
    void DeleteRec();
    // True when the user was deleted; otherwise the reason has been shown.
    bool DelUserRec(const QString& code);

    QLabel* lblRC = nullptr;
    QLabel* lblRecCount = nullptr;
    platform::ChameleonButton* btnQuery = nullptr;
    platform::ChameleonButton* btnRecDel = nullptr;
    platform::fpSpread* spList = nullptr;

  protected:
    void Window_Load() override;
    void Window_Loaded() override;
    void LayoutList() override;
    void OnQueryButton() override;
    void OnShowHidden() override { OnQueryButton(); }
};

}  // namespace masterdata
