#pragma once
// The staff-user pick list ("담당자 검색"): the users that are not hidden,
// narrowed by a search word over the fields ticked in its search-field
// chooser; hands the chosen one back as a pick record (code, U+0000, name).
// New and edited users come back from the record dialog through
// SyncUpdateLUser. It keeps no layout file.
//
// Grid columns: 1 code, 2 name, 3 telno (hpno when empty), 4 bigo.
#include <QString>

#include "masterdata/RecordContract.h"

class QLabel;

namespace masterdata {

class frmLUser_sel : public PickList, public LUserSyncTarget {
    Q_OBJECT
  public:
    frmLUser_sel();

    // Reloads the grid from the search box and the ticked fields.
    void Refresh_Sheet();
    void SyncUpdateLUser(frmLUser_save* Frm, int& eUpdateMode) override;
    // param is not used.
    int FindRecords(const QString& sFWord, const QString& param = QString()) override;

    // The list query for a ready word condition ("" for none).
    static QString ListSQL(const QString& wordCond);

    // The runs of the buttons, for keys and tests.
    void ChooseRow() override;
    void AddRec() override;
    void EditRec() override;

    platform::SSPanel* pnlTop = nullptr;
    QLabel* Label1_0 = nullptr;
    platform::fpSpread* spList = nullptr;

  protected:
    void Window_Load() override;
    void Form_Activate() override;
};

}  // namespace masterdata
