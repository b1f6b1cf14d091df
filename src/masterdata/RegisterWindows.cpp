#include "masterdata/RegisterWindows.h"

#include "masterdata/FrmCust_admin.h"
#include "masterdata/FrmOffice_save.h"
#include "masterdata/FrmProd_admin.h"
#include "masterdata/frmLUser_admin.h"
#include "shell/WindowRegistry.h"

namespace masterdata {

void RegisterWindows() {
    RegisterCustWindows();
    RegisterProdWindows();
    // The main window's entry "&1. 사업장 관리" opens it by name.
    shell::RegisterWindow<FrmOffice_save>();
    // "&2. 사용자 관리".
    shell::RegisterWindow<frmLUser_admin>();
}

}  // namespace masterdata
