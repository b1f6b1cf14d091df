/*
 * Registers the print-settings dialog, then the printer-choice dialog, with the window registry.
 */
#include "printing/PrintingWindows.h"

#include "printing/FrmPrn_selPRT.h"
#include "printing/FrmSlip_sale_prnoption.h"
#include "shell/WindowRegistry.h"

namespace printing {

void RegisterWindows() {
    shell::RegisterWindow<FrmSlip_sale_prnoption>();
    shell::RegisterWindow<FrmPrn_selPRT>();
}

}  // namespace printing
