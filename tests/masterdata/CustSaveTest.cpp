// The customer record dialog against a real database: codes, the short-name
// rule, number checks, duplicate questions, the escaping round trip, the
// unchanged-edit failure and the call-backs of the record-dialog contract.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <functional>

#include "MasterTestUtil.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "controls/PostDb.h"
#include "core/muString.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/RecordContract.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/TextEntry.h"

using masterdata::FrmCust_save;
using mdtest::U;

namespace {

// An opener that records the call-backs and what the dialog held at the time.
class Opener : public platform::Form, public masterdata::CustSyncTarget {
  public:
    Opener() : Form("frmOpener") {}
    void SyncUpdateCust(FrmCust_save* Frm, int& eUpdateMode) override {
        modes << eUpdateMode;
        codes << Frm->htField[0]->Text();
        names << Frm->htField[1]->Text();
        kinds << Frm->cmbField->ListIndex();
    }
    QList<int> modes, kinds;
    QStringList codes, names;
};

class CustSave : public mdtest::MasterTest {
  protected:
    FrmCust_save* Open(int mode, int kind, platform::Form* opener, const QString& param) {
        // One instance at a time: a dialog left hidden by an earlier save goes first.
        if (auto* old = platform::Loaded<FrmCust_save>()) platform::UnloadForm(old);
        auto* dlg = platform::Load<FrmCust_save>();
        dlg->SetFormMode(mode, kind, opener, param);
        return dlg;
    }
    // Shows the dialog modeless and active, as it is while the user types.
    void ShowActive(FrmCust_save* dlg) {
        dlg->Show();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
        mdtest::Settle();
    }
    QStringList Row(const QString& code, const QString& cols) {
        const auto rows = db->Rows("SELECT " + cols + " FROM customer WHERE code = '" + code + "'");
        return rows.isEmpty() ? QStringList() : rows.first();
    }
};

TEST_F(CustSave, AutomaticCodeCountsOnlySixDigitCodes) {
    auto* dlg = Open(1, 1, nullptr, U("첫거래처"));
    ASSERT_TRUE(dlg->SaveCurrent());
    EXPECT_EQ(Row("000001", "compname, compalias, part, pricetype, regdate"),
              QStringList({U("첫거래처"), U("첫거래처"), "1", "-1", "2026-12-14"}));

    AddCust("000041", "a", "a", 1);
    AddCust("A00099", "b", "b", 1);
    AddCust("99-999", "c", "c", 0);
    AddCust("0999", "d", "d", 0);
    dlg = Open(1, 0, nullptr, U("둘째"));
    ASSERT_TRUE(dlg->SaveCurrent());
    EXPECT_EQ(Row("000042", "compname, part"), QStringList({U("둘째"), "0"}));
    EXPECT_EQ(dlg->AddedRec(), QString("000042") + QChar(0) + U("둘째"));
}

// A failing automatic code stops the save with one box: the common box for a
// failure nobody has shown yet, only the statement's own for a failed one.
// The dialog stays, and saves once the fault is gone.
TEST_F(CustSave, FailingAutomaticCodeIsToldOnceAndTheDialogStays) {
    struct Case {
        const char* name;
        QString fault, mend;
        QString box;  // the start of the one box shown
    };
    const Case cases[] = {
        {"stored code the numbering cannot read",
         "INSERT INTO customer (code, compname) VALUES ('00001.', 'x')",
         "DELETE FROM customer WHERE code = '00001.'",
         "Error 13 (Type mismatch) in procedure TakeNextCode of Form FrmCust_save"},
        {"failed statement", "RENAME TABLE customer TO customer_away",
         "RENAME TABLE customer_away TO customer", "Error 1146 ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dlg = Open(1, 1, nullptr, U("새거래처"));
        ShowActive(dlg);
        ASSERT_TRUE(dlg->chkAutoCode->isChecked());
        db->Exec(c.fault);
        seams.AcceptBoxes(1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        mdtest::Settle();
        ASSERT_EQ(Shown().size(), 1) << Shown().join("|").toStdString();
        EXPECT_TRUE(Shown().first().startsWith(c.box)) << Shown().first().toStdString();
        EXPECT_TRUE(dlg->isVisible());

        db->Exec(c.mend);
        seams.shown.clear();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        mdtest::Settle();
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join("|").toStdString();
        EXPECT_EQ(Row("000001", "compname"), QStringList({U("새거래처")}));
        db->Exec("DELETE FROM customer WHERE code = '000001'");
    }
}

TEST_F(CustSave, TypedPrefixIsCompletedOnLeavingTheCodeBox) {
    AddCust("A00003", "a", "a", 1);
    AddCust("AB0009", "b", "b", 1);
    auto* dlg = Open(1, 1, nullptr, QString());
    ShowActive(dlg);
    dlg->chkAutoCode->setChecked(false);
    EXPECT_FALSE(dlg->htField[0]->Locked());
    EXPECT_EQ(Cfg("NewCust_AutoCode"), "0");  // changed while visible: stored
    dlg->htField[0]->setFocus();
    dlg->htField[0]->setText("A");
    seams.msgAnswers.enqueue(platform::vbYes);
    dlg->htField[1]->setFocus();
    mdtest::Settle();
    ASSERT_FALSE(seams.shown.isEmpty());
    EXPECT_EQ(seams.shown.last().text,
              U("코드는 6자리를 사용하길 권장합니다. 나머지를 자동으로 채울까요?"));
    EXPECT_EQ(dlg->htField[0]->Text(), "A00004");

    // An existing full code keeps the focus in the box.
    dlg->htField[0]->setFocus();
    dlg->htField[0]->setText("A00003");
    seams.ExpectBox(U("『A00003』는 이미 존재하는 코드입니다."));
    dlg->htField[1]->setFocus();
    mdtest::Settle();
    EXPECT_EQ(seams.lastMsg(), U("『A00003』는 이미 존재하는 코드입니다."));
    EXPECT_TRUE(dlg->htField[0]->txtBox()->hasFocus());

    // A stored code the numbering cannot read: the common box names the
    // failure, and the focus stays in the box.
    AddCust("A1a5zz", "c", "c", 1);
    dlg->htField[0]->setFocus();
    dlg->htField[0]->setText("A");
    seams.msgAnswers.enqueue(platform::vbYes);
    seams.ExpectBox("Error 13 (Type mismatch) in procedure OnCodeValidate of Form FrmCust_save");
    dlg->htField[1]->setFocus();
    mdtest::Settle();
    EXPECT_EQ(seams.lastMsg(),
              "Error 13 (Type mismatch) in procedure OnCodeValidate of Form FrmCust_save");
    EXPECT_TRUE(dlg->htField[0]->txtBox()->hasFocus());
    EXPECT_EQ(dlg->htField[0]->Text(), "A");

    // Saving the completed code with a manual code.
    dlg->htField[0]->setText("A00004");
    dlg->htField[1]->setText(U("에이상사"));
    ASSERT_TRUE(dlg->SaveCurrent());
    EXPECT_EQ(Row("A00004", "compname"), QStringList({U("에이상사")}));
}

TEST_F(CustSave, ShortNameFollowsTheCompanyName) {
    struct Case {
        const char* name;
        const char* alias;
    } cases[] = {{"(주)대한상사", "대한상사"}, {"(주)", "(주)"}, {"㈜우리 (유)마트", "우리 마트"}};
    int n = 0;
    for (const Case& c : cases) {
        auto* dlg = Open(1, 1, nullptr, U(c.name));
        EXPECT_EQ(dlg->htField[16]->Text(),
                  U(c.name).remove(U("(주)")).remove(U("(유)")).remove(U("㈜")));
        dlg->htField[16]->setText(QString());  // emptied by the user: the save derives it
        ASSERT_TRUE(dlg->SaveCurrent()) << c.name;
        ++n;
        EXPECT_EQ(Row(QString("%1").arg(n, 6, 10, QChar('0')), "compalias"),
                  QStringList({U(c.alias)}));
    }

    // In edit mode, a changed company name replaces a hand-made short name on leaving.
    db->Exec(U("UPDATE customer SET compalias = '손으로' WHERE code = '000001'"));
    auto* dlg = Open(2, 0, nullptr, "000001");
    ShowActive(dlg);
    EXPECT_EQ(dlg->htField[16]->Text(), U("손으로"));
    dlg->htField[1]->setFocus();
    dlg->htField[1]->setText(U("대한상사X"));
    dlg->htField[2]->setFocus();
    mdtest::Settle();
    EXPECT_EQ(dlg->htField[16]->Text(), U("대한상사X"));
}

TEST_F(CustSave, RegistrationNumberCheckAndFormat) {
    struct Case {
        const char* typed;
        const char* setting;  // "주민번호체크"; nullptr: not stored
        const char* shown;
        bool asks;
    } cases[] = {
        {"1048145235", nullptr, "104-81-45235", false},        // business number, no dashes
        {"104-8145235", nullptr, "104-81-45235", false},       // business number, one dash
        {"8001011234560", nullptr, "800101-1234560", false},   // resident number
        {"800101-1234560", nullptr, "800101-1234560", false},  // typed with its dash
        {"1048145238", nullptr, "1048145238", true},           // fails both
        {"1048145238", "0", "1048145238", false},              // check switched off
        {"1048145235", "0", "1048145235", false},
    };
    for (const Case& c : cases) {
        if (c.setting)
            platform::SaveSetting(mdtest::kApp, "Config", U("주민번호체크"), c.setting);
        else
            platform::DeleteSetting(mdtest::kApp, "Config", U("주민번호체크"));
        auto* dlg = Open(1, 1, nullptr, QString());
        ShowActive(dlg);
        const int before = seams.shown.size();
        seams.msgAnswers.enqueue(platform::vbNo);
        dlg->htField[6]->setFocus();
        dlg->htField[6]->setText(c.typed);
        dlg->htField[3]->setFocus();
        mdtest::Settle();
        EXPECT_EQ(dlg->htField[6]->Text(), c.shown) << c.typed;
        const bool asked = seams.shown.size() > before;
        EXPECT_EQ(asked, c.asks) << c.typed;
        if (asked) {
            EXPECT_EQ(
                seams.shown.last().text,
                U("유효한 주민등록번호 또는 사업자등록 번호가 아닙니다.\r\n수정 하시겠습니까?"));
        } else {
            seams.msgAnswers.clear();
        }
        platform::ReleaseForm(dlg);
    }
}

TEST_F(CustSave, DuplicateQuestionsStopOrGoOn) {
    AddCust("000001", U("대한상사"), U("대한"), 1, 0, "02-111-2222", "010-1234-5678");
    AddCust("000002", U("우리마트"), U("우리"), 0, 1);

    // The company name of a hidden supplier counts too; No stops with nothing written.
    auto* dlg = Open(1, 1, nullptr, U("우리마트"));
    dlg->htField[16]->setText(U("새약칭"));
    seams.msgAnswers.enqueue(platform::vbNo);
    EXPECT_FALSE(dlg->SaveCurrent());
    EXPECT_EQ(seams.shown.last().text,
              U("『우리마트』는 이미 등록된 상호명입니다.\r\n\r\n그래도, 등록하시겠습니까?"));
    EXPECT_EQ(seams.shown.last().title, U("동일 상호명 발견"));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM customer"), "2");
    EXPECT_TRUE(dlg->AddedRec().isEmpty());

    // Yes goes on to the short name, then to telephone 1 found as another's mobile.
    Answer({platform::vbYes, platform::vbYes, platform::vbNo});
    dlg->htField[16]->setText(U("대한"));
    dlg->htField[3]->setText("010-1234-5678");
    EXPECT_FALSE(dlg->SaveCurrent());
    ASSERT_GE(seams.shown.size(), 3);
    EXPECT_EQ(seams.shown[seams.shown.size() - 2].title, U("동일 약칭 발견"));
    EXPECT_EQ(
        seams.shown.last().text,
        U("『010-1234-5678』는 이미 등록된 전화번호 입니다.\r\n\r\n그래도, 등록하시겠습니까?"));
    // After the stop the automatic code stays in the box and is tried again.
    const QString given = dlg->htField[0]->Text();
    EXPECT_EQ(given, "000003");
    dlg->htField[16]->setText(U("우리2"));
    Answer({platform::vbYes, platform::vbYes});
    ASSERT_TRUE(dlg->SaveCurrent());
    EXPECT_EQ(Row(given, "compname, telno1"), QStringList({U("우리마트"), "010-1234-5678"}));

    // Editing: the record's own name and telephone do not count.
    seams.shown.clear();
    dlg = Open(2, 0, nullptr, "000001");
    dlg->htField[13]->setText(U("메모 바꿈"));
    ASSERT_TRUE(dlg->SaveCurrent());
    EXPECT_TRUE(seams.shown.isEmpty());
}

TEST_F(CustSave, TextsRoundTripVerbatim) {
    // Quotes, backslashes, LIKE wildcards, Hangul (also an extension syllable),
    // the euro sign (in code page 949 and the server's euckr), and a NUL that cuts.
    const QString name = U("O'Neil \\ 100% _x 똠");
    const QString memo = U("메모 ' \\' %_ €끝");
    auto* dlg = Open(1, 1, nullptr, name);
    dlg->htField[2]->setText(U("대표'\\"));
    dlg->htField[12]->setText(QString("B1") + QChar(0) + "tail");
    dlg->htField[13]->setText(memo);
    dlg->htField[10]->setText(U("가나다라"));  // 8 bytes, 4 of the column's 7 characters
    ASSERT_TRUE(dlg->SaveCurrent());
    EXPECT_EQ(Row("000001", "compname, compalias, ceoname, addr2, zipcode"),
              QStringList({name, name, U("대표'\\"), "B1", U("가나다라")}));
    EXPECT_EQ(db->Value("SELECT bigo FROM customer WHERE code = '000001'"), memo);

    // Loading it again shows the same texts; a second save of the same name asks.
    dlg = Open(2, 0, nullptr, "000001");
    EXPECT_EQ(dlg->htField[1]->Text(), name);
    EXPECT_EQ(dlg->htField[2]->Text(), U("대표'\\"));
    EXPECT_EQ(dlg->htField[10]->Text(), U("가나다라"));
    platform::ReleaseForm(dlg);
    dlg = Open(1, 1, nullptr, name);
    seams.msgAnswers.enqueue(platform::vbNo);
    EXPECT_FALSE(dlg->SaveCurrent());
    EXPECT_EQ(
        seams.shown.last().text,
        U("『") + name + U("』는 이미 등록된 상호명입니다.\r\n\r\n그래도, 등록하시겠습니까?"));
}

TEST_F(CustSave, UnchangedEditFailsAndCallsNobody) {
    AddCust("000001", U("대한상사"), U("대한"), 1);
    Opener opener;
    auto* dlg = Open(2, 0, &opener, "000001");
    ShowActive(dlg);
    EXPECT_EQ(dlg->windowTitle(), U("거래처 - 『수정』"));
    EXPECT_TRUE(dlg->htField[0]->Locked());
    EXPECT_FALSE(dlg->chkAutoCode->isEnabled());
    EXPECT_EQ(dlg->cmbField->ListIndex(), 1);
    EXPECT_EQ(dlg->cmbPriceType->currentIndex(), 0);
    seams.ExpectBox(U("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
    EXPECT_FALSE(dlg->SaveCurrent());
    EXPECT_EQ(seams.lastMsg(), U("수정된 내용이 없거나, 자료저장을 실패하였습니다."));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(opener.modes.isEmpty());

    // A change saves, calls back with 2 and leaves AddedRec empty; the dialog hides.
    dlg->cmbPriceType->setCurrentIndex(1);
    ASSERT_TRUE(dlg->SaveCurrent());
    EXPECT_EQ(opener.modes, QList<int>({2}));
    EXPECT_EQ(opener.codes, QStringList({"000001"}));
    EXPECT_TRUE(dlg->AddedRec().isEmpty());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(dlg->IsLoaded());  // hidden, not unloaded: the opener unloads it
    EXPECT_EQ(db->Value("SELECT pricetype FROM customer WHERE code = '000001'"), "1");
    EXPECT_TRUE(platform::UnloadForm(dlg));
    EXPECT_EQ(dlg->Opener(), nullptr);
}

TEST_F(CustSave, ContinueAddCallsBackWithOneAndKeepsKindAndPriceType) {
    Opener opener;
    auto* dlg = Open(1, 0, &opener, QString());
    seams.CloseModals(1);
    masterdata::OpenRecordDialog(dlg, nullptr, nullptr, true, true, false);  // closed by the script
    ShowActive(dlg);
    EXPECT_EQ(dlg->windowTitle(), U("거래처 - 『신규입력』"));
    EXPECT_TRUE(dlg->chkContinueAdd->isChecked());
    dlg->cmbPriceType->setCurrentIndex(1);
    for (const char* name : {"하나상사", "두리상사"}) {
        dlg->htField[1]->setText(U(name));
        dlg->chkHidden->setChecked(true);
        QTest::keyClick(dlg->htField[1]->txtBox(), Qt::Key_F2, Qt::ShiftModifier);
        mdtest::Settle();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(dlg->htField[1]->Text().isEmpty());
        EXPECT_FALSE(dlg->chkHidden->isChecked());
    }
    EXPECT_EQ(opener.modes, QList<int>({1, 1}));
    EXPECT_EQ(opener.codes, QStringList({"000001", "000002"}));
    EXPECT_EQ(opener.kinds, QList<int>({0, 0}));
    EXPECT_EQ(dlg->cmbField->ListIndex(), 0);
    EXPECT_EQ(dlg->cmbPriceType->currentIndex(), 1);
    EXPECT_EQ(dlg->Mode(), 1);
    EXPECT_EQ(dlg->AddedRec(), QString("000002") + QChar(0) + U("두리상사"));
    EXPECT_EQ(db->Rows("SELECT part, hidden, pricetype FROM customer ORDER BY code"),
              QList<QStringList>({{"0", "1", "1"}, {"0", "1", "1"}}));

    // Esc does nothing; Alt+C hides and AddedRec stays readable.
    QTest::keyClick(dlg->htField[1]->txtBox(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    QTest::keyClick(dlg->htField[1]->txtBox(), Qt::Key_C, Qt::AltModifier);
    // A mnemonic clicks its button after a short animation.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->isVisible(); }));
    EXPECT_EQ(dlg->AddedRec(), QString("000002") + QChar(0) + U("두리상사"));
}

TEST_F(CustSave, EditModeCodeBoxRefusesTyping) {
    AddCust("000001", U("대한상사"), U("대한"), 1);
    auto* dlg = Open(2, 0, nullptr, "000001");
    ShowActive(dlg);
    dlg->htField[0]->setFocus();
    seams.ExpectBox(U("코드는 수정할 수 없습니다."));
    QTest::keyClick(dlg->htField[0]->txtBox(), Qt::Key_Backspace);
    EXPECT_EQ(seams.lastMsg(), U("코드는 수정할 수 없습니다."));
    EXPECT_EQ(dlg->htField[0]->Text(), "000001");
}

TEST_F(CustSave, TheAccessKeyIsTheWayOutOfATakenCode) {
    AddCust("000001", U("대한상사"), U("대한"), 1);
    auto* dlg = Open(1, 1, nullptr, QString());
    ShowActive(dlg);
    dlg->chkAutoCode->setChecked(false);
    ASSERT_TRUE(dlg->htField[0]->txtBox()->hasFocus());
    QTest::keyClicks(dlg->htField[0]->txtBox(), "000001");
    seams.shown.clear();
    // A click on the tick box is a move the code box's check refuses: nothing is ticked.
    seams.ExpectBox(U("『000001』는 이미 존재하는 코드입니다."));
    QTest::mouseClick(dlg->chkAutoCode, Qt::LeftButton, {}, QPoint(8, 8));
    mdtest::Settle();
    EXPECT_FALSE(dlg->chkAutoCode->isChecked());
    EXPECT_TRUE(dlg->htField[0]->txtBox()->hasFocus());
    // Alt+A ticks it all the same, once the check has said why the code is refused.
    seams.ExpectBox(U("『000001』는 이미 존재하는 코드입니다."));
    QTest::keyClick(dlg->htField[0]->txtBox(), Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->chkAutoCode->isChecked(); }));
    mdtest::Settle();
    EXPECT_EQ(seams.shown.size(), 2);
    EXPECT_TRUE(dlg->htField[0]->Locked());
    EXPECT_EQ(dlg->htField[0]->Text(), "");
    dlg->htField[1]->setText(U("첫상사"));
    ASSERT_TRUE(dlg->SaveCurrent());
    EXPECT_EQ(db->Rows("SELECT code, compname FROM customer ORDER BY code"),
              (QList<QStringList>{{"000001", U("대한상사")}, {"000002", U("첫상사")}}));
}

TEST_F(CustSave, SaveTakesTheBoxWithTheCaretAsLeavingItWould) {
    struct Case {
        int box;
        const char* typed;
        const char* column;
        const char* stored;
    };
    const Case cases[] = {
        {3, "0315551234", "telno1", "031-555-1234"},
        {5, "01048213307", "hpno", "010-4821-3307"},
        {13, "memo  ", "bigo", "memo"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        auto* dlg = Open(1, 1, nullptr, U("상사") + QString::number(++n));
        ShowActive(dlg);
        dlg->htField[c.box]->setFocus();
        QTest::keyClicks(dlg->htField[c.box]->txtBox(), U(c.typed));
        ASSERT_TRUE(dlg->htField[c.box]->txtBox()->hasFocus());
        // F2 for the first; the others by the save button, which the caret never left.
        if (n == 1)
            QTest::keyClick(dlg->htField[c.box]->txtBox(), Qt::Key_F2);
        else
            dlg->btnSave->click();
        EXPECT_EQ(Row(QString("%1").arg(n, 6, 10, QChar('0')), c.column), QStringList{U(c.stored)});
    }
}

TEST_F(CustSave, EnterInThePostalCodeBoxEndsInTheAddressDetail) {
    const QString post = controls::PostDb::DefaultPath();
    QFile::remove(post);
    QDir().mkpath(QFileInfo(post).path());
    ASSERT_TRUE(QFile::copy(SALVENOR_SOURCE_DIR "/resources/dbs/dbPost.db", post));
    struct Case {
        const char* typed;
        const char* zip;   // after the search
        const char* addr;  // after the search
    };
    const Case cases[] = {
        {"135070", "135-070", "서울특별시 강남구 역삼동"},
        {"999999", "999999", ""},  // "해당 주소를 찾을 수 없습니다."
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* dlg = Open(1, 1, nullptr, QString());
        ShowActive(dlg);
        dlg->htField[10]->setFocus();
        QTest::keyClicks(dlg->htField[10]->txtBox(), c.typed);
        seams.shown.clear();
        if (!*c.addr) seams.ExpectBox(U("해당 주소를 찾을 수 없습니다."));
        QTest::keyClick(dlg->htField[10]->txtBox(), Qt::Key_Return);
        mdtest::Settle();
        EXPECT_EQ(seams.shown.size(), *c.addr ? 0 : 1);
        EXPECT_EQ(dlg->htField[10]->Text(), c.zip);
        EXPECT_EQ(dlg->htField[11]->Text(), U(c.addr));
        EXPECT_TRUE(dlg->htField[12]->txtBox()->hasFocus());
        dlg->btnClose->click();  // hidden: the next opening unloads it
    }
    QFile::remove(post);
}

TEST_F(CustSave, PostalCodeChangeEmptiesTheAddress) {
    auto* dlg = Open(1, 1, nullptr, QString());
    dlg->htField[11]->setText(U("서울시 중구"));
    dlg->htField[10]->setText("100");
    EXPECT_TRUE(dlg->htField[11]->Text().isEmpty());
    // Enter with an address present jumps to the memo box.
    ShowActive(dlg);
    dlg->htField[11]->setText(U("서울시 중구"));
    dlg->htField[10]->setFocus();
    QTest::keyClick(dlg->htField[10]->txtBox(), Qt::Key_Return);
    mdtest::Settle();
    EXPECT_TRUE(dlg->htField[13]->txtBox()->hasFocus());
}

}  // namespace

namespace {

// Every box of the dialog takes a hostile paste: quotes, backslashes, LIKE
// wildcards, Hangul, a character code page 949 lacks, far too long. A box with
// a cap takes what fits and says so; a box holding more than its column is
// named at the save, before any statement; the save then never fails on the
// statement and stores what the boxes show.
TEST_F(CustSave, HostilePastesInEveryBoxSaveWhatTheBoxesShow) {
    const QString nasty =
        U("O'Br\\ien %_ 가나다 ") + QChar(0x1E9E) + U(" 끝'") + QString(120, QChar(u'가'));
    const int boxes[] = {1, 16, 2, 6, 3, 9, 4, 5, 7, 8, 10, 11, 12, 13};
    const char* columns[] = {"compname", "compalias", "ceoname", "compsn", "telno1",
                             "telno2",   "fax",       "hpno",    "status", "item",
                             "zipcode",  "addr1",     "addr2",   "bigo"};
    platform::SaveSetting(mdtest::kApp, "Config", U("주민번호체크"), "0");
    auto* dlg = Open(1, 1, nullptr, QString());
    ShowActive(dlg);
    QApplication::clipboard()->setText(nasty);
    // Every paste names the character the database cannot hold and takes the
    // rest; a box with a cap then names the lengths and keeps what fits.
    const QString refused = platform::RefusedCharsText({QString(QChar(0x1E9E))});
    for (int i : boxes) {
        SCOPED_TRACE(i);
        controls::HCText* box = dlg->htField[i];
        box->setFocus();
        seams.shown.clear();
        // A telephone box refuses Ctrl+V with a beep.
        if (box->AcceptType() == 3) {
            QTest::keyClick(box->txtBox(), Qt::Key_V, Qt::ControlModifier);
            EXPECT_TRUE(seams.shown.isEmpty());
            continue;
        }
        seams.AcceptBoxes(box->MaxLength() > 0 ? 2 : 1);
        QTest::keyClick(box->txtBox(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_GE(seams.shown.size(), 1);
        EXPECT_EQ(seams.shown[0].text, refused);
        if (box->MaxLength() > 0) {
            ASSERT_EQ(seams.shown.size(), 2);
            EXPECT_TRUE(seams.shown[1].text.contains(
                U("최대입력 길이는 %1 입니다.").arg(box->MaxLength())));
            EXPECT_LE(core::LenByte(box->Text()), box->MaxLength());
        }
    }
    // The short name and the postal code have no cap: their columns refuse at the save.
    const int aliasChars = static_cast<int>(dlg->htField[16]->Text().size());
    ASSERT_GT(aliasChars, 100);
    seams.shown.clear();
    seams.ExpectBox(U("[약칭]은(는) 100자까지 저장할 수 있습니다. (입력된 길이: %1자)\r\n\r\n"
                      "줄여서 다시 저장하세요.")
                        .arg(aliasChars));
    EXPECT_FALSE(dlg->SaveCurrent());
    EXPECT_TRUE(dlg->htField[16]->txtBox()->hasFocus());
    dlg->htField[16]->setText(dlg->htField[16]->Text().left(100));
    seams.ExpectBox(U("[우편번호]은(는) 7자까지 저장할 수 있습니다. (입력된 길이: %1자)\r\n\r\n"
                      "줄여서 다시 저장하세요.")
                        .arg(dlg->htField[10]->Text().size()));
    EXPECT_FALSE(dlg->SaveCurrent());
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM customer"), "0");
    EXPECT_EQ(seams.shown.size(), 2);  // nothing asked or failed on the way
    dlg->htField[10]->setText(dlg->htField[10]->Text().left(7));
    ASSERT_TRUE(dlg->SaveCurrent());
    EXPECT_TRUE(Shown().filter("Error").isEmpty()) << Shown().join("|").toStdString();
    const QStringList row =
        Row("000001", QStringList(std::begin(columns), std::end(columns)).join(","));
    ASSERT_EQ(row.size(), 14);
    for (int k = 0; k < 14; ++k) {
        QString shown = dlg->htField[boxes[k]]->Text();
        EXPECT_FALSE(shown.contains(QChar(0x1E9E))) << columns[k];
        EXPECT_EQ(row[k], shown) << columns[k];
    }
}

}  // namespace

namespace {

// A box shown by the code box's leave check, or by the save, answered with
// Enter, then the save of the next record: the record is stored and the
// dialog, cleared for the next one, goes on with the code box.
TEST_F(CustSave, SaveAfterALeaveCheckOrRequiredBoxKeepsTheDialogAlive) {
    enum Route { kLeaveCheck, kRequired };
    for (Route route : {kLeaveCheck, kRequired}) {
        SCOPED_TRACE(route == kLeaveCheck ? "leave check" : "required name");
        const QString code = route == kLeaveCheck ? "T003" : "T004";
        auto* dlg = Open(1, 1, nullptr, QString());
        dlg->chkContinueAdd->setVisible(true);
        dlg->chkContinueAdd->setChecked(true);
        ShowActive(dlg);
        const auto typing = [] { return QApplication::focusWidget(); };
        // As the desktop does when the box closes.
        const auto boxClosed = [&] {
            dlg->activateWindow();
            return QTest::qWaitForWindowActive(dlg);
        };
        if (dlg->chkAutoCode->isChecked()) QTest::keyClick(typing(), Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->htField[0]->txtBox()->hasFocus(); }));
        QTest::keyClicks(typing(), code);
        seams.PressInBox(Qt::Key_Return);
        if (route == kLeaveCheck) {
            QTest::keyClick(typing(), Qt::Key_Tab);
            EXPECT_EQ(seams.lastMsg(),
                      U("코드는 6자리를 사용하길 권장합니다. 나머지를 자동으로 채울까요?"));
        } else {
            QTest::keyClick(typing(), Qt::Key_F2);
            EXPECT_EQ(seams.lastMsg(), U("[상호명]은(는) 필수 입력 사항입니다."));
        }
        ASSERT_TRUE(boxClosed());
        ASSERT_TRUE(dlg->htField[1]->txtBox()->hasFocus());
        QTest::keyClicks(typing(), "CCC" + code);
        QTest::keyClick(typing(), Qt::Key_F2);
        mdtest::Settle();
        EXPECT_EQ(Row(code, "compname"), QStringList({"CCC" + code}));
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->htField[1]->Text(), "");
        EXPECT_TRUE(dlg->htField[0]->txtBox()->hasFocus());
        EXPECT_EQ(seams.shown.size(), 1);
        seams.shown.clear();
        dlg->btnClose->click();  // hidden: the next opening unloads it
    }
}

}  // namespace

// Numbers the boxes have no item for (another program's kind or price type, a
// hidden flag other than 1) are written back as stored when the user changes
// something else; an item or tick the user chose is written as chosen.
TEST_F(CustSave, NumbersTheBoxesCannotShowAreWrittenBackAsStored) {
    struct Case {
        const char* what;
        std::function<void(FrmCust_save*)> change;  // null: only the memo
        QStringList want;                           // part, hidden, pricetype
    };
    const QList<Case> cases = {
        {"memo only", nullptr, {"5", "2", "7"}},
        {"price type chosen",
         [](FrmCust_save* d) { d->cmbPriceType->setCurrentIndex(1); },
         {"5", "2", "1"}},
        {"hidden ticked", [](FrmCust_save* d) { d->chkHidden->setChecked(true); }, {"5", "1", "7"}},
        {"hidden ticked and unticked",
         [](FrmCust_save* d) {
             d->chkHidden->setChecked(true);
             d->chkHidden->setChecked(false);
         },
         {"5", "2", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->Exec("DELETE FROM customer");
        AddCust("000001", U("옛상사"), U("옛"), 5, 2);
        db->Exec("UPDATE customer SET pricetype = 7");
        auto* dlg = Open(2, 0, nullptr, "000001");
        ShowActive(dlg);
        // Loaded whole, showing no item for what the boxes have none for.
        EXPECT_EQ(dlg->htField[1]->Text(), U("옛상사"));
        EXPECT_EQ(dlg->cmbField->ListIndex(), -1);
        EXPECT_EQ(dlg->cmbPriceType->currentIndex(), -1);
        EXPECT_FALSE(dlg->chkHidden->isChecked());
        dlg->htField[masterdata::cfBigo]->setFocus();
        mdtest::Settle();
        QTest::keyClicks(dlg->htField[masterdata::cfBigo]->txtBox(), "memo");
        if (c.change) c.change(dlg);
        ASSERT_TRUE(dlg->SaveCurrent());
        EXPECT_EQ(Row("000001", "part, hidden, pricetype"), c.want);
        EXPECT_EQ(Row("000001", "compname, bigo"), QStringList({U("옛상사"), "memo"}));
    }
}
