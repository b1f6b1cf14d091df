// The staff-user windows against a real database: the record dialog's
// statements and stored values, who may change what, the password the next
// login uses, the pick list, the user lookup and the list window with its
// delete refusals.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include "MasterTestUtil.h"
#include "controls/FindSelLookups.h"
#include "controls/HCText.h"
#include "core/Codecs.h"
#include "core/Session.h"
#include "masterdata/RegisterWindows.h"
#include "masterdata/frmFindFldList.h"
#include "masterdata/frmLUser_admin.h"
#include "masterdata/frmLUser_save.h"
#include "masterdata/frmLUser_sel.h"
#include "masterdata/modMain_sel.h"
#include "platform/Panels.h"
#include "platform/Places.h"
#include "platform/Seams.h"
#include "platform/TextEntry.h"
#include "platform/VbControl.h"
#include "platform/grid/fpSpread.h"
#include "printing/cuFpPreview.h"
#include "printing/muSpreadPrint.h"
#include "shell/WindowRegistry.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"
#include "support/MainFrameFixture.h"

using masterdata::frmLUser_admin;
using masterdata::frmLUser_save;
using masterdata::frmLUser_sel;
using mdtest::U;

namespace {

const QChar NUL(0);
constexpr long kRed = 255;

const QString kRights =
    U("사용자의 추가는 관리자만 가능하며, 사용자 정보 수정은 로그인한 사용자 본인의 정보만 수정 "
      "가능합니다.");
const QString kPwdNotice =
    U("패스워드 분실시 제품 사용이 불가능 하므로\r\n반드시 메모하여 기억해 주시기 "
      "바랍니다.\r\n감사합니다.");
const QString kNoChange = U("수정된 내용이 없거나, 자료저장을 실패하였습니다.");

class LUserTest : public mdtest::MasterTest {
  protected:
    void SetUp() override {
        MasterTest::SetUp();
        if (IsSkipped()) return;
        seams.strict = true;
        core::Session& s = core::gSession();
        saved_ = s;
        s.gUserCode = "00";
        s.gDBUser = "root";
        AddUser("00", "ADMIN", U("관리자"), "ADMIN");
        AddUser("01", "KIM", U("김철수"), "K1", "", "010-1111-2222", U("영업"));
        AddUser("02", "LEE", U("이영희"), "L2", "02-222-3333", "010-3333-4444");
        AddUser("03", "HID", U("김숨은"), "H3", "", "", "", 1);
    }
    void TearDown() override {
        if (!IsSkipped()) core::gSession() = saved_;
        controls::RegisterFindSelLookups({});
        MasterTest::TearDown();
    }
    void AddUser(const QString& code, const QString& id, const QString& name, const QString& pwd,
                 const QString& tel = "", const QString& hp = "", const QString& bigo = "",
                 int hidden = 0) {
        db->Exec(QString("INSERT INTO local_user (code, loginid, name, loginpwd, telno, hpno, "
                         "bigo, hidden) VALUES ('%1','%2','%3','%4','%5','%6','%7',%8)")
                     .arg(code, id, name, pwd, tel, hp, bigo)
                     .arg(hidden));
    }
    // A dialog loaded and given its mode, not shown.
    frmLUser_save* Dialog(int mode, const QString& param, platform::Form* opener = nullptr) {
        auto* d = platform::Load<frmLUser_save>();
        d->SetFormMode(mode, opener, param);
        return d;
    }
    QList<QStringList> User(const QString& code) {
        return db->Rows(
            "SELECT loginid, name, loginpwd, telno, hpno, bigo, hidden FROM "
            "local_user WHERE code = '" +
            code + "'");
    }
    static QStringList Col(platform::fpSpread* g, int col) {
        QStringList out;
        for (int r = 1; r <= g->MaxRows(); ++r) out << g->Text(col, r);
        return out;
    }
    core::Session saved_;
};

// --- the record dialog ------------------------------------------------------

TEST_F(LUserTest, StatementsQuoteEveryTextOnceAndTheLogHidesThePassword) {
    frmLUser_save::Values v{"01", "KIM", U("김'철수"), "P'W\\1", "", "010-1", U("메모\\"), 1};
    const QString ins = frmLUser_save::InsertSQL(v);
    EXPECT_EQ(ins, U("INSERT INTO local_user (code, loginid, name, loginpwd, telno, hpno, bigo, "
                     "hidden) VALUES ( '01','KIM','김''철수','P''W\\\\1','','010-1','메모\\\\', "
                     "1 )"));
    const QString upd = frmLUser_save::UpdateSQL(v);
    EXPECT_EQ(upd, U("UPDATE local_user SET name = '김''철수',loginid = 'KIM',loginpwd = "
                     "'P''W\\\\1',telno = '',hpno= '010-1',bigo = '메모\\\\', hidden = 1 WHERE "
                     "code = '01'"));
    for (const QString& sql : {ins, upd}) {
        const QString logged = core::MaskPasswords(sql);
        EXPECT_FALSE(logged.contains("P''W")) << logged.toStdString();
        EXPECT_TRUE(logged.contains("'****'")) << logged.toStdString();
        EXPECT_TRUE(logged.contains(U("김''철수"))) << logged.toStdString();
    }
}

TEST_F(LUserTest, AdministratorAddsWithTheNextCodeAndAddedRec) {
    db->Exec("DELETE FROM local_user WHERE code <> '00'");
    auto* d = Dialog(1, U("박'민수"));
    EXPECT_EQ(d->windowTitle(), U("사용자 - 『신규입력』"));
    EXPECT_EQ(d->htField[2]->Text(), U("박'민수"));
    EXPECT_TRUE(d->chkAutoCode->isChecked());
    EXPECT_TRUE(d->htField[0]->Locked());
    d->htField[1]->setText("PARK'");
    d->htField[7]->setText("P'W\\1");
    d->htField[5]->setText("010-5555-6666");
    d->htField[13]->setText(U("메모"));
    d->chkHidden->setChecked(true);
    d->btnSave->click();
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    EXPECT_FALSE(d->IsLoaded());
    EXPECT_EQ(d->AddedRec(), QString("01") + NUL + U("박'민수"));
    EXPECT_EQ(User("01"), (QList<QStringList>{{"PARK'", U("박'민수"), "P'W\\1", "", "010-5555-6666",
                                               U("메모"), "1"}}));
    // The password as stored is the one the login accepts.
    EXPECT_TRUE(shell::ChkLogin("park'", "P'W\\1") == false);  // hidden users do not log in
    db->Exec("UPDATE local_user SET hidden = 0 WHERE code = '01'");
    EXPECT_TRUE(shell::ChkLogin("park'", "P'W\\1"));
}

// Every box takes a hostile paste (quotes, backslashes, LIKE wildcards, Hangul,
// a character code page 949 lacks, far too long): the save stores what the boxes
// show, and the login id and password still log in.
TEST_F(LUserTest, HostilePastesInEveryBoxSaveWhatTheBoxesShow) {
    const QString nasty =
        U("o'B\\r %_ 가 ") + QChar(0x1E9E) + U(" 끝'") + QString(60, QChar(u'가'));
    const int boxes[] = {1, 7, 2, 3, 5, 13};
    auto* d = Dialog(1, QString());
    d->show();
    QApplication::setActiveWindow(d);
    QApplication::clipboard()->setText(nasty);
    // Every paste names the character the database cannot hold and takes the
    // rest; the boxes with a cap then name the lengths and keep what fits.
    const QString refused = platform::RefusedCharsText({QString(QChar(0x1E9E))});
    for (int i : boxes) {
        SCOPED_TRACE(i);
        controls::HCText* box = d->htField[i];
        box->setFocus();
        seams.shown.clear();
        // A telephone box refuses Ctrl+V with a beep.
        const bool takes = box->AcceptType() != 3;
        seams.AcceptBoxes(takes ? 2 : 0);
        QTest::keyClick(box->txtBox(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(seams.shown.size(), takes ? 2 : 0);
        if (takes) {
            EXPECT_EQ(seams.shown[0].text, refused);
            EXPECT_TRUE(seams.shown[1].text.contains(
                U("최대입력 길이는 %1 입니다.").arg(box->MaxLength())));
        }
    }
    QStringList shown;
    for (int i : boxes) shown << d->htField[i]->Text();
    EXPECT_FALSE(shown[0].isEmpty());
    EXPECT_FALSE(shown.join("").contains(QChar(0x1E9E)));
    seams.shown.clear();
    d->btnSave->click();
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    ASSERT_FALSE(d->IsLoaded());
    EXPECT_EQ(db->Rows("SELECT loginid, loginpwd, name, telno, hpno, bigo FROM local_user WHERE "
                       "code = '04'"),
              QList<QStringList>({shown}));
    EXPECT_TRUE(shell::ChkLogin(shown[0], shown[1]));
}

TEST_F(LUserTest, AutomaticCodesAndTheCodeBoxLeaveCheck) {
    // Automatic: one more than the highest two-digit number; after "99" none is left.
    AddUser("98", "U98", "n98", "");
    auto* d = Dialog(1, "n");
    d->htField[1]->setText("NEXT");
    d->btnSave->click();
    EXPECT_EQ(User("99").size(), 1);
    d = Dialog(1, "m");
    d->htField[1]->setText("FULL");
    seams.msgAnswers.enqueue(platform::vbOK);
    seams.msgAnswers.enqueue(platform::vbOK);
    d->btnSave->click();
    ASSERT_EQ(seams.shown.size(), 2);
    EXPECT_EQ(seams.shown[0].text,
              U("해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다."));
    EXPECT_EQ(seams.shown[1].text, U("[코드]은(는) 필수 입력 사항입니다."));
    EXPECT_TRUE(d->IsLoaded());
    d->btnClose->click();

    // Unticked: a short code is completed, an existing one refused in the box.
    seams.shown.clear();
    d = Dialog(1, "");
    d->show();
    d->chkAutoCode->setChecked(false);
    EXPECT_EQ(Cfg("frmLUser_save_AutoCode"), "0");
    EXPECT_FALSE(d->htField[0]->Locked());
    bool cancel = false;
    d->htField[0]->setText("5");
    emit d->htField[0]->Validate(cancel);
    EXPECT_EQ(d->htField[0]->Text(), "51");
    EXPECT_FALSE(cancel);
    d->htField[0]->setText("02");
    seams.msgAnswers.enqueue(platform::vbOK);
    emit d->htField[0]->Validate(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(seams.lastMsg(), U("『02』는 이미 존재하는 코드입니다."));
    d->btnClose->click();
    // The next opening starts unticked, the code box open.
    d = Dialog(1, "");
    EXPECT_FALSE(d->chkAutoCode->isChecked());
    EXPECT_FALSE(d->htField[0]->Locked());
}

TEST_F(LUserTest, EditSavesChangesAndSaysWhenThePasswordChanged) {
    auto* d = Dialog(2, "02");
    EXPECT_EQ(d->windowTitle(), U("사용자 - 『수정』"));
    EXPECT_TRUE(d->htField[0]->Locked());
    EXPECT_FALSE(d->chkAutoCode->isEnabled());
    EXPECT_EQ(d->htField[1]->Text(), "LEE");
    EXPECT_EQ(d->htField[7]->Text(), "L2");
    EXPECT_EQ(d->htField[3]->Text(), "02-222-3333");
    // Unchanged: the server changes no row.
    seams.msgAnswers.enqueue(platform::vbOK);
    d->btnSave->click();
    EXPECT_EQ(seams.lastMsg(), kNoChange);
    EXPECT_TRUE(d->IsLoaded());
    // Another user's login id is refused, also when editing.
    d->htField[1]->setText("kim");
    seams.msgAnswers.enqueue(platform::vbOK);
    d->btnSave->click();
    EXPECT_EQ(seams.lastMsg(), U("『kim』는 이미 존재하는 아이디입니다."));
    // A changed memo without a new password: saved, no notice.
    d->htField[1]->setText("LEE");
    d->htField[13]->setText(U("새 메모"));
    const int before = seams.shown.size();
    d->btnSave->click();
    EXPECT_EQ(seams.shown.size(), before);
    EXPECT_FALSE(d->IsLoaded());
    EXPECT_EQ(User("02")[0][5], U("새 메모"));
    EXPECT_EQ(d->AddedRec(), "");
    // A new password: the three-line notice.
    d = Dialog(2, "02");
    d->htField[7]->setText("NEW2");
    seams.msgAnswers.enqueue(platform::vbOK);
    d->btnSave->click();
    EXPECT_EQ(seams.lastMsg(), kPwdNotice);
    EXPECT_EQ(User("02")[0][2], "NEW2");
}

// A hidden flag the tick box cannot show (another program's 2) is written back
// as stored when only the memo changes; a tick is the user's own change.
TEST_F(LUserTest, AHiddenFlagTheBoxCannotShowIsWrittenBackAsStored) {
    const struct {
        bool tick;
        const char* hidden;
    } cases[] = {{false, "2"}, {true, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tick);
        db->Exec("UPDATE local_user SET hidden = 2, bigo = '' WHERE code = '02'");
        auto* d = Dialog(2, "02");
        EXPECT_FALSE(d->chkHidden->isChecked());
        d->htField[13]->setText(U("메모"));
        if (c.tick) d->chkHidden->setChecked(true);
        d->btnSave->click();
        EXPECT_FALSE(d->IsLoaded());
        EXPECT_EQ(User("02")[0].mid(5), QStringList({U("메모"), c.hidden}));
    }
}

TEST_F(LUserTest, RightsOfTheAdministratorAndOfOtherUsers) {
    struct Case {
        const char* session;
        int mode;
        const char* code;
        bool allOpen;         // every box enabled (else only mobile and password)
        const char* refusal;  // "" saved; else the message shown
    } cases[] = {
        {"00", 2, "01", true, ""},      {"00", 2, "00", false, ""},
        {"01", 2, "01", false, ""},     {"01", 2, "02", false, "rights"},
        {"01", 1, "", false, "rights"}, {"", 2, "01", false, "rights"},
        {"", 1, "", false, "login"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.session).arg(c.mode).arg(c.code).toStdString());
        core::gSession().gUserCode = c.session;
        seams.shown.clear();
        auto* d = Dialog(c.mode, c.code);
        for (int i : {1, 2, 3, 13}) EXPECT_EQ(d->htField[i]->isEnabled(), c.allOpen) << i;
        EXPECT_EQ(d->chkHidden->isEnabled(), c.allOpen);
        EXPECT_TRUE(d->htField[5]->isEnabled());
        EXPECT_TRUE(d->htField[7]->isEnabled());
        const QString hp = QString("010-0000-%1").arg(++n, 4, 10, QChar('0'));
        d->htField[5]->setText(hp);
        const QString refusal = c.refusal;
        if (!refusal.isEmpty()) seams.msgAnswers.enqueue(platform::vbOK);
        d->btnSave->click();
        if (refusal.isEmpty()) {
            EXPECT_FALSE(d->IsLoaded());
            EXPECT_EQ(User(c.code)[0][4], hp);
        } else {
            EXPECT_TRUE(d->IsLoaded());
            EXPECT_EQ(seams.lastMsg(),
                      refusal == u"rights" ? kRights : U("[아이디]은(는) 필수 입력 사항입니다."));
            d->btnClose->click();
        }
    }
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM local_user WHERE hpno LIKE '010-0000-%'"), "2");

    // The administrator record over the shared account "qx": never saved.
    core::gSession().gUserCode = "00";
    core::gSession().gDBUser = "QX";
    auto* d = Dialog(2, "00");
    d->htField[5]->setText("010-9");
    seams.msgAnswers.enqueue(platform::vbOK);
    d->btnSave->click();
    EXPECT_EQ(seams.lastMsg(), U("공유ID(qx)로 접속하신 경우 관리자 정보를 수정할 수 없습니다."));
    EXPECT_NE(User("00")[0][4], "010-9");
    d->btnClose->click();
}

// A name stored longer than the name box's cap (by another program, or
// before the cap) neither stands in the way of a user who may change only his
// mobile number nor is cut by his save.
TEST_F(LUserTest, ALongStoredNameNeitherBlocksNorIsCutBySaving) {
    const QString name = QString(15, QChar(0xAC00));  // 30 bytes; the box takes 20
    AddUser("05", "PARK", name, "P5");
    core::gSession().gUserCode = "05";
    auto* d = Dialog(2, "05");
    EXPECT_FALSE(d->htField[2]->isEnabled());
    EXPECT_EQ(d->htField[2]->Text(), name);
    d->htField[5]->setText("010-5555-6666");
    d->btnSave->click();
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    EXPECT_FALSE(d->IsLoaded());
    EXPECT_EQ(User("05")[0][1], name);
    EXPECT_EQ(User("05")[0][4], "010-5555-6666");
}

TEST_F(LUserTest, OwnPasswordChangeIsWhatTheNextLoginTakes) {
    core::gSession().gUserCode = "01";
    // The SQL log is on: the password must not reach it.
    core::DBClose();
    ASSERT_TRUE(Connect(true));
    ASSERT_TRUE(shell::ChkLogin("KIM", "K1"));
    auto* d = Dialog(2, "01");
    d->htField[7]->setText("N'W\\2");
    seams.msgAnswers.enqueue(platform::vbOK);
    d->btnSave->click();
    EXPECT_EQ(seams.lastMsg(), kPwdNotice);
    EXPECT_FALSE(d->IsLoaded());
    EXPECT_FALSE(shell::ChkLogin("KIM", "K1"));
    EXPECT_TRUE(shell::ChkLogin("kim", "N'W\\2"));
    QFile log(platform::ProgramFolder() + "/" + core::SQLLogFileName(platform::Now().date()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    QString text;
    for (const QByteArray& line : log.readAll().split('\n'))
        text += core::DecodeHexText(QString::fromLatin1(line.trimmed())) + "\n";
    EXPECT_TRUE(text.contains("UPDATE local_user")) << text.toStdString();
    EXPECT_FALSE(text.contains("N''W")) << text.toStdString();
}

// --- the pick list and the lookup ---------------------------------------------

TEST_F(LUserTest, PickListFindsVisibleUsersByNameAndCode) {
    EXPECT_EQ(frmLUser_sel::ListSQL(""),
              "SELECT code, name, telno, hpno, bigo FROM local_user WHERE hidden = 0 ORDER BY "
              "name, code");
    auto* l = platform::Load<frmLUser_sel>();
    EXPECT_EQ(l->windowTitle(), U("담당자 검색"));
    EXPECT_EQ(l->Result(), "");
    // An empty word: every visible user by name; the mobile stands in for a missing telephone.
    EXPECT_EQ(l->FindRecords(""), 3);
    EXPECT_EQ(Col(l->spList, 1), QStringList({"00", "01", "02"}));  // 관리자, 김철수, 이영희
    EXPECT_EQ(Col(l->spList, 3), QStringList({"", "010-1111-2222", "02-222-3333"}));
    EXPECT_EQ(Col(l->spList, 4), QStringList({"", U("영업"), ""}));
    EXPECT_EQ(l->Result(), "");
    EXPECT_EQ(l->spList->focusPolicy(), Qt::ClickFocus);  // several: out of the tab order
    // By default the code (equal) and the name (contains); the hidden user never.
    EXPECT_EQ(l->FindRecords(U("김")), 1);
    EXPECT_EQ(l->Result(), QString("01") + NUL + U("김철수"));
    EXPECT_EQ(l->FindRecords("02"), 1);
    EXPECT_EQ(l->Result(), QString("02") + NUL + U("이영희"));
    EXPECT_EQ(l->FindRecords(U("숨은")), 0);
    // A word with a quote is only a word.
    EXPECT_EQ(l->FindRecords("' OR '1'='1"), 0);
    // The telephone field (ends with), ticked in the chooser.
    l->FindFld()->SelDefFItem(2);
    EXPECT_EQ(l->FindRecords("4444"), 1);
    EXPECT_EQ(l->Result(), QString("02") + NUL + U("이영희"));
    l->btnClose->click();
    EXPECT_FALSE(l->IsLoaded());
}

TEST_F(LUserTest, PickListChoosesAddsAndEditsRows) {
    auto* l = platform::Load<frmLUser_sel>();
    EXPECT_EQ(l->FindRecords(""), 3);
    // A user added from the list: the dialog shows "continue" unticked, the row is appended.
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* d = qobject_cast<frmLUser_save*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->chkContinueAdd->isVisibleTo(d));
        EXPECT_FALSE(d->chkContinueAdd->isChecked());
        d->htField[1]->setText("NEW");
        d->htField[2]->setText(U("신입"));
        d->htField[5]->setText("010-7");
        QTest::keyClick(d->htField[5]->txtBox(), Qt::Key_F2);  // F2 saves
    });
    QTest::keyClick(l->spList->view(), Qt::Key_F2);  // F2 adds
    EXPECT_EQ(Col(l->spList, 1), QStringList({"00", "01", "02", "04"}));
    EXPECT_EQ(l->spList->ActiveRow(), 4);
    EXPECT_EQ(l->spList->Text(3, 4), "010-7");
    // Edited: the telephone emptied shows the mobile.
    l->spList->SetActiveCell(1, 3);
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* d = qobject_cast<frmLUser_save*>(w);
        EXPECT_EQ(d->htField[0]->Text(), "02");
        d->htField[3]->setText("");
        d->btnSave->click();
    });
    l->EditRec();
    EXPECT_EQ(l->spList->Text(3, 3), "010-3333-4444");
    // Enter in the grid chooses the active row.
    l->spList->SetActiveCell(1, 2);
    QTest::keyClick(l->spList->view(), Qt::Key_Return);
    EXPECT_FALSE(l->IsLoaded());
    EXPECT_EQ(l->Result(), QString("01") + NUL + U("김철수"));

    // Shift+F3 opens the search-field chooser over the list; Alt+C closes the list.
    l = platform::Load<frmLUser_sel>();
    bool chooser = false;
    seams.modalHandlers.enqueue([&](QWidget* w) {
        chooser = qobject_cast<masterdata::frmFindFldList*>(w) != nullptr;
        qobject_cast<platform::Form*>(w)->Unload();
    });
    QTest::keyClick(l->txtinput, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_TRUE(chooser);
    QTest::keyClick(l->txtinput, Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(l->IsLoaded());
}

TEST_F(LUserTest, LookupTakesASingleHitAndRegistersAMissingUser) {
    masterdata::RegisterLUserLookup();
    QString code = "stale";
    // One hit: no list, the name and code at once.
    EXPECT_EQ(controls::FindSel_LUser(U("이영"), code, nullptr, 2, false, nullptr), U("이영희"));
    EXPECT_EQ(code, "02");
    EXPECT_TRUE(seams.modalShown.isEmpty());
    EXPECT_EQ(platform::Loaded<frmLUser_sel>(), nullptr);

    // Several: the list, the second row chosen.
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* l = qobject_cast<frmLUser_sel*>(w);
        ASSERT_NE(l, nullptr);
        l->spList->SetActiveCell(1, 2);
        l->btnSel->click();
    });
    EXPECT_EQ(masterdata::FindSel_LUser("", code, nullptr, 2, false, nullptr), U("김철수"));
    EXPECT_EQ(code, "01");

    // Nothing found, registration not allowed: the information box.
    seams.msgAnswers.enqueue(platform::vbOK);
    EXPECT_EQ(masterdata::FindSel_LUser(U("없는사람"), code, nullptr, 2, false, nullptr), "");
    EXPECT_EQ(code, "");
    EXPECT_EQ(seams.shown.last().text, U("검색한 담당자이(가) 등록되어 있지 않습니다."));
    EXPECT_EQ(seams.shown.last().title, U("담당자 검색"));

    // Allowed: the question (Yes the default), then the dialog with the word as the name.
    seams.msgAnswers.enqueue(platform::vbYes);
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* d = qobject_cast<frmLUser_save*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Mode(), 1);
        EXPECT_EQ(d->Opener(), nullptr);
        EXPECT_FALSE(d->chkContinueAdd->isVisible());
        EXPECT_EQ(d->htField[2]->Text(), U("없는사람"));
        d->htField[1]->setText("NOBODY");
        d->btnSave->click();
    });
    EXPECT_EQ(masterdata::FindSel_LUser(U("없는사람"), code, nullptr, 2, true, nullptr),
              U("없는사람"));
    EXPECT_EQ(code, "04");
    EXPECT_EQ(seams.shown.last().text,
              U("검색한 담당자가 등록되어 있지 않습니다.\r\n신규 등록하겠습니까?"));
    EXPECT_EQ(seams.shown.last().style & 256, 0);
    EXPECT_EQ(User("04")[0][0], "NOBODY");

    // Declined: nothing.
    seams.msgAnswers.enqueue(platform::vbNo);
    EXPECT_EQ(masterdata::FindSel_LUser(U("또없음"), code, nullptr, 2, true, nullptr), "");
    EXPECT_EQ(code, "");
}

// --- the list window ------------------------------------------------------------

class LUserAdmin : public LUserTest {
  protected:
    frmLUser_admin* Open() { return platform::Load<frmLUser_admin>(); }
};

TEST_F(LUserAdmin, MenuOpensTheListOfTheAdministrator) {
    testsupport::HookOverride<shell::MainShutdownHooks> shutdown{
        shell::MainShutdown(), shell::MainShutdownHooks{[] {}, [] {}}};
    masterdata::RegisterWindows();
    shell::frmMain* main = shell::frmMain::Open();
    ASSERT_NE(main, nullptr);
    main->RefreshMenuState();
    QAction* entry = main->Menu("mnuBaseUser");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    QApplication::processEvents();
    auto* f = platform::Loaded<frmLUser_admin>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), U("사용자 관리"));
    EXPECT_EQ(Col(f->spList, 1), QStringList({"00", "01", "02"}));
    EXPECT_EQ(Col(f->spList, 3), QStringList({"", "010-1111-2222", "02-222-3333"}));
    EXPECT_EQ(f->lblRecCount->text(), "4");
    EXPECT_TRUE(f->btnRecAdd->isEnabled());
    EXPECT_EQ(f->spList->ActiveRow(), 1);
    EXPECT_EQ(f->spList->ActiveCol(), 2);
    // Hidden users on request, in red; the count stays.
    f->spList->SetActiveCell(2, 3);
    f->chkShowHidden->click();
    EXPECT_EQ(Col(f->spList, 1), QStringList({"00", "01", "02", "03"}));
    EXPECT_EQ(f->spList->ForeColor(1, 4), kRed);
    EXPECT_NE(f->spList->ForeColor(1, 2), kRed);
    EXPECT_EQ(f->spList->ActiveRow(), 3);
    EXPECT_EQ(f->lblRecCount->text(), "4");
    testsupport::UnloadAllFormsForTest();
}

TEST_F(LUserAdmin, AnotherUserSeesOnlyHimself) {
    core::gSession().gUserCode = "01";
    EXPECT_EQ(frmLUser_admin::ListSQL(false, "0'1"),
              "SELECT u.code, u.loginid, u.name, u.telno, u.hpno, u.bigo, u.hidden FROM "
              "local_user AS u WHERE u.code <> '' AND u.hidden = 0 AND u.code= '0''1' ORDER BY "
              "u.code");
    auto* f = Open();
    EXPECT_EQ(Col(f->spList, 1), QStringList({"01"}));
    EXPECT_EQ(f->lblRecCount->text(), "4");
    EXPECT_FALSE(f->btnRecAdd->isEnabled());
    EXPECT_FALSE(f->btnRecDel->isEnabled());
    EXPECT_FALSE(f->btnQuery->isEnabled());
    EXPECT_TRUE(f->btnRecEdit->isEnabled());
    // F2 and F4 do nothing; F5 still queries.
    QTest::keyClick(f->spList->view(), Qt::Key_F2);
    QTest::keyClick(f->spList->view(), Qt::Key_F4);
    EXPECT_TRUE(seams.modalShown.isEmpty());
    EXPECT_TRUE(seams.shown.isEmpty());
    db->Exec("UPDATE local_user SET name = 'x' WHERE code = '01'");
    QTest::keyClick(f->spList->view(), Qt::Key_F5);
    EXPECT_EQ(f->spList->Text(2, 1), "x");
    // His own record through the dialog: mobile and password only.
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* d = qobject_cast<frmLUser_save*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->htField[2]->isEnabled());
        d->htField[5]->setText("010-0101");
        d->htField[7]->setText("MINE");
        d->btnSave->click();
    });
    seams.msgAnswers.enqueue(platform::vbOK);  // the password notice
    QTest::keyClick(f->spList->view(), Qt::Key_Return);
    EXPECT_EQ(seams.lastMsg(), kPwdNotice);
    EXPECT_EQ(f->spList->Text(3, 1), "010-0101");
    EXPECT_TRUE(shell::ChkLogin("KIM", "MINE"));

    // No session user: an empty list.
    f->btnClose->click();
    core::gSession().gUserCode = "";
    f = Open();
    EXPECT_EQ(f->spList->MaxRows(), 0);
    EXPECT_FALSE(f->btnRecAdd->isEnabled());
}

TEST_F(LUserAdmin, DeleteIsRefusedForTheAdministratorAndForSlipCreators) {
    db->Exec(
        "INSERT INTO sale_m (dealdate, ccode, seq, regucode) VALUES ('2026-12-01', 'C1', 1, "
        "'01')");
    db->Exec(
        "INSERT INTO buy_m (dealdate, ccode, seq, regucode) VALUES ('2026-12-01', 'C1', 1, "
        "'02')");
    AddUser("04", "GONE", U("퇴사자"), "");
    auto* f = Open();
    EXPECT_EQ(Col(f->spList, 1), QStringList({"00", "01", "02", "04"}));
    struct Case {
        int row;
        QString message;
    } refused[] = {
        {1, U("시스템의 기본자료이므로 삭제할 수 없습니다.\r\n현재자료를 수정후 사용하세요.")},
        {2, U("해당 데이터가 「매출전표」에서 사용중이기 때문에 삭제할 수 없습니다.")},
        {3, U("해당 데이터가 「매입전표」에서 사용중이기 때문에 삭제할 수 없습니다.")},
    };
    for (const Case& c : refused) {
        f->spList->SetActiveCell(2, c.row);
        seams.msgAnswers.enqueue(platform::vbYes);
        seams.msgAnswers.enqueue(platform::vbOK);
        QTest::keyClick(f->spList->view(), Qt::Key_F4);
        EXPECT_EQ(seams.shown[seams.shown.size() - 2].text,
                  U("선택된 자료를 정말로 삭제 하시겠습니까?"));
        EXPECT_EQ(seams.lastMsg(), c.message);
    }
    EXPECT_EQ(f->spList->MaxRows(), 4);
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM local_user"), "5");
    // Answered No: nothing.
    f->spList->SetActiveCell(2, 4);
    seams.msgAnswers.enqueue(platform::vbNo);
    f->DeleteRec();
    EXPECT_EQ(f->spList->MaxRows(), 4);
    // Deleted: the row goes, the count drops.
    seams.msgAnswers.enqueue(platform::vbYes);
    f->DeleteRec();
    EXPECT_EQ(Col(f->spList, 1), QStringList({"00", "01", "02"}));
    EXPECT_EQ(f->lblRecCount->text(), "4");
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM local_user WHERE code = '04'"), "0");
    // Gone meanwhile: the warning.
    db->Exec("DELETE FROM buy_m");
    db->Exec("DELETE FROM local_user WHERE code = '02'");
    f->spList->SetActiveCell(2, 3);
    seams.msgAnswers.enqueue(platform::vbYes);
    seams.msgAnswers.enqueue(platform::vbOK);
    f->DeleteRec();
    EXPECT_EQ(seams.lastMsg(),
              U("자료를 삭제 할 수 없습니다.\r\n\r\n이미 삭제되었거나, 삭제할 수 없는 "
                "경우가 발생했습니다."));
}

TEST_F(LUserAdmin, AddsInARowPrintsExportsAndKeepsItsLayout) {
    auto* f = Open();
    // Adding: "continue" shown and ticked; each save appends a row and recounts.
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* d = qobject_cast<frmLUser_save*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->chkContinueAdd->isChecked());
        for (const char* id : {"A1", "A2"}) {
            d->htField[1]->setText(id);
            d->htField[2]->setText(QString("n") + id);
            d->btnSave->click();
            EXPECT_TRUE(d->IsLoaded());
            EXPECT_EQ(d->htField[1]->Text(), "");
        }
        EXPECT_EQ(d->AddedRec(), QString("05") + NUL + "nA2");
        d->btnClose->click();
    });
    QTest::keyClick(f->spList->view(), Qt::Key_F2);
    EXPECT_EQ(Col(f->spList, 1), QStringList({"00", "01", "02", "04", "05"}));
    EXPECT_EQ(f->spList->ActiveRow(), 5);
    EXPECT_EQ(f->lblRecCount->text(), "6");

    // Print: the grid print request with the list's title, portrait while nothing is stored.
    // The print state (its application name with it) is this test's alone.
    testsupport::HookOverride printState{printing::gPrinting(), printing::PrintState{}};
    core::gDisplay().gOfficeName = U("본점");
    printing::CreateFpPreview(mdtest::kApp);
    seams.CloseModals(1);  // the preview
    QTest::keyClick(f->spList->view(), Qt::Key_F7);
    EXPECT_EQ(f->spList->Print().orientation, 1);
    EXPECT_TRUE(f->spList->Print().header.contains(U("사용자 리스트")));
    EXPECT_TRUE(f->spList->Print().header.contains(U("본점")));
    core::gDisplay().gOfficeName.clear();
    printing::ReleaseFpPreview();
    seams.msgAnswers.enqueue(platform::vbYes);  // export?
    QTest::keyClick(f->spList->view(), Qt::Key_F8);
    const QString dir = qEnvironmentVariable("SALVENOR_HOME") + "/ExpExcel";
    EXPECT_FALSE(QDir(dir).entryList({"*.xlsx"}, QDir::Files).isEmpty());

    // The layout file keeps a changed size.
    f->Move(f->Left(), f->Top(), 9000, 6015);
    f->btnClose->click();
    EXPECT_FALSE(f->IsLoaded());
    f = Open();
    EXPECT_EQ(f->Width(), 9000);
    EXPECT_EQ(f->Height(), 6015);
}

}  // namespace
