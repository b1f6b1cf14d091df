#pragma once
// Start-up measurement: with SALVENOR_STARTUP_PROBE set, the moment the named
// window is first shown is printed ("shown <nanoseconds since the epoch>") and the
// process ends at once. The start-up benchmark compares that moment with the time
// it started the process. Without the variable nothing is installed.
namespace platform {

void InstallStartupProbe(const char* windowName);

}  // namespace platform
