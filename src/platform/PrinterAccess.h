#pragma once
// Printer access: the installed printers and one process-wide current printer
// that lives across calls, so that one routine can choose a printer, another
// draw on it and a third end the document.
//
// The current printer starts as the system's default printer, else the first
// installed one, else there is none. SetPrinterByName changes it.
//
// Coordinates: the painter works in device units (dots) with the origin at the
// top-left corner of the printable area. Never scale the painter to millimetres
// (point sizes of fonts would scale with it): convert with MmToDots instead.
// Text is placed with the top of its line at y, single line, no clipping,
// transparent background, and measured with the device's own font metrics.
//
// A job starts with the first drawing (Painter() or DrawTextMm), so a job that
// draws nothing sends no blank page. NewPage only counts until something is
// drawn on the new page, so NewPage directly before EndDoc adds no blank page.
//
// Test printers: when the environment variable SALVENOR_PRINTERS is set, its
// names (separated by ";", the first one the default) replace the system's
// list, and each job on one of them writes one new PDF file
// $SALVENOR_PRINT_DIR/<printer name>/job-0001.pdf, job-0002.pdf, ... (one more
// than the highest number there), A4 portrait unless the job sets landscape,
// full page with zero margins, at 1200 dots per inch. SALVENOR_PRINTERS set but
// empty means no printer at all. Without SALVENOR_PRINT_DIR the files go to
// "PrintOut" in the program folder. A "/" in a name becomes "_" in the folder.
//
// Failures throw AppError with a number and a description:
//   482 "설치된 프린터가 없습니다." — no printer is installed (never a silent PDF)
//   483 "프린터를 사용할 수 없습니다: <name>" — the printer cannot be opened or
//       stopped taking pages (not installed any more, unreachable, folder of a
//       test printer not writable)
//
// Everything here runs on the user-interface thread. Printer names are handed
// to the print system as data, never through a shell.
#include <QColor>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/AppError.h"

class QFont;
class QPainter;

namespace platform {

enum : int {
    errNoPrinter = 482,
    errPrinterFailed = 483,
};

// Device names of the installed printers, in the order the print system lists them.
QStringList InstalledPrinters();
bool HasPrinters();
// Device name of the current printer, "" when there is none.
QString CurrentPrinterName();
// Makes the installed printer named exactly `name` (case-sensitive, untrimmed)
// current; false and no change when none matches. Choosing another printer
// first ends a job still open on the old one.
bool SetPrinterByName(const QString& name);
// Re-reads the printer list and the test-printer settings and makes the
// default printer current again (ends an open job). For tests and set-up.
void ReloadPrinters();
// True when SALVENOR_PRINTERS stands in for the system's printers.
bool UsingTestPrinters();

class Printer {
  public:
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    const QString& DeviceName() const;
    // Copy count of the next job (1 at first). Test printers write one copy.
    int Copies() const;
    void SetCopies(int n);
    // Orientation and document name of the next job (set before drawing).
    bool Landscape() const;
    void SetLandscape(bool landscape);
    void SetDocName(const QString& name);

    // Dots per inch of the device, and millimetres in dots.
    double Resolution() const;
    double MmToDots(double mm) const { return mm * Resolution() / 25.4; }
    // Size of the printable area in millimetres, in the current orientation.
    QSizeF PrintableSizeMm() const;
    // Width of a single line of text in millimetres, in the device's metrics.
    double TextWidthMm(const QString& text, const QFont& font);
    // Draws one line with the top of its line at (x, y) millimetres from the
    // printable-area corner. Starts the job when needed.
    void DrawTextMm(double xMm, double yMm, const QString& text, const QFont& font,
                    const QColor& color);

    // The painter of the open job, starting the job when needed. Its transform
    // is the identity in device units; restore any change you make.
    QPainter& Painter();
    // True once the job has drawn something (a page will come out).
    bool JobOpen() const;
    // Page of the job that drawing goes to, from 1.
    int JobPage() const;
    // Ends the page; the next one starts when something is drawn on it.
    void NewPage();
    // Ends the document: hands the job to the printer or writes the file.
    // Does nothing when nothing was drawn.
    void EndDoc();
    // Drops the open job without printing.
    void KillDoc();
    // Test printers: the PDF written by the last EndDoc ("" on real printers).
    const QString& LastOutputFile() const;

  private:
    friend Printer& CurrentPrinter();
    friend bool SetPrinterByName(const QString&);
    friend void ReloadPrinters();
    Printer(const QString& deviceName, bool testPrinter);
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The current printer; throws AppError 482 when no printer is installed.
// Do not keep the reference across SetPrinterByName or ReloadPrinters.
Printer& CurrentPrinter();

}  // namespace platform
