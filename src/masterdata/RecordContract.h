#pragma once
// What ties the record dialogs, the pick lists and the windows that open them
// together. Every master-data kind (customers, products, staff users) follows it.
//
// Record dialog (FrmCust_save, FrmProd_save, frmLUser_save, FrmOffice_save)
// derives from RecordDialog. The opener:
//   auto* dlg = platform::Load<FrmCust_save>();
//   dlg->SetFormMode(1, kind, this, "");         // this: the window to call back, or null
//   OpenRecordDialog(dlg, anchorCtl, owner, /*showContinue*/ true, /*tickContinue*/ true);
//   QString rec = dlg->AddedRec();                // readable until the dialog is unloaded
//   platform::UnloadForm(dlg);                    // OpenRecordDialog does this unless told not to
// After each successful save the dialog calls the opener back through the
// interface of its kind, which the opener implements:
//   class FrmCust_admin : public ..., public CustSyncTarget {
//       void SyncUpdateCust(FrmCust_save* Frm, int& eUpdateMode) override;
//   };
// eUpdateMode 1 (eUpdateAppend) means a new record: append a grid row; any other
// value an edited one: rewrite the active row. The opener reads the saved values
// from the dialog's fields while the call lasts. A window passed as opener that
// does not implement the interface is simply not called back.
//
// Pick list (FrmCust_sel, FrmProd_sel, frmLUser_sel) derives from PickList:
//   FindRecords(word, param) searches and returns the number of rows; a single
//   hit may set Result() at once; choosing a row sets Result() and closes the
//   list. Result() stays readable after the list has closed, until it is unloaded.
// A pick record (Result, AddedRec) is split with SplitCodeName (modMain_sel.h).
#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <utility>

#include "shell/BusinessForm.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace controls {
class HCCombo;
class HCText;
class ucFindBox;
}  // namespace controls
namespace core {
class Recordset;
}
namespace shell {
class Controls;
struct Twips;
}  // namespace shell
namespace platform {
class ChameleonButton;
class SSPanel;
class VbLineEdit;
class fpSpread;
}  // namespace platform

namespace masterdata {

class FrmCust_save;
class FrmProd_save;
class frmLUser_save;
class frmFindFldList;

// Values of eUpdateMode.
enum UpdateMode : int { eUpdateAppend = 1, eUpdateRewrite = 2 };

// Record modes of SetFormMode.
enum RecordMode : int { rmNew = 1, rmEdit = 2, rmCopy = 3 };

// Implemented by the windows that open a customer record dialog.
class CustSyncTarget {
  public:
    virtual ~CustSyncTarget() = default;
    virtual void SyncUpdateCust(FrmCust_save* Frm, int& eUpdateMode) = 0;
};

// Implemented by the windows that open a product record dialog.
class ProdSyncTarget {
  public:
    virtual ~ProdSyncTarget() = default;
    virtual void SyncUpdateProd(FrmProd_save* Frm, int& eUpdateMode) = 0;
};

// Implemented by the windows that open a user record dialog.
class LUserSyncTarget {
  public:
    virtual ~LUserSyncTarget() = default;
    virtual void SyncUpdateLUser(frmLUser_save* Frm, int& eUpdateMode) = 0;
};

// --- record dialog ---------------------------------------------------------

// How a field box takes what is typed.
struct FieldInput {
    int imeMode = 0;         // IMEMode: 8 alphanumeric, 10 Hangul, 3 off; 0 leaves the box's own
    long acceptType = 0;     // AcceptType: 1 number, 3 telephone
    bool upperCase = false;  // ConvertCase 1: typed letters upper-cased
    bool separated = false;  // a number with thousands separators, right-aligned, "0" when empty
};
inline constexpr FieldInput kHangulInput{10};
inline constexpr FieldInput kLatinInput{8};
inline constexpr FieldInput kCodeInput{8, 0, true};
inline constexpr FieldInput kTelInput{0, 3};
inline constexpr FieldInput kAmountInput{0, 1, false, true};

// The column a field box is loaded from and saved to: its name and the
// characters it holds (db/schema.sql; the tables are euckr, whose VARCHAR
// counts characters, a Hangul syllable one), 0 for a number column.
struct ColumnOf {
    const char* name;
    int chars = 0;
};

// One field box htField(index) of a record dialog, the one place that says what
// it holds: its column, the field's name in messages, its MaxLength in bytes
// (0: none set), how it takes typing, and the member of the save's row of
// values (Row) that takes its text (null: the save reads the box itself).
// The dialog builds the box, loads it and reads it for the save from its row.
template <class Row>
struct FieldOf {
    int index;
    ColumnOf column;
    const char* label;
    long maxLength = 0;
    FieldInput input = {};
    QString Row::*value = nullptr;
};

// The company block that the customer and the business-site dialogs share:
// the boxes by index, the texts the save writes, and their table in the order
// the boxes are loaded (the postal code before the address it empties).
enum CompanyField : int {
    cfCode = 0,
    cfCompName = 1,
    cfCeoName = 2,
    cfTelNo1 = 3,
    cfFax = 4,
    cfHpNo = 5,
    cfCompSn = 6,
    cfStatus = 7,
    cfItem = 8,
    cfTelNo2 = 9,
    cfZipcode = 10,
    cfAddr1 = 11,
    cfAddr2 = 12,
    cfBigo = 13,
    cfCompAlias = 16,  // the customer's short name (the customer dialog alone)
};
struct CompanyValues {
    QString compname, ceoname, compsn, telno1, telno2, fax, hpno, status, item, zipcode, addr1,
        addr2, bigo;
};
// The field names are the customer dialog's captions.
inline constexpr FieldOf<CompanyValues> kCompanyFields[] = {
    {cfCompName, {"compname", 100}, "상호명", 40, kHangulInput, &CompanyValues::compname},
    {cfCeoName, {"ceoname", 50}, "성명", 20, kHangulInput, &CompanyValues::ceoname},
    {cfCompSn, {"compsn", 20}, "사업자번호", 15, kHangulInput, &CompanyValues::compsn},
    {cfTelNo1, {"telno1", 20}, "전화번호1", 14, kTelInput, &CompanyValues::telno1},
    {cfTelNo2, {"telno2", 20}, "전화번호2", 14, kTelInput, &CompanyValues::telno2},
    {cfFax, {"fax", 20}, "팩스번호", 14, kTelInput, &CompanyValues::fax},
    {cfHpNo, {"hpno", 20}, "휴대폰", 14, kTelInput, &CompanyValues::hpno},
    {cfStatus, {"status", 100}, "업태", 40, kHangulInput, &CompanyValues::status},
    {cfItem, {"item", 100}, "종목", 40, kHangulInput, &CompanyValues::item},
    // No limit of its own: the box is also the address search's word.
    {cfZipcode, {"zipcode", 7}, "우편번호", 0, kHangulInput, &CompanyValues::zipcode},
    {cfAddr1, {"addr1", 150}, "주소", 60, kHangulInput, &CompanyValues::addr1},
    {cfAddr2, {"addr2", 150}, "주소", 40, kHangulInput, &CompanyValues::addr2},
    {cfBigo, {"bigo", 255}, "메모", 50, kHangulInput, &CompanyValues::bigo}};

// What the automatic-code box does beyond locking the code box.
struct AutoCodeRules {
    bool emptiesCode = true;       // ticking it empties the code box
    bool saysWhileTicked = false;  // typing into the box it locks says so
};

// How the code box's leave check (new mode, automatic code unticked) treats a
// code: a full-length code, or a number, is looked up in `table` and refused
// when taken; a shorter one is completed with the next free code.
struct CodeCheckRules {
    const char* table;
    int width = 0;             // the code's length; 0: the code is a number, never completed
    bool asksToFill = true;    // asks before completing (else completes at once, an empty box too)
    bool looksUpEmpty = true;  // where it asks: an empty box is looked up as a full code
};

// A number column shown by a box that has no place for every value it may
// hold (a list item per value, a tick box for 1): another workstation or
// program may have stored a value the box cannot show. While the box still
// shows what loading showed, nobody chose otherwise here, and the value is
// written back as stored.
class StoredChoice {
  public:
    // After loading: the value as stored and what the box then showed.
    void Loaded(int stored, int shown) {
        stored_ = stored;
        shown_ = shown;
        held_ = true;
    }
    // A new entry: nothing stored.
    void Forget() { held_ = false; }
    // What to write for what the box shows now.
    int Value(int shown) const { return held_ && shown == shown_ ? stored_ : shown; }

  private:
    int stored_ = 0;
    int shown_ = 0;
    bool held_ = false;
};

class RecordDialog : public shell::BusinessForm {
    Q_OBJECT
  public:
    // hideWhileVisible: every unload that comes while the dialog is visible
    // hides it instead (the customer and product dialogs), so the modal show
    // returns to the opener, which unloads it for good; otherwise it unloads
    // at once (the user and business-site dialogs). The frame is a
    // shell::DialogFrame (its caption and size in twips).
    RecordDialog(const QString& name, const shell::FormFrame& frame, bool hideWhileVisible);

    // 0 after loading, then as SetFormMode set it (a copy works as 1).
    int Mode() const { return mode_; }
    // The record saved last in new mode (a pick record); "" until then.
    QString AddedRec() const { return addedRec_; }
    // The window called back after each save, or null.
    platform::Form* Opener() const { return frm_; }

    // Saves as the save button does (F2): checks, writes, then FinishSave;
    // true when the record was written.
    virtual bool SaveCurrent() = 0;

    // "계속 등록하기(&N)": hidden and unticked, since only an opener that adds
    // records wants it; those show it (and the list windows tick it). Made by each dialog.
    QCheckBox* chkContinueAdd = nullptr;
    // The save and close buttons (F2 and Alt+C do the same). Made by each dialog.
    platform::ChameleonButton* btnSave = nullptr;
    platform::ChameleonButton* btnClose = nullptr;

  protected:
    // The dialog's own font is 굴림 12 points; the control tables of the
    // constructors build on it with shell::Controls and these steps.
    // A caption panel pnlLabel(i) of the field table: marker colour, text on the left.
    static platform::SSPanel* FieldLabel(platform::SSPanel* label);
    // The box "관리안함(숨김)": red and bold.
    static QCheckBox* HiddenBox(QCheckBox* box);
    // Last step of a constructor: chkContinueAdd hidden, btnSave saves
    // (SaveCurrent, after the focused box is formatted as on leaving),
    // btnClose unloads and runs no leave check on the way, and the focus
    // order as given.
    void FinishControls(std::initializer_list<QWidget*> tabOrder);
    // The call-back of the dialog's kind: after each save, an opener that
    // implements Target gets (Target::*sync)(this dialog, eUpdateMode).
    template <class Target, class Dialog>
    void CallsBack(void (Target::*sync)(Dialog*, int&)) {
        callBack_ = [this, sync](platform::Form* opener, int& eUpdateMode) {
            if (auto* target = dynamic_cast<Target*>(opener))
                (target->*sync)(static_cast<Dialog*>(this), eUpdateMode);
        };
    }

    // The dialog's field boxes htField(i), named by its constructor before the
    // first AddField (null where the array has no member).
    void UseFields(std::span<controls::HCText*> fields) { fields_ = fields; }
    // Makes box htField(index) of `table` at `place` (twips), taking typing as
    // its row says.
    template <class Table>
    controls::HCText* AddField(shell::Controls& ui, const Table& table, int index,
                               const shell::Twips& place) {
        for (const auto& f : table)
            if (f.index == index) return MakeField(ui, index, f.input, place);
        throw std::logic_error("no field row for this box");
    }
    // The MaxLength of each box of the table that has one.
    template <class Table>
    void SetMaxLengths(const Table& table) {
        for (const auto& f : table)
            if (f.maxLength > 0) SetMaxLength(f.index, f.maxLength);
    }
    // The columns of the current row into the boxes, in the table's order.
    template <class Table>
    void ShowColumns(const core::Recordset& rs, const Table& table) {
        for (const auto& f : table) ShowColumn(rs, f.index, f.column.name);
    }
    // Save step before any statement: every box of the table holds only
    // characters its column can store (code page 949) and no more of them than
    // the column does. The first box that does not is named in one box and gets
    // the focus, and the answer is false: no statement is sent, so nothing is
    // stored cut or as "?", and no failed statement adds a box of its own.
    template <class Table>
    bool FitColumns(const Table& table) {
        for (const auto& f : table)
            if (!FitsColumn(f.index, f.column.chars, f.label)) return false;
        return true;
    }
    // The dialog's own captions where they differ from the field names of its
    // tables (the business site shows the customer's company block under
    // captions of its own): box index -> the name its messages use.
    void NameFields(std::initializer_list<std::pair<int, const char*>> names);
    // The boxes' texts into the members of `row` the table names.
    template <class Table, class Row>
    void ReadFields(const Table& table, Row& row) const {
        for (const auto& f : table)
            if (f.value) row.*f.value = FieldText(f.index);
    }
    // Every box "0" when it is a number box (AcceptType 1), else empty.
    void ClearFields();
    // The address boxes of the company block: any change of the postal code
    // empties address 1 (loading and the address search set the code first
    // and the address after it); Enter in the postal-code box searches the
    // address (FindZipAddr) and goes on to address 2 when address 1 is empty
    // and a code typed, else goes on to the memo; `search` searches too.
    void WireCompanyAddress(platform::ChameleonButton* search);
    // One box: made, sized, loaded from a column, read.
    controls::HCText* MakeField(shell::Controls& ui, int index, const FieldInput& input,
                                const shell::Twips& place);
    void SetMaxLength(int index, long maxLength);
    bool FitsColumn(int index, int chars, const char* label);
    void ShowColumn(const core::Recordset& rs, int index, const char* column);
    QString FieldText(int index) const;

    // Load step common to every dialog: no mode, nothing added.
    void ResetContract();
    // SetFormMode step 1: the mode, and the opener when Frm is a window.
    void SetContract(int Mode, platform::Form* Frm);
    // Save steps after the record is written: AddedRec in new mode, the
    // opener's call-back (CallsBack), the notice "자료가 저장되었습니다.", then either a
    // cleared dialog for the next record (continue ticked) or the unload.
    void FinishSave(const QString& savedRec);
    // Clears the fields for the next record.
    virtual void ClearRec() = 0;
    // Puts the focus on the box a new entry starts in: when the dialog is
    // shown, and by ClearRec while it is shown.
    virtual void FocusFirstBox() = 0;
    void showEvent(QShowEvent* e) override;
    // The save's last steps: `checks` (false refuses; a failing check is
    // reported unless shown and refuses too), then `sql` is run; when it wrote no
    // row, that is said and the answer is false.
    bool CheckThenWrite(const std::function<bool()>& checks, const QString& sql);
    // Says that `code` is another record's code already.
    static void SayCodeTaken(const QString& code);

    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Window_Unload(bool& cancel) override;
    // F2 saves, whatever modifiers are held; Alt+C closes; Enter on the
    // automatic-code box moves on.
    void Form_KeyDown(int& keyCode, int shift) override;

    // The automatic-code box and the code box it governs, wired once in the
    // constructor; `settingKey` names its stored state (section "Config").
    // Ticking it locks the code box (emptying it as `rules` say) and takes it
    // out of the tab order; unticking unlocks it, puts it back and, while the
    // dialog is shown, gives it the focus. Moving the focus to it runs the
    // code box's leave check, as moving to any box does; its access key ticks
    // it even when the check refuses the move, the way out of a refused code.
    // Enter on it moves on to the next box. Only a change made while the dialog is
    // shown is stored; a disabled box (edit mode) changes nothing more. A key
    // typed into the locked code box says, in edit mode, that the code cannot
    // change, otherwise (as `rules` say) that the automatic code is on.
    void SetupAutoCode(QCheckBox* chk, controls::HCText* codeBox, const QString& settingKey,
                       AutoCodeRules rules = {});
    // The leave check of the code box SetupAutoCode wired, as `rules` say.
    void SetupCodeCheck(CodeCheckRules rules);
    // Load step: the stored state (default "1"); a stored "0" unticks the box
    // without storing it and without moving the focus, any other locks the
    // code box.
    void LoadAutoCode();
    // Save step of a new record with the automatic code ticked: the next free
    // code of `width` characters in `table` beginning with what the code box holds
    // into the code box; false when it failed (reported unless shown).
    bool TakeNextCode(const char* table, int width);
    // Edit-mode step of SetFormMode: the code box locked and out of the tab
    // order, the automatic-code box disabled.
    void LockCodeForEdit();
    void SetCodeTabStop(bool on);

    int mode_ = 0;
    QString addedRec_;

  private:
    void OnAutoCodeChanged();
    void OnCodeValidate(bool& cancel);
    // The save of btnSave and F2: the box holding the focus formatted as on
    // leaving it (HCText::ApplyLeaveFormat), then SaveCurrent.
    void SaveAsLeft();

    QPointer<platform::Form> frm_;
    std::function<void(platform::Form*, int&)> callBack_;
    bool hideWhileVisible_;
    std::span<controls::HCText*> fields_;
    QHash<int, QString> names_;
    QCheckBox* autoCode_ = nullptr;
    controls::HCText* codeBox_ = nullptr;
    QString autoCodeKey_;
    AutoCodeRules autoCodeRules_;
    CodeCheckRules codeCheck_{nullptr};
};

// The opener's steps 3 to 6 (after SetFormMode): the continue box, placing the
// dialog centred just below `anchor`, the modal show (owner as ShowFormModal
// takes it; null: no owner), then, when `unloadAfter`, the unload.
void OpenRecordDialog(RecordDialog* dlg, QWidget* anchor, QWidget* owner, bool showContinue,
                      bool tickContinue, bool unloadAfter = true);

// What a list says when an action on a record finds no row chosen: "먼저
// 그리드에서 " + action ("수정", "복사", "삭제") + "할 자료를 선택하세요.".
void SayChooseRowFirst(const QString& action);

// --- pick list --------------------------------------------------------------

class PickList : public shell::BusinessForm {
    Q_OBJECT
  public:
    // hideWhileVisible as for RecordDialog (the customer pick list hides).
    PickList(const QString& name, const shell::FormFrame& frame, bool hideWhileVisible);

    // The chosen record; "" when nothing was chosen.
    QString Result() const { return result_; }
    // Searches sFWord (and, where the list takes one, the filter param) and
    // returns the number of rows found.
    virtual int FindRecords(const QString& sFWord, const QString& param = QString()) = 0;
    // Chooses the active row (Result, then the list closes), or says there is none.
    virtual void ChooseRow() = 0;
    // Adds a record through the record dialog of the list's kind.
    virtual void AddRec() = 0;
    // Edits the record of the active row through that dialog, or says there is none.
    virtual void EditRec() = 0;

    // The list's own search-field chooser (made at load), or null.
    frmFindFldList* FindFld() const;

    // The controls every pick list has, made by each list in its control
    // table (their places are the list's own) before it calls WirePickList.
    platform::VbLineEdit* txtinput = nullptr;
    platform::ChameleonButton* btnShowFindFld = nullptr;
    platform::ChameleonButton* btnSel = nullptr;
    platform::ChameleonButton* btnRecAdd = nullptr;
    platform::ChameleonButton* btnRecEdit = nullptr;
    platform::ChameleonButton* btnClose = nullptr;
    platform::SSPanel* pnlList = nullptr;

  protected:
    // Load steps common to every pick list: Result emptied, and a new
    // search-field chooser owned by this list (named after it), loaded and empty.
    void LoadContract();
    // Sets Result and closes the list.
    void Choose(const QString& rec);
    void SetResult(const QString& rec) { result_ = rec; }
    // The chooser, left edges aligned with `anchor`, just below it, modal
    // over this list.
    void ShowFindFld(QWidget* anchor);
    // The list's search box txtinput: it selects its text on entry; Enter is
    // swallowed, runs `search` and then says "검색된 자료가 없습니다." when the
    // grid has no row, else moves the focus to the grid; Up and Down move the
    // focus to the previous and the next control.
    void WireSearchBox(platform::fpSpread* grid, std::function<void()> search);
    // The common controls and the record grid: "..." opens the chooser below
    // txtinput, btnSel chooses, btnRecAdd adds, btnRecEdit edits, btnClose
    // closes; a double click on a data row and Enter on an active data row of
    // `grid` choose it. With wrapRows, moving down past the last row goes to
    // row 1 and up from row 1 to the last row (with two rows or more).
    void WirePickList(platform::fpSpread* grid, bool wrapRows);
    // The chooser's condition for a search word: "" for an empty word or
    // when no field is ticked (the word is then ignored).
    QString WordCond(const QString& word) const;
    // Column `col` of the grid's active row; "" when the grid has no rows.
    static QString ActiveCode(platform::fpSpread* grid, int col);

    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Window_Unload(bool& cancel) override;
    // F2 adds; F3 goes to the search box, Shift+F3 opens the search-field
    // chooser below it; Alt+S chooses; Alt+C closes.
    void Form_KeyDown(int& keyCode, int shift) override;

  private:
    QString result_;
    QPointer<frmFindFldList> fld_;
    bool hideWhileVisible_;
};

}  // namespace masterdata
