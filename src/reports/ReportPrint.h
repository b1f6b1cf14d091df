#pragma once
// The print request of a report grid: the grid print component's preview
// with the report's title, headers, orientation and default margins.
#include <QString>

namespace platform {
class fpSpread;
}

namespace reports {

// Previews `grid` for printing: settings stored under `regKey`, `title`
// centred, `headLeft` and `headCenter` below it, `orientation` (1 portrait,
// 2 landscape) and margins left 0.3, right 0.2, top 0.5, bottom 0.5 inches
// where none are stored, the page footer on, fit to the page width.
void RequestGridPrint(platform::fpSpread* grid, const QString& regKey, const QString& title,
                      const QString& headLeft, const QString& headCenter, int orientation);

}  // namespace reports
