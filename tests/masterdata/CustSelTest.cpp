// The search-field chooser and the customer pick list against seeded rows:
// stored choices, the word condition, FindRecords and its single hit, the
// name switch, and a record added from the list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QTableView>
#include <QTest>

#include "MasterTestUtil.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/FrmCust_sel.h"
#include "masterdata/frmFindFldList.h"
#include "platform/Panels.h"
#include "platform/VbControl.h"
#include "platform/grid/fpSpread.h"
#include "shell/muFormCtrl.h"

using masterdata::FrmCust_sel;
using masterdata::frmFindFldList;
using mdtest::U;

namespace {

const QChar NUL(0);

class CustSel : public mdtest::MasterTest {
  protected:
    void Seed() {
        AddCust("000001", U("(주)대한상사"), U("대한"), 1, 0, "02-123-4567");
        AddCust("000002", U("가나마트"), U("가나"), 1, 0, "", "010-1234-5678");
        AddCust("000003", U("가나다상회"), U("가나"), 1);
        AddCust("000004", U("숨은상사"), U("가나숨김"), 1, 1);
        AddCust("000005", U("가나물산"), U("가나물산"), 0);
        AddCust("000006", U("100%_상사"), U("백퍼"), 1);
    }
    FrmCust_sel* Load() { return platform::Load<FrmCust_sel>(); }
    QStringList Codes(FrmCust_sel* f) {
        QStringList out;
        for (int r = 1; r <= f->spList->MaxRows(); ++r) out << f->spList->Text(1, r);
        return out;
    }
};

TEST_F(CustSel, ChooserDefaultsAndStoredChoices) {
    // Stored: field 1 unticked once, field 3 ticked once, field 4 compares with "=".
    platform::SaveSetting(mdtest::kApp, "Config", "FrmCust_sel_1", "0");
    platform::SaveSetting(mdtest::kApp, "Config", "FrmCust_sel_3", "1");
    platform::SaveSetting(mdtest::kApp, "Config", "FrmCust_sel_4_OP", "=");
    auto* f = Load();
    frmFindFldList* fld = f->FindFld();
    ASSERT_NE(fld, nullptr);
    EXPECT_EQ(fld->ParentName(), "FrmCust_sel");
    ASSERT_EQ(fld->FieldCount(), 7);
    QList<bool> ticks;
    for (int i = 0; i < 7; ++i) ticks << fld->FieldTicked(i);
    EXPECT_EQ(ticks, QList<bool>({true, false, true, true, false, false, false}));
    EXPECT_EQ(fld->SelCount(), 3);
    EXPECT_FALSE(fld->chkAll->isChecked());
    EXPECT_EQ(fld->FieldOperator(4), "=");
    // Defaulting and restoring stored nothing.
    EXPECT_EQ(Cfg("FrmCust_sel_0"), "<none>");
    EXPECT_EQ(Cfg("FrmCust_sel_2"), "<none>");

    EXPECT_EQ(fld->GetSQL("kim"),
              "c.code LIKE 'kim%' OR c.compalias LIKE 'kim%' OR c.ceoname LIKE '%kim%'");
}

TEST_F(CustSel, ChooserConditionForPhoneWordsAndEscapes) {
    auto* f = Load();
    frmFindFldList* fld = f->FindFld();
    for (int i = 0; i < 7; ++i)
        fld->lstFindFld[0]->item(i)->setCheckState(i == 4 ? Qt::Checked : Qt::Unchecked);
    struct Case {
        const char* word;
        const char* value;
    } cases[] = {
        {"0212345678", "02-1234-5678"},  // 5 characters or more: dashed
        {"1234", "1234"},                // 4 or fewer: as typed
        {"5678", "5678"},
        {"12-34", "12-34"},  // dashed form shorter than 5: as typed
    };
    for (const Case& c : cases) {
        const QString v = c.value;
        EXPECT_EQ(fld->GetSQL(c.word), "(c.telno1 LIKE '%" + v + "' OR c.telno2 LIKE '%" + v +
                                           "' OR c.hpno LIKE '%" + v + "')")
            << c.word;
    }
    fld->lstFindFld[0]->item(4)->setCheckState(Qt::Unchecked);
    fld->lstFindFld[0]->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(fld->GetSQL(U("O'K\\")), U("c.compname LIKE '%O''K\\\\\\\\%'"));
    fld->lstFindFld[0]->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(fld->GetSQL("x"), "");
}

TEST_F(CustSel, ChooserStoresChangesOnlyWhileShown) {
    auto* f = Load();
    frmFindFldList* fld = f->FindFld();
    fld->lstFindFld[0]->item(5)->setCheckState(Qt::Checked);  // hidden: not stored
    EXPECT_EQ(Cfg("FrmCust_sel_5"), "<none>");

    seams.modalHandlers.enqueue([&](QWidget*) {
        EXPECT_TRUE(fld->isVisible());
        fld->lstFindFld[0]->item(0)->setCheckState(Qt::Unchecked);
        fld->lstFindFld[0]->setCurrentRow(3);
        EXPECT_EQ(fld->cmbFindOP->currentIndex(), 0);  // "*s*" follows the highlighted field
        fld->cmbFindOP->setCurrentIndex(3);            // "=  : 검색어와 일치"
        fld->chkAll->click();                          // ticks every field
        fld->btnClose->click();
    });
    f->Show();
    QTest::keyClick(f->txtinput, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(seams.modalShown, QStringList({"frmFindFldList"}));
    EXPECT_FALSE(fld->isVisible());
    EXPECT_TRUE(fld->IsLoaded());
    EXPECT_EQ(Cfg("FrmCust_sel_0"), "1");  // unticked, then ticked by "all"
    EXPECT_EQ(Cfg("FrmCust_sel_3_OP"), "=");
    EXPECT_EQ(fld->FieldOperator(3), "=");
    // "All" stores the fields it changed; 1, 2 (defaults) and 5 (ticked while
    // hidden) were ticked already.
    for (int i : {3, 4, 6}) EXPECT_EQ(Cfg(QString("FrmCust_sel_%1").arg(i)), "1") << i;
    for (int i : {1, 2, 5}) EXPECT_EQ(Cfg(QString("FrmCust_sel_%1").arg(i)), "<none>") << i;

    // The next load restores the choice.
    f->Hide();
    ASSERT_TRUE(platform::UnloadForm(f));
    f = Load();
    EXPECT_EQ(f->FindFld()->SelCount(), 6);
    EXPECT_FALSE(f->FindFld()->FieldTicked(5));
    EXPECT_EQ(f->FindFld()->FieldOperator(3), "=");
}

TEST_F(CustSel, FindRecordsListsOneKindAndTakesASingleHit) {
    Seed();
    auto* f = Load();
    EXPECT_TRUE(f->Result().isEmpty());
    // Empty word: every visible sales customer, by short name, company name, code.
    EXPECT_EQ(f->FindRecords("", "1"), 4);
    EXPECT_EQ(Codes(f), QStringList({"000003", "000002", "000001", "000006"}));
    EXPECT_TRUE(f->Result().isEmpty());
    EXPECT_EQ(f->spList->view()->focusPolicy(), Qt::ClickFocus);  // out of the Tab order
    EXPECT_EQ(f->spList->Text(6, 1), " ");                        // addr1, blank, addr2

    // A word: default fields code, company name, short name.
    EXPECT_EQ(f->FindRecords(U("대한"), QString("1") + NUL + "x"), 1);
    EXPECT_EQ(f->Result(), QString("000001") + NUL + U("대한"));
    EXPECT_EQ(f->txtinput->text(), U("대한"));

    // Wildcards typed by the user are data.
    f->FindRecords("%", "1");
    EXPECT_EQ(Codes(f), QStringList({"000006"}));

    // Suppliers; no hit gives 0 and leaves Result; an empty param keeps the kind.
    EXPECT_EQ(f->FindRecords(U("가나"), "0"), 1);
    EXPECT_EQ(f->CustKind(), 0);
    EXPECT_EQ(f->FindRecords(U("없음"), ""), 0);
    EXPECT_EQ(f->CustKind(), 0);
    EXPECT_EQ(f->Result(), QString("000005") + NUL + U("가나물산"));

    // No field ticked: the word is ignored.
    for (int i = 0; i < 7; ++i) f->FindFld()->lstFindFld[0]->item(i)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(f->FindRecords(U("아무말"), "1"), 4);
}

TEST_F(CustSel, CompanyNameSwitchShowsAndReturnsCompanyNames) {
    Seed();
    platform::SaveSetting(mdtest::kApp, "Config", U("거래처검색_상호명보기"), "1");
    auto* f = Load();
    EXPECT_TRUE(f->chkViewCName->isChecked());
    EXPECT_FALSE(f->spList->ColHidden(2));
    EXPECT_TRUE(f->spList->ColHidden(3));
    EXPECT_EQ(f->FindRecords("000001", "1"), 1);
    EXPECT_EQ(f->Result(), QString("000001") + NUL + U("(주)대한상사"));

    // Shown: choosing a row returns it and hides the list; the switch is stored.
    f->FindRecords(U("가나"), "1");
    seams.modalHandlers.enqueue([&](QWidget*) {
        f->chkViewCName->setChecked(false);
        f->spList->SetActiveCell(1, 2);
        QTest::keyClick(f->spList->view(), Qt::Key_Return);
    });
    shell::ShowFormModal(f, nullptr);
    EXPECT_EQ(Cfg(U("거래처검색_상호명보기")), "0");
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->IsLoaded());
    EXPECT_EQ(f->Result(), QString("000002") + NUL + U("가나"));
}

TEST_F(CustSel, AddedCustomerIsAppendedAndChosen) {
    Seed();
    auto* f = Load();
    f->FindRecords(U("가나"), "1");
    ASSERT_EQ(f->spList->MaxRows(), 2);
    seams.modalHandlers.enqueue([&](QWidget* w) {
        auto* dlg = qobject_cast<masterdata::FrmCust_save*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->chkContinueAdd->isVisible());
        EXPECT_FALSE(dlg->chkContinueAdd->isChecked());
        EXPECT_EQ(dlg->cmbField->ListIndex(), 1);
        dlg->htField[1]->setText(U("새로운상사"));
        dlg->htField[11]->setText(U("서울"));
        dlg->htField[12]->setText("1F");
        dlg->btnSave->click();
    });
    f->Show();
    QTest::keyClick(f->txtinput, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(seams.modalShown, QStringList({"FrmCust_save"}));
    EXPECT_EQ(platform::Loaded<masterdata::FrmCust_save>(), nullptr);  // unloaded by the list
    ASSERT_EQ(f->spList->MaxRows(), 3);
    EXPECT_EQ(f->spList->ActiveRow(), 3);
    EXPECT_EQ(f->spList->Text(1, 3), "000007");
    EXPECT_EQ(f->spList->Text(3, 3), U("새로운상사"));
    EXPECT_EQ(f->spList->Text(6, 3), U("서울 1F"));

    // Editing the active row rewrites it in place.
    seams.modalHandlers.enqueue([&](QWidget* w) {
        auto* dlg = qobject_cast<masterdata::FrmCust_save*>(w);
        EXPECT_EQ(dlg->htField[0]->Text(), "000007");
        dlg->htField[16]->setText(U("새약칭"));
        dlg->btnSave->click();
    });
    f->btnRecEdit->click();
    EXPECT_EQ(f->spList->MaxRows(), 3);
    EXPECT_EQ(f->spList->Text(3, 3), U("새약칭"));
    f->btnSel->click();
    EXPECT_EQ(f->Result(), QString("000007") + NUL + U("새약칭"));
}

TEST_F(CustSel, EnterWithoutHitsSaysSo) {
    Seed();
    auto* f = Load();
    f->FindRecords("", "1");
    f->Show();
    f->txtinput->setText(U("없는말"));
    seams.ExpectBox(U("검색된 자료가 없습니다."));
    QTest::keyClick(f->txtinput, Qt::Key_Return);
    EXPECT_EQ(seams.lastMsg(), U("검색된 자료가 없습니다."));
    EXPECT_EQ(f->spList->MaxRows(), 0);
    seams.ExpectBox(U("리스트에서 자료를 선택하세요."));
    f->btnSel->click();
    EXPECT_EQ(seams.lastMsg(), U("리스트에서 자료를 선택하세요."));
    seams.ExpectBox(U("먼저 그리드에서 수정할 자료를 선택하세요."));
    f->btnRecEdit->click();
    EXPECT_EQ(seams.lastMsg(), U("먼저 그리드에서 수정할 자료를 선택하세요."));
    f->btnClose->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->Result().isEmpty());
}

}  // namespace
