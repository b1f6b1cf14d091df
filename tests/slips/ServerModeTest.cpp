// The program against servers whose SQL mode would read its statements
// otherwise than they are written: a server of the test's own (the shared one's
// mode is left alone), its global mode set to each such mode in turn. Texts with
// a backslash, a quote, % and _ are saved, loaded and found as typed, on both
// connection slots and on connections made anew after a loss. And against a
// server whose sessions default to READ COMMITTED: the program's still lock
// what they read. And against servers whose other defaults for new sessions
// (autocommit off, a chained COMMIT, a row limit, an init_connect that changes
// the character set) would lose saves told done, cut reads or garble Korean
// text, and slip tables without transactions, which the user is told of.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <functional>
#include <memory>

#include "SlipFixture.h"
#include "controls/HCText.h"
#include "core/cuMySQL.h"
#include "core/modMain.h"
#include "core/modMainSQL.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/RecordContract.h"
#include "platform/Forms.h"
#include "platform/SettingsStore.h"
#include "support/OwnDbServer.h"

using core::U;

namespace {

// A mode as a text of its flags in order (plain text in a failure's message).
std::string Sorted(QStringList flags) {
    flags.sort();
    return flags.join(',').toStdString();
}

// The server's global mode, and the mode each session of the program must run
// in: the flags that change how a statement reads or what it stores go, the
// rest of the server's mode stays, strict mode is added.
const struct ModeCase {
    const char* server;
    const char* session;  // without the strict flags, which every session has
} kModes[] = {
    {"NO_BACKSLASH_ESCAPES", ""},
    {"ANSI", ""},
    {"ORACLE", "NO_KEY_OPTIONS,NO_TABLE_OPTIONS,NO_FIELD_OPTIONS,NO_AUTO_CREATE_USER"},
    {"MSSQL", "NO_KEY_OPTIONS,NO_TABLE_OPTIONS,NO_FIELD_OPTIONS"},
    {"POSTGRESQL", "NO_KEY_OPTIONS,NO_TABLE_OPTIONS,NO_FIELD_OPTIONS"},
    {"DB2", "NO_KEY_OPTIONS,NO_TABLE_OPTIONS,NO_FIELD_OPTIONS"},
    {"MAXDB", "NO_KEY_OPTIONS,NO_TABLE_OPTIONS,NO_FIELD_OPTIONS,NO_AUTO_CREATE_USER"},
    {"MYSQL323", ""},
    {"MYSQL40", ""},
    {"ANSI_QUOTES,PIPES_AS_CONCAT,IGNORE_SPACE,HIGH_NOT_PRECEDENCE,REAL_AS_FLOAT", ""},
    {"EMPTY_STRING_IS_NULL,PAD_CHAR_TO_FULL_LENGTH,SIMULTANEOUS_ASSIGNMENT", ""},
    {"TRADITIONAL,ONLY_FULL_GROUP_BY,NO_AUTO_VALUE_ON_ZERO,NO_BACKSLASH_ESCAPES,ORACLE",
     "NO_ZERO_IN_DATE,NO_ZERO_DATE,ERROR_FOR_DIVISION_BY_ZERO,TRADITIONAL,NO_AUTO_CREATE_USER,"
     "NO_ENGINE_SUBSTITUTION,ONLY_FULL_GROUP_BY,NO_AUTO_VALUE_ON_ZERO,NO_KEY_OPTIONS,"
     "NO_TABLE_OPTIONS,NO_FIELD_OPTIONS"},
};

const char* const kApp = "SalvenorModeTest";

// However the test ends, the program's connections to the test's server are
// closed and the port of the shared one is back for the tests after it.
struct LeaveOwnServer {
    const QByteArray port = qgetenv("MYSQL_TCP_PORT");
    ~LeaveOwnServer() {
        core::DBClose();
        qputenv("MYSQL_TCP_PORT", port);
    }
};

// The isolation level of a session under each name the server lists it by
// (tx_isolation; transaction_isolation too on servers that have it).
std::string Levels(const std::function<QList<QStringList>(const QString&)>& rows) {
    QStringList levels;
    for (const QStringList& row : rows("SHOW SESSION VARIABLES WHERE Variable_name IN "
                                       "('tx_isolation', 'transaction_isolation')"))
        levels << row.value(1);
    levels.removeDuplicates();
    return levels.join(',').toStdString();
}

// A connection of another workstation, opened as a plain client opens one: its
// session takes the server's default level.
struct PlainConnection {
    MYSQL* m = mysql_init(nullptr);
    bool ok = false;
    PlainConnection(const testsupport::DbServer& s, const QString& db) {
        // Another program's connection, in the character set most take today.
        mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        ok = mysql_real_connect(m, s.host.toUtf8(), s.user.toUtf8(), s.password.toUtf8(),
                                db.toUtf8(), s.port, nullptr, 0) != nullptr;
    }
    ~PlainConnection() { mysql_close(m); }
    // The server's error number for a statement, 0 when it went through.
    unsigned Run(const QString& sql) {
        if (mysql_query(m, sql.toUtf8()) != 0) return mysql_errno(m);
        mysql_free_result(mysql_store_result(m));
        return mysql_errno(m);
    }
    QList<QStringList> Rows(const QString& sql) {
        QList<QStringList> out;
        if (mysql_query(m, sql.toUtf8()) != 0) return out;
        MYSQL_RES* res = mysql_store_result(m);
        const unsigned n = res ? mysql_num_fields(res) : 0;
        while (MYSQL_ROW row = res ? mysql_fetch_row(res) : nullptr) {
            QStringList r;
            for (unsigned i = 0; i < n; ++i) r << QString::fromUtf8(row[i]);
            out << r;
        }
        mysql_free_result(res);
        return out;
    }
};

}  // namespace

// The program on a server of the test's own, its boxes scripted and its
// settings file its own.
class ServerMode : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_TEST_DB();
        core::gSession().gAppName = kApp;
        core::gSession().gUserCode = "07";
        QFile::remove(platform::SettingsFilePath(kApp));
        own_ = std::make_unique<testsupport::OwnDbServer>();
        ASSERT_TRUE(own_->Start()) << own_->lastError.toStdString();
        db_ = std::make_unique<testsupport::TestDatabase>(own_->server());
        ASSERT_TRUE(db_->ok());
        leave_ = std::make_unique<LeaveOwnServer>();
        qputenv("MYSQL_TCP_PORT", QByteArray::number(own_->port));
    }

    testsupport::ScriptedSeams seams;
    testsupport::HookOverride<core::Session> session{core::gSession(), core::gSession()};
    std::unique_ptr<testsupport::OwnDbServer> own_;
    std::unique_ptr<testsupport::TestDatabase> db_;
    std::unique_ptr<LeaveOwnServer> leave_;  // goes first: the program's connections close
};

TEST_F(ServerMode, TextsAreStoredLoadedAndFoundAsTypedWhateverTheServersMode) {
    testsupport::TestDatabase& db = *db_;
    slipstest::SeedMasters(db);

    const QString typed = U(R"(C:\temp\it's \n 50%_off)");
    // What a search would also find if %, _ or a backslash were read otherwise.
    const char* const decoys[] = {"50%Xoff", "50X_off", R"(C:\\temp\\it's)", R"(C:temp\it's)"};
    for (int i = 0; i < int(std::size(decoys)); ++i)
        db.Exec(QString("INSERT INTO customer (code, compname) VALUES ('D%1', '%2')")
                    .arg(i)
                    .arg(core::SQLEsc(U(decoys[i]))));

    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.server);
        db.Exec(QString("SET GLOBAL sql_mode = '%1'").arg(c.server));
        db.Exec(
            "DELETE FROM sale_m; DELETE FROM sale_d; DELETE FROM customer WHERE code LIKE '0%'");
        core::DBClose();
        // A second host for the same server: reads go to slot 1, writes to slot 0.
        const testsupport::DbServer s = own_->server();
        ASSERT_TRUE(core::DBInit(s.host, s.user, s.password, db.name(), "127.1"))
            << seams.lastMsg().toStdString();
        ASSERT_EQ(core::ReadConnIdx(), 1);
        const std::string wanted = Sorted(QString(c.session).split(',', Qt::SkipEmptyParts) +
                                          QStringList{"STRICT_TRANS_TABLES", "STRICT_ALL_TABLES"});
        auto checkModes = [&](const char* when) {
            for (int slot : {0, 1}) {
                core::RecordsetPtr rs = core::DBConn(slot)->query("SELECT @@SESSION.sql_mode");
                ASSERT_NE(rs, nullptr) << when << " slot " << slot;
                EXPECT_EQ(Sorted(rs->Value(0).split(',')), wanted) << when << " slot " << slot;
            }
        };
        checkModes("connected");

        // A customer saved by the record dialog: every text of the row goes
        // through the program's quoting, the empty ones too.
        auto* dlg = platform::Load<masterdata::FrmCust_save>();
        dlg->SetFormMode(1, 1, nullptr, typed);
        dlg->htField[masterdata::cfBigo]->setText(typed);
        EXPECT_TRUE(dlg->SaveCurrent()) << seams.lastMsg().toStdString();
        platform::UnloadForm(dlg);
        EXPECT_EQ(db.Rows("SELECT compname, bigo, ceoname FROM customer WHERE code = '000001'"),
                  QList<QStringList>({{typed, typed, ""}}));

        // Both connections lost: what follows runs on connections made anew.
        for (int slot : {0, 1}) {
            core::cuMySQL* conn = core::DBConn(slot);
            db.Exec("KILL " + QString::number(conn->thread_id()));
            ASSERT_TRUE(QTest::qWaitFor([&] { return conn->ServerClosed(); }, 20000)) << slot;
        }

        // The searches of the list windows, on the read slot.
        auto found = [&](const QString& word, const char* mode) {
            core::RecordsetPtr rs;
            QStringList out;
            EXPECT_GE(
                core::OpenRS(rs, "SELECT compname FROM customer WHERE " +
                                     core::MakeFindCond("compname", word, mode) + " ORDER BY code"),
                0);
            for (; rs && !rs->Eof(); rs->MoveNext()) out << rs->Value(0);
            core::CloseRS(rs);
            return out.join('|').toStdString();
        };
        EXPECT_EQ(found("50%_off", "*s*"), typed.toStdString());
        EXPECT_EQ(found(U(R"(C:\temp\it's)"), "s*"), typed.toStdString());
        EXPECT_EQ(found(U(R"(\n 50%_off)"), "*s"), typed.toStdString());
        EXPECT_EQ(found(typed, "="), typed.toStdString());

        // A slip: header remark and line name saved, loaded, the line changed
        // (matched by what it holds) and saved again.
        platform::fpSpread grid;
        slips::InitSheet(&grid);
        grid.SetMaxRows(1);
        slips::SlipStorage slip(&grid, slips::busiSales);
        slip.dealdate = "2026-12-14";
        slip.ccode = "C00001";
        slip.bigo[0] = typed;
        grid.SetText(slips::colPCode, 1, "P00001");
        grid.SetText(slips::colPName, 1, typed);
        grid.SetValue(slips::colPackQnt, 1, 20);
        grid.SetValue(slips::colQntEa, 1, 3);
        grid.SetText(slips::colDirty, 1, "1");
        slips::AddRow(&grid);
        slip.bSlipChanged = true;
        EXPECT_TRUE(slip.SaveData(false)) << seams.lastMsg().toStdString();
        EXPECT_EQ(db.Rows("SELECT m.prnbigo1, d.pname FROM sale_m m JOIN sale_d d ON d.idx1 = "
                          "m.idx"),
                  QList<QStringList>({{typed, typed}}));
        ASSERT_TRUE(slip.LoadSlip());
        EXPECT_EQ(slip.bigo[0].toStdString(), typed.toStdString());
        EXPECT_EQ(shell::GetSpreadText(&grid, slips::colPName, 1).toStdString(),
                  typed.toStdString());
        slips::AddRow(&grid);
        grid.SetValue(slips::colQntEa, 1, 5);
        grid.SetText(slips::colDirty, 1, "1");
        slip.bSlipChanged = true;
        EXPECT_TRUE(slip.SaveData(false)) << seams.lastMsg().toStdString();
        EXPECT_EQ(db.Rows("SELECT pname, qnt_ea FROM sale_d"), QList<QStringList>({{typed, "5"}}));
        // Its only line removed: the header goes while the line holds what was
        // written, which the delete's condition must read as written too.
        slip.RemoveLine(1);
        EXPECT_TRUE(slip.SaveData(false)) << seams.lastMsg().toStdString();
        EXPECT_EQ(db.Value("SELECT COUNT(*) FROM sale_m"), "0");

        checkModes("connected anew");
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        seams.shown.clear();
    }
}

TEST_F(ServerMode, TheProgramsSessionsLockTheGapOfASlipsLinesUnderAReadCommittedServer) {
    testsupport::TestDatabase& db = *db_;
    // The level a shop may have set in its server's settings; every session
    // opened from now on starts at it.
    db.Exec("SET GLOBAL TRANSACTION ISOLATION LEVEL READ COMMITTED");
    db.Exec("INSERT INTO sale_m (idx, dealdate, ccode, seq) VALUES (7, '2026-12-14', 'C00001', 1)");
    db.Exec("INSERT INTO sale_d (idx1, idx2, pcode) VALUES (7, 1, 'P00001'), (7, 2, 'P00002')");

    PlainConnection other(own_->server(), db.name());
    ASSERT_TRUE(other.ok) << mysql_error(other.m);
    ASSERT_EQ(Levels([&](const QString& sql) { return other.Rows(sql); }), "READ-COMMITTED");
    ASSERT_EQ(other.Run("SET SESSION innodb_lock_wait_timeout = 1"), 0u);

    const testsupport::DbServer s = own_->server();
    ASSERT_TRUE(core::DBInit(s.host, s.user, s.password, db.name(), "127.1"))
        << seams.lastMsg().toStdString();
    ASSERT_EQ(core::ReadConnIdx(), 1);
    auto programLevels = [](int slot) {
        return Levels([slot](const QString& sql) {
            QList<QStringList> out;
            for (core::RecordsetPtr rs = core::DBConn(slot)->query(sql); rs && !rs->Eof();
                 rs->MoveNext())
                out << QStringList{rs->Value(0), rs->Value(1)};
            return out;
        });
    };
    for (int slot : {0, 1}) EXPECT_EQ(programLevels(slot), "REPEATABLE-READ") << slot;
    // Both connections lost: the ones made anew set the level again.
    for (int slot : {0, 1}) {
        core::cuMySQL* conn = core::DBConn(slot);
        db.Exec("KILL " + QString::number(conn->thread_id()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return conn->ServerClosed(); }, 20000)) << slot;
    }
    for (int slot : {0, 1}) EXPECT_EQ(programLevels(slot), "REPEATABLE-READ") << "anew " << slot;

    // A slip deleted as a whole reads its lines for update on the write
    // connection; a line another workstation adds after them must wait.
    const QString newLine = "INSERT INTO sale_d (idx1, idx2, pcode) VALUES (7, 3, 'P00003')";
    ASSERT_EQ(core::ExecSQL("START TRANSACTION"), 0);
    core::RecordsetPtr lines =
        core::DBConn(0)->query("SELECT idx2 FROM sale_d WHERE idx1 = 7 ORDER BY idx2 FOR UPDATE");
    ASSERT_NE(lines, nullptr) << seams.lastMsg().toStdString();
    EXPECT_EQ(lines->RecordCount(), 2);
    lines.reset();
    EXPECT_EQ(other.Run(newLine), 1205u) << "lock wait timeout expected";
    EXPECT_EQ(db.Value("SELECT COUNT(*) FROM sale_d").toStdString(), "2");
    ASSERT_EQ(core::ExecSQL("ROLLBACK"), 0);
    EXPECT_EQ(other.Run(newLine), 0u) << mysql_error(other.m);
    EXPECT_EQ(db.Value("SELECT COUNT(*) FROM sale_d").toStdString(), "3");
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
}

namespace {

// A shop's server set otherwise than the program's statements assume, for
// every new session, on a server of the case's own.
struct SettingCase {
    const char* name;  // the test's name
    const char* set;   // run as root before the program starts
    bool told;         // the slip tables' engine is told at start-up
};
const SettingCase kSettings[] = {
    {"AutocommitOff", "SET GLOBAL autocommit = 0", false},
    {"ChainedCommit", "SET GLOBAL completion_type = 'CHAIN'", false},
    {"RowLimit", "SET GLOBAL sql_select_limit = 2", false},
    // Run for logins without global privileges only, as the program's is.
    {"InitConnectUtf8mb4", "SET GLOBAL init_connect = 'SET NAMES utf8mb4'", false},
    // An older installation's tables; buy_d stays InnoDB and is not named.
    {"SlipTablesWithoutTransactions",
     "ALTER TABLE sale_m ENGINE = MyISAM; ALTER TABLE sale_d ENGINE = MyISAM; "
     "ALTER TABLE buy_m ENGINE = Aria",
     true},
};

void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

const char* const kClerk = "clerk";
const char* const kClerkPassword = "clerk-pw";

// Puts a product line on the entry row as a user would have entered it.
void TypeLine(platform::fpSpread& grid, slips::SlipStorage& slip, const char* code,
              const QString& name) {
    const int row = grid.MaxRows();
    grid.SetText(slips::colPCode, row, code);
    grid.SetText(slips::colPName, row, name);
    grid.SetValue(slips::colPackQnt, row, 10);
    grid.SetValue(slips::colPriceEa, row, 100);
    grid.SetValue(slips::colQntEa, row, 3);
    grid.SetText(slips::colDirty, row, "1");
    slips::AddRow(&grid);
    slip.bSlipChanged = true;
}

// The product names of the grid's lines, in order.
QStringList Names(platform::fpSpread& grid) {
    QStringList names;
    for (int row = 1; row <= grid.MaxRows(); ++row)
        if (!shell::GetSpreadText(&grid, slips::colPCode, row).isEmpty())
            names << shell::GetSpreadText(&grid, slips::colPName, row);
    return names;
}

}  // namespace

class ServerDefaults : public ServerMode, public ::testing::WithParamInterface<SettingCase> {};

// Logged in as a shop's login for the program is (no global privileges), sales
// and purchases: a slip told saved is read by another workstation while the
// program is still connected, and its rows are not locked; a slip of 3 lines
// (and one more of another workstation's) opens whole, and a list reads every
// row; a Korean line stored by another program in utf8mb4 reads as typed, and
// those the program saves are stored as typed; the saves after a whole-slip
// delete, and after both connections were made anew, are committed. Slip
// tables without transactions are told once, at start-up.
TEST_P(ServerDefaults, SavesAreCommittedAndReadWholeAndAsTyped) {
    const SettingCase& c = GetParam();
    testsupport::TestDatabase& db = *db_;
    const testsupport::DbServer root = own_->server();
    testsupport::HookOverride<core::StartupHooks> hooks{core::gStartupHooks(),
                                                        core::StartupHooks{}};
    slipstest::SeedMasters(db);
    db.Exec(QString("CREATE USER '%1'@'%' IDENTIFIED BY '%2'").arg(kClerk, kClerkPassword));
    db.Exec(QString("GRANT ALL ON `%1`.* TO '%2'@'%'").arg(db.name(), kClerk));
    // Another workstation, connected before the setting: its session keeps the
    // server's usual defaults, and it waits for no lock longer than 1 s.
    PlainConnection other(root, db.name());
    ASSERT_TRUE(other.ok) << mysql_error(other.m);
    ASSERT_EQ(other.Run("SET SESSION innodb_lock_wait_timeout = 1"), 0u);
    db.Exec(c.set);

    // Start-up as the program runs it.
    core::Session& s = core::gSession();
    s.gDBHost = root.host;
    s.gDBUser = kClerk;
    s.gDBPwd = kClerkPassword;
    s.gDBName = db.name();
    if (c.told)
        seams.ExpectBox(
            U("전표 테이블 중 트랜잭션을 지원하지 않는 형식으로 된 것이 있습니다: sale_m(MyISAM), "
              "sale_d(MyISAM), buy_m(Aria)\r\n\r\n"
              "이대로는 다음이 보호되지 않습니다.\r\n"
              "- 전표 전체를 삭제하는 동안 다른 작업장에서 저장한 품목이 삭제된 전표에 남을 수 "
              "있습니다.\r\n"
              "- 전표 삭제가 도중에 실패하면 되돌려지지 않아, 삭제되지 않았다는 안내와 달리 "
              "삭제되어 있을 수 있습니다.\r\n\r\n"
              "프로그램은 계속 쓸 수 있습니다. 데이터베이스 관리자가 모든 작업장의 프로그램을 "
              "닫은 다음 아래 문장으로 InnoDB로 바꾸십시오(README의 \"Database server\" "
              "참고).\r\n"
              "ALTER TABLE sale_m ENGINE=InnoDB;\r\n"
              "ALTER TABLE sale_d ENGINE=InnoDB;\r\n"
              "ALTER TABLE buy_m ENGINE=InnoDB;"));
    ASSERT_TRUE(core::InitApp()) << seams.lastMsg().toStdString();
    ASSERT_EQ(seams.shown.size(), c.told ? 1 : 0) << seams.lastMsg().toStdString();
    // Then with a read server of its own (the same one by another name), so
    // that reads and writes go through connections of their own.
    core::DBClose();
    ASSERT_TRUE(core::DBInit(root.host, kClerk, kClerkPassword, db.name(), "127.1"))
        << seams.lastMsg().toStdString();
    ASSERT_EQ(core::ReadConnIdx(), 1);
    auto checkSessions = [&](const char* when) {
        for (int slot : {0, 1}) {
            core::RecordsetPtr rs = core::DBConn(slot)->query(
                "SELECT @@autocommit, @@completion_type, @@sql_select_limit, "
                "@@character_set_client, @@character_set_connection, @@character_set_results");
            ASSERT_NE(rs, nullptr) << when << " slot " << slot;
            QStringList values;
            for (int i = 0; i < 6; ++i) values << rs->Value(i);
            EXPECT_EQ(values.join(' ').toStdString(),
                      "1 NO_CHAIN 18446744073709551615 euckr euckr euckr")
                << when << " slot " << slot;
        }
    };
    checkSessions("connected");

    for (int kind : {slips::busiSales, slips::busiPurchase}) {
        const bool sales = kind == slips::busiSales;
        SCOPED_TRACE(sales ? "sales" : "purchases");
        const QString m = sales ? "sale_m" : "buy_m", d = sales ? "sale_d" : "buy_d";
        const auto names = [&](const QString& idx) {
            QStringList out;
            for (const QStringList& row :
                 other.Rows("SELECT pname FROM " + d + " WHERE idx1 = " + idx + " ORDER BY idx2"))
                out << row.value(0);
            return out.join('|').toStdString();
        };
        const auto storage = [&](platform::fpSpread& grid) {
            slips::InitSheet(&grid);
            grid.SetMaxRows(1);
            auto slip = std::make_unique<slips::SlipStorage>(&grid, kind);
            slip->dealdate = "2026-12-14";
            slip->ccode = sales ? "C00001" : "S00001";
            return slip;
        };

        // A slip told saved: the other workstation reads it at once and writes
        // to its lines without waiting for a lock.
        platform::fpSpread grid;
        auto slip = storage(grid);
        TypeLine(grid, *slip, "P00001", U("새우깡"));
        TypeLine(grid, *slip, "P00002", U("초코파이"));
        TypeLine(grid, *slip, "P00003", U("라면"));
        ASSERT_TRUE(slip->SaveData(false)) << seams.lastMsg().toStdString();
        const QString id = QString::number(slip->SlipId());
        EXPECT_EQ(names(id), U("새우깡|초코파이|라면").toStdString());
        EXPECT_EQ(other.Run("UPDATE " + d + " SET qnt_ea = 5 WHERE idx1 = " + id + " AND idx2 = 1"),
                  0u)
            << mysql_error(other.m);
        EXPECT_EQ(other.Run("INSERT INTO " + d + " (idx1, idx2, pcode, pname) VALUES (" + id +
                            ", 4, 'P00003', '" + U("컵라면") + "')"),
                  0u)
            << mysql_error(other.m);

        // Opened: every line, the other program's as typed; a list reads every row.
        platform::fpSpread openedGrid;
        auto opened = storage(openedGrid);
        opened->saleNo = slip->saleNo;
        ASSERT_TRUE(opened->LoadSlip()) << seams.lastMsg().toStdString();
        EXPECT_EQ(Names(openedGrid).join('|').toStdString(),
                  U("새우깡|초코파이|라면|컵라면").toStdString());
        core::RecordsetPtr rs;
        EXPECT_EQ(core::OpenRS(rs, "SELECT idx2 FROM " + d + " WHERE idx1 = " + id), 4);
        core::CloseRS(rs);

        // Deleted as a whole, then a new slip saved: both committed.
        ASSERT_TRUE(opened->DeleteSlip()) << seams.lastMsg().toStdString();
        EXPECT_EQ(other.Rows("SELECT COUNT(*) FROM " + m + " WHERE idx = " + id),
                  QList<QStringList>{{"0"}});
        platform::fpSpread nextGrid;
        auto next = storage(nextGrid);
        TypeLine(nextGrid, *next, "P00001", U("새우깡"));
        ASSERT_TRUE(next->SaveData(false)) << seams.lastMsg().toStdString();
        const QString nextId = QString::number(next->SlipId());
        EXPECT_EQ(names(nextId), U("새우깡").toStdString());
        EXPECT_EQ(other.Run("UPDATE " + d + " SET qnt_ea = 6 WHERE idx1 = " + nextId), 0u)
            << mysql_error(other.m);

        // Both connections lost: the saves on the ones made anew are committed too.
        for (int slot : {0, 1}) {
            core::cuMySQL* conn = core::DBConn(slot);
            db.Exec("KILL " + QString::number(conn->thread_id()));
            ASSERT_TRUE(QTest::qWaitFor([&] { return conn->ServerClosed(); }, 20000)) << slot;
        }
        ASSERT_TRUE(next->LoadSlip()) << seams.lastMsg().toStdString();
        slips::AddRow(&nextGrid);  // the entry row, as the window adds it
        TypeLine(nextGrid, *next, "P00002", U("초코파이"));
        ASSERT_TRUE(next->SaveData(false)) << seams.lastMsg().toStdString();
        EXPECT_EQ(names(nextId), U("새우깡|초코파이").toStdString());
        EXPECT_EQ(other.Run("UPDATE " + d + " SET qnt_ea = 7 WHERE idx1 = " + nextId), 0u)
            << mysql_error(other.m);
    }
    checkSessions("connected anew");
    // The engine was told at start-up only, at no connect after it.
    EXPECT_EQ(seams.shown.size(), c.told ? 1 : 0) << seams.lastMsg().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Settings, ServerDefaults, ::testing::ValuesIn(kSettings),
                         [](const ::testing::TestParamInfo<SettingCase>& info) {
                             return std::string(info.param.name);
                         });
