#include "slips/RegisterWindows.h"

#include "shell/WindowRegistry.h"

namespace slips {

void RegisterWindows() {}

}  // namespace slips
