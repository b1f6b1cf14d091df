#pragma once
// A TCP proxy on 127.0.0.1 that stands between the program and a database
// server (or any TCP service) and can misbehave on request: forward, swallow
// the reply to the next request, freeze both directions, refuse new
// connections, or cut every open connection. It runs on a thread of its own,
// so a test can block in a client call while the proxy misbehaves.
#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace testsupport {

class FaultProxy {
  public:
    // Listens on a free port of 127.0.0.1 and forwards to upstreamHost:upstreamPort.
    FaultProxy(const QString& upstreamHost, unsigned upstreamPort);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    unsigned port() const { return port_; }

    // Everything passes (the start state). Listens again after Refuse().
    void Forward();
    // The next bytes a client sends are passed on; the server's answer to them is
    // thrown away and both sides of that connection are closed.
    void DropNextReply();
    // The same for the next request whose bytes contain `marker` (for example
    // "INSERT INTO sale_m"): exactly that statement's answer is lost, whatever
    // the client sends before it (a ping, other statements). With times > 1
    // the next that many such requests lose theirs (a read the client sends
    // again on a new connection after its reply was lost fails only so).
    void DropReplyTo(const QByteArray& marker, int times = 1);
    // From now on every request whose bytes contain one of `markers` loses its
    // answer with the chance perThousand / 1000 (a link that loses replies now
    // and then, under a load of many clients), drawn from `seed`. An empty
    // list ends it.
    void DropRepliesAtRandom(const QList<QByteArray>& markers, int perThousand, unsigned seed);
    // Nothing passes in either direction; new connections are accepted and hear
    // nothing (a frozen server, a black-holed link, a peer that never greets).
    void Freeze();
    // Every connection open now freezes, as a link that stopped under it:
    // nothing passes on it in either direction, and both of its sides stay
    // open, so the server keeps the session and hears nothing of the client
    // giving up. New connections pass. Forward() lets them all pass again
    // (what waited in the proxy then goes on).
    void FreezeOpen();
    // New connections are refused (the listening socket is closed).
    void Refuse();
    // From now on `from` in what any client sends is passed on as `to`, of
    // the same length so that the request's framing holds (a statement the
    // server is to answer otherwise, e.g. one it refuses); empty ends it.
    void Rewrite(const QByteArray& from, const QByteArray& to);
    // The next reply thrown away (DropNextReply, DropReplyTo, at random) also
    // refuses new connections from then on, before the client's side is
    // closed: a client that connects anew as soon as it learns of the loss is
    // refused, however fast it is.
    void RefuseAfterNextDrop();
    // The next reply thrown away leaves its connection open on both sides and
    // frozen, as FreezeOpen: the server did the statement and keeps the
    // session, and the client waits for an answer that does not come.
    // Forward() lets it pass again.
    void FreezeAfterNextDrop();
    // Closes every open connection on both sides now; returns how many.
    int CutAll();
    // Closes the server side of every open connection but leaves the client side
    // open, as a router does that forgets an idle connection: the client notices
    // nothing until it sends, and then what it sends is lost and its side closed.
    int Sever();

    int openConnections() const { return open_.load(); }
    int accepted() const { return accepted_.load(); }
    int droppedReplies() const { return dropped_.load(); }

  private:
    struct Pair {
        int client = -1;
        int server = -1;
        bool dropReply = false;
        bool severed = false;
        bool frozen = false;  // FreezeOpen: not served until Forward()
    };
    enum class Mode { Forward, Freeze, Refuse };

    void Run();
    void Listen();
    // Applies a change on the proxy thread and waits until it took effect.
    template <class F>
    void Apply(F&& change);
    void ClosePair(Pair& p);

    QString upstreamHost_;
    unsigned upstreamPort_ = 0;
    unsigned port_ = 0;
    int listen_ = -1;
    int wake_[2] = {-1, -1};
    std::thread thread_;

    std::mutex m_;
    std::condition_variable cv_;
    Mode mode_ = Mode::Forward;
    bool dropArmed_ = false;
    bool refuseAfterDrop_ = false;
    bool freezeAfterDrop_ = false;
    QByteArray dropMarker_;
    QByteArray rewriteFrom_, rewriteTo_;
    int dropTimes_ = 0;
    QList<QByteArray> randomMarkers_;
    int randomPerThousand_ = 0;
    std::mt19937 random_;
    bool stop_ = false;
    bool cutPending_ = false;
    bool severPending_ = false;
    bool freezeOpenPending_ = false;
    bool thawPending_ = false;
    int lastCut_ = 0;
    long gen_ = 0;   // changes asked for
    long seen_ = 0;  // changes the proxy thread has applied

    std::vector<Pair> pairs_;  // touched by the proxy thread only
    std::atomic<int> open_{0};
    std::atomic<int> accepted_{0};
    std::atomic<int> dropped_{0};
};

}  // namespace testsupport
