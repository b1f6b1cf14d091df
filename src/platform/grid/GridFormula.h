#pragma once
// R1C1 formulas of the grid: parsing, evaluation, recalculation and the adjustment of
// references when rows are inserted or deleted.
//
// Grammar: numbers, + - * / with the usual precedence, unary minus, parentheses, references
// R<n>C<n> (absolute), R[<n>]C[<n>] (relative), R and C alone (same row / column), ranges
// ref:ref and the functions SUM, MIN, MAX, AVERAGE, COUNT, ABS and ROUND. Division by zero
// gives an error value, shown as an empty cell; SUM, MIN, MAX, AVERAGE and COUNT pass over
// error cells so one broken row does not blank a total.
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::grid {

class GridStore;
struct CellVal;

struct FRef {
    int row = 0, col = 0;
    bool rowRel = true, colRel = true;
};

struct FNode {
    enum Op { Num, Ref, Range, Add, Sub, Mul, Div, Neg, Paren, Func, Bad };
    Op op = Num;
    double num = 0;
    FRef a, b;
    QString name;  // function name
    std::vector<int> kids;
};

struct FCompiled {
    std::vector<FNode> nodes;
    int root = -1;
    bool ok = false;
    bool rowLocal = true;  // every reference stays in the formula's own row
};

FCompiled ParseFormula(const QString& text);
QString FormulaToText(const FCompiled& f);

class FormulaEngine {
  public:
    using CellList = std::vector<std::pair<int, int>>;  // (col, row)
    explicit FormulaEngine(GridStore& s) : s_(s) {}

    const FCompiled& compiled(int stringId);
    void structureChanged() { globalsDirty_ = true; }
    void formulasChanged() {
        globalsDirty_ = true;
        cleanNeeded_ = true;
    }
    // Moves the references of row- and cell-level formulas for rows inserted (or deleted)
    // at `at`; called before the rows move.
    void adjustRows(int at, int n, bool del);
    // Evaluates every formula cell; cells whose value changed go to `changed`.
    void recalcAll(CellList* changed);
    // After cell (col, row) changed: re-evaluates what depends on it, transitively.
    // With the cell's value from before the change, a SUM over a range holding it is
    // moved by the difference instead of being added up again from every row.
    void cellChanged(int col, int row, CellList* changed, const CellVal* before = nullptr);

  private:
    struct Val {
        double v = 0;
        bool err = false;
    };
    Val eval(const FCompiled& f, int node, int col, int row);
    Val cellValue(int col, int row);
    bool storeResult(int col, int row, Val v, CellVal* before = nullptr);
    // What a cell adds to a SUM over a range holding it.
    double sumContribution(const CellVal& v) const;
    // Times a SUM formula's ranges hold (col, row); -1 when the formula is more than
    // a SUM of ranges, so a difference cannot update it.
    int sumRangeHits(const FCompiled& f, int fcol, int frow, int col, int row) const;
    void collectColumnFormulas();
    template <class Fn>
    void forEachFormulaCell(int row, Fn fn);
    void rebuildGlobals();
    bool dependsOn(const FCompiled& f, int fcol, int frow, int col, int row) const;
    // The offset of cell `col` in row `row`'s encoding (npos past its end). During
    // recalcAll each row remembers the last cell found, so sums down a column that are
    // evaluated one column after the other step one cell per row instead of walking
    // every row from its start.
    size_t findCell(int col, int row);

    struct Cursor {        // small: a grid of 100,000 rows has one per row
        int32_t col = -1;  // -1: nothing remembered
        uint32_t at = 0;   // where cell `col` starts, or the row's end when it has fewer cells
        void set(int c, size_t a) {
            col = a <= UINT32_MAX ? c : -1;
            at = static_cast<uint32_t>(a);
        }
    };

    GridStore& s_;
    std::unordered_map<int, FCompiled> cache_;
    std::vector<int> colFormulaCols_;
    std::vector<std::pair<int, int>> globals_;  // formula cells that reach other rows
    std::vector<int> formulaRows_;              // rows with row- or cell-level formulas
    bool globalsDirty_ = true;
    bool cleanNeeded_ = false;
    std::vector<Cursor> cursors_;  // index = row - 1; used while cursorsLive_
    bool cursorsLive_ = false;
};

}  // namespace platform::grid
