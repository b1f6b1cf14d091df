#pragma once
// What the two paper documents of the slips (the transaction statement and
// the tax invoice) share: one print job of a document kind on the printer and
// with the offsets stored for that kind, and the customer fields they print.
#include <QString>
#include <cstdint>
#include <functional>

class QPaintDevice;

namespace slips {

// The customer's fields a paper document prints. A customer row that no longer
// exists (or a failed query, whose box has been shown) gives empty fields, so
// the document still comes out for a slip that was already saved.
struct CustomerFields {
    QString compsn, compname, ceoname, addr1, addr2, status, item, telno1;
};
CustomerFields ReadCustomerFields(const QString& code);

// Runs one job of the document kind (printing::PrnStatement, PrnTaxInvoice):
// reads the kind's printer and offsets, starts the job on `target` (nullptr:
// the printer), calls `draw`, ends the document and makes the printer current
// again that was current before. A printer that cannot write the document is
// reported in the error box of `procedure` of the form `module`.
void RunPaperJob(int16_t kind, QPaintDevice* target, const QString& procedure,
                 const QString& module, const std::function<void()>& draw);

}  // namespace slips
