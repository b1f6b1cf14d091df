#pragma once
// Start-up measurement: with SALVENOR_STARTUP_PROBE set, the moment the named
// window is first shown is printed ("shown <nanoseconds since the epoch>"), the
// start of its first paint ("painted <nanoseconds>"), then, once the event loop
// has nothing more to do, that moment ("idle <nanoseconds>"), and the process
// ends. The start-up benchmark compares
// those moments with the time it started the process. Without the variable
// nothing is installed.
namespace platform {

void InstallStartupProbe(const char* windowName);

}  // namespace platform
