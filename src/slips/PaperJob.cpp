/*
 * Reads one customer row by its escaped code into the printed fields and runs one paper job. The
 * job wraps a draw callback between the kind's printer setup and the end of the document. When the
 * query yields no row, the fields are left empty.
 */
#include "slips/PaperJob.h"

#include "core/Errors.h"
#include "core/Recordset.h"
#include "core/muMySQL_Func.h"
#include "platform/PrinterAccess.h"
#include "printing/modPrint.h"

namespace slips {

CustomerFields ReadCustomerFields(const QString& code) {
    CustomerFields c;
    core::RecordsetPtr rs;
    const int n =
        core::OpenRS(rs, "SELECT * FROM customer WHERE code = '" + core::SQLEsc(code) + "'");
    // Fields are copied only when the query reported rows and the cursor is on one.
    if (n > 0 && rs && !rs->Eof()) {
        // Every column but the row's own key is read by name; the table has them all.
        c.compsn = rs->Value("compsn");
        c.compname = rs->Value("compname");
        c.ceoname = rs->Value("ceoname");
        c.addr1 = rs->Value("addr1");
        c.addr2 = rs->Value("addr2");
        c.status = rs->Value("status");
        c.item = rs->Value("item");
        c.telno1 = rs->Value("telno1");
    }
    // The recordset is closed on both paths.
    core::CloseRS(rs);
    return c;
}

void RunPaperJob(int16_t kind, QPaintDevice* target, const QString& procedure,
                 const QString& module, const std::function<void()>& draw) {
    const printing::PrnSettings s = printing::ReadPrnSettings(kind);
    printing::PrnInit(target, s.printer, s.marginL, s.marginT, 1);
    draw();
    // EndDoc runs only when printers exist and inside GuardStep, so a failure is reported under
    // the given procedure and module; PrnEnd still follows.
    core::GuardStep(core::InForm(procedure, module), [] {
        if (platform::HasPrinters()) platform::CurrentPrinter().EndDoc();
    });
    printing::PrnEnd();
}

}  // namespace slips
