// The paper print engine on test printers, read back from the written PDF.
#include <gtest/gtest.h>

#include "core/Session.h"
#include "core/muString.h"
#include "platform/PrinterAccess.h"
#include "platform/SettingsStore.h"
#include "printing/modPrint.h"
#include "support/ScriptedSeams.h"
#include "support/TestPrinters.h"

using namespace printing;
using testsupport::PdfTextRuns;
using testsupport::PdfWords;
using testsupport::TestPrinters;

namespace {

using core::U;

// The caller's end of a document, as the slip windows do it.
void EndDocument() {
    // The printer's document is ended only when printers exist, and PrnEnd runs either way.
    if (platform::HasPrinters()) platform::CurrentPrinter().EndDoc();
    PrnEnd();
}

class ModPrint : public ::testing::Test {
  protected:
    // ReadPrnSettings in the last test reads the Config section under this app name.
    void SetUp() override { core::gSession().gAppName = "Salvenor"; }
    testsupport::ScriptedSeams seams;
};

}  // namespace

TEST_F(ModPrint, PlacesTextByOffsetsAndAlignmentToATenthOfAMillimetre) {
    TestPrinters tp({"PDF-A"});
    struct Case {
        double marginL, marginT;
        int align;
        double x, y;
        const char* text;
        double wantEdge, wantTop;  // left, centre or right edge by align; top of the line
    };
    // The printed position is X plus marginL minus 4, and Y plus marginT minus 6. With no margins,
    // (20, 30) lands at (16, 24). With -1.5 and 2.5 it lands at (14.5, 26.5).
    const Case cases[] = {
        {0, 0, 0, 20, 30, "ABC", 16, 24},           // the origin sits at (-4, -6)
        {4, 6, 0, 20, 30, "ABC", 20, 30},           // offsets 4 and 6 cancel it
        {-1.5, 2.5, 0, 20, 30, "ABC", 14.5, 26.5},  // negative and fractional offsets
        {4.1, 6.2, 0, 10, 10, "X", 10.1, 10.2},
        {4, 6, 2, 150, 40, "12,345,678", 150, 40},  // right edge at X
        {0, 0, 2, 150, 40, "합계금액", 146, 34},
        {4, 6, 1, 100, 50, "거래명세표", 100, 50},  // centred on X
        {4, 6, 1, 100.05, 50, "W", 100.05, 50},
    };
    // Each document writes one job file. After case n there are n+1 jobs, and the newest one holds
    // this case.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n);
        const QString text = QString::fromUtf8(c.text);
        PrnInit(nullptr, "", c.marginL, c.marginT, 1);
        PrintText(c.x, c.y, text, 0, 0, false, "", c.align);
        EndDocument();
        const QStringList jobs = tp.Jobs("PDF-A");
        ASSERT_EQ(jobs.size(), ++n);
        const auto words = PdfWords(jobs.last());
        ASSERT_EQ(words.size(), 1);
        EXPECT_EQ(words[0].text, text);
        // The edge compared depends on alignment: the right edge for 2, the midpoint of left and
        // right for 1, and the left edge otherwise.
        const double edge = c.align == 2   ? words[0].right
                            : c.align == 1 ? (words[0].left + words[0].right) / 2
                                           : words[0].left;
        EXPECT_NEAR(edge, c.wantEdge, 0.3);
        EXPECT_NEAR(words[0].top, c.wantTop, 0.3);
    }
    EXPECT_TRUE(seams.shown.isEmpty());
}

TEST_F(ModPrint, SizeFaceAndColourCarryOverWhileBoldIsSetEveryCall) {
    TestPrinters tp({"PDF-A"});
    PrnInit(nullptr, "", 4, 6, 1);
    PrintText(10, 10, "Default");                            // 굴림체 9 pt
    PrintText(10, 20, "Big", 255, 15, true, "", 0);          // red, 15 pt, bold
    PrintText(10, 40, "StillBig", 0, 0, false, "", 0);       // 15 pt kept, bold not
    // A size of -3 leaves the 15 pt size in place while the face changes.
    PrintText(10, 60, "Gothic", 0, -3, true, U("굴림"), 0);  // face changes, size kept
    PrintText(10, 80, "GothicToo");
    EndDocument();
    // The next document starts from the defaults again.
    PrnInit(nullptr, "", 4, 6, 1);
    PrintText(10, 10, "Fresh");
    EndDocument();

    // Faces are matched by prefix against the family name the PDF reports, and colours as hex
    // strings.
    struct Want {
        const char* text;
        const char* family;
        double size;
        bool bold;
        const char* color;
    };
    const Want want[] = {
        {"Default", "NanumGothicCoding", 9, false, "#000000"},
        {"Big", "NanumGothicCoding", 15, true, "#ff0000"},
        {"StillBig", "NanumGothicCoding", 15, false, "#000000"},
        {"Gothic", "NanumGothic", 15, true, "#000000"},
        {"GothicToo", "NanumGothic", 15, false, "#000000"},
    };
    const QStringList jobs = tp.Jobs("PDF-A");
    ASSERT_EQ(jobs.size(), 2);
    // The first job's runs come in drawing order, one per PrintText call.
    const auto runs = PdfTextRuns(jobs[0]);
    ASSERT_EQ(runs.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(want[i].text);
        EXPECT_EQ(runs[i].text, want[i].text);
        EXPECT_TRUE(runs[i].family.startsWith(want[i].family)) << runs[i].family.toStdString();
        EXPECT_NEAR(runs[i].size, want[i].size, 0.6);
        EXPECT_EQ(runs[i].bold, want[i].bold);
        EXPECT_EQ(runs[i].color, want[i].color);
    }
    // The second document carries over none of the first one's size, bold or face.
    const auto fresh = PdfTextRuns(jobs[1]);
    ASSERT_EQ(fresh.size(), 1);
    EXPECT_NEAR(fresh[0].size, 9, 0.6);
    EXPECT_FALSE(fresh[0].bold);
    EXPECT_TRUE(fresh[0].family.startsWith("NanumGothicCoding"));
}

TEST_F(ModPrint, PageCounterFollowsNewPagesAndThePdfHasThosePages) {
    TestPrinters tp({"PDF-A"});
    PrnInit(nullptr, "", 4, 6, 1);
    // The counter starts at 1 and each PrnNewPage adds one, so two calls give 3. A new PrnInit
    // resets it to 1.
    EXPECT_EQ(GetPrnPage(), 1);
    PrintText(10, 10, "P1");
    PrnNewPage();
    PrnNewPage();
    EXPECT_EQ(GetPrnPage(), 3);
    PrintText(10, 10, QString("P%1").arg(GetPrnPage()));
    EndDocument();
    PrnInit(nullptr, "", 4, 6, 1);
    EXPECT_EQ(GetPrnPage(), 1);
    EndDocument();  // drew nothing: no job file

    const QStringList jobs = tp.Jobs("PDF-A");
    ASSERT_EQ(jobs.size(), 1);
    // Page 2 was started but never drawn on. It is still in the PDF, with no text.
    EXPECT_EQ(testsupport::PdfPageCount(jobs[0]), 3);
    EXPECT_EQ(testsupport::PdfPageText(jobs[0], 1), "P1");
    EXPECT_EQ(testsupport::PdfPageText(jobs[0], 2), "");
    EXPECT_EQ(testsupport::PdfPageText(jobs[0], 3), "P3");
}

TEST_F(ModPrint, NamedPrinterServesOneJobAndThePreviousOneComesBack) {
    TestPrinters tp({"PDF-A", "PDF-B", "PDF-C"});
    struct Case {
        const char* current;  // current printer before the job
        const char* name;     // printer the job names
        const char* printsOn;
    };
    // Printers switch only on an exact, untrimmed, case-sensitive match of an installed name.
    // Anything else prints on the current printer without a message.
    const Case cases[] = {
        {"PDF-A", "", "PDF-A"},         // empty: the current printer
        {"PDF-A", "Nowhere", "PDF-A"},  // not installed: ignored, no message
        {"PDF-A", "pdf-b", "PDF-A"},    // case matters
        {"PDF-A", "PDF-B ", "PDF-A"},   // no trimming
        {"PDF-A", "PDF-B", "PDF-B"},   {"PDF-C", "PDF-B", "PDF-B"}, {"PDF-C", "PDF-C", "PDF-C"},
    };
    QMap<QString, int> expectedJobs;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " / '" + c.name + "'");
        SetPrinterByName(c.current);
        PrnInit(nullptr, c.name, 4, 6, 1);
        EXPECT_EQ(platform::CurrentPrinterName(), c.printsOn);
        PrintText(10, 10, "Job");
        EndDocument();
        // After EndDocument, the printer that was current before the job is current again.
        EXPECT_EQ(platform::CurrentPrinterName(), c.current);
        ++expectedJobs[c.printsOn];
        // Every printer's job count is checked after each case, so a job landing on the wrong
        // printer fails at once.
        for (const QString p : {"PDF-A", "PDF-B", "PDF-C"})
            EXPECT_EQ(tp.Jobs(p).size(), expectedJobs.value(p)) << p.toStdString();
    }
    EXPECT_TRUE(seams.shown.isEmpty());
}

TEST_F(ModPrint, CopiesAboveOneSetTheCopyCount) {
    TestPrinters tp({"PDF-A"});
    PrnInit(nullptr, "", 0, 0, 1);
    EXPECT_EQ(platform::CurrentPrinter().Copies(), 1);
    PrnInit(nullptr, "", 0, 0, 3);
    // The count set here carries into the next PrnInit on the same printer.
    EXPECT_EQ(platform::CurrentPrinter().Copies(), 3);
    PrnInit(nullptr, "", 0, 0, 0);  // 1 or less leaves it
    EXPECT_EQ(platform::CurrentPrinter().Copies(), 3);
    EndDocument();
}

TEST_F(ModPrint, NoPrinterGivesOneClearBoxPerDocument) {
    // No printers are installed, so printing cannot start.
    TestPrinters none({});
    const QString box =
        U("Error 482 (설치된 프린터가 없습니다.) in procedure PrnInit of Module modPrint");
    // The box appears whether or not a printer name is given.
    for (const QString& name : {QString(), QString("PDF-A")}) {
        seams.shown.clear();
        // The queued vbOK answers the single box. The 120 PrintText calls and the new pages over 3
        // pages add no further boxes.
        seams.msgAnswers.enqueue(platform::vbOK);
        PrnInit(nullptr, name, 4, 6, 1);
        for (int page = 1; page <= 3; ++page) {
            if (page > 1) PrnNewPage();
            // i % 2 alternates bold off and on.
            for (int i = 0; i < 40; ++i) PrintText(150, 10 + i * 5, "1,000", 0, 0, i % 2, "", 2);
        }
        EndDocument();
        ASSERT_EQ(seams.shown.size(), 1);
        EXPECT_EQ(seams.shown[0].text, box);
        EXPECT_EQ(seams.shown[0].style, platform::vbOKOnly);
    }
}

TEST_F(ModPrint, CallersReadTheKindsSettingsByTheLeadingNumberRule) {
    EXPECT_EQ(PrnKindName(PrnTaxInvoice), U("세금계산서"));
    EXPECT_EQ(PrnKindName(PrnStatement), U("거래명세표"));
    EXPECT_EQ(PrnKindName(PrnA4Plain), U("A4일반"));
    // Kind 2 has no name and yields an empty string.
    EXPECT_EQ(PrnKindName(2), "");
    // Keys are the kind name followed by _Printer, _Margin_T or _Margin_L.
    EXPECT_EQ(PrnPrinterKey(PrnStatement), U("거래명세표_Printer"));
    EXPECT_EQ(PrnMarginTKey(PrnTaxInvoice), U("세금계산서_Margin_T"));
    EXPECT_EQ(PrnMarginLKey(PrnA4Plain), U("A4일반_Margin_L"));

    const struct {
        const char* text;
        double value;
    } numbers[] = {{"2.5", 2.5}, {"-1.5", -1.5}, {"+3", 3},  {"007", 7},
                   {".5", 0.5},  {"2.5mm", 2.5}, {"1e3", 1}, {"abc", 0},
                   {"", 0},      {" 2", 0},      {"-", 0},   {"-.25", -0.25}};
    // LeadingNumber reads an optional sign, digits and an optional fraction from the start, and
    // stops at the first other character. So "2.5mm" gives 2.5 and "1e3" gives 1, since no
    // exponent is read. A leading space, a lone "-" or no digits give 0.
    for (const auto& n : numbers) EXPECT_DOUBLE_EQ(LeadingNumber(n.text), n.value) << n.text;

    const QString app = core::gSession().gAppName;
    // With the Config section cleared, the printer is empty and both margins are 0.
    platform::DeleteSection(app, "Config");
    PrnSettings s = ReadPrnSettings(PrnStatement);
    EXPECT_EQ(s.printer, "");
    EXPECT_EQ(s.marginT, 0);
    EXPECT_EQ(s.marginL, 0);
    // Stored values are read back. The margins go through LeadingNumber, so "2.5mm" gives 2.5.
    platform::SaveSetting(app, "Config", U("거래명세표_Printer"), "PDF-B");
    platform::SaveSetting(app, "Config", U("거래명세표_Margin_T"), "-1.5");
    platform::SaveSetting(app, "Config", U("거래명세표_Margin_L"), "2.5mm");
    s = ReadPrnSettings(PrnStatement);
    EXPECT_EQ(s.printer, "PDF-B");
    EXPECT_EQ(s.marginT, -1.5);
    EXPECT_EQ(s.marginL, 2.5);
    // Settings are kept per kind, so the statement's printer does not reach the tax invoice.
    EXPECT_EQ(ReadPrnSettings(PrnTaxInvoice).printer, "");
}
