/*
 * Strips company-form marks from a name, removing every occurrence case-sensitively, and writes
 * the system lock's option rows through SetOption.
 */
#include "core/modMainFunc.h"

#include "core/Errors.h"
#include "core/modMainSQL.h"
#include "core/muString.h"
#include "core/muSystemAPI.h"
#include "platform/Seams.h"

namespace core {

QString GetCompAlias(const QString& name) {
    QString s = name;
    // Every occurrence goes, e.g. "(주)A(주)" gives "A".
    s.remove(U("(주)"), Qt::CaseSensitive);
    s.remove(U("(유)"), Qt::CaseSensitive);
    s.remove(U("㈜"), Qt::CaseSensitive);
    return s;
}

bool SystemLock(int16_t reason) {
    return Guarded(InModule("SystemLock", "modMain"), [&] {
        if (reason != 0) {
            SetOption(U(kLockReason), QString::number(reason));
            SetOption(U(kLockHolder), GetMyComputerName());
            SetOption(U(kLockTime),
                      platform::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        } else {
            SetOption(U(kLockReason), QStringLiteral("0"));
        }
        return true;
    });
}

}  // namespace core
