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
//
// A write that fails (folder or file not writable, file unreadable, disk full)
// changes nothing on disk, returns false and tells the user in a warning box
// through the message-box seam, naming the file and the reason: once, until a
// write to that file succeeds again, so a run of writes shows one box.
//
// A value that would make the file too large or a line too long to be read
// back (see SafeFile.h) is not stored: the user is told, every time, naming
// the file, the section and key, and the reason; the file stays as it was.
//
// A file too large or with too long a line to be a settings file (see
// SafeFile.h) is not read: the user is told once, every key reads its default,
// and writes fail as above rather than replace the file, which stays for the
// user to mend or delete.
#include <QHash>
#include <QString>
#include <optional>

namespace platform {

// The value, or nothing when the key is missing (an empty value is a value).
std::optional<QString> FindSetting(const QString& app, const QString& section, const QString& key);
// The value, or `def` when the key is missing.
QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& def = QString());
// Every key of one section with its value, read in one go (where a file holds
// a key twice, the first one counts, as for FindSetting).
QHash<QString, QString> GetAllSettings(const QString& app, const QString& section);
// Each returns false when the file could not be written (see above).
bool SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value);
bool DeleteSetting(const QString& app, const QString& section, const QString& key);
bool DeleteSection(const QString& app, const QString& section);
// Why the last write failed, "" when it succeeded.
QString LastSettingsError();
// Path of the file holding one application's settings.
QString SettingsFilePath(const QString& app);

}  // namespace platform
