/*
 * Keeps one process-wide Hangul flag and mirrors it onto a widget's input-method hints, on its
 * focus proxy when it has one.
 */
#include "platform/InputLanguage.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

namespace platform {
namespace {

bool gHangul = false;

const QWidget* InputTarget(const QWidget* w) {
    if (!w) return nullptr;
    return w->focusProxy() ? w->focusProxy() : w;
}

bool TakesInputMethod(const QWidget* w) {
    const QWidget* t = InputTarget(w);
    return t && t->testAttribute(Qt::WA_InputMethodEnabled);
}

}  // namespace

void SetInputHangul(bool hangul, QWidget* w) {
    // A widget without input-method input leaves even the shared flag unchanged.
    if (w && !TakesInputMethod(w)) return;
    gHangul = hangul;
    if (!w) return;
    QWidget* t = const_cast<QWidget*>(InputTarget(w));
    const Qt::InputMethodHints hints = t->inputMethodHints();
    const Qt::InputMethodHints wanted =
        hangul ? (hints & ~Qt::ImhLatinOnly) : (hints | Qt::ImhLatinOnly);
    if (wanted != hints) {
        t->setInputMethodHints(wanted);
        // Only when the target has focus is the application's input method asked to reread the
        // hints.
        if (t->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImHints);
    }
}

bool InputHangul(const QWidget* w) { return TakesInputMethod(w) && gHangul; }

bool InputHangul() { return gHangul; }

}  // namespace platform
