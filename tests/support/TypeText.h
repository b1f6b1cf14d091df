#pragma once
// Text reaching a box the ways a user brings it, without a real keyboard: an input
// method's commit (how Korean arrives; QTest::keyClicks cannot type it) and a paste
// by Ctrl+V from the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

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

}  // namespace testsupport
