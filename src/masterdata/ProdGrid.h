#pragma once
// What the product lists (the pick list and the list window) share of their
// product grid: the columns as a table (field of `products`, the record
// dialog's field that fills it after a save, the two header texts), the
// headers, the search keys, the purchase-price switch and a saved product
// written into a row.
#include <QString>
#include <span>
#include <vector>

namespace core {
class Recordset;
}
namespace controls {
class HCCombo;
}
namespace platform {
class fpSpread;
}

namespace masterdata {

class FrmProd_save;

struct ProdColumn {
    const char* field;   // column of `products`
    int dialogField;     // htField index of the product record dialog
    const char* top;     // header row 0
    const char* bottom;  // header row 1 ("" for a column with one header cell)
};
using ProdColumns = std::vector<ProdColumn>;

// The product columns a list can show, each described once in ProdGrid.cpp.
enum class ProdKey {
    Code,
    Name,
    Keyword1,
    Keyword2,
    Pack,
    BuyBx,
    BuyEa,
    SaleBx1,
    SaleEa1,
    SaleBx2,
    SaleEa2,
    BarBx,
    BarEa,
    Bigo
};
// The grid column number (1..) of each product column in a list whose
// columns stand in `order`; 0 for a column the list does not show. count is
// the number of columns.
struct ProdCols {
    int code, name, keyword1, keyword2, pack, buyBx, buyEa, saleBx1, saleEa1, saleBx2, saleEa2,
        barBx, barEa, bigo, count;
};
constexpr ProdCols ProdColsOf(std::span<const ProdKey> order) {
    ProdCols c{};
    int* of[] = {&c.code,    &c.name,    &c.keyword1, &c.keyword2, &c.pack,  &c.buyBx, &c.buyEa,
                 &c.saleBx1, &c.saleEa1, &c.saleBx2,  &c.saleEa2,  &c.barBx, &c.barEa, &c.bigo};
    for (int i = 0; i < static_cast<int>(order.size()); ++i)
        *of[static_cast<int>(order[i])] = i + 1;
    c.count = static_cast<int>(order.size());
    return c;
}

// A list's columns in `order`. The code column's upper header is
// `codeHeader`; the second column of a pair repeats the pair's upper text when
// `repeatPairTop`, else leaves it empty (the span shows the first one's).
ProdColumns MakeProdColumns(std::span<const ProdKey> order, const char* codeHeader,
                            bool repeatPairTop);

// Columns 1.. with two header rows: a column without a lower text has one
// header cell over both rows; the upper text of a pair (purchase, wholesale,
// retail prices, barcodes) spans the pair's two columns.
void SetProdHeaders(platform::fpSpread* grid, const ProdColumns& cols);
// The search keys of cmbFindKey: "코드", "바코드" (either barcode), "상품명"
// (selected), "비고"; the drop-down 1900 x 5000 twips.
void InitProdFindKey(controls::HCCombo* cmbFindKey);
// Hides the two purchase-price columns, the name column taking their room,
// or shows them again and gives the room back. The grid is not redrawn meanwhile.
void HideBuyPriceColumns(platform::fpSpread* grid, int nameCol, int boxCol, int pieceCol,
                         bool hide);
// Rows 1.. of the grid from every row of a list query over `products` (the
// columns by field name).
void FillProdRows(platform::fpSpread* grid, const core::Recordset& rs, const ProdColumns& cols);
// A product just saved in the record dialog into grid row `row`.
void WriteProdRow(platform::fpSpread* grid, int row, FrmProd_save* Frm, const ProdColumns& cols);

}  // namespace masterdata
