#include "shell/ReportPanels.h"

#include <QWidget>

#include "platform/Forms.h"

namespace shell {

void ResizeReportPanels(platform::Form* frm, QWidget* pnlTop, QWidget* pnlList, QWidget* grid) {
    const int inner = frm->width();
    if (inner >= 0) pnlTop->resize(inner, pnlTop->height());
    pnlList->resize(pnlTop->width(), pnlList->height());
    const int listHeight = frm->height() - pnlList->y();
    if (listHeight >= 0) pnlList->resize(pnlList->width(), listHeight);
    const int gridWidth = pnlList->width() - 2 * grid->x();
    if (gridWidth >= 0) grid->resize(gridWidth, grid->height());
    const int gridHeight = pnlList->height() - 2 * grid->y();
    if (gridHeight >= 0) grid->resize(grid->width(), gridHeight);
}

}  // namespace shell
