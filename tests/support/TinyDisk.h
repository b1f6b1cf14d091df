#pragma once
// A full disk for tests: a small tmpfs mounted over a folder in a mount
// namespace of the test's own thread, so nothing outside the test sees it and
// the folder's own contents come back when it goes.
//
// Mounting needs root (CAP_SYS_ADMIN). Without it ok() is false and why() says
// what is missing; tests ASSERT on ok() so such a run fails loudly instead of
// passing without having tested anything.
#include <QString>

namespace testsupport {

class TinyDisk {
  public:
    // Mounts `kib` KiB of tmpfs over `folder` (created when missing).
    TinyDisk(const QString& folder, int kib);
    ~TinyDisk();
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool ok() const { return mounted_; }
    QString why() const { return why_; }

    // Fills what is left of the disk with a file of its own, to the last byte:
    // afterwards no file can grow beyond the pages it already holds. True once
    // a write failed for want of space.
    bool Fill();
    // Removes the filler, giving the space back.
    void Free();
    // Mounts the disk again read-only: a folder no one may write in, root included
    // (whom a folder's permission bits do not stop). True once it is.
    bool ReadOnly();

  private:
    QString folder_, filler_, why_;
    bool mounted_ = false;
};

}  // namespace testsupport
