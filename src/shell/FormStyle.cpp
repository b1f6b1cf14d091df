/*
 * Styling helpers for windows and search combos. SetFormStyle gives a window the main frame's
 * icon. When the colour theme is on, it also recolours marker-coloured panels and resets
 * ChameleonButton pointers. The find-operator helpers fill a combo with four match modes and read
 * a mode back from an item's first three characters.
 */
#include "shell/FormStyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMetaObject>

#include "core/Session.h"
#include "core/muString.h"
#include "platform/Forms.h"
#include "platform/Panels.h"
#include "platform/grid/fpSpread.h"
#include "shell/muFormCtrl.h"

using core::U;

namespace shell {
namespace {

// FindOpMode reads the first three characters without spaces: "s* " gives "s*", "=  " gives "=".
const char* const kFindOps[] = {"*s*: 검색어를 포함", "s* : 검색어로 시작", "*s : 검색어로 끝남",
                                "=  : 검색어와 일치"};

QComboBox* InnerCombo(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w)) return c;
    // Accepts a combo itself or a widget holding one; null gives null.
    return w ? w->findChild<QComboBox*>() : nullptr;
}

}  // namespace

void SetFormStyle(QWidget* frm, bool bIcon) {
    if (!frm) return;
    if (bIcon) {
        const platform::Form* frame = platform::MDIFrame();
        // The frame itself, or a window with no frame, gets the program icon instead.
        frm->setWindowIcon(frame && frame != frm ? frame->windowIcon() : platform::ProgramIcon());
    }
    if (!core::gDisplay().gUseColorTheme) return;
    for (QWidget* w : frm->findChildren<QWidget*>()) {
        if (auto* panel = qobject_cast<platform::SSPanel*>(w)) {
            // Panels of any other colour keep their colours; among themed panels, a caption
            // starting with '*' gets the caption colour, the others 0.
            if (panel->BackColor() != kPanelMarkerColor) continue;
            panel->SetBackColor(kThemePanelColor);
            panel->SetForeColor(panel->Caption().startsWith('*') ? kThemeCaptionColor : 0);
        } else if (auto* button = qobject_cast<platform::ChameleonButton*>(w)) {
            button->SetMousePointer(0);
        }
    }
}

void SetSpreadShadowColor(QWidget* frm, long color) {
    for (platform::fpSpread* spread : frm->findChildren<platform::fpSpread*>())
        spread->SetShadowColor(color);
}

// An index outside 0..3 gives an empty string.
QString FindOpItem(int idx) { return idx >= 0 && idx < 4 ? U(kFindOps[idx]) : QString(); }

QString FindOpMode(const QString& itemText) { return itemText.left(3).remove(' '); }

void SetFindOpCombo(QWidget* combo, int idx) {
    QComboBox* box = InnerCombo(combo);
    if (!box) return;
    box->clear();
    for (const char* item : kFindOps) box->addItem(U(item));
    // An out-of-range idx leaves no item selected.
    box->setCurrentIndex(idx >= 0 && idx < box->count() ? idx : -1);

    constexpr int kDropWidth = 2500, kDropHeight = 2000;  // twips
    // The cast is on the widget passed in, not the inner combo; a widget that sizes its own drop
    // list does so, and any other has CmbSetSize applied to the inner combo.
    if (auto* own = dynamic_cast<DropListSizing*>(combo)) {
        own->SetListSize(kDropWidth, kDropHeight);
        return;
    }
    CmbSetSize(box, kDropWidth, kDropHeight);
}

}  // namespace shell
