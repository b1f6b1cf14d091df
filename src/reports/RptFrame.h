#pragma once
// The report window frame: every read-only report (ledgers, settlement,
// rankings, visit status, tax-invoice summaries) is a thin class on RptFrame.
//
// The frame owns the window and its controls (filter row, customer box,
// four buttons, the grid), the default filter, the keys (Esc, F5, F7, F8),
// the emptying of the grid when a filter changes, the print request, the
// export and the fixed skeleton of the query (DispList). Placing, resizing,
// the layout file, the grid menu and closing are the frame services of
// ReportWindow (ReportPanels.h) on the window kit. A report gives its design
// in its constructor (RptDesign plus grid columns) and fills in the hooks:
//
//   class FrmRpt_3 : public RptFrame {
//       Q_OBJECT
//     public:
//       FrmRpt_3() : RptFrame({"FrmRpt_3", U("사업장 원장"), RptFilter::Period, ...}) {
//           spList->SetMaxCols(4); ...header texts, widths...
//       }
//     protected:
//       void InitColumns() override;             // number cells, merges
//       QString QuerySql() override;             // the statement from the filter
//       void FillRows(const core::Recordset& rs) override {
//           FillColumns(rs, {{1, rs.FieldIndex("dealdate")}, {2, ...}});
//       }
//       QList<int> SumCols() const override { return {2, 3, 4}; }
//   };
//
// Windows that share only the panels and the layout handling (the
// tax-invoice registers) stand on ReportWindow (ReportPanels.h) instead.
#include <QList>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "core/Recordset.h"
#include "platform/grid/fpSpread.h"
#include "reports/ReportPanels.h"

class QLabel;

namespace platform {
class SSPanel;
class ChameleonButton;
}  // namespace platform

namespace controls {
class HCTerm;
class HCDate;
class HCMonth;
class ucFindBox;
}  // namespace controls

namespace reports {

// The filter box of a report.
enum class RptFilter { Period, Date, Month };
// The customer box: none, sales customers ("1") or suppliers ("0").
enum class RptCustomer { None, Sales, Suppliers };

// One grid column of a report's fill: each record's field `field` as the
// server gave it, or the text `text` makes of record `index` (code page 949
// bytes; nothing written leaves the cell empty). Number columns read the text
// as SetText would (AppendNumber writes a computed value exactly).
struct RptColumn {
    RptColumn(int col, int field) : col(col), field(field) {}
    RptColumn(int col, std::function<void(int index, std::string& out)> text)
        : col(col), text(std::move(text)) {}
    int col;
    int field = -1;
    std::function<void(int index, std::string& out)> text;
};

// A computed number as the shortest text that reads back as the same value.
void AppendNumber(std::string& out, double value);
// The number in a result's cell (0 for a text that is no number), as
// core::Val reads it.
double NumberAt(const core::Recordset& rs, int row, int field);

struct RptDesign {
    QString name;     // window name, also its objectName and print settings key
    QString caption;  // window caption and print title
    RptFilter filter = RptFilter::Period;
    RptCustomer customer = RptCustomer::None;
    int printOrientation = 1;   // 1 portrait, 2 landscape
    bool queryTabStop = false;  // btnQuery between the filter box and the grid
    bool wideGrid = false;      // spList at 60, 60; 14955 x 8115 (else 45, 45; 14910 x 8070)
    int filterLeft = -1;        // left of the filter box in twips; -1: the kind's usual place
};

class RptFrame : public ReportWindow {
    Q_OBJECT
  public:
    explicit RptFrame(const RptDesign& design);
    ~RptFrame() override;

    // The text the print request centres under the title, read from the
    // filter boxes as they stand.
    QString FilterText() const;

    // What the window was built from (the benchmarks' report loop reads whose
    // codes its customer box takes).
    const RptDesign& Design() const { return design_; }

    // Controls, under the object names the layout file and the tests address them by.
    platform::SSPanel* pnlTop = nullptr;
    controls::HCTerm* hmDate = nullptr;    // period windows
    controls::HCDate* hdDate = nullptr;    // date windows
    controls::HCMonth* hdMonth = nullptr;  // the month window
    QLabel* lblCust = nullptr;             // "업체:" (customer windows)
    controls::ucFindBox* fbCust = nullptr;
    platform::ChameleonButton* btnQuery = nullptr;
    platform::ChameleonButton* btnPrint = nullptr;
    platform::ChameleonButton* btnExcel = nullptr;
    platform::ChameleonButton* btnClose = nullptr;
    platform::SSPanel* pnlList = nullptr;
    platform::fpSpread* spList = nullptr;

  protected:
    // ---- hooks of the report ----
    // Grid set-up after the common list design (number cells, merges, formulas).
    virtual void InitColumns() {}
    // The statement from the filter controls.
    virtual QString QuerySql() = 0;
    // Fills rows 1.. from the result (MaxRows already holds its row count),
    // usually through FillColumns; a report that packs several records into
    // one row sets MaxRows itself.
    virtual void FillRows(const core::Recordset& rs) = 0;
    // Label column of the total row and the columns it sums.
    virtual int TotalLabelCol() const { return 1; }
    virtual QList<int> SumCols() const = 0;
    // The filter's default while loading (ThisMonth / ToDay).
    virtual void SetDefaultFilter();
    // Before the query runs from the button, F5, Enter or the calendar: false
    // stops it (a month window without a valid month).
    virtual bool BeforeQuery() { return true; }
    // After the total row of a query with rows (merges, colours of the total row).
    virtual void AfterFill() {}

    // Record i of the result into row i + 1, every column at once (no work per
    // cell; the grid's redraw is off during DispList).
    void FillColumns(const core::Recordset& rs, const std::vector<RptColumn>& cols);

    // ---- the frame's procedures ----
    void InitList();
    void DispList();
    void CmdQuery();  // the click of btnQuery
    void CmdPrint();
    void CmdExcel();
    // The first filter box (Esc goes back to it).
    QWidget* FilterBox() const;
    // Empties the grid while the window is shown.
    void EmptyGrid();

    // Loading: the default filter, the customer box, InitList; the kit then
    // restores the layout file. A report that adds steps calls this first.
    void Window_Load() override;
    void Form_KeyDown(int& keyCode, int shift) override;

  private:
    void BuildControls();
    RptDesign design_;
};

}  // namespace reports
