#include "reports/ReportPrint.h"

namespace reports {

// Takes a grid and its print settings, uses none of them, and returns at once without printing
// anything.
void RequestGridPrint(platform::fpSpread* grid, const QString& regKey, const QString& title,
                      const QString& headLeft, const QString& headCenter, int orientation) {
    Q_UNUSED(grid);
    Q_UNUSED(regKey);
    Q_UNUSED(title);
    Q_UNUSED(headLeft);
    Q_UNUSED(headCenter);
    Q_UNUSED(orientation);
}

}  // namespace reports
