// The program against servers whose SQL mode would read its statements
// otherwise than they are written: a server of the test's own (the shared one's
// mode is left alone), its global mode set to each such mode in turn. Texts with
// a backslash, a quote, % and _ are saved, loaded and found as typed, on both
// connection slots and on connections made anew after a loss.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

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

}  // namespace

TEST(ServerMode, TextsAreStoredLoadedAndFoundAsTypedWhateverTheServersMode) {
    REQUIRE_TEST_DB();
    testsupport::ScriptedSeams seams;
    testsupport::HookOverride<core::Session> session{core::gSession(), core::gSession()};
    core::gSession().gAppName = kApp;
    core::gSession().gUserCode = "07";
    QFile::remove(platform::SettingsFilePath(kApp));
    testsupport::OwnDbServer own;
    ASSERT_TRUE(own.Start()) << own.lastError.toStdString();
    testsupport::TestDatabase db(own.server());
    ASSERT_TRUE(db.ok());
    slipstest::SeedMasters(db);
    const LeaveOwnServer leave;
    qputenv("MYSQL_TCP_PORT", QByteArray::number(own.port));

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
        const testsupport::DbServer s = own.server();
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
