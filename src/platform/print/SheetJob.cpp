#include "platform/print/SheetJob.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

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

#include "platform/Seams.h"

namespace platform::print {

bool PrintSheetOnCurrentPrinter(const fpSpread& spread) {
    // Until the shared printer layer is in place there is no printer to print on.
    (void)spread;
    SysMsgBox(QString::fromUtf8("사용할 수 있는 프린터가 없습니다."), vbExclamation,
              QString::fromUtf8("인쇄"));
    return false;
}

}  // namespace platform::print
