#pragma once
// fpSpreadPreview: the print preview control. It is bound to a grid and shows the pages the
// grid's print attributes give, painted by the same page painter the printer uses.
//
// View types: 0 whole page, 2 percentage (ZoomPercentage; 100 % is the real paper size at the
// screen's resolution), 3 page width, 4 page height, 5 several pages (PagesAcross x
// PagesDown). Setting the zoom state to 3 switches between the set view and a magnified one
// (100 %, or the set view again). PageCurrent is the first page shown, always clamped to
// 1..page count; PagesPerScreen is how many pages one step turns (across x down in view type
// 5, else 1). PageChange fires whenever the first page shown changes.
#include <QAbstractScrollArea>
#include <QList>
#include <QPointer>
#include <memory>

#include "platform/print/SheetLayout.h"

namespace platform {

class fpSpread;

class fpSpreadPreview : public QAbstractScrollArea {
    Q_OBJECT
  public:
    enum ViewTypeKind {
        ViewWholePage = 0,
        ViewPercentage = 2,
        ViewPageWidth = 3,
        ViewPageHeight = 4,
        ViewMultiplePages = 5,
    };
    enum ZoomStateKind { ZoomNormal = 1, ZoomMagnified = 2, ZoomSwitch = 3 };

    explicit fpSpreadPreview(QWidget* parent = nullptr);
    ~fpSpreadPreview() override;

    // Binding (re-binding the same grid plans and paints the pages again).
    void SetSpread(fpSpread* spread);
    // Plans the pages again from the grid's current print attributes and repaints.
    void Rebind();

    void SetViewType(int type);
    int ViewType() const { return viewType_; }
    void SetZoomPercentage(int percent);
    int ZoomPercentage() const { return percent_; }
    void SetPagesAcross(int n);
    int PagesAcross() const { return across_; }
    void SetPagesDown(int n);
    int PagesDown() const { return down_; }
    // 3 switches between the set view and the magnified one; 1 and 2 choose one directly.
    void SetZoomState(int state);
    int ZoomState() const { return magnified_ ? ZoomMagnified : ZoomNormal; }

    int PageCount() const;
    int PageCurrent() const { return current_; }
    void SetPageCurrent(int page);  // clamped to 1..PageCount
    int PagesPerScreen() const;

    // Scale used to paint one page now (device pixels per twip).
    double PixelsPerTwip() const;

  signals:
    void PageChange(int page);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    void relayout();
    QSize pagePixels() const;
    int effectiveView() const;

    QPointer<fpSpread> spread_;
    print::SheetPlan plan_;
    int viewType_ = ViewPageHeight;
    int percent_ = 100;
    int across_ = 1, down_ = 1;
    bool magnified_ = false;
    int current_ = 1;
};

}  // namespace platform
