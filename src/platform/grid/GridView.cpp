/*
 * Paints and drives the grid's table: cells and headers are drawn from each cell's look, through a
 * per-thread cache of device-sized fonts, text pre-shaped once per cell and, for repeated repaints
 * into images, a kept picture of the painted cell. GridModel maps Qt's 0-based indexes onto the
 * grid's 1-based columns and rows, with row 0 for the column header and kHeaderBase + k for deeper
 * header rows. GridDelegate paints cells, joins merged runs, builds the line editor and routes its
 * keys into the grid's KeyDown/KeyPress events. GridView asks LeaveCell before every move, keeps
 * permanent edit mode, reports edit start and end with Change events, and during a paint at device
 * pixel ratio 1 draws grid lines and the focus frame once after all cells. The scroll bars use a
 * flat proxy style.
 */
#include "platform/grid/GridView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <cmath>
#include <set>

#include "platform/Fonts.h"
#include "platform/Handlers.h"
#include "platform/PrintText.h"
#include "platform/Units.h"
#include "platform/VbControl.h"
#include "platform/grid/fpSpread.h"

namespace platform::grid {

namespace {
// Screen pixels per point, so a 9 pt font becomes 12 px and a 12 pt row 16 px.
constexpr double kPxPerPt = 4.0 / 3.0;

// Alignment codes: 1 right, 2 centred, any other value (the default -1 included) left; vFlags
// likewise gives 1 bottom, 2 centre, else top.
int hFlags(int a) { return a == 1 ? Qt::AlignRight : (a == 2 ? Qt::AlignHCenter : Qt::AlignLeft); }
int vFlags(int a) { return a == 1 ? Qt::AlignBottom : (a == 2 ? Qt::AlignVCenter : Qt::AlignTop); }
}  // namespace

// ---- painting one cell -----------------------------------------------------------------

// A font sized for one device, kept while its source is in use: a fresh copy per cell
// would look its font engine up again for every cell painted. Screen fonts take the
// design's widths (platform::FitDesignWidth); paper keeps the font the print layouts
// were measured with.
QFont CellDeviceFont(const QFont& source, double pxPerPt, bool screen) {
    // One cache slot: the key (source font, scale, screen or paper) and the font built for it.
    struct Entry {
        QFont source;
        double pxPerPt;
        bool screen;
        QFont sized;
    };
    // Per thread, so painting on different threads shares no list; a linear scan is enough for at
    // most 16 slots.
    thread_local std::vector<Entry> cache;
    for (const Entry& e : cache)
        if (e.pxPerPt == pxPerPt && e.screen == screen && e.source == source) return e.sized;
    QFont f = source;
    // Pixel size from point size: 9 pt at 4/3 is lround(12.0) = 12 px; the floor of 1 keeps a zero
    // or tiny size from giving an invalid pixel size.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(source.pointSizeF() * pxPerPt))));
    if (screen) platform::FitDesignWidth(f);
    // Once 16 slots are held the oldest goes first, so a cell's fonts that alternate stay found.
    if (cache.size() >= 16) cache.erase(cache.begin());
    cache.push_back({source, pxPerPt, screen, f});
    return f;
}

CellText::CellText(const QString& text, const QFont& font) : text_(text), font_(font) {
    // What drawText does to one line before laying it out: line breaks, carriage returns and
    // tabs become blanks. Separators and length variants take drawText's own way.
    QString line = text;
    // The scan works on a copy; the original text stays in text_ for the drawText path.
    for (QChar& c : line) {
        const char16_t u = c.unicode();
        if (u == '\r' || u == '\n' || u == '\t')
            c = QLatin1Char(' ');
        else if (u == 0x9c || u == QChar::LineSeparator || u == QChar::ParagraphSeparator)
            usable_ = false;
    }
    // Decorations and empty text are left to drawText, which draws them itself; draw() is only
    // used when usable() is true.
    if (font.underline() || font.strikeOut() || font.overline() || line.isEmpty()) usable_ = false;
    if (!usable_) return;
    layout_.setText(line);
    layout_.setFont(font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    QTextLine l = layout_.createLine();
    if (l.isValid()) {
        // A line far wider than any cell, so nothing wraps and the natural width and advance are
        // those of the whole text.
        l.setLineWidth(0x01000000);
        l.setPosition(QPointF(0, 0));
        height_ = l.height();
        width_ = l.naturalTextWidth();
        advance_ = l.horizontalAdvance();
    }
    layout_.endLayout();
    // Reached only when nothing above refused the text; more or fewer than one line also falls
    // back to drawText.
    usable_ = layout_.lineCount() == 1;
}

void CellText::draw(QPainter& p, const QRectF& r, int flags) const {
    // drawText's placement: the vertical offset and the centred box rounded to whole device
    // pixels, the line itself placed by its advance.
    const QTransform& t = p.transform();
    // Pixel rounding is done only when the painter merely scales; a rotation or shear keeps the
    // exact offset.
    const bool scaleOnly = t.type() <= QTransform::TxScale;
    qreal yoff = 0, xoff = 0;
    if (flags & Qt::AlignBottom) {
        yoff = r.height() - height_;
    } else if (flags & Qt::AlignVCenter) {
        yoff = (r.height() - height_) / 2;
        // Vertical centring snapped to whole device pixels, as drawText does: height 20 against a
        // 15.6 line gives 2.2, drawn at 2 at scale 1.
        if (scaleOnly && t.m22() != 0) yoff = -qRound(-yoff * t.m22()) / t.m22();
    }
    if (flags & Qt::AlignRight) {
        xoff = r.width() - width_;
    } else if (flags & Qt::AlignHCenter) {
        xoff = (r.width() - width_) / 2;
        if (scaleOnly && t.m11() != 0) xoff = qRound(xoff * t.m11()) / t.m11();
    }
    // The clip costs a save and restore, so it is set only when the measured box would leave the
    // cell's rectangle.
    const bool clip = !r.contains(QRectF(r.x() + xoff, r.y() + yoff, width_, height_));
    if (clip) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    // The line itself is placed by its advance, which counts trailing spaces, so right and centred
    // texts end where drawText ends them.
    xoff = (flags & Qt::AlignRight)     ? r.width() - advance_
           : (flags & Qt::AlignHCenter) ? (r.width() - advance_) / 2
                                        : 0;
    layout_.lineAt(0).draw(&p, QPointF(r.x() + xoff, r.y() + yoff));
    if (clip) p.restore();
}

// Paints the inside of one cell, with no background or grid lines: a check box, a button face, or
// the text in the cell's alignment. `shaped` is used only on screen and left to right.
void PaintCellContent(QPainter& p, const QRectF& r, const CellLook& l, double pxPerPt,
                      const CellText* shaped) {
    // A painter on a print device gets the paper font; any other gets the screen font fitted to
    // the design widths.
    const QFont f = CellDeviceFont(l.font, pxPerPt, !print::IsPrintDevice(p));
    // Padding of 1.5 pt: 2 px on screen at 4/3.
    const double pad = 1.5 * pxPerPt;
    if (l.type == fpSpread::CellTypeCheckBox) {
        // The box side is the smallest of the padded height, the padded width and 10 pt: a 16 px
        // row with 2 px padding gets a 12 px box even in a wide column.
        const double s = std::min({r.height() - 2 * pad, r.width() - 2 * pad, 10.0 * pxPerPt});
        const QRectF box(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
        p.save();
        p.setPen(QPen(l.fore, std::max(1.0, pxPerPt * 0.6)));
        p.setBrush(Qt::white);
        p.drawRect(box);
        // The tick is a fixed three-point path scaled to the box, drawn without fill.
        if (l.checked) {
            QPolygonF tick;
            tick << QPointF(box.left() + s * 0.2, box.top() + s * 0.5)
                 << QPointF(box.left() + s * 0.42, box.top() + s * 0.75)
                 << QPointF(box.left() + s * 0.8, box.top() + s * 0.25);
            p.setPen(QPen(l.fore, std::max(1.5, pxPerPt)));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(tick);
        }
        p.restore();
        return;
    }
    if (l.type == fpSpread::CellTypeButton) {
        // The face is inset by half the padding on each side.
        const QRectF b = r.adjusted(pad * 0.5, pad * 0.5, -pad * 0.5, -pad * 0.5);
        p.save();
        p.setPen(QPen(l.buttonColor.darker(160), 1));
        p.setBrush(l.buttonColor);
        p.drawRect(b);
        p.setPen(QPen(Qt::white, 1));
        // A white line one pixel inside the top edge gives the face its raised look.
        p.drawLine(b.topLeft() + QPointF(1, 1), b.topRight() + QPointF(-1, 1));
        QRectF tr = b;
        if (!l.picture.isNull()) {
            // Picture height is the smaller of the padded face height and the picture's own size
            // scaled by pxPerPt * 0.75 (its own pixel height at 4/3).
            const double ph = std::min(b.height() - 2 * pad, l.picture.height() * pxPerPt * 0.75);
            // Width keeps the picture's aspect ratio; the max(1, ...) guards a picture of zero
            // height.
            const double pw = ph * l.picture.width() / std::max(1, l.picture.height());
            // The picture stands left of the text, or right of it (text position "left").
            const bool textLeft = l.buttonTextPos == 1 && !l.buttonText.isEmpty();
            // A button with no text gets the picture centred; otherwise it sits at the padded left
            // edge, or at the right edge when the text position is 1.
            const double px = l.buttonText.isEmpty() ? b.center().x() - pw / 2
                              : textLeft             ? b.right() - pad - pw
                                                     : b.left() + pad;
            p.drawPixmap(QRectF(px, b.center().y() - ph / 2, pw, ph), l.picture,
                         QRectF(l.picture.rect()));
            // The text then takes what is left of the face beside the picture, on the side away
            // from it.
            tr = textLeft ? QRectF(b.left(), b.top(), px - pad - b.left(), b.height())
                          : QRectF(px + pw + pad, b.top(), b.right() - px - pw - pad, b.height());
        }
        p.setFont(f);
        p.setPen(l.buttonTextColor);
        p.drawText(tr, Qt::AlignCenter | Qt::TextSingleLine, l.buttonText);
        p.restore();
        return;
    }
    // Text cells with no text paint nothing: the caller has already filled the background.
    if (l.text.isEmpty()) return;
    if (print::IsPrintDevice(p)) {
        // On paper a clip costs a saved state per cell in the output: clip only a text that
        // does not fit its cell.
        p.setFont(f);
        p.setPen(l.fore);
        const QRectF tr = r.adjusted(pad, 0, -pad, 0);
        // Measured against the paper device itself, so the fit check uses the printer's metrics.
        const bool fits = QFontMetricsF(f, p.device()).horizontalAdvance(l.text) <= tr.width();
        if (!fits) {
            p.save();
            p.setClipRect(r, Qt::IntersectClip);
        }
        print::DrawPrintText(p, tr, hFlags(l.hAlign) | vFlags(l.vAlign), l.text);
        if (!fits) p.restore();
        return;
    }
    // On screen the clip is always set, so a long text never spills into the next cell.
    p.save();
    p.setFont(f);
    p.setPen(l.fore);
    p.setClipRect(r, Qt::IntersectClip);
    const int flags = hFlags(l.hAlign) | vFlags(l.vAlign);
    // Pre-shaped text is not used right to left; it is laid out left to right only.
    if (shaped && p.layoutDirection() != Qt::RightToLeft)
        shaped->draw(p, r.adjusted(pad, 0, -pad, 0), flags);
    else
        p.drawText(r.adjusted(pad, 0, -pad, 0), flags | Qt::TextSingleLine, l.text);
    p.restore();
}

// Returns the kept entry for `key`, rebuilt when the text or font differs; the entry's shaped text
// is always set on return, though it may not be usable.
KeptCells::Cell& KeptCells::find(quint64 key, const QString& text, const QFont& font, size_t keep) {
    auto it = cells_.find(key);
    if (it != cells_.end()) {
        Cell& c = it->second;
        // Cells share their font objects, so a font compares at the cost of a pointer.
        if (c.font == font && c.text->sameText(text)) return c;
        // A stale entry gives back its picture's bytes before it is emptied, keeping pictureBytes_
        // equal to the kept pictures' total.
        pictureBytes_ -= static_cast<size_t>(c.picture.sizeInBytes());
        c = Cell();
    } else if (cells_.size() >= keep) {
        // Kept for the cells of a few screens; scrolling far away starts afresh.
        cells_.clear();
        pictureBytes_ = 0;
    }
    Cell& c = cells_[key];
    c.font = font;
    // Shaped for the screen at 4/3, the only scale paint() accepts.
    c.text = std::make_unique<CellText>(text, CellDeviceFont(font, kPxPerPt, true));
    return c;
}

// Paints a text cell from its kept picture when one matches, else paints it fresh and may keep it;
// returns false for every case it leaves to the caller, who then paints the cell itself.
bool KeptCells::paint(QPainter& p, quint64 key, const QRect& r, const QRect& place,
                      const CellLook& l, const QColor& back, size_t keep, const QRect& whole) {
    // A picture stands for a text cell copied as it is from and to an image of one format.
    if (l.text.isEmpty() || l.type == fpSpread::CellTypeCheckBox ||
        l.type == fpSpread::CellTypeButton || r.isEmpty() || back.alpha() != 255 ||
        p.opacity() != 1.0 || !p.transform().isIdentity() ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver ||
        p.layoutDirection() == Qt::RightToLeft)
        return false;
    // Only painting into a QImage can be copied back; a widget backing store on some platforms or
    // a printer is refused.
    const QPaintDevice* dev = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    if (!dev || dev->devType() != QInternal::Image) return false;
    const auto* target = static_cast<const QImage*>(dev);
    const QTransform& toDevice = p.deviceTransform();
    // A device pixel ratio of 1 and at most a translation mean one device pixel per logical pixel,
    // so the image rectangle maps one to one.
    if (target->devicePixelRatio() != 1 || toDevice.type() > QTransform::TxTranslate) return false;
    Cell& c = find(key, l.text, l.font, keep);
    if (!c.text->usable()) return false;
    const int flags = hFlags(l.hAlign) | vFlags(l.vAlign);
    const QRect at = place.translated(-r.topLeft());
    // The picture is reused only when every input that shaped its pixels matches: size, image
    // format, background, text colour, alignment, and the text's offset inside the cell (which
    // differs for a merged run).
    if (c.picture.size() == r.size() && c.picture.format() == target->format() && c.back == back &&
        c.fore == l.fore && c.flags == flags && c.place == at) {
        // The picture is opaque: copied, not blended.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(r.topLeft(), c.picture);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return true;
    }
    p.fillRect(r, back);
    // A merged run's text is painted at the run's place, larger than this cell, so the cell's own
    // rectangle is clipped.
    if (place != r) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    PaintCellContent(p, QRectF(place), l, kPxPerPt, c.text.get());
    if (place != r) p.restore();
    // A cell painted again as it was is kept as the device now shows it, when all of it was
    // painted: a new query's cells cost no more than before, a repaint of them much less.
    const QRect onDevice = toDevice.mapRect(r);
    // The first paint is never kept; nor is one that covers only part of the cell's painted area
    // (an empty `whole`, from a region of several rectangles, contains nothing), one under a clip,
    // or one that leaves the image.
    if (c.paints++ == 0 || !whole.contains(r) || p.hasClipping() ||
        !target->rect().contains(onDevice))
        return true;
    c.back = back;
    c.fore = l.fore;
    c.flags = flags;
    c.place = at;
    pictureBytes_ -= static_cast<size_t>(c.picture.sizeInBytes());
    c.picture = QImage();
    // A 4-byte-per-pixel estimate of the copy: a 64 by 16 cell counts 4096 bytes.
    const size_t bytes = 4 * static_cast<size_t>(r.width()) * static_cast<size_t>(r.height());
    // Four screens of what is painted (the grid's viewport, a header), not of the window.
    const QPaintDevice* shown = p.device();
    // 16 bytes a pixel of the painted device is four screens at 4 bytes: an 800 by 600 viewport
    // allows 7,680,000 bytes.
    const size_t budget = 16 * static_cast<size_t>(std::max(1, shown->width())) *
                          static_cast<size_t>(std::max(1, shown->height()));
    if (pictureBytes_ + bytes > budget) {
        // Over budget every kept picture is dropped at once, while the shaped texts stay.
        for (auto& [k, other] : cells_) other.picture = QImage();
        pictureBytes_ = 0;
    }
    c.picture = target->copy(onDevice);
    pictureBytes_ += static_cast<size_t>(c.picture.sizeInBytes());
    return true;
}

// ---- model -----------------------------------------------------------------------------

int GridModel::rowCount(const QModelIndex& parent) const {
    // Children have no rows: the grid is a flat table.
    return parent.isValid() ? 0 : g_->MaxRows() + rowBias;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : g_->MaxCols() + colBias;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Qt's 0-based index to the grid's 1-based numbering: model (0, 0) is column 1, row 1.
    const int col = index.column() + 1, row = index.row() + 1;
    if (role == Qt::DisplayRole) return g_->DisplayText(col, row);
    // Display shows the formatted text; edit gives the text as the editor takes it.
    if (role == Qt::EditRole) return g_->Text(col, row);
    return {};
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // Only the edit role writes; whether the text is taken is what UserSetText returns.
    return g_->UserSetText(index.column() + 1, index.row() + 1, value.toString());
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Check boxes are toggled by a click or Space, never through an editor, so they are not
    // editable to Qt.
    if (g_->canEdit(index.column() + 1, index.row() + 1) &&
        g_->CellType(index.column() + 1, index.row() + 1) != fpSpread::CellTypeCheckBox)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    // The column header reads row 0 of the grid; the row header has its own text source.
    return o == Qt::Horizontal ? g_->DisplayText(section + 1, 0) : g_->rowHeaderText(section + 1);
}

// ---- header ----------------------------------------------------------------------------

GridHeader::GridHeader(Qt::Orientation o, fpSpread* owner) : QHeaderView(o, owner), g_(owner) {
    setDefaultAlignment(Qt::AlignCenter);
}

QSize GridHeader::sizeHint() const {
    // The grid fixes the header's depth itself, and the view reads nothing else of the hint.
    // Qt's own hint lays out the text of up to 200 sections again after every change of the
    // row count, which a load of many rows would pay for nothing.
    if (orientation() == Qt::Horizontal) return QSize(defaultSectionSize(), g_->headerHeightPx());
    // The row header's width is that of grid column 0.
    return QSize(g_->colWidthPx(0), defaultSectionSize());
}

// Header rows stack from y = 0 in order; a y below all of them, or above the first, gives -1.
int GridHeader::headerRowAt(int y) const {
    int top = 0;
    for (int k = 0; k < g_->ColHeaderRows(); ++k) {
        const int h = g_->headerRowHeightPx(k);
        if (y >= top && y < top + h) return k;
        top += h;
    }
    return -1;
}

// Packs two ints into one key, `a` high and `b` low, as unsigned bit patterns: (3, 5) gives
// 0x0000000300000005.
static quint64 cellKey(int a, int b) {
    return (static_cast<quint64>(static_cast<quint32>(a)) << 32) | static_cast<quint32>(b);
}

// A header cell; `kept`, when given, keeps its picture under `key`.
static void paintHeaderCell(QPainter& p, const QRect& r, const CellLook& l, const QColor& line,
                            KeptCells* kept = nullptr, quint64 key = 0,
                            const QRect& whole = QRect()) {
    // Header cells allow 4096 kept entries, independent of the viewport size.
    if (!kept || !kept->paint(p, key, r, r, l, l.back, 4096, whole)) {
        p.fillRect(r, l.back);
        PaintCellContent(p, QRectF(r), l, kPxPerPt);
    }
    // The right and bottom lines are drawn each time, also over a kept picture, since it holds
    // only the cell's inside.
    p.setPen(line);
    p.drawLine(r.topRight(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.bottomRight());
}

void GridHeader::paintEvent(QPaintEvent* e) {
    // A region of several rectangles gives an empty area, which turns keeping pictures off for
    // this paint.
    paintArea_ = e->region().rectCount() == 1 ? e->region().boundingRect() : QRect();
    if (orientation() == Qt::Vertical) {
        // The row header keeps Qt's painting, which calls paintSection per row.
        QHeaderView::paintEvent(e);
        return;
    }
    QPainter p(viewport());
    const QColor line(0x90, 0x90, 0x90);
    const int nk = g_->ColHeaderRows();
    // Top of each header row: heights 16 and 20 give ys = {0, 16, 36}, and ys[nk] is the whole
    // depth.
    std::vector<int> ys(static_cast<size_t>(nk) + 1, 0);
    for (int k = 0; k < nk; ++k)
        ys[static_cast<size_t>(k) + 1] = ys[static_cast<size_t>(k)] + g_->headerRowHeightPx(k);
    GridStore& s = g_->store();
    // A span met from several of its columns or rows is painted only once per event.
    std::set<const Span*> done;
    const int first = std::max(0, visualIndexAt(0));
    int last = visualIndexAt(viewport()->width() - 1);
    // visualIndexAt gives -1 past the last section, so the scan runs to the last column.
    if (last < 0) last = count() - 1;
    for (int vis = first; vis <= last; ++vis) {
        const int logical = logicalIndex(vis);
        if (logical < 0 || isSectionHidden(logical)) continue;
        const int col = logical + 1;
        for (int k = 0; k < nk; ++k) {
            const Span* sp = s.spanAt(col, kHeaderBase + k);
            if (sp) {
                if (!done.insert(sp).second) continue;
                int x = INT_MAX, w = 0;
                // The span's box runs over its visible columns that exist; column 0 and hidden
                // columns add nothing to its width.
                for (int c = sp->col; c < sp->col + sp->ncols && c <= g_->MaxCols(); ++c) {
                    if (c < 1 || isSectionHidden(c - 1)) continue;
                    x = std::min(x, sectionViewportPosition(c - 1));
                    w += sectionSize(c - 1);
                }
                const int k0 = sp->row - kHeaderBase;
                // A span deeper than the header rows is cut at the last one.
                const int k1 = std::min(nk, k0 + sp->nrows);
                const QRect r(x, ys[static_cast<size_t>(k0)], w,
                              ys[static_cast<size_t>(k1)] - ys[static_cast<size_t>(k0)]);
                // The span's look and its kept-picture key are those of its top-left cell.
                const CellLook l = g_->headerLook(sp->col, k0);
                paintHeaderCell(p, r.adjusted(0, 0, -1, -1), l, line, &kept_, cellKey(k0, sp->col),
                                paintArea_);
                continue;
            }
            const QRect r(sectionViewportPosition(logical), ys[static_cast<size_t>(k)],
                          sectionSize(logical),
                          ys[static_cast<size_t>(k) + 1] - ys[static_cast<size_t>(k)]);
            const CellLook l = g_->headerLook(col, k);
            paintHeaderCell(p, r.adjusted(0, 0, -1, -1), l, line, &kept_, cellKey(k, col),
                            paintArea_);
        }
    }
}

void GridHeader::paintSection(QPainter* p, const QRect& rect, int logical) const {
    // Section n of the row header is grid row n + 1.
    const int row = logical + 1;
    const CellLook l = g_->rowHeaderLook(row);
    paintHeaderCell(*p, rect.adjusted(0, 0, -1, -1), l, QColor(0x90, 0x90, 0x90), &kept_,
                    cellKey(row, 0), paintArea_);
}

void GridHeader::mousePressEvent(QMouseEvent* e) {
    // Positions for the events are in the grid's own coordinates, not the header's.
    const QPoint gp = g_->mapFromGlobal(e->globalPosition().toPoint());
    const int logical = logicalIndexAt(e->position().toPoint());
    int col, row;
    if (orientation() == Qt::Horizontal) {
        col = logical + 1;
        const int k = headerRowAt(e->position().toPoint().y());
        // The first header row, and a press below all rows (-1), is row 0; deeper row k is
        // kHeaderBase + k, so k = 1 gives -999.
        row = k <= 0 ? 0 : kHeaderBase + k;
    } else {
        col = 0;
        row = logical + 1;
    }
    // Button codes: left 1, right 2, any other 4.
    const int button = e->button() == Qt::LeftButton ? 1 : (e->button() == Qt::RightButton ? 2 : 4);
    emit g_->MouseDown(button, VbShiftState(e->modifiers()), gp.x(), gp.y());
    if (e->button() == Qt::RightButton) {
        // A right press stops here: the base class never sees it, so it neither selects nor starts
        // a resize.
        emit g_->RightClick(1, col, row, gp.x(), gp.y());
        return;
    }
    if (orientation() == Qt::Horizontal && e->button() == Qt::LeftButton && logical >= 0) {
        // A press away from a column edge is a click on the header cell.
        const int pos = e->position().toPoint().x();
        const int left = sectionViewportPosition(logical), right = left + sectionSize(logical);
        // Within 3 px of an edge is the resize grip, so no Click is raised there.
        if (pos - left > 3 && right - pos > 3) emit g_->Click(col, row);
    }
    if (e->button() == Qt::LeftButton) dragging = true;
    QHeaderView::mousePressEvent(e);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* e) {
    QHeaderView::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton) return;
    dragging = false;
    if (resized.empty()) return;
    // One ColWidthChange covers every column resized during the drag, from the first entry to the
    // last.
    const int first = *resized.begin(), last = *resized.rbegin();
    resized.clear();
    emit g_->ColWidthChange(first, last);
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent* e) {
    const int logical = logicalIndexAt(e->position().toPoint());
    if (logical >= 0) {
        if (orientation() == Qt::Horizontal) {
            const int k = headerRowAt(e->position().toPoint().y());
            // Same row mapping as a press: the first header row is 0, row k is kHeaderBase + k.
            emit g_->DblClick(logical + 1, k <= 0 ? 0 : kHeaderBase + k);
        } else {
            emit g_->DblClick(0, logical + 1);
        }
    }
    QHeaderView::mouseDoubleClickEvent(e);
}

// ---- delegate --------------------------------------------------------------------------

void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& opt,
                         const QModelIndex& idx) const {
    const int col = idx.column() + 1, row = idx.row() + 1;
    CellLook l = g_->cellLook(col, row);
    const QRect r = opt.rect;
    const GridStore& s = g_->store();
    const bool selected = opt.state & QStyle::State_Selected;
    QColor back = l.back;
    if (selected) {
        // Selection uses the grid's selection colours when set, light blue otherwise; the text
        // colour changes only when one is set.
        back = s.selBackColor != -1 ? ColorFromNumber(s.selBackColor) : QColor(0xCC, 0xE0, 0xFF);
        if (s.selForeColor != -1) l.fore = ColorFromNumber(s.selForeColor);
    }
    auto* view = static_cast<GridView*>(g_->view());
    // While the view is batching, it draws lines and the focus frame after all cells, and kept
    // pictures may be used.
    const bool batched = view->linesAfterCells;
    const bool mergedAbove = g_->mergeColCount() > 0 && g_->joinsAbove(col, row);
    // Whether the next row joins this one decides whether this cell has a bottom line.
    const bool mergedBelow = g_->mergeColCount() > 0 && g_->joinsAbove(col, row + 1);
    const bool merged = mergedAbove || mergedBelow;
    // Every cell of a merged run paints the run's text at the run's place, clipped to
    // itself, so partial repaints stay consistent.
    CellLook runLook;
    QRect place = r;
    int textRow = row;
    if (merged) {
        QTableView* v = g_->view();
        // The run is searched only within the visible rows; rowAt gives -1 past the last row, so
        // bottom falls back to MaxRows.
        int top = v->rowAt(0) + 1, bottom = v->rowAt(v->viewport()->height() - 1) + 1;
        if (top < 1) top = 1;
        if (bottom < 1) bottom = g_->MaxRows();
        int first = row, last = row;
        while (first > top && g_->joinsAbove(col, first)) --first;
        while (last < bottom && g_->joinsAbove(col, last + 1)) ++last;
        const int y1 = v->rowViewportPosition(first - 1);
        const int y2 = v->rowViewportPosition(last - 1) + v->rowHeight(last - 1);
        // The run shows its first row's text, centred vertically over the run, in this cell's
        // colour so selection still shows.
        runLook = g_->cellLook(col, first);
        runLook.fore = l.fore;
        runLook.vAlign = fpSpread::VAlignCenter;
        place = QRect(r.left(), y1, r.width(), y2 - y1);
        textRow = first;
    }
    const CellLook& shown = merged ? runLook : l;
    // Without batching, kept pictures are never used: the lines would be drawn over them here
    // anyway.
    if (!batched ||
        !kept_.paint(*p, cellKey(row, col), r, place, shown, back, keep(), view->paintArea)) {
        p->fillRect(r, back);
        if (merged) {
            p->save();
            p->setClipRect(r, Qt::IntersectClip);
            PaintCellContent(*p, QRectF(place), shown, kPxPerPt, shapedText(col, textRow, shown));
            p->restore();
        } else {
            PaintCellContent(*p, QRectF(r), l, kPxPerPt, shapedText(col, row, l));
        }
    }
    if ((opt.state & QStyle::State_HasFocus) && l.type == fpSpread::CellTypeButton) {
        // A button cell with the focus shows it inside its face, as a push button does, and
        // whether the mouse or a key put it there (a style may otherwise leave it out).
        QStyleOptionFocusRect face;
        face.initFrom(view);
        face.state |= QStyle::State_KeyboardFocusChange;
        // Inset by 3 px so the frame sits inside the button face drawn by PaintCellContent.
        face.rect = r.adjusted(3, 3, -4, -4);
        face.backgroundColor = l.buttonColor;
        view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &face, p, view);
    }
    const bool focusFrame = (opt.state & QStyle::State_HasFocus) &&
                            view->selectionBehavior() == QAbstractItemView::SelectItems;
    if (batched) {
        // The view draws the lines, and the frame over them, once the cells are done.
        if (focusFrame) view->focusRect = r.adjusted(0, 0, -1, -1);
        return;
    }
    // On a plain device a one-pixel fill puts the same pixels as a cosmetic line, at a
    // fraction of the line rasterizer's cost.
    const QColor line = ColorFromNumber(s.gridColor);
    // At ratio 1 with no transform, a 1 px fill matches the cosmetic line.
    const bool plain = p->device()->devicePixelRatio() == 1 && p->transform().isIdentity();
    if (s.gridVert) {
        if (plain)
            p->fillRect(QRect(r.right(), r.top(), 1, r.height()), line);
        else {
            p->setPen(line);
            p->drawLine(r.topRight(), r.bottomRight());
        }
    }
    // No bottom line inside a merged run.
    if (s.gridHoriz && !mergedBelow) {
        if (plain)
            p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), line);
        else {
            p->setPen(line);
            p->drawLine(r.bottomLeft(), r.bottomRight());
        }
    }
    if (focusFrame) {
        p->setPen(QPen(Qt::black, 1));
        p->setBrush(Qt::NoBrush);
        p->drawRect(r.adjusted(0, 0, -1, -1));
    }
}

// Entries for four screens, counting a cell as at least 8 by 12 px: an 800 by 600 viewport gives 4
// * 101 * 51 = 20,604; never fewer than 2048.
size_t GridDelegate::keep() const {
    const QWidget* vp = g_->view()->viewport();
    return std::max<size_t>(2048, 4 * static_cast<size_t>(vp->width() / 8 + 1) *
                                      static_cast<size_t>(vp->height() / 12 + 1));
}

// Shares KeptCells entries with paint(), so a cell is shaped once whichever path paints it; null
// means drawText.
const CellText* GridDelegate::shapedText(int col, int row, const CellLook& l) const {
    if (l.text.isEmpty() || l.type == fpSpread::CellTypeCheckBox ||
        l.type == fpSpread::CellTypeButton)
        return nullptr;
    const CellText* t = kept_.find(cellKey(row, col), l.text, l.font, keep()).text.get();
    return t->usable() ? t : nullptr;
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& idx) const {
    const int col = idx.column() + 1, row = idx.row() + 1;
    auto* ed = new EntryLineEdit(parent);
    ed->setFrame(false);
    const CellLook l = g_->cellLook(col, row);
    // The editor uses the same screen font as the painted cell, so text does not jump when editing
    // starts.
    ed->setFont(CellDeviceFont(l.font, kPxPerPt, true));
    ed->setAlignment(Qt::Alignment(hFlags(l.hAlign)) | Qt::AlignVCenter);
    QPalette pal = ed->palette();
    pal.setColor(QPalette::Base, l.back);
    pal.setColor(QPalette::Text, l.fore);
    ed->setPalette(pal);
    const Resolved r = g_->store().resolve(col, row);
    // Zero means no length limit.
    if (r.maxEditLen > 0) ed->setMaxLength(r.maxEditLen);
    if (r.cellType == fpSpread::CellTypeNumber) {
        // Digits, one sign, separators and as many decimals as the cell shows.
        const QString decimals =
            r.decPlaces > 0 ? QStringLiteral("(\\.[0-9]{0,%1})?").arg(r.decPlaces) : QString();
        // With decPlaces 2 the pattern is [-+]?[0-9,]*(\.[0-9]{0,2})?: "-1,234.5" passes, "1.234"
        // does not; with 0 places no point is allowed. The validator is owned by the editor.
        ed->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[-+]?[0-9,]*") + decimals), ed));
    }
    return ed;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& idx) const {
    auto* ed = qobject_cast<QLineEdit*>(editor);
    if (!ed) return;
    ed->setText(g_->Text(idx.column() + 1, idx.row() + 1));
    // Replace mode selects all, so typing replaces the cell; otherwise the cursor goes to the end
    // with nothing selected.
    if (g_->EditModeReplace())
        ed->selectAll();
    else
        ed->end(false);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                const QModelIndex& idx) const {
    auto* ed = qobject_cast<QLineEdit*>(editor);
    if (!ed) return;
    const int col = idx.column() + 1, row = idx.row() + 1;
    // Unchanged text is not written back, so closing an editor without typing raises no Change.
    if (ed->text() == g_->Text(col, row)) return;
    g_->UserSetText(col, row, ed->text());
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opt,
                                        const QModelIndex&) const {
    // One pixel short on the right and bottom, leaving the cell's grid lines visible.
    editor->setGeometry(opt.rect.adjusted(0, 0, -1, -1));
}

bool GridDelegate::eventFilter(QObject* o, QEvent* e) {
    // The refusal box takes the focus only for its time: the edit goes on under it.
    if (e->type() == QEvent::FocusOut && RefusalShowing()) return false;
    if (e->type() != QEvent::KeyPress) return QStyledItemDelegate::eventFilter(o, e);
    auto* ke = static_cast<QKeyEvent*>(e);
    // Refused text is handed straight to the editor, which rejects it; neither KeyDown nor
    // KeyPress fires.
    if (EntryRefuses(ke->text())) {
        // Text the cell cannot hold: the editor refuses it, no handler sees a key.
        e->accept();
        o->event(e);
        return true;
    }
    // A handler of the grid's keys may end the edit: the editor then goes (later, never
    // inside its own event) and must not be handed the key any more.
    const QPointer<QObject> editor(o);
    int code = VbKeyCode(ke);
    const int orig = code;
    emit g_->KeyDown(code, VbShiftState(ke->modifiers()));
    // A handler that set a nonzero code to 0 swallows the key.
    if ((orig != 0 && code == 0) || !editor) return true;
    if (const int typed = VbKeyAscii(ke); typed != 0) {
        int ascii = typed;
        emit g_->KeyPress(ascii);
        if (ascii == 0 || !editor) return true;
        // A handler that changed the character gets its character typed instead of the key's.
        if (ascii != typed) {
            if (auto* ed = qobject_cast<QLineEdit*>(o)) {
                ed->insert(VbCharText(ascii));
                return true;
            }
        }
    }
    // The base filter commits or cancels on Tab, Enter and Escape and moves the cursor on Tab.
    if (QStyledItemDelegate::eventFilter(o, e) || !editor) return true;  // Tab, Enter, Esc
    // The editor first; what it leaves (arrows, function keys) goes on to the grid, which
    // must not report the key a second time.
    e->accept();
    // The editor handles the key first; what it ignores comes back not accepted.
    o->event(e);
    if (!e->isAccepted()) {
        auto* view = static_cast<GridView*>(g_->view());
        // Set around the send so GridView::keyPressEvent skips KeyDown and KeyPress for this key.
        view->keyFromEditor = true;
        QApplication::sendEvent(view, e);  // what the grid leaves goes on to its parents
        view->keyFromEditor = false;
        // Delivered: handed on by Qt from the editor as well, a key the grid's parents
        // leave too (a function key) would reach the grid and them a second time.
        e->accept();
    }
    return true;
}

// ---- view ------------------------------------------------------------------------------

namespace {
// The grid's own drawing on top of the desktop style, with the desktop style's geometry.
// Scroll bars are drawn flat: the desktop style paints them with gradients, which the raster
// engine hands to worker threads for every tall bar, so repainting a grid after a query cost
// more for its scroll bar than for all its cells. The item-row panel under each cell is
// skipped: the cell paints its whole background itself, and the desktop style works out its
// palette shades again for every cell it is asked to draw.
class GridStyle : public QProxyStyle {
  public:
    explicit GridStyle(const QString& base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                       const QWidget* w) const override {
        // Only for the grid's own view; any other widget using this style gets the panel.
        if (pe == PE_PanelItemViewRow && qobject_cast<const GridView*>(w)) return;
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override {
        const auto* sb = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        if (cc != CC_ScrollBar || !sb) {
            QProxyStyle::drawComplexControl(cc, opt, p, w);
            return;
        }
        // A bar with no range draws greyed arrows and no slider.
        const bool enabled = (opt->state & State_Enabled) && sb->maximum > sb->minimum;
        const QColor edge(0xB4, 0xB4, 0xB4);
        // A one-pixel outline made of fills, not a pen.
        auto frame = [&](const QRect& r) {
            p->fillRect(QRect(r.left(), r.top(), r.width(), 1), edge);
            p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), edge);
            p->fillRect(QRect(r.left(), r.top(), 1, r.height()), edge);
            p->fillRect(QRect(r.right(), r.top(), 1, r.height()), edge);
        };
        auto active = [&](SubControl sc) {
            // A part counts as pressed only while the mouse holds it down.
            return (opt->activeSubControls & sc) && (opt->state & State_Sunken);
        };
        p->fillRect(opt->rect, QColor(0xF0, 0xF0, 0xF0));
        const bool vertical = sb->orientation == Qt::Vertical;
        for (const SubControl sc : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
            const QRect r = subControlRect(cc, opt, sc, w);
            if (!r.isValid()) continue;
            p->fillRect(r, active(sc) ? QColor(0xC8, 0xC8, 0xC8) : QColor(0xE6, 0xE6, 0xE6));
            frame(r);
            // A small filled triangle pointing away from the bar's middle.
            const QPointF c = QRectF(r).center();
            // Half-width a is a quarter of the button's smaller side, at least 2: a 16 by 16
            // button gives a triangle 8 wide and 4 deep.
            const double a = std::max(2.0, std::min(r.width(), r.height()) / 4.0);
            // -1 for the up/left button, so its tip points towards the bar's start; +1 for the
            // other.
            const double d = sc == SC_ScrollBarSubLine ? -1 : 1;
            QPolygonF tri;
            if (vertical)
                tri << QPointF(c.x() - a, c.y() - d * a / 2)
                    << QPointF(c.x() + a, c.y() - d * a / 2) << QPointF(c.x(), c.y() + d * a / 2);
            else
                tri << QPointF(c.x() - d * a / 2, c.y() - a)
                    << QPointF(c.x() - d * a / 2, c.y() + a) << QPointF(c.x() + d * a / 2, c.y());
            p->save();
            p->setPen(Qt::NoPen);
            p->setBrush(enabled ? QColor(0x50, 0x50, 0x50) : QColor(0xB0, 0xB0, 0xB0));
            p->drawPolygon(tri);
            p->restore();
        }
        // The slider is drawn only on an enabled bar with a range.
        if (!enabled) return;
        const QRect slider = subControlRect(cc, opt, SC_ScrollBarSlider, w);
        if (!slider.isValid()) return;
        const bool hover =
            (opt->state & State_MouseOver) && (opt->activeSubControls & SC_ScrollBarSlider);
        p->fillRect(slider, active(SC_ScrollBarSlider) ? QColor(0xA8, 0xA8, 0xA8)
                            : hover                    ? QColor(0xBE, 0xBE, 0xBE)
                                                       : QColor(0xCD, 0xCD, 0xCD));
        frame(slider);
    }
};

QStyle* TheGridStyle() {
    // One style for all grids, based on the application style's name and parented to the
    // application; if it is destroyed, the next call makes a new one.
    static QPointer<QStyle> style;
    if (!style) {
        style = new GridStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}
}  // namespace

GridView::GridView(fpSpread* owner) : QTableView(owner), g_(owner) {
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Vertical scrolling moves by whole rows, horizontal by pixels.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setTabKeyNavigation(true);
    setAutoScroll(true);
    viewport()->setMouseTracking(true);
    // The table's corner button between the headers; its painting is taken over in eventFilter.
    if (auto* corner = findChild<QAbstractButton*>()) corner->installEventFilter(this);
    // Every cell fills its whole rectangle, and paintEvent fills the rest, so Qt does not clear
    // the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setStyle(TheGridStyle());
    // The scroll bars get the style too, since they do not take it from the view.
    verticalScrollBar()->setStyle(TheGridStyle());
    horizontalScrollBar()->setStyle(TheGridStyle());
}

bool GridView::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Paint) {
        if (auto* corner = qobject_cast<QAbstractButton*>(o)) {
            QPainter p(corner);
            const QColor line(0x90, 0x90, 0x90);
            int y = 0;
            const int nk = g_->ColHeaderRows();
            const Span* sp = g_->store().spanAt(0, kHeaderBase);
            // A span starting at column 0 on the first header row turns the whole corner into one
            // cell with the look of (0, 0).
            if (sp && sp->col == 0) {
                paintHeaderCell(p, corner->rect().adjusted(0, 0, -1, -1), g_->headerLook(0, 0),
                                line);
                return true;
            }
            for (int k = 0; k < nk; ++k) {
                const int h = g_->headerRowHeightPx(k);
                // Otherwise one cell per header row, stacked at the same heights as the column
                // header.
                paintHeaderCell(p, QRect(0, y, corner->width() - 1, h - 1), g_->headerLook(0, k),
                                line);
                y += h;
            }
            // The paint is consumed, so the button's own painting never runs.
            return true;
        }
    }
    return QTableView::eventFilter(o, e);
}

bool GridView::leaveCellAllowed(const QModelIndex& to) {
    const QModelIndex cur = currentIndex();
    // No current cell, no target or no move is always allowed, and no LeaveCell is raised.
    if (!cur.isValid() || !to.isValid() || cur == to) return true;
    bool cancel = false;
    // A host's check that failed (reported at its top) refuses the move.
    const HandlerFailureWatch failure(g_);
    emit g_->LeaveCell(cur.column() + 1, cur.row() + 1, to.column() + 1, to.row() + 1, cancel);
    return !cancel && !failure.Failed();
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers mods) {
    const QModelIndex to = QTableView::moveCursor(action, mods);
    // A refused keyboard move leaves the cursor where it is.
    if (to.isValid() && to != currentIndex() && !leaveCellAllowed(to)) return currentIndex();
    return to;
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool ok = QTableView::edit(index, trigger, event);
    // editOpen keeps a second edit call on the same open editor from raising EditMode again.
    if (ok && state() == EditingState && !editOpen) {
        editOpen = true;
        editCol = index.column() + 1;
        editRow = index.row() + 1;
        editChanged = false;
        // Formula changes gathered during the edit are raised as Change events when it ends.
        pendingFormulaChanges.clear();
        emit g_->EditMode(editCol, editRow, 1, false);
    }
    return ok;
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
    if (!editOpen) return;
    editOpen = false;
    const int col = editCol, row = editRow;
    const bool changed = editChanged;
    // Copied before any event: a handler may open a new edit, which resets these fields.
    const auto formulaChanges = pendingFormulaChanges;
    pendingFormulaChanges.clear();
    emit g_->EditMode(col, row, 0, changed);
    // Order on close: EditMode off, then Change for the edited cell if it changed, then one Change
    // per formula-affected cell.
    if (changed) emit g_->Change(col, row);
    for (const auto& [c, r] : formulaChanges) emit g_->Change(c, r);
    // Enter and Esc end the edit but not permanent edit mode.
    ensureEditorLater();
}

void GridView::rowsGoing(int first, int last) {
    // first and last are 0-based, editRow 1-based, hence editRow - 1.
    if (!editOpen || editRow - 1 < first || editRow - 1 > last) return;
    editOpen = false;
    pendingFormulaChanges.clear();
    // The edit ends with no Change events, since its rows are going.
    emit g_->EditMode(editCol, editRow, 0, editChanged);
}

void GridView::ensureEditorLater() {
    // At most one reopen is queued at a time.
    if (!g_->EditModePermanent() || ensurePending_) return;
    ensurePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            ensurePending_ = false;
            const QModelIndex cur = currentIndex();
            const QWidget* fw = QApplication::focusWidget();
            const bool focused = hasFocus() || (fw && isAncestorOf(fw));
            // Checked again when it runs: the mode, the current cell, an edit already open, or
            // focus gone from the view may have changed since it was queued.
            if (!g_->EditModePermanent() || !cur.isValid() || state() == EditingState || !focused)
                return;
            const int col = cur.column() + 1, row = cur.row() + 1;
            // Locked cells and check boxes are not opened.
            if (g_->canEdit(col, row) && g_->CellType(col, row) != fpSpread::CellTypeCheckBox)
                edit(cur);
        },
        Qt::QueuedConnection);
}

void GridView::currentChanged(const QModelIndex& cur, const QModelIndex& prev) {
    QTableView::currentChanged(cur, prev);
    ensureEditorLater();
}

void GridView::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    // A first focus with no current cell puts the cursor on column 1, row 1.
    if (!currentIndex().isValid() && model() && model()->rowCount() > 0 &&
        model()->columnCount() > 0) {
        g_->SetActiveCell(1, 1);
    }
    ensureEditorLater();
}

static int mouseButton(Qt::MouseButton b) {
    return b == Qt::LeftButton ? 1 : (b == Qt::RightButton ? 2 : 4);
}

void GridView::mousePressEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    // A press outside the cells reports column and row 0.
    const int col = idx.isValid() ? idx.column() + 1 : 0;
    const int row = idx.isValid() ? idx.row() + 1 : 0;
    const QPoint gp = g_->mapFromGlobal(e->globalPosition().toPoint());
    emit g_->MouseDown(mouseButton(e->button()), VbShiftState(e->modifiers()), gp.x(), gp.y());
    if (e->button() == Qt::RightButton) {
        emit g_->RightClick(1, col, row, gp.x(), gp.y());
        return;
    }
    pressCol_ = col;
    pressRow_ = row;
    // A refused move skips the base class, so selection stays; pressCol_ and pressRow_ at -1 keep
    // the release from raising Click.
    if (idx.isValid() && idx != currentIndex() && !leaveCellAllowed(idx)) {
        pressCol_ = pressRow_ = -1;
        return;
    }
    QTableView::mousePressEvent(e);
    if (idx.isValid() && e->button() == Qt::LeftButton) {
        const int type = g_->CellType(col, row);
        // The check box toggles on the press itself, after the base class has moved the cursor,
        // and ButtonClicked gets the new state: 1 when it was off.
        if (type == fpSpread::CellTypeCheckBox && g_->canEdit(col, row)) {
            const bool on = g_->cellLook(col, row).checked;
            g_->UserSetText(col, row, on ? QStringLiteral("0") : QStringLiteral("1"));
            emit g_->ButtonClicked(col, row, on ? 0 : 1);
        }
    }
}

void GridView::mouseReleaseEvent(QMouseEvent* e) {
    QTableView::mouseReleaseEvent(e);
    const QModelIndex idx = indexAt(e->position().toPoint());
    const QPoint gp = g_->mapFromGlobal(e->globalPosition().toPoint());
    emit g_->MouseUp(mouseButton(e->button()), VbShiftState(e->modifiers()), gp.x(), gp.y());
    if (e->button() != Qt::LeftButton || !idx.isValid()) return;
    const int col = idx.column() + 1, row = idx.row() + 1;
    // Click fires only when pressed and released over the same cell.
    if (col != pressCol_ || row != pressRow_) return;
    if (g_->CellType(col, row) == fpSpread::CellTypeButton &&
        !(g_->Lock(col, row) && g_->Protect()))
        emit g_->ButtonClicked(col, row, 0);
    emit g_->Click(col, row);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && idx.isValid())
        emit g_->DblClick(idx.column() + 1, idx.row() + 1);
    // Only a left double click reaches the base class, so any other button never starts an edit.
    if (e->button() == Qt::LeftButton) QTableView::mouseDoubleClickEvent(e);
}

void GridView::keyPressEvent(QKeyEvent* e) {
    // Text a cell cannot hold raises no key: the cell's editor refuses it.
    if (!keyFromEditor && !EntryRefuses(e->text())) {
        int code = VbKeyCode(e);
        const int orig = code;
        emit g_->KeyDown(code, VbShiftState(e->modifiers()));
        // A handler that set a nonzero code to 0 swallows the key.
        if (orig != 0 && code == 0) {
            e->accept();
            return;
        }
        if (int ascii = VbKeyAscii(e); ascii != 0) {
            emit g_->KeyPress(ascii);
            // A KeyPress handler may set ascii to 0 to swallow the key.
            if (ascii == 0) {
                e->accept();
                return;
            }
        }
    }
    const int code = VbKeyCode(e);
    // Ignored keys go on to the parent widgets.
    if (code >= 112 && code <= 123) {  // function keys belong to the window
        e->ignore();
        return;
    }
    const QModelIndex cur = currentIndex();
    // Space acts on check boxes and buttons only when no editor is open.
    if (e->key() == Qt::Key_Space && cur.isValid() && state() != EditingState) {
        const int col = cur.column() + 1, row = cur.row() + 1;
        if (g_->CellType(col, row) == fpSpread::CellTypeCheckBox && g_->canEdit(col, row)) {
            const bool on = g_->cellLook(col, row).checked;
            g_->UserSetText(col, row, on ? QStringLiteral("0") : QStringLiteral("1"));
            emit g_->ButtonClicked(col, row, on ? 0 : 1);
            e->accept();
            return;
        }
        // A button cell is a button: Space presses it, as the mouse does.
        if (g_->CellType(col, row) == fpSpread::CellTypeButton &&
            !(g_->Lock(col, row) && g_->Protect())) {
            emit g_->ButtonClicked(col, row, 0);
            e->accept();
            return;
        }
    }
    // F2 is passed to the parents; the table's own F2 edit trigger is not used.
    if (e->key() == Qt::Key_F2) {
        e->ignore();
        return;
    }
    QTableView::keyPressEvent(e);
}

void GridView::keyReleaseEvent(QKeyEvent* e) {
    int code = VbKeyCode(e);
    emit g_->KeyUp(code, VbShiftState(e->modifiers()));
    QTableView::keyReleaseEvent(e);
}

void GridView::paintEvent(QPaintEvent* e) {
    // Cleared and enabled only for the length of this paint, and only when merge columns exist, so
    // nothing from a previous paint is reused.
    g_->joinMemo_.clear();
    g_->joinMemoOn_ = g_->mergeColCount() > 0;
    // Every cell fills its whole rectangle, so the viewport is not filled first (it paints
    // opaquely): only the part no cell covers gets the background here. On a plain device the
    // cells leave their lines to one pass over the painted area.
    QWidget* vp = viewport();
    {
        const QHeaderView* hh = horizontalHeader();
        const QHeaderView* vh = verticalHeader();
        const bool cells = model()->rowCount() > 0 && model()->columnCount() > 0;
        const int right = cells ? hh->length() - hh->offset() : 0;
        const int bottom = cells ? vh->length() - vh->offset() : 0;
        // The part of the region beyond the last column and row, e.g. x 500 to 700 when cells end
        // at 500 in a 700 px viewport.
        const QRegion bare = e->region() - QRect(0, 0, std::max(0, right), std::max(0, bottom));
        if (!bare.isEmpty()) {
            QPainter p(vp);
            const QBrush base = vp->palette().brush(vp->backgroundRole());
            for (const QRect& r : bare) p.fillRect(r, base);
        }
    }
    // Batched lines need one device pixel per logical pixel; at other ratios each cell draws its
    // own lines.
    linesAfterCells = vp->devicePixelRatio() == 1;
    // A region of several rectangles gives an empty area, so no kept picture is stored during this
    // paint.
    paintArea = e->region().rectCount() == 1 ? e->region().boundingRect() : QRect();
    // Reset so a frame from an earlier paint is not drawn again.
    focusRect = QRect();
    QTableView::paintEvent(e);
    if (linesAfterCells) paintGridLines(e->region());
    linesAfterCells = false;
    g_->joinMemoOn_ = false;
    g_->joinMemo_.clear();
}

void GridView::paintGridLines(const QRegion& region) {
    const GridStore& s = g_->store();
    QPainter p(viewport());
    const QRect area = region.boundingRect();
    const int rows = model()->rowCount(), cols = model()->columnCount();
    // rowAt and columnAt give -1 past the last row or column, which is clamped to the last one
    // below.
    int r1 = rowAt(area.top()), r2 = rowAt(area.bottom());
    int c1 = columnAt(area.left()), c2 = columnAt(area.right());
    // Nothing is drawn when the area starts beyond the cells; only the focus frame may still be
    // drawn.
    if (rows > 0 && cols > 0 && r1 >= 0 && c1 >= 0 && (s.gridVert || s.gridHoriz)) {
        if (r2 < 0) r2 = rows - 1;
        if (c2 < 0) c2 = cols - 1;
        const QColor line = ColorFromNumber(s.gridColor);
        const int top = rowViewportPosition(r1);
        const int bottom = rowViewportPosition(r2) + rowHeight(r2);
        const int left = columnViewportPosition(c1);
        const int right = columnViewportPosition(c2) + columnWidth(c2);
        // The right edge of every column, the bottom edge of every row: the pixels each cell
        // would fill along its own right and bottom sides.
        if (s.gridVert)
            for (int c = c1; c <= c2; ++c) {
                const int w = columnWidth(c);
                // The line is the column's last pixel column, the one each cell would fill along
                // its right side.
                if (w > 0 && !isColumnHidden(c))
                    p.fillRect(QRect(columnViewportPosition(c) + w - 1, top, 1, bottom - top),
                               line);
            }
        if (s.gridHoriz) {
            const bool merging = g_->mergeColCount() > 0;
            for (int r = r1; r <= r2; ++r) {
                const int h = rowHeight(r);
                if (h <= 0 || isRowHidden(r)) continue;
                const int y = rowViewportPosition(r) + h - 1;
                if (!merging) {
                    p.fillRect(QRect(left, y, right - left, 1), line);
                    continue;
                }
                // A merged run has no line between its cells.
                for (int c = c1; c <= c2; ++c) {
                    const int w = columnWidth(c);
                    // r is 0-based, so row r + 2 is the row after it in 1-based numbering: no line
                    // where it joins this one.
                    if (w > 0 && !isColumnHidden(c) && !g_->joinsAbove(c + 1, r + 2))
                        p.fillRect(QRect(columnViewportPosition(c), y, w, 1), line);
                }
            }
        }
    }
    if (focusRect.isValid()) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(focusRect);
    }
}

bool GridView::viewportEvent(QEvent* e) {
    // With text tips off (0) the base class handles tool tips.
    if (e->type() == QEvent::ToolTip && g_->TextTip() != 0) {
        auto* he = static_cast<QHelpEvent*>(e);
        const QModelIndex idx = indexAt(he->pos());
        if (idx.isValid()) {
            const CellLook l = g_->cellLook(idx.column() + 1, idx.row() + 1);
            const int w =
                QFontMetrics(CellDeviceFont(l.font, kPxPerPt, true)).horizontalAdvance(l.text);
            // A tip shows only for text wider than its cell less 4 px, i.e. text that is cut off.
            if (!l.text.isEmpty() && w + 4 > visualRect(idx).width()) {
                QToolTip::showText(he->globalPos(), l.text, viewport(), visualRect(idx));
                return true;
            }
        }
        QToolTip::hideText();
        // Cells whose text fits hide any tip that is showing.
        e->ignore();
        return true;
    }
    return QTableView::viewportEvent(e);
}

void GridView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Merged runs paint their text at a place worked out from the visible rows, so after scrolling
    // every visible cell is painted again.
    if (g_->mergeColCount() > 0) viewport()->update();
    const int left = g_->LeftCol(), top = g_->TopRow();
    // Reported only when the top-left cell changes, with the old position first, then the new.
    if (left != lastLeft_ || top != lastTop_) {
        const int ol = lastLeft_, ot = lastTop_;
        lastLeft_ = left;
        lastTop_ = top;
        emit g_->TopLeftChange(ol, ot, left, top);
    }
}

}  // namespace platform::grid

// ---- the grid's own tool tips ----------------------------------------------------------

namespace platform {

// Colours of -1 keep the tool tip's own; a font with no family keeps the tool tip's font.
void fpSpread::SetTextTipAppearance(const QFont& font, long backColor, long foreColor) {
    tipFont_ = font;
    tipBack_ = backColor;
    tipFore_ = foreColor;
}

void fpSpread::ShowTextTip(const QPoint& globalPos, const QString& text) {
    // An empty text hides any tip showing.
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // The tip label takes the tool-tip font and palette when it is shown; the application's
    // own are put back afterwards, so other widgets keep theirs.
    const QFont oldFont = QToolTip::font();
    const QPalette oldPal = QToolTip::palette();
    QPalette pal = oldPal;
    if (tipBack_ != -1) pal.setColor(QPalette::ToolTipBase, ColorFromNumber(tipBack_));
    if (tipFore_ != -1) pal.setColor(QPalette::ToolTipText, ColorFromNumber(tipFore_));
    QToolTip::setPalette(pal);
    if (!tipFont_.family().isEmpty()) QToolTip::setFont(tipFont_);
    QToolTip::showText(globalPos, text, view());
    // Restored right after showing: the tip already took its font and palette, and other widgets'
    // tips keep the application's.
    QToolTip::setFont(oldFont);
    QToolTip::setPalette(oldPal);
}

}  // namespace platform
