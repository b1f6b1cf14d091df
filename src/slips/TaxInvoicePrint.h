#pragma once
// The tax invoice "세금계산서" printed onto pre-printed paper: the variable
// texts of one invoice of the sales register, in both copies of the sheet (the
// lower copy 147 mm below the upper one), on the printer and with the offsets
// stored for the kind "세금계산서".
//
// The register row is read through GetSpreadText: column 1 the customer code,
// 5 the total, 6 the supply value, 7 the VAT (whole numbers, a leading "-"
// when negative), 10 the issue date "YYYY-MM-DD". vatListIndex is the
// register's VAT kind (cmbVat.ListIndex): 0 taxable, 1 tax-exempt (no VAT digits).
class QPaintDevice;

namespace platform {
class fpSpread;
}

namespace slips {

// One print job for the invoice of register row `row`; target as PrnInit
// takes it (nullptr: the printer).
void PrintTax(platform::fpSpread& spList, int row, int vatListIndex,
              QPaintDevice* target = nullptr);
// Draws the invoice of register row `row` in both copies, inside a job.
void PrintTaxSheet(platform::fpSpread& spList, int row, int vatListIndex);

// Digit boxes of the supply value and of the VAT on the form.
inline constexpr int kSupplyBoxes = 11;
inline constexpr int kVatBoxes = 10;

}  // namespace slips
