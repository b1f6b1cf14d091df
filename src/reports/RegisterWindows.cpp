/*
 * An empty RegisterWindows: calling it makes no registry call.
 */
#include "reports/RegisterWindows.h"

#include "shell/WindowRegistry.h"

namespace reports {

void RegisterWindows() {}

}  // namespace reports
