// The sales tax-invoice register and its quarter split: month rows by
// quarter, invoices dated the month's last day, the automatic split with
// scripted draws, the select-all marks and the print command's choice of rows.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <deque>

#include "TaxFixture.h"
#include "controls/HCText.h"
#include "slips/FrmTax_2.h"
#include "slips/FrmTax_2_sub1.h"
#include "support/TestPrinters.h"

using slips::FrmTax_2;
using slips::FrmTax_2_sub1;
using namespace taxtest;

namespace {

// A split source that hands out the given draws; `used` counts them.
struct ScriptedDraws {
    // Draws still queued; once they run out, each call returns 0.5.
    std::deque<double> draws;
    int used = 0;
    // Installs, through HookOverride, a source in place of FrmTax_2_sub1's random source. The
    // lambdas capture this, so the object has to stay where it was built for as long as the source
    // is in use.
    testsupport::HookOverride<std::function<FrmTax_2_sub1::Draws()>> source{
        FrmTax_2_sub1::RandomSource(), [this] {
            return [this] {
                ++used;
                if (draws.empty()) return 0.5;
                const double v = draws.front();
                draws.pop_front();
                return v;
            };
        }};
    explicit ScriptedDraws(std::initializer_list<double> d) : draws(d) {}
};

// Presses Return in the box and lets the dialog handle it before the test reads any fields.
void Enter(controls::HCText* box) {
    QTest::keyClick(box->txtBox(), Qt::Key_Return);
    QApplication::processEvents();
}

// The three month fields are htField[0] to htField[2]; htField[3] is the amount to split.
QStringList Months(FrmTax_2_sub1* d) {
    return {d->htField[0]->Text(), d->htField[1]->Text(), d->htField[2]->Text()};
}

class Sales : public TaxTest {};

// Each customer gets three month rows for the quarter of the queried date. The columns are month
// sales, total, supply, VAT, mark, key and issue date of the month's last invoice. A month with
// sales but no invoice, such as C00002's May 4000, has an empty total. The total row sums only the
// invoices: 9000 + 7500 = 16500.
TEST_F(Sales, QuarterBlocksShowMonthSalesAndTheLastInvoiceOfEachMonth) {
    EXPECT_TRUE(shell::IsWindowRegistered("FrmTax_2"));
    auto* f = Open<FrmTax_2>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), U("매출 세금계산서 관리"));
    EXPECT_EQ(f->spList->MaxRows(), 0);
    Query(f, "2024-05-20");
    const QList<QStringList> q2{
        L({"C00001", "행복마트", "4", "9000", "9000", "8182", "818", "", "21", "2024-04-30"}),
        L({"C00001", "행복마트", "5", "", "", "", "", "", "", ""}),
        L({"C00001", "행복마트", "6", "7500", "7500", "6818", "682", "", "23", "2024-06-30"}),
        L({"C00002", "숨김상회", "4", "", "", "", "", "", "", ""}),
        L({"C00002", "숨김상회", "5", "4000", "", "", "", "", "", ""}),
        L({"C00002", "숨김상회", "6", "", "", "", "", "", "", ""}),
        L({"C00003", "새벽슈퍼", "4", "", "", "", "", "", "", ""}),
        L({"C00003", "새벽슈퍼", "5", "", "", "", "", "", "", ""}),
        L({"C00003", "새벽슈퍼", "6", "", "", "", "", "", "", ""}),
        L({"[합 계]", "", "", "", "16500", "15000", "1500", "", "", ""}),
    };
    EXPECT_EQ(Rows(f->spList, 10), q2);
    EXPECT_EQ(f->spList->ActiveCol(), FrmTax_2::colTotal);

    // Quarter boundaries: the first and the last day belong to their quarters.
    Query(f, "2024-03-31");
    EXPECT_EQ(
        Rows(f->spList, 4).mid(0, 3),
        (QList<QStringList>{L({"C00001", "행복마트", "1", ""}), L({"C00001", "행복마트", "2", ""}),
                            L({"C00001", "행복마트", "3", "111"})}));
    Query(f, "2024-07-01");
    EXPECT_EQ(Rows(f->spList, 4)[0], L({"C00001", "행복마트", "7", "222"}));
    EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_2::colKey, 7), "25");
    // The other tax type.
    Query(f, "2024-05-20");
    f->cmbVat->setCurrentIndex(1);
    QApplication::processEvents();
    // Under the exempt type, C00003's May row holds key 24 with VAT 0, and C00001's April row has
    // no invoice.
    EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_2::colKey, 8), "24");
    EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_2::colVat, 8), "0");
    EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_2::colKey, 1), "");
    // Any change of the date empties the grid.
    SetDate(f, "2024-05-21");
    EXPECT_EQ(f->spList->MaxRows(), 0);
}

// A new invoice is dated the last day of its row's month: May gives 2024-05-31. The cases add 6
// rows to reach C00003's block. Row 2 of Q1 is February: 29 days in 2024 and 2000, which are leap
// years, and 28 in 2023 and 2100. Row 3 of Q4 is December.
TEST_F(Sales, NewInvoicesAreDatedTheLastDayOfTheirMonth) {
    auto* f = Open<FrmTax_2>();
    Query(f, "2024-05-20");
    Type(f, FrmTax_2::colTotal, 2, "3300");
    const QString key = shell::GetSpreadText(f->spList, FrmTax_2::colKey, 2);
    EXPECT_EQ(Invoice(key.toLongLong()), U("1 1 C00001 2024-05-31 식잡외 3000 300"));
    EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_2::colDate, 2), "2024-05-31");
    struct Case {
        const char* date;
        int row;
        const char* issued;
    } cases[] = {{"2024-02-10", 2, "2024-02-29"},
                 {"2023-01-31", 2, "2023-02-28"},
                 {"2024-11-05", 3, "2024-12-31"},
                 {"2100-02-01", 2, "2100-02-28"},
                 {"2000-03-01", 2, "2000-02-29"}};
    for (const Case& c : cases) {
        Query(f, c.date);
        Type(f, FrmTax_2::colTotal, c.row + 6, "1100");  // the customer without invoices
        EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_2::colDate, c.row + 6), c.issued)
            << c.date;
        EXPECT_TRUE(statements.last().contains(QString("'C00003', '") + c.issued + "'"))
            << statements.last().toStdString();
    }
}

// June holds invoices 22 (the 10th) and 23 (the 30th). The row shows the later one, and only that
// one is changed. After the delete, the row keeps its date and does not fall back to invoice 22.
// The next total inserts a new invoice dated 06-30.
TEST_F(Sales, ChangingAndClearingTheShownInvoice) {
    auto* f = Open<FrmTax_2>();
    Query(f, "2024-05-20");
    // Two invoices in June: the later one is the row's and the one changed.
    Type(f, FrmTax_2::colTotal, 3, "5500");
    EXPECT_EQ(Invoice(23), U("1 1 C00001 2024-06-30 식잡외 5000 500"));
    EXPECT_EQ(Invoice(22), U("1 1 C00001 2024-06-10 식잡외 1000 100"));
    Type(f, FrmTax_2::colTotal, 3, "");
    EXPECT_EQ(Invoice(23), "");
    EXPECT_EQ(Rows(f->spList, 10)[2],
              L({"C00001", "행복마트", "6", "7500", "", "", "", "", "", "2024-06-30"}));
    // A new total there inserts a new invoice.
    Type(f, FrmTax_2::colTotal, 3, "110");
    EXPECT_EQ(
        statements.last(),
        U("INSERT INTO taxlist( part, taxtype, ccode, issuedate, pname, amount, tax) VALUES ( "
          "1, 1, 'C00001', '2024-06-30', '식잡외', 100, 10)"));
    EXPECT_EQ(statements.mid(0, 2),
              (QStringList{"UPDATE taxlist SET amount = 5000,tax = 500 WHERE idx = 23",
                           "DELETE FROM taxlist WHERE idx = 23"}));
}

// Return saves the total and opens the editor on the next month's row. Row 7's save and row 8's
// save make two statements.
TEST_F(Sales, EnterMovesToTheMonthBelow) {
    auto* f = Open<FrmTax_2>();
    Query(f, "2024-05-20");
    Type(f, FrmTax_2::colTotal, 7, "1100");
    EXPECT_EQ(f->spList->ActiveRow(), 8);
    EXPECT_EQ(f->spList->ActiveCol(), FrmTax_2::colTotal);
    auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(ed, nullptr);
    QTest::keyClicks(ed, "2200");
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();  // the grid ends the edit
    QApplication::processEvents();  // then the cursor moves
    EXPECT_EQ(f->spList->ActiveRow(), 9);
    EXPECT_EQ(statements.size(), 2);
    EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_2::colSupply, 8), "2000");
}

// Clicking the checkbox first saves the total still in the editor. It then writes 1 into the mark
// column of every data row (rows 1 to 9) but not the total row. A second click writes 0. A new
// query unchecks the box and clears every mark.
TEST_F(Sales, SelectAllMarksTheDataRowsAndAQueryClearsIt) {
    auto* f = Open<FrmTax_2>();
    Query(f, "2024-05-20");
    StartTyping(f, FrmTax_2::colTotal, 8, "2200");  // a total still in the editor is saved
    f->chkAll->click();
    QApplication::processEvents();
    EXPECT_EQ(statements.size(), 1);
    for (int r = 1; r <= 9; ++r)
        EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_2::colMark, r), "1");
    EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_2::colMark, 10), "");
    f->chkAll->click();
    EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_2::colMark, 4), "0");
    f->chkAll->click();
    Query(f, "2024-05-20");
    EXPECT_FALSE(f->chkAll->isChecked());
    EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_2::colMark, 1), "");
}

// F2 on the total row is refused with a message. On a customer row, the dialog receives the
// quarter's sales (16,500) as the amount. Splitting 33000 gives a third of 11000. Draw 0.0 gives
// April 110 %, or 12100. Draw 0.99 gives May 90 %, or 9900. June takes the rest, 11000. Each month
// is then stored: invoices 21 and 23 are updated and May is inserted, three statements in all.
TEST_F(Sales, AutomaticSplitFillsAndStoresTheThreeMonths) {
    auto* f = Open<FrmTax_2>();
    Query(f, "2024-05-20");
    // The total row is no customer.
    f->spList->SetActiveCell(FrmTax_2::colTotal, 10);
    seams.AcceptBoxes(1);
    QTest::keyClick(f->spList, Qt::Key_F2);
    EXPECT_EQ(seams.lastMsg(), U("먼저 계산 할 거래처를 선택하세요."));

    ScriptedDraws draws{0.0, 0.99};
    QStringList shown;
    seams.modalHandlers.enqueue([&](QWidget* w) {
        auto* d = qobject_cast<FrmTax_2_sub1*>(w);
        ASSERT_NE(d, nullptr);
        shown << d->lblCustName->text() << d->lblSumSale->text() << d->lblQMon->text()
              << d->pnlMonth[0]->Caption() << d->pnlMonth[2]->Caption() << d->htField[3]->Text();
        d->htField[3]->setText("33000");
        Enter(d->htField[3]);
        d->btnSave->click();
    });
    f->spList->SetActiveCell(FrmTax_2::colTotal, 2);
    f->btnAutoCalc->click();
    QApplication::processEvents();
    EXPECT_EQ(shown, L({"행복마트", "16,500", "2024-2분기", "4월", "6월", "16500"}));
    // 110 % and 90 % of 11000, the rest to June; every month stored.
    EXPECT_EQ(
        Rows(f->spList, 7).mid(0, 3),
        (QList<QStringList>{L({"C00001", "행복마트", "4", "9000", "12100", "11000", "1100"}),
                            L({"C00001", "행복마트", "5", "", "9900", "9000", "900"}),
                            L({"C00001", "행복마트", "6", "7500", "11000", "10000", "1000"})}));
    EXPECT_EQ(Invoice(21), U("1 1 C00001 2024-04-30 식잡외 11000 1100"));
    EXPECT_EQ(statements.size(), 3);
    EXPECT_EQ(platform::Loaded<FrmTax_2_sub1>(), nullptr);

    // The same split again: every month is written although nothing changed.
    ScriptedDraws again{0.0, 0.99};
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* d = static_cast<FrmTax_2_sub1*>(w);
        d->htField[3]->setText("33000");
        Enter(d->htField[3]);
        QTest::keyClick(d, Qt::Key_F2);
    });
    QTest::keyClick(f->spList, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(statements.size(), 6);
    EXPECT_TRUE(seams.shown.size() == 1) << seams.lastMsg().toStdString();

    // Closing the dialog writes nothing.
    seams.modalHandlers.enqueue(
        [](QWidget* w) { static_cast<FrmTax_2_sub1*>(w)->btnClose->click(); });
    QTest::keyClick(f->spList, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(statements.size(), 6);

    // A month of 0 deletes that month's invoice.
    ScriptedDraws zero{0.5, 0.5};
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* d = static_cast<FrmTax_2_sub1*>(w);
        d->htField[3]->setText("3000");
        Enter(d->htField[3]);
        d->htField[2]->setText("0");
        d->btnSave->click();
    });
    QTest::keyClick(f->spList, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(statements.last(), "DELETE FROM taxlist WHERE idx = 23");
    EXPECT_EQ(Invoice(21), U("1 1 C00001 2024-04-30 식잡외 909 91"));
}

// Checks the split dialog on its own. The months stay hidden until an amount is entered. In the
// cases, a draw of 0.0 gives 110 % of a third, 0.99 gives 90 % and 0.5 gives 100 %. From 100000
// on, months are rounded to thousands: 1000000 / 3 × 110 % = 366667, shown as 367000. The last
// month takes the rest. If month 2 equals month 1 it is drawn again, up to three draws, so 0 uses
// 1 + 3 draws.
TEST_F(Sales, SplitDialogDrawsBetweenNinetyAndOneHundredTenPercent) {
    auto* d = platform::Load<FrmTax_2_sub1>();
    d->Show();
    QApplication::processEvents();
    EXPECT_FALSE(d->OK());
    EXPECT_TRUE(d->Frame1->isHidden());
    EXPECT_EQ(Months(d), L({"0", "0", "0"}));
    struct Case {
        const char* amount;
        std::initializer_list<double> draws;
        QStringList months;
        int used;
    } cases[] = {
        // 110 % and 90 % of a third, rounded to thousands from 100000 on.
        {"1000000", {0.0, 0.99}, L({"367000", "300000", "333000"}), 2},
        {"100000", {0.0, 0.99}, L({"37000", "30000", "33000"}), 2},
        {"99999", {0.0, 0.99}, L({"36666", "30000", "33333"}), 2},
        // Month 2 equal to month 1 is drawn again, three draws at most.
        {"3000", {0.5, 0.5, 0.0}, L({"1000", "1100", "900"}), 3},
        {"3000", {0.5, 0.5, 0.5, 0.5}, L({"1000", "1000", "1000"}), 4},
        {"-3000", {0.0, 0.99}, L({"-1100", "-900", "-1000"}), 2},
        {"0", {0.3, 0.6}, L({"0", "0", "0"}), 4},
    };
    for (const Case& c : cases) {
        ScriptedDraws draws(c.draws);
        d->htField[3]->setText(c.amount);
        Enter(d->htField[3]);
        EXPECT_FALSE(d->Frame1->isHidden());
        EXPECT_EQ(Months(d), c.months) << c.amount;
        EXPECT_EQ(draws.used, c.used) << c.amount;
    }
    // The month field shows 0 after the last case, whose amount was 0.
    EXPECT_EQ(d->htField[0]->txtBox()->text(), "0");
    // 저장 with an amount of 0 is refused.
    seams.AcceptBoxes(1);
    d->btnSave->click();
    EXPECT_EQ(seams.lastMsg(), U("합계금액 입력후 엔터를 치세요."));
    EXPECT_FALSE(d->OK());
    d->Unload();

    // 저장 before any split is refused even with an amount shown.
    d = platform::Load<FrmTax_2_sub1>();
    d->Show();
    d->htField[3]->setText("5000");
    seams.AcceptBoxes(1);
    QTest::keyClick(d, Qt::Key_F2);
    EXPECT_EQ(seams.shown.size(), 2);
    EXPECT_FALSE(d->OK());
    ScriptedDraws draws{0.1, 0.2};
    Enter(d->htField[3]);
    EXPECT_EQ(d->htField[0]->txtBox()->text(), "1,800");
    QTest::keyClick(d, Qt::Key_F2);
    EXPECT_TRUE(d->OK());
    EXPECT_TRUE(d->isHidden());
    d->Unload();
}

// Print takes only marked rows that hold an invoice key. Of the marked rows 1, 2, 3 and 5, row 2
// has no total, and row 5's 4400 has no invoice behind it, which leaves rows 1 and 3. The queued
// answers 7 and 6 stand for No and Yes. Each invoice is its own job, identified by its supply
// amount.
TEST_F(Sales, PrintTakesMarkedStoredInvoicesOneJobEach) {
    testsupport::TestPrinters printers({"PDF-A"});
    auto* f = Open<FrmTax_2>();
    Query(f, "2024-05-20");
    seams.AcceptBoxes(1);
    f->btnPrint->click();
    EXPECT_EQ(seams.lastMsg(), U("먼저 인쇄할 자료를 선택해 주세요."));

    // Marked: two stored invoices, a row without a total, a row whose total
    // has no invoice behind it (its save failed).
    for (int r : {1, 2, 3, 5}) f->spList->SetText(FrmTax_2::colMark, r, "1");
    f->spList->SetText(FrmTax_2::colTotal, 5, "4400");
    EXPECT_EQ(f->RowsToPrint(), (QList<int>{1, 3}));

    seams.msgAnswers.enqueue(7);  // No
    QTest::keyClick(f->spList, Qt::Key_F9);
    EXPECT_TRUE(printers.Jobs("PDF-A").isEmpty());
    EXPECT_EQ(seams.lastMsg(), U("정말 인쇄할까요?"));

    seams.msgAnswers.enqueue(6);
    seams.AcceptBoxes(1);
    f->btnPrint->click();
    const QStringList jobs = printers.Jobs("PDF-A");
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_TRUE(testsupport::PdfPageText(jobs[0], 1).contains("8,182"));
    EXPECT_TRUE(testsupport::PdfPageText(jobs[1], 1).contains("6,818"));
    EXPECT_EQ(seams.lastMsg(), U("인쇄가 완료되었습니다."));
    // The marks stay.
    EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_2::colMark, 1), "1");

    // The print settings: the offset dialog of the tax invoice.
    seams.modalHandlers.enqueue([](QWidget* w) { static_cast<platform::Form*>(w)->Unload(); });
    f->btnPrintOption->click();
    ASSERT_FALSE(seams.modalShown.isEmpty());
    EXPECT_EQ(seams.modalShown.last(), "FrmSlip_sale_prnoption");
}

// With sale_d gone, the query's error box is the only one shown, and the grid stays without rows.
TEST_F(Sales, AFailedQueryLeavesTheGridEmpty) {
    auto* f = Open<FrmTax_2>();
    db->Exec("RENAME TABLE sale_d TO sale_d_gone");
    seams.AcceptBoxes(1);
    Query(f, "2024-05-20");
    EXPECT_EQ(f->spList->MaxRows(), 0);
    EXPECT_EQ(seams.shown.size(), 1);
}

}  // namespace
