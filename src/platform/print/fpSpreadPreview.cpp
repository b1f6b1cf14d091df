/*
 * A scroll area that shows the pages of a bound grid through the same page painter the printer
 * uses. It keeps its own plan of the grid, so Rebind must run after the grid's print attributes
 * change. Each setter clamps its input and calls relayout, which sets the scroll ranges from the
 * page size in pixels. paintEvent lays the pages out the same way, centred or scrolled. The
 * current page is written back into the grid's print attributes, so printing the current page
 * prints the first page shown.
 */
#include "platform/print/fpSpreadPreview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/Units.h"
#include "platform/grid/fpSpread.h"

namespace platform {

namespace {
constexpr int kGap = 12;  // pixels round and between pages
}

fpSpreadPreview::fpSpreadPreview(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("fpSpreadPreview"));
    // The viewport is not auto-filled because paintEvent fills all of it itself.
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

fpSpreadPreview::~fpSpreadPreview() = default;

void fpSpreadPreview::SetSpread(fpSpread* spread) {
    spread_ = spread;
    Rebind();
}

// With no grid the plan is the default one and the page count is 0. The current page is still
// clamped to 1. PageChange fires only when the page actually moves.
void fpSpreadPreview::Rebind() {
    plan_ = spread_ ? print::PlanSheet(*spread_) : print::SheetPlan{};
    const int clamped = std::clamp(current_, 1, std::max(1, PageCount()));
    if (spread_) spread_->Print().currentPage = clamped;
    if (clamped != current_) {
        current_ = clamped;
        emit PageChange(current_);
    }
    relayout();
}

// Unknown types, such as 1, are ignored. Choosing a view also leaves the magnified state.
void fpSpreadPreview::SetViewType(int type) {
    if (type != ViewWholePage && type != ViewPercentage && type != ViewPageWidth &&
        type != ViewPageHeight && type != ViewMultiplePages)
        return;
    viewType_ = type;
    magnified_ = false;
    relayout();
}

void fpSpreadPreview::SetZoomPercentage(int percent) {
    percent_ = std::clamp(percent, 1, 1000);
    relayout();
}

void fpSpreadPreview::SetPagesAcross(int n) {
    across_ = std::clamp(n, 1, 16);
    relayout();
}

void fpSpreadPreview::SetPagesDown(int n) {
    down_ = std::clamp(n, 1, 16);
    relayout();
}

// Any other state is ignored without a relayout.
void fpSpreadPreview::SetZoomState(int state) {
    if (state == ZoomSwitch)
        magnified_ = !magnified_;
    else if (state == ZoomNormal || state == ZoomMagnified)
        magnified_ = state == ZoomMagnified;
    else
        return;
    relayout();
}

// With a grid this is at least 1 even when the plan has no pages. Page 1 is then current, but
// paintEvent paints nothing for it.
int fpSpreadPreview::PageCount() const { return spread_ ? std::max(1, plan_.pageCount()) : 0; }

// The grid's current page is written back even when the page does not change. Only a real change
// relayouts and signals.
void fpSpreadPreview::SetPageCurrent(int page) {
    const int clamped = std::clamp(page, 1, std::max(1, PageCount()));
    if (spread_) spread_->Print().currentPage = clamped;
    if (clamped == current_) return;
    current_ = clamped;
    relayout();
    emit PageChange(current_);
}

// While magnified, layout and painting use the single-page percentage view.
int fpSpreadPreview::effectiveView() const { return magnified_ ? ViewPercentage : viewType_; }

int fpSpreadPreview::PagesPerScreen() const {
    return effectiveView() == ViewMultiplePages ? across_ * down_ : 1;
}

double fpSpreadPreview::PixelsPerTwip() const {
    const double base = 1.0 / kTwipsPerPixel;  // 100 %: the real size at the screen's pixels
    const QSize vp = viewport()->size();
    const double availW = std::max(20, vp.width() - 2 * kGap);
    // The room left after one gap on each side is never less than 20 pixels.
    const double availH = std::max(20, vp.height() - 2 * kGap);
    const double pw = plan_.paperWidth, ph = plan_.paperHeight;
    if (magnified_) {
        // The magnified view: the real size, or twice the set size when that is already big.
        double set = base;
        if (viewType_ == ViewPercentage) set = base * percent_ / 100.0;
        // Magnified from a percentage of 150 doubles it to 300 %, while 50 % shows the real size.
        // Every other view type keeps set at base, so magnifying shows twice the real size.
        return set >= base ? set * 2 : base;
    }
    switch (viewType_) {
        case ViewPercentage:
            return base * percent_ / 100.0;
        case ViewPageWidth:
            return availW / pw;
        case ViewPageHeight:
            return availH / ph;
        case ViewMultiplePages: {
            // Each page gets an equal share of the room after the gaps between pages. For example,
            // 976 pixels across 2 pages give (976 - 12) / 2 = 482 pixels. The smaller of the width
            // and height fits is used.
            const double w = (availW - (across_ - 1) * kGap) / across_;
            const double h = (availH - (down_ - 1) * kGap) / down_;
            return std::max(1e-4, std::min(w / pw, h / ph));
        }
        case ViewWholePage:
        default:
            return std::min(availW / pw, availH / ph);
    }
}

QSize fpSpreadPreview::pagePixels() const {
    const double d = PixelsPerTwip();
    // Sizes are truncated, with at least 1 pixel each way.
    return QSize(std::max(1, int(plan_.paperWidth * d)), std::max(1, int(plan_.paperHeight * d)));
}

void fpSpreadPreview::relayout() {
    const QSize page = pagePixels();
    const int across = effectiveView() == ViewMultiplePages ? across_ : 1;
    const int down = effectiveView() == ViewMultiplePages ? down_ : 1;
    // The content is the pages plus a gap before, between and after them: 2 pages of 482 pixels
    // give 1000. The scroll range is only the part that exceeds the viewport.
    const int w = across * page.width() + (across + 1) * kGap;
    const int h = down * page.height() + (down + 1) * kGap;
    const QSize vp = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, w - vp.width()));
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setRange(0, std::max(0, h - vp.height()));
    verticalScrollBar()->setPageStep(vp.height());
    viewport()->update();
}

void fpSpreadPreview::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    relayout();
}

// paintEvent reads the scroll bar values itself, so a scroll only needs a repaint.
void fpSpreadPreview::scrollContentsBy(int, int) { viewport()->update(); }

void fpSpreadPreview::mouseDoubleClickEvent(QMouseEvent* e) {
    SetZoomState(ZoomSwitch);
    e->accept();
}

void fpSpreadPreview::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor(128, 128, 128));
    if (!spread_) return;
    const QSize page = pagePixels();
    const int across = effectiveView() == ViewMultiplePages ? across_ : 1;
    const int down = effectiveView() == ViewMultiplePages ? down_ : 1;
    const int totalW = across * page.width() + (across + 1) * kGap;
    const int totalH = down * page.height() + (down + 1) * kGap;
    // Centred when smaller than the view, scrolled otherwise.
    const int ox = totalW < viewport()->width() ? (viewport()->width() - totalW) / 2
                                                : -horizontalScrollBar()->value();
    const int oy = totalH < viewport()->height() ? (viewport()->height() - totalH) / 2
                                                 : -verticalScrollBar()->value();
    const int count = plan_.pageCount();
    // Pages go row by row from the current page and stop after the last one. Pages outside the
    // viewport are skipped. The clip keeps the cells inside the white page, and the shadow is
    // drawn first so the page covers it.
    for (int i = 0; i < across * down; ++i) {
        const int n = current_ + i;
        if (n > count) break;
        const int cx = i % across, cy = i / across;
        const QRect r(ox + kGap + cx * (page.width() + kGap),
                      oy + kGap + cy * (page.height() + kGap), page.width(), page.height());
        if (!r.intersects(viewport()->rect())) continue;
        p.fillRect(r.translated(3, 3), QColor(64, 64, 64));
        p.fillRect(r, Qt::white);
        p.save();
        p.setClipRect(r);
        p.setRenderHint(QPainter::Antialiasing, false);
        print::PaintSheetPage(*spread_, plan_, n, p, QRectF(r));
        p.restore();
    }
}

}  // namespace platform
