#pragma once
// Shared set-up of the slip tests: a fresh database with customers and
// products, a line grid, and scripted product and customer lookups over the
// seeded rows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQueue>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

#include "controls/FindSelLookups.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "platform/grid/fpSpread.h"
#include "shell/muSpread60.h"
#include "slips/SlipLines.h"
#include "slips/SlipStorage.h"
#include "support/DbTestFixture.h"
#include "support/HelperPrograms.h"
#include "support/HookOverride.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace slipstest {

using core::U;

// Four programs of their own (the SlipWorker helper of the slip tests), each
// saving 50 sales slips of one customer and day at once: what they said of
// their saves ("ok <idx>", "failed", "failed silently").
struct WorkerSaves {
    QSet<QString> ok;
    int failed = 0, silent = 0, lines = 0;
};
inline WorkerSaves RunSlipWorkers(const QString& dbName) {
    QList<QProcess*> procs;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SALVENOR_SLIP_WORKER_DB", dbName);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (int i = 0; i < 4; ++i) {
        auto* p = new QProcess;
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), testsupport::HelperArgs("SlipWorker"));
        procs << p;
    }
    WorkerSaves said;
    for (QProcess* p : procs) {
        EXPECT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (line.isEmpty()) continue;
            ++said.lines;
            if (line.startsWith("ok ")) said.ok.insert(QString::fromLatin1(line.mid(3)).trimmed());
            if (line == "failed") ++said.failed;
            if (line == "failed silently") ++said.silent;
        }
        delete p;
    }
    return said;
}

// Seeds two sales customers (wholesale C00001, retail C00002, C00003 with
// price type -1), one supplier S00001 and three products.
inline void SeedMasters(testsupport::TestDatabase& db) {
    db.Exec(
        U("INSERT INTO customer (code, compname, compalias, part, pricetype) VALUES "
          "('C00001','도매상회','도매',1,0),('C00002','소매점','소매',1,1),"
          "('C00003','새고객','새',1,-1),('S00001','공급사','공급',0,0)"));
    db.Exec(
        U("INSERT INTO products (code, barcode_bx1, barcode_ea1, name, packqnt, buyprice_bx1, "
          "buyprice_ea1, saleprice_bx1, saleprice_ea1, saleprice_bx2, saleprice_ea2) VALUES "
          "('P00001','8800000000017','8800000000024','새우깡',20,10000,500,11000,1000,12000,1100),"
          "('P00002','8800000000031','8800000000048','초코파이',12,24000,2000,26000,2200,"
          "28000,2400),"
          "('P00003','8800000000055','8800000000062','라면',40,30000,750,32000,800,34000,850)"));
}

// The product lookup over the products table: an exact barcode is taken at
// once, otherwise the first product whose name contains the word (as a
// user picking the first row of the pick list would); `cancelNext` makes the
// next call choose nothing.
struct ScriptedProdLookup {
    QStringList words;
    int cancelNext = 0;

    ScriptedProdLookup() {
        controls::FindSelLookups t = controls::CurrentFindSelLookups();
        t.FindSel_Prod = [this](const QString& word, QString& code, QWidget*, int, bool,
                                const QString&, QWidget*) { return Find(word, code); };
        t.FindSel_Cust = [](const QString& word, QString& code, const QString& filter, QWidget*,
                            int, bool, QWidget*) {
            core::RecordsetPtr rs;
            const QString part = filter.split(QChar(0)).value(0);
            const int n =
                core::OpenRS(rs, "SELECT code, compalias FROM customer WHERE part = " +
                                     QString::number(part.toInt()) + " AND (compalias LIKE '%" +
                                     core::SQLEsc(word) + "%' OR code = '" + core::SQLEsc(word) +
                                     "') ORDER BY code");
            QString name;
            if (n > 0) {
                code = rs->Value("code");
                name = rs->Value("compalias");
            }
            core::CloseRS(rs);
            return name;
        };
        controls::RegisterFindSelLookups(t);
    }
    ~ScriptedProdLookup() { controls::RegisterFindSelLookups({}); }

    QString Find(const QString& word, QString& code) {
        words << word;
        code.clear();
        if (cancelNext > 0) {
            --cancelNext;
            return QString();
        }
        const QString w = core::SQLEsc(word);
        core::RecordsetPtr rs;
        const int n =
            core::OpenRS(rs,
                         "SELECT code, name, packqnt, buyprice_bx1, buyprice_ea1, saleprice_bx1, "
                         "saleprice_ea1, saleprice_bx2, saleprice_ea2, barcode_bx1, barcode_ea1 "
                         "FROM products WHERE hidden = 0 AND (barcode_bx1 = '" +
                             w + "' OR barcode_ea1 = '" + w + "' OR name LIKE '%" + w +
                             "%') ORDER BY code LIMIT 1");
        QString rec;
        if (n > 0) {
            code = rs->Value("code");
            QStringList f;
            for (const char* k :
                 {"name", "packqnt", "buyprice_bx1", "buyprice_ea1", "saleprice_bx1",
                  "saleprice_ea1", "saleprice_bx2", "saleprice_ea2"})
                f << rs->Value(k);
            f << (rs->Value("barcode_bx1") == word ? "1" : "");
            f << (rs->Value("barcode_ea1") == word ? "1" : "");
            rec = f.join(QChar(0));
        }
        core::CloseRS(rs);
        return rec;
    }
};

// The program's write connection holds no transaction, in the server's own
// view (`db` is the test's own connection to it): a path that left one open
// would keep the slip's rows locked from every other workstation (and the
// test's own DDL would wait on it with no end, so the failure is fatal).
// `where` names the path in the failure. InnoDB's status is read, not
// information_schema.INNODB_TRX, whose rows are a cache the server refreshes
// at most every tenth of a second. One found open is ended before the test
// stops: rolled back on the program's connection, or, when the program does
// not know it is open, by ending that session. Left open, every later
// statement of the test on the slip's rows would wait out the server's lock
// timeout, and the test's tear-down the tables' metadata lock.
inline void AssertNoOpenTransaction(testsupport::TestDatabase& db, const char* where) {
    core::cuMySQL* conn = core::DBConn(0);
    ASSERT_NE(conn, nullptr) << where;
    const QString status = db.Rows("SHOW ENGINE INNODB STATUS").value(0).value(2);
    ASSERT_TRUE(status.contains("LIST OF TRANSACTIONS")) << where;
    const int id = conn->thread_id();
    const QString thread = QString("thread id %1,").arg(id);
    for (const QString& trx : status.split("---TRANSACTION ")) {
        if (!trx.contains(thread) || trx.section('\n', 0, 0).contains("not started")) continue;
        if (!conn->RollbackQuietly()) db.Exec(QString("KILL %1").arg(id));
        FAIL() << "a transaction is left open on the write connection after " << where << ":\n"
               << trx.toStdString();
    }
}

// A line grid with its design and one storage over it.
class SlipDbTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        core::gSession().gAppName = "Salvenor";
        core::gSession().gUserCode = "07";
        SeedMasters(*db);
        grid = std::make_unique<platform::fpSpread>();
        slips::InitSheet(grid.get());
    }
    void TearDown() override {
        store.reset();
        grid.reset();
        DbTest::TearDown();
    }

    slips::SlipStorage& Store(int busimode, const QString& ccode) {
        store = std::make_unique<slips::SlipStorage>(grid.get(), busimode);
        store->dealdate = "2026-12-14";
        store->ccode = ccode;
        grid->SetMaxRows(0);
        grid->SetMaxRows(1);  // the entry row
        return *store;
    }

    // Puts a product line on the entry row as a user would have entered it,
    // and adds the next entry row.
    void AddLine(const QString& code, const QString& name, double pack, double pbx, double pea,
                 double qbx, double qea) {
        const int row = grid->MaxRows();
        grid->SetText(slips::colPCode, row, code);
        grid->SetText(slips::colPName, row, name);
        grid->SetValue(slips::colPackQnt, row, pack);
        grid->SetValue(slips::colPriceBx, row, pbx);
        grid->SetValue(slips::colPriceEa, row, pea);
        if (qbx != 0) grid->SetValue(slips::colQntBx, row, qbx);
        if (qea != 0) grid->SetValue(slips::colQntEa, row, qea);
        grid->SetText(slips::colDirty, row, "1");
        slips::AddRow(grid.get());
        store->bSlipChanged = true;
    }

    int ColumnChars(const QString& table, const QString& column) const {
        return db->ColumnChars(table, column);
    }

    // The check above, on this test's database.
    void AssertNoOpenTransaction(const char* where) {
        slipstest::AssertNoOpenTransaction(*db, where);
    }

    QStringList Writes() const {
        QStringList w;
        for (const QString& s : statements)
            if (!s.startsWith("SELECT")) w << s;
        return w;
    }

    std::unique_ptr<platform::fpSpread> grid;
    std::unique_ptr<slips::SlipStorage> store;
    QStringList statements;
    testsupport::HookOverride<std::function<void(const QString&)>> observe_{
        slips::SlipStorage::StatementObserver(), [this](const QString& sql) { statements << sql; }};
};

}  // namespace slipstest
