/*
 * Lays out the three panels of report windows and registers when they resize, and builds their
 * frame. A ReportWindow keeps the panels given to SetReportPanels and applies ResizeReportPanels
 * on each Window_Resize once all three are set.
 */
#include "shell/ReportPanels.h"

#include <QAbstractButton>
#include <QWidget>

#include "platform/Forms.h"

namespace shell {

void ResizeReportPanels(platform::Form* frm, QWidget* pnlTop, QWidget* pnlList, QWidget* grid) {
    // Each step reads the sizes the step before it set. pnlList takes pnlTop's width even when
    // pnlTop's own step was skipped, and the grid is sized from pnlList's new size. Example: a
    // 1000 by 700 window with pnlList at y 600 and the grid at (15, 15) gives a list of 1000 by
    // 100 and a grid of 970 by 70.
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

FormFrame ReportFrame(const QString& caption, int width, int height) {
    FormFrame fs = ChildWindowFrame(caption, width, height);
    fs.place = Place::TopCentred;
    fs.layout = Layout::Full;
    return fs;
}

ReportWindow::ReportWindow(const QString& name, const FormFrame& fs) : BusinessForm(name, fs) {}

ReportWindow::~ReportWindow() = default;

void ReportWindow::SetReportPanels(QWidget* top, QWidget* list, QWidget* grid) {
    top_ = top;
    list_ = list;
    grid_ = grid;
}

void ReportWindow::ConnectClose(QAbstractButton* button) {
    // The window is the connection's context, so the connection goes away with the window.
    connect(button, &QAbstractButton::clicked, this, [this] { Unload(); });
}

void ReportWindow::Window_Resize() {
    if (top_ && list_ && grid_) ResizeReportPanels(this, top_, list_, grid_);
}

}  // namespace shell
