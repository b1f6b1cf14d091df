/*
 * Opens and closes the four grid print windows. Each Show function unloads any instance still
 * loaded, loads a fresh one and runs it modally. The preview runs with no owner; the other three
 * run over the given owner. GridPrintDialog supplies its subclasses' frame (fixed size,
 * screen-centred, formStyle off) and routes Esc to the virtual Cancel. ClosePrintWindows unloads
 * whatever is loaded, designer first and preview last.
 */
#include "printing/PrintWindows.h"

#include "platform/Forms.h"
#include "printing/fuSPPrint_HeaderFooter.h"
#include "printing/fuSPPrint_PageSetup.h"
#include "printing/fuSPPrint_Preview.h"
#include "printing/fuSPPrint_PrintDlg.h"
#include "shell/muFormCtrl.h"

namespace printing {

namespace {
// A fresh window for each opening: an instance left from an earlier opening is released by
// Load, one still loaded is unloaded first.
template <class F>
F* Fresh() {
    if (F* old = platform::Loaded<F>()) platform::UnloadForm(old);
    return platform::Load<F>();
}
}  // namespace

void ShowPreviewWindow() { shell::ShowFormModal(Fresh<fuSPPrint_Preview>(), nullptr); }

void ShowPrintDialog(QWidget* owner) { shell::ShowFormModal(Fresh<fuSPPrint_PrintDlg>(), owner); }

void ShowPageSetup(QWidget* owner) { shell::ShowFormModal(Fresh<fuSPPrint_PageSetup>(), owner); }

void ShowHeaderFooter(QWidget* owner) {
    shell::ShowFormModal(Fresh<fuSPPrint_HeaderFooter>(), owner);
}

GridPrintDialog::GridPrintDialog(const QString& name, const QString& caption, int width, int height)
    : BusinessForm(name, [&] {
          shell::FormFrame fs = shell::DialogFrame(caption, width, height);
          fs.place = shell::Place::ScreenCentred;
          fs.formStyle = false;
          return fs;
      }()) {}

void GridPrintDialog::Form_KeyDown(int& keyCode, int shift) {
    // Esc cancels only with no Shift, Ctrl or Alt held down.
    if (shift == 0 && keyCode == platform::vbKeyEscape) {
        keyCode = 0;
        // Cancel is virtual, so a subclass's own cancel action runs here as well.
        Cancel();
    }
}

void ClosePreviewWindow() {
    if (auto* pv = platform::Loaded<fuSPPrint_Preview>()) pv->Unload();
}

void ClosePrintWindows() {
    if (auto* f = platform::Loaded<fuSPPrint_HeaderFooter>()) f->Unload();
    if (auto* f = platform::Loaded<fuSPPrint_PageSetup>()) f->Unload();
    if (auto* f = platform::Loaded<fuSPPrint_PrintDlg>()) f->Unload();
    if (auto* f = platform::Loaded<fuSPPrint_Preview>()) f->Unload();
}

}  // namespace printing
