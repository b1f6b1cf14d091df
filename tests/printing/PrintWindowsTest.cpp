// The print preview, page setup, print dialog and header/footer designer, driven offscreen
// through a grid print request.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "core/muString.h"
#include "platform/MaskedEdit.h"
#include "platform/SettingsStore.h"
#include "platform/VbControl.h"
#include "platform/grid/fpSpread.h"
#include "platform/print/fpSpreadPreview.h"
#include "printing/cuFpPreview.h"
#include "printing/fuSPPrint_HeaderFooter.h"
#include "printing/fuSPPrint_PageSetup.h"
#include "printing/fuSPPrint_Preview.h"
#include "printing/fuSPPrint_PrintDlg.h"
#include "printing/muSpreadPrint.h"
#include "support/ScriptedSeams.h"
#include "support/TestPrinters.h"

using platform::fpSpread;
using namespace printing;

namespace {

using core::U;
// The page setup and the print dialog store their options in kSetApp, under a section named by the
// form ("FrmA" here); kApp itself is the print app name.
const QString kApp = QStringLiteral("SalvenorTest");
const QString kSetApp = kApp + QStringLiteral("_PritSetUp");

// `rows` rows of 16 pt; with the standard header and footer a portrait A4 page holds about 40.
void Fill(fpSpread& sp, int rows, bool merge) {
    sp.SetMaxCols(3);
    sp.SetMaxRows(rows);
    sp.SetRowHeight(-1, 16);
    for (int r = 1; r <= rows; ++r) {
        // The first rows/2 rows share one text and the rest another, so merging gives two blocks;
        // with 100 rows that is rows 1–50 and 51–100, and with 5 rows it is rows 1–2 and 3–5.
        sp.SetText(1, r, r <= rows / 2 ? U("가") : U("나"));
        sp.SetText(2, r, QStringLiteral("R%1").arg(r));
    }
    if (merge) sp.SetColMerge(1, fpSpread::MergeAlways);
}

struct PrintWindows : ::testing::Test {
    testsupport::ScriptedSeams seams;
    fpSpread sp;
    void SetUp() override {
        gPrinting().gPrintAppName = kApp;
        platform::DeleteSection(kSetApp, "FrmA");
    }
    // Opens the preview of `sp` and runs `drive` on it.
    void Preview(std::function<void(fuSPPrint_Preview*)> drive, short scaling = 1) {
        // The handler is queued before SpreadPreview because the preview is modal and the handler
        // is the test's only way to act inside it. A preview still loaded after drive is unloaded
        // so that SpreadPreview returns.
        seams.modalHandlers.enqueue([drive](QWidget* w) {
            auto* pv = qobject_cast<fuSPPrint_Preview*>(w);
            ASSERT_NE(pv, nullptr);
            drive(pv);
            if (pv->IsLoaded()) pv->Unload();
        });
        // The four 0.5 margins are what the page setup later shows as "0.50"; the fit-to-page case
        // passes 0 for scaling.
        SpreadPreview(&sp, "FrmA", U("거래처 리스트"), U("살베노르"), U("( 전체 )"), 1, 0.5, 0.5,
                      0.5, 0.5, true, scaling);
    }
    // The toolbar buttons are cells in row 1 of fpSpread1, and a locked cell is a greyed button.
    static bool Enabled(fuSPPrint_Preview* pv, int col) { return !pv->fpSpread1->Lock(col, 1); }
    // Column 14 of row 1 holds the page label, such as "Page 1 of 3".
    static QString Label(fuSPPrint_Preview* pv) { return pv->fpSpread1->Text(14, 1); }
    QString Stored(const char* key) {
        return platform::FindSetting(kSetApp, "FrmA", QString::fromLatin1(key)).value_or("<none>");
    }
};

// Records the focus frames the style is asked to draw.
class FocusFrames : public QProxyStyle {
  public:
    // The proxy is built over the application's current style, by name, so the view paints as
    // usual while frames are recorded.
    FocusFrames() : QProxyStyle(QApplication::style()->name()) {}
    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                       const QWidget* w) const override {
        // Only focus rectangles drawn in the keyboard-focus-change state count, which are the
        // frames that show after keyboard navigation.
        if (pe == PE_FrameFocusRect && (opt->state & State_KeyboardFocusChange))
            frames << opt->rect;
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }
    // The list is mutable because drawPrimitive is const.
    mutable QList<QRect> frames;
};

// The toolbar as the keyboard finds it: the caption of the button that has the focus, "" when
// the focus is elsewhere or on a cell that is no enabled button, and whether that button, and
// nothing else, is painted with a focus frame.
struct Toolbar {
    fuSPPrint_Preview* pv;
    QString Focused() const {
        QTableView* v = pv->fpSpread1->view();
        const int col = pv->fpSpread1->ActiveCol();
        // Grid columns start at 1, so ActiveCol maps straight to a toolbar cell; a locked (greyed)
        // cell counts as no button.
        if (QApplication::focusWidget() != v || pv->fpSpread1->Lock(col, 1)) return QString();
        return pv->fpSpread1->TypeButtonText(col, 1);
    }
    bool FrameShown() const {
        QTableView* v = pv->fpSpread1->view();
        QStyle* own = v->style();
        FocusFrames recorder;
        // The recorder is installed for one grab of the viewport and the view's own style is put
        // back. The check then needs exactly one frame, inside the active cell: model row 0 is
        // grid row 1, and model column ActiveCol-1 is the active grid column.
        v->setStyle(&recorder);
        (void)v->viewport()->grab();
        v->setStyle(own);
        const QRect cell = v->visualRect(v->model()->index(0, pv->fpSpread1->ActiveCol() - 1));
        return recorder.frames.size() == 1 && cell.contains(recorder.frames.first());
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) const {
        // The keys go to whatever widget has the focus, just as a user's keys would.
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    // The focused captions from here, key after key, until the focus comes round again.
    QStringList Round(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) const {
        // The walk stops when the first caption comes round again; the cap of 20 ends a walk that
        // never returns. A press that leaves no frame inserts "(no frame)", which breaks the
        // comparison with the expected round.
        QStringList seen{Focused()};
        for (int i = 0; i < 20; ++i) {
            Press(key, mods);
            if (!FrameShown()) seen << QStringLiteral("(no frame)");
            seen << Focused();
            if (seen.last() == seen.first()) break;
        }
        return seen;
    }
};

}  // namespace

TEST_F(PrintWindows, ToolbarTabStepsThroughTheEnabledButtonsOnly) {
    // These are the button captions in Tab order.
    const QStringList all{"Next", "Previous", "Zoom", "Print", "Setup", "Close"};
    auto from = [&](const char* first) {
        // from("Zoom") yields Zoom, Print, Setup, Close, Next, Previous, Zoom: the round that
        // starts and ends at that button.
        QStringList round = all.mid(all.indexOf(first));
        return round << all.mid(0, all.indexOf(first)) << QString::fromLatin1(first);
    };
    auto without = [](QStringList round, const char* greyed) {
        round.removeAll(QString::fromLatin1(greyed));
        return round;
    };
    struct Case {
        const char* what;
        int rows;
        int nextPresses;  // Enter on "Next" before the walk
        QStringList tab;  // the focus at opening (or after the presses), then after each Tab
    };
    // Five rows fit one page, so Next and Previous are both greyed and the focus opens on Zoom. On
    // page 1 of 3 only Previous is greyed, and on page 2 both are enabled. The second Enter
    // reaches page 3, where Next greys and the focus moves to Previous.
    const Case cases[] = {
        {"one page", 5, 0, without(without(from("Zoom"), "Next"), "Previous")},
        {"page 1 of 3", 100, 0, without(from("Next"), "Previous")},
        {"page 2 of 3", 100, 1, from("Next")},
        {"page 3 of 3: Next greys and hands the focus on", 100, 2,
         without(from("Previous"), "Next")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fpSpread grid;
        Fill(grid, c.rows, false);
        // The handler runs inside SpreadPreview within the same iteration, while the referenced c
        // and grid are still alive.
        seams.modalHandlers.enqueue([&](QWidget* w) {
            auto* pv = qobject_cast<fuSPPrint_Preview*>(w);
            ASSERT_TRUE(testsupport::ActivateWindow(pv));
            const Toolbar bar{pv};
            for (int i = 0; i < c.nextPresses; ++i) bar.Press(Qt::Key_Return);
            EXPECT_TRUE(bar.FrameShown());
            EXPECT_EQ(bar.Round(Qt::Key_Tab).join(" > ").toStdString(),
                      c.tab.join(" > ").toStdString());
            // Shift+Tab and Backtab must both walk the same round in reverse.
            QStringList back = c.tab;
            std::reverse(back.begin(), back.end());
            EXPECT_EQ(bar.Round(Qt::Key_Tab, Qt::ShiftModifier).join(" > ").toStdString(),
                      back.join(" > ").toStdString());
            EXPECT_EQ(bar.Round(Qt::Key_Backtab).join(" > ").toStdString(),
                      back.join(" > ").toStdString());
            pv->Unload();
        });
        SpreadPreview(&grid, "FrmA", "T", "", "");
    }
}

TEST_F(PrintWindows, ToolbarFocusStaysOnAButtonAndComesBackAfterItsDialog) {
    Fill(sp, 100, false);
    Preview([&](fuSPPrint_Preview* pv) {
        ASSERT_TRUE(testsupport::ActivateWindow(pv));
        const Toolbar bar{pv};
        QTableView* v = pv->fpSpread1->view();
        // A grid column maps to model column col-1 in row 0, and the click lands on that cell's
        // centre.
        auto click = [&](int col) {
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                              v->visualRect(v->model()->index(0, col - 1)).center());
        };
        // The mouse on a spacer, the page label, the greyed "Previous" or the pages leaves the
        // focus on "Next"; on "Zoom" it presses it and the focus goes with it.
        for (int col : {1, 3, 4, 12, 14}) click(col);
        QTest::mouseClick(pv->fpSpreadPreview1->viewport(), Qt::LeftButton);
        EXPECT_EQ(bar.Focused(), "Next");
        click(fuSPPrint_Preview::colZoom);
        EXPECT_EQ(bar.Focused(), "Zoom");
        EXPECT_EQ(pv->fpSpreadPreview1->ZoomState(), platform::fpSpreadPreview::ZoomMagnified);
        // The magnified page moves by the keys that move pages; the focus stays on "Zoom".
        QScrollBar* down = pv->fpSpreadPreview1->verticalScrollBar();
        // The magnified page must be taller than the view, or the scroll keys could not move it.
        ASSERT_GT(down->maximum(), 0);
        for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_Down}) {
            const int was = down->value();
            bar.Press(key);
            EXPECT_GT(down->value(), was);
        }
        EXPECT_EQ(bar.Focused(), "Zoom");
        EXPECT_TRUE(bar.FrameShown());

        // After the dialog a button opened, the focus is back on that button, where Enter
        // opens it again.
        const struct {
            const char* button;
            const char* dialog;
        } dialogs[] = {{"Print", "fuSPPrint_PrintDlg"}, {"Setup", "fuSPPrint_PageSetup"}};
        for (const auto& d : dialogs) {
            SCOPED_TRACE(d.button);
            // Tab is pressed until the wanted button has the focus, at most 10 times.
            for (int i = 0; i < 10 && bar.Focused() != d.button; ++i) bar.Press(Qt::Key_Tab);
            ASSERT_EQ(bar.Focused(), d.button);
            // shown counts the modal forms seen so far, so mid(shown) holds only the forms opened
            // by this button.
            const int shown = seams.modalShown.size();
            bool closed = false;
            seams.modalHandlers.enqueue(
                [&](QWidget* w) { closed = testsupport::PressIn(w, Qt::Key_Escape); });
            bar.Press(Qt::Key_Return);
            ASSERT_TRUE(closed);
            // The modal dialog took the activation, so the preview is activated again before the
            // focus is checked.
            ASSERT_TRUE(testsupport::ActivateWindow(pv));
            EXPECT_EQ(bar.Focused(), d.button);
            EXPECT_TRUE(bar.FrameShown());
            seams.CloseModals(1);
            // Enter on the refocused button opens the same dialog a second time, so the dialog's
            // name appears twice.
            bar.Press(Qt::Key_Return);
            EXPECT_EQ(seams.modalShown.mid(shown), (QStringList{d.dialog, d.dialog}));
        }
    });
}

TEST_F(PrintWindows, PreviewStepsThroughPagesAndKeepsButtonStates) {
    Fill(sp, 100, false);
    int pages = 0;
    Preview([&](fuSPPrint_Preview* pv) {
        // At 16 pt per row, 100 rows need three pages, about 40 to a page.
        pages = sp.PrintPageCount();
        ASSERT_EQ(pages, 3);
        EXPECT_EQ(pv->objectName(), "fuSPPrint_Preview");
        EXPECT_EQ(pv->windowTitle(), U("스프레드 인쇄 미리보기"));
        EXPECT_EQ(Label(pv), "Page 1 of 3");
        // Column 2 is Next, column 4 is Previous, column 6 is Zoom and column 16 closes the
        // preview.
        EXPECT_FALSE(Enabled(pv, 4));
        EXPECT_TRUE(Enabled(pv, 2));
        EXPECT_EQ(pv->fpSpreadPreview1->ViewType(), platform::fpSpreadPreview::ViewPageHeight);
        EXPECT_EQ(pv->ToolTipFor(2), "Next");
        EXPECT_EQ(pv->ToolTipFor(4), "");  // disabled
        EXPECT_EQ(pv->ToolTipFor(14), "Page 1 of 3");
        EXPECT_EQ(pv->ToolTipFor(12), "");
        // Two pages a step: 1 -> 3, then Next is disabled; back to 1.
        SetPreviewZoom(10);
        EXPECT_EQ(pv->fpSpreadPreview1->PagesPerScreen(), 2);
        pv->ToolbarClick(2, 1);
        EXPECT_EQ(pv->fpSpreadPreview1->PageCurrent(), 3);
        EXPECT_EQ(Label(pv), "Page 3 of 3");
        EXPECT_FALSE(Enabled(pv, 2));
        EXPECT_TRUE(Enabled(pv, 4));
        pv->ToolbarClick(2, 1);  // disabled: nothing
        EXPECT_EQ(pv->fpSpreadPreview1->PageCurrent(), 3);
        pv->ToolbarClick(4, 1);
        EXPECT_EQ(pv->fpSpreadPreview1->PageCurrent(), 1);
        EXPECT_FALSE(Enabled(pv, 4));
        EXPECT_TRUE(Enabled(pv, 2));
        // Zoom switches the magnified view and back.
        pv->ToolbarClick(6, 1);
        EXPECT_EQ(pv->fpSpreadPreview1->ZoomState(), platform::fpSpreadPreview::ZoomMagnified);
        pv->ToolbarClick(6, 1);
        EXPECT_EQ(pv->fpSpreadPreview1->ZoomState(), platform::fpSpreadPreview::ZoomNormal);
        // The current page is clamped.
        pv->fpSpreadPreview1->SetPageCurrent(99);
        EXPECT_EQ(pv->fpSpreadPreview1->PageCurrent(), 3);
        pv->ToolbarClick(16, 1);
        EXPECT_FALSE(pv->IsLoaded());
    });
    EXPECT_EQ(seams.modalShown, QStringList{"fuSPPrint_Preview"});

    fpSpread one;
    // Five rows fit one page, so both Next and Previous are greyed.
    Fill(one, 5, false);
    seams.modalHandlers.enqueue([&](QWidget* w) {
        auto* pv = qobject_cast<fuSPPrint_Preview*>(w);
        EXPECT_EQ(Label(pv), "Page 1 of 1");
        EXPECT_FALSE(Enabled(pv, 2));
        EXPECT_FALSE(Enabled(pv, 4));
        pv->Unload();
    });
    SpreadPreview(&one, "FrmA", "T", "", "");
}

TEST_F(PrintWindows, MergedFirstColumnGetsAPageNumberColumnWhileOpen) {
    Fill(sp, 100, true);
    sp.SetColMerge(2, fpSpread::MergeNone);
    // The spy counts width changes; zero at the end shows that adding and removing the page-number
    // column emitted none.
    QSignalSpy widths(&sp, &fpSpread::ColWidthChange);
    Preview([&](fuSPPrint_Preview* pv) {
        // While the preview is open, a hidden MERGE_COL column is inserted at 1 and the grid's own
        // columns shift right. The new column merges always, and the former first column, now
        // column 2, becomes MergeRestricted; SavedMerge keeps its original setting.
        EXPECT_EQ(sp.MaxCols(), 4);
        EXPECT_EQ(sp.ColID(1), "MERGE_COL");
        EXPECT_TRUE(sp.ColHidden(1));
        EXPECT_EQ(sp.ColMerge(1), fpSpread::MergeAlways);
        EXPECT_EQ(sp.ColMerge(2), fpSpread::MergeRestricted);
        EXPECT_EQ(pv->SavedMerge(), fpSpread::MergeAlways);
        EXPECT_EQ(sp.Text(2, 1), U("가"));
        // After the reset, the two calls return the first two page-break rows. The page-number
        // column holds 0 before b1, 1 from b1 and 2 from b2 through row 100, so the merged blocks
        // split at each break.
        sp.SetPrintNextPageBreakRow(-1);
        const int b1 = sp.PrintNextPageBreakRow(), b2 = sp.PrintNextPageBreakRow();
        ASSERT_GT(b1, 1);
        EXPECT_EQ(sp.Text(1, 1), "0");
        EXPECT_EQ(sp.Text(1, b1 - 1), "0");
        EXPECT_EQ(sp.Text(1, b1), "1");
        EXPECT_EQ(sp.Text(1, b2), "2");
        EXPECT_EQ(sp.Text(1, 100), "2");
        // The merged block of the former first column ends at the page break.
        EXPECT_TRUE(sp.joinsAbove(2, b1 - 1));
        EXPECT_FALSE(sp.joinsAbove(2, b1));
        // Page setup OK: activation again, no second page-number column.
        seams.modalHandlers.enqueue(
            [](QWidget* w) { qobject_cast<fuSPPrint_PageSetup*>(w)->OK(); });
        // Column 10 opens the page setup. After OK, MaxCols stays 4 and column 2 has no ID, so no
        // second page-number column was added.
        pv->ToolbarClick(10, 1);
        EXPECT_EQ(sp.MaxCols(), 4);
        EXPECT_EQ(sp.ColID(2), "");
    });
    // Closing the preview removes the added column and restores the first column's merge setting
    // and text.
    EXPECT_EQ(sp.MaxCols(), 3);
    EXPECT_EQ(sp.ColMerge(1), fpSpread::MergeAlways);
    EXPECT_EQ(sp.ColID(1), "");
    EXPECT_EQ(sp.Text(1, 1), U("가"));
    EXPECT_EQ(widths.count(), 0);

    // A first column that does not merge: nothing is added.
    fpSpread plain;
    Fill(plain, 100, false);
    seams.modalHandlers.enqueue([&](QWidget* w) {
        EXPECT_EQ(plain.MaxCols(), 3);
        qobject_cast<fuSPPrint_Preview*>(w)->Unload();
    });
    SpreadPreview(&plain, "FrmA", "T", "", "");
}

TEST_F(PrintWindows, PageSetupStoresShortestMarginsAndAppliesThem) {
    Fill(sp, 10, false);
    Preview([&](fuSPPrint_Preview* pv) {
        seams.modalHandlers.enqueue([](QWidget* w) {
            auto* ps = qobject_cast<fuSPPrint_PageSetup*>(w);
            ASSERT_NE(ps, nullptr);
            EXPECT_EQ(ps->windowTitle(), "Setup");
            EXPECT_EQ(ps->pagemargin[0]->text(), "0.50");
            // The list and its starting index are checked as shown, without reading a meaning into
            // index 8.
            EXPECT_EQ(ps->Combo1->count(), 14);
            EXPECT_EQ(ps->Combo1->currentIndex(), 8);
            EXPECT_TRUE(ps->porientation[0]->isChecked());
            EXPECT_TRUE(ps->pagemargin[0]->isEnabled());
            ps->pagemargin[0]->SetMaskedText("1");  // only the digit 1 typed
            // Losing the focus formats the box to two decimals, so "1" becomes "1.00".
            ps->pagemargin[0]->focus.lostFocus();
            EXPECT_EQ(ps->pagemargin[0]->text(), "1.00");
            ps->pagemargin[1]->SetMaskedText("");  // left empty
            ps->pagemargin[2]->SetMaskedText("0.29");
            ps->pagemargin[3]->SetMaskedText("0.50");
            ps->porientation[1]->setChecked(true);
            ps->Combo1->setCurrentIndex(12);
            ps->OK();
        });
        pv->ToolbarClick(10, 1);
        EXPECT_EQ(pv->fpSpreadPreview1->PagesAcross(), 2);
        EXPECT_EQ(pv->fpSpreadPreview1->PagesDown(), 2);
        // Cancel applies and stores nothing.
        seams.modalHandlers.enqueue([](QWidget* w) {
            auto* ps = qobject_cast<fuSPPrint_PageSetup*>(w);
            ps->pagemargin[0]->SetMaskedText("3.00");
            ps->Cancel();
        });
        pv->ToolbarClick(10, 1);
    });
    const auto& a = sp.Print();
    // Margins are held in twips, 1440 to the inch. Left 1 gives 1440, right left empty gives 0,
    // top 0.29 gives 417.6, rounded to 418, and bottom 0.5 gives 720.
    EXPECT_EQ(std::tuple(a.marginLeft, a.marginRight, a.marginTop, a.marginBottom),
              std::tuple(1440, 0, 418, 720));
    EXPECT_EQ(a.orientation, 2);
    // Stored values drop trailing zeros: "1.00" is stored as "1" and "0.50" as "0.5".
    EXPECT_EQ(Stored("PrintMarginLeft"), "1");
    EXPECT_EQ(Stored("PrintMarginRight"), "0");
    EXPECT_EQ(Stored("PrintMarginTop"), "0.29");
    EXPECT_EQ(Stored("PrintMarginBottom"), "0.5");
    EXPECT_EQ(Stored("PrintOrientation"), "2");
    EXPECT_EQ(Stored("PrintZoomType"), "12");
    EXPECT_EQ(gPrinting().gPrintZoomType, 12);

    // Fit to page: margins and orientation shown greyed, stored as shown.
    platform::SaveSetting(kSetApp, "FrmA", "CheckBox_7", "1");
    Preview([&](fuSPPrint_Preview* pv) {
        seams.modalHandlers.enqueue([](QWidget* w) {
            auto* ps = qobject_cast<fuSPPrint_PageSetup*>(w);
            EXPECT_FALSE(ps->pagemargin[2]->isEnabled());
            EXPECT_FALSE(ps->porientation[0]->isEnabled());
            // The greyed box still shows the stored 0.29, and OK stores it again unchanged.
            EXPECT_EQ(ps->pagemargin[2]->text(), "0.29");
            ps->OK();
        });
        pv->ToolbarClick(10, 1);
    });
    EXPECT_EQ(Stored("PrintMarginTop"), "0.29");
    EXPECT_EQ(Stored("PrintOrientation"), "2");
}

TEST_F(PrintWindows, PrintDialogStoresOptionsPerClickAndPrintsTheRange) {
    testsupport::TestPrinters tp({"PDF-A"});
    Fill(sp, 100, false);
    Preview([&](fuSPPrint_Preview* pv) {
        // Opening and closing without a click stores nothing.
        seams.modalHandlers.enqueue([](QWidget* w) {
            auto* pd = qobject_cast<fuSPPrint_PrintDlg*>(w);
            ASSERT_NE(pd, nullptr);
            EXPECT_EQ(pd->windowTitle(), "Print");
            // The page boxes stay disabled until the page-range option, Option1[3], is chosen.
            EXPECT_TRUE(pd->Option1[0]->isChecked());
            EXPECT_FALSE(pd->Text1[0]->isEnabled());
            EXPECT_FALSE(pd->Check1[4]->isVisibleTo(pd));
            EXPECT_FALSE(pd->Check1[7]->isChecked());
            pd->Unload();
        });
        // Column 8 opens the print dialog.
        pv->ToolbarClick(8, 1);
        EXPECT_EQ(Stored("CheckBox_8"), "<none>");
        // Footer off and on again: the request's footer comes back; grid lines off.
        seams.modalHandlers.enqueue([&](QWidget* w) {
            auto* pd = qobject_cast<fuSPPrint_PrintDlg*>(w);
            pd->show();
            pd->Check1[8]->click();
            EXPECT_EQ(sp.Print().footer, "");
            EXPECT_EQ(Stored("CheckBox_8"), "0");
            sp.Print().footer = "edited";
            pd->Check1[8]->click();
            EXPECT_EQ(sp.Print().footer, gPrinting().gPrintFooter);
            EXPECT_EQ(Stored("CheckBox_8"), "1");
            pd->Check1[2]->click();
            EXPECT_FALSE(sp.Print().gridLines);
            EXPECT_EQ(Stored("CheckBox_2"), "0");
            // Ticking fit to page sets scalingMethod to 1; the second click unticks it again.
            pd->Check1[7]->click();
            EXPECT_EQ(sp.Print().scalingMethod, 1);
            pd->Check1[7]->click();
            // Pages 2 to 3; a page box that is not a number becomes "1".
            pd->Option1[3]->setChecked(true);
            EXPECT_TRUE(pd->Text1[0]->isEnabled());
            pd->Text1[0]->setText("x");
            int key = 88, shift = 0;
            pd->Text1[0]->keyUp(key, shift);
            // A page box that holds no number is set to "1" on key up.
            EXPECT_EQ(pd->Text1[0]->text(), "1");
            pd->Text1[0]->setText("2");
            pd->Text1[1]->setText("3");
            pd->PrintClick();
        });
        pv->ToolbarClick(8, 1);
        EXPECT_FALSE(pv->IsLoaded());  // printing closed the preview
    });
    const QStringList jobs = tp.Jobs("PDF-A");
    ASSERT_EQ(jobs.size(), 1);
    // Pages 2 to 3 give two pages, and the first printed page keeps its number from the whole
    // printout.
    EXPECT_EQ(testsupport::PdfPageCount(jobs[0]), 2);
    EXPECT_TRUE(testsupport::PdfPageText(jobs[0], 1).contains("Page:2"));
    EXPECT_EQ(sp.Print().rangeType, 3);
    EXPECT_EQ(seams.modalShown,
              (QStringList{"fuSPPrint_Preview", "fuSPPrint_PrintDlg", "fuSPPrint_PrintDlg"}));

    // No fit to page allowed: the option is unticked and disabled; its setting stays.
    platform::SaveSetting(kSetApp, "FrmA", "CheckBox_7", "1");
    // Scaling 0 forbids fit to page. Option1[2] prints only the preview's current page, page 3,
    // and the stored CheckBox_7 stays "1".
    Preview(
        [&](fuSPPrint_Preview* pv) {
            pv->fpSpreadPreview1->SetPageCurrent(3);
            seams.modalHandlers.enqueue([&](QWidget* w) {
                auto* pd = qobject_cast<fuSPPrint_PrintDlg*>(w);
                EXPECT_FALSE(pd->Check1[7]->isChecked());
                EXPECT_FALSE(pd->Check1[7]->isEnabled());
                pd->Option1[2]->setChecked(true);  // the preview's current page
                pd->PrintClick();
            });
            pv->ToolbarClick(8, 1);
        },
        0);
    EXPECT_EQ(Stored("CheckBox_7"), "1");
    const QStringList after = tp.Jobs("PDF-A");
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(testsupport::PdfPageCount(after[1]), 1);
    EXPECT_TRUE(testsupport::PdfPageText(after[1], 1).contains("Page:3"));
}

namespace {
struct Designer : PrintWindows {
    fuSPPrint_HeaderFooter* Open(const QString& header, const QString& footer) {
        // The designer reads gPrintSpread's header and footer when it loads, so both are set
        // before Load.
        gPrinting().gPrintSpread = &sp;
        sp.Print().header = header;
        sp.Print().footer = footer;
        auto* d = platform::Load<fuSPPrint_HeaderFooter>();
        return d;
    }
    void TearDown() override {
        // A designer left open by a failed expectation is unloaded here.
        if (auto* d = platform::Loaded<fuSPPrint_HeaderFooter>()) d->Unload();
    }
};
}  // namespace

TEST_F(Designer, LoadsAndWritesCodeStrings) {
    const QString header = BuildPrintHeader(U("거래처 리스트"), U("살베노르"), U("( 전체 )"));
    auto* d = Open(header, BuildPrintFooter(true, ""));
    EXPECT_EQ(d->windowTitle(), "Change Header/Footer Attributes");
    platform::fpSpread* g = d->fpSpread1;
    EXPECT_EQ(g->Text(3, 1), U("거래처 리스트"));
    EXPECT_EQ(g->CellFont(3, 1).pointSizeF(), 16);
    EXPECT_TRUE(g->CellFont(3, 1).bold());
    EXPECT_EQ(g->Text(1, 3), U("살베노르"));
    EXPECT_EQ(g->Text(3, 3), U("( 전체 )"));
    d->SaveConfiguration();
    const QString f16 = U("/fn\"굴림체\"/fz\"16\"/fb1/fi0/fu0/fk0");
    const QString f10 = U("/fn\"굴림체\"/fz\"10\"/fb1/fi0/fu0/fk0");
    EXPECT_EQ(sp.Print().header,
              f16 + U("/c거래처 리스트/n/n") + f10 + U("/l살베노르") + f10 + U("/c( 전체 )/n"));
    // The footer: the page-number cell on the left of line 2, the date never loaded.
    d->ApplyTo(1);
    EXPECT_EQ(d->Command3->text(), "Save Footer Text");
    EXPECT_EQ(g->Text(1, 2), "<Page Number>");
    EXPECT_EQ(g->CellType(1, 2), fpSpread::CellTypeStaticText);
    EXPECT_EQ(g->Text(3, 2), "");
    EXPECT_EQ(g->Text(3, 3), "");  // texts of the header were cleared
}

TEST_F(Designer, ReaderQuirksAndWrittenForms) {
    auto* d = Open("", "");
    platform::fpSpread* g = d->fpSpread1;
    struct Case {
        QString codes;
        int col, line;
        QString text;
    };
    // With a 100-character text, the reading stops; 99 characters are still read.
    const QString hundred(100, QLatin1Char('x'));
    const Case cases[] = {
        {"/lA", 1, 1, ""},   // the last character is not read
        {"/lAB", 1, 1, ""},  // text at the end is not read
        {"/lAB/n", 1, 1, "AB"},
        {"/c" + hundred + "/n", 3, 1, ""},  // 100 characters stop the reading
        {"/c" + hundred.left(99) + "/n", 3, 1, hundred.left(99)},
        {"a/nb/rc/n", 5, 2, "c"},  // text before any column code: left cell
        {"a/nb/rc/n", 1, 1, "a"},
        {"/x/lq/n", 1, 1, "q"},
    };
    for (const Case& c : cases) {
        d->GetHeaderDetail(c.codes);
        EXPECT_EQ(g->Text(c.col, c.line), c.text) << c.codes.toStdString();
    }
    EXPECT_TRUE(seams.shown.isEmpty());
    // An unclosed font name shows a box titled GetHeaderDetail, and "ok", read before the error,
    // stays in its cell.
    seams.ExpectBox("Error parsing FONT NAME");
    d->GetHeaderDetail("/lok/fn\"never closed");
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.shown[0].text, "Error parsing FONT NAME");
    EXPECT_EQ(seams.shown[0].title, "GetHeaderDetail");
    EXPECT_EQ(g->Text(1, 1), "ok");
    seams.ExpectBox("Error parsing FONT SIZE");
    d->GetHeaderDetail("/fz\"12");
    EXPECT_EQ(seams.lastMsg(), "Error parsing FONT SIZE");

    // Written forms: default font, sizes to even, "<Page Number>" typed, "/" kept.
    d->GetHeaderDetail("");
    g->SetText(1, 1, "plain");
    g->SetText(3, 2, "a/b");
    g->SetFontSize(platform::Target::Cell(3, 2), 10.5);
    g->SetText(5, 2, "<Page Number>");
    g->SetFontSize(platform::Target::Cell(5, 2), 11.5);
    EXPECT_EQ(d->GetCellData(1, 1), "/fn\"MS Sans Serif\"/fz\"8\"/fb0/fi0/fu0/fk0/lplain");
    EXPECT_EQ(d->GetCellData(3, 2), "/fn\"MS Sans Serif\"/fz\"10\"/fb0/fi0/fu0/fk0/ca/b");
    EXPECT_EQ(d->GetCellData(5, 2), "/fn\"MS Sans Serif\"/fz\"12\"/fb0/fi0/fu0/fk0/r/p");
    d->SaveConfiguration();
    EXPECT_EQ(sp.Print().header,
              d->GetCellData(1, 1) + "/n" + d->GetCellData(3, 2) + d->GetCellData(5, 2) + "/n");
}

TEST_F(Designer, PageNumberToggleFontsResetAndOk) {
    auto* d = Open("/lleft/n", "/lfoot/n");
    platform::fpSpread* g = d->fpSpread1;
    // Right click on an empty cell, on a page cell, on text (No, then Yes), on a button column.
    g->SetActiveCell(3, 1);
    // On an empty cell the toggle puts a grey page-number cell, and toggling again makes an empty
    // edit cell.
    d->TogglePageNumber();
    EXPECT_EQ(g->Text(3, 1), "<Page Number>");
    EXPECT_EQ(g->ForeColor(3, 1), 0x808080);
    d->TogglePageNumber();
    EXPECT_EQ(g->Text(3, 1), "");
    EXPECT_EQ(g->CellType(3, 1), fpSpread::CellTypeEdit);
    g->SetActiveCell(1, 1);
    // On text the toggle first asks Yes/No: No keeps "left" and Yes replaces it. Column 2 is a
    // button column, where the toggle shows no box.
    seams.msgAnswers << platform::vbNo << platform::vbYes;
    d->TogglePageNumber();
    EXPECT_EQ(g->Text(1, 1), "left");
    EXPECT_EQ(seams.shown.last().title, "Replace Existing Text");
    EXPECT_EQ(seams.shown.last().style, platform::vbYesNo | platform::vbQuestion);
    d->TogglePageNumber();
    EXPECT_EQ(g->Text(1, 1), "<Page Number>");
    g->SetActiveCell(2, 1);
    const int shownBefore = seams.shown.size();
    d->TogglePageNumber();
    EXPECT_EQ(seams.shown.size(), shownBefore);

    // The font button: the chosen face and effects, never the colour; Cancel keeps the cell.
    QFont chosen(QStringLiteral("DejaVu Sans"));
    chosen.setPointSizeF(14);
    chosen.setItalic(true);
    // The red colour in the first answer is not applied, so the colour stays 0. The nullopt answer
    // stands for Cancel and leaves the 14 pt font.
    seams.fontAnswers.enqueue(platform::FontChoice{chosen, Qt::red});
    seams.fontAnswers.enqueue(std::nullopt);
    d->FontButton(6, 4);
    EXPECT_EQ(g->CellFont(5, 4).family(), "DejaVu Sans");
    EXPECT_TRUE(g->CellFont(5, 4).italic());
    EXPECT_EQ(g->ForeColor(5, 4), 0);
    d->FontButton(6, 4);
    EXPECT_EQ(g->CellFont(5, 4).pointSizeF(), 14);
    g->SetText(5, 4, "R");
    d->OK();
    EXPECT_EQ(sp.Print().header,
              "/fn\"MS Sans Serif\"/fz\"8\"/fb0/fi0/fu0/fk0/l/p/n/n/n"
              "/fn\"DejaVu Sans\"/fz\"14\"/fb0/fi1/fu0/fk0/rR/n");
    EXPECT_EQ(sp.Print().footer, "/lfoot/n");

    // Reset then Cancel leaves the selected part empty.
    d = Open("/lleft/n", "/lfoot/n");
    d->ApplyTo(1);
    seams.msgAnswers << platform::vbYes;
    // Yes empties the footer at once, and Cancel afterwards does not bring it back.
    d->ResetText();
    EXPECT_EQ(seams.shown.last().text,
              "Are you sure you want to clear the text and formatting for the selected header?");
    EXPECT_EQ(sp.Print().footer, "");
    d->Cancel();
    EXPECT_EQ(sp.Print().footer, "");
    EXPECT_EQ(sp.Print().header, "/lleft/n");
}

// The dialogs see their keys before the control that has the focus: Esc presses the cancel
// button of all three, Enter the page setup's OK.
TEST_F(PrintWindows, DialogKeysReachTheDialogFromTheirControls) {
    Fill(sp, 10, false);
    Preview([&](fuSPPrint_Preview* pv) {
        seams.modalHandlers.enqueue([](QWidget* w) {
            auto* ps = qobject_cast<fuSPPrint_PageSetup*>(w);
            ASSERT_NE(ps, nullptr);
            ps->pagemargin[0]->SetMaskedText("2.00");
            // Esc inside a margin box cancels the dialog, so nothing is stored.
            QTest::keyClick(ps->pagemargin[0], Qt::Key_Escape);
            EXPECT_FALSE(ps->IsLoaded());
        });
        pv->ToolbarClick(10, 1);
        EXPECT_EQ(Stored("PrintMarginLeft"), "<none>");
        seams.modalHandlers.enqueue([](QWidget* w) {
            auto* ps = qobject_cast<fuSPPrint_PageSetup*>(w);
            ASSERT_NE(ps, nullptr);
            ps->pagemargin[0]->SetMaskedText("2.00");
            // Enter inside the combo box presses OK, and the left margin of 2 inches becomes 2880
            // twips.
            QTest::keyClick(ps->Combo1, Qt::Key_Return);
            EXPECT_FALSE(ps->IsLoaded());
        });
        pv->ToolbarClick(10, 1);
        EXPECT_EQ(Stored("PrintMarginLeft"), "2");

        seams.modalHandlers.enqueue([](QWidget* w) {
            auto* pd = qobject_cast<fuSPPrint_PrintDlg*>(w);
            ASSERT_NE(pd, nullptr);
            QTest::keyClick(pd->Check1[0], Qt::Key_Escape);
            EXPECT_FALSE(pd->IsLoaded());
        });
        pv->ToolbarClick(8, 1);
        EXPECT_TRUE(pv->IsLoaded());  // only printing closes the preview
    });
    EXPECT_EQ(sp.Print().marginLeft, 2880);

    gPrinting().gPrintSpread = &sp;
    sp.Print().header = QStringLiteral("/lKeep/n");
    auto* d = platform::Load<fuSPPrint_HeaderFooter>();
    d->fpSpread1->SetText(1, 1, QStringLiteral("Changed"));
    // Esc inside an option button cancels the designer, and the header keeps its loaded codes.
    QTest::keyClick(d->Option3[1], Qt::Key_Escape);
    EXPECT_FALSE(d->IsLoaded());
    EXPECT_EQ(sp.Print().header, QStringLiteral("/lKeep/n"));
}

// Enter on the focused 인쇄 prints once; from an option it presses the
// default button, 인쇄; on a focused 닫기 it closes without printing.
TEST_F(PrintWindows, EnterInThePrintDialogPressesTheFocusedOrTheDefaultButton) {
    testsupport::TestPrinters tp({"PDF-A"});
    Fill(sp, 10, false);
    struct Case {
        const char* what;
        std::function<QWidget*(fuSPPrint_PrintDlg*)> focus;
        int jobs;
    } cases[] = {
        {"on 인쇄", [](fuSPPrint_PrintDlg* pd) { return pd->cmdPrint; }, 1},
        {"on an option", [](fuSPPrint_PrintDlg* pd) { return pd->Check1[0]; }, 1},
        {"on 닫기", [](fuSPPrint_PrintDlg* pd) { return pd->cmdClose; }, 0},
    };
    // The test printer keeps every job, so the expected count builds up across the cases.
    int printed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Preview([&](fuSPPrint_Preview* pv) {
            seams.modalHandlers.enqueue([&](QWidget* w) {
                auto* pd = qobject_cast<fuSPPrint_PrintDlg*>(w);
                ASSERT_NE(pd, nullptr);
                // The dialog is activated and the focus is awaited, because the Return key goes to
                // the focused widget.
                pd->activateWindow();
                QApplication::setActiveWindow(pd);
                QWidget* target = c.focus(pd);
                target->setFocus(Qt::TabFocusReason);
                ASSERT_TRUE(QTest::qWaitFor([&] { return target->hasFocus(); }));
                QTest::keyClick(target, Qt::Key_Return);
                EXPECT_FALSE(pd->IsLoaded());
            });
            pv->ToolbarClick(8, 1);
            EXPECT_EQ(pv->IsLoaded(), c.jobs == 0);  // printing closes the preview
        });
        printed += c.jobs;
        const QStringList jobs = tp.Jobs("PDF-A");
        ASSERT_EQ(jobs.size(), printed);
        if (c.jobs) {
            // R10 is the last of the 10 rows, so the one-page job holds the whole grid.
            EXPECT_TRUE(testsupport::PdfPageText(jobs.last(), 1).contains("R10"));
        }
    }
}
