#pragma once
// Reading and writing the small text files the program keeps for itself (the
// settings store, layout files): a file is replaced whole or not at all, and a
// damaged file cannot make a reader take minutes and gigabytes.
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Bounds of a file the readers accept. Real files stay far below: a settings
// file holds a few kilobytes, the largest layout file a few hundred lines.
inline constexpr qint64 kMaxSmallFileBytes = 4 * 1024 * 1024;
inline constexpr qint64 kMaxSmallFileLine = 64 * 1024;

// Outcome of reading a small file.
struct SmallFile {
    bool exists = false;  // false: no file there (not an error)
    QByteArray bytes;     // its contents when read
    QString refused;      // why it was not read ("" when it was); the file is left alone
};
// Reads the whole file, refusing one larger than kMaxSmallFileBytes or with a
// line longer than kMaxSmallFileLine, or one that cannot be read.
SmallFile ReadSmallFile(const QString& path);

// Why ReadSmallFile would refuse a file holding `bytes`; "" when it would read it.
QString SmallFileRefusal(const QByteArray& bytes);

// Replaces the file's contents: the bytes go to a new file in the same folder,
// which is written, flushed to the disk and then renamed over the old one. On
// any failure the old file is left exactly as it was, the new one removed, and
// the reason (for the user) is put in *why. Bytes that ReadSmallFile would
// refuse are not written at all (SmallFileRefusal is the reason): the file
// stays readable as it was. `mode` gives the new file's
// permission bits; without it an existing file keeps its own and a new one
// gets the usual ones.
bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* why,
                 std::optional<unsigned> mode = std::nullopt);

// Appends a record to a log file, created with `mode` when missing. A record
// that does not fit whole is taken back, so a full disk never leaves half a
// line at the end of the log.
bool AppendRecord(const QString& path, const QByteArray& bytes, unsigned mode, QString* why);

// Tells the user once that a file was refused and the program goes on without
// it, until the file reads again (ReadAccepted).
void ReportRefusedRead(const QString& path, const QString& why);
void ReadAccepted(const QString& path);

}  // namespace platform
