// The main frame: its menu tree and toolbar, the site panel, the status bar,
// opening windows through the registry, the calculator and the shut-down.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "core/Errors.h"
#include "core/Session.h"
#include "core/modMain.h"
#include "platform/Forms.h"
#include "platform/Panels.h"
#include "platform/TextLiteral.h"
#include "shell/WebLinks.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMain.h"
#include "shell/muFormCtrl.h"
#include "support/MainFrameFixture.h"
#include "support/ScriptedSeams.h"

using platform::U;

using platform::Form;
using shell::frmMain;

namespace {

// A list window of a later subsystem.
class ListWindow : public Form {
    Q_OBJECT
  public:
    // Registers the window under the name it was given and as an MDI child, which is the name
    // `platform::FindForm` and `shell::IsFormLoaded` later look it up by.
    explicit ListWindow(const QString& name) : Form(name, Kind::MdiChild) {}
    // While true, `Form_QueryUnload` cancels any attempt to close this window; `TearDown` resets
    // it on every live `ListWindow` so a leftover refusal cannot block the frame's own teardown.
    bool refuse = false;

  protected:
    void Form_Load() override { Move(0, 0, 6000, 4500); }
    void Form_QueryUnload(bool& cancel, int) override { cancel = refuse; }
};

// Both slip menu entries and both slip toolbar buttons create this one window name; being a
// `shell::SlipEntry` lets the frame pass the business mode through `InitForm`.
class SlipWindow : public Form, public shell::SlipEntry {
    Q_OBJECT
  public:
    SlipWindow() : Form("FrmSlip_sale", Kind::MdiChild) {}
    // Records the mode the frame chose: the tests expect 1 from the sale entry and 0 from the
    // purchase entry, while -1 means `InitForm` was never called.
    void InitForm(int mode) override { busimode = mode; }
    int busimode = -1;
    // Static so the refusal outlives any single instance: the frame may destroy one slip window
    // and build another while the flag must still hold.
    static inline bool refuse = false;
    // Counts loads across instances, so a count that stays at 1 proves the old window was reused
    // rather than replaced.
    static inline int made = 0;

  protected:
    void Form_Load() override { ++made; }
    void Form_QueryUnload(bool& cancel, int) override { cancel = refuse; }
};

class OfficeDialog : public Form, public shell::FormModeEntry {
    Q_OBJECT
  public:
    OfficeDialog() : Form("FrmOffice_save") { resize(400, 300); }
    // Logs each call as "mode,frm-or-none,param"; mode 2 with a null owner and param "1" becomes
    // "2,none,1".
    void SetFormMode(int mode, QWidget* frm, const QString& param) override {
        calls << QString("%1,%2,%3").arg(mode).arg(frm ? "frm" : "none", param);
    }
    static inline QStringList calls;
};

class MainTest : public testsupport::MainFrameTest {
  protected:
    // The four factories go into the registry first, and then the base setup runs.
    void SetUp() override {
        windows.Add("FrmCust_admin", [] { return new ListWindow("FrmCust_admin"); });
        windows.Add("FrmProd_admin", [] { return new ListWindow("FrmProd_admin"); });
        windows.Add("FrmSlip_sale", [] { return new SlipWindow; });
        windows.Add("FrmOffice_save", [] { return new OfficeDialog; });
        MainFrameTest::SetUp();
    }
    // Some tests call this mid-test and then reopen the frame, so it can run twice in one test;
    // clearing refusals and queued answers first keeps the shut-down from being cancelled or
    // answered by stale input.
    void TearDown() override {
        SlipWindow::refuse = false;
        for (Form* f : platform::Forms())
            if (auto* l = qobject_cast<ListWindow*>(f)) l->refuse = false;
        seams.msgAnswers.clear();
        MainFrameTest::TearDown();
    }
    // Menu object names are plain ASCII, so a Latin-1 conversion is enough to look them up.
    QAction* M(const char* name) { return main->Menu(QString::fromLatin1(name)); }

    // Alias for the base fixture's shut-down record, which the exit test reads for the order
    // "destroyApp" then "quit".
    QStringList& log = shutdownLog;
};

// Walks the menu bar: name, caption, parent name, in display order.
void Walk(QMenu* menu, const QString& parent, QStringList& out) {
    // Recurses depth-first, so each submenu's entries follow their parent entry, in the same order
    // they are displayed.
    for (QAction* a : menu->actions()) {
        // The window-list entries change with whichever child windows are open, so they are left
        // out of the fixed tree.
        if (a->objectName().startsWith("mnu_windowList")) continue;
        out << a->objectName() + "|" + (a->isSeparator() ? "-" : a->text()) + "|" + parent;
        if (a->menu()) Walk(a->menu(), a->objectName(), out);
    }
}

TEST_F(MainTest, MenuTreeAndToolbarAsDrawn) {
    const char* expected[] = {
        "mnuBaseRoot|기초등록(&1)|",
        "mnuBaseOffece|&1. 사업장 관리|mnuBaseRoot",
        "mnuBaseUser|&2. 사용자 관리|mnuBaseRoot",
        "mnuBaseCust|&3. 거래처 관리|mnuBaseRoot",
        "mnuBaseProd|&4. 품목 관리|mnuBaseRoot",
        "mnuSlipRoot|전표등록(&2)|",
        "mnuSlip(10)|&1. 매출전표 등록|mnuSlipRoot",
        "mnuSlip(20)|&2. 매입전표 등록|mnuSlipRoot",
        "mnuReportRoot|보고서(&3)|",
        "mnuReport(10)|&1. 매출처 원장|mnuReportRoot",
        "mnuReportSub10(10)|&1. 일자별 원장|mnuReport(10)",
        "mnuReportSub10(20)|&2. 제품별 원장|mnuReport(10)",
        "mnuReportSub10(30)|&3. 제품 집계|mnuReport(10)",
        "mnuReport(15)|-|mnuReportRoot",
        "mnuReport(20)|&2. 일일 결산|mnuReportRoot",
        "mnuReport(30)|&3. 사업장 원장|mnuReportRoot",
        "mnuReport(40)|&4. 방문 현황|mnuReportRoot",
        "mnuReport(50)|&5. 순위 현황|mnuReportRoot",
        "mnuReportSub50(10)|&1. 매출 순위|mnuReport(50)",
        "mnuReportSub50(20)|&2. 반품 순위|mnuReport(50)",
        "mnuReportSub50(30)|&3. 마진 순위|mnuReport(50)",
        "mnuReport(55)|-|mnuReportRoot",
        "mnuReport(60)|&6. 매입처 원장|mnuReportRoot",
        "mnuReportSub60(10)|&1. 일자별 원장|mnuReport(60)",
        "mnuReportSub60(20)|&2. 제품별 원장|mnuReport(60)",
        "mnuReport(70)|&7. 매입현황|mnuReportRoot",
        "mnuReportSub70(10)|&1. 일보|mnuReport(70)",
        "mnuReportSub70(20)|&2. 월보|mnuReport(70)",
        "mnuTax|세금계산서(&4)|",
        "mnuTaxSub(10)|&1. 매입 계산서|mnuTax",
        "mnuTaxSub(20)|&2. 매출 계산서|mnuTax",
        "mnuTaxSub(25)|-|mnuTax",
        "mnuTaxSub(30)|&3. 매입 합계표|mnuTax",
        "mnuTaxSub(40)|&4. 매출 합계표|mnuTax",
        "mnuETCRoot|보조관리(&T)|",
        "mnuDataDel|자료삭제|mnuETCRoot",
        "mnuBar20|-|mnuETCRoot",
        "mnuTool_Calc|계산기|mnuETCRoot",
        "mnuETCBar10|-|mnuETCRoot",
        "mnuTool_bgsetup_root|바탕화면 설정|mnuETCRoot",
        "mnuTool_bgsetup1|Logo 타일형 배치|mnuTool_bgsetup_root",
        "mnuTool_bgsetup2|Logo 가운데 배치|mnuTool_bgsetup_root",
        "mnuTool_bgsetup_bar10|-|mnuTool_bgsetup_root",
        "mnuTool_bgsetup3|Logo 이미지 변경|mnuTool_bgsetup_root",
        "mnuTool_bgsetup4|Logo 없애기|mnuTool_bgsetup_root",
        "mnuTool_bgsetup5|Logo 기본 이미지|mnuTool_bgsetup_root",
        "mnuTool_bgsetup_bar20|-|mnuTool_bgsetup_root",
        "mnuTool_bgsetup6|배경색 변경|mnuTool_bgsetup_root",
        "mnuTool_bgsetup7|기본 배경색|mnuTool_bgsetup_root",
        "mnuSupport| 원격지원(&E) |",
        "mnu_window|창(&W)|",
        "mnu_windowBar10|-|mnu_window",
        "mnuAllWinClose|모든 창 닫기(&C)|mnu_window",
        "mnuHomePage|홈페이지(&H)|",
        "mnuExit|종료(&X)|",
    };
    QStringList want;
    for (const char* e : expected) want << QString::fromUtf8(e);
    QStringList got;
    // Top-level entries carry an empty parent field, which is why their lines end in a bare "|".
    for (QAction* a : main->menuBar->actions()) {
        got << a->objectName() + "|" + a->text() + "|";
        if (a->menu()) Walk(a->menu(), a->objectName(), got);
    }
    EXPECT_EQ(got, want);

    // One shortcut in the whole tree.
    QStringList withShortcut;
    // `findChildren` also reaches actions nested in submenus and the toolbar, so exactly one
    // shortcut in the whole frame is allowed.
    for (QAction* a : main->findChildren<QAction*>())
        if (!a->shortcut().isEmpty())
            withShortcut << a->objectName() + " " + a->shortcut().toString();
    EXPECT_EQ(withShortcut, QStringList{"mnuBaseCust Ctrl+F9"});

    QStringList tools;
    // Separators become "|", and the result is joined with spaces so the toolbar's groups show in
    // one string.
    for (QAction* a : main->Toolbar1->actions()) tools << (a->isSeparator() ? "|" : a->text());
    EXPECT_EQ(tools.join(" "), U("거래처 품목등록 | 매출전표 매입전표 | 종료"));
}

TEST_F(MainTest, EntriesOfMissingWindowsAreDisabled) {
    // Only the entries whose windows are registered in this fixture are expected enabled
    // (customer, slips); user, report and data-deletion entries stay disabled, while tool and
    // close-all entries do not depend on the registry.
    main->RefreshMenuState();
    EXPECT_TRUE(M("mnuBaseCust")->isEnabled());
    EXPECT_TRUE(M("mnuSlip(20)")->isEnabled());
    EXPECT_TRUE(main->ToolButton("매출전표")->isEnabled());
    EXPECT_FALSE(M("mnuBaseUser")->isEnabled());
    EXPECT_FALSE(M("mnuReportSub70(20)")->isEnabled());
    EXPECT_FALSE(M("mnuDataDel")->isEnabled());
    EXPECT_TRUE(M("mnuTool_bgsetup3")->isEnabled());
    EXPECT_TRUE(M("mnuTool_Calc")->isEnabled());
    EXPECT_TRUE(M("mnuAllWinClose")->isEnabled());
}

TEST_F(MainTest, CaptionStatusBarAndSitePanel) {
    // The frame is closed and reopened so that it reads the office name set on the next line while
    // opening.
    TearDown();
    core::gDisplay().gOfficeName = "A&B";
    main = frmMain::Open();
    EXPECT_EQ(main->Caption(), "Salvenor Ver." + core::AppVersion() + U("           홈페이지 - ") +
                                   shell::HomePageURL());
    EXPECT_EQ(main->WindowState(), platform::vbMaximized);
    EXPECT_EQ(main->statusPanel[0]->text(), "2026-12-14");
    EXPECT_EQ(main->statusPanel[3]->text(), "db.example");
    EXPECT_EQ(main->statusPanel[4]->text(), "shop");
    EXPECT_EQ(main->statusPanel[5]->text(), "ADMIN");
    EXPECT_EQ(main->statusPanel[6]->text(), "");
    // `DisplayText` shows the "&" literally rather than as a mnemonic marker.
    EXPECT_EQ(main->pnlUserName->DisplayText(), "A&B");

    struct Case {
        const char* name;
        double size;
    };
    // Eight Hangul characters plus one Latin letter keep the 15.75-point font; a trailing "&" or a
    // second Latin letter drops it to 12.
    for (const Case& c : {Case{"가나다라마바사아b", 15.75}, Case{"가나다라마바사아&", 12.0},
                          Case{"가나다라마바사아bc", 12.0}}) {
        main->SetSiteName(QString::fromUtf8(c.name));
        EXPECT_EQ(main->pnlUserName->font().pointSizeF(), c.size) << c.name;
    }
    // The office name is a process-wide global, so it is cleared so later tests do not inherit it.
    core::gDisplay().gOfficeName.clear();
}

TEST_F(MainTest, ToolbarAndStatusPanelsShowTheirWholeText) {
    // Monday, under an English locale: the weekday is still Korean.
    TearDown();
    const QLocale before;
    // The English locale is active only while the frame opens and is restored at once; the weekday
    // panel must still read the Korean "월".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    main = frmMain::Open();
    QLocale::setDefault(before);
    EXPECT_EQ(main->statusPanel[1]->text(), U("월"));
    // The toolbar is as tall as its buttons want, the designed 555 twips at least.
    EXPECT_GE(main->Toolbar1->height(), 37);
    for (const char* key : {"거래처", "품목등록", "매출전표", "매입전표", "종료"}) {
        QWidget* b = main->Toolbar1->widgetForAction(main->ToolButton(QString::fromUtf8(key)));
        ASSERT_NE(b, nullptr) << key;
        EXPECT_GE(b->height(), b->sizeHint().height()) << key;
        EXPECT_LE(b->geometry().bottom(), main->Toolbar1->contentsRect().bottom()) << key;
    }
    // The date, weekday and time panels hold their widest texts.
    for (const char* t : {"오후 12:16:05", "오전 10:58:58", "2026-12-14"}) {
        const QString text = QString::fromUtf8(t);
        // Texts containing ":" are times and are measured against panel 2; the date goes to panel
        // 0.
        QLabel* panel = main->statusPanel[text.contains(':') ? 2 : 0];
        EXPECT_GE(panel->contentsRect().width(),
                  QFontMetrics(panel->font()).horizontalAdvance(text))
            << t;
    }
    // 400 twips divided by 15 gives a weekday panel at least 26 pixels wide.
    EXPECT_GE(main->statusPanel[1]->width(), 400 / 15);
}

TEST_F(MainTest, WeekdayTurnsOverWithTheDateAtMidnight) {
    TearDown();
    // The scripted clock stands one second before midnight on a Monday, so the frame opens showing
    // "월".
    seams.clock = QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59));  // a Monday
    main = frmMain::Open();
    EXPECT_EQ(main->statusPanel[1]->text(), U("월"));
    seams.clock = QDateTime(QDate(2026, 12, 15), QTime(0, 0, 1));
    // Waits for the frame's own refresh to pick up the new clock; the weekday must change on the
    // same tick as the date.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->statusPanel[0]->text() == "2026-12-15"; }));
    EXPECT_EQ(main->statusPanel[1]->text(), U("화"));
}

TEST_F(MainTest, SitePanelSitsRightOfTheToolbarAtMostFourThousandWide) {
    main->SetWindowState(platform::vbNormal);
    QWidget* exitButton = main->Toolbar1->widgetForAction(main->ToolButton("종료"));
    // Converts to twips at 15 per pixel: if the exit button's right edge is at pixel 299, base is
    // 300*15+50 = 4550.
    const int base = (exitButton->geometry().right() + 1) * 15 + 50;
    // This leaves 6000 twips of room past base; the panel is capped at 4000 and starts 2000 past
    // base, so it ends at the right edge of that room, within one pixel.
    main->resize((base + 6000) / 15, 500);
    EXPECT_NEAR(main->pnlUserName->width() * 15, 4000, 15);
    EXPECT_NEAR(main->pnlUserName->x() * 15, base + 2000, 15);
    const int w = main->pnlUserName->width();
    // With the window narrower than base there is no room at all, and the panel keeps its last
    // width instead of shrinking.
    main->resize(base / 15 - 5, 500);  // no room at all: the width stays
    EXPECT_EQ(main->pnlUserName->width(), w);
}

TEST_F(MainTest, FrameAndChildWindowsShowTheProgramsOwnIcon) {
    // The icons are compared as rendered 16x16 images, which gives a pixel-by-pixel equality
    // check.
    const QImage own = platform::ProgramIcon().pixmap(16, 16).toImage();
    ASSERT_FALSE(own.isNull());
    M("mnuBaseCust")->trigger();
    Form* cust = platform::FindForm("FrmCust_admin");
    ASSERT_TRUE(cust && cust->SubWindow());
    for (QWidget* w : {static_cast<QWidget*>(main), static_cast<QWidget*>(cust->SubWindow())})
        EXPECT_EQ(w->windowIcon().pixmap(16, 16).toImage(), own) << qPrintable(w->objectName());
}

TEST_F(MainTest, ChoosingAWindowTwiceGivesOneInstanceBroughtBack) {
    M("mnuBaseCust")->trigger();
    Form* cust = platform::FindForm("FrmCust_admin");
    ASSERT_TRUE(cust);
    EXPECT_EQ(cust->SubWindow()->mdiArea(), main->mdiArea);
    cust->SetWindowState(platform::vbMinimized);
    main->ToolButton("품목등록")->trigger();
    EXPECT_EQ(main->mdiArea->activeSubWindow(), platform::FindForm("FrmProd_admin")->SubWindow());
    // Triggering the entry again must restore the minimized window and activate it; two subwindows
    // in total proves no second instance was made.
    M("mnuBaseCust")->trigger();
    EXPECT_EQ(platform::FindForm("FrmCust_admin"), cust);
    EXPECT_EQ(cust->WindowState(), platform::vbNormal);
    EXPECT_EQ(main->mdiArea->activeSubWindow(), cust->SubWindow());
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 2);

    // The window menu lists the open child windows.
    cust->SetCaption(U("거래처 관리"));
    QMenu* wm = M("mnu_window")->menu();
    // Emitting `aboutToShow` makes the window menu rebuild its list, numbering each caption with a
    // mnemonic such as "&1".
    emit wm->aboutToShow();
    QStringList listed;
    for (QAction* a : wm->actions())
        if (a->objectName().startsWith("mnu_windowList")) listed << a->text();
    EXPECT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed.contains(U("&1 거래처 관리")));
}

// A site dialog that fails with `failure` when it is told its mode.
class BrokenOfficeDialog : public Form, public shell::FormModeEntry {
    Q_OBJECT
  public:
    // Points into the test's `cases` array and is set before each trigger, so the thrown copy
    // matches the case being run.
    static inline const core::AppError* failure = nullptr;
    BrokenOfficeDialog() : Form("FrmOffice_save") { resize(400, 300); }
    void SetFormMode(int, QWidget*, const QString&) override { throw *failure; }
};

// The menu command is the top of its handler: a failure gets the box naming the entry,
// one whose box was shown already (a failed read) gets nothing more.
TEST_F(MainTest, AMenuCommandFailingIsReportedAndTheFrameGoesOn) {
    const struct {
        core::AppError failure;
        const char* box;  // nullptr: none
    } cases[] = {
        {core::AppError(13, "Type mismatch"),
         "Error 13 (Type mismatch) in procedure mnuBaseOffece_Click of Form frmMain"},
        {core::AppError::Shown(1146, "Table 'salvenor.office' doesn't exist"), nullptr},
    };
    // The normal factory is removed and the failing one is registered under the same name.
    shell::UnregisterWindow("FrmOffice_save");
    windows.Add("FrmOffice_save", [] { return new BrokenOfficeDialog; });
    // A plain error yields one box naming its number, text, handler and form; an error marked as
    // already shown yields none. In both cases the frame stays loaded and still opens other
    // windows afterwards.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure.number());
        BrokenOfficeDialog::failure = &c.failure;
        seams.shown.clear();
        if (c.box) seams.ExpectBox(c.box);
        M("mnuBaseOffece")->trigger();
        EXPECT_EQ(seams.shown.size(), c.box ? 1 : 0);
        EXPECT_TRUE(main->IsLoaded());
    }
    M("mnuBaseCust")->trigger();
    EXPECT_TRUE(platform::FindForm("FrmCust_admin"));
}

TEST_F(MainTest, SlipEntriesStartAFreshSlipUnlessTheOldOneRefuses) {
    SlipWindow::made = 0;
    M("mnuSlip(10)")->trigger();
    auto* sale = qobject_cast<SlipWindow*>(platform::FindForm("FrmSlip_sale"));
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->busimode, 1);
    // While the old slip refuses to close, the purchase button leaves it in place with mode 1 and
    // builds nothing new.
    SlipWindow::refuse = true;
    main->ToolButton("매입전표")->trigger();
    EXPECT_EQ(platform::FindForm("FrmSlip_sale"), sale);
    EXPECT_EQ(sale->busimode, 1);
    EXPECT_EQ(SlipWindow::made, 1);
    SlipWindow::refuse = false;
    M("mnuSlip(20)")->trigger();
    auto* buy = qobject_cast<SlipWindow*>(platform::FindForm("FrmSlip_sale"));
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->busimode, 0);
    EXPECT_EQ(SlipWindow::made, 2);
}

TEST_F(MainTest, BusinessSiteDialogInEditModeOwnedByTheMainFrame) {
    OfficeDialog::calls.clear();
    QWidget* owner = nullptr;
    int left = -1;
    // The queued handler runs when the dialog is shown modally; it records the owner and left
    // edge, then unloads the dialog so the modal call returns.
    seams.modalHandlers.enqueue([&](QWidget* w) {
        owner = w->parentWidget();
        left = qobject_cast<Form*>(w)->Left();
        qobject_cast<Form*>(w)->Unload();
    });
    M("mnuBaseOffece")->trigger();
    EXPECT_EQ(OfficeDialog::calls, QStringList{"2,none,1"});
    EXPECT_EQ(seams.modalShown, QStringList{"FrmOffice_save"});
    EXPECT_EQ(owner, main);
    // Centered: half of the frame's scale width minus the dialog's 400 pixels times 15 twips,
    // within one pixel.
    EXPECT_NEAR(left, (main->ScaleWidth() - 400 * 15) / 2, 15);
}

TEST_F(MainTest, CalculatorFromThePathOrTheWarning) {
    const QByteArray oldPath = qgetenv("PATH");
    QTemporaryDir dir;
    // An empty temporary directory as `PATH` guarantees no calculator program can be found.
    qputenv("PATH", dir.path().toUtf8());
    seams.ExpectBox(U("계산기 파일을 찾을 수 없습니다."));
    M("mnuTool_Calc")->trigger();
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.shown[0].text, U("계산기 파일을 찾을 수 없습니다."));
    // 48 is the standard exclamation style of a Visual Basic message box.
    EXPECT_EQ(seams.shown[0].style, 48);
    EXPECT_TRUE(seams.started.isEmpty());

    QFile fake(dir.path() + "/xcalc");
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("#!/bin/sh\n");
    fake.close();
    // Only the owner's execute bit is needed for the search to accept the file as a program.
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    M("mnuTool_Calc")->trigger();
    qputenv("PATH", oldPath);
    ASSERT_EQ(seams.started.size(), 1);
    EXPECT_EQ(seams.started[0], QStringList{dir.path() + "/xcalc"});
    // The count is still 1: finding the calculator started it without another box.
    EXPECT_EQ(seams.shown.size(), 1);
}

TEST_F(MainTest, CloseAllWindowsKeepsARefusingSlip) {
    M("mnuBaseCust")->trigger();
    M("mnuSlip(10)")->trigger();
    SlipWindow::refuse = true;
    // Closing all windows skips the refusing slip but still closes the customer window, and the
    // frame itself stays.
    M("mnuAllWinClose")->trigger();
    EXPECT_FALSE(shell::IsFormLoaded("FrmCust_admin"));
    EXPECT_TRUE(shell::IsFormLoaded("FrmSlip_sale"));
    EXPECT_TRUE(main->IsLoaded());
}

TEST_F(MainTest, ExitQuestionAndShutDown) {
    M("mnuBaseCust")->trigger();
    M("mnuSlip(10)")->trigger();

    // No: nothing happens.
    seams.msgAnswers.enqueue(platform::vbNo);
    main->ToolButton("종료")->trigger();
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.shown[0].text, U("프로그램을 종료하시겠습니까?"));
    EXPECT_EQ(seams.shown[0].title, U("프로그램 종료"));
    // 4 plus 32 are the Visual Basic Yes/No buttons with the question icon.
    EXPECT_EQ(seams.shown[0].style, 4 + 32);
    EXPECT_TRUE(main->IsLoaded());

    // Yes, but the slip refuses: nothing is closed.
    SlipWindow::refuse = true;
    seams.msgAnswers.enqueue(platform::vbYes);
    // `close` returns false when a child refuses, and nothing else is closed either.
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->IsLoaded());
    EXPECT_TRUE(shell::IsFormLoaded("FrmCust_admin"));
    EXPECT_TRUE(shell::IsFormLoaded("FrmSlip_sale"));
    // Pending events are processed so that any queued shut-down step would have shown up in the
    // log before it is checked to be empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.isEmpty());

    // Yes: every window goes, then the application shuts down.
    SlipWindow::refuse = false;
    seams.msgAnswers.enqueue(platform::vbYes);
    M("mnuExit")->trigger();
    EXPECT_TRUE(platform::Forms().isEmpty());
    QCoreApplication::processEvents();
    // The application is destroyed before the quit request, only after every form is gone.
    EXPECT_EQ(log, (QStringList{"destroyApp", "quit"}));
}

}  // namespace

#include "frmMainTest.moc"
