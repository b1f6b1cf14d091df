#pragma once
// The customer pick list ("거래처 검색"): the visible customers of one kind,
// narrowed by a search word over the fields ticked in its search-field
// chooser; hands the chosen one back as a pick record (code, U+0000, short
// name, or company name while "상호명으로 보기" is ticked). New and edited
// customers come back from the record dialog through SyncUpdateCust.
//
// Grid columns: 1 code, 2 compname (shown only with chkViewCName), 3 compalias,
// 4 ceoname, 5 telno1, 6 addr1 + " " + addr2, 7 bigo.
#include <QString>

#include "masterdata/RecordContract.h"

class QCheckBox;
class QLabel;

namespace masterdata {

class FrmCust_sel : public PickList, public CustSyncTarget {
    Q_OBJECT
  public:
    FrmCust_sel();

    // Reloads the grid from the search box and the ticked fields.
    void Refresh_Sheet();
    void SyncUpdateCust(FrmCust_save* Frm, int& eUpdateMode) override;
    // param: U+0000-separated fields, the first the customer kind "0" or "1".
    int FindRecords(const QString& sFWord, const QString& param = QString()) override;
    void ChooseRow() override;
    void AddRec() override;

    // The customer kind the list shows (0 suppliers, 1 sales customers).
    int CustKind() const { return custKind_; }
    // The list query for a kind and a ready word condition ("" for none).
    static QString ListSQL(int kind, const QString& wordCond);

    void EditRec() override;

    platform::SSPanel* pnlTop = nullptr;
    QCheckBox* chkViewCName = nullptr;
    QLabel* Label1_0 = nullptr;
    platform::fpSpread* spList = nullptr;

  protected:
    void Window_Load() override;
    void Form_Activate() override;

  private:
    void InitSheet();
    void OnViewCNameChanged();

    int custKind_ = 0;
};

}  // namespace masterdata
