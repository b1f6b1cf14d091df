#pragma once
// The search-field chooser of a pick list ("검색범위 선택"): which fields the
// pick list's search word is looked for in, and how each compares (contains,
// starts with, ends with, equals). Every change made while it is shown is
// stored at once in the settings (section "Config", keys <owner>_<i> and
// <owner>_<i>_OP), so the choice lasts from one run to the next.
//
// The owner (a pick list) at its own load:
//   fld = new frmFindFldList; platform::LoadForm(fld);
//   fld->setParentName("FrmCust_sel");
//   fld->AddFItem(U("코드"), "c.code", "s*"); ...
//   fld->SelDefFItem(0); ...
//   fld->ReadSetting();
// and in its query:  if (!word.isEmpty() && fld->SelCount() > 0)
//                        sql += " AND (" + fld->GetSQL(word) + ")";
// It unloads and releases the chooser when it unloads itself.
#include <QString>

#include "shell/BusinessForm.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QListWidgetItem;

namespace platform {
class ChameleonButton;
}

namespace masterdata {

// One searchable field as its owner offers it: AddFItem's arguments and
// whether the owner ticks it by default (SelDefFItem).
struct FindFieldDef {
    QString caption, columns, op;
    bool defaultTicked = false;
};

class frmFindFldList : public shell::BusinessForm {
    Q_OBJECT
  public:
    frmFindFldList();

    // Appends one field (not ticked): its caption, its SQL column or
    // comma-separated columns, and its match operator ("*s*", "s*", "*s", "=").
    void AddFItem(const QString& caption, const QString& FieldName, const QString& opsql);
    // Ticks field Index when nothing is stored for its tick yet.
    void SelDefFItem(qint16 Index);
    // The owner's window name, the prefix of every settings key.
    void setParentName(const QString& vNewValue) { parentName_ = vNewValue; }
    // Restores the stored ticks and operators (run while hidden: stores nothing).
    void ReadSetting();
    // Number of ticked fields.
    qint16 SelCount() const;
    // The condition for sFindWd over the ticked fields, joined by " OR ",
    // without parentheses of its own; "" when no field is ticked.
    QString GetSQL(const QString& sFindWd) const;

    // Adds every field and ticks the defaults, then restores the stored choice.
    void SetFields(const QList<FindFieldDef>& fields);
    // What GetSQL would give for sFindWd in the chooser of `owner` freshly set
    // up with `fields`, read from the stored choice without making the chooser
    // (one settings read).
    static QString StoredSQL(const QString& owner, const QList<FindFieldDef>& fields,
                             const QString& sFindWd);

    // For the owner's tests and its own reading.
    QString ParentName() const { return parentName_; }
    int FieldCount() const;
    bool FieldTicked(int i) const;
    QString FieldColumns(int i) const;
    QString FieldOperator(int i) const;

    QListWidget* lstFindFld[3];
    QCheckBox* chkAll;
    QComboBox* cmbFindOP;
    platform::ChameleonButton* btnClose;

  protected:
    void Window_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_KeyDown(int& keyCode, int shift) override;

  private:
    QString TickKey(int i) const;
    void SyncOperatorBox();
    void OnItemChanged(QListWidgetItem* item);
    void OnAllClicked();
    void OnOperatorPicked(int index);

    QString parentName_;
    bool syncing_ = false;  // the guard: set while the operator box follows the list
};

}  // namespace masterdata
