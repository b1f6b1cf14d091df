#include "masterdata/RegisterWindows.h"

#include "shell/WindowRegistry.h"

namespace masterdata {

void RegisterWindows() {}

}  // namespace masterdata
