/*
 * Works out the program's folders from SALVENOR_* overrides, then XDG variables, then the home
 * folder. The program and config folders are created on every call. SeedProgramFolder copies seed
 * files from the resource folder into the program folder, so the resource folder has to be found
 * first.
 */
#include "platform/Places.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {

QString EnvOr(const char* name) { return qEnvironmentVariable(name); }

QString Ensure(const QString& path) {
    // A failed mkpath is ignored and the path is returned anyway, cleaned so it has no trailing
    // separator.
    QDir().mkpath(path);
    return QDir::cleanPath(path);
}

}  // namespace

QString ProgramFolder() {
    QString p = EnvOr("SALVENOR_HOME");
    if (p.isEmpty()) {
        QString base = EnvOr("XDG_DATA_HOME");
        if (base.isEmpty()) base = QDir::homePath() + "/.local/share";
        p = base + "/salvenor";
    }
    return Ensure(p);
}

QString ConfigFolder() {
    QString p = EnvOr("SALVENOR_CONFIG_DIR");
    if (p.isEmpty()) {
        QString base = EnvOr("XDG_CONFIG_HOME");
        if (base.isEmpty()) base = QDir::homePath() + "/.config";
        p = base + "/salvenor";
    }
    return Ensure(p);
}

QString ResourceFolder() {
    QString p = EnvOr("SALVENOR_RESOURCES");
    if (!p.isEmpty()) return QDir::cleanPath(p);
    // build/Salvenor -> <checkout>/resources; installed: <prefix>/share/salvenor
    const QString exeDir = QCoreApplication::applicationDirPath();
    // The first existing candidate wins. When none exists, the first candidate is returned without
    // any check.
    for (const QString& cand :
         {exeDir + "/../resources", exeDir + "/../share/salvenor", exeDir + "/../../resources"}) {
        if (QFileInfo(cand).isDir()) return QDir::cleanPath(cand);
    }
    return QDir::cleanPath(exeDir + "/../resources");
}

void SeedProgramFolder() {
    const QString home = ProgramFolder();
    const QString res = ResourceFolder();
    for (const QString& rel :
         {QStringLiteral("dbs/dbPost.db"), QStringLiteral("Image/mainbg.jpg")}) {
        const QString dst = home + "/" + rel;
        const QString src = res + "/" + rel;
        // An existing file is never overwritten, so later calls copy nothing again. A seed missing
        // from the resources is skipped.
        if (QFileInfo::exists(dst) || !QFileInfo::exists(src)) continue;
        QDir().mkpath(QFileInfo(dst).path());
        QFile::copy(src, dst);
        // Permissions are set explicitly, read-write for the owner and read for everyone else, so
        // the copy can be written even when the source is read-only.
        QFile(dst).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                  QFile::ReadOther);
    }
}

// ProgramFolder runs on every call, so the folder is created on demand.
QString AppFile(const QString& relative) { return ProgramFolder() + "/" + relative; }

}  // namespace platform
