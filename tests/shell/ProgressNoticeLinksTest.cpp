/*
 * Tests several shell pieces, each on its own: the two-bar progress form, the floating notice, the
 * confirmed web links, the failure box when the desktop opens nothing, the search-mode combo and
 * the theme styling of marked panels. Tests that show boxes or open addresses run under
 * testsupport::ScriptedSeams, which hands out queued answers and records every box shown and every
 * target opened, so the expectations read those lists. Some tests set core::gSession().gAppName
 * first because the failure boxes carry it as their title. The styling test changes the global
 * theme flag and sets it back on at the end.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <functional>

#include "core/InstallSettings.h"
#include "core/Session.h"
#include "platform/Panels.h"
#include "platform/Places.h"
#include "platform/TextLiteral.h"
#include "platform/grid/fpSpread.h"
#include "shell/ExportExcel.h"
#include "shell/FloatMsg.h"
#include "shell/FormStyle.h"
#include "shell/FrmProgress.h"
#include "shell/WebLinks.h"
#include "support/ScriptedSeams.h"

using platform::U;

using namespace shell;

namespace {

// Both progress bars as value then maximum, compared as one value so a failing row prints all four
// numbers through the stream operator below.
struct Bars {
    int step, stepMax, block, blockMax;
    bool operator==(const Bars&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Bars& b) {
    return o << b.step << "/" << b.stepMax << " " << b.block << "/" << b.blockMax;
}
// Reads the step bar and then the block bar, in the order Bars stores them.
Bars Read(const FrmProgress& f) {
    return {f.stepBar()->value(), f.stepBar()->maximum(), f.blockBar()->value(),
            f.blockBar()->maximum()};
}

}  // namespace

TEST(FrmProgress, RangesAndStepping) {
    struct Case {
        long total;
        int steps;
        Bars after;
        int remainder;
    };
    // Each row holds the total passed to SetFormMode, the number of ProgInc calls, and the bars
    // and remainder expected afterwards. A total of 250 splits into blocks of 100 with 50 left
    // over, so the block bar counts 3. After 200 steps it shows 100/100 in block 2; step 201
    // starts block 3, whose step bar runs only to 50; step 251 passes the total and restarts at
    // block 1 with the maximum still 50. For 5000000 the step maximum is 32767: 152 full blocks
    // cover 4980584, leaving 19416, so the block maximum is 153.
    const Case cases[] = {
        {250, 0, {0, 100, 1, 3}, 50},
        {250, 200, {100, 100, 2, 3}, 50},
        {250, 201, {1, 50, 3, 3}, 50},
        {250, 250, {50, 50, 3, 3}, 50},
        {250, 251, {1, 50, 1, 3}, 50},
        {300, 300, {100, 100, 3, 4}, 0},
        {100, 0, {0, 100, 1, 1}, 0},
        {5, 5, {5, 5, 1, 1}, 0},
        {5000000, 0, {0, 32767, 1, 153}, 19416},
        {2000000000, 0, {0, 32767, 1, 32767}, 0},
    };
    // A fresh form for each row, so no bar state carries over; the 2000000000 row expects the
    // block maximum held at 32767 and a remainder of 0.
    for (const Case& c : cases) {
        FrmProgress f;
        f.SetFormMode(U("자료 삭제중..."), c.total);
        for (int i = 0; i < c.steps; ++i) f.ProgInc();
        EXPECT_EQ(Read(f), c.after) << c.total << " after " << c.steps;
        EXPECT_EQ(f.remainder(), c.remainder) << c.total;
        EXPECT_EQ(f.windowTitle(), U("자료 삭제중..."));
        EXPECT_TRUE(f.isVisible());
        // The step bar keeps the array-style object name with index 0.
        EXPECT_EQ(f.stepBar()->objectName(), "ProgressBar1(0)");
    }
    // A total of 0 keeps the step bar's maximum from before.
    auto* f = platform::Load<FrmProgress>();
    f->SetFormMode("a", 40);
    // A total of 0 resets the block bar to 1/1 and the step value to 0, but keeps the step maximum
    // of 40 from the call before.
    f->SetFormMode("b", 0);
    EXPECT_EQ(Read(*f), (Bars{0, 40, 1, 1}));
    EXPECT_TRUE(platform::FindForm("FrmProgress"));
    platform::UnloadForm(f);
    EXPECT_FALSE(f->isVisible());
    platform::ReleaseForm(f);
}

TEST(FloatMsg, ShownWithoutTakingFocusThenGone) {
    QWidget host;
    auto* edit = new QLineEdit(&host);
    host.show();
    QApplication::setActiveWindow(&host);
    edit->setFocus();
    // The notice must not take focus: the line edit holds it right after this call and again after
    // the notice has gone.
    FloatMsg(U("자료가 저장되었습니다."), 300);
    QWidget* notice = CurrentFloatMsg();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->objectName(), "FloatMsg");
    EXPECT_TRUE(notice->property("text").toString().contains(U("저장되었습니다")));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // A second notice replaces the first.
    FloatMsg(U("자료를 삭제하였습니다."), 300);
    QWidget* second = CurrentFloatMsg();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->property("text").toString().contains(U("삭제하였습니다")));
    // Counts visible top-level widgets named FloatMsg, so a first notice still on screen would
    // make the count 2.
    auto visible = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "FloatMsg" && w->isVisible()) ++n;
        return n;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return visible() == 1 && second->isVisible(); }, 1000))
        << visible() << " notices visible";
    // The notice closes by itself; CurrentFloatMsg returns null once it has gone, within two
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return CurrentFloatMsg() == nullptr; }, 2000));
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST(WebLinks, AskThenOpenConfiguredAddress) {
    testsupport::ScriptedSeams seams;
    core::gSession().gAppName = "SalvenorTest";
    // Answers are used in order: No to the remote-support question, so nothing opens, then Yes to
    // the home-page question, which opens the default address.
    seams.msgAnswers << platform::vbNo << platform::vbYes;
    RunRemoteSupport();
    GoHomePage();
    ASSERT_EQ(seams.shown.size(), 2);
    EXPECT_EQ(seams.shown[0].text, U("원격지원서비스를 실행하시겠습니까?"));
    EXPECT_EQ(seams.shown[0].style, 36);
    EXPECT_EQ(seams.shown[1].text, U("고객지원센터 홈페이지로 이동하시겠습니까?"));
    EXPECT_EQ(seams.opened, QStringList{kDefaultHomePageUrl});

    // With an install setting naming the remote-support address, that address is the one
    // RunRemoteSupport opens.
    core::SaveInstallSetting(kRemoteSupportUrlKey, "https://help.example/");
    seams.AcceptBoxes(1);  // Enter: Yes is the default
    RunRemoteSupport();
    // Only one more box is recorded, from RunRemoteSupport, so this ConfirmOpenURL call, with true
    // as its last argument, opens its address without asking.
    ConfirmOpenURL("https://x.example/", "q", true);
    EXPECT_EQ(seams.shown.size(), 3);
    EXPECT_EQ(seams.opened,
              (QStringList{kDefaultHomePageUrl, "https://help.example/", "https://x.example/"}));
}

// With no program for the file or address the desktop opens nothing: the user,
// who asked for it, is told where the file is or which address it was.
TEST(OpenDocument, NoProgramOnTheDesktopIsToldWithTheFileOrAddress) {
    testsupport::ScriptedSeams seams;
    // Every open reports failure, so each case ends with the failure box.
    seams.openSucceeds = false;
    core::gSession().gAppName = "SalvenorTest";
    QWidget frm;
    auto* grid = new platform::fpSpread(&frm);
    grid->SetMaxCols(1);
    grid->SetMaxRows(1);
    grid->SetText(1, 1, "x");
    struct Case {
        const char* name;
        std::function<QString()> run;  // what it opened
        int boxes;                     // the question where there is one, then the failure
        const char* told;
    };
    // The export is called with noAsk, so its only box is the failure; the two web links ask first
    // and then fail, which makes 2 boxes.
    const Case cases[] = {
        {"export", [&] { return ExportToExcelFile(grid, {.noAsk = true}); }, 1,
         "이 파일을 열 프로그램을 찾을 수 없습니다."},
        {"remote support",
         [] {
             RunRemoteSupport();
             return RemoteSupportURL();
         },
         2, "웹 브라우저로 다음 주소를 열 수 없습니다."},
        {"home page",
         [] {
             GoHomePage();
             return HomePageURL();
         },
         2, "웹 브라우저로 다음 주소를 열 수 없습니다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are cleared for each case so the counts below belong to that case alone.
        seams.shown.clear();
        seams.opened.clear();
        // Answers the next boxes as Enter would, which is Yes for a question.
        seams.AcceptBoxes(c.boxes);  // Enter: Yes to a question
        const QString target = c.run();
        ASSERT_FALSE(target.isEmpty());
        EXPECT_EQ(seams.opened, QStringList{target});
        ASSERT_EQ(seams.shown.size(), c.boxes);
        const testsupport::ShownMsg told = seams.shown.last();
        EXPECT_TRUE(told.text.startsWith(QString::fromUtf8(c.told))) << told.text.toStdString();
        // The failure text names the target with native separators, so on Windows a path reads
        // with backslashes.
        EXPECT_TRUE(told.text.contains(QDir::toNativeSeparators(target)))
            << told.text.toStdString();
        EXPECT_EQ(told.style, platform::vbOKOnly + platform::vbExclamation);
        EXPECT_EQ(told.title, "SalvenorTest");
    }
    // The exported file stays under ExpExcel in the program folder even though opening it failed.
    EXPECT_TRUE(QFileInfo::exists(platform::ProgramFolder() + "/ExpExcel/Exp261214_103000.xlsx"));
}

TEST(FindOpCombo, ItemsSelectionAndModes) {
    QComboBox box;
    box.addItem("old");
    // The old item is replaced by the four search modes, and index 3 selects the fourth.
    SetFindOpCombo(&box, 3);
    ASSERT_EQ(box.count(), 4);
    EXPECT_EQ(box.currentIndex(), 3);
    const char* modes[] = {"*s*", "s*", "*s", "="};
    // FindOpMode maps each item's text back to its pattern (contains, starts with, ends with,
    // equals), in item order.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(FindOpMode(box.itemText(i)), modes[i]);
    EXPECT_EQ(box.itemText(1), U("s* : 검색어로 시작"));
    // Index 4 lies past the four items and leaves nothing selected.
    SetFindOpCombo(&box, 4);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_GE(box.view()->minimumWidth(), 166);
}

TEST(FormStyle, ThemeColoursOnMarkedPanelsOnly) {
    struct Case {
        bool theme;
        long back;
        const char* caption;
        long expectBack, expectFore;
    };
    // Only a panel with the marker back colour and a caption starting with an asterisk gets the
    // theme caption colour. An unmarked caption on a marker panel gets the theme back colour with
    // fore colour 0. A panel of another colour keeps both colours. With the theme off, nothing
    // changes.
    const Case cases[] = {
        {true, kPanelMarkerColor, "*거래처명", kThemePanelColor, kThemeCaptionColor},
        {true, kPanelMarkerColor, "비고", kThemePanelColor, 0},
        {true, 255, "*다른색", 255, 65535},
        {false, kPanelMarkerColor, "*거래처명", kPanelMarkerColor, 65535},
    };
    for (const Case& c : cases) {
        core::gDisplay().gUseColorTheme = c.theme;
        QWidget frm;
        frm.setWindowIcon(QIcon());
        // The form starts with an empty icon and must have one after SetFormStyle; the application
        // icon is set so that one exists.
        qApp->setWindowIcon(QIcon(QPixmap(16, 16)));
        auto* panel = new platform::SSPanel(&frm, "pnlLabel(0)");
        panel->SetBackColor(c.back);
        panel->SetForeColor(65535);
        panel->SetCaption(QString::fromUtf8(c.caption));
        auto* button = new platform::ChameleonButton(&frm, "btnSave");
        button->SetMousePointer(99);
        SetFormStyle(&frm, true);
        EXPECT_EQ(panel->BackColor(), c.expectBack) << c.caption;
        EXPECT_EQ(panel->ForeColor(), c.expectFore) << c.caption;
        // With the theme on, the button's mouse pointer of 99 is reset to 0.
        EXPECT_EQ(button->MousePointer(), c.theme ? 0 : 99);
        EXPECT_FALSE(frm.windowIcon().isNull());
    }
    // Restores the global theme flag so later tests see it on.
    core::gDisplay().gUseColorTheme = true;
}
