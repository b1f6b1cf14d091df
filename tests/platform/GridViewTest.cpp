// The grid on screen: mouse and key events with their cell addresses, editing modes,
// selection modes and what the headers draw.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <memory>

#include "platform/AppError.h"
#include "platform/Handlers.h"
#include "platform/TextLiteral.h"
#include "platform/Units.h"
#include "platform/grid/GridView.h"
#include "platform/grid/fpSpread.h"
#include "support/ScriptedSeams.h"

using platform::U;

using platform::fpSpread;
using platform::RGBNum;
using platform::Target;

namespace {

// Paint events a widget receives, and the area they covered.
class PaintCount : public QObject {
  public:
    explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
    int n = 0;
    QRegion painted;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++n;
            painted += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
};

// Runs the event loop until nothing is due: posted events, expired timers and the paints they
// ask for. False when events keep coming.
bool Settle() {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    for (int i = 0; i < 1000; ++i)
        if (!d->processEvents(QEventLoop::AllEvents)) return true;
    return false;
}

// Counts the function keys that reach the window around the grid.
class Host : public QWidget {
  public:
    int f2 = 0;

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F2) ++f2;
    }
};

class GridView : public ::testing::Test {
  protected:
    void SetUp() override {
        host = std::make_unique<Host>();
        host->resize(640, 360);
        sp = new fpSpread(host.get());
        sp->setObjectName("spList");
        sp->setGeometry(0, 0, 640, 360);
        sp->SetMaxCols(4);
        sp->SetMaxRows(20);
        for (int r = 1; r <= 20; ++r) sp->SetText(1, r, QString("r%1").arg(r));
        host->show();
        QApplication::setActiveWindow(host.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    QWidget* vp() { return sp->view()->viewport(); }
    QPoint at(int col, int row) {
        return sp->view()->visualRect(sp->view()->model()->index(row - 1, col - 1)).center();
    }
    std::unique_ptr<Host> host;
    fpSpread* sp = nullptr;
};

}  // namespace

TEST_F(GridView, MouseEventsCarryTheCellTheyHit) {
    QSignalSpy click(sp, &fpSpread::Click), dbl(sp, &fpSpread::DblClick),
        right(sp, &fpSpread::RightClick), down(sp, &fpSpread::MouseDown);
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at(2, 3));
    ASSERT_EQ(click.count(), 1);
    EXPECT_EQ(click[0], (QList<QVariant>{2, 3}));
    EXPECT_EQ(sp->ActiveCol(), 2);
    EXPECT_EQ(sp->ActiveRow(), 3);
    QTest::mouseClick(vp(), Qt::RightButton, {}, at(3, 4));
    ASSERT_EQ(right.count(), 1);
    EXPECT_EQ(right[0].mid(0, 3), (QList<QVariant>{1, 3, 4}));
    const QPoint p = vp()->mapTo(sp, at(3, 4));
    EXPECT_EQ(right[0].mid(3), (QList<QVariant>{p.x(), p.y()}));
    EXPECT_EQ(down.last().at(0).toInt(), 2);  // the right button
    EXPECT_EQ(sp->ActiveRow(), 3);            // a right click does not move the cursor
    QTest::mouseDClick(vp(), Qt::LeftButton, {}, at(1, 5));
    ASSERT_EQ(dbl.count(), 1);
    EXPECT_EQ(dbl[0], (QList<QVariant>{1, 5}));

    // A header click reports row 0 and, with user column actions, sorts by that column.
    sp->SetUserColAction(1);
    sp->SetText(2, 0, "name");
    QHeaderView* hh = sp->view()->horizontalHeader();
    click.clear();
    const QPoint hp(hh->sectionViewportPosition(0) + hh->sectionSize(0) / 2, hh->height() / 2);
    QTest::mouseClick(hh->viewport(), Qt::LeftButton, {}, hp);
    ASSERT_GE(click.count(), 1);
    EXPECT_EQ(click[0], (QList<QVariant>{1, 0}));
    EXPECT_EQ(sp->Text(1, 1), "r1");
    EXPECT_EQ(sp->Text(1, 2), "r10");  // text order
    QTest::mouseClick(hh->viewport(), Qt::LeftButton, {}, hp);
    EXPECT_EQ(sp->Text(1, 1), "r9");  // second click: descending
}

TEST_F(GridView, LeaveCellReportsTheMoveAndCanRefuseIt) {
    std::vector<std::array<int, 4>> moves;
    QObject::connect(sp, &fpSpread::LeaveCell, [&](int c, int r, int nc, int nr, bool& cancel) {
        moves.push_back({c, r, nc, nr});
        if (nr == 5) cancel = true;
    });
    sp->SetActiveCell(1, 3);
    sp->setFocus();
    QTest::keyClick(sp->view(), Qt::Key_Down);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], (std::array<int, 4>{1, 3, 1, 4}));
    QTest::keyClick(sp->view(), Qt::Key_Down);
    EXPECT_EQ(sp->ActiveRow(), 4);
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at(2, 5));
    EXPECT_EQ(sp->ActiveRow(), 4);
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at(2, 6));
    EXPECT_EQ(sp->ActiveRow(), 6);
    EXPECT_EQ(moves.back(), (std::array<int, 4>{1, 4, 2, 6}));
}

// A leave check that fails has not passed the cell: the move is refused, by
// key or mouse, as by cancel, and the failure is reported once at the
// handler's top; the next move is checked again.
TEST_F(GridView, AFailingLeaveCellRefusesTheMoveAndIsReportedOnce) {
    testsupport::ScriptedSeams seams;
    bool fail = true;
    platform::Connect(sp, &fpSpread::LeaveCell, sp, [&](int, int, int, int, bool&) {
        if (fail) throw platform::AppError(13, "Type mismatch");
    });
    sp->SetActiveCell(1, 3);
    sp->setFocus();
    seams.AcceptBoxes(2);
    QTest::keyClick(sp->view(), Qt::Key_Down);
    EXPECT_EQ(sp->ActiveRow(), 3);
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at(2, 5));
    EXPECT_EQ(sp->ActiveRow(), 3);
    ASSERT_EQ(seams.shown.size(), 2);
    EXPECT_TRUE(seams.shown[1].text.contains("Error 13 (Type mismatch)"))
        << seams.shown[1].text.toStdString();
    fail = false;
    QTest::keyClick(sp->view(), Qt::Key_Down);
    EXPECT_EQ(sp->ActiveRow(), 4);
    EXPECT_EQ(seams.shown.size(), 2);
}

// In replace mode a cell entered by the mouse shows its value selected, so
// typing replaces it: a click on another cell, and a click back into the grid
// from another box, also onto the editor still standing in the cell.
TEST_F(GridView, ReplaceModeClickThenTypingReplaces) {
    auto* other = new QLineEdit(host.get());
    other->setGeometry(0, 330, 100, 24);
    other->show();
    sp->setGeometry(0, 0, 640, 320);
    sp->SetEditModeReplace(true);
    sp->SetEditModePermanent(true);
    for (int r = 1; r <= 3; ++r) sp->SetText(2, r, QString("4%1").arg(r));
    sp->SetActiveCell(2, 1);
    sp->setFocus();
    auto editor = [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() != nullptr; }));

    QTest::mouseClick(vp(), Qt::LeftButton, {}, at(2, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->text() == "43"; }));
    EXPECT_EQ(editor()->selectedText(), "43");
    QTest::keyClicks(editor(), "5");
    EXPECT_EQ(editor()->text(), "5");

    QTest::keyClick(editor(), Qt::Key_Up);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->text() == "42"; }));
    other->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }));
    QWidget* standing = vp()->childAt(at(2, 2));
    QTest::mouseClick(standing ? standing : vp(), Qt::LeftButton, {},
                      standing ? standing->mapFrom(vp(), at(2, 2)) : at(2, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() && editor()->text() == "42"; }));
    EXPECT_EQ(editor()->selectedText(), "42");
    QTest::keyClicks(editor(), "6");
    QTest::keyClick(editor(), Qt::Key_Down);
    EXPECT_EQ(sp->Text(2, 2), "6");
    EXPECT_EQ(sp->Text(2, 3), "5");
}

TEST_F(GridView, PermanentReplaceEditingRaisesEditModeThenChange) {
    sp->SetCellType(Target::Col(2), fpSpread::CellTypeNumber);
    sp->SetTypeNumberDecPlaces(Target::Col(2), 0);
    sp->SetCellType(Target::Col(3), fpSpread::CellTypeNumber);
    sp->SetTypeNumberDecPlaces(Target::Col(3), 0);
    sp->SetFormula(Target::Col(3), "RC2*2");
    sp->SetLock(Target::Col(3), true);
    sp->SetEditModeReplace(true);
    sp->SetEditModePermanent(true);
    QStringList log;
    QObject::connect(sp, &fpSpread::EditMode, [&](int c, int r, int mode, bool changed) {
        log << QString("edit %1,%2 %3 %4").arg(c).arg(r).arg(mode).arg(changed);
    });
    QObject::connect(sp, &fpSpread::Change, [&](int c, int r) {
        log << QString("change %1,%2 %3").arg(c).arg(r).arg(sp->Text(c, r));
    });
    std::vector<int> keys;
    QObject::connect(sp, &fpSpread::KeyDown, [&](int& code, int) { keys.push_back(code); });
    sp->SetActiveCell(2, 1);
    sp->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), "edit 2,1 1 0");
    sp->SetText(2, 1, "7");  // a formula result changed by code is reported too
    EXPECT_EQ(log.last(), "change 3,1 14");
    log.clear();
    QTest::keyClicks(QApplication::focusWidget(), "15");  // replaces, does not append
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(sp->Text(2, 1), "15");
    EXPECT_EQ(sp->Text(3, 1), "30");
    const QStringList expected{"edit 2,1 0 1", "change 2,1 15", "change 3,1 30", "edit 2,2 1 0"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(keys.back(), 40);  // Down reached KeyDown once
    EXPECT_EQ(std::count(keys.begin(), keys.end(), 40), 1);
    // A number cell takes only what a number can hold.
    QTest::keyClicks(QApplication::focusWidget(), "1a2b");
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), "12");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(sp->Text(2, 2), "");
    // Emptying the grid under an open editor ends the edit; the next one is reported again.
    sp->SetActiveCell(1, 3);
    QApplication::processEvents();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    log.clear();
    sp->SetMaxRows(0);
    QApplication::processEvents();
    EXPECT_EQ(log, QStringList{"edit 1,3 0 0"});
    sp->SetMaxRows(3);
    sp->setFocus();
    sp->SetActiveCell(1, 2);
    QApplication::processEvents();
    EXPECT_TRUE(log.contains("edit 1,2 1 0"));
    sp->SetText(2, 1, "1");
    EXPECT_EQ(log.last(), "change 3,1 2");  // no longer held back for an editor
    // The formula column is locked: the cursor can stand there but no editor opens.
    sp->SetActiveCell(3, 2);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
}

TEST_F(GridView, FunctionKeysBelongToTheWindowAndKeyDownCanSwallowKeys) {
    sp->SetActiveCell(1, 2);
    sp->setFocus();
    std::vector<int> codes;
    QObject::connect(sp, &fpSpread::KeyDown, [&](int& code, int shift) {
        codes.push_back(code * 10 + shift);
        if (code == 40 && shift == 0) code = 0;  // the window handles Down itself
    });
    QTest::keyClick(sp->view(), Qt::Key_F2);
    EXPECT_EQ(host->f2, 1);
    QTest::keyClick(sp->view(), Qt::Key_Down);
    EXPECT_EQ(sp->ActiveRow(), 2);
    QTest::keyClick(sp->view(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(codes, (std::vector<int>{1130, 400, 161, 381}));  // Shift itself comes first
}

// A key the open editor and the grid leave (a function key) reaches KeyDown
// and the window once; a KeyDown handler may take the editor away.
TEST_F(GridView, KeysFromAnOpenEditorAreReportedOnce) {
    sp->SetEditModePermanent(true);
    sp->SetActiveCell(2, 3);
    sp->setFocus();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }));
    std::vector<int> codes;
    QObject::connect(sp, &fpSpread::KeyDown, [&](int& code, int) {
        codes.push_back(code);
        if (code == 115) delete QApplication::focusWidget();  // F4: the editor goes at once
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(codes, std::vector<int>{113});
    EXPECT_EQ(host->f2, 1);
    QPointer<QWidget> editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
    QTest::keyClick(editor, Qt::Key_F4);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(codes, (std::vector<int>{113, 115}));
}

TEST_F(GridView, ListGridsSelectRowsAndSelectionsFollowDeletedRows) {
    sp->SetLock(Target::Sheet(), true);
    sp->SetOperationMode(fpSpread::OperationModeExtended);
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at(1, 2));
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::ControlModifier, at(3, 4));
    QTest::mouseClick(vp(), Qt::LeftButton, Qt::ControlModifier, at(2, 6));
    EXPECT_EQ(sp->SelectedRows(), (QList<int>{2, 4, 6}));
    sp->DeleteRows(3, 1);
    EXPECT_EQ(sp->SelectedRows(), (QList<int>{2, 3, 5}));
    EXPECT_TRUE(sp->IsRowSelected(3));
    EXPECT_FALSE(sp->IsRowSelected(4));
    sp->ClearSelection();
    EXPECT_EQ(sp->SelectedRowCount(), 0);
    sp->SetRowsSelected(1, sp->MaxRows(), true);
    EXPECT_EQ(sp->SelectedRowCount(), 20);
    // Locked: typing opens no editor.
    sp->setFocus();
    QTest::keyClicks(sp->view(), "x");
    EXPECT_EQ(sp->Text(sp->ActiveCol(), sp->ActiveRow()).contains(QChar(u'x')), false);
}

TEST_F(GridView, CheckBoxAndButtonCells) {
    sp->SetCellType(Target::Col(2), fpSpread::CellTypeCheckBox);
    sp->SetCellType(Target::Col(3), fpSpread::CellTypeButton);
    sp->SetTypeButtonText(Target::Col(3), "...");
    sp->SetLock(Target::Cell(2, 3), true);
    QSignalSpy change(sp, &fpSpread::Change), button(sp, &fpSpread::ButtonClicked);
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at(2, 2));
    EXPECT_EQ(sp->Text(2, 2), "1");
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change[0], (QList<QVariant>{2, 2}));
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at(2, 2));
    EXPECT_EQ(sp->Text(2, 2), "0");
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at(2, 3));  // locked: stays
    EXPECT_EQ(sp->Text(2, 3), "");
    button.clear();
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at(3, 5));
    ASSERT_EQ(button.count(), 1);
    EXPECT_EQ(button[0].mid(0, 2), (QList<QVariant>{3, 5}));
    EXPECT_EQ(sp->TypeButtonText(3, 5), "...");
    // Space on the focused button cell presses it once; a locked one of a protected sheet
    // stays dead, as it does for the mouse.
    button.clear();
    sp->SetLock(Target::Cell(3, 7), true);
    sp->SetProtect(true);
    sp->setFocus();
    for (int row : {6, 7}) {
        sp->SetActiveCell(3, row);
        QTest::keyClick(sp->view(), Qt::Key_Space);
    }
    QTest::mouseClick(vp(), Qt::LeftButton, {}, at(3, 7));
    ASSERT_EQ(button.count(), 1);
    EXPECT_EQ(button[0], (QList<QVariant>{3, 6, 0}));
    EXPECT_EQ(sp->Text(3, 6), "");
}

TEST_F(GridView, DraggingAColumnEdgeReportsColWidthChange) {
    sp->SetColWidth(1, 10);
    EXPECT_EQ(sp->view()->horizontalHeader()->sectionSize(0), 80);  // 8 pixels a unit
    QSignalSpy widths(sp, &fpSpread::ColWidthChange);
    sp->SetColWidth(2, 12);  // set by code: no event
    EXPECT_EQ(widths.count(), 0);
    QHeaderView* hh = sp->view()->horizontalHeader();
    const int edge = hh->sectionViewportPosition(0) + hh->sectionSize(0) - 1;
    const int y = hh->height() / 2;
    QTest::mousePress(hh->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + 40, y),
                     hh->viewport()->mapToGlobal(QPointF(edge + 40, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(hh->viewport(), &move);
    QTest::mouseRelease(hh->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, y));
    ASSERT_EQ(widths.count(), 1);
    EXPECT_EQ(widths.last(), (QList<QVariant>{1, 1}));
    EXPECT_DOUBLE_EQ(sp->ColWidth(1), 15.0);
    sp->SetColHidden(2, true);  // hiding is no width change of the user's
    sp->SetColHidden(2, false);
    EXPECT_EQ(widths.count(), 1);
    EXPECT_DOUBLE_EQ(sp->ColWidth(2), 12.0);
}

TEST_F(GridView, TwoHeaderRowsDrawSpannedCellsAsOne) {
    sp->SetShadowColor(16500913);
    sp->SetColHeaderRows(2);
    sp->SetRowHeight(0, 18);
    sp->SetText(2, -1000, "price");
    sp->SetText(2, -999, "box");
    sp->SetText(3, -999, "piece");
    sp->AddCellSpan(2, -1000, 2, 1);
    sp->AddCellSpan(0, -1000, 1, 2);
    QHeaderView* hh = sp->view()->horizontalHeader();
    EXPECT_EQ(hh->height(), 2 * 24);
    const QImage img = hh->grab().toImage();
    const int border = hh->sectionViewportPosition(1) + hh->sectionSize(1) - 1;  // between 2 and 3
    const QColor shade = platform::ColorFromNumber(16500913);
    // Top row: one cell over columns 2 and 3, no line between them; bottom row: two cells.
    EXPECT_EQ(img.pixelColor(border, 2), shade);
    EXPECT_NE(img.pixelColor(border, 24 + 2), shade);
}

TEST_F(GridView, HeaderCellsTakeTheirOwnTextColour) {
    sp->SetColHeaderRows(2);
    sp->SetShadowText(RGBNum(0, 0, 128));
    sp->SetText(2, -1000, "sun");
    sp->SetText(2, -999, "7");
    sp->SetForeColor(Target(2, -1000), RGBNum(255, 0, 0));
    sp->SetForeColor(Target(3, -999), RGBNum(0, 0, 255));
    // One header row at a time; the other row and other cells keep the shadow text colour.
    EXPECT_EQ(sp->ForeColor(2, -1000), RGBNum(255, 0, 0));
    EXPECT_EQ(sp->ForeColor(2, -999), RGBNum(0, 0, 128));
    EXPECT_EQ(sp->ForeColor(3, -999), RGBNum(0, 0, 255));
    EXPECT_EQ(sp->headerLook(2, 0).fore, QColor(255, 0, 0));
    EXPECT_EQ(sp->headerLook(2, 1).fore, QColor(0, 0, 128));
    EXPECT_EQ(sp->headerLook(2, 0, false).fore, QColor(Qt::black));  // printed without colour
    // Data cells are untouched, and the colours move with their columns.
    EXPECT_EQ(sp->ForeColor(2, 1), 0);
    sp->InsertCols(1, 1);
    EXPECT_EQ(sp->ForeColor(3, -1000), RGBNum(255, 0, 0));
    EXPECT_EQ(sp->Text(3, -1000), "sun");
    sp->DeleteCols(1, 2);
    EXPECT_EQ(sp->ForeColor(1, -1000), RGBNum(255, 0, 0));
    // Row 0 is every header row; a sheet-wide colour leaves the headers alone.
    sp->SetForeColor(Target(2, 0), RGBNum(0, 128, 0));
    EXPECT_EQ(sp->ForeColor(2, -1000), RGBNum(0, 128, 0));
    EXPECT_EQ(sp->ForeColor(2, -999), RGBNum(0, 128, 0));
    sp->SetForeColor(Target::Sheet(), RGBNum(9, 9, 9));
    EXPECT_EQ(sp->ForeColor(1, -1000), RGBNum(255, 0, 0));
    EXPECT_EQ(sp->ForeColor(1, 1), RGBNum(9, 9, 9));
}

TEST_F(GridView, MergedRunsDropTheirInnerLinesAndFollowChanges) {
    sp->SetGridColor(RGBNum(255, 0, 0));
    for (int r = 1; r <= 4; ++r) sp->SetText(2, r, r <= 3 ? "same" : "other");
    sp->SetColMerge(2, fpSpread::MergeAlways);
    const QColor red(255, 0, 0);
    // The pixel row of the line under a cell, a little inside the cell's width.
    auto lineUnder = [&](int col, int row) {
        const QRect r = sp->view()->visualRect(sp->view()->model()->index(row - 1, col - 1));
        return vp()->grab().toImage().pixelColor(r.left() + 2, r.bottom());
    };
    EXPECT_NE(lineUnder(2, 1), red);  // inside the run
    EXPECT_NE(lineUnder(2, 2), red);
    EXPECT_EQ(lineUnder(2, 3), red);  // the run ends
    EXPECT_EQ(lineUnder(1, 2), red);  // an unmerged column keeps every line
    // A change splits the run on the next paint.
    sp->SetText(2, 2, "changed");
    EXPECT_EQ(lineUnder(2, 1), red);
    EXPECT_EQ(lineUnder(2, 2), red);
}

TEST_F(GridView, ARefreshAfterSilentWritesPaintsTheCellsOnce) {
    ASSERT_TRUE(Settle());
    PaintCount paints(vp());
    // The window behind the grid is not painted again where the cells are.
    PaintCount behind(host.get());
    // A list's query: cleared and refilled without drawing, then drawn; a second query with
    // fewer rows, and one that finds nothing.
    for (const int rows : {300, 40, 0}) {
        SCOPED_TRACE(rows);
        paints.n = 0;
        behind.painted = QRegion();
        sp->SetReDraw(false);
        sp->SetMaxRows(0);
        sp->SetMaxRows(rows);
        for (int r = 1; r <= rows; ++r) sp->SetText(2, r, QString("row %1").arg(r));
        if (rows > 0) sp->SetActiveCell(1, 1);
        sp->SetReDraw(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return paints.n > 0; }));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(paints.n, 1);
        const QRect cells(vp()->mapTo(host.get(), QPoint(0, 0)), vp()->size());
        EXPECT_TRUE((behind.painted & cells).isEmpty());
    }
}

TEST(GridCellText, DrawsThePixelsDrawTextDraws) {
    using platform::grid::CellText;
    QFont plain = QApplication::font();
    plain.setPixelSize(12);
    QFont bold = plain;
    bold.setBold(true);
    bold.setPixelSize(16);
    QFont italic = plain;
    italic.setItalic(true);
    const QString texts[] = {
        U("대한상사 본점"),     "1,234,567",
        "Seoul Trading  ",      "  lead",
        "tab\there\nnext line", U("아주 긴 이름이 칸을 넘어가는 거래처 주식회사")};
    const int hs[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    const int vs[] = {Qt::AlignTop, Qt::AlignBottom, Qt::AlignVCenter};
    // Odd and even cell sizes: centring rounds differently.
    const QRectF cells[] = {QRectF(3, 2, 120, 21), QRectF(2, 4, 77, 30)};
    for (const QFont& f : {plain, bold, italic})
        for (const QString& text : texts) {
            const CellText shaped(text, f);
            ASSERT_TRUE(shaped.usable()) << text.toStdString();
            for (const int h : hs)
                for (const int v : vs)
                    for (const QRectF& cell : cells) {
                        auto paint = [&](bool cached) {
                            QImage img(130, 40, QImage::Format_ARGB32_Premultiplied);
                            img.fill(Qt::white);
                            QPainter p(&img);
                            p.setFont(f);
                            p.setPen(Qt::black);
                            if (cached)
                                shaped.draw(p, cell, h | v);
                            else
                                p.drawText(cell, h | v | Qt::TextSingleLine, text);
                            return img;
                        };
                        EXPECT_EQ(paint(true), paint(false))
                            << text.toStdString() << " " << f.toString().toStdString() << " h" << h
                            << " v" << v << " w" << cell.width();
                    }
        }
    EXPECT_FALSE(CellText(QString("a") + QChar(QChar::LineSeparator) + "b", plain).usable());
    QFont under = plain;
    under.setUnderline(true);
    EXPECT_FALSE(CellText("x", under).usable());
}

TEST_F(GridView, KeptCellTextsRedrawTheSamePixels) {
    sp->SetMaxRows(30);
    for (int r = 1; r <= 30; ++r) {
        sp->SetText(2, r, U("거래처 %1").arg(r));
        sp->SetText(3, r, QString::number(r * 1234.5, 'f', 1));
        sp->SetText(4, r, r % 3 ? U("같은 값") : U("다른 값"));
    }
    sp->SetTypeHAlign(Target::Col(3), fpSpread::HAlignRight);
    sp->SetBackColor(Target(2, 4), RGBNum(255, 255, 200));
    sp->SetColMerge(4, fpSpread::MergeAlways);
    sp->SetActiveCell(3, 5);
    sp->setFocus();
    // Both ways the screen is painted: into an image, as a backing store is, and a grab.
    const auto shot = [&] {
        QImage img(vp()->size(), QImage::Format_ARGB32_Premultiplied);
        vp()->render(&img);
        return img;
    };
    const auto grab = [&] { return std::pair{shot(), vp()->grab().toImage()}; };
    const auto before = grab();
    const auto same = [&] {
        const auto now = grab();
        return now.first == before.first && now.second == before.second;
    };
    const auto changed = [&] {
        const auto now = grab();
        return now.first != before.first && now.second != before.second;
    };
    // A change shows, and changing it back restores every pixel: texts, widths and looks.
    sp->SetText(2, 3, "changed");
    EXPECT_TRUE(changed());
    sp->SetText(2, 3, U("거래처 3"));
    EXPECT_TRUE(same());
    const double w = sp->ColWidth(2);
    sp->SetColWidth(2, w + 5);
    EXPECT_TRUE(changed());
    sp->SetColWidth(2, w);
    EXPECT_TRUE(same());
    sp->SetFontBold(Target::Col(3), true);
    EXPECT_TRUE(changed());
    sp->SetFontBold(Target::Col(3), false);
    EXPECT_TRUE(same());
    // Colours, alignment and merged runs too.
    sp->SetForeColor(Target::Col(2), RGBNum(0, 0, 200));
    EXPECT_TRUE(changed());
    sp->SetForeColor(Target::Col(2), RGBNum(0, 0, 0));
    EXPECT_TRUE(same());
    sp->SetBackColor(Target(3, 2), RGBNum(200, 255, 200));
    EXPECT_TRUE(changed());
    sp->SetBackColor(Target(3, 2), RGBNum(255, 255, 255));
    EXPECT_TRUE(same());
    sp->SetTypeHAlign(Target::Col(3), fpSpread::HAlignCenter);
    EXPECT_TRUE(changed());
    sp->SetTypeHAlign(Target::Col(3), fpSpread::HAlignRight);
    EXPECT_TRUE(same());
    sp->SetText(4, 2, U("다른 값"));
    EXPECT_TRUE(changed());
    sp->SetText(4, 2, U("같은 값"));
    EXPECT_TRUE(same());
}

// Draws one cell with `look` over `canvas` inside `r` and counts the pixels
// that differ from `shown` there (the right and bottom lines are the view's).
static int DrawnApart(QImage& canvas, const QImage& shown, const QRect& r,
                      const platform::grid::CellLook& look) {
    QPainter p(&canvas);
    p.fillRect(r, look.back);
    platform::grid::PaintCellContent(p, QRectF(r), look, 4.0 / 3.0);
    p.end();
    int off = 0;
    for (int y = r.top(); y < r.bottom(); ++y)
        for (int x = r.left(); x < r.right(); ++x) off += canvas.pixel(x, y) != shown.pixel(x, y);
    return off;
}

TEST_F(GridView, CellsPaintedFromKeptPicturesShowWhatTheCellsDraw) {
    sp->SetMaxRows(30);
    for (int r = 1; r <= 30; ++r) {
        sp->SetText(2, r, U("거래처 %1 본점").arg(r));
        sp->SetText(3, r, QString::number(r * 98765.25, 'f', 2));
        sp->SetText(4, r, U("가운데 %1").arg(r));
    }
    sp->SetText(2, 3, U("칸보다 훨씬 긴 이름의 거래처 주식회사 지점"));
    for (int c = 1; c <= 4; ++c) sp->SetText(c, 0, U("항목 %1").arg(c));
    sp->SetTypeHAlign(Target::Col(3), fpSpread::HAlignRight);
    sp->SetTypeHAlign(Target::Col(4), fpSpread::HAlignCenter);
    sp->SetFontBold(Target::Col(3), true);
    sp->SetBackColor(Target(2, 4), RGBNum(255, 255, 200));
    sp->SetForeColor(Target::Row(5), RGBNum(200, 0, 0));
    sp->SetRowHeight(6, 30);
    sp->SetTypeVAlign(Target::Row(6), fpSpread::VAlignCenter);
    QTableView* v = sp->view();
    // On the screen: drawn, drawn again and kept, copied from what was kept.
    const auto onScreen = [&] {
        vp()->repaint();
        const QPoint o = vp()->mapTo(host.get(), QPoint(0, 0));
        return host->screen()
            ->grabWindow(host->winId(), o.x(), o.y(), vp()->width(), vp()->height())
            .toImage();
    };
    const QImage screen = onScreen();
    EXPECT_EQ(onScreen(), screen);
    EXPECT_EQ(onScreen(), screen);
    for (const QImage::Format format :
         {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        SCOPED_TRACE(format);
        const auto shot = [&] {
            QImage img(vp()->size(), format);
            vp()->render(&img);
            return img;
        };
        const QImage first = shot();
        EXPECT_EQ(shot(), first);
        const QImage kept = shot();
        EXPECT_EQ(kept, first);
        // Each cell drawn by itself where it stands; the lines on its right and bottom
        // edges are the view's.
        QImage drawn = kept;
        int cells = 0;
        for (int row = 1; row <= 30; ++row)
            for (int col = 1; col <= 4; ++col) {
                const QRect r = v->visualRect(v->model()->index(row - 1, col - 1));
                // The current cell carries the focus frame over its edges.
                if (!vp()->rect().contains(r) || v->currentIndex().row() == row - 1) continue;
                EXPECT_EQ(DrawnApart(drawn, kept, r, sp->cellLook(col, row)), 0)
                    << "col " << col << " row " << row;
                ++cells;
            }
        EXPECT_GT(cells, 40);
        // Header cells too, their lines aside.
        QHeaderView* hh = v->horizontalHeader();
        const auto headerShot = [&] {
            QImage img(hh->viewport()->size(), format);
            hh->viewport()->render(&img);
            return img;
        };
        const QImage header = headerShot();
        EXPECT_EQ(headerShot(), header);
        EXPECT_EQ(headerShot(), header);
        QImage headerDrawn = header;
        for (int col = 1; col <= 4; ++col) {
            const QRect r(hh->sectionViewportPosition(col - 1), 0, hh->sectionSize(col - 1) - 1,
                          sp->headerRowHeightPx(0) - 1);
            EXPECT_EQ(DrawnApart(headerDrawn, header, r, sp->headerLook(col, 0)), 0)
                << "header col " << col;
        }
    }
}

TEST_F(GridView, WhereNoCellIsTheBackgroundShows) {
    sp->SetBackColor(Target::Sheet(), RGBNum(200, 230, 255));
    const QColor base = vp()->palette().color(QPalette::Base);
    auto bareImage = [&] {
        // Everything right of the last column and below the last row, as painted on the
        // screen (a grab would fill the background itself).
        EXPECT_TRUE(Settle());
        const QPoint o = vp()->mapTo(host.get(), QPoint(0, 0));
        const QImage img =
            host->screen()
                ->grabWindow(host->winId(), o.x(), o.y(), vp()->width(), vp()->height())
                .toImage();
        const int right = sp->view()->horizontalHeader()->length();
        const int bottom = sp->view()->verticalHeader()->length();
        int off = 0, seen = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (x >= right || y >= bottom) {
                    ++seen;
                    off += img.pixelColor(x, y) != base;
                }
        return std::pair{seen, off};
    };
    // Rows and columns that go leave no trace of their cells.
    sp->SetMaxRows(3);
    sp->SetMaxCols(2);
    auto [seen, off] = bareImage();
    EXPECT_GT(seen, 1000);
    EXPECT_EQ(off, 0);
    EXPECT_EQ(vp()->grab().toImage().pixelColor(at(1, 2)), QColor(200, 230, 255));
    sp->SetMaxRows(20);  // a full screen of cells first
    sp->SetMaxCols(4);
    ASSERT_TRUE(Settle());
    sp->SetMaxRows(0);
    std::tie(seen, off) = bareImage();
    EXPECT_EQ(seen, vp()->width() * vp()->height());
    EXPECT_EQ(off, 0);
}
