/*
 * Wraps a GridView table view over a GridModel, with two GridHeaders and a GridDelegate, in one
 * widget. Values, settings, header rows, spans and formulas all live in one GridStore. Public
 * calls take 1-based columns and rows and map them to the model's 0-based indexes. Column 0 is the
 * row header, and header rows are addressed by row numbers that headerRowIndex turns into k ≥ 0.
 * Each write goes to the store first; with drawing on, the view is then notified and formulas
 * recalculated. With drawing off, the call only records that a repaint and a recalculation are
 * owed, and catchUp (before a formula result is read) or SetReDraw (when drawing resumes) settles
 * that. The look builders at the end turn resolved settings into CellLook values for the delegate
 * and headers.
 */
#include "platform/grid/fpSpread.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/Cp949.h"
#include "platform/Handlers.h"
#include "platform/PlainDecimal.h"
#include "platform/Units.h"
#include "platform/grid/GridFormula.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridView.h"

namespace platform {

using namespace grid;

namespace {
// Converts points to pixels by the ratio 4/3, rounded and never below 1: 9 pt gives 12 px, 12 pt
// gives 16 px, and 0.2 pt rounds to 0 and is raised to 1.
int ptToPx(double pt) { return std::max(1, static_cast<int>(std::lround(pt * 4.0 / 3.0))); }
// Properties are stored as int64_t, so a double setting (font size, number limits) travels as its
// exact bit pattern rather than a converted integer.
int64_t dblBits(double v) { return std::bit_cast<int64_t>(v); }
QColor colorOf(long n) { return ColorFromNumber(n); }

// A database text as a number cell reads it: plain decimals ("-12.5", "1000") directly,
// anything else (separators, a trailing minus, exponents) through the grid's own rule.
bool ParseNumberBytes(std::string_view t, double& out) {
    // The plain-decimal parse works on the raw bytes; only when it fails are the bytes converted
    // from Cp949 into a QString for the grid's own number rule.
    return ParsePlainDecimal(t, out) || GridStore::parseNumber(FromCp949(t.data(), t.size()), out);
}
}  // namespace

// Builds the model, view, both headers and the delegate, each given this widget as owner. The
// model and delegate are constructed with no Qt parent, so setParent below ties their lifetime to
// this widget.
fpSpread::fpSpread(QWidget* parent) : QWidget(parent), store_(std::make_unique<GridStore>()) {
    model_ = new GridModel(this);
    // Without this parent the model, created with a null parent, would outlive the widget.
    model_->setParent(this);
    view_ = new GridView(this);
    hheader_ = new GridHeader(Qt::Horizontal, this);
    vheader_ = new GridHeader(Qt::Vertical, this);
    delegate_ = new GridDelegate(this);
    delegate_->setParent(this);
    view_->setHorizontalHeader(hheader_);
    view_->setVerticalHeader(vheader_);
    view_->setModel(model_);
    view_->setItemDelegate(delegate_);
    view_->setShowGrid(false);  // the delegate draws lines so merged cells can drop them
    view_->setWordWrap(false);
    view_->setCornerButtonEnabled(false);
    // Row heights change only through SetRowHeight, so rows are not user-resizable. Columns can be
    // dragged, and the sectionResized handler below writes a dragged width back into the store.
    vheader_->setSectionResizeMode(QHeaderView::Fixed);
    hheader_->setSectionResizeMode(QHeaderView::Interactive);
    hheader_->setSectionsClickable(true);
    hheader_->setHighlightSections(false);
    vheader_->setHighlightSections(false);
    // Columns may shrink to 0 px; rows keep at least 1 px, which ptToPx never goes below anyway.
    hheader_->setMinimumSectionSize(0);
    vheader_->setMinimumSectionSize(1);
    // A double click on a column edge must not measure every row.
    QObject::disconnect(hheader_, &QHeaderView::sectionHandleDoubleClicked, view_, nullptr);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(view_);
    // Focus given to the grid widget is passed on to the table view.
    setFocusProxy(view_);
    // Column and row -1 address the whole grid, as in Target: every cell starts at 9 points unless
    // a more specific setting applies. Like every setProp call here, it is stamped with a fresh
    // sequence number.
    store_->setProp(-1, -1, Prop::FontSize, dblBits(9.0), store_->nextSeq());

    // Header sections are 0-based and store columns 1-based, hence logical + 1. The pixel size is
    // written back as column units by dividing by kPixelsPerColUnit.
    Connect(hheader_, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Resizes this widget makes itself (applyColWidth runs with programmaticResize_ set) must
        // not be taken as user drags: they would be written back and reported as ColWidthChange.
        if (programmaticResize_) return;
        const int col = logical + 1;
        // A hidden section's size is never stored as the column's width, so the stored width is
        // still there when SetColHidden shows the column again.
        if (col < 1 || col > MaxCols() || hheader_->isSectionHidden(logical)) return;
        store_->cols[static_cast<size_t>(col)].width = size / kPixelsPerColUnit;
        // A drag reports once, when the button is let go.
        if (hheader_->dragging)
            hheader_->resized.insert(col);
        else
            emit ColWidthChange(col, col);
    });
    // Clicking a header sorts only when userColAction_ is 1. Clicking the sorted column again
    // flips the order, and another column starts ascending. Rows -1, -1 make SortRows cover row 1
    // to the last data row.
    Connect(hheader_, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (userColAction_ != 1) return;
        const int col = logical + 1;
        sortAscending_ = (sortCol_ == col) ? !sortAscending_ : true;
        sortCol_ = col;
        SortRows(-1, -1, {col}, {sortAscending_});
    });
    // The default row height and the selection mode are applied from the store and mode fields
    // before the first layout.
    applyDefaultRowHeight();
    applySelectionMode();
    // headerLayoutChanged sets the header strip's height and the row header's width from the
    // store.
    headerLayoutChanged();
    // The view is told before the model drops the rows, so an editor sitting on one of them is
    // ended first. A reset is treated as removing every row, from 0 to the largest possible index.
    Connect(model_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { view_->rowsGoing(first, last); });
    Connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { view_->rowsGoing(0, INT_MAX - 1); });
    // selectionModel() exists only once setModel has run above. Each selection change reports the
    // selection's bounding box (or the active cell, when nothing is selected) together with the
    // active cell.
    Connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        int c1, r1, c2, r2;
        GetSelection(c1, r1, c2, r2);
        emit SelChange(c1, r1, c2, r2, ActiveCol(), ActiveRow());
    });
}

fpSpread::~fpSpread() {
    // The view goes first: closing an open editor may still write into the store.
    delete view_;
    // view_ is cleared after the delete, so it never points at a deleted view while the rest of
    // the widget is torn down.
    view_ = nullptr;
}

QTableView* fpSpread::view() const { return view_; }

// ---- size --------------------------------------------------------------------------

int fpSpread::MaxRows() const { return store_->maxRows(); }
int fpSpread::MaxCols() const { return store_->maxCols(); }

// A negative count is clamped to 0, and an unchanged count does nothing. Growing from 10 to 15
// rows announces model rows 10..14; shrinking from 15 to 10 removes the same rows. The store
// changes between the begin and end notices.
void fpSpread::SetMaxRows(int rows) {
    rows = std::max(0, rows);
    const int old = MaxRows();
    if (rows == old) return;
    if (rows > old) {
        model_->beginRows(true, old, rows - 1);
        store_->setMaxRows(rows);
        model_->endRows(true);
    } else {
        model_->beginRows(false, rows, old - 1);
        store_->setMaxRows(rows);
        model_->endRows(false);
    }
    afterStructureChange();
}

// Columns are handled like rows. The new columns (store numbers old+1..cols, sections old..cols-1)
// also get their stored widths, under programmaticResize_ so the header's resize signals are not
// written back as user drags.
void fpSpread::SetMaxCols(int cols) {
    cols = std::max(0, cols);
    const int old = MaxCols();
    if (cols == old) return;
    if (cols > old) {
        model_->beginCols(true, old, cols - 1);
        store_->setMaxCols(cols);
        model_->endCols(true);
        programmaticResize_ = true;
        for (int c = old + 1; c <= cols; ++c) applyColWidth(c);
        programmaticResize_ = false;
    } else {
        model_->beginCols(false, cols, old - 1);
        store_->setMaxCols(cols);
        model_->endCols(false);
    }
    // The header strip and row header geometry are redone after the column count changes.
    headerLayoutChanged();
    afterStructureChange();
}

int fpSpread::DataRowCnt() const { return store_->dataRowCnt(); }
int fpSpread::DataColCnt() const { return store_->dataColCnt(); }

void fpSpread::InsertRows(int row, int n) {
    const int max = MaxRows();
    if (row < 1 || row > max || n <= 0) return;
    n = std::min(n, max - row + 1);
    model_->beginRows(true, row - 1, row + n - 2);
    store_->insertRows(row, n);
    // model_->rowBias holds n across endInsertRows and goes back to 0 before the removal ends.
    // That is the span in which the view has been told of max+n rows.
    model_->rowBias = n;
    model_->endRows(true);
    model_->beginRows(false, max, max + n - 1);
    model_->rowBias = 0;
    model_->endRows(false);
    afterStructureChange();
}

void fpSpread::DeleteRows(int row, int n) {
    const int max = MaxRows();
    if (row < 1 || row > max || n <= 0) return;
    n = std::min(n, max - row + 1);
    model_->beginRows(false, row - 1, row + n - 2);
    store_->deleteRows(row, n);
    model_->rowBias = -n;
    model_->endRows(false);
    model_->beginRows(true, max - n, max - 1);
    model_->rowBias = 0;
    model_->endRows(true);
    afterStructureChange();
}

// Accepts col = max+1 to append. n is not clamped and no matching removal is announced, so the
// column count grows by n. Every section from col onward shifted, so all of their widths and
// hidden states are reapplied from the store.
void fpSpread::InsertCols(int col, int n) {
    const int max = MaxCols();
    if (col < 1 || col > max + 1 || n <= 0) return;
    model_->beginCols(true, col - 1, col + n - 2);
    store_->insertCols(col, n);
    model_->endCols(true);
    programmaticResize_ = true;
    for (int c = col; c <= MaxCols(); ++c) applyColWidth(c);
    programmaticResize_ = false;
    headerLayoutChanged();
    afterStructureChange();
}

// n is clamped to the columns that exist from col onward. Every column after the deleted ones has
// moved into a new section, so widths are reapplied from col to the new last column.
void fpSpread::DeleteCols(int col, int n) {
    const int max = MaxCols();
    if (col < 1 || col > max || n <= 0) return;
    n = std::min(n, max - col + 1);
    model_->beginCols(false, col - 1, col + n - 2);
    store_->deleteCols(col, n);
    model_->endCols(false);
    programmaticResize_ = true;
    for (int c = col; c <= MaxCols(); ++c) applyColWidth(c);
    programmaticResize_ = false;
    headerLayoutChanged();
    afterStructureChange();
}

// A negative first bound means the whole span. Otherwise the bounds are ordered, and a negative
// second bound means the first one alone: col1 5 with col2 -1 gives 5..5, and col1 7 with col2 3
// gives 3..7. Column 0 is never cleared, because the loop starts at column 1.
void fpSpread::ClearRange(const Target& t, bool dataOnly) {
    const int c1 = t.col1 < 0 ? 1 : std::min(t.col1, t.col2 < 0 ? t.col1 : t.col2);
    const int c2 = t.col1 < 0 ? MaxCols() : std::max(t.col1, t.col2);
    const int r1 = t.row1 < 0 ? 1 : std::min(t.row1, t.row2 < 0 ? t.row1 : t.row2);
    const int r2 = t.row1 < 0 ? MaxRows() : std::max(t.row1, t.row2);
    for (int r = std::max(1, r1); r <= std::min(r2, MaxRows()); ++r)
        for (int c = std::max(1, c1); c <= std::min(c2, MaxCols()); ++c) {
            // Only cells whose value isData() are written, so other cells are left untouched.
            if (store_->get(c, r).isData()) store_->put(c, r, CellVal());
        }
    // Clearing also removes formulas, by setting an empty formula (id 0) over the same target.
    if (!dataOnly) SetFormula(t, QString());
    afterStructureChange();
}

// With drawing on, every formula is recalculated, the view and row header are repainted, and
// Change is emitted for each formula cell whose result changed. With drawing off, the engine only
// learns that the structure changed, and the whole grid is marked stale with a repaint owed.
void fpSpread::afterStructureChange() {
    if (reDraw_) {
        FormulaEngine::CellList changed;
        store_->formulas->recalcAll(&changed);
        view_->viewport()->update();
        vheader_->viewport()->update();
        for (const auto& [c, r] : changed) emit Change(c, r);
    } else {
        store_->formulas->structureChanged();
        pendingRepaint_ = true;
        staleAll_ = true;
    }
}

// Remembers up to 64 single stale cells. The 65th switches to staleAll_, after which the list is
// no longer added to and catchUp recalculates everything. It is const and changes only the mutable
// stale bookkeeping.
void fpSpread::markStale(int col, int row) const {
    if (staleAll_) return;
    if (staleCells_.size() >= 64)
        staleAll_ = true;
    else
        staleCells_.push_back({col, row});
}

// Called before a value is read. Work is done only when the cell read carries a formula, since
// plain values are never behind. Then all pending work is done at once, either recalcAll or one
// cellChanged per remembered cell, and the marks are cleared. Reading a plain cell leaves the
// marks for a later read or for SetReDraw.
void fpSpread::catchUp(int col, int row) const {
    if (!staleAll_ && staleCells_.empty()) return;
    if (row < 1 || row > MaxRows()) return;
    // A formula setting with value 0 means no formula; SetFormula stores id 0 for an empty
    // formula.
    const grid::PropEntry* e = store_->best(col, row, grid::Prop::Formula);
    if (!e || !e->value) return;  // only formula results can be behind
    if (staleAll_) {
        store_->formulas->recalcAll(nullptr);
    } else {
        for (const auto& [c, r] : staleCells_) store_->formulas->cellChanged(c, r, nullptr);
    }
    staleAll_ = false;
    staleCells_.clear();
}

// ---- values ------------------------------------------------------------------------

void fpSpread::SetText(int col, int row, const QString& text) {
    // Header rows take texts for columns 0..MaxCols. Both the header strip and the view are
    // repainted, with no formula work.
    const int k = store_->headerRowIndex(row);
    if (k >= 0) {
        if (col < 0 || col > MaxCols()) return;
        store_->setHeaderText(col, k, text);
        hheader_->viewport()->update();
        view_->viewport()->update();
        return;
    }
    // Column 0 is accepted here and holds the row header's text.
    if (row < 1 || row > MaxRows() || col < 0 || col > MaxCols()) return;
    CellVal v;
    if (!text.isEmpty()) {
        const Resolved r = store_->resolve(col, row);
        double d = 0;
        // In number cells the text is kept only as the number it parses to; text that does not
        // parse leaves the cell empty. Column 0 always keeps text.
        if (col >= 1 && r.cellType == CellTypeNumber) {
            if (GridStore::parseNumber(text, d)) {
                v.kind = ValKind::Number;
                v.num = d;
            }
        } else {
            v.kind = ValKind::Text;
            v.text = text;
        }
    }
    // The previous value is passed on so the formula engine can compare it with the new one.
    const CellVal before = store_->get(col, row);
    store_->put(col, row, v);
    notifyCells(col, row, col, row, &before);
}

// Stores a number whatever the cell's type. Column 0 is refused here, unlike SetText.
void fpSpread::SetValue(int col, int row, double value) {
    if (row < 1 || row > MaxRows() || col < 1 || col > MaxCols()) return;
    CellVal v;
    v.kind = ValKind::Number;
    v.num = value;
    const CellVal before = store_->get(col, row);
    store_->put(col, row, v);
    notifyCells(col, row, col, row, &before);
}

// Writes count rows starting at row1; field i of each source row goes to column cols[i]. Negative
// or out-of-range columns are ignored, and the row count grows to fit the block. Each target keeps
// its cell type across rows where that is sound, and rows that have no values yet are encoded in
// one pass instead of cell by cell.
void fpSpread::LoadBlock(int row1, int count, const std::vector<int>& cols,
                         const BlockSource& source) {
    if (row1 < 1 || count <= 0 || cols.empty()) return;
    struct Slot {
        int col;
        size_t src;
        int type;  // cell type in rows without settings of their own; -1 not known yet
    };
    std::vector<Slot> targets;
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i] >= 0 && cols[i] <= MaxCols()) targets.push_back({cols[i], i, -1});
    // The sort is stable, so duplicate columns keep their order from cols, and the loop below can
    // keep the later one.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const Slot& a, const Slot& b) { return a.col < b.col; });
    // A column named twice: the later text wins, as two SetText calls would leave it.
    std::vector<Slot> unique;
    // An entry is kept only when the next one has another column, which keeps the last of each
    // run. For cols {3,1,3}, sorting gives 1(field 1), 3(field 0), 3(field 2), and the kept
    // entries are 1(field 1) and 3(field 2).
    for (size_t i = 0; i < targets.size(); ++i)
        if (i + 1 == targets.size() || targets[i + 1].col != targets[i].col)
            unique.push_back(targets[i]);
    targets.swap(unique);
    if (targets.empty()) return;
    const int last = row1 + count - 1;
    // Growing goes through SetMaxRows, so the model announces the new rows before they are filled.
    if (last > MaxRows()) SetMaxRows(last);

    // One view per source field, indexed by Slot::src and refilled by ReadRow for each row.
    std::vector<std::string_view> cells(cols.size());
    std::string buf;
    for (int k = 0; k < count; ++k) {
        const int row = row1 + k;
        source.ReadRow(k, cells.data());
        RowData& rd = store_->rows[static_cast<size_t>(row - 1)];
        // A row with neither row settings nor per-cell settings resolves every column the same as
        // any other such row. The type read once for the first plain row is cached in the slot;
        // rows with settings resolve each time and leave the cache alone.
        const bool plain = !rd.props && !rd.cellProps;
        auto typeOf = [&](Slot& s) {
            if (!plain) return store_->resolve(s.col, row).cellType;
            if (s.type < 0) s.type = store_->resolve(s.col, row).cellType;
            return s.type;
        };
        // The fast path fills the row's encoded cells directly, with no put per cell.
        if (rd.cells.empty()) {
            // A row without values: built left to right in one piece.
            buf.clear();
            int next = 0;
            for (Slot& s : targets) {
                const std::string_view t = cells[s.src];
                if (t.empty()) continue;
                double d = 0;
                const bool number = s.col >= 1 && typeOf(s) == CellTypeNumber;
                // A number cell whose text does not parse is skipped, exactly like an empty field,
                // and stays empty.
                if (number && !ParseNumberBytes(t, d)) continue;
                // Columns between the last written one and this one are padded with empty entries;
                // column 0 is included, since next starts at 0. For targets 2 and 5: empties for 0
                // and 1, the value at 2, empties for 3 and 4, then the value at 5. Targets are
                // sorted and unique, so next only grows.
                for (; next < s.col; ++next) rowcodec::appendEmpty(buf);
                if (number)
                    rowcodec::appendNumber(buf, d);
                else
                    rowcodec::appendCp949Text(buf, t);
                next = s.col + 1;
            }
            // Columns after the last filled one are not encoded at all.
            rd.cells.assign(buf);
        } else {
            // The row already has values: every target is written, so an empty field clears the
            // cell it names.
            for (Slot& s : targets) {
                const std::string_view t = cells[s.src];
                CellVal v;
                if (!t.empty()) {
                    double d = 0;
                    if (s.col >= 1 && typeOf(s) == CellTypeNumber) {
                        if (ParseNumberBytes(t, d)) {
                            v.kind = ValKind::Number;
                            v.num = d;
                        }
                    } else {
                        v.kind = ValKind::Text;
                        v.text = FromCp949(t.data(), t.size());
                    }
                }
                store_->put(s.col, row, v);
            }
        }
    }
    // The bounding rectangle from the first to the last target column is reported. Anything larger
    // than one cell makes notifyCells recalculate every formula.
    notifyCells(targets.front().col, row1, targets.back().col, last);
}

// A single data cell goes through cellChanged with its old value; any range or column-0 write goes
// through recalcAll. Change is emitted only for formula cells the engine lists, never for the
// written cell itself. With drawing off, the cell or the whole grid is only marked stale.
void fpSpread::notifyCells(int col1, int row1, int col2, int row2, const CellVal* before) {
    if (!reDraw_) {
        pendingRepaint_ = true;
        if (col1 == col2 && row1 == row2 && col1 >= 1)
            markStale(col1, row1);
        else
            staleAll_ = true;
        return;
    }
    FormulaEngine::CellList changed;
    if (col1 == col2 && row1 == row2 && col1 >= 1)
        store_->formulas->cellChanged(col1, row1, &changed, before);
    else
        store_->formulas->recalcAll(&changed);
    // Column 0 lives in the row header, so only that header is repainted; any other range becomes
    // a dataChanged over the 0-based model indexes.
    if (col1 == 0) {
        vheader_->viewport()->update();
    } else {
        model_->cellsChanged(row1 - 1, col1 - 1, row2 - 1, col2 - 1);
    }
    // Merged columns draw by comparing neighbouring texts (joinsAbove), so one changed cell can
    // change how others look: the whole viewport is repainted.
    if (!changed.empty() || mergeColCount() > 0) view_->viewport()->update();
    for (const auto& [c, r] : changed) emit Change(c, r);
}

// Header rows read their header text directly. For data cells, catchUp runs first so a formula
// result is current. Empty cells and computation errors give false with an empty text; otherwise
// readText formats the value with the cell's resolved settings.
bool fpSpread::GetText(int col, int row, QString& text) const {
    text.clear();
    const int k = store_->headerRowIndex(row);
    if (k >= 0) {
        text = store_->headerText(col, k);
        return !text.isEmpty();
    }
    if (row < 1 || row > MaxRows() || col < 0 || col > MaxCols()) return false;
    catchUp(col, row);
    const CellVal v = store_->get(col, row);
    if (v.kind == ValKind::Empty || v.kind == ValKind::CompError) return false;
    text = store_->readText(col, row, store_->resolve(col, row), v);
    return !text.isEmpty();
}

QString fpSpread::Text(int col, int row) const {
    QString t;
    GetText(col, row, t);
    return t;
}

// Formats text as a number cell with decPlaces decimals and no thousands separators would show it.
// Text that is empty or does not parse gives an empty string.
QString fpSpread::NumberCellText(const QString& text, int decPlaces) {
    double d = 0;
    if (text.isEmpty() || !GridStore::parseNumber(text, d)) return QString();
    Resolved r;
    r.cellType = CellTypeNumber;
    r.decPlaces = decPlaces;
    r.showSep = false;
    return GridStore::formatNumber(d, r);
}

// catchUp first, so a formula cell reports its current result.
double fpSpread::Value(int col, int row) const {
    catchUp(col, row);
    return store_->numericValue(store_->get(col, row));
}

// Column 0 gives the row header's text, which falls back to the row number when none is set.
QString fpSpread::DisplayText(int col, int row) const {
    const int k = store_->headerRowIndex(row);
    if (k >= 0) return store_->headerText(col, k);
    if (row < 1 || row > MaxRows()) return QString();
    if (col == 0) return rowHeaderText(row);
    catchUp(col, row);
    return store_->displayText(col, row, store_->resolve(col, row), store_->get(col, row));
}

// The editor's path for a cell. It returns false, changing nothing, when the cell is not editable,
// a number does not parse, or the number is outside numMin..numMax (which beeps unless noBeep_).
// Text is cut to maxEditLen when that is positive: with 3, "abcdef" is stored as "abc".
bool fpSpread::UserSetText(int col, int row, const QString& text) {
    if (!canEdit(col, row)) return false;
    const Resolved r = store_->resolve(col, row);
    const QString before = Text(col, row);
    const CellVal beforeVal = store_->get(col, row);
    CellVal v;
    if (!text.isEmpty()) {
        if (r.cellType == CellTypeNumber) {
            double d = 0;
            if (!GridStore::parseNumber(text, d)) return false;
            if (d < r.numMin || d > r.numMax) {
                if (!noBeep_) QApplication::beep();
                return false;
            }
            v.kind = ValKind::Number;
            v.num = d;
        } else {
            v.kind = ValKind::Text;
            v.text = r.maxEditLen > 0 ? text.left(r.maxEditLen) : text;
        }
    }
    store_->put(col, row, v);
    // The comparison is on displayed text, so typing the same value again reports no Change.
    const bool changed = Text(col, row) != before;
    FormulaEngine::CellList formulaChanges;
    if (reDraw_) {
        store_->formulas->cellChanged(col, row, &formulaChanges, &beforeVal);
    } else {
        pendingRepaint_ = true;
        markStale(col, row);
    }
    // Only this one cell is reported to the model; other formula results are covered by the
    // repaint below.
    model_->cellsChanged(row - 1, col - 1, row - 1, col - 1);
    if (!formulaChanges.empty() || mergeColCount() > 0) view_->viewport()->update();
    // The flag only accumulates while an editor is open, so one change during an edit survives
    // later unchanged writes.
    view_->editChanged = view_->editChanged || changed;
    if (view_->editOpen) {
        // Change follows EditMode's "leaving" notice, when the editor closes.
        for (const auto& fc : formulaChanges) view_->pendingFormulaChanges.append(fc);
    } else {
        // The edited cell's own Change is emitted here only when no editor is open; otherwise
        // editChanged carries it to the view.
        if (changed) emit Change(col, row);
        for (const auto& [c, rr] : formulaChanges) emit Change(c, rr);
    }
    return true;
}

// ---- formulas ----------------------------------------------------------------------

namespace {
// Expands a Target into columns × rows and calls fn for each pair, rows outermost. A first bound
// of -1 passes through as -1 for the callee to read as "all". A second bound of -1 means the first
// alone, and reversed bounds are swapped: rows 5 and 2 give 2, 3, 4, 5. The max arguments are not
// used for clamping.
template <class Fn>
void ForTarget(const Target& t, int maxCols, int maxRows, Fn fn) {
    auto expand = [](int a, int b, int max, std::vector<int>& out) {
        if (a == -1) {
            out.push_back(-1);
            return;
        }
        if (b == -1) b = a;
        if (a > b) std::swap(a, b);
        (void)max;
        for (int i = a; i <= b; ++i) out.push_back(i);
    };
    std::vector<int> cs, rs;
    expand(t.col1, t.col2, maxCols, cs);
    // Header rows (-1000 + k) and data rows can not form one range: pass them singly.
    if (t.row1 <= kSpreadHeader + 100 && t.row1 != -1) {
        rs.push_back(t.row1);
        if (t.row2 != t.row1 && t.row2 != -1) rs.push_back(t.row2);
    } else {
        expand(t.row1, t.row2, maxRows, rs);
    }
    for (int r : rs)
        for (int c : cs) fn(c, r);
}
}  // namespace

// The formula is interned once and stamped with one sequence number for the whole target; an empty
// formula becomes id 0, which clears it. Row 0, header rows and column 0 never take formulas. The
// engine is then told that formulas changed, and the grid recalculates now or is marked stale.
void fpSpread::SetFormula(const Target& t, const QString& formula) {
    const int id = formula.isEmpty() ? 0 : store_->intern(formula);
    const uint32_t seq = store_->nextSeq();
    ForTarget(t, MaxCols(), MaxRows(), [&](int c, int r) {
        if (r == 0 || store_->headerRowIndex(r) >= 0) return;
        if (c == 0) return;
        store_->setProp(c, r, Prop::Formula, id, seq);
    });
    store_->formulas->formulasChanged();
    afterStructureChange();
}

QString fpSpread::Formula(int col, int row) const {
    const PropEntry* e = store_->best(col, row, Prop::Formula);
    // Setting value 0 means no formula, so an empty string is returned for it.
    return e && e->value ? store_->str(static_cast<int>(e->value)) : QString();
}

// Recalculates as if the formulas had changed: everything now with drawing on, or marked stale
// with it off.
void fpSpread::Recalc() {
    store_->formulas->formulasChanged();
    afterStructureChange();
}

// ---- settings ----------------------------------------------------------------------

namespace {
// Applies one property to a Target with one sequence number for the whole call. Header rows are
// skipped, and -1 for a column or row is stored as it is, addressing all of them. Other
// out-of-range numbers are ignored, while column 0 (the row header) is accepted.
struct PropSetter {
    fpSpread* g;
    GridStore& s;
    void operator()(const Target& t, Prop p, int64_t v) const {
        const uint32_t seq = s.nextSeq();
        ForTarget(t, s.maxCols(), s.maxRows(), [&](int c, int r) {
            const int k = s.headerRowIndex(r);
            if (k >= 0) return;  // header cells take only texts, fonts and heights
            if (r != -1 && (r < 1 || r > s.maxRows())) return;
            if (c != -1 && (c < 0 || c > s.maxCols())) return;
            s.setProp(c, r, p, v, seq);
        });
    }
};
}  // namespace

// Each setter stores one property converted by Conv, then repaints the view and row header, or
// records a repaint owed while drawing is off. The column header strip is not repainted by these
// setters.
#define GRID_SETTER(Name, PropId, Type, Conv)             \
    void fpSpread::Name(const Target& t, Type v) {        \
        PropSetter{this, *store_}(t, Prop::PropId, Conv); \
        if (reDraw_) {                                    \
            view_->viewport()->update();                  \
            vheader_->viewport()->update();               \
        } else {                                          \
            pendingRepaint_ = true;                       \
        }                                                 \
    }

// Booleans are stored as 0 or 1, doubles by their bits, and colours and ints as they are.
GRID_SETTER(SetTypeNumberDecPlaces, DecPlaces, int, v)
GRID_SETTER(SetTypeNumberShowSep, ShowSep, bool, v ? 1 : 0)
GRID_SETTER(SetTypeNumberMin, NumMin, double, dblBits(v))
GRID_SETTER(SetTypeNumberMax, NumMax, double, dblBits(v))
GRID_SETTER(SetTypeNegRed, NegRed, bool, v ? 1 : 0)
GRID_SETTER(SetTypeHAlign, HAlign, int, v)
GRID_SETTER(SetTypeVAlign, VAlign, int, v)
GRID_SETTER(SetTypeButtonColor, ButtonColor, long, v)
GRID_SETTER(SetTypeButtonTextColor, ButtonTextColor, long, v)
GRID_SETTER(SetLock, Lock, bool, v ? 1 : 0)
GRID_SETTER(SetBackColor, BackColor, long, v)
GRID_SETTER(SetFontItalic, FontItalic, bool, v ? 1 : 0)
GRID_SETTER(SetFontUnderline, FontUnderline, bool, v ? 1 : 0)
GRID_SETTER(SetFontStrikethru, FontStrike, bool, v ? 1 : 0)
#undef GRID_SETTER

void fpSpread::SetCellType(const Target& t, int type) {
    // The type is stored first; then, for number cells, existing text values are converted. Text
    // that parses becomes a number, so "12.5" becomes 12.5; text that does not, such as "abc",
    // becomes empty. A -1 in the target is expanded to the whole range here, and column 0 and
    // header rows are passed over.
    PropSetter{this, *store_}(t, Prop::CellType, type);
    // Texts already in cells that become number cells turn into numbers.
    if (type == CellTypeNumber) {
        ForTarget(t, MaxCols(), MaxRows(), [&](int c, int r) {
            const int r1 = r == -1 ? 1 : r, r2 = r == -1 ? MaxRows() : r;
            const int c1 = c == -1 ? 1 : c, c2 = c == -1 ? MaxCols() : c;
            if (r1 < 1) return;
            for (int rr = r1; rr <= std::min(r2, MaxRows()); ++rr)
                for (int cc = std::max(1, c1); cc <= std::min(c2, MaxCols()); ++cc) {
                    const CellVal v = store_->get(cc, rr);
                    if (v.kind != ValKind::Text) continue;
                    CellVal nv;
                    double d = 0;
                    if (GridStore::parseNumber(v.text, d)) {
                        nv.kind = ValKind::Number;
                        nv.num = d;
                    }
                    store_->put(cc, rr, nv);
                }
        });
    }
    if (reDraw_)
        view_->viewport()->update();
    else
        pendingRepaint_ = true;
}

void fpSpread::SetTypeButtonText(const Target& t, const QString& text) {
    // The button text is stored as an interned string id.
    PropSetter{this, *store_}(t, Prop::ButtonText, store_->intern(text));
    view_->viewport()->update();
}

void fpSpread::SetTypeButtonTextPosition(const Target& t, int position) {
    // ButtonTextLeft is stored as 1 and every other position as 0, the encoding
    // CellLook::buttonTextPos uses. No repaint is requested here.
    PropSetter{this, *store_}(t, Prop::ButtonTextPos, position == ButtonTextLeft ? 1 : 0);
}

void fpSpread::SetTypeButtonPicture(const Target& t, const QPixmap& picture) {
    // The picture is added to the store and the cell keeps only its index.
    PropSetter{this, *store_}(t, Prop::ButtonPicture, store_->addPicture(picture));
    view_->viewport()->update();
}

// PropSetter skips header rows, so their colour is written straight into the header row's
// per-column table. A -1 column covers columns 0..MaxCols. The data cells of the same target then
// get the property as usual.
void fpSpread::SetForeColor(const Target& t, long color) {
    // Header cells keep their colour beside their text: a header row is no data row.
    // Row 0 is every header row (as for bold), -1000 + k the one row k.
    ForTarget(t, MaxCols(), MaxRows(), [&](int c, int r) {
        const int k = store_->headerRowIndex(r);
        if (k < 0) return;
        const int c1 = c == -1 ? 0 : c, c2 = c == -1 ? MaxCols() : c;
        const int k1 = r == 0 ? 0 : k, k2 = r == 0 ? ColHeaderRows() - 1 : k;
        for (int kk = k1; kk <= k2; ++kk)
            for (int cc = std::max(0, c1); cc <= c2 && cc <= MaxCols(); ++cc)
                store_->headers[static_cast<size_t>(kk)].fore[static_cast<size_t>(cc)] = color;
    });
    PropSetter{this, *store_}(t, Prop::ForeColor, color);
    if (reDraw_) {
        view_->viewport()->update();
        vheader_->viewport()->update();
        hheader_->viewport()->update();
    } else {
        pendingRepaint_ = true;
    }
}

// Header cells keep only their text-set bit from the old flags, then get the bold-set bit and,
// when on, the bold bit. FontBold then reads this per-cell choice instead of headerFontBold. Row 0
// applies it to every header row.
void fpSpread::SetFontBold(const Target& t, bool on) {
    ForTarget(t, MaxCols(), MaxRows(), [&](int c, int r) {
        const int k = store_->headerRowIndex(r);
        if (k < 0) return;
        auto setOne = [&](int kk) {
            auto& h = store_->headers[static_cast<size_t>(kk)];
            const int c1 = c == -1 ? 0 : c, c2 = c == -1 ? MaxCols() : c;
            for (int cc = c1; cc <= c2 && cc <= MaxCols(); ++cc) {
                auto& f = h.flags[static_cast<size_t>(cc)];
                f = static_cast<uint8_t>((f & HeaderRowData::kTextSet) | HeaderRowData::kBoldSet |
                                         (on ? HeaderRowData::kBold : 0));
            }
        };
        if (r == 0)
            for (int kk = 0; kk < ColHeaderRows(); ++kk) setOne(kk);
        else
            setOne(k);
    });
    PropSetter{this, *store_}(t, Prop::FontBold, on ? 1 : 0);
    view_->viewport()->update();
    vheader_->viewport()->update();
    hheader_->viewport()->update();
}

// If any address in the target is a header row, the one size shared by all header rows is set, and
// the header is laid out again, since header row heights default from that size. In that case the
// data rows of the same target are not changed.
void fpSpread::SetFontSize(const Target& t, double points) {
    bool header = false;
    ForTarget(t, MaxCols(), MaxRows(), [&](int, int r) {
        if (store_->headerRowIndex(r) >= 0) header = true;
    });
    if (header) {
        store_->headerFontSize = points;
        headerLayoutChanged();
    } else {
        PropSetter{this, *store_}(t, Prop::FontSize, dblBits(points));
        view_->viewport()->update();
        vheader_->viewport()->update();
    }
}

void fpSpread::SetFontName(const Target& t, const QString& name) {
    // The family name is stored as an interned string id.
    PropSetter{this, *store_}(t, Prop::FontName, store_->intern(name));
    view_->viewport()->update();
}

int fpSpread::CellType(int col, int row) const { return store_->resolve(col, row).cellType; }
int fpSpread::TypeNumberDecPlaces(int col, int row) const {
    return store_->resolve(col, row).decPlaces;
}
bool fpSpread::TypeNumberShowSep(int col, int row) const {
    return store_->resolve(col, row).showSep;
}
bool fpSpread::TypeNegRed(int col, int row) const { return store_->resolve(col, row).negRed; }
int fpSpread::TypeVAlign(int col, int row) const { return store_->resolve(col, row).vAlign; }
QString fpSpread::TypeButtonText(int col, int row) const {
    return store_->str(store_->resolve(col, row).buttonText);
}
bool fpSpread::Lock(int col, int row) const { return store_->resolve(col, row).lock; }

namespace {
// The effective colours of a cell whose settings are `r`, odd/even rows included.
long BackOf(const GridStore& s, const Resolved& r, int row) {
    // Only -1 means no own colour; any other value is used as it is. With odd/even colours on, row
    // 3 takes oddBack unless that is -1, in which case it is white. Header rows and row 0 never
    // take odd/even colours.
    if (r.backColor >= 0 || r.backColor < -1) return r.backColor;
    if (s.oddEven && row >= 1) {
        const long c = (row % 2) ? s.oddBack : s.evenBack;
        if (c != -1) return c;
    }
    return RGBNum(255, 255, 255);
}
long ForeOf(const GridStore& s, const Resolved& r, int row) {
    // Same rule for text colour, defaulting to black (0).
    if (r.foreColor != -1) return r.foreColor;
    if (s.oddEven && row >= 1) {
        const long c = (row % 2) ? s.oddFore : s.evenFore;
        if (c != -1) return c;
    }
    return 0;
}
}  // namespace

long fpSpread::BackColor(int col, int row) const {
    return BackOf(*store_, store_->resolve(col, row), row);
}

long fpSpread::ForeColor(int col, int row) const {
    const int k = store_->headerRowIndex(row);
    // Header rows use their per-column colour, with the column clamped into 0..MaxCols. An unset
    // one falls back to the shadow text colour, then black.
    if (k >= 0) {
        const long c = store_->headers[static_cast<size_t>(k)]
                           .fore[static_cast<size_t>(std::clamp(col, 0, MaxCols()))];
        if (c != -1) return c;
        return store_->shadowText != -1 ? store_->shadowText : 0;
    }
    return ForeOf(*store_, store_->resolve(col, row), row);
}

bool fpSpread::FontBold(int col, int row) const {
    const int k = store_->headerRowIndex(row);
    if (k >= 0) {
        // A header cell with its bold-set bit reports its own bold bit; otherwise the shared
        // header bold applies.
        const uint8_t f = store_->headers[static_cast<size_t>(k)]
                              .flags[static_cast<size_t>(std::clamp(col, 0, MaxCols()))];
        return (f & HeaderRowData::kBoldSet) ? (f & HeaderRowData::kBold) : store_->headerFontBold;
    }
    return store_->resolve(col, row).bold;
}

double fpSpread::FontSize(int col, int row) const {
    // Every header row shares one font size.
    if (store_->headerRowIndex(row) >= 0) return store_->headerFontSize;
    return store_->resolve(col, row).fontSize;
}

// Builds a new QFont on every call, unlike SharedFont, which the painting code uses.
QFont fpSpread::CellFont(int col, int row) const {
    const Resolved r = store_->resolve(col, row);
    QFont f(store_->str(r.fontName));
    f.setPointSizeF(r.fontSize);
    f.setBold(r.bold);
    f.setItalic(r.italic);
    f.setUnderline(r.underline);
    f.setStrikeOut(r.strike);
    return f;
}

// ---- rows and columns --------------------------------------------------------------

void fpSpread::SetRowHeight(int row, double points) {
    // Non-positive heights are ignored. Row 0 sets every header row and a header address sets its
    // one row; both relayout the header strip. Row -1 sets the default and drops every row's own
    // height.
    if (points <= 0) return;
    const int k = store_->headerRowIndex(row);
    if (row == 0) {
        for (auto& h : store_->headers) h.height = points;
        headerLayoutChanged();
        return;
    }
    if (k >= 0) {
        store_->headers[static_cast<size_t>(k)].height = points;
        headerLayoutChanged();
        return;
    }
    if (row == -1) {
        store_->defaultRowHeight = points;
        for (int r = 1; r <= MaxRows(); ++r) {
            RowData& rd = store_->rows[static_cast<size_t>(r - 1)];
            if (rd.height != 0) {
                rd.height = 0;
                // A row that had its own height is resized to the new default at once; at 12 pt
                // that is 16 px.
                vheader_->resizeSection(r - 1, ptToPx(points));
            }
        }
        // Sections for rows without their own height take the new default section size.
        applyDefaultRowHeight();
        return;
    }
    if (row < 1 || row > MaxRows()) return;
    // Stored in points as a float; the section is sized with the same 4/3 rounding.
    store_->rows[static_cast<size_t>(row - 1)].height = static_cast<float>(points);
    vheader_->resizeSection(row - 1, ptToPx(points));
}

double fpSpread::RowHeight(int row) const {
    if (row == -1) return store_->defaultRowHeight;
    if (store_->headerRowIndex(row) >= 0) {
        // Row 0 reports the first header row's height.
        return headerRowHeightPt(row == 0 ? 0 : store_->headerRowIndex(row));
    }
    if (row < 1 || row > MaxRows()) return store_->defaultRowHeight;
    const float h = store_->rows[static_cast<size_t>(row - 1)].height;
    // An own height of 0 means none, so the default applies.
    return h > 0 ? h : store_->defaultRowHeight;
}

void fpSpread::applyDefaultRowHeight() {
    vheader_->setDefaultSectionSize(ptToPx(store_->defaultRowHeight));
}

// Negative widths are ignored. -1 sets columns 1..MaxCols but not column 0. Column 0's width is
// the row header's width, so setting it relayouts the headers.
void fpSpread::SetColWidth(int col, double units) {
    if (units < 0) return;
    if (col == -1) {
        for (int c = 1; c <= MaxCols(); ++c) {
            store_->cols[static_cast<size_t>(c)].width = units;
            programmaticResize_ = true;
            applyColWidth(c);
            programmaticResize_ = false;
        }
        return;
    }
    if (col < 0 || col > MaxCols()) return;
    store_->cols[static_cast<size_t>(col)].width = units;
    programmaticResize_ = true;
    applyColWidth(col);
    programmaticResize_ = false;
    if (col == 0) headerLayoutChanged();
}

double fpSpread::ColWidth(int col) const {
    if (col < 0 || col > MaxCols()) return 0;
    return store_->cols[static_cast<size_t>(col)].width;
}

void fpSpread::applyColWidth(int col) {
    // Column 0 has no section in the horizontal header; its width is applied as the row header's
    // fixed width in headerLayoutChanged.
    if (col == 0) return;
    const ColData& cd = store_->cols[static_cast<size_t>(col)];
    hheader_->resizeSection(col - 1, colWidthPx(col));
    // The hidden state is reapplied with the width, so a column moved by an insert or delete keeps
    // it.
    view_->setColumnHidden(col - 1, cd.hidden);
}

int fpSpread::colWidthPx(int col) const {
    // The width is units × kPixelsPerColUnit, rounded; columns out of range give 0.
    if (col < 0 || col > MaxCols()) return 0;
    return static_cast<int>(
        std::lround(store_->cols[static_cast<size_t>(col)].width * kPixelsPerColUnit));
}

void fpSpread::SetColHidden(int col, bool hidden) {
    // Hiding column 0 hides the row header.
    if (col == 0) {
        SetRowHeadersShow(!hidden);
        return;
    }
    if (col < 1 || col > MaxCols()) return;
    store_->cols[static_cast<size_t>(col)].hidden = hidden;
    programmaticResize_ = true;
    view_->setColumnHidden(col - 1, hidden);
    // When a column is shown again, its stored width is reapplied, and the resize is not reported
    // as a user drag.
    if (!hidden) applyColWidth(col);
    programmaticResize_ = false;
    hheader_->viewport()->update();
}

bool fpSpread::ColHidden(int col) const {
    if (col == 0) return !store_->rowHeadersShow;
    if (col < 1 || col > MaxCols()) return false;
    return store_->cols[static_cast<size_t>(col)].hidden;
}

// Sets the merge mode for one column, or for columns 1..MaxCols when col is -1. The count of
// merged columns is then recounted over all columns; notifyCells and UserSetText use it to decide
// whether one changed cell needs the whole viewport repainted.
void fpSpread::SetColMerge(int col, int mode) {
    auto one = [&](int c) {
        if (c < 1 || c > MaxCols()) return;
        store_->cols[static_cast<size_t>(c)].merge = mode;
    };
    if (col == -1)
        for (int c = 1; c <= MaxCols(); ++c) one(c);
    else
        one(col);
    int n = 0;
    for (int c = 1; c <= MaxCols(); ++c)
        if (store_->cols[static_cast<size_t>(c)].merge) ++n;
    store_->mergeColCount = n;
    view_->viewport()->update();
}

int fpSpread::ColMerge(int col) const {
    if (col < 1 || col > MaxCols()) return 0;
    return store_->cols[static_cast<size_t>(col)].merge;
}

int fpSpread::mergeColCount() const { return store_->mergeColCount; }

void fpSpread::SetColID(int col, const QString& id) {
    if (col < 0 || col > MaxCols()) return;
    store_->cols[static_cast<size_t>(col)].id = id;
}

QString fpSpread::ColID(int col) const {
    if (col < 0 || col > MaxCols()) return QString();
    return store_->cols[static_cast<size_t>(col)].id;
}

bool fpSpread::joinsAbove(int col, int row) const {
    // Column 0, row 1 and out-of-range cells never join the cell above.
    if (col < 1 || col > MaxCols() || row <= 1 || row > MaxRows()) return false;
    const int mode = store_->cols[static_cast<size_t>(col)].merge;
    if (mode == MergeNone) return false;
    // A paint asks each pair several times (the cell, the one below, the run's ends, the
    // columns to the left); nothing changes while it paints.
    const quint64 key = (static_cast<quint64>(col) << 32) | static_cast<quint32>(row);
    if (joinMemoOn_) {
        const auto it = joinMemo_.find(key);
        if (it != joinMemo_.end()) return it->second;
    }
    const QString a = DisplayText(col, row);
    // A cell joins the one above when its displayed text is non-empty and equal to that cell's
    // text.
    bool joins = !a.isEmpty() && a == DisplayText(col, row - 1);
    // In restricted mode the column to the left must also join at this row, checked recursively,
    // so column 1 never joins. With column 1 not merged, column 2 rows 4 and 5 both "A" still do
    // not join.
    if (joins && mode == MergeRestricted) joins = col > 1 && joinsAbove(col - 1, row);
    if (joinMemoOn_) joinMemo_.emplace(key, joins);
    return joins;
}

// ---- headers -----------------------------------------------------------------------

void fpSpread::SetColHeaderRows(int rows) {
    // Clamped to 0..10. Zero hides the header strip and keeps the stored header rows as they are.
    // Each row gets MaxCols()+1 entries, column 0 included; shrinking drops the trailing rows.
    rows = std::clamp(rows, 0, 10);
    if (rows == 0) {
        SetColHeadersShow(false);
        return;
    }
    const size_t n = static_cast<size_t>(MaxCols()) + 1;
    store_->headers.resize(static_cast<size_t>(rows));
    for (auto& h : store_->headers) h.resize(n);
    headerLayoutChanged();
}

int fpSpread::ColHeaderRows() const { return static_cast<int>(store_->headers.size()); }

void fpSpread::SetColHeadersShow(bool on) {
    store_->colHeadersShow = on;
    hheader_->setVisible(on);
    headerLayoutChanged();
}

bool fpSpread::ColHeadersShow() const { return store_->colHeadersShow; }

void fpSpread::SetRowHeadersShow(bool on) {
    store_->rowHeadersShow = on;
    vheader_->setVisible(on);
    headerLayoutChanged();
}

bool fpSpread::RowHeadersShow() const { return store_->rowHeadersShow; }

void fpSpread::AddCellSpan(int col, int row, int ncols, int nrows) {
    if (ncols < 1 || nrows < 1) return;
    if (row == 0) row = kSpreadHeader;
    RemoveCellSpan(col, row);
    store_->spans.push_back({col, row, ncols, nrows});
    // Row 0 is header row 0. A span already anchored at this cell is replaced. Only data rows are
    // told to the view (0-based); header spans stay in the store and are drawn by the header.
    if (row >= 1) view_->setSpan(row - 1, col - 1, nrows, ncols);
    headerLayoutChanged();
}

void fpSpread::RemoveCellSpan(int col, int row) {
    if (row == 0) row = kSpreadHeader;
    // The view's span is reset to 1×1 only when the store finds a span here; the store then drops
    // spans anchored exactly at this cell.
    if (row >= 1 && store_->spanAt(col, row)) view_->setSpan(row - 1, col - 1, 1, 1);
    auto& v = store_->spans;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](const Span& s) { return s.col == col && s.row == row; }),
            v.end());
}

bool fpSpread::GetCellSpan(int col, int row, int& col0, int& row0, int& ncols, int& nrows) const {
    if (row == 0) row = kSpreadHeader;
    // Reports whatever span the store finds at this cell: its anchor and size.
    const Span* sp = store_->spanAt(col, row);
    if (!sp) return false;
    col0 = sp->col;
    row0 = sp->row;
    ncols = sp->ncols;
    nrows = sp->nrows;
    return true;
}

void fpSpread::SetShadowColor(long color) {
    store_->shadowColor = color;
    hheader_->viewport()->update();
    vheader_->viewport()->update();
    // The shadow colour is the header background in headerLook, so both headers are repainted,
    // along with this widget.
    update();
}
long fpSpread::ShadowColor() const { return store_->shadowColor; }
void fpSpread::SetShadowText(long color) {
    store_->shadowText = color;
    hheader_->viewport()->update();
    vheader_->viewport()->update();
}

double fpSpread::headerRowHeightPt(int k) const {
    if (k < 0 || k >= ColHeaderRows()) return 0;
    const double h = store_->headers[static_cast<size_t>(k)].height;
    // Without an own height, a header row is at least its font size plus 4 points: with a 12 pt
    // default and 9 pt header font, max(12, 13) gives 13 pt, which is 17 px.
    return h > 0 ? h : std::max(store_->defaultRowHeight, store_->headerFontSize + 4);
}

int fpSpread::headerRowHeightPx(int k) const { return ptToPx(headerRowHeightPt(k)); }

int fpSpread::headerHeightPx() const {
    // Hidden headers take no height; otherwise the rows add up, so two rows of 17 px give 34 px.
    if (!store_->colHeadersShow) return 0;
    int h = 0;
    for (int k = 0; k < ColHeaderRows(); ++k) h += headerRowHeightPx(k);
    return h;
}

void fpSpread::headerLayoutChanged() {
    // The header strip keeps at least 1 px, even with no height. The view then lays out again so
    // its viewport follows the new header sizes.
    hheader_->setFixedHeight(std::max(1, headerHeightPx()));
    vheader_->setFixedWidth(std::max(1, colWidthPx(0)));
    view_->relayout();
    hheader_->viewport()->update();
    vheader_->viewport()->update();
    view_->viewport()->update();
}

// ---- look --------------------------------------------------------------------------

void fpSpread::SetOddEvenRowColor(long backOdd, long foreOdd, long backEven, long foreEven) {
    // Turns odd/even colouring on; nothing here turns it off. A -1 for a colour leaves that parity
    // to the plain default (BackOf, ForeOf).
    store_->oddEven = true;
    store_->oddBack = backOdd;
    store_->oddFore = foreOdd;
    store_->evenBack = backEven;
    store_->evenFore = foreEven;
    view_->viewport()->update();
}

void fpSpread::SetGridShowHoriz(bool on) {
    store_->gridHoriz = on;
    view_->viewport()->update();
}
void fpSpread::SetGridShowVert(bool on) {
    store_->gridVert = on;
    view_->viewport()->update();
}
void fpSpread::SetGridColor(long color) {
    store_->gridColor = color;
    view_->viewport()->update();
}
void fpSpread::SetSelBackColor(long color) {
    store_->selBackColor = color;
    view_->viewport()->update();
}
long fpSpread::SelBackColor() const { return store_->selBackColor; }

void fpSpread::SetCursorStyle(int v) {
    cursorStyle_ = v;
    view_->viewport()->setCursor(v == 2 ? Qt::ArrowCursor : Qt::ArrowCursor);
}

void fpSpread::SetActionKey(int, bool, bool, int) {
    // The grid keeps no action keys of its own: F2 and the other function keys always
    // reach the window.
}

// ---- editing, selection, cursor ----------------------------------------------------

void fpSpread::SetOperationMode(int mode) {
    operationMode_ = mode;
    applySelectionMode();
}

void fpSpread::SetSelectBlockOptions(int options) {
    selectBlockOptions_ = options;
    applySelectionMode();
}

void fpSpread::SetEditModePermanent(bool on) {
    editModePermanent_ = on;
    if (on) {
        // The editor opens once events have settled, not in the middle of this call.
        view_->ensureEditorLater();
    } else if (view_->editing()) {
        // Leaving permanent mode ends the edit in progress, keeping what was typed.
        if (QWidget* ed = QApplication::focusWidget(); ed && view_->isAncestorOf(ed)) {
            view_->setFocus();
        }
    }
}

// The row modes select whole rows: one at a time in Single and Row, toggled rows in Multi, and
// shift and ctrl ranges in Extended. Other modes select cells, with ranges only when block options
// are set and the mode is not Read.
void fpSpread::applySelectionMode() {
    switch (operationMode_) {
        case OperationModeRow:
        case OperationModeSingle:
            view_->setSelectionBehavior(QAbstractItemView::SelectRows);
            view_->setSelectionMode(QAbstractItemView::SingleSelection);
            break;
        case OperationModeMulti:
            view_->setSelectionBehavior(QAbstractItemView::SelectRows);
            view_->setSelectionMode(QAbstractItemView::MultiSelection);
            break;
        case OperationModeExtended:
            view_->setSelectionBehavior(QAbstractItemView::SelectRows);
            view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
            break;
        default:
            view_->setSelectionBehavior(QAbstractItemView::SelectItems);
            view_->setSelectionMode(selectBlockOptions_ == 0 || operationMode_ == OperationModeRead
                                        ? QAbstractItemView::SingleSelection
                                        : QAbstractItemView::ExtendedSelection);
            break;
    }
    // Only the Normal and Row modes open editors, the same modes canEdit accepts.
    const bool editing =
        operationMode_ == OperationModeNormal || operationMode_ == OperationModeRow;
    view_->setEditTriggers(
        editing ? (QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed)
                : QAbstractItemView::NoEditTriggers);
    view_->viewport()->update();
}

// Refuses cells outside the data area, any mode but Normal and Row, locked cells while protect_ is
// set, static text and button cells, and cells with a formula.
bool fpSpread::canEdit(int col, int row) const {
    if (col < 1 || col > MaxCols() || row < 1 || row > MaxRows()) return false;
    if (operationMode_ != OperationModeNormal && operationMode_ != OperationModeRow) return false;
    const Resolved r = store_->resolve(col, row);
    if (r.lock && protect_) return false;
    if (r.cellType == CellTypeStaticText || r.cellType == CellTypeButton) return false;
    if (r.formula) return false;
    return true;
}

int fpSpread::ActiveCol() const {
    const QModelIndex i = view_->currentIndex();
    // With no current cell, column 1 is reported if any columns exist, otherwise 0.
    return i.isValid() ? i.column() + 1 : (MaxCols() > 0 ? 1 : 0);
}

int fpSpread::ActiveRow() const {
    const QModelIndex i = view_->currentIndex();
    return i.isValid() ? i.row() + 1 : (MaxRows() > 0 ? 1 : 0);
}

// In multi and extended selection only the cursor moves, so marked rows stay. Otherwise the
// selection is replaced by the cell, or by its whole row when rows are selected. The cell is then
// scrolled into view.
void fpSpread::SetActiveCell(int col, int row) {
    if (col < 1 || col > MaxCols() || row < 1 || row > MaxRows()) return;
    const QModelIndex idx = model_->index(row - 1, col - 1);
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (view_->selectionBehavior() == QAbstractItemView::SelectRows)
        flags |= QItemSelectionModel::Rows;
    if (view_->selectionMode() == QAbstractItemView::ExtendedSelection ||
        view_->selectionMode() == QAbstractItemView::MultiSelection) {
        // Keep the user's marked rows: only move the cursor.
        view_->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
    } else {
        view_->selectionModel()->setCurrentIndex(idx, flags);
    }
    view_->scrollTo(idx);
}

bool fpSpread::IsRowSelected(int row) const {
    if (row < 1 || row > MaxRows()) return false;
    return view_->selectionModel()->rowIntersectsSelection(row - 1, QModelIndex());
}

void fpSpread::SetRowSelected(int row, bool selected) { SetRowsSelected(row, row, selected); }

// The bounds are clamped to existing rows, and the selection covers every column of them.
void fpSpread::SetRowsSelected(int row1, int row2, bool selected) {
    row1 = std::max(1, row1);
    row2 = std::min(MaxRows(), row2);
    if (row1 > row2 || MaxCols() < 1) return;
    QItemSelection sel(model_->index(row1 - 1, 0), model_->index(row2 - 1, MaxCols() - 1));
    view_->selectionModel()->select(
        sel, selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

// Selection ranges can overlap, for example one per selected piece of a row. Sorted by top, each
// row is emitted once, in ascending order: ranges 2-4, 3-6 and 5-5 give 2, 3, 4, 5, 6.
QList<int> fpSpread::SelectedRows() const {
    std::vector<std::pair<int, int>> ranges;
    for (const QItemSelectionRange& r : view_->selectionModel()->selection())
        ranges.push_back({r.top() + 1, r.bottom() + 1});
    std::sort(ranges.begin(), ranges.end());
    QList<int> out;
    int last = 0;
    for (const auto& [a, b] : ranges)
        for (int r = std::max(a, last + 1); r <= b; ++r) {
            out.append(r);
            last = r;
        }
    return out;
}

// Counts the same way: ranges 1-3 and 2-5 give 3 rows, then 4..5 adds 2, for 5.
int fpSpread::SelectedRowCount() const {
    std::vector<std::pair<int, int>> ranges;
    for (const QItemSelectionRange& r : view_->selectionModel()->selection())
        ranges.push_back({r.top() + 1, r.bottom() + 1});
    std::sort(ranges.begin(), ranges.end());
    int n = 0, last = 0;
    for (const auto& [a, b] : ranges) {
        const int from = std::max(a, last + 1);
        if (b >= from) {
            n += b - from + 1;
            last = b;
        }
    }
    return n;
}

void fpSpread::ClearSelection() { view_->selectionModel()->clearSelection(); }

// Returns the bounding box of all selected ranges, 1-based. With nothing selected, it reports the
// active cell and returns false.
bool fpSpread::GetSelection(int& col1, int& row1, int& col2, int& row2) const {
    const QItemSelection sel = view_->selectionModel()->selection();
    if (sel.isEmpty()) {
        col1 = col2 = ActiveCol();
        row1 = row2 = ActiveRow();
        return false;
    }
    int t = INT_MAX, l = INT_MAX, b = -1, r = -1;
    for (const auto& rg : sel) {
        t = std::min(t, rg.top());
        l = std::min(l, rg.left());
        b = std::max(b, rg.bottom());
        r = std::max(r, rg.right());
    }
    col1 = l + 1;
    row1 = t + 1;
    col2 = r + 1;
    row2 = b + 1;
    return true;
}

int fpSpread::TopRow() const {
    const int r = view_->rowAt(0);
    // rowAt(0) is the row at the top of the viewport. With none, 1 is reported if rows exist,
    // otherwise 0.
    return r < 0 ? (MaxRows() > 0 ? 1 : 0) : r + 1;
}

void fpSpread::SetTopRow(int row) {
    if (row < 1 || row > MaxRows()) return;
    // The row is scrolled to the top within the current left column, so the horizontal position
    // stays.
    view_->scrollTo(model_->index(row - 1, std::max(0, view_->columnAt(0))),
                    QAbstractItemView::PositionAtTop);
}

int fpSpread::LeftCol() const {
    const int c = view_->columnAt(0);
    return c < 0 ? 1 : c + 1;
}

void fpSpread::ShowCell(int col, int row) {
    if (col < 1 || col > MaxCols() || row < 1 || row > MaxRows()) return;
    view_->scrollTo(model_->index(row - 1, col - 1));
}

// An estimate from the default row height, ignoring rows with their own heights, and at least 1: a
// 400 px viewport with 12 pt rows (16 px) gives 25.
int fpSpread::VisibleRows() const {
    const int h = view_->viewport()->height();
    const int rh = std::max(1, ptToPx(store_->defaultRowHeight));
    return std::max(1, h / rh);
}

// ---- sorting -----------------------------------------------------------------------

void fpSpread::SortRows(int row1, int row2, const QList<int>& keyCols,
                        const QList<bool>& ascending) {
    // A missing start means row 1 and a missing end the last data row. Fewer than two rows, or no
    // key columns, do nothing.
    if (row1 < 1) row1 = 1;
    if (row2 < 1) row2 = DataRowCnt();
    row2 = std::min(row2, MaxRows());
    if (row2 <= row1 || keyCols.isEmpty()) return;
    // Rows with their own formulas (total rows) stay where they are.
    std::vector<int> places;
    // Rows with hasFormula stay where they are; the other rows are reordered among the places they
    // held. With row 3 a total, rows 1, 2 and 4 are sorted into places 1, 2 and 4.
    for (int r = row1; r <= row2; ++r)
        if (!store_->rows[static_cast<size_t>(r - 1)].hasFormula) places.push_back(r);
    struct Key {
        std::vector<QString> texts;
        std::vector<double> nums;
        std::vector<uint8_t> isNum;
        int row;
    };
    std::vector<Key> keys;
    keys.reserve(places.size());
    for (int r : places) {
        Key k;
        k.row = r;
        for (int c : keyCols) {
            const CellVal v = store_->get(c, r);
            double d = 0;
            const bool num = v.kind == ValKind::Number || v.kind == ValKind::CompNumber ||
                             (v.kind == ValKind::Text && GridStore::parseNumber(v.text, d));
            k.isNum.push_back(num ? 1 : 0);
            k.nums.push_back(num ? store_->numericValue(v) : 0);
            k.texts.push_back(num ? QString() : v.text);
        }
        keys.push_back(std::move(k));
    }
    // Each key column is compared in turn, using its own direction (ascending when none is given).
    // Numbers sort before texts when ascending and after them when descending. Texts use
    // locale-aware comparison. Full ties return false, so the stable sort keeps their order.
    std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        for (size_t i = 0; i < a.texts.size(); ++i) {
            const bool asc = i < static_cast<size_t>(ascending.size())
                                 ? ascending[static_cast<qsizetype>(i)]
                                 : true;
            int cmp;
            const bool ae = !a.isNum[i] && a.texts[i].isEmpty(),
                       be = !b.isNum[i] && b.texts[i].isEmpty();
            // An empty cell goes last whatever the direction; a comes first only when b is the
            // empty one.
            if (ae != be) return be;  // empty cells last either way
            if (a.isNum[i] && b.isNum[i])
                cmp = a.nums[i] < b.nums[i] ? -1 : (a.nums[i] > b.nums[i] ? 1 : 0);
            else if (a.isNum[i] != b.isNum[i])
                cmp = a.isNum[i] ? -1 : 1;
            else
                cmp = a.texts[i].localeAwareCompare(b.texts[i]);
            if (cmp != 0) return asc ? cmp < 0 : cmp > 0;
        }
        return false;
    });
    // All sorted rows are moved out first, so writing them back into places never reads a row
    // already overwritten.
    std::vector<RowData> moved;
    moved.reserve(keys.size());
    for (const Key& k : keys)
        moved.push_back(std::move(store_->rows[static_cast<size_t>(k.row - 1)]));
    // The model announces a layout change around the rearrangement, so the view remaps its
    // indexes.
    emit model_->layoutAboutToBeChanged();
    for (size_t i = 0; i < places.size(); ++i)
        store_->rows[static_cast<size_t>(places[i] - 1)] = std::move(moved[i]);
    // Heights travel with their rows. A place is resized when its new row has its own height or
    // its section is not at the default size. With a 12 pt default, a 20 pt row moved to row 5
    // makes section 4 27 px; a default row landing on a 27 px section sets it back to 16 px.
    for (size_t i = 0; i < places.size(); ++i) {
        const float h = store_->rows[static_cast<size_t>(places[i] - 1)].height;
        if (h > 0 || vheader_->sectionSize(places[i] - 1) != ptToPx(store_->defaultRowHeight))
            vheader_->resizeSection(places[i] - 1, ptToPx(h > 0 ? h : store_->defaultRowHeight));
    }
    emit model_->layoutChanged();
    // Formula references are told that rows moved, then the grid recalculates now or is marked
    // stale.
    store_->formulas->structureChanged();
    afterStructureChange();
}

// ---- painting control --------------------------------------------------------------

void fpSpread::SetReDraw(bool on) {
    if (on == reDraw_) return;
    reDraw_ = on;
    // Only the view's updates are switched; with drawing off, the write paths above record a
    // repaint owed instead of asking for one.
    view_->setUpdatesEnabled(on);
    if (on) {
        // Values were written silently: recompute once, without a Change per formula cell.
        store_->formulas->recalcAll(nullptr);
        // Everything was just recalculated, so the stale marks and the owed repaint are settled.
        pendingRepaint_ = false;
        staleAll_ = false;
        staleCells_.clear();
        // Rows that came while drawing was off left the view a layout to do on its next
        // timer, and that layout repaints everything: done now, the one repaint below
        // draws the grid as it ends up.
        hheader_->layoutNow();
        vheader_->layoutNow();
        view_->layoutNow();
        view_->viewport()->update();
        hheader_->viewport()->update();
        vheader_->viewport()->update();
    }
}

void fpSpread::Refresh() {
    view_->viewport()->update();
    hheader_->viewport()->update();
    vheader_->viewport()->update();
}

// ---- looks for painting ------------------------------------------------------------

QString fpSpread::rowHeaderText(int row) const {
    // Column 0's own text or number labels the row; otherwise the row number is shown.
    const CellVal v = store_->get(0, row);
    if (v.kind == ValKind::Text) return v.text;
    if (v.kind == ValKind::Number) return GridStore::generalNumber(v.num);
    return QString::number(row);
}

namespace {
// Cells share their few fonts: one object per setting keeps the font engine found once
// instead of once per cell painted.
QFont SharedFont(const QString& family, double size, bool bold, bool italic = false,
                 bool underline = false, bool strike = false) {
    // Up to 32 fonts are kept per thread, with the oldest dropped first. The lookup is a linear
    // search over size, style flags and family.
    struct Entry {
        QString family;
        double size;
        int flags;
        QFont font;
    };
    thread_local std::vector<Entry> cache;
    const int flags = (bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0) | (strike ? 8 : 0);
    for (const Entry& e : cache)
        if (e.size == size && e.flags == flags && e.family == family) return e.font;
    QFont f(family);
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    if (cache.size() >= 32) cache.erase(cache.begin());
    cache.push_back({family, size, flags, f});
    return f;
}
}  // namespace

// Builds what painting one data cell needs from the store's look settings and displayed text.
// Without colour, cells are black on white. An unset horizontal alignment means right for number
// cells and left for others.
CellLook fpSpread::cellLook(int col, int row, bool color) const {
    const Resolved r = store_->look(col, row);
    const CellVal v = store_->get(col, row);
    CellLook l;
    l.type = r.cellType;
    l.text = store_->displayText(col, row, r, v);
    l.font =
        SharedFont(store_->str(r.fontName), r.fontSize, r.bold, r.italic, r.underline, r.strike);
    l.hAlign = r.hAlign >= 0 ? r.hAlign : (r.cellType == CellTypeNumber ? HAlignRight : HAlignLeft);
    l.vAlign = r.vAlign;
    if (color) {
        l.back = colorOf(BackOf(*store_, r, row));
        long fore =
            store_->headerRowIndex(row) >= 0 ? ForeColor(col, row) : ForeOf(*store_, r, row);
        // Negative numbers turn red only when the displayed text starts with a minus sign.
        if (r.negRed && r.cellType == CellTypeNumber && store_->numericValue(v) < 0 &&
            !l.text.isEmpty() && l.text.startsWith(u'-'))
            fore = RGBNum(255, 0, 0);
        l.fore = colorOf(fore);
    } else {
        l.back = Qt::white;
        l.fore = Qt::black;
    }
    // A check box is checked by a non-zero number, or by text that is non-empty, not "0" and not
    // "False" in any case: "false" is unchecked and "no" is checked. Its text is cleared, so only
    // the box is drawn.
    if (r.cellType == CellTypeCheckBox) {
        const QString t = v.kind == ValKind::Text ? v.text : (v.kind == ValKind::Number ? "1" : "");
        l.checked = (v.kind == ValKind::Number && v.num != 0) ||
                    (v.kind == ValKind::Text && t != u"0" && !t.isEmpty() &&
                     t.compare(u"False", Qt::CaseInsensitive) != 0);
        l.text.clear();
    }
    // A button shows its own text, or else the cell's text. The button colour defaults to light
    // grey, its text colour to black, and a picture is added when the button has one.
    if (r.cellType == CellTypeButton) {
        l.buttonText = store_->str(r.buttonText);
        if (l.buttonText.isEmpty()) l.buttonText = l.text;
        l.text.clear();
        l.buttonColor = r.buttonColor != -1 ? colorOf(r.buttonColor) : QColor(0xE0, 0xE0, 0xE0);
        l.buttonTextColor =
            r.buttonTextColor != -1 ? colorOf(r.buttonTextColor) : QColor(Qt::black);
        if (r.buttonPicture >= 0) l.picture = store_->picture(r.buttonPicture);
        l.buttonTextPos = r.buttonTextPos;
    }
    return l;
}

// Header cells are centred both ways and bold as FontBold reports for the header address. The
// background is the shadow colour, or light grey when it is unset, but only when colour and
// shadows are both on; otherwise it is white.
CellLook fpSpread::headerLook(int col, int k, bool color, bool shadows) const {
    CellLook l;
    l.text = store_->headerText(col, k);
    l.font = SharedFont(store_->str(1), store_->headerFontSize, FontBold(col, kSpreadHeader + k));
    l.hAlign = HAlignCenter;
    l.vAlign = VAlignCenter;
    l.back = (color && shadows) ? (store_->shadowColor != -1 ? colorOf(store_->shadowColor)
                                                             : QColor(0xF0, 0xF0, 0xF0))
                                : QColor(Qt::white);
    // The row and column are clamped into the header table. The cell's own colour comes first,
    // then the shadow text colour, then black.
    const long own = store_->headers[static_cast<size_t>(std::clamp(k, 0, ColHeaderRows() - 1))]
                         .fore[static_cast<size_t>(std::clamp(col, 0, MaxCols()))];
    if (!color)
        l.fore = QColor(Qt::black);
    else if (own != -1)
        l.fore = colorOf(own);
    else
        l.fore = store_->shadowText != -1 ? colorOf(store_->shadowText) : QColor(Qt::black);
    return l;
}

CellLook fpSpread::rowHeaderLook(int row, bool color, bool shadows) const {
    // Starts from header row 0's look at column 0 for colours and alignment, then takes the text,
    // size and bold of the row's column-0 settings.
    CellLook l = headerLook(0, 0, color, shadows);
    const Resolved r = store_->resolve(0, row);
    l.text = rowHeaderText(row);
    l.font = SharedFont(store_->str(1), r.fontSize, r.bold);
    return l;
}

}  // namespace platform
