// What the slip statements are, for each way the line table's text columns
// exchange their characters and with or without the tables' keys: on the
// program's own tables (and on latin1 or binary ones, whose bytes are the code
// page's) the statements the program has always sent, byte for byte; on
// Unicode ones every comparison and exact reading of a text works on its
// characters. No server: the texts alone.
#include <gtest/gtest.h>

#include "core/muString.h"
#include "slips/SlipStatements.h"

using core::TextSet;
using core::U;
using slips::LineStates;
using slips::LineValues;
using slips::SlipStatements;
using slips::TableShape;

namespace {

// A line as the window writes it: its name ends in a blank, which a
// comparison must keep.
LineValues Line(double qntBx) {
    LineValues v;
    v.pcode = "P00002";
    v.pname = U("초코파이 ");
    v.packqnt = 12;
    v.price_bx = 26000;
    v.price_ea = 2200;
    v.qnt_bx = qntBx;
    v.qnt_ea = 0;
    v.total = 26000 * qntBx;
    v.magin = 2000 * qntBx;
    return v;
}

TableShape Shape(TextSet set, const QString& charset = QString(), bool lineKey = true,
                 bool numberKey = true) {
    TableShape shape;
    shape.sets.fill(set);
    if (set == TextSet::Unicode) shape.charsets.fill(charset);
    shape.lineKey = lineKey;
    shape.numberKey = numberKey;
    return shape;
}

// The statements as the program has always sent them (sales, slip 7, line 3).
const char* const kHolds =
    "(BINARY pcode = BINARY 'P00002' AND BINARY pname = BINARY '초코파이 ' AND packqnt = 12 AND "
    "price_bx = 26000 AND price_ea = 2200 AND qnt_bx = 2 AND qnt_ea = 0 AND total = 52000)";
const char* const kLineFields =
    "idx2, pcode, pname, packqnt, price_bx, price_ea, qnt_bx, qnt_ea, total, "
    "IF(CHAR_LENGTH(pcode) = CHAR_LENGTH(TRIM(pcode)), '', HEX(pcode)), "
    "IF(CHAR_LENGTH(pname) = CHAR_LENGTH(TRIM(pname)), '', HEX(pname)), "
    "1 * (pcode IS NULL) + 2 * (pname IS NULL) + 4 * (packqnt IS NULL) + 8 * (price_bx IS NULL) + "
    "16 * (price_ea IS NULL) + 32 * (qnt_bx IS NULL) + 64 * (qnt_ea IS NULL) + 128 * (total IS "
    "NULL)";
const char* const kInsert =
    "INSERT INTO sale_d (idx1, idx2, pcode, pname, packqnt, price_bx, price_ea, qnt_bx, qnt_ea, "
    "total, magin) SELECT 7, 3, 'P00002', '초코파이 ', 12, 26000, 2200, 3, 0, 78000, 6000 FROM "
    "sale_m WHERE idx = 7";
const char* const kUpdateSet =
    "UPDATE sale_d SET pcode = 'P00002', pname = '초코파이 ', packqnt = 12, price_bx = 26000, "
    "price_ea = 2200, qnt_bx = 3, qnt_ea = 0, total = 78000, magin = 6000 WHERE idx1 = 7 AND idx2 "
    "= 3 AND ";
const char* const kUpdateEnd = " AND EXISTS (SELECT 1 FROM sale_m WHERE idx = 7)";
const char* const kDelete = "DELETE FROM sale_d WHERE idx1 = 7 AND idx2 = 3 AND ";
const char* const kReadHead = "SELECT m.idx, m.prnbigo1, m.prnbigo2, m.prnbigo3, ";
const char* const kReadTail =
    " FROM sale_m AS m LEFT JOIN sale_d AS d ON d.idx1 = m.idx WHERE m.idx = 7";
const char* const kMasterInsert =
    "INSERT INTO sale_m (dealdate, ccode, seq, prnbigo1, prnbigo2, prnbigo3, regucode) VALUES ( "
    "'2026-12-14','C00001', 1, '비고', '', '', '07' )";

struct Built {
    QString holds, fields, insert, update, remove, read, master;
};

Built Build(const SlipStatements& s) {
    const LineStates was{Line(2)};
    const QString bigo[3] = {U("비고"), "", ""};
    return {s.Holds(was),
            s.LineFields(),
            s.LineInsert(7, Line(3), 3),
            s.LineUpdate(7, Line(3), 3, was),
            s.LineDelete(7, 3, was),
            s.ReadStored("m.idx = 7"),
            s.MasterInsert("2026-12-14", "C00001", 1, bigo, "07")};
}

}  // namespace

// The program's own tables, and latin1 or binary ones read and written as the
// code page's bytes: nothing differs from what the program has always sent.
TEST(SlipStatementsText, ByteTablesGetTheStatementsOfOld) {
    for (const TextSet set : {TextSet::CodePage, TextSet::Bytes, TextSet::Binary}) {
        SCOPED_TRACE(static_cast<int>(set));
        const Built b = Build(SlipStatements("sale_m", "sale_d", true, Shape(set)));
        EXPECT_EQ(b.holds, U(kHolds));
        EXPECT_EQ(b.fields, U(kLineFields));
        EXPECT_EQ(b.insert, U(kInsert));
        EXPECT_EQ(b.update, U(kUpdateSet) + U(kHolds) + U(kUpdateEnd));
        EXPECT_EQ(b.remove, U(kDelete) + U(kHolds));
        EXPECT_EQ(b.read, U(kReadHead) + U(kLineFields) + U(kReadTail));
        EXPECT_EQ(b.master, U(kMasterInsert));
    }
    // A purchase line has no margin; a loaded NULL is compared as NULL.
    SlipStatements buy("buy_m", "buy_d", false, Shape(TextSet::CodePage));
    LineValues v = Line(2);
    v.nulls = 2 | 64;  // pname, qnt_ea
    EXPECT_EQ(buy.Holds({v, Line(1)}),
              U("((BINARY pcode = BINARY 'P00002' AND pname IS NULL AND packqnt = 12 AND "
                "price_bx = 26000 AND price_ea = 2200 AND qnt_bx = 2 AND qnt_ea IS NULL AND total "
                "= 52000) OR (BINARY pcode = BINARY 'P00002' AND BINARY pname = BINARY '초코파이 ' "
                "AND packqnt = 12 AND price_bx = 26000 AND price_ea = 2200 AND qnt_bx = 1 AND "
                "qnt_ea = 0 AND total = 26000))"));
    EXPECT_EQ(buy.LineInsert(7, Line(3), 3),
              U("INSERT INTO buy_d (idx1, idx2, pcode, pname, packqnt, price_bx, price_ea, qnt_bx, "
                "qnt_ea, total) SELECT 7, 3, 'P00002', '초코파이 ', 12, 26000, 2200, 3, 0, 78000 "
                "FROM buy_m WHERE idx = 7"));
}

// Unicode columns hold the characters in their own set: the literal (in the
// connection's code page) is converted to it before the bytes are compared,
// so that case and a trailing blank still count, and a text's bytes are read
// in the code page, whatever the column's set.
TEST(SlipStatementsText, UnicodeTablesCompareAndReadCharacters) {
    for (const char* charset : {"utf8mb4", "utf8mb3", "utf16"}) {
        SCOPED_TRACE(charset);
        const QString cs = QLatin1String(charset);
        const Built b =
            Build(SlipStatements("sale_m", "sale_d", true, Shape(TextSet::Unicode, cs)));
        QString holds = U(kHolds);
        holds.replace("BINARY 'P00002'", "BINARY CONVERT('P00002' USING " + cs + ")");
        holds.replace(U("BINARY '초코파이 '"), U("BINARY CONVERT('초코파이 ' USING ") + cs + ")");
        QString fields = U(kLineFields);
        fields.replace("HEX(pcode)", "HEX(CONVERT(pcode USING euckr))");
        fields.replace("HEX(pname)", "HEX(CONVERT(pname USING euckr))");
        EXPECT_EQ(b.holds, holds);
        EXPECT_EQ(b.fields, fields);
        EXPECT_EQ(b.update, U(kUpdateSet) + holds + U(kUpdateEnd));
        EXPECT_EQ(b.remove, U(kDelete) + holds);
        EXPECT_EQ(b.read, U(kReadHead) + fields + U(kReadTail));
        // What is written needs no comparison: the server converts it.
        EXPECT_EQ(b.insert, U(kInsert));
        EXPECT_EQ(b.master, U(kMasterInsert));
    }
    // One Unicode column beside a code page one: each as its own.
    TableShape mixed = Shape(TextSet::CodePage);
    mixed.sets[1] = TextSet::Unicode;
    mixed.charsets[1] = "utf8mb4";
    const SlipStatements s("sale_m", "sale_d", true, mixed);
    EXPECT_TRUE(s.Holds({Line(2)}).startsWith(
        U("(BINARY pcode = BINARY 'P00002' AND BINARY pname = BINARY CONVERT('초코파이 ' USING "
          "utf8mb4) AND ")));
    EXPECT_TRUE(s.LineFields().contains(
        "IF(CHAR_LENGTH(pcode) = CHAR_LENGTH(TRIM(pcode)), '', HEX(pcode)), "
        "IF(CHAR_LENGTH(pname) = CHAR_LENGTH(TRIM(pname)), '', HEX(CONVERT(pname USING euckr)))"));
}

// Without the line key an insert looks whether its number is taken, and a
// change or removal touches one row; the reading is sorted (no key orders
// it). Without the header key nothing of the lines changes.
TEST(SlipStatementsText, TablesWithoutTheirKeys) {
    const SlipStatements lines("sale_m", "sale_d", true,
                               Shape(TextSet::CodePage, QString(), false, true));
    const Built b = Build(lines);
    EXPECT_EQ(b.insert,
              U(kInsert) + " AND NOT EXISTS (SELECT 1 FROM sale_d WHERE idx1 = 7 AND idx2 = 3)");
    EXPECT_EQ(b.update, U(kUpdateSet) + U(kHolds) + U(kUpdateEnd) + " LIMIT 1");
    EXPECT_EQ(b.remove, U(kDelete) + U(kHolds) + " LIMIT 1");
    EXPECT_EQ(lines.ReadStored("m.idx = 7", true), b.read + " ORDER BY idx2");
    EXPECT_FALSE(lines.LineKeyed());
    EXPECT_TRUE(lines.NumberKeyed());

    const SlipStatements header("buy_m", "buy_d", false,
                                Shape(TextSet::CodePage, QString(), true, false));
    EXPECT_TRUE(header.LineKeyed());
    EXPECT_FALSE(header.NumberKeyed());
    EXPECT_EQ(header.NumberHolder(12),
              "SELECT m.seq, MIN(o.idx) FROM buy_m AS m JOIN buy_m AS o ON o.dealdate = "
              "m.dealdate AND o.ccode = m.ccode AND o.seq = m.seq WHERE m.idx = 12 GROUP BY m.seq "
              "LOCK IN SHARE MODE");
    EXPECT_EQ(header.HeaderDelete(12), "DELETE FROM buy_m WHERE idx = 12");
    const SlipStatements keyed("buy_m", "buy_d", false, Shape(TextSet::CodePage));
    EXPECT_EQ(header.LineInsert(7, Line(3), 3), keyed.LineInsert(7, Line(3), 3));
}
