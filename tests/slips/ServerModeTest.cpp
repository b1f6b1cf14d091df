// The program against servers whose SQL mode would read its statements
// otherwise than they are written: a server of the test's own (the shared one's
// mode is left alone), its global mode set to each such mode in turn. Texts with
// a backslash, a quote, % and _ are saved, loaded and found as typed, on both
// connection slots and on connections made anew after a loss. And against a
// server whose sessions default to READ COMMITTED: the program's still lock
// what they read.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <functional>
#include <memory>

#include "SlipFixture.h"
#include "controls/HCText.h"
#include "core/cuMySQL.h"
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
