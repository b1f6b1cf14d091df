/*
 * Reads and writes the [Install] section of install.ini in the program folder through the platform
 * INI helpers. Every getter goes through GetInstallSetting with a built-in default. The number
 * getters also check a range and fall back to their default. SaveInstallSetting creates a missing
 * file owner-only before the first write and narrows its permissions again after each write.
 * InstallSettingAsStored prepares a value for it: it turns DefaultPWD into Base64 and checks that
 * the file would read the value back.
 */
#include "core/InstallSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "core/Codecs.h"
#include "platform/IniFile.h"
#include "platform/Places.h"
#include "platform/TextEntry.h"
#include "platform/TextLiteral.h"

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

// Characters a value is read back with at most (a longer value is cut there).
constexpr int kReadChars = 1023;

// Turns the Latin-1 key and default constants into texts for GetInstallSetting.
QString Get(const char* key, const char* def) {
    return GetInstallSetting(QString::fromLatin1(key), QString::fromLatin1(def));
}

}  // namespace

QString InstallSettingsFile() { return platform::AppFile(QStringLiteral("install.ini")); }

QString GetInstallSetting(const QString& key, const QString& def) {
    // The size passed is one more than kReadChars, so a value comes back with at most kReadChars
    // characters, as the constant states.
    return platform::ReadIni(InstallSettingsFile(), kSection, key, def, kReadChars + 1);
}

bool SaveInstallSetting(const QString& key, const QString& value) {
    const QString path = InstallSettingsFile();
    // Only a missing file is created here. O_EXCL makes the open fail if the file appeared in
    // between, and the descriptor is closed at once because WriteIni writes through the path.
    if (!QFileInfo::exists(path)) {
        // Create it private before anything is written into it.
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        // A failed open is ignored; only the result of WriteIni decides what is returned.
        if (fd >= 0) ::close(fd);
    }
    const bool ok = platform::WriteIni(path, kSection, key, value);
    // Runs after every write, whether or not it succeeded, so a file that existed before with
    // wider permissions is narrowed too. The result of this call is not checked.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return ok;
}

QString InstallSettingRefusal(const QString& key, const QString& value) {
    return platform::IniRefusal(kSection, key, value);
}

bool InstallSettingAsStored(const QString& key, const QString& given, QString* stored,
                            QString* why) {
    // Every key but DefaultPWD is stored exactly as given.
    QString value = given;
    // Keys are found whatever their case, so "defaultpwd" is read as DefaultPWD too.
    if (key.compare(QLatin1String(install::kDefaultPWD), Qt::CaseInsensitive) == 0) {
        // The decoder gives one character per byte, and only a character the program's
        // own encoder writes as one byte (ASCII) reaches the server as it was given.
        if (!TryBase64Encode(given, &value)) {
            // When encoding fails, each character is tried alone, with a surrogate pair counted as
            // one, to list the ones that cannot be encoded. Each is listed once, in the order
            // first met: for "aé€é" the list is é and €.
            QStringList lacked;
            for (qsizetype i = 0; i < given.size(); ++i) {
                const qsizetype units = given[i].isHighSurrogate() && i + 1 < given.size() ? 2 : 1;
                const QString ch = given.mid(i, units);
                QString ignored;
                if (!TryBase64Encode(ch, &ignored) && !lacked.contains(ch)) lacked << ch;
                // Steps over the low surrogate of a pair already taken.
                i += units - 1;
            }
            *why = platform::U(
                       "암호에 쓸 수 없는 문자가 있습니다: %1 (접속 설정의 암호는 "
                       "한 글자를 1바이트로 저장하므로 ASCII 문자(영문자, 숫자, 기호, "
                       "공백)만 쓸 수 있습니다.)")
                       .arg(platform::NamedChars(lacked));
            return false;
        }
        // A longer value would be read cut, as another password.
        if (value.size() > kReadChars) {
            *why = platform::U("암호가 너무 깁니다: %1자 (최대 %2자).")
                       .arg(given.size())
                       .arg(kReadChars / 4 * 3);
            // The limit is checked on the Base64 text but told in plain characters: 1023 / 4 * 3 =
            // 765. 765 ASCII characters encode to 1020, while 766 need 256 groups, which is 1024
            // characters.
            return false;
        }
    }
    *why = InstallSettingRefusal(key, value);
    // The INI check runs on the stored form, so for DefaultPWD it judges the Base64 text, not the
    // password given.
    if (!why->isEmpty()) return false;
    *stored = value;
    return true;
}

int GetInstallNumber(const QString& key, int def, int minValue, int maxValue) {
    bool ok = false;
    // A missing key reads as empty, fails toInt and gives def. Blanks around the number are
    // allowed, and an out-of-range value also gives def: DBConnectTimeout with 0 stored returns
    // 10.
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
    // The environment wins only when it holds 1..65535; "0", "70000" or other text fall through to
    // the setting DBPort.
    const int env = qEnvironmentVariable("MYSQL_TCP_PORT").toInt(&ok);
    if (ok && env > 0 && env < 65536) return env;
    return GetInstallNumber(QString::fromLatin1(install::kDBPort), 3306, 1, 65535);
}

// Each of these reads its key with the matching built-in default above.
QString LauncherDBPassword() { return Get(install::kLauncherDBPassword, kDefLauncherDBPassword); }
QString DefaultServerIP() { return Get(install::kDefaultIP, kDefIP); }
QString DefaultServerPWD() { return Get(install::kDefaultPWD, kDefPWD); }
QString HandOverTag() { return Get(install::kHandOverTag, kDefHandOverTag); }
QString StartRequestTag() { return Get(install::kStartRequestTag, kDefStartRequestTag); }
QString OfflineTag() { return Get(install::kOfflineTag, kDefOfflineTag); }
QString ProbeAddress() { return Get(install::kProbeAddress, kDefProbeAddress); }
QString SupportTel() { return Get(install::kSupportTel, kDefSupportTel); }

}  // namespace core
