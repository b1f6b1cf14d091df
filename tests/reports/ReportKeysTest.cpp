// The report windows' keys that ask something, answered from the keyboard
// and with the mouse: each asks once and acts once.
#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "platform/grid/fpSpread.h"
#include "printing/cuFpPreview.h"
#include "printing/fuSPPrint_Preview.h"
#include "reports/DailyLedgers.h"
#include "support/TestPrinters.h"

using reports::RptFrame;

namespace {

// Converts a UTF-8 literal to a QString, so the Korean expected texts compare as the same
// characters the windows show.
QString U(const char* s) { return QString::fromUtf8(s); }

// Each answer is scripted before F8 is pressed, so it is waiting for the box that F8 raises.
// Counting seams.shown before and after each press shows that the key raised exactly one box.
TEST_F(ReportTest, KeysThatAskActOnceHoweverAnswered) {
    using testsupport::ScriptedSeams;
    using Answer = std::function<void(ScriptedSeams&)>;
    // Builds an Answer that presses k, with no modifier unless one is given, in the next box
    // shown.
    auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) -> Answer {
        return [=](ScriptedSeams& s) { s.PressInBox(k, mods); };
    };
    // Every report: F8 on an empty grid says there is nothing to export.
    const char* names[] = {"FrmRpt_1_1", "FrmRpt_1_2", "FrmRpt_1_3", "FrmRpt_3",   "FrmRpt_6_1",
                           "FrmRpt_6_2", "FrmRpt_2",   "FrmRpt_7_1", "FrmRpt_7_2", "FrmRpt_5_1",
                           "FrmRpt_5_2", "FrmRpt_5_3", "FrmTax_3_1", "FrmTax_3_2", "FrmRpt_4"};
    // All fifteen windows are found by object name. A null result stops the test, and the message
    // names the window.
    for (const char* name : names) {
        RptFrame* f = FocusByName(name);
        ASSERT_NE(f, nullptr) << name;
        // On an empty grid the box is only a notice, so Enter, Esc and an OK click must each close
        // it after one showing.
        for (const Answer& a : {key(Qt::Key_Return), key(Qt::Key_Escape),
                                Answer([](ScriptedSeams& s) { s.ClickInBox(platform::vbOK); })}) {
            SCOPED_TRACE(name);
            // seams.shown grows over the whole test, so each check counts from the size it had
            // before this press.
            const int boxes = seams.shown.size();
            a(seams);
            Key(f->spList, Qt::Key_F8);
            // One more box and no second one: the notice is not followed by an export question.
            ASSERT_EQ(seams.shown.size(), boxes + 1);
            EXPECT_TRUE(seams.lastMsg().startsWith(U("엑셀로 보낼 데이터가 없습니다.")));
        }
    }

    // With rows: the export question, answered every way; the query key once.
    auto* f = Open<reports::FrmRpt_1_1>();
    // Period and customer are set and F5 runs the query. The five rows make the grid non-empty, so
    // F8 now asks the export question instead of giving the notice.
    SetPeriod(f, "2024-05-01", "2024-05-31");
    Choose(f, "000001", U("행복마트"));
    Key(f->spList, Qt::Key_F5);
    ASSERT_EQ(f->spList->MaxRows(), 5);
    // exported is the number of files F8 should open for that answer: 1 where the answer accepts,
    // 0 where it declines.
    const struct {
        const char* what;
        Answer answer;
        int exported;
    } cases[] = {
        {"Enter", key(Qt::Key_Return), 1},
        {"Esc", key(Qt::Key_Escape), 0},
        {"Alt+Y", key(Qt::Key_Y, Qt::AltModifier), 1},
        {"Alt+N", key(Qt::Key_N, Qt::AltModifier), 0},
        {"No clicked", [](ScriptedSeams& s) { s.ClickInBox(platform::vbNo); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The baselines are taken per case, because shown and opened keep growing from case to
        // case.
        const int boxes = seams.shown.size(), exported = seams.opened.size();
        c.answer(seams);
        Key(f->spList, Qt::Key_F8);
        EXPECT_EQ(seams.shown.size(), boxes + 1);
        EXPECT_EQ(seams.opened.size(), exported + c.exported);
        // The row count is unchanged, so neither an accepted nor a declined export alters the
        // grid.
        EXPECT_EQ(f->spList->MaxRows(), 5);
    }
}

// Tab, as a user does, until the toolbar's cell of `col` has the focus.
bool TabToToolbarButton(printing::fuSPPrint_Preview* pv, int col) {
    // Stops after 40 Tabs and returns false, so a tab order that never reaches the cell fails the
    // test instead of looping forever. Focus counts as reached when it is on fpSpread1 or one of
    // its children and the active column is col.
    for (int i = 0; i < 40; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == pv->fpSpread1 || pv->fpSpread1->isAncestorOf(focus)) &&
            pv->fpSpread1->ActiveCol() == col)
            return true;
        // With no focus widget, the Tab goes to the preview itself.
        QTest::keyClick(focus ? focus : pv, Qt::Key_Tab);
    }
    return false;
}

TEST_F(ReportTest, PreviewPrintsAndClosesByKeysAlone) {
    using printing::fuSPPrint_Preview;
    // One scripted printer. Jobs lists what it has printed, so a new job shows as one more entry.
    testsupport::TestPrinters printers{{"PDF-A"}};
    printing::CreateFpPreview("SalvenorTest");
    // The destructor releases the preview on every way out of the test, including an ASSERT that
    // returns early.
    struct Release {
        ~Release() { printing::ReleaseFpPreview(); }
    } release;
    auto* f = Query<reports::FrmRpt_1_1>("2024-05-01", "2024-05-31", "000001", "행복마트");
    ASSERT_EQ(f->spList->MaxRows(), 5);
    // Each key that presses a toolbar button: "Print", then Enter in the print dialog prints
    // and closes the preview; a second preview is left by its "Close".
    for (Qt::Key press : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(press == Qt::Key_Space ? "Space" : "Enter");
        // Job counts are compared against this count, because the first pass's job is still listed
        // during the second pass.
        const int printed = printers.Jobs("PDF-A").size();
        bool dialog = false, closedByPrint = false, closedByClose = false;
        // This handler runs when F7 shows the preview modally. It queues the dialog's handler
        // before pressing the key, because the press opens the print dialog modally, and its
        // handler must already be waiting when it opens.
        seams.modalHandlers.enqueue([&](QWidget* w) {
            auto* pv = qobject_cast<fuSPPrint_Preview*>(w);
            ASSERT_NE(pv, nullptr);
            ASSERT_TRUE(testsupport::ActivateWindow(pv));
            ASSERT_TRUE(TabToToolbarButton(pv, fuSPPrint_Preview::colPrint));
            seams.modalHandlers.enqueue([&](QWidget* pd) {
                EXPECT_EQ(pd->objectName(), "fuSPPrint_PrintDlg");
                dialog = testsupport::PressIn(pd, Qt::Key_Return);
            });
            QTest::keyClick(QApplication::focusWidget(), press);
            // The check runs after keyClick returns, so it sees whether printing from the dialog
            // unloaded the preview.
            closedByPrint = !pv->IsLoaded();
        });
        // The queued handler runs inside this key press, while the preview is modal.
        Key(f->spList, Qt::Key_F7);
        EXPECT_TRUE(dialog);
        EXPECT_TRUE(closedByPrint);
        const QStringList jobs = printers.Jobs("PDF-A");
        ASSERT_EQ(jobs.size(), printed + 1);
        // Page 1 of the newest job must carry the report's title, so the job came from this
        // report.
        EXPECT_TRUE(testsupport::PdfPageText(jobs.last(), 1).contains(U("매출처원장(일자별)")));

        seams.modalHandlers.enqueue([&](QWidget* w) {
            auto* pv = qobject_cast<fuSPPrint_Preview*>(w);
            ASSERT_NE(pv, nullptr);
            ASSERT_TRUE(testsupport::ActivateWindow(pv));
            ASSERT_TRUE(TabToToolbarButton(pv, fuSPPrint_Preview::colClose));
            QTest::keyClick(QApplication::focusWidget(), press);
            closedByClose = !pv->IsLoaded();
        });
        Key(f->spList, Qt::Key_F7);
        EXPECT_TRUE(closedByClose);
        EXPECT_EQ(printers.Jobs("PDF-A").size(), printed + 1);
    }
    // Both passes show the same modal windows in the same order: preview, print dialog, then a
    // preview that is only closed.
    EXPECT_EQ(seams.modalShown,
              (QStringList{"fuSPPrint_Preview", "fuSPPrint_PrintDlg", "fuSPPrint_Preview",
                           "fuSPPrint_Preview", "fuSPPrint_PrintDlg", "fuSPPrint_Preview"}));
    // None of the key paths raised a message box.
    EXPECT_TRUE(seams.shown.isEmpty());
}

}  // namespace
