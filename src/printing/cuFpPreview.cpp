/*
 * Runs the grid print request through the shared gPrinting() state. SpreadPreview records the
 * grid, the scaling method and the settings section there. It applies the stored page setup with
 * LoadPrintSetup, reads the zoom type and shows the preview modally. The free functions manage the
 * single gFpPreview. The free SpreadPreview falls back to a temporary instance, whose destructor
 * closes all print windows once the preview returns.
 */
#include "printing/cuFpPreview.h"

#include <QApplication>
#include <QWidget>
#include <cmath>

#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muString.h"
#include "platform/Seams.h"
#include "platform/grid/fpSpread.h"
#include "printing/PrintWindows.h"
#include "printing/muSpreadPrint.h"

using core::U;

namespace printing {

cuFpPreview::~cuFpPreview() { ClosePrintWindows(); }

void cuFpPreview::SetAppName(const QString& sName) { gPrinting().gPrintAppName = sName; }

void cuFpPreview::SpreadPreview(platform::fpSpread* obj, const QString& sRegKey,
                                const QString& sTitle, const QString& sHeadLeft,
                                const QString& sHeadCenter, int printOT, double fLeft,
                                double fRight, double fTop, double fBottom, bool bPrintFoot,
                                short iPrintScalingMethod, const QString& sPrintFootText) {
    // A null grid ends the request with no preview and leaves the global state unchanged.
    if (!obj) return;
    gPrinting().gPrintSpread = obj;
    gPrinting().gPrintScalingMethod = iPrintScalingMethod;
    obj->Print().scalingMethod = iPrintScalingMethod;
    // A missing application name only produces a message; the request still continues.
    if (gPrinting().gPrintAppName.isEmpty())
        platform::SysMsgBox(U("사용 프로그램이 설정되지 않았습니다."), platform::vbOKOnly,
                            core::gSession().gAppName);
    gPrinting().gPrintRegKey = sRegKey;
    LoadPrintSetup(gPrinting().gPrintSpread, sTitle, sHeadLeft, sHeadCenter, printOT, fLeft, fRight,
                   fTop, fBottom, bPrintFoot, sPrintFootText);
    // The stored zoom text defaults to "8". Values outside the short range become 0. Otherwise the
    // value is rounded to nearest even, so "2.5" gives 2 and "40000" gives 0.
    const double zoom =
        core::Val(GetPrintSetting(QStringLiteral("PrintZoomType"), QStringLiteral("8")));
    gPrinting().gPrintZoomType =
        (zoom >= -32768 && zoom <= 32767) ? static_cast<short>(std::nearbyint(zoom)) : 0;
    ShowPreviewWindow();
}

void CreateFpPreview(const QString& appName) {
    // Deleting a previous instance closes any open print windows through its destructor; deleting
    // null does nothing.
    delete gPrinting().gFpPreview;
    gPrinting().gFpPreview = new cuFpPreview;
    gPrinting().gFpPreview->SetAppName(appName);
}

void ReleaseFpPreview() {
    delete gPrinting().gFpPreview;
    gPrinting().gFpPreview = nullptr;
    gPrinting().gPrintAppName.clear();  // the name came with the object and goes with it
}

void SpreadPreview(platform::fpSpread* obj, const QString& sRegKey, const QString& sTitle,
                   const QString& sHeadLeft, const QString& sHeadCenter, int printOT, double fLeft,
                   double fRight, double fTop, double fBottom, bool bPrintFoot,
                   short iPrintScalingMethod, const QString& sPrintFootText) {
    if (gPrinting().gFpPreview) {
        gPrinting().gFpPreview->SpreadPreview(obj, sRegKey, sTitle, sHeadLeft, sHeadCenter, printOT,
                                              fLeft, fRight, fTop, fBottom, bPrintFoot,
                                              iPrintScalingMethod, sPrintFootText);
        return;
    }
    // The temporary instance is destroyed at the end of this scope, after the modal preview has
    // returned. Its destructor then closes any print window still loaded.
    cuFpPreview passing;
    passing.SpreadPreview(obj, sRegKey, sTitle, sHeadLeft, sHeadCenter, printOT, fLeft, fRight,
                          fTop, fBottom, bPrintFoot, iPrintScalingMethod, sPrintFootText);
}

}  // namespace printing
