/*
 * Keeps a supplier list grid beside a product grid; Attach must run first, since the other methods
 * use the grids it stores. InitSheet sets up two columns. Refresh_SheetC queries the suppliers and
 * hands them to Fill, which puts the two fixed filter rows on top. A row change in the list passes
 * that row's hidden code to the reload callback, and the arrow keys move focus between the two
 * grids.
 */
#include "masterdata/SupplierFilter.h"

#include <QApplication>

#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "masterdata/ProdRules.h"
#include "platform/Handlers.h"
#include "platform/VbControl.h"
#include "platform/WaitCursor.h"
#include "platform/grid/fpSpread.h"
#include "shell/muSpread60.h"

using core::U;

namespace masterdata {

void SupplierFilter::Attach(platform::fpSpread* spCList, platform::fpSpread* spPList,
                            std::function<void(const QString&)> reload) {
    spCList_ = spCList;
    spPList_ = spPList;
    reload_ = std::move(reload);
    platform::Connect(spCList_, &platform::fpSpread::LeaveCell, spCList_,
                      [this](int, int row, int, int newRow, bool&) {
                          // Only a move to a different real row reloads; leaving to row 0 or
                          // staying on the same row does nothing.
                          if (newRow != row && newRow > 0) reload_(GetCListCode(newRow));
                      });
    platform::Connect(spCList_, &platform::fpSpread::KeyDown, spCList_, [this](int& keyCode, int) {
        if (keyCode == platform::vbKeyRight && spPList_->MaxRows() > 0) {
            // Zeroing the key stops the grid's own handling; Right only crosses over when the
            // product grid has rows.
            keyCode = 0;
            spPList_->setFocus();
        }
    });
    platform::Connect(spPList_, &platform::fpSpread::KeyDown, spPList_, [this](int& keyCode, int) {
        if (keyCode == platform::vbKeyLeft && spPList_->LeftCol() <= 1) {
            keyCode = 0;
            spCList_->setFocus();
        }
    });
}

void SupplierFilter::InitSheet() {
    shell::CommonSpreadDesign(spCList_);
    spCList_->SetMaxCols(2);
    spCList_->SetText(1, 0, U("매입처명"));
    spCList_->SetText(2, 0, U("코드"));
    spCList_->SetColWidth(1, 13.33);
    spCList_->SetColHidden(2, true);
}

void SupplierFilter::Refresh_SheetC() {
    const platform::WaitCursor wait;
    core::RecordsetPtr rs;
    const int n = core::OpenRS(rs, SupplierListSql());
    Fill(n, rs.get());
    core::CloseRS(rs);
}

void SupplierFilter::Fill(int n, const core::Recordset* rs) {
    const platform::ReDrawOff quiet(spCList_);
    spCList_->SetMaxRows(0);
    // Emptying first drops the old rows; two extra rows hold the fixed entries, so n = 5 gives 7
    // rows and -1 gives 2.
    spCList_->SetMaxRows(qMax(n, 0) + 2);
    spCList_->SetText(1, 1, U("[매입처 전체]"));
    spCList_->SetText(2, 1, QString());
    spCList_->SetText(1, 2, U("[매입처 없음]"));
    spCList_->SetText(2, 2, QStringLiteral(" "));
    if (n > 0 && rs) {
        shell::FillSpreadFromRS(spCList_, rs, {{1, "compalias"}, {2, "code"}}, 3);
        spCList_->SetActiveCell(1, 3);
    } else {
        spCList_->SetActiveCell(1, 1);
    }
}

QString SupplierFilter::GetCListCode(int row) const {
    if (spCList_->MaxRows() < 1) return QString();
    if (row == -2) row = spCList_->ActiveRow();
    return spCList_->Text(2, row);
}

}  // namespace masterdata
