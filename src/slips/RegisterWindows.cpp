#include "slips/RegisterWindows.h"

#include "shell/WindowRegistry.h"
#include "slips/FrmSlip_sale.h"

namespace slips {

void RegisterWindows() { shell::RegisterWindow<FrmSlip_sale>(); }

}  // namespace slips
