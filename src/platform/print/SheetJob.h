#pragma once
// Sending a grid's printout to a paint device: a printer or a PDF file.
#include <QString>

class QPrinter;

namespace platform {
class fpSpread;
}

namespace platform::print {

// Prints the pages the grid's range type selects onto `printer` (full page, the plan's
// orientation and paper). False when the printer cannot start the job. A range that selects no
// page prints nothing and succeeds.
bool PrintSheetOn(const fpSpread& spread, QPrinter& printer);
// The same into a PDF file (tests and benchmarks).
bool PrintSheetToPdf(const fpSpread& spread, const QString& path);

}  // namespace platform::print

namespace platform::print {
// Prints on the process's current printer; a clear message and false when there is none.
bool PrintSheetOnCurrentPrinter(const fpSpread& spread);
}  // namespace platform::print
