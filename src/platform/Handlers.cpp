/*
 * Backs guarded signal handlers on the failure side. A per-thread count of running handlers and a
 * per-thread stack of watches let a failed handler mark only the watches of its own sender's
 * emission. The installed report, or a plain message box, then describes the failure.
 */
#include "platform/Handlers.h"

#include <QCoreApplication>
#include <exception>

#include "platform/AppError.h"
#include "platform/Seams.h"

namespace platform {
namespace {

// A program without the application object's report still says what failed.
void PlainReport(QObject*) {
    QString text;
    try {
        // This rethrows the failure being handled, so it must run inside a catch block; each catch
        // turns one kind of failure into the box's text.
        throw;
    } catch (const AppError& e) {
        text = QStringLiteral("Error %1 (%2)").arg(e.number()).arg(e.description());
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Unknown failure");
    }
    SysMsgBox(text, vbOKOnly, QCoreApplication::applicationName());
}

HandlerFailureReport gReport = &PlainReport;

thread_local int tDepth = 0;
thread_local HandlerFailureWatch* tWatches = nullptr;  // the innermost first

}  // namespace

namespace detail {

HandlerDepth::HandlerDepth() { ++tDepth; }
HandlerDepth::~HandlerDepth() { --tDepth; }
int HandlerDepth::Current() { return tDepth; }

}  // namespace detail

HandlerFailureWatch::HandlerFailureWatch(const QObject* sender)
    : sender_(sender), depth_(tDepth), outer_(tWatches) {
    // This pushes the watch; watches must end in the reverse order of their creation, since the
    // destructor restores whatever was the top before.
    tWatches = this;
}

HandlerFailureWatch::~HandlerFailureWatch() { tWatches = outer_; }

void NoteHandlerFailure(const QObject* sender, int depth) {
    for (HandlerFailureWatch* w = tWatches; w; w = w->outer_)
        if (w->sender_ == sender && w->depth_ + 1 == depth) w->failed_ = true;
}

void SetHandlerFailureReport(HandlerFailureReport report) {
    // A null report puts back the plain box.
    gReport = report ? report : &PlainReport;
}

void ReportHandlerFailure(QObject* sender) { gReport(sender); }

}  // namespace platform
