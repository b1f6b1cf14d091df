// The customer list window against a real database: tabs and counts, the
// search bar, hidden records, add and edit through the record dialog, the
// delete run with its use checks, and export.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "MasterTestUtil.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "masterdata/FrmCust_admin.h"
#include "masterdata/FrmCust_save.h"
#include "platform/Panels.h"
#include "platform/grid/fpSpread.h"
#include "shell/FloatMsg.h"
#include "shell/WindowRegistry.h"

using masterdata::FrmCust_admin;
using masterdata::FrmCust_save;
using mdtest::U;

namespace {

constexpr long kRed = 255;

class CustAdmin : public mdtest::MasterTest {
  protected:
    void Seed() {
        AddCust("000001", U("대한상사"), U("대한"), 1, 0, "02-123-4567", "010-1111-2222");
        AddCust("000002", U("가나마트"), U("가나"), 1);
        AddCust("000003", U("숨은상사"), U("숨은"), 1, 1);
        AddCust("000004", U("다라물산"), U("다라"), 1, 0, "", "010-9999-0000");
        AddCust("000005", U("공급사"), U("공급"), 0);
    }
    FrmCust_admin* Open() { return platform::Load<FrmCust_admin>(); }
    QStringList Codes(FrmCust_admin* f) {
        QStringList out;
        for (int r = 1; r <= f->spList->MaxRows(); ++r) out << f->spList->Text(1, r);
        return out;
    }
    QStringList Captions(FrmCust_admin* f) {
        return {f->TabStrip1->tabText(0), f->TabStrip1->tabText(1)};
    }
    QString Notice() {
        QWidget* n = shell::CurrentFloatMsg();
        if (!n) return QString();
        auto* l = qobject_cast<QLabel*>(n);
        return l ? l->text() : n->property("text").toString();
    }
};

TEST_F(CustAdmin, OpensOnSalesCustomersWithCounts) {
    Seed();
    masterdata::RegisterCustWindows();
    ASSERT_TRUE(shell::IsWindowRegistered("FrmCust_admin"));
    auto* f = qobject_cast<FrmCust_admin*>(shell::LoadWindow("FrmCust_admin"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), U("거래처 관리"));
    EXPECT_EQ(f->SelectedTab(), 2);
    EXPECT_TRUE(seams.modalShown.isEmpty());
    EXPECT_EQ(Codes(f), QStringList({"000002", "000004", "000001"}));  // 가나, 다라, 대한
    EXPECT_EQ(Captions(f),
              QStringList({U("【 매입처 】 :  총 1 건"), U("【 매출처 】 :  총 3 건")}));
    EXPECT_EQ(f->lblRecCount->text(), "4");
    EXPECT_EQ(f->spList->Text(2, 1), U("가나마트"));
    EXPECT_TRUE(f->spList->ColHidden(2));
    EXPECT_EQ(f->spList->Text(6, 3), "010-1111-2222");
    EXPECT_EQ(f->spList->ActiveRow(), 1);
    EXPECT_EQ(f->cmbFindKey->Text(), U("약칭"));
    EXPECT_EQ(f->cmbFindOP->Text(), U("*s*: 검색어를 포함"));

    // Hidden records: red, and counted.
    f->chkShowHidden->click();
    EXPECT_EQ(Codes(f), QStringList({"000002", "000004", "000001", "000003"}));
    EXPECT_EQ(f->spList->ForeColor(1, 4), kRed);
    EXPECT_NE(f->spList->ForeColor(1, 1), kRed);
    EXPECT_EQ(Captions(f)[1], U("【 매출처 】 :  총 4 건"));
    EXPECT_EQ(f->lblRecCount->text(), "5");

    // Suppliers' tab: other shading, counts as they were.
    f->SelectTab(1);
    EXPECT_EQ(Codes(f), QStringList({"000005"}));
    EXPECT_EQ(Captions(f)[1], U("【 매출처 】 :  총 4 건"));
}

// Customers of a kind no tab shows (stored by another tool): each such kind is
// reported once in the common box, the tabs still get their counts, and the
// total counts every customer.
TEST_F(CustAdmin, AKindWithNoTabIsReportedAndTheOtherCountsStand) {
    Seed();
    AddCust("000006", U("제삼상사"), U("제삼"), 2);
    AddCust("000007", U("제삼물산"), U("물산"), 2);
    AddCust("000008", U("음수상사"), U("음수"), -1);
    seams.AcceptBoxes(2);
    FrmCust_admin* f = Open();
    const QString box =
        "Error 35600 (Index out of bounds) in procedure DispRecordCount of Form FrmCust_admin";
    ASSERT_EQ(seams.shown.size(), 2);
    EXPECT_EQ(seams.shown[0].text, box);
    EXPECT_EQ(seams.shown[1].text, box);
    EXPECT_EQ(Captions(f),
              QStringList({U("【 매입처 】 :  총 1 건"), U("【 매출처 】 :  총 3 건")}));
    EXPECT_EQ(f->lblRecCount->text(), "7");
}

TEST_F(CustAdmin, SearchBarKeysModesAndTheActiveRow) {
    Seed();
    auto* f = Open();
    f->spList->SetActiveCell(1, 3);
    f->cmbFindKey->setListIndex(4);  // "Tel,HP": telno1 or hpno
    f->cmbFindOP->setListIndex(2);   // ends with
    f->htName->setText("0000");
    f->QueryList();
    EXPECT_EQ(Codes(f), QStringList({"000004"}));
    EXPECT_EQ(f->spList->ActiveRow(), 1);  // the old row 3 no longer exists

    f->htName->setText("4567");
    f->QueryList();
    EXPECT_EQ(Codes(f), QStringList({"000001"}));

    // A word of blanks is searched as typed; an empty word lists every record.
    f->cmbFindKey->setListIndex(2);
    f->cmbFindOP->setListIndex(0);
    f->htName->setText(" ");
    f->QueryList();
    EXPECT_TRUE(Codes(f).isEmpty());
    f->htName->setText("");
    f->spList->SetActiveCell(1, 2);
    f->QueryList();
    EXPECT_EQ(Codes(f).size(), 3);
    f->spList->SetActiveCell(3, 3);
    f->QueryList();
    EXPECT_EQ(f->spList->ActiveRow(), 3);  // kept by number
    EXPECT_EQ(f->spList->ActiveCol(), 2);

    // The company-name switch carries the width over.
    const double w = f->spList->ColWidth(3);
    f->chkViewCName->click();
    EXPECT_FALSE(f->spList->ColHidden(2));
    EXPECT_TRUE(f->spList->ColHidden(3));
    EXPECT_DOUBLE_EQ(f->spList->ColWidth(2), w);
    f->chkViewCName->click();
    EXPECT_TRUE(f->spList->ColHidden(2));
    EXPECT_FALSE(f->spList->ColHidden(3));
}

TEST_F(CustAdmin, EmptyRegisterOpensTheDialogAndAppendsEachSave) {
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* dlg = qobject_cast<FrmCust_save*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->chkContinueAdd->isVisible());
        EXPECT_TRUE(dlg->chkContinueAdd->isChecked());
        EXPECT_EQ(dlg->cmbField->ListIndex(), 1);
        for (const char* name : {"첫째상사", "둘째상사"}) {
            dlg->htField[1]->setText(U(name));
            dlg->btnSave->click();
        }
        dlg->btnClose->click();
    });
    auto* f = Open();
    EXPECT_EQ(seams.modalShown, QStringList({"FrmCust_save"}));
    EXPECT_EQ(Codes(f), QStringList({"000001", "000002"}));
    EXPECT_EQ(f->spList->ActiveRow(), 2);
    EXPECT_EQ(Captions(f)[1], U("【 매출처 】 :  총 2 건"));
    EXPECT_EQ(platform::Loaded<FrmCust_save>(), nullptr);
}

TEST_F(CustAdmin, EditsRewriteTheRowOrMoveItAway) {
    Seed();
    auto* f = Open();
    // Hiding keeps the row, now red; counts unchanged.
    f->spList->SetActiveCell(1, 3);
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* dlg = qobject_cast<FrmCust_save*>(w);
        EXPECT_EQ(dlg->htField[0]->Text(), "000001");
        EXPECT_FALSE(dlg->chkContinueAdd->isVisible());
        dlg->chkHidden->setChecked(true);
        dlg->htField[13]->setText(U("메모"));
        dlg->btnSave->click();
    });
    QTest::keyClick(f->spList->view(), Qt::Key_Return);
    EXPECT_EQ(Codes(f), QStringList({"000002", "000004", "000001"}));
    EXPECT_EQ(f->spList->ForeColor(1, 3), kRed);
    EXPECT_EQ(f->spList->Text(14, 3), U("메모"));
    EXPECT_EQ(Captions(f)[1], U("【 매출처 】 :  총 3 건"));

    // An edit that makes the customer a supplier removes the row and recounts.
    db->Exec("UPDATE customer SET part = 0 WHERE code = '000004'");
    f->spList->SetActiveCell(1, 2);
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* dlg = qobject_cast<FrmCust_save*>(w);
        EXPECT_EQ(dlg->cmbField->ListIndex(), 0);
        dlg->htField[13]->setText(U("바뀜"));
        dlg->btnSave->click();
    });
    f->EditRec();
    EXPECT_EQ(Codes(f), QStringList({"000002", "000001"}));
    EXPECT_EQ(Captions(f),
              QStringList({U("【 매입처 】 :  총 2 건"), U("【 매출처 】 :  총 1 건")}));
}

TEST_F(CustAdmin, DeleteStopsAtTheFirstCustomerInUse) {
    Seed();
    AddCust("000006", U("라마상사"), U("라마"), 1);
    AddCust("000007", U("세금만"), U("세금"), 1);
    db->Exec("INSERT INTO sale_m (dealdate, ccode, seq) VALUES ('2026-12-01', '000001', 1)");
    db->Exec("INSERT INTO taxlist (part, ccode, issuedate) VALUES (1, '000007', '2026-12-01')");
    auto* f = Open();
    EXPECT_EQ(Codes(f), QStringList({"000002", "000004", "000001", "000006", "000007"}));
    // Rows 2, 3 and 4 selected (in place of the active row the query marked):
    // 000004 goes, 000001 is refused, 000006 stays.
    f->spList->ClearSelection();
    f->spList->SetActiveCell(1, 2);
    f->spList->SetRowsSelected(2, 4, true);
    seams.msgAnswers.enqueue(platform::vbYes);
    seams.AcceptBoxes(1);  // the refusal
    QTest::keyClick(f->spList->view(), Qt::Key_F4);
    EXPECT_EQ(seams.shown[0].text, U("선택된 자료를 정말로 삭제 하시겠습니까?"));
    EXPECT_EQ(seams.lastMsg(),
              U("해당 데이터가 「매출전표」에서 사용중이기 때문에 삭제할 수 없습니다."));
    EXPECT_EQ(Notice(), U("1건의 자료를 삭제하였습니다."));
    EXPECT_EQ(Codes(f), QStringList({"000002", "000001", "000006", "000007"}));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM customer WHERE code = '000004'"), "0");
    EXPECT_EQ(Captions(f)[1], U("【 매출처 】 :  총 4 건"));

    // Nothing selected: the active row. Named by a tax invoice only: refused.
    f->spList->ClearSelection();
    f->spList->SetActiveCell(1, 4);
    seams.msgAnswers.enqueue(platform::vbYes);
    seams.AcceptBoxes(1);  // the refusal
    f->DeleteRecs();
    EXPECT_EQ(seams.lastMsg(),
              U("해당 데이터가 「세금계산서」에서 사용중이기 때문에 삭제할 수 없습니다."));
    EXPECT_EQ(Notice(), U("0건의 자료를 삭제하였습니다."));

    // Answered No: nothing happens.
    seams.msgAnswers.enqueue(platform::vbNo);
    f->spList->ClearSelection();
    f->spList->SetActiveCell(1, 3);
    f->DeleteRecs();
    EXPECT_EQ(Codes(f).size(), 4);

    // Deleted by another client meanwhile: the warning, the run ends.
    db->Exec("DELETE FROM customer WHERE code = '000006'");
    seams.msgAnswers.enqueue(platform::vbYes);
    seams.AcceptBoxes(1);  // the warning
    f->spList->ClearSelection();
    f->spList->SetActiveCell(1, 3);
    f->DeleteRecs();
    EXPECT_EQ(seams.lastMsg(),
              U("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 "
                "경우가 발생했습니다."));

    // Select all, then none.
    f->chkAll->click();
    EXPECT_EQ(f->spList->SelectedRowCount(), 4);
    f->chkAll->click();
    EXPECT_EQ(f->spList->SelectedRowCount(), 0);
}

TEST_F(CustAdmin, PrintPreviewsAndExportWritesASpreadsheet) {
    Seed();
    auto* f = Open();
    // The print request puts the list's title, site and tab onto the grid's print
    // header, landscape while nothing is stored for the window.
    seams.AnswerBox(U("사용 프로그램이 설정되지 않았습니다."));
    seams.CloseModals(1);  // the preview
    QTest::keyClick(f->spList->view(), Qt::Key_F7);
    EXPECT_EQ(f->spList->Print().orientation, 2);
    const QString header = f->spList->Print().header;
    EXPECT_TRUE(header.contains(U("거래처 리스트"))) << header.toStdString();
    EXPECT_TRUE(header.contains(U("( 【 매출처 】 :  총 3 건 )"))) << header.toStdString();
    seams.msgAnswers << platform::vbYes;  // export?
    QTest::keyClick(f->spList->view(), Qt::Key_F8);
    const QString dir = qEnvironmentVariable("SALVENOR_HOME") + "/ExpExcel";
    EXPECT_FALSE(QDir(dir).entryList({"*.xlsx"}, QDir::Files).isEmpty());

    // The layout file keeps a changed size for the next opening (one that fits
    // the main frame's inner area: a larger one is cut to it).
    f->Move(f->Left(), f->Top(), 9000, 6015);
    f->btnClose->click();
    EXPECT_FALSE(f->IsLoaded());
    f = Open();
    EXPECT_EQ(f->Width(), 9000);
    EXPECT_EQ(f->Height(), 6015);
}

}  // namespace
