/*
 * Tests the core database helpers against a live test database. They cover SQLEsc escaping,
 * ExecSQL row counts and failures, and the error number kept by GetDBErrNo. They also cover the
 * read helpers that throw AppError, the count, maximum and next-number helpers, GetNextCode
 * numbering, the ChkDupValue prompt, GetCntProcess, and the refusal of text the CP949 code page
 * lacks. Each test records shown boxes in seams.shown and calls seams.AcceptBoxes(n) before a step
 * expected to show n boxes.
 */
#include <gtest/gtest.h>

#include "core/Session.h"
#include "core/muString.h"
#include "support/DbTestFixture.h"

using namespace core;

// A NUL ends the text and quotes and backslashes are doubled. For example, "ab'c", NUL, "d'e"
// gives "ab''c" because everything after the NUL is dropped.
TEST(SQLEsc, CutsAtNulAndDoublesQuotesAndBackslashes) {
    const struct {
        QString in, out;
    } cases[] = {
        {"O'Neil", "O''Neil"},         {"C:\\a", "C:\\\\a"},
        {"'\\'", "''\\\\''"},          {QString("ab'c") + QChar(0) + "d'e", "ab''c"},
        {QString(QChar(0)) + "x", ""}, {U("한글"), U("한글")},
    };
    for (const auto& c : cases) {
        const QString before = c.in;
        EXPECT_EQ(SQLEsc(c.in), c.out) << c.in.toStdString();
        // SQLEsc must leave its argument unchanged.
        EXPECT_EQ(c.in, before);
    }
}

using DbHelpers = DbTest;

TEST_F(DbHelpers, EscapedTextsComeBackAsTheyWere) {
    // Quotes, backslashes, an already doubled quote, Hangul and a comment marker all go through
    // both an INSERT and a WHERE comparison, so a mistake in either breaks the round trip.
    const QString nasty = U("O'Ne\\il '' \\' 한글 --");
    ASSERT_EQ(
        ExecSQL("INSERT INTO customer (code, compname) VALUES ('000001', '" + SQLEsc(nasty) + "')"),
        1);
    EXPECT_EQ(GetSQLValue("SELECT compname FROM customer WHERE compname = '" + SQLEsc(nasty) + "'"),
              nasty);
    // Escaped statements succeed without showing any box.
    EXPECT_TRUE(seams.shown.isEmpty());
}

TEST_F(DbHelpers, ExecSQLCountsRowsAndGivesMinusOneOnFailure) {
    EXPECT_EQ(ExecSQL("INSERT INTO customer (code) VALUES ('000001'), ('000002')"), 2);
    EXPECT_EQ(ExecSQL("UPDATE customer SET bigo = 'x'"), 2);
    // The second identical update returns 0, so the result counts rows changed, not rows matched.
    EXPECT_EQ(ExecSQL("UPDATE customer SET bigo = 'x'"), 0);  // nothing changed
    EXPECT_TRUE(seams.shown.isEmpty());

    seams.AcceptBoxes(1);
    EXPECT_EQ(ExecSQL("UPDATE nosuchtable SET a = 1"), -1);
    ASSERT_EQ(seams.shown.size(), 1);
    // The box text has the form "Error <number> (<server message>)". 1146 is MySQL's missing-table
    // error.
    EXPECT_TRUE(seams.lastMsg().startsWith("Error 1146 (")) << seams.lastMsg().toStdString();
    EXPECT_TRUE(seams.lastMsg().endsWith(")"));
    EXPECT_EQ(seams.shown[0].style, platform::vbOKOnly);
    // After a failure, GetDBErrNo keeps the server's error number.
    EXPECT_EQ(GetDBErrNo(), 1146);
}

TEST_F(DbHelpers, DuplicateKeyIsSilentOnlyWhenAsked) {
    ASSERT_EQ(ExecSQL("INSERT INTO customer (code) VALUES ('000001')"), 1);
    // With true as the second argument, a duplicate key (MySQL 1062) still returns -1 and sets the
    // number, but shows no box.
    EXPECT_EQ(ExecSQL("INSERT INTO customer (code) VALUES ('000001')", true), -1);
    EXPECT_TRUE(seams.shown.isEmpty());
    EXPECT_EQ(GetDBErrNo(), 1062);

    seams.AcceptBoxes(1);
    EXPECT_EQ(ExecSQL("INSERT INTO customer (code) VALUES ('000001')", false), -1);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().startsWith("Error 1062 (Duplicate entry '000001'"));
    EXPECT_EQ(GetDBErrNo(), 1062);
    // The next good statement clears the number.
    EXPECT_EQ(ExecSQL("DELETE FROM customer"), 1);
    EXPECT_EQ(GetDBErrNo(), 0);
}

// OpenRS reports failure with -1 and a null recordset, while the single-value helpers throw
// AppError. Both kinds show the statement's box first.
TEST_F(DbHelpers, ReadHelpersFailToTheirCaller) {
    RecordsetPtr rs;
    seams.AcceptBoxes(4);  // each failed statement shows its box
    EXPECT_EQ(OpenRS(rs, "SELECT nosuch FROM customer"), -1);
    EXPECT_EQ(rs, nullptr);
    EXPECT_EQ(seams.shown.size(), 1);
    EXPECT_THROW(GetSQLValue("SELECT nosuch FROM customer"), AppError);
    EXPECT_THROW(GetRecCount("nosuchtable"), AppError);
    EXPECT_THROW(GetNextCode("nosuchtable", "code", 6), AppError);
    EXPECT_EQ(seams.shown.size(), 4);  // each failed statement showed its box
}

// Rows go in through the fixture's own connection, so only the helpers' reading is under test
// here.
TEST_F(DbHelpers, CountsMaximaAndExistence) {
    db->Exec("INSERT INTO office (code, compname) VALUES (1, 'a'), (7, 'b'), (3, 'b')");
    EXPECT_EQ(GetRecCount("office"), 3);
    EXPECT_EQ(GetRecCount("office", "compname = 'b'"), 2);
    EXPECT_EQ(GetMaxNum("office", "code"), 7);
    EXPECT_EQ(GetMaxNum("office", "code", "compname = 'a'"), 1);
    // A maximum over no rows is 0, so GetNextNum on an empty match would give 1. Here it is 7 + 1
    // = 8.
    EXPECT_EQ(GetMaxNum("office", "code", "compname = 'none'"), 0);
    EXPECT_EQ(GetNextNum("office", "code"), 8);
    // 2147483647 is the largest int, so adding one must raise errOverflow. It is not marked as
    // already shown, so the caller's guard still reports it.
    db->Exec("INSERT INTO office (code, compname) VALUES (2147483647, 'c')");
    try {
        GetNextNum("office", "code");
        ADD_FAILURE() << "no overflow past the highest number";
    } catch (const core::AppError& e) {
        EXPECT_EQ(e.number(), core::errOverflow);
        EXPECT_FALSE(e.AlreadyShown());
    }
    // This removes the extreme row so the existence checks see the original three rows.
    db->Exec("DELETE FROM office WHERE code = 2147483647");
    EXPECT_TRUE(ExistsNumValue("office", "code", 3));
    EXPECT_FALSE(ExistsNumValue("office", "code", 3, "compname = 'a'"));
    EXPECT_FALSE(ExistsNumValue("office", "code", -3));
    // No auto-increment insert has yet gone through the helpers' connection, so the id is 0.
    EXPECT_EQ(GetInsertID(), 0);
    ASSERT_EQ(
        ExecSQL("INSERT INTO sale_m (dealdate, ccode, seq) VALUES ('2026-12-14', '000001', 1)"), 1);
    EXPECT_EQ(GetInsertID(), static_cast<int>(db->Value("SELECT MAX(idx) FROM sale_m").toInt()));
}

TEST_F(DbHelpers, NextCodeNumbering) {
    // This replaces every row of the table. local_user also needs a loginid, and its codes are
    // inserted without escaping.
    auto codes = [&](const QString& table, const QStringList& list) {
        db->Exec("DELETE FROM " + table);
        for (const QString& c : list)
            db->Exec(table == "local_user"
                         ? "INSERT INTO local_user (code, loginid) VALUES ('" + c + "', '" + c +
                               "')"
                         : "INSERT INTO customer (code) VALUES ('" + SQLEsc(c) + "')");
    };
    // The next code is the highest code made of the prefix plus digits filling the width, plus
    // one, zero-padded. In the second case "A00500", "12-456" and the five-character "12345" are
    // passed over, so 000123 gives 000124.
    const struct {
        const char* table;
        int width;
        QString prefix;
        QStringList existing;
        QString next;
    } cases[] = {
        {"customer", 6, "", {}, "000001"},
        {"customer", 6, "", {"000123", "000045", "A00500", "12-456", "12345"}, "000124"},
        {"customer", 6, "A", {"A00012", "B00099", "000777"}, "A00013"},
        {"customer", 6, "O'", {"O'0007", "O'0002"}, "O'0008"},
        // The typed prefix is matched literally, wildcards of LIKE included.
        {"customer", 6, "A_", {"AB0009", "A_0003"}, "A_0004"},
        {"customer", 6, "A\\", {"A\\0041", "AB0099"}, "A\\0042"},
        {"local_user", 2, "", {"98", "05"}, "99"},
    };
    for (const auto& c : cases) {
        codes(c.table, c.existing);
        EXPECT_EQ(GetNextCode(c.table, "code", c.width, c.prefix), c.next)
            << c.table << " " << c.prefix.toStdString();
    }
    EXPECT_TRUE(seams.shown.isEmpty());

    // A two-digit field already holding 99 has no next code.
    codes("local_user", {"99"});
    seams.AcceptBoxes(1);
    // Running out of codes gives an empty string and an information box instead of an exception.
    EXPECT_EQ(GetNextCode("local_user", "code", 2), "");
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.lastMsg(), U("해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다."));
    EXPECT_EQ(seams.shown[0].style, platform::vbInformation);

    // A prefix as long as the width comes back unchanged, without a statement.
    EXPECT_EQ(GetNextCode("nosuchtable", "code", 2, "AB"), "AB");
    // With a where clause.
    codes("customer", {"000005", "000009"});
    // The where clause leaves only 000005, so the result is 000006 even though 000009 exists.
    EXPECT_EQ(GetNextCode("customer", "code", 6, "", "code < '000008'"), "000006");
}

// ChkDupValue returns true when a duplicate should stop the caller. With the fifth argument false
// it answers without asking.
TEST_F(DbHelpers, DuplicateCheckAsksWithNoAsDefault) {
    db->Exec("INSERT INTO customer (code, compname) VALUES ('000001', 'O''Neil')");
    EXPECT_FALSE(ChkDupValue("customer", "compname", "Kim", "", true, "상호"));
    EXPECT_TRUE(ChkDupValue("customer", "compname", "O'Neil", "", false, "상호"));
    // The where clause excludes the record's own row, so editing it is not a duplicate.
    EXPECT_FALSE(ChkDupValue("customer", "compname", "O'Neil", "code <> '000001'", true));
    EXPECT_TRUE(seams.shown.isEmpty());

    const QString label = U("상호");
    seams.AcceptBoxes(1);
    EXPECT_TRUE(ChkDupValue("customer", "compname", "O'Neil", "", true, label));  // default No
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.shown[0].text, U("『O'Neil』는 이미 등록된 상호입니다.\r\n\r\n"
                                     "그래도, 등록하시겠습니까?"));
    EXPECT_EQ(seams.shown[0].title, U("동일 상호 발견"));
    EXPECT_EQ(seams.shown[0].style,
              platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2);
    // A Yes answer lets the duplicate through. The seventh argument replaces the value named in
    // the box text.
    seams.msgAnswers.enqueue(platform::vbYes);
    EXPECT_FALSE(ChkDupValue("customer", "compname", "O'Neil", "", true, label, "(shown)"));
    EXPECT_TRUE(seams.lastMsg().startsWith(U("『(shown)』")));
}

// GetCntProcess counts the server connections of a user. It compares the database name without
// regard to case, and an empty name counts every database.
TEST_F(DbHelpers, ConnectionCountOfAUser) {
    const QString user = db->server().user;
    // Slot 0 and the test's own admin connection use this database.
    EXPECT_EQ(GetCntProcess(user, db->name()), 2);
    EXPECT_EQ(GetCntProcess(user, db->name().toUpper()), 2);
    EXPECT_GE(GetCntProcess(user, ""), 2);
    EXPECT_EQ(GetCntProcess("nosuchuser", ""), 0);
    EXPECT_TRUE(seams.shown.isEmpty());
}

TEST_F(DbHelpers, TextThePageLacksIsNeverSentAsQuestionMarks) {
    // The stored "a?b" shows whether an unstorable character would be sent as "?" and match this
    // row.
    ASSERT_EQ(ExecSQL("INSERT INTO customer (code, compname) VALUES ('000001', 'a?b')"), 1);
    const QString lacking = U("가😀나");
    // One box each for the write, the comparison and the last UPDATE. The escape_string call only
    // throws.
    seams.AcceptBoxes(3);
    // A write: refused before it is sent, loudly, and nothing is stored.
    EXPECT_EQ(ExecSQL("INSERT INTO customer (code, compname) VALUES ('000002', '" +
                      SQLEsc(lacking) + "')"),
              -1);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.shown[0].text, U("Error 1366 (Incorrect string value\r\n\r\n[😀](U+1F600)은(는) "
                                     "데이터베이스에 저장할 수 없는 문자(한글 완성형 코드(CP949)에 "
                                     "없는 문자)이므로 이 작업은 실행되지 않았습니다.)"));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM customer"), "1");
    // A comparison: never taken for the stored "?".
    EXPECT_THROW(GetSQLValue("SELECT code FROM customer WHERE compname = 'a" + U("𠀀") + "b'"),
                 AppError);
    EXPECT_EQ(seams.shown.size(), 2);
    // The library's own escape refuses it too.
    EXPECT_THROW(DBConn(0)->escape_string(QString(), lacking, 10), AppError);
    // A page of them is named by its first few and counted.
    QString page;
    // This builds the seven characters U+1F600 to U+1F606. Doubled, that is 14 characters, but the
    // box names the first five distinct ones and counts the other 2, so repeats are counted once.
    for (char32_t c = 0x1F600; c < 0x1F607; ++c) page += QString::fromUcs4(&c, 1);
    seams.AcceptBoxes(1);
    EXPECT_EQ(ExecSQL("UPDATE customer SET compname = '" + SQLEsc(page + page) + "'"), -1);
    EXPECT_EQ(seams.lastMsg(),
              U("Error 1366 (Incorrect string value\r\n\r\n[😀](U+1F600), "
                "[😁](U+1F601), [😂](U+1F602), [😃](U+1F603), [😄](U+1F604) 외 "
                "2자는 데이터베이스에 저장할 수 없는 문자(한글 완성형 코드(CP949)에 "
                "없는 문자)이므로 이 작업은 실행되지 않았습니다.)"));
    // The refused UPDATE left the stored row as it was.
    EXPECT_EQ(db->Value("SELECT compname FROM customer"), "a?b");
}
