// Slips on tables as an older installation may have left them, sales and
// purchases: line tables in Unicode holding Korean lines that another program
// stored over a utf8mb4 connection, and slip tables without the unique keys a
// slip relies on, holding the rows those keys would have refused.
#include <gtest/gtest.h>
#include <mysql.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <memory>

#include "SlipFixture.h"
#include "core/StoredTables.h"
#include "core/muMySQL_Func.h"
#include "support/FaultProxy.h"
#include "support/HelperPrograms.h"

using namespace slipstest;
using slips::SlipStorage;

namespace {

struct Kind {
    int kind;
    const char* m;
    const char* d;
    const char* code;
};
const Kind kKinds[] = {{slips::busiSales, "sale_m", "sale_d", "C00001"},
                       {slips::busiPurchase, "buy_m", "buy_d", "S00001"}};

class SlipTablesTest : public SlipDbTest {
  protected:
    // Statements of another program, whose connection is in utf8mb4 (the
    // character set most take today).
    void RunUtf8(const QStringList& statements) {
        MYSQL* c = mysql_init(nullptr);
        mysql_options(c, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        const testsupport::DbServer& s = db->server();
        ASSERT_NE(mysql_real_connect(c, s.host.toUtf8(), s.user.toUtf8(), s.password.toUtf8(),
                                     db->name().toUtf8(), s.port, nullptr, 0),
                  nullptr)
            << mysql_error(c);
        for (const QString& sql : statements)
            EXPECT_EQ(mysql_query(c, sql.toUtf8()), 0)
                << mysql_error(c) << " in " << sql.toStdString();
        mysql_close(c);
    }
    // A slip stored by another program: header 40, number 1 of the day, and
    // its lines (idx2, name, boxes).
    void StoreSlip(const Kind& k, const QList<std::tuple<int, QString, int>>& lines) {
        db->Exec(QString("DELETE FROM %1; DELETE FROM %2").arg(k.m, k.d));
        db->Exec(QString("INSERT INTO %1 (idx, dealdate, ccode, seq) VALUES (40, '2026-12-14', "
                         "'%2', 1)")
                     .arg(k.m, k.code));
        QStringList inserts;
        for (const auto& [idx2, name, boxes] : lines)
            inserts << QString(
                           "INSERT INTO %1 (idx1, idx2, pcode, pname, packqnt, price_bx, "
                           "qnt_bx, total) VALUES (40, %2, 'P00002', '%3', 12, 26000, %4, %5)")
                           .arg(k.d)
                           .arg(idx2)
                           .arg(name)
                           .arg(boxes)
                           .arg(26000 * boxes);
        RunUtf8(inserts);
    }
    // The tables as the server has them now, as the program learns them when
    // it connects.
    void Relearn() { core::LearnStoredTables(); }
    SlipStorage& Opened(const Kind& k) {
        SlipStorage& s = Store(k.kind, k.code);
        s.saleNo = "1";
        return s;
    }
    void ChangeBoxes(int row, int boxes) {
        grid->SetValue(slips::colQntBx, row, boxes);
        grid->SetText(slips::colDirty, row, "1");
        store->bSlipChanged = true;
    }
    static QString Utf8Hex(const QString& s) { return QString(s.toUtf8().toHex().toUpper()); }
};

}  // namespace

// What the statements compare and read, run on the server: on a Unicode line
// table every text is found and read as its characters, exactly (a name with
// a blank at either end too, which a trailing blank alone tells from another);
// the code page's bytes compared with the column's own never meet.
TEST_F(SlipTablesTest, UnicodeLineTextsAreComparedAndReadAsCharacters) {
    const QString names[] = {U("초코파이"), U(" 초코파이 "), U("초코파이 ")};
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.d);
        for (const char* charset : {"euckr", "utf8mb4"}) {
            SCOPED_TRACE(charset);
            const bool unicode = QLatin1String(charset) == QLatin1String("utf8mb4");
            db->Exec(QString("ALTER TABLE %1 CONVERT TO CHARACTER SET %2").arg(k.d, charset));
            StoreSlip(k, {{1, names[0], 1}, {2, names[1], 2}, {3, names[2], 3}});
            slips::TableShape shape;
            shape.sets.fill(unicode ? core::TextSet::Unicode : core::TextSet::CodePage);
            if (unicode) shape.charsets.fill("utf8mb4");
            const slips::SlipStatements st(k.m, k.d, k.kind == slips::busiSales, shape);
            core::RecordsetPtr rs;
            ASSERT_EQ(core::OpenRS(rs, st.ReadStored("m.idx = 40")), 3);
            QList<slips::LineValues> read;
            for (int r = 0; r < 3; ++r)
                read << st.StoredLine(*rs, r, slips::SlipStatements::kHeaderFields);
            core::CloseRS(rs);
            for (int r = 0; r < 3; ++r) {
                SCOPED_TRACE(r);
                EXPECT_EQ(read[r].pname, names[r]);
                // Each matches its own row alone.
                EXPECT_EQ(db->Value(QString("SELECT GROUP_CONCAT(idx2) FROM %1 WHERE idx1 = 40 "
                                            "AND ")
                                        .arg(k.d) +
                                    st.Holds({read[r]})),
                          QString::number(r + 1));
                slips::LineValues changed = read[r];
                changed.qnt_bx += 10;
                EXPECT_EQ(core::ExecSQL(st.LineUpdate(40, changed, r + 1, {read[r]})), 1);
            }
            EXPECT_EQ(core::ExecSQL(st.LineDelete(40, 2, {read[1]})), 0) << "changed since";
            read[1].qnt_bx += 10;
            EXPECT_EQ(core::ExecSQL(st.LineDelete(40, 2, {read[1]})), 1);
            EXPECT_EQ(
                db->Value(QString("SELECT GROUP_CONCAT(qnt_bx ORDER BY idx2) FROM %1").arg(k.d)),
                "11,13");
            if (!unicode) continue;
            // The comparison of old on this table: the code page's bytes
            // against the column's UTF-8 ones.
            slips::TableShape old;
            const slips::SlipStatements bytes(k.m, k.d, k.kind == slips::busiSales, old);
            EXPECT_EQ(db->Value(QString("SELECT COUNT(*) FROM %1 WHERE idx1 = 40 AND ").arg(k.d) +
                                bytes.Holds({read[0]})),
                      "0");
        }
    }
}

// The program on a Unicode line table: a stored Korean line (one whose name
// has a blank at either end too) is changed and another removed, told done,
// and each stored as saved; what it did not change keeps its characters.
TEST_F(SlipTablesTest, StoredKoreanLinesOfUnicodeTablesAreChangedAndRemoved) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.d);
        db->Exec(QString("ALTER TABLE %1 CONVERT TO CHARACTER SET utf8mb4").arg(k.d));
        Relearn();
        ASSERT_EQ(core::StoredTables::SetOf(k.d, "pname"), core::TextSet::Unicode);
        StoreSlip(k, {{1, U("초코파이"), 1}, {2, U(" 초코파이 "), 2}, {3, U("새우깡"), 3}});
        SlipStorage& s = Opened(k);
        ASSERT_TRUE(s.LoadSlip()) << seams.lastMsg().toStdString();
        slips::AddRow(grid.get());
        ASSERT_EQ(grid->MaxRows(), 4);
        ChangeBoxes(1, 5);
        ChangeBoxes(2, 6);
        s.RemoveLine(3);
        seams.shown.clear();
        ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_FALSE(s.LinesReloaded());
        const QList<QStringList> stored =
            db->Rows(QString("SELECT idx2, HEX(pname), qnt_bx FROM %1 ORDER BY idx2").arg(k.d));
        ASSERT_EQ(stored.size(), 2);
        EXPECT_EQ(stored[0], QStringList({"1", Utf8Hex(U("초코파이")), "5"}));
        // Written as the window shows it, as on the program's own tables.
        EXPECT_EQ(stored[1][0], "2");
        EXPECT_TRUE(stored[1][1] == Utf8Hex(U(" 초코파이 ")) ||
                    stored[1][1] == Utf8Hex(U("초코파이")))
            << stored[1][1].toStdString();
        EXPECT_EQ(stored[1][2], "6");
        // And again, from what the save left: each line as this window wrote it.
        ChangeBoxes(2, 7);
        ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
        s.RemoveLine(1);
        ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(db->Value(QString("SELECT GROUP_CONCAT(idx2, ':', qnt_bx) FROM %1").arg(k.d)),
                  "2:7");
    }
}

// Tables without the key that keeps a slip number to one header, or a line
// number to one line of a slip, holding two: the slip is never opened as
// one. The user is told which slip and why; nothing of it is on screen.
TEST_F(SlipTablesTest, ASlipOfDoubledNumbersIsNeverOpened) {
    enum Doubled { Headers, Lines };
    for (const Kind& k : kKinds) {
        for (const Doubled doubled : {Headers, Lines}) {
            SCOPED_TRACE(std::string(k.d) + (doubled == Headers ? " headers" : " lines"));
            if (doubled == Headers)
                db->Exec(QString("ALTER TABLE %1 DROP INDEX ux_%1_slip").arg(k.m));
            else
                db->Exec(QString("ALTER TABLE %1 DROP PRIMARY KEY").arg(k.d));
            Relearn();
            StoreSlip(k, {{1, U("초코파이"), 1}, {2, U("새우깡"), 2}});
            if (doubled == Headers) {
                db->Exec(QString("INSERT INTO %1 (idx, dealdate, ccode, seq) VALUES (41, "
                                 "'2026-12-14', '%2', 1)")
                             .arg(k.m, k.code));
                db->Exec(QString("INSERT INTO %1 (idx1, idx2, pcode, pname, qnt_bx) VALUES (41, 1, "
                                 "'P00001', 'x', 9)")
                             .arg(k.d));
            } else {
                db->Exec(QString("INSERT INTO %1 (idx1, idx2, pcode, pname, qnt_bx) SELECT idx1, "
                                 "idx2, pcode, pname, qnt_bx FROM %1 WHERE idx2 = 2")
                             .arg(k.d));
            }
            SlipStorage& s = Opened(k);
            const QString box =
                doubled == Headers
                    ? U("거래일 2026-12-14, 거래처 %1의 1번 전표는 같은 번호로 저장된 전표가 둘 "
                        "이상 있어 하나의 전표로 불러오거나 저장할 수 없습니다.\r\n중복된 전표를 "
                        "정리한 뒤 다시 불러와 주세요.")
                          .arg(k.code)
                    : U("거래일 2026-12-14, 거래처 %1의 1번 전표에는 같은 품목번호(2)로 저장된 "
                        "품목이 둘 이상 있어 하나의 전표로 불러오거나 저장할 수 "
                        "없습니다.\r\n중복된 "
                        "품목을 정리한 뒤 다시 불러와 주세요.")
                          .arg(k.code);
            seams.ExpectBox(box);
            EXPECT_FALSE(s.LoadSlip());
            EXPECT_EQ(seams.lastMsg(), box);
            EXPECT_EQ(grid->MaxRows(), 0);
            EXPECT_EQ(s.SlipId(), 0);
            // The keys back for the next case.
            db->Exec(QString("DELETE FROM %1; DELETE FROM %2").arg(k.m, k.d));
            if (doubled == Headers)
                db->Exec(QString("ALTER TABLE %1 ADD UNIQUE KEY ux_%1_slip (dealdate, ccode, seq)")
                             .arg(k.m));
            else
                db->Exec(QString("ALTER TABLE %1 ADD PRIMARY KEY (idx1, idx2)").arg(k.d));
        }
    }
}

// A slip opened whole whose line number another workstation doubled
// meanwhile, on a line table without its key: a change touches one row, and
// the reading after a stop, which meets the two rows, takes the slip off the
// screen and tells why; nothing is written to it after.
TEST_F(SlipTablesTest, LinesDoubledAfterOpeningAreTouchedOneRowAtATimeAndNeverShown) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.d);
        db->Exec(QString("ALTER TABLE %1 DROP PRIMARY KEY").arg(k.d));
        Relearn();
        ASSERT_FALSE(core::StoredTables::HasLineKey(k.d));
        StoreSlip(k, {{1, U("초코파이"), 1}, {2, U("새우깡"), 2}, {3, U("라면"), 3}});
        SlipStorage& s = Opened(k);
        ASSERT_TRUE(s.LoadSlip()) << seams.lastMsg().toStdString();
        slips::AddRow(grid.get());
        // Another tool stores lines 1 and 3 again, as they are.
        for (int idx2 : {1, 3})
            db->Exec(QString("INSERT INTO %1 SELECT * FROM %1 WHERE idx2 = %2").arg(k.d).arg(idx2));
        ChangeBoxes(1, 5);
        s.RemoveLine(3);
        const QString box = U("거래일 2026-12-14, 거래처 %1의 1번 전표에는 같은 품목번호(1)로 "
                              "저장된 품목이 둘 이상 있어 하나의 전표로 불러오거나 저장할 수 "
                              "없습니다.\r\n중복된 품목을 정리한 뒤 다시 불러와 주세요.")
                                .arg(k.code);
        // The save's look at the stored slip after its writes meets the
        // doubled numbers: told, and the slip is off the screen.
        seams.ExpectBox(box);
        EXPECT_FALSE(s.SaveData(false));
        EXPECT_EQ(seams.lastMsg(), box);
        EXPECT_EQ(db->Value(QString("SELECT GROUP_CONCAT(idx2, ':', qnt_bx ORDER BY idx2, qnt_bx) "
                                    "FROM %1")
                                .arg(k.d)),
                  "1:1,1:5,2:2,3:3");
        EXPECT_EQ(grid->MaxRows(), 1);
        EXPECT_EQ(s.SlipId(), 0);
        // Put right and opened again; another tool doubles lines 1 and 3 again.
        db->Exec(QString("DELETE FROM %1 WHERE idx2 = 3 OR (idx2 = 1 AND qnt_bx = 1)").arg(k.d));
        s.saleNo = "1";
        ASSERT_TRUE(s.LoadSlip()) << seams.lastMsg().toStdString();
        slips::AddRow(grid.get());
        db->Exec(QString("INSERT INTO %1 SELECT * FROM %1 WHERE idx2 = 1").arg(k.d));
        // A change of line 2 meets another workstation's change: the stop's
        // reading meets the doubled numbers.
        db->Exec(QString("UPDATE %1 SET qnt_bx = 8 WHERE idx2 = 2").arg(k.d));
        ChangeBoxes(2, 4);
        statements.clear();
        seams.ExpectBox(box);
        EXPECT_FALSE(s.SaveData(false));
        EXPECT_EQ(seams.lastMsg(), box);
        EXPECT_EQ(grid->MaxRows(), 1);  // the entry row alone
        EXPECT_EQ(s.SlipId(), 0);
        EXPECT_EQ(s.saleNo, "0");
        EXPECT_TRUE(s.LinesReloaded());
        // The save's own writes (the header's remarks, the line), none after the stop.
        const QStringList writes = Writes();
        ASSERT_EQ(writes.size(), 2) << writes.join('\n').toStdString();
        EXPECT_TRUE(writes[0].startsWith("UPDATE " + QString(k.m)));
        EXPECT_TRUE(writes[1].startsWith("UPDATE " + QString(k.d)));
        statements.clear();
        EXPECT_TRUE(s.SaveData(true));  // nothing to save
        EXPECT_TRUE(Writes().isEmpty()) << Writes().join('\n').toStdString();
        db->Exec(QString("DELETE FROM %1; ALTER TABLE %1 ADD PRIMARY KEY (idx1, idx2)").arg(k.d));
    }
}

// The delete command on a slip whose line another tool stored again as it
// is, after the slip was opened, on a line table without its key: the two
// rows are no line the window knows, so the slip stays, and the reading
// tells why.
TEST_F(SlipTablesTest, AWholeSlipDeleteKeepsASlipWhoseLineWasDoubledMeanwhile) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.d);
        db->Exec(QString("ALTER TABLE %1 DROP PRIMARY KEY").arg(k.d));
        Relearn();
        StoreSlip(k, {{1, U("초코파이"), 1}, {2, U("새우깡"), 2}});
        SlipStorage& s = Opened(k);
        ASSERT_TRUE(s.LoadSlip()) << seams.lastMsg().toStdString();
        slips::AddRow(grid.get());
        db->Exec(QString("INSERT INTO %1 SELECT * FROM %1 WHERE idx2 = 1").arg(k.d));
        seams.AllowUnscripted("the doubled slip's box is read below");
        EXPECT_FALSE(s.DeleteSlip());
        EXPECT_TRUE(seams.lastMsg().contains(U("같은 품목번호(1)로")))
            << seams.lastMsg().toStdString();
        EXPECT_EQ(db->Value(QString("SELECT COUNT(*) FROM %1").arg(k.m)), "1");
        EXPECT_EQ(grid->MaxRows(), 1);  // nothing of it shown
        db->Exec(QString("DELETE FROM %1; ALTER TABLE %1 ADD PRIMARY KEY (idx1, idx2)").arg(k.d));
    }
}

// A line insert whose reply was lost, saved again, on a line table without
// its key: stored once.
TEST_F(SlipTablesTest, ALostLineInsertSavedAgainIsStoredOnceWithoutTheLineKey) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    const struct Port {
        QByteArray was = qgetenv("MYSQL_TCP_PORT");
        ~Port() { was.isNull() ? qunsetenv("MYSQL_TCP_PORT") : qputenv("MYSQL_TCP_PORT", was); }
    } restore;
    core::DBClose();
    qputenv("MYSQL_TCP_PORT", QByteArray::number(proxy.port()));
    ASSERT_TRUE(Connect(false));
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.d);
        db->Exec(QString("ALTER TABLE %1 DROP PRIMARY KEY").arg(k.d));
        Relearn();
        ASSERT_FALSE(core::StoredTables::HasLineKey(k.d));
        SlipStorage& s = Store(k.kind, k.code);
        AddLine("P00001", U("새우깡"), 20, 11000, 1000, 2, 3);
        AddLine("P00002", U("초코파이"), 12, 26000, 2200, 1, 0);
        proxy.DropReplyTo(QByteArray("INSERT INTO ") + k.d);
        seams.AcceptBoxes(2);  // the connection's "may have been applied", then the save's
        EXPECT_FALSE(s.SaveData(false));
        EXPECT_EQ(seams.lastMsg(), U("자료 저장중 Detail에서 오류가 발생했습니다."));
        EXPECT_EQ(db->Value(QString("SELECT COUNT(*) FROM %1").arg(k.d)), "1");
        seams.shown.clear();
        ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(
            db->Value(
                QString("SELECT GROUP_CONCAT(idx2, ':', pcode ORDER BY idx2) FROM %1").arg(k.d)),
            "1:P00001,2:P00002");
        db->Exec(
            QString("DELETE FROM %1; DELETE FROM %2; ALTER TABLE %2 ADD PRIMARY KEY (idx1, idx2)")
                .arg(k.m, k.d));
    }
}

// Two workstations saving new slips for one customer and day at once, on a
// header table without its key: both take number 1, and the one stored later
// moves on to the next number before its first line; the one stored first
// keeps it. (The other workstation's header goes in just before this one's,
// or just after this one's look.)
TEST_F(SlipTablesTest, TwoNewSlipsAtOnceNeverKeepOneNumberWithoutTheHeaderKey) {
    for (const Kind& k : kKinds) {
        for (const bool otherFirst : {true, false}) {
            SCOPED_TRACE(std::string(k.m) + (otherFirst ? " other first" : " other after"));
            db->Exec(QString("ALTER TABLE %1 DROP INDEX ux_%1_slip").arg(k.m));
            Relearn();
            ASSERT_FALSE(core::StoredTables::HasSlipNumberKey(k.m));
            SlipStorage& s = Store(k.kind, k.code);
            AddLine("P00001", U("새우깡"), 20, 11000, 1000, 2, 3);
            const QString other = QString(
                                      "INSERT INTO %1 (dealdate, ccode, seq) VALUES "
                                      "('2026-12-14', '%2', 1)")
                                      .arg(k.m, k.code);
            bool done = false;
            // Just before this one's header, or after its look: at its first line.
            const QString at = "INSERT INTO " + QString(otherFirst ? k.m : k.d);
            slips::SlipStorage::StatementObserver() = [&](const QString& sql) {
                statements << sql;
                if (sql.startsWith(at) && !std::exchange(done, true)) db->Exec(other);
            };
            ASSERT_TRUE(s.SaveData(false)) << seams.lastMsg().toStdString();
            slips::SlipStorage::StatementObserver() = [this](const QString& sql) {
                statements << sql;
            };
            ASSERT_TRUE(done);
            const QString mine = otherFirst ? "2" : "1";
            EXPECT_EQ(s.saleNo, mine);
            EXPECT_EQ(
                db->Value(QString("SELECT seq FROM %1 WHERE idx = %2").arg(k.m).arg(s.SlipId())),
                mine);
            EXPECT_EQ(db->Value(QString("SELECT GROUP_CONCAT(seq ORDER BY idx) FROM %1").arg(k.m)),
                      otherFirst ? "1,2" : "1,1");
            EXPECT_EQ(db->Value(QString("SELECT GROUP_CONCAT(idx1) FROM %1").arg(k.d)),
                      QString::number(s.SlipId()));
            db->Exec(QString("DELETE FROM %1; DELETE FROM %2").arg(k.m, k.d));
            db->Exec(QString("ALTER TABLE %1 ADD UNIQUE KEY ux_%1_slip (dealdate, ccode, seq)")
                         .arg(k.m));
        }
    }
}

// Opening a slip, by its number or by its id, reads the header and its lines
// in the line key's order: the plan sorts nothing (a sort of an outer join's
// lines is done in a temporary table, 1.3x the server time at 2,000 lines).
TEST_F(SlipTablesTest, TheStoredSlipIsReadWithoutASort) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.d);
        StoreSlip(k, {{1, U("초코파이"), 1}, {2, U("새우깡"), 2}, {3, U("라면"), 3}});
        db->Exec(QString("ANALYZE TABLE %1, %2").arg(k.m, k.d));
        const slips::SlipStatements st(k.m, k.d, k.kind == slips::busiSales);
        for (const QString& which :
             {QString("m.dealdate = '2026-12-14' AND m.ccode = '%1' AND m.seq = 1").arg(k.code),
              QString("m.idx = 40")}) {
            SCOPED_TRACE(which.toStdString());
            const QList<QStringList> plan = db->Rows("EXPLAIN " + st.ReadStored(which));
            ASSERT_EQ(plan.size(), 2);
            for (const QStringList& table : plan) {
                EXPECT_FALSE(table.value(9).contains("filesort")) << table.join(' ').toStdString();
                EXPECT_FALSE(table.value(9).contains("temporary")) << table.join(' ').toStdString();
            }
            EXPECT_EQ(plan[1].value(5), "PRIMARY") << "the lines by the line key";
            core::RecordsetPtr rs;
            ASSERT_EQ(core::OpenRS(rs, st.ReadStored(which)), 3);
            for (int r = 0; r < 3; ++r)
                EXPECT_EQ(rs->Cell(r, slips::SlipStatements::kHeaderFields),
                          QString::number(r + 1));
            core::CloseRS(rs);
        }
    }
}

// The same with programs of their own, numbering slips at once: every save
// told done has a number of its own and its lines (SlipWorker: 50 sales slips
// of one customer and day each).
TEST_F(SlipTablesTest, FourProgramsNumberSlipsAtOnceWithoutTheHeaderKey) {
    db->Exec("ALTER TABLE sale_m DROP INDEX ux_sale_m_slip");
    const WorkerSaves said = RunSlipWorkers(db->name());
    const QSet<QString>& ok = said.ok;
    const int failed = said.failed, silent = said.silent, lines = said.lines;
    EXPECT_EQ(lines, 200);
    EXPECT_EQ(silent, 0);
    EXPECT_EQ(ok.size() + failed, 200) << "two saves reported the same slip";
    EXPECT_GT(ok.size(), 100);
    // Every header told done under a number of its own, with both its lines.
    EXPECT_EQ(db->Value("SELECT COUNT(DISTINCT seq) FROM sale_m WHERE idx IN (SELECT idx1 FROM "
                        "sale_d)"),
              QString::number(ok.size()));
    for (const QString& idx : ok)
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d WHERE idx1 = " + idx), "2")
            << idx.toStdString();
}
