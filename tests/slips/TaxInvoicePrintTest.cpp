// The tax invoice drawn onto test printers and read back from the PDF: the
// digit boxes, the address on one or two lines, the tax-exempt form, negative
// amounts, the offsets, the kind's printer and the lower copy.
#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <cmath>
#include <memory>

#include "core/Session.h"
#include "core/muString.h"
#include "platform/PrinterAccess.h"
#include "platform/SettingsStore.h"
#include "platform/grid/fpSpread.h"
#include "shell/muSpread60.h"
#include "slips/TaxInvoicePrint.h"
#include "support/DbTestFixture.h"
#include "support/TestPrinters.h"

using testsupport::PdfWord;
using testsupport::PdfWords;
using testsupport::TestPrinters;

namespace {

using core::U;
const QString kApp = "Salvenor";
constexpr double kTol = 0.5;

// The register's columns as the sales register has them: 1 code, 5 total,
// 6 supply, 7 VAT (number cells), 10 the issue date.
std::unique_ptr<platform::fpSpread> RegisterGrid() {
    auto g = std::make_unique<platform::fpSpread>();
    g->SetMaxCols(10);
    for (int c = 5; c <= 7; ++c) shell::SetCellTypeNum(g.get(), c, 0, true, -1, true);
    return g;
}

int AddInvoice(platform::fpSpread& g, const QString& code, double supply, double vat,
               const QString& date) {
    const int row = g.MaxRows() + 1;
    g.SetMaxRows(row);
    g.SetText(1, row, code);
    g.SetValue(5, row, supply + vat);
    g.SetValue(6, row, supply);
    g.SetValue(7, row, vat);
    g.SetText(10, row, date);
    return row;
}

// The words with their blanks removed (the Nanum fonts' word spaces come back
// as control characters); a word of blanks only is dropped.
QList<PdfWord> Visible(const QList<PdfWord>& words) {
    QList<PdfWord> out;
    for (PdfWord w : words) {
        w.text.removeIf([](QChar c) { return c.unicode() <= 0x20; });
        if (!w.text.isEmpty()) out << w;
    }
    return out;
}

class TaxInvoicePrint : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        core::gSession().gAppName = kApp;
        platform::DeleteSection(kApp, "Config");
        // Offsets that cancel the engine's origin: page millimetres are the form's.
        Offsets(6, 4);
        db->Exec(
            U("INSERT INTO customer (code, compname, ceoname, compsn, addr1, addr2, status, item, "
              "part) VALUES ('C00001','한빛상사','김대표','123-45-67890','서울특별시 강남구 "
              "테헤란로','123-4567','도소매','식품',1)"));
        grid = RegisterGrid();
    }
    void Offsets(double top, double left) {
        platform::SaveSetting(kApp, "Config", U("세금계산서_Margin_T"), QString::number(top));
        platform::SaveSetting(kApp, "Config", U("세금계산서_Margin_L"), QString::number(left));
    }
    // Prints one row and returns the words of the one job it wrote.
    QList<PdfWord> Print(TestPrinters& tp, int row, int vatIndex,
                         const QString& printer = "PDF-A") {
        const int before = tp.Jobs(printer).size();
        slips::PrintTax(*grid, row, vatIndex);
        const QStringList jobs = tp.Jobs(printer);
        EXPECT_EQ(jobs.size(), before + 1);
        if (jobs.size() != before + 1) return {};
        EXPECT_EQ(testsupport::PdfPageCount(jobs.last()), 1);
        return Visible(PdfWords(jobs.last()));
    }
    std::unique_ptr<platform::fpSpread> grid;
};

// Words of the upper copy on one line (top within tolerance of y).
QList<PdfWord> Line(const QList<PdfWord>& words, double y) {
    QList<PdfWord> out;
    for (const PdfWord& w : words)
        if (std::abs(w.top - y) < kTol) out << w;
    return out;
}

const PdfWord* At(const QList<PdfWord>& words, double x, double y) {
    for (const PdfWord& w : words)
        if (std::abs(w.left - x) < kTol && std::abs(w.top - y) < kTol) return &w;
    return nullptr;
}

QString TextAt(const QList<PdfWord>& words, double x, double y) {
    const PdfWord* w = At(words, x, y);
    return w ? w->text : QString("<nothing>");
}

// Characters in the digit boxes from `firstX` (box k at firstX + k * 4.3), as
// "_" for an empty box, for boxes count.
QString Boxes(const QList<PdfWord>& words, double firstX, int count, double y) {
    QString s;
    for (int k = 0; k < count; ++k) {
        const PdfWord* w = At(words, firstX + k * 4.3, y);
        s += w ? w->text : QString("_");
    }
    return s;
}

}  // namespace

TEST_F(TaxInvoicePrint, DigitsStandRightAlignedInTheBoxesWithTheBlankCount) {
    TestPrinters tp({"PDF-A"});
    struct Case {
        double supply, vat;
        const char* supplyBoxes;   // 11 boxes from x 65
        const char* vatBoxes;      // 10 boxes from x 112
        const char* blanks;        // printed at x 56
        const char* supplyAmount;  // item line, right edge at 166
        const char* vatAmount;     // right edge at 196
        const char* total;         // right edge at 49
    };
    const Case cases[] = {
        {12345, 1235, "______12345", "______1235", "6", "12,345", "1,235", "13,580"},
        {12345678901, 1234567890, "12345678901", "1234567890", "0", "12,345,678,901",
         "1,234,567,890", "13,580,246,791"},
        // A zero VAT is boxed as "0" and leaves the item line's VAT empty.
        {5, 0, "__________5", "_________0", "10", "5", "", "5"},
        // The minus sign takes a box of its own.
        {-12345, -1235, "_____-12345", "_____-1235", "5", "-12,345", "-1,235", "-13,580"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.supplyBoxes);
        grid->SetMaxRows(0);
        const int row = AddInvoice(*grid, "C00001", c.supply, c.vat, "2026-12-31");
        const QList<PdfWord> w = Print(tp, row, 0);
        EXPECT_EQ(Boxes(w, 65, 11, 65), U(c.supplyBoxes));
        EXPECT_EQ(Boxes(w, 112, 10, 65), U(c.vatBoxes));
        EXPECT_EQ(TextAt(w, 56, 65), U(c.blanks));
        EXPECT_EQ(TextAt(w, 26, 65), "2026");
        EXPECT_EQ(TextAt(w, 36.5, 65), "12");
        EXPECT_EQ(TextAt(w, 45, 65), "31");
        // Nothing else on the amount line: the date, the count and the digits.
        const auto filled = [](const char* boxes) {
            return int(QString(boxes).remove('_').size());
        };
        EXPECT_EQ(Line(w, 65).size(), 4 + filled(c.supplyBoxes) + filled(c.vatBoxes));

        EXPECT_EQ(TextAt(w, 25, 78), "12-31");
        EXPECT_EQ(TextAt(w, 38, 78), U("식잡외"));
        QStringList right;
        for (const PdfWord& x : Line(w, 78))
            if (x.left > 60) right << QString("%1@%2").arg(x.text).arg(std::round(x.right));
        QStringList want{QString("%1@166").arg(c.supplyAmount)};
        if (*c.vatAmount) want << QString("%1@196").arg(c.vatAmount);
        EXPECT_EQ(right, want);
        const QList<PdfWord> totalLine = Line(w, 125);
        ASSERT_EQ(totalLine.size(), 1);
        EXPECT_EQ(totalLine[0].text, c.total);
        EXPECT_NEAR(totalLine[0].right, 49, kTol);
    }
    EXPECT_TRUE(seams.shown.isEmpty());
}

TEST_F(TaxInvoicePrint, CustomerFieldsWithTheAddressOnOneOrTwoLines) {
    TestPrinters tp({"PDF-A"});
    // addr1 " " addr2: 26 + 1 + 8 = 35 bytes fit one line; 36 bytes take two.
    const int row = AddInvoice(*grid, "C00001", 100000, 10000, "2026-11-30");
    QList<PdfWord> w = Print(tp, row, 0);
    EXPECT_EQ(TextAt(w, 133, 22), "123-45-67890");
    EXPECT_EQ(TextAt(w, 133, 31), U("한빛상사"));
    EXPECT_EQ(TextAt(w, 175, 31), U("김대표"));
    QString line;
    for (const PdfWord& x : Line(w, 39.5)) line += x.text;
    EXPECT_EQ(line, U("서울특별시강남구테헤란로123-4567"));
    EXPECT_TRUE(Line(w, 37).isEmpty());
    EXPECT_EQ(TextAt(w, 133, 48), U("도소매"));
    EXPECT_EQ(TextAt(w, 164, 48), U("식품"));

    db->Exec("UPDATE customer SET addr2 = '123-45678' WHERE code = 'C00001'");
    w = Print(tp, row, 0);
    EXPECT_TRUE(Line(w, 39.5).isEmpty());
    line.clear();
    for (const PdfWord& x : Line(w, 37)) line += x.text;
    EXPECT_EQ(line, U("서울특별시강남구테헤란로"));
    EXPECT_EQ(TextAt(w, 133, 41), "123-45678");

    // Type: the registration number 14 pt bold, the name 12 pt bold, the rest 10 pt.
    const auto runs = testsupport::PdfTextRuns(tp.Jobs("PDF-A").last());
    auto run = [&](const QString& text) {
        for (const auto& r : runs)
            if (QString(r.text).remove(' ') == text) return r;
        ADD_FAILURE() << text.toStdString();
        return testsupport::PdfTextRun{};
    };
    EXPECT_EQ(run("123-45-67890").size, 14);
    EXPECT_TRUE(run("123-45-67890").bold);
    EXPECT_EQ(run(U("한빛상사")).size, 12);
    EXPECT_TRUE(run(U("한빛상사")).bold);
    EXPECT_EQ(run(U("김대표")).size, 10);
    EXPECT_FALSE(run(U("김대표")).bold);
    EXPECT_EQ(run(U("식잡외")).size, 10);
    EXPECT_EQ(run(U("식잡외")).family, "NanumGothicCoding");
    EXPECT_TRUE(seams.shown.isEmpty());
}

TEST_F(TaxInvoicePrint, TaxExemptPrintsNoVatDigits) {
    TestPrinters tp({"PDF-A"});
    const int row = AddInvoice(*grid, "C00001", 55000, 0, "2026-10-31");
    const QList<PdfWord> w = Print(tp, row, 1);
    EXPECT_EQ(Boxes(w, 65, 11, 65), "______55000");
    EXPECT_EQ(TextAt(w, 56, 65), "6");
    for (const PdfWord& x : Line(w, 65)) EXPECT_LT(x.left, 110) << x.text.toStdString();
    EXPECT_EQ(Line(w, 125).value(0).text, "55,000");
}

TEST_F(TaxInvoicePrint, LowerCopyOffsetsAndTheKindsPrinter) {
    TestPrinters tp({"PDF-A", "PDF-TAX"});
    platform::SaveSetting(kApp, "Config", U("세금계산서_Printer"), "PDF-TAX");
    const int row = AddInvoice(*grid, "C00001", 12345, 1235, "2026-12-31");
    const QList<PdfWord> w = Print(tp, row, 0, "PDF-TAX");
    EXPECT_TRUE(tp.Jobs("PDF-A").isEmpty());
    EXPECT_EQ(platform::CurrentPrinterName(), "PDF-A");  // the default is current again
    // Every word of the upper copy stands again 147 mm lower, and nothing else.
    QList<PdfWord> upper, lower;
    for (const PdfWord& x : w) (x.top < 147 ? upper : lower) << x;
    ASSERT_FALSE(upper.isEmpty());
    ASSERT_EQ(upper.size(), lower.size());
    for (int i = 0; i < upper.size(); ++i) {
        const PdfWord* twin = At(lower, upper[i].left, upper[i].top + 147);
        ASSERT_TRUE(twin) << upper[i].text.toStdString();
        EXPECT_EQ(twin->text, upper[i].text);
    }

    // Stored offsets move every text: top 2.5 + 6 fewer, left 1 - 4 further left.
    Offsets(2.5, 1);
    const QList<PdfWord> moved = Print(tp, row, 0, "PDF-TAX");
    ASSERT_EQ(moved.size(), w.size());
    for (const PdfWord& x : w) {
        const PdfWord* m = At(moved, x.left - 3, x.top - 3.5);
        ASSERT_TRUE(m) << x.text.toStdString();
        EXPECT_EQ(m->text, x.text);
    }
}

TEST_F(TaxInvoicePrint, MissingCustomerAndQuotedCodePrintEmptyCustomerFields) {
    TestPrinters tp({"PDF-A"});
    for (const QString& code : {QString("C99999"), U("C'1\\")}) {
        SCOPED_TRACE(code.toStdString());
        grid->SetMaxRows(0);
        const int row = AddInvoice(*grid, code, 1000, 100, "2026-12-31");
        const QList<PdfWord> w = Print(tp, row, 0);
        for (const PdfWord& x : w)
            EXPECT_TRUE((x.top > 60 && x.top < 147) || x.top > 207) << x.text.toStdString();
        EXPECT_EQ(Boxes(w, 65, 11, 65), "_______1000");
    }
    EXPECT_TRUE(seams.shown.isEmpty());
}
