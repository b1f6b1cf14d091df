#pragma once
// The frame both tax-invoice registers stand on: the top panel with the date
// box and the tax-type list, the grid in its panel, the keys, the emptying of
// the grid, and the immediate save of one row (a total typed into the row is
// split into supply value and VAT and written to taxlist at once: insert,
// update or delete).
//
// A register states its columns (TaxCols) and fills in DispList and the issue
// date of a new invoice. Placing, resizing, layout file, column widths and
// the grid menu are the report windows' frame services (shell/ReportPanels.h).
//
// A typed total is never lost: every command (the buttons, F5, Enter in the
// date box, a date or tax-type change, closing) first ends an edit of the grid
// with commit, so its save runs before anything else.
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

#include "shell/ReportPanels.h"
#include "slips/TaxInvoices.h"

class QComboBox;
class QLineEdit;

namespace platform {
class SSPanel;
class ChameleonButton;
class fpSpread;
}  // namespace platform

namespace controls {
class HCDate;
}

namespace core {
class Recordset;
}

namespace slips {

// Where a register keeps the parts of an invoice in its grid.
struct TaxCols {
    int code = 1;
    int name = 2;
    int total = 0;   // the editable total (supply value + VAT)
    int supply = 0;  // taxlist.amount
    int vat = 0;     // taxlist.tax
    int key = 0;     // taxlist.idx of the row's stored invoice, "" when none
};

// Partner codes match as the recordset's search matches them: Latin letters
// without case.
QString CodeKey(const QString& code);
// The rows of each partner code (field ccode), in the result's order; empty
// without a result.
QHash<QString, std::vector<int>> RowsByCode(const core::Recordset* rs);

class TaxRegister : public shell::ReportWindow {
    Q_OBJECT
  public:
    TaxRegister(const QString& name, const QString& caption, int part, const TaxCols& cols);
    ~TaxRegister() override;

    // taxlist.taxtype of the tax-type list: 1 taxable, 2 tax-exempt.
    int TaxType() const;
    // The date and tax type the grid's rows were queried for. A total saved
    // while the date box or the list already shows the next choice (its edit
    // is committed first) belongs to these.
    const QString& GridDate() const { return gridDate_; }
    int GridTaxType() const { return gridTaxType_; }
    // The save of one data row: split the total with the tax type selected
    // now, then insert, update or delete its invoice. False when a statement
    // failed (the failure has been shown).
    bool SaveTaxRow(int row);
    // Ends an edit in progress in the grid, keeping what was typed (its save
    // runs). Nothing when no edit is open.
    void CommitEdit();
    // The query command: commit, DispList, then the grid gets the focus when
    // it has rows. Refused, with the date box's message, while the date box
    // holds no complete date.
    void CmdQuery();

    platform::SSPanel* pnlTop1 = nullptr;
    platform::SSPanel* pnlList = nullptr;
    platform::SSPanel* pnlLabel[3] = {};
    controls::HCDate* hdDeal = nullptr;
    QComboBox* cmbVat = nullptr;
    platform::ChameleonButton* btnQuery = nullptr;
    platform::ChameleonButton* btnClose = nullptr;
    platform::fpSpread* spList = nullptr;

    // Sees every statement the save runs, just before it runs (tests, diagnostics).
    static std::function<void(const QString& sql)>& StatementObserver();

  protected:
    // The two panels and the grid; the register then builds its top panel's
    // controls (date box, tax-type list, buttons) and calls WireFrame.
    void BuildPanels();
    void WireFrame();

    // The register's query and fill; a failed statement leaves the grid empty.
    virtual void DispList() = 0;
    // The query both registers run around their fill: the hourglass, the
    // grid's redraw off and no rows; `fill` runs the register's statements
    // and writes the rows, false when one failed (it has been shown; the grid
    // then gets no total row); then the total row under the code column with
    // the sums of the total, supply and VAT columns, and the redraw on.
    void QueryGrid(const std::function<bool()>& fill);
    // The issue date of a new invoice of `row`.
    virtual QString NewIssueDate(int row) const = 0;
    // After an insert stored `idx` under `issuedate` in `row`.
    virtual void AfterInsert(int row, const QString& issuedate) {
        Q_UNUSED(row)
        Q_UNUSED(issuedate)
    }
    // The date box changed (to any text).
    virtual void DateChanged() = 0;
    // Keys the register adds (F2, F9); true when taken.
    virtual bool RegisterKey(int keyCode) {
        Q_UNUSED(keyCode)
        return false;
    }
    // The date box holds a complete, valid date.
    bool DateValid() const;
    // Empties the grid (no rows).
    void EmptyGrid();
    // The grid's open editor, or nullptr.
    QLineEdit* OpenEditor() const;

    void Window_Load() override;
    void Window_Unload(bool& cancel) override;
    void Form_KeyDown(int& keyCode, int shift) override;

    const int part_;
    const TaxCols cols_;

  private:
    QString gridDate_;
    int gridTaxType_ = kTaxTypeTaxable;
    void OnEditMode(int col, int row, int mode, bool changeMade);
    int Exec(const QString& sql);
};

}  // namespace slips
