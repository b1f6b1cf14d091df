#include "platform/print/SheetJob.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "platform/PrinterAccess.h"
#include "platform/Seams.h"
#include "platform/grid/fpSpread.h"
#include "platform/print/SheetLayout.h"

namespace platform::print {

bool PrintSheetOn(const fpSpread& spread, QPrinter& printer) {
    const SheetPlan plan = PlanSheet(spread);
    const QList<int> pages = PagesToPrint(spread, plan);
    if (pages.isEmpty()) return true;
    const fpSpread::PrintAttributes& a = spread.Print();
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QSizeF(a.paperWidth / 1440.0, a.paperHeight / 1440.0),
                                  QPageSize::Inch, QString(), QPageSize::FuzzyMatch));
    printer.setPageOrientation(plan.orientation == 2 ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    QPainter p;
    if (!p.begin(&printer)) return false;
    // The whole paper in device units (full page: the device origin is the paper corner).
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    bool first = true;
    for (int n : pages) {
        if (!first) printer.newPage();
        first = false;
        PaintSheetPage(spread, plan, n, p, QRectF(QPointF(0, 0), paper.size()));
    }
    return p.end();
}

bool PrintSheetToPdf(const fpSpread& spread, const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return PrintSheetOn(spread, printer);
}

}  // namespace platform::print

namespace platform::print {

bool PrintSheetOnCurrentPrinter(const fpSpread& spread) {
    const SheetPlan plan = PlanSheet(spread);
    const QList<int> pages = PagesToPrint(spread, plan);
    try {
        Printer& printer = CurrentPrinter();  // no printer: a message, never a silent PDF
        if (pages.isEmpty()) return true;
        printer.SetLandscape(plan.orientation == 2);
        printer.SetDocName(QStringLiteral("Salvenor"));
        // The printer's painter has its origin at the printable-area corner (the paper corner
        // on the test printers), so margins count from there.
        const double dpi = printer.Resolution();
        const QRectF paper(0, 0, plan.paperWidth * dpi / 1440.0, plan.paperHeight * dpi / 1440.0);
        bool first = true;
        for (int n : pages) {
            if (!first) printer.NewPage();
            first = false;
            PaintSheetPage(spread, plan, n, printer.Painter(), paper);
        }
        printer.EndDoc();
        return true;
    } catch (const AppError& e) {
        // The grid's own notice, as the print component gives it: no procedure of the
        // program is on the way, and the platform sits below the program's error boxes.
        SysMsgBox(e.description(), vbExclamation, QCoreApplication::applicationName());
        return false;
    }
}

}  // namespace platform::print
