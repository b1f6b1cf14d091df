// The process-wide current printer on test printers: choice by exact name,
// lazily started jobs, millimetre placement read back from the PDF.
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QTemporaryFile>

#include "core/muString.h"
#include "platform/PrinterAccess.h"
#include "support/TestPrinters.h"

using platform::CurrentPrinter;
using platform::CurrentPrinterName;
using platform::SetPrinterByName;
using testsupport::PdfPageCount;
using testsupport::PdfWords;
using testsupport::TestPrinters;

namespace {
using core::U;
QFont Gulimche(double pt) {
    QFont f(U("굴림체"));
    f.setPointSizeF(pt);
    return f;
}
}  // namespace

TEST(PrinterAccess, ChoosesPrintersByExactNameAndKeepsTheChoice) {
    TestPrinters tp({"PDF-A", "PDF-B", U("사무실 프린터")});
    EXPECT_EQ(platform::InstalledPrinters(), (QStringList{"PDF-A", "PDF-B", U("사무실 프린터")}));
    EXPECT_EQ(CurrentPrinterName(), "PDF-A");  // the first test printer is the default
    EXPECT_TRUE(SetPrinterByName(U("사무실 프린터")));
    EXPECT_EQ(CurrentPrinter().DeviceName(), U("사무실 프린터"));
    for (const QString& wrong : {QString(), QString("pdf-b"), QString("PDF-B "), QString("PDF")}) {
        EXPECT_FALSE(SetPrinterByName(wrong)) << wrong.toStdString();
        EXPECT_EQ(CurrentPrinterName(), U("사무실 프린터"));
    }
    EXPECT_TRUE(SetPrinterByName("PDF-B"));
    CurrentPrinter().SetCopies(3);
    EXPECT_EQ(CurrentPrinter().Copies(), 3);  // one object across calls
    platform::ReloadPrinters();
    EXPECT_EQ(CurrentPrinterName(), "PDF-A");
}

TEST(PrinterAccess, NoPrinterIsAnErrorNeverAFile) {
    TestPrinters none({});
    EXPECT_FALSE(platform::HasPrinters());
    EXPECT_EQ(CurrentPrinterName(), "");
    EXPECT_FALSE(SetPrinterByName("PDF-A"));
    try {
        CurrentPrinter();
        FAIL() << "no printer must not give a printer";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.number(), platform::errNoPrinter);
        EXPECT_EQ(e.description(), U("설치된 프린터가 없습니다."));
    }
}

TEST(PrinterAccess, AJobThatCannotStartSaysWhichPrinter) {
    TestPrinters tp({"PDF-A"});
    QTemporaryFile blocker;  // a file where the output folder should be
    ASSERT_TRUE(blocker.open());
    qputenv("SALVENOR_PRINT_DIR", blocker.fileName().toUtf8());
    try {
        CurrentPrinter().DrawTextMm(0, 0, "x", Gulimche(9), Qt::black);
        FAIL() << "the job cannot start";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.number(), platform::errPrinterFailed);
        EXPECT_EQ(e.description(), U("프린터를 사용할 수 없습니다: PDF-A"));
    }
    EXPECT_FALSE(CurrentPrinter().JobOpen());
}

TEST(PrinterAccess, JobsStartWithTheFirstDrawingAndWriteOneFileEach) {
    TestPrinters tp({"PDF-A", "PDF-B"});
    platform::Printer& p = CurrentPrinter();
    // Nothing drawn: no job and no blank page, even after a page end.
    p.NewPage();
    p.EndDoc();
    EXPECT_TRUE(tp.Jobs("PDF-A").isEmpty());

    EXPECT_EQ(p.JobPage(), 1);
    p.DrawTextMm(20, 30, "First", Gulimche(9), Qt::black);
    EXPECT_TRUE(p.JobOpen());
    p.NewPage();
    p.NewPage();
    EXPECT_EQ(p.JobPage(), 3);
    p.DrawTextMm(0, 0, "Third", Gulimche(9), Qt::black);
    p.NewPage();  // directly before the end: no blank fourth page
    p.EndDoc();
    EXPECT_FALSE(p.JobOpen());
    ASSERT_EQ(tp.Jobs("PDF-A").size(), 1);
    const QString job = tp.Jobs("PDF-A").first();
    EXPECT_TRUE(job.endsWith("PDF-A/job-0001.pdf"));
    EXPECT_EQ(p.LastOutputFile(), job);
    EXPECT_EQ(PdfPageCount(job), 3);
    const auto words = PdfWords(job);
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[0].page, 1);
    EXPECT_NEAR(words[0].left, 20, 0.05);  // top of the line at y, full page
    EXPECT_NEAR(words[0].top, 30, 0.05);
    EXPECT_EQ(words[1].page, 3);
    EXPECT_NEAR(words[1].left, 0, 0.05);
    EXPECT_NEAR(words[1].top, 0, 0.05);

    // Width in the device's metrics: "굴림체" is fixed pitch, half an em per Latin letter.
    EXPECT_NEAR(p.TextWidthMm("ABCD", Gulimche(9)), 4 * 4.5 * 25.4 / 72, 0.01);
    EXPECT_NEAR(p.TextWidthMm(U("가나"), Gulimche(9)), 2 * 9 * 25.4 / 72, 0.01);

    // The next job gets the next number; a landscape job has a landscape page.
    p.SetLandscape(true);
    EXPECT_NEAR(p.PrintableSizeMm().width(), 297, 0.5);
    p.Painter().drawLine(0, 0, 100, 100);
    p.EndDoc();
    ASSERT_EQ(tp.Jobs("PDF-A").size(), 2);
    EXPECT_TRUE(tp.Jobs("PDF-A")[1].endsWith("job-0002.pdf"));

    // A dropped job leaves no file; switching printers sends an open job first.
    p.DrawTextMm(10, 10, "Dropped", Gulimche(9), Qt::black);
    p.KillDoc();
    EXPECT_EQ(tp.Jobs("PDF-A").size(), 2);
    CurrentPrinter().DrawTextMm(10, 10, "Sent", Gulimche(9), Qt::black);
    ASSERT_TRUE(SetPrinterByName("PDF-B"));
    ASSERT_EQ(tp.Jobs("PDF-A").size(), 3);
    EXPECT_EQ(testsupport::PdfPageText(tp.Jobs("PDF-A")[2], 1), "Sent");
    EXPECT_TRUE(tp.Jobs("PDF-B").isEmpty());
}

TEST(PrinterAccess, WindowsFontNamesResolveToTheStandInFonts) {
    EXPECT_EQ(QFontInfo(QFont(U("굴림체"))).family(), "NanumGothicCoding");
    EXPECT_EQ(QFontInfo(QFont(U("굴림"))).family(), "NanumGothic");
    EXPECT_EQ(QFontInfo(QFont("MS Sans Serif")).family(), "DejaVu Sans");
}
