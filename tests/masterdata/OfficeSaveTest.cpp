// The business-site dialog opened from the main window: load and save of
// site 1, the site name reaching the main window, the missing row, and the
// registration-number rule.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTableView>
#include <QTest>

#include "MasterTestUtil.h"
#include "controls/HCText.h"
#include "core/Session.h"
#include "core/modMain.h"
#include "masterdata/FrmCust_admin.h"
#include "masterdata/FrmOffice_save.h"
#include "masterdata/RegNoRule.h"
#include "masterdata/RegisterWindows.h"
#include "platform/Panels.h"
#include "platform/grid/fpSpread.h"
#include "printing/cuFpPreview.h"
#include "shell/frmMain.h"
#include "support/TestPrinters.h"

using masterdata::FrmOffice_save;
using mdtest::U;

namespace {

// Each test starts with the master-data windows registered. It ends with the session's current
// site code and name reset before the forms are released, so a site set or renamed by one test
// cannot reach the next test's main-window panel.
class OfficeSave : public mdtest::MasterTest {
  protected:
    void SetUp() override {
        mdtest::MasterTest::SetUp();
        masterdata::RegisterWindows();
    }
    void TearDown() override {
        core::gDisplay().gOfficeCode = 0;
        core::gDisplay().gOfficeName.clear();
        mdtest::MasterTest::TearDown();
    }
    // Opens the dialog from the menu; `step` runs while it is shown.
    void OpenFromMenu(std::function<void(FrmOffice_save*)> step) {
        masterdata::RegisterWindows();  // the menu opens the dialog by name
        shell::frmMain* main = shell::frmMain::Open();
        ASSERT_NE(main, nullptr);
        main->RefreshMenuState();
        bool ran = false;
        // The handler is queued before the menu fires because the dialog runs modally and the seam
        // passes each modal window to the next queued handler. `ran` proves the handler was
        // reached, since assertions inside it alone would pass if it never ran.
        seams.modalHandlers.enqueue([&](QWidget* w) {
            auto* dlg = qobject_cast<FrmOffice_save*>(w);
            ASSERT_NE(dlg, nullptr);
            ran = true;
            step(dlg);
            // A save that worked has already unloaded the dialog, as the first test checks. A
            // read-only step or a failed save leaves it open, and Close is clicked so the modal
            // call on the menu returns.
            if (dlg->IsLoaded()) dlg->btnClose->click();
        });
        main->Menu("mnuBaseOffece")->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(ran);
    }
};

// Site 1 is seeded and made current. The first checks map dialog fields 0, 1, 2, 10 and 11 to the
// code, compname, ceoname, zipcode and addr1 columns, and field 13 reaches bigo. The edited values
// carry an ampersand, apostrophes and a backslash, so the row read back shows they were stored
// unchanged.
TEST_F(OfficeSave, EditsSiteOneAndRenamesTheCurrentSiteInTheMainWindow) {
    db->Exec(
        U("INSERT INTO office (code, compname, ceoname, zipcode, addr1) VALUES "
          "(1, '본점', '홍길동', '123-456', '서울')"));
    // Marking site 1 as the current site is what lets the save also rename the main window's panel
    // and gOfficeName.
    core::gDisplay().gOfficeCode = 1;
    OpenFromMenu([&](FrmOffice_save* d) {
        EXPECT_EQ(d->windowTitle(), U("사업장(지점) - 『수정』"));
        EXPECT_EQ(d->htField[0]->Text(), "1");
        EXPECT_EQ(d->htField[1]->Text(), U("본점"));
        EXPECT_EQ(d->htField[2]->Text(), U("홍길동"));
        EXPECT_EQ(d->htField[10]->Text(), "123-456");
        EXPECT_EQ(d->htField[11]->Text(), U("서울"));
        d->htField[1]->setText(U("A&B'상사"));
        d->htField[10]->setText(U("우편번호X'"));  // 6 of the column's 7 characters, escaped
        d->htField[11]->setText(U("부산\\중구"));
        d->htField[13]->setText("memo");
        d->btnSave->click();
        EXPECT_FALSE(d->IsLoaded());
    });
    EXPECT_EQ(db->Rows("SELECT compname, ceoname, zipcode, addr1, bigo FROM office"),
              (QList<QStringList>{
                  {U("A&B'상사"), U("홍길동"), U("우편번호X'"), U("부산\\중구"), "memo"}}));
    // The panel caption shows the saved name with each `&` doubled, while gOfficeName keeps the
    // single `&`.
    EXPECT_EQ(shell::frmMain::Open()->pnlUserName->Caption(), U("A&&B'상사"));
    EXPECT_EQ(core::gDisplay().gOfficeName, U("A&B'상사"));
    // Reopened, the dialog shows what was saved.
    OpenFromMenu([&](FrmOffice_save* d) { EXPECT_EQ(d->htField[1]->Text(), U("A&B'상사")); });
}

// InitApp runs against the fixture database and selects site 1 even though site 2 exists. The name
// is then checked in two places, the main window's panel and the left header of a printed customer
// list, and a rename through the dialog must change both.
TEST_F(OfficeSave, StartUpNamesSiteOneOnThePanelAndPrintoutsAndASaveRenamesBoth) {
    db->Exec(U("INSERT INTO office (code, compname) VALUES (1, '한빛상사'), (2, '둘째지점')"));
    AddCust("000001", U("새벽마트"), U("새벽마트"), 1);  // an empty list would ask for one
    // Start-up as the program runs it, against this database.
    core::Session& s = core::gSession();
    // Copying the fixture's server, user, password and database name into the session makes
    // InitApp connect to the database the test seeded.
    s.gDBHost = db->server().host;
    s.gDBUser = db->server().user;
    s.gDBPwd = db->server().password;
    s.gDBName = db->name();
    ASSERT_TRUE(core::InitApp());
    EXPECT_EQ(core::gDisplay().gOfficeCode, 1);
    printing::CreateFpPreview(mdtest::kApp);
    // Jobs sent to the scripted printer "PDF-A" are collected, so printedFirstPage can read the
    // text of the first page of the last job.
    testsupport::TestPrinters printers({"PDF-A"});

    // The left header of a list's printout, read back from the printed page.
    auto printedFirstPage = [&] {
        auto* list = platform::Load<masterdata::FrmCust_admin>();
        seams.CloseModals(1);  // the preview
        QTest::keyClick(list->spList->view(), Qt::Key_F7);
        EXPECT_TRUE(list->spList->PrintSheet());
        platform::UnloadForm(list);
        const QStringList jobs = printers.Jobs("PDF-A");
        // With no job printed the lambda returns an empty string, so the contains checks fail
        // instead of indexing an empty list.
        return jobs.isEmpty() ? QString() : testsupport::PdfPageText(jobs.last(), 1);
    };

    EXPECT_EQ(shell::frmMain::Open()->pnlUserName->Caption(), U("한빛상사"));
    EXPECT_TRUE(printedFirstPage().contains(U("한빛상사")));

    OpenFromMenu([&](FrmOffice_save* d) {
        d->htField[1]->setText(U("새빛&상사"));
        d->btnSave->click();
    });
    EXPECT_EQ(shell::frmMain::Open()->pnlUserName->Caption(), U("새빛&&상사"));
    const QString page = printedFirstPage();
    EXPECT_TRUE(page.contains(U("새빛&상사"))) << page.toStdString();
    // The old name must be gone from the page, so the header is built from the renamed site and
    // not from the name read at start-up.
    EXPECT_FALSE(page.contains(U("한빛상사")));
    printing::ReleaseFpPreview();
}

// With current site 2 and only row 1 in the table, the dialog still edits and saves row 1. The
// panel caption and gOfficeName stay as they were because the saved site is not the current one.
TEST_F(OfficeSave, AnotherSiteLeavesTheMainWindowAlone) {
    db->Exec(U("INSERT INTO office (code, compname) VALUES (1, '본점')"));
    core::gDisplay().gOfficeCode = 2;
    const QString before = shell::frmMain::Open()->pnlUserName->Caption();
    OpenFromMenu([&](FrmOffice_save* d) {
        d->htField[1]->setText(U("새이름"));
        d->btnSave->click();
    });
    EXPECT_EQ(db->Value("SELECT compname FROM office WHERE code = 1"), U("새이름"));
    EXPECT_EQ(shell::frmMain::Open()->pnlUserName->Caption(), before);
    EXPECT_TRUE(core::gDisplay().gOfficeName.isEmpty());
}

// With no office row the dialog shows code 0 and an empty name. Save raises the
// no-change-or-failure box, keeps the dialog loaded and inserts nothing, so the table stays empty.
TEST_F(OfficeSave, NoOfficeRowSavesNothingAndStaysOpen) {
    OpenFromMenu([&](FrmOffice_save* d) {
        EXPECT_EQ(d->htField[0]->Text(), "0");
        EXPECT_EQ(d->htField[1]->Text(), "");
        d->htField[1]->setText(U("본점"));
        seams.shown.clear();
        seams.ExpectBox(U("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
        d->btnSave->click();
        ASSERT_FALSE(seams.shown.isEmpty());
        EXPECT_EQ(seams.lastMsg(), U("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
        EXPECT_TRUE(d->IsLoaded());
    });
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM office"), "0");
}

// A new site when the highest number is taken: the numbering's overflow is
// told in the common box and nothing is saved; the dialog stays open.
TEST_F(OfficeSave, NewSitePastTheHighestNumberIsToldAndNotSaved) {
    // 2147483647 is the largest signed 32-bit integer, so the next automatic code cannot be
    // formed.
    db->Exec("INSERT INTO office (code, compname) VALUES (2147483647, 'x')");
    auto* d = platform::Load<FrmOffice_save>();
    d->SetFormMode(1, nullptr, U("새지점"));
    ASSERT_TRUE(d->chkAutoCode->isChecked());
    // The expected box is declared before SaveCurrent runs, so the seam answers it rather than
    // blocking.
    seams.ExpectBox("Error 6 (Overflow) in procedure SaveCurrent of Form FrmOffice_save");
    EXPECT_FALSE(d->SaveCurrent());
    EXPECT_EQ(Shown(), QStringList({"Error 6 (Overflow) in procedure SaveCurrent of Form "
                                    "FrmOffice_save"}));
    EXPECT_TRUE(d->IsLoaded());
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM office"), "1");
}

// CheckRegNo inserts a hyphen after the sixth digit of a 13-digit number, so 8001011234560 becomes
// 800101-1234560. A formatted number and an empty box pass silently, and a 5-digit entry raises
// exactly one box and is left as typed.
TEST_F(OfficeSave, RegistrationNumberRule) {
    controls::HCText box;
    const struct {
        const char* typed;
        const char* after;
        bool asks;
    } cases[] = {
        {"8001011234560", "800101-1234560", false},
        {"800101-1234560", "800101-1234560", false},  // already formatted: left alone
        {"12345", "12345", true},
        {"", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        box.setText(QString::fromLatin1(c.typed));
        seams.shown.clear();
        // One answer is queued for a possible box and the queue is cleared afterwards, so an
        // unused answer cannot carry over to the next case.
        seams.msgAnswers.enqueue(7);
        masterdata::CheckRegNo(&box);
        seams.msgAnswers.clear();
        EXPECT_EQ(box.Text(), QString::fromLatin1(c.after));
        EXPECT_EQ(seams.shown.size(), c.asks ? 1 : 0);
    }
}

}  // namespace
