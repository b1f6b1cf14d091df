/*
 * Tests the query-building and database helpers in modMainSQL. Some tests run without a server,
 * and some run against a live database through the DbTest fixture. ScriptedSeams records every
 * message box the code shows, so each test can check how many boxes appeared and what they said.
 * The search-condition tests check the SQL text that is built. The final test runs those same
 * conditions against real rows, to show that quotes, backslashes, % and _ in a search word match
 * only themselves.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include "core/Session.h"
#include "core/modMainSQL.h"
#include "core/muString.h"
#include "support/DbTestFixture.h"

using namespace core;

using core::U;

TEST(modMainSQL, MakeFindCondShapes) {
    // Constructed first so that any box raised while the conditions are built is captured in
    // seams.shown instead of being displayed.
    testsupport::ScriptedSeams seams;
    struct Case {
        const char *fields, *value, *mode, *cond;
    } cases[] = {
        {"compname,compalias", "가나", "*s*",
         "(compname LIKE '%가나%' OR compalias LIKE '%가나%')"},
        {"name", "word", "s* : 검색어로 시작", "name LIKE 'word%'"},
        {"name", "word", "*s*: 검색어를 포함", "name LIKE '%word%'"},
        {"name", "word", "*s : 검색어로 끝남", "name LIKE '%word'"},
        {"name", "word", "=  : 검색어와 일치", "name = 'word'"},
        {"a,b,c", "x", "=", "(a = 'x' OR b = 'x' OR c = 'x')"},
        {"a, b", "x", "s*", "(a LIKE 'x%' OR  b LIKE 'x%')"},  // the blank after the comma stays
        {"name", "O'Neil", "=", "name = 'O''Neil'"},
        {"name", "C:\\a", "=", "name = 'C:\\\\a'"},
        // In LIKE the user's own \ % _ are escaped for LIKE, then for the literal.
        {"name", "O'Neil", "*s*", "name LIKE '%O''Neil%'"},
        {"name", "C:\\a", "s*", "name LIKE 'C:\\\\\\\\a%'"},
        {"name", "100%", "*s*", "name LIKE '%100\\\\%%'"},
        {"name", "a_b", "*s", "name LIKE '%a\\\\_b'"},
        {"name", "", "*s*", "name LIKE '%%'"},
    };
    // Several fields are each matched and joined with OR inside parentheses, and a single field is
    // left bare. Only the leading token of the mode is read, so a mode followed by its Korean
    // description works. For "100%" with *s*, the % is first escaped for LIKE as \%, then the
    // backslash is doubled for the literal, giving %100\\%%.
    for (const Case& c : cases)
        EXPECT_EQ(MakeFindCond(c.fields, U(c.value), U(c.mode)), U(c.cond)) << c.mode << c.value;
    // Building conditions for valid modes must not raise any box.
    EXPECT_TRUE(seams.shown.isEmpty());

    EXPECT_EQ(MakeLikeCond("s*", "w"), " LIKE 'w%'");
    // A mode that does not match exactly, here "s*" with a trailing blank, gives an empty
    // condition and one OK-only box with the expected text.
    seams.ExpectBox("fixme");
    EXPECT_EQ(MakeLikeCond("s* ", "w"), "");  // MakeLikeCond takes the mode as given
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.lastMsg(), "fixme");
    EXPECT_EQ(seams.shown[0].style, platform::vbOKOnly);
}

TEST(modMainSQL, CustPartCombo) {
    QComboBox combo;
    combo.addItem("old");
    // Any existing items are replaced. Without the blank option, the list holds only the two
    // customer kinds, with the first one selected.
    SetCustPartCombo(&combo, false);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), U("매입처"));
    EXPECT_EQ(combo.itemText(1), U("매출처"));
    EXPECT_EQ(combo.currentIndex(), 0);
    // With the blank option, an empty first entry is added and selected, which moves the two kinds
    // down by one.
    SetCustPartCombo(&combo, true);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), "");
    EXPECT_EQ(combo.itemText(2), U("매출처"));
}

using modMainSQLDb = DbTest;

TEST_F(modMainSQLDb, OptionsAreStoredAndRead) {
    // The name contains a quote and a backslash, so reading and storing it tests the escaping in
    // both directions.
    const QString name = U("옵션'이름\\");
    // A missing option is inserted with the default and the default is returned. The row count
    // that follows shows exactly one row was created.
    EXPECT_EQ(GetOption(name, U("기본'값")), U("기본'값"));
    EXPECT_EQ(db->Value("SELECT optvalue FROM options WHERE optname = 'x'"), "");
    EXPECT_EQ(db->Rows("SELECT COUNT(*) FROM options")[0][0], "1");
    // On a second read the stored value wins over the new default.
    EXPECT_EQ(GetOption(name, "other"), U("기본'값"));  // stored value wins

    EXPECT_TRUE(SetOption(name, "v2"));
    EXPECT_EQ(GetOption(name, "d"), "v2");
    // Writing the same value again changes no row, yet still counts as stored and returns true.
    EXPECT_TRUE(SetOption(name, "v2"));  // unchanged value: nothing changed, still stored
    EXPECT_TRUE(SetOption("new", ""));
    // A stored empty string is returned as it is, not replaced by the default.
    EXPECT_EQ(GetOption("new", "d"), "");  // a stored empty value
    EXPECT_EQ(db->Rows("SELECT COUNT(*) FROM options")[0][0], "2");
    EXPECT_TRUE(seams.shown.isEmpty());
}

// One failure, one box: a failed statement is told by its own box, which the options
// do not repeat; a failure nothing has shown yet gets their "오류" box.
TEST_F(modMainSQLDb, OptionFailuresAreToldInOneBox) {
    // Contains a character outside the database's character set, so the statement is refused with
    // error 1366.
    const QString lacking = U("옵션😀");
    // The start of the program's own error box, used only for the no-connection case, where error
    // 91 is reported.
    const QString ours = U("프로그램 수행도중 오류가 발생했습니다.\r\n오류번호 : ");
    struct Case {
        const char* what;
        std::function<void()> arrange, undo;
        QString name;
        QString box;  // the start of the one box
    } cases[] = {
        {"the table is missing", [&] { db->Exec("RENAME TABLE options TO options_gone"); },
         [&] { db->Exec("RENAME TABLE options_gone TO options"); }, "a", "Error 1146 ("},
        {"a character the database lacks (refused before it is sent)", [] {}, [] {}, lacking,
         "Error 1366 ("},
        {"no connection", [] { DBClose(); }, [&] { ASSERT_TRUE(Connect(false)); }, "a",
         ours + U("91\r\n오류내용 : Object variable or With block variable not set")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // GetOption and SetOption are each tried under every failure. The read falls back to its
        // default, and the write returns false.
        const std::function<void()> calls[] = {
            [&] { EXPECT_EQ(GetOption(c.name, "def"), "def"); },
            [&] { EXPECT_FALSE(SetOption(c.name, "v")); },
        };
        for (const auto& call : calls) {
            seams.shown.clear();
            // Allows exactly one box for each call. The asserts that follow check that the failure
            // was reported once, not once by the statement and again by the option helper.
            seams.AcceptBoxes(1);
            call();
            ASSERT_EQ(seams.shown.size(), 1) << qPrintable(seams.lastMsg());
            EXPECT_TRUE(seams.shown[0].text.startsWith(c.box)) << qPrintable(seams.lastMsg());
        }
        // Restores the table or the connection, so the next case starts from a working database.
        c.undo();
    }
    EXPECT_TRUE(SetOption("a", "v"));  // the table is back as it was
    // The error number that the callers' retries read names the refusal.
    seams.AcceptBoxes(1);
    // ExecSQL returns -1 on failure, and GetDBErrNo keeps the server's number, which callers read
    // to decide whether to retry.
    EXPECT_EQ(ExecSQL("INSERT INTO options (optname) VALUES (" + SQLQuote(lacking) + ")"), -1);
    EXPECT_EQ(GetDBErrNo(), 1366);

    // A statement that fails after the count is not reported as stored.
    db->Exec("DELETE FROM options");
    // The trigger refuses every insert, so SetOption must report false and show the trigger's
    // message even though the statement itself was sent.
    db->Exec(
        "CREATE TRIGGER options_refuse BEFORE INSERT ON options FOR EACH ROW "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
    seams.shown.clear();
    seams.AcceptBoxes(1);
    EXPECT_FALSE(SetOption("a", "b"));
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().contains("refused"));
}

TEST_F(modMainSQLDb, NameLookups) {
    db->Exec(
        U("INSERT INTO customer (code, compname, compalias) VALUES "
          "('000001', '(주)한빛상사', '한빛'), ('00''2', 'Quote''s', 'Q')"));
    db->Exec(U("INSERT INTO products (code, name) VALUES ('P00001', '새우깡 90g')"));
    db->Exec(U("INSERT INTO local_user (code, loginid, name) VALUES ('01', 'KIM', '김철수')"));

    // The second argument chooses between the full company name and the alias.
    EXPECT_EQ(GetName_Cust("000001", false), U("(주)한빛상사"));
    EXPECT_EQ(GetName_Cust("000001", true), U("한빛"));
    // Codes are quoted before lookup, so a quote inside a code matches its row, and an
    // injection-shaped code matches nothing.
    EXPECT_EQ(GetName_Cust("00'2"), "Quote's");
    EXPECT_EQ(GetName_Cust("999999"), "");
    EXPECT_EQ(GetName_Cust("' OR '1'='1"), "");
    EXPECT_EQ(GetName_Prod("P00001"), U("새우깡 90g"));
    // A trailing backslash must not break the quoted literal. Since no such product exists, the
    // result is empty.
    EXPECT_EQ(GetName_Prod("P0000\\"), "");
    EXPECT_EQ(GetName_LUser("01"), U("김철수"));
    EXPECT_EQ(GetName_LUser("0'"), "");
    EXPECT_TRUE(seams.shown.isEmpty());

    db->Exec("DROP TABLE products");
    seams.AcceptBoxes(1);
    // A failed product lookup shows its query box and returns an empty string.
    EXPECT_EQ(GetName_Prod("P00001"), "");  // only the query box
    EXPECT_EQ(seams.shown.size(), 1);
    db->Exec("DROP TABLE local_user");
    seams.AcceptBoxes(1);
    // The same failure in the user lookup throws AppError instead of returning.
    EXPECT_THROW(GetName_LUser("01"), AppError);
}

TEST_F(modMainSQLDb, CodeInUse) {
    db->Exec("INSERT INTO customer (code, compname) VALUES ('000001', 'a'), ('0''1', 'b')");
    db->Exec("INSERT INTO local_user (code, loginid, name, hidden) VALUES ('07', 'A', 'a', 1)");
    // The in-use message box uses this name as its title, which is checked further down.
    gSession().gAppName = "App";
    struct Case {
        const char* table;
        const char* field;
        QVariant value;
        bool quote;
        const char* extra;
        bool inUse;
    } cases[] = {
        {"customer", "code", "000001", true, "", true},
        {"customer", "code", "000002", true, "", false},
        {"customer", "code", "0'1", true, "", true},
        {"customer", "code", "000001", true, "compname = 'z'", false},
        {"local_user", "hidden", 1, false, "", true},
        {"local_user", "hidden", "1", false, "", true},
        {"local_user", "hidden", 0, false, "", false},
        {"local_user", "hidden", "0 OR 1=1", false, "",
         false},                                        // not a number: quoted, no injection
        {"local_user", "code", "07", false, "", true},  // numeric text: compared as 7
    };
    // The extra condition is ANDed onto the match, so the value alone no longer finds the row.
    // With quote false, numeric text is compared as a number, for example "07" equals 7, while
    // non-numeric text is quoted anyway, so "0 OR 1=1" is just a string that matches nothing.
    for (const Case& c : cases)
        EXPECT_EQ(IsCodeInUse(c.table, c.field, c.value, c.quote, "x", false, c.extra), c.inUse)
            << c.table << c.value.toString().toStdString();
    // With the show flag false, no box appears whether or not the value is in use.
    EXPECT_TRUE(seams.shown.isEmpty());

    seams.AcceptBoxes(1);
    // With the show flag true, a used value names the given usage in its box.
    EXPECT_TRUE(IsCodeInUse("customer", "code", "000001", true, U("매출전표"), true));
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.lastMsg(),
              U("해당 데이터가 「매출전표」에서 사용중이기 때문에 삭제할 수 없습니다."));
    EXPECT_EQ(seams.shown[0].title, "App");
    // An unused value shows no box even when asked to show, so the count stays at one.
    EXPECT_FALSE(IsCodeInUse("customer", "code", "x", true, "l", true));
    EXPECT_EQ(seams.shown.size(), 1);
}

TEST_F(modMainSQLDb, SearchWordsMatchLiterally) {
    const char* names[] = {"100%과즙", "100원", "a_b", "axb", "C:\\a", "C:a", "O'Neil", "abc\\"};
    for (const char* n : names) {
        // Static, so each row gets the next code: 000001, 000002 and so on, padded to six digits.
        static int code = 0;
        db->Exec(QString("INSERT INTO customer (code, compname) VALUES ('%1', '%2')")
                     .arg(++code, 6, 10, QChar('0'))
                     .arg(SQLEsc(U(n))));
    }
    // Runs a condition against the customer rows and returns the matching names in code order,
    // joined by "|".
    auto found = [](const QString& cond) {
        RecordsetPtr rs;
        QStringList out;
        EXPECT_GE(OpenRS(rs, "SELECT compname FROM customer WHERE " + cond + " ORDER BY code"), 0);
        for (; rs && !rs->Eof(); rs->MoveNext()) out << rs->Value(0);
        CloseRS(rs);
        return out.join("|");
    };
    // "100%" as a prefix must match only the name that really starts with "100%", not "100원". In
    // the same way, "a_b" must not match "axb", and "C:\a" must not match "C:a".
    EXPECT_EQ(found(MakeFindCond("compname", "100%", "s*")), U("100%과즙"));
    EXPECT_EQ(found(MakeFindCond("compname", "a_b", "*s*")), "a_b");
    EXPECT_EQ(found(MakeFindCond("compname", "C:\\a", "*s*")), "C:\\a");
    // A lone backslash as the search word matches only the name that ends with it.
    EXPECT_EQ(found(MakeFindCond("compname", "\\", "*s")), "abc\\");
    EXPECT_EQ(found(MakeFindCond("compname,compalias", "O'N", "s*")), "O'Neil");
    EXPECT_EQ(found(MakeFindCond("compname", "C:\\a", "=")), "C:\\a");
    EXPECT_TRUE(seams.shown.isEmpty());
}
