// The function keys of the three list windows, which share them through the
// list-window base: which modifiers each window looks at, where F4 deletes,
// Ctrl+F2 copying only in the product list, F3 reaching the search bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "MasterTestUtil.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "masterdata/FrmCust_admin.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/FrmProd_admin.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/RecordContract.h"
#include "masterdata/frmLUser_admin.h"
#include "platform/grid/fpSpread.h"
#include "shell/muFormCtrl.h"
#include "shell/muSpread60.h"

using namespace masterdata;
using mdtest::U;

namespace {

// The delete question's exact text; Press treats any message box that appears during a key press
// as this question and checks the text against it.
const QString kAskDelete = U("선택된 자료를 정말로 삭제 하시겠습니까?");

// Each test starts from one supplier, one customer, one product under that supplier and one local
// user whose code matches the session's user code, so every list window loads with a single row.
class ListKeys : public mdtest::MasterTest {
  protected:
    void SetUp() override {
        MasterTest::SetUp();
        // When the base fixture skipped the test no session copy is taken, so TearDown restores
        // the session under the same check.
        if (IsSkipped()) return;
        seams.strict = true;
        // Copied before gUserCode is changed so TearDown can put the global session back for later
        // tests.
        saved_ = core::gSession();
        // Matches the code of the only local_user row inserted below, so that row is the current
        // user.
        core::gSession().gUserCode = "00";
        AddCust("S1", U("가공급"), U("가"), 0);
        AddCust("C1", U("가나마트"), U("가나"), 1);
        db->Exec("INSERT INTO products (code, name, ccode) VALUES ('000001', 'soap', 'S1')");
        db->Exec("INSERT INTO local_user (code, loginid, name) VALUES ('00', 'ADMIN', 'admin')");
    }
    void TearDown() override {
        if (!IsSkipped()) core::gSession() = saved_;
        MasterTest::TearDown();
    }

    // What a key did: "add", "copy", "delete" (the question, answered No) or "".
    QString Press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods) {
        QString what;
        seams.modalHandlers.enqueue([&what](QWidget* w) {
            auto* dlg = qobject_cast<RecordDialog*>(w);
            ASSERT_NE(dlg, nullptr);
            // No case expects "edit", so an F2 that opened the dialog in edit mode fails its case.
            what = dlg->Mode() == rmEdit ? "edit" : "add";
            if (auto* prod = qobject_cast<FrmProd_save*>(w))
                if (!prod->htField[pfName]->Text().isEmpty()) what = "copy";
            dlg->Unload();
        });
        seams.msgAnswers.enqueue(platform::vbNo);
        // Message boxes shown so far; growth after the key means the key asked the question.
        const int boxes = seams.shown.size();
        QTest::keyClick(target, key, mods);
        // A dialog already recorded would mean one key both opened a dialog and asked to delete,
        // which the empty-string expectation rules out. The question was answered No, so the row
        // stays for the next case.
        if (seams.shown.size() > boxes) {
            EXPECT_EQ(seams.shown.last().text, kAskDelete);
            EXPECT_TRUE(what.isEmpty());
            what = "delete";
        } else {
            // No box was shown, so the queued No is dropped before the next press.
            seams.msgAnswers.clear();
        }
        seams.modalHandlers.clear();
        return what;
    }

    core::Session saved_;
};

// Expected Press result of one key and modifier combination in each of the three list grids.
struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* cust;  // in the list grid of each window
    const char* prod;
    const char* luser;
};

TEST_F(ListKeys, FunctionKeysOfEachListWindow) {
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier,
                                ctrl = Qt::ControlModifier;
    // Ctrl+F2 copies only in the product list, and Ctrl+Shift+F2 adds everywhere, so copying needs
    // Ctrl alone; F6 and Esc do nothing in any list.
    const KeyCase cases[] = {
        {Qt::Key_F2, none, "add", "add", "add"},
        {Qt::Key_F2, shift, "add", "add", "add"},
        {Qt::Key_F2, ctrl, "add", "copy", "add"},
        {Qt::Key_F2, ctrl | shift, "add", "add", "add"},
        {Qt::Key_F4, none, "delete", "delete", "delete"},
        {Qt::Key_F4, shift, "delete", "delete", "delete"},
        {Qt::Key_F6, none, "", "", ""},
        {Qt::Key_Escape, none, "", "", ""},
    };
    auto* cust = platform::Load<FrmCust_admin>();
    auto* prod = platform::Load<FrmProd_admin>();
    auto* luser = platform::Load<frmLUser_admin>();
    // Loading the windows must open no dialog, so the handlers queued by Press meet only dialogs
    // opened by keys.
    ASSERT_TRUE(seams.modalShown.isEmpty());
    // One row in each list gives F4 and Ctrl+F2 a record to act on; since Press answers the
    // question with No, the counts stay at one through the loop.
    ASSERT_EQ(cust->spList->MaxRows(), 1);
    ASSERT_EQ(prod->spPList->MaxRows(), 1);
    ASSERT_EQ(luser->spList->MaxRows(), 1);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << int(c.key) << " modifiers " << c.mods.toInt());
        EXPECT_EQ(Press(cust->spList->view(), c.key, c.mods), c.cust);
        EXPECT_EQ(Press(prod->spPList->view(), c.key, c.mods), c.prod);
        EXPECT_EQ(Press(luser->spList->view(), c.key, c.mods), c.luser);
    }
    // F4 deletes from anywhere in the customer list, only from the grid in the
    // product list.
    EXPECT_EQ(Press(cust->htName->txtBox(), Qt::Key_F4, none), "delete");
    EXPECT_EQ(Press(prod->htName->txtBox(), Qt::Key_F4, none), "");
    EXPECT_EQ(Press(prod->spCList->view(), Qt::Key_F4, none), "");
}

TEST_F(ListKeys, F3ReachesTheSearchBarByModifier) {
    auto* cust = platform::Load<FrmCust_admin>();
    auto* prod = platform::Load<FrmProd_admin>();
    // Only the customer and product windows are checked here; the user list is not pressed with
    // F3.
    for (ListWindow* w : {static_cast<ListWindow*>(cust), static_cast<ListWindow*>(prod)}) {
        SCOPED_TRACE(w->Name().toStdString());
        // The window is made active so its focusWidget reflects where F3 moved the focus.
        shell::FormFocus(w);
        struct {
            Qt::KeyboardModifiers mods;
            QWidget* expected;
        } cases[] = {{Qt::ShiftModifier, w->cmbFindKey},
                     {Qt::ControlModifier, w->cmbFindOP},
                     {Qt::NoModifier, w->htName},
                     {Qt::ShiftModifier | Qt::ControlModifier, w->htName}};
        for (const auto& c : cases) {
            // The focus goes back to the list grid before every case, so each F3 starts from the
            // grid.
            w->ListGrid()->setFocus();
            QTest::keyClick(w->ListGrid()->view(), Qt::Key_F3, c.mods);
            QWidget* focus = w->focusWidget();
            // A match on a child of the expected control is accepted, since the combos and the
            // name box take focus through inner editors such as the name box's txtBox.
            EXPECT_TRUE(focus == c.expected || c.expected->isAncestorOf(focus))
                << (focus ? focus->objectName().toStdString() : "none");
        }
    }
}

// The keys of each list window that ask or open a dialog, answered from the
// keyboard (Enter, Esc, Alt with a button's letter, the modifier pressed
// first) and with the mouse: each asks once and acts once.
TEST_F(ListKeys, KeysActOnceHoweverTheirDialogIsAnswered) {
    using testsupport::ScriptedSeams;
    using Answer = std::function<void(ScriptedSeams&)>;
    // boxKey answers the next message box with a key, dialogKey presses a key inside the next
    // modal dialog, and closeClicked clicks the dialog's btnClose and waits until it hides.
    auto boxKey = [](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) -> Answer {
        return [=](ScriptedSeams& s) { s.PressInBox(key, mods); };
    };
    auto dialogKey = [](Qt::Key key, Qt::KeyboardModifiers mods) -> Answer {
        return [=](ScriptedSeams& s) {
            s.modalHandlers.enqueue(
                [=](QWidget* w) { EXPECT_TRUE(testsupport::PressIn(w, key, mods)); });
        };
    };
    const Answer closeClicked = [](ScriptedSeams& s) {
        s.modalHandlers.enqueue([](QWidget* w) {
            auto* b = w->findChild<QWidget*>("btnClose");
            ASSERT_TRUE(b);
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }));
        });
    };
    struct Case {
        const char* what;
        Qt::Key key;
        Answer answer;
        int boxes, dialogs, exported;
        // boxes, dialogs and exported are how many message boxes, modal dialogs and seams.opened
        // entries one press must add.
        int rows;  // list rows after: 1 kept, 0 deleted
    };
    // Every case but the last leaves the single row in place; the final F4 with Enter deletes it,
    // so moving it earlier would leave the later cases an empty grid.
    const Case cases[] = {
        {"F2, Alt+C", Qt::Key_F2, dialogKey(Qt::Key_C, Qt::AltModifier), 0, 1, 0, 1},
        {"F2, close clicked", Qt::Key_F2, closeClicked, 0, 1, 0, 1},
        {"F4, Esc", Qt::Key_F4, boxKey(Qt::Key_Escape), 1, 0, 0, 1},
        {"F4, Alt+N", Qt::Key_F4, boxKey(Qt::Key_N, Qt::AltModifier), 1, 0, 0, 1},
        {"F8, Enter", Qt::Key_F8, boxKey(Qt::Key_Return), 1, 0, 1, 1},
        {"F8, Esc", Qt::Key_F8, boxKey(Qt::Key_Escape), 1, 0, 0, 1},
        {"F8, Alt+Y", Qt::Key_F8, boxKey(Qt::Key_Y, Qt::AltModifier), 1, 0, 1, 1},
        {"F8, No clicked", Qt::Key_F8, [](ScriptedSeams& s) { s.ClickInBox(platform::vbNo); }, 1, 0,
         0, 1},
        // Deleting for good last: the administrator himself is never deleted.
        {"F4, Enter", Qt::Key_F4, boxKey(Qt::Key_Return), 1, 0, 0, 0},
    };
    auto* cust = platform::Load<FrmCust_admin>();
    auto* prod = platform::Load<FrmProd_admin>();
    auto* luser = platform::Load<frmLUser_admin>();
    const struct {
        ListWindow* w;
        platform::fpSpread* grid;
    } windows[] = {{cust, cust->spList}, {prod, prod->spPList}, {luser, luser->spList}};
    for (const auto& win : windows) {
        shell::FormFocus(win.w);
        for (const Case& c : cases) {
            // The user list skips the deleting case, so its only row, the current user, stays.
            if (win.w == luser && c.rows == 0) continue;
            SCOPED_TRACE(win.w->Name().toStdString() + ": " + c.what);
            win.grid->setFocus();
            // The seams lists grow across windows and cases, so each case compares against counts
            // taken just before its key.
            const int boxes = seams.shown.size(), dialogs = seams.modalShown.size();
            const int exported = seams.opened.size();
            // The answer is armed before the key because the box or dialog is modal and must be
            // answered while keyClick is still running.
            c.answer(seams);
            QTest::keyClick(win.grid->view(), c.key);
            EXPECT_EQ(seams.shown.size() - boxes, c.boxes);
            EXPECT_EQ(seams.modalShown.size() - dialogs, c.dialogs);
            EXPECT_EQ(seams.opened.size() - exported, c.exported);
            EXPECT_EQ(win.grid->MaxRows(), c.rows);
        }
    }
}

// After F5 the row that Enter opens is the one row shown selected: the
// remembered active row (customers, users) or the first (products).
TEST_F(ListKeys, F5ShowsTheRowThatEnterOpensSelected) {
    // Two more supplier records per value of the last argument, two more products and two more
    // users give each list three rows, as asserted below.
    for (int part : {0, 1}) {
        AddCust(QString("S%1").arg(part + 2), U("나공급"), U("나"), part);
        AddCust(QString("S%1").arg(part + 4), U("다공급"), U("다"), part);
    }
    db->Exec(
        "INSERT INTO products (code, name, ccode) VALUES ('000002', 'soda', 'S1'), "
        "('000003', 'tea', 'S1')");
    db->Exec(
        "INSERT INTO local_user (code, loginid, name) VALUES ('01', 'KIM', 'kim'), "
        "('02', 'LEE', 'lee')");
    auto* cust = platform::Load<FrmCust_admin>();
    auto* prod = platform::Load<FrmProd_admin>();
    auto* luser = platform::Load<frmLUser_admin>();
    const struct {
        ListWindow* w;
        int row;  // the row selected after F5 with row 2 active before
    } cases[] = {{cust, 2}, {prod, 1}, {luser, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w->Name().toStdString());
        platform::fpSpread* grid = c.w->ListGrid();
        shell::FormFocus(c.w);
        grid->setFocus();
        ASSERT_EQ(grid->MaxRows(), 3);
        grid->ClearSelection();
        // Row 2 is made active with nothing selected; F5 must keep customers and users on row 2
        // but move products to row 1.
        grid->SetActiveCell(2, 2);
        QTest::keyClick(grid->view(), Qt::Key_F5);
        EXPECT_EQ(grid->ActiveRow(), c.row);
        EXPECT_EQ(grid->SelectedRows(), QList<int>({c.row}));
        QString opened;
        seams.modalHandlers.enqueue([&opened](QWidget* w) {
            // The dialog's first field holds the record code, compared below with column 1 of the
            // selected row to prove Enter opened that row.
            auto* code = w->findChild<controls::HCText*>("htField(0)");
            ASSERT_NE(code, nullptr);
            opened = code->Text();
            qobject_cast<RecordDialog*>(w)->Unload();
        });
        QTest::keyClick(grid->view(), Qt::Key_Return);
        EXPECT_EQ(opened, shell::GetSpreadText(grid, 1, c.row));
        seams.modalHandlers.clear();
    }
}

// Alt+E (the list's "수정 &E") opens the record dialog with the focus in the name; an
// Alt+letter that no caption of the dialog takes types nothing there, Alt+C closes it.
TEST_F(ListKeys, AltLettersNobodyTakesTypeNothingInTheRecordDialog) {
    auto* cust = platform::Load<FrmCust_admin>();
    shell::FormFocus(cust);
    cust->spList->setFocus();
    ASSERT_EQ(cust->spList->MaxRows(), 1);
    const QString code = shell::GetSpreadText(cust->spList, 1, 1);
    // The name is read from the database, so the comparisons below do not depend on how the grid
    // displays it.
    const QString stored = db->Value("SELECT compname FROM customer WHERE code = '" + code + "'");
    QString shown, typed;
    seams.modalHandlers.enqueue([&](QWidget* w) {
        auto* dlg = qobject_cast<masterdata::FrmCust_save*>(w);
        ASSERT_NE(dlg, nullptr);
        // The dialog is activated so the key clicks reach it and the name box can take focus.
        dlg->activateWindow();
        QApplication::setActiveWindow(dlg);
        QLineEdit* name = dlg->htField[cfCompName]->txtBox();
        ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }));
        shown = name->text();
        // The caret goes to the end, so any character that Alt+Q, Alt+X or Alt+2 typed would be
        // appended and change the text.
        QTest::keyClick(name, Qt::Key_End);
        for (Qt::Key k : {Qt::Key_Q, Qt::Key_X, Qt::Key_2})
            QTest::keyClick(name, k, Qt::AltModifier);
        typed = name->text();
        EXPECT_TRUE(testsupport::PressIn(dlg, Qt::Key_C, Qt::AltModifier));
    });
    QTest::keyClick(cust->spList->view(), Qt::Key_E, Qt::AltModifier);
    // Events are processed until the dialog has been recorded as shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seams.modalShown.isEmpty(); }));
    EXPECT_EQ(seams.modalShown, QStringList({"FrmCust_save"}));
    EXPECT_EQ(shown, stored);
    EXPECT_EQ(typed, stored);
    // The stored name is unchanged, so closing with Alt+C saved nothing.
    EXPECT_EQ(db->Value("SELECT compname FROM customer WHERE code = '" + code + "'"), stored);
}

}  // namespace
