#pragma once
// The lines of a slip in its grid: the grid's design, the product record a
// lookup returns and the prices taken from it, putting a product on a line,
// the quantity typed into the barcode box, and the totals.
#include <QString>

#include "platform/grid/fpSpread.h"
#include "slips/SlipStorage.h"

namespace slips {

// Grid design of the line grid (columns, headers, cell types, locks, formula).
void InitSheet(platform::fpSpread* grid);
// One more row at the bottom.
void AddRow(platform::fpSpread* grid);

// The product record of the product lookup: ten fields joined by U+0000.
struct ProdRecord {
    QString name;
    double packqnt = 0;
    double buyBx = 0, buyEa = 0;
    double saleBx1 = 0, saleEa1 = 0;
    double saleBx2 = 0, saleEa2 = 0;
    bool boxHit = false;    // the search word was the box barcode
    bool pieceHit = false;  // ... the piece barcode
    static ProdRecord Parse(const QString& record);
};

// Price of a box and of a piece for a new line: sales by the customer's
// price type (0 wholesale, any other value retail), purchases at cost.
void LinePrices(const ProdRecord& rec, int busimode, int priceType, double& bx, double& ea);

// The row a product goes to: the first unsaved line (no idx2) holding it,
// else 0 (a new line is needed).
int FindUnsavedLine(platform::fpSpread* grid, const QString& code);

// Puts the product on a row (all its cells unless bReuse), adds a box or a
// piece for a barcode hit and marks the line; the column the cursor goes to.
int DispProd(platform::fpSpread* grid, const QString& code, const QString& record, int row,
             bool bReuse, int busimode, int priceType);

// A text of at most three characters that is one number (a sign and a
// decimal point allowed): a quantity typed into the barcode box.
bool IsQtyText(const QString& text, double* value = nullptr);

// A quantity as written into a quantity cell: rounded to the quantity
// decimals, so the line total is that of the quantity shown.
double QtyForCell(double qty);

struct SlipTotals {
    double gross = 0;    // totals >= 0
    double returns = 0;  // negative totals, as a negative sum
    double net() const { return gross + returns; }
};
SlipTotals CalcTotals(platform::fpSpread* grid);

}  // namespace slips
