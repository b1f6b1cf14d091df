// The slip window offscreen over a real database, opened from the main
// window's menu and driven by keys as a user with a keyboard-wedge scanner
// drives it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <memory>
#include <type_traits>

#include "SlipFixture.h"
#include "controls/ByteLimit.h"
#include "controls/DateEdit.h"
#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "controls/ucFindBox.h"
#include "core/muMySQL_Func.h"
#include "masterdata/FindSelProd.h"
#include "platform/Panels.h"
#include "platform/Units.h"
#include "slips/FrmSlip_sale.h"
#include "slips/RegisterWindows.h"
#include "support/FaultProxy.h"
#include "support/GridInput.h"
#include "support/MainFrameFixture.h"
#include "support/TestPrinters.h"
#include "support/TypeText.h"

using namespace slipstest;
using slips::FrmSlip_sale;

namespace {

const char* kBoxCode = "8800000000017";    // 새우깡 box
const char* kPieceCode = "8800000000024";  // 새우깡 piece
const char* kRamenBox = "8800000000055";   // 라면 box

class SlipWindow : public testsupport::DbMainFrameTest {
  protected:
    void SetUp() override {
        DbMainFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        core::gSession().gUserCode = "07";
        SeedMasters(*db);
        lookups = std::make_unique<ScriptedProdLookup>();
    }
    void TearDown() override {
        DbMainFrameTest::TearDown();
        lookups.reset();
    }
    void RegisterWindows() override { slips::RegisterWindows(); }

    FrmSlip_sale* Open(int busimode) {
        main->Menu(busimode == 1 ? "mnuSlip(10)" : "mnuSlip(20)")->trigger();
        auto* w = qobject_cast<FrmSlip_sale*>(platform::FindForm("FrmSlip_sale"));
        if (w) {
            QApplication::setActiveWindow(main);
            QApplication::processEvents();
        }
        return w;
    }

    // Slip 1 of 도매상회 stored with two lines and opened by its number, a
    // box of 라면 scanned as line 3 (not saved yet); nullptr when that failed.
    FrmSlip_sale* OpenTwoLinesAndARamenBox() {
        db->Exec(
            "INSERT INTO sale_m (idx, dealdate, ccode, seq) VALUES (40, '2026-12-14', 'C00001', "
            "1)");
        db->Exec(
            U("INSERT INTO sale_d (idx1, idx2, pcode, pname, packqnt, price_bx, price_ea, qnt_bx, "
              "total) VALUES (40, 1, 'P00001', '새우깡', 20, 11000, 1000, 1, 11000),"
              "(40, 2, 'P00002', '초코파이', 12, 26000, 2200, 1, 26000)"));
        FrmSlip_sale* w = Open(1);
        if (!w) return nullptr;
        ChooseCustomer(w, U("도매"));
        w->htSaleNo->setText("1");
        Press(w->htSaleNo->txtBox(), Qt::Key_Return);
        EXPECT_EQ(w->spList->MaxRows(), 3);
        Scan(kRamenBox);
        EXPECT_EQ(w->spList->MaxRows(), 4);
        return w->spList->MaxRows() == 4 ? w : nullptr;
    }

    static void Press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(w, key, mods);
        QApplication::processEvents();
    }
    static QWidget* Focus() { return QApplication::focusWidget(); }

    // Customer chosen by name and Enter in the customer box.
    void ChooseCustomer(FrmSlip_sale* w, const QString& word) {
        w->fbCust->txtName->setFocus();
        w->fbCust->setText(word);
        Press(w->fbCust->txtName, Qt::Key_Return);
    }
    // A scan: the characters, then Enter, into whatever has the focus.
    void Scan(const QString& text) {
        QWidget* f = Focus();
        ASSERT_TRUE(f);
        QTest::keyClicks(f, text);
        Press(f, Qt::Key_Return);
    }
    QString Cell(FrmSlip_sale* w, int c, int r) { return shell::GetSpreadText(w->spList, c, r); }

    // The window as it stands when a box comes up.
    struct Screen {
        QString box, number, highest, net, gross, prev, owed;
        int rows = 0, row = 0, col = 0;
        bool progress = false;
    };
    // While the result lives, every box appends the screen of `w` (when set)
    // to `screens`, then is answered as scripted.
    auto RecordScreens(FrmSlip_sale*& w, QList<Screen>& screens) {
        using MsgBox = std::remove_reference_t<decltype(platform::CurrentSeams().msgBox)>;
        return std::make_unique<testsupport::HookOverride<MsgBox>>(
            platform::CurrentSeams().msgBox,
            [&w, &screens, answer = platform::CurrentSeams().msgBox](const QString& text, int style,
                                                                     const QString& title) {
                if (w)
                    screens.append({text, w->htSaleNo->Text(), w->lblMaxSaleNo->text(),
                                    w->lblTot[0]->text(), w->lblTot[1]->text(),
                                    w->lblTot[4]->text(), w->lblTot[5]->text(),
                                    w->spList->MaxRows(), w->spList->ActiveRow(),
                                    w->spList->ActiveCol(), w->ProgressBar1->isVisible()});
                return answer(text, style, title);
            });
    }

    std::unique_ptr<ScriptedProdLookup> lookups;
};

TEST_F(SlipWindow, MenuOpensTheSalesAndThePurchaseWindow) {
    FrmSlip_sale* w = Open(1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Caption(), U("매출전표"));
    EXPECT_EQ(w->pnlLabel[5]->Caption(), U("매 출 액"));
    EXPECT_EQ(w->pnlLabel[8]->Caption(), U("순매출액"));
    EXPECT_FALSE(w->pnlLabel[0]->isVisibleTo(w));
    EXPECT_TRUE(w->btnPrint->isVisibleTo(w));
    EXPECT_EQ(w->fbCust->FilterVal(), "1");
    // The empty state.
    EXPECT_TRUE(w->hdDeal->Enabled());
    EXPECT_TRUE(w->fbCust->Enabled());
    EXPECT_FALSE(w->htSaleNo->Enabled());
    EXPECT_EQ(w->htSaleNo->Text(), "0");
    EXPECT_EQ(w->lblMaxSaleNo->text(), "/ 0");
    EXPECT_FALSE(w->htBarCode->Enabled());
    EXPECT_FALSE(w->spList->isEnabled());
    EXPECT_EQ(w->spList->MaxRows(), 0);
    for (QPushButton* b : {w->btnSave, w->btnCancel, w->btnDel, w->btnPrint})
        EXPECT_FALSE(b->isEnabled());
    for (QLineEdit* b : w->txtBigo) EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(w->hdDeal->Text(), "2026-12-14");

    FrmSlip_sale* p = Open(0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Caption(), U("매입전표"));
    EXPECT_EQ(p->pnlLabel[5]->Caption(), U("매 입 액"));
    EXPECT_EQ(p->pnlLabel[8]->Caption(), U("순매입액"));
    EXPECT_TRUE(p->pnlLabel[0]->isVisibleTo(p));
    EXPECT_TRUE(p->lblTot[4]->isVisibleTo(p));
    EXPECT_FALSE(p->btnPrint->isVisibleTo(p));
    EXPECT_FALSE(p->lblPriceType->isVisibleTo(p));
    EXPECT_EQ(p->spList->ShadowColor(), 13101563);
    EXPECT_EQ(p->fbCust->FilterVal(), "0");
}

TEST_F(SlipWindow, AWholeSlipByKeyboardAndScanner) {
    FrmSlip_sale* w = Open(1);
    ASSERT_TRUE(w);
    ChooseCustomer(w, U("도매"));
    // No slip yet on that date: entry at once, focus in the barcode box.
    EXPECT_EQ(w->fbCust->CODE(), "C00001");
    EXPECT_FALSE(w->hdDeal->Enabled());
    EXPECT_FALSE(w->fbCust->Enabled());
    EXPECT_EQ(w->lblMaxSaleNo->text(), "/ 0");
    EXPECT_EQ(w->lblPriceType->text(), U("[도매가]"));
    EXPECT_TRUE(w->htBarCode->Enabled());
    EXPECT_EQ(Focus(), w->htBarCode->txtBox());
    EXPECT_EQ(w->spList->MaxRows(), 1);

    // box, box, piece, then 3 (the cursor stands in the pieces column).
    Scan(kBoxCode);
    EXPECT_EQ(w->spList->ActiveCol(), slips::colQntBx);
    Scan(kBoxCode);
    Scan(kPieceCode);
    EXPECT_EQ(w->spList->ActiveCol(), slips::colQntEa);
    EXPECT_EQ(w->spList->ActiveRow(), 1);
    EXPECT_EQ(Cell(w, slips::colQntBx, 1), "2");
    EXPECT_EQ(Cell(w, slips::colQntEa, 1), "1");
    Scan("3");
    EXPECT_EQ(Cell(w, slips::colQntEa, 1), "3");
    Scan(kRamenBox);
    EXPECT_EQ(w->spList->MaxRows(), 3);
    EXPECT_EQ(Cell(w, slips::colPName, 2), U("라면"));
    EXPECT_EQ(Cell(w, slips::colPriceBx, 2), "32000");
    EXPECT_EQ(w->htBarCode->Text(), "");
    EXPECT_EQ(Focus(), w->htBarCode->txtBox());
    // 2 x 11000 + 3 x 1000 + 32000
    EXPECT_EQ(w->lblTot[0]->text(), "57,000");
    EXPECT_EQ(w->lblTot[1]->text(), "57,000");
    EXPECT_EQ(w->lblTot[2]->text(), "0");
    EXPECT_EQ(w->lblTot[3]->text(), "57,000");
    EXPECT_TRUE(w->bSlipChanged());

    // A remark (F6), then F1 saves and the window is ready for the next slip.
    Press(Focus(), Qt::Key_F6);
    EXPECT_EQ(Focus(), w->txtBigo[0]);
    QTest::keyClicks(Focus(), "note");
    Press(Focus(), Qt::Key_F1);
    EXPECT_EQ(db->Rows("SELECT seq, prnbigo1, regucode FROM sale_m"),
              QList<QStringList>({{"1", "note", "07"}}));
    EXPECT_EQ(db->Rows("SELECT idx2, pcode, qnt_bx, qnt_ea, total FROM sale_d ORDER BY idx2"),
              QList<QStringList>(
                  {{"1", "P00001", "2", "3", "25000"}, {"2", "P00003", "1", "0", "32000"}}));
    EXPECT_EQ(w->spList->MaxRows(), 0);
    EXPECT_TRUE(w->fbCust->Enabled());
    EXPECT_EQ(Focus(), w->fbCust->txtName);
    EXPECT_FALSE(w->bSlipChanged());
    EXPECT_EQ(w->lblPriceType->text(), "");  // no customer, no price type

    // The next slip of that customer: the number choice; Enter on 1 reopens it.
    ChooseCustomer(w, U("도매"));
    EXPECT_EQ(w->lblMaxSaleNo->text(), "/ 1");
    EXPECT_TRUE(w->htSaleNo->Enabled());
    EXPECT_EQ(Focus(), w->htSaleNo->txtBox());
    EXPECT_FALSE(w->htBarCode->Enabled());
    EXPECT_TRUE(w->btnSave->isEnabled());
    seams.ExpectBox(U("존재하지 않는 거래번호 입니다."));
    w->htSaleNo->setText("9");
    Press(w->htSaleNo->txtBox(), Qt::Key_Return);
    EXPECT_EQ(seams.lastMsg(), U("존재하지 않는 거래번호 입니다."));
    EXPECT_EQ(w->htSaleNo->Text(), "");
    EXPECT_EQ(Focus(), w->htSaleNo->txtBox());
    w->htSaleNo->setText("1");
    Press(w->htSaleNo->txtBox(), Qt::Key_Return);
    EXPECT_EQ(w->spList->MaxRows(), 3);
    EXPECT_EQ(w->txtBigo[0]->text(), "note");
    EXPECT_EQ(w->lblTot[0]->text(), "57,000");
    EXPECT_FALSE(w->bSlipChanged());
    EXPECT_EQ(Focus(), w->htBarCode->txtBox());
    // Scanning a product of a saved line adds a new line; a second scan adds to it.
    Scan(kBoxCode);
    Scan(kBoxCode);
    EXPECT_EQ(w->spList->MaxRows(), 4);
    EXPECT_EQ(Cell(w, slips::colQntBx, 3), "2");
    EXPECT_EQ(Cell(w, slips::colQntBx, 1), "2");
    Press(Focus(), Qt::Key_F1);
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "1");
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d"), "3");
}

// In the remark, an Alt+letter that no caption and no menu takes types nothing, the
// input method's syllables do; the slip stores what the box shows.
TEST_F(SlipWindow, AltLettersNobodyTakesTypeNothingInTheRemark) {
    FrmSlip_sale* w = Open(1);
    ASSERT_TRUE(w);
    ChooseCustomer(w, U("도매"));
    Scan(kBoxCode);
    Press(Focus(), Qt::Key_F6);
    ASSERT_EQ(Focus(), w->txtBigo[0]);
    testsupport::ImeCommit(w->txtBigo[0], U("비고"));
    Press(Focus(), Qt::Key_Q, Qt::AltModifier);
    Press(Focus(), Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(w->txtBigo[0]->text(), U("비고"));
    EXPECT_EQ(Focus(), w->txtBigo[0]);
    Press(Focus(), Qt::Key_F1);
    EXPECT_EQ(db->Rows("SELECT prnbigo1 FROM sale_m"), QList<QStringList>({{U("비고")}}));
}

TEST_F(SlipWindow, PricesAndCaptionFollowThePriceType) {
    const struct {
        const char* cust;
        const char* caption;
        const char* priceBx;
    } cases[] = {
        {"도매", "[도매가]", "11000"}, {"소매", "[소매가]", "12000"}, {"새", "[소매가]", "12000"}};
    FrmSlip_sale* w = Open(1);
    ASSERT_TRUE(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cust);
        ChooseCustomer(w, U(c.cust));
        EXPECT_EQ(w->lblPriceType->text(), U(c.caption));
        Scan(kBoxCode);
        EXPECT_EQ(Cell(w, slips::colPriceBx, 1), c.priceBx);
        seams.msgAnswers.enqueue(7);  // Esc: do not save
        Press(Focus(), Qt::Key_Escape);
        EXPECT_EQ(w->spList->MaxRows(), 0);
        EXPECT_EQ(w->lblPriceType->text(), "");
    }
    FrmSlip_sale* p = Open(0);
    ASSERT_TRUE(p);
    ChooseCustomer(p, U("공급"));
    Scan(kBoxCode);
    EXPECT_EQ(Cell(p, slips::colPriceBx, 1), "10000");
    EXPECT_EQ(Cell(p, slips::colPriceEa, 1), "500");
}

TEST_F(SlipWindow, QuantityTypedIntoTheBarcodeBox) {
    FrmSlip_sale* w = Open(1);
    ASSERT_TRUE(w);
    ChooseCustomer(w, U("도매"));
    Scan(kBoxCode);  // row 1, column 5
    const struct {
        int col, row;
        const char* typed;
        bool taken;
        const char* cellAfter;
    } cases[] = {
        {slips::colQntBx, 1, "4", true, "4"},       {slips::colQntEa, 1, "-2", true, "-2"},
        {slips::colQntBx, 1, "1.5", true, "2"},  // whole-number column: rounded on write
        {slips::colQntBx, 2, "3", false, ""},    // the entry row
        {slips::colPriceEa, 1, "3", false, "1000"}, {slips::colTotal, 1, "3", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w->spList->SetActiveCell(c.col, c.row);
        const int shown = seams.shown.size();
        if (!c.taken) seams.ExpectBox(U("수량을 변경을 할 수 없습니다."));
        Scan(c.typed);
        EXPECT_EQ(w->htBarCode->Text(), "");
        EXPECT_EQ(Focus(), w->htBarCode->txtBox());
        if (c.taken) {
            EXPECT_EQ(seams.shown.size(), shown);
            EXPECT_EQ(Cell(w, c.col, c.row), c.cellAfter);
        } else {
            EXPECT_EQ(seams.lastMsg(), U("수량을 변경을 할 수 없습니다."));
            if (c.col != slips::colTotal) {
                EXPECT_EQ(Cell(w, c.col, c.row), c.cellAfter);
            }
        }
    }
    // 1234 is a search word, not a quantity.
    const int words = lookups->words.size();
    Scan("1234");
    EXPECT_EQ(lookups->words.size(), words + 1);
    EXPECT_EQ(lookups->words.last(), "1234");
    // A return: -2 pieces makes the returns total grow.
    w->spList->SetActiveCell(slips::colQntBx, 1);
    Scan("0");
    w->spList->SetActiveCell(slips::colQntEa, 1);
    Scan("-2");
    EXPECT_EQ(w->lblTot[2]->text(), "2,000");
    EXPECT_EQ(w->lblTot[0]->text(), "-2,000");
}

TEST_F(SlipWindow, NavigationKeysMoveTheGridCursorFromTheBarcodeBox) {
    FrmSlip_sale* w = Open(1);
    ASSERT_TRUE(w);
    ChooseCustomer(w, U("도매"));
    Scan(kBoxCode);
    Scan(kRamenBox);
    Scan("8800000000031");  // 초코파이: rows 1-3, entry row 4, cursor (5, 3)
    QWidget* box = w->htBarCode->txtBox();
    auto at = [&](int c, int r) {
        return w->spList->ActiveCol() == c && w->spList->ActiveRow() == r;
    };
    Press(box, Qt::Key_Up);
    EXPECT_TRUE(at(5, 2));
    Press(box, Qt::Key_Right);
    EXPECT_TRUE(at(6, 2));
    Press(box, Qt::Key_Down);
    EXPECT_TRUE(at(6, 3));
    Press(box, Qt::Key_End);
    EXPECT_TRUE(at(6, 4));
    Press(box, Qt::Key_Down);  // the last row: nothing
    EXPECT_TRUE(at(6, 4));
    Press(box, Qt::Key_Home);
    EXPECT_TRUE(at(6, 1));
    Press(box, Qt::Key_Up);  // row 1: nothing
    EXPECT_TRUE(at(6, 1));
    Press(box, Qt::Key_Left);
    EXPECT_TRUE(at(5, 1));
    Press(box, Qt::Key_PageDown);
    EXPECT_EQ(w->spList->ActiveRow(), 4);
    Press(box, Qt::Key_PageUp);
    EXPECT_EQ(w->spList->ActiveRow(), 1);
    // With text in the box Left and Home are the box's own.
    QTest::keyClicks(box, "12");
    Press(box, Qt::Key_Home);
    EXPECT_TRUE(at(5, 1));
    EXPECT_EQ(Focus(), box);
    // F5 goes to the grid and back.
    w->htBarCode->setText("");
    Press(box, Qt::Key_F5);
    EXPECT_TRUE(w->spList->isAncestorOf(Focus()) || Focus() == w->spList->view());
    Press(Focus(), Qt::Key_F5);
    EXPECT_EQ(Focus(), box);
}

TEST_F(SlipWindow, EscapeAndClosingAskBeforeLosingChanges) {
    FrmSlip_sale* w = Open(1);
    ASSERT_TRUE(w);
    ChooseCustomer(w, U("도매"));
    Scan(kBoxCode);
    // Cancel keeps everything.
    seams.msgAnswers.enqueue(2);
    Press(Focus(), Qt::Key_Escape);
    EXPECT_EQ(seams.lastMsg(), U("자료가 저장되지 않았습니다. 지금 저장할까요?"));
    EXPECT_EQ(seams.shown.last().style & 0xF00, 0);  // Yes is the default button
    EXPECT_EQ(w->spList->MaxRows(), 2);
    // No clears without saving.
    seams.msgAnswers.enqueue(7);
    Press(Focus(), Qt::Key_Escape);
    EXPECT_EQ(w->spList->MaxRows(), 0);
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "0");
    // Yes saves first.
    ChooseCustomer(w, U("도매"));
    Scan(kBoxCode);
    seams.msgAnswers.enqueue(6);
    Press(Focus(), Qt::Key_Escape);
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d"), "1");
    EXPECT_EQ(w->spList->MaxRows(), 0);
    // The cancel button with lines asks, No being the default.
    ChooseCustomer(w, U("도매"));
    w->htSaleNo->setText("0");
    Press(w->htSaleNo->txtBox(), Qt::Key_Return);
    Scan(kBoxCode);
    seams.msgAnswers.enqueue(7);
    Press(Focus(), Qt::Key_F3);
    EXPECT_EQ(seams.lastMsg(), U("정말 취소할까요?"));
    EXPECT_NE(seams.shown.last().style & 0x100, 0);  // second button (No) is the default
    EXPECT_EQ(w->spList->MaxRows(), 2);
    // Closing with changes but no product line asks nothing: a notice, and the window goes.
    w->spList->SetActiveCell(slips::colQntBx, 1);
    seams.modalHandlers.enqueue([](QWidget* f) {
        QApplication::processEvents();
        qobject_cast<slips::FrmSlip_salePopup1*>(f)->btnOK->click();  // a line, the default
    });
    Press(Focus(), Qt::Key_F4);
    EXPECT_EQ(w->spList->MaxRows(), 1);
    const int before = seams.shown.size();
    seams.ExpectBox(U("입력된 상품이 없기 때문에 저장 할 수 없습니다."));
    Press(w->htBarCode->txtBox(), Qt::Key_Escape);
    EXPECT_EQ(seams.shown.size(), before + 1);
    EXPECT_EQ(seams.lastMsg(), U("입력된 상품이 없기 때문에 저장 할 수 없습니다."));
    EXPECT_EQ(w->spList->MaxRows(), 0);
    // Esc in the customer box closes the window.
    Press(w->fbCust->txtName, Qt::Key_Escape);
    EXPECT_FALSE(w->IsLoaded());
}

TEST_F(SlipWindow, DeleteChoiceDialogTable) {
    FrmSlip_sale* w = Open(1);
    ASSERT_TRUE(w);
    ChooseCustomer(w, U("도매"));
    Scan(kBoxCode);
    Scan(kRamenBox);
    auto choose = [&](int option) {
        seams.modalHandlers.enqueue([option](QWidget* f) {
            QApplication::processEvents();  // the dialog comes up and takes the focus
            auto* d = qobject_cast<slips::FrmSlip_salePopup1*>(f);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->windowTitle(), U("삭제"));
            EXPECT_TRUE(d->Option1[0]->isChecked());
            if (option < 0) {
                d->btnCancel->click();
            } else {
                d->Option1[option]->setChecked(true);
                d->btnOK->click();
            }
        });
    };
    QWidget* box = w->htBarCode->txtBox();
    // Cancelled: nothing changes, the box keeps the focus.
    choose(-1);
    Press(box, Qt::Key_F4);
    EXPECT_EQ(w->spList->MaxRows(), 3);
    EXPECT_EQ(Focus(), box) << (Focus() ? Focus()->objectName().toStdString() + "/" +
                                              Focus()->metaObject()->className() + "/" +
                                              Focus()->window()->objectName().toStdString()
                                        : "none");
    // A line with the cursor on the entry row.
    seams.ExpectBox(U("삭제 할 상품을 먼저 선택하세요."));
    w->spList->SetActiveCell(slips::colQntBx, 3);
    choose(0);
    Press(box, Qt::Key_F4);
    EXPECT_EQ(seams.lastMsg(), U("삭제 할 상품을 먼저 선택하세요."));
    EXPECT_EQ(seams.shown.last().title, U("상품삭제"));
    // A line: removed, totals follow.
    w->spList->SetActiveCell(slips::colQntBx, 1);
    choose(0);
    Press(box, Qt::Key_F4);
    EXPECT_EQ(w->spList->MaxRows(), 2);
    EXPECT_EQ(Cell(w, slips::colPName, 1), U("라면"));
    EXPECT_EQ(w->lblTot[0]->text(), "32,000");
    // The whole slip, never saved: cleared without any statement.
    choose(1);
    seams.msgAnswers.enqueue(6);
    Press(box, Qt::Key_F4);
    EXPECT_EQ(seams.lastMsg(), U("정말 전표를 삭제하시겠습니까?"));
    EXPECT_EQ(w->spList->MaxRows(), 0);
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "0");

    // A saved slip: its master row goes, its lines stay.
    ChooseCustomer(w, U("도매"));
    Scan(kBoxCode);
    Press(Focus(), Qt::Key_F1);
    ChooseCustomer(w, U("도매"));
    w->htSaleNo->setText("1");
    Press(w->htSaleNo->txtBox(), Qt::Key_Return);
    // Another workstation has added a line meanwhile: the slip stays, shown
    // as stored, and goes when deleted again as shown.
    db->Exec(
        "INSERT INTO sale_d (idx1, idx2, pcode, pname, packqnt, price_ea, qnt_ea, total) "
        "SELECT idx, 2, 'P00002', 'other', 1, 100, 3, 300 FROM sale_m");
    const QString kept =
        U("전표를 삭제하지 않았습니다.\r\n다른 작업장에서 이 전표의 품목을 수정했거나 새 품목을 "
          "추가했습니다.\r\n저장된 전표를 다시 표시합니다.");
    choose(1);
    seams.msgAnswers.enqueue(6);
    seams.ExpectBox(kept);
    Press(w->htBarCode->txtBox(), Qt::Key_F4);
    EXPECT_EQ(seams.lastMsg(), kept);
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "1");
    ASSERT_EQ(w->spList->MaxRows(), 3);
    EXPECT_EQ(Cell(w, slips::colPName, 2), "other");
    EXPECT_EQ(w->htSaleNo->Text(), "1");
    choose(1);
    seams.msgAnswers.enqueue(6);
    Press(w->htBarCode->txtBox(), Qt::Key_F4);
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "0");
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d"), "2");
    EXPECT_EQ(w->spList->MaxRows(), 0);
    // Nothing to delete on an empty grid.
    ChooseCustomer(w, U("도매"));
    seams.ExpectBox(U("삭제 할 자료가 없습니다."));
    Press(w->htBarCode->txtBox(), Qt::Key_F4);
    EXPECT_EQ(seams.lastMsg(), U("삭제 할 자료가 없습니다."));
}

// A save stops: another workstation deleted the slip just before this save's
// line went in, or the database refuses the line. By the time a box of the
// save tells why, the screen is up to date: the deleted slip's number is gone
// from the number box (a new slip, "0"), the day's highest number no longer
// counts it, the totals are the screen's, and the progress of the line writes
// is gone. After the save, no progress bar stays either.
TEST_F(SlipWindow, TheScreenIsUpToDateWhenASaveStops) {
    QList<Screen> screens;
    FrmSlip_sale* w = nullptr;
    const auto atBox = RecordScreens(w, screens);
    QString deleteBefore;  // the other workstation deletes the slip just before this
    const testsupport::HookOverride meanwhile(
        slips::SlipStorage::StatementObserver(), [&](const QString& sql) {
            if (deleteBefore.isEmpty() || !sql.startsWith(deleteBefore)) return;
            deleteBefore.clear();
            db->Exec("DELETE FROM sale_m; DELETE FROM buy_m");
        });
    for (const int busimode : {1, 0}) {
        for (const bool refused : {false, true}) {
            const bool sales = busimode == 1;
            SCOPED_TRACE(std::string(sales ? "sales" : "purchase") +
                         (refused ? ": the line refused" : ": the slip deleted elsewhere"));
            const QString m = sales ? "sale_m" : "buy_m", d = sales ? "sale_d" : "buy_d";
            db->Exec("DELETE FROM " + m + "; DELETE FROM " + d);
            w = Open(busimode);
            ASSERT_TRUE(w);
            QApplication::setActiveWindow(main);
            // Slip 1, saved and loaded again, with one line more.
            ChooseCustomer(w, sales ? U("도매") : U("공급"));
            Scan(kBoxCode);
            Press(w->htBarCode->txtBox(), Qt::Key_F1);
            ASSERT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "1");
            ChooseCustomer(w, sales ? U("도매") : U("공급"));
            ASSERT_EQ(w->lblMaxSaleNo->text(), "/ 1");
            w->htSaleNo->setText("1");
            Press(w->htSaleNo->txtBox(), Qt::Key_Return);
            ASSERT_EQ(w->spList->MaxRows(), 2);
            Scan(kRamenBox);
            ASSERT_EQ(w->spList->MaxRows(), 3);
            const QString net = w->lblTot[0]->text();
            if (refused)
                db->Exec("CREATE TRIGGER noline BEFORE INSERT ON " + d +
                         " FOR EACH ROW SIGNAL SQLSTATE '45000'");
            else
                deleteBefore = "INSERT INTO " + d;
            screens.clear();
            seams.AcceptBoxes(refused ? 2 : 1);  // (the statement's, then) the save's
            Press(w->htBarCode->txtBox(), Qt::Key_F1);
            if (refused) db->Exec("DROP TRIGGER noline");
            EXPECT_TRUE(deleteBefore.isEmpty());
            ASSERT_EQ(screens.size(), refused ? 2 : 1);
            const Screen& at = screens.last();
            if (refused) {
                EXPECT_EQ(at.box, U("자료 저장중 Detail에서 오류가 발생했습니다."));
                EXPECT_EQ(at.number, "1");
                EXPECT_EQ(at.highest, "/ 1");
            } else {
                EXPECT_EQ(at.box, U("다른 작업장에서 삭제된 전표입니다.\r\n다시 저장하면 새 "
                                    "전표로 저장됩니다."));
                EXPECT_EQ(at.number, "0");
                EXPECT_EQ(at.highest, "/ 0");
            }
            EXPECT_EQ(at.net, net);
            EXPECT_FALSE(at.progress);
            EXPECT_FALSE(w->ProgressBar1->isVisible());
            EXPECT_EQ(w->spList->MaxRows(), 3);  // still on screen, for the next save
            // Saved again, as shown.
            screens.clear();
            Press(w->htBarCode->txtBox(), Qt::Key_F1);
            EXPECT_TRUE(screens.isEmpty()) << screens.value(0).box.toStdString();
            EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "1");
            EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + d + " AS x JOIN " + m +
                                " AS y ON y.idx = x.idx1"),
                      "2");
            EXPECT_FALSE(w->ProgressBar1->isVisible());
            ASSERT_TRUE(w->Unload());
            w = nullptr;
        }
    }
}

// Another workstation's line keeps a slip this window deletes, by the delete
// command or by a save with every line removed: the grid shows the slip as
// stored, and by the time the box tells why, so do the number and the totals
// (and the purchase balance, looked up by that number): the clerk reads the
// box over the slip as it now stands. The slip was loaded by its number, or is
// a new one whose header insert lost its reply: the delete finds that header
// and its number, which the number box shows from then on, also when the
// stored slip could not be read again (a later delete names the slip by it).
TEST_F(SlipWindow, AKeptDeleteShowsTheStoredSlipBeforeItsBox) {
    testsupport::FaultProxy proxy(db->server().host, db->server().port);
    const auto direct = qScopeGuard([&] {
        core::DBClose();
        qputenv("MYSQL_TCP_PORT", QByteArray::number(db->server().port));
        EXPECT_TRUE(testsupport::ConnectToTestDatabase(*db));
    });
    core::DBClose();
    qputenv("MYSQL_TCP_PORT", QByteArray::number(proxy.port()));
    ASSERT_TRUE(testsupport::ConnectToTestDatabase(*db));

    QList<Screen> screens;
    FrmSlip_sale* w = nullptr;
    const auto atBox = RecordScreens(w, screens);
    // The other workstation's line goes in just before the delete's first
    // statement (after the look that finds a header in doubt).
    QString otherLine;
    const testsupport::HookOverride meanwhile(
        slips::SlipStorage::StatementObserver(), [&](const QString& sql) {
            if (otherLine.isEmpty() || sql.startsWith("SELECT m.idx FROM")) return;
            const QString insert = otherLine;
            otherLine.clear();
            db->Exec(insert);
        });
    auto choose = [&](int option) {
        seams.modalHandlers.enqueue([option](QWidget* f) {
            QApplication::processEvents();
            auto* d = qobject_cast<slips::FrmSlip_salePopup1*>(f);
            ASSERT_TRUE(d);
            d->Option1[option]->setChecked(true);
            d->btnOK->click();
        });
    };

    enum Start { Loaded, HeaderInDoubt };
    enum Way { DeleteCommand, EmptiedSave };
    const struct {
        const char* what;
        Start start;
        Way way;
        bool unread;  // the stored slip cannot be read again
    } rows[] = {
        {"slip 1 loaded, the delete command", Loaded, DeleteCommand, false},
        {"slip 1 loaded, every line removed and saved", Loaded, EmptiedSave, false},
        {"header in doubt, the delete command", HeaderInDoubt, DeleteCommand, false},
        {"header in doubt, every line removed and saved", HeaderInDoubt, EmptiedSave, false},
        {"header in doubt, the delete command, slip unread", HeaderInDoubt, DeleteCommand, true},
        {"header in doubt, emptied and saved, slip unread", HeaderInDoubt, EmptiedSave, true},
    };
    for (const int busimode : {1, 0}) {
        w = Open(busimode);
        ASSERT_TRUE(w);
        const bool sales = busimode == 1;
        const QString m = sales ? "sale_m" : "buy_m", d = sales ? "sale_d" : "buy_d";
        const QString code = sales ? "C00001" : "S00001";
        // One box of 새우깡 at this window's price, and with 초코파이's two boxes.
        const int own = sales ? 11000 : 10000;
        const QString ownText = sales ? "11,000" : "10,000";
        const QString bothText = sales ? "63,000" : "62,000";
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(sales ? "sales: " : "purchase: ") + r.what);
            QApplication::setActiveWindow(main);
            db->Exec("DELETE FROM " + m + "; DELETE FROM " + d);
            QWidget* box = w->htBarCode->txtBox();
            if (r.start == Loaded) {
                db->Exec("INSERT INTO " + m +
                         " (idx, dealdate, ccode, seq) VALUES (40, "
                         "'2026-12-14', '" +
                         code + "', 1)");
                db->Exec(U("INSERT INTO %1 (idx1, idx2, pcode, pname, packqnt, price_bx, "
                           "price_ea, qnt_bx, total) VALUES (40, 1, 'P00001', '새우깡', 20, "
                           "%2, 0, 1, %2)")
                             .arg(d)
                             .arg(own));
                ChooseCustomer(w, sales ? U("도매") : U("공급"));
                w->htSaleNo->setText("1");
                Press(w->htSaleNo->txtBox(), Qt::Key_Return);
            } else {
                // Stored, but the answer never came back: the window still
                // has a new slip, numbered 0.
                ChooseCustomer(w, sales ? U("도매") : U("공급"));
                Scan(kBoxCode);
                proxy.DropReplyTo("INSERT INTO " + m.toUtf8());
                seams.AcceptBoxes(2);  // the connection's, then the save's
                Press(box, Qt::Key_F1);
                EXPECT_EQ(seams.lastMsg(), U("자료 저장중 Master에서 오류가 발생했습니다."));
                ASSERT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "1");
                EXPECT_EQ(w->htSaleNo->Text(), "0");
            }
            ASSERT_EQ(w->spList->MaxRows(), 2);
            ASSERT_EQ(w->lblTot[0]->text(), ownText);
            if (r.way == EmptiedSave) {
                w->spList->SetActiveCell(slips::colQntBx, 1);
                choose(0);
                Press(box, Qt::Key_F4);
                ASSERT_EQ(w->spList->MaxRows(), 1);
            }
            otherLine = U("INSERT INTO %1 (idx1, idx2, pcode, pname, packqnt, price_bx, "
                          "price_ea, qnt_bx, total) SELECT idx, %2, 'P00002', '초코파이', 12, "
                          "26000, 0, 2, 52000 FROM %3")
                            .arg(d)
                            .arg(r.start == Loaded ? 2 : 1)
                            .arg(m);
            const int dropped = proxy.droppedReplies();
            // The read that shows the slip as stored (the delete's own
            // locking read of the lines has no header in it).
            if (r.unread) proxy.DropReplyTo("LEFT JOIN", 2);
            if (r.way == DeleteCommand) {
                choose(1);
                seams.msgAnswers.enqueue(platform::vbYes);
            }
            seams.AcceptBoxes(r.unread ? 2 : 1);  // the lost read's, then why the slip stays
            screens.clear();
            Press(box, r.way == DeleteCommand ? Qt::Key_F4 : Qt::Key_F1);
            ASSERT_NO_FATAL_FAILURE(AssertNoOpenTransaction(*db, "a kept delete of the window"));
            EXPECT_TRUE(seams.msgAnswers.isEmpty());
            EXPECT_EQ(proxy.droppedReplies() - dropped, r.unread ? 2 : 0);
            EXPECT_TRUE(otherLine.isEmpty()) << "no statement ran";
            EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + m), "1");
            // The number the delete found stays in the box after it.
            EXPECT_EQ(w->htSaleNo->Text(), "1");

            QList<Screen> told;
            for (const Screen& s : std::as_const(screens))
                if (s.box.contains(U("저장된 전표를 다시 표시")) ||
                    s.box.contains(U("저장된 전표를 읽지 못해")))
                    told << s;
            ASSERT_EQ(told.size(), 1);
            const Screen& s = told[0];
            if (r.unread) {
                // The screen stays as it was, told so; the number follows once the box is
                // closed (checked above).
                EXPECT_TRUE(s.box.contains(U("저장된 전표를 읽지 못해"))) << s.box.toStdString();
                EXPECT_EQ(w->spList->MaxRows(), r.way == EmptiedSave ? 1 : 2);
            } else {
                // The other workstation's 초코파이, and this slip's own stored line.
                const QString total = r.start == Loaded ? bothText : "52,000";
                const int lines = r.start == Loaded ? 2 : 1;
                EXPECT_TRUE(s.box.contains(U("저장된 전표를 다시 표시"))) << s.box.toStdString();
                EXPECT_EQ(s.number, "1");
                EXPECT_EQ(s.rows, lines + 1);
                EXPECT_EQ(s.net, total);
                EXPECT_EQ(s.gross, total);
                if (!sales) {
                    // Nothing bought before this slip: what is owed is this slip.
                    EXPECT_EQ(s.prev, "0");
                    EXPECT_EQ(s.owed, total);
                }
                EXPECT_EQ(s.row, lines + 1);
                EXPECT_EQ(s.col, slips::colPName);
                ASSERT_EQ(w->spList->MaxRows(), lines + 1);
                EXPECT_EQ(Cell(w, slips::colPName, lines), U("초코파이"));
            }
            w->ClearSlip();
        }
        ASSERT_TRUE(w->Unload());
        w = nullptr;
    }
}

// The slip goes as a whole (the delete command, or every line removed and
// saved), another workstation's change keeps it, and another workstation
// deletes it just before the stored slip is read to show it: it is gone, as
// the user asked. The user is told so over a screen that holds none of it,
// and the window is ready for the next slip: neither F1 nor leaving stores
// the slip the user asked to delete as a new one.
TEST_F(SlipWindow, ASlipKeptAndThenDeletedElsewhereIsGoneAsAsked) {
    QList<Screen> screens;
    FrmSlip_sale* w = nullptr;
    const auto atBox = RecordScreens(w, screens);
    bool deleteBeforeReading = false;
    const testsupport::HookOverride meanwhile(
        slips::SlipStorage::StatementObserver(), [&](const QString& sql) {
            // The reading of the stored slip, not the delete's locking read.
            if (!deleteBeforeReading || !sql.contains("CHAR_LENGTH(pcode)") ||
                sql.endsWith("FOR UPDATE"))
                return;
            deleteBeforeReading = false;
            db->Exec("DELETE FROM sale_m WHERE idx = 40");
        });
    auto choose = [&](int option) {
        seams.modalHandlers.enqueue([option](QWidget* f) {
            QApplication::processEvents();
            auto* d = qobject_cast<slips::FrmSlip_salePopup1*>(f);
            ASSERT_TRUE(d);
            d->Option1[option]->setChecked(true);
            d->btnOK->click();
        });
    };
    for (const bool command : {true, false}) {
        SCOPED_TRACE(command ? "the delete command" : "every line removed and saved");
        db->Exec("DELETE FROM sale_m; DELETE FROM sale_d");
        w = OpenTwoLinesAndARamenBox();
        ASSERT_TRUE(w);
        QWidget* box = w->htBarCode->txtBox();
        if (!command) {
            for (int left = 3; left > 0; --left) {
                w->spList->SetActiveCell(slips::colQntBx, 1);
                choose(0);
                Press(box, Qt::Key_F4);
            }
            ASSERT_EQ(w->spList->MaxRows(), 1);
        }
        db->Exec("UPDATE sale_d SET qnt_bx = 5, total = 130000 WHERE idx1 = 40 AND idx2 = 2");
        deleteBeforeReading = true;
        if (command) {
            choose(1);
            seams.msgAnswers.enqueue(platform::vbYes);
        }
        const QString gone = U("다른 작업장에서 삭제된 전표입니다.");
        seams.ExpectBox(gone);
        screens.clear();
        Press(box, command ? Qt::Key_F4 : Qt::Key_F1);
        EXPECT_FALSE(deleteBeforeReading) << "the stored slip was not read";
        EXPECT_TRUE(seams.msgAnswers.isEmpty());
        ASSERT_FALSE(screens.isEmpty());
        const Screen& at = screens.last();
        EXPECT_EQ(at.box, gone);
        EXPECT_EQ(at.number, "0");
        EXPECT_EQ(at.highest, "/ 0");
        EXPECT_EQ(at.rows, 0);
        EXPECT_EQ(at.net, "0");
        // Ready for the next slip, nothing of this one left to save.
        EXPECT_EQ(w->spList->MaxRows(), 0);
        EXPECT_EQ(w->htSaleNo->Text(), "0");
        EXPECT_FALSE(w->bSlipChanged());
        EXPECT_FALSE(w->btnSave->isEnabled());
        screens.clear();
        Press(Focus(), Qt::Key_F1);
        ASSERT_TRUE(w->Unload());
        w = nullptr;
        EXPECT_TRUE(screens.isEmpty()) << screens.value(0).box.toStdString();
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "0");
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d"), "2");  // the deleted slip's own
    }
}

// The weekday beside the date names only a day that exists: a day the month
// lacks, or a date half typed, leaves no weekday of an earlier date behind.
TEST_F(SlipWindow, WeekdayLabelOnlyForADayThatExists) {
    FrmSlip_sale* w = Open(1);
    ASSERT_TRUE(w);
    const struct {
        const char* date;
        const char* label;
    } steps[] = {{"2026-03-01", "(일)"}, {"2026-02-01", "(일)"}, {"2026-02-30", ""},
                 {"2026-02-28", "(토)"}, {"2026-02-3_", ""},     {"2026-12-14", "(월)"}};
    for (const auto& s : steps) {
        w->hdDeal->setText(QString::fromLatin1(s.date));
        EXPECT_EQ(w->lblWeek->text(), U(s.label)) << s.date;
    }
}

// F4 twice on the middle of three lines removes it, then the line that moved
// up into its place: the cursor stays where the removed line was.
TEST_F(SlipWindow, RemovingALineKeepsTheCursorInItsPlace) {
    for (int busimode : {1, 0}) {
        SCOPED_TRACE(busimode == 1 ? "sales" : "purchase");
        FrmSlip_sale* w = Open(busimode);
        ASSERT_TRUE(w);
        ChooseCustomer(w, busimode == 1 ? U("도매") : U("공급"));
        Scan(kBoxCode);
        Scan("8800000000031");  // 초코파이 box
        Scan(kRamenBox);
        ASSERT_EQ(w->spList->MaxRows(), 4);
        w->spList->SetActiveCell(slips::colQntEa, 2);
        // What row 2 holds after each removal: the ramen, then the entry row.
        for (const QString& second : {U("라면"), QString()}) {
            seams.modalHandlers.enqueue([](QWidget* f) {
                QApplication::processEvents();  // the dialog comes up and takes the focus
                auto* d = qobject_cast<slips::FrmSlip_salePopup1*>(f);
                ASSERT_TRUE(d);
                d->btnOK->click();  // "상품", chosen when the dialog opens
            });
            Press(w->htBarCode->txtBox(), Qt::Key_F4);
            EXPECT_EQ(Cell(w, slips::colPName, 1), U("새우깡"));
            EXPECT_EQ(Cell(w, slips::colPName, 2), second);
            EXPECT_EQ(w->spList->ActiveRow(), 2);
            EXPECT_EQ(w->spList->ActiveCol(), slips::colQntEa);
        }
        EXPECT_EQ(w->spList->MaxRows(), 2);
        seams.msgAnswers.enqueue(platform::vbNo);  // not saved
        Press(w->htBarCode->txtBox(), Qt::Key_Escape);
        Press(w->fbCust->txtName, Qt::Key_Escape);
        ASSERT_FALSE(w->IsLoaded());
    }
}

TEST_F(SlipWindow, ScannerBurstAddsEveryScanAndKeepsTheFocus) {
    masterdata::RegisterProdLookup();  // the real product lookup
    FrmSlip_sale* w = Open(1);
    ASSERT_TRUE(w);
    ChooseCustomer(w, U("도매"));
    QWidget* box = w->htBarCode->txtBox();
    ASSERT_EQ(Focus(), box);
    // 20 scans queued at once, as a wedge scanner types faster than the
    // window handles them: 10 boxes of 새우깡, 10 pieces of 라면.
    for (int i = 0; i < 20; ++i) {
        const QString code = i % 2 ? "8800000000062" : kBoxCode;
        for (QChar ch : code) {
            QCoreApplication::postEvent(
                box, new QKeyEvent(QEvent::KeyPress, Qt::Key_0 + (ch.unicode() - '0'),
                                   Qt::NoModifier, QString(ch)));
            QCoreApplication::postEvent(
                box, new QKeyEvent(QEvent::KeyRelease, Qt::Key_0 + (ch.unicode() - '0'),
                                   Qt::NoModifier, QString(ch)));
        }
        QCoreApplication::postEvent(
            box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
        QCoreApplication::postEvent(
            box, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r"));
    }
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(w->spList->MaxRows(), 3);
    EXPECT_EQ(Cell(w, slips::colQntBx, 1), "10");
    EXPECT_EQ(Cell(w, slips::colQntEa, 2), "10");
    EXPECT_EQ(w->htBarCode->Text(), "");
    EXPECT_EQ(Focus(), box);
    EXPECT_TRUE(seams.shown.isEmpty());
}

TEST_F(SlipWindow, SaveTakesTheNumberStillBeingTypedInTheGrid) {
    FrmSlip_sale* w = Open(1);
    ASSERT_TRUE(w);
    ChooseCustomer(w, U("도매"));
    Scan(kBoxCode);
    w->spList->SetActiveCell(slips::colQntBx, 1);
    Press(Focus(), Qt::Key_F5);  // into the grid, editing the boxes cell
    QApplication::processEvents();
    QTest::keyClicks(Focus(), "7");
    Press(Focus(), Qt::Key_F1);
    EXPECT_EQ(db->Value("SELECT qnt_bx FROM sale_d"), "7");
}

// Another workstation changes slip 1 of 도매상회 while this window has it
// open: the window shows what happened and what the slip holds.
class SlipWindowShared : public SlipWindow {
  protected:
    void SetUp() override {
        SlipWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        w = OpenTwoLinesAndARamenBox();
        ASSERT_TRUE(w);
    }
    FrmSlip_sale* w = nullptr;
};

TEST_F(SlipWindowShared, ALineAddedElsewhereIsShownAfterTheSave) {
    db->Exec(
        U("INSERT INTO sale_d (idx1, idx2, pcode, pname, packqnt, price_bx, qnt_bx, total) "
          "VALUES (40, 3, 'P00002', '초코파이', 12, 26000, 2, 52000)"));
    const QString told = U("다른 작업장에서 추가된 품목이 있어 저장된 전표를 다시 표시합니다.");
    seams.ExpectBox(told);
    Press(Focus(), Qt::Key_F1);
    EXPECT_EQ(seams.lastMsg(), told);
    EXPECT_EQ(db->Rows("SELECT idx2, pcode, qnt_bx FROM sale_d ORDER BY idx2"),
              QList<QStringList>({{"1", "P00001", "1"},
                                  {"2", "P00002", "1"},
                                  {"3", "P00002", "2"},
                                  {"4", "P00003", "1"}}));
    // The slip stays on screen as stored: four lines, their total, nothing to save.
    ASSERT_EQ(w->spList->MaxRows(), 5);
    EXPECT_EQ(Cell(w, slips::colQntBx, 3), "2");
    EXPECT_EQ(Cell(w, slips::colPName, 4), U("라면"));
    EXPECT_EQ(w->lblTot[0]->text(), "121,000");  // 11000 + 26000 + 52000 + 32000
    EXPECT_EQ(w->htSaleNo->Text(), "1");
    EXPECT_FALSE(w->bSlipChanged());
    EXPECT_TRUE(w->htBarCode->Enabled());
}

TEST_F(SlipWindowShared, ASlipDeletedElsewhereStaysOnScreenAndIsSavedAsANewSlip) {
    db->Exec("DELETE FROM sale_m WHERE idx = 40");
    const QString gone =
        U("다른 작업장에서 삭제된 전표입니다.\r\n다시 저장하면 새 전표로 저장됩니다.");
    seams.ExpectBox(gone);
    Press(Focus(), Qt::Key_F1);
    EXPECT_EQ(seams.lastMsg(), gone);
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "0");
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_d"), "2");
    // Still on screen, as a new slip.
    ASSERT_EQ(w->spList->MaxRows(), 4);
    EXPECT_EQ(Cell(w, slips::colPName, 3), U("라면"));
    EXPECT_EQ(w->htSaleNo->Text(), "0");
    EXPECT_TRUE(w->bSlipChanged());
    EXPECT_TRUE(w->btnSave->isEnabled());

    seams.shown.clear();
    Press(Focus(), Qt::Key_F1);
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    EXPECT_EQ(w->spList->MaxRows(), 0);  // saved: ready for the next slip
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m WHERE seq = 1 AND idx <> 40"), "1");
    EXPECT_EQ(db->Rows("SELECT d.idx2, d.pcode FROM sale_m m JOIN sale_d d ON d.idx1 = m.idx "
                       "ORDER BY d.idx2"),
              QList<QStringList>({{"1", "P00001"}, {"2", "P00002"}, {"3", "P00003"}}));
}

// Another workstation deleted a line this window changes: the save says so
// and keeps the change for the next save. Its box comes up in the middle of
// the line writes, and by then their progress is gone from the screen the
// user reads it over.
TEST_F(SlipWindowShared, AChangedLineDeletedElsewhereIsNotReportedAsSaved) {
    db->Exec("DELETE FROM sale_d WHERE idx1 = 40 AND idx2 = 2");
    w->spList->SetActiveCell(slips::colQntBx, 2);
    Press(Focus(), Qt::Key_F5);  // editing 초코파이's boxes
    QApplication::processEvents();
    QTest::keyClicks(Focus(), "3");
    const QString gone =
        U("다른 작업장에서 삭제된 품목입니다.\r\n다시 저장하면 새 품목으로 저장됩니다.");
    QList<Screen> screens;
    auto atBox = RecordScreens(w, screens);
    seams.ExpectBox(gone);
    Press(Focus(), Qt::Key_F1);
    atBox.reset();
    EXPECT_EQ(seams.lastMsg(), gone);
    ASSERT_EQ(screens.size(), 1);
    EXPECT_FALSE(screens[0].progress);
    EXPECT_EQ(db->Rows("SELECT idx2, pcode, qnt_bx FROM sale_d ORDER BY idx2"),
              QList<QStringList>({{"1", "P00001", "1"}}));
    // The change stays on screen, waiting for the next save.
    ASSERT_EQ(w->spList->MaxRows(), 4);
    EXPECT_EQ(Cell(w, slips::colQntBx, 2), "3");
    EXPECT_TRUE(w->bSlipChanged());

    seams.shown.clear();
    Press(Focus(), Qt::Key_F1);
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    EXPECT_EQ(
        db->Rows("SELECT idx2, pcode, qnt_bx FROM sale_d ORDER BY idx2"),
        QList<QStringList>({{"1", "P00001", "1"}, {"2", "P00002", "3"}, {"3", "P00003", "1"}}));
}

TEST_F(SlipWindowShared, ALineChangedElsewhereStopsTheSaveAndTheSlipIsShownAsStored) {
    // The other workstation gave 초코파이 five boxes since this window loaded it.
    db->Exec("UPDATE sale_d SET qnt_bx = 5, total = 130000 WHERE idx1 = 40 AND idx2 = 2");
    w->spList->SetActiveCell(slips::colQntBx, 2);
    Press(Focus(), Qt::Key_F5);  // editing 초코파이's boxes
    QApplication::processEvents();
    QTest::keyClicks(Focus(), "3");
    const QString told =
        U("저장하려던 품목(초코파이)을 다른 작업장에서 수정했거나, 삭제하고 그 자리에 다른 품목을 "
          "저장했습니다.\r\n저장된 전표를 다시 표시합니다. 저장되지 않은 내용은 다시 입력해 "
          "주세요.");
    seams.ExpectBox(told);
    Press(Focus(), Qt::Key_F1);
    EXPECT_EQ(seams.lastMsg(), told);
    EXPECT_EQ(db->Rows("SELECT idx2, pcode, qnt_bx FROM sale_d ORDER BY idx2"),
              QList<QStringList>({{"1", "P00001", "1"}, {"2", "P00002", "5"}}));
    // On screen as stored, totals included; the unsaved 라면 is gone, as told.
    ASSERT_EQ(w->spList->MaxRows(), 3);
    EXPECT_EQ(Cell(w, slips::colQntBx, 2), "5");
    EXPECT_EQ(Cell(w, slips::colPCode, 3), "");
    EXPECT_EQ(w->lblTot[0]->text(), "141,000");  // 11000 + 130000
    EXPECT_EQ(w->htSaleNo->Text(), "1");
    EXPECT_TRUE(w->htBarCode->Enabled());

    // Changed again on what is shown now, the line saves.
    w->htBarCode->txtBox()->setFocus();
    w->spList->SetActiveCell(slips::colQntBx, 2);
    Press(Focus(), Qt::Key_F5);  // from the barcode box into the grid
    QApplication::processEvents();
    QTest::keyClicks(Focus(), "6");
    seams.shown.clear();
    Press(Focus(), Qt::Key_F1);
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
    EXPECT_EQ(db->Value("SELECT qnt_bx FROM sale_d WHERE idx2 = 2"), "6");
}

TEST_F(SlipWindow, BoxesHoldWhatTheirColumnsHold) {
    auto length = [&](const char* table, const QString& column) {
        return db->ColumnChars(table, column);
    };
    for (int kind : {1, 0}) {
        SCOPED_TRACE(kind);
        const char* m = kind == 1 ? "sale_m" : "buy_m";
        FrmSlip_sale* w = Open(kind);
        ASSERT_TRUE(w);
        ChooseCustomer(w, kind == 1 ? U("도매") : U("공급"));
        ASSERT_TRUE(w->txtBigo[0]->isEnabled());
        EXPECT_EQ(w->hdDeal->meDate->maxLength(), length(m, "dealdate"));
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const int cap = length(m, QString("prnbigo%1").arg(i + 1));
            ASSERT_GT(cap, 0);
            EXPECT_EQ(controls::BytesLimit(w->txtBigo[i]), cap);
            w->txtBigo[i]->setFocus();
            QTest::keyClicks(w->txtBigo[i], QString(cap + 5, 'x'));
            EXPECT_EQ(w->txtBigo[i]->text(), QString(cap, 'x'));
        }
        // A pasted Hangul remark keeps whole syllables up to the cap, and says so.
        w->txtBigo[0]->clear();
        w->txtBigo[0]->setFocus();
        QApplication::clipboard()->setText(QString(200, QChar(0xAC00)));
        seams.shown.clear();
        seams.AcceptBoxes(1);
        Press(w->txtBigo[0], Qt::Key_V, Qt::ControlModifier);
        const int syllables = length(m, "prnbigo1") / 2;
        EXPECT_EQ(w->txtBigo[0]->text(), QString(syllables, QChar(0xAC00)));
        ASSERT_EQ(seams.shown.size(), 1);
        EXPECT_TRUE(seams.shown[0].text.contains(
            U("현재 입력된 길이는 400 이며, 최대입력 길이는 %1 입니다.")
                .arg(length(m, "prnbigo1"))));
        // A longer remark put in by code (a loaded slip's) loses only what the
        // user deletes.
        w->txtBigo[1]->setText(QString(200, QChar(0xAC00)));
        w->txtBigo[1]->setFocus();
        w->txtBigo[1]->end(false);
        Press(w->txtBigo[1], Qt::Key_Backspace);
        EXPECT_EQ(w->txtBigo[1]->text(), QString(199, QChar(0xAC00)));
        // The slip saves with its long remarks, without a word.
        seams.shown.clear();
        w->htBarCode->txtBox()->setFocus();
        Scan(kBoxCode);
        Press(Focus(), Qt::Key_F1);
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(db->Rows(QString("SELECT CHAR_LENGTH(prnbigo1), CHAR_LENGTH(prnbigo2), "
                                   "CHAR_LENGTH(prnbigo3) FROM ") +
                           m),
                  QList<QStringList>({{QString::number(syllables), "199",
                                       QString::number(length(m, "prnbigo3"))}}));
    }
}

TEST_F(SlipWindow, AFailedPriceTypeReadReturnsToTheEmptyState) {
    FrmSlip_sale* w = Open(1);
    ASSERT_TRUE(w);
    db->Exec("ALTER TABLE customer CHANGE pricetype pt TINYINT NOT NULL DEFAULT 0");
    seams.AcceptBoxes(1);  // the failed statement
    ChooseCustomer(w, U("도매"));
    EXPECT_TRUE(seams.lastMsg().startsWith("Error 1054")) << seams.lastMsg().toStdString();
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_TRUE(w->fbCust->Enabled());
    EXPECT_FALSE(w->htBarCode->Enabled());
    EXPECT_EQ(w->spList->MaxRows(), 0);
}

TEST_F(SlipWindow, PurchaseBalanceFollowsTheTotals) {
    db->Exec("INSERT INTO buy_m (idx, dealdate, ccode, seq) VALUES (1, '2026-12-01', 'S00001', 1)");
    db->Exec("INSERT INTO buy_d (idx1, idx2, total) VALUES (1, 1, 50000)");
    FrmSlip_sale* p = Open(0);
    ASSERT_TRUE(p);
    ChooseCustomer(p, U("공급"));
    EXPECT_EQ(p->lblTot[4]->text(), "50,000");
    EXPECT_EQ(p->lblTot[5]->text(), "50,000");
    Scan(kBoxCode);
    EXPECT_EQ(p->lblTot[5]->text(), "60,000");
    // F9 does nothing on a purchase slip: no question, no job.
    testsupport::TestPrinters tp({"PDF-A"});
    const int boxes = seams.shown.size();
    Press(Focus(), Qt::Key_F9);
    EXPECT_EQ(seams.shown.size(), boxes);
    EXPECT_TRUE(tp.Jobs("PDF-A").isEmpty());
    EXPECT_EQ(p->spList->MaxRows(), 2);
}

}  // namespace

namespace {

// How a key's question is answered: the delete-choice window by keys or by
// a click on its buttons, a message box by keys or by a click on a button.
using Answer = std::function<void(testsupport::ScriptedSeams&)>;
Answer ChoiceKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return [=](testsupport::ScriptedSeams& s) {
        s.modalHandlers.enqueue(
            [=](QWidget* f) { EXPECT_TRUE(testsupport::PressIn(f, key, mods)); });
    };
}
Answer ChoiceClick(const char* button) {
    return [=](testsupport::ScriptedSeams& s) {
        s.modalHandlers.enqueue([=](QWidget* f) {
            auto* b = f->findChild<QPushButton*>(button);
            ASSERT_TRUE(b);
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !f->isVisible(); }));
        });
    };
}
Answer BoxKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return [=](testsupport::ScriptedSeams& s) { s.PressInBox(key, mods); };
}
Answer BoxClick(int answer) {
    return [=](testsupport::ScriptedSeams& s) { s.ClickInBox(answer); };
}

}  // namespace

// Every function key of the slip window that asks, deletes, clears or saves,
// pressed in the barcode box and inside an open cell editor of the grid, its
// question answered from the keyboard (Enter, Esc, Alt with a button's letter)
// and with the mouse: it acts once, asks once, never crashes, and leaves the
// lines its answer says.
TEST_F(SlipWindow, FunctionKeysActOnceHoweverAnswered) {
    const Answer none = [](testsupport::ScriptedSeams&) {};
    const int yes = platform::vbYes, no = platform::vbNo;
    struct Case {
        const char* what;
        Qt::Key key;
        bool inCell;  // else in the barcode box
        Answer answer;
        int boxes, choices;  // questions asked
        int rows;            // grid rows after: 4 kept, 3 one line gone, 0 cleared
        int saved, jobs;     // slips stored, statements printed
        bool salesOnly = false;
    };
    const Case cases[] = {
        {"F4, Enter", Qt::Key_F4, false, ChoiceKey(Qt::Key_Return), 0, 1, 3, 0, 0},
        {"F4, Esc", Qt::Key_F4, false, ChoiceKey(Qt::Key_Escape), 0, 1, 4, 0, 0},
        {"F4, Alt+C", Qt::Key_F4, false, ChoiceKey(Qt::Key_C, Qt::AltModifier), 0, 1, 4, 0, 0},
        {"F4 in a cell, Enter", Qt::Key_F4, true, ChoiceKey(Qt::Key_Return), 0, 1, 3, 0, 0},
        {"F4 in a cell, Alt+C", Qt::Key_F4, true, ChoiceKey(Qt::Key_C, Qt::AltModifier), 0, 1, 4, 0,
         0},
        {"F4 in a cell, OK clicked", Qt::Key_F4, true, ChoiceClick("btnOK"), 0, 1, 3, 0, 0},
        {"F4 in a cell, cancel clicked", Qt::Key_F4, true, ChoiceClick("btnCancel"), 0, 1, 4, 0, 0},
        {"F3, Enter", Qt::Key_F3, false, BoxKey(Qt::Key_Return), 1, 0, 4, 0, 0},
        {"F3, Alt+Y", Qt::Key_F3, false, BoxKey(Qt::Key_Y, Qt::AltModifier), 1, 0, 0, 0, 0},
        {"F3 in a cell, Esc", Qt::Key_F3, true, BoxKey(Qt::Key_Escape), 1, 0, 4, 0, 0},
        {"F3 in a cell, Alt+Y", Qt::Key_F3, true, BoxKey(Qt::Key_Y, Qt::AltModifier), 1, 0, 0, 0,
         0},
        {"F3 in a cell, Yes clicked", Qt::Key_F3, true, BoxClick(yes), 1, 0, 0, 0, 0},
        {"F9, Enter", Qt::Key_F9, false, BoxKey(Qt::Key_Return), 1, 0, 0, 1, 1, true},
        {"F9 in a cell, Enter", Qt::Key_F9, true, BoxKey(Qt::Key_Return), 1, 0, 0, 1, 1, true},
        {"F9 in a cell, Alt+N", Qt::Key_F9, true, BoxKey(Qt::Key_N, Qt::AltModifier), 1, 0, 4, 0, 0,
         true},
        {"F9 in a cell, Yes clicked", Qt::Key_F9, true, BoxClick(yes), 1, 0, 0, 1, 1, true},
        {"Esc, Enter", Qt::Key_Escape, false, BoxKey(Qt::Key_Return), 1, 0, 0, 1, 0},
        {"Esc, Esc", Qt::Key_Escape, false, BoxKey(Qt::Key_Escape), 1, 0, 4, 0, 0},
        {"Esc, Alt+N", Qt::Key_Escape, false, BoxKey(Qt::Key_N, Qt::AltModifier), 1, 0, 0, 0, 0},
        {"Esc in a cell, No clicked", Qt::Key_Escape, true, BoxClick(no), 1, 0, 0, 0, 0},
        {"F1 in a cell", Qt::Key_F1, true, none, 0, 0, 0, 1, 0},
    };
    testsupport::TestPrinters tp({"PDF-A"});
    for (const int busimode : {1, 0}) {
        FrmSlip_sale* w = Open(busimode);
        ASSERT_TRUE(w);
        const QString master = busimode == 1 ? "sale_m" : "buy_m";
        for (const Case& c : cases) {
            if (c.salesOnly && busimode != 1) continue;
            SCOPED_TRACE(std::string(busimode == 1 ? "sales: " : "purchase: ") + c.what);
            QApplication::setActiveWindow(main);  // as after any dialog before
            ChooseCustomer(w, busimode == 1 ? U("도매") : U("공급"));
            if (w->htSaleNo->Enabled()) {  // slips saved before: a new one
                w->htSaleNo->setText("0");
                Press(w->htSaleNo->txtBox(), Qt::Key_Return);
            }
            for (const char* code : {kBoxCode, "8800000000031", kRamenBox}) Scan(code);
            ASSERT_EQ(w->spList->MaxRows(), 4);
            QWidget* at = w->htBarCode->txtBox();
            if (c.inCell) at = testsupport::ClickIntoCell(w->spList, slips::colQntBx, 1);
            ASSERT_TRUE(at);
            ASSERT_EQ(Focus(), at);
            const int boxes = seams.shown.size(), choices = seams.modalShown.size();
            const int saved = db->Value("SELECT COUNT(*) FROM " + master).toInt();
            const int jobs = tp.Jobs("PDF-A").size();
            c.answer(seams);
            Press(at, c.key);
            EXPECT_EQ(seams.shown.size() - boxes, c.boxes);
            EXPECT_EQ(seams.modalShown.size() - choices, c.choices);
            EXPECT_EQ(w->spList->MaxRows(), c.rows);
            EXPECT_EQ(db->Value("SELECT COUNT(*) FROM " + master).toInt() - saved, c.saved);
            EXPECT_EQ(tp.Jobs("PDF-A").size() - jobs, c.jobs);
            w->ClearSlip();
        }
        ASSERT_TRUE(w->Unload());
    }
}

// A character the code page lacks, typed into the product-name cell: the refusal box
// (the desktop's own, answered by Enter or a click) ends nothing. The cell keeps what
// was typed and stays in its edit, and the product search waits for Enter.
TEST_F(SlipWindow, ARefusedCharacterInTheProductCellEndsNothing) {
    using Put = std::function<void(QLineEdit*)>;
    const Put emojiKey = [](QLineEdit* ed) {
        QTest::sendKeyEvent(QTest::Click, ed, Qt::Key_unknown, U("😀"), Qt::NoModifier);
    };
    struct Case {
        const char* what;
        Put put;
        Answer answer;
        QString kept;
    };
    const Case cases[] = {
        {"one commit", [](QLineEdit* ed) { testsupport::ImeCommit(ed, U("흰우유😀")); },
         BoxKey(Qt::Key_Return), U("흰우유")},
        {"commits, then the key",
         [&](QLineEdit* ed) {
             testsupport::ImeCommit(ed, U("진미"));
             emojiKey(ed);
         },
         BoxClick(platform::vbOK), U("진미")},
        {"Ctrl+V", [](QLineEdit* ed) { testsupport::PasteWithCtrlV(ed, U("흰우유😀")); },
         BoxKey(Qt::Key_Escape), U("흰우유")},
    };
    FrmSlip_sale* w = Open(1);
    ASSERT_TRUE(w);
    ChooseCustomer(w, U("도매"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QApplication::setActiveWindow(main);
        QPointer<QLineEdit> ed = testsupport::ClickIntoCell(w->spList, slips::colPName, 1);
        ASSERT_TRUE(ed);
        ed->clear();
        lookups->words.clear();
        seams.shown.clear();
        c.answer(seams);
        c.put(ed);
        ASSERT_EQ(seams.shown.size(), 1);
        EXPECT_EQ(seams.shown[0].title, U("입력할 수 없는 문자"));
        // Back in the same editor, which holds what was typed, once the window is active
        // again (the desktop activates it when the box closes; offscreen nothing does).
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ed && Focus() == ed; }));
        EXPECT_EQ(ed->text(), c.kept);
        QApplication::processEvents();
        EXPECT_TRUE(lookups->words.isEmpty()) << lookups->words.join(", ").toStdString();
        EXPECT_EQ(Focus(), ed.data());
        EXPECT_EQ(w->spList->ActiveCol(), slips::colPName);
        // Enter commits the cell: one search, for the whole text.
        Press(ed, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !lookups->words.isEmpty(); }));
        EXPECT_EQ(lookups->words, QStringList{c.kept});
        EXPECT_EQ(seams.shown.size(), 1);
    }
}

// A line another program stored under number 0, its piece price with a decimal
// the price column does not show: the user changes only its quantity, and the
// save updates that line as it is stored, its price as stored and its total
// the price times the new quantity, with nothing told.
TEST_F(SlipWindow, AQuantityChangedOnALineShownRoundedKeepsItsStoredPrice) {
    struct Kind {
        int busimode;
        const char *customer, *ccode, *tableM, *tableD;
    };
    const Kind kinds[] = {{1, "도매", "C00001", "sale_m", "sale_d"},
                          {0, "공급", "S00001", "buy_m", "buy_d"}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.tableD);
        db->Exec(QString("INSERT INTO %1 (idx, dealdate, ccode, seq) VALUES (40, '2026-12-14', "
                         "'%2', 1)")
                     .arg(k.tableM, k.ccode));
        db->Exec(QString("INSERT INTO %1 (idx1, idx2, pcode, pname, packqnt, price_bx, price_ea, "
                         "qnt_ea, total) VALUES (40, 0, 'P00002', '%2', 12, 26000, 12.5, 5, 62.5)")
                     .arg(k.tableD, U("초코파이")));
        FrmSlip_sale* w = Open(k.busimode);
        ASSERT_TRUE(w);
        ChooseCustomer(w, U(k.customer));
        w->htSaleNo->setText("1");
        Press(w->htSaleNo->txtBox(), Qt::Key_Return);
        ASSERT_EQ(w->spList->MaxRows(), 2);
        EXPECT_EQ(Cell(w, slips::colPriceEa, 1), "13");
        w->spList->SetActiveCell(slips::colQntEa, 1);
        Press(Focus(), Qt::Key_F5);  // editing the pieces
        QApplication::processEvents();
        QTest::keyClicks(Focus(), "6");
        seams.shown.clear();
        Press(Focus(), Qt::Key_F1);
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(db->Rows(QString("SELECT idx2, price_ea, qnt_ea, total FROM %1").arg(k.tableD)),
                  QList<QStringList>({{"0", "12.5", "6", "75"}}));
    }
}

// Another workstation removed lines of the slip (its header kept) since this
// window opened it: the save of this window's own line is done, and the
// window shows the slip as stored, saying why, before the user goes on.
TEST_F(SlipWindowShared, LinesRemovedElsewhereAreGoneFromTheScreenAfterTheSave) {
    db->Exec("DELETE FROM sale_d WHERE idx1 = 40 AND idx2 = 2");
    const QString told =
        U("다른 작업장에서 수정하거나 삭제한 품목이 있어 저장된 전표를 다시 표시합니다.");
    QList<Screen> screens;
    auto atBox = RecordScreens(w, screens);
    seams.ExpectBox(told);
    Press(Focus(), Qt::Key_F1);
    atBox.reset();
    EXPECT_EQ(seams.lastMsg(), told);
    EXPECT_EQ(seams.shown.last().title, U("저장"));
    const QList<QStringList> stored = {{"1", "P00001", "1"}, {"3", "P00003", "1"}};
    EXPECT_EQ(db->Rows("SELECT idx2, pcode, qnt_bx FROM sale_d ORDER BY idx2"), stored);
    // The box is read over the slip as stored: its lines and their total.
    ASSERT_EQ(screens.size(), 1);
    EXPECT_EQ(screens[0].rows, 3);
    EXPECT_EQ(screens[0].net, "43,000");  // 11000 + 32000
    ASSERT_EQ(w->spList->MaxRows(), 3);
    for (int row = 1; row <= 2; ++row) {
        const QStringList shown = {Cell(w, slips::colIdx2, row), Cell(w, slips::colPCode, row),
                                   Cell(w, slips::colQntBx, row)};
        EXPECT_EQ(shown, stored[row - 1]) << row;
    }
    EXPECT_EQ(w->htSaleNo->Text(), "1");
    EXPECT_FALSE(w->bSlipChanged());
}

// A stop at a line another workstation deleted keeps the screen; the next
// save, told done, shows the slip as stored: the other line it deleted is gone
// from the screen too.
TEST_F(SlipWindowShared, AfterAStopAtADeletedLineTheSaveShowsWhatIsStored) {
    db->Exec("DELETE FROM sale_d WHERE idx1 = 40");  // both lines, the header kept
    w->spList->SetActiveCell(slips::colQntBx, 2);
    Press(Focus(), Qt::Key_F5);  // editing 초코파이's boxes
    QApplication::processEvents();
    QTest::keyClicks(Focus(), "3");
    const QString gone =
        U("다른 작업장에서 삭제된 품목입니다.\r\n다시 저장하면 새 품목으로 저장됩니다.");
    seams.ExpectBox(gone);
    Press(Focus(), Qt::Key_F1);
    EXPECT_EQ(seams.lastMsg(), gone);
    ASSERT_EQ(w->spList->MaxRows(), 4);  // 새우깡 still shown
    const QString told =
        U("다른 작업장에서 수정하거나 삭제한 품목이 있어 저장된 전표를 다시 표시합니다.");
    seams.ExpectBox(told);
    Press(Focus(), Qt::Key_F1);
    EXPECT_EQ(seams.lastMsg(), told);
    EXPECT_EQ(db->Rows("SELECT idx2, pcode, qnt_bx FROM sale_d ORDER BY idx2"),
              QList<QStringList>({{"2", "P00002", "3"}, {"3", "P00003", "1"}}));
    ASSERT_EQ(w->spList->MaxRows(), 3);
    EXPECT_EQ(Cell(w, slips::colPCode, 1), "P00002");
    EXPECT_EQ(Cell(w, slips::colQntBx, 1), "3");
    EXPECT_EQ(Cell(w, slips::colPCode, 2), "P00003");
    EXPECT_EQ(w->lblTot[0]->text(), "110,000");  // 78000 + 32000
}

// The grid's current line, the one F4 removes and a quantity typed into the
// barcode box goes to, is marked while the barcode box has the focus: after
// a slip is opened by number it is the entry row, and Up moves it.
TEST_F(SlipWindow, TheCurrentLineIsMarkedWhereverTheFocusIs) {
    for (int busimode : {1, 0}) {
        SCOPED_TRACE(busimode == 1 ? "sales" : "purchase");
        const QString m = busimode == 1 ? "sale_m" : "buy_m",
                      d = busimode == 1 ? "sale_d" : "buy_d";
        db->Exec("INSERT INTO " + m + " (idx, dealdate, ccode, seq) VALUES (40, '" +
                 QString("2026-12-14") + "', '" + (busimode == 1 ? "C00001" : "S00001") + "', 1)");
        db->Exec(U("INSERT INTO %1 (idx1, idx2, pcode, pname, packqnt, price_bx, price_ea, qnt_bx, "
                   "total) VALUES (40, 1, 'P00001', '새우깡', 20, 11000, 1000, 1, 11000),"
                   "(40, 2, 'P00002', '초코파이', 12, 26000, 2200, 1, 26000)")
                     .arg(d));
        FrmSlip_sale* w = Open(busimode);
        ASSERT_TRUE(w);
        ChooseCustomer(w, busimode == 1 ? U("도매") : U("공급"));
        w->htSaleNo->setText("1");
        Press(w->htSaleNo->txtBox(), Qt::Key_Return);
        ASSERT_EQ(w->spList->MaxRows(), 3);
        QWidget* box = w->htBarCode->txtBox();
        ASSERT_EQ(Focus(), box);
        // The colour each line is painted in, a cell of its product name.
        const auto painted = [&](int row) {
            QTableView* v = w->spList->view();
            const QRect r = v->visualRect(v->model()->index(row - 1, slips::colPName - 1));
            return v->viewport()->grab().toImage().pixelColor(r.right() - 2, r.top() + 2);
        };
        const QColor mark = platform::ColorFromNumber(shell::kGridSelColor);
        const auto marked = [&](int current) {
            EXPECT_EQ(w->spList->ActiveRow(), current);
            for (int row = 1; row <= 3; ++row)
                EXPECT_EQ(painted(row) == mark, row == current) << row;
        };
        marked(3);  // the entry row
        Press(box, Qt::Key_Up);
        marked(2);
        EXPECT_EQ(Focus(), box);
        // In the grid the line stays marked.
        Press(box, Qt::Key_F5);
        ASSERT_TRUE(w->spList->isAncestorOf(Focus()) || Focus() == w->spList->view());
        EXPECT_EQ(w->spList->ActiveRow(), 2);
        EXPECT_EQ(painted(1) == mark, false);
        Press(Focus(), Qt::Key_F5);
        ASSERT_EQ(Focus(), box);
        // The marked line is the one F4 removes.
        seams.modalHandlers.enqueue([](QWidget* f) {
            QApplication::processEvents();
            auto* dlg = qobject_cast<slips::FrmSlip_salePopup1*>(f);
            ASSERT_TRUE(dlg);
            dlg->btnOK->click();  // "상품"
        });
        Press(box, Qt::Key_F4);
        ASSERT_EQ(w->spList->MaxRows(), 2);
        EXPECT_EQ(Cell(w, slips::colPName, 1), U("새우깡"));
        seams.msgAnswers.enqueue(platform::vbNo);  // not saved
        Press(box, Qt::Key_Escape);
        Press(w->fbCust->txtName, Qt::Key_Escape);
        ASSERT_FALSE(w->IsLoaded());
    }
}
