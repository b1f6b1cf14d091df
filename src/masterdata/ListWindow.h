#pragma once
// The base of the master-data list windows (customers, products, staff users):
// a child window of the main frame with three bands from the top, `pnlTop`
// (count, switches, print, export, close), `pnlBottom` (search bar, query,
// add, edit, delete) and `pnlList` (the list grid, filling the rest), the
// function keys, the record count panel, print through the grid print request
// and the .xlsx export of the list grid.
//
// A list window builds its controls in its constructor with the builders
// below (BuildBands first, Wire last), and gives the runs that differ:
//
//   FrmCust_admin::FrmCust_admin()
//       : ListWindow("FrmCust_admin", {.caption = U("거래처 관리"), .width = 13600, ...}) {
//       BuildBands(13335);
//       shell::Controls top(pnlTop);
//       AddRecCount(top, lblRC, lblRecCount);
//       btnPrint = AddButton(top, "btnPrint", U("인쇄 F7"), {9120, 60, 1380, 480});
//       ...
//       Wire(spList, btnRecDel, btnQuery);
//   }
//
// Keys (the window sees them before its controls): F2 add (Ctrl+F2 copy where
// the window copies), F3 the search bar (Shift: search key, Ctrl: match mode,
// otherwise the word), F4 delete (in the window or only in the list grid),
// F5 query, F7 print, F8 export.
#include <QString>
#include <functional>

#include "shell/BusinessForm.h"
#include "shell/Controls.h"

class QCheckBox;
class QLabel;

namespace core {
class Recordset;
}
namespace controls {
class HCCombo;
class HCText;
}  // namespace controls
namespace platform {
class ChameleonButton;
class SSPanel;
class fpSpread;
}  // namespace platform

namespace masterdata {

struct ListDesign {
    QString caption;
    int width = 0;   // twips, the designed size
    int height = 0;  // twips
    // The grid print request: title and orientation (1 portrait, 2 landscape).
    QString printTitle;
    int printOrientation = 2;
    // A handled function key goes no further (zeroed); otherwise the focused
    // control sees it too.
    bool eatKeys = false;
    // Ctrl alone with F2 copies instead of adding.
    bool ctrlF2Copies = false;
    // F4 deletes wherever the focus is; otherwise only in the list grid.
    bool f4InWindow = true;
    // The grids whose column widths the layout file stores (empty: every grid).
    QStringList layoutGrids = {};
};

class ListWindow : public shell::BusinessForm {
    Q_OBJECT
  public:
    ListWindow(const QString& name, const ListDesign& design);

    // The runs of the buttons and keys (public for tests and benchmarks).
    virtual void QueryList() = 0;
    virtual void DispRecordCount() = 0;
    virtual void AddRec() = 0;
    virtual void EditRec() = 0;
    virtual void DeleteRecs() = 0;
    // Ctrl+F2 where the window copies.
    virtual void CopyRec() {}
    // The grid print request of the list grid.
    void PrintList();
    // The list grid to an .xlsx file.
    void ExportList();

    platform::fpSpread* ListGrid() const { return list_; }

    platform::SSPanel* pnlTop = nullptr;
    platform::SSPanel* pnlBottom = nullptr;
    platform::SSPanel* pnlList = nullptr;
    platform::SSPanel* pnlRecCount = nullptr;
    QCheckBox* chkShowHidden = nullptr;
    QCheckBox* chkAll = nullptr;
    platform::ChameleonButton* btnPrint = nullptr;
    platform::ChameleonButton* btnExcel = nullptr;
    platform::ChameleonButton* btnClose = nullptr;
    platform::ChameleonButton* btnRecAdd = nullptr;
    platform::ChameleonButton* btnRecEdit = nullptr;
    // The search bar, where the window has one.
    controls::HCCombo* cmbFindKey = nullptr;
    controls::HCCombo* cmbFindOP = nullptr;
    controls::HCText* htName = nullptr;

  protected:
    // The three bands at their designed width (twips): pnlTop (0, 0; 600
    // high), pnlBottom (0, 600; 600 high), pnlList (0, 1200; 7400 high).
    void BuildBands(int width);
    // pnlRecCount with lblRC "자료수:" and the right-aligned count lblRecCount "0".
    void AddRecCount(shell::Controls& ui, QLabel*& lblRC, QLabel*& lblRecCount);
    platform::ChameleonButton* AddButton(shell::Controls& ui, const QString& name,
                                         const QString& caption, const shell::Twips& rect);
    QCheckBox* AddCheck(shell::Controls& ui, const QString& name, const QString& caption,
                        const shell::Twips& rect);
    // cmbFindKey, cmbFindOP and htName with their tool tips.
    void AddSearchBar(shell::Controls& ui, const shell::Twips& key, const shell::Twips& op,
                      const shell::Twips& word, bool hangulInput);
    // Connects the controls made so far: print, export, close, add, edit,
    // delete (del), query (query), the show-hidden and select-all boxes, Enter
    // in the search word, a double click or Enter in the list grid (edit).
    void Wire(platform::fpSpread* list, platform::ChameleonButton* del,
              platform::ChameleonButton* query);

    // The query button (default: QueryList).
    virtual void OnQueryButton() { QueryList(); }
    // The show-hidden box (default: QueryList, then DispRecordCount).
    virtual void OnShowHidden();
    // Enter in the search word (default: QueryList, then the grid when it has rows).
    virtual void OnSearchEnter();
    // The print's centre header (default: none).
    virtual QString PrintHeadCenter() const { return QString(); }
    // Lays out what lies in pnlList once the bands took the window's width
    // and pnlList reaches down to the bottom.
    virtual void LayoutList() {}

    // The code in column 1 of a row (-2 the active row); "" without rows.
    QString GetRowCode(int row) const;
    // Ends every query: the active row shown as the only selected one, so the
    // row that Enter opens is the row the user sees marked.
    void SelectActiveRow();
    // The row a record dialog's save lands in: eUpdateMode 1 appends a row and
    // gives it, any other value gives the active row (0: none).
    int SyncTargetRow(int eUpdateMode);
    // The delete run over the selected rows (the active row selected when
    // none is), top to bottom, one record at a time with delOne(code), which
    // shows its own refusal and returns false to end the run; the rows deleted
    // leave the grid and the notice "<n>건의 자료를 삭제하였습니다." follows.
    // progressCaption non-empty: the progress window runs meanwhile. False
    // when the run ended before the question was answered Yes.
    bool DeleteSelectedRows(const std::function<bool(const QString&)>& delOne,
                            const QString& progressCaption = QString());

    // Red text (RGB 255, 0, 0) over the whole grid row r + 1 of every result
    // row r whose field `hiddenField` is 1 (the list filled from rs from row 1).
    static void PaintHiddenRows(platform::fpSpread* grid, const core::Recordset& rs,
                                int hiddenField);

    void Window_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

  private:
    void FocusSearch(int shift);
    void SelectAll();

    ListDesign design_;
    platform::fpSpread* list_ = nullptr;
};

}  // namespace masterdata
