#pragma once
// Qt model/view parts of fpSpread: a thin model over GridStore, the table view with the
// spreadsheet's mouse and key behaviour, a header that draws several header rows with spans,
// and the delegate that paints and edits cells.
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <set>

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

// Shared by the screen and the printer. `scale` turns points into device pixels for fonts.
void PaintCellContent(QPainter& p, const QRectF& r, const CellLook& look, double pxPerPt);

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
    bool dragging = false;         // the left button is down on the header
    std::set<int> resized;         // columns resized by the drag in progress

  protected:
    void paintEvent(QPaintEvent* e) override;
    void paintSection(QPainter* p, const QRect& rect, int logical) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    fpSpread* g_;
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
    fpSpread* g_;
};

class GridView : public QTableView {
    Q_OBJECT
  public:
    explicit GridView(fpSpread* owner);
    using QTableView::edit;
    void relayout() { updateGeometries(); }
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
    bool leaveCellAllowed(const QModelIndex& to);
    fpSpread* g_;
    int pressCol_ = -1, pressRow_ = -1;
    int lastLeft_ = 1, lastTop_ = 1;
    bool ensurePending_ = false;
};

}  // namespace platform::grid
