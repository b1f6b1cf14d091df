#include "printing/cuFpPreview.h"

#include <QApplication>
#include <QWidget>

#include "core/Session.h"
#include "platform/Seams.h"

namespace printing {

cuFpPreview* gFpPreview = nullptr;

cuFpPreview::~cuFpPreview() {
    static const char* const kPrintWindows[] = {"fuSPPrint_HeaderFooter", "fuSPPrint_PageSetup",
                                                "fuSPPrint_PrintDlg", "fuSPPrint_Preview"};
    if (!qApp) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        for (const char* name : kPrintWindows) {
            if (w->objectName() == QLatin1String(name)) {
                w->close();
                w->deleteLater();
            }
        }
    }
}

void cuFpPreview::SetAppName(const QString& sName) {
    appName_ = sName;
    appNameSet_ = true;
}

void cuFpPreview::CheckAppName() const {
    if (appNameSet_) return;
    platform::SysMsgBox(QString::fromUtf8("사용 프로그램이 설정되지 않았습니다."),
                        platform::vbOKOnly, core::gSession().gAppName);
}

void CreateFpPreview(const QString& appName) {
    delete gFpPreview;
    gFpPreview = new cuFpPreview;
    gFpPreview->SetAppName(appName);
}

void ReleaseFpPreview() {
    delete gFpPreview;
    gFpPreview = nullptr;
}

}  // namespace printing
