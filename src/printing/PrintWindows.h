#pragma once
// The four windows of a grid print request, as the request, the preview and the dialogs open
// them. Each is loaded fresh for one opening and runs modally.
#include "shell/BusinessForm.h"

class QWidget;

namespace printing {

// Shows the print preview of gPrintSpread modally, with no owner; returns when it has closed.
void ShowPreviewWindow();
// The print dialog and the page setup, modal over `owner`.
void ShowPrintDialog(QWidget* owner);
void ShowPageSetup(QWidget* owner);
// The header and footer designer, modal over `owner`.
void ShowHeaderFooter(QWidget* owner);
// Closes the preview (the print dialog does after printing).
void ClosePreviewWindow();
// Closes whichever print windows are open: designer, page setup, print dialog, preview.
void ClosePrintWindows();

// The dialogs of a grid print request (page setup, print dialog, header and footer designer):
// fixed, centred on the screen, in the look of the grid print windows rather than the
// business windows' style; Esc presses their cancel button.
class GridPrintDialog : public shell::BusinessForm {
    Q_OBJECT
  public:
    // The cancel button: closes the dialog without applying anything.
    virtual void Cancel() { Unload(); }

  protected:
    GridPrintDialog(const QString& name, const QString& caption, int width, int height);
    void Form_KeyDown(int& keyCode, int shift) override;
};

}  // namespace printing
