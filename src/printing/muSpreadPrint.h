#pragma once
// What the grid print request and its four windows (preview, page setup, print dialog,
// header/footer designer) share: the grid of the running request, where its settings live,
// the preview zoom, and the header and footer code strings every printout gets.
//
// Settings: application PrintSettingsApp() ("<gPrintAppName>_PritSetUp"), one section per
// printing window (gPrintRegKey), every value text.
#include <QString>

namespace platform {
class fpSpread;
class fpSpreadPreview;
}  // namespace platform

namespace printing {

class cuFpPreview;

// Everything the grid print request and its windows share, in one place (as the
// session's values are, core::gSession()).
struct PrintState {
    // The grid of the latest request; every print window acts on it.
    platform::fpSpread* gPrintSpread = nullptr;
    // Section of the grid print settings: the requesting window's name.
    QString gPrintRegKey;
    // Settings application name given by SetAppName; empty until then.
    QString gPrintAppName;
    // Current zoom index, 0..13 (see SetPreviewZoom).
    short gPrintZoomType = 8;
    // The latest request's scaling method; 0 forbids fit to page.
    short gPrintScalingMethod = 0;
    // The footer as the latest request built it; the print dialog puts it back.
    QString gPrintFooter;
    // The preview control of the open preview window, or null.
    platform::fpSpreadPreview* gPrintPreviewControl = nullptr;
    // The one grid print object, from start-up (CreateFpPreview) to shut-down
    // (ReleaseFpPreview); null outside that time.
    cuFpPreview* gFpPreview = nullptr;
};
PrintState& gPrinting();

// "<gPrintAppName>_PritSetUp".
QString PrintSettingsApp();
// One grid print setting of section gPrintRegKey (def when missing), and storing one.
QString GetPrintSetting(const QString& key, const QString& def);
void SavePrintSetting(const QString& key, const QString& value);

// Zoom entries in index order, as the page setup lists them.
QStringList ZoomEntries();
// Applies zoom index 0..13 to the preview control of the preview window; any other index
// (or no open preview) changes nothing.
void SetPreviewZoom(short zoomIndex);
// Applies zoom index 0..13 to a given preview control.
void ApplyPreviewZoom(platform::fpSpreadPreview* preview, short zoomIndex);

// The five font definitions shared by header and footer.
QString PrintFontDefs();
// "<fonts>/f1/c<title>/n/n/f2/l<left>/f4/c<center>/n"; texts go in as they are, so a "/"
// in them acts as a code.
QString BuildPrintHeader(const QString& sTitle, const QString& sHeadLeft,
                         const QString& sHeadCenter);
// The footer: extra text (CR LF -> "/n") and, when bPrintFoot, the page-number and print-date
// line with today's date from the clock seam.
QString BuildPrintFooter(bool bPrintFoot, const QString& sPrintFootText);

// Puts the stored page setup and print options of section gPrintRegKey onto the grid and
// builds its header and footer; the arguments are the request's defaults.
void LoadPrintSetup(platform::fpSpread* spread, const QString& sTitle, const QString& sHeadLeft,
                    const QString& sHeadCenter, int printOT, double fLeft, double fRight,
                    double fTop, double fBottom, bool bPrintFoot, const QString& sPrintFootText);

}  // namespace printing
