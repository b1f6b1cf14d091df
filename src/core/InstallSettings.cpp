#include "core/InstallSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "platform/IniFile.h"
#include "platform/Places.h"

namespace core {
namespace {

const QString kSection = QString::fromLatin1(install::kSection);

// Defaults of a fresh installation.
const char* const kDefLauncherDBPassword = "Tv7Qm2Lx";
const char* const kDefIP = "127.0.0.1";
const char* const kDefPWD = "VHJ2bDI2==";
const char* const kDefHandOverTag = "SVHNDOV";
const char* const kDefStartRequestTag = "SVSTREQ";
const char* const kDefOfflineTag = "SVOFFLN";
const char* const kDefProbeAddress = "http://www.tarvelsoft.co.kr";
const char* const kDefSupportTel = "02-2038-7710";

QString Get(const char* key, const char* def) {
    return GetInstallSetting(QString::fromLatin1(key), QString::fromLatin1(def));
}

}  // namespace

QString InstallSettingsFile() { return platform::AppFile(QStringLiteral("install.ini")); }

QString GetInstallSetting(const QString& key, const QString& def) {
    return platform::ReadIni(InstallSettingsFile(), kSection, key, def, 1024);
}

bool SaveInstallSetting(const QString& key, const QString& value) {
    const QString path = InstallSettingsFile();
    if (!QFileInfo::exists(path)) {
        // Create it private before anything is written into it.
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) ::close(fd);
    }
    const bool ok = platform::WriteIni(path, kSection, key, value);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return ok;
}

QString InstallSettingRefusal(const QString& key, const QString& value) {
    return platform::IniRefusal(kSection, key, value);
}

int GetInstallNumber(const QString& key, int def, int minValue, int maxValue) {
    bool ok = false;
    const int v = GetInstallSetting(key, QString()).trimmed().toInt(&ok);
    return ok && v >= minValue && v <= maxValue ? v : def;
}

int DBConnectTimeout() {
    return GetInstallNumber(QString::fromLatin1(install::kDBConnectTimeout), 10, 1, 3600);
}
int DBReadTimeout() {
    return GetInstallNumber(QString::fromLatin1(install::kDBReadTimeout), 120, 1, 86400);
}
int DBWriteTimeout() {
    return GetInstallNumber(QString::fromLatin1(install::kDBWriteTimeout), 120, 1, 86400);
}
int DBPingAfterIdle() {
    return GetInstallNumber(QString::fromLatin1(install::kDBPingAfterIdle), 5, 0, 86400);
}
int DBPort() {
    bool ok = false;
    const int env = qEnvironmentVariable("MYSQL_TCP_PORT").toInt(&ok);
    if (ok && env > 0 && env < 65536) return env;
    return GetInstallNumber(QString::fromLatin1(install::kDBPort), 3306, 1, 65535);
}

QString LauncherDBPassword() { return Get(install::kLauncherDBPassword, kDefLauncherDBPassword); }
QString DefaultServerIP() { return Get(install::kDefaultIP, kDefIP); }
QString DefaultServerPWD() { return Get(install::kDefaultPWD, kDefPWD); }
QString HandOverTag() { return Get(install::kHandOverTag, kDefHandOverTag); }
QString StartRequestTag() { return Get(install::kStartRequestTag, kDefStartRequestTag); }
QString OfflineTag() { return Get(install::kOfflineTag, kDefOfflineTag); }
QString ProbeAddress() { return Get(install::kProbeAddress, kDefProbeAddress); }
QString SupportTel() { return Get(install::kSupportTel, kDefSupportTel); }

}  // namespace core
