#pragma once
// The hourglass for the time of one scope: whatever way the scope is left
// (return or failure), the cursor comes back.
#include <QApplication>
#include <QCursor>

namespace platform {

class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace platform
