#include "masterdata/RecordContract.h"

#include <QCheckBox>

#include "masterdata/frmFindFldList.h"
#include "shell/FloatMsg.h"
#include "shell/muFormCtrl.h"

namespace masterdata {

// --- record dialog ---------------------------------------------------------

RecordDialog::RecordDialog(const QString& name, bool hideWhileVisible)
    : Form(name), hideWhileVisible_(hideWhileVisible) {}

void RecordDialog::ResetContract() {
    addedRec_.clear();
    mode_ = 0;
}

void RecordDialog::SetContract(int Mode, platform::Form* Frm) {
    mode_ = Mode;
    if (Frm) frm_ = Frm;
}

void RecordDialog::FinishSave(const QString& savedRec) {
    if (mode_ == rmNew) addedRec_ = savedRec;
    if (frm_) {
        int eUpdateMode = mode_;
        CallOpener(frm_, eUpdateMode);
    }
    shell::FloatMsg(QString::fromUtf16(u"자료가 저장되었습니다."), 500);
    if (chkContinueAdd && chkContinueAdd->isChecked())
        ClearRec();
    else
        Unload();
}

void RecordDialog::Form_QueryUnload(bool& cancel, int unloadMode) {
    Q_UNUSED(unloadMode);
    if (hideWhileVisible_ && isVisible()) {
        cancel = true;
        Hide();
    }
}

void RecordDialog::Form_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    frm_.clear();
}

void OpenRecordDialog(RecordDialog* dlg, QWidget* anchor, QWidget* owner, bool showContinue,
                      bool tickContinue, bool unloadAfter) {
    if (!dlg) return;
    if (dlg->chkContinueAdd) {
        if (showContinue) dlg->chkContinueAdd->setVisible(true);
        if (tickContinue) dlg->chkContinueAdd->setChecked(true);
    }
    shell::FormSetPos(dlg, anchor, shell::posHCenter, shell::posBelow, 0, 0);
    shell::ShowFormModal(dlg, owner);
    if (unloadAfter) platform::UnloadForm(dlg);
}

// --- pick list --------------------------------------------------------------

PickList::PickList(const QString& name, bool hideWhileVisible)
    : Form(name), hideWhileVisible_(hideWhileVisible) {}

frmFindFldList* PickList::FindFld() const { return fld_; }

void PickList::LoadContract() {
    result_.clear();
    if (fld_) platform::ReleaseForm(fld_);
    fld_ = new frmFindFldList;
    platform::LoadForm(fld_);
    fld_->setParentName(Name());
}

void PickList::Choose(const QString& rec) {
    result_ = rec;
    Unload();
}

void PickList::ShowFindFld(QWidget* anchor) {
    if (!fld_) return;
    shell::FormSetPos(fld_, anchor, shell::posLeftAlign, shell::posBelow, 0, 0);
    shell::ShowFormModal(fld_, this);
}

void PickList::Form_QueryUnload(bool& cancel, int unloadMode) {
    Q_UNUSED(unloadMode);
    if (hideWhileVisible_ && isVisible()) {
        cancel = true;
        Hide();
    }
}

void PickList::Form_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    if (fld_) platform::ReleaseForm(fld_);
    fld_.clear();
}

}  // namespace masterdata
