/*
 * Implements the window helpers declared alongside, with sizes and offsets in twips. FormMinSize
 * grows a window, FormSetPos places it, FormFocus and ShowFormModal show it, and UnloadAllForms
 * and IsFormLoaded find windows by name without regard to letter case. Key helpers turn Enter and
 * the arrow keys into Tab moves. CtrlText is the shared way of reading a control's text, and
 * SelAllText and CheckRequired build on it. IsCtrlArray and GetSelOptionIdx use
 * platform::CtrlIndex for array positions. A null window raises core::AppError.
 */
#include "shell/muFormCtrl.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/muString.h"
#include "platform/DropDown.h"
#include "platform/Units.h"
#include "platform/VbControl.h"

using core::U;

namespace shell {

using platform::Form;

namespace {

// Defaults FormMinSize uses when a negative minimum is passed, in twips.
constexpr int kDefMinWidth = 4635;
constexpr int kDefMinHeight = 5000;
// Error number GetSelOptionIdx raises when a position from 0 to the list size minus one has no
// button.
constexpr int errControlArrayElement = 340;

// A masked edit box: our own masked controls say so by their kind name, a
// line edit with an input mask is one too.
bool IsMaskEdBox(const QWidget* w) {
    if (!w) return false;
    if (w->property("vbKind").toString() == QLatin1String("MaskEdBox")) return true;
    if (QString::fromLatin1(w->metaObject()->className()).endsWith("MaskEdBox")) return true;
    // A plain QLineEdit counts only when it carries a non-empty input mask.
    auto* le = qobject_cast<const QLineEdit*>(w);
    return le && !le->inputMask().isEmpty();
}

}  // namespace

bool FormMinSize(Form* frm, int minWidth, int minHeight) {
    if (!frm) throw core::AppError(core::errObjectNotSet, "Object variable not set");
    // ok is returned on every path, so a minimised window, or one with no inner area, reports
    // false and is never resized.
    const bool ok = frm->WindowState() != platform::vbMinimized && frm->ScaleWidth() > 0 &&
                    frm->ScaleHeight() > 0;
    // Maximised windows keep their size; only a normal window with an inner area is grown.
    if (frm->WindowState() == platform::vbMaximized || !ok) return ok;
    if (minWidth < 0) minWidth = kDefMinWidth;
    if (minHeight < 0) minHeight = kDefMinHeight;
    // Each side grows on its own: with the defaults, a 3000 x 6000 window becomes 4635 x 6000, and
    // Move is called only when a side changed.
    const int w = std::max(frm->Width(), minWidth);
    const int h = std::max(frm->Height(), minHeight);
    if (w != frm->Width() || h != frm->Height()) frm->Move(frm->Left(), frm->Top(), w, h);
    return ok;
}

void FormSetPos(Form* frm, const QWidget* anchor, int hMode, int vMode, int offX, int offY) {
    if (!frm) throw core::AppError(core::errObjectNotSet, "Object variable not set");
    int x = 0;
    int y = 0;
    if (!anchor) {
        // With no anchor, hMode and vMode are ignored and the window is centred; integer division
        // rounds down.
        x = (platform::ScreenWidth() - frm->Width()) / 2;
        y = (platform::ScreenHeight() - frm->Height()) / 2;
    } else {
        // The anchor's screen position and size are converted from pixels to twips, so all the
        // arithmetic uses frm's units.
        const QPoint g = anchor->mapToGlobal(QPoint(0, 0));
        const int ax = platform::PxToTwips(g.x());
        const int ay = platform::PxToTwips(g.y());
        const int aw = platform::PxToTwips(anchor->width());
        const int ah = platform::PxToTwips(anchor->height());
        switch (hMode) {
            case posLeftAlign:
                x = ax;
                break;
            case posRightAlign:
                x = ax + aw - frm->Width();
                break;
            case posHCenter:
                // Example: an anchor at 1000 that is 2000 wide and a window 3000 wide give x =
                // 1000 - 500 = 500.
                x = ax - (frm->Width() - aw) / 2;
                break;
            // An unknown mode leaves x at 0, the screen's left edge; the vertical switch does the
            // same for y.
            default:
                break;
        }
        switch (vMode) {
            case posBelow:
                y = ay + ah;
                break;
            case posAbove:
                y = ay - frm->Height();
                break;
            case posVCenter:
                y = ay - (frm->Height() - ah) / 2;
                break;
            case posTopAlign:
                y = ay;
                break;
            default:
                break;
        }
    }
    // The offsets apply both beside an anchor and when the window is centred on the screen.
    frm->Move(x + offX, y + offY);
}

namespace {

// Where a window given the focus puts it: the control that had it last, else
// the first tab stop; the window itself only when it has no control to take it.
QWidget* ActiveControl(Form* frm) {
    // A candidate must be a visible, enabled descendant, and never the form itself.
    auto takes = [frm](QWidget* w) {
        return w && w != frm && frm->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(frm);
    };
    if (QWidget* last = frm->focusWidget(); takes(last)) return last;
    // Walks the focus chain once around from the form and stops when it reaches frm again or a
    // null link; widgets with a focus proxy, or without Tab focus, are skipped.
    for (QWidget* w = frm->nextInFocusChain(); w && w != frm; w = w->nextInFocusChain())
        if (takes(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) return w;
    return frm;
}

}  // namespace

void FormFocus(Form* frm) {
    core::Guarded(core::InModule("FormFocus", "modFrmCtrl"), [&] {
        if (!frm) throw core::AppError(core::errObjectNotSet, "Object variable not set");
        frm->Show();
        // When the window is still not loaded after Show, there is nothing to focus.
        if (!frm->IsLoaded()) return;
        if (frm->WindowState() == platform::vbMinimized) frm->SetWindowState(platform::vbNormal);
        // The top-level window is activated first, then the focus is set inside it.
        frm->OuterWindow()->activateWindow();
        ActiveControl(frm)->setFocus(Qt::OtherFocusReason);
    });
}

void ShowFormModal(Form* frm, QWidget* owner) {
    if (!frm) throw core::AppError(core::errObjectNotSet, "Object variable not set");
    QWidget* realOwner = owner;
    if (owner) {
        // owner may be a control; HostForm finds the form it sits on.
        Form* of = qobject_cast<Form*>(owner);
        if (!of) of = platform::HostForm(owner);
        const bool toFrame = of && (of->Name().toLower() == QLatin1String("frmmain") ||
                                    of->IsMDIChild() || of->FormKind() == Form::Kind::MdiFrame);
        if (toFrame) {
            Form* frame = platform::EnsureMDIFrame();
            // Falls back to the given owner when EnsureMDIFrame yields no frame.
            realOwner = frame ? static_cast<QWidget*>(frame) : owner;
        }
    }
    platform::ShowModal(frm, realOwner);
}

void UnloadAllForms(const QString& exceptName) {
    // Both names are upper-cased, so letter case never decides a match.
    const QString except = exceptName.toUpper();
    for (Form* f : platform::Forms()) {
        if (!f->IsLoaded() || f->Name().toUpper() == except) continue;
        platform::UnloadForm(f, platform::vbFormCode);
    }
}

bool IsFormLoaded(const QString& name) {
    const QString n = name.toUpper();
    // Only names are compared here; IsLoaded is not checked.
    for (Form* f : platform::Forms())
        if (f->Name().toUpper() == n) return true;
    return false;
}

void SendTabKey(bool backwards) { platform::SendTab(backwards); }

void KeyUpDownTab(int KeyCode) {
    if (KeyCode == platform::vbKeyReturn || KeyCode == platform::vbKeyDown)
        SendTabKey(false);
    else if (KeyCode == platform::vbKeyUp)
        SendTabKey(true);
}

void KeyLeftRightTab(int KeyCode) {
    if (KeyCode == platform::vbKeyReturn || KeyCode == platform::vbKeyRight)
        SendTabKey(false);
    else if (KeyCode == platform::vbKeyLeft)
        SendTabKey(true);
}

std::optional<QString> CtrlText(const QObject* ctrl) {
    if (!ctrl) return std::nullopt;
    // A dynamic Text property is read before the widget type is checked, so a custom control can
    // supply its own text.
    const QVariant prop = ctrl->property("Text");
    if (prop.isValid()) return prop.toString();
    if (auto* le = qobject_cast<const QLineEdit*>(ctrl)) return le->text();
    if (auto* cb = qobject_cast<const QComboBox*>(ctrl)) return cb->currentText();
    if (auto* te = qobject_cast<const QTextEdit*>(ctrl)) return te->toPlainText();
    if (auto* pe = qobject_cast<const QPlainTextEdit*>(ctrl)) return pe->toPlainText();
    if (auto* sb = qobject_cast<const QAbstractSpinBox*>(ctrl)) return sb->text();
    if (auto* lb = qobject_cast<const QLabel*>(ctrl)) return lb->text();
    // Any other object, a button for instance, has no text here.
    return std::nullopt;
}

void SelAllText() {
    QWidget* w = QApplication::focusWidget();
    if (!w) return;
    // The focused control may be the inner box of a composite control.
    QWidget* kindOf = w;
    // Climbs to the nearest masked-edit ancestor, but never past the window, so the outer
    // control's kind decides how text is selected.
    for (QWidget* p = w; p && !qobject_cast<Form*>(p); p = p->parentWidget()) {
        if (IsMaskEdBox(p)) {
            kindOf = p;
            break;
        }
    }
    if (IsMaskEdBox(kindOf)) {
        auto* le = qobject_cast<QLineEdit*>(w);
        const std::optional<QString> text = CtrlText(kindOf);
        if (!le || !text) return;
        le->setCursorPosition(0);
        if (!text->isEmpty())
            le->setSelection(0, std::min<int>(text->size() + 2, le->text().size()));
        return;
    }
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        le->setSelection(0, static_cast<int>(le->text().size()));
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // An editable combo has its edit selected; a combo without one is left alone.
        if (QLineEdit* e = cb->lineEdit()) e->setSelection(0, static_cast<int>(e->text().size()));
    } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
        te->selectAll();
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        pe->selectAll();
    } else if (auto* sb = qobject_cast<QAbstractSpinBox*>(w)) {
        sb->selectAll();
    }
}

bool CheckRequired(QWidget* ctrl, const QString& fieldName, bool bZeroIsEmpty) {
    const std::optional<QString> text = CtrlText(ctrl);
    // A control without text is an error, not a missing value.
    if (!text)
        throw core::AppError(core::errNotSupported,
                             "Object doesn't support this property or method");
    // Whitespace counts as entered, and only the exact text "0" counts as empty with bZeroIsEmpty
    // ("0.00" does not).
    const bool missing = text->isEmpty() || (bZeroIsEmpty && *text == QLatin1String("0"));
    if (!missing) return false;
    const QString msg = fieldName.isEmpty()
                            ? U("필수 입력사항을 입력하지 않았습니다.")
                            : "[" + fieldName + "]" + U("은(는) 필수 입력 사항입니다.");
    core::MyMsg(msg, U("필수입력"));
    // The focus goes back only to an enabled, visible control; true is returned either way.
    if (ctrl->isEnabled() && ctrl->isVisible()) ctrl->setFocus(Qt::OtherFocusReason);
    return true;
}

void CmbSetSize(QComboBox* combo, int dropWidth, int dropHeight) {
    core::Guarded(core::InModule("CmbSetSize", "modComboBox"), [&] {
        if (!combo) throw core::AppError(core::errObjectNotSet, "Object variable not set");
        // Twips become pixels by integer division, rounding down.
        const int wPx = dropWidth / platform::kTwipsPerPixel;
        const int hPx = dropHeight / platform::kTwipsPerPixel;
        // The height given includes the box itself; the rest is the list.
        const int rowPx =
            std::max(1, combo->view()->sizeHintForRow(0) > 0 ? combo->view()->sizeHintForRow(0)
                                                             : combo->fontMetrics().height() + 2);
        // Example: if kTwipsPerPixel is 15, 3000 twips make 200 px; a 20 px box leaves 180 px, and
        // 18 px rows give 10 visible items.
        const int listPx = std::max(0, hPx - combo->height());
        combo->setMaxVisibleItems(std::max(1, listPx / rowPx));
        platform::SetDropDownHeight(combo, listPx);
        combo->view()->setMinimumWidth(wPx);
        combo->setProperty("dropWidthPx", wPx);
        combo->setProperty("dropHeightPx", hPx);
        combo->update();
    });
}

bool IsCtrlArray(const QObject* ctrl) { return platform::CtrlIndex(ctrl).has_value(); }

int GetSelOptionIdx(const QList<QAbstractButton*>& opts) {
    return core::Guarded(core::InModule("GetSelOptionIdx", "modOptionBtn"), [&] {
        // Keyed by array index, with the list position for a button that has none; when two
        // buttons share an index, the later one is kept.
        QMap<int, QAbstractButton*> byIndex;
        for (qsizetype pos = 0; pos < opts.size(); ++pos) {
            QAbstractButton* b = opts[pos];
            if (!b) continue;
            const std::optional<int> idx = platform::CtrlIndex(b);
            byIndex.insert(idx ? *idx : static_cast<int>(pos), b);
        }
        // Indexes must cover 0 to size - 1; a gap, including one left by a null entry, raises
        // errControlArrayElement before any later button is checked.
        for (int i = 0; i < opts.size(); ++i) {
            QAbstractButton* b = byIndex.value(i);
            if (!b)
                throw core::AppError(errControlArrayElement,
                                     QString("Control array element '%1' doesn't exist").arg(i));
            if (b->isChecked()) return i;
        }
        // When nothing is ticked the result is 0, the same as when member 0 is ticked.
        return 0;
    });
}

}  // namespace shell
