// The settings store against a damaged file: one line of 200 MiB (as a broken
// disk or a runaway program leaves one), read with GetSetting and written with
// SaveSetting; then, for scale, the same calls on a shop's file of about two
// kilobytes. Prints each time and the peak memory of the process.
// Goal: the damaged file is refused in under 50 ms a call, with no more than
// 64 MiB of memory, and left as it was.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchSupport.h"
#include "platform/SettingsStore.h"

namespace {

template <class Fn>
double TimedMs(Fn fn) {
    QElapsedTimer t;
    t.start();
    fn();
    return t.nsecsElapsed() / 1e6;
}

long PeakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreen();
    QApplication app(argc, argv);
    bench::BoxesToTerminal();
    QTemporaryDir dir;
    qputenv("SALVENOR_CONFIG_DIR", dir.path().toUtf8());
    const QString damaged = platform::SettingsFilePath("Damaged");
    {
        QFile f(damaged);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write("[Config]\nkept=1\nk=");
        const QByteArray chunk(1 << 20, 'a');
        for (int i = 0; i < 200; ++i) f.write(chunk);
    }
    const qint64 size = QFileInfo(damaged).size();
    const long peakBefore = PeakKiB();
    const double readMs = TimedMs([] { platform::GetSetting("Damaged", "Config", "kept"); });
    const double saveMs = TimedMs([] { platform::SaveSetting("Damaged", "Config", "kept", "2"); });
    const long peakAfter = PeakKiB();
    const bool kept = QFileInfo(damaged).size() == size;
    std::printf(
        "damaged file of %lld bytes: GetSetting %.2f ms, SaveSetting %.2f ms, "
        "peak memory +%ld KiB, file %s\n",
        size, readMs, saveMs, peakAfter - peakBefore, kept ? "kept" : "CHANGED");

    for (int i = 0; i < 40; ++i)
        platform::SaveSetting("Shop", "Config", QString("key%1").arg(i), "a value of a setting");
    const int rounds = 200;
    const double shopRead = TimedMs([&] {
        for (int i = 0; i < rounds; ++i) platform::GetSetting("Shop", "Config", "key20");
    });
    const double shopSave = TimedMs([&] {
        for (int i = 0; i < rounds; ++i)
            platform::SaveSetting("Shop", "Config", "key20", QString::number(i));
    });
    std::printf("shop file of %lld bytes: GetSetting %.3f ms, SaveSetting %.3f ms a call\n",
                QFileInfo(platform::SettingsFilePath("Shop")).size(), shopRead / rounds,
                shopSave / rounds);
    const bool met = readMs < 50 && saveMs < 50 && peakAfter - peakBefore <= 64 * 1024 && kept;
    std::printf("goal %s\n", met ? "met" : "MISSED");
    return met ? 0 : 1;
}
