/*
 * Base behaviour for master-record dialogs and for pick lists. RecordDialog keeps its field boxes
 * in fields_ by index. Saving runs SaveAsLeft → SaveCurrent, and a save usually goes through
 * CheckThenWrite and then FinishSave, which reports back to frm_ through callBack_. The auto-code
 * tick box and the code box set up by SetupAutoCode are shared by LoadAutoCode, OnCodeValidate,
 * TakeNextCode, LockCodeForEdit and OnAutoCodeChanged, so SetupAutoCode must run before any of
 * them. PickList owns a field-chooser form fld_, created by LoadContract and released on unload;
 * Choose leaves the picked record in result_.
 */
#include "masterdata/RecordContract.h"

#include <QApplication>
#include <QCheckBox>
#include <QShowEvent>

#include "controls/HCText.h"
#include "controls/fuZipcode.h"
#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Recordset.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "masterdata/frmFindFldList.h"
#include "platform/Cp949.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/SettingsStore.h"
#include "platform/TextEntry.h"
#include "platform/VbControl.h"
#include "platform/grid/fpSpread.h"
#include "shell/Controls.h"
#include "shell/FloatMsg.h"
#include "shell/FormStyle.h"
#include "shell/muFormCtrl.h"
#include "shell/muSpread60.h"

using core::U;

namespace masterdata {

// --- record dialog ---------------------------------------------------------

RecordDialog::RecordDialog(const QString& name, const shell::FormFrame& frame,
                           bool hideWhileVisible)
    : BusinessForm(name, frame), hideWhileVisible_(hideWhileVisible) {
    setFont(shell::MakeFont({U("굴림"), 12}));
}

// Returns the same label so creation and styling can be written in one expression.
platform::SSPanel* RecordDialog::FieldLabel(platform::SSPanel* label) {
    label->SetBackColor(shell::kPanelMarkerColor);
    label->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QCheckBox* RecordDialog::HiddenBox(QCheckBox* box) {
    box->setStyleSheet(QStringLiteral("QCheckBox { color: red; font-weight: bold; }"));
    return box;
}

// The continue-adding box stays hidden until OpenRecordDialog asks for it. Close does not trigger
// validation, so a box whose check fails cannot keep the dialog open. The tab order links the
// widgets in the order given.
void RecordDialog::FinishControls(std::initializer_list<QWidget*> tabOrder) {
    chkContinueAdd->setVisible(false);
    platform::SetCausesValidation(btnClose, false);
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveAsLeft(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Unload(); });
    QWidget* previous = nullptr;
    for (QWidget* w : tabOrder) {
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
}

// A separated box gets its accept type and the separator together through ReadProperties;
// otherwise the accept type is set only when it is not 0. The box is stored under `index`, and a
// second call with the same index replaces the stored pointer.
controls::HCText* RecordDialog::MakeField(shell::Controls& ui, int index, const FieldInput& input,
                                          const shell::Twips& place) {
    auto* box = ui.Add<controls::HCText>(QStringLiteral("htField(%1)").arg(index), "", place);
    if (input.separated)
        box->ReadProperties({{QStringLiteral("AcceptType"), static_cast<int>(input.acceptType)},
                             {QStringLiteral("ShowSeparate"), true}});
    else if (input.acceptType != 0)
        box->setAcceptType(input.acceptType);
    if (input.upperCase) box->setConvertCase(1);
    if (input.imeMode != 0) box->setIMEMode(input.imeMode);
    fields_[index] = box;
    return box;
}

// Boxes whose AcceptType is 1 are reset to "0" and all others to empty; slots without a box are
// skipped.
void RecordDialog::ClearFields() {
    for (controls::HCText* t : fields_)
        if (t) t->setText(t->AcceptType() == 1 ? QStringLiteral("0") : QString());
}

// The zip, address and remark boxes must already have been made with MakeField. Enter in the zip
// box is swallowed: with a zip typed and no address, it looks the address up and moves to the
// detail box; otherwise it moves to the remark box.
void RecordDialog::WireCompanyAddress(platform::ChameleonButton* search) {
    controls::HCText* zip = fields_[cfZipcode];
    controls::HCText* addr1 = fields_[cfAddr1];
    controls::HCText* addr2 = fields_[cfAddr2];
    controls::HCText* memo = fields_[cfBigo];
    connect(zip, &controls::HCText::KeyPress, this, [=](int& keyAscii) {
        if (keyAscii != platform::vbKeyReturn) return;
        keyAscii = 0;
        if (addr1->Text().isEmpty() && !zip->Text().isEmpty()) {
            // Found or not, the user goes on with the address detail.
            controls::FindZipAddr(zip, addr1, addr2);
            addr2->setFocus();
        } else {
            memo->setFocus();
        }
    });
    // Any edit of the zip clears the address, so the next Enter looks it up again.
    connect(zip, &controls::HCText::Change, this, [addr1] { addr1->setText(QString()); });
    connect(search, &QPushButton::clicked, this, [=] { controls::FindZipAddr(zip, addr1, addr2); });
}

void RecordDialog::SetMaxLength(int index, long maxLength) {
    fields_[index]->setMaxLength(maxLength);
}

// A missing box or a chars value of 0 or less means no limit. The label set with NameFields takes
// precedence over `label`. Length is counted in code points, so a character outside the BMP counts
// once. Example: chars 10 with 12 characters typed warns "10자 … 12자", focuses the box and returns
// false.
bool RecordDialog::FitsColumn(int index, int chars, const char* label) {
    controls::HCText* box = fields_[index];
    if (!box || chars <= 0) return true;
    const QString text = box->Text();
    const QString field = "[" + names_.value(index, U(label)) + "]";
    // Text the program put in rather than the user typed has not passed the
    // box's own rule; the statement would be refused naming the character
    // only, and the save would then add that nothing was stored.
    if (const QStringList lacked = platform::Cp949Lacks(text); !lacked.isEmpty()) {
        core::MyWarning(
            field + U("은(는) 한글 완성형 코드(CP949)에 있는 문자만 저장할 수 있습니다. "
                      "(저장할 수 없는 문자: %1)\r\n\r\n"
                      "그 문자를 지우고 다시 저장하세요.")
                        .arg(platform::NamedChars(lacked)),
            platform::RefusedCharsTitle());
    } else if (const qsizetype n = text.toUcs4().size(); n > chars) {
        core::MyWarning(field + U("은(는) %1자까지 저장할 수 있습니다. (입력된 길이: %2자)\r\n\r\n"
                                  "줄여서 다시 저장하세요.")
                                    .arg(chars)
                                    .arg(n),
                        U("입력길이 초과"));
    } else {
        return true;
    }
    // Focus moves only to a box that can take it.
    if (box->isEnabled() && box->isVisible()) box->setFocus(Qt::OtherFocusReason);
    return false;
}

void RecordDialog::NameFields(std::initializer_list<std::pair<int, const char*>> names) {
    for (const auto& [index, name] : names) names_.insert(index, U(name));
}

// The column name is read as Latin-1.
void RecordDialog::ShowColumn(const core::Recordset& rs, int index, const char* column) {
    fields_[index]->setText(rs.Value(QString::fromLatin1(column)));
}

QString RecordDialog::FieldText(int index) const { return fields_[index]->Text(); }

void RecordDialog::ResetContract() {
    addedRec_.clear();
    mode_ = 0;
}

// A null Frm keeps the previous owner, so a mode change alone does not lose the callback target.
void RecordDialog::SetContract(int Mode, platform::Form* Frm) {
    mode_ = Mode;
    if (Frm) frm_ = Frm;
}

// Only a new record is kept as addedRec_. The callback runs before the confirmation and the
// unload, and it gets a copy of the mode, so the callee cannot change mode_. With continue-adding
// ticked the dialog is cleared for the next record instead of closing.
void RecordDialog::FinishSave(const QString& savedRec) {
    if (mode_ == rmNew) addedRec_ = savedRec;
    if (frm_ && callBack_) {
        int eUpdateMode = mode_;
        callBack_(frm_, eUpdateMode);
    }
    shell::FloatMsg(U("자료가 저장되었습니다."), 500);
    if (chkContinueAdd && chkContinueAdd->isChecked())
        ClearRec();
    else
        Unload();
}

// A check that throws is reported and counts as a failure, like one that returns false. Zero
// affected rows also counts as not written, and a single message covers both an unchanged record
// and a failed statement.
bool RecordDialog::CheckThenWrite(const std::function<bool()>& checks, const QString& sql) {
    try {
        if (!checks()) return false;
    } catch (const core::AppError& e) {
        core::ReportUnlessShown(e, core::InForm(QStringLiteral("CheckThenWrite"), Name()));
        return false;  // nothing written
    }
    if (core::ExecSQL(sql, false) > 0) return true;
    core::MyMsg(U("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
    return false;
}

void RecordDialog::SayCodeTaken(const QString& code) {
    core::MyMsg(U("『") + code + U("』는 이미 존재하는 코드입니다."));
}

// A visible dialog that hides while visible is only hidden, so its state survives for the next
// opening; once hidden, a later unload goes through.
void RecordDialog::Form_QueryUnload(bool& cancel, int unloadMode) {
    Q_UNUSED(unloadMode);
    if (hideWhileVisible_ && isVisible()) {
        cancel = true;
        Hide();
    }
}

void RecordDialog::Window_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    // Dropping the owner means a save after the dialog is reopened cannot call back into a form
    // from an earlier opening.
    frm_.clear();
}

void RecordDialog::SetupAutoCode(QCheckBox* chk, controls::HCText* codeBox,
                                 const QString& settingKey, AutoCodeRules rules) {
    autoCode_ = chk;
    codeBox_ = codeBox;
    autoCodeKey_ = settingKey;
    autoCodeRules_ = rules;
    connect(chk, &QCheckBox::toggled, this, &RecordDialog::OnAutoCodeChanged);
    // The message appears only for a real keystroke into a locked code box: in edit mode always,
    // in new mode only when the rules ask for it.
    connect(codeBox, &controls::HCText::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 0 || !codeBox_->Locked()) return;
        if (mode_ == rmEdit)
            core::MyMsg(U("코드는 수정할 수 없습니다."));
        else if (autoCodeRules_.saysWhileTicked)
            core::MyMsg(U("자동에 체크된 경우 코드는 입력할 수 없습니다."));
    });
}

// Requires SetupAutoCode first, because codeBox_ is connected here.
void RecordDialog::SetupCodeCheck(CodeCheckRules rules) {
    codeCheck_ = rules;
    connect(codeBox_, &controls::HCText::Validate, this, &RecordDialog::OnCodeValidate);
}

// Runs only for a new record typed by hand. With width 0 the code is checked as a number. A
// shorter code is completed with the next free code: silently without asksToFill, after a question
// when the box has text, and an empty box goes on to the duplicate check only with looksUpEmpty.
// Example: width 4, "12", no asksToFill → the box takes GetNextCode's result and no duplicate
// check runs. A lookup error cancels leaving the box.
void RecordDialog::OnCodeValidate(bool& cancel) {
    if (mode_ != rmNew || autoCode_->isChecked()) return;
    const CodeCheckRules& r = codeCheck_;
    const QString table = QString::fromLatin1(r.table);
    const QString code = codeBox_->Text();
    try {
        if (r.width == 0) {
            if (core::ExistsNumValue(table, QStringLiteral("code"),
                                     static_cast<int>(core::Val(code)))) {
                SayCodeTaken(code);
                cancel = true;
            }
            return;
        }
        if (code.size() < r.width) {
            const auto next = [&] {
                return core::GetNextCode(table, QStringLiteral("code"), r.width, code, QString());
            };
            if (!r.asksToFill) {
                codeBox_->setText(next());
                return;
            }
            if (!code.isEmpty()) {
                const QString q = U("코드는 ") + QString::number(r.width) +
                                  U("자리를 사용하길 권장합니다. 나머지를 자동으로 채울까요?");
                if (core::MyYesNo(q, QString(), false) == platform::vbYes)
                    codeBox_->setText(next());
                return;
            }
            if (!r.looksUpEmpty) return;
        }
        if (core::ChkDupValue(table, QStringLiteral("code"), code, QString(), false)) {
            SayCodeTaken(code);
            cancel = true;
        }
    } catch (const core::AppError& e) {
        core::ReportUnlessShown(e, core::InForm(QStringLiteral("OnCodeValidate"), Name()));
        cancel = true;
    }
}

void RecordDialog::LoadAutoCode() {
    // Ticking first and then unticking makes the toggled handler unlock the box when the setting
    // is "0". It was ticked first, so the lock below is set explicitly because no toggle may fire.
    autoCode_->setChecked(true);
    if (platform::GetSetting(core::gSession().gAppName, QStringLiteral("Config"), autoCodeKey_,
                             QStringLiteral("1")) == u"0") {
        autoCode_->setChecked(false);  // not visible yet: nothing stored, no focus move
    } else {
        codeBox_->setLocked(true);
        SetCodeTabStop(false);
    }
}

// True when there is nothing to do (an edit, or auto off). False after an error, so the caller can
// stop the save; the current text is passed to GetNextCode.
bool RecordDialog::TakeNextCode(const char* table, int width) {
    if (mode_ != rmNew || !autoCode_->isChecked()) return true;
    try {
        codeBox_->setText(core::GetNextCode(QString::fromLatin1(table), QStringLiteral("code"),
                                            width, codeBox_->Text(), QString()));
    } catch (const core::AppError& e) {
        core::ReportUnlessShown(e, core::InForm(QStringLiteral("TakeNextCode"), Name()));
        return false;
    }
    return true;
}

// Disabling the tick box makes OnAutoCodeChanged stop before it changes the lock, so the code
// stays locked in edit mode.
void RecordDialog::LockCodeForEdit() {
    codeBox_->setLocked(true);
    SetCodeTabStop(false);
    autoCode_->setEnabled(false);
}

void RecordDialog::SetCodeTabStop(bool on) {
    // ClickFocus takes the box out of the Tab chain while a click can still focus it.
    codeBox_->txtBox()->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void RecordDialog::OnAutoCodeChanged() {
    const bool ticked = autoCode_->isChecked();
    // Only a change the user makes while the dialog is visible is stored; changes made during
    // loading are not.
    if (isVisible())
        platform::SaveSetting(core::gSession().gAppName, QStringLiteral("Config"), autoCodeKey_,
                              ticked ? QStringLiteral("1") : QStringLiteral("0"));
    if (!autoCode_->isEnabled()) return;
    codeBox_->setLocked(ticked);
    SetCodeTabStop(!ticked);
    if (ticked) {
        // Emptying the code lets TakeNextCode and the save start from an empty text.
        if (autoCodeRules_.emptiesCode) codeBox_->setText(QString());
    } else if (isVisible()) {
        codeBox_->setFocus();
    }
}

void RecordDialog::showEvent(QShowEvent* e) {
    BusinessForm::showEvent(e);
    // Else the first control in the window's focus chain takes the typing,
    // which may be a tick box.
    if (!e->spontaneous()) FocusFirstBox();
}

void RecordDialog::Form_KeyDown(int& keyCode, int shift) {
    // Alt+C closes, and Enter on the auto-code tick box with no modifier moves on as Tab does.
    if (keyCode == platform::vbKeyF2) {  // whatever modifiers are held
        keyCode = 0;
        SaveAsLeft();
    } else if (keyCode == 'C' && shift == platform::vbAltMask) {
        keyCode = 0;
        Unload();
    } else if (keyCode == platform::vbKeyReturn && shift == 0 && autoCode_ &&
               autoCode_->hasFocus()) {
        keyCode = 0;  // the tick box moves on by Enter, as the boxes around it do
        platform::SendTab(false);
    }
}

void RecordDialog::SaveAsLeft() {
    // A save may come while the caret is still in a box (F2): that box's value
    // is taken as leaving it would leave it, so what is stored is what the
    // user would have seen after moving on. The leave checks stay with leaving.
    for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget()) {
        if (auto* box = qobject_cast<controls::HCText*>(w)) {
            if (isAncestorOf(box)) box->ApplyLeaveFormat();
            break;
        }
    }
    SaveCurrent();
}

// A null dialog is ignored. The continue box is only ever shown or ticked here, never hidden or
// unticked. The dialog is centred below the anchor and shown modal, then unloaded if asked.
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

void SayChooseRowFirst(const QString& action) {
    core::MyMsg(U("먼저 그리드에서 ") + action + U("할 자료를 선택하세요."));
}

// --- pick list --------------------------------------------------------------

PickList::PickList(const QString& name, const shell::FormFrame& frame, bool hideWhileVisible)
    : BusinessForm(name, frame), hideWhileVisible_(hideWhileVisible) {}

frmFindFldList* PickList::FindFld() const { return fld_; }

// An earlier chooser is released first, so repeated calls keep only one; the previous pick is
// cleared.
void PickList::LoadContract() {
    result_.clear();
    if (fld_) platform::ReleaseForm(fld_);
    fld_ = new frmFindFldList;
    platform::LoadForm(fld_);
    fld_->setParentName(Name());
}

// With hideWhileVisible the unload only hides the list, so result_ is still there for the caller.
void PickList::Choose(const QString& rec) {
    result_ = rec;
    Unload();
}

void PickList::ShowFindFld(QWidget* anchor) {
    if (!fld_) return;
    shell::FormSetPos(fld_, anchor, shell::posLeftAlign, shell::posBelow, 0, 0);
    shell::ShowFormModal(fld_, this);
}

// Enter runs the search, then moves the focus to the grid when rows came back and otherwise tells
// the user that nothing was found; Up and Down move the focus between controls.
void PickList::WireSearchBox(platform::fpSpread* grid, std::function<void()> search) {
    platform::VbLineEdit* box = txtinput;
    box->focus.gotFocus = [box](Qt::FocusReason) { box->selectAll(); };
    box->keyPress = [grid, search](int& keyAscii) {
        if (keyAscii != platform::vbKeyReturn) return;
        keyAscii = 0;
        search();
        if (grid->MaxRows() < 1)
            core::MyMsg(U("검색된 자료가 없습니다."));
        else
            grid->setFocus();
    };
    box->keyDown = [](int& keyCode, int& shift) {
        Q_UNUSED(shift);
        if (keyCode == platform::vbKeyUp || keyCode == platform::vbKeyDown)
            shell::KeyUpDownTab(keyCode);
    };
}

void PickList::WirePickList(platform::fpSpread* grid, bool wrapRows) {
    connect(btnShowFindFld, &QPushButton::clicked, this, [this] { ShowFindFld(txtinput); });
    connect(btnSel, &QPushButton::clicked, this, [this] { ChooseRow(); });
    connect(btnRecAdd, &QPushButton::clicked, this, [this] { AddRec(); });
    connect(btnRecEdit, &QPushButton::clicked, this, [this] { EditRec(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Unload(); });
    // A double click on a header row, row 0 or below, chooses nothing.
    connect(grid, &platform::fpSpread::DblClick, this, [this](int, int row) {
        if (row >= 1) ChooseRow();
    });
    connect(grid, &platform::fpSpread::KeyPress, this, [this, grid](int& keyAscii) {
        if (keyAscii == platform::vbKeyReturn && grid->ActiveRow() >= 1) {
            keyAscii = 0;
            ChooseRow();
        }
    });
    // Wrapping needs at least two rows: Down on the last row jumps to row 1 and Up on row 1 to the
    // last row, keeping the column.
    if (!wrapRows) return;
    connect(grid, &platform::fpSpread::KeyDown, this, [grid](int& keyCode, int) {
        const int rows = grid->MaxRows();
        if (rows < 2) return;
        const int row = grid->ActiveRow();
        if (keyCode == platform::vbKeyDown && row >= rows) {
            keyCode = 0;
            grid->SetActiveCell(grid->ActiveCol(), 1);
        } else if (keyCode == platform::vbKeyUp && row <= 1) {
            keyCode = 0;
            grid->SetActiveCell(grid->ActiveCol(), rows);
        }
    });
}

QString PickList::WordCond(const QString& word) const {
    // Empty when there is no word, no chooser or no field selected in it.
    return !word.isEmpty() && fld_ && fld_->SelCount() > 0 ? fld_->GetSQL(word) : QString();
}

QString PickList::ActiveCode(platform::fpSpread* grid, int col) {
    // Empty when the grid has no rows.
    if (grid->MaxRows() < 1) return QString();
    return shell::GetSpreadText(grid, col, -2);
}

// F2 adds whatever modifiers are held; Shift+F3 opens the field chooser and plain F3 focuses the
// search box.
void PickList::Form_KeyDown(int& keyCode, int shift) {
    if (keyCode == platform::vbKeyF2) {  // whatever modifiers are held
        keyCode = 0;
        AddRec();
    } else if (keyCode == platform::vbKeyF3) {
        keyCode = 0;
        if (shift == platform::vbShiftMask)
            ShowFindFld(txtinput);
        else if (txtinput)
            txtinput->setFocus();
    } else if (keyCode == 'S' && shift == platform::vbAltMask) {
        keyCode = 0;
        ChooseRow();
    } else if (keyCode == 'C' && shift == platform::vbAltMask) {
        keyCode = 0;
        Unload();
    }
}

void PickList::Form_QueryUnload(bool& cancel, int unloadMode) {
    Q_UNUSED(unloadMode);
    if (hideWhileVisible_ && isVisible()) {
        cancel = true;
        Hide();
    }
}

void PickList::Window_Unload(bool& cancel) {
    Q_UNUSED(cancel);
    // The chooser is released with the list, and the pointer is cleared so LoadContract starts
    // afresh.
    if (fld_) platform::ReleaseForm(fld_);
    fld_.clear();
}

}  // namespace masterdata
