// The product pick list and its supplier filter list against a real database:
// the exact-barcode rule of FindRecords, supplier filtering, searches, the
// shared hide-price switch and products added from the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include "MasterTestUtil.h"
#include "controls/HCCombo.h"
#include "controls/HCLimit.h"
#include "controls/HCText.h"
#include "core/Session.h"
#include "masterdata/FindSelProd.h"
#include "masterdata/FrmCust_sel.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/FrmProd_sel.h"
#include "masterdata/frmFindFldList.h"
#include "masterdata/frmLUser_sel.h"
#include "platform/IniFile.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/VbControl.h"
#include "platform/grid/fpSpread.h"

using namespace masterdata;
using mdtest::U;

class ProdSel : public mdtest::MasterTest {
  protected:
    // Every product gets pack quantity 10 and piece sale price 1234567, which are the third and
    // seventh fields of the expected records below.
    void AddProd(const QString& code, const QString& name, const QString& ccode,
                 const QString& bx = QString(), const QString& ea = QString(), int hidden = 0) {
        db->Exec(QString("INSERT INTO products (code, name, ccode, barcode_bx1, barcode_ea1, "
                         "hidden, packqnt, saleprice_ea1) VALUES ('%1','%2','%3','%4','%5',%6, 10, "
                         "1234567)")
                     .arg(code, name, ccode, bx, ea)
                     .arg(hidden));
    }
    // Unloads any loaded pick list first, so each call gets a fresh one with no earlier search or
    // filter.
    FrmProd_sel* Load() {
        if (auto* old = platform::Loaded<FrmProd_sel>()) platform::UnloadForm(old);
        return platform::Load<FrmProd_sel>();
    }
    // Reads column 1 of the product grid from row 1 to MaxRows, which the tests compare with
    // product codes.
    QStringList Codes(FrmProd_sel* f) {
        QStringList out;
        for (int r = 1; r <= f->spPList->MaxRows(); ++r) out << f->spPList->Text(1, r);
        return out;
    }
    // Each supplier row is read as "column 1=column 2", the name and code as the expectations show
    // them.
    QStringList Suppliers(FrmProd_sel* f) {
        QStringList out;
        for (int r = 1; r <= f->spCList->MaxRows(); ++r)
            out << f->spCList->Text(1, r) + "=" + f->spCList->Text(2, r);
        return out;
    }
};

TEST_F(ProdSel, ExactBarcodeHitIsTakenWithItsFlag) {
    AddCust("S1", U("공급"), U("공급"), 0);
    AddProd("000001", "Milk", "S1", "BX1", "EA1");
    AddProd("000002", "Same", "", "SAME", "SAME");
    AddProd("000003", "Twin1", "", "", "TWIN");
    AddProd("000004", "Twin2", "", "", "TWIN");
    const QChar z(0);
    // Expected records use '|' for the NUL separator. The last two fields flag a box-barcode hit
    // and a piece-barcode hit.
    struct Case {
        const char* word;
        int n;
        const char* result;  // "" for none
    } cases[] = {
        {"BX1", 1, "000001|Milk|10|0|0|0|1234567|0|0|1|"},
        {"EA1", 1, "000001|Milk|10|0|0|0|1234567|0|0||1"},
        {"SAME", 1, "000002|Same|10|0|0|0|1234567|0|0|1|"},
        {"bx1", 1, ""},   // found: the collation ignores case, the rule does not
        {"Milk", 1, ""},  // a name hit
        {"TWIN", 2, ""},
        {"NONE", 0, ""},
    };
    for (const Case& c : cases) {
        auto* f = Load();
        // FindRecords returns the row count, but Result is set only for an exact box or piece
        // barcode. "SAME" matches both barcodes and sets only the box flag. "bx1" finds the row
        // through the case-insensitive collation yet gets no result.
        EXPECT_EQ(f->FindRecords(c.word), c.n) << c.word;
        EXPECT_EQ(f->Result(), QString(c.result).replace('|', z)) << c.word;
        // A search word moves the supplier filter to row 1, the all-suppliers row.
        EXPECT_EQ(f->spCList->ActiveRow(), 1) << c.word;  // a word searches all suppliers
    }

    // Through the lookup: no list for an exact hit, the list for the others.
    QString code;
    // An exact hit fills the code argument and returns the rest of the record, ending in the piece
    // flag, with no modal list.
    QString rest = FindSel_Prod("EA1", code, nullptr, 2, true, "", nullptr);
    EXPECT_EQ(code, "000001");
    EXPECT_TRUE(rest.endsWith(QString(z) + z + "1"));
    EXPECT_TRUE(seams.modalShown.isEmpty());
    // Queues one modal close, so the list shown for TWIN is dismissed without a pick and code
    // stays empty.
    seams.CloseModals(1);  // the list, closed without a pick
    rest = FindSel_Prod("TWIN", code, nullptr, 2, true, "", nullptr);
    EXPECT_EQ(code, "");
    EXPECT_EQ(seams.modalShown, QStringList({"FrmProd_sel"}));
    // Choosing a row in the shown list: both flags empty.
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* f = static_cast<FrmProd_sel*>(w);
        // Row 2 is Twin2. A row picked from the list comes back with both flags empty.
        f->spPList->SetActiveCell(1, 2);
        QTest::mouseClick(f->btnSel, Qt::LeftButton);
    });
    rest = FindSel_Prod("TWIN", code, nullptr, 2, true, "", nullptr);
    EXPECT_EQ(code, "000004");
    EXPECT_TRUE(rest.startsWith("Twin2"));
    EXPECT_TRUE(rest.endsWith(QString(z) + z));
}

TEST_F(ProdSel, NothingFoundAsksToRegisterWithNoAsDefault) {
    // Nothing matches 8801, so the registration question comes. No returns an empty string and
    // clears code.
    Answer({platform::vbNo});
    QString code = "x";
    EXPECT_EQ(FindSel_Prod("8801", code, nullptr, 2, true, "", nullptr), "");
    EXPECT_EQ(code, "");
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.shown[0].text, U("검색한 상품이 등록되어 있지 않거나,숨김설정이 되어 "
                                     "있습니다.\r\n\r\n신규 등록하겠습니까?"));
    EXPECT_EQ(seams.shown[0].title, U("상품 검색"));
    // Within the default-button bits 0x300, the value 0x100 is the second button, No.
    EXPECT_EQ(seams.shown[0].style & 0x300, 0x100);  // No is the default button

    // Yes: the dialog opens with the word as name; saved, it comes back flagless.
    Answer({platform::vbYes});
    // Yes opens FrmProd_save modally with the word as the name and continue-add hidden. The
    // handler saves it as 000001.
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* dlg = static_cast<FrmProd_save*>(w);
        EXPECT_EQ(dlg->htField[pfName]->Text(), "8801");
        EXPECT_FALSE(dlg->chkContinueAdd->isVisible());
        dlg->SaveCurrent();
    });
    const QString rest = FindSel_Prod("8801", code, nullptr, 2, true, "", nullptr);
    EXPECT_EQ(code, "000001");
    // Ten NUL-separated fields remain once the code has gone to the code argument, and the last
    // two flags are empty.
    EXPECT_EQ(rest.split(QChar(0)).size(), 10);
    EXPECT_TRUE(rest.endsWith(QString(QChar(0)) + QChar(0)));

    // An empty word always shows the list, also with no product at all.
    seams.modalShown.clear();
    // With no products at all, one queued close dismisses the list that the empty word brings.
    db->Exec("DELETE FROM products");
    seams.CloseModals(1);
    EXPECT_EQ(FindSel_Prod("", code, nullptr, 2, true, "", nullptr), "");
    EXPECT_EQ(seams.modalShown, QStringList({"FrmProd_sel"}));
}

TEST_F(ProdSel, SupplierFilterList) {
    // S3 (fifth argument 1) and C1 (fourth argument 1) are kept out of the filter rows, though
    // C1's product still exists.
    AddCust("S2", U("나공급"), U("나"), 0);
    AddCust("S1", U("가공급"), U("가"), 0);
    AddCust("S3", U("숨김"), U("다"), 0, 1);
    AddCust("C1", U("매출처"), U("라"), 1);
    AddProd("000001", "a", "S1");
    AddProd("000002", "b", "S2");
    AddProd("000003", "c", "");
    AddProd("000004", "d", "C1");
    AddProd("000005", "e", "S1", "", "", 1);
    auto* f = Load();
    EXPECT_EQ(f->FindRecords(""), 2);
    // The filter rows are all suppliers, no supplier (code " "), and then the suppliers sorted by
    // name rather than by insert order.
    EXPECT_EQ(Suppliers(f),
              QStringList({U("[매입처 전체]="), U("[매입처 없음]= "), U("가=S1"), U("나=S2")}));
    // An empty search starts on row 3, the first supplier. Its hidden product 000005 is left out.
    EXPECT_EQ(f->spCList->ActiveRow(), 3);
    EXPECT_EQ(Codes(f), QStringList({"000001"}));
    // " " lists products with no supplier. "" lists every visible product, including 000004, whose
    // ccode is not a listed supplier.
    f->Refresh_SheetP(" ");
    EXPECT_EQ(Codes(f), QStringList({"000003"}));
    f->Refresh_SheetP("");
    EXPECT_EQ(Codes(f), QStringList({"000001", "000002", "000003", "000004"}));

    // Moving the filter by keyboard reloads the products.
    f->Show();
    mdtest::Settle();
    f->spCList->setFocus();
    f->spCList->SetActiveCell(1, 3);
    // Down moves the filter to S2 and reloads the product grid with its product.
    QTest::keyClick(f->spCList->view(), Qt::Key_Down);
    mdtest::Settle();
    EXPECT_EQ(f->spCList->ActiveRow(), 4);
    EXPECT_EQ(Codes(f), QStringList({"000002"}));

    // With no supplier the list shows all products under row 1.
    db->Exec("DELETE FROM customer");
    f = Load();
    EXPECT_EQ(f->FindRecords(""), 4);
    EXPECT_EQ(f->spCList->MaxRows(), 2);
    EXPECT_EQ(f->spCList->ActiveRow(), 1);
}

TEST_F(ProdSel, SearchesRowLimitAndTheSharedHidePriceSwitch) {
    // Creates twelve products with codes 000001 to 000012, names p01 to p12 and no supplier.
    for (int i = 1; i <= 12; ++i)
        AddProd(QString("%1").arg(i, 6, 10, QChar('0')), QString("p%1").arg(i, 2, 10, QChar('0')),
                "");
    auto* f = Load();
    f->FindRecords("");
    f->Show();
    mdtest::Settle();
    // Targeted search over both barcode columns.
    db->Exec("UPDATE products SET barcode_bx1 = 'K9' WHERE code = '000003'");
    db->Exec("UPDATE products SET barcode_ea1 = 'K9' WHERE code = '000007'");
    // Sets list indexes 1 and 3 of the key and operator combos. Enter in htName then runs the
    // search, and txtinput stays empty.
    f->cmbFindKey->setListIndex(1);
    f->cmbFindOP->setListIndex(3);
    f->htName->setText("K9");
    EXPECT_EQ(f->txtinput->text(), "");
    f->htName->setFocus();
    QTest::keyClick(f->htName->txtBox(), Qt::Key_Return);
    EXPECT_EQ(Codes(f), QStringList({"000003", "000007"}));
    // Row limit.
    f->hclimit->setCheckLimit(1);
    f->hclimit->htLimit()->setText("10");
    f->htName->setText("");
    f->Refresh_SheetP("");
    EXPECT_EQ(f->spPList->MaxRows(), 10);

    // The hide-price switch: columns 4 and 5 go, the name column takes their room.
    const double w2 = f->spPList->ColWidth(2);
    // Hiding hides columns 4 and 5 and widens column 2 by 20, and unhiding restores the width. The
    // HideBuyPrice setting is shared, so a FrmProd_save loaded meanwhile starts ticked.
    f->chkHidePrice->setChecked(true);
    EXPECT_TRUE(f->spPList->ColHidden(4));
    EXPECT_TRUE(f->spPList->ColHidden(5));
    EXPECT_DOUBLE_EQ(f->spPList->ColWidth(2), w2 + 20);
    EXPECT_EQ(Cfg("HideBuyPrice"), "1");
    auto* dlg = platform::Load<FrmProd_save>();
    EXPECT_TRUE(dlg->chkHidePrice->isChecked());
    platform::UnloadForm(dlg);
    f->chkHidePrice->setChecked(false);
    EXPECT_DOUBLE_EQ(f->spPList->ColWidth(2), w2);
    EXPECT_EQ(Cfg("HideBuyPrice"), "0");
}

TEST_F(ProdSel, ProductsAddedFromTheListBecomeItsLastRow) {
    AddProd("000001", "a", "");
    auto* f = Load();
    f->FindRecords("");
    // btnRecAdd opens FrmProd_save modally with continue-add visible but unticked. The handler
    // saves a product with box barcode NEWBX.
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* dlg = static_cast<FrmProd_save*>(w);
        EXPECT_TRUE(dlg->chkContinueAdd->isVisible());
        EXPECT_FALSE(dlg->chkContinueAdd->isChecked());
        dlg->htField[pfName]->setText("zz");
        dlg->htField[pfBarcodeBx]->setText("NEWBX");
        dlg->SaveCurrent();
    });
    QTest::mouseClick(f->btnRecAdd, Qt::LeftButton);
    // The new product is appended as the last row and made active, with its box barcode in column
    // 11.
    EXPECT_EQ(Codes(f), QStringList({"000001", "000002"}));
    EXPECT_EQ(f->spPList->ActiveRow(), 2);
    EXPECT_EQ(f->spPList->Text(11, 2), "NEWBX");
    // Enter picks it at once.
    EXPECT_TRUE(f->GetRowRec(2).startsWith(QString("000002") + QChar(0) + "zz"));
}

namespace {

// Releases every product pick list object, loaded or not, so that a later
// look can tell whether a lookup made one.
int ReleaseProdLists() {
    // Pointers are gathered before any release. A QPointer turns null if its form is destroyed
    // before its turn, and the check skips it.
    QList<QPointer<FrmProd_sel>> lists;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<FrmProd_sel*>(w)) lists << f;
    for (const QPointer<FrmProd_sel>& f : lists)
        if (f) platform::ReleaseForm(f);
    // Returns how many pick list objects existed before the release.
    return static_cast<int>(lists.size());
}

}  // namespace

TEST_F(ProdSel, ExactHitIsTakenWithoutMakingTheListAndMatchesTheListsRecord) {
    AddCust("S1", U("공급"), U("공급"), 0);
    // Uses fractional, very large, negative and tiny prices and a fractional pack quantity, so any
    // rounding of stored values would show as a mismatch.
    db->Exec(
        "INSERT INTO products (code, name, ccode, barcode_bx1, barcode_ea1, packqnt, "
        "buyprice_bx1, buyprice_ea1, saleprice_bx1, saleprice_ea1, saleprice_bx2, saleprice_ea2) "
        "VALUES ('000001','Milk','S1','BX1','EA1',12,1234.5,2.5,0.125,999999999999,-1234.56,"
        "0.005),('000002','Tea','','BX2','EA2',2.5,-2.5,1.005,3,0,1e-7,77.777)");
    const QChar z(0);
    // Display decimals are tried at 0 and 2 places. The shared gDisplay value is restored at the
    // end.
    const int decPrice = core::gDisplay().gDecPrice;
    for (int places : {0, 2}) {
        core::gDisplay().gDecPrice = places;
        for (const char* word : {"BX1", "EA1", "BX2", "EA2"}) {
            // Releasing first lets the count after the lookup see only lists the lookup made.
            ReleaseProdLists();
            QString code;
            const QString rest = FindSel_Prod(word, code, nullptr, 2, true, "", nullptr);
            EXPECT_EQ(ReleaseProdLists(), 0) << word;  // no list was made
            EXPECT_TRUE(seams.modalShown.isEmpty());
            // The same record as the list's own single hit, flags included.
            auto* f = Load();
            EXPECT_EQ(f->FindRecords(word), 1);
            // The code plus the rest must equal the list's own Result for the same word, whatever
            // the decimals setting.
            EXPECT_EQ(code + z + rest, f->Result()) << word << " places " << places;
            // Fields 8 and 9 of rest are the box and piece flags: "1" and empty for a B word,
            // empty and "1" for an E word.
            EXPECT_EQ(rest.section(z, 8, 9), word[0] == 'B' ? QString("1") + z : z + QString("1"));
        }
    }
    core::gDisplay().gDecPrice = decPrice;
}

TEST_F(ProdSel, OtherOutcomesShowTheListWithTheRowsAlreadyFound) {
    AddCust("S2", U("나공급"), U("나"), 0);
    AddCust("S1", U("가공급"), U("가"), 0);
    AddProd("000001", "Twin1", "S1", "", "TWIN");
    AddProd("000002", "Twin2", "S2", "", "TWIN");
    AddProd("000003", "Solo", "S2", "SOLOBX", "");
    struct Case {
        const char* word;
        int rows;
    } cases[] = {{"TWIN", 2}, {"Solo", 1}, {"", 1}};
    for (const Case& c : cases) {
        seams.modalShown.clear();
        // Capturing by reference is valid because the handler runs inside FindSel_Prod in this
        // same iteration.
        seams.modalHandlers.enqueue([&](QWidget* w) {
            auto* f = static_cast<FrmProd_sel*>(w);
            // The list opens with the word in its input and the rows already found. A word moves
            // the filter to row 1, and the empty word to row 3, the first supplier.
            EXPECT_EQ(f->txtinput->text(), c.word);
            EXPECT_EQ(Codes(f).size(), c.rows) << c.word;
            EXPECT_EQ(Suppliers(f), QStringList({U("[매입처 전체]="), U("[매입처 없음]= "),
                                                 U("가=S1"), U("나=S2")}));
            EXPECT_EQ(f->spCList->ActiveRow(), *c.word ? 1 : 3) << c.word;
            // Picking row 1 gives Twin1 for TWIN, Solo for Solo, and S1's product 000001 for the
            // empty word.
            f->spPList->SetActiveCell(1, 1);
            QTest::mouseClick(f->btnSel, Qt::LeftButton);
        });
        QString code;
        const QString rest = FindSel_Prod(c.word, code, nullptr, 2, true, "", nullptr);
        EXPECT_EQ(seams.modalShown, QStringList({"FrmProd_sel"})) << c.word;
        EXPECT_EQ(code, *c.word == 'S' ? "000003" : "000001") << c.word;
        // A picked row comes back with both flags empty.
        EXPECT_TRUE(rest.endsWith(QString(QChar(0)) + QChar(0))) << c.word;
    }
}

TEST_F(ProdSel, LookupFollowsTheStoredChooserAndRowLimit) {
    AddProd("000001", "1zz1", "", "BXA", "");
    AddProd("000002", "other", "", "BXB", "");
    // The stored choice: barcodes no longer searched, names searched anywhere.
    platform::SaveSetting(mdtest::kApp, "Config", "FrmProd_sel_4", "0");
    platform::SaveSetting(mdtest::kApp, "Config", "FrmProd_sel_5", "0");
    platform::SaveSetting(mdtest::kApp, "Config", "FrmProd_sel_1_OP", "*s*");
    platform::SaveSetting(mdtest::kApp, "Config", "FrmProd_sel_6", "1");
    auto* f = Load();
    // The static StoredSQL, built from the saved settings, must give the same SQL as the loaded
    // list's chooser for each word.
    for (const char* word : {"BXA", "BXB", "X", "zz"})
        EXPECT_EQ(frmFindFldList::StoredSQL("FrmProd_sel", FrmProd_sel::FindFields(), word),
                  f->FindFld()->GetSQL(word))
            << word;
    // "zz" is found inside a name: the list is shown with that row.
    seams.modalHandlers.enqueue(
        [](QWidget* w) { EXPECT_EQ(static_cast<FrmProd_sel*>(w)->spPList->MaxRows(), 1); });
    // "zz" lies inside the name 1zz1, so one row is found but it is not a barcode hit. The list is
    // shown, and with no pick the call returns "".
    QString code;
    EXPECT_EQ(FindSel_Prod("zz", code, nullptr, 2, true, "", nullptr), "");
    EXPECT_EQ(seams.modalShown, QStringList({"FrmProd_sel"}));
    // "BXB" is not found at all: the registration question.
    Answer({platform::vbNo});
    // With barcodes not searched, BXB matches nothing, so the registration question is asked and
    // answered No.
    EXPECT_EQ(FindSel_Prod("BXB", code, nullptr, 2, true, "", nullptr), "");
    EXPECT_EQ(seams.shown.size(), 1);

    // The row limit as the bar reads it.
    QFile::remove(controls::HCLimit::IniPath());
    // With no ini file there is no limit, so StoredSQL is empty.
    EXPECT_EQ(controls::HCLimit::StoredSQL("FrmProd_sel"), "");
    // With the check on, for empty, numeric and non-numeric counts alike, the static reading must
    // equal the bar's SQL and is never empty.
    for (const char* count : {"", "5", "120", "abc"}) {
        platform::WriteIni(controls::HCLimit::IniPath(), "RecentCheckVal", "FrmProd_sel", "1");
        platform::WriteIni(controls::HCLimit::IniPath(), "RecentLimitVal1", "FrmProd_sel", count);
        f = Load();
        EXPECT_EQ(controls::HCLimit::StoredSQL("FrmProd_sel"), f->hclimit->GetSQL()) << count;
        EXPECT_FALSE(f->hclimit->GetSQL().isEmpty());
    }
    // Removing the ini file keeps this limit from carrying into later tests.
    QFile::remove(controls::HCLimit::IniPath());
}

// The grid wiring every pick list takes from the pick-list base: Down past the
// last row wraps to row 1 and Up from row 1 to the last row where the list
// wraps (customers, products; not users), Enter on a row chooses it.
TEST_F(ProdSel, PickListsShareTheirGridKeys) {
    // C1 to C3 use fourth argument 1, and the customer list is searched with "1", so all three are
    // listed.
    AddCust("C1", U("가"), U("가"), 1);
    AddCust("C2", U("나"), U("나"), 1);
    AddCust("C3", U("다"), U("다"), 1);
    AddProd("000001", "p1", "");
    AddProd("000002", "p2", "");
    AddProd("000003", "p3", "");
    db->Exec(
        "INSERT INTO local_user (code, loginid, name) VALUES ('71','a','u1'),('72','b','u2'),"
        "('73','c','u3')");
    struct Case {
        PickList* list;
        platform::fpSpread* grid;
        bool wraps;
    };
    auto* cust = platform::Load<FrmCust_sel>();
    cust->FindRecords("", "1");
    auto* prod = Load();
    prod->FindRecords("");  // no supplier: every product
    auto* user = platform::Load<frmLUser_sel>();
    user->FindRecords("");
    // The user list does not wrap: Down on the last row and Up on row 1 both stay put.
    for (const Case& c : {Case{cust, cust->spList, true}, Case{prod, prod->spPList, true},
                          Case{user, user->spList, false}}) {
        const std::string name = c.list->Name().toStdString();
        const int last = c.grid->MaxRows();
        ASSERT_GE(last, 3) << name;
        c.list->Show();
        mdtest::Settle();
        c.grid->setFocus();
        c.grid->SetActiveCell(1, last);
        QTest::keyClick(c.grid->view(), Qt::Key_Down);
        EXPECT_EQ(c.grid->ActiveRow(), c.wraps ? 1 : last) << name;
        c.grid->SetActiveCell(1, 1);
        QTest::keyClick(c.grid->view(), Qt::Key_Up);
        EXPECT_EQ(c.grid->ActiveRow(), c.wraps ? last : 1) << name;
        c.grid->SetActiveCell(1, last);
        // Enter on the last row chooses it. Result starts with that row's column 1 text and a NUL,
        // and the list hides.
        QTest::keyClick(c.grid->view(), Qt::Key_Return);
        EXPECT_TRUE(c.list->Result().startsWith(c.grid->Text(1, last) + QChar(0))) << name;
        EXPECT_FALSE(c.list->isVisible()) << name;
    }
}
