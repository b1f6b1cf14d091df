// The purchase tax-invoice register: supplier blocks by the date box's day,
// the split of a typed total, the statements of insert, update and delete,
// failures, and the rule that a typed total is saved before any re-query.
#include <QLabel>

#include "TaxFixture.h"
#include "core/NumberRules.h"
#include "shell/FloatMsg.h"
#include "slips/FrmTax_1.h"
#include "slips/TaxInvoices.h"

using slips::FrmTax_1;
using namespace taxtest;

namespace {

// Reuses the TaxTest fixture unchanged. Its seeded suppliers and invoices, and the date 2024-05-20
// that the date box opens with, give the rows and keys (11, 12, 13) asserted below.
class Purchase : public TaxTest {};

// Under tax type 1, supply is the total divided by 1.1 and rounded to the nearest unit, and VAT is
// the remainder. For 10000: 10000 / 1.1 = 9090.9, so 9091, leaving 909. For 6: 5.45, so 5, leaving
// 1. For 5: 4.55, so 5, leaving 0. Negatives mirror the positives. Under type 2 the supply is the
// whole total and VAT is 0.
TEST(TaxSplit, SplitsTotalsAsTheRegistersDo) {
    struct Case {
        double total;
        int taxtype;
        double supply, vat;
    } cases[] = {
        {10000, 1, 9091, 909},
        {11000, 1, 10000, 1000},
        {1, 1, 1, 0},
        {5, 1, 5, 0},
        {6, 1, 5, 1},
        {-10000, 1, -9091, -909},
        {-1, 1, -1, 0},
        {0, 1, 0, 0},
        {10000, 2, 10000, 0},
        {-10000, 2, -10000, 0},
        {999999999999, 1, 909090909090, 90909090909},
        {999999999999, 2, 999999999999, 0},
    };
    for (const Case& c : cases) {
        const slips::TaxSplit s = slips::SplitTaxTotal(c.total, c.taxtype);
        EXPECT_EQ(s.supply, c.supply) << c.total << " type " << c.taxtype;
        EXPECT_EQ(s.vat, c.vat) << c.total << " type " << c.taxtype;
        // Also compares the SQL text of the supply, so a twelve-digit value is written into a
        // statement with the same digits as the expected number, not only as an equal double.
        EXPECT_EQ(core::SqlNumber(s.supply), core::SqlNumber(c.supply));
    }
}

// Checks the menu registration and the register's initial state. The weekday label is blue on the
// opening day and black on another day. A date the month does not have, such as February 30,
// leaves the label empty.
TEST_F(Purchase, OpensWithTodayAndAnEmptyGridFromTheMenuEntry) {
    EXPECT_TRUE(shell::IsWindowRegistered("FrmTax_1"));
    auto* f = Open<FrmTax_1>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), U("매입 세금계산서 관리"));
    EXPECT_EQ(f->hdDeal->Text(), "2024-05-20");
    EXPECT_EQ(f->lblWeek->text(), U("(월)"));
    EXPECT_EQ(f->lblWeek->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(f->cmbVat->currentIndex(), 0);
    EXPECT_EQ(f->spList->MaxRows(), 0);
    EXPECT_TRUE(f->spList->ColHidden(FrmTax_1::colKey));
    EXPECT_EQ(f->spList->BackColor(FrmTax_1::colTotal, 1), 0xC0FFC0);
    // Another day: black, and the grid stays empty until asked.
    SetDate(f, "2024-05-21");
    EXPECT_EQ(f->lblWeek->text(), U("(화)"));
    EXPECT_EQ(f->lblWeek->palette().color(QPalette::WindowText), QColor(Qt::black));
    // A day the month lacks: no weekday.
    SetDate(f, "2024-02-30");
    EXPECT_EQ(f->lblWeek->text(), "");
}

// Each supplier has one row per invoice of the month, followed by an entry row with no key
// carrying the date box's day. The [합 계] row sums the total, supply and VAT columns: 10000 + 5500
// = 15500, 9091 + 5000 = 14091, 909 + 500 = 1409. That row is bold and its total cell is locked.
TEST_F(Purchase, BlocksFollowTheDateBoxDay) {
    auto* f = Open<FrmTax_1>();
    Query(f, "2024-05-20");
    const QList<QStringList> on20{
        L({"S00001", "해돋이식품", "18000", "10000", "9091", "909", "3", "11"}),
        L({"S00001", "해돋이식품", "", "5500", "5000", "500", "10", "12"}),
        L({"S00001", "해돋이식품", "", "", "", "", "20", ""}),
        L({"S00002", "바다수산", "0", "", "", "", "20", ""}),
        L({"S00003", "숨김물산", "0", "", "", "", "20", ""}),
        L({"[합 계]", "", "", "15500", "14091", "1409", "", ""}),
    };
    EXPECT_EQ(Rows(f->spList, 8), on20);
    EXPECT_EQ(f->spList->ActiveCol(), FrmTax_1::colTotal);
    EXPECT_EQ(f->spList->ActiveRow(), 1);
    EXPECT_TRUE(f->spList->FontBold(1, 6));
    EXPECT_TRUE(f->spList->Lock(FrmTax_1::colTotal, 6));

    // An invoice on the day itself: no entry row.
    Query(f, "2024-05-10");
    // S00001 already has invoice 12 on day 10, so its entry row is dropped. That leaves 2 + 1 + 1
    // supplier rows plus the total row.
    EXPECT_EQ(f->spList->MaxRows(), 5);
    EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_1::colKey, 2), "12");
    EXPECT_EQ(shell::GetSpreadText(f->spList, 1, 3), "S00002");

    // A day before the last invoice: the entry row still follows it.
    Query(f, "2024-05-05");
    EXPECT_EQ(f->spList->MaxRows(), 6);
    // The month's invoices are still listed whatever their day. The day-5 entry row comes after
    // both invoices, day 3 and day 10, not between them by date.
    EXPECT_EQ(Rows(f->spList, 8)[2], L({"S00001", "해돋이식품", "", "", "", "", "5", ""}));

    // The date change empties the grid.
    SetDate(f, "2024-06-01");
    EXPECT_EQ(f->spList->MaxRows(), 0);
}

// Index 1 of the tax-type box lists only exempt invoices: S00002's key 13 with VAT 0. S00001 then
// has only its entry row.
TEST_F(Purchase, TaxTypeChoiceQueriesTheOtherType) {
    auto* f = Open<FrmTax_1>();
    Query(f, "2024-05-20");
    f->cmbVat->setCurrentIndex(1);
    QApplication::processEvents();
    const QList<QStringList> exempt{
        L({"S00001", "해돋이식품", "18000", "", "", "", "20", ""}),
        L({"S00002", "바다수산", "0", "7000", "7000", "0", "7", "13"}),
        L({"S00002", "바다수산", "", "", "", "", "20", ""}),
        L({"S00003", "숨김물산", "0", "", "", "", "20", ""}),
        L({"[합 계]", "", "", "7000", "7000", "0", "", ""}),
    };
    EXPECT_EQ(Rows(f->spList, 8), exempt);
}

// Row 4 is S00002's entry row. The first typed total inserts an invoice (part 0 = purchase), and
// the new key is read back from the hidden key column. Later totals update that key; an empty
// total deletes it and turns the row back into an entry row. The total row becomes 15500 + 11000 =
// 26500.
TEST_F(Purchase, TypedTotalsInsertUpdateAndDeleteAtOnce) {
    auto* f = Open<FrmTax_1>();
    Query(f, "2024-05-20");
    Type(f, FrmTax_1::colTotal, 4, "11000");
    const QString key = shell::GetSpreadText(f->spList, FrmTax_1::colKey, 4);
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(Invoice(key.toLongLong()), U("0 1 S00002 2024-05-20 식잡외 10000 1000"));
    EXPECT_EQ(Rows(f->spList, 8)[3], L({"S00002", "바다수산", "0", "11000", "10000", "1000", "20",
                                        key.toUtf8().constData()}));
    EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_1::colTotal, 6), "26500");

    Type(f, FrmTax_1::colTotal, 4, "5500");
    EXPECT_EQ(Invoice(key.toLongLong()), U("0 1 S00002 2024-05-20 식잡외 5000 500"));

    Type(f, FrmTax_1::colTotal, 4, "");
    EXPECT_EQ(Invoice(key.toLongLong()), "");
    EXPECT_EQ(Rows(f->spList, 8)[3], L({"S00002", "바다수산", "0", "", "", "", "20", ""}));

    // Negative totals under the taxable type.
    Type(f, FrmTax_1::colTotal, 2, "-10000");
    EXPECT_EQ(Invoice(12), U("0 1 S00001 2024-05-10 식잡외 -9091 -909"));

    const QStringList expected{
        U("INSERT INTO taxlist( part, taxtype, ccode, issuedate, pname, amount, tax) VALUES ( 0, "
          "1, 'S00002', '2024-05-20', '식잡외', 10000, 1000)"),
        "UPDATE taxlist SET amount = 5000,tax = 500 WHERE idx = " + key,
        "DELETE FROM taxlist WHERE idx = " + key,
        "UPDATE taxlist SET amount = -9091,tax = -909 WHERE idx = 12",
    };
    EXPECT_EQ(statements, expected);
}

// With the exempt type chosen, row 1 is S00001's entry row. The insert stores taxtype 2 and a VAT
// of 0.
TEST_F(Purchase, TaxExemptTotalsKeepNoVat) {
    auto* f = Open<FrmTax_1>();
    Query(f, "2024-05-20");
    f->cmbVat->setCurrentIndex(1);
    QApplication::processEvents();
    Type(f, FrmTax_1::colTotal, 1, "10000");
    const QString key = shell::GetSpreadText(f->spList, FrmTax_1::colKey, 1);
    EXPECT_EQ(Invoice(key.toLongLong()), U("0 2 S00001 2024-05-20 식잡외 10000 0"));
}

// Two cases write nothing. Typing the stored total 10000 back into invoice 11 changes nothing.
// Typing 0 into an entry row with no invoice only shows the 0 / 0 split and leaves the key empty.
TEST_F(Purchase, NoOpPathsRunNoStatement) {
    auto* f = Open<FrmTax_1>();
    Query(f, "2024-05-20");
    // Leaving a stored total unchanged.
    Type(f, FrmTax_1::colTotal, 1, "10000");
    // Clearing an entry row without an invoice: the split shows 0 and 0.
    Type(f, FrmTax_1::colTotal, 3, "0");
    EXPECT_TRUE(statements.isEmpty()) << statements.join("\n").toStdString();
    EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_1::colSupply, 3), "0");
    EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_1::colVat, 3), "0");
    EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_1::colKey, 3), "");
}

// The trigger makes every insert into taxlist fail. The row keeps the typed total and its split
// but gets no key, and S00002 keeps the fixture's two invoices.
TEST_F(Purchase, AFailingInsertKeepsTheRowAndSaysSo) {
    db->Exec(
        "CREATE TRIGGER no_tax BEFORE INSERT ON taxlist FOR EACH ROW "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
    auto* f = Open<FrmTax_1>();
    Query(f, "2024-05-20");
    seams.AcceptBoxes(2);  // the server's error, then the register's
    Type(f, FrmTax_1::colTotal, 4, "11000");
    ASSERT_EQ(seams.shown.size(), 2);
    EXPECT_TRUE(seams.shown[0].text.contains("refused"));
    EXPECT_EQ(seams.shown[1].text, U("데이터 저장 중 오류가 발생했습니다."));
    EXPECT_EQ(Rows(f->spList, 8)[3],
              L({"S00002", "바다수산", "0", "11000", "10000", "1000", "20", ""}));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM taxlist WHERE ccode = 'S00002'"), "2");
}

// With invoice 12 removed behind the register's back, the update reaches no row. That counts as a
// failure, and the row loses its key. The later writes to invoice 11 add no further box. Once the
// key is gone, row 2 takes the insert path.
TEST_F(Purchase, AnUpdateOfAVanishedInvoiceIsAFailure) {
    auto* f = Open<FrmTax_1>();
    Query(f, "2024-05-20");
    db->Exec("DELETE FROM taxlist WHERE idx = 12");  // another client
    seams.AcceptBoxes(1);
    Type(f, FrmTax_1::colTotal, 2, "7700");
    EXPECT_EQ(seams.lastMsg(), U("데이터 저장 중 오류가 발생했습니다."));
    EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_1::colKey, 2), "");
    // An unchanged amount written again is no failure.
    Type(f, FrmTax_1::colTotal, 1, "9999");
    Type(f, FrmTax_1::colTotal, 1, "10000");
    db->Exec("UPDATE taxlist SET amount = 9091, tax = 909 WHERE idx = 11");
    Type(f, FrmTax_1::colTotal, 1, "9999");
    Type(f, FrmTax_1::colTotal, 1, "10000");
    EXPECT_EQ(seams.shown.size(), 1);
    // A new total typed into the row now inserts an invoice.
    Type(f, FrmTax_1::colTotal, 2, "1100");
    EXPECT_FALSE(shell::GetSpreadText(f->spList, FrmTax_1::colKey, 2).isEmpty());
}

// Each way of leaving the editor is checked: F5, a query button that takes no focus, a date change
// and a tax-type change. Each must write the typed total before the grid is reloaded or emptied.
// The insert uses the date and type in force when the total was typed. Esc discards the edit.
TEST_F(Purchase, ATypedTotalIsSavedBeforeAnyRequery) {
    auto* f = Open<FrmTax_1>();
    Query(f, "2024-05-20");
    // F5 while the editor holds the total.
    QLineEdit* ed = StartTyping(f, FrmTax_1::colTotal, 4, "2200");
    ASSERT_NE(ed, nullptr);
    QTest::keyClick(ed, Qt::Key_F5);
    QApplication::processEvents();
    ASSERT_EQ(statements.size(), 1);
    EXPECT_TRUE(statements[0].startsWith("INSERT INTO taxlist"));
    // The requery shows it as the invoice of the day, without an entry row.
    EXPECT_EQ(Rows(f->spList, 8)[3].mid(0, 7),
              L({"S00002", "바다수산", "0", "2200", "2000", "200", "20"}));
    EXPECT_EQ(shell::GetSpreadText(f->spList, 1, 5), "S00003");

    // A click on the query button that does not take the focus.
    StartTyping(f, FrmTax_1::colTotal, 5, "3300");
    f->btnQuery->click();
    QApplication::processEvents();
    EXPECT_EQ(statements.size(), 2);
    EXPECT_EQ(shell::GetSpreadText(f->spList, FrmTax_1::colSupply, 5), "3000");

    // A date change while editing: saved under the date it was typed for.
    StartTyping(f, FrmTax_1::colTotal, 3, "1100");
    SetDate(f, "2024-05-21");
    EXPECT_EQ(statements.size(), 3);
    EXPECT_TRUE(statements[2].contains("'2024-05-20'"));
    EXPECT_EQ(f->spList->MaxRows(), 0);

    // A tax-type change while editing: saved under the type it was typed for.
    Query(f, "2024-05-21");
    // Row 6 is the day-21 entry row; an earlier step's insert for the 20th now stands before it.
    ASSERT_EQ(shell::GetSpreadText(f->spList, FrmTax_1::colDay, 6), "21");
    StartTyping(f, FrmTax_1::colTotal, 6, "1000");
    f->cmbVat->setCurrentIndex(1);
    QApplication::processEvents();
    ASSERT_EQ(statements.size(), 4);
    EXPECT_TRUE(statements[3].contains("VALUES ( 0, 1, 'S00002', '2024-05-21'"));

    // Esc drops the edit.
    StartTyping(f, FrmTax_1::colTotal, 1, "4400");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(statements.size(), 4);
}

// The first Esc empties the grid and moves the focus to the date box. A second Esc there unloads
// the form.
TEST_F(Purchase, EscEmptiesTheGridThenCloses) {
    auto* f = Open<FrmTax_1>();
    Query(f, "2024-05-20");
    ASSERT_TRUE(f->spList->hasFocus() || f->spList->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(f->spList->MaxRows(), 0);
    EXPECT_TRUE(f->hdDeal->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(platform::Loaded<FrmTax_1>(), nullptr);
}

// With buy_d gone, the query fails. Its error box is shown and the grid gets no rows at all, not
// even the total row.
TEST_F(Purchase, AFailedQueryLeavesTheGridEmpty) {
    auto* f = Open<FrmTax_1>();
    db->Exec("RENAME TABLE buy_d TO buy_d_gone");
    seams.AcceptBoxes(1);
    Query(f, "2024-05-20");
    EXPECT_EQ(f->spList->MaxRows(), 0);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.shown[0].text.startsWith("Error "));
}

// With no customers of part 0, only a zero total row remains, and a floating message is shown.
TEST_F(Purchase, NoSupplierLeavesTheTotalRowAlone) {
    db->Exec("DELETE FROM customer WHERE part = 0");
    auto* f = Open<FrmTax_1>();
    Query(f, "2024-05-20");
    EXPECT_EQ(Rows(f->spList, 8),
              QList<QStringList>{L({"[합 계]", "", "", "0", "0", "0", "", ""})});
    ASSERT_NE(shell::CurrentFloatMsg(), nullptr);
}

}  // namespace
