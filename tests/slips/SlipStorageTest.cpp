// Slip storage against the real server: numbering, the statements a save
// runs, loading, removed lines and whole slips, the failure states and the
// re-save that finishes a slip.
#include <gtest/gtest.h>

#include "SlipFixture.h"
#include "core/muMySQL_Func.h"

using namespace slipstest;
using slips::SlipStorage;

namespace {

// SlipDbTest supplies the server connection and the members used below (db, grid, seams,
// statements, Store, AddLine, Writes), so this fixture adds nothing of its own.
class SlipStorageTest : public SlipDbTest {};

TEST_F(SlipStorageTest, NewSalesSlipIsNumberedAndWrittenStatementByStatement) {
    // Store creates the storage for sales slips of customer C00001; every AddLine below fills a
    // grid row of that storage.
    SlipStorage& s = Store(slips::busiSales, "C00001");
    s.bigo[0] = U("첫 줄");
    // Total is qnt_bx*price_bx + qnt_ea*price_ea: 2*11000 + 3*1000 = 25000.
    AddLine("P00001", U("새우깡"), 20, 11000, 1000, 2, 3);  // 25000, margin 3500
    // No boxes and five pieces: 0*26000 + 5*2200 = 11000; the margin 1000 comes from the product's
    // purchase prices.
    AddLine("P00002", U("초코파이"), 12, 26000, 2200, 0, 5);
    // The argument false lets SaveData show its message boxes; a successful save of a new slip
    // numbers it, inserts the header and then each line.
    ASSERT_TRUE(s.SaveData(false));

    // No slip exists yet for this date and customer, so MAX(seq) finds nothing and the first
    // number is 1.
    EXPECT_EQ(s.saleNo, "1");
    EXPECT_NE(s.SlipId(), 0);
    // A successful save leaves the slip marked unchanged.
    EXPECT_FALSE(s.bSlipChanged);
    const QString idx = QString::number(s.SlipId());
    // Each sales line first reads the product's purchase prices for its margin, then inserts
    // itself with an INSERT ... SELECT that refers to the header row by its idx.
    EXPECT_EQ(statements, QStringList({
                              "SELECT MAX(seq) FROM sale_m WHERE dealdate = '2026-12-14' AND "
                              "ccode = 'C00001'",
                              U("INSERT INTO sale_m (dealdate, ccode, seq, prnbigo1, prnbigo2, "
                                "prnbigo3, regucode) VALUES ( '2026-12-14','C00001', 1, '첫 줄', "
                                "'', '', '07' )"),
                              "SELECT buyprice_bx1, buyprice_ea1 FROM products WHERE code = "
                              "'P00001'",
                              U("INSERT INTO sale_d (idx1, idx2, pcode, pname, packqnt, "
                                "price_bx, price_ea, qnt_bx, qnt_ea, total, magin) SELECT ") +
                                  idx +
                                  U(", 1, 'P00001', '새우깡', 20, 11000, 1000, 2, 3, 25000, 3500 "
                                    "FROM sale_m WHERE idx = ") +
                                  idx,
                              "SELECT buyprice_bx1, buyprice_ea1 FROM products WHERE code = "
                              "'P00002'",
                              U("INSERT INTO sale_d (idx1, idx2, pcode, pname, packqnt, "
                                "price_bx, price_ea, qnt_bx, qnt_ea, total, magin) SELECT ") +
                                  idx +
                                  U(", 2, 'P00002', '초코파이', 12, 26000, 2200, 0, 5, 11000, 1000 "
                                    "FROM sale_m WHERE idx = ") +
                                  idx,
                          }));
    // Written lines carry their idx2 and are no longer marked.
    EXPECT_EQ(shell::GetSpreadText(grid.get(), slips::colIdx2, 1), "1");
    // Lines are numbered from 1 in grid order, and the number is written back into the hidden idx2
    // column.
    EXPECT_EQ(shell::GetSpreadText(grid.get(), slips::colIdx2, 2), "2");
    // An empty dirty mark means the row has nothing left to write.
    EXPECT_EQ(shell::GetSpreadText(grid.get(), slips::colDirty, 1), "");
    EXPECT_EQ(db->Rows("SELECT seq, regucode, prnbigo1 FROM sale_m"),
              QList<QStringList>({{"1", "07", U("첫 줄")}}));
    // The margin column is spelled magin in the table, as in the INSERT above.
    EXPECT_EQ(db->Value("SELECT magin FROM sale_d WHERE idx2 = 1"), "3500");

    // The next slip takes the highest number + 1, also when lower ones are free.
    db->Exec("INSERT INTO sale_m (dealdate, ccode, seq) VALUES ('2026-12-14','C00001',5)");
    // After this, seq 5 is the highest number left and seq 1 is free, yet the next number must be
    // 6.
    db->Exec("DELETE FROM sale_m WHERE seq = 1");
    // Clear forgets the saved slip, so the next save inserts a new header instead of updating this
    // one.
    s.Clear();
    // With zero rows the grid is as a cleared window leaves it; AddRow then gives AddLine a row to
    // fill.
    grid->SetMaxRows(0);  // an empty grid, as a cleared window has
    slips::AddRow(grid.get());
    // One box at 32000 gives a total of 32000.
    AddLine("P00003", U("라면"), 40, 32000, 800, 1, 0);
    ASSERT_TRUE(s.SaveData(false));
    // 5 + 1 = 6; the free number 1 is not reused.
    EXPECT_EQ(s.saleNo, "6");
    EXPECT_EQ(db->Rows("SELECT d.idx2, d.pcode FROM sale_d d JOIN sale_m m ON m.idx = d.idx1 "
                       "WHERE m.seq = 6"),
              QList<QStringList>({{"1", "P00003"}}));
}

// Purchase slips write to buy_m and buy_d and have no margin column.
TEST_F(SlipStorageTest, PurchaseLinesHaveNoMarginAndGoToTheBuyTables) {
    // S00001 is a supplier code, used with the purchase mode.
    SlipStorage& s = Store(slips::busiPurchase, "S00001");
    AddLine("P00001", U("새우깡"), 20, 10000, 500, 1, 0);
    // Saved with messages allowed; a clean run shows none.
    ASSERT_TRUE(s.SaveData(false));
    const QString idx = QString::number(s.SlipId());
    // Write 1 is the first line's INSERT, following the header's INSERT at write 0; its total is
    // 1*10000 + 0*500 = 10000.
    EXPECT_EQ(Writes().value(1), U("INSERT INTO buy_d (idx1, idx2, pcode, pname, packqnt, "
                                   "price_bx, price_ea, qnt_bx, qnt_ea, total) SELECT ") +
                                     idx +
                                     U(", 1, 'P00001', '새우깡', 20, 10000, 500, 1, 0, 10000 FROM "
                                       "buy_m WHERE idx = ") +
                                     idx);
    // No products query is sent at all, since purchase lines need no purchase prices.
    for (const QString& st : statements) EXPECT_FALSE(st.contains("products")) << st.toStdString();
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM buy_m"), "1");
    // Nothing reaches the sales tables.
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "0");
}

// P00009 has no products row, so no purchase prices are found.
TEST_F(SlipStorageTest, ASalesLineOfAVanishedProductHasMarginZero) {
    SlipStorage& s = Store(slips::busiSales, "C00001");
    // Three boxes at 500: the total is 1500, and the margin falls to 0 for lack of prices.
    AddLine("P00009", U("없는상품"), 1, 500, 0, 3, 0);
    ASSERT_TRUE(s.SaveData(false));
    EXPECT_EQ(db->Value("SELECT CONCAT(total, '/', magin) FROM sale_d"), "1500/0");
}

TEST_F(SlipStorageTest, NothingToSaveTellsAndSucceeds) {
    SlipStorage& s = Store(slips::busiSales, "C00001");
    // Unchanged slip with lines.
    AddLine("P00001", U("새우깡"), 20, 11000, 1000, 1, 0);
    // Marks the slip unchanged even though it has a line, so the save has nothing to do.
    s.bSlipChanged = false;
    // ExpectBox registers the one message box this save should show.
    seams.ExpectBox(U("수정된 내용이 없습니다."));
    // Having nothing to save still counts as success.
    EXPECT_TRUE(s.SaveData(false));
    EXPECT_EQ(seams.lastMsg(), U("수정된 내용이 없습니다."));
    EXPECT_EQ(seams.shown.last().title, U("저장"));
    // Changed, but no product line.
    grid->SetMaxRows(1);
    s.bSlipChanged = true;
    const int before = seams.shown.size();
    // With true the same case passes without any message box.
    EXPECT_TRUE(s.SaveData(true));
    EXPECT_EQ(seams.shown.size(), before);  // silent
    seams.ExpectBox(U("입력된 상품이 없기 때문에 저장 할 수 없습니다."));
    // With false the no-product message is shown, and the save still reports success.
    EXPECT_TRUE(s.SaveData(false));
    EXPECT_EQ(seams.lastMsg(), U("입력된 상품이 없기 때문에 저장 할 수 없습니다."));
    // Neither case sent a single statement to the server.
    EXPECT_TRUE(statements.isEmpty());
}

// A trigger refusing every header insert with error 1062 acts like another client taking each
// number between our MAX(seq) read and our insert.
TEST_F(SlipStorageTest, ThreeTakenNumbersInARowFailWithTheDuplicateMessage) {
    // Another client takes each number between the read and the insert.
    db->Exec(
        "CREATE TRIGGER taken BEFORE INSERT ON sale_m FOR EACH ROW "
        "SIGNAL SQLSTATE '23000' SET MYSQL_ERRNO = 1062, MESSAGE_TEXT = 'Duplicate entry'");
    SlipStorage& s = Store(slips::busiSales, "C00001");
    AddLine("P00001", U("새우깡"), 20, 11000, 1000, 1, 0);
    seams.ExpectBox(U("자료 저장중 Master에서 키값중복이 발생했습니다."));
    // After three refused numbers in a row the save gives up and returns false.
    EXPECT_FALSE(s.SaveData(false));
    // The box count is 1, so the refused inserts themselves add no boxes; only the final message
    // is shown.
    EXPECT_EQ(seams.shown.size(), 1);  // the duplicates themselves stay silent
    EXPECT_EQ(seams.lastMsg(), U("자료 저장중 Master에서 키값중복이 발생했습니다."));
    QStringList inserts = Writes();
    ASSERT_EQ(inserts.size(), 3);
    // Each retry takes the next number: 1, then 2, then 3.
    EXPECT_TRUE(inserts[0].contains("'C00001', 1, "));
    EXPECT_TRUE(inserts[1].contains("'C00001', 2, "));
    EXPECT_TRUE(inserts[2].contains("'C00001', 3, "));
    // No header was stored, so the slip keeps no id and stays changed for another attempt.
    EXPECT_EQ(s.SlipId(), 0);
    EXPECT_TRUE(s.bSlipChanged);

    // Two taken numbers: the third attempt is stored without a word.
    db->Exec("DROP TRIGGER taken");
    // This trigger refuses only numbers 1 and 2, so the third try (number 3) succeeds.
    db->Exec(
        "CREATE TRIGGER taken BEFORE INSERT ON sale_m FOR EACH ROW "
        "IF NEW.seq < 3 THEN SIGNAL SQLSTATE '23000' SET MYSQL_ERRNO = 1062; END IF");
    seams.shown.clear();
    ASSERT_TRUE(s.SaveData(false));
    // A save that succeeds after retries shows no box.
    EXPECT_TRUE(seams.shown.isEmpty());
    EXPECT_EQ(s.saleNo, "3");
}

TEST_F(SlipStorageTest, AFailedLineLeavesADetailStateThatAReSaveFinishes) {
    db->Exec(
        "CREATE TRIGGER badline BEFORE INSERT ON sale_d FOR EACH ROW "
        "IF NEW.idx2 = 2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF");
    SlipStorage& s = Store(slips::busiSales, "C00001");
    int progressEnds = 0;
    // progressEnd is the storage's callback for the end of progress; it is counted to check it
    // runs once even when the save fails.
    s.progressEnd = [&] { ++progressEnds; };
    AddLine("P00001", U("새우깡"), 20, 11000, 1000, 1, 0);
    AddLine("P00002", U("초코파이"), 12, 26000, 2200, 1, 0);
    AddLine("P00003", U("라면"), 40, 32000, 800, 1, 0);
    // Two boxes come up: the server's error for the statement, then the step's own message.
    seams.AcceptBoxes(2);  // the statement's error, then the step's
    EXPECT_FALSE(s.SaveData(false));
    // A failed save still ends the progress display, and only once.
    EXPECT_EQ(progressEnds, 1);
    ASSERT_GE(seams.shown.size(), 2);
    // The next-to-last box carries the server's error, which starts with its number 1644.
    EXPECT_TRUE(seams.shown[seams.shown.size() - 2].text.startsWith("Error 1644"));
    EXPECT_EQ(seams.lastMsg(), U("자료 저장중 Detail에서 오류가 발생했습니다."));
    // The failure state: master and line 1 stored and remembered, the rest pending.
    const QString idx = QString::number(s.SlipId());
    ASSERT_FALSE(idx.isEmpty());
    EXPECT_EQ(s.saleNo, "1");
    // The slip keeps its id and number but stays changed, so the user can save it again.
    EXPECT_TRUE(s.bSlipChanged);
    EXPECT_EQ(shell::GetSpreadText(grid.get(), slips::colIdx2, 1), "1");
    EXPECT_EQ(shell::GetSpreadText(grid.get(), slips::colIdx2, 2), "");
    EXPECT_EQ(shell::GetSpreadText(grid.get(), slips::colDirty, 2), "1");

    db->Exec("DROP TRIGGER badline");
    statements.clear();
    // The re-save continues with this slip instead of starting a new one.
    ASSERT_TRUE(s.SaveData(false));
    // Its first write updates the existing header's remarks; no second header is inserted, so
    // sale_m still holds one row.
    EXPECT_EQ(Writes().value(0),
              "UPDATE sale_m SET prnbigo1 = '',prnbigo2 = '',prnbigo3 = '' "
              "WHERE idx = " +
                  idx);
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "1");
    // The lines still pending get their own numbers, 2 and 3, under the same header.
    EXPECT_EQ(db->Rows("SELECT idx2, pcode FROM sale_d WHERE idx1 = " + idx + " ORDER BY idx2"),
              QList<QStringList>({{"1", "P00001"}, {"2", "P00002"}, {"3", "P00003"}}));
}

TEST_F(SlipStorageTest, ALineAnotherClientStoredUnderOurNumberIsKeptAndOursTakesTheNextFree) {
    // The first save stops at line 2; meanwhile another client stores a line 2
    // of its own under this slip: once a different line, once one that holds
    // exactly what ours would. Neither is taken for an earlier attempt of ours
    // (no reply of ours was lost).
    const struct {
        // One row of `others` is the other client's line: its product name and box quantity.
        const char* pname;
        int qntBx;
    } others[] = {{"old", 9}, {"초코파이", 1}};
    for (const auto& other : others) {
        SCOPED_TRACE(other.pname);
        // Each round starts from empty tables.
        db->Exec("DELETE FROM sale_m; DELETE FROM sale_d");
        db->Exec(
            "CREATE TRIGGER badline BEFORE INSERT ON sale_d FOR EACH ROW "
            "IF NEW.idx2 = 2 THEN SIGNAL SQLSTATE '45000'; END IF");
        SlipStorage& s = Store(slips::busiSales, "C00001");
        AddLine("P00001", U("새우깡"), 20, 11000, 1000, 1, 0);
        AddLine("P00002", U("초코파이"), 12, 26000, 2200, 1, 0);
        seams.AcceptBoxes(2);  // the statement's error, then the step's
        ASSERT_FALSE(s.SaveData(false));
        db->Exec("DROP TRIGGER badline");
        db->Exec(U("INSERT INTO sale_d (idx1, idx2, pcode, pname, packqnt, price_bx, price_ea, "
                   "qnt_bx, total, magin) VALUES (%1, 2, 'P00002', '%2', 12, 26000, 2200, %3, "
                   "%4, 2000)")
                     .arg(QString::number(s.SlipId()))
                     .arg(U(other.pname))
                     .arg(other.qntBx)
                     .arg(other.qntBx * 26000));
        seams.shown.clear();
        ASSERT_TRUE(s.SaveData(false));
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(db->Rows("SELECT idx2, pname, qnt_bx FROM sale_d ORDER BY idx2"),
                  QList<QStringList>({{"1", U("새우깡"), "1"},
                                      {"2", U(other.pname), QString::number(other.qntBx)},
                                      {"3", U("초코파이"), "1"}}));
        // The grid shows the slip as stored, with an entry row below.
        EXPECT_TRUE(s.LinesReloaded());
        // Three stored lines plus one empty entry row make four rows.
        ASSERT_EQ(grid->MaxRows(), 4);
        EXPECT_EQ(shell::GetSpreadText(grid.get(), slips::colPName, 2), U(other.pname));
        EXPECT_EQ(shell::GetSpreadText(grid.get(), slips::colIdx2, 3), "3");
        EXPECT_EQ(shell::GetSpreadText(grid.get(), slips::colPCode, 4), "");
        for (int row = 1; row <= 4; ++row)
            EXPECT_EQ(shell::GetSpreadText(grid.get(), slips::colDirty, row), "") << row;
        EXPECT_FALSE(s.bSlipChanged);
    }
}

TEST_F(SlipStorageTest, LoadShowsLinesInOrderWithZeroQuantitiesEmpty) {
    db->Exec(
        "INSERT INTO sale_m (idx, dealdate, ccode, seq, prnbigo1, prnbigo3) VALUES "
        "(40, '2026-12-14', 'C00001', 2, 'r1', 'r3')");
    db->Exec(
        U("INSERT INTO sale_d (idx1, idx2, pcode, pname, packqnt, price_bx, price_ea, "
          "qnt_bx, qnt_ea, total) VALUES "
          "(40, 3, 'P00003', '라면', 40, 32000, 800, 0, 2, 99999),"
          "(40, 1, 'P00001', '새우깡', 20, 11000, 1000, 2, 0, 22000)"));
    SlipStorage& s = Store(slips::busiSales, "C00001");
    // LoadSlip finds the slip by saleNo for the storage's date and customer.
    s.saleNo = "2";
    // Set so the test can see that loading clears it.
    s.bSlipChanged = true;
    ASSERT_TRUE(s.LoadSlip());
    EXPECT_EQ(s.SlipId(), 40);
    EXPECT_EQ(s.bigo[0], "r1");
    EXPECT_EQ(s.bigo[2], "r3");
    EXPECT_FALSE(s.bSlipChanged);
    // Only the two stored lines; LoadSlip adds no entry row, which is why the fixtures below call
    // AddRow.
    ASSERT_EQ(grid->MaxRows(), 2);
    auto cell = [&](int c, int r) { return shell::GetSpreadText(grid.get(), c, r); };
    EXPECT_EQ(cell(slips::colPCode, 1), "P00001");
    EXPECT_EQ(cell(slips::colQntBx, 1), "2");
    // A stored quantity of 0 is shown as an empty cell.
    EXPECT_EQ(cell(slips::colQntEa, 1), "");
    EXPECT_EQ(cell(slips::colPName, 2), U("라면"));
    EXPECT_EQ(cell(slips::colQntBx, 2), "");
    EXPECT_EQ(cell(slips::colIdx2, 2), "3");
    // The grid computes 0*32000 + 2*800 = 1600 and ignores the stored total.
    EXPECT_EQ(cell(slips::colTotal, 2), "1600");  // the grid's own total, not the stored one
    EXPECT_EQ(cell(slips::colDirty, 1), "");

    // Number 9 has no slip on this date for this customer.
    s.saleNo = "9";
    seams.ExpectBox(U("존재하지 않는 거래번호 입니다."));
    EXPECT_FALSE(s.LoadSlip());
    EXPECT_EQ(seams.lastMsg(), U("존재하지 않는 거래번호 입니다."));
    // A failed load empties the grid and forgets the previous slip's id.
    EXPECT_EQ(grid->MaxRows(), 0);
    EXPECT_EQ(s.SlipId(), 0);
}

// LoadedSlip starts each test from a stored three-line sales slip loaded back into the grid, with
// an empty entry row below.
class LoadedSlip : public SlipStorageTest {
  protected:
    void SetUp() override {
        SlipStorageTest::SetUp();
        // The base SetUp can skip the test or fail fatally; going on then would act on a missing
        // connection.
        if (IsSkipped() || HasFatalFailure()) return;
        SlipStorage& s = Store(slips::busiSales, "C00001");
        AddLine("P00001", U("새우깡"), 20, 11000, 1000, 1, 0);
        AddLine("P00002", U("초코파이"), 12, 26000, 2200, 1, 0);
        AddLine("P00003", U("라면"), 40, 32000, 800, 1, 0);
        // The storage keeps no state from a new slip: the save is followed by a load, as for a
        // slip opened from the server.
        ASSERT_TRUE(s.SaveData(false));
        ASSERT_TRUE(s.LoadSlip());
        slips::AddRow(grid.get());
        // Clearing the recorded statements leaves each test with only its own.
        statements.clear();
    }
};

TEST_F(LoadedSlip, OnlyAChangedRemarkWritesOneMasterUpdate) {
    // The remark holds a single quote and a backslash.
    store->bigo[1] = "it's \\ ok";
    store->bSlipChanged = true;
    ASSERT_TRUE(store->SaveData(false));
    // With no line dirty, the save writes one header update; the quote is doubled and the
    // backslash escaped inside the SQL literal.
    EXPECT_EQ(Writes(), QStringList({"UPDATE sale_m SET prnbigo1 = '',prnbigo2 = 'it''s \\\\ ok',"
                                     "prnbigo3 = '' WHERE idx = " +
                                     QString::number(store->SlipId())}));
    // The server gets back the remark exactly as typed.
    EXPECT_EQ(db->Value("SELECT prnbigo2 FROM sale_m"), "it's \\ ok");
}

// The recordset trims blanks: texts a blank begins or ends are still matched as
// stored, so editing their line is no change made by another workstation.
TEST_F(LoadedSlip, TextsWithBlanksAtTheirEndsAreMatchedAsStored) {
    // Padding the stored code and name with blanks makes them differ from what the trimmed load
    // shows.
    db->Exec(U("UPDATE sale_d SET pcode = 'P00002 ', pname = ' 초코파이  ' WHERE idx2 = 2"));
    ASSERT_TRUE(store->LoadSlip());
    slips::AddRow(grid.get());
    grid->SetValue(slips::colQntEa, 2, 5);
    grid->SetText(slips::colDirty, 2, "1");
    store->bSlipChanged = true;
    ASSERT_TRUE(store->SaveData(false));
    // No box means the line was matched as stored and updated without being taken as someone
    // else's change.
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    EXPECT_EQ(db->Value("SELECT qnt_ea FROM sale_d WHERE idx2 = 2").toDouble(), 5);
}

TEST_F(LoadedSlip, RemovedLastLineIsDeletedBeforeItsNumberIsReused) {
    const QString idx = QString::number(store->SlipId());
    store->RemoveLine(3);
    EXPECT_EQ(store->sDeletedIdx2, ";3");
    EXPECT_EQ(grid->MaxRows(), 3);
    // The new line fills row 3, so it gets number 3, the number just freed.
    AddLine("P00001", U("새우깡"), 20, 11000, 1000, 0, 7);  // lands on row 3, next to saved 2
    ASSERT_TRUE(store->SaveData(false));
    const QStringList w = Writes();
    ASSERT_EQ(w.size(), 3);
    // Only the line as it was loaded: the same number holding anything else
    // would be another workstation's.
    EXPECT_TRUE(w[0].startsWith("DELETE FROM sale_d WHERE idx1 = " + idx + " AND idx2 = 3 AND "))
        << w[0].toStdString();
    // BINARY makes the code match exactly, case and bytes alike.
    EXPECT_TRUE(w[0].contains("BINARY pcode = BINARY 'P00003'")) << w[0].toStdString();
    EXPECT_TRUE(w[0].contains("qnt_bx = 1 ")) << w[0].toStdString();
    EXPECT_TRUE(w[1].startsWith("UPDATE sale_m"));
    EXPECT_TRUE(w[2].startsWith("INSERT INTO sale_d")) << w[2].toStdString();
    EXPECT_TRUE(w[2].contains("SELECT " + idx + ", 3, 'P00001'"));
    // Once the deletions are written, the list of removed numbers is emptied.
    EXPECT_EQ(store->sDeletedIdx2, "");
    EXPECT_EQ(
        db->Rows("SELECT idx2, pcode, qnt_ea FROM sale_d ORDER BY idx2"),
        QList<QStringList>({{"1", "P00001", "0"}, {"2", "P00002", "0"}, {"3", "P00001", "7"}}));
}

TEST_F(LoadedSlip, RemovingEveryLineDeletesTheMasterRowOnly) {
    const QString idx = QString::number(store->SlipId());
    const QList<QStringList> lines =
        db->Rows("SELECT idx1, idx2, pcode, qnt_bx, total FROM sale_d ORDER BY idx2");
    // Each removal shifts the rows up, so removing row 1 three times removes all three lines.
    store->RemoveLine(1);
    store->RemoveLine(1);
    store->RemoveLine(1);
    // The numbers are recorded in the order the lines were removed, each preceded by a semicolon.
    EXPECT_EQ(store->sDeletedIdx2, ";1;2;3");
    ASSERT_TRUE(store->SaveData(false));
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    // The header alone goes, by its id: its lines stay as they were, none
    // deleted one by one.
    EXPECT_EQ(Writes(), QStringList({"START TRANSACTION", "DELETE FROM sale_m WHERE idx = " + idx,
                                     "COMMIT"}));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "0");
    // The detail rows are left in place, identical to their snapshot.
    EXPECT_EQ(db->Rows("SELECT idx1, idx2, pcode, qnt_bx, total FROM sale_d ORDER BY idx2"), lines);
    EXPECT_FALSE(store->bSlipChanged);
    EXPECT_EQ(store->sDeletedIdx2, "");
}

// Only what a save writes is checked: removing every line deletes the slip and
// writes none of its texts, so a remark too long for its column stops only a
// save that writes it.
TEST_F(LoadedSlip, ARemarkTooLongStopsOnlyASaveThatWritesIt) {
    // ColumnChars reads the column's width, in characters, from the server.
    const int length = ColumnChars("sale_m", "prnbigo2");
    store->bigo[1] = QString(length + 1, 'R');
    // One line stays, so this save would still write the header and with it the over-long remark.
    store->RemoveLine(1);
    // The message names the remark line, its length and the column's maximum, and says the slip
    // was not saved.
    seams.ExpectBox(
        U("비고 2번째 줄이 너무 깁니다. (%1자, 최대 %2자)\r\n전표는 저장되지 않았습니다.")
            .arg(length + 1)
            .arg(length));
    EXPECT_FALSE(store->SaveData(false));
    // The check runs before any statement is sent.
    EXPECT_TRUE(Writes().isEmpty()) << Writes().join('\n').toStdString();
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d"), "3");

    // With every line removed, the save deletes the slip and writes no remark, so the long one no
    // longer stops it.
    store->RemoveLine(1);
    store->RemoveLine(1);
    statements.clear();
    ASSERT_TRUE(store->SaveData(false));
    for (const QString& w : Writes()) EXPECT_FALSE(w.contains("RRRR")) << w.toStdString();
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "0");
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d"), "3");
    // Only the earlier too-long message was shown; the deleting save showed none.
    EXPECT_EQ(seams.shown.size(), 1);
}

TEST_F(LoadedSlip, FailedDeletionsStopTheSaveWithTheirPoint) {
    db->Exec("CREATE TRIGGER nodel BEFORE DELETE ON sale_d FOR EACH ROW SIGNAL SQLSTATE '45000'");
    store->RemoveLine(2);
    seams.AcceptBoxes(2);  // the statement's error, then the step's
    EXPECT_FALSE(store->SaveData(false));
    // point:2 names the line number whose deletion failed.
    EXPECT_EQ(seams.lastMsg(), U("자료 저장중 삭제단계에서 오류가 발생했습니다.(point:2)"));
    // The failed number stays recorded, and the slip stays changed, for the next save.
    EXPECT_EQ(store->sDeletedIdx2, ";2");
    EXPECT_TRUE(store->bSlipChanged);

    // The whole slip's delete tells its failure once, after its transaction
    // ended: what failed, that the slip stays, and the server's words.
    db->Exec("CREATE TRIGGER nodelm BEFORE DELETE ON sale_m FOR EACH ROW SIGNAL SQLSTATE '45000'");
    // Removing the two remaining lines empties the slip, so the save turns into deleting the
    // header, which nodelm refuses.
    store->RemoveLine(1);
    store->RemoveLine(1);
    const QString refused = U("\r\n전표는 삭제되지 않았습니다.\r\n\r\nError 1644 (");
    seams.shown.clear();
    // Exactly one box is allowed here, unlike the two of a line's failed delete.
    seams.AcceptBoxes(1);
    EXPECT_FALSE(store->SaveData(false));
    // AssertNoOpenTransaction checks that the refused delete left no transaction open on the
    // connection.
    ASSERT_NO_FATAL_FAILURE(AssertNoOpenTransaction("an emptied save refused"));
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().startsWith(
        U("자료 저장중 삭제단계에서 오류가 발생했습니다.(point:1)") + refused))
        << seams.lastMsg().toStdString();
    seams.shown.clear();
    seams.AcceptBoxes(1);
    // DeleteSlip, the explicit delete of the slip, must report its refusal the same way: one box
    // holding the server's words.
    EXPECT_FALSE(store->DeleteSlip());
    ASSERT_NO_FATAL_FAILURE(AssertNoOpenTransaction("a delete command refused"));
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().startsWith(U("전표삭제 중 오류가 발생했습니다.") + refused))
        << seams.lastMsg().toStdString();
    // Both refused deletes left the header in place.
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "1");
}

TEST_F(SlipStorageTest, QuotesBackslashesNulHangulAndForeignCharactersAreStoredSafely) {
    SlipStorage& s = Store(slips::busiSales, "C00001");
    // The text after the NUL character is not stored, as checked below.
    const QString nul = QString("cut") + QChar(0) + "gone";
    s.bigo[0] = "O'Neil \\ ''";
    s.bigo[1] = nul;
    s.bigo[2] = U("한글 똠방각하 ") + QString::fromUtf8("\xE2\x82\xAC");
    // A product name with a quote and a trailing backslash.
    AddLine("P00001", U("따옴표'상품\\"), 20, 11000, 1000, 1, 0);
    // The code itself holds a quote, and the name holds the NUL.
    AddLine("P'01", nul, 1, 1, 0, 1, 0);
    ASSERT_TRUE(s.SaveData(false));
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    const auto m = db->Rows("SELECT prnbigo1, prnbigo2, prnbigo3 FROM sale_m").value(0);
    EXPECT_EQ(m.value(0), "O'Neil \\ ''");
    // Only the part before the NUL reaches the column.
    EXPECT_EQ(m.value(1), "cut");
    EXPECT_EQ(m.value(2), s.bigo[2]);
    EXPECT_EQ(db->Rows("SELECT pcode, pname FROM sale_d ORDER BY idx2"),
              QList<QStringList>({{"P00001", U("따옴표'상품\\")}, {"P'01", "cut"}}));
    // A date carrying a quote and an OR condition finds no slip, so the highest number found is 0.
    EXPECT_EQ(s.GetMaxSaleNo("2026-12-14' OR '1'='1", "x"), 0);
}

TEST_F(SlipStorageTest, PurchaseBalanceCountsEarlierSlipsOfTheSupplier) {
    // The helper stores a purchase header with one detail line of the given total.
    auto slip = [&](int idx, const char* date, int seq, const char* code, double total) {
        db->Exec(QString("INSERT INTO buy_m (idx, dealdate, ccode, seq) VALUES (%1,'%2','%3',%4)")
                     .arg(idx)
                     .arg(date)
                     .arg(code)
                     .arg(seq));
        db->Exec(QString("INSERT INTO buy_d (idx1, idx2, total) VALUES (%1, 1, %2)")
                     .arg(idx)
                     .arg(total));
    };
    slip(1, "2026-12-01", 1, "S00001", 1000);
    slip(2, "2026-12-14", 1, "S00001", 200);
    slip(3, "2026-12-14", 2, "S00001", 30);
    slip(4, "2026-12-15", 1, "S00001", 4);
    slip(5, "2026-12-01", 1, "S00002", 50000);
    SlipStorage& s = Store(slips::busiPurchase, "S00001");
    // A new slip counts every earlier date and every slip of its own date: 1000 + 200 + 30 = 1230;
    // the later date and the other supplier are left out.
    EXPECT_EQ(s.PrevPurchaseSum(), 1230);  // new slip: all of its date
    s.saleNo = "2";
    // Saved slip 2 counts earlier dates and only lower numbers of its own date: 1000 + 200 = 1200.
    EXPECT_EQ(s.PrevPurchaseSum(), 1200);  // saved slip 2: only lower numbers
    s.ccode = "S00009";
    // A supplier with no slips sums to 0.
    EXPECT_EQ(s.PrevPurchaseSum(), 0);
}

}  // namespace

// A line the server would refuse stops the save before its first statement,
// for a new slip and for an edited one (a removed line and a changed one
// pending too), whichever line it is; the message names the line and field.
TEST_F(SlipStorageTest, ALineTheDatabaseWouldRefuseStopsTheSaveBeforeAnyWrite) {
    // The widths come from the server, so the bad texts are one character longer than each column.
    const int codeLength = ColumnChars("sale_d", "pcode");
    const int nameLength = ColumnChars("sale_d", "pname");
    ASSERT_GT(codeLength, 0);
    ASSERT_GT(nameLength, 0);
    struct Bad {
        const char* what;
        int col;
        QString text;
        QString field;
    };
    // In each case, col is the grid column to spoil and field is how the message names it.
    const Bad bads[] = {
        {"code too long", slips::colPCode, QString(codeLength + 1, 'P'), U("상품코드")},
        {"name too long", slips::colPName, QString(nameLength + 1, QChar(0xAC00)), U("상품명")},
        {"name outside the code page", slips::colPName, U("새우깡 ") + QChar(0x1E30), U("상품명")},
        // The slip's remarks (column 0: the second remark line) go out with the header.
        {"remark too long", 0, QString(ColumnChars("sale_m", "prnbigo2") + 1, 'R'),
         U("비고 2번째 줄")},
        {"remark outside the code page", 0, U("비고 ") + QChar(0x1E30), U("비고 2번째 줄")},
    };
    auto snapshot = [&] {
        return db->Rows(
            "SELECT m.seq, d.idx2, d.pcode, d.pname, d.qnt_ea FROM sale_m m LEFT JOIN sale_d d "
            "ON d.idx1 = m.idx ORDER BY m.seq, d.idx2");
    };
    for (const bool edited : {false, true}) {
        for (const Bad& bad : bads) {
            for (const int line : {1, 2, 3}) {
                // A remark is tried once per slip, since line numbers do not apply to it.
                if (bad.col == 0 && line > 1) continue;  // a remark belongs to no line
                SCOPED_TRACE(QString("%1, %2, line %3")
                                 .arg(edited ? "edited slip" : "new slip", bad.what)
                                 .arg(line)
                                 .toStdString());
                // Every case starts from empty tables, so the stored state is known.
                db->Exec("DELETE FROM sale_m; DELETE FROM sale_d");
                SlipStorage& s = Store(slips::busiSales, "C00001");
                AddLine("P00001", U("새우깡"), 20, 11000, 1000, 1, 0);
                AddLine("P00002", U("초코파이"), 12, 26000, 2200, 1, 0);
                AddLine("P00003", U("라면"), 40, 32000, 800, 1, 0);
                if (edited) {
                    AddLine("P00001", U("새우깡"), 20, 11000, 1000, 0, 4);
                    ASSERT_TRUE(s.SaveData(true));
                    s.saleNo = "1";
                    ASSERT_TRUE(s.LoadSlip());
                    slips::AddRow(grid.get());
                    s.RemoveLine(4);
                    // Picks a line other than the bad one: 2 when the bad line is 1, otherwise 1.
                    const int other = line == 1 ? 2 : 1;
                    grid->SetValue(slips::colQntEa, other, 9);
                    grid->SetText(slips::colDirty, other, "1");
                    grid->SetText(slips::colDirty, line, "1");
                    s.bSlipChanged = true;
                }
                if (bad.col == 0)
                    s.bigo[1] = bad.text;
                else
                    grid->SetText(bad.col, line, bad.text);
                // The snapshot before the save must equal the one after, showing nothing was
                // written.
                const auto before = snapshot();
                statements.clear();
                // One box is accepted: the refusal message.
                seams.AcceptBoxes(1);
                EXPECT_FALSE(s.SaveData(false));
                EXPECT_TRUE(Writes().isEmpty()) << Writes().join('\n').toStdString();
                EXPECT_EQ(snapshot(), before);
                // A line's message starts with its position and field; a remark's starts with the
                // remark line's name alone.
                const QString named =
                    bad.col == 0 ? bad.field : U("%1번째 품목의 %2").arg(line).arg(bad.field);
                EXPECT_TRUE(seams.lastMsg().startsWith(named)) << seams.lastMsg().toStdString();
                // The refused slip stays changed, so the user can correct it and save again.
                EXPECT_TRUE(s.bSlipChanged);
            }
        }
    }
}

// What the columns hold is counted in characters, as the server counts them: a
// name as long as its column, all Hangul, is stored whole.
TEST_F(SlipStorageTest, ALineAsLongAsItsColumnsIsStoredWhole) {
    // The width is read from the server, in characters.
    const int nameLength = ColumnChars("buy_d", "pname");
    ASSERT_GT(nameLength, 0);
    SlipStorage& s = Store(slips::busiPurchase, "S00001");
    const QString name(nameLength, QChar(0xB611));  // 똑, two bytes each
    AddLine("P00001", name, 20, 10000, 500, 1, 0);
    // A name exactly as long as the column, all two-byte characters, must fit whole, which holds
    // only if the column counts characters and not bytes.
    ASSERT_TRUE(s.SaveData(false));
    EXPECT_EQ(db->Value("SELECT pname FROM buy_d"), name);
}
