/*
 * Maps helper names to their entry functions; the map is a function-local static, so it exists
 * before any static initialiser registers into it.
 */
#include "support/HelperPrograms.h"

#include <QMap>

namespace testsupport {

namespace {
QMap<QString, HelperMain>& Helpers() {
    static QMap<QString, HelperMain> helpers;
    return helpers;
}
}  // namespace

bool RegisterHelper(const char* name, HelperMain main) {
    Helpers().insert(QString::fromLatin1(name), main);
    return true;
}

HelperMain FindHelper(const QString& name) { return Helpers().value(name, nullptr); }

}  // namespace testsupport
