// The window kit: placement, style and layout file of a business window, the
// minimum size, owned windows, the control builder and the typed registry.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include "platform/IniFile.h"
#include "platform/Panels.h"
#include "platform/grid/fpSpread.h"
#include "shell/BusinessForm.h"
#include "shell/Controls.h"
#include "shell/FormIni.h"
#include "shell/FormStyle.h"
#include "support/MainFrameFixture.h"

using namespace shell;

namespace {

// A test window with a marked panel and a grid; each lifecycle hook appends to steps, so tests can
// check the order in which the hooks run.
class FrmKit_list : public BusinessForm {
    Q_OBJECT
  public:
    // The frame's sizes are in twips: 9000 by 6000.
    FrmKit_list() : BusinessForm("FrmKit_list", ChildWindowFrame("키트 목록", 9000, 6000)) {
        Controls ui(this);
        pnlTop = ui.Add<platform::SSPanel>("pnlLabel(0)", "*이름", {60, 60, 1200, 360});
        // The marker colour plus an asterisked caption, so SetFormStyle recolours this panel when
        // the window loads.
        pnlTop->SetBackColor(kPanelMarkerColor);
        spList = ui.Add<platform::fpSpread>("spList", "", {60, 600, 8000, 4000});
    }
    platform::SSPanel* pnlTop = nullptr;
    platform::fpSpread* spList = nullptr;
    QStringList steps;

  protected:
    void Window_Load() override {
        steps << "load";
        // Load is the first hook to run, before resize and loaded, so the grid has its columns
        // from the start.
        spList->SetMaxCols(3);
    }
    void Window_Loaded() override { steps << "loaded"; }
    void Window_Resize() override { steps << "resize"; }
    void Window_Unload(bool&) override { steps << "unload"; }
};

class FrmKit_dlg : public BusinessForm {
    Q_OBJECT
  public:
    FrmKit_dlg() : BusinessForm("FrmKit_dlg", DialogFrame("키트 대화상자", 3000, 2000)) {}
};

// Reads one stored position value from the window's layout file.
QString Pos(const char* key) {
    return platform::ReadIni(FormIniPath("FrmKit_list"), "FormPosition", key);
}

class WindowKit : public testsupport::MainFrameTest {
  protected:
    // The layout file is deleted before the main frame starts, so each test opens the window at
    // its default place.
    void SetUp() override {
        DelFormIni("FrmKit_list");
        MainFrameTest::SetUp();
    }
};

TEST_F(WindowKit, ChildWindowPlacesStylesAndKeepsItsLayoutFile) {
    auto* f = platform::Load<FrmKit_list>();
    ASSERT_TRUE(f->IsMDIChild());
    EXPECT_EQ(f->Caption(), QString("키트 목록"));
    EXPECT_EQ(f->Top(), 0);
    EXPECT_EQ(f->Width(), 9000);
    EXPECT_EQ(f->Height(), 6000);
    // Centred in the main frame's inner width, allowing 15 twips (one pixel) for rounding.
    EXPECT_NEAR(f->Left(), (main->ScaleWidth() - 9000) / 2, 15);
    EXPECT_EQ(f->pnlTop->BackColor(), kThemePanelColor);  // SetFormStyle ran
    EXPECT_EQ(f->steps, (QStringList{"load", "resize", "loaded"}));
    EXPECT_TRUE(f->KeyPreview());

    // Closed where it opened: no layout file is written.
    f->Show();
    f->Unload();
    EXPECT_FALSE(QFileInfo::exists(FormIniPath("FrmKit_list")));

    // Moved: the new place is stored and comes back at the next opening.
    f = platform::Load<FrmKit_list>();
    f->Show();
    f->Move(600, 300, 9600, 6300);
    f->Unload();
    EXPECT_EQ(Pos("Left"), "600");
    EXPECT_EQ(Pos("Width"), "9600");
    f = platform::Load<FrmKit_list>();
    EXPECT_EQ(f->Left(), 600);
    EXPECT_EQ(f->Top(), 300);
    EXPECT_EQ(f->Width(), 9600);

    // The grid is wired to the layout file: a user's column width is stored.
    f->Show();
    f->spList->SetColWidth(2, 15);
    // The grid's signal is emitted by hand after the width is set; the window's handler then
    // writes 15 under spList_ColsWidth.
    emit f->spList->ColWidthChange(2, 2);
    EXPECT_EQ(platform::ReadIni(FormIniPath("FrmKit_list"), "spList_ColsWidth", "2"), "15");
    f->Unload();
}

TEST_F(WindowKit, MinimumSizeForSizableWindowsOnlyAndOwnedWindowsGoAlong) {
    auto* f = platform::Load<FrmKit_list>();
    f->Show();
    // Asked for 3000 by 3000, the sizable window stops at its minimum: 4635 twips wide (309 pixels
    // at 15 twips each) and about 5000 high.
    f->Move(0, 0, 3000, 3000);
    EXPECT_EQ(f->Width(), 4635);
    EXPECT_NEAR(f->Height(), 5000, 15);  // 333.3 pixels

    auto* dlg = platform::Load<FrmKit_dlg>();
    EXPECT_FALSE(dlg->IsMDIChild());
    EXPECT_EQ(dlg->Width(), 3000);  // a fixed dialog keeps its size
    EXPECT_NEAR(dlg->Height(), 2000, 15);
    // Own ties the dialog to the list window, so unloading the list unloads the dialog as well,
    // and the list's own unload hook still runs last.
    f->Own(dlg);
    f->Unload();
    EXPECT_FALSE(dlg->IsLoaded());
    EXPECT_EQ(f->steps.last(), "unload");
}

TEST(WindowKitControls, TableLinesGiveNamesArraysCaptionsPlacesAndFonts) {
    QWidget host;
    Controls ui(&host);
    auto* pnl =
        ui.Add<platform::SSPanel>("pnlLabel(2)", "읍/면/동", {45, 120, 1140, 360}, {"굴림체", 12});
    // An empty family and a size of 0 keep the host's font and size; only bold is applied.
    auto* btn = ui.Add<QPushButton>("btnSel", "선택 &S", {5535, 120, 1200, 360}, {"", 0, true});
    auto* chk = ui.Add<QCheckBox>("chkSavePwd", "저장", {2940, 1965, 690, 225});
    auto* lbl = ui.Add<QLabel>("lblVer", "V1.12", {4530, 1620});
    // Put takes a widget built elsewhere and parents, names and places it the way Add does.
    auto* txt = ui.Put(new QLineEdit, "htField(13)", "", {8, 7, 22, 23});

    EXPECT_EQ(pnl->objectName(), "pnlLabel(2)");
    // The array index in the name parses as 2 and the base name as pnlLabel.
    EXPECT_EQ(platform::CtrlIndex(pnl), 2);
    EXPECT_EQ(platform::CtrlName(pnl), "pnlLabel");
    EXPECT_EQ(platform::FindCtrl(&host, "htField", 13), txt);
    EXPECT_EQ(txt->parentWidget(), &host);
    EXPECT_EQ(pnl->Caption(), QString("읍/면/동"));
    EXPECT_EQ(btn->text(), QString("선택 &S"));
    EXPECT_EQ(chk->text(), QString("저장"));
    // Twips round to the nearest pixel, each value on its own.
    EXPECT_EQ(pnl->geometry(), QRect(3, 8, 76, 24));
    EXPECT_EQ(txt->geometry(), QRect(1, 0, 1, 2));
    // A label without a size takes its own, at its place.
    EXPECT_EQ(lbl->pos(), QPoint(302, 108));
    EXPECT_GT(lbl->width(), 0);
    // NanumGothicCoding comes second in the font's family list, after the requested family.
    EXPECT_EQ(pnl->font().families().value(1), "NanumGothicCoding");
    EXPECT_EQ(pnl->font().pointSizeF(), 12);
    EXPECT_TRUE(btn->font().bold());
    EXPECT_EQ(btn->font().pointSizeF(), host.font().pointSizeF());
}

}  // namespace

#include "WindowKitTest.moc"
