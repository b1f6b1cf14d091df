#pragma once
// The panel layout shared by the report windows and the tax-invoice
// registers: a top panel across the window, a list panel filling the rest,
// and the grid inside it with equal margins on every side.
//
// A window's resize handler (the kit has run FormMinSize first):
//   shell::ResizeReportPanels(this, pnlTop, pnlList, spList);
// The rest of what these windows share (placing, layout file, column widths,
// grid menu, storing the position when closing) is the window kit's.
class QWidget;

namespace platform {
class Form;
}

namespace shell {

// pnlTop takes the window's inner width, pnlList that width and the height
// below its top, the grid the panel's size less twice its left and top
// offsets. A step that would give a negative size is skipped.
void ResizeReportPanels(platform::Form* frm, QWidget* pnlTop, QWidget* pnlList, QWidget* grid);

}  // namespace shell
