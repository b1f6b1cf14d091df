#include "platform/StartupProbe.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

void PrintNow(const char* what) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    std::printf("%s %lld\n", what, static_cast<long long>(ns));
    std::fflush(stdout);
}

class Probe : public QObject {
  public:
    explicit Probe(QString name) : name_(std::move(name)) {}
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::Show && !window_ && obj->isWidgetType() &&
            static_cast<QWidget*>(obj)->isWindow() && obj->objectName() == name_) {
            window_ = obj;
            PrintNow("shown");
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
    QString name_;
    QObject* window_ = nullptr;
    bool painted_ = false;
};

}  // namespace

void InstallStartupProbe(const char* windowName) {
    if (!qEnvironmentVariableIsSet("SALVENOR_STARTUP_PROBE") || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(new Probe(QString::fromLatin1(windowName)));
}

}  // namespace platform
