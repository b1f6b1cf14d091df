// The registers' keys that end, clear or reload the grid, pressed inside an
// open cell editor with a total typed, their questions answered from the
// keyboard and with the mouse: no crash, each acts once, the typed total is
// saved once or dropped with the rows.
#include "TaxFixture.h"
#include "controls/HCText.h"
#include "slips/FrmTax_1.h"
#include "slips/FrmTax_2.h"
#include "slips/FrmTax_2_sub1.h"
#include "support/GridInput.h"

using slips::FrmTax_1;
using slips::FrmTax_2;
using taxtest::U;

namespace {

class TaxKeys : public taxtest::TaxTest {};

TEST_F(TaxKeys, KeysInsideACellEditorActOnce) {
    using testsupport::ScriptedSeams;
    using Answer = std::function<void(ScriptedSeams&)>;
    const Answer none = [](ScriptedSeams&) {};
    auto splitDialog = [](std::function<void(QWidget*)> answer) -> Answer {
        return [=](ScriptedSeams& s) { s.modalHandlers.enqueue(answer); };
    };
    const Answer splitByF2 = splitDialog([](QWidget* w) {
        auto* d = static_cast<slips::FrmTax_2_sub1*>(w);
        QTest::keyClick(d->htField[3]->txtBox(), Qt::Key_Return);  // the months are drawn
        EXPECT_TRUE(testsupport::PressIn(w, Qt::Key_F2));          // and saved
    });
    const Answer splitByAltC = splitDialog(
        [](QWidget* w) { EXPECT_TRUE(testsupport::PressIn(w, Qt::Key_C, Qt::AltModifier)); });
    const Answer splitClosed = splitDialog([](QWidget* w) {
        QTest::mouseClick(static_cast<slips::FrmTax_2_sub1*>(w)->btnClose, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }));
    });
    struct Case {
        const char* what;
        bool sales;  // else the purchase register
        Qt::Key key;
        Answer answer;
        int boxes, dialogs;
        int saves;        // statements of the typed total (and of a split)
        bool emptied;     // the grid has no rows afterwards
        bool typedShown;  // the reloaded grid shows the typed total
    };
    const Case cases[] = {
        {"purchase: F5", false, Qt::Key_F5, none, 0, 0, 1, false, true},
        {"purchase: Esc", false, Qt::Key_Escape, none, 0, 0, 0, true, false},
        {"sales: F5", true, Qt::Key_F5, none, 0, 0, 1, false, true},
        {"sales: Esc", true, Qt::Key_Escape, none, 0, 0, 0, true, false},
        {"sales: F2, split closed with Alt+C", true, Qt::Key_F2, splitByAltC, 0, 1, 1, false, true},
        {"sales: F2, split closed by mouse", true, Qt::Key_F2, splitClosed, 0, 1, 1, false, true},
        {"sales: F9 unmarked, Enter", true, Qt::Key_F9,
         [](ScriptedSeams& s) { s.PressInBox(Qt::Key_Return); }, 1, 0, 1, false, true},
        {"sales: F9 unmarked, OK clicked", true, Qt::Key_F9,
         [](ScriptedSeams& s) { s.ClickInBox(platform::vbOK); }, 1, 0, 1, false, true},
        // Last: the split's zero months delete the quarter's stored invoices.
        {"sales: F2, split saved with F2", true, Qt::Key_F2, splitByF2, 0, 1, 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        slips::TaxRegister* f = c.sales ? static_cast<slips::TaxRegister*>(Open<FrmTax_2>())
                                        : static_cast<slips::TaxRegister*>(Open<FrmTax_1>());
        ASSERT_NE(f, nullptr);
        Query(f, "2024-05-20");
        // A month without an invoice: the typed total makes one.
        const int col = c.sales ? int(FrmTax_2::colTotal) : int(FrmTax_1::colTotal);
        const int row = c.sales ? 2 : 4;
        const int rows = f->spList->MaxRows();
        ASSERT_GT(rows, row);
        QLineEdit* ed = testsupport::ClickIntoCell(f->spList, col, row);
        ASSERT_NE(ed, nullptr);
        ed->selectAll();
        QTest::keyClicks(ed, "2200");
        statements.clear();
        const int boxes = seams.shown.size(), dialogs = seams.modalShown.size();
        c.answer(seams);
        QTest::keyClick(ed, c.key);
        QApplication::processEvents();  // what the grid queued on the way (a move, a new editor)
        EXPECT_EQ(seams.shown.size() - boxes, c.boxes);
        EXPECT_EQ(seams.modalShown.size() - dialogs, c.dialogs);
        EXPECT_EQ(statements.size(), c.saves) << statements.join("\n").toStdString();
        EXPECT_EQ(f->spList->MaxRows(), c.emptied ? 0 : rows);
        if (!c.emptied && c.saves == 1) {  // a split draws its own months
            EXPECT_EQ(f->spList->Value(col, row) == 2200, c.typedShown);
        }
        EXPECT_EQ(platform::Loaded<slips::FrmTax_2_sub1>(), nullptr);
        ASSERT_TRUE(f->Unload());
        db->Exec("DELETE FROM taxlist WHERE idx > 25");
    }
}

}  // namespace
