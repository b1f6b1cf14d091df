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
// Keys of section [Install].
inline constexpr const char* kLauncherDBPassword = "LauncherDBPassword";
inline constexpr const char* kDefaultIP = "DefaultIP";
inline constexpr const char* kDefaultPWD = "DefaultPWD";
inline constexpr const char* kHandOverTag = "HandOverTag";
inline constexpr const char* kStartRequestTag = "StartRequestTag";
inline constexpr const char* kOfflineTag = "OfflineTag";
inline constexpr const char* kProbeAddress = "ProbeAddress";
inline constexpr const char* kSupportTel = "SupportTel";
}  // namespace install

// Path of the installation settings file.
QString InstallSettingsFile();
// The value of a key, or `def` when the file or key is missing.
QString GetInstallSetting(const QString& key, const QString& def);
// Writes one key (file created with mode 0600 when missing); false on failure.
bool SaveInstallSetting(const QString& key, const QString& value);

// The values start-up and the version check use, each with its default.
QString LauncherDBPassword();  // eight letters and digits, the same for every installation
QString DefaultServerIP();     // default of setting IP
QString DefaultServerPWD();    // default of setting PWD: a Base64 text of ten characters
QString HandOverTag();         // field 0 of the launcher hand-over (seven characters)
QString StartRequestTag();     // field 0 of the start request (seven characters)
QString OfflineTag();          // the value of OfflineParam (seven characters)
QString ProbeAddress();        // web address the offline switch probes (the maker's home page)
QString SupportTel();          // the maker's support telephone number

}  // namespace core
