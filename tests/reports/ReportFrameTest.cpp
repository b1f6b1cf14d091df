// The report window frame: opening, emptying, the customer check, the failing
// query, the empty result, keys, export, layout file.
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "controls/FindSelLookups.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muString.h"
#include "platform/IniFile.h"
#include "platform/Places.h"
#include "printing/cuFpPreview.h"
#include "printing/muSpreadPrint.h"
#include "reports/DailyLedgers.h"
#include "reports/ProductLedgers.h"
#include "reports/ReportFixture.h"
#include "shell/Controls.h"
#include "shell/FloatMsg.h"
#include "shell/FormIni.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMain.h"
#include "support/XlsxReader.h"

using namespace reports;

namespace {

using core::U;

}  // namespace

// Each registered report is brought up through the registry as the menu does, and then checked
// against its design and for reuse.
TEST_F(ReportTest, EveryWindowOpensOnceWithItsDesign) {
    // `filterVal` is what the customer box filters on: "1" for the sales windows and "0" for the
    // supplier windows. These match the part values the fixture gives sales customers and the
    // supplier.
    struct Expect {
        const char* name;
        const char* caption;
        bool customer;
        const char* filterVal;
    };
    const Expect windows[] = {
        {"FrmRpt_1_1", "매출처 원장(일자별)", true, "1"},
        {"FrmRpt_6_1", "매입처 원장(일자별)", true, "0"},
        {"FrmRpt_3", "사업장 원장", false, ""},
        {"FrmRpt_1_2", "매출처 원장(제품별)", true, "1"},
        {"FrmRpt_6_2", "매입처 원장(제품별)", true, "0"},
        {"FrmRpt_1_3", "매출처 원장(제품집계)", true, "1"},
    };
    for (const Expect& e : windows) {
        SCOPED_TRACE(e.name);
        // FocusByName returns null for a name not registered or not a report frame. The ASSERT
        // ends the test there.
        RptFrame* f = FocusByName(e.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->objectName(), e.name);
        EXPECT_EQ(f->Caption(), U(e.caption));
        // Default filter: this month to today (the scripted clock: 2026-12-14).
        EXPECT_EQ(f->hmDate->Text1(), "2026-12-01");
        EXPECT_EQ(f->hmDate->Text2(), "2026-12-14");
        EXPECT_EQ(f->spList->MaxRows(), 0);
        EXPECT_TRUE(f->spList->ColHidden(0));
        // Only the windows marked `customer` have a customer box. The site ledger has none.
        EXPECT_EQ(f->fbCust != nullptr, e.customer);
        if (f->fbCust) {
            EXPECT_EQ(f->fbCust->FilterVal(), e.filterVal);
            EXPECT_FALSE(f->fbCust->bAddNew());
            EXPECT_EQ(f->fbCust->Text(), "");
        }
        // The named children are looked up by object name, so a rename of any of them fails here.
        for (const char* b : {"btnQuery", "btnPrint", "btnExcel", "btnClose", "pnlTop", "pnlList"})
            EXPECT_NE(f->findChild<QWidget*>(b), nullptr) << b;
        // The caption includes its trailing spaces.
        EXPECT_EQ(f->btnClose->text(), U("닫기 &C   "));
        // A second opening brings back the same window with its filter as it was.
        f->hmDate->setText1("2026-11-02");
        // The registry must hand back the same instance, and the edited first date shows that the
        // filter was not reset.
        shell::FormFocus(shell::WindowInstance(e.name));
        EXPECT_EQ(shell::WindowInstance(e.name), f);
        EXPECT_EQ(f->hmDate->Text1(), "2026-11-02");
    }
}

// The customer lookup is replaced by a counting stub, so the test can see when the lookup runs and
// what it is asked.
TEST_F(ReportTest, FilterChangesEmptyTheGridAndTheLookupRunsTheQuery) {
    controls::FindSelLookups lookups;
    int finds = 0;
    // The stub checks that the filter text before its first NUL character is "1" (sales
    // customers). It resolves only the word 에이비 to A'B01, and answers anything else with no code
    // and no name.
    lookups.FindSel_Cust = [&](const QString& word, QString& code, const QString& filter, QWidget*,
                               int, bool bNew, QWidget*) {
        ++finds;
        EXPECT_EQ(filter.section(QChar(0), 0, 0), "1");
        EXPECT_FALSE(bNew);
        code = word == U("에이비") ? QString("A'B01") : QString();
        return code.isEmpty() ? QString() : U("에이비상사");
    };
    controls::RegisterFindSelLookups(lookups);

    auto* f = Open<FrmRpt_1_1>();
    SetPeriod(f, "2024-05-01", "2024-05-31");
    f->fbCust->txtName->setFocus();
    f->fbCust->setText(U("에이비"));
    // One lookup finds A'B01 and the query runs at once: one row for 2024-05-15 plus the total
    // row, so MaxRows is 2.
    Key(f->fbCust->txtName, Qt::Key_Return);  // the lookup finds one: the query runs at once
    EXPECT_EQ(finds, 1);
    EXPECT_EQ(f->fbCust->CODE(), "A'B01");
    EXPECT_EQ(f->spList->MaxRows(), 2);
    EXPECT_TRUE(f->spList->hasFocus() || f->spList->isAncestorOf(QApplication::focusWidget()));

    // With a code already chosen, Enter skips the lookup (finds stays 1) and queries again.
    Key(f->fbCust->txtName, Qt::Key_Return);  // a chosen customer: Enter queries again
    EXPECT_EQ(finds, 1);
    EXPECT_EQ(f->spList->MaxRows(), 2);

    // Changing either end of the period empties the grid until the next F5.
    f->hmDate->setText2("2024-05-30");  // either date empties the grid
    EXPECT_EQ(f->spList->MaxRows(), 0);
    Key(f->spList, Qt::Key_F5);
    EXPECT_EQ(f->spList->MaxRows(), 2);
    f->hmDate->setText1("2024-05-02");
    EXPECT_EQ(f->spList->MaxRows(), 0);
    Key(f->spList, Qt::Key_F5);
    EXPECT_EQ(f->spList->MaxRows(), 2);

    // Any edit of the shown name, even a trailing space, clears the chosen code as well as the
    // grid.
    f->fbCust->setText(U("에이비상사 "));  // an edit of the name empties it and drops the code
    EXPECT_EQ(f->spList->MaxRows(), 0);
    EXPECT_EQ(f->fbCust->CODE(), "");
    // Registering an empty set removes the stub, so later tests do not reach it.
    controls::RegisterFindSelLookups({});
}

// F5 without a customer shows a message box instead of querying, leaves the grid empty and moves
// the focus into the customer box.
TEST_F(ReportTest, QueryWithoutCustomerAsksForOne) {
    auto* f = Open<FrmRpt_1_2>();
    SetPeriod(f, "2024-05-01", "2024-05-31");
    seams.ExpectBox(U("거래처가 선택되지 않았습니다."));
    Key(f->hmDate->meDate(0), Qt::Key_F5);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.lastMsg(), U("거래처가 선택되지 않았습니다."));
    EXPECT_EQ(f->spList->MaxRows(), 0);
    EXPECT_TRUE(f->fbCust->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(ReportTest, FailingQueryLeavesTheGridEmptyAndTheNextOneWorks) {
    auto* f = Open<FrmRpt_3>();
    SetPeriod(f, "2024-05-01", "2024-05-31");
    Key(f->spList, Qt::Key_F5);
    // The May site ledger has six days plus the total row.
    ASSERT_EQ(f->spList->MaxRows(), 7);
    // Renaming sale_d makes the next query fail on the server. MySQL error 1146 means the table
    // does not exist.
    db->Exec("RENAME TABLE sale_d TO sale_d_away");
    seams.AcceptBoxes(1);  // the failed statement
    Key(f->spList, Qt::Key_F5);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().startsWith("Error 1146")) << seams.lastMsg().toStdString();
    // After the failure, the grid is empty, no notice floats, the wait cursor is gone and
    // redrawing is back on.
    EXPECT_EQ(f->spList->MaxRows(), 0);
    EXPECT_EQ(shell::CurrentFloatMsg(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(f->spList->ReDraw());
    db->Exec("RENAME TABLE sale_d_away TO sale_d");
    Key(f->spList, Qt::Key_F5);
    EXPECT_EQ(f->spList->MaxRows(), 7);
    // Once the table is restored, the query works again and raises no further box.
    EXPECT_EQ(seams.shown.size(), 1);
}

// July has no slips. The result is a floating label notice, not a modal box, and no total row is
// added.
TEST_F(ReportTest, EmptyResultShowsTheNoticeAndNoTotalRow) {
    auto* f = Query<FrmRpt_1_3>("2024-07-01", "2024-07-31", "000001", "행복마트");
    EXPECT_EQ(f->spList->MaxRows(), 0);
    QWidget* notice = shell::CurrentFloatMsg();
    ASSERT_NE(notice, nullptr);
    auto* label = qobject_cast<QLabel*>(notice);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), U("검색된 결과가 없습니다."));
    EXPECT_TRUE(seams.shown.isEmpty());
}

TEST_F(ReportTest, EscGoesBackToTheFilterThenCloses) {
    auto* f = Open<FrmRpt_3>();
    SetPeriod(f, "2024-05-01", "2024-05-31");
    Key(f->spList, Qt::Key_F5);
    ASSERT_TRUE(f->spList->isAncestorOf(QApplication::focusWidget()) || f->spList->hasFocus());
    // The first Esc, from the grid, only moves the focus back to the period.
    Key(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(f->IsLoaded());
    EXPECT_TRUE(f->hmDate->isAncestorOf(QApplication::focusWidget()));
    Key(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(f->IsLoaded());

    // In a customer window Esc in the customer box goes back to the period.
    auto* g = Open<FrmRpt_1_1>();
    g->fbCust->txtName->setFocus();
    // In the customer box, Esc moves back to the period and keeps the window loaded.
    Key(g->fbCust->txtName, Qt::Key_Escape);
    EXPECT_TRUE(g->IsLoaded());
    EXPECT_TRUE(g->hmDate->isAncestorOf(QApplication::focusWidget()));
    // Neither moved nor resized: no layout file.
    EXPECT_FALSE(QFileInfo::exists(shell::FormIniPath("FrmRpt_3")));
}

// In the site ledger Enter walks from the period to the query button, which
// takes Enter as a press: the query runs and the focus goes to the grid.
TEST_F(ReportTest, EnterThroughThePeriodPressesTheQueryButton) {
    auto* f = Open<FrmRpt_3>();
    SetPeriod(f, "2024-05-01", "2024-05-31");
    f->hmDate->setFocus();
    Key(QApplication::focusWidget(), Qt::Key_Return);
    Key(QApplication::focusWidget(), Qt::Key_Return);
    // Two Returns walk from the first date through the second to the query button without
    // querying.
    ASSERT_EQ(QApplication::focusWidget(), f->btnQuery);
    EXPECT_EQ(f->spList->MaxRows(), 0);
    Key(f->btnQuery, Qt::Key_Return);
    EXPECT_EQ(f->spList->MaxRows(), 7);
    EXPECT_TRUE(f->spList->hasFocus() || f->spList->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(ReportTest, ExportWritesTheGridWithItsHeaderAndTotal) {
    auto* f = Open<FrmRpt_1_1>();
    SetPeriod(f, "2024-05-01", "2024-05-31");
    Choose(f, "000001", U("행복마트"));
    // AcceptBoxes(1) answers the "no data" box that F8 raises on an empty grid.
    seams.AcceptBoxes(1);
    Key(f->spList, Qt::Key_F8);  // empty grid: nothing to export
    EXPECT_TRUE(seams.lastMsg().startsWith(U("엑셀로 보낼 데이터가 없습니다.")));
    Key(f->spList, Qt::Key_F5);
    // The Yes answer goes to the box that the export raises. seams.opened then holds the written
    // file.
    seams.msgAnswers << platform::vbYes;
    Key(f->spList, Qt::Key_F8);
    ASSERT_EQ(seams.opened.size(), 1);
    const testsupport::XlsxSheet s = testsupport::ReadXlsx(seams.opened[0]);
    // Row 1 of the sheet holds the headers, so grid row r lands in sheet row r+1. The total row
    // (grid row 5) is row 6.
    EXPECT_EQ(s.value.value("A1"), U("일자"));
    EXPECT_EQ(s.value.value("B1"), U("매출액"));
    EXPECT_EQ(s.value.value("D1"), U("순매출액"));
    EXPECT_EQ(s.value.value("A2"), "2024-05-01");
    EXPECT_EQ(s.value.value("C3"), "2000");
    EXPECT_EQ(s.value.value("A6"), U("[합 계]"));
    EXPECT_EQ(s.value.value("D6"), "20000");
    EXPECT_TRUE(s.bold.value("A6"));
    // Exporting leaves the grid as it was: four days plus the total row.
    EXPECT_EQ(f->spList->MaxRows(), 5);
}

TEST_F(ReportTest, LayoutIsStoredOnlyWhenMovedAndComesBack) {
    auto* f = Open<FrmRpt_6_1>();
    const int width = f->Width();
    // The window opens at 15300 by 9195 twips. It is moved to top 150, width 13800 and height
    // 6000.
    EXPECT_EQ(width, 15300);
    EXPECT_EQ(f->Height(), 9195);
    f->Move(f->Left() + 300, 150, width - 1500, 6000);
    QApplication::processEvents();
    // The panels follow the window; the grid keeps its margins.
    EXPECT_EQ(f->pnlTop->width(), f->width());
    EXPECT_EQ(f->pnlList->height(), f->height() - f->pnlList->y());
    EXPECT_EQ(f->spList->width(), f->pnlList->width() - 2 * f->spList->x());
    EXPECT_EQ(f->spList->height(), f->pnlList->height() - 2 * f->spList->y());
    // Unloading a moved window writes its position to the layout file under FormPosition.
    f->Unload();
    const QString ini = shell::FormIniPath("FrmRpt_6_1");
    ASSERT_TRUE(QFileInfo::exists(ini));
    EXPECT_EQ(platform::ReadIni(ini, "FormPosition", "Top", ""), "150");
    EXPECT_EQ(platform::ReadIni(ini, "FormPosition", "Height", ""), "6000");

    auto* g = Open<FrmRpt_6_1>();
    EXPECT_EQ(g->Top(), 150);
    EXPECT_EQ(g->Height(), 6000);
    g->Unload();
    // The file is removed so that later openings start from the default layout.
    QFile::remove(ini);
}

TEST_F(ReportTest, MenuEntriesOpenTheReportsAsChildWindows) {
    // Each menu action name must open its report as a centred child window of the main frame. A
    // second click reuses the window.
    ExpectMenusOpen({{"mnuReportSub10(10)", "FrmRpt_1_1"},
                     {"mnuReportSub10(20)", "FrmRpt_1_2"},
                     {"mnuReportSub10(30)", "FrmRpt_1_3"},
                     {"mnuReport(30)", "FrmRpt_3"},
                     {"mnuReportSub60(10)", "FrmRpt_6_1"},
                     {"mnuReportSub60(20)", "FrmRpt_6_2"}});
}

// Opened from the menu, a report has the focus in its filter box, so a single
// Esc closes it; brought back from the menu, the focus returns to the control
// that had it.
TEST_F(ReportTest, MenuOpeningPutsTheFocusInTheFilterBox) {
    shell::frmMain* main = shell::frmMain::Open();
    ASSERT_NE(main, nullptr);
    QApplication::processEvents();
    const struct {
        const char* menu;
        const char* window;
    } entries[] = {{"mnuReportSub10(10)", "FrmRpt_1_1"},
                   {"mnuReportSub60(20)", "FrmRpt_6_2"},
                   {"mnuReport(30)", "FrmRpt_3"}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.window);
        QAction* a = main->Menu(QString::fromLatin1(e.menu));
        ASSERT_NE(a, nullptr);
        // `open` triggers the menu action and returns the window by name, or null if it is absent
        // or not a report frame.
        auto open = [&] {
            a->trigger();
            QApplication::processEvents();
            return qobject_cast<RptFrame*>(platform::FindForm(QString::fromLatin1(e.window)));
        };
        RptFrame* f = open();
        ASSERT_NE(f, nullptr);
        // The focus starts in the period box, so the single Esc closes the window.
        EXPECT_TRUE(f->hmDate->isAncestorOf(QApplication::focusWidget()));
        Key(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(f->IsLoaded());

        f = open();
        ASSERT_NE(f, nullptr);
        f->spList->setFocus();
        // A repeated menu opening returns the same window and leaves the focus on the grid.
        EXPECT_EQ(open(), f);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == f->spList || f->spList->isAncestorOf(focus));
        f->Unload();
    }
}

TEST_F(ReportTest, PrintRequestCarriesTitleHeadersOrientationAndMargins) {
    // The preview that F7 opens is closed as soon as it shows.
    seams.CloseModal("fuSPPrint_Preview");
    printing::CreateFpPreview("SalvenorTest");
    // The office name appears at the left of the centre header line, before /f4.
    core::gDisplay().gOfficeName = U("본점");
    struct Case {
        std::function<RptFrame*()> open;
        const char* name;
        const char* title;
        const char* center;
        int orientation;
    };
    const Case cases[] = {
        {[this] { return Open<FrmRpt_1_1>(); }, "FrmRpt_1_1", "매출처 원장(일자별)",
         "( 2024-05-01 ~ 2024-05-31, 행복마트 )", 1},
        {[this] { return Open<FrmRpt_1_2>(); }, "FrmRpt_1_2", "매출처 원장(제품별)",
         "( 2024-05-01 ~ 2024-05-31, 행복마트 )", 2},
        {[this] { return Open<FrmRpt_3>(); }, "FrmRpt_3", "사업장 원장",
         "( 2024-05-01 ~ 2024-05-31 )", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RptFrame* f = c.open();
        SetPeriod(f, "2024-05-01", "2024-05-31");
        if (f->fbCust) Choose(f, "000001", U("행복마트"));
        // No query first: the preview shows the grid as it stands.
        Key(f->spList, Qt::Key_F7);
        EXPECT_EQ(printing::gPrinting().gPrintSpread, f->spList);
        EXPECT_EQ(printing::gPrinting().gPrintRegKey, c.name);
        const auto& a = f->spList->Print();
        // The margins are the same for every ledger. Only the orientation differs: 1 for the daily
        // and site ledgers, 2 for the detail ledger.
        EXPECT_EQ(std::tuple(a.marginLeft, a.marginRight, a.marginTop, a.marginBottom),
                  std::tuple(432, 288, 720, 720));
        EXPECT_EQ(a.orientation, c.orientation);
        EXPECT_TRUE(a.header.contains(U("/c") + U(c.title) + "/n")) << a.header.toStdString();
        EXPECT_TRUE(a.header.contains(U("/l본점/f4/c") + U(c.center) + "/n"))
            << a.header.toStdString();
        EXPECT_TRUE(a.footer.contains("Page:/p"));
        platform::UnloadForm(f);
    }
    EXPECT_TRUE(seams.shown.isEmpty());
    // The office name is cleared and the preview released, so that later tests start without them.
    core::gDisplay().gOfficeName.clear();
    printing::ReleaseFpPreview();
}

TEST_F(ReportTest, ColumnWidthAndGridMenuAreWiredOnce) {
    auto* f = Open<FrmRpt_3>();
    const QString ini = shell::FormIniPath("FrmRpt_3");
    QFile::remove(ini);
    // SetColWidth alone stores nothing. The width is written only when ColWidthChange is emitted,
    // and only for the changed column.
    f->spList->SetColWidth(2, 20);
    emit f->spList->ColWidthChange(2, 2);
    EXPECT_EQ(platform::ReadIni(ini, "spList_ColsWidth", "2", ""), "20");
    EXPECT_EQ(platform::ReadIni(ini, "spList_ColsWidth", "3", ""), "");
    // One right click, one menu (dismissed).
    seams.popupAnswers << 0;
    // One right click must raise exactly one popup, so the handler is connected only once. The
    // answer 0 dismisses it.
    emit f->spList->RightClick(2, 1, 0, 5, 5);
    EXPECT_EQ(seams.popups.size(), 1);
    f->Unload();
    QFile::remove(ini);
}

namespace {

// A window on the frame services alone, as the registers stand on them.
class FrmPanelsOnly : public ReportWindow {
    Q_OBJECT
  public:
    // A window built on the frame services alone, with a caption and a size of 14055 by 9165
    // twips. SetReportPanels makes the panels and grid follow resizes, and ConnectClose wires the
    // button.
    FrmPanelsOnly() : ReportWindow("FrmPanelsOnly", ReportFrame(U("패널"), 14055, 9165)) {
        shell::Controls ui(this);
        pnlTop1 = ui.Add<platform::SSPanel>("pnlTop1", "", {0, 0, 13770, 600});
        pnlList = ui.Add<platform::SSPanel>("pnlList", "", {0, 570, 13770, 8160});
        spList =
            shell::Controls(pnlList).Add<platform::fpSpread>("spList", "", {45, 45, 13680, 8070});
        btnClose = shell::Controls(pnlTop1).Add<QPushButton>("btnClose", U("닫기 &C"),
                                                             {12300, 60, 1380, 480});
        SetReportPanels(pnlTop1, pnlList, spList);
        ConnectClose(btnClose);
    }
    platform::SSPanel* pnlTop1 = nullptr;
    platform::SSPanel* pnlList = nullptr;
    platform::fpSpread* spList = nullptr;
    QPushButton* btnClose = nullptr;
};

}  // namespace

TEST_F(ReportTest, FrameServicesStandWithoutTheQuerySkeleton) {
    auto* f = Open<FrmPanelsOnly>();
    EXPECT_EQ(f->Width(), 14055);
    EXPECT_EQ(f->Top(), 0);
    // Resizing to 9000 by 6000 must resize the top panel and the grid as in the full report
    // windows.
    f->Move(f->Left(), 0, 9000, 6000);
    QApplication::processEvents();
    EXPECT_EQ(f->pnlTop1->width(), f->width());
    EXPECT_EQ(f->spList->height(), f->pnlList->height() - 2 * f->spList->y());
    // Below the least size the window grows back and the panels follow.
    f->Move(f->Left(), 0, 3000, 3000);
    QApplication::processEvents();
    // A width of 3000 is below the least size, so the window grows back to 4635 twips and the top
    // panel follows.
    EXPECT_EQ(f->Width(), 4635);
    EXPECT_EQ(f->pnlTop1->width(), f->width());
    f->btnClose->click();
    EXPECT_FALSE(f->IsLoaded());
    const QString ini = shell::FormIniPath("FrmPanelsOnly");
    // Closing through the button stores the grown width, not the requested 3000.
    EXPECT_EQ(platform::ReadIni(ini, "FormPosition", "Width", ""), "4635");
    QFile::remove(ini);
}

// The bulk fill writes computed numbers as texts: each must read back as the
// very value computed (sign of a zero included), and a result's cell must read
// as core::Val reads it.
TEST(ReportNumbers, ComputedTextsReadBackExactly) {
    platform::fpSpread grid;
    grid.SetMaxCols(1);
    grid.SetMaxRows(1);
    shell::SetCellTypeNum(&grid, 1, 2);
    // The values cover a non-terminating fraction, negative zero, a large value with a half and
    // very small and very large exponents. Each value's text must read back bit-for-bit through a
    // two-decimal number cell.
    for (double v : {0.1, -0.0, 1.0 / 3, -2500.75, 123456789012.5, 1e-7, 1e20}) {
        std::string text;
        AppendNumber(text, v);
        grid.SetText(1, 1, QString::fromStdString(text));
        EXPECT_EQ(grid.Value(1, 1), v) << text;
        // Equality alone cannot tell -0.0 from 0.0, so the sign bit is compared separately.
        EXPECT_EQ(std::signbit(grid.Value(1, 1)), std::signbit(v)) << text;
    }

    core::Recordset rs;
    rs.AppendField("v");
    // The cells include a blank, a trailing-garbage text and "-0". NumberAt must read each one
    // exactly as core::Val does, sign of zero included.
    const QStringList cells = {"12000", "-0.50", "1e5", "", "12abc", "0.1", "-0"};
    for (const QString& c : cells) rs.AppendCell(c);
    rs.FinishBuild();
    for (int i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(NumberAt(rs, i, 0), core::Val(cells[i])) << cells[i].toStdString();
        EXPECT_EQ(std::signbit(NumberAt(rs, i, 0)), std::signbit(core::Val(cells[i])));
    }
}

#include "ReportFrameTest.moc"
