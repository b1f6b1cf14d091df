#pragma once
// The business-site record dialog ("사업장(지점) 추가, 수정"): edits a row of
// `office`, the user's own company data. Opened modally by the main window on
// site 1; saving the current site (code = gOfficeCode) also renames it in the
// main window.
//
// Field boxes htField(i): the site number in box 0 and the company block of
// RecordContract.h (CompanyField).
#include <QString>

#include "masterdata/RecordContract.h"
#include "shell/WindowRegistry.h"

namespace masterdata {

class FrmOffice_save : public RecordDialog, public shell::FormModeEntry {
    Q_OBJECT
  public:
    FrmOffice_save();

    // Mode 1 a new site (param, when given, is the company name); Mode 2 the
    // site whose number is param; Frm the window to call back.
    void SetFormMode(int Mode, QWidget* Frm, const QString& param) override;

    // Saves as the save button does (F2); true when the row was written.
    bool SaveCurrent() override;

    // The row the statements write (texts escaped there).
    struct Values : CompanyValues {
        long code = 0;
    };
    static QString InsertSQL(const Values& v);
    static QString UpdateSQL(const Values& v);

    static constexpr int kFieldCount = 14;
    controls::HCText* htField[kFieldCount] = {};
    platform::SSPanel* pnlMain;
    QCheckBox* chkAutoCode;
    platform::ChameleonButton* btnZipcode;

  protected:
    void Window_Load() override;
    void ClearRec() override;
    void FocusFirstBox() override;

  private:
    void DispRec(int code);
    bool SaveRec();
    Values CurrentValues() const;
};

}  // namespace masterdata
