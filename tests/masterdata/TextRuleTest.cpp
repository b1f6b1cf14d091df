// Text the database cannot hold never gets in unsaid: characters code page 949 lacks are
// refused at the box and by the database layer, the product list's row count reaches the
// statement only as a whole number, and the byte caps of the product dialog bound what
// the user adds without ever cutting a stored text.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QRegularExpression>
#include <QTest>

#include "MasterTestUtil.h"
#include "controls/HCLimit.h"
#include "controls/HCText.h"
#include "core/muString.h"
#include "masterdata/FindSelProd.h"
#include "masterdata/FrmProd_admin.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/RecordContract.h"
#include "platform/Seams.h"
#include "platform/grid/fpSpread.h"
#include "support/TypeText.h"

using namespace masterdata;
using mdtest::U;

class TextRule : public mdtest::MasterTest {
  protected:
    void AddProd(const QString& code, const QString& name) {
        db->Exec(QString("INSERT INTO products (code, name) VALUES ('%1','%2')").arg(code, name));
    }
    FrmProd_save* OpenProd(int mode, const QString& param) {
        if (auto* old = platform::Loaded<FrmProd_save>()) platform::UnloadForm(old);
        auto* dlg = platform::Load<FrmProd_save>();
        dlg->SetFormMode(mode, QString(), nullptr, param);
        dlg->Show();
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
        mdtest::Settle();
        return dlg;
    }
    int Count(const QString& where) {
        return db->Value("SELECT COUNT(*) FROM products WHERE " + where).toInt();
    }
};

TEST_F(TextRule, ANameThePageLacksNeverGetsInAsQuestionMarks) {
    AddProd("000001", U("가?나"));  // what the old program stored for 가𠀀나
    auto* dlg = OpenProd(rmNew, QString());
    controls::HCText* name = dlg->htField[pfName];

    // Typed through the input method: the character is refused, named, the rest kept.
    name->setFocus();
    mdtest::Settle();
    seams.ExpectBox(
        U("[𠀀](U+20000)은(는) 저장할 수 없는 문자이므로 입력되지 않았습니다.\r\n"
          "(한글 완성형 코드(CP949)에 없는 문자는 사용할 수 없습니다.)"));
    testsupport::ImeCommit(name->txtBox(), U("가𠀀나"));
    EXPECT_EQ(name->Text(), U("가나"));
    ASSERT_TRUE(dlg->SaveCurrent());
    EXPECT_EQ(Count(U("name = '가나'")), 1);
    EXPECT_EQ(Count("name LIKE '%?%'"), 1);  // only the old row; no duplicate question came

    // Put in by code, past every box: the database layer refuses the statements loudly and
    // nothing is written; the stored "가?나" is never taken for it.
    dlg = OpenProd(rmNew, QString());
    dlg->htField[pfName]->setText(U("가𠀀나"));
    seams.shown.clear();
    seams.AcceptBoxes(3);
    EXPECT_FALSE(dlg->SaveCurrent());
    ASSERT_FALSE(seams.shown.isEmpty());
    EXPECT_TRUE(seams.shown.first().text.startsWith("Error 1366")) << qPrintable(seams.lastMsg());
    EXPECT_TRUE(seams.shown.first().text.contains("U+20000"));
    for (const auto& m : seams.shown) EXPECT_FALSE(m.text.contains(U("이미 등록된")));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM products"), "2");
    EXPECT_EQ(Count("name LIKE '%?%'"), 1);
}

TEST_F(TextRule, ANulTypedIsDroppedNotEndingTheName) {
    auto* dlg = OpenProd(rmNew, QString());
    controls::HCText* name = dlg->htField[pfName];
    name->setFocus();
    mdtest::Settle();
    testsupport::ImeCommit(name->txtBox(), QString("a") + QChar(0) + "b");
    EXPECT_EQ(name->Text(), "ab");
    ASSERT_TRUE(dlg->SaveCurrent());
    EXPECT_EQ(Count("name = 'ab'"), 1);
    EXPECT_TRUE(seams.shown.isEmpty());
}

TEST_F(TextRule, RowLimitCountsReachTheStatementOnlyAsWholeNumbers) {
    for (int i = 1; i <= 15; ++i) AddProd(QString("%1").arg(i, 6, 10, QChar('0')), "p");
    // The bar remembers its tick in the program folder, which the other tests share.
    struct ForgetLimits {
        ForgetLimits() { QFile::remove(controls::HCLimit::IniPath()); }
        ~ForgetLimits() { QFile::remove(controls::HCLimit::IniPath()); }
    } forget;
    // The server's own record of what it was sent (other programs may talk to it too).
    db->Exec("SET GLOBAL log_output = 'TABLE'; SET GLOBAL general_log = 1");
    const QString since = db->Value("SELECT NOW(6)");
    auto* f = platform::Load<FrmProd_admin>();
    f->hclimit->chkRecLimit()->setChecked(true);
    struct Case {
        const char* typed;
        int rows;  // -1: refused, the box names the count and the list is empty
    } cases[] = {{"12.5", -1},       {"-3", -1}, {"1e30", -1}, {"99999999999999999999", -1},
                 {"2147483648", -1}, {"12", 12}, {"3abc", 3},  {"1e1", 10},
                 {"abc", 0},         {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        f->hclimit->htLimit()->setText(QString::fromLatin1(c.typed));
        seams.shown.clear();
        if (c.rows < 0)
            seams.ExpectBox(U("가져올 자료수(Top)는 0부터 2147483647까지의 정수로 입력하세요."
                              "\r\n\r\n입력된 자료수: [") +
                            c.typed + "]");
        f->QueryList(QString());
        EXPECT_EQ(f->spPList->MaxRows(), std::max(c.rows, 0));
        if (c.rows >= 0) {
            EXPECT_TRUE(seams.shown.isEmpty()) << qPrintable(seams.lastMsg());
        }
    }
    db->Exec("SET GLOBAL general_log = 0");
    const auto sent = db->Rows(
        "SELECT CONVERT(argument USING utf8) FROM mysql.general_log WHERE event_time >= '" + since +
        "' AND argument LIKE '%FROM products%LIMIT 0,%'");
    QStringList limits;
    static const QRegularExpression whole(QStringLiteral("LIMIT 0, [0-9]+$"));
    for (const auto& r : sent) {
        const QString limit = r.first().mid(r.first().indexOf("LIMIT 0,")).trimmed();
        EXPECT_TRUE(whole.match(limit).hasMatch()) << qPrintable(limit);
        limits << limit;
    }
    for (const char* seen : {"LIMIT 0, 0", "LIMIT 0, 12", "LIMIT 0, 3", "LIMIT 0, 10"})
        EXPECT_TRUE(limits.contains(QString::fromLatin1(seen))) << seen;
}

TEST_F(TextRule, FindOrRegisterPrefillIsCappedAsTypingIs) {
    // 60 syllables: 120 bytes, past the name box's 100.
    const QString word = QString(60, QChar(0xAC00));
    seams.msgAnswers.enqueue(platform::vbYes);  // register the product not found
    seams.AnswerBox(
        U("최대 입력 길이를 초과하였습니다. 입력된 자료는 길이에 맞게 자동으로 짤립니다.\r\n\r\n"
          "현재 입력된 길이는 120 이며, 최대입력 길이는 100 입니다.\r\n(한글은 한 글자당 "
          "길이가 2입니다.)"));
    QString shownName;
    seams.modalHandlers.enqueue([&](QWidget* w) {
        auto* dlg = static_cast<FrmProd_save*>(w);
        shownName = dlg->htField[pfName]->Text();
        dlg->SaveCurrent();
    });
    QString code;
    FindSel_Prod(word, code, nullptr, 2, true, "", nullptr);
    EXPECT_EQ(shownName, QString(50, QChar(0xAC00)));
    EXPECT_EQ(db->Value("SELECT CHAR_LENGTH(name) FROM products"), "50");
}

TEST_F(TextRule, FocusPassingALongStoredNameLeavesItWhole) {
    const QString stored = QString(60, QChar(0xAC00));  // 120 bytes in a 100-byte box
    AddProd("000001", stored);
    auto* dlg = OpenProd(rmEdit, "000001");
    controls::HCText* name = dlg->htField[pfName];
    ASSERT_EQ(name->Text(), stored);
    name->setFocus();
    mdtest::Settle();
    QTest::keyClick(name->txtBox(), Qt::Key_End);
    QTest::keyClick(name->txtBox(), Qt::Key_Tab);
    mdtest::Settle();
    EXPECT_FALSE(name->txtBox()->hasFocus());
    EXPECT_EQ(name->Text(), stored);
    EXPECT_TRUE(seams.shown.isEmpty()) << qPrintable(seams.lastMsg());

    // The save asks nothing about the box's cap and stores the name whole.
    dlg->htField[pfBigo]->setText("memo");
    QTest::keyClick(dlg, Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count("bigo = 'memo'") == 1; }));
    EXPECT_EQ(db->Value("SELECT name FROM products WHERE code = '000001'"), stored);
    EXPECT_TRUE(seams.shown.isEmpty()) << qPrintable(seams.lastMsg());
}

TEST_F(TextRule, EditingALongStoredNameCutsOnlyWhatTheUserDeletes) {
    const QString stored = QString(60, QChar(0xAC00));  // 120 bytes in a 100-byte box
    AddProd("000001", stored);
    auto* dlg = OpenProd(rmEdit, "000001");
    controls::HCText* name = dlg->htField[pfName];
    name->setFocus();
    mdtest::Settle();
    QTest::keyClick(name->txtBox(), Qt::Key_End);
    QTest::keyClick(name->txtBox(), Qt::Key_Backspace);
    QTest::keyClick(name->txtBox(), Qt::Key_A);  // past the cap: not taken
    EXPECT_EQ(name->Text(), QString(59, QChar(0xAC00)));
    QTest::keyClick(dlg, Qt::Key_F2);  // saved with the caret still in the box
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return db->Value("SELECT CHAR_LENGTH(name) FROM products WHERE code = '000001'") == "59";
    }));
    EXPECT_TRUE(seams.shown.isEmpty()) << qPrintable(seams.lastMsg());
}
