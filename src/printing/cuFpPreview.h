#pragma once
// The grid print request. Every list and report window prints its grid through one call:
//
//   printing::SpreadPreview(spList, objectName(), U("거래처 리스트"),
//                           core::gSession().gOfficeName, center, 2, 0.5, 0.5, 0.5, 0.5);
//
// which puts the window's stored page setup and print options onto the grid, builds the
// printed header and footer, and shows the print preview modally; it returns when the preview
// has been closed (after printing or not).
//
// One instance, gFpPreview, lives from start-up to shut-down and names the settings
// application (SetAppName); releasing it closes any print window still open.
#include <QString>

namespace platform {
class fpSpread;
}

namespace printing {

class cuFpPreview {
  public:
    cuFpPreview() = default;
    // Releasing the object closes the four grid print windows, designer first, preview last.
    ~cuFpPreview();
    cuFpPreview(const cuFpPreview&) = delete;
    cuFpPreview& operator=(const cuFpPreview&) = delete;

    // The grid print request (see the file comment). obj: the grid; sRegKey: the caller's
    // window name (section of its print settings); sTitle: centred on the first header line;
    // sHeadLeft / sHeadCenter: left and centre of the third header line; printOT and the
    // margins (inches): used while nothing is stored; bPrintFoot: page-number and print-date
    // footer; iPrintScalingMethod: 0 forbids fit to page; sPrintFootText: extra footer lines
    // (CR LF separated) above the page-number line.
    void SpreadPreview(platform::fpSpread* obj, const QString& sRegKey, const QString& sTitle,
                       const QString& sHeadLeft, const QString& sHeadCenter, int printOT = 1,
                       double fLeft = 0.25, double fRight = 0.25, double fTop = 0.5,
                       double fBottom = 0.5, bool bPrintFoot = true, short iPrintScalingMethod = 1,
                       const QString& sPrintFootText = QString());
    // Names the settings application of the grid print settings ("<sName>_PritSetUp").
    void SetAppName(const QString& sName);
};

// Start-up: creates gFpPreview (replacing any) and names it.
void CreateFpPreview(const QString& appName);
// Shut-down: releases gFpPreview.
void ReleaseFpPreview();

// The request through gFpPreview (a passing instance when there is none), so a window needs
// only this one call.
void SpreadPreview(platform::fpSpread* obj, const QString& sRegKey, const QString& sTitle,
                   const QString& sHeadLeft, const QString& sHeadCenter, int printOT = 1,
                   double fLeft = 0.25, double fRight = 0.25, double fTop = 0.5,
                   double fBottom = 0.5, bool bPrintFoot = true, short iPrintScalingMethod = 1,
                   const QString& sPrintFootText = QString());

}  // namespace printing
