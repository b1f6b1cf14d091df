#include "printing/PrintingWindows.h"

#include "printing/FrmPrn_selPRT.h"
#include "printing/FrmSlip_sale_prnoption.h"
#include "shell/WindowRegistry.h"

namespace printing {

namespace {

template <class F>
void Register() {
    shell::RegisterWindow(platform::FormClassName(F::staticMetaObject.className()),
                          [] { return new F(); });
}

}  // namespace

void RegisterWindows() {
    Register<FrmSlip_sale_prnoption>();
    Register<FrmPrn_selPRT>();
}

}  // namespace printing
