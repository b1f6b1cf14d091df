#pragma once
// The customer and supplier record dialog ("거래처 - 『신규입력』" / "『수정』"):
// registers or edits one row of `customer`. Opened by the customer list
// window, the customer pick list and the customer lookup (RecordContract.h).
//
// Field boxes htField(i): the company block of RecordContract.h (CompanyField),
// with the short name compalias in box 16; the code and the short name are
// the rows of this dialog's own field table.
// cmbField's list index is `part` (0 매입처, 1 매출처), cmbPriceType's `pricetype`
// (-1 none chosen), chkHidden `hidden`.
#include <QString>

#include "masterdata/RecordContract.h"

namespace masterdata {

class FrmCust_save : public RecordDialog {
    Q_OBJECT
  public:
    FrmCust_save();

    // Mode 1 a new record of kind custtype (param, when given, is the company
    // name); Mode 2 the record whose code is param; Frm the window to call back.
    void SetFormMode(int Mode, int custtype, platform::Form* Frm, const QString& param);

    // Saves as the save button does (F2); true when the record was written.
    bool SaveCurrent() override;

    // Indexes 0..13 and 16 exist (CompanyField); others are null.
    static constexpr int kFieldCount = 17;
    controls::HCText* htField[kFieldCount] = {};
    platform::SSPanel* pnlMain;
    controls::HCCombo* cmbField;
    QComboBox* cmbPriceType;
    QCheckBox* chkAutoCode;
    QCheckBox* chkHidden;
    platform::ChameleonButton* btnZipcode;

    // The statements SaveRec runs (texts escaped here).
    struct Values : CompanyValues {
        QString code, compalias, regdate;
        int part = 0, hidden = 0, pricetype = -1;
    };
    static QString InsertSQL(const Values& v);
    static QString UpdateSQL(const Values& v);
    // The telephone duplicate count for t (exclusion: "" or "code <> '...'").
    static QString TelDupSQL(const QString& t, const QString& exclusion);

  protected:
    void Window_Load() override;
    void ClearRec() override;
    void FocusFirstBox() override;

  private:
    void DispRec(const QString& code);
    bool SaveRec();
    Values CurrentValues() const;
    void OnCompNameValidate(bool& cancel);
    void OnCompSnLostFocus();
    // The loaded record's numbers as stored (StoredChoice).
    StoredChoice storedPart_, storedHidden_, storedPriceType_;
};

}  // namespace masterdata
