/*
 * Decides whether a web address can be reached by resolving its host and trying a TCP connection
 * to each resolved address in turn. All attempts share one time budget. Before any lookup, an
 * interface check skips the whole attempt when only loopback is up and the host is not a loopback
 * name.
 */
#include "platform/NetProbe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QUrl>
#include <cerrno>

namespace platform {
namespace {

bool HasNetworkInterfaceUp() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // Interfaces without an address, interfaces that are down, and loopback do not count. One
        // IPv4 or IPv6 address on any other interface is enough.
        if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
        const int fam = a->ifa_addr->sa_family;
        if (fam == AF_INET || fam == AF_INET6) {
            up = true;
            break;
        }
    }
    ::freeifaddrs(list);
    return up;
}

bool IsLoopbackHost(const QString& host) {
    // The host is matched by its text only; no lookup is done here.
    return host == QLatin1String("localhost") || host.startsWith(QLatin1String("127.")) ||
           host == QLatin1String("::1");
}

// One non-blocking connect, waited for at most `ms` milliseconds.
bool TryConnect(const addrinfo* ai, int ms) {
    const int fd =
        ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) return false;
    bool ok = false;
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, ms) == 1) {
            int err = 0;
            socklen_t len = sizeof err;
            ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

int ProbeWebAddress(const QString& address, int timeoutMs) {
    QUrl url = QUrl::fromUserInput(address.trimmed());
    const QString host = url.host();
    if (host.isEmpty()) return -1;
    if (!IsLoopbackHost(host) && !HasNetworkInterfaceUp()) return -1;
    int port = url.port();
    // QUrl gives -1 when the address has no port, so https then takes 443 and every other scheme
    // 80.
    if (port <= 0) port = url.scheme() == QLatin1String("https") ? 443 : 80;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints,
                      &res) != 0)
        return 0;
    QElapsedTimer t;
    t.start();
    int result = 0;
    for (addrinfo* ai = res; ai; ai = ai->ai_next) {
        // Each address gets only what is left of the budget: with 3000 ms and a first attempt that
        // fails after 2800 ms, the second gets 200 ms.
        const int left = timeoutMs - static_cast<int>(t.elapsed());
        if (left <= 0) break;
        if (TryConnect(ai, left)) {
            result = 1;
            break;
        }
    }
    ::freeaddrinfo(res);
    return result;
}

}  // namespace platform
