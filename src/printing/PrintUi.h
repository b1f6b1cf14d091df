#pragma once
// Building the print windows' controls: a name (a control array member as "name(i)"), a
// caption where the kind of control shows one, and a rectangle in twips.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QString>

#include "platform/Forms.h"
#include "platform/Units.h"

namespace printing::ui {

inline QRect Px(int left, int top, int width, int height) {
    return QRect(platform::TwipsToPx(left), platform::TwipsToPx(top), platform::TwipsToPx(width),
                 platform::TwipsToPx(height));
}

template <class W>
W* Place(W* w, const QString& name, const QString& caption, QRect twips) {
    static const QRegularExpression arrayName(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
    if (const auto m = arrayName.match(name); m.hasMatch())
        platform::SetCtrlIndex(w, m.captured(1), m.captured(2).toInt());
    else
        w->setObjectName(name);
    if constexpr (std::is_base_of_v<QAbstractButton, W> || std::is_base_of_v<QLabel, W> ||
                  std::is_base_of_v<QLineEdit, W>)
        w->setText(caption);
    else if constexpr (std::is_base_of_v<QGroupBox, W>)
        w->setTitle(caption);
    w->setGeometry(Px(twips.x(), twips.y(), twips.width(), twips.height()));
    return w;
}

template <class W>
W* Add(QWidget* parent, const QString& name, const QString& caption, QRect twips) {
    return Place(new W(parent), name, caption, twips);
}

// Centres a window of its own on the screen.
inline void CentreOnScreen(platform::Form* f) {
    f->Move((platform::ScreenWidth() - f->Width()) / 2,
            (platform::ScreenHeight() - f->Height()) / 2);
}

}  // namespace printing::ui
