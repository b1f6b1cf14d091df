// Text the database cannot hold never gets in unsaid: characters code page 949 lacks are
// refused at the box, by a record dialog's save naming the field, and by the database
// layer, the product list's row count reaches the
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
#include "masterdata/FrmCust_save.h"
#include "masterdata/FrmOffice_save.h"
#include "masterdata/FrmProd_admin.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/RecordContract.h"
#include "masterdata/frmLUser_save.h"
#include "platform/Seams.h"
#include "platform/TextEntry.h"
#include "platform/grid/fpSpread.h"
#include "support/TypeText.h"

using namespace masterdata;
using mdtest::U;

// Opens a record dialog in edit mode: SetFormMode(rmEdit, args...).
template <class Dlg, class... Args>
std::function<RecordDialog*()> EditOf(Args... args) {
    return [=] {
        auto* d = platform::Load<Dlg>();
        d->SetFormMode(rmEdit, args...);
        return d;
    };
}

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

    // Put in by code, past every box: the save names the field and nothing is written; the
    // stored "가?나" is never taken for it (no duplicate question).
    dlg = OpenProd(rmNew, QString());
    dlg->htField[pfName]->setText(U("가𠀀나"));
    seams.shown.clear();
    seams.AcceptBoxes(1);
    EXPECT_FALSE(dlg->SaveCurrent());
    ASSERT_EQ(seams.shown.size(), 1) << qPrintable(seams.lastMsg());
    EXPECT_TRUE(seams.shown.first().text.startsWith(U("[상품명]")));
    EXPECT_TRUE(seams.shown.first().text.contains("U+20000"));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM products"), "2");
    EXPECT_EQ(Count("name LIKE '%?%'"), 1);
}

// A character the columns lack, put into a box past its own rule, is named at the save by
// the field it stands in, in one box, as a text too long for its column is: the caret goes
// to that box, no statement is sent, so neither the statement's refusal nor "nothing was
// stored" follows, and the record stays as it was. Every text box of every record dialog.
TEST_F(TextRule, ACharacterTheColumnsLackIsNamedByItsFieldInOneBox) {
    core::gSession().gUserCode = "00";  // the administrator edits any staff user
    db->Exec(
        U("INSERT INTO customer (code, compname, compalias, ceoname) VALUES "
          "('000001', '한빛상사', '한빛', '김한빛');"
          "INSERT INTO products (code, name) VALUES ('000001', '새우깡');"
          "INSERT INTO local_user (code, loginid, name, loginpwd) VALUES "
          "('01', 'KIM', '김철수', 'K1');"
          "INSERT INTO office (code, compname) VALUES (1, '본점')"));
    struct Field {
        int box;
        const char* name;
    };
    // The company block's boxes that both its dialogs name alike.
    const std::vector<Field> company = {
        {cfTelNo1, "전화번호1"}, {cfTelNo2, "전화번호2"}, {cfFax, "팩스번호"},
        {cfStatus, "업태"},      {cfItem, "종목"},        {cfZipcode, "우편번호"},
        {cfAddr1, "주소"},       {cfAddr2, "주소"},       {cfBigo, "메모"}};
    const auto with = [](std::vector<Field> own, const std::vector<Field>& more) {
        own.insert(own.end(), more.begin(), more.end());
        return own;
    };
    struct Dialog {
        const char* table;
        std::function<RecordDialog*()> open;
        std::vector<Field> fields;
    };
    const Dialog dialogs[] = {
        {"customer", EditOf<FrmCust_save>(1, nullptr, "000001"),
         with({{cfCompName, "상호명"},
               {cfCompAlias, "약칭"},
               {cfCeoName, "성명"},
               {cfCompSn, "사업자번호"},
               {cfHpNo, "휴대폰"}},
              company)},
        {"products",
         EditOf<FrmProd_save>(QString(), nullptr, "000001"),
         {{pfBarcodeBx, "박스 바코드"},
          {pfBarcodeEa, "낱개 바코드"},
          {pfName, "상품명"},
          {pfKeyword1, "검색1"},
          {pfKeyword2, "검색2"},
          {pfBigo, "비고"}}},
        {"local_user",
         EditOf<frmLUser_save>(nullptr, "01"),
         {{ufLoginId, "아이디"},
          {ufLoginPwd, "암호"},
          {ufName, "성명"},
          {ufTelNo, "전화번호"},
          {ufHpNo, "휴대폰No"},
          {ufBigo, "메모"}}},
        {"office", EditOf<FrmOffice_save>(nullptr, "1"),
         with({{cfCompName, "상호"},
               {cfCeoName, "대표자명"},
               {cfCompSn, "사업자No"},
               {cfHpNo, "휴대폰No"}},
              company)},
    };
    const QString lacking = U("가") + QChar(0x1E30);
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.table);
        const QString all = QStringLiteral("SELECT * FROM ") + d.table;
        const auto stored = db->Rows(all);
        RecordDialog* dlg = d.open();
        dlg->Show();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
        for (const Field& f : d.fields) {
            SCOPED_TRACE(f.name);
            auto* box = dlg->findChild<controls::HCText*>(QString("htField(%1)").arg(f.box));
            ASSERT_NE(box, nullptr);
            const QString was = box->Text();
            box->setText(lacking);
            seams.shown.clear();
            seams.ExpectBox(U("[%1]은(는) 한글 완성형 코드(CP949)에 있는 문자만 저장할 수 "
                              "있습니다. (저장할 수 없는 문자: [Ḱ](U+1E30))\r\n\r\n"
                              "그 문자를 지우고 다시 저장하세요.")
                                .arg(U(f.name)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            EXPECT_EQ(seams.shown.size(), 1) << qPrintable(Shown().join(" | "));
            EXPECT_EQ(seams.shown.value(0).title, platform::RefusedCharsTitle());
            EXPECT_TRUE(box->txtBox()->hasFocus());
            EXPECT_EQ(db->Rows(all), stored);
            box->setText(was);
        }
        dlg->Hide();  // else the customer and product dialogs only hide
        platform::UnloadForm(dlg);
    }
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
