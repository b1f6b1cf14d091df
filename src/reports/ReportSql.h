#pragma once
// The statements of the ledgers, built from the filter values. Shared by the
// report windows and the report benchmark, so both run the same text.
//
// Every value spliced between quotes passes through SQLEsc exactly once.
#include <QString>

namespace reports {

// Which slip tables a ledger reads.
enum class SlipSide { Sale, Buy };

// One row per slip date: gross (lines >= 0), net; for one customer, or for
// every customer when `ccode` is null.
QString DailyLedgerSql(SlipSide side, const QString* ccode, const QString& date1,
                       const QString& date2);
// Every line of every slip of one customer, slip by slip.
QString DetailLedgerSql(SlipSide side, const QString& ccode, const QString& date1,
                        const QString& date2);
// The sales to one customer summed per product name and pack size.
QString ProductSummarySql(const QString& ccode, const QString& date1, const QString& date2);
// The tax invoices of one kind (0 received purchase, 1 issued sales) summed per
// partner: count, supply value, VAT.
QString TaxSummarySql(int part, const QString& date1, const QString& date2);
// The number of sales slips of each customer on each day of a month ("YYYY-MM").
QString VisitStatusSql(const QString& month);

}  // namespace reports
