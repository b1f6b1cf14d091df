#pragma once
// Per-user settings store: application -> section -> key -> text.
//
// File layout (a contract shared with the launcher and the offline program of
// the suite): one UTF-8 file per application, <ConfigFolder()>/<application>.ini,
// "[section]" lines followed by "key=value" lines. In values a backslash is
// written "\\", a line feed "\n" and a carriage return "\r"; nothing else is
// escaped. Section and key names are matched exactly. Files are written whole
// through a temporary file and created with mode 0600 because some hold
// credentials.
#include <QString>
#include <optional>

namespace platform {

// The value, or nothing when the key is missing (an empty value is a value).
std::optional<QString> FindSetting(const QString& app, const QString& section, const QString& key);
// The value, or `def` when the key is missing.
QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& def = QString());
void SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value);
void DeleteSetting(const QString& app, const QString& section, const QString& key);
void DeleteSection(const QString& app, const QString& section);
// Path of the file holding one application's settings.
QString SettingsFilePath(const QString& app);

}  // namespace platform
