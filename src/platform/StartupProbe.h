#pragma once
// Start-up measurement: with SALVENOR_STARTUP_PROBE set, the moment the first
// of the named windows is first shown is printed ("shown <name> <nanoseconds
// since the epoch>"), the start of its first paint ("painted <nanoseconds>"),
// then, once the event loop has nothing more to do, that moment ("idle
// <nanoseconds>"), and the process ends. The start-up benchmark compares those
// moments with the time it started the process. Without the variable nothing
// is installed.
#include <initializer_list>

namespace platform {

void InstallStartupProbe(std::initializer_list<const char*> windowNames);

}  // namespace platform
