#include "slips/RegisterWindows.h"

#include "shell/WindowRegistry.h"
#include "slips/FrmClearData.h"
#include "slips/FrmSlip_sale.h"
#include "slips/FrmTax_1.h"
#include "slips/FrmTax_2.h"

namespace slips {

void RegisterWindows() {
    // The main window's entries open them by name.
    shell::RegisterWindow<FrmClearData>();
    shell::RegisterWindow<FrmSlip_sale>();
    shell::RegisterWindow<FrmTax_1>();
    shell::RegisterWindow<FrmTax_2>();
}

}  // namespace slips
