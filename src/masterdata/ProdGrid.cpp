/*
 * Turns an ordered list of product keys into column definitions and uses them to head, fill and
 * write product grids. MakeProdColumns takes each key's field, dialog field and two header texts
 * from a fixed table. SetProdHeaders lays these over two header rows, and FillProdRows and
 * WriteProdRow put the recordset or dialog values into the same order, entry c into column c + 1.
 */
#include "masterdata/ProdGrid.h"

#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/muString.h"
#include "masterdata/FrmProd_save.h"
#include "platform/grid/fpSpread.h"
#include "shell/muSpread60.h"

using core::U;

namespace masterdata {

ProdColumns MakeProdColumns(std::span<const ProdKey> order, const char* codeHeader,
                            bool repeatPairTop) {
    struct Known {
        ProdKey key;
        bool pairSecond;  // the right-hand column of a two-column header
        ProdColumn column;
    };
    // Each key appears once here, so each occurrence of a key in order yields exactly one column;
    // a key not listed yields none.
    static const Known known[] = {
        {ProdKey::Code, false, {"code", pfCode, "", ""}},
        {ProdKey::Name, false, {"name", pfName, "상품명", ""}},
        {ProdKey::Keyword1, false, {"keyword1", pfKeyword1, "검색1", ""}},
        {ProdKey::Keyword2, false, {"keyword2", pfKeyword2, "검색2", ""}},
        {ProdKey::Pack, false, {"packqnt", pfPackQnt, "입수", ""}},
        {ProdKey::BuyBx, false, {"buyprice_bx1", pfBuyBx, "매입가", "박스가"}},
        {ProdKey::BuyEa, true, {"buyprice_ea1", pfBuyEa, "매입가", "낱개가"}},
        {ProdKey::SaleBx1, false, {"saleprice_bx1", pfSaleBx1, "도매가", "박스가"}},
        {ProdKey::SaleEa1, true, {"saleprice_ea1", pfSaleEa1, "도매가", "낱개가"}},
        {ProdKey::SaleBx2, false, {"saleprice_bx2", pfSaleBx2, "소매가", "박스가"}},
        {ProdKey::SaleEa2, true, {"saleprice_ea2", pfSaleEa2, "소매가", "낱개가"}},
        {ProdKey::BarBx, false, {"barcode_bx1", pfBarcodeBx, "바코드", "박스"}},
        {ProdKey::BarEa, true, {"barcode_ea1", pfBarcodeEa, "바코드", "낱개"}},
        {ProdKey::Bigo, false, {"bigo", pfBigo, "비고", ""}},
    };
    ProdColumns out;
    for (ProdKey key : order) {
        for (const Known& k : known) {
            if (k.key != key) continue;
            ProdColumn c = k.column;
            // The code column's header comes from the caller, since its entry in the table has no
            // text.
            if (key == ProdKey::Code) c.top = codeHeader;
            // Without repeatPairTop, the right-hand column of a pair loses its top text, since
            // SetProdHeaders spans the left one's top text over both. BuyBx, BuyEa then head as
            // "매입가", "" over "박스가", "낱개가".
            if (k.pairSecond && !repeatPairTop) c.top = "";
            out.push_back(c);
        }
    }
    return out;
}

void SetProdHeaders(platform::fpSpread* grid, const ProdColumns& cols) {
    const int n = static_cast<int>(cols.size());
    grid->SetMaxCols(n);
    grid->SetColHeaderRows(2);
    bool pairOpen = false;
    for (int c = 1; c <= n; ++c) {
        const ProdColumn& col = cols[c - 1];
        grid->SetText(c, platform::kSpreadHeader, U(col.top));
        grid->SetText(c, platform::kSpreadHeader + 1, U(col.bottom));
        // A column without bottom text spans both header rows. A column with bottom text either
        // opens a two-column span in the top row or closes the pair opened by the column before
        // it. For Name, BuyBx, BuyEa: Name spans rows 1 and 2, BuyBx spans columns 2 and 3 on top,
        // and BuyEa closes the pair.
        if (col.bottom[0] == u'\0') {
            grid->AddCellSpan(c, platform::kSpreadHeader, 1, 2);
            pairOpen = false;
        } else if (!pairOpen) {
            grid->AddCellSpan(c, platform::kSpreadHeader, 2, 1);
            pairOpen = true;
        } else {
            pairOpen = false;
        }
    }
}

void InitProdFindKey(controls::HCCombo* cmbFindKey) {
    cmbFindKey->Clear();
    cmbFindKey->AddItem(U("코드"), -1, QStringLiteral("p.code"));
    // The item data holds the field list to search; the barcode choice lists both barcode fields.
    cmbFindKey->AddItem(U("바코드"), -1, QStringLiteral("p.barcode_ea1,p.barcode_bx1"));
    cmbFindKey->AddItem(U("상품명"), -1, QStringLiteral("p.name"));
    cmbFindKey->AddItem(U("비고"), -1, QStringLiteral("bigo"));
    cmbFindKey->setListIndex(2);
    cmbFindKey->SetListSize(1900, 5000);
}

void HideBuyPriceColumns(platform::fpSpread* grid, int nameCol, int boxCol, int pieceCol,
                         bool hide) {
    // Redraw stays off until quiet goes out of scope, so the width changes appear in one paint.
    const platform::ReDrawOff quiet(grid);
    // The room is taken from the current widths. Hiding widens the name by both price columns, and
    // showing narrows it by the same amount, so hide and show must alternate for the name to
    // return to its width. For example, box 8, piece 8 and name 30 give a name of 46 when hidden.
    const double room = grid->ColWidth(boxCol) + grid->ColWidth(pieceCol);
    if (hide) {
        grid->SetColWidth(nameCol, grid->ColWidth(nameCol) + room);
        grid->SetColHidden(boxCol, true);
        grid->SetColHidden(pieceCol, true);
    } else {
        grid->SetColHidden(boxCol, false);
        grid->SetColHidden(pieceCol, false);
        grid->SetColWidth(nameCol, grid->ColWidth(nameCol) - room);
    }
}

void FillProdRows(platform::fpSpread* grid, const core::Recordset& rs, const ProdColumns& cols) {
    std::vector<shell::SpreadField> fields;
    fields.reserve(cols.size());
    for (size_t c = 0; c < cols.size(); ++c)
        fields.emplace_back(static_cast<int>(c) + 1, cols[c].field);
    shell::FillSpreadFromRS(grid, &rs, fields);
}

void WriteProdRow(platform::fpSpread* grid, int row, FrmProd_save* Frm, const ProdColumns& cols) {
    // Each column takes the text of the dialog box its dialogField names.
    for (size_t c = 0; c < cols.size(); ++c)
        grid->SetText(static_cast<int>(c) + 1, row, Frm->htField[cols[c].dialogField]->Text());
}

}  // namespace masterdata
