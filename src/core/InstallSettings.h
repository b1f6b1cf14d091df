#pragma once
// Values of an installation that the program would otherwise carry built in:
// the launcher-mode database password, the defaults of the direct-server
// connection settings, the tags agreed with the launcher and the offline
// program, the address of the network probe and the maker's telephone number.
//
// They live in the installation settings file of the program folder,
// <ProgramFolder>/install.ini, section [Install], one "key=value" line each
// (code page 949, the INI file rules of the program folder). The file is
// optional: a key that is missing there reads as the default below. Writing a
// key creates the file with mode 0600, since it may hold a password.
#include <QString>

namespace core {

namespace install {
// The one section of the file.
inline constexpr const char* kSection = "Install";
// Keys of section [Install].
inline constexpr const char* kLauncherDBPassword = "LauncherDBPassword";
inline constexpr const char* kDefaultIP = "DefaultIP";
inline constexpr const char* kDefaultPWD = "DefaultPWD";
inline constexpr const char* kHandOverTag = "HandOverTag";
inline constexpr const char* kStartRequestTag = "StartRequestTag";
inline constexpr const char* kOfflineTag = "OfflineTag";
inline constexpr const char* kProbeAddress = "ProbeAddress";
inline constexpr const char* kSupportTel = "SupportTel";
// Bounds of the database connection, in seconds (whole numbers greater than 0).
inline constexpr const char* kDBConnectTimeout = "DBConnectTimeout";
inline constexpr const char* kDBReadTimeout = "DBReadTimeout";
inline constexpr const char* kDBWriteTimeout = "DBWriteTimeout";
inline constexpr const char* kDBPingAfterIdle = "DBPingAfterIdle";
// TCP port of the database server (1 to 65535).
inline constexpr const char* kDBPort = "DBPort";
}  // namespace install

// Path of the installation settings file.
QString InstallSettingsFile();
// The value of a key, or `def` when the file or key is missing.
QString GetInstallSetting(const QString& key, const QString& def);
// Writes one key (file created with mode 0600 when missing); false on failure.
bool SaveInstallSetting(const QString& key, const QString& value);
// Why SaveInstallSetting refuses `value` under `key` whatever the file holds (a key or a
// value the file would not read back, platform::IniRefusal); "" when it takes them.
QString InstallSettingRefusal(const QString& key, const QString& value);
// What salvenor-setup stores under `key` for the `given` value, in `stored`: for
// DefaultPWD the Base64 of the plain password given, the form the program decodes it
// from (as it decodes the connection setting PWD); for every other key the value
// itself. False with `why` when the value cannot be stored so, or the file would not
// read it back (InstallSettingRefusal).
bool InstallSettingAsStored(const QString& key, const QString& given, QString* stored,
                            QString* why);

// The values start-up and the version check use, each with its default.
QString LauncherDBPassword();  // eight letters and digits, the same for every installation
QString DefaultServerIP();     // default of setting IP
QString DefaultServerPWD();    // default of setting PWD: a Base64 text of ten characters
QString HandOverTag();         // field 0 of the launcher hand-over (seven characters)
QString StartRequestTag();     // field 0 of the start request (seven characters)
QString OfflineTag();          // the value of OfflineParam (seven characters)
QString ProbeAddress();        // web address the offline switch probes (the maker's home page)
QString SupportTel();          // the maker's support telephone number

// A whole-number setting: its value when it is a whole number from minValue to
// maxValue, else `def`.
int GetInstallNumber(const QString& key, int def, int minValue, int maxValue);

// Seconds a connect may take until the server has greeted (default 10).
int DBConnectTimeout();
// Seconds a statement may wait for the server's answer, or for the network to take
// the statement (defaults 120: a year's report still finishes). A timeout ends as
// a lost connection.
int DBReadTimeout();
int DBWriteTimeout();
// Seconds a connection may stay unused before a write first checks that it is
// still alive (default 5).
int DBPingAfterIdle();
// TCP port of the database server: $MYSQL_TCP_PORT when it holds a port (the
// client library's own convention), else the setting DBPort, else 3306.
int DBPort();

}  // namespace core
