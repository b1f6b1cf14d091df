#pragma once
// Text reaching a box the ways a user brings it, without a real keyboard: an input
// method's commit (how Korean arrives; QTest::keyClicks cannot type it), a paste
// by Ctrl+V from the clipboard and a middle click's paste of the desktop's selection.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include "support/ScriptedSeams.h"

namespace testsupport {

// One commit of an input method: the whole text at once, no key events.
inline void ImeCommit(QLineEdit* w, const QString& text) {
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

// The text put on the clipboard, then Ctrl+V in the box.
inline void PasteWithCtrlV(QLineEdit* w, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

// The text put in the desktop's selection, then a middle click at the box's left
// edge: the press puts the caret at the start, the release pastes there.
inline void PasteWithMiddleClick(ScriptedSeams& seams, QLineEdit* w, const QString& text) {
    seams.selection = text;
    QTest::mouseClick(w, Qt::MiddleButton, Qt::NoModifier, QPoint(1, w->height() / 2));
}

}  // namespace testsupport
