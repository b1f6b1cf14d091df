#include "masterdata/ProdGrid.h"

#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "masterdata/FrmProd_save.h"
#include "platform/grid/fpSpread.h"
#include "shell/muSpread60.h"

namespace masterdata {

void SetProdHeaders(platform::fpSpread* grid, const ProdColumns& cols) {
    const int n = static_cast<int>(cols.size());
    grid->SetMaxCols(n);
    grid->SetColHeaderRows(2);
    bool pairOpen = false;
    for (int c = 1; c <= n; ++c) {
        const ProdColumn& col = cols[c - 1];
        grid->SetText(c, platform::kSpreadHeader, QString::fromUtf16(col.top));
        grid->SetText(c, platform::kSpreadHeader + 1, QString::fromUtf16(col.bottom));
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
    cmbFindKey->AddItem(QString::fromUtf16(u"코드"), -1, QStringLiteral("p.code"));
    cmbFindKey->AddItem(QString::fromUtf16(u"바코드"), -1,
                        QStringLiteral("p.barcode_ea1,p.barcode_bx1"));
    cmbFindKey->AddItem(QString::fromUtf16(u"상품명"), -1, QStringLiteral("p.name"));
    cmbFindKey->AddItem(QString::fromUtf16(u"비고"), -1, QStringLiteral("bigo"));
    cmbFindKey->setListIndex(2);
    cmbFindKey->SetListSize(1900, 5000);
}

void HideBuyPriceColumns(platform::fpSpread* grid, int nameCol, int boxCol, int pieceCol,
                         bool hide) {
    grid->SetReDraw(false);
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
    grid->SetReDraw(true);
}

void FillProdRows(platform::fpSpread* grid, const core::Recordset& rs, const ProdColumns& cols) {
    std::vector<shell::SpreadField> fields;
    fields.reserve(cols.size());
    for (size_t c = 0; c < cols.size(); ++c)
        fields.emplace_back(static_cast<int>(c) + 1, cols[c].field);
    shell::FillSpreadFromRS(grid, &rs, fields);
}

void WriteProdRow(platform::fpSpread* grid, int row, FrmProd_save* Frm, const ProdColumns& cols) {
    for (size_t c = 0; c < cols.size(); ++c)
        grid->SetText(static_cast<int>(c) + 1, row, Frm->htField[cols[c].dialogField]->Text());
}

}  // namespace masterdata
