#pragma once
// One running instance per user: an exclusive advisory lock (flock) on a file
// in the settings folder. The lock belongs to the open file, so it goes away
// with the process however it ends, and a second lock on the same file fails
// even inside the same process.
#include <QString>

namespace platform {

class SingleInstanceLock {
  public:
    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Takes the lock named `name` (file <ConfigFolder()>/<name>.lock). False
    // when another holder has it. Taking it again while held is a no-op.
    bool Acquire(const QString& name);
    void Release();
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace platform
