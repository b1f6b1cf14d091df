#pragma once
// fpSpread: the spreadsheet grid behind every list, entry grid, register and report.
//
// Addressing (the same numbers every window uses):
//   - data columns and rows count from 1 (1..MaxCols, 1..MaxRows);
//   - column 0 is the row-header column, row 0 the (first) column-header row;
//   - with several column-header rows, header row k (k = 0 the top one) is row -1000 + k,
//     so row 0 and row -1000 are the same header row;
//   - -1 as a column means every column, as a row every row; (-1, -1) is the whole sheet;
//   - the corner cell is (0, 0), or (0, -1000 + k) in header row k.
//
// Settings cascade sheet -> column -> row -> cell. A setting made on a broader target reaches
// every existing cell of that target (it overrides what narrower targets set earlier) and is
// also the default of rows added later. Row- and cell-level settings, formulas and values
// travel with their rows on InsertRows/DeleteRows/sorting.
//
// Units: column widths in character units (kPixelsPerColUnit pixels each, fixed, so layouts
// are the same on every screen); row heights and font sizes in points (96 dpi, 4/3 pixel per
// point); colours as colour numbers (red + 256 * green + 65536 * blue, see Units.h); print
// margins in twips.
//
// Targets: most setters take a Target, built from (col, row) with the rules above, or a block
// (Target::Block). Getters take one cell. Events are Qt signals named as the windows know them.
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;
class QTableView;

namespace platform {

namespace grid {
class GridStore;
class GridModel;
class GridView;
class GridHeader;
class GridDelegate;
struct CellLook;
struct CellVal;
}  // namespace grid

// Pixels per column-width unit; a width of 9 (the default) is 72 pixels.
constexpr double kPixelsPerColUnit = 8.0;
// The header row k of several: -1000 + k.
constexpr int kSpreadHeader = -1000;

// What a setter acts on. (c, r) with -1 for "all"; a block spans c1..c2 x r1..r2.
struct Target {
    int col1 = -1, row1 = -1, col2 = -1, row2 = -1;
    Target(int col, int row) : col1(col), row1(row), col2(col), row2(row) {}
    static Target Cell(int col, int row) { return Target(col, row); }
    static Target Col(int col) { return Target(col, -1); }
    static Target Row(int row) { return Target(-1, row); }
    static Target Sheet() { return Target(-1, -1); }
    static Target Block(int c1, int r1, int c2, int r2) {
        Target t(c1, r1);
        t.col2 = c2;
        t.row2 = r2;
        return t;
    }
};

class fpSpread : public QWidget {
    Q_OBJECT
  public:
    enum CellTypeKind {
        CellTypeEdit = 1,  // text box
        CellTypeStaticText = 5,
        CellTypeButton = 7,
        CellTypeCheckBox = 10,
        CellTypeNumber = 13,
    };
    enum HAlignKind { HAlignLeft = 0, HAlignRight = 1, HAlignCenter = 2, HAlignDefault = -1 };
    enum VAlignKind { VAlignTop = 0, VAlignBottom = 1, VAlignCenter = 2 };
    enum OperationModeKind {
        OperationModeNormal = 0,
        OperationModeRead = 1,      // read only, the cursor moves over cells
        OperationModeRow = 2,       // the whole row is highlighted, cells stay editable
        OperationModeSingle = 3,    // one whole row selected at a time, no editing
        OperationModeMulti = 4,     // several rows, each click toggles
        OperationModeExtended = 5,  // several rows with Shift and Ctrl
    };
    enum ColMergeKind { MergeNone = 0, MergeAlways = 1, MergeRestricted = 2 };

    explicit fpSpread(QWidget* parent = nullptr);
    ~fpSpread() override;

    // ---- size --------------------------------------------------------------------------
    int MaxRows() const;
    void SetMaxRows(int rows);  // 0 empties; growing adds rows that take the broader settings
    int MaxCols() const;
    void SetMaxCols(int cols);
    int DataRowCnt() const;  // number of the last row holding a value or a row/cell formula
    int DataColCnt() const;
    // Rows below `row` move down by n; MaxRows stays, rows pushed past the end are lost.
    void InsertRows(int row, int n);
    // Rows below move up by n; MaxRows stays, empty rows appear at the bottom.
    void DeleteRows(int row, int n);
    void InsertCols(int col, int n);
    void DeleteCols(int col, int n);
    void ClearRange(const Target& t,
                    bool dataOnly = true);  // values (and formulas unless dataOnly)

    // ---- values ------------------------------------------------------------------------
    void SetText(int col, int row, const QString& text);
    // False for an empty cell. Number cells read without separators, rounded as shown;
    // formula cells read their computed value; header and corner cells are readable too.
    bool GetText(int col, int row, QString& text) const;
    QString Text(int col, int row) const;
    // What Text gives back for `text` written into a number cell with `decPlaces`
    // decimal places: "" when it is no number.
    static QString NumberCellText(const QString& text, int decPlaces);
    // The numeric value (0 for empty or non-numeric text).
    double Value(int col, int row) const;
    void SetValue(int col, int row, double value);
    QString DisplayText(int col, int row) const;  // as painted (separators, merge not applied)

    // ---- bulk loading ------------------------------------------------------------------
    // Texts to load, row by row: ReadRow(i, cells) gives the i-th source row, one code page
    // 949 text per column of the load (empty for "" and NULL), valid until the next call.
    class BlockSource {
      public:
        virtual ~BlockSource() = default;
        virtual void ReadRow(int index, std::string_view* cells) const = 0;
    };
    // Loads `count` source rows into rows row1.. (MaxRows grows to fit, never shrinks), the
    // source's i-th text going to column cols[i] (a column named twice takes the later
    // text). Each cell ends as SetText would leave it (number cells parse the text once;
    // a text that is no number leaves them empty), without the cost per cell: no Change
    // per cell, formula results catch up as after writes with painting off.
    void LoadBlock(int row1, int count, const std::vector<int>& cols, const BlockSource& source);

    // ---- formulas (R1C1) ---------------------------------------------------------------
    void SetFormula(const Target& t, const QString& formula);  // "" removes
    QString Formula(int col, int row) const;
    void SetRefStyle(int style) { refStyle_ = style; }  // 2 = R1C1, the only one used
    void Recalc();

    // ---- cell settings (cascade) -------------------------------------------------------
    void SetCellType(const Target& t, int type);
    int CellType(int col, int row) const;
    void SetTypeNumberDecPlaces(const Target& t, int places);
    int TypeNumberDecPlaces(int col, int row) const;
    void SetTypeNumberShowSep(const Target& t, bool on);
    bool TypeNumberShowSep(int col, int row) const;
    void SetTypeNumberMin(const Target& t, double v);
    void SetTypeNumberMax(const Target& t, double v);
    void SetTypeNegRed(const Target& t, bool on);
    bool TypeNegRed(int col, int row) const;
    void SetTypeHAlign(const Target& t, int align);
    void SetTypeVAlign(const Target& t, int align);
    int TypeVAlign(int col, int row) const;
    void SetTypeButtonText(const Target& t, const QString& text);
    QString TypeButtonText(int col, int row) const;
    void SetTypeButtonColor(const Target& t, long color);
    void SetTypeButtonTextColor(const Target& t, long color);
    void SetTypeButtonPicture(const Target& t, const QPixmap& picture);
    // Where a button's text stands beside its picture.
    enum ButtonTextPosKind { ButtonTextRight = 0, ButtonTextLeft = 1 };
    void SetTypeButtonTextPosition(const Target& t, int position);
    void SetLock(const Target& t, bool on);
    bool Lock(int col, int row) const;
    void SetProtect(bool on) { protect_ = on; }  // locks are enforced while on (default)
    bool Protect() const { return protect_; }
    void SetBackColor(const Target& t, long color);
    long BackColor(int col, int row) const;  // the effective colour, odd/even included
    // Also on header cells: row 0 every header row, -1000 + k header row k (a header cell
    // without its own colour takes the shadow text colour).
    void SetForeColor(const Target& t, long color);
    long ForeColor(int col, int row) const;
    void SetFontBold(const Target& t, bool on);
    bool FontBold(int col, int row) const;
    void SetFontItalic(const Target& t, bool on);
    void SetFontUnderline(const Target& t, bool on);
    void SetFontStrikethru(const Target& t, bool on);
    void SetFontSize(const Target& t, double points);  // row 0 / header rows: the header font
    double FontSize(int col, int row) const;
    void SetFontName(const Target& t, const QString& name);
    QFont CellFont(int col, int row) const;  // the cell's font at screen size

    // ---- rows and columns --------------------------------------------------------------
    void SetRowHeight(int row, double points);  // -1 all rows (and later ones), 0 header rows
    double RowHeight(int row) const;
    void SetColWidth(int col, double units);  // -1 all columns, 0 the row-header column
    double ColWidth(int col) const;
    void SetColHidden(int col, bool hidden);
    bool ColHidden(int col) const;
    void SetColMerge(int col, int mode);
    int ColMerge(int col) const;
    void SetColID(int col, const QString& id);
    QString ColID(int col) const;

    // ---- headers -----------------------------------------------------------------------
    void SetColHeaderRows(int rows);
    int ColHeaderRows() const;
    void SetColHeadersShow(bool on);
    bool ColHeadersShow() const;
    void SetRowHeadersShow(bool on);
    bool RowHeadersShow() const;
    // Spans in the header area (rows 0 / -1000 + k, column 0 for the corner) or the data area.
    void AddCellSpan(int col, int row, int ncols, int nrows);
    void RemoveCellSpan(int col, int row);
    // The span covering a cell: its first cell and size; false when the cell spans nothing.
    bool GetCellSpan(int col, int row, int& col0, int& row0, int& ncols, int& nrows) const;
    void SetShadowColor(long color);
    long ShadowColor() const;
    void SetShadowText(long color);

    // ---- look --------------------------------------------------------------------------
    void SetOddEvenRowColor(long backOdd, long foreOdd, long backEven, long foreEven);
    void SetGridShowHoriz(bool on);
    void SetGridShowVert(bool on);
    void SetGridColor(long color);
    void SetSelBackColor(long color);
    long SelBackColor() const;
    void SetTextTip(int mode) { textTip_ = mode; }
    int TextTip() const { return textTip_; }
    // Font and colours of the grid's own tool tips; ShowTextTip shows one in them ("" hides).
    void SetTextTipAppearance(const QFont& font, long backColor, long foreColor);
    void ShowTextTip(const QPoint& globalPos, const QString& text);
    // Stored for completeness; they change nothing visible in this grid.
    void SetAppearanceStyle(int v) { appearanceStyle_ = v; }
    void SetBackColorStyle(int v) { backColorStyle_ = v; }
    void SetDAutoCellTypes(bool v) { dAutoCellTypes_ = v; }
    void SetNoBeep(bool v) { noBeep_ = v; }
    void SetCursorType(int v) { cursorType_ = v; }
    void SetCursorStyle(int v);
    void SetActionKey(int action, bool shift, bool ctrl, int key);

    // ---- editing, selection, cursor ----------------------------------------------------
    void SetOperationMode(int mode);
    int OperationMode() const { return operationMode_; }
    void SetSelectBlockOptions(int options);
    int SelectBlockOptions() const { return selectBlockOptions_; }
    void SetEditModePermanent(bool on);
    bool EditModePermanent() const { return editModePermanent_; }
    void SetEditModeReplace(bool on) { editModeReplace_ = on; }
    bool EditModeReplace() const { return editModeReplace_; }
    void SetUserColAction(int action) { userColAction_ = action; }
    int UserColAction() const { return userColAction_; }
    int ActiveCol() const;
    int ActiveRow() const;
    void SetActiveCell(int col, int row);
    bool IsRowSelected(int row) const;
    void SetRowSelected(int row, bool selected);
    void SetRowsSelected(int row1, int row2, bool selected);
    int SelectedRowCount() const;
    QList<int> SelectedRows() const;
    void ClearSelection();
    // The selected block: false when none (then the active cell is reported).
    bool GetSelection(int& col1, int& row1, int& col2, int& row2) const;
    int TopRow() const;
    void SetTopRow(int row);
    int LeftCol() const;
    void ShowCell(int col, int row);
    int VisibleRows() const;  // whole rows that fit the view

    // ---- sorting -----------------------------------------------------------------------
    // Sorts rows row1..row2 (-1: all data rows) by the key columns. Rows carrying a row- or
    // cell-level formula (total rows) keep their places.
    void SortRows(int row1, int row2, const QList<int>& keyCols, const QList<bool>& ascending);

    // ---- painting control --------------------------------------------------------------
    void SetReDraw(bool on);
    bool ReDraw() const { return reDraw_; }
    void Refresh();

    // ---- export ------------------------------------------------------------------------
    // Writes the data rows (up to DataRowCnt) and visible columns as a real .xlsx workbook;
    // amounts stay numbers with the grid's number format, text stays text. A log is written
    // to logPath (when not empty). True on success.
    bool ExportToXlsx(const QString& path, const QString& logPath,
                      const QString& sheetName = QStringLiteral("Sheet1"));
    bool ExportToExcel(const QString& path, const QString& sheetName, const QString& logPath) {
        return ExportToXlsx(path, logPath, sheetName);
    }
    bool ExportExcelBook(const QString& path, const QString& logPath) {
        return ExportToXlsx(path, logPath);
    }

    // ---- printing support --------------------------------------------------------------
    // Print attributes the grid print component sets and reads. Page planning, the preview
    // (fpSpreadPreview) and printing all read them; see platform/print/SheetLayout.h.
    struct PrintAttributes {
        // Margins from the paper edge, twips (inches x 1440).
        int marginTop = 720, marginBottom = 720, marginLeft = 720, marginRight = 720;
        int orientation = 1;     // 1 portrait, 2 landscape
        QString header, footer;  // header and footer code strings
        bool colHeaders = true, rowHeaders = true, gridLines = true, border = true;
        bool color = true, shadows = true;
        bool useDataMax = false;         // print only up to the last cells holding data
        int rangeType = 0;               // 0 sheet, 1 cell range, 2 current page, 3 page range
        int pageStart = 1, pageEnd = 1;  // range type 3
        int col1 = 1, row1 = 1, col2 = -1, row2 = -1;  // range type 1 (-1: to the end)
        int currentPage = 1;    // range type 2: the page the preview shows first
        int scalingMethod = 0;  // 0 none, 1 fit to page
        double paperWidth = 11906, paperHeight = 16838;  // portrait paper, twips (A4)
        QList<int> pageBreakRows;                        // rows that must start a page
    };
    PrintAttributes& Print() { return print_; }
    const PrintAttributes& Print() const { return print_; }

    // Pages the current print attributes give (at least 1). These four are the print
    // component's (platform/print/SpreadPrint.cpp): the grid includes nothing of it.
    int PrintPageCount() const;
    // Each read gives the next row that starts a printed page after the first page, in
    // ascending order, each once; -1 when there is none left. Writing -1 starts again.
    int PrintNextPageBreakRow();
    void SetPrintNextPageBreakRow(int row);
    // Prints the sheet with its print attributes on the process's current printer. False
    // (after a message saying why) when there is no printer or the job cannot start.
    bool PrintSheet();

    struct PaintOptions {
        bool colHeaders = true, rowHeaders = true, gridLines = true, border = true;
        bool color = true, shadows = true;
    };
    // Sizes in twips as printed (hidden columns and rows are 0).
    double ColWidthTwips(int col) const;
    double RowHeightTwips(int row) const;  // 0: all header rows together
    double HeaderHeightTwips() const;
    double RowHeaderWidthTwips() const;
    // Paints cells col1..col2 x row1..row2 with the top-left corner at `origin` (device
    // units), `devPerTwip` device units per twip. Header rows and the row-header column are
    // painted as the options say, spans, merges, colours and fonts as on screen.
    // Returns the size painted in device units.
    QSizeF PaintCells(QPainter& painter, QPointF origin, double devPerTwip, int col1, int row1,
                      int col2, int row2, const PaintOptions& options) const;
    // Page planning in twips: the first rows of the pages that row1..row2 need when a page
    // holds `heightTwips` (header rows repeated when colHeaders), honouring pageBreakRows;
    // the column ranges that fit `widthTwips` (row headers repeated when rowHeaders).
    QList<int> PageRowStarts(int row1, int row2, double heightTwips, bool colHeaders) const;
    QList<QPair<int, int>> PageColRanges(int col1, int col2, double widthTwips,
                                         bool rowHeaders) const;

    // ---- internals for the view and tests ----------------------------------------------
    QTableView* view() const;
    grid::GridStore& store() const { return *store_; }
    // A user edit of a cell (from the editor or a check-box click): validates, stores, fires
    // Change. False when refused (locked, out of bounds).
    bool UserSetText(int col, int row, const QString& text);
    grid::CellLook cellLook(int col, int row, bool color = true) const;
    grid::CellLook headerLook(int col, int k, bool color = true, bool shadows = true) const;
    grid::CellLook rowHeaderLook(int row, bool color = true, bool shadows = true) const;
    QString rowHeaderText(int row) const;
    bool joinsAbove(int col, int row) const;  // merged with the cell above (column merge)
    bool canEdit(int col, int row) const;
    double headerRowHeightPt(int k) const;
    int headerRowHeightPx(int k) const;
    int headerHeightPx() const;
    int colWidthPx(int col) const;
    int mergeColCount() const;

  signals:
    void Change(int col, int row);
    void Click(int col, int row);
    void DblClick(int col, int row);
    void RightClick(int clickType, int col, int row, int mouseX, int mouseY);
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void ColWidthChange(int col1, int col2);
    // The cell's leave check: cancel refuses the move, and so does a handler
    // that fails (reported at its top).
    void LeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    void EditMode(int col, int row, int mode, bool changeMade);
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void KeyUp(int& keyCode, int shift);
    void TopLeftChange(int oldLeft, int oldTop, int newLeft, int newTop);
    void ButtonClicked(int col, int row, int buttonDown);
    void SelChange(int col1, int row1, int col2, int row2, int curCol, int curRow);

  private:
    friend class grid::GridModel;
    friend class grid::GridView;
    friend class grid::GridHeader;
    friend class grid::GridDelegate;

    void applyDefaultRowHeight();
    void applyColWidth(int col);
    void applySelectionMode();
    void headerLayoutChanged();
    void notifyCells(int col1, int row1, int col2, int row2, const grid::CellVal* before = nullptr);
    void afterStructureChange();
    void markStale(int col, int row) const;
    void catchUp(int col, int row) const;

    std::unique_ptr<grid::GridStore> store_;
    grid::GridModel* model_ = nullptr;
    grid::GridView* view_ = nullptr;
    grid::GridHeader* hheader_ = nullptr;
    grid::GridHeader* vheader_ = nullptr;
    grid::GridDelegate* delegate_ = nullptr;
    PrintAttributes print_;
    int printBreakIndex_ = 0;
    QList<int> printBreaks_;
    bool printBreaksRead_ = false;

    int refStyle_ = 2;
    bool protect_ = true;
    int textTip_ = 0;
    QFont tipFont_;
    long tipBack_ = -1, tipFore_ = -1;
    int appearanceStyle_ = 1, backColorStyle_ = 0, cursorType_ = 0, cursorStyle_ = 0;
    bool dAutoCellTypes_ = false, noBeep_ = false;
    int operationMode_ = OperationModeNormal;
    int selectBlockOptions_ = 15;
    bool editModePermanent_ = false, editModeReplace_ = false;
    int userColAction_ = 0;
    bool reDraw_ = true;
    bool pendingRepaint_ = false;
    // Writes made while painting is off, for formula cells read before it is on again.
    mutable std::vector<std::pair<int, int>> staleCells_;
    mutable bool staleAll_ = false;
    bool programmaticResize_ = false;
    // Answers of joinsAbove, kept only while the view paints.
    mutable std::unordered_map<quint64, bool> joinMemo_;
    mutable bool joinMemoOn_ = false;
    int sortCol_ = 0;
    bool sortAscending_ = true;
};

// The grid's painting off for the time of one scope and then `after` (on, unless
// the caller keeps an outer state), however the scope is left: a failure half-way
// never leaves a frozen grid.
class ReDrawOff {
  public:
    explicit ReDrawOff(fpSpread* spread, bool after = true) : spread_(spread), after_(after) {
        if (spread_) spread_->SetReDraw(false);
    }
    ~ReDrawOff() {
        if (spread_) spread_->SetReDraw(after_);
    }
    ReDrawOff(const ReDrawOff&) = delete;
    ReDrawOff& operator=(const ReDrawOff&) = delete;

  private:
    QPointer<fpSpread> spread_;
    bool after_;
};

}  // namespace platform
