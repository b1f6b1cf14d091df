/*
 * When the probe variable is set, installs an application-wide event filter that waits for the
 * first show of a named top-level window, then for the first paint of that window or any widget in
 * it. It prints a timestamp at each of these and a last one once the event loop runs dry, then
 * ends the process. The filter never consumes events.
 */
#include "platform/StartupProbe.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

void PrintNow(const char* what, const QString& name = QString()) {
    // Wall-clock nanoseconds since the epoch, so the benchmark can compare them with its own start
    // time; each line is flushed at once because the process ends through _Exit, which does not
    // flush stdio.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    if (name.isEmpty())
        std::printf("%s %lld\n", what, static_cast<long long>(ns));
    else
        std::printf("%s %s %lld\n", what, qPrintable(name), static_cast<long long>(ns));
    std::fflush(stdout);
}

class Probe : public QObject {
  public:
    explicit Probe(QStringList names) : names_(std::move(names)) {}
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::Show && !window_ && obj->isWidgetType() &&
            static_cast<QWidget*>(obj)->isWindow() && names_.contains(obj->objectName())) {
            window_ = obj;
            PrintNow("shown", obj->objectName());
        } else if (ev->type() == QEvent::Paint && window_ && !painted_ &&
                   (obj == window_ ||
                    (obj->isWidgetType() && static_cast<QWidget*>(obj)->window() == window_))) {
            // After the first paint, whatever is already due runs; then the loop is idle.
            painted_ = true;
            PrintNow("painted");
            QMetaObject::invokeMethod(
                this,
                [] {
                    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
                    // Handles pending events until processEvents reports that nothing was done, so
                    // "idle" is stamped only when the loop has no work left.
                    while (d->processEvents(QEventLoop::AllEvents)) {
                    }
                    PrintNow("idle");
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    QStringList names_;
    QObject* window_ = nullptr;
    bool painted_ = false;
};

}  // namespace

void InstallStartupProbe(std::initializer_list<const char*> windowNames) {
    if (!qEnvironmentVariableIsSet("SALVENOR_STARTUP_PROBE") || !QCoreApplication::instance())
        return;
    QStringList names;
    for (const char* n : windowNames) names << QString::fromLatin1(n);
    QCoreApplication::instance()->installEventFilter(new Probe(std::move(names)));
}

}  // namespace platform
