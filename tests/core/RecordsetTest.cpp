#include <gtest/gtest.h>

#include <vector>

#include "core/Recordset.h"
#include "core/muString.h"
#include "support/DbTestFixture.h"

using namespace core;

namespace {

QStringList FieldNames(const Recordset& rs) {
    QStringList out;
    for (int i = 0; i < rs.FieldCount(); ++i) out << rs.Fields(i).Name();
    return out;
}

}  // namespace

using RecordsetDb = DbTest;

TEST_F(RecordsetDb, RepeatedColumnNamesTakeTheirTableOrAlias) {
    db->Exec(
        "INSERT INTO customer (code, compname) VALUES ('000001', 'A');"
        "INSERT INTO products (code, name) VALUES ('P00001', 'B')");
    struct Case {
        const char* sql;
        QStringList names;
    } cases[] = {
        {"SELECT a.code, b.code, c.code FROM customer a, customer b, customer c",
         {"a.code", "b.code", "code"}},
        {"SELECT customer.code, products.code, customer.compname FROM customer, products",
         {"customer.code", "products.code", "compname"}},
        // A computed column has no table; letter case does not make a name differ.
        {"SELECT code, 1 AS CODE, compname FROM customer", {"customer.code", ".CODE", "compname"}},
        {"SELECT code AS k, compname AS k, ceoname AS k, code AS k FROM customer",
         {"customer.k", "customer.k", "customer.k", "customer.k"}},
        {"SELECT a.code, b.code, c.code, d.code FROM customer a, customer b, customer c, customer "
         "d",
         {"a.code", "b.code", "c.code", "d.code"}},
    };
    for (const Case& c : cases) {
        RecordsetPtr rs;
        ASSERT_EQ(OpenRS(rs, c.sql), 1) << c.sql;
        EXPECT_EQ(FieldNames(*rs), c.names) << c.sql;
        CloseRS(rs);
    }
    RecordsetPtr rs;
    OpenRS(rs, "SELECT a.code, b.compname FROM customer a JOIN customer b ON a.code = b.code");
    EXPECT_EQ(rs->Fields("CODE").Value(), "000001");  // letter case ignored
    EXPECT_EQ(rs->Fields("CompName").Value(), "A");
    EXPECT_EQ(rs->Value(1), "A");
    EXPECT_THROW(rs->Fields("nosuch"), AppError);
    CloseRS(rs);
    EXPECT_EQ(rs, nullptr);
}

TEST_F(RecordsetDb, ValuesAreTrimmedTextsAndNullIsEmpty) {
    db->Exec(
        U("INSERT INTO customer (code, compname, bigo) VALUES "
          "('000001', '  똠방 상회  ', ' x')"));
    RecordsetPtr rs;
    ASSERT_EQ(
        OpenRS(rs, "SELECT NULL AS n, compname, bigo, part, 12.50 AS amt, code FROM customer"), 1);
    EXPECT_EQ(rs->Value("n"), "");
    EXPECT_EQ(rs->Value("compname"), U("똠방 상회"));
    EXPECT_EQ(rs->Value("bigo"), "x");
    EXPECT_EQ(rs->Value("part"), "1");
    EXPECT_EQ(rs->Value("amt"), "12.50");
    EXPECT_EQ(rs->Fields("code").DefinedSize(), 6 * 2);  // euckr: two bytes a character
    CloseRS(rs);
}

// Every cell of a result that crosses many blocks, with NULLs first, inside and
// last in a row, blanks, a zero byte inside a value and rows longer than a block
// (with a field after the long one).
TEST_F(RecordsetDb, EveryCellOfALargeResultReadsBackAsSent) {
    const int rows = 20000;
    RecordsetPtr rs;
    ASSERT_EQ(OpenRS(rs, QString("SELECT IF(seq % 3 = 0, NULL, seq) AS a,"
                                 " IF(seq % 4 = 0, NULL, CONCAT('  ', seq, ' z  ')) AS b,"
                                 " REPEAT('x', seq % 61) AS c,"
                                 " CONCAT('p', CHAR(0), 'q') AS d,"
                                 " IF(seq % 5000 = 0, REPEAT('L', 70000), '') AS e,"
                                 " IF(seq % 2 = 0, NULL, '') AS f, 'end' AS g"
                                 " FROM seq_1_to_%1")
                             .arg(rows)),
              rows);
    for (int r = 0; r < rows; ++r) {
        const int seq = r + 1;
        const QStringList expected = {seq % 3 ? QString::number(seq) : "",
                                      seq % 4 ? QString("%1 z").arg(seq) : "",
                                      QString(seq % 61, 'x'),
                                      "p",
                                      seq % 5000 ? "" : QString(70000, 'L'),
                                      "",
                                      "end"};
        for (int c = 0; c < expected.size(); ++c)
            ASSERT_EQ(rs->Cell(r, c), expected[c]) << "row " << seq << " field " << c;
    }
    rs->Find("a = '19997'");
    EXPECT_EQ(rs->Value("b"), "19997 z");
    rs->Filter("b = '7 z'");
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value("a"), "7");
    CloseRS(rs);
}

TEST_F(RecordsetDb, NavigationAndAnEmptyResult) {
    db->Exec(
        "INSERT INTO customer (code, compname) VALUES "
        "('000001','a'),('000002','b'),('000003','c')");
    RecordsetPtr rs;
    ASSERT_EQ(OpenRS(rs, "SELECT code FROM customer ORDER BY code"), 3);
    EXPECT_EQ(rs->State(), adStateOpen);
    EXPECT_EQ(rs->RecordCount(), 3);
    QStringList seen;
    for (; !rs->Eof(); rs->MoveNext()) seen << rs->Value(0);
    EXPECT_EQ(seen, (QStringList{"000001", "000002", "000003"}));
    EXPECT_THROW(rs->Value(0), AppError);  // no current row at EOF
    rs->MoveFirst();
    EXPECT_EQ(rs->Value(0), "000001");
    rs->Close();
    EXPECT_EQ(rs->State(), adStateClosed);
    CloseRS(rs);

    ASSERT_EQ(OpenRS(rs, "SELECT code FROM customer WHERE code = 'none'"), 0);
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 0);
    CloseRS(rs);
    EXPECT_EQ(GetSQLValue("SELECT code FROM customer WHERE code = 'none'"), "");
}

// Rows are copied while the server still sends them: a statement that fails after its
// first rows went out gives no Recordset at all, and the connection goes on working.
TEST_F(RecordsetDb, StatementFailingHalfWayGivesNoPartialResult) {
    seams.strict = true;
    seams.AcceptBoxes(1);
    RecordsetPtr rs;
    EXPECT_EQ(OpenRS(rs,
                     "SELECT seq, IF(seq = 60000, (SELECT 1 UNION SELECT 2), seq) AS v "
                     "FROM seq_1_to_100000"),
              -1);
    EXPECT_EQ(rs, nullptr);
    EXPECT_EQ(GetDBErrNo(), 1242);  // the subquery returned more than one row
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().startsWith("Error 1242 (")) << seams.lastMsg().toStdString();

    ASSERT_EQ(OpenRS(rs, "SELECT seq FROM seq_1_to_70000"), 70000);
    EXPECT_EQ(rs->RecordCount(), 70000);
    EXPECT_EQ(rs->Cell(69999, 0), "70000");
    EXPECT_EQ(ExecSQL("SELECT seq FROM seq_1_to_5"), 5);  // the row count as before
    CloseRS(rs);
}

TEST_F(RecordsetDb, FilterAndFind) {
    db->Exec(
        "INSERT INTO customer (code, compname, ceoname) VALUES "
        "('000001','Kim','root'),('000002','O''Neil','ROOT'),('000003','Lee','app'),"
        "('000004','Park','root')");
    RecordsetPtr rs;
    ASSERT_EQ(OpenRS(rs, "SELECT code, compname, ceoname FROM customer ORDER BY code"), 4);
    rs->MoveNext();
    rs->MoveNext();
    rs->Filter("ceoname = 'root'");  // Latin letters match in either case
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->Value("code"), "000001");  // the first passing row is current
    rs->MoveNext();
    EXPECT_EQ(rs->Value("code"), "000002");
    rs->Filter("compname = 'O''Neil'");
    EXPECT_EQ(rs->RecordCount(), 1);
    rs->Filter("code = 'none'");
    EXPECT_TRUE(rs->Eof());
    rs->Filter("");
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(rs->Value("code"), "000001");

    rs->Find("ceoname = 'root'");  // the current row matches already
    EXPECT_EQ(rs->Value("code"), "000001");
    rs->Find("ceoname = 'root'", 1);
    EXPECT_EQ(rs->Value("code"), "000002");
    rs->Find("compname = 'Park'");
    EXPECT_EQ(rs->Value("code"), "000004");
    rs->Find("compname = 'Kim'");  // only forward from the current row
    EXPECT_TRUE(rs->Eof());
    EXPECT_THROW(rs->Filter("nosuch = 'x'"), AppError);
    CloseRS(rs);
}

TEST_F(RecordsetDb, HangulBeyondCodePage949IsNeverStoredAsQuestionMark) {
    // U+A960 (an old Hangul letter) is not in code page 949; U+B625 (똥) is.
    const QString text = U("가") + QChar(0xA960) + U("똥");
    seams.AcceptBoxes(1);  // the statement is refused before it is sent
    EXPECT_EQ(
        ExecSQL("INSERT INTO customer (code, compname) VALUES ('000001', '" + SQLEsc(text) + "')"),
        -1);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.shown[0].text.contains("U+A960"));
    EXPECT_EQ(GetSQLValue("SELECT COUNT(*) FROM customer"), "0");
    const QString kept = U("가똥");
    ASSERT_EQ(
        ExecSQL("INSERT INTO customer (code, compname) VALUES ('000001', '" + SQLEsc(kept) + "')"),
        1);
    EXPECT_EQ(GetSQLValue("SELECT compname FROM customer"), kept);
}

TEST(Recordset, BuiltByHandKeepsCellsCompact) {
    Recordset rs;
    rs.AppendField("a");
    rs.AppendField("b");
    const char raw[] = {'x', '\0', 'y'};
    rs.AppendCell(raw, 3);  // cut at the zero byte
    rs.AppendCell(nullptr, 0);
    rs.AppendCell(U("  한글 "));
    rs.AppendCell("z", 1);
    rs.FinishBuild();
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Value("a"), "x");
    EXPECT_EQ(rs.Value("b"), "");
    EXPECT_EQ(rs.Cell(1, 0), U("한글"));
    EXPECT_EQ(rs.TextBytes(), 1u + 4u + 1u);
}

// Rows handed over as pointers and lengths: fields in one buffer the way the client
// library gives them, and fields that do not lie like that (touching, out of order,
// in separate buffers).
TEST(Recordset, RowsFromPointersWhereverTheFieldsLie) {
    const char packet[] =
        "\x02"
        "ab"
        "\xfb"
        "\x05"
        " c d "
        "\x00"
        "\x03"
        "x"
        "\x00"
        "y";
    const char touching[] = "abcd";
    const char other[] = "  far  ";
    struct Case {
        const char* name;
        std::vector<const char*> values;
        std::vector<unsigned long> lengths;
        QStringList expected;
    } cases[] = {
        {"packet",
         {packet + 1, nullptr, packet + 5, packet + 11, packet + 12},
         {2, 0, 5, 0, 3},
         {"ab", "", "c d", "", "x"}},
        {"touching", {touching, touching + 2}, {2, 2}, {"ab", "cd"}},
        {"out of order", {touching + 2, touching}, {2, 2}, {"cd", "ab"}},
        {"separate", {touching, other, nullptr}, {1, 7, 0}, {"a", "far", ""}},
        {"all null", {nullptr, nullptr}, {0, 0}, {"", ""}},
    };
    for (const Case& c : cases) {
        Recordset rs;
        for (size_t i = 0; i < c.values.size(); ++i) rs.AppendField(QString("f%1").arg(i));
        for (int row = 0; row < 3; ++row)
            rs.AppendRow(c.values.data(), c.lengths.data(), static_cast<unsigned>(c.values.size()));
        rs.FinishBuild();
        ASSERT_EQ(rs.TotalRows(), 3) << c.name;
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < c.expected.size(); ++i)
                EXPECT_EQ(rs.Cell(row, i), c.expected[i]) << c.name << " row " << row << " " << i;
    }
}

TEST(Recordset, TextsOfEveryLengthAcrossBlockBoundaries) {
    // Lengths chosen to fill blocks exactly, overflow them and span several.
    const int lengths[] = {0, 1, 65535, 1,     0, 65536, 0,      65537, 7, 40000, 30000, 0, 200000,
                           0, 3, 65536, 65535, 0, 1,     131072, 12,    0, 0,     65536, 5};
    Recordset rs;
    rs.AppendField("v");
    QList<QByteArray> expected;
    int n = 0;
    for (int len : lengths) {
        QByteArray b(len, 'a' + (n++ % 26));
        if (len > 2) b[len / 2] = 'Z';
        rs.AppendCell(b.constData(), static_cast<size_t>(b.size()));
        expected << b;
    }
    rs.FinishBuild();
    ASSERT_EQ(rs.TotalRows(), expected.size());
    for (int r = 0; r < expected.size(); ++r) EXPECT_EQ(rs.CellBytes(r, 0), expected[r]) << r;
    rs.Filter("v = '" + QString(expected[1]) + "'");
    EXPECT_EQ(rs.RecordCount(), 1);
}

// Memory of released results is kept for the next ones and given back when more is
// free than the largest result used; results still open keep theirs whatever the
// order of release.
TEST(Recordset, ResultsReleasedInAnyOrderKeepTheOthersIntact) {
    auto build = [](char tag) {
        auto rs = std::make_unique<Recordset>();
        rs->AppendField("v");
        for (int i = 0; i < 400; ++i) {  // about 400 blocks of 64 KiB
            QByteArray b(60000, tag);
            b[i % 60000] = 'a' + static_cast<char>(i % 26);
            rs->AppendCell(b.constData(), static_cast<size_t>(b.size()));
        }
        rs->FinishBuild();
        return rs;
    };
    auto intact = [](const Recordset& rs, char tag) {
        for (int i = 0; i < rs.TotalRows(); ++i) {
            const std::string_view v = rs.CellView(i, 0);
            if (v.size() != 60000 || v[i % 60000] != 'a' + i % 26 || v[(i + 1) % 60000] != tag)
                return false;
        }
        return rs.TotalRows() == 400;
    };
    RecordsetPtr a = build('A'), b = build('B'), c = build('C');
    a.reset();
    b.reset();  // more free than any one result used: whole free pieces go back
    EXPECT_TRUE(intact(*c, 'C'));
    RecordsetPtr d = build('D');
    c.reset();
    EXPECT_TRUE(intact(*d, 'D'));
    RecordsetPtr e = build('E');
    EXPECT_TRUE(intact(*d, 'D'));
    EXPECT_TRUE(intact(*e, 'E'));
}
