#pragma once
// A user's way into a grid cell: a mouse click on it, then the grid's cell
// editor holding the focus.
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "platform/grid/fpSpread.h"

namespace testsupport {

// Clicks into the cell and waits until its editor has the focus; the editor,
// or nullptr when none came.
inline QLineEdit* ClickIntoCell(platform::fpSpread* sp, int col, int row) {
    QTableView* v = sp->view();
    const QRect r = v->visualRect(v->model()->index(row - 1, col - 1));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    QLineEdit* editor = nullptr;
    const bool open = QTest::qWaitFor([&] {
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return editor && v->isAncestorOf(editor) && sp->ActiveCol() == col &&
               sp->ActiveRow() == row;
    });
    return open ? editor : nullptr;
}

}  // namespace testsupport
