#pragma once
// INI files of the program folder (layout files, LimitRec.INI) with the
// behaviour of the classic profile-string functions: section and key matched
// without regard to case, one key rewritten in place with every other line
// kept, file and section created when missing, the file read anew on every
// call, values trimmed, results cut to the caller's buffer size. Files are
// code page 949 text with CR LF line ends.
//
// A file is replaced whole or not at all (see SafeFile.h). A file too large or
// with too long a line is not read: ReadIni gives the default and tells the
// user once, writes return false and leave the file as it is. A write that
// would make the file so (a value, or a section name, over the line bound)
// returns false too and leaves the file as it was, and so does one the reader
// would not read back as the same key and value: a line break (CR or LF) in
// the section, the key or the value, "]" in a section name, "=" in a key, a
// key that reads as a comment (";") or a section ("["), blanks at either end
// of a name, an empty key, a character code page 949 lacks (it would be
// written as "?"). IniRefusal says which, naming such characters; the caller
// tells the user.
#include <QString>

namespace platform {

// At most bufferSize - 1 characters of the value (or of `def` when the file,
// section or key is missing), blanks at both ends removed; a value wrapped in
// matching quotes loses them.
QString ReadIni(const QString& file, const QString& section, const QString& key,
                const QString& def = QString(), int bufferSize = 256);
// Writes one key; returns false when the file cannot be written, or when IniRefusal
// refuses the key or the value.
bool WriteIni(const QString& file, const QString& section, const QString& key,
              const QString& value);
// Why WriteIni refuses to write `value` under `key` of `section`, whatever the file
// holds ("섹션 이름에 \"]\" 문자가 있습니다."); "" when it takes them. A refusal is no
// fault of the disk: the caller that tells the user tells them apart by this.
QString IniRefusal(const QString& section, const QString& key, const QString& value);
// Removes one key, or a whole section.
bool DeleteIniKey(const QString& file, const QString& section, const QString& key);
bool DeleteIniSection(const QString& file, const QString& section);

}  // namespace platform
