/*
 * Shows one of two grid columns for the company and hides the other. Redrawing stays off during
 * the swap.
 */
#include "masterdata/CustGrid.h"

#include "platform/grid/fpSpread.h"

namespace masterdata {

void ShowCompanyName(platform::fpSpread* grid, int nameCol, int aliasCol, bool show) {
    const int shown = show ? nameCol : aliasCol;
    const int hidden = show ? aliasCol : nameCol;
    const platform::ReDrawOff quiet(grid);
    // The shown column takes the other column's width before that column is hidden.
    grid->SetColWidth(shown, grid->ColWidth(hidden));
    grid->SetColHidden(shown, false);
    grid->SetColHidden(hidden, true);
}

}  // namespace masterdata
