/*
 * Implements the fault-injecting proxy. The constructor binds a loopback listener and starts Run
 * on a thread of its own. Every public control method goes through Apply, which changes shared
 * fields under m_, wakes the thread through the self-pipe and blocks until the thread's loop has
 * copied gen_ into seen_. Run alone owns pairs_: it accepts clients, dials the upstream for each,
 * and in Forward mode copies bytes both ways, rewriting requests, marking replies to drop and
 * closing or freezing pairs as the armed faults say. The counters open_, accepted_ and dropped_
 * are atomics, so tests read them without the lock.
 */
#include "support/FaultProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace testsupport {
namespace {

// Loops until all n bytes are written, retrying on EINTR; MSG_NOSIGNAL turns a closed peer into an
// error return instead of SIGPIPE, and any other zero or negative result is a failure.
bool SendAll(int fd, const char* p, ssize_t n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, p, static_cast<size_t>(n), MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= w;
    }
    return true;
}

// Dials with a blocking connect and returns the socket, or -1; the host is parsed only as a dotted
// IPv4 address, which is why the constructor maps "localhost".
int ConnectTo(const QString& host, unsigned port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, host.toLatin1().constData(), &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    // Small requests and replies go out at once instead of waiting behind Nagle's algorithm.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

}  // namespace

FaultProxy::FaultProxy(const QString& upstreamHost, unsigned upstreamPort)
    : upstreamHost_(upstreamHost == "localhost" ? QStringLiteral("127.0.0.1") : upstreamHost),
      upstreamPort_(upstreamPort) {
    // The self-pipe lets Apply and the destructor wake poll; it is non-blocking so Run's drain
    // loop ends when the pipe is empty.
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe");
    Listen();
    if (listen_ < 0) throw std::runtime_error("proxy cannot listen");
    // Started last, so listen_ and port_ are set before the thread reads them and port() is valid
    // on return.
    thread_ = std::thread([this] { Run(); });
}

// stop_ is set under the lock and a byte wakes poll, so the thread returns at the top of its loop;
// pairs_ is closed only after the join because only that thread touches it.
FaultProxy::~FaultProxy() {
    {
        std::lock_guard<std::mutex> l(m_);
        stop_ = true;
    }
    const char c = 0;
    (void)!::write(wake_[1], &c, 1);
    thread_.join();
    for (Pair& p : pairs_) ClosePair(p);
    if (listen_ >= 0) ::close(listen_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

// On the first call port_ is 0 and the kernel picks a free port; after Refuse the same port_ is
// bound again so clients keep their address, which SO_REUSEADDR allows. On failure listen_ stays
// -1.
void FaultProxy::Listen() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port_));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return;
    }
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    listen_ = fd;
}

// The change runs under m_, so the thread sees it whole. `mine` is this call's generation; seen_
// >= mine means the thread has passed the top of its loop since. Example: callers at generations 3
// and 4 both wake once the thread copies seen_ = 4.
template <class F>
void FaultProxy::Apply(F&& change) {
    std::unique_lock<std::mutex> l(m_);
    change();
    const long mine = ++gen_;
    const char c = 0;
    (void)!::write(wake_[1], &c, 1);
    cv_.wait(l, [&] { return seen_ >= mine; });
}

void FaultProxy::Forward() {
    Apply([this] {
        mode_ = Mode::Forward;
        thawPending_ = true;
    });
}
void FaultProxy::FreezeOpen() {
    Apply([this] { freezeOpenPending_ = true; });
}
void FaultProxy::DropNextReply() {
    Apply([this] { dropArmed_ = true; });
}
void FaultProxy::DropReplyTo(const QByteArray& marker, int times) {
    Apply([this, marker, times] {
        dropMarker_ = marker;
        dropTimes_ = times;
    });
}
void FaultProxy::DropRepliesAtRandom(const QList<QByteArray>& markers, int perThousand,
                                     unsigned seed) {
    Apply([this, markers, perThousand, seed] {
        randomMarkers_ = markers;
        randomPerThousand_ = perThousand;
        random_.seed(seed);
    });
}
void FaultProxy::Rewrite(const QByteArray& from, const QByteArray& to) {
    if (from.size() != to.size()) std::abort();  // the request's length header would lie
    Apply([this, from, to] {
        rewriteFrom_ = from;
        rewriteTo_ = to;
    });
}
void FaultProxy::Freeze() {
    Apply([this] { mode_ = Mode::Freeze; });
}
void FaultProxy::Refuse() {
    Apply([this] { mode_ = Mode::Refuse; });
}
void FaultProxy::RefuseAfterNextDrop() {
    Apply([this] { refuseAfterDrop_ = true; });
}
void FaultProxy::FreezeAfterNextDrop() {
    Apply([this] { freezeAfterDrop_ = true; });
}
// lastCut_ was written in the same locked step that advanced seen_, so it holds this cut's count.
int FaultProxy::CutAll() {
    Apply([this] { cutPending_ = true; });
    std::lock_guard<std::mutex> l(m_);
    return lastCut_;
}

int FaultProxy::Sever() {
    Apply([this] { severPending_ = true; });
    std::lock_guard<std::mutex> l(m_);
    return lastCut_;
}

// A negative client marks a closed pair, so a second call does nothing and open_ drops once per
// pair; the server side may already be -1 after Sever.
void FaultProxy::ClosePair(Pair& p) {
    if (p.client < 0) return;
    ::close(p.client);
    if (p.server >= 0) ::close(p.server);
    p.client = p.server = -1;
    --open_;
}

// Each turn applies pending changes under the lock, publishes seen_ and notifies waiters, drops
// closed pairs, polls for up to 500 ms, then accepts and serves.
void FaultProxy::Run() {
    for (;;) {
        Mode mode;
        {
            std::lock_guard<std::mutex> l(m_);
            if (stop_) return;
            if (cutPending_) {
                int n = 0;
                for (Pair& p : pairs_)
                    if (p.client >= 0) ClosePair(p), ++n;
                lastCut_ = n;
                cutPending_ = false;
            }
            // Only the server side closes; the severed flag makes the client's next bytes be read,
            // discarded and answered with a close.
            if (severPending_) {
                int n = 0;
                for (Pair& p : pairs_)
                    if (p.client >= 0 && !p.severed) {
                        ::close(p.server);
                        p.server = -1;
                        p.severed = true;
                        ++n;
                    }
                lastCut_ = n;
                severPending_ = false;
            }
            // If both are pending, freezing wins, since frozen takes freezeOpenPending_'s value.
            if (freezeOpenPending_ || thawPending_) {
                for (Pair& p : pairs_) p.frozen = freezeOpenPending_;
                freezeOpenPending_ = thawPending_ = false;
            }
            mode = mode_;
            // Refuse closes the listener; any other mode reopens it on the same port.
            if (mode == Mode::Refuse && listen_ >= 0) {
                ::close(listen_);
                listen_ = -1;
            } else if (mode != Mode::Refuse && listen_ < 0) {
                Listen();
            }
            seen_ = gen_;
        }
        cv_.notify_all();
        // Erased before fds is built, so pair i lines up with entries first + 2i (client) and
        // first + 2i + 1 (server).
        std::erase_if(pairs_, [](const Pair& p) { return p.client < 0; });

        std::vector<pollfd> fds;
        fds.push_back({wake_[0], POLLIN, 0});
        if (listen_ >= 0) fds.push_back({listen_, POLLIN, 0});
        const size_t first = fds.size();
        if (mode == Mode::Forward)
            for (const Pair& p : pairs_) {
                // A frozen pair is not watched at all (poll skips a negative
                // descriptor), or a side closed under it would wake it at once.
                fds.push_back({p.frozen ? -1 : p.client, POLLIN, 0});
                fds.push_back(
                    {p.frozen ? -1 : p.server, static_cast<short>(p.server >= 0 ? POLLIN : 0), 0});
            }
        // Any poll error other than EINTR ends the thread.
        if (::poll(fds.data(), fds.size(), 500) < 0 && errno != EINTR) return;

        char buf[65536];
        // Drains every wake byte, so several changes make one turn and the next poll does not
        // return at once.
        if (fds[0].revents) {
            while (::read(wake_[0], buf, sizeof buf) > 0) {
            }
        }
        if (listen_ >= 0 && fds[1].revents & POLLIN) {
            const int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) {
                ++accepted_;
                // The upstream is dialed synchronously; if it fails the client is closed, so it
                // sees a close after connecting rather than a refusal, and accepted_ still counts
                // it.
                const int s = ConnectTo(upstreamHost_, upstreamPort_);
                if (s < 0) {
                    ::close(c);
                } else {
                    int one = 1;
                    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    pairs_.push_back({c, s, false, false});
                    ++open_;
                }
            }
        }
        // In Freeze and Refuse no pair is polled or served; bytes wait in the sockets.
        if (mode != Mode::Forward) continue;
        for (size_t i = first; i + 1 < fds.size(); i += 2) {
            Pair& p = pairs_[(i - first) / 2];
            if (p.client < 0 || p.frozen) continue;
            if (fds[i].revents && p.severed) {  // lost on the way; the client learns late
                (void)!::read(p.client, buf, sizeof buf);
                ClosePair(p);
                continue;
            }
            if (fds[i].revents) {  // from the client
                const ssize_t n = ::read(p.client, buf, sizeof buf);
                if (n > 0) {
                    std::lock_guard<std::mutex> l(m_);
                    // Equal lengths keep the request at n bytes, so it is copied back in place; a
                    // `from` split across two reads passes unchanged.
                    if (!rewriteFrom_.isEmpty()) {
                        QByteArray request(buf, static_cast<qsizetype>(n));
                        request.replace(rewriteFrom_, rewriteTo_);
                        std::memcpy(buf, request.constData(), static_cast<size_t>(n));
                    }
                }
                if (n <= 0 || !SendAll(p.server, buf, n)) {
                    ClosePair(p);
                    continue;
                }
                // At most one drop reason applies per request, in order: armed, marker, random.
                // Example with times 2: the first match leaves dropTimes_ at 1 and keeps the
                // marker, the second makes it 0 and clears it.
                std::lock_guard<std::mutex> l(m_);
                if (dropArmed_) {
                    dropArmed_ = false;
                    p.dropReply = true;
                } else if (!dropMarker_.isEmpty() &&
                           QByteArray::fromRawData(buf, n).contains(dropMarker_)) {
                    if (--dropTimes_ <= 0) dropMarker_.clear();
                    p.dropReply = true;
                } else if (!randomMarkers_.isEmpty()) {
                    const QByteArray request = QByteArray::fromRawData(buf, n);
                    for (const QByteArray& m : randomMarkers_) {
                        if (!request.contains(m)) continue;
                        // Only the first matching marker draws; with perThousand 25 about 2.5% of
                        // such requests lose their reply.
                        if (static_cast<int>(random_() % 1000) < randomPerThousand_)
                            p.dropReply = true;
                        break;
                    }
                }
            }
            if (fds[i + 1].revents) {  // from the server
                const ssize_t n = ::read(p.server, buf, sizeof buf);
                // The whole read of the reply is discarded and the pair is then closed or frozen,
                // so later reply bytes never reach the client.
                if (n > 0 && p.dropReply) {
                    ++dropped_;
                    bool hold = false;
                    {
                        std::lock_guard<std::mutex> l(m_);
                        // The listener closes before the client side does, so a reconnect prompted
                        // by that close is refused.
                        if (std::exchange(refuseAfterDrop_, false)) {
                            mode_ = Mode::Refuse;
                            if (listen_ >= 0) {
                                ::close(listen_);
                                listen_ = -1;
                            }
                        }
                        hold = std::exchange(freezeAfterDrop_, false);
                    }
                    // Both sides stay open and frozen; after Forward later server bytes pass, as
                    // dropReply is cleared.
                    if (hold) {
                        p.dropReply = false;
                        p.frozen = true;
                        continue;
                    }
                    ClosePair(p);
                    continue;
                }
                // A server close or a failed send to the client ends the pair.
                if (n <= 0 || !SendAll(p.client, buf, n)) ClosePair(p);
            }
        }
    }
}

}  // namespace testsupport
