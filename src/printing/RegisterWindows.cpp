/*
 * Defines RegisterWindows with an empty body, so calling it registers nothing.
 */
#include "printing/RegisterWindows.h"

#include "shell/WindowRegistry.h"

namespace printing {

void RegisterWindows() {}

}  // namespace printing
