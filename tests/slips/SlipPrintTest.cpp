// The transaction statement of a sales slip, printed from the slip window onto
// test printers and read back from the PDF: positions, pages, copies, offsets,
// and the print command's question, silent save and clearing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "SlipFixture.h"
#include "controls/HCText.h"
#include "controls/ucFindBox.h"
#include "platform/PrinterAccess.h"
#include "platform/SettingsStore.h"
#include "slips/FrmSlip_sale.h"
#include "slips/RegisterWindows.h"
#include "support/MainFrameFixture.h"
#include "support/TestPrinters.h"

using namespace slipstest;
using slips::FrmSlip_sale;
using testsupport::PdfWord;
using testsupport::TestPrinters;

namespace {

const QString kApp = "Salvenor";
constexpr double kTol = 0.5;
constexpr int kYes = 6, kNo = 7;

struct Line {
    const char* name;
    double pack, priceBx, priceEa, qtyBx, qtyEa;
};

// The words of a job with their blanks removed (the Nanum fonts' word spaces
// come back as control characters); words of blanks only are dropped.
QList<PdfWord> Words(const QString& pdf) {
    QList<PdfWord> out;
    for (PdfWord w : testsupport::PdfWords(pdf)) {
        w.text.removeIf([](QChar c) { return c.unicode() <= 0x20; });
        if (!w.text.isEmpty()) out << w;
    }
    return out;
}

QList<PdfWord> OnPage(const QList<PdfWord>& words, int page) {
    QList<PdfWord> out;
    for (const PdfWord& w : words)
        if (w.page == page) out << w;
    return out;
}

// The text standing with its left edge (align 0) or right edge (align 2) at x
// and its top at y: neighbouring words closer than a blank's width joined.
QString TextAt(const QList<PdfWord>& words, double x, double y, int align = 0) {
    QList<PdfWord> line;
    for (const PdfWord& w : words)
        if (std::abs(w.top - y) < kTol) line << w;
    std::sort(line.begin(), line.end(),
              [](const PdfWord& a, const PdfWord& b) { return a.left < b.left; });
    for (int i = 0; i < line.size(); ++i) {
        if (std::abs((align == 2 ? line[i].right : line[i].left) - x) >= kTol) continue;
        int from = i, to = i;
        if (align == 2)
            while (from > 0 && line[from].left - line[from - 1].right < 2.5) --from;
        else
            while (to + 1 < line.size() && line[to + 1].left - line[to].right < 2.5) ++to;
        QString s;
        for (int k = from; k <= to; ++k) s += line[k].text;
        return s;
    }
    return "<nothing>";
}

class StatementPrint : public testsupport::DbMainFrameTest {
  protected:
    void SetUp() override {
        DbMainFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        core::gSession().gAppName = kApp;
        core::gSession().gUserCode = "07";
        platform::DeleteSection(kApp, "Config");
        Offsets(6, 4);  // cancel the engine's origin: page millimetres are the form's
        SeedMasters(*db);
        db->Exec(
            U("UPDATE customer SET compsn = '123-45-67890', ceoname = '김대표', addr1 = '서울 "
              "강남구', addr2 = '1-2', status = '도소매', item = '식품', telno1 = '02-555-1234' "
              "WHERE code = 'C00001'"));
        lookups = std::make_unique<ScriptedProdLookup>();
    }
    void TearDown() override {
        DbMainFrameTest::TearDown();
        lookups.reset();
    }
    void RegisterWindows() override { slips::RegisterWindows(); }

    void Offsets(double top, double left) {
        platform::SaveSetting(kApp, "Config", U("거래명세표_Margin_T"), QString::number(top));
        platform::SaveSetting(kApp, "Config", U("거래명세표_Margin_L"), QString::number(left));
    }

    // A saved slip number 3 of C00001 on the window's date with these lines.
    void SeedSlip(const QList<Line>& lines, const QString& bigo1, const QString& bigo3) {
        db->Exec(U("INSERT INTO sale_m (idx, dealdate, ccode, seq, prnbigo1, prnbigo3) VALUES "
                   "(1, '2026-12-14', 'C00001', 3, '%1', '%2')")
                     .arg(bigo1, bigo3));
        int idx2 = 0;
        for (const Line& l : lines) {
            const double total = l.priceBx * l.qtyBx + l.priceEa * l.qtyEa;
            db->Exec(U("INSERT INTO sale_d (idx1, idx2, pcode, pname, packqnt, price_bx, price_ea, "
                       "qnt_bx, qnt_ea, total) VALUES (1, %1, 'P00001', '%2', %3, %4, %5, %6, %7, "
                       "%8)")
                         .arg(++idx2)
                         .arg(U(l.name))
                         .arg(l.pack)
                         .arg(l.priceBx)
                         .arg(l.priceEa)
                         .arg(l.qtyBx)
                         .arg(l.qtyEa)
                         .arg(total));
        }
    }

    FrmSlip_sale* Open() {
        main->Menu("mnuSlip(10)")->trigger();
        auto* w = qobject_cast<FrmSlip_sale*>(platform::FindForm("FrmSlip_sale"));
        if (w) {
            QApplication::setActiveWindow(main);
            QApplication::processEvents();
        }
        return w;
    }
    static void Press(QWidget* w, Qt::Key key) {
        QTest::keyClick(w, key);
        QApplication::processEvents();
    }
    void ChooseCustomer(FrmSlip_sale* w) {
        w->fbCust->txtName->setFocus();
        w->fbCust->setText(U("도매"));
        Press(w->fbCust->txtName, Qt::Key_Return);
    }
    // Opens slip number 3 in the window.
    FrmSlip_sale* OpenSlip() {
        FrmSlip_sale* w = Open();
        if (!w) return nullptr;
        ChooseCustomer(w);
        w->htSaleNo->setText("3");
        Press(w->htSaleNo->txtBox(), Qt::Key_Return);
        return w;
    }
    // F9 answered Yes; the one job the printer wrote.
    QString PrintWithF9(FrmSlip_sale* w, TestPrinters& tp, const QString& printer = "PDF-A") {
        const int before = tp.Jobs(printer).size();
        seams.msgAnswers.enqueue(kYes);
        Press(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_F9);
        const QStringList jobs = tp.Jobs(printer);
        EXPECT_EQ(jobs.size(), before + 1);
        return jobs.size() == before + 1 ? jobs.last() : QString();
    }

    std::unique_ptr<ScriptedProdLookup> lookups;
};

}  // namespace

TEST_F(StatementPrint, OnePageStatementInBothCopies) {
    TestPrinters tp({"PDF-A"});
    SeedSlip({{"새우깡", 20, 11000, 1000, 2, 0},
              {"초코파이", 12, 26000, 2200, 0, 5},
              {"라면", 40, 32000, 800, -1, 0}},
             U("입금 확인"), U("감사합니다"));
    FrmSlip_sale* w = OpenSlip();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->spList->MaxRows(), 4);
    ASSERT_EQ(w->lblTot[0]->text(), "1,000");
    const QString pdf = PrintWithF9(w, tp);
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.shown[0].text, U("정말 인쇄할까요?"));
    EXPECT_EQ(seams.shown[0].style, 4 + 32);  // Yes and No, Yes the default
    // Printed and cleared.
    EXPECT_EQ(w->spList->MaxRows(), 0);
    EXPECT_TRUE(w->fbCust->Enabled());
    EXPECT_EQ(testsupport::PdfPageCount(pdf), 1);

    const QList<PdfWord> all = Words(pdf);
    struct Want {
        double x, y;
        int align;
        const char* text;
    };
    const Want texts[] = {
        {150, 44, 2, "1,000"},  // the total amount
        {50, 18, 0, "2026"},
        {65, 18, 0, "12"},
        {77, 18, 0, "14"},
        {170, 18, 0, "C00001-003(1/1)"},
        {135, 26, 0, "123-45-67890"},
        {135, 30, 0, "도매상회"},
        {181, 30, 0, "김대표"},
        {135, 34, 0, "서울강남구1-2"},
        {135, 38, 0, "도소매"},
        {168, 38, 0, "식품"},
        {165, 44, 0, "02-555-1234"},
        // line 1: boxes only
        {25, 60, 2, "1."},
        {26, 60, 0, "새우깡"},
        {100, 60, 2, "20"},
        {115, 59.5, 2, "2"},
        {151, 60, 2, "11,000"},
        {203, 60, 2, "22,000"},
        // line 2: pieces only
        {25, 64.25, 2, "2."},
        {100, 64.25, 2, "12"},
        {130, 63.75, 2, "5"},
        {171, 64.25, 2, "2,200"},
        {203, 64.25, 2, "11,000"},
        // line 3: a returned box
        {115, 68, 2, "-1"},
        {151, 68.5, 2, "32,000"},
        {203, 68.5, 2, "-32,000"},
        // footer
        {25, 124, 0, "입금확인"},
        {25, 132, 0, "감사합니다"},
        {204, 124, 2, "33,000"},
        {204, 128, 2, "32,000"},  // returns as a positive amount
        {204, 132, 2, "1,000"},
    };
    for (const Want& t : texts) {
        SCOPED_TRACE(testing::Message() << t.text << " at " << t.x << "," << t.y);
        EXPECT_EQ(TextAt(all, t.x, t.y, t.align), U(t.text));
        EXPECT_EQ(TextAt(all, t.x, t.y + 147, t.align), U(t.text));  // the lower copy
    }
    // Nothing else: no box price or quantity where the quantity is 0, no
    // second remark line.
    EXPECT_EQ(TextAt(all, 130, 59.5, 2), "<nothing>");
    EXPECT_EQ(TextAt(all, 171, 60, 2), "<nothing>");
    EXPECT_EQ(TextAt(all, 115, 63.75, 2), "<nothing>");
    EXPECT_EQ(TextAt(all, 151, 64.25, 2), "<nothing>");
    EXPECT_EQ(TextAt(all, 25, 128, 0), "<nothing>");

    // Type: the total 15 pt bold, the company 11 pt bold, quantities 12 pt bold.
    const auto runs = testsupport::PdfTextRuns(pdf);
    auto run = [&](const QString& text) {
        for (const auto& r : runs)
            if (QString(r.text).remove(' ') == text) return r;
        ADD_FAILURE() << text.toStdString();
        return testsupport::PdfTextRun{};
    };
    EXPECT_EQ(run("1,000").size, 15);
    EXPECT_TRUE(run("1,000").bold);
    EXPECT_EQ(run(U("도매상회")).size, 11);
    EXPECT_TRUE(run(U("도매상회")).bold);
    EXPECT_EQ(run(U("김대표")).size, 10);
    EXPECT_EQ(run("-1").size, 12);
    EXPECT_TRUE(run("-1").bold);
    EXPECT_EQ(run("22,000").size, 10);
    EXPECT_FALSE(run("22,000").bold);
    EXPECT_EQ(run("22,000").family, "NanumGothicCoding");
}

TEST_F(StatementPrint, SixteenLinesTakeTwoPagesWithTheHeaderOnEach) {
    TestPrinters tp({"PDF-A"});
    QList<Line> lines;
    for (int i = 0; i < 16; ++i) lines << Line{"새우깡", 20, 11000, 1000, 1, 0};
    // A line of zero quantities and a name of 38 bytes.
    lines[1] = Line{"초코파이", 12, 26000, 2200, 0, 0};
    lines[15] = Line{"가나다라마바사아자차카타파하가나다라마", 20, 11000, 1000, 0, 3};
    SeedSlip(lines, "", U("끝"));
    FrmSlip_sale* w = OpenSlip();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->spList->MaxRows(), 17);
    const QString pdf = PrintWithF9(w, tp);
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_EQ(testsupport::PdfPageCount(pdf), 2);
    const QList<PdfWord> all = Words(pdf);
    const QList<PdfWord> p1 = OnPage(all, 1), p2 = OnPage(all, 2);
    for (const double off : {0.0, 147.0}) {
        SCOPED_TRACE(off);
        // Page 1: total, header, lines 1 to 15, no footer.
        EXPECT_EQ(TextAt(p1, 150, 44 + off, 2), "157,000");
        EXPECT_EQ(TextAt(p1, 170, 18 + off), "C00001-003(2/1)");
        EXPECT_EQ(TextAt(p1, 25, 60 + off, 2), "1.");
        EXPECT_EQ(TextAt(p1, 25, 119.5 + off, 2), "15.");
        EXPECT_EQ(TextAt(p1, 25, 124 + off), "<nothing>");
        EXPECT_EQ(TextAt(p1, 204, 124 + off, 2), "<nothing>");
        // The zero line: pack and amount only.
        EXPECT_EQ(TextAt(p1, 100, 64.25 + off, 2), "12");
        EXPECT_EQ(TextAt(p1, 203, 64.25 + off, 2), "0");
        for (double x : {115.0, 130.0}) EXPECT_EQ(TextAt(p1, x, 63.75 + off, 2), "<nothing>");
        for (double x : {151.0, 171.0}) EXPECT_EQ(TextAt(p1, x, 64.25 + off, 2), "<nothing>");
        // Page 2: the header again without the total, line 16 on top, the footer.
        EXPECT_EQ(TextAt(p2, 150, 44 + off, 2), "<nothing>");
        EXPECT_EQ(TextAt(p2, 165, 44 + off), "02-555-1234");
        EXPECT_EQ(TextAt(p2, 170, 18 + off), "C00001-003(2/2)");
        EXPECT_EQ(TextAt(p2, 135, 30 + off), U("도매상회"));
        EXPECT_EQ(TextAt(p2, 25, 60 + off, 2), "16.");
        EXPECT_EQ(TextAt(p2, 26, 60 + off), U("가나다라마바사아자차카타파하가나다"));
        EXPECT_EQ(TextAt(p2, 130, 59.5 + off, 2), "3");
        EXPECT_EQ(TextAt(p2, 171, 60 + off, 2), "1,000");
        EXPECT_EQ(TextAt(p2, 25, 64.25 + off, 2), "<nothing>");
        EXPECT_EQ(TextAt(p2, 25, 132 + off), U("끝"));
        EXPECT_EQ(TextAt(p2, 204, 124 + off, 2), "157,000");
        EXPECT_EQ(TextAt(p2, 204, 128 + off, 2), "<nothing>");  // no returns
        EXPECT_EQ(TextAt(p2, 204, 132 + off, 2), "157,000");
    }
}

TEST_F(StatementPrint, OffsetsMoveEveryTextOnTheKindsPrinter) {
    TestPrinters tp({"PDF-A", "PDF-B"});
    platform::SaveSetting(kApp, "Config", U("거래명세표_Printer"), "PDF-B");
    SeedSlip({{"새우깡", 20, 11000, 1000, 2, 3}}, U("메모"), "");
    FrmSlip_sale* w = OpenSlip();
    ASSERT_TRUE(w);
    const QList<PdfWord> base = Words(PrintWithF9(w, tp, "PDF-B"));
    EXPECT_EQ(platform::CurrentPrinterName(), "PDF-A");  // chosen for the job only
    ASSERT_GT(base.size(), 20);

    Offsets(8.5, 1);  // 2.5 mm lower, 3 mm further left
    w = OpenSlip();
    ASSERT_TRUE(w);
    const QList<PdfWord> moved = Words(PrintWithF9(w, tp, "PDF-B"));
    EXPECT_TRUE(tp.Jobs("PDF-A").isEmpty());
    ASSERT_EQ(moved.size(), base.size());
    for (const PdfWord& b : base) {
        const auto it = std::find_if(moved.begin(), moved.end(), [&](const PdfWord& m) {
            return m.text == b.text && std::abs(m.left - (b.left - 3)) < kTol &&
                   std::abs(m.top - (b.top + 2.5)) < kTol;
        });
        EXPECT_NE(it, moved.end()) << b.text.toStdString();
    }
}

TEST_F(StatementPrint, TheCommandAsksSavesSilentlyAndClears) {
    TestPrinters tp({"PDF-A"});
    FrmSlip_sale* w = Open();
    ASSERT_TRUE(w);
    ChooseCustomer(w);
    // Only the entry row: nothing to print.
    seams.msgAnswers.enqueue(kYes);
    Press(QApplication::focusWidget(), Qt::Key_F9);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.shown[0].text, U("인쇄 할 자료가 없습니다."));

    // A new line, then No: nothing saved or printed, the slip stays.
    QTest::keyClicks(QApplication::focusWidget(), "8800000000017");
    Press(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(w->spList->MaxRows(), 2);
    seams.msgAnswers.enqueue(kNo);
    w->btnPrint->click();
    EXPECT_EQ(seams.shown.last().text, U("정말 인쇄할까요?"));
    EXPECT_TRUE(tp.Jobs("PDF-A").isEmpty());
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM sale_m"), "0");
    EXPECT_EQ(w->spList->MaxRows(), 2);

    // Enter in the third remark line prints: saved without a notice, then cleared.
    w->txtBigo[2]->setFocus();
    w->txtBigo[2]->setText("abc");
    seams.msgAnswers.enqueue(kYes);
    const int boxes = seams.shown.size();
    Press(w->txtBigo[2], Qt::Key_Return);
    EXPECT_EQ(seams.shown.size(), boxes + 1);  // the question only
    ASSERT_EQ(tp.Jobs("PDF-A").size(), 1);
    EXPECT_EQ(db->Value("SELECT CONCAT(seq, '/', prnbigo3) FROM sale_m"), "1/abc");
    EXPECT_EQ(w->spList->MaxRows(), 0);
    const QList<PdfWord> words = Words(tp.Jobs("PDF-A").last());
    EXPECT_EQ(TextAt(words, 170, 18), "C00001-001(1/1)");
    EXPECT_EQ(TextAt(words, 25, 132), "abc");

    // The settings button opens the offset dialog of the statement.
    seams.CloseModals(1);
    w->btnPrintOption->click();
    EXPECT_EQ(seams.modalShown.value(0), "FrmSlip_sale_prnoption");
}

TEST_F(StatementPrint, AFailedSavePrintsNothingAndKeepsTheSlip) {
    TestPrinters tp({"PDF-A"});
    FrmSlip_sale* w = Open();
    ASSERT_TRUE(w);
    ChooseCustomer(w);
    QTest::keyClicks(QApplication::focusWidget(), "8800000000017");
    Press(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(w->spList->MaxRows(), 2);
    db->Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON sale_m FOR EACH ROW "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
    seams.msgAnswers.enqueue(kYes);
    seams.AcceptBoxes(2);  // the server's error and the save's warning
    Press(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_EQ(seams.shown.value(0).text, U("정말 인쇄할까요?"));
    EXPECT_EQ(seams.lastMsg(), U("자료 저장중 Master에서 오류가 발생했습니다."));
    EXPECT_TRUE(tp.Jobs("PDF-A").isEmpty());
    EXPECT_EQ(w->spList->MaxRows(), 2);
    EXPECT_TRUE(w->bSlipChanged());
    db->Exec("DROP TRIGGER refuse");  // closing the window saves
}

TEST_F(StatementPrint, AVanishedCustomerPrintsEmptyCustomerFields) {
    TestPrinters tp({"PDF-A"});
    SeedSlip({{"새우깡", 20, 11000, 1000, 2, 0}}, "", "");
    FrmSlip_sale* w = OpenSlip();
    ASSERT_TRUE(w);
    db->Exec("DELETE FROM customer WHERE code = 'C00001'");
    const QList<PdfWord> words = Words(PrintWithF9(w, tp));
    EXPECT_EQ(TextAt(words, 170, 18), "C00001-003(1/1)");
    EXPECT_EQ(TextAt(words, 203, 60, 2), "22,000");
    for (const PdfWord& x : words)
        EXPECT_FALSE(x.left > 132 && x.left < 190 && x.top > 25 && x.top < 40)
            << x.text.toStdString();
    EXPECT_EQ(seams.shown.size(), 1);  // the question only
}

namespace {

// What another workstation did to slip 3 after this window opened it, what
// this window changed (line 1's boxes, or nothing), and what the statement
// then shows: each printed line's total at its place, nothing below.
struct ChangedElsewhere {
    const char* what;
    const char* sql;
    int boxesOnScreen;  // typed into line 1 before F9; 0: nothing typed
    const char* told;   // "" when the screen was the stored slip
    QStringList totals;
    const char* amount;  // the statement's total
};

}  // namespace

// F9 prints the slip only while its screen is the stored slip: when another
// workstation changed the slip since it was opened, the window shows the slip
// as stored, says why, and asks again; the statement then holds only what is
// stored. A screen already the stored slip costs one reading.
TEST_F(StatementPrint, OnlyTheStoredSlipIsPrinted) {
    const char* removedOrChanged =
        "다른 작업장에서 수정하거나 삭제한 품목이 있어 저장된 전표를 다시 표시합니다.";
    const ChangedElsewhere cases[] = {
        {"nothing", "", 0, "", {"22,000", "11,000", "32,000"}, "65,000"},
        {"nothing, line 1 changed here", "", 3, "", {"33,000", "11,000", "32,000"}, "76,000"},
        {"lines 2 and 3 deleted",
         "DELETE FROM sale_d WHERE idx2 IN (2, 3)",
         0,
         removedOrChanged,
         {"22,000"},
         "22,000"},
        {"line 2 deleted, line 1 changed here",
         "DELETE FROM sale_d WHERE idx2 = 2",
         3,
         removedOrChanged,
         {"33,000", "32,000"},
         "65,000"},
        {"line 2 changed",
         "UPDATE sale_d SET qnt_ea = 7, total = 15400 WHERE idx2 = 2",
         0,
         removedOrChanged,
         {"22,000", "15,400", "32,000"},
         "69,400"},
        {"line 4 added",
         "INSERT INTO sale_d (idx1, idx2, pcode, pname, packqnt, price_bx, qnt_bx, total) VALUES "
         "(1, 4, 'P00002', 'x', 12, 26000, 1, 26000)",
         0,
         "다른 작업장에서 추가된 품목이 있어 저장된 전표를 다시 표시합니다.",
         {"22,000", "11,000", "32,000", "26,000"},
         "91,000"},
    };
    for (const ChangedElsewhere& c : cases) {
        SCOPED_TRACE(c.what);
        db->Exec("DELETE FROM sale_m; DELETE FROM sale_d");
        TestPrinters tp({"PDF-A"});
        SeedSlip({{"새우깡", 20, 11000, 1000, 2, 0},
                  {"초코파이", 12, 26000, 2200, 0, 5},
                  {"라면", 40, 32000, 800, 1, 0}},
                 "", "");
        FrmSlip_sale* w = OpenSlip();
        ASSERT_TRUE(w);
        ASSERT_EQ(w->spList->MaxRows(), 4);
        if (c.boxesOnScreen != 0) {
            w->spList->SetActiveCell(slips::colQntBx, 1);
            Press(QApplication::focusWidget(), Qt::Key_F5);  // into the grid
            QApplication::processEvents();                   // its editor opens
            QTest::keyClicks(QApplication::focusWidget(), QString::number(c.boxesOnScreen));
        }
        if (*c.sql) db->Exec(c.sql);
        QStringList readings;
        const testsupport::HookOverride<std::function<void(const QString&)>> watch(
            slips::SlipStorage::StatementObserver(), [&](const QString& sql) {
                if (sql.startsWith("SELECT m.idx, m.prnbigo1")) readings << sql;
            });
        seams.shown.clear();
        const bool ask = *c.told;
        seams.ExpectBox(U("정말 인쇄할까요?"), kYes);
        if (ask) {
            seams.ExpectBox(U(c.told));
            seams.ExpectBox(U("정말 인쇄할까요?"), kYes);
        }
        Press(QApplication::focusWidget(), Qt::Key_F9);
        ASSERT_EQ(seams.shown.size(), ask ? 3 : 1);
        if (ask) {
            EXPECT_EQ(seams.shown[1].title, U("인쇄"));
        }
        ASSERT_EQ(tp.Jobs("PDF-A").size(), 1);
        // The stored slip was read once to be checked, and once more to be shown.
        EXPECT_EQ(readings.size(), ask ? 3 : 1);
        EXPECT_EQ(w->spList->MaxRows(), 0);  // printed, then cleared
        const QList<PdfWord> words = Words(tp.Jobs("PDF-A").last());
        for (int i = 0; i <= c.totals.size(); ++i) {
            const double y = 60 + i * 4.25;
            EXPECT_EQ(TextAt(words, 203, y, 2),
                      i < c.totals.size() ? c.totals[i] : QString("<nothing>"))
                << "line " << i + 1;
        }
        EXPECT_EQ(TextAt(words, 150, 44, 2), c.amount);
        EXPECT_EQ(db->Value("SELECT SUM(total) FROM sale_d").toDouble(),
                  QString(c.amount).remove(',').toDouble());
    }
}

// Asked again over the stored slip, No prints nothing: the stored slip stays
// on screen, and a later F9 prints it.
TEST_F(StatementPrint, NoToTheSecondQuestionLeavesTheStoredSlipOnScreen) {
    TestPrinters tp({"PDF-A"});
    SeedSlip({{"새우깡", 20, 11000, 1000, 2, 0}, {"초코파이", 12, 26000, 2200, 0, 5}}, "", "");
    FrmSlip_sale* w = OpenSlip();
    ASSERT_TRUE(w);
    db->Exec("DELETE FROM sale_d WHERE idx2 = 1");
    seams.ExpectBox(U("정말 인쇄할까요?"), kYes);
    seams.ExpectBox(
        U("다른 작업장에서 수정하거나 삭제한 품목이 있어 저장된 전표를 다시 표시합니다."));
    seams.ExpectBox(U("정말 인쇄할까요?"), kNo);
    Press(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_EQ(seams.shown.size(), 3);
    EXPECT_TRUE(tp.Jobs("PDF-A").isEmpty());
    ASSERT_EQ(w->spList->MaxRows(), 2);
    EXPECT_EQ(shell::GetSpreadText(w->spList, slips::colPCode, 1), "P00001");
    EXPECT_EQ(shell::GetSpreadText(w->spList, slips::colQntEa, 1), "5");
    EXPECT_EQ(w->lblTot[0]->text(), "11,000");
    EXPECT_FALSE(w->bSlipChanged());
    const QList<PdfWord> words = Words(PrintWithF9(w, tp));
    EXPECT_EQ(TextAt(words, 203, 60, 2), "11,000");
    EXPECT_EQ(TextAt(words, 203, 64.25, 2), "<nothing>");
}

// The slip deleted elsewhere: told as such, nothing printed, the screen kept
// as a new slip.
TEST_F(StatementPrint, ASlipDeletedElsewhereIsNotPrinted) {
    TestPrinters tp({"PDF-A"});
    SeedSlip({{"새우깡", 20, 11000, 1000, 2, 0}}, "", "");
    FrmSlip_sale* w = OpenSlip();
    ASSERT_TRUE(w);
    db->Exec("DELETE FROM sale_m");
    seams.ExpectBox(U("정말 인쇄할까요?"), kYes);
    seams.ExpectBox(U("다른 작업장에서 삭제된 전표입니다.\r\n다시 저장하면 새 전표로 저장됩니다."));
    Press(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_EQ(seams.shown.size(), 2);
    EXPECT_TRUE(tp.Jobs("PDF-A").isEmpty());
    EXPECT_EQ(w->spList->MaxRows(), 2);
    EXPECT_EQ(w->htSaleNo->Text(), "0");
    EXPECT_TRUE(w->bSlipChanged());
}
