#include "slips/RegisterWindows.h"

#include "shell/WindowRegistry.h"
#include "slips/FrmClearData.h"
#include "slips/FrmSlip_sale.h"

namespace slips {

void RegisterWindows() {
    // The main window's entries open them by name.
    shell::RegisterWindow<FrmClearData>();
    shell::RegisterWindow<FrmSlip_sale>();
}

}  // namespace slips
