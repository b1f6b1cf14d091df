// The frame's date and month windows (the ledgers here are period windows):
// Enter queries only with a valid date, a date picked in the calendar queries
// at once, a changed date empties the grid, the print centre header.
#include <QCalendarWidget>

#include "controls/HCDate.h"
#include "controls/fuCalendar.h"
#include "platform/TextLiteral.h"
#include "printing/cuFpPreview.h"
#include "printing/muSpreadPrint.h"
#include "reports/ReportFixture.h"

using platform::U;

using namespace reports;

namespace {

// The sales slips of one day or one month, per customer.
class FrmRptDayTest : public RptFrame {
    Q_OBJECT
  public:
    explicit FrmRptDayTest(RptFilter filter = RptFilter::Date)
        : RptFrame({filter == RptFilter::Date ? "FrmRptDayTest" : "FrmRptMonthTest", U("하루 매출"),
                    filter}) {
        spList->SetMaxCols(2);
        spList->SetColHidden(0, true);
    }

  protected:
    void InitColumns() override { shell::SetCellTypeNum(spList, 2); }
    QString QuerySql() override {
        const QString day = hdDate ? hdDate->Text() : hdMonth->Text();
        return "SELECT ccode, COUNT(*) AS cnt FROM sale_m WHERE dealdate LIKE '" +
               core::SQLEsc(day) + "%' GROUP BY ccode ORDER BY ccode";
    }
    void FillRows(const core::Recordset& rs) override { FillColumns(rs, {{1, 0}, {2, 1}}); }
    QList<int> SumCols() const override { return {2}; }
};

class FrmRptMonthTest : public FrmRptDayTest {
    Q_OBJECT
  public:
    FrmRptMonthTest() : FrmRptDayTest(RptFilter::Month) {}
};

}  // namespace

TEST_F(ReportTest, DateWindowQueriesOnEnterAndCalendar) {
    auto* f = Open<FrmRptDayTest>();
    ASSERT_NE(f->hdDate, nullptr);
    EXPECT_EQ(f->hdDate->Text(), "2026-12-14");  // today
    EXPECT_FALSE(f->hdDate->AutoTab());
    EXPECT_EQ(f->FilterText(), "( 2026-12-14 )");

    f->hdDate->setText("2024-05-01");
    f->hdDate->meDate->setFocus();
    Key(f->hdDate->meDate, Qt::Key_Return);
    EXPECT_EQ(Rows(f->spList),
              (QList<QStringList>{L({"000001", "1"}), L({"000002", "1"}), L({"[합 계]", "2"})}));
    f->hdDate->setText("2024-05-31");  // a changed date empties the grid
    EXPECT_EQ(f->spList->MaxRows(), 0);

    seams.modalHandlers.enqueue([](QWidget* w) {
        emit static_cast<controls::fuCalendar*>(w)->MonthView1()->clicked(QDate(2024, 5, 15));
    });
    f->hdDate->cmdCaln->click();
    QApplication::processEvents();
    EXPECT_EQ(Rows(f->spList), (QList<QStringList>{L({"A'B01", "1"}), L({"[합 계]", "1"})}));

    // The same date picked again is no pick: nothing runs.
    f->spList->SetMaxRows(0);
    seams.modalHandlers.enqueue([](QWidget* w) {
        emit static_cast<controls::fuCalendar*>(w)->MonthView1()->clicked(QDate(2024, 5, 15));
    });
    f->hdDate->cmdCaln->click();
    EXPECT_EQ(f->spList->MaxRows(), 0);

    printing::CreateFpPreview("SalvenorTest");
    seams.CloseModals(1);  // the preview
    Key(f->spList, Qt::Key_F7);
    EXPECT_TRUE(f->spList->Print().header.contains("/c( 2024-05-15 )/n"));
    printing::ReleaseFpPreview();
}

TEST_F(ReportTest, MonthWindowEnterNeedsAValidMonth) {
    auto* f = Open<FrmRptMonthTest>();
    ASSERT_NE(f->hdMonth, nullptr);
    EXPECT_EQ(f->hdMonth->Text(), "2026-12");
    f->hdMonth->setText("2024-05");
    f->hdMonth->meDate->setFocus();
    Key(f->hdMonth->meDate, Qt::Key_Return);
    EXPECT_EQ(f->spList->MaxRows(), 5);  // four customers and the total row
    f->hdMonth->setText("");
    EXPECT_EQ(f->spList->MaxRows(), 0);
    Key(f->hdMonth->meDate, Qt::Key_Return);  // blank month: Enter does nothing
    EXPECT_EQ(f->spList->MaxRows(), 0);
    EXPECT_TRUE(seams.shown.isEmpty());
}

#include "DateReportTest.moc"
