// The customer lookup: the split rule, a single hit taken without the list,
// several hits through the list, nothing found with and without registration,
// and the lookup box of the input controls finding customers through it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "MasterTestUtil.h"
#include "controls/FindSelLookups.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "controls/ucFindBox.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/FrmCust_sel.h"
#include "masterdata/modMain_sel.h"
#include "platform/Panels.h"
#include "platform/grid/fpSpread.h"

using mdtest::U;

namespace {

// Records returned by the lookups put this character between the code and the name, for example
// "000001", NUL, "대한".
const QChar NUL(0);

TEST(SplitCodeName, SplitsAtTheFirstSeparatorAfterACode) {
    struct Case {
        QString record;
        bool yields;
        QString code, rest;
    } cases[] = {
        {QString("000001") + NUL + U("대한"), true, "000001", U("대한")},
        {QString("A") + NUL, true, "A", ""},
        {QString("P1") + NUL + "name" + NUL + "12" + NUL + NUL, true, "P1",
         QString("name") + NUL + "12" + NUL + NUL},
        {QString(NUL) + "000001", false, "", ""},
        {"000001", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        // Both outputs start as "keep", so a record that yields nothing shows that SplitCodeName
        // left them untouched. A leading NUL, a missing NUL and an empty record all count as
        // yielding nothing, because no code comes before a separator.
        QString code = "keep", rest = "keep";
        masterdata::SplitCodeName(c.record, code, rest);
        EXPECT_EQ(code, c.yields ? c.code : "keep");
        EXPECT_EQ(rest, c.yields ? c.rest : "keep");
    }
}

// Two sales customers share the short name start "가나" and one sales customer matches "대한". The
// supplier "대한물산" (kind 0) shares that word, so the kind decides which single hit comes back.
class FindSelCust : public mdtest::MasterTest {
  protected:
    void SetUp() override {
        MasterTest::SetUp();
        // When the base fixture has skipped the test, seeding is left out.
        if (IsSkipped()) return;
        AddCust("000001", U("(주)대한상사"), U("대한"), 1);
        AddCust("000002", U("가나마트"), U("가나"), 1);
        AddCust("000003", U("가나다상회"), U("가나다"), 1);
        AddCust("000004", U("대한물산"), U("대한물산"), 0);
    }
    QString Find(const QString& word, const QString& filter, bool bNew) {
        // The code is set to "stale" before each call, so every assertion on it shows what
        // FindSel_Cust wrote, including the empty string it writes when nothing is chosen.
        code = "stale";
        return masterdata::FindSel_Cust(word, code, filter, nullptr, 2, bNew, nullptr);
    }
    QString code;
};

TEST_F(FindSelCust, SingleHitComesBackWithoutTheList) {
    EXPECT_EQ(Find(U("대한"), "1", false), U("대한"));
    EXPECT_EQ(code, "000001");
    EXPECT_TRUE(seams.modalShown.isEmpty());
    EXPECT_EQ(platform::Loaded<masterdata::FrmCust_sel>(), nullptr);
    // The kind comes from the filter: suppliers.
    EXPECT_EQ(Find(U("대한"), QString("0") + NUL + "more", false), U("대한물산"));
    EXPECT_EQ(code, "000004");
}

TEST_F(FindSelCust, SeveralHitsShowTheList) {
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* list = qobject_cast<masterdata::FrmCust_sel*>(w);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->spList->MaxRows(), 2);
        list->spList->SetActiveCell(1, 2);
        list->btnSel->click();
    });
    // The list orders rows by short name, so "가나" is row 1 and "가나다" is row 2. Choosing row 2
    // returns 000003.
    EXPECT_EQ(Find(U("가나"), "1", true), U("가나다"));
    EXPECT_EQ(code, "000003");

    // Closed without a choice: no code, no text, no message.
    seams.modalHandlers.enqueue(
        [](QWidget* w) { qobject_cast<masterdata::FrmCust_sel*>(w)->btnClose->click(); });
    EXPECT_EQ(Find(U("가나"), "1", true), "");
    EXPECT_EQ(code, "");
    // Closing the list without a choice shows no message box, unlike the not-found path below.
    EXPECT_TRUE(seams.shown.isEmpty());
    EXPECT_EQ(seams.modalShown.size(), 2);
}

TEST_F(FindSelCust, NothingFoundWithoutRegistration) {
    // A non-empty word gives the "검색한 ... 등록되어 있지 않습니다" wording. An empty word gives "등록된 ...
    // 없습니다" instead, as the second check shows.
    seams.ExpectBox(U("검색한 매출거래처이(가) 등록되어 있지 않습니다."));
    EXPECT_EQ(Find(U("없음"), "1", false), "");
    EXPECT_EQ(code, "");
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.shown[0].text, U("검색한 매출거래처이(가) 등록되어 있지 않습니다."));
    EXPECT_EQ(seams.shown[0].title, U("매출거래처 검색"));
    // Deleting every supplier leaves none, so an empty word with kind "0" finds nothing at all.
    db->Exec("DELETE FROM customer WHERE part = 0");
    seams.ExpectBox(U("등록된 매입거래처이(가) 없습니다."));
    EXPECT_EQ(Find("", "0", false), "");
    EXPECT_EQ(seams.shown[1].text, U("등록된 매입거래처이(가) 없습니다."));
}

TEST_F(FindSelCust, NothingFoundOffersRegistration) {
    // Declined: nothing opens.
    seams.msgAnswers.enqueue(platform::vbNo);
    EXPECT_EQ(Find(U("(주)새상사"), "1", true), "");
    EXPECT_EQ(seams.shown.last().text,
              U("검색한 매출거래처가 등록되어 있지 않습니다.\r\n신규 등록하겠습니까?"));
    EXPECT_EQ(seams.shown.last().title, U("매출거래처 검색"));
    EXPECT_EQ(seams.shown.last().style & 256, 0);  // Yes is the default
    EXPECT_TRUE(seams.modalShown.isEmpty());

    // Accepted: the dialog opens as a new sales customer named by the word.
    seams.msgAnswers.enqueue(platform::vbYes);
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* dlg = qobject_cast<masterdata::FrmCust_save*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->Mode(), 1);
        EXPECT_EQ(dlg->Opener(), nullptr);
        EXPECT_FALSE(dlg->chkContinueAdd->isVisible());
        EXPECT_EQ(dlg->cmbField->ListIndex(), 1);
        EXPECT_EQ(dlg->htField[1]->Text(), U("(주)새상사"));
        // The short name is the word with its "(주)" prefix dropped, and that short name is what
        // gets stored.
        EXPECT_EQ(dlg->htField[16]->Text(), U("새상사"));
        dlg->btnSave->click();
    });
    EXPECT_EQ(Find(U("(주)새상사"), "1", true), U("(주)새상사"));
    // The new customer takes the next code after the seeded 000001 to 000004.
    EXPECT_EQ(code, "000005");
    EXPECT_EQ(db->Rows("SELECT compalias, part FROM customer WHERE code = '000005'"),
              QList<QStringList>({{U("새상사"), "1"}}));
    EXPECT_EQ(platform::Loaded<masterdata::FrmCust_save>(), nullptr);

    // An empty word asks with "등록된"; the dialog closed without saving gives nothing.
    db->Exec("DELETE FROM customer WHERE part = 0");
    seams.msgAnswers.enqueue(platform::vbYes);
    // This closes the next modal, the registration dialog, without saving, so the lookup returns
    // no code and no text.
    seams.CloseModals(1);  // closed without saving
    EXPECT_EQ(Find("", "0", true), "");
    EXPECT_EQ(code, "");
    EXPECT_EQ(seams.shown.last().text, U("등록된 매입거래처가 없습니다.\r\n신규 등록하겠습니까?"));
}

TEST_F(FindSelCust, LookupBoxFindsThroughTheRegisteredLookup) {
    masterdata::RegisterCustLookup();
    QWidget host;
    auto* lay = new QVBoxLayout(&host);
    auto* fb = new controls::ucFindBox(&host);
    // Filter value "1" makes the box search sales customers only, so "대한" is a single hit and no
    // list opens.
    fb->setFilterVal("1");
    lay->addWidget(fb);
    host.show();
    fb->txtName->setText(U("대한"));
    fb->ProcFind();
    EXPECT_EQ(fb->CODE(), "000001");
    EXPECT_EQ(fb->Text(), U("대한"));

    // Nothing found with registration allowed: a new customer comes back.
    fb->setbAddNew(true);
    fb->setText(U("신규마트"));
    seams.msgAnswers.enqueue(platform::vbYes);
    seams.modalHandlers.enqueue(
        [](QWidget* w) { qobject_cast<masterdata::FrmCust_save*>(w)->btnSave->click(); });
    fb->ProcFind();
    // A Yes answer followed by a save returns the new record's code, 000005, and the typed word as
    // its text.
    EXPECT_EQ(fb->CODE(), "000005");
    EXPECT_EQ(fb->Text(), U("신규마트"));
    controls::RegisterFindSelLookups({});
}

}  // namespace
