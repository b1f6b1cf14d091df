#include "masterdata/RegisterWindows.h"

#include "masterdata/FrmCust_admin.h"
#include "shell/WindowRegistry.h"

namespace masterdata {

void RegisterWindows() {
    // The main window's entry "&3. 거래처 관리" (Ctrl+F9) opens it by name.
    shell::RegisterWindow<FrmCust_admin>();
}

}  // namespace masterdata
