// The product record dialog against a real database: codes, prices filled in
// on Enter and at the save, duplicate questions, renaming of slip lines, copy,
// keep-data and continue-add, the purchase-price mask.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include "MasterTestUtil.h"
#include "controls/HCText.h"
#include "controls/ucFindBox.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/RecordContract.h"
#include "platform/Seams.h"

using masterdata::FrmProd_save;
using mdtest::U;
using namespace masterdata;

namespace {

// Stands in for the form that opened the dialog. Each SyncUpdateProd call records the update mode
// it is given and the text of the first field box, so tests can check how often, and in which
// mode, the dialog reported a save.
class Opener : public platform::Form, public masterdata::ProdSyncTarget {
  public:
    Opener() : Form("frmOpener") {}
    void SyncUpdateProd(FrmProd_save* Frm, int& eUpdateMode) override {
        modes << eUpdateMode;
        codes << Frm->htField[0]->Text();
    }
    QList<int> modes;
    QStringList codes;
};

}  // namespace

class ProdSave : public mdtest::MasterTest {
  protected:
    // Unloads any dialog still loaded before loading a new one, so each call starts from a fresh
    // FrmProd_save. The text parameter is a name for new records and a product code for edit and
    // copy, as these tests use it.
    FrmProd_save* Open(int mode, const QString& classcode, platform::Form* opener,
                       const QString& param) {
        if (auto* old = platform::Loaded<FrmProd_save>()) platform::UnloadForm(old);
        auto* dlg = platform::Load<FrmProd_save>();
        dlg->SetFormMode(mode, classcode, opener, param);
        return dlg;
    }
    // Key presses and focus-driven checks need an active window. The assertion stops the test if
    // the window never becomes active.
    void ShowActive(FrmProd_save* dlg) {
        dlg->Show();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
        mdtest::Settle();
    }
    void AddProd(const QString& code, const QString& name, const QString& bx = QString(),
                 const QString& ea = QString()) {
        // Omitted barcodes are stored as empty strings, not NULL, because the arguments default to
        // empty QStrings.
        db->Exec(QString("INSERT INTO products (code, name, barcode_bx1, barcode_ea1) VALUES "
                         "('%1','%2','%3','%4')")
                     .arg(code, name, bx, ea));
    }
    // Returns the chosen columns of the one product with that code, as text, or an empty list when
    // no product has the code.
    QStringList Row(const QString& code, const QString& cols) {
        const auto rows = db->Rows("SELECT " + cols + " FROM products WHERE code = '" + code + "'");
        return rows.isEmpty() ? QStringList() : rows.first();
    }
    // Types into a box as the user does (it gets the focus first), then Enter.
    void TypeEnter(controls::HCText* box, const QString& text) {
        // The focus comes first so the box's on-focus handling runs before the typing. selectAll
        // makes the typed text replace what the box showed instead of being appended to it.
        box->setFocus();
        mdtest::Settle();
        box->txtBox()->selectAll();
        QTest::keyClicks(box->txtBox(), text);
        QTest::keyClick(box->txtBox(), Qt::Key_Return);
        mdtest::Settle();
    }
};

// With 000041 and A00099 present, the automatic code is expected to be 000042, the number after
// 000041.
TEST_F(ProdSave, AutomaticCodeAndThePickRecordOfTheNewProduct) {
    AddProd("000041", "a");
    AddProd("A00099", "b");
    AddCust("S00001", U("공급상사"), U("공급"), 0);
    Opener opener;
    auto* dlg = Open(rmNew, "S00001", &opener, U("새 상품"));
    EXPECT_EQ(dlg->Caption(), U("품목 - 『신규입력』"));
    EXPECT_EQ(dlg->fbCust->CODE(), "S00001");
    EXPECT_EQ(dlg->fbCust->Text(), U("공급"));
    // Prices are set without Enter, so the derived prices checked below are filled in by the save
    // itself.
    dlg->htField[pfPackQnt]->setText("12");
    dlg->htField[pfBuyEa]->setText("50");
    dlg->htField[pfSaleEa1]->setText("1234567");
    ASSERT_TRUE(dlg->SaveCurrent());
    // Box prices are pack quantity times piece price: 12 × 50 = 600 for purchase and 12 × 1234567
    // = 14814804 for sale. The name comes from the text parameter and ccode from the supplier code
    // given to Open.
    EXPECT_EQ(Row("000042",
                  "name, ccode, packqnt, buyprice_bx1, buyprice_ea1, saleprice_bx1, "
                  "saleprice_ea1, regdate, hidden"),
              QStringList({U("새 상품"), "S00001", "12", "600", "50", "14814804", "1234567",
                           "2026-12-14", "0"}));
    // The pick record joins its fields with NUL characters. It ends with four empty fields, one
    // for each box left blank.
    const QChar z(0);
    EXPECT_EQ(dlg->AddedRec().toStdString(),
              QString("000042" + QString(z) + U("새 상품") + z + "12" + z + "600" + z + "50" + z +
                      "14814804" + z + "1234567" + z + z + z + z)  // empty boxes travel empty
                  .toStdString());
    // One sync call, in mode 1, for a new record.
    EXPECT_EQ(opener.modes, QList<int>({1}));
    EXPECT_EQ(seams.lastMsg(), QString());  // no box: a floating notice only
}

TEST_F(ProdSave, TypedPrefixIsCompletedAndExistingCodesRefused) {
    AddProd("AB0007", "x");
    auto* dlg = Open(rmNew, "", nullptr, "");
    ShowActive(dlg);
    // Unticking the automatic-code box unlocks the code box and stores NewProd_AutoCode0 at once.
    dlg->chkAutoCode0->setChecked(false);
    EXPECT_EQ(Cfg("NewProd_AutoCode0"), "0");
    dlg->htField[pfCode]->setFocus();
    dlg->htField[pfCode]->setText("AB");
    seams.AnswerBox(U("『AB0007』는 이미 존재하는 코드입니다."));
    // The Yes answers the question that offers to fill the code up to six characters.
    seams.msgAnswers.enqueue(platform::vbYes);
    // Leaving the code box runs its check. "AB" is completed to the next code after AB0007, padded
    // to six characters.
    dlg->htField[pfBarcodeBx]->setFocus();
    mdtest::Settle();
    EXPECT_EQ(seams.shown.last().text,
              U("코드는 6자리를 사용하길 권장합니다. 나머지를 자동으로 채울까요?"));
    EXPECT_EQ(dlg->htField[pfCode]->Text(), "AB0008");

    dlg->htField[pfCode]->setFocus();
    // A code that already exists is refused when the box is left, and the focus goes back to the
    // code box.
    dlg->htField[pfCode]->setText("AB0007");
    dlg->htField[pfBarcodeBx]->setFocus();
    mdtest::Settle();
    EXPECT_EQ(seams.lastMsg(), U("『AB0007』는 이미 존재하는 코드입니다."));
    EXPECT_TRUE(dlg->htField[pfCode]->txtBox()->hasFocus());
    dlg->htField[pfName]->setText("y");
    seams.shown.clear();
    // The save repeats the existence check.
    EXPECT_FALSE(dlg->SaveCurrent());  // and again at the save
    EXPECT_EQ(seams.lastMsg(), U("『AB0007』는 이미 존재하는 코드입니다."));
}

TEST_F(ProdSave, LockedCodeBoxSaysWhyAndTickingKeepsATypedCode) {
    AddProd("000001", "x");
    auto* dlg = Open(rmNew, "", nullptr, "");
    ShowActive(dlg);
    dlg->htField[pfCode]->setFocus();
    seams.ExpectBox(U("자동에 체크된 경우 코드는 입력할 수 없습니다."));
    // While automatic is ticked, a key press only brings the explanation and the box stays empty.
    QTest::keyClick(dlg->htField[pfCode]->txtBox(), Qt::Key_A);
    EXPECT_EQ(seams.lastMsg(), U("자동에 체크된 경우 코드는 입력할 수 없습니다."));
    EXPECT_EQ(dlg->htField[pfCode]->Text(), "");

    dlg->chkAutoCode0->setChecked(false);  // unlocked: typing is taken, nothing said
    seams.shown.clear();
    QTest::keyClicks(dlg->htField[pfCode]->txtBox(), "B1");
    EXPECT_TRUE(seams.shown.isEmpty());
    // Ticking again locks the box without clearing what was typed.
    dlg->chkAutoCode0->setChecked(true);  // locked again, the typed code stays
    EXPECT_TRUE(dlg->htField[pfCode]->Locked());
    EXPECT_EQ(dlg->htField[pfCode]->Text(), "B1");

    // In edit mode the code cannot be changed, and even Backspace is refused.
    dlg = Open(rmEdit, "", nullptr, "000001");
    ShowActive(dlg);
    dlg->htField[pfCode]->setFocus();
    seams.ExpectBox(U("코드는 수정할 수 없습니다."));
    QTest::keyClick(dlg->htField[pfCode]->txtBox(), Qt::Key_Backspace);
    EXPECT_EQ(seams.lastMsg(), U("코드는 수정할 수 없습니다."));
    EXPECT_EQ(dlg->htField[pfCode]->Text(), "000001");
}

TEST_F(ProdSave, DuplicateQuestionsAndTheUnchangedEdit) {
    AddProd("000001", U("사과"), "BX1", "EA1");
    auto* dlg = Open(rmNew, "", nullptr, U("사과"));
    // No to the duplicate-name question stops the save, so the product count stays 1.
    Answer({platform::vbNo});
    EXPECT_FALSE(dlg->SaveCurrent());
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.shown[0].text,
              U("『사과』는 이미 등록된 상품명입니다.\r\n\r\n그래도, 등록하시겠습니까?"));
    EXPECT_EQ(seams.shown[0].title, U("동일 상품명 발견"));
    EXPECT_EQ(db->Rows("SELECT COUNT(*) FROM products")[0][0], "1");

    // A piece barcode equal to another product's box barcode is asked about.
    dlg->htField[pfName]->setText(U("배"));
    // Barcodes are compared across columns: piece barcode "BX1" matches the box barcode of 000001.
    dlg->htField[pfBarcodeEa]->setText("BX1");
    Answer({platform::vbNo});
    EXPECT_FALSE(dlg->SaveCurrent());
    EXPECT_EQ(seams.lastMsg(),
              U("『BX1』는 이미 등록된 바코드입니다.\r\n\r\n그래도, 등록하시겠습니까?"));
    Answer({platform::vbYes});
    seams.shown.clear();
    // The name 배 is new, so this time only the barcode question is asked.
    ASSERT_TRUE(dlg->SaveCurrent());
    EXPECT_EQ(seams.shown.size(), 1);

    // Editing asks nothing about the product itself; no change is a failure.
    AddProd("000003", U("감"), "UBX", "UEA");
    // Edit mode locks the code box and disables the automatic box. A save with nothing changed
    // returns false with a message.
    dlg = Open(rmEdit, "", nullptr, "000003");
    EXPECT_EQ(dlg->Caption(), U("품목 - 『수정』"));
    EXPECT_TRUE(dlg->htField[pfCode]->Locked());
    EXPECT_FALSE(dlg->chkAutoCode0->isEnabled());
    seams.shown.clear();
    seams.ExpectBox(U("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
    EXPECT_FALSE(dlg->SaveCurrent());
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.lastMsg(), U("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
}

TEST_F(ProdSave, RenamingRewritesTheSlipLinesOfTheProduct) {
    AddProd("000001", "old");
    AddProd("000002", "other");
    // Each slip-line table gets a line for this product and one for another product, so the rename
    // can be seen to leave other products' lines alone.
    for (const char* t : {"sale_d", "buy_d"})
        db->Exec(QString("INSERT INTO %1 (idx1, idx2, pcode, pname) VALUES (1,1,'000001','old'),"
                         "(1,2,'000002','other')")
                     .arg(t));
    Opener opener;
    auto* dlg = Open(rmEdit, "", &opener, "000001");
    dlg->htField[pfBigo]->setText("memo");
    // The name is unchanged and only the memo differs.
    ASSERT_TRUE(dlg->SaveCurrent());  // same name: slip lines untouched
    dlg = Open(rmEdit, "", &opener, "000001");
    // The apostrophe checks that the new name reaches both the product and its slip lines intact.
    dlg->htField[pfName]->setText(U("새 이름's"));
    ASSERT_TRUE(dlg->SaveCurrent());
    for (const char* t : {"sale_d", "buy_d"})
        EXPECT_EQ(db->Rows(QString("SELECT pname FROM %1 ORDER BY idx2").arg(t)),
                  QList<QStringList>({{U("새 이름's")}, {"other"}}));
    // Each edit save syncs once in mode 2. Edits leave the pick record empty.
    EXPECT_EQ(opener.modes, QList<int>({2, 2}));
    EXPECT_TRUE(dlg->AddedRec().isEmpty());
}

TEST_F(ProdSave, CopyIsSavedAsANewProductAfterTheBarcodeQuestions) {
    AddProd("000005", "src", "B1", "E1");
    Opener opener;
    auto* dlg = Open(rmCopy, "", &opener, "000005");
    EXPECT_EQ(dlg->Caption(), U("품목 - 『복사』"));
    // Copy switches the dialog to new mode with an empty code while keeping the source's name and
    // barcodes. The save therefore asks about the name and about each barcode, and all three are
    // answered Yes here.
    EXPECT_EQ(dlg->Mode(), rmNew);
    EXPECT_EQ(dlg->htField[pfCode]->Text(), "");
    EXPECT_EQ(dlg->htField[pfBarcodeBx]->Text(), "B1");
    Answer({platform::vbYes, platform::vbYes, platform::vbYes});
    ASSERT_TRUE(dlg->SaveCurrent());
    EXPECT_EQ(seams.shown.size(), 3);  // the name, then each barcode
    // The copy gets 000006, the code after the source's.
    EXPECT_EQ(Row("000006", "name, barcode_bx1, barcode_ea1"), QStringList({"src", "B1", "E1"}));
    EXPECT_TRUE(dlg->AddedRec().startsWith("000006"));
    EXPECT_EQ(opener.modes, QList<int>({1}));
}

TEST_F(ProdSave, PricesFollowEnterInAChangedPriceBox) {
    auto* dlg = Open(rmNew, "", nullptr, "");
    ShowActive(dlg);
    TypeEnter(dlg->htField[pfPackQnt], "12");
    TypeEnter(dlg->htField[pfBuyEa], "15");
    // Enter in a changed price box fills the others. With pack quantity 12, a piece purchase price
    // of 15 gives box purchase 180 and sale prices 16 and 18. A box sale price of 55 then gives a
    // second box sale price of 61.
    EXPECT_EQ(dlg->htField[pfSaleEa1]->Text(), "16");
    EXPECT_EQ(dlg->htField[pfSaleEa2]->Text(), "18");
    EXPECT_EQ(dlg->htField[pfBuyBx]->Text(), "180");
    TypeEnter(dlg->htField[pfSaleBx1], "55");
    EXPECT_EQ(dlg->htField[pfSaleBx2]->Text(), "61");
    // Enter without a change since the box got the focus does nothing.
    dlg->htField[pfSaleBx2]->setText("7");
    dlg->htField[pfSaleBx1]->setFocus();
    mdtest::Settle();
    // SaleBx1 still holds 55 and has only just got the focus, so Enter finds no change and SaleBx2
    // keeps its 7.
    QTest::keyClick(dlg->htField[pfSaleBx1]->txtBox(), Qt::Key_Return);
    EXPECT_EQ(dlg->htField[pfSaleBx2]->Text(), "7");
}

TEST_F(ProdSave, KeepDataContinueAddAndTheHiddenPurchasePrice) {
    AddCust("S00001", U("공급상사"), U("공급"), 0);
    // HideBuyPrice is set before Open, so the dialog reads it on load. Only the piece purchase
    // price is masked with '*'.
    platform::SaveSetting(mdtest::kApp, "Config", "HideBuyPrice", "1");
    Opener opener;
    auto* dlg = Open(rmNew, "S00001", &opener, "");
    EXPECT_TRUE(dlg->chkHidePrice->isChecked());
    EXPECT_EQ(dlg->htField[pfBuyEa]->PasswordChar(), "*");
    EXPECT_TRUE(dlg->htField[pfBuyBx]->PasswordChar().isEmpty());
    // The continue-add box is made visible here, as the pick list does. Ticked, it keeps the
    // dialog open after a save.
    dlg->chkContinueAdd->setVisible(true);
    dlg->chkContinueAdd->setChecked(true);
    ShowActive(dlg);
    // Ticking keep-data writes its form setting at once.
    dlg->chkKeepData->setChecked(true);
    EXPECT_EQ(platform::GetSetting(mdtest::kApp, "Config_Form", U("상품등록_입력내용유지"), ""),
              "1");
    dlg->htField[pfName]->setText(U("유지"));
    dlg->htField[pfBarcodeBx]->setText("K1");
    dlg->htField[pfBuyEa]->setText("77");
    dlg->htField[pfKeyword1]->setText("kw");
    ASSERT_TRUE(dlg->SaveCurrent());
    // The dialog stays open. Keep-data kept the name and keyword but cleared the box barcode and
    // the supplier.
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Row("000001", "buyprice_ea1, ccode"), QStringList({"77", "S00001"}));
    EXPECT_EQ(dlg->htField[pfName]->Text(), U("유지"));
    EXPECT_EQ(dlg->htField[pfKeyword1]->Text(), "kw");
    EXPECT_EQ(dlg->htField[pfBarcodeBx]->Text(), "");
    EXPECT_EQ(dlg->fbCust->CODE(), "");
    // The kept name now duplicates the first product, so the name question comes again. This
    // second product gets 000002.
    Answer({platform::vbYes});  // same name again
    ASSERT_TRUE(dlg->SaveCurrent());
    EXPECT_EQ(opener.modes, QList<int>({1, 1}));
    EXPECT_TRUE(dlg->AddedRec().startsWith("000002"));

    // Unticking writes "0" and removes the mask.
    dlg->chkHidePrice->setChecked(false);
    EXPECT_EQ(Cfg("HideBuyPrice"), "0");
    EXPECT_TRUE(dlg->htField[pfBuyEa]->PasswordChar().isEmpty());
}

TEST_F(ProdSave, RequiredFieldsAndATypedSupplierWithoutEnter) {
    auto* dlg = Open(rmNew, "", nullptr, "");
    seams.ExpectBox(U("[상품명]은(는) 필수 입력 사항입니다."));
    EXPECT_FALSE(dlg->SaveCurrent());
    EXPECT_EQ(seams.lastMsg(), U("[상품명]은(는) 필수 입력 사항입니다."));
    dlg->htField[pfName]->setText("n");
    // Supplier text typed without Enter leaves no supplier code, so the save stops with a message.
    // AcceptBoxes(1) lets that one box through.
    dlg->fbCust->setText(U("아무개"));
    seams.AcceptBoxes(1);  // the supplier typed without Enter
    EXPECT_FALSE(dlg->SaveCurrent());
    EXPECT_EQ(seams.lastMsg(), U("주매입처 입력후 엔터를 치지 않아 코드를 알수 없습니다.\r\n"
                                 "주매입처에서 엔터를 치세요."));
    // A code that no longer exists leaves the edit dialog empty: the save stops.
    dlg = Open(rmEdit, "", nullptr, "ZZZZZZ");
    dlg->htField[pfName]->setText("n");
    seams.ExpectBox(U("[코드]은(는) 필수 입력 사항입니다."));
    EXPECT_FALSE(dlg->SaveCurrent());
    EXPECT_EQ(seams.lastMsg(), U("[코드]은(는) 필수 입력 사항입니다."));
    EXPECT_EQ(db->Rows("SELECT COUNT(*) FROM products")[0][0], "0");
}

// Stored numbers the boxes show rounded (another workstation's price decimals,
// another program): a box the user did not edit writes back what is stored,
// whatever passed through it on the way; a box the user edited writes what
// was typed.
TEST_F(ProdSave, NumbersTheUserDidNotChangeAreWrittenBackAsStored) {
    // Each case holds a box index, its column, the stored value and the text the box shows for it.
    struct Case {
        int box;
        const char* column;
        const char* stored;
        const char* shown;
    };
    // Boxes show whole numbers with thousands separators: 1000.5 shows as 1,001, 0.49 as 0 and
    // -3.5 as -4.
    const Case cases[] = {{pfPackQnt, "packqnt", "0.4", "0"},
                          {pfBuyBx, "buyprice_bx1", "1000.5", "1,001"},
                          {pfBuyEa, "buyprice_ea1", "12.5", "13"},
                          {pfSaleBx1, "saleprice_bx1", "2.5", "3"},
                          {pfSaleEa1, "saleprice_ea1", "0.49", "0"},
                          {pfSaleBx2, "saleprice_bx2", "123456.75", "123,457"},
                          {pfSaleEa2, "saleprice_ea2", "-3.5", "-4"}};
    QStringList columns, stored;
    for (const Case& c : cases) {
        columns << c.column;
        stored << c.stored;
    }
    const QString cols = columns.join(", ");
    // Reseeds the one product with the fractional values and hidden = 2, so every round starts
    // from the same stored row.
    auto seed = [&] {
        db->Exec("DELETE FROM products");
        db->Exec("INSERT INTO products (code, name, hidden, " + cols + ") VALUES ('000001', 'p', " +
                 "2, " + stored.join(", ") + ")");
    };

    // Only the memo typed; the focus passes through every number box.
    seed();
    auto* dlg = Open(rmEdit, "", nullptr, "000001");
    ShowActive(dlg);
    // The focus passes through each number box without typing, and that must not count as a
    // change.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(dlg->htField[c.box]->txtBox()->text(), U(c.shown));  // shown as before
        dlg->htField[c.box]->setFocus();
        mdtest::Settle();
    }
    // Stored hidden 2 shows as an unticked box, yet it must still be written back as 2.
    EXPECT_FALSE(dlg->chkHidden->isChecked());
    dlg->htField[pfBigo]->setFocus();
    mdtest::Settle();
    QTest::keyClicks(dlg->htField[pfBigo]->txtBox(), "memo");
    ASSERT_TRUE(dlg->SaveCurrent());
    EXPECT_EQ(Row("000001", cols + ", bigo, hidden"), stored + QStringList({"memo", "2"}));

    // One box typed into (its own shown text too): that one as typed, the rest as stored.
    for (const Case& c : cases) {
        // Each box is typed two ways: "77" and its own shown text without commas, for example 1001
        // for 1000.5. Typing the shown text still counts as an edit, so 1001 is saved, not 1000.5.
        for (const QString& typed : {QString("77"), QString(U(c.shown)).remove(',')}) {
            SCOPED_TRACE(QString("%1 typed %2").arg(c.column, typed).toStdString());
            seed();
            dlg = Open(rmEdit, "", nullptr, "000001");
            ShowActive(dlg);
            // Typed and left without Enter, which would fill other prices.
            dlg->htField[c.box]->setFocus();
            mdtest::Settle();
            dlg->htField[c.box]->txtBox()->selectAll();
            QTest::keyClicks(dlg->htField[c.box]->txtBox(), typed);
            dlg->htField[pfBigo]->setFocus();
            mdtest::Settle();
            ASSERT_TRUE(dlg->SaveCurrent());
            QStringList want = stored;
            // &c - cases is the index of the current case, which is also its column's place in
            // want.
            want[&c - cases] = typed;
            EXPECT_EQ(Row("000001", cols + ", hidden"), want + QStringList({"2"}));
        }
    }

    // Ticking the hidden box is the user's change.
    seed();
    dlg = Open(rmEdit, "", nullptr, "000001");
    // Ticking the box changes the stored hidden from 2 to 1.
    dlg->chkHidden->setChecked(true);
    ASSERT_TRUE(dlg->SaveCurrent());
    EXPECT_EQ(Row("000001", "hidden"), QStringList({"1"}));
}
