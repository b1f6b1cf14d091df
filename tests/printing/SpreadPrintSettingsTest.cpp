// The shared print state: stored page setup and options onto the grid, the header and footer
// code strings, the zoom list, and the request's defaults.
#include <gtest/gtest.h>

#include "platform/SettingsStore.h"
#include "platform/TextLiteral.h"
#include "platform/grid/fpSpread.h"
#include "platform/print/fpSpreadPreview.h"
#include "printing/cuFpPreview.h"
#include "printing/muSpreadPrint.h"
#include "support/ScriptedSeams.h"

using platform::U;

using platform::fpSpread;
using namespace printing;

namespace {
const QString kApp = QStringLiteral("SalvenorTest");
const QString kFonts =
    U("/fn\"굴림체\"/fz\"16\"/fb1/fu0/fs1/fn\"굴림체\"/fz\"10\"/fb1/fu0/fs2"
      "/fn\"굴림체\"/fz\"10\"/fb0/fu0/fs3/fn\"굴림체\"/fz\"10\"/fb1/fu0/fs4"
      "/fn\"굴림체\"/fz\"9\"/fb0/fu0/fs5");

struct PrintSettingsTest : ::testing::Test {
    testsupport::ScriptedSeams seams;
    fpSpread sp;
    // Sections for both window keys are deleted first, so values stored by one test never reach
    // the next. The grid is sized to 3 columns and 5 rows.
    void SetUp() override {
        gPrinting().gPrintAppName = kApp;
        platform::DeleteSection(kApp + "_PritSetUp", "FrmA");
        platform::DeleteSection(kApp + "_PritSetUp", "FrmB");
        sp.SetMaxCols(3);
        sp.SetMaxRows(5);
    }
    // Writes one value into FrmA's section under the app name plus "_PritSetUp", the place
    // SpreadPreview reads stored settings from.
    void Store(const QString& key, const QString& v) {
        platform::SaveSetting(kApp + "_PritSetUp", "FrmA", key, v);
    }
};
}  // namespace

TEST_F(PrintSettingsTest, FirstPrintUsesTheRequestDefaults) {
    // The preview window is scripted to close, so the request returns and the grid's print state
    // can be checked.
    seams.CloseModal("fuSPPrint_Preview");
    CreateFpPreview(kApp);
    gPrinting().gFpPreview->SpreadPreview(&sp, "FrmA", U("거래처 리스트"), U("(주)살베노르"),
                                          U("( 매출처 )"), 2, 0.5, 0.25, 0.3, 0.75);
    const auto& a = sp.Print();
    EXPECT_EQ(gPrinting().gPrintSpread, &sp);
    EXPECT_EQ(gPrinting().gPrintRegKey, "FrmA");
    // Request margins are multiplied by 1440: top 0.3 gives 432, bottom 0.75 gives 1080, left 0.5
    // gives 720 and right 0.25 gives 360.
    EXPECT_EQ(std::tuple(a.marginTop, a.marginBottom, a.marginLeft, a.marginRight),
              std::tuple(432, 1080, 720, 360));
    EXPECT_EQ(a.orientation, 2);
    // With nothing stored, the zoom type is 8, the Page Height entry of the zoom list.
    EXPECT_EQ(gPrinting().gPrintZoomType, 8);
    EXPECT_TRUE(a.colHeaders && a.rowHeaders && a.gridLines && a.border && a.color && a.shadows);
    EXPECT_FALSE(a.useDataMax);
    EXPECT_EQ(a.scalingMethod, 0);  // fit to page off while nothing is stored
    EXPECT_EQ(a.rangeType, 0);
    EXPECT_EQ(a.header, kFonts + U("/f1/c거래처 리스트/n/n/f2/l(주)살베노르/f4/c( "
                                   "매출처 )/n"));
    EXPECT_EQ(a.footer, kFonts + U("/n/f3/lPage:/p/f5/c출력일:2026.12.14"));
    EXPECT_EQ(gPrinting().gPrintFooter, a.footer);
    // No message box is shown on this path.
    EXPECT_TRUE(seams.shown.isEmpty());
    // Nothing is written by a request.
    EXPECT_FALSE(platform::FindSetting(kApp + "_PritSetUp", "FrmA", "PrintMarginTop"));
    // Pairs with the CreateFpPreview call above.
    ReleaseFpPreview();
}

TEST_F(PrintSettingsTest, StoredSettingsWinAndWindowsKeepTheirOwn) {
    seams.CloseModal("fuSPPrint_Preview");
    Store("PrintMarginTop", "0.5");
    Store("PrintMarginBottom", "0.3");
    Store("PrintMarginLeft", "1");
    Store("PrintMarginRight", "0");
    Store("PrintOrientation", "2");
    Store("PrintZoomType", "12");
    // Check boxes stored as 0 switch their options off. Those not stored keep their on default, as
    // rowHeaders, border and color show.
    Store("CheckBox_0", "0");
    Store("CheckBox_2", "0");
    Store("CheckBox_6", "0");
    Store("CheckBox_7", "1");
    Store("CheckBox_8", "0");
    SpreadPreview(&sp, "FrmA", "T", "L", "C", 1, 0.25, 0.25, 0.5, 0.5, true, 1,
                  U("첫줄\r\n둘째줄\r셋"));
    const auto& a = sp.Print();
    // Stored margins replace the 0.25, 0.25, 0.5 and 0.5 passed: top 0.5, bottom 0.3, left 1 and
    // right 0 give 720, 432, 1440 and 0.
    EXPECT_EQ(std::tuple(a.marginTop, a.marginBottom, a.marginLeft, a.marginRight),
              std::tuple(720, 432, 1440, 0));
    EXPECT_EQ(a.orientation, 2);
    EXPECT_EQ(gPrinting().gPrintZoomType, 12);
    EXPECT_FALSE(a.colHeaders || a.gridLines || a.shadows);
    EXPECT_TRUE(a.rowHeaders && a.border && a.color);
    EXPECT_EQ(a.scalingMethod, 1);
    // Footer switched off: the grid prints none, the built one is kept for the print dialog.
    EXPECT_EQ(a.footer, "");
    // In the custom footer text, CRLF becomes /n while a lone CR is kept, and the text comes
    // before the font definitions.
    EXPECT_EQ(gPrinting().gPrintFooter,
              U("첫줄/n둘째줄\r셋") + kFonts + U("/n/f3/lPage:/p/f5/c출력일:2026.12.14"));

    // A scaling method of 0 neither reads nor applies the stored fit to page.
    SpreadPreview(&sp, "FrmA", "T", "L", "C", 1, 0.25, 0.25, 0.5, 0.5, false, 0, "");
    EXPECT_EQ(sp.Print().scalingMethod, 0);
    // The global scaling method follows this request's 0 rather than the stored value.
    EXPECT_EQ(gPrinting().gPrintScalingMethod, 0);
    EXPECT_EQ(gPrinting().gPrintFooter, "");

    // Another window: its own defaults.
    fpSpread other;
    // FrmB has nothing stored, so it gets 720 top and 360 left from the default margins and
    // orientation 1. The zoom type goes back to 8 instead of keeping FrmA's 12.
    SpreadPreview(&other, "FrmB", "T", "L", "C");
    EXPECT_EQ(other.Print().marginTop, 720);
    EXPECT_EQ(other.Print().marginLeft, 360);
    EXPECT_EQ(other.Print().orientation, 1);
    EXPECT_EQ(gPrinting().gPrintZoomType, 8);
}

TEST_F(PrintSettingsTest, MissingAppNameIsReportedAndTheRequestGoesOn) {
    gPrinting().gPrintAppName.clear();
    // With no app name, the section name is just "_PritSetUp", so that section is cleared first.
    platform::DeleteSection("_PritSetUp", "FrmA");
    // One box with style 0 is shown, and SpreadPreview still completes.
    seams.ExpectBox(U("사용 프로그램이 설정되지 않았습니다."));
    seams.CloseModal("fuSPPrint_Preview");
    SpreadPreview(&sp, "FrmA", QStringLiteral("A/cB"), "", "");
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.shown[0].text, U("사용 프로그램이 설정되지 않았습니다."));
    EXPECT_EQ(seams.shown[0].style, 0);
    EXPECT_EQ(PrintSettingsApp(), "_PritSetUp");
    // A "/" in a title is not escaped.
    EXPECT_TRUE(sp.Print().header.contains(QStringLiteral("/f1/cA/cB/n")));
}

TEST_F(PrintSettingsTest, ZoomIndexesSetThePreviewView) {
    platform::fpSpreadPreview pv;
    using P = platform::fpSpreadPreview;
    // Indexes 0 to 6 set percentages. Indexes 7 to 9 set page width, page height and whole page,
    // and 10 to 13 set page grids of 2x1, 3x1, 2x2 and 3x2.
    const struct {
        short index;
        int view, percent, across, down;
    } cases[] = {
        {0, P::ViewPercentage, 200, 1, 1},    {3, P::ViewPercentage, 75, 1, 1},
        {6, P::ViewPercentage, 10, 1, 1},     {7, P::ViewPageWidth, 10, 1, 1},
        {8, P::ViewPageHeight, 10, 1, 1},     {9, P::ViewWholePage, 10, 1, 1},
        {10, P::ViewMultiplePages, 10, 2, 1}, {11, P::ViewMultiplePages, 10, 3, 1},
        {12, P::ViewMultiplePages, 10, 2, 2}, {13, P::ViewMultiplePages, 10, 3, 2},
        {14, P::ViewMultiplePages, 10, 3, 2}, {-1, P::ViewMultiplePages, 10, 3, 2},
    };
    gPrinting().gPrintPreviewControl = &pv;
    // Cases run in order. Indexes 14 and -1 fall outside the list and leave index 13's 3x2 view
    // unchanged. The percentage stays at 10, from index 6, while other views are set.
    for (const auto& c : cases) {
        SetPreviewZoom(c.index);
        EXPECT_EQ(pv.ViewType(), c.view) << c.index;
        EXPECT_EQ(pv.ZoomPercentage(), c.percent) << c.index;
        EXPECT_EQ(pv.PagesAcross(), c.across) << c.index;
        EXPECT_EQ(pv.PagesDown(), c.down) << c.index;
    }
    // pv is local, so the global pointer is cleared before pv goes out of scope.
    gPrinting().gPrintPreviewControl = nullptr;
    // The list has 14 entries, and entry 8 names the view that index 8 sets.
    EXPECT_EQ(ZoomEntries().size(), 14);
    EXPECT_EQ(ZoomEntries()[8], "Page Height");
}
