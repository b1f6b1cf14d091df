/*
 * Shows the print preview of gPrinting().gPrintSpread: a one-row grid serves as a toolbar of
 * picture buttons above an fpSpreadPreview that draws the pages. Window_Load registers the preview
 * as gPrintPreviewControl, builds the toolbar and calls Activate, which rebinds the preview and,
 * when the printed grid's first column merges, inserts a hidden column of page numbers.
 * Window_Unload removes that column and restores the merge saved in savedMerge_. DisableButton
 * greys a button by locking its cell, and the LeaveCell handler, Tab handling and ToolbarClick all
 * skip a locked button, so focus and clicks stay on live buttons. Keys that page through the
 * preview are forwarded from the toolbar, since the preview takes no focus.
 */
#include "printing/fuSPPrint_Preview.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTableView>

#include "core/muString.h"
#include "platform/Units.h"
#include "platform/VbControl.h"
#include "platform/grid/fpSpread.h"
#include "platform/print/fpSpreadPreview.h"
#include "printing/PrintWindows.h"
#include "printing/muSpreadPrint.h"
#include "shell/Controls.h"

using core::U;

namespace printing {

using platform::fpSpread;
using platform::RGBNum;
using platform::Target;

namespace {

// Column ID that marks the hidden page-number column inserted by NumberPages and removed by
// Window_Unload.
const QString kMergeCol = QStringLiteral("MERGE_COL");
const QColor kToolbarGrey(192, 192, 192);
constexpr int kToolbarHeight = 495;  // twips

// The pictures are drawn here rather than shipped: 16 x 16 (the magnifier 15 x 17) on the
// toolbar's grey.
QPixmap Picture(int number) {
    // Numbers 3 and 4 give the left arrow in black and grey, 7 and 8 the right arrow; 2, 5 and any
    // number outside the switch give a plain grey square.
    const QSize size = number == 1 ? QSize(15, 17) : QSize(16, 16);
    QPixmap pm(size);
    pm.fill(kToolbarGrey);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor black(Qt::black), grey(128, 128, 128);
    // A triangle plus a 5 x 4 shaft; the right arrow mirrors the left across x = 8 (tip 3 becomes
    // 13, shaft 9..14 becomes 2..7).
    auto arrow = [&](bool left, const QColor& c) {
        QPolygonF tri;
        if (left)
            tri << QPointF(3, 8) << QPointF(9, 2) << QPointF(9, 14);
        else
            tri << QPointF(13, 8) << QPointF(7, 2) << QPointF(7, 14);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(tri);
        p.fillRect(left ? QRectF(9, 6, 5, 4) : QRectF(2, 6, 5, 4), c);
    };
    switch (number) {
        case 1:  // magnifying glass
            p.setPen(QPen(black, 1.5));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
            p.setPen(QPen(black, 3));
            p.drawLine(QPointF(9.5, 10.5), QPointF(13.5, 15.5));
            break;
        case 3:
            arrow(true, black);
            break;
        case 4:
            arrow(true, grey);
            break;
        case 7:
            arrow(false, black);
            break;
        case 8:
            arrow(false, grey);
            break;
        case 6:  // printer
            p.setPen(QPen(black, 1));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4.5, 1.5, 7, 5));
            p.setBrush(QColor(160, 160, 160));
            p.drawRect(QRectF(1.5, 6.5, 13, 6));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4.5, 10.5, 7, 4));
            break;
        case 9:  // page-setup sheet
            p.setPen(QPen(black, 1));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(3.5, 1.5, 9, 13));
            for (int y = 4; y <= 12; y += 2) p.drawLine(QPointF(5, y + 0.5), QPointF(11, y + 0.5));
            break;
        case 10: {  // curved arrow turning back
            p.setPen(QPen(black, 2));
            p.setBrush(Qt::NoBrush);
            QPainterPath path;
            path.moveTo(13, 13);
            path.cubicTo(13, 4, 8, 4, 5, 6);
            p.drawPath(path);
            p.setPen(Qt::NoPen);
            p.setBrush(black);
            p.drawPolygon(QPolygonF() << QPointF(2, 7) << QPointF(8, 2) << QPointF(8, 10));
            break;
        }
        default:
            break;
    }
    return pm;
}

shell::FormFrame PreviewFrame() {
    // A sizable window of its own that opens maximized; it has no layout file, no minimum size
    // and keeps the grid print windows' own look.
    shell::FormFrame fs;
    fs.caption = U("스프레드 인쇄 미리보기");
    fs.width = 12000;
    fs.height = 9000;
    fs.kind = platform::Form::Kind::TopLevel;
    fs.place = shell::Place::AsIs;
    fs.layout = shell::Layout::None;
    fs.keyPreview = false;
    fs.formStyle = false;
    fs.minWidth = 0;
    fs.minHeight = 0;
    return fs;
}

}  // namespace

ImageList::ImageList(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("ImageList1"));
    // Slot n - 1 holds picture n, so ListImage(1) is the magnifier, and a number outside 1..10
    // yields an empty pixmap.
    for (int n = 1; n <= 10; ++n) images_.append(Picture(n));
}

QPixmap ImageList::ListImage(int number) const {
    return number >= 1 && number <= images_.size() ? images_[number - 1] : QPixmap();
}

fuSPPrint_Preview::fuSPPrint_Preview()
    : BusinessForm(QStringLiteral("fuSPPrint_Preview"), PreviewFrame()) {
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    shell::Controls ui(this);
    fpSpread1 =
        ui.Add<fpSpread>(QStringLiteral("fpSpread1"), QString(), {0, 0, 12000, kToolbarHeight});
    fpSpreadPreview1 = ui.Add<platform::fpSpreadPreview>(
        QStringLiteral("fpSpreadPreview1"), QString(), {0, kToolbarHeight, 12000, 8505});
    ImageList1 = new ImageList(this);
    // A toolbar button is pressed by the mouse, by Space and, on this toolbar, by Enter.
    connect(fpSpread1, &fpSpread::ButtonClicked, this,
            [this](int col, int row, int) { ToolbarClick(col, row); });
    // Enter with any modifier, or on a non-button cell, is left to the grid; otherwise keyCode is
    // zeroed so the grid does not act on it as well, and ToolbarClick ignores a locked button.
    connect(fpSpread1, &fpSpread::KeyDown, this, [this](int& keyCode, int shift) {
        const int col = fpSpread1->ActiveCol(), row = fpSpread1->ActiveRow();
        if (keyCode != platform::vbKeyReturn || shift != 0 ||
            fpSpread1->CellType(col, row) != fpSpread::CellTypeButton)
            return;
        keyCode = 0;
        ToolbarClick(col, row);
    });
    connect(fpSpreadPreview1, &platform::fpSpreadPreview::PageChange, this,
            [this](int) { UpdatePageCount(); });
    // The focus is always on a button that can be pressed, where it shows: the mouse or a key
    // never makes a spacer, the page label or a greyed button the toolbar's cell, and the
    // pages never take the focus from the toolbar (the toolbar hands them the keys that move
    // them).
    connect(fpSpread1, &fpSpread::LeaveCell, this,
            [this](int, int, int newCol, int newRow, bool& cancel) {
                // Moving onto a spacer, the page label, a greyed button or another row is
                // cancelled, so the active cell stays where it was.
                if (newRow != 1 || !ButtonEnabled(newCol)) cancel = true;
            });
    fpSpreadPreview1->setFocusPolicy(Qt::NoFocus);
    // The view is filtered for keys and its viewport for tooltips, both in eventFilter.
    fpSpread1->view()->installEventFilter(this);
    fpSpread1->view()->viewport()->installEventFilter(this);
}

fuSPPrint_Preview::~fuSPPrint_Preview() {
    // Cleared only if the global still names this preview, so a pointer set by another window is
    // left alone.
    if (gPrinting().gPrintPreviewControl == fpSpreadPreview1)
        gPrinting().gPrintPreviewControl = nullptr;
}

void fuSPPrint_Preview::Window_Load() {
    gPrinting().gPrintPreviewControl = fpSpreadPreview1;
    fpSpreadPreview1->SetSpread(gPrinting().gPrintSpread);
    SetupToolbar();
    // A preview opens on page 1, so Previous starts greyed with picture 4; Next is greyed with
    // picture 8 only for a one-page print.
    DisableButton(colPrevious, 4);
    SetPreviewZoom(gPrinting().gPrintZoomType);
    if (gPrinting().gPrintSpread && gPrinting().gPrintSpread->PrintPageCount() == 1)
        DisableButton(colNext, 8);
    // NextButton(0, 1) scans from column 1 and gives the first live button, or 0 when there is
    // none, which FocusButton ignores.
    FocusButton(NextButton(0, 1));
    SetWindowState(platform::vbMaximized);
    Activate();
}

void fuSPPrint_Preview::SetupToolbar() {
    fpSpread* s = fpSpread1;
    // Repainting stays off while quiet is in scope, that is, until the function returns.
    const platform::ReDrawOff quiet(s);
    s->SetMaxRows(1);
    s->SetMaxCols(17);
    s->SetColHeadersShow(false);
    s->SetRowHeadersShow(false);
    s->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s->view()->setFrameShape(QFrame::NoFrame);
    s->SetGridShowHoriz(false);
    s->SetGridShowVert(false);
    s->SetRowHeight(1, 20);
    // Odd columns 1, 3 ... 17 become narrow spacers; colPageLabel is then widened to 15.
    for (int c = 1; c <= 17; c += 2) s->SetColWidth(c, 0.3);
    s->SetColWidth(colPageLabel, 15);
    const Target row = Target::Row(1);
    s->SetBackColor(row, RGBNum(192, 192, 192));
    s->SetForeColor(row, RGBNum(0, 0, 0));
    s->SetFontName(row, U("굴림"));
    s->SetFontSize(row, 12);
    s->SetFontBold(row, false);
    // The whole row is locked and the grid protected; the loop below unlocks each button cell, and
    // a locked button is what ButtonEnabled reads as greyed.
    s->SetLock(row, true);
    s->SetProtect(true);
    s->SetTextTip(1);
    QFont tip(QStringLiteral("MS Sans Serif"));
    tip.setPointSizeF(8);
    s->SetTextTipAppearance(tip, RGBNum(255, 255, 192), RGBNum(0, 0, 0));
    struct Button {
        int col;
        const char* text;
        int picture;
        bool textLeft;
    };
    // Only Next puts its text left of its picture, so its right arrow points outward; every
    // picture here is the black version.
    const Button buttons[] = {{colNext, "Next", 7, true},    {colPrevious, "Previous", 3, false},
                              {colZoom, "Zoom", 1, false},   {colPrint, "Print", 6, false},
                              {colSetup, "Setup", 9, false}, {colClose, "Close", 10, false}};
    for (const Button& b : buttons) {
        const Target cell = Target::Cell(b.col, 1);
        s->SetCellType(cell, fpSpread::CellTypeButton);
        s->SetTypeButtonText(cell, QString::fromLatin1(b.text));
        s->SetTypeButtonPicture(cell, ImageList1->ListImage(b.picture));
        s->SetTypeButtonTextPosition(
            cell, b.textLeft ? fpSpread::ButtonTextLeft : fpSpread::ButtonTextRight);
        s->SetTypeButtonColor(cell, RGBNum(192, 192, 192));
        s->SetTypeButtonTextColor(cell, RGBNum(0, 0, 0));
        s->SetLock(cell, false);
    }
}

void fuSPPrint_Preview::DisableButton(int col, int picture) {
    const Target cell = Target::Cell(col, 1);
    fpSpread1->SetTypeButtonTextColor(cell, RGBNum(128, 128, 128));
    fpSpread1->SetTypeButtonPicture(cell, ImageList1->ListImage(picture));
    fpSpread1->SetLock(cell, true);
}

void fuSPPrint_Preview::EnableButton(int col, int picture) {
    const Target cell = Target::Cell(col, 1);
    fpSpread1->SetTypeButtonTextColor(cell, RGBNum(0, 0, 0));
    fpSpread1->SetTypeButtonPicture(cell, ImageList1->ListImage(picture));
    fpSpread1->SetLock(cell, false);
}

bool fuSPPrint_Preview::ButtonEnabled(int col) const {
    return col >= 1 && col <= fpSpread1->MaxCols() &&
           fpSpread1->CellType(col, 1) == fpSpread::CellTypeButton && !fpSpread1->Lock(col, 1);
}

int fuSPPrint_Preview::NextButton(int col, int step) const {
    const int cols = fpSpread1->MaxCols();
    for (int i = 1; i <= cols; ++i) {
        // Wraps both ways: with 17 columns, step 1 from 16 tries 17, 1, 2 ..., and step -1 from 2
        // tries 1, 17, 16 ...; each column, col itself last, is tried once, and 0 means none is
        // live.
        const int c = ((col - 1 + i * step) % cols + cols) % cols + 1;
        if (ButtonEnabled(c)) return c;
    }
    return 0;
}

void fuSPPrint_Preview::FocusButton(int col) {
    if (col != 0) fpSpread1->SetActiveCell(col, 1);
}

void fuSPPrint_Preview::UpdatePageCount() {
    // Without a grid the label reads "Page n of 0".
    const int count = gPrinting().gPrintSpread ? gPrinting().gPrintSpread->PrintPageCount() : 0;
    fpSpread1->SetText(
        colPageLabel, 1,
        QStringLiteral("Page %1 of %2").arg(fpSpreadPreview1->PageCurrent()).arg(count));
}

void fuSPPrint_Preview::NumberPages() {
    fpSpread* g = gPrinting().gPrintSpread;
    // The first break row is read here; later breaks are read one at a time as rows reach them,
    // and -1 stops the advance.
    int b = g->PrintNextPageBreakRow();
    // The column is inserted once; on later calls column 1 already carries kMergeCol and only its
    // numbers are rewritten.
    if (g->ColID(1) != kMergeCol) {
        g->InsertCols(1, 1);  // the grid's column count grows by one
        g->SetColID(1, kMergeCol);
        g->SetColHidden(1, true);
        // The grid's own first column is now column 2; its merge is kept for Window_Unload and set
        // to restricted beside the page column.
        savedMerge_ = static_cast<short>(g->ColMerge(2));
        g->SetColMerge(2, fpSpread::MergeRestricted);
    }
    g->SetColMerge(1, fpSpread::MergeNone);
    {
        const platform::ReDrawOff quiet(g);
        int page = 0;
        const int rows = g->MaxRows();
        // Example: 10 rows with breaks at 4 and 8, then -1, get 0 for rows 1–3, 1 for rows 4–7 and
        // 2 for rows 8–10.
        for (int r = 1; r <= rows; ++r) {
            if (b != -1 && r >= b) {
                b = g->PrintNextPageBreakRow();
                ++page;
            }
            g->SetText(1, r, QString::number(page));
        }
    }
    // Equal numbers in neighbouring rows now merge, giving one run per page.
    g->SetColMerge(1, fpSpread::MergeAlways);
}

void fuSPPrint_Preview::Activate() {
    fpSpread* g = gPrinting().gPrintSpread;
    if (!g) return;
    fpSpreadPreview1->SetSpread(g);
    // -1 is written to the break-row property before NumberPages starts reading break rows from
    // it.
    g->SetPrintNextPageBreakRow(-1);
    // On the first call column 1 is the grid's own column, so only a merging grid is numbered;
    // later calls find the page column left at MergeAlways.
    if (g->ColMerge(1) != fpSpread::MergeNone) NumberPages();
    fpSpreadPreview1->Rebind();
    UpdatePageCount();
}

void fuSPPrint_Preview::ToolbarClick(int col, int row) {
    if (row != 1 || !ButtonEnabled(col)) return;  // a spacer, the label, a disabled button
    platform::fpSpreadPreview* pv = fpSpreadPreview1;
    // Without a grid the count is 1, so Next cannot advance.
    const int count = gPrinting().gPrintSpread ? gPrinting().gPrintSpread->PrintPageCount() : 1;
    switch (col) {
        case colNext:
            if (pv->PageCurrent() < count) {
                // The preview moves by a whole screen of pages, and both buttons are made live
                // again.
                pv->SetPageCurrent(pv->PageCurrent() + pv->PagesPerScreen());
                EnableButton(colNext, 7);
                EnableButton(colPrevious, 3);
            }
            // Example: 5 pages at 2 per screen, from page 3 the preview moves to 5 and 5 >= 4
            // greys Next; at 1 per screen it greys on page 5.
            if (pv->PageCurrent() >= count - pv->PagesPerScreen() + 1) DisableButton(colNext, 8);
            break;
        case colPrevious:
            if (pv->PageCurrent() > 1) {
                pv->SetPageCurrent(pv->PageCurrent() - pv->PagesPerScreen());
                EnableButton(colPrevious, 3);
                EnableButton(colNext, 7);
            }
            // Previous greys only when the current page is exactly 1.
            if (pv->PageCurrent() == 1) DisableButton(colPrevious, 4);
            break;
        case colZoom:
            pv->SetZoomState(platform::fpSpreadPreview::ZoomSwitch);
            break;
        case colPrint:
            // The dialog may change breaks or settings, so the preview is rebuilt unless the
            // window was unloaded meanwhile.
            ShowPrintDialog(this);
            if (IsLoaded()) Activate();
            break;
        case colSetup:
            ShowPageSetup(this);
            if (IsLoaded()) Activate();
            break;
        case colClose:
            Unload();
            break;
        default:
            break;
    }
    // A button greyed by its own press hands the focus on, as a disabled control does.
    if (IsLoaded() && fpSpread1->ActiveRow() == 1 && !ButtonEnabled(fpSpread1->ActiveCol()))
        FocusButton(NextButton(fpSpread1->ActiveCol(), 1));
}

QString fuSPPrint_Preview::ToolTipFor(int col) const {
    const fpSpread* s = fpSpread1;
    // A greyed button has no tip, and the page label tips its own text.
    if (col < 1 || col > s->MaxCols()) return QString();
    if (s->CellType(col, 1) == fpSpread::CellTypeButton)
        return s->Lock(col, 1) ? QString() : s->TypeButtonText(col, 1);
    if (s->CellType(col, 1) == fpSpread::CellTypeEdit) return s->Text(col, 1);
    return QString();
}

bool fuSPPrint_Preview::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && watched == fpSpread1->view()) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // Keypad arrows carry KeypadModifier, which is dropped so they count as plain keys.
        const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
        if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            switch (ke->key()) {
                case Qt::Key_Tab:
                case Qt::Key_Backtab: {
                    // Shift+Tab counts as Backtab; both move among live buttons only and are
                    // consumed, so the focus does not leave the toolbar.
                    const bool back = ke->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
                    FocusButton(NextButton(fpSpread1->ActiveCol(), back ? -1 : 1));
                    return true;
                }
                case Qt::Key_Left:
                case Qt::Key_Right:
                case Qt::Key_Up:
                case Qt::Key_Down:
                case Qt::Key_PageUp:
                case Qt::Key_PageDown:
                    // Only unmodified keys page the preview; Shift with an arrow falls through to
                    // the grid.
                    if (mods != Qt::NoModifier) break;
                    // The preview has NoFocus, so the event is sent to it directly while the
                    // toolbar keeps the focus.
                    QApplication::sendEvent(fpSpreadPreview1, e);
                    return true;
                default:
                    break;
            }
        }
    }
    if (e->type() == QEvent::ToolTip && watched == fpSpread1->view()->viewport()) {
        auto* he = static_cast<QHelpEvent*>(e);
        // columnAt is 0-based and gives -1 past the columns, so col is 0 there and ToolTipFor
        // returns no text.
        const int col = fpSpread1->view()->columnAt(he->pos().x()) + 1;
        fpSpread1->ShowTextTip(he->globalPos(), ToolTipFor(col));
        return true;
    }
    return BusinessForm::eventFilter(watched, e);
}

void fuSPPrint_Preview::Window_Resize() {
    // The toolbar keeps its 495-twip height in pixels and the preview takes the rest, never a
    // negative height.
    const int toolbarH = platform::TwipsToPx(kToolbarHeight);
    fpSpread1->setGeometry(0, 0, width(), toolbarH);
    fpSpreadPreview1->setGeometry(0, toolbarH, width(), std::max(0, height() - toolbarH));
}

void fuSPPrint_Preview::Window_Unload(bool&) {
    fpSpread* g = gPrinting().gPrintSpread;
    // The page column is removed only while it is still first; column 1, the grid's own again,
    // gets back the merge saved by NumberPages.
    if (g && g->ColID(1) == kMergeCol) {
        g->DeleteCols(1, 1);  // the column count drops by one
        g->SetColMerge(1, savedMerge_);
    }
    if (gPrinting().gPrintPreviewControl == fpSpreadPreview1)
        gPrinting().gPrintPreviewControl = nullptr;
}

}  // namespace printing
