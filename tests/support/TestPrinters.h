#pragma once
// Test printers for one test: installs the names as the printer list (the
// first is the default) with a private output folder, and reads printed PDFs
// back through poppler's command-line tools.
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class TestPrinters {
  public:
    // An empty list means no printer at all.
    explicit TestPrinters(const QStringList& names);
    ~TestPrinters();
    TestPrinters(const TestPrinters&) = delete;
    TestPrinters& operator=(const TestPrinters&) = delete;

    // The job files one printer has written, in job order.
    QStringList Jobs(const QString& printer) const;

  private:
    QTemporaryDir dir_;
    QByteArray oldPrinters_, oldDir_;
};

// One word of a PDF, its box in millimetres from the page's top-left corner.
struct PdfWord {
    int page = 0;  // from 1
    QString text;
    double left = 0, top = 0, right = 0, bottom = 0;
};
QList<PdfWord> PdfWords(const QString& pdf);
int PdfPageCount(const QString& pdf);
// The words of one page joined without blanks (Nanum fonts lose word spaces).
QString PdfPageText(const QString& pdf, int page);

// One run of text with its font, as poppler reports it.
struct PdfTextRun {
    int page = 0;
    QString text;
    QString family;   // e.g. "NanumGothicCoding"
    double size = 0;  // points
    QString color;    // "#rrggbb"
    bool bold = false;
};
QList<PdfTextRun> PdfTextRuns(const QString& pdf);

}  // namespace testsupport
