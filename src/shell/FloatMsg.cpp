/*
 * Shows one short notice at a time. FloatMsg closes any earlier label held in a function-static
 * QPointer, builds a frameless tooltip-style label that takes no focus, centres it on the active
 * window or the screen, and schedules its close. WA_DeleteOnClose deletes it, after which the
 * pointer reads null.
 */
#include "shell/FloatMsg.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace shell {
namespace {

QPointer<QLabel>& Current() {
    // QPointer turns null once the label is deleted, so a deleted notice is never closed again.
    static QPointer<QLabel> current;
    return current;
}

QRect PlacementArea() {
    if (QWidget* w = QApplication::activeWindow()) return w->frameGeometry();
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->availableGeometry();
    // Used only when there is neither an active window nor a primary screen.
    return QRect(0, 0, 800, 600);
}

}  // namespace

void FloatMsg(const QString& text, int ms) {
    // The count is a 16-bit number for the callers; keep it in that range.
    ms = qBound(0, ms, 32767);
    if (Current()) Current()->close();

    auto* label = new QLabel(text);
    label->setObjectName("FloatMsg");
    label->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus);
    label->setAttribute(Qt::WA_ShowWithoutActivating);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAttribute(Qt::WA_DeleteOnClose);
    label->setFocusPolicy(Qt::NoFocus);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(
        "QLabel#FloatMsg { background: #2f3b4c; color: white; border: 1px solid #1c2430;"
        " padding: 14px 28px; font-size: 11pt; font-weight: bold; }");
    label->adjustSize();
    const QRect area = PlacementArea();
    label->move(area.center() - QPoint(label->width() / 2, label->height() / 2));
    label->show();
    Current() = label;
    // The label is the timer's context, so the timer is dropped if the label is deleted first.
    QTimer::singleShot(ms, label, &QWidget::close);
}

QWidget* CurrentFloatMsg() {
    QLabel* l = Current();
    // Between close and deferred deletion the pointer can still be set, hence the visibility test.
    return l && l->isVisible() ? l : nullptr;
}

}  // namespace shell
