// The record dialogs by keyboard: a box shown by the code box's leave check
// or by the save, answered with Enter, then the save and Esc; where a new
// record's typing goes first; what the next record starts with.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>
#include <functional>
#include <vector>

#include "MasterTestUtil.h"
#include "controls/HCText.h"
#include "core/Session.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/FrmOffice_save.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/ProdRules.h"
#include "masterdata/RecordContract.h"
#include "masterdata/frmLUser_save.h"
#include "platform/Seams.h"

using masterdata::FrmCust_save;
using masterdata::frmLUser_save;
using masterdata::FrmOffice_save;
using masterdata::FrmProd_save;
using masterdata::RecordDialog;
using mdtest::U;

namespace {

// A new-record dialog, loaded and given its mode, and the boxes a test drives.
struct Opened {
    RecordDialog* dlg;
    QCheckBox* autoCode;
    controls::HCText* code;
    QWidget* leaveTo;  // clicked to leave the code box; null: Tab
};

Opened OpenCust() {
    auto* d = platform::Load<FrmCust_save>();
    d->SetFormMode(1, 1, nullptr, QString());
    return {d, d->chkAutoCode, d->htField[0], nullptr};
}
Opened OpenProd() {
    auto* d = platform::Load<FrmProd_save>();
    d->SetFormMode(1, QString(), nullptr, QString());
    return {d, d->chkAutoCode0, d->htField[masterdata::pfCode], nullptr};
}
// The code box is left by a click into the id box (Tab would go to the
// automatic-code box, which CodeCheckOnTheWayToTheAutomaticCodeBox walks).
Opened OpenUser() {
    auto* d = platform::Load<frmLUser_save>();
    d->SetFormMode(1, nullptr, QString());
    return {d, d->chkAutoCode, d->htField[0], d->htField[1]->txtBox()};
}
Opened OpenOffice() {
    auto* d = platform::Load<FrmOffice_save>();
    d->SetFormMode(1, nullptr, QString());
    return {d, d->chkAutoCode, d->htField[0], nullptr};
}

class RecordFocus : public mdtest::MasterTest {
  protected:
    void SetUp() override {
        MasterTest::SetUp();
        if (IsSkipped()) return;
        saved_ = core::gSession();
        core::gSession().gUserCode = "00";  // the administrator may add users
        core::gSession().gDBUser = "root";
        db->Exec(
            "INSERT INTO local_user (code, loginid, name) VALUES ('00','ADMIN','a'), "
            "('01','KIM','k')");
        db->Exec("INSERT INTO office (code, compname) VALUES (7, 'seven')");
    }
    void TearDown() override {
        if (!IsSkipped()) core::gSession() = saved_;
        MasterTest::TearDown();
    }
    static void ShowActive(QWidget* dlg) {
        dlg->show();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
        mdtest::Settle();
    }
    // The desktop gives the dialog the keyboard back when a message box closes.
    static bool BoxClosed(QWidget* dlg) {
        dlg->activateWindow();
        return QTest::qWaitForWindowActive(dlg);
    }
    static QWidget* Typing() { return QApplication::focusWidget(); }

    core::Session saved_;
};

struct Required {
    const char* message;  // the save's box
    const char* typed;    // then typed into the box it names
};

TEST_F(RecordFocus, LeaveCheckBoxThenSaveThenEscInEveryRecordDialog) {
    struct Case {
        const char* dialog;
        Opened (*open)();
        const char* code;                // typed into the code box, which is then left
        const char* leaveBox;            // the leave check's box, answered with Enter
        const char* codeAfter;           // typed over a refused code ("" : the code stays)
        std::vector<Required> required;  // each F2's box until the save goes through
        const char* rowSql;
        QStringList row;
        const char* cleared = "";  // the code box for the next record
    };
    const Case cases[] = {
        {"customer",
         OpenCust,
         "T003",
         "코드는 6자리를 사용하길 권장합니다. 나머지를 자동으로 채울까요?",
         "",
         {{"[상호명]은(는) 필수 입력 사항입니다.", "CCC"}},
         "SELECT code, compname FROM customer",
         {"T003", "CCC"}},
        {"product",
         OpenProd,
         "P01",
         "코드는 6자리를 사용하길 권장합니다. 나머지를 자동으로 채울까요?",
         "",
         {{"[상품명]은(는) 필수 입력 사항입니다.", "Apple"}},
         "SELECT code, name FROM products",
         {"P01", "Apple"}},
        {"user",
         OpenUser,
         "01",
         "『01』는 이미 존재하는 코드입니다.",
         "05",
         {{"[아이디]은(는) 필수 입력 사항입니다.", "park"},
          {"[성명]은(는) 필수 입력 사항입니다.", "Park"}},
         "SELECT code, loginid, name FROM local_user WHERE code = '05'",
         {"05", "PARK", "Park"}},
        {"site",
         OpenOffice,
         "7",
         "『7』는 이미 존재하는 코드입니다.",
         "8",
         {{"[상호]은(는) 필수 입력 사항입니다.", "Eight"}},
         "SELECT code, compname FROM office WHERE code = 8",
         {"8", "Eight"},
         "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        seams.shown.clear();
        const Opened o = c.open();
        o.dlg->chkContinueAdd->setVisible(true);
        o.dlg->chkContinueAdd->setChecked(true);
        ShowActive(o.dlg);
        QTest::mouseClick(o.autoCode, Qt::LeftButton, {}, QPoint(8, 8));
        ASSERT_TRUE(QTest::qWaitFor([&] { return o.code->txtBox()->hasFocus(); }));
        QTest::keyClicks(Typing(), c.code);

        QStringList boxes{U(c.leaveBox)};
        seams.PressInBox(Qt::Key_Return);
        if (o.leaveTo)
            QTest::mouseClick(o.leaveTo, Qt::LeftButton);
        else
            QTest::keyClick(Typing(), Qt::Key_Tab);
        ASSERT_TRUE(BoxClosed(o.dlg));
        if (*c.codeAfter) {
            ASSERT_TRUE(o.code->txtBox()->hasFocus());
            QTest::keyClick(Typing(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(Typing(), c.codeAfter);
        }
        for (const Required& r : c.required) {
            boxes << U(r.message);
            seams.PressInBox(Qt::Key_Return);
            QTest::keyClick(Typing(), Qt::Key_F2);
            ASSERT_TRUE(BoxClosed(o.dlg));
            QTest::keyClicks(Typing(), r.typed);
        }
        QTest::keyClick(Typing(), Qt::Key_F2);
        mdtest::Settle();
        EXPECT_EQ(db->Rows(c.rowSql), QList<QStringList>({c.row}));
        // Cleared for the next record, which starts in the code box.
        ASSERT_TRUE(o.dlg->isVisible());
        EXPECT_EQ(o.code->Text(), c.cleared);
        EXPECT_TRUE(o.code->txtBox()->hasFocus());

        QTest::keyClick(Typing(), Qt::Key_Escape);
        mdtest::Settle();
        EXPECT_EQ(Shown(), boxes);
        EXPECT_EQ(db->Rows(c.rowSql), QList<QStringList>({c.row}));
        platform::ReleaseForm(o.dlg);
    }
}

// The code box's leave check runs on the way to the automatic-code box: the
// user dialog's Tab goes there and the check completes the short code, which
// is stored (Enter moves on from the tick box); a click on the tick box of the
// customer and product dialogs with a taken code is refused, the box stays
// unticked, and the code typed over it is stored.
TEST_F(RecordFocus, CodeCheckOnTheWayToTheAutomaticCodeBox) {
    db->Exec("INSERT INTO customer (code, compname) VALUES ('000001', 'one')");
    db->Exec("INSERT INTO products (code, name) VALUES ('P00001', 'one')");
    struct Case {
        const char* dialog;
        Opened (*open)();
        const char* code;                // typed into the code box
        const char* refused;             // the check's box on the click ("": Tab, not refused)
        const char* codeAfter;           // typed over the refused code, then Enter
        std::vector<const char*> typed;  // then typed box by box, each followed by Enter
        const char* rowSql;
        QStringList row;
    };
    const Case cases[] = {
        {"user",
         OpenUser,
         "5",
         "",
         "",
         {"park", "pw", "Park"},
         "SELECT code, loginid, name FROM local_user WHERE name = 'Park'",
         {"51", "PARK", "Park"}},
        {"customer",
         OpenCust,
         "000001",
         "『000001』는 이미 존재하는 코드입니다.",
         "000007",
         {"Seven"},
         "SELECT code FROM customer WHERE compname = 'Seven'",
         {"000007"}},
        {"product",
         OpenProd,
         "P00001",
         "『P00001』는 이미 존재하는 코드입니다.",
         "P00007",
         {"", "", "Apple"},
         "SELECT code FROM products WHERE name = 'Apple'",
         {"P00007"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        seams.shown.clear();
        const Opened o = c.open();
        ShowActive(o.dlg);
        QTest::mouseClick(o.autoCode, Qt::LeftButton, {}, QPoint(8, 8));
        ASSERT_TRUE(QTest::qWaitFor([&] { return o.code->txtBox()->hasFocus(); }));
        ASSERT_FALSE(o.autoCode->isChecked());
        QTest::keyClicks(Typing(), c.code);
        if (*c.refused) {
            seams.PressInBox(Qt::Key_Return);
            QTest::mouseClick(o.autoCode, Qt::LeftButton, {}, QPoint(8, 8));
            ASSERT_TRUE(BoxClosed(o.dlg));
            EXPECT_EQ(Shown(), QStringList{U(c.refused)});
            EXPECT_FALSE(o.autoCode->isChecked());
            ASSERT_TRUE(o.code->txtBox()->hasFocus());
            QTest::keyClick(Typing(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(Typing(), c.codeAfter);
        } else {
            QTest::keyClick(Typing(), Qt::Key_Tab);
            ASSERT_TRUE(QTest::qWaitFor([&] { return o.autoCode->hasFocus(); }));
            EXPECT_FALSE(o.autoCode->isChecked());
            EXPECT_TRUE(Shown().isEmpty()) << Shown().join(", ").toStdString();
        }
        for (const char* t : c.typed) {
            QWidget* at = Typing();
            QTest::keyClick(at, Qt::Key_Return);
            ASSERT_TRUE(QTest::qWaitFor([&] { return Typing() != at; })) << t;
            QTest::keyClicks(Typing(), U(t));
        }
        QTest::keyClick(Typing(), Qt::Key_F2);
        mdtest::Settle();
        EXPECT_EQ(db->Rows(c.rowSql), QList<QStringList>({c.row}));
        platform::ReleaseForm(o.dlg);
    }
}

// What is typed first into a new record lands in the box it starts in.
TEST_F(RecordFocus, NewRecordTakesTypingAtOnce) {
    struct Case {
        const char* dialog;
        Opened (*open)();
        bool autoCode;
        std::function<controls::HCText*(RecordDialog*)> first;
    };
    const auto prodBox = [](int i) {
        return [i](RecordDialog* d) { return static_cast<FrmProd_save*>(d)->htField[i]; };
    };
    const auto userBox = [](int i) {
        return [i](RecordDialog* d) { return static_cast<frmLUser_save*>(d)->htField[i]; };
    };
    const Case cases[] = {
        {"product, automatic code", OpenProd, true, prodBox(masterdata::pfBarcodeBx)},
        {"product, typed code", OpenProd, false, prodBox(masterdata::pfCode)},
        {"user, automatic code", OpenUser, true, userBox(1)},
        {"user, typed code", OpenUser, false, userBox(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        platform::SaveSetting(mdtest::kApp, "Config", "NewProd_AutoCode0", c.autoCode ? "1" : "0");
        platform::SaveSetting(mdtest::kApp, "Config", "frmLUser_save_AutoCode",
                              c.autoCode ? "1" : "0");
        const Opened o = c.open();
        ShowActive(o.dlg);
        QTest::keyClicks(Typing(), "AB");
        EXPECT_EQ(c.first(o.dlg)->Text(), "AB");
        platform::ReleaseForm(o.dlg);
    }
}

// After a save with continued registering every price box is empty alike,
// also the one that held the caret when F2 was pressed.
TEST_F(RecordFocus, ContinuedProductStartsWithEmptyPriceBoxes) {
    const Opened o = OpenProd();
    auto* dlg = static_cast<FrmProd_save*>(o.dlg);
    dlg->chkContinueAdd->setVisible(true);
    dlg->chkContinueAdd->setChecked(true);
    ShowActive(dlg);
    dlg->htField[masterdata::pfName]->setText("Pear");
    dlg->htField[masterdata::pfSaleEa2]->setFocus();
    QTest::keyClicks(Typing(), "1500");
    QTest::keyClick(Typing(), Qt::Key_F2);
    mdtest::Settle();
    EXPECT_EQ(db->Value("SELECT saleprice_ea2 FROM products WHERE name = 'Pear'"), "1500");
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->htField[masterdata::pfBarcodeBx]->txtBox()->hasFocus());
    using namespace masterdata;
    for (int i : {pfBuyBx, pfBuyEa, pfSaleBx1, pfSaleEa1, pfSaleBx2, pfSaleEa2})
        EXPECT_EQ(dlg->htField[i]->Text(), "") << "box " << i;
}

}  // namespace
