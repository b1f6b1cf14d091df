// The function keys of the three list windows, which share them through the
// list-window base: which modifiers each window looks at, where F4 deletes,
// Ctrl+F2 copying only in the product list, F3 reaching the search bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QTest>

#include "MasterTestUtil.h"
#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "masterdata/FrmCust_admin.h"
#include "masterdata/FrmProd_admin.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/RecordContract.h"
#include "masterdata/frmLUser_admin.h"
#include "platform/grid/fpSpread.h"
#include "shell/muFormCtrl.h"

using namespace masterdata;
using mdtest::U;

namespace {

const QString kAskDelete = U("선택된 자료를 정말로 삭제 하시겠습니까?");

class ListKeys : public mdtest::MasterTest {
  protected:
    void SetUp() override {
        MasterTest::SetUp();
        if (IsSkipped()) return;
        seams.strict = true;
        saved_ = core::gSession();
        core::gSession().gUserCode = "00";
        AddCust("S1", U("가공급"), U("가"), 0);
        AddCust("C1", U("가나마트"), U("가나"), 1);
        db->Exec("INSERT INTO products (code, name, ccode) VALUES ('000001', 'soap', 'S1')");
        db->Exec("INSERT INTO local_user (code, loginid, name) VALUES ('00', 'ADMIN', 'admin')");
    }
    void TearDown() override {
        if (!IsSkipped()) core::gSession() = saved_;
        MasterTest::TearDown();
    }

    // What a key did: "add", "copy", "delete" (the question, answered No) or "".
    QString Press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods) {
        QString what;
        seams.modalHandlers.enqueue([&what](QWidget* w) {
            auto* dlg = qobject_cast<RecordDialog*>(w);
            ASSERT_NE(dlg, nullptr);
            what = dlg->Mode() == rmEdit ? "edit" : "add";
            if (auto* prod = qobject_cast<FrmProd_save*>(w))
                if (!prod->htField[pfName]->Text().isEmpty()) what = "copy";
            dlg->Unload();
        });
        seams.msgAnswers.enqueue(platform::vbNo);
        const int boxes = seams.shown.size();
        QTest::keyClick(target, key, mods);
        if (seams.shown.size() > boxes) {
            EXPECT_EQ(seams.shown.last().text, kAskDelete);
            EXPECT_TRUE(what.isEmpty());
            what = "delete";
        } else {
            seams.msgAnswers.clear();
        }
        seams.modalHandlers.clear();
        return what;
    }

    core::Session saved_;
};

struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* cust;  // in the list grid of each window
    const char* prod;
    const char* luser;
};

TEST_F(ListKeys, FunctionKeysOfEachListWindow) {
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier,
                                ctrl = Qt::ControlModifier;
    const KeyCase cases[] = {
        {Qt::Key_F2, none, "add", "add", "add"},
        {Qt::Key_F2, shift, "add", "add", "add"},
        {Qt::Key_F2, ctrl, "add", "copy", "add"},
        {Qt::Key_F2, ctrl | shift, "add", "add", "add"},
        {Qt::Key_F4, none, "delete", "delete", "delete"},
        {Qt::Key_F4, shift, "delete", "delete", "delete"},
        {Qt::Key_F6, none, "", "", ""},
        {Qt::Key_Escape, none, "", "", ""},
    };
    auto* cust = platform::Load<FrmCust_admin>();
    auto* prod = platform::Load<FrmProd_admin>();
    auto* luser = platform::Load<frmLUser_admin>();
    ASSERT_TRUE(seams.modalShown.isEmpty());
    ASSERT_EQ(cust->spList->MaxRows(), 1);
    ASSERT_EQ(prod->spPList->MaxRows(), 1);
    ASSERT_EQ(luser->spList->MaxRows(), 1);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << int(c.key) << " modifiers " << c.mods.toInt());
        EXPECT_EQ(Press(cust->spList->view(), c.key, c.mods), c.cust);
        EXPECT_EQ(Press(prod->spPList->view(), c.key, c.mods), c.prod);
        EXPECT_EQ(Press(luser->spList->view(), c.key, c.mods), c.luser);
    }
    // F4 deletes from anywhere in the customer list, only from the grid in the
    // product list.
    EXPECT_EQ(Press(cust->htName->txtBox(), Qt::Key_F4, none), "delete");
    EXPECT_EQ(Press(prod->htName->txtBox(), Qt::Key_F4, none), "");
    EXPECT_EQ(Press(prod->spCList->view(), Qt::Key_F4, none), "");
}

TEST_F(ListKeys, F3ReachesTheSearchBarByModifier) {
    auto* cust = platform::Load<FrmCust_admin>();
    auto* prod = platform::Load<FrmProd_admin>();
    for (ListWindow* w : {static_cast<ListWindow*>(cust), static_cast<ListWindow*>(prod)}) {
        SCOPED_TRACE(w->Name().toStdString());
        shell::FormFocus(w);
        struct {
            Qt::KeyboardModifiers mods;
            QWidget* expected;
        } cases[] = {{Qt::ShiftModifier, w->cmbFindKey},
                     {Qt::ControlModifier, w->cmbFindOP},
                     {Qt::NoModifier, w->htName},
                     {Qt::ShiftModifier | Qt::ControlModifier, w->htName}};
        for (const auto& c : cases) {
            w->ListGrid()->setFocus();
            QTest::keyClick(w->ListGrid()->view(), Qt::Key_F3, c.mods);
            QWidget* focus = w->focusWidget();
            EXPECT_TRUE(focus == c.expected || c.expected->isAncestorOf(focus))
                << (focus ? focus->objectName().toStdString() : "none");
        }
    }
}

}  // namespace
