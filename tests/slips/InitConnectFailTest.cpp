// A server whose init_connect starts failing while the program runs (a shop's
// administrator changes it, or drops what it calls): every connect of the
// program's login is refused with error 1184 from then on. A save that meets
// it tells the lost connection once, then its own failure.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <memory>

#include "SlipFixture.h"
#include "core/cuMySQL.h"
#include "platform/Handlers.h"
#include "support/OwnDbServer.h"

using core::U;

namespace {

const char* const kClerk = "clerk";
const char* const kClerkPassword = "clerk-pw";

class InitConnectFails : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_TEST_DB();
        core::gSession().gAppName = "Salvenor";
        core::gSession().gUserCode = "07";
        own_ = std::make_unique<testsupport::OwnDbServer>();
        ASSERT_TRUE(own_->Start()) << own_->lastError.toStdString();
        db_ = std::make_unique<testsupport::TestDatabase>(own_->server());
        ASSERT_TRUE(db_->ok());
        port_ = qgetenv("MYSQL_TCP_PORT");
        qputenv("MYSQL_TCP_PORT", QByteArray::number(own_->port));
        slipstest::SeedMasters(*db_);
        // A login without global privileges, as a shop's is: init_connect runs for it.
        db_->Exec(QString("CREATE USER '%1'@'%' IDENTIFIED BY '%2'").arg(kClerk, kClerkPassword));
        db_->Exec(QString("GRANT ALL ON `%1`.* TO '%2'@'%'").arg(db_->name(), kClerk));
        db_->Exec("SET GLOBAL init_connect = 'DO 1'");
    }
    void TearDown() override {
        core::DBClose();
        qputenv("MYSQL_TCP_PORT", port_);
    }

    testsupport::ScriptedSeams seams;
    testsupport::HookOverride<core::Session> session{core::gSession(), core::gSession()};
    std::unique_ptr<testsupport::OwnDbServer> own_;
    std::unique_ptr<testsupport::TestDatabase> db_;
    QByteArray port_;
};

}  // namespace

// The slot's session ends (an idle timeout, a restart), and init_connect now
// fails: the save's first statement cannot connect anew and says so once;
// the save's failure follows; nothing is stored. Once init_connect works
// again, the next save connects anew and is stored.
TEST_F(InitConnectFails, OneBoxForTheLostConnection) {
    const testsupport::DbServer root = own_->server();
    ASSERT_TRUE(core::DBInit(root.host, kClerk, kClerkPassword, db_->name()));
    db_->Exec("SET GLOBAL init_connect = 'SELECT no_such_column FROM no_such_table'");
    core::cuMySQL* conn = core::DBConn(0);
    db_->Exec("KILL " + QString::number(conn->thread_id()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return conn->ServerClosed(); }, 20000));

    platform::fpSpread grid;
    slips::InitSheet(&grid);
    grid.SetMaxRows(1);
    slips::SlipStorage slip(&grid, slips::busiSales);
    slip.dealdate = "2026-12-14";
    slip.ccode = "C00001";
    const int row = grid.MaxRows();
    grid.SetText(slips::colPCode, row, "P00001");
    grid.SetText(slips::colPName, row, U("새우깡"));
    grid.SetValue(slips::colPackQnt, row, 20);
    grid.SetValue(slips::colPriceEa, row, 1000);
    grid.SetValue(slips::colQntEa, row, 3);
    grid.SetText(slips::colDirty, row, "1");
    slips::AddRow(&grid);
    slip.bSlipChanged = true;

    // The save's boxes, answered as they come: the refused connect's once,
    // what its steps report of it, and the save's failure, last. Each save is
    // an action of the user: it runs from an event, as a key's would.
    seams.AllowUnscripted("the save's boxes are read below");
    auto save = [&](const char* when) {
        seams.shown.clear();
        bool ran = false, saved = true;
        QTimer::singleShot(0, [&] {
            saved = slip.SaveData(false);
            ran = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 60000)) << when;
        EXPECT_FALSE(saved) << when;
        QStringList texts;
        for (const auto& m : seams.shown) texts << m.text;
        // The connect's own box: "Error 1184 <the server's words> [address] ...".
        EXPECT_EQ(texts.filter(QRegularExpression("^Error 1184 Aborted")).size(), 1)
            << when << "\n"
            << texts.join("\n----\n").toStdString();
        EXPECT_TRUE(
            texts.filter("1184").value(0).endsWith(U("데이터베이스 서버에 접속할 수 없습니다.")))
            << when;
        EXPECT_EQ(texts.value(texts.size() - 1), U("자료 저장중 Master에서 오류가 발생했습니다."))
            << when;
        EXPECT_EQ(db_->Value("SELECT COUNT(*) FROM sale_m").toStdString(), "0") << when;
    };
    save("first save");
    // The user's next action tells it again.
    save("next save");

    seams.shown.clear();
    db_->Exec("SET GLOBAL init_connect = 'DO 1'");
    EXPECT_TRUE(slip.SaveData(false)) << seams.lastMsg().toStdString();
    EXPECT_EQ(db_->Value("SELECT COUNT(*) FROM sale_d").toStdString(), "1");
}
