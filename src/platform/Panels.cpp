/*
 * Draws the caption panel and the colour button. Both store colours as colour numbers and turn
 * them into QColor through ColorFromNumber only when painting or when setting the palette. SSPanel
 * paints everything itself and emits Click. ChameleonButton lets QPushButton paint with a changed
 * palette and adds its own focus frame. ApplyMousePointer maps pointer numbers to Qt cursors for
 * both controls.
 */
#include "platform/Panels.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/Units.h"

namespace platform {

namespace {
// Colour numbers both controls start with; they go through ColorFromNumber like any other colour
// number.
constexpr long kButtonFace = static_cast<long>(0x8000000FUL);
constexpr long kButtonText = static_cast<long>(0x80000012UL);
}  // namespace

void ApplyMousePointer(QWidget* w, int pointer) {
    if (!w) return;
    switch (pointer) {
        case 1:
            w->setCursor(Qt::ArrowCursor);
            break;
        case 2:
            w->setCursor(Qt::CrossCursor);
            break;
        case 3:
            w->setCursor(Qt::IBeamCursor);
            break;
        case 11:
            w->setCursor(Qt::WaitCursor);
            break;
        case 13:
            w->setCursor(Qt::BusyCursor);
            break;
        case 99:
            w->setCursor(Qt::PointingHandCursor);
            break;
        // Any unlisted number, 0 included, unsets the cursor, so the widget shows its parent's
        // cursor.
        default:
            w->unsetCursor();
            break;
    }
}

QString CaptionDisplayText(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A lone "&" is dropped and the next character kept: "&Save" gives "Save", "A&&B" gives
        // "A&B", and a trailing "&" vanishes.
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

// --- SSPanel ----------------------------------------------------------------

SSPanel::SSPanel(QWidget* parent, const QString& name)
    : QFrame(parent), backColor_(kButtonFace), foreColor_(kButtonText) {
    if (!name.isEmpty()) setObjectName(name);
    // paintEvent fills the whole rectangle with the back colour itself, so automatic background
    // fill stays off.
    setAutoFillBackground(false);
}

void SSPanel::SetCaption(const QString& caption) {
    caption_ = caption;
    // Each setter only stores its value and schedules a repaint; paintEvent reads all of them.
    update();
}

void SSPanel::SetBackColor(long colorNumber) {
    backColor_ = colorNumber;
    update();
}

void SSPanel::SetForeColor(long colorNumber) {
    foreColor_ = colorNumber;
    update();
}

void SSPanel::SetMousePointer(int pointer) {
    mousePointer_ = pointer;
    ApplyMousePointer(this, pointer);
}

void SSPanel::SetAlignment(Qt::Alignment a) {
    align_ = a;
    update();
}

void SSPanel::SetBevelOuter(int bevel) {
    bevel_ = bevel;
    update();
}

void SSPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, ColorFromNumber(backColor_));
    // The bevel is one pixel wide. Raised draws light on the top and left and dark on the bottom
    // and right. Any other nonzero value, 1 included, swaps the colours and draws inset.
    if (bevel_ != bvNone) {
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        const QColor tl = bevel_ == bvRaised ? light : dark;
        const QColor br = bevel_ == bvRaised ? dark : light;
        p.setPen(tl);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(br);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    p.setPen(ColorFromNumber(foreColor_));
    p.setFont(font());
    // TextShowMnemonic underlines the letter after a single "&" and shows "&&" as one "&", which
    // matches CaptionDisplayText.
    int flags = static_cast<int>(align_) | Qt::TextShowMnemonic;
    if (wordWrap_) flags |= Qt::TextWordWrap;
    // The caption is inset 3 pixels from the left and right edges and 1 pixel from the top and
    // bottom.
    p.drawText(r.adjusted(3, 1, -3, -1), flags, caption_);
}

void SSPanel::mouseReleaseEvent(QMouseEvent* e) {
    QFrame::mouseReleaseEvent(e);
    // Click fires only when the left button is released inside the panel, so moving off the panel
    // before release cancels it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Click();
}

// --- ChameleonButton --------------------------------------------------------

ChameleonButton::ChameleonButton(QWidget* parent, const QString& name)
    : QPushButton(parent), backColor_(kButtonFace), foreColor_(kButtonText) {
    if (!name.isEmpty()) setObjectName(name);
    // Neither auto-default nor default, so Enter in a dialog does not press this button.
    setAutoDefault(false);
    setDefault(false);
}

void ChameleonButton::SetBackColor(long colorNumber) {
    backColor_ = colorNumber;
    ApplyColors();
}

void ChameleonButton::SetForeColor(long colorNumber) {
    foreColor_ = colorNumber;
    ApplyColors();
}

void ChameleonButton::SetMousePointer(int pointer) {
    mousePointer_ = pointer;
    ApplyMousePointer(this, pointer);
}

void ChameleonButton::paintEvent(QPaintEvent* e) {
    QPushButton::paintEvent(e);
    // The style marks a focused button by a tint of its edge, which its own
    // colour hides: a dotted frame in the text colour inside the edge shows
    // the focus, once the keyboard has moved it, as the style shows it.
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
    QPainter p(this);
    p.setPen(QPen(ColorFromNumber(foreColor_), 1, Qt::DotLine));
    // The frame is inset 3 pixels on each side: a stroked rectangle is one pixel larger than its
    // rect, hence -4 on the right and bottom.
    p.drawRect(rect().adjusted(3, 3, -4, -4));
}

void ChameleonButton::ApplyColors() {
    QPalette pal = palette();
    // The back colour goes to both the Button and Window roles and the text colour to ButtonText.
    // Autofill is turned on so the background is filled as well.
    pal.setColor(QPalette::Button, ColorFromNumber(backColor_));
    pal.setColor(QPalette::Window, ColorFromNumber(backColor_));
    pal.setColor(QPalette::ButtonText, ColorFromNumber(foreColor_));
    setPalette(pal);
    setAutoFillBackground(true);
    update();
}

}  // namespace platform
