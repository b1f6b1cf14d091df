#include "platform/StartupProbe.h"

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

class Probe : public QObject {
  public:
    explicit Probe(QString name) : name_(std::move(name)) {}
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::Show && obj->isWidgetType() &&
            static_cast<QWidget*>(obj)->isWindow() && obj->objectName() == name_) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
            std::printf("shown %lld\n", static_cast<long long>(ns));
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }

  private:
    QString name_;
};

}  // namespace

void InstallStartupProbe(const char* windowName) {
    if (!qEnvironmentVariableIsSet("SALVENOR_STARTUP_PROBE") || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(new Probe(QString::fromLatin1(windowName)));
}

}  // namespace platform
