#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <cerrno>

#include "platform/Seams.h"
#include "platform/TextLiteral.h"

namespace platform {
namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QString ErrorText(int err) { return qt_error_string(err); }

// Writes all of `bytes`; false with errno set when the disk takes less.
bool WriteAll(int fd, const QByteArray& bytes, qsizetype* done) {
    *done = 0;
    while (*done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + *done, static_cast<size_t>(bytes.size() - *done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        *done += n;
    }
    return true;
}

// The longest line of `bytes` (without its line end).
qsizetype LongestLine(const QByteArray& bytes) {
    qsizetype longest = 0, start = 0;
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    return longest;
}

QSet<QString>& ToldRefused() {
    static QSet<QString> told;
    return told;
}

}  // namespace

SmallFile ReadSmallFile(const QString& path) {
    SmallFile out;
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return out;  // no file (or no folder) there
        out.exists = true;
        out.refused = ErrorText(errno);
        return out;
    }
    out.exists = true;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.refused = ErrorText(errno);
    } else if (S_ISDIR(st.st_mode)) {
        // A folder in the file's place holds no values; a write there fails and says so.
        out.exists = false;
        ::close(fd);
        return out;
    } else if (st.st_size > kMaxSmallFileBytes) {
        out.refused = U("파일이 너무 큽니다: %1바이트 (최대 %2바이트).")
                          .arg(st.st_size)
                          .arg(kMaxSmallFileBytes);
    }
    if (!out.refused.isEmpty()) {
        ::close(fd);
        return out;
    }
    // The size may not tell (a device, a file still growing): read one byte past the bound.
    QByteArray bytes(kMaxSmallFileBytes + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.refused = ErrorText(errno);
            break;
        }
        if (n == 0) break;
        got += n;
    }
    ::close(fd);
    if (!out.refused.isEmpty()) return out;
    if (got > kMaxSmallFileBytes) {
        out.refused = U("파일이 너무 큽니다 (최대 %1바이트).").arg(kMaxSmallFileBytes);
        return out;
    }
    bytes.truncate(got);
    out.refused = SmallFileRefusal(bytes);
    if (out.refused.isEmpty()) out.bytes = bytes;
    return out;
}

QString SmallFileRefusal(const QByteArray& bytes) {
    if (bytes.size() > kMaxSmallFileBytes)
        return U("파일이 너무 큽니다: %1바이트 (최대 %2바이트).")
            .arg(bytes.size())
            .arg(kMaxSmallFileBytes);
    const qsizetype longest = LongestLine(bytes);
    if (longest > kMaxSmallFileLine)
        return U("한 줄이 너무 깁니다: %1바이트 (최대 %2바이트).")
            .arg(longest)
            .arg(kMaxSmallFileLine);
    return QString();
}

bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* why,
                 std::optional<unsigned> mode) {
    // What the readers would refuse would lose every value of the file at the next read.
    if (const QString refused = SmallFileRefusal(bytes); !refused.isEmpty()) {
        if (why) *why = refused;
        return false;
    }
    // A settings file may be a link to one kept elsewhere: replace what it points to.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) target = info.symLinkTarget();
    const QFileInfo targetInfo(target);
    const QString dir = targetInfo.absolutePath();

    struct stat old {};
    const bool hasOld = ::stat(Native(target).constData(), &old) == 0;
    const bool setMode = mode.has_value() || hasOld;
    const mode_t bits = mode ? static_cast<mode_t>(*mode) : (hasOld ? (old.st_mode & 07777) : 0);

    QString temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = dir + "/." + targetInfo.fileName() + "." +
               QString::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
        // Private until the bits are set: the contents may be credentials.
        fd = ::open(Native(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    setMode ? S_IRUSR | S_IWUSR : 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        if (why) *why = ErrorText(errno);
        return false;
    }
    int err = 0;
    qsizetype done = 0;
    if (setMode && ::fchmod(fd, bits) != 0) err = errno;
    if (!err && !WriteAll(fd, bytes, &done)) err = errno;
    // Without the flush a crash right after the rename could leave an empty file.
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && ::rename(Native(temp).constData(), Native(target).constData()) != 0) err = errno;
    if (err) {
        ::unlink(Native(temp).constData());
        if (why) *why = ErrorText(err);
        return false;
    }
    // The rename is made durable too; a folder that cannot be flushed (some file systems
    // refuse it) does not undo a replacement that has happened.
    const int dfd = ::open(Native(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    if (why) why->clear();
    return true;
}

bool AppendRecord(const QString& path, const QByteArray& bytes, unsigned mode, QString* why) {
    const int fd = ::open(Native(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC,
                          static_cast<mode_t>(mode));
    if (fd < 0) {
        if (why) *why = ErrorText(errno);
        return false;
    }
    int err = 0;
    ::fchmod(fd, static_cast<mode_t>(mode));  // a file made before its rule came in
    struct stat st {};
    if (::fstat(fd, &st) != 0) err = errno;
    qsizetype done = 0;
    if (!err && !WriteAll(fd, bytes, &done)) {
        err = errno;
        // Half a record would corrupt the line after it as well: take it back.
        if (done > 0 && ::ftruncate(fd, st.st_size) != 0 && !err) err = errno;
    }
    if (::close(fd) != 0 && !err) err = errno;
    if (err) {
        if (why) *why = ErrorText(err);
        return false;
    }
    if (why) why->clear();
    return true;
}

// Shown here, once per file, not raised: every window reads settings, and a
// preference that cannot be read must not stop the work it belongs to.
void ReportRefusedRead(const QString& path, const QString& why) {
    if (ToldRefused().contains(path)) return;
    ToldRefused().insert(path);
    SysMsgBox(U("설정 파일을 읽을 수 없습니다.\r\n\r\n") + QDir::toNativeSeparators(path) + "\r\n" +
                  why +
                  U("\r\n\r\n기본값으로 계속합니다. 이 파일은 고치거나 지울 "
                    "때까지 바꾸지 않습니다."),
              vbOKOnly + vbExclamation, QCoreApplication::applicationName());
}

void ReadAccepted(const QString& path) { ToldRefused().remove(path); }

}  // namespace platform
