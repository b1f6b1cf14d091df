#include "shell/FrmProgress.h"

#include <QApplication>
#include <QProgressBar>
#include <QScreen>

#include "platform/Units.h"

namespace shell {

using platform::TwipsToPx;

FrmProgress::FrmProgress() : Form("FrmProgress", Kind::TopLevel) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPx(7680), TwipsToPx(810));
    const int tops[2] = {90, 435};
    for (int i = 0; i < 2; ++i) {
        auto* bar = new QProgressBar(this);
        bar->setObjectName(QString("ProgressBar1(%1)").arg(i));
        bar->setGeometry(TwipsToPx(98), TwipsToPx(tops[i]), TwipsToPx(7485), TwipsToPx(285));
        bar->setTextVisible(false);
        bar->setRange(0, 100);
        bar->setValue(0);
        bars_[i] = bar;
    }
}

void FrmProgress::SetFormMode(const QString& Title, long maxval) {
    setWindowTitle(Title);
    QProgressBar* step = bars_[0];
    QProgressBar* block = bars_[1];
    constexpr long kBar = 32767;  // the largest maximum one bar takes
    int blockMax = 1;
    remainder_ = 0;
    if (maxval >= 1 && maxval <= 100) {
        step->setMaximum(static_cast<int>(maxval));
    } else if (maxval > 100 && maxval <= 100 * kBar) {
        step->setMaximum(100);
        blockMax = static_cast<int>(maxval / 100 + 1);
        remainder_ = static_cast<int>(maxval % 100);
    } else if (maxval > 100 * kBar && maxval <= kBar * kBar) {
        step->setMaximum(kBar);
        blockMax = static_cast<int>(maxval / kBar + 1);
        remainder_ = static_cast<int>(maxval % kBar);
    } else if (maxval > kBar * kBar) {
        step->setMaximum(kBar);
        blockMax = kBar;
    }
    block->setMaximum(blockMax);
    step->setValue(0);
    block->setValue(1);

    if (!placed_) {
        placed_ = true;
        if (QScreen* s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }
    if (!IsLoaded()) platform::LoadForm(this);
    show();  // without activating: the window that works on keeps the keyboard
    QApplication::processEvents();
}

void FrmProgress::ProgInc() {
    QProgressBar* step = bars_[0];
    QProgressBar* block = bars_[1];
    if (step->maximum() > step->value()) {
        step->setValue(step->value() + 1);
        return;
    }
    step->setValue(1);
    if (block->maximum() > block->value()) {
        block->setValue(block->value() + 1);
        // The last block may be shorter than the others.
        if (block->value() == block->maximum() && remainder_ > 0) step->setMaximum(remainder_);
    } else {
        block->setValue(1);
    }
}

}  // namespace shell
