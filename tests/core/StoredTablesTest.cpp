// The shared tables as an older installation, or another tool, left them:
// latin1 text columns holding the code page's bytes (as a program that set no
// character set on its connection stored them), Unicode columns, and tables
// without a key, with other columns, widths or engines. Texts read and are
// stored as the other workstations read them, on both slots and after a
// reconnect; the start check names each finding once; a text's length is
// judged against the real column.
#include <gtest/gtest.h>
#include <mysql.h>

#include <QStringList>

#include "core/StoredTables.h"
#include "core/muString.h"
#include "platform/Cp949.h"
#include "support/DbTestFixture.h"

using core::StoredTables;
using core::TextSet;
using core::U;

namespace {

const char* const kTables[] = {"customer", "products", "local_user", "office",
                               "sale_m",   "sale_d",   "buy_m",      "buy_d",
                               "taxlist",  "options",  "dbversion"};

// Another workstation's connection in the given character set: latin1, as a
// program that set none on its connection has it, or utf8mb4. Statements go as
// the code page's bytes on latin1, as UTF-8 on utf8mb4.
struct OtherWorkstation {
    MYSQL* m = mysql_init(nullptr);
    bool utf8 = false;
    OtherWorkstation(const testsupport::TestDatabase& db, const char* charset)
        : utf8(qstrcmp(charset, "latin1") != 0) {
        mysql_options(m, MYSQL_SET_CHARSET_NAME, charset);
        const testsupport::DbServer& s = db.server();
        EXPECT_NE(mysql_real_connect(m, s.host.toUtf8(), s.user.toUtf8(), s.password.toUtf8(),
                                     db.name().toUtf8(), s.port, nullptr, 0),
                  nullptr)
            << mysql_error(m);
    }
    ~OtherWorkstation() { mysql_close(m); }
    QByteArray Bytes(const QString& sql) const {
        return utf8 ? sql.toUtf8() : platform::ToCp949(sql);
    }
    void Exec(const QString& sql) {
        const QByteArray b = Bytes(sql);
        ASSERT_EQ(mysql_real_query(m, b.constData(), static_cast<unsigned long>(b.size())), 0)
            << mysql_error(m) << " in " << sql.toStdString();
    }
    // The first field of the first row as the connection receives it.
    QString Value(const QString& sql) {
        const QByteArray b = Bytes(sql);
        if (mysql_real_query(m, b.constData(), static_cast<unsigned long>(b.size())) != 0)
            return "<" + QString::fromUtf8(mysql_error(m)) + ">";
        MYSQL_RES* res = mysql_store_result(m);
        MYSQL_ROW row = res ? mysql_fetch_row(res) : nullptr;
        const QString v = !row || !row[0] ? QString()
                          : utf8          ? QString::fromUtf8(row[0])
                                          : platform::FromCp949(QByteArray(row[0]));
        mysql_free_result(res);
        return v;
    }
};

// The code page's bytes of a text, as hex digits (HEX() of a latin1 column).
std::string Cp949Hex(const QString& text) {
    return platform::ToCp949(text).toHex().toUpper().toStdString();
}

// The query helpers on both slots: slot 1 on the same server under another name.
class StoredTablesTest : public DbTest {
  protected:
    void SetUp() override {
        REQUIRE_TEST_DB();
        testsupport::OpenTestDatabase(db);
    }
    bool ConnectBoth() { return Connect(false, "127.1"); }
    void ConvertAll(const char* charset) {
        for (const char* t : kTables)
            db->Exec(QString("ALTER TABLE %1 CONVERT TO CHARACTER SET %2").arg(t, charset));
    }
    // The character sets each slot's session exchanges texts in.
    std::string SessionSets(int slot) {
        core::RecordsetPtr rs = core::DBConn(slot)->query(
            "SELECT @@character_set_client, @@character_set_connection, @@character_set_results");
        if (!rs) return "<failed>";
        return (rs->Value(0) + " " + rs->Value(1) + " " + rs->Value(2)).toStdString();
    }
    // Ends both slots' sessions on the server, as a restart or an idle
    // timeout would: the next statement of each connects anew.
    void KillSessions() {
        for (int slot : {0, 1}) {
            core::RecordsetPtr rs = core::DBConn(slot)->query("SELECT CONNECTION_ID()");
            ASSERT_NE(rs, nullptr);
            db->Exec("KILL CONNECTION " + rs->Value(0));
        }
    }
    // A customer read through the read helpers, the text fields of the row.
    QString ReadName(const QString& code) {
        return core::GetSQLValue("SELECT compname FROM customer WHERE code = " +
                                 core::SQLQuote(code));
    }
};

// The save of a customer record writes back every field it read; only the fax
// was changed.
QString SaveWithFax(const QString& code, const QString& fax) {
    core::RecordsetPtr rs;
    EXPECT_EQ(core::OpenRS(rs, "SELECT * FROM customer WHERE code = " + core::SQLQuote(code)), 1);
    if (!rs) return QString();
    QStringList sets;
    for (const char* f : {"compname", "compalias", "ceoname", "compsn", "telno1", "telno2", "hpno",
                          "zipcode", "addr1", "addr2", "status", "item", "regdate", "bigo"})
        sets << QString::fromLatin1(f) + " = " + core::SQLQuote(rs->Fields(f).Value());
    sets << "fax = " + core::SQLQuote(fax);
    return "UPDATE customer SET " + sets.join(", ") + " WHERE code = " + core::SQLQuote(code);
}

}  // namespace

// latin1 tables whose texts a latin1 connection wrote as the code page's
// bytes: the program reads them as typed, a save that changes only the fax
// keeps every other field's bytes, and a new Korean text is stored as the
// other workstations read it; on both slots, and after both connected anew.
TEST_F(StoredTablesTest, Latin1TablesHoldingTheCodePagesBytes) {
    ConvertAll("latin1");
    OtherWorkstation other(*db, "latin1");
    other.Exec(
        U("INSERT INTO customer (code, compname, addr1, bigo) VALUES "
          "('C00001', '옛거래처상사', '서울시 중구', 'O''Neil \\\\ 값')"));
    ASSERT_EQ(db->Value("SELECT HEX(compname) FROM customer WHERE code = 'C00001'").toStdString(),
              "BFBEB0C5B7A1C3B3BBF3BBE7");
    ASSERT_TRUE(ConnectBoth());
    EXPECT_TRUE(StoredTables::BytesSession());
    EXPECT_EQ(StoredTables::SetOf("customer", "compname"), TextSet::Bytes);
    EXPECT_EQ(StoredTables::CharsetOf("sale_d", "pname").toStdString(), "latin1");

    for (const char* when : {"connected", "connected anew"}) {
        SCOPED_TRACE(when);
        if (QByteArray(when) != "connected") KillSessions();
        for (int slot : {0, 1}) EXPECT_EQ(SessionSets(slot), "latin1 latin1 latin1") << slot;
        // Read as typed, through the read slot and the write slot.
        EXPECT_EQ(ReadName("C00001"), U("옛거래처상사"));
        core::RecordsetPtr rs;
        ASSERT_EQ(core::OpenRSOnWriteConn(rs,
                                          "SELECT compname, addr1, bigo FROM customer "
                                          "WHERE compname = " +
                                              core::SQLQuote(U("옛거래처상사"))),
                  1);
        EXPECT_EQ(rs->Value(1), U("서울시 중구"));
        EXPECT_EQ(rs->Value(2), U("O'Neil \\ 값"));
        // Only the fax changes; every other field keeps its bytes.
        const QString fax = QByteArray(when) == "connected" ? "02-111" : "02-222";
        ASSERT_EQ(core::ExecSQL(SaveWithFax("C00001", fax)), 1);
        EXPECT_EQ(db->Value("SELECT CONCAT_WS('|', HEX(compname), HEX(addr1), HEX(bigo), fax) "
                            "FROM customer WHERE code = 'C00001'")
                      .toStdString(),
                  Cp949Hex(U("옛거래처상사")) + "|" + Cp949Hex(U("서울시 중구")) + "|" +
                      Cp949Hex(U("O'Neil \\ 값")) + "|" + fax.toStdString());
        EXPECT_EQ(other.Value("SELECT compname FROM customer WHERE code = 'C00001'"),
                  U("옛거래처상사"));
        // A new customer and a Korean slip line, as the other workstations read them.
        const QString code = QByteArray(when) == "connected" ? "C00002" : "C00003";
        ASSERT_EQ(
            core::ExecSQL("INSERT INTO customer (code, compname) VALUES (" + core::SQLQuote(code) +
                          ", " + core::SQLQuote(U("새거래처 똠방각하")) + ")"),
            1);
        EXPECT_EQ(other.Value("SELECT compname FROM customer WHERE code = '" + code + "'"),
                  U("새거래처 똠방각하"));
        EXPECT_EQ(db->Value("SELECT HEX(compname) FROM customer WHERE code = '" + code + "'")
                      .toStdString(),
                  Cp949Hex(U("새거래처 똠방각하")));
        ASSERT_EQ(core::ExecSQL("INSERT INTO sale_d (idx1, idx2, pcode, pname) VALUES (1, " +
                                QString(QByteArray(when) == "connected" ? "1" : "2") +
                                ", 'P00001', " + core::SQLQuote(U("초코파이")) + ")"),
                  1);
        EXPECT_EQ(core::GetSQLValue("SELECT COUNT(*) FROM sale_d WHERE BINARY pname = BINARY " +
                                    core::SQLQuote(U("초코파이")))
                      .toInt(),
                  QByteArray(when) == "connected" ? 1 : 2);
    }
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
}

// Unicode tables (the default set of a current server): the session stays in
// euckr and the server converts both ways; the other workstations read what
// was typed.
TEST_F(StoredTablesTest, UnicodeTablesKeepTheConnectionInEuckr) {
    ConvertAll("utf8mb4");
    OtherWorkstation other(*db, "utf8mb4");
    other.Exec(U("INSERT INTO customer (code, compname) VALUES ('C00001', '옛거래처상사')"));
    ASSERT_TRUE(ConnectBoth());
    EXPECT_FALSE(StoredTables::BytesSession());
    EXPECT_EQ(StoredTables::SetOf("customer", "compname"), TextSet::Unicode);
    EXPECT_EQ(StoredTables::CharsetOf("customer", "compname").toStdString(), "utf8mb4");
    for (int slot : {0, 1}) EXPECT_EQ(SessionSets(slot), "euckr euckr euckr") << slot;
    EXPECT_EQ(ReadName("C00001"), U("옛거래처상사"));
    ASSERT_EQ(core::ExecSQL(SaveWithFax("C00001", "02-111")), 1);
    ASSERT_EQ(core::ExecSQL("INSERT INTO customer (code, compname) VALUES ('C00002', " +
                            core::SQLQuote(U("새거래처")) + ")"),
              1);
    EXPECT_EQ(
        other.Value("SELECT GROUP_CONCAT(compname ORDER BY code SEPARATOR '|') FROM customer"),
        U("옛거래처상사|새거래처"));
    core::ChkStoredTables();
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
}

namespace {

// Tables as an older installation or another tool may have made them, and
// what the start check must say of them: each text once.
struct FindingCase {
    const char* name;
    const char* make;                 // run on the standard tables
    std::vector<const char*> named;   // each stands in the warning exactly once
    std::vector<const char*> absent;  // none stands in it
    bool mended;                      // the warning's own ALTER statements mend it
};

const FindingCase kFindings[] = {
    {"OneSlipTableWithoutTransactions",
     "ALTER TABLE buy_d ENGINE = MyISAM",
     {"전표 테이블 중 트랜잭션을 지원하지 않는 형식으로 된 것이 있습니다: buy_d(MyISAM)\r\n",
      "프로그램은 계속 쓸 수 있습니다.", "ALTER TABLE buy_d ENGINE=InnoDB;"},
     {"sale_m", "sale_d", "buy_m", "서버를 다시 시작하면"},
     true},
    {"SlipTableLosingItsRowsAtRestart",
     "ALTER TABLE sale_d ENGINE = MEMORY",
     {"전표 테이블 중 트랜잭션을 지원하지 않는 형식으로 된 것이 있습니다: sale_d(MEMORY)\r\n",
      "서버를 다시 시작하면 다음 테이블에 저장된 전표가 모두 없어집니다: sale_d(MEMORY)",
      "ALTER TABLE sale_d ENGINE=InnoDB;"},
     {"계속 쓸 수 있습니다", "buy_d"},
     true},
    {"SetNotServed",
     "ALTER TABLE customer MODIFY bigo VARCHAR(255) CHARACTER SET cp1251 NOT NULL DEFAULT ''",
     {"프로그램이 쓸 수 없는 문자 집합으로 된 열이 있습니다: customer.bigo(cp1251)\r\n",
      "README의 \"Database server\""},
     {"latin1", "전표 테이블"},
     false},
    {"Latin1BesideEuckr",
     "ALTER TABLE products CONVERT TO CHARACTER SET latin1",
     {"products.name(latin1)", "products.keyword2(latin1)", "한 접속으로는 두 가지를"},
     {"customer.", "(euckr)"},
     false},
    {"EuckrBesideLatin1",
     "ALTER TABLE customer CONVERT TO CHARACTER SET latin1; "
     "ALTER TABLE products CONVERT TO CHARACTER SET latin1; "
     "ALTER TABLE sale_d CONVERT TO CHARACTER SET latin1; "
     "ALTER TABLE buy_d CONVERT TO CHARACTER SET latin1; "
     "ALTER TABLE office CONVERT TO CHARACTER SET latin1; "
     "ALTER TABLE local_user CONVERT TO CHARACTER SET latin1; "
     "ALTER TABLE taxlist MODIFY pname VARCHAR(100) CHARACTER SET utf8mb4 NOT NULL DEFAULT ''",
     {"taxlist.pname(utf8mb4)", "sale_m.ccode(euckr)"},
     {"(latin1)"},
     false},
    {"LineKeyDroppedSales",
     "ALTER TABLE sale_d DROP PRIMARY KEY",
     {"sale_d (idx1, idx2)\r\nALTER TABLE sale_d ADD PRIMARY KEY (idx1, idx2);"},
     {"buy_d", "sale_m", "트랜잭션"},
     true},
    {"LineKeyDroppedPurchases",
     "ALTER TABLE buy_d DROP PRIMARY KEY, ADD COLUMN id INT NOT NULL AUTO_INCREMENT PRIMARY KEY",
     {"buy_d (idx1, idx2)\r\nALTER TABLE buy_d ADD UNIQUE KEY ux_buy_d_line (idx1, idx2);"},
     {"sale_d", "buy_d.id"},
     true},
    {"SlipNumberKeyDroppedSales",
     "ALTER TABLE sale_m DROP INDEX ux_sale_m_slip",
     {"sale_m (dealdate, ccode, seq)\r\n"
      "ALTER TABLE sale_m ADD UNIQUE KEY ux_sale_m_slip (dealdate, ccode, seq);"},
     {"buy_m", "sale_d"},
     true},
    {"SlipNumberKeyOnAPrefixPurchases",
     "ALTER TABLE buy_m DROP INDEX ux_buy_m_slip, ADD UNIQUE KEY ux_old (dealdate(7), ccode, seq)",
     {"buy_m (dealdate, ccode, seq)\r\n"
      "ALTER TABLE buy_m ADD UNIQUE KEY ux_buy_m_slip (dealdate, ccode, seq);"},
     {"sale_m"},
     true},
    {"MissingColumn",
     "ALTER TABLE sale_d DROP COLUMN magin",
     {"프로그램이 쓰는 열이 없습니다: sale_d.magin\r\n"
      "ALTER TABLE sale_d ADD COLUMN magin DOUBLE NOT NULL DEFAULT 0;"},
     {"buy_d"},
     true},
    {"ExtraNotNullColumnWithoutDefault",
     "ALTER TABLE sale_d ADD COLUMN note VARCHAR(20) NOT NULL; "
     "ALTER TABLE customer ADD COLUMN grade INT NOT NULL",
     {"sale_d.note", "customer.grade", "ALTER TABLE sale_d ALTER COLUMN note SET DEFAULT '';",
      "ALTER TABLE customer ALTER COLUMN grade SET DEFAULT 0;"},
     {"sale_d.magin"},
     true},
};

void PrintTo(const FindingCase& c, std::ostream* os) { *os << c.name; }

int Count(const QString& text, const QString& part) { return static_cast<int>(text.count(part)); }

}  // namespace

class StoredTablesFinding : public StoredTablesTest,
                            public ::testing::WithParamInterface<FindingCase> {};

// One warning at start, naming each finding once; the ALTER statements it
// gives (where it gives them) mend the tables, and nothing is shown then.
TEST_P(StoredTablesFinding, IsNamedOnceAtStart) {
    const FindingCase& c = GetParam();
    db->Exec(U(c.make));
    ASSERT_TRUE(ConnectBoth());
    seams.msgAnswers.enqueue(platform::vbOK);
    core::ChkStoredTables();
    ASSERT_EQ(seams.shown.size(), 1);
    const QString warning = seams.shown[0].text;
    for (const char* part : c.named)
        EXPECT_EQ(Count(warning, U(part)), 1) << part << "\n" << warning.toStdString();
    for (const char* part : c.absent)
        EXPECT_EQ(Count(warning, U(part)), 0) << part << "\n" << warning.toStdString();
    if (!c.mended) return;
    core::DBClose();
    for (const QString& line : warning.split("\r\n"))
        if (line.startsWith("ALTER TABLE")) db->Exec(line);
    ASSERT_TRUE(ConnectBoth());
    core::ChkStoredTables();
    EXPECT_EQ(seams.shown.size(), 1) << seams.lastMsg().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tables, StoredTablesFinding, ::testing::ValuesIn(kFindings),
                         [](const auto& info) { return std::string(info.param.name); });

// The tables as db/schema.sql makes them: nothing to tell, every key there,
// every text column in the code page's set, the session in euckr.
TEST_F(StoredTablesTest, StandardTablesShowNothing) {
    ASSERT_TRUE(ConnectBoth());
    core::ChkStoredTables();
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    EXPECT_FALSE(StoredTables::BytesSession());
    for (const char* t : {"sale_d", "buy_d"}) EXPECT_TRUE(StoredTables::HasLineKey(t)) << t;
    for (const char* t : {"sale_m", "buy_m"}) EXPECT_TRUE(StoredTables::HasSlipNumberKey(t)) << t;
    EXPECT_EQ(StoredTables::SetOf("customer", "compname"), TextSet::CodePage);
    const core::StoredColumn* c = StoredTables::Column("sale_m", "idx");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->hasDefault);  // AUTO_INCREMENT
    EXPECT_FALSE(c->text);
    EXPECT_EQ(StoredTables::Column("sale_d", "nosuch"), nullptr);
    for (int slot : {0, 1}) EXPECT_EQ(SessionSets(slot), "euckr euckr euckr") << slot;
}

// A key the tables lack is known to the slips.
TEST_F(StoredTablesTest, MissingKeysAreKnown) {
    db->Exec("ALTER TABLE buy_d DROP PRIMARY KEY; ALTER TABLE sale_m DROP INDEX ux_sale_m_slip");
    ASSERT_TRUE(ConnectBoth());
    EXPECT_FALSE(StoredTables::HasLineKey("buy_d"));
    EXPECT_TRUE(StoredTables::HasLineKey("sale_d"));
    EXPECT_FALSE(StoredTables::HasSlipNumberKey("sale_m"));
    EXPECT_TRUE(StoredTables::HasSlipNumberKey("buy_m"));
    // After the connection closed nothing is known: the tables are as the schema makes them.
    core::DBClose();
    EXPECT_TRUE(StoredTables::HasLineKey("buy_d"));
    EXPECT_TRUE(StoredTables::HasSlipNumberKey("sale_m"));
}

// A text is measured against the real column: characters for a set the
// server counts in characters, the code page's bytes for latin1 and binary
// columns; the schema's width when nothing was learned.
TEST_F(StoredTablesTest, FitsTheRealColumn) {
    db->Exec(
        "ALTER TABLE sale_d MODIFY pname VARCHAR(10) NOT NULL DEFAULT ''; "
        "ALTER TABLE buy_d MODIFY pname VARCHAR(10) CHARACTER SET latin1 NOT NULL DEFAULT ''; "
        "ALTER TABLE sale_m MODIFY prnbigo1 VARBINARY(10) NOT NULL DEFAULT ''; "
        "ALTER TABLE buy_m MODIFY prnbigo1 VARCHAR(10) CHARACTER SET utf8mb4 NOT NULL DEFAULT ''; "
        "ALTER TABLE taxlist MODIFY pname TINYTEXT CHARACTER SET utf8mb4 NOT NULL");
    ASSERT_TRUE(ConnectBoth());
    const struct {
        const char* table;
        const char* column;
        const char* text;
        bool fits;
        int used, length;
    } cases[] = {
        {"sale_d", "pname", "가나다라마바사아자차", true, 10, 10},
        {"sale_d", "pname", "가나다라마바사아자차카", false, 11, 10},
        {"buy_d", "pname", "가나다라마", true, 10, 10},
        {"buy_d", "pname", "가나다라마바", false, 12, 10},
        {"buy_d", "pname", "abcdefghij", true, 10, 10},
        {"sale_m", "prnbigo1", "가나다라마a", false, 11, 10},
        {"buy_m", "prnbigo1", "가나다라마바사아자차", true, 10, 10},
        {"buy_m", "prnbigo1", "가나다라마바사아자차a", false, 11, 10},
        // TINYTEXT holds 255 bytes, three to a Hangul syllable in UTF-8.
        {"taxlist", "pname", "가나다", true, 9, 255},
        // An untouched column: its real width, as the schema makes it.
        {"customer", "compname", "가", true, 1, 100},
    };
    for (const auto& c : cases) {
        int used = -1, length = -1;
        EXPECT_EQ(core::FitsColumn(c.table, c.column, U(c.text), &used, &length), c.fits)
            << c.table << "." << c.column << " " << c.text;
        EXPECT_EQ(used, c.used) << c.table << "." << c.column << " " << c.text;
        EXPECT_EQ(length, c.length) << c.table << "." << c.column;
    }
    int used = 0, length = 0;
    EXPECT_FALSE(core::FitsColumn("taxlist", "pname", QString(86, QChar(0xAC00)), &used, &length));
    EXPECT_EQ(used, 258);
    core::DBClose();
    EXPECT_TRUE(core::FitsColumn("sale_d", "pname", U("가나다라마바사아자차카"), &used, &length));
    EXPECT_EQ(length, 100);
}
