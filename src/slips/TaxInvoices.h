#pragma once
// What the purchase and the sales tax-invoice registers share: the split of an
// invoice total into supply value and VAT, the statements that keep one
// taxlist row in step with one register row, and the dates of a quarter.
#include <QString>

namespace slips {

// taxlist.part of the invoices each register keeps.
inline constexpr int kTaxPartPurchase = 0;
inline constexpr int kTaxPartSales = 1;
// taxlist.taxtype: the register's tax-type list index + 1.
inline constexpr int kTaxTypeTaxable = 1;
inline constexpr int kTaxTypeExempt = 2;
// Every register invoice carries this item name.
QString TaxItemName();  // "식잡외"

struct TaxSplit {
    double supply = 0;
    double vat = 0;
};

// A taxable total T: supply = T / 1.1 rounded to a whole number (a quotient
// exactly halfway goes to the even number), VAT = T - supply. Tax-exempt:
// supply = T, VAT = 0.
TaxSplit SplitTaxTotal(double total, int taxtype);

// The statements of one invoice. Texts are escaped here, numbers written as
// plain decimals.
QString TaxUpdateSql(qint64 idx, const TaxSplit& s);
QString TaxInsertSql(int part, int taxtype, const QString& ccode, const QString& issuedate,
                     const TaxSplit& s);
QString TaxDeleteSql(qint64 idx);
// Whether the invoice is still stored (an UPDATE that changed no row may have
// found it unchanged or gone).
bool TaxInvoiceExists(qint64 idx);

// The calendar quarter (1 to 4) of a month.
int QuarterOf(int month);
// First and last day of the quarter holding `date` ("YYYY-MM-DD"), as
// "YYYY-MM-DD"; the first month of that quarter goes to *firstMonth.
void QuarterRange(const QString& date, QString* from, QString* to, int* firstMonth);
// The last day of a month as "YYYY-MM-DD" (2024-02 gives 2024-02-29).
QString MonthLastDate(int year, int month);

}  // namespace slips
