/*
 * Makes each report window openable by name. Every window class is registered with the window
 * registry under a form name derived from its Qt class name, together with a factory that builds a
 * new instance of that class on each call.
 */
#include "reports/ReportWindows.h"

#include "reports/DailyLedgers.h"
#include "reports/DailySettlement.h"
#include "reports/ProductLedgers.h"
#include "reports/Rankings.h"
#include "reports/TaxSummaries.h"
#include "reports/VisitStatus.h"
#include "shell/WindowRegistry.h"

namespace reports {

namespace {

// The name comes from the class's Qt meta-object, so a class without Q_OBJECT would be registered
// under its base class's name.
template <class F>
void Register() {
    shell::RegisterWindow(platform::FormClassName(F::staticMetaObject.className()),
                          [] { return new F(); });
}

}  // namespace

// Fifteen windows, one Register call each. A window missing from this list cannot be opened by
// name.
void RegisterWindows() {
    Register<FrmRpt_1_1>();
    Register<FrmRpt_1_2>();
    Register<FrmRpt_1_3>();
    Register<FrmRpt_3>();
    Register<FrmRpt_6_1>();
    Register<FrmRpt_6_2>();
    Register<FrmRpt_2>();
    Register<FrmRpt_7_1>();
    Register<FrmRpt_7_2>();
    Register<FrmRpt_5_1>();
    Register<FrmRpt_5_2>();
    Register<FrmRpt_5_3>();
    Register<FrmTax_3_1>();
    Register<FrmTax_3_2>();
    Register<FrmRpt_4>();
}

}  // namespace reports
