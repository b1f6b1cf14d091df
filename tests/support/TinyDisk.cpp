#include "support/TinyDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace testsupport {
namespace {

QString Errno(const char* what) {
    return QString("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

// A mount under a shared one would show up in the namespace everyone sees.
bool AnyMountShared() {
    QFile info("/proc/self/mountinfo");
    if (!info.open(QIODevice::ReadOnly)) return true;
    for (const QByteArray& line : info.readAll().split('\n')) {
        const qsizetype dash = line.indexOf(" - ");
        if (line.left(dash).contains(" shared:")) return true;
    }
    return false;
}

}  // namespace

TinyDisk::TinyDisk(const QString& folder, int kib)
    : folder_(QDir::cleanPath(folder)), filler_(folder_ + "/.filler") {
    const QByteArray dir = QFile::encodeName(folder_);
    if (!QDir().mkpath(folder_)) {
        why_ = "cannot create " + folder_;
        return;
    }
    // Only this thread moves to the new namespace; made private first so the
    // mount does not travel back to the namespace everyone else sees.
    if (::unshare(CLONE_NEWNS) != 0) {
        why_ = Errno("unshare(CLONE_NEWNS)") +
               " -- this test mounts a small tmpfs to make a full disk and must run as root "
               "(CAP_SYS_ADMIN), as the project's test runs do";
        return;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        // In a chroot "/" is no mount point (EINVAL). The mount is still ours
        // alone when nothing we can see propagates to another namespace.
        if (errno != EINVAL || AnyMountShared()) {
            why_ = Errno("mount --make-rprivate /");
            return;
        }
    }
    const QByteArray opts = "size=" + QByteArray::number(kib) + "k,mode=0700";
    if (::mount("tmpfs", dir.constData(), "tmpfs", MS_NOSUID | MS_NODEV, opts.constData()) != 0) {
        why_ = Errno("mount -t tmpfs");
        return;
    }
    mounted_ = true;
}

TinyDisk::~TinyDisk() {
    if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

bool TinyDisk::Fill() {
    const int fd = ::open(QFile::encodeName(filler_).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return errno == ENOSPC;
    const QByteArray page(4096, 'x');
    bool full = false;
    // Whole pages first, then byte by byte into the last partial one.
    for (qsizetype chunk : {page.size(), qsizetype(1)}) {
        for (;;) {
            const ssize_t n = ::write(fd, page.constData(), static_cast<size_t>(chunk));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                full = errno == ENOSPC;
                break;
            }
        }
    }
    ::close(fd);
    return full;
}

void TinyDisk::Free() { QFile::remove(filler_); }

bool TinyDisk::ReadOnly() {
    if (!mounted_) return false;
    if (::mount(nullptr, QFile::encodeName(folder_).constData(), nullptr,
                MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0)
        return true;
    why_ = Errno("mount -o remount,ro");
    return false;
}

}  // namespace testsupport
