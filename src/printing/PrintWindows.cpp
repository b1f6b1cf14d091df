#include "printing/PrintWindows.h"

#include <QApplication>
#include <QWidget>

namespace printing {

void ShowPreviewWindow() {}

void ClosePrintWindows() {
    static const char* const kPrintWindows[] = {"fuSPPrint_HeaderFooter", "fuSPPrint_PageSetup",
                                                "fuSPPrint_PrintDlg", "fuSPPrint_Preview"};
    if (!qApp) return;
    for (const char* name : kPrintWindows) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(name)) w->close();
        }
    }
}

}  // namespace printing
