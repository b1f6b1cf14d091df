// The stored slip read as one, header and lines together, on the write
// connection: another workstation deleting the slip just before a reading is
// never shown as the stored slip. And the looks that judge a write are no
// part of the SQL log, which keeps what the program writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <memory>

#include "SlipFixture.h"
#include "core/Codecs.h"
#include "platform/Places.h"
#include "support/FaultProxy.h"

using namespace slipstest;
using slips::SlipStorage;

namespace {

// What the save or the delete was doing when it came to read the stored slip.
enum class Stop {
    Removal,          // a removed line another workstation changed
    Change,           // a changed line another workstation changed
    Takeover,         // a line whose insert lost its reply, changed elsewhere since
    DeleteCommand,    // the delete command, kept by another workstation's change
    EmptiedSave,      // every line removed and saved, kept the same way
    PastAnotherLine,  // a new line that went past another workstation's line
};

struct ReadingCase {
    int kind;
    Stop stop;
};

std::string Name(const ReadingCase& c) {
    static const char* const stops[] = {"Removal",       "Change",      "Takeover",
                                        "DeleteCommand", "EmptiedSave", "PastAnotherLine"};
    return std::string(c.kind == slips::busiSales ? "Sales" : "Purchase") +
           stops[static_cast<int>(c.stop)];
}
std::string CaseName(const testing::TestParamInfo<ReadingCase>& info) { return Name(info.param); }
void PrintTo(const ReadingCase& c, std::ostream* os) { *os << Name(c); }

class SlipReadingTest : public SlipDbTest {
  protected:
    static QString Head(int kind) { return kind == slips::busiSales ? "sale_m" : "buy_m"; }
    static QString Lines(int kind) { return kind == slips::busiSales ? "sale_d" : "buy_d"; }
    static QString Customer(int kind) { return kind == slips::busiSales ? "C00001" : "S00001"; }

    void FillThreeLines() {
        AddLine("P00001", U("새우깡"), 20, 11000, 1000, 2, 3);
        AddLine("P00002", U("초코파이"), 12, 26000, 2200, 1, 0);
        AddLine("P00003", U("라면"), 40, 32000, 800, 0, 4);
    }
    // A slip of three lines saved here and opened again, as a user has it on
    // screen (with its entry row).
    SlipStorage& LoadedThreeLines(int kind) {
        SlipStorage& s = Store(kind, Customer(kind));
        FillThreeLines();
        EXPECT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
        EXPECT_EQ(s.saleNo, "1");
        EXPECT_TRUE(s.LoadSlip()) << seams.lastMsg().toStdString();
        slips::AddRow(grid.get());
        return s;
    }
    void ChangeCell(int col, int row, double value) {
        grid->SetValue(col, row, value);
        grid->SetText(slips::colDirty, row, "1");
        store->bSlipChanged = true;
    }
    QString Cell(int col, int row) const { return shell::GetSpreadText(grid.get(), col, row); }
    // The products and quantities (boxes, pieces) of the grid's lines.
    QList<QStringList> Screen() const {
        QList<QStringList> lines;
        for (int row = 1; row < grid->MaxRows(); ++row)
            lines << QStringList{Cell(slips::colPCode, row), Cell(slips::colQntBx, row),
                                 Cell(slips::colQntEa, row)};
        return lines;
    }
    // This program's statements go through `proxy` from now on.
    void ConnectThrough(const testsupport::FaultProxy& proxy) {
        core::DBClose();
        qputenv("MYSQL_TCP_PORT", QByteArray::number(proxy.port()));
        ASSERT_TRUE(Connect(false));
    }
    const QString slipDeleted_ =
        U("다른 작업장에서 삭제된 전표입니다.\r\n다시 저장하면 새 전표로 저장됩니다.");
    // An observer of the slip's statements (each kept in `statements`) under
    // which another workstation deletes the header `idx` of `m` just before
    // the slip's first reading; `deleted` tells that it came.
    std::function<void(const QString&)> DeleteJustBeforeReading(const QString& m,
                                                                const QString& idx, bool& deleted);
    // The same, another workstation running `sql` just before the first reading.
    std::function<void(const QString&)> JustBeforeReading(const QString& sql, bool& done);
};

// The slip's reading statement (of its lines, whatever reads the header with
// them): not the whole-slip delete's locking read of its lines.
bool IsReading(const QString& sql) {
    return sql.contains("CHAR_LENGTH(pcode)") && !sql.endsWith("FOR UPDATE");
}

std::function<void(const QString&)> SlipReadingTest::DeleteJustBeforeReading(const QString& m,
                                                                             const QString& idx,
                                                                             bool& deleted) {
    return JustBeforeReading("DELETE FROM " + m + " WHERE idx = " + idx, deleted);
}

std::function<void(const QString&)> SlipReadingTest::JustBeforeReading(const QString& other,
                                                                       bool& done) {
    return [this, other, &done](const QString& sql) {
        statements << sql;
        if (done || !IsReading(sql)) return;
        done = true;
        db->Exec(other);
    };
}

class StoredSlipReading : public SlipReadingTest, public testing::WithParamInterface<ReadingCase> {
  protected:
    // The slip of the case brought to the point where the save or the delete
    // command will read the stored slip: a slip of three lines, another
    // workstation's change or line under it, this window's own change and a
    // typed line (none for the emptied save).
    struct Prepared {
        SlipStorage* s = nullptr;
        QString idx;
        // What the screen holds then, and what the next save stores.
        QList<QStringList> screen;
        // The slip's lines as stored by then, and the query that reads them.
        QString leftoversSql;
        QList<QStringList> leftovers;
        std::unique_ptr<testsupport::FaultProxy> proxy;
    };
    void Prepare(Prepared& p);
    // Runs the save or the delete command of the case.
    bool Run(SlipStorage& s) {
        return GetParam().stop == Stop::DeleteCommand ? s.DeleteSlip() : s.SaveData(false);
    }
};

void StoredSlipReading::Prepare(Prepared& p) {
    const int kind = GetParam().kind;
    const Stop stop = GetParam().stop;
    const QString d = Lines(kind);
    std::unique_ptr<testsupport::FaultProxy>& proxy = p.proxy;
    SlipStorage* slip = nullptr;
    QList<QStringList>& screen = p.screen;
    screen = {{"P00001", "2", "3"}, {"P00002", "1", ""}, {"P00003", "", "4"}, {"P00001", "", "9"}};
    if (stop == Stop::Takeover) {
        proxy = std::make_unique<testsupport::FaultProxy>(db->server().host, db->server().port);
        ASSERT_NO_FATAL_FAILURE(ConnectThrough(*proxy));
        slip = &Store(kind, Customer(kind));
        FillThreeLines();
        proxy->DropReplyTo(", 1, 'P00001'");
        seams.AcceptBoxes(2);  // the lost reply ("may have been applied"), then the step's
        ASSERT_FALSE(slip->SaveData(false));
        ASSERT_EQ(db->Value("SELECT qnt_ea FROM " + d + " WHERE idx2 = 1"), "3");
    } else {
        slip = &LoadedThreeLines(kind);
    }
    SlipStorage& s = *slip;
    p.s = slip;
    const QString idx = p.idx = QString::number(s.SlipId());
    const QString line = " WHERE idx1 = " + idx + " AND idx2 = ";
    switch (stop) {
        case Stop::Removal:
            db->Exec("UPDATE " + d + " SET qnt_ea = 7" + line + "1");
            s.RemoveLine(1);
            screen.removeFirst();
            break;
        case Stop::Change:
            db->Exec("UPDATE " + d + " SET qnt_ea = 7" + line + "2");
            ChangeCell(slips::colQntEa, 2, 5);
            screen[1][2] = "5";
            break;
        case Stop::Takeover:
            db->Exec("UPDATE " + d + " SET qnt_ea = 7" + line + "1");
            break;
        case Stop::DeleteCommand:
        case Stop::EmptiedSave:
            db->Exec("UPDATE " + d + " SET qnt_ea = 7" + line + "3");
            break;
        case Stop::PastAnotherLine:
            db->Exec("INSERT INTO " + d + " (idx1, idx2, pcode, pname, qnt_ea) VALUES (" + idx +
                     ", 4, 'P00002', 'other', 8)");
            break;
    }
    if (stop == Stop::EmptiedSave) {
        while (grid->MaxRows() > 1) s.RemoveLine(1);
        screen.clear();
    } else {
        AddLine("P00001", U("새우깡"), 20, 11000, 1000, 0, 9);
    }
    const QString leftoversSql = p.leftoversSql =
        "SELECT idx2, pcode, qnt_ea FROM " + d + " WHERE idx1 = " + idx + " ORDER BY idx2";
    QList<QStringList>& leftovers = p.leftovers;
    leftovers = db->Rows(leftoversSql);
    // The new line went in under the header, past the other workstation's.
    if (stop == Stop::PastAnotherLine) leftovers << QStringList{"5", "P00001", "9"};
}

// A stop reads the stored slip to show it: at a line another workstation
// changed (removing it, changing it, or taking over a line whose insert lost
// its reply), at the whole-slip delete another workstation's change kept, or
// after a save whose new line went past another workstation's line. Another
// workstation deletes the slip (its lines stay) just before that reading. The
// reading finds no header: the user is told that the slip was deleted
// elsewhere, the screen stays as the user left it (the typed line too), the
// slip is a new one, and the next save stores it whole as a new slip, nothing
// of the deleted slip's leftovers. Where the slip was to go as a whole (the
// delete command, a save with every line removed), it went, as asked: the
// user is told so, with nothing on screen and nothing promised to a save,
// which then stores nothing.
TEST_P(StoredSlipReading, FindsTheSlipDeletedJustBeforeItAndKeepsTheScreen) {
    const int kind = GetParam().kind;
    const Stop stop = GetParam().stop;
    const QString m = Head(kind), d = Lines(kind);
    Prepared p;
    ASSERT_NO_FATAL_FAILURE(Prepare(p));
    SlipStorage& s = *p.s;
    const QString idx = p.idx;
    const QList<QStringList>& screen = p.screen;
    const QString& leftoversSql = p.leftoversSql;
    const QList<QStringList>& leftovers = p.leftovers;
    // The other workstation deletes the slip just before the reading.
    bool deleted = false;
    const testsupport::HookOverride<std::function<void(const QString&)>> meanwhile(
        SlipStorage::StatementObserver(), DeleteJustBeforeReading(m, idx, deleted));
    QString numberAtBox;
    long long idAtBox = -1;
    const bool goes = stop == Stop::DeleteCommand || stop == Stop::EmptiedSave;
    int rowsAtBox = -1;
    s.screenChanged = [&] {
        numberAtBox = s.saleNo;
        idAtBox = s.SlipId();
        rowsAtBox = grid->MaxRows();
    };
    seams.shown.clear();
    seams.ExpectBox(goes ? U("다른 작업장에서 삭제된 전표입니다.") : slipDeleted_);
    EXPECT_EQ(Run(s), goes);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(seams.shown.size(), 1) << seams.lastMsg().toStdString();
    EXPECT_EQ(numberAtBox, "0");
    EXPECT_EQ(idAtBox, 0);
    EXPECT_EQ(s.SlipId(), 0);
    EXPECT_EQ(s.saleNo, "0");
    EXPECT_FALSE(s.LinesReloaded());
    // Nothing of the slip the user asked to go is left to save.
    EXPECT_EQ(s.bSlipChanged, !goes);
    if (goes) {
        EXPECT_EQ(rowsAtBox, 0);
        EXPECT_EQ(grid->MaxRows(), 0);
        EXPECT_EQ(db->Rows(leftoversSql), leftovers);
        // The window is cleared for the next slip, and its next save stores nothing.
        seams.shown.clear();
        EXPECT_TRUE(s.SaveData(false));
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "0");
        EXPECT_EQ(db->Rows(leftoversSql), leftovers);
        return;
    }
    EXPECT_EQ(rowsAtBox, grid->MaxRows());
    EXPECT_TRUE(s.bSlipChanged);
    // As the user left it, the typed line with it.
    EXPECT_EQ(Screen(), screen);
    // Nothing of the stop was written under the deleted header.
    EXPECT_EQ(db->Rows(leftoversSql), leftovers);

    // Saved again: the screen, whole, as a new slip.
    seams.shown.clear();
    ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    EXPECT_FALSE(s.LinesReloaded());
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "1");
    QList<QStringList> stored;
    for (const QStringList& l : screen)
        stored << QStringList{QString::number(stored.size() + 1), l[0], l[1].isEmpty() ? "0" : l[1],
                              l[2].isEmpty() ? "0" : l[2]};
    EXPECT_EQ(db->Rows("SELECT d.idx2, d.pcode, d.qnt_bx, d.qnt_ea FROM " + d + " AS d JOIN " + m +
                       " AS m ON m.idx = d.idx1 ORDER BY d.idx2"),
              stored);
    EXPECT_EQ(db->Rows(leftoversSql), leftovers);
    if (p.proxy) core::DBClose();
}

// The same readings, another workstation deleting the slip's lines (its
// header kept) just before each: the slip is there, with no line, and the
// screen shows it so. A stop says why it stopped and that the screen shows
// the stored slip (what was typed is gone from it, except for the emptied
// save, which typed nothing); a save that went past another workstation's
// line is done, and shows the stored slip too, the window telling why (its
// lines changed or removed elsewhere). Nothing of the stop is written.
TEST_P(StoredSlipReading, ShowsTheSlipWhoseLinesWereDeletedJustBeforeIt) {
    const int kind = GetParam().kind;
    const Stop stop = GetParam().stop;
    Prepared p;
    ASSERT_NO_FATAL_FAILURE(Prepare(p));
    SlipStorage& s = *p.s;
    bool deleted = false;
    const testsupport::HookOverride<std::function<void(const QString&)>> meanwhile(
        SlipStorage::StatementObserver(),
        JustBeforeReading("DELETE FROM " + Lines(kind) + " WHERE idx1 = " + p.idx, deleted));
    int rowsAtScreen = -1;
    s.screenChanged = [&] { rowsAtScreen = grid->MaxRows(); };
    const bool done = stop == Stop::PastAnotherLine;
    seams.shown.clear();
    if (!done) seams.AcceptBoxes(1);
    EXPECT_EQ(Run(s), done);
    ASSERT_TRUE(deleted);
    if (done) {
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(s.ScreenAfterSave(), SlipStorage::Screen::OthersChanged);
        EXPECT_FALSE(s.bSlipChanged);
    } else {
        const char* first = "";
        switch (stop) {
            case Stop::Removal:
                first = "삭제하려던 품목(새우깡)을 다른 작업장에서 수정했거나, ";
                break;
            case Stop::Change:
                first = "저장하려던 품목(초코파이)을 다른 작업장에서 수정했거나, ";
                break;
            case Stop::Takeover:
                first = "저장 결과를 알 수 없었던 품목(새우깡)을 다른 작업장에서 수정했거나, ";
                break;
            default:
                first = "전표를 삭제하지 않았습니다.\r\n";
                break;
        }
        const QString last =
            U("\r\n저장된 전표를 다시 표시합니다.") +
            (stop == Stop::EmptiedSave ? QString()
                                       : U(" 저장되지 않은 내용은 다시 입력해 주세요."));
        ASSERT_EQ(seams.shown.size(), 1);
        const QString box = seams.shown[0].text;
        EXPECT_TRUE(box.startsWith(U(first))) << box.toStdString();
        EXPECT_TRUE(box.endsWith(last)) << box.toStdString();
    }
    // The slip as stored: its header, no line, and the entry row below; the
    // window was told before the box.
    EXPECT_TRUE(s.LinesReloaded());
    EXPECT_EQ(rowsAtScreen, 1);
    EXPECT_EQ(grid->MaxRows(), 1);
    EXPECT_TRUE(Screen().isEmpty());
    EXPECT_EQ(QString::number(s.SlipId()), p.idx);
    EXPECT_EQ(s.saleNo, "1");
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + Head(kind) + " WHERE idx = " + p.idx), "1");
    EXPECT_TRUE(db->Rows(p.leftoversSql).isEmpty());
    if (p.proxy) core::DBClose();
}

INSTANTIATE_TEST_SUITE_P(EveryStop, StoredSlipReading, testing::ValuesIn([] {
                             std::vector<ReadingCase> cases;
                             for (int kind : {slips::busiSales, slips::busiPurchase})
                                 for (Stop stop : {Stop::Removal, Stop::Change, Stop::Takeover,
                                                   Stop::DeleteCommand, Stop::EmptiedSave,
                                                   Stop::PastAnotherLine})
                                     cases.push_back({kind, stop});
                             return cases;
                         }()),
                         CaseName);

// A slip opened by its number is read whole: another workstation deletes it
// just before the reading, and the window says that no such slip exists, with
// nothing of its leftovers on screen for a save to store again.
TEST_F(SlipReadingTest, ASlipDeletedJustBeforeItIsOpenedDoesNotExist) {
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        SCOPED_TRACE(kind);
        const QString m = Head(kind);
        SlipStorage& s = LoadedThreeLines(kind);
        const QString idx = QString::number(s.SlipId());
        bool deleted = false;
        const testsupport::HookOverride<std::function<void(const QString&)>> meanwhile(
            SlipStorage::StatementObserver(), DeleteJustBeforeReading(m, idx, deleted));
        s.saleNo = "1";
        seams.shown.clear();
        seams.ExpectBox(U("존재하지 않는 거래번호 입니다."));
        EXPECT_FALSE(s.LoadSlip());
        ASSERT_TRUE(deleted);
        EXPECT_EQ(seams.shown.size(), 1) << seams.lastMsg().toStdString();
        EXPECT_EQ(grid->MaxRows(), 0);
        EXPECT_EQ(s.SlipId(), 0);
        EXPECT_FALSE(s.bSlipChanged);
    }
}

// Its lines deleted just before it is opened (its header kept): the slip
// opens with no line, as stored, and nothing is said.
TEST_F(SlipReadingTest, ASlipWhoseLinesWereDeletedJustBeforeItIsOpenedOpensEmpty) {
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        SCOPED_TRACE(kind);
        SlipStorage& s = LoadedThreeLines(kind);
        const QString idx = QString::number(s.SlipId());
        bool deleted = false;
        const testsupport::HookOverride<std::function<void(const QString&)>> meanwhile(
            SlipStorage::StatementObserver(),
            JustBeforeReading("DELETE FROM " + Lines(kind) + " WHERE idx1 = " + idx, deleted));
        s.saleNo = "1";
        seams.shown.clear();
        EXPECT_TRUE(s.LoadSlip());
        ASSERT_TRUE(deleted);
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(grid->MaxRows(), 0);
        EXPECT_EQ(QString::number(s.SlipId()), idx);
        EXPECT_FALSE(s.bSlipChanged);
    }
}

// A slip opened by its number: its remarks, and every line as stored, in the
// order of their numbers; a slip whose header holds no line opens empty.
TEST_F(SlipReadingTest, ASlipOpensWithItsRemarksAndEveryLine) {
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        SCOPED_TRACE(kind);
        const QString m = Head(kind), d = Lines(kind);
        db->Exec("INSERT INTO " + m +
                 " (idx, dealdate, ccode, seq, prnbigo1, prnbigo2, prnbigo3) VALUES "
                 "(40, '2026-12-14', '" +
                 Customer(kind) + U("', 1, '첫째', '', 'third'), (41, '2026-12-14', '") +
                 Customer(kind) + "', 2, 'empty', '', '')");
        db->Exec("INSERT INTO " + d +
                 " (idx1, idx2, pcode, pname, qnt_ea) VALUES (40, 3, 'P00003', 'c', 3), "
                 "(40, 1, 'P00001', 'a', 1), (41, 9, 'P00002', 'x', 9), (40, 2, 'P00002', 'b', 2)");
        db->Exec("DELETE FROM " + m + " WHERE idx = 41");  // its line stays, under no header
        SlipStorage& s = Store(kind, Customer(kind));
        s.saleNo = "1";
        ASSERT_TRUE(s.LoadSlip()) << seams.lastMsg().toStdString();
        EXPECT_EQ(s.SlipId(), 40);
        EXPECT_EQ(s.bigo[0], U("첫째"));
        EXPECT_EQ(s.bigo[1], "");
        EXPECT_EQ(s.bigo[2], "third");
        ASSERT_EQ(grid->MaxRows(), 3);
        for (int row = 1; row <= 3; ++row) {
            EXPECT_EQ(Cell(slips::colIdx2, row), QString::number(row));
            EXPECT_EQ(Cell(slips::colQntEa, row), QString::number(row));
        }
        // A header with no line: the slip opens, with no line.
        db->Exec("INSERT INTO " + m +
                 " (idx, dealdate, ccode, seq, prnbigo1) VALUES (42, '2026-12-14', '" +
                 Customer(kind) + "', 3, 'none')");
        s.saleNo = "3";
        ASSERT_TRUE(s.LoadSlip()) << seams.lastMsg().toStdString();
        EXPECT_EQ(s.SlipId(), 42);
        EXPECT_EQ(s.bigo[0], "none");
        EXPECT_EQ(grid->MaxRows(), 0);
        // The deleted one does not exist.
        s.saleNo = "2";
        seams.ExpectBox(U("존재하지 않는 거래번호 입니다."));
        EXPECT_FALSE(s.LoadSlip());
        EXPECT_EQ(s.SlipId(), 0);
        EXPECT_EQ(grid->MaxRows(), 0);
        EXPECT_TRUE(s.bigo[0].isEmpty());
        db->Exec("DELETE FROM " + m + "; DELETE FROM " + d);
    }
    EXPECT_TRUE(seams.shown.size() == 2) << seams.lastMsg().toStdString();
}

// With a second host for reads, the stored slip is read on the write
// connection: a read server that lags behind would show a slip deleted on the
// write server as stored. Opening it, and reading it after a stop.
TEST_F(SlipReadingTest, TheStoredSlipIsReadOnTheWriteConnection) {
    core::DBClose();
    ASSERT_TRUE(Connect(false, "127.1")) << seams.lastMsg().toStdString();
    ASSERT_EQ(core::ReadConnIdx(), 1);
    const auto selects = [](int slot) {
        core::RecordsetPtr rs = core::DBConn(slot)->query("SHOW SESSION STATUS LIKE 'Com_select'");
        return rs ? rs->Value(1).toInt() : -1;
    };
    SlipStorage& s = LoadedThreeLines(slips::busiPurchase);
    // Opened again: read on the write connection alone.
    int read = selects(1), written = selects(0);
    s.saleNo = "1";
    ASSERT_TRUE(s.LoadSlip()) << seams.lastMsg().toStdString();
    EXPECT_EQ(grid->MaxRows(), 3);
    EXPECT_EQ(selects(1) - read, 0);
    EXPECT_GT(selects(0) - written, 0);
    slips::AddRow(grid.get());
    // A stop at a line changed elsewhere reads the slip to show it (a purchase
    // slip: its save reads nothing else).
    db->Exec("UPDATE buy_d SET qnt_ea = 7 WHERE idx2 = 2");
    ChangeCell(slips::colQntEa, 2, 5);
    read = selects(1);
    seams.AcceptBoxes(1);
    EXPECT_FALSE(s.SaveData(false));
    EXPECT_TRUE(s.LinesReloaded());
    EXPECT_EQ(Cell(slips::colQntEa, 2), "7");
    EXPECT_EQ(selects(1) - read, 0);
    core::DBClose();
}

// The SQL log keeps what the program writes. The looks that judge what a
// write did (a header or line update that changed nothing, a removal that
// deleted nothing) and the readings of the stored slip are not in it: a
// re-save of unchanged lines logs its updates alone. The whole-slip delete's
// transaction is, its locking reads with it, as it shows how it ended.
TEST_F(SlipReadingTest, TheSqlLogKeepsTheWritesAndNotTheLooks) {
    const QString path = platform::ProgramFolder() + "/SQLLog_261214.dat";
    const auto logged = [&] {
        QStringList lines;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& hex : f.readAll().split('\n'))
                if (!hex.trimmed().isEmpty())
                    lines << core::DecodeHexText(QString::fromLatin1(hex.trimmed()))
                                 .section('\t', 1)
                                 .chopped(1);
        QFile::remove(path);
        return lines;
    };
    const auto firstWords = [](const QStringList& lines) {
        QStringList words;
        for (const QString& l : lines) words << l.section(' ', 0, 1);
        return words;
    };
    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        SCOPED_TRACE(kind);
        const QString m = Head(kind), d = Lines(kind);
        core::DBClose();
        ASSERT_TRUE(Connect(true));
        SlipStorage& s = LoadedThreeLines(kind);
        const QString idx = QString::number(s.SlipId());
        logged();
        // Unchanged, saved again: the header's remarks and line 2.
        ChangeCell(slips::colQntBx, 2, 1);
        ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
        const QStringList resave = logged();
        EXPECT_EQ(firstWords(resave), QStringList({"UPDATE " + m, "UPDATE " + d}))
            << resave.join('\n').toStdString();
        // A removal that meets another workstation's change stops; the stored
        // slip is read to show it.
        db->Exec("UPDATE " + d + " SET qnt_ea = 7 WHERE idx2 = 1");
        s.RemoveLine(1);
        seams.AcceptBoxes(1);
        EXPECT_FALSE(s.SaveData(false));
        EXPECT_TRUE(s.LinesReloaded());
        EXPECT_EQ(firstWords(logged()), QStringList({"DELETE FROM"}));
        // The delete command, kept by another workstation's line, then done.
        db->Exec("INSERT INTO " + d + " (idx1, idx2, pcode, qnt_ea) VALUES (" + idx +
                 ", 4, 'P00002', 8)");
        seams.AcceptBoxes(1);
        EXPECT_FALSE(s.DeleteSlip());
        EXPECT_TRUE(s.LinesReloaded());
        const QString headerLock = "SELECT idx FROM " + m + " WHERE idx = " + idx + " FOR UPDATE";
        // The transaction from its start to its end, its locking reads of the
        // header and the lines in it, and no other read.
        const auto transaction = [&](const QStringList& log, const QString& end) {
            SCOPED_TRACE(log.join('\n').toStdString());
            ASSERT_GE(log.size(), 4);
            EXPECT_EQ(log.first(), "START TRANSACTION");
            EXPECT_EQ(log.last(), end);
            EXPECT_TRUE(log.contains(headerLock));
            EXPECT_EQ(log.filter(QRegularExpression("^SELECT idx2, pcode.* FOR UPDATE$")).size(),
                      1);
            for (const QString& l : log) {
                if (l.startsWith("SELECT")) {
                    EXPECT_TRUE(l.endsWith(" FOR UPDATE")) << l.toStdString();
                }
            }
        };
        transaction(logged(), "ROLLBACK");
        EXPECT_TRUE(s.DeleteSlip()) << seams.lastMsg().toStdString();
        const QStringList done = logged();
        transaction(done, "COMMIT");
        EXPECT_TRUE(done.contains("DELETE FROM " + m + " WHERE idx = " + idx));
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "0");
    }
}

}  // namespace
