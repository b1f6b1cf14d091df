#pragma once
// Stand-in for the system's "can this web address be reached" check: resolve
// the host of the address and open a TCP connection to it, with a short
// timeout. Nothing is sent.
#include <QString>

namespace platform {

// -1 when no connection can be attempted (the address has no host, or the
// machine has no network interface up other than loopback while the host is
// not a loopback address), 1 when a TCP connection to the host's port (from
// the address, else 80 for http and 443 for https) succeeds within
// `timeoutMs`, 0 otherwise.
int ProbeWebAddress(const QString& address, int timeoutMs = 3000);

}  // namespace platform
