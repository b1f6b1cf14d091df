/*
 * Turns one line of a control table into a placed widget. Setup moves the widget onto the
 * Controls' parent, names it, gives it a font only when the table names one, sets its caption by
 * widget kind and places it from twips. Placing comes last, so a zero width or height is measured
 * with the final font and caption.
 */
#include "shell/Controls.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/Panels.h"
#include "platform/Units.h"

namespace shell {

QRect TwipsRect(const Twips& r) {
    using platform::TwipsToPx;
    // Each field is converted on its own, so the right edge in pixels is TwipsToPx(left) +
    // TwipsToPx(width), which can differ by rounding from converting left + width.
    return QRect(TwipsToPx(r.left), TwipsToPx(r.top), TwipsToPx(r.width), TwipsToPx(r.height));
}

QFont MakeFont(const FontLook& fs, const QFont& base) {
    QFont f = base;
    // An empty family keeps the base's families, and a size of 0 or less keeps the base's size;
    // bold is always taken from fs, so a look that is not bold clears a bold base.
    if (!fs.family.isEmpty()) f.setFamilies(platform::StandInFamilies(fs.family));
    if (fs.size > 0) f.setPointSizeF(fs.size);
    f.setBold(fs.bold);
    platform::FitDesignWidth(f);
    return f;
}

void SetControlName(QWidget* w, const QString& name) {
    // "pnlLabel(2)" captures "pnlLabel" and 2; "(3)" has nothing before the bracket, does not
    // match and becomes the plain objectName "(3)".
    static const QRegularExpression indexed(QStringLiteral("^(.+)\\((\\d+)\\)$"));
    const QRegularExpressionMatch m = indexed.match(name);
    if (m.hasMatch())
        platform::SetCtrlIndex(w, m.captured(1), m.captured(2).toInt());
    else
        w->setObjectName(name);
}

void SetControlCaption(QWidget* w, const QString& caption) {
    if (caption.isEmpty()) return;
    // The first matching kind wins; the "Caption" and then "text" properties are tried only for
    // widgets of none of the listed kinds, and a widget matching nothing gets no caption.
    if (auto* p = qobject_cast<platform::SSPanel*>(w))
        p->SetCaption(caption);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(caption);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(caption);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(caption);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(caption);
    else if (w->isWindow())
        w->setWindowTitle(caption);
    else if (w->metaObject()->indexOfProperty("Caption") >= 0)
        w->setProperty("Caption", caption);
    else if (w->metaObject()->indexOfProperty("text") >= 0)
        w->setProperty("text", caption);
}

void PlaceControl(QWidget* w, const Twips& r) {
    const QRect px = TwipsRect(r);
    // Example: width 0, height 360 twips; adjustSize gives the natural size, the widget moves to
    // left/top, then only the height is set to the pixels of 360.
    if (r.width <= 0 || r.height <= 0) {
        w->adjustSize();
        w->move(px.topLeft());
        if (r.width > 0) w->resize(px.width(), w->height());
        if (r.height > 0) w->resize(w->width(), px.height());
    } else {
        w->setGeometry(px);
    }
}

void Controls::Setup(QWidget* w, const QString& name, const QString& caption, const Twips& rect,
                     const FontLook& font) {
    // Add already builds the widget on parent_; a widget passed to Put may come from elsewhere.
    if (w->parentWidget() != parent_) w->setParent(parent_);
    SetControlName(w, name);
    if (!font.family.isEmpty() || font.size > 0 || font.bold)
        w->setFont(MakeFont(font, parent_->font()));
    SetControlCaption(w, caption);
    PlaceControl(w, rect);
}

}  // namespace shell
