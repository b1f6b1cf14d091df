// The demo data that run.sh loads: it must load through an euckr connection
// and hold together the way the slip and register windows write their rows.
#include <gtest/gtest.h>

#include "core/muString.h"
#include "core/muVerifyRule.h"
#include "support/TestDatabase.h"

namespace {
using core::U;
}  // namespace

// The demo file is loaded into a fresh test database, then checked in three ways: row counts,
// Korean text read back as written, and rules between tables that the slip and register windows
// keep when they write rows.
TEST(StartupDemoData, LoadsAndKeepsItsInvariants) {
    REQUIRE_TEST_DB();
    testsupport::TestDatabase db;
    db.LoadFile(SALVENOR_SOURCE_DIR "/db/demo.sql");

    // Only the office and product counts are exact; the other counts are lower bounds, so rows can
    // be added to the demo file without breaking this test.
    EXPECT_EQ(db.Value("SELECT COUNT(*) FROM office"), "1");
    EXPECT_EQ(db.Value("SELECT COUNT(*) FROM products"), "200");
    // The customer part matters to the checks below: sales slips must point at part 1 customers,
    // while purchase slips and a product's main supplier must point at part 0 ones.
    EXPECT_GE(db.Value("SELECT COUNT(*) FROM customer WHERE part = 1").toInt(), 15);
    EXPECT_GE(db.Value("SELECT COUNT(*) FROM customer WHERE part = 0").toInt(), 10);
    EXPECT_GE(db.Value("SELECT COUNT(*) FROM sale_m").toInt(), 300);
    EXPECT_GE(db.Value("SELECT COUNT(*) FROM buy_m").toInt(), 50);
    // Text came through code page 949 intact.
    EXPECT_EQ(db.Value("SELECT name FROM local_user WHERE code = '00'"), U("관리자"));
    EXPECT_EQ(db.Value("SELECT compname FROM office WHERE code = 1"), U("한빛종합유통"));

    // The administrator logs in the way the login dialog checks it.
    EXPECT_EQ(db.Value("SELECT COUNT(*) FROM local_user WHERE UCASE(loginid) = 'ADMIN'"
                       " AND loginpwd = '1234' AND hidden = 0"),
              "1");

    // Each check pairs a label with a query that counts the rows breaking one rule. The label goes
    // into the failure message, so a broken rule names itself.
    struct Check {
        const char* what;
        const char* sql;
    };
    // Worked example for the margin rule: a sale line of 2 boxes at 10000 and 3 pieces at 500 has
    // a total of 21500. With buyprice_bx1 8000 and buyprice_ea1 400, magin must be 21500 - (16000
    // + 1200) = 4300. For the VAT rule, an amount of 10005 lets tax be 1000 or 1001. For slip
    // numbers, the rule fails when a date and customer have seq 1 and 3, because max 3 does not
    // equal count 2.
    const Check zero[] = {
        {"sale line totals",
         "SELECT COUNT(*) FROM sale_d WHERE total <> price_bx*qnt_bx + price_ea*qnt_ea"},
        {"purchase line totals",
         "SELECT COUNT(*) FROM buy_d WHERE total <> price_bx*qnt_bx + price_ea*qnt_ea"},
        {"sale margins",
         "SELECT COUNT(*) FROM sale_d d JOIN products p ON p.code = d.pcode"
         " WHERE d.magin <> d.total - (d.qnt_bx*p.buyprice_bx1 + d.qnt_ea*p.buyprice_ea1)"},
        {"sale lines without slip",
         "SELECT COUNT(*) FROM sale_d d LEFT JOIN sale_m m ON m.idx = d.idx1 WHERE m.idx IS NULL"},
        {"purchase lines without slip",
         "SELECT COUNT(*) FROM buy_d d LEFT JOIN buy_m m ON m.idx = d.idx1 WHERE m.idx IS NULL"},
        {"slips of unknown or wrong-kind customers",
         "SELECT (SELECT COUNT(*) FROM sale_m m LEFT JOIN customer c ON c.code = m.ccode"
         " WHERE c.part IS NULL OR c.part <> 1) + (SELECT COUNT(*) FROM buy_m m LEFT JOIN"
         " customer c ON c.code = m.ccode WHERE c.part IS NULL OR c.part <> 0)"},
        {"lines of unknown products",
         "SELECT COUNT(*) FROM sale_d d LEFT JOIN products p ON p.code = d.pcode WHERE p.code IS "
         "NULL"},
        {"duplicate box barcodes", "SELECT COUNT(*) - COUNT(DISTINCT barcode_bx1) FROM products"},
        {"duplicate piece barcodes", "SELECT COUNT(*) - COUNT(DISTINCT barcode_ea1) FROM products"},
        {"box barcode equal to a piece barcode",
         "SELECT COUNT(*) FROM products a JOIN products b ON a.barcode_bx1 = b.barcode_ea1"},
        {"barcodes not of 13 digits",
         "SELECT COUNT(*) FROM products WHERE barcode_bx1 NOT REGEXP '^[0-9]{13}$'"
         " OR barcode_ea1 NOT REGEXP '^[0-9]{13}$'"},
        {"main supplier not a supplier",
         "SELECT COUNT(*) FROM products p LEFT JOIN customer c ON c.code = p.ccode"
         " WHERE c.part IS NULL OR c.part <> 0"},
        {"invoices whose VAT is off",
         "SELECT COUNT(*) FROM taxlist WHERE ABS(amount/10 - tax) > 1"},
        {"slip numbers not 1, 2, ... per date and customer",
         "SELECT COUNT(*) FROM (SELECT dealdate, ccode, MAX(seq) AS mx, COUNT(*) AS n FROM sale_m"
         " GROUP BY dealdate, ccode) t WHERE mx <> n"},
    };
    // db.Value gives the single field as text, so each count is compared with the string "0".
    for (const Check& c : zero) EXPECT_EQ(db.Value(c.sql), "0") << c.what;

    // Registration numbers carry valid check digits.
    for (const QStringList& r :
         db.Rows("SELECT compsn FROM customer UNION ALL SELECT compsn FROM office"))
        EXPECT_TRUE(core::BizNo_Check(r[0])) << r[0].toStdString();

    // The demo data must contain at least one return line (a negative total), as well as purchase
    // (part 0) and sales (part 1) invoices. The sum check below reads the part 1 invoices.
    EXPECT_GE(db.Value("SELECT COUNT(*) FROM sale_d WHERE total < 0").toInt(), 1) << "returns";
    EXPECT_GE(db.Value("SELECT COUNT(*) FROM taxlist WHERE part = 0").toInt(), 10);
    EXPECT_GE(db.Value("SELECT COUNT(*) FROM taxlist WHERE part = 1").toInt(), 10);
    // The sales invoices of a month add up to that month's sales of the customer.
    EXPECT_EQ(
        db.Value(
            "SELECT COUNT(*) FROM taxlist t WHERE t.part = 1 AND t.amount + t.tax <>"
            " (SELECT SUM(d.total) FROM sale_m m JOIN sale_d d ON d.idx1 = m.idx"
            "  WHERE m.ccode = t.ccode AND m.dealdate LIKE CONCAT(LEFT(t.issuedate, 7), '%'))"),
        "0");
}
