#pragma once
// A database server of a test's own, beside the one ./test.sh starts: one the
// test may stop and start again, or run with a global setting that would
// disturb the other tests sharing that server. Started by scripts/dbserver.sh
// in a temporary folder, stopped and removed when the object goes.
#include <QString>
#include <QTemporaryDir>

#include "support/TestDatabase.h"

namespace testsupport {

class OwnDbServer {
  public:
    OwnDbServer();
    ~OwnDbServer();
    OwnDbServer(const OwnDbServer&) = delete;
    OwnDbServer& operator=(const OwnDbServer&) = delete;

    // The first start takes another free port when a program elsewhere on the
    // machine took this one between the look-up and the start; a restart keeps
    // its port (the program under test reconnects to it).
    bool Start();
    bool Stop();
    // Its address, for TestDatabase and the program (root, no password, TCP).
    DbServer server() const;

    unsigned port = 0;
    // What dbserver.sh said when a start or stop failed.
    QString lastError;

  private:
    bool Run(const char* what);
    QTemporaryDir dir_;
    bool started_ = false;
};

}  // namespace testsupport
