/*
 * Builds the two-bar progress window and splits a total step count into steps per block and a
 * number of blocks, so that no bar's maximum exceeds 32767. SetFormMode must be called before
 * ProgInc. It sets both maxima, resets the values and remainder_ (which shortens the last block),
 * then shows the window and lets it paint once. ProgInc then advances the step bar and rolls it
 * over into the block bar.
 */
#include "shell/FrmProgress.h"

#include <QApplication>
#include <QProgressBar>

#include "shell/Controls.h"

namespace shell {

namespace {
// A 7680 by 810 twip dialog frame, centred on the screen, without key preview.
FormFrame ProgressSpec() {
    FormFrame fs = DialogFrame(QString(), 7680, 810);
    fs.place = Place::ScreenCentred;
    fs.keyPreview = false;
    return fs;
}
}  // namespace

FrmProgress::FrmProgress() : BusinessForm("FrmProgress", ProgressSpec()) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    Controls ui(this);
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the upper step bar and index 1 the lower block bar. Both run from 0 to 100
        // until SetFormMode sets their maxima.
        auto* bar = ui.Add<QProgressBar>(QString("ProgressBar1(%1)").arg(i), QString(),
                                         {98, i == 0 ? 90 : 435, 7485, 285});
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
    // Example: maxval 250 gives a step maximum of 100, blockMax 250/100+1 = 3 and remainder_ 50,
    // so the blocks hold 100, 100 and 50 steps. A total of 0 or less matches no branch: the step
    // bar keeps its previous maximum and there is one block.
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
    // The block bar starts at 1 because the first block is already under way.
    block->setValue(1);

    if (!IsLoaded()) platform::LoadForm(this);  // placed on the screen's centre
    show();  // without activating: the window that works on keeps the keyboard
    QApplication::processEvents();
}

void FrmProgress::ProgInc() {
    QProgressBar* step = bars_[0];
    QProgressBar* block = bars_[1];
    // While the step bar has room it moves one step. At its maximum it restarts at 1 rather than
    // 0, so the step that rolls over counts as the first step of the next block.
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
        // Past the last block the block bar starts again at 1.
        block->setValue(1);
    }
}

}  // namespace shell
