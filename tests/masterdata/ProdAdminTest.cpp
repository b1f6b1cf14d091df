// The product list window against a real database: the supplier filter on
// opening, searches, hidden products and counts, the delete run with its use
// checks, the purchase-price switch and products added through the dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include "MasterTestUtil.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "controls/ucFindBox.h"
#include "masterdata/FrmProd_admin.h"
#include "masterdata/FrmProd_save.h"
#include "platform/Panels.h"
#include "platform/grid/fpSpread.h"
#include "shell/FloatMsg.h"
#include "shell/WindowRegistry.h"

using namespace masterdata;
using mdtest::U;

namespace {

// The fore colour that a hidden product's row is expected to have in the product grid.
constexpr long kRed = 255;

}  // namespace

// Seed adds suppliers S2 and S1, then four visible products (three under S1 and S2, one with no
// supplier). It also adds hidden 000005 under S1 and hidden 000000 with no supplier, which the
// counts below never include.
class ProdAdmin : public mdtest::MasterTest {
  protected:
    // Each product gets a box purchase price of 1234567, so grid column 6 has a known value to
    // check and to hide.
    void AddProd(const QString& code, const QString& name, const QString& ccode, int hidden = 0) {
        db->Exec(QString("INSERT INTO products (code, name, ccode, hidden, buyprice_bx1) VALUES "
                         "('%1','%2','%3',%4, 1234567)")
                     .arg(code, name, ccode)
                     .arg(hidden));
    }
    void Seed() {
        AddCust("S2", U("나공급"), U("나"), 0);
        AddCust("S1", U("가공급"), U("가"), 0);
        AddProd("000001", "b", "S1");
        AddProd("000002", "a", "S1");
        AddProd("000003", "c", "S2");
        AddProd("000004", "d", "");
        AddProd("000005", "e", "S1", 1);
        AddProd("000000", "z", "", 1);
    }
    // Grid rows are read from 1 to MaxRows, column 1 holding the product code.
    QStringList Codes(FrmProd_admin* f) {
        QStringList out;
        for (int r = 1; r <= f->spPList->MaxRows(); ++r) out << f->spPList->Text(1, r);
        return out;
    }
    // The floating notice may be a QLabel or a widget exposing a "text" property; with no notice
    // shown the result is empty.
    QString Notice() {
        QWidget* n = shell::CurrentFloatMsg();
        if (!n) return QString();
        auto* l = qobject_cast<QLabel*>(n);
        return l ? l->text() : n->property("text").toString();
    }
};

TEST_F(ProdAdmin, OpensOnTheFirstSupplierAndSearchesAllSuppliers) {
    Seed();
    masterdata::RegisterProdWindows();
    EXPECT_TRUE(shell::IsWindowRegistered("FrmProd_admin"));
    auto* f = platform::Load<FrmProd_admin>();
    EXPECT_EQ(f->windowTitle(), U("품목 관리"));
    EXPECT_TRUE(seams.modalShown.isEmpty());
    // On opening, supplier row 3 is active. Here that is S1, whose products are listed by name:
    // 000002 ("a") before 000001 ("b").
    EXPECT_EQ(f->spCList->ActiveRow(), 3);
    EXPECT_EQ(Codes(f), QStringList({"000002", "000001"}));
    EXPECT_EQ(f->spPList->ActiveCol(), 2);
    EXPECT_EQ(f->spPList->Text(6, 1), "1234567");
    EXPECT_EQ(f->lblRecCount[0]->text(), "2");
    EXPECT_EQ(f->lblRecCount[1]->text(), "5");  // hidden ones counted, 000000 never

    f->htName->setText("c");
    f->htName->setFocus();
    // Return in the name box searches across all suppliers. The supplier list moves to row 1 and
    // only 000003, under S2, matches "c".
    QTest::keyClick(f->htName->txtBox(), Qt::Key_Return);
    EXPECT_EQ(f->spCList->ActiveRow(), 1);
    EXPECT_EQ(Codes(f), QStringList({"000003"}));
    f->htName->setText("");
    // A single space as the supplier selects products with no supplier, here only 000004.
    f->QueryList(" ");
    EXPECT_EQ(Codes(f), QStringList({"000004"}));

    // With hidden products shown and supplier row 1 active, hidden 000005 joins the list in name
    // order and its row takes kRed, while 000000 still stays out.
    f->chkShowHidden->click();
    f->spCList->SetActiveCell(1, 1);
    f->QueryList("");
    EXPECT_EQ(Codes(f), QStringList({"000002", "000001", "000003", "000004", "000005"}));
    EXPECT_EQ(f->spPList->ForeColor(1, 5), kRed);
    EXPECT_NE(f->spPList->ForeColor(1, 1), kRed);
}

// A supplier with no products makes Load open FrmProd_save modally with that supplier preset and
// continue-add checked. The two saves receive codes 000001 and 000002, and both counts read 2.
TEST_F(ProdAdmin, ASupplierWithoutProductsOpensTheNewProductDialogWithIt) {
    AddCust("S1", U("가공급"), U("가"), 0);
    QString supplier;
    seams.modalHandlers.enqueue([&supplier](QWidget* w) {
        auto* dlg = static_cast<FrmProd_save*>(w);
        supplier = dlg->fbCust->CODE();
        EXPECT_TRUE(dlg->chkContinueAdd->isChecked());
        dlg->htField[pfName]->setText("first");
        dlg->SaveCurrent();
        dlg->htField[pfName]->setText("second");
        dlg->SaveCurrent();
        dlg->Unload();
    });
    auto* f = platform::Load<FrmProd_admin>();
    EXPECT_EQ(seams.modalShown, QStringList({"FrmProd_save"}));
    EXPECT_EQ(supplier, "S1");
    EXPECT_EQ(Codes(f), QStringList({"000001", "000002"}));
    EXPECT_EQ(f->lblRecCount[0]->text(), "2");
    EXPECT_EQ(f->lblRecCount[1]->text(), "2");
}

// Rows 1 to 3 hold 000002, 000001 and 000003. After the confirmation, 000002 is deleted and 000001
// is refused because a buy_d line uses it. The run then stops, so 000003 stays. The notice reports
// one deletion, the remaining two rows stay selected, products drop from 6 to 5 and the visible
// count to 4.
TEST_F(ProdAdmin, DeleteStopsAtAProductASlipLineUses) {
    Seed();
    db->Exec("INSERT INTO buy_d (idx1, idx2, pcode) VALUES (1, 1, '000001')");
    auto* f = platform::Load<FrmProd_admin>();
    f->spCList->SetActiveCell(1, 1);
    f->QueryList("");
    ASSERT_EQ(Codes(f), QStringList({"000002", "000001", "000003", "000004"}));
    f->spPList->SetRowsSelected(1, 3, true);
    Answer({platform::vbYes,
            testsupport::ScriptedSeams::kDefaultButton});  // the question, the refusal
    f->DeleteSelected();
    EXPECT_EQ(seams.shown[0].text, U("선택된 자료를 정말로 삭제 하시겠습니까?"));
    EXPECT_EQ(seams.lastMsg(),
              U("해당 데이터가 「매입전표」에서 사용중이기 때문에 삭제할 수 없습니다."));
    EXPECT_EQ(Notice(), U("1건의 자료를 삭제하였습니다."));
    EXPECT_EQ(Codes(f), QStringList({"000001", "000003", "000004"}));
    EXPECT_TRUE(f->spPList->IsRowSelected(1));
    EXPECT_TRUE(f->spPList->IsRowSelected(2));
    EXPECT_EQ(db->Rows("SELECT COUNT(*) FROM products")[0][0], "5");
    EXPECT_EQ(f->lblRecCount[1]->text(), "4");

    // Nothing selected: the active row is taken.
    f->spPList->ClearSelection();
    // Row 3 is 000004 at this point, the row deleted next.
    f->spPList->SetActiveCell(1, 3);
    Answer({platform::vbYes});
    f->DeleteSelected();
    EXPECT_EQ(Codes(f), QStringList({"000001", "000003"}));
}

// Hiding the purchase price columns 6 and 7 widens column 2 by 18 and stores HideBuyPrice as "1";
// unchecking restores the width and stores "0". A reloaded form reads the stored "1" back and
// hides column 6 again.
TEST_F(ProdAdmin, HidingPurchasePricesKeepsTheGridWidth) {
    Seed();
    auto* f = platform::Load<FrmProd_admin>();
    const double w2 = f->spPList->ColWidth(2);
    f->chkHidePrice->setChecked(true);
    EXPECT_TRUE(f->spPList->ColHidden(6));
    EXPECT_TRUE(f->spPList->ColHidden(7));
    EXPECT_DOUBLE_EQ(f->spPList->ColWidth(2), w2 + 18);
    EXPECT_EQ(Cfg("HideBuyPrice"), "1");
    f->chkHidePrice->setChecked(false);
    EXPECT_DOUBLE_EQ(f->spPList->ColWidth(2), w2);
    EXPECT_EQ(Cfg("HideBuyPrice"), "0");
    f->chkHidePrice->setChecked(true);
    platform::UnloadForm(f);
    f = platform::Load<FrmProd_admin>();
    EXPECT_TRUE(f->chkHidePrice->isChecked());
    EXPECT_TRUE(f->spPList->ColHidden(6));
}
