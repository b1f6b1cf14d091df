/*
 * Covers the product rules that need no window and the SQL they build. Price fill on Enter
 * (`PriceFillOnEnter`) and at save (`DeriveBoxPricesForSave`) rewrite a ProdFields map in place,
 * and each case compares the whole map, so untouched fields are checked as well. The pick record
 * is built, split and matched against barcodes. The ProdDb cases run the save, load, rename, list
 * and delete statements and the FindSel_Prod lookup against the fixture database, checking the
 * stored text and numbers and the message boxes shown on refusal or failure.
 */
#include <gtest/gtest.h>

#include "core/muMySQL_Func.h"
#include "masterdata/FindSelProd.h"
#include "masterdata/ProdRules.h"
#include "platform/TextLiteral.h"
#include "support/DbTestFixture.h"

using platform::U;

using namespace masterdata;

namespace {

// Indices not given stay default, so an equal map after a call also proves the call touched no
// other field.
ProdFields Fields(std::initializer_list<std::pair<int, const char*>> values) {
    ProdFields f;
    for (const auto& [i, v] : values) f[i] = QString::fromUtf8(v);
    return f;
}

}  // namespace

TEST(ProdPrices, Times11RoundsTheDoubleProductHalfToEven) {
    struct Case {
        double in, out;
    } cases[] = {
        {100, 110}, {110, 121}, {15, 16},  // 16.5: half to even, not 17
        {275, 302},                        // 302.5
        {55, 61},                          // 60.50000000000001 as a double: up, not 60
        {25, 28},   {0, 0},     {-15, -16}, {999999999999, 1099999999999},
    };
    for (const Case& c : cases) EXPECT_EQ(Times11(c.in), c.out) << c.in;
}

TEST(ProdPrices, EnterFillsTheFollowingPrices) {
    struct Case {
        const char* what;
        int box;
        ProdFields before;
        ProdFields after;
    } cases[] = {
        {"box purchase on an empty form", pfBuyBx, Fields({{pfBuyBx, "100"}}),
         Fields({{pfBuyBx, "100"}, {pfSaleBx1, "110"}, {pfSaleBx2, "121"}})},
        {"box purchase with wholesale set", pfBuyBx, Fields({{pfBuyBx, "100"}, {pfSaleBx1, "5"}}),
         Fields({{pfBuyBx, "100"}, {pfSaleBx1, "5"}})},
        {"piece purchase with a pack", pfBuyEa, Fields({{pfBuyEa, "15"}, {pfPackQnt, "12"}}),
         Fields({{pfBuyEa, "15"},
                 {pfPackQnt, "12"},
                 {pfSaleEa1, "16"},
                 {pfSaleEa2, "18"},
                 {pfBuyBx, "180"}})},
        {"piece purchase with wholesale set: nothing, not even the box price", pfBuyEa,
         Fields({{pfBuyEa, "15"}, {pfPackQnt, "12"}, {pfSaleEa1, "20"}}),
         Fields({{pfBuyEa, "15"}, {pfPackQnt, "12"}, {pfSaleEa1, "20"}})},
        {"box wholesale overwrites retail", pfSaleBx1,
         Fields({{pfSaleBx1, "55"}, {pfSaleBx2, "999"}}),
         Fields({{pfSaleBx1, "55"}, {pfSaleBx2, "61"}})},
        {"piece wholesale: retail and box wholesale", pfSaleEa1,
         Fields({{pfSaleEa1, "275"}, {pfPackQnt, "2"}}),
         Fields({{pfSaleEa1, "275"}, {pfPackQnt, "2"}, {pfSaleEa2, "302"}, {pfSaleBx1, "550"}})},
        {"piece retail: box retail only while 0", pfSaleEa2,
         Fields({{pfSaleEa2, "0.1"}, {pfPackQnt, "3"}}),
         Fields({{pfSaleEa2, "0.1"}, {pfPackQnt, "3"}, {pfSaleBx2, "0.3"}})},
        {"piece retail with box retail set", pfSaleEa2,
         Fields({{pfSaleEa2, "7"}, {pfPackQnt, "3"}, {pfSaleBx2, "1"}}),
         Fields({{pfSaleEa2, "7"}, {pfPackQnt, "3"}, {pfSaleBx2, "1"}})},
        {"big number keeps every digit", pfBuyBx, Fields({{pfBuyBx, "1234567"}}),
         Fields({{pfBuyBx, "1234567"}, {pfSaleBx1, "1358024"}, {pfSaleBx2, "1493826"}})},
        {"box retail does nothing", pfSaleBx2, Fields({{pfSaleBx2, "10"}}),
         Fields({{pfSaleBx2, "10"}})},
        {"pieces per box do nothing", pfPackQnt, Fields({{pfPackQnt, "10"}, {pfBuyEa, "3"}}),
         Fields({{pfPackQnt, "10"}, {pfBuyEa, "3"}})},
    };
    // Each case's `before` map is changed in place, then compared whole with `after`.
    for (Case& c : cases) {
        PriceFillOnEnter(c.box, c.before);
        EXPECT_EQ(c.before, c.after) << c.what;
    }
}

// At save, each box price still unset becomes piece price × pack, written as plain digits. For
// example 12 × 50 = 600, "1,234" × 1000 = 1234000 and -2.5 × 1000 = -2500, while 0.1 × 3 prints
// exactly 0.3. A pack of 0 or a box price already set leaves the field as it is.
TEST(ProdPrices, SaveDerivesBoxPricesFromPiecePrices) {
    struct Case {
        const char* what;
        ProdFields before;
        ProdFields after;
    } cases[] = {
        {"12 × 50", Fields({{pfPackQnt, "12"}, {pfBuyEa, "50"}}),
         Fields({{pfPackQnt, "12"}, {pfBuyEa, "50"}, {pfBuyBx, "600"}})},
        {"no pack: nothing", Fields({{pfPackQnt, "0"}, {pfBuyEa, "50"}}),
         Fields({{pfPackQnt, "0"}, {pfBuyEa, "50"}})},
        {"unrounded, no binary noise", Fields({{pfPackQnt, "3"}, {pfSaleEa1, "0.1"}}),
         Fields({{pfPackQnt, "3"}, {pfSaleEa1, "0.1"}, {pfSaleBx1, "0.3"}})},
        {"a set box price stays", Fields({{pfPackQnt, "2"}, {pfSaleEa2, "5"}, {pfSaleBx2, "7"}}),
         Fields({{pfPackQnt, "2"}, {pfSaleEa2, "5"}, {pfSaleBx2, "7"}})},
        {"all three, huge",
         Fields({{pfPackQnt, "1000"},
                 {pfBuyEa, "999999999"},
                 {pfSaleEa1, "-2.5"},
                 {pfSaleEa2, "1,234"}}),
         Fields({{pfPackQnt, "1000"},
                 {pfBuyEa, "999999999"},
                 {pfSaleEa1, "-2.5"},
                 {pfSaleEa2, "1,234"},
                 {pfBuyBx, "999999999000"},
                 {pfSaleBx1, "-2500"},
                 {pfSaleBx2, "1234000"}})},
    };
    for (Case& c : cases) {
        DeriveBoxPricesForSave(c.before);
        EXPECT_EQ(c.before, c.after) << c.what;
    }
}

TEST(ProdPickRecord, SplitAndExactBarcodeRule) {
    const QString rec =
        MakeProdPickRec({"000001", "A", "1", "2", "3", "4", "5", "6", "7"}, "1", "");
    // Code plus the eight remaining values plus the two flags makes 11 parts, so the record has 10
    // separators. After the code, the rest splits into 10 parts with the box flag "1" at index 8.
    EXPECT_EQ(rec.count(kPickSep), 10);
    QString code = "x", rest = "y";
    ASSERT_TRUE(SplitPickRec(rec, code, rest));
    EXPECT_EQ(code, "000001");
    EXPECT_EQ(rest.split(kPickSep).size(), 10);
    EXPECT_EQ(rest.split(kPickSep)[8], "1");
    code = "x", rest = "y";
    // A record with an empty code before the first separator, or with no separator, fails to split
    // and leaves both outputs exactly as they were.
    EXPECT_FALSE(SplitPickRec(QString(kPickSep) + "abc", code, rest));
    EXPECT_FALSE(SplitPickRec("abc", code, rest));
    EXPECT_EQ(code, "x");
    EXPECT_EQ(rest, "y");

    // Matching is whole and case-sensitive. The box barcode is tried first, so "AB12" equal to
    // both barcodes flags only the box. A prefix, a case difference or a trailing space is no hit
    // and leaves both flags empty.
    struct Case {
        const char *word, *bx, *ea;
        bool hit;
        const char *flagBx, *flagEa;
    } cases[] = {
        {"880123", "880123", "990", true, "1", ""}, {"990", "880123", "990", true, "", "1"},
        {"AB12", "AB12", "AB12", true, "1", ""},    {"ab12", "AB12", "AB12", false, "", ""},
        {"8801", "88012", "", false, "", ""},       {"880 ", "880", "", false, "", ""},
    };
    for (const Case& c : cases) {
        QString fb, fe;
        EXPECT_EQ(ExactBarcodeHit(c.word, c.bx, c.ea, fb, fe), c.hit) << c.word;
        EXPECT_EQ(fb, c.flagBx) << c.word;
        EXPECT_EQ(fe, c.flagEa) << c.word;
    }
}

class ProdDb : public DbTest {
  protected:
    bool Insert(const ProdFields& f, const QString& ccode = QString(), bool hidden = false) {
        // An insert counts as saved only when exactly one row is affected.
        return core::ExecSQL(ProdSaveSql(true, f, ccode, hidden, "2026-12-14")) == 1;
    }
};

TEST_F(ProdDb, SavedTextsAndNumbersComeBackExactly) {
    // Quote, backslash, `%`, `_` and Hangul in every text field check that the statement escapes
    // them and that LIKE wildcards are stored literally.
    const QString odd = U("O'Re\\il%_ly 똠방각하");
    ProdFields f = Fields({{pfCode, "A'\\%_1"},
                           {pfBarcodeBx, "8801'\\"},
                           {pfBarcodeEa, "ab_%"},
                           {pfKeyword1, "키'워드\\"},
                           {pfKeyword2, "%"},
                           {pfBigo, "memo ' \\ 끝"},
                           {pfPackQnt, "1,000"},
                           {pfBuyBx, "999,999,999,999"},
                           {pfBuyEa, "-999999999999"},
                           {pfSaleBx1, "1234567"},
                           {pfSaleEa1, "1234.5"},
                           {pfSaleBx2, "123-"},
                           {pfSaleEa2, ""}});
    // The name read back equals `odd`, so the text from the NUL onward is not stored.
    f[pfName] = odd + QChar(0) + "after the NUL";
    ASSERT_TRUE(Insert(f, "C'\\1"));
    EXPECT_TRUE(seams.shown.isEmpty());

    core::RecordsetPtr rs;
    ASSERT_EQ(core::OpenRS(rs, ProdLoadSql("A'\\%_1")), 1);
    EXPECT_EQ(rs->Value("code"), "A'\\%_1");
    EXPECT_EQ(rs->Value("barcode_bx1"), "8801'\\");
    EXPECT_EQ(rs->Value("barcode_ea1"), "ab_%");
    EXPECT_EQ(rs->Value("name"), odd);
    EXPECT_EQ(rs->Value("keyword1"), U("키'워드\\"));
    EXPECT_EQ(rs->Value("bigo"), U("memo ' \\ 끝"));
    EXPECT_EQ(rs->Value("ccode"), "C'\\1");
    EXPECT_EQ(rs->Value("regdate"), "2026-12-14");
    // Numbers are stored without separators: "1,000" becomes 1000, a trailing minus in "123-"
    // becomes -123, and an empty price becomes 0.
    EXPECT_EQ(rs->Value("packqnt"), "1000");
    EXPECT_EQ(rs->Value("buyprice_bx1"), "999999999999");
    EXPECT_EQ(rs->Value("buyprice_ea1"), "-999999999999");
    EXPECT_EQ(rs->Value("saleprice_bx1"), "1234567");
    EXPECT_EQ(rs->Value("saleprice_ea1"), "1234.5");
    EXPECT_EQ(rs->Value("saleprice_bx2"), "-123");
    EXPECT_EQ(rs->Value("saleprice_ea2"), "0");
    core::CloseRS(rs);

    // The same values through the update.
    f[pfName] = "n2";
    f[pfSaleEa2] = "7654321";
    // The update finds the row by code: hidden becomes 1 and the date argument is not applied, so
    // regdate keeps the value from the insert.
    ASSERT_EQ(core::ExecSQL(ProdSaveSql(false, f, "C'\\1", true, "ignored")), 1);
    EXPECT_EQ(core::GetSQLValue("SELECT saleprice_ea2 FROM products WHERE name = 'n2'"), "7654321");
    EXPECT_EQ(core::GetSQLValue("SELECT hidden FROM products WHERE name = 'n2'"), "1");
    EXPECT_EQ(core::GetSQLValue("SELECT regdate FROM products WHERE name = 'n2'"), "2026-12-14");
}

// Each rename statement affects exactly one line, the one whose pcode matches. The other product's
// lines in both tables keep their name.
TEST_F(ProdDb, RenameRewritesOnlyThatProductsSlipLines) {
    ASSERT_TRUE(Insert(Fields({{pfCode, "000001"}, {pfName, "old"}})));
    for (const char* t : {"sale_d", "buy_d"}) {
        core::ExecSQL(QString("INSERT INTO %1 (idx1, idx2, pcode, pname) VALUES (1, 1, '000001', "
                              "'old'), (1, 2, '000002', 'other')")
                          .arg(t));
    }
    for (const char* t : {"buy_d", "sale_d"})
        EXPECT_EQ(core::ExecSQL(ProdRenameSql(t, "새 이름 'x'", "000001")), 1);
    for (const char* t : {"sale_d", "buy_d"}) {
        EXPECT_EQ(core::GetSQLValue(QString("SELECT pname FROM %1 WHERE pcode = '000001'").arg(t)),
                  U("새 이름 'x'"));
        EXPECT_EQ(core::GetSQLValue(QString("SELECT pname FROM %1 WHERE pcode = '000002'").arg(t)),
                  "other");
    }
}

TEST_F(ProdDb, DeleteIsRefusedWhileASlipLineNamesTheProduct) {
    for (const char* c : {"000001", "000002", "000003"})
        ASSERT_TRUE(Insert(Fields({{pfCode, c}, {pfName, c}})));
    core::ExecSQL("INSERT INTO buy_d (idx1, idx2, pcode) VALUES (1, 1, '000002')");
    core::ExecSQL("INSERT INTO sale_d (idx1, idx2, pcode) VALUES (1, 1, '000003')");

    EXPECT_TRUE(DelProdRec("000001"));
    EXPECT_TRUE(seams.shown.isEmpty());
    // Three boxes are answered: the buy_d refusal for 000002, the sale_d refusal for 000003 and
    // the warning for the repeated delete of 000001.
    seams.AcceptBoxes(3);  // the two refusals and the warning
    EXPECT_FALSE(DelProdRec("000002"));
    EXPECT_EQ(seams.lastMsg(),
              U("해당 데이터가 「매입전표」에서 사용중이기 때문에 삭제할 수 없습니다."));
    EXPECT_FALSE(DelProdRec("000003"));
    EXPECT_EQ(seams.lastMsg(),
              U("해당 데이터가 「매출전표」에서 사용중이기 때문에 삭제할 수 없습니다."));
    EXPECT_FALSE(DelProdRec("000001"));  // gone already
    EXPECT_EQ(seams.lastMsg(),
              U("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 경우가 "
                "발생했습니다."));
    EXPECT_EQ(core::GetRecCount("products"), 2);
}

// A use check that cannot run shows the statement's box, then the deletion's own
// report with the failure's number; the product stays.
TEST_F(ProdDb, AFailedUseCheckIsReportedTwiceAndDeletesNothing) {
    ASSERT_TRUE(Insert(Fields({{pfCode, "000001"}, {pfName, "a"}})));
    // Dropping buy_d makes the use check's query fail with database error 1146. That statement's
    // error box comes first, then the deletion's own box titled with the error number, and the
    // product row is kept.
    db->Exec("DROP TABLE buy_d");
    seams.AcceptBoxes(2);
    EXPECT_FALSE(DelProdRec("000001"));
    ASSERT_EQ(seams.shown.size(), 2);
    EXPECT_TRUE(seams.shown[0].text.startsWith("Error 1146 ("))
        << seams.shown[0].text.toStdString();
    EXPECT_TRUE(seams.shown[1].text.startsWith(
        U("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 "
          "없는 경우가 발생했습니다.\r\n오류번호 : 1146\r\n")))
        << seams.shown[1].text.toStdString();
    EXPECT_EQ(seams.shown[1].title, U("오류"));
    EXPECT_EQ(core::GetRecCount("products"), 1);
}

// Hidden products never reach the pick list. An empty supplier selects all suppliers, a single
// space selects products with no supplier, and a code selects that supplier. With its second
// argument true, the admin list adds hidden 000003 but not 000000. Both lists sort by name, then
// code, so "a" (000002) comes before "b" (000001).
TEST_F(ProdDb, ListQueriesFilterBySupplierAndHiddenFlag) {
    ASSERT_TRUE(Insert(Fields({{pfCode, "000001"}, {pfName, "b"}}), "S1"));
    ASSERT_TRUE(Insert(Fields({{pfCode, "000002"}, {pfName, "a"}}), ""));
    ASSERT_TRUE(Insert(Fields({{pfCode, "000003"}, {pfName, "c"}}), "S1", true));
    ASSERT_TRUE(Insert(Fields({{pfCode, "000000"}, {pfName, "z"}}), "", true));
    auto codes = [](const QString& sql) {
        core::RecordsetPtr rs;
        QStringList out;
        // Rows are read only when the open reports records; CloseRS runs either way.
        if (core::OpenRS(rs, sql) > 0)
            for (; !rs->Eof(); rs->MoveNext()) out << rs->Value("code");
        core::CloseRS(rs);
        return out.join(',');
    };
    EXPECT_EQ(codes(ProdPickListSql("", "", "", "")), "000002,000001");
    EXPECT_EQ(codes(ProdPickListSql(" ", "", "", "")), "000002");
    EXPECT_EQ(codes(ProdPickListSql("S1", "", "", "")), "000001");
    EXPECT_EQ(codes(ProdPickListSql("", "", "", " LIMIT 0, 1")), "000002");
    EXPECT_EQ(codes(ProdAdminListSql("", true, "", "")), "000002,000001,000003");
    EXPECT_EQ(codes(ProdAdminListSql("S1", false, "p.name = 'b'", "")), "000001");
    // The exact text pins how the admin list joins its hidden filter, supplier, extra condition,
    // order and limit.
    EXPECT_EQ(ProdAdminListSql("000012", false, "p.name LIKE '%국수%'", " LIMIT 0, 100"),
              U("SELECT p.* FROM products AS p WHERE p.hidden = 0 AND ccode = "
                "'000012' AND p.name LIKE '%국수%' ORDER BY p.name, p.code LIMIT 0, "
                "100"));
}

// Only a barcode equal to exactly one product's box or piece barcode returns that code and its
// record directly. The rest holds the name, pack 12, the prices with 1234567 sixth and unset ones
// as 0, then the box and piece flags.
TEST_F(ProdDb, LookupTakesOnlyASingleExactBarcodeHit) {
    ASSERT_TRUE(Insert(Fields({{pfCode, "000001"},
                               {pfName, "Milk"},
                               {pfBarcodeBx, "BX1"},
                               {pfBarcodeEa, "EA1"},
                               {pfPackQnt, "12"},
                               {pfSaleEa1, "1234567"}})));
    ASSERT_TRUE(Insert(Fields(
        {{pfCode, "000002"}, {pfName, "Same"}, {pfBarcodeBx, "SAME"}, {pfBarcodeEa, "SAME"}})));
    ASSERT_TRUE(Insert(Fields({{pfCode, "000003"}, {pfName, "Twin1"}, {pfBarcodeEa, "TWIN"}})));
    ASSERT_TRUE(Insert(Fields({{pfCode, "000004"}, {pfName, "Twin2"}, {pfBarcodeEa, "TWIN"}})));
    const QString sep(kPickSep);
    QString code;
    QString rest = FindSel_Prod("BX1", code, nullptr, 2, true, "", nullptr);
    EXPECT_EQ(code, "000001");
    EXPECT_EQ(rest, "Milk" + sep + "12" + sep + "0" + sep + "0" + sep + "0" + sep + "1234567" +
                        sep + "0" + sep + "0" + sep + "1" + sep);
    rest = FindSel_Prod("EA1", code, nullptr, 2, true, "", nullptr);
    EXPECT_EQ(code, "000001");
    EXPECT_TRUE(rest.endsWith(sep + sep + "1"));
    // Both barcodes equal "SAME", so the box flag wins, as in ExactBarcodeHit.
    rest = FindSel_Prod("SAME", code, nullptr, 2, true, "", nullptr);
    EXPECT_EQ(code, "000002");
    EXPECT_TRUE(rest.endsWith(sep + "1" + sep));
    // Found (the collation ignores case) but not an exact hit; two hits; a name hit.
    seams.CloseModal("FrmProd_sel");  // the pick list, closed without a pick
    // "bx1" is found only case-insensitively, "TWIN" matches two products and "Milk" matches a
    // name. Each opens the pick list, which closes without a pick, so code and rest come back
    // empty.
    for (const char* word : {"bx1", "TWIN", "Milk"}) {
        rest = FindSel_Prod(word, code, nullptr, 2, true, "", nullptr);
        EXPECT_TRUE(code.isEmpty()) << word;
        EXPECT_TRUE(rest.isEmpty()) << word;
    }
}
