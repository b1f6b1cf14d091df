#include "masterdata/RegisterWindows.h"

#include "masterdata/FrmCust_admin.h"
#include "masterdata/FrmOffice_save.h"
#include "masterdata/FrmProd_admin.h"
#include "shell/WindowRegistry.h"

namespace masterdata {

void RegisterWindows() {
    RegisterCustWindows();
    RegisterProdWindows();
    shell::RegisterWindow<FrmOffice_save>();
}

}  // namespace masterdata
