// The windows of the settlement, ranking, tax-summary and visit reports: where
// Tab goes from the filter box (the query button is a stop in some of them
// only), and where the filter box and the grid sit.
#include "controls/HCDate.h"
#include "controls/HCTerm.h"
#include "platform/Units.h"
#include "reports/ReportFixture.h"
#include "shell/WindowRegistry.h"

using namespace reports;

namespace {

// The named control of the frame that holds `w` (a date box's inner edit
// counts as its box).
QString Owner(const RptFrame* f, QWidget* w) {
    for (QWidget* c : {static_cast<QWidget*>(f->hmDate), static_cast<QWidget*>(f->hdDate),
                       static_cast<QWidget*>(f->hdMonth), static_cast<QWidget*>(f->btnQuery),
                       static_cast<QWidget*>(f->spList)}) {
        if (c && w && (c == w || c->isAncestorOf(w))) return c->objectName();
    }
    return w ? "?" + w->objectName() : "-";
}

}  // namespace

TEST_F(ReportTest, TabLeavesTheFilterForTheQueryButtonOrTheGrid) {
    const struct {
        const char* name;
        QStringList chain;  // the controls Tab visits from the filter box on
        int boxLeft;        // twips
        int gridInset;      // twips inside pnlList
    } windows[] = {
        {"FrmRpt_2", {"hdDate", "spList"}, 120, 45},
        {"FrmRpt_7_1", {"hdDate", "spList"}, 120, 45},
        {"FrmRpt_7_2", {"hmDate", "spList"}, 180, 45},
        {"FrmRpt_5_1", {"hmDate", "btnQuery", "spList"}, 120, 60},
        {"FrmRpt_5_2", {"hmDate", "btnQuery", "spList"}, 120, 45},
        {"FrmRpt_5_3", {"hmDate", "btnQuery", "spList"}, 120, 45},
        {"FrmTax_3_1", {"hmDate", "btnQuery", "spList"}, 120, 60},
        {"FrmTax_3_2", {"hmDate", "btnQuery", "spList"}, 120, 60},
        {"FrmRpt_4", {"hdMonth", "spList"}, 180, 45},
    };
    for (const auto& e : windows) {
        SCOPED_TRACE(e.name);
        RptFrame* f = FocusByName(e.name);
        ASSERT_NE(f, nullptr);
        f->activateWindow();
        QApplication::processEvents();
        QWidget* box = f->hmDate   ? static_cast<QWidget*>(f->hmDate)
                       : f->hdDate ? static_cast<QWidget*>(f->hdDate)
                                   : f->hdMonth;
        EXPECT_EQ(box->pos(), QPoint(platform::TwipsToPx(e.boxLeft), platform::TwipsToPx(120)));
        EXPECT_EQ(f->spList->pos(),
                  QPoint(platform::TwipsToPx(e.gridInset), platform::TwipsToPx(e.gridInset)));
        box->setFocus();
        QApplication::processEvents();
        QStringList chain{Owner(f, QApplication::focusWidget())};
        for (int i = 0; i < 6 && chain.last() != "spList"; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
            const QString now = Owner(f, QApplication::focusWidget());
            if (now != chain.last()) chain << now;
        }
        EXPECT_EQ(chain, e.chain);
        platform::UnloadForm(f);
    }
}
