#pragma once
// Qt model/view parts of fpSpread: a thin model over GridStore, the table view with the
// spreadsheet's mouse and key behaviour, a header that draws several header rows with spans,
// and the delegate that paints and edits cells.
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QImage>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <memory>
#include <set>
#include <unordered_map>

#include "platform/grid/GridStore.h"

namespace platform {
class fpSpread;
}

namespace platform::grid {

// What painting one cell needs, screen or paper alike.
struct CellLook {
    QString text;
    QFont font;  // point size as set; painters scale it
    QColor back, fore;
    int hAlign = 0, vAlign = 0;  // resolved: 0 left/top, 1 right/bottom, 2 centre
    int type = 1;
    bool checked = false;
    QString buttonText;
    QColor buttonColor, buttonTextColor;
    QPixmap picture;
    int buttonTextPos = 0;  // 0 text right of the picture, 1 left of it
};

// A cell's text shaped once and drawn again from its glyphs, placed and clipped as
// QPainter::drawText places and clips one line of text: a repaint of the same cells then
// pays for no text shaping. Texts this cannot draw the same way (line or paragraph
// separators, several length variants, decorated fonts) report !usable().
class CellText {
  public:
    CellText(const QString& text, const QFont& font);
    bool usable() const { return usable_; }
    bool sameAs(const QString& text, const QFont& font) const {
        return font == font_ && text == text_;
    }
    bool sameText(const QString& text) const { return text == text_; }
    // Draws into r with horizontal and vertical alignment flags, left to right.
    void draw(QPainter& p, const QRectF& r, int flags) const;

  private:
    QString text_;
    QFont font_;
    QTextLayout layout_;
    qreal width_ = 0, height_ = 0, advance_ = 0;
    bool usable_ = true;
};

// What the screen keeps of its cells between paints, by cell: the text shaped once and the
// cell as last painted (background and text), copied back while its text, font, colours,
// alignment and size stay as they were. A paint then pays neither for shaping nor for
// drawing glyphs again.
class KeptCells {
  public:
    struct Cell {
        QFont font;  // the look's font; the text is shaped in its screen font
        std::unique_ptr<CellText> text;
        QImage picture;
        QColor back, fore;
        int flags = 0;
        QRect place;  // where the text is laid out, from the cell's top left
        int paints = 0;
    };
    // The cell kept under `key` with a look's text in a look's font, shaped for the screen;
    // a changed text or font starts it afresh. Up to `keep` cells are kept.
    Cell& find(quint64 key, const QString& text, const QFont& font, size_t keep);
    // Paints the cell r: its background and the look's text laid out in `place`, from its
    // kept picture when it has one that is up to date. A cell painted again unchanged, all
    // of it inside `whole` (the area being painted), is kept as the device then shows it.
    // False, having painted nothing, when the cell or the device is not one a picture
    // stands for. Pictures are dropped, all together, when they come to hold a few screens.
    bool paint(QPainter& p, quint64 key, const QRect& r, const QRect& place, const CellLook& look,
               const QColor& back, size_t keep, const QRect& whole);

  private:
    std::unordered_map<quint64, Cell> cells_;
    size_t pictureBytes_ = 0;
};

// Shared by the screen and the printer. `scale` turns points into device pixels for fonts.
// `shaped`, when given, is the look's text already shaped in the device font.
void PaintCellContent(QPainter& p, const QRectF& r, const CellLook& look, double pxPerPt,
                      const CellText* shaped = nullptr);
// The device font PaintCellContent draws a look's text in (on screen narrowed to the
// design's widths, platform::FitDesignWidth).
QFont CellDeviceFont(const QFont& source, double pxPerPt, bool screen);

class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit GridModel(fpSpread* owner) : QAbstractTableModel(nullptr), g_(owner) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // Row-count changes are announced while the store already has its new rows.
    void beginRows(bool insert, int first, int last) {
        insert ? beginInsertRows({}, first, last) : beginRemoveRows({}, first, last);
    }
    void endRows(bool insert) { insert ? endInsertRows() : endRemoveRows(); }
    void beginCols(bool insert, int first, int last) {
        insert ? beginInsertColumns({}, first, last) : beginRemoveColumns({}, first, last);
    }
    void endCols(bool insert) { insert ? endInsertColumns() : endRemoveColumns(); }
    void cellsChanged(int r1, int c1, int r2, int c2) {
        emit dataChanged(index(r1, c1), index(r2, c2));
    }
    int rowBias = 0, colBias = 0;

  private:
    fpSpread* g_;
};

class GridHeader : public QHeaderView {
    Q_OBJECT
  public:
    GridHeader(Qt::Orientation o, fpSpread* owner);
    QSize sizeHint() const override;
    int headerRowAt(int y) const;  // header row k under y, -1 outside
    void layoutNow() { executeDelayedItemsLayout(); }
    bool dragging = false;  // the left button is down on the header
    std::set<int> resized;  // columns resized by the drag in progress

  protected:
    void paintEvent(QPaintEvent* e) override;
    void paintSection(QPainter* p, const QRect& rect, int logical) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    fpSpread* g_;
    mutable KeptCells kept_;  // header cells, as for the grid's cells
    QRect paintArea_;         // what the paint in progress covers whole, if one rectangle
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit GridDelegate(fpSpread* owner) : QStyledItemDelegate(nullptr), g_(owner) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opt,
                          const QModelIndex& idx) const override;
    void setEditorData(QWidget* editor, const QModelIndex& idx) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& idx) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opt,
                              const QModelIndex& idx) const override;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    // The shaped text of the cell (col, row) for a look, from the cache when the cell's text
    // and font are those it was shaped for; null when it must be drawn plainly.
    const CellText* shapedText(int col, int row, const CellLook& look) const;
    size_t keep() const;  // cells kept: those of a few screens
    fpSpread* g_;
    mutable KeptCells kept_;
};

class GridView : public QTableView {
    Q_OBJECT
  public:
    explicit GridView(fpSpread* owner);
    using QTableView::edit;
    void relayout() { updateGeometries(); }
    // Lays out now what the view would lay out on its next timer: scroll ranges and
    // sections after rows came and went.
    void layoutNow() { executeDelayedItemsLayout(); }
    bool editing() const { return state() == EditingState; }
    // The cell the last editor belonged to and whether the user changed it.
    int editCol = 0, editRow = 0;
    bool editChanged = false;
    bool editOpen = false;
    bool keyFromEditor = false;  // a key the editor passed on, already reported
    // Permanent edit mode: opens the current cell's editor once events have settled.
    void ensureEditorLater();
    // Rows removed under an open editor take it away without closeEditor: the edit ends.
    void rowsGoing(int first, int last);
    QList<std::pair<int, int>> pendingFormulaChanges;

    // While the view paints on a plain device: grid lines drawn once for the painted area
    // after the cells instead of by every cell.
    bool linesAfterCells = false;
    QRect focusRect;  // the focused cell's frame, drawn over the lines
    QRect paintArea;  // what the paint in progress covers whole, if one rectangle

  protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers mods) override;
    void currentChanged(const QModelIndex& cur, const QModelIndex& prev) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyboardSearch(const QString&) override {}  // typing never jumps to a row

  private:
    void paintGridLines(const QRegion& region);
    bool leaveCellAllowed(const QModelIndex& to);
    fpSpread* g_;
    int pressCol_ = -1, pressRow_ = -1;
    int lastLeft_ = 1, lastTop_ = 1;
    bool ensurePending_ = false;
};

}  // namespace platform::grid
