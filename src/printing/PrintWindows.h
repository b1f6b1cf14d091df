#pragma once
// The four windows of a grid print request, as the request and its release reach them.

namespace printing {

// Shows the print preview of gPrintSpread modally, with no owner; returns when it has closed.
void ShowPreviewWindow();
// Closes whichever print windows are open: designer, page setup, print dialog, preview.
void ClosePrintWindows();

}  // namespace printing
