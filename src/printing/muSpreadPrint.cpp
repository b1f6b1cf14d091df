/*
 * Holds the state shared by the grid print request and its windows, and reads and writes their
 * settings under "<gPrintAppName>_PritSetUp" / gPrintRegKey. It also maps zoom indices onto a
 * preview control and builds the header and footer code strings. LoadPrintSetup ties these
 * together by copying stored margins, orientation and option boxes onto a grid's print settings.
 */
#include "printing/muSpreadPrint.h"

#include <QStringList>
#include <cmath>

#include "core/NumberRules.h"
#include "core/muString.h"
#include "platform/Seams.h"
#include "platform/SettingsStore.h"
#include "platform/grid/fpSpread.h"
#include "platform/print/fpSpreadPreview.h"

using core::U;

namespace printing {

// A single function-local static instance shared by every caller.
PrintState& gPrinting() {
    static PrintState state;
    return state;
}

QString PrintSettingsApp() { return gPrinting().gPrintAppName + QStringLiteral("_PritSetUp"); }

QString GetPrintSetting(const QString& key, const QString& def) {
    return platform::GetSetting(PrintSettingsApp(), gPrinting().gPrintRegKey, key, def);
}

void SavePrintSetting(const QString& key, const QString& value) {
    platform::SaveSetting(PrintSettingsApp(), gPrinting().gPrintRegKey, key, value);
}

QStringList ZoomEntries() {
    return {
        QStringLiteral("200%"),       QStringLiteral("150%"),       QStringLiteral("100%"),
        QStringLiteral("75%"),        QStringLiteral("50%"),        QStringLiteral("25%"),
        QStringLiteral("10%"),        QStringLiteral("Page Width"), QStringLiteral("Page Height"),
        QStringLiteral("Whole Page"), QStringLiteral("Two Pages"),  QStringLiteral("Three Pages"),
        QStringLiteral("Four Pages"), QStringLiteral("Six Pages")};
}

void ApplyPreviewZoom(platform::fpSpreadPreview* pv, short zoomIndex) {
    if (!pv) return;
    using P = platform::fpSpreadPreview;
    static const int kPercent[] = {200, 150, 100, 75, 50, 25, 10};
    // Indices 0..6 pick a fixed percentage from kPercent, e.g. 3 gives 75%.
    if (zoomIndex >= 0 && zoomIndex <= 6) {
        pv->SetViewType(P::ViewPercentage);
        pv->SetZoomPercentage(kPercent[zoomIndex]);
    } else if (zoomIndex == 7) {
        pv->SetViewType(P::ViewPageWidth);
    } else if (zoomIndex == 8) {
        pv->SetViewType(P::ViewPageHeight);
    } else if (zoomIndex == 9) {
        pv->SetViewType(P::ViewWholePage);
    } else if (zoomIndex >= 10 && zoomIndex <= 13) {
        // 10..13 lay out 2×1, 3×1, 2×2 and 3×2 pages, matching "Two", "Three", "Four" and "Six
        // Pages" in ZoomEntries.
        static const int kAcross[] = {2, 3, 2, 3}, kDown[] = {1, 1, 2, 2};
        pv->SetViewType(P::ViewMultiplePages);
        pv->SetPagesAcross(kAcross[zoomIndex - 10]);
        pv->SetPagesDown(kDown[zoomIndex - 10]);
    }
}

void SetPreviewZoom(short zoomIndex) {
    ApplyPreviewZoom(gPrinting().gPrintPreviewControl, zoomIndex);
}

QString PrintFontDefs() {
    return U(
        "/fn\"굴림체\"/fz\"16\"/fb1/fu0/fs1"
        "/fn\"굴림체\"/fz\"10\"/fb1/fu0/fs2"
        "/fn\"굴림체\"/fz\"10\"/fb0/fu0/fs3"
        "/fn\"굴림체\"/fz\"10\"/fb1/fu0/fs4"
        "/fn\"굴림체\"/fz\"9\"/fb0/fu0/fs5");
}

QString BuildPrintHeader(const QString& sTitle, const QString& sHeadLeft,
                         const QString& sHeadCenter) {
    return PrintFontDefs() + QStringLiteral("/f1/c") + sTitle + QStringLiteral("/n/n/f2/l") +
           sHeadLeft + QStringLiteral("/f4/c") + sHeadCenter + QStringLiteral("/n");
}

QString BuildPrintFooter(bool bPrintFoot, const QString& sPrintFootText) {
    QString t = sPrintFootText;
    // CR LF is turned into "/n" even when the page and date line is left out.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("/n"));
    if (!bPrintFoot) return t;
    return t + PrintFontDefs() + U("/n/f3/lPage:/p/f5/c출력일:") +
           platform::Now().date().toString(QStringLiteral("yyyy.MM.dd"));
}

namespace {
// A stored margin in inches as twips; the grid holds whole twips (half to even, as the
// original integer conversion).
int InchesToTwips(const QString& text) {
    // Example: "0.5" gives 720 twips. Rounding to nearest drops small fractions, so 1.0003 inches
    // gives 1440.
    return static_cast<int>(std::nearbyint(core::Val(text) * 1440.0));
}

// Default values are written as their shortest decimal text, as they would be stored.
QString Num(double v) { return QString::number(v, 'g', 15); }

short ReadShort(const QString& text) {
    const double v = core::Val(text);
    // Text that is out of range or not finite gives 0.
    if (!std::isfinite(v) || v > 32767 || v < -32768) return 0;
    return static_cast<short>(std::nearbyint(v));
}
}  // namespace

void LoadPrintSetup(platform::fpSpread* spread, const QString& sTitle, const QString& sHeadLeft,
                    const QString& sHeadCenter, int printOT, double fLeft, double fRight,
                    double fTop, double fBottom, bool bPrintFoot, const QString& sPrintFootText) {
    if (!spread) return;
    auto& a = spread->Print();
    // Each margin defaults to the request's own value in inches when nothing is stored.
    a.marginTop = InchesToTwips(GetPrintSetting(QStringLiteral("PrintMarginTop"), Num(fTop)));
    a.marginBottom =
        InchesToTwips(GetPrintSetting(QStringLiteral("PrintMarginBottom"), Num(fBottom)));
    a.marginLeft = InchesToTwips(GetPrintSetting(QStringLiteral("PrintMarginLeft"), Num(fLeft)));
    a.marginRight = InchesToTwips(GetPrintSetting(QStringLiteral("PrintMarginRight"), Num(fRight)));
    a.orientation =
        ReadShort(GetPrintSetting(QStringLiteral("PrintOrientation"), QString::number(printOT)));
    a.header = BuildPrintHeader(sTitle, sHeadLeft, sHeadCenter);
    a.footer = BuildPrintFooter(bPrintFoot, sPrintFootText);
    // Stored before option 8 may clear the grid's footer, so the print dialog can put it back
    // later.
    gPrinting().gPrintFooter = a.footer;

    auto opt = [](int n, const char* def) {
        return ReadShort(
            GetPrintSetting(QStringLiteral("CheckBox_%1").arg(n), QString::fromLatin1(def)));
    };
    const short o0 = opt(0, "1"), o1 = opt(1, "1"), o2 = opt(2, "1"), o3 = opt(3, "1");
    const short o5 = opt(5, "1"), o6 = opt(6, "1"), o8 = opt(8, "1");
    // When fit to page is forbidden, the grid keeps whatever scaling method it already had.
    if (gPrinting().gPrintScalingMethod != 0) a.scalingMethod = opt(7, "0");

    // The range always starts as the whole sheet; the print dialog sets another range only when
    // printing.
    a.rangeType = 0;
    a.colHeaders = o0 != 0;
    a.rowHeaders = o1 != 0;
    a.border = o3 != 0;
    a.color = o5 != 0;
    a.gridLines = o2 != 0;
    a.shadows = o6 != 0;
    a.useDataMax = false;
    if (o8 == 0) a.footer.clear();
}

}  // namespace printing
