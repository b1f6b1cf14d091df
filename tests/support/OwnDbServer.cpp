/*
 * Runs a private database server through scripts/dbserver.sh in a temporary folder. The
 * constructor asks the script for a free port, Start and Stop run its start and stop commands, and
 * the destructor stops the server again. Run keeps the script's error output in lastError on
 * failure and marks a successful start in started_.
 */
#include "support/OwnDbServer.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace testsupport {

namespace {

unsigned FreePort() {
    QProcess p;
    p.start("bash", {SALVENOR_SOURCE_DIR "/scripts/dbserver.sh", "freeport"});
    p.waitForFinished();
    return p.readAllStandardOutput().trimmed().toUInt();
}

}  // namespace

OwnDbServer::OwnDbServer() : dir_("/tmp/svrst-XXXXXX") { port = FreePort(); }

OwnDbServer::~OwnDbServer() { Run("stop"); }

bool OwnDbServer::Start() {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (Run("start")) return true;
        QFile log(dir_.path() + "/error.log");
        const bool taken =
            log.open(QIODevice::ReadOnly) && log.readAll().contains("already in use");
        // Only a port clash before any successful start is retried, three attempts at most. Any
        // other failure, or a clash on a restart, gives up at once.
        if (!taken || started_) break;
        QFile::remove(dir_.path() + "/error.log");
        port = FreePort();
    }
    return false;
}

bool OwnDbServer::Stop() { return Run("stop"); }

DbServer OwnDbServer::server() const {
    DbServer s;
    s.host = QStringLiteral("127.0.0.1");
    s.user = QStringLiteral("root");
    s.socket = dir_.path() + "/mysql.sock";
    s.port = port;
    return s;
}

bool OwnDbServer::Run(const char* what) {
    QProcess p;
    // A test's data is small, and the test servers' small pool starts quicker
    // than one sized to the machine.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SALVENOR_DB_BUFFER_POOL", "128M");
    p.setProcessEnvironment(env);
    QStringList args{SALVENOR_SOURCE_DIR "/scripts/dbserver.sh", what, dir_.path()};
    const bool start = QString(what) == "start";
    if (start) args << QString::number(port);
    p.start("bash", args);
    // A script that runs past two minutes counts as failed.
    const bool ok = p.waitForFinished(120000) && p.exitCode() == 0;
    if (!ok) lastError = QString::fromLocal8Bit(p.readAllStandardError());
    if (ok && start) started_ = true;
    return ok;
}

}  // namespace testsupport
