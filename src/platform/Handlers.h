#pragma once
// Handlers of signals. Qt leaves a failure that unwinds through a signal's
// emission undefined: the emitting code (a control's focus-out, a grid's edit
// end, a button's click) would stop half-way. So a handler is connected with
// `Connect`, which runs it under a catch at its top: a failure ends that
// handler only and is reported as at the top of an event handler (the
// application object installs the report, core::GuardedApplication: the common
// box naming the object whose signal it was and its window; nothing more for a
// failure already shown). The emission then goes on as if the handler had
// returned; an emitter that asks its handlers for an answer (a leave check)
// learns of the failure through a HandlerFailureWatch. Inside a window
// `connect` is this one (platform::Form::connect); scripts/check-connects.sh
// names a connect that bypasses it.
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

// Reports the failure being handled (it is called inside a catch block and may
// rethrow it to see it); `sender` is the object whose signal reached the handler.
using HandlerFailureReport = void (*)(QObject* sender);
void SetHandlerFailureReport(HandlerFailureReport report);
// Called inside a catch block: reports the failure through the installed report
// (without one, in a plain message box).
void ReportHandlerFailure(QObject* sender);

// Tells the watches of `sender` that one of its handlers, at `depth`, failed.
void NoteHandlerFailure(const QObject* sender, int depth);

// Whether a handler of a signal of `sender` failed (and was reported) while
// this watch stood: an emitter whose handlers answer it, such as a leave check
// with its cancel flag, takes a failed handler for a "no", since the answer
// was never finished. Only the handlers the emission itself reaches count,
// not those of signals they emit in turn.
class HandlerFailureWatch {
  public:
    explicit HandlerFailureWatch(const QObject* sender);
    ~HandlerFailureWatch();
    HandlerFailureWatch(const HandlerFailureWatch&) = delete;
    HandlerFailureWatch& operator=(const HandlerFailureWatch&) = delete;
    bool Failed() const { return failed_; }

  private:
    friend void NoteHandlerFailure(const QObject* sender, int depth);
    const QObject* sender_;
    int depth_;  // the handler depth the watched emission runs at
    bool failed_ = false;
    HandlerFailureWatch* outer_;
};

namespace detail {

// How many guarded handlers are running, one inside another: a handler's
// depth tells a failure of the watched emission from one of a signal its
// handler emitted.
class HandlerDepth {
  public:
    HandlerDepth();
    ~HandlerDepth();
    HandlerDepth(const HandlerDepth&) = delete;
    HandlerDepth& operator=(const HandlerDepth&) = delete;
    static int Current();
};

// Takes as many of the signal's arguments as the handler does (Qt asks the
// call for each count, most first), and catches at the handler's top.
template <class Fn>
class GuardedHandler {
  public:
    GuardedHandler(QObject* sender, Fn fn) : sender_(sender), fn_(std::move(fn)) {}
    template <class... A>
    auto operator()(A&&... a)
        -> decltype(std::invoke(std::declval<Fn&>(), std::forward<A>(a)...), void()) {
        const HandlerDepth depth;
        try {
            std::invoke(fn_, std::forward<A>(a)...);
        } catch (...) {
            NoteHandlerFailure(sender_, HandlerDepth::Current());
            ReportHandlerFailure(sender_);
        }
    }

  private:
    QPointer<QObject> sender_;
    Fn fn_;
};

// A member function of the receiver as a handler.
template <class Receiver, class Member>
struct MemberHandler {
    Receiver* receiver;
    Member member;
    template <class... A>
    auto operator()(A&&... a)
        -> decltype(std::invoke(std::declval<Member>(), std::declval<Receiver*>(),
                                std::forward<A>(a)...)) {
        return std::invoke(member, receiver, std::forward<A>(a)...);
    }
};

}  // namespace detail

// QObject::connect for a handler: a callable or a member function of `receiver`
// (which is also the handler's context: the connection ends with it).
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection Connect(const Sender* sender, Signal signal, const Receiver* receiver,
                                Handler handler, Qt::ConnectionType type = Qt::AutoConnection) {
    QObject* from = const_cast<Sender*>(sender);
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        using Call = detail::MemberHandler<Receiver, Handler>;
        return QObject::connect(
            sender, signal, receiver,
            detail::GuardedHandler<Call>(from, Call{const_cast<Receiver*>(receiver), handler}),
            type);
    } else {
        return QObject::connect(sender, signal, receiver,
                                detail::GuardedHandler<Handler>(from, std::move(handler)), type);
    }
}

}  // namespace platform
