#pragma once
// What the customer lists (the pick list and the list window) share of their grid.
namespace platform {
class fpSpread;
}

namespace masterdata {

// Shows the company-name column instead of the short-name column (show) or
// the other way round; the column shown takes the width of the one hidden.
// The grid is not redrawn meanwhile.
void ShowCompanyName(platform::fpSpread* grid, int nameCol, int aliasCol, bool show);

}  // namespace masterdata
