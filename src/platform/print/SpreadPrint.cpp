// The grid's print properties that answer from the page planning and the print job: the
// grid declares them, the print component (which depends on the grid) defines them.
#include <algorithm>

#include "platform/grid/fpSpread.h"
#include "platform/print/SheetJob.h"
#include "platform/print/SheetLayout.h"

namespace platform {

int fpSpread::PrintPageCount() const { return std::max(1, print::PlanSheet(*this).pageCount()); }

void fpSpread::SetPrintNextPageBreakRow(int row) {
    if (row != -1) return;
    printBreaks_ = print::PlanSheet(*this).breakRows();
    printBreakIndex_ = 0;
    printBreaksRead_ = true;
}

int fpSpread::PrintNextPageBreakRow() {
    if (!printBreaksRead_) SetPrintNextPageBreakRow(-1);
    if (printBreakIndex_ >= printBreaks_.size()) return -1;
    return printBreaks_[printBreakIndex_++];
}

bool fpSpread::PrintSheet() { return print::PrintSheetOnCurrentPrinter(*this); }

}  // namespace platform
