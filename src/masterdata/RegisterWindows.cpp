#include "masterdata/RegisterWindows.h"

#include "masterdata/FrmCust_admin.h"
#include "shell/WindowRegistry.h"

namespace masterdata {

void RegisterWindows() { RegisterCustWindows(); }

}  // namespace masterdata
