// The screen after a save told done: the slip as stored. Another workstation
// changes, removes or adds lines of a loaded slip (its header kept) between
// the loading and the save, or just before the save's own look at the slip;
// the save of this window's change is done, and the grid then shows what is
// stored, with why; a save that met no change elsewhere costs one reading.
#include <gtest/gtest.h>

#include "SlipFixture.h"

using namespace slipstest;
using slips::SlipStorage;
using Screen = slips::SlipStorage::Screen;

namespace {

struct Kind {
    int busimode;
    const char* ccode;
    QString m, d;
};
const Kind kKinds[] = {{slips::busiSales, "C00001", "sale_m", "sale_d"},
                       {slips::busiPurchase, "S00001", "buy_m", "buy_d"}};

class SlipScreenTest : public SlipDbTest {
  protected:
    // Slip number 1 of the kind's customer, header 40, lines 1 to 3, loaded.
    SlipStorage& Loaded(const Kind& k) {
        db->Exec("DELETE FROM " + k.m + "; DELETE FROM " + k.d);
        db->Exec("INSERT INTO " + k.m + " (idx, dealdate, ccode, seq) VALUES (40, '2026-12-14', '" +
                 k.ccode + "', 1)");
        db->Exec(U("INSERT INTO %1 (idx1, idx2, pcode, pname, packqnt, price_bx, price_ea, qnt_bx, "
                   "total) VALUES (40, 1, 'P00001', '새우깡', 20, 11000, 1000, 1, 11000),"
                   "(40, 2, 'P00002', '초코파이', 12, 26000, 2200, 1, 26000),"
                   "(40, 3, 'P00003', '라면', 40, 32000, 800, 1, 32000)")
                     .arg(k.d));
        SlipStorage& s = Store(k.busimode, k.ccode);
        s.saleNo = "1";
        EXPECT_TRUE(s.LoadSlip());
        slips::AddRow(grid.get());
        EXPECT_EQ(grid->MaxRows(), 4);
        return s;
    }
    // This window's own change: the boxes of the line on `row`.
    void Change(SlipStorage& s, int row, int boxes) {
        grid->SetValue(slips::colQntBx, row, boxes);
        grid->SetText(slips::colDirty, row, "1");
        s.bSlipChanged = true;
    }
    // The lines on screen (the entry row left out) and as stored: number,
    // product and boxes.
    QList<QStringList> Shown() const {
        QList<QStringList> rows;
        for (int row = 1; row < grid->MaxRows(); ++row)
            rows << QStringList{shell::GetSpreadText(grid.get(), slips::colIdx2, row),
                                shell::GetSpreadText(grid.get(), slips::colPCode, row),
                                shell::GetSpreadText(grid.get(), slips::colQntBx, row)};
        return rows;
    }
    QList<QStringList> Stored(const Kind& k) {
        return db->Rows("SELECT idx2, pcode, qnt_bx FROM " + k.d +
                        " WHERE idx1 = 40 ORDER BY idx2");
    }
    // The statements that read the stored slip.
    int Readings() const {
        int n = 0;
        for (const QString& st : statements)
            if (st.startsWith("SELECT m.idx, m.prnbigo1")) ++n;
        return n;
    }
};

// What another workstation does, and when: before the save, or just before
// the save's look at the stored slip (after this save's last write).
struct Elsewhere {
    const char* what;
    const char* sql;  // %1 the line table
    bool atTheLook;
    Screen screen;
    QList<QStringList> stored;  // lines 1 to 3 after the save (line 1 has 7 boxes)
};
const Elsewhere kElsewhere[] = {
    {"nothing",
     "",
     false,
     Screen::Stored,
     {{"1", "P00001", "7"}, {"2", "P00002", "1"}, {"3", "P00003", "1"}}},
    {"lines 2 and 3 deleted",
     "DELETE FROM %1 WHERE idx1 = 40 AND idx2 IN (2, 3)",
     false,
     Screen::OthersChanged,
     {{"1", "P00001", "7"}}},
    {"line 3 deleted at the look",
     "DELETE FROM %1 WHERE idx1 = 40 AND idx2 = 3",
     true,
     Screen::OthersChanged,
     {{"1", "P00001", "7"}, {"2", "P00002", "1"}}},
    {"line 2 changed",
     "UPDATE %1 SET qnt_bx = 5, total = 130000 WHERE idx1 = 40 AND idx2 = 2",
     false,
     Screen::OthersChanged,
     {{"1", "P00001", "7"}, {"2", "P00002", "5"}, {"3", "P00003", "1"}}},
    {"line 4 added",
     "INSERT INTO %1 (idx1, idx2, pcode, pname, packqnt, price_bx, qnt_bx, total) VALUES (40, 4, "
     "'P00002', 'x', 12, 26000, 2, 52000)",
     false,
     Screen::OthersAdded,
     {{"1", "P00001", "7"}, {"2", "P00002", "1"}, {"3", "P00003", "1"}, {"4", "P00002", "2"}}},
};

TEST_F(SlipScreenTest, ASaveToldDoneLeavesTheStoredSlipOnScreen) {
    for (const Kind& k : kKinds) {
        for (const Elsewhere& e : kElsewhere) {
            SCOPED_TRACE(testing::Message() << k.d.toStdString() << ": " << e.what);
            SlipStorage& s = Loaded(k);
            Change(s, 1, 7);
            const QString other = *e.sql ? QString(e.sql).arg(k.d) : QString();
            if (!other.isEmpty() && !e.atTheLook) db->Exec(other);
            statements.clear();
            bool done = false;
            const testsupport::HookOverride<std::function<void(const QString&)>> atLook(
                SlipStorage::StatementObserver(), [&](const QString& sql) {
                    statements << sql;
                    if (e.atTheLook && !done && sql.startsWith("SELECT m.idx, m.prnbigo1")) {
                        done = true;
                        db->Exec(other);
                    }
                });
            seams.shown.clear();
            ASSERT_TRUE(s.SaveData(false));
            EXPECT_TRUE(seams.shown.isEmpty())
                << seams.lastMsg().toStdString();  // the window tells
            EXPECT_EQ(Stored(k), e.stored);
            EXPECT_EQ(Shown(), e.stored);
            EXPECT_EQ(s.ScreenAfterSave(), e.screen);
            EXPECT_EQ(s.LinesReloaded(), e.screen != Screen::Stored);
            EXPECT_FALSE(s.bSlipChanged);
            EXPECT_EQ(grid->MaxRows(), e.stored.size() + 1);  // the entry row below
            EXPECT_EQ(shell::GetSpreadText(grid.get(), slips::colPCode, grid->MaxRows()), "");
            // Met no change: one reading of the slip, after the last write.
            // Met one: a second reading fills the grid.
            EXPECT_EQ(Readings(), e.screen == Screen::Stored ? 1 : 2);
            EXPECT_TRUE(statements.last().startsWith("SELECT m.idx, m.prnbigo1"));
            EXPECT_TRUE(statements.value(statements.size() - Readings() - 1).startsWith("UPDATE"));
            // Shown as stored, the next save has nothing to write.
            statements.clear();
            seams.ExpectBox(U("수정된 내용이 없습니다."));
            EXPECT_TRUE(s.SaveData(false));
            EXPECT_TRUE(statements.isEmpty());
        }
    }
}

// A new slip's header holds only what its save wrote: it is not read again.
TEST_F(SlipScreenTest, ANewSlipsSaveReadsNothingMore) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.d.toStdString());
        SlipStorage& s = Store(k.busimode, k.ccode);
        AddLine("P00001", U("새우깡"), 20, 11000, 1000, 1, 0);
        statements.clear();
        ASSERT_TRUE(s.SaveData(false));
        EXPECT_EQ(Readings(), 0);
        EXPECT_EQ(s.ScreenAfterSave(), Screen::Stored);
        EXPECT_FALSE(s.LinesReloaded());
        // Its next save is a loaded slip's: looked at once.
        db->Exec("DELETE FROM " + k.d + " WHERE idx2 = 1");
        AddLine("P00002", U("초코파이"), 12, 26000, 2200, 1, 0);
        statements.clear();
        ASSERT_TRUE(s.SaveData(false));
        EXPECT_EQ(s.ScreenAfterSave(), Screen::OthersChanged);
        EXPECT_EQ(Shown(), QList<QStringList>({{"2", "P00002", "1"}}));
    }
}

// A stop at a line another workstation deleted keeps the screen as the user
// left it, lines deleted elsewhere too; the next save, told done, shows the
// slip as stored.
TEST_F(SlipScreenTest, AfterAStopAtADeletedLineTheNextSaveShowsTheStoredSlip) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.d.toStdString());
        SlipStorage& s = Loaded(k);
        Change(s, 2, 4);
        db->Exec("DELETE FROM " + k.d + " WHERE idx1 = 40 AND idx2 IN (2, 3)");
        const QString gone =
            U("다른 작업장에서 삭제된 품목입니다.\r\n다시 저장하면 새 품목으로 저장됩니다.");
        seams.ExpectBox(gone);
        EXPECT_FALSE(s.SaveData(false));
        EXPECT_EQ(seams.lastMsg(), gone);
        EXPECT_EQ(grid->MaxRows(), 4);  // line 3 still shown
        seams.shown.clear();
        ASSERT_TRUE(s.SaveData(false));
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(s.ScreenAfterSave(), Screen::OthersChanged);
        EXPECT_EQ(Stored(k), QList<QStringList>({{"1", "P00001", "1"}, {"2", "P00002", "4"}}));
        EXPECT_EQ(Shown(), Stored(k));
    }
}

// The slip deleted elsewhere after the save's last write: the save is not
// told done, and the screen stays as the user left it, a new slip.
TEST_F(SlipScreenTest, ASlipDeletedJustBeforeTheLookIsToldAsDeleted) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.d.toStdString());
        SlipStorage& s = Loaded(k);
        Change(s, 1, 7);
        bool deleted = false;
        const testsupport::HookOverride<std::function<void(const QString&)>> atLook(
            SlipStorage::StatementObserver(), [&](const QString& sql) {
                if (!deleted && sql.startsWith("SELECT m.idx, m.prnbigo1")) {
                    deleted = true;
                    db->Exec("DELETE FROM " + k.m);
                }
            });
        const QString gone =
            U("다른 작업장에서 삭제된 전표입니다.\r\n다시 저장하면 새 전표로 저장됩니다.");
        seams.ExpectBox(gone);
        EXPECT_FALSE(s.SaveData(false));
        EXPECT_EQ(seams.lastMsg(), gone);
        EXPECT_EQ(s.ScreenAfterSave(), Screen::Gone);
        EXPECT_EQ(s.saleNo, "0");
        EXPECT_TRUE(s.bSlipChanged);
        EXPECT_EQ(grid->MaxRows(), 4);
    }
}

// The check before a print, on a slip nothing was saved of: one reading, and
// the grid filled anew only when it differs.
TEST_F(SlipScreenTest, TheCheckReadsOnceAndFillsOnlyADifferentScreen) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.d.toStdString());
        SlipStorage& s = Loaded(k);
        statements.clear();
        EXPECT_EQ(s.CheckScreen(), Screen::Stored);
        EXPECT_EQ(Readings(), 1);
        EXPECT_FALSE(s.LinesReloaded());
        db->Exec("DELETE FROM " + k.d + " WHERE idx1 = 40 AND idx2 = 2");
        EXPECT_EQ(s.CheckScreen(), Screen::OthersChanged);
        EXPECT_EQ(Shown(), QList<QStringList>({{"1", "P00001", "1"}, {"3", "P00003", "1"}}));
        EXPECT_EQ(s.CheckScreen(), Screen::Stored);
    }
}

}  // namespace
