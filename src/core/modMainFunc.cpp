#include "core/modMainFunc.h"

#include "core/Errors.h"
#include "core/modMainSQL.h"
#include "core/muSystemAPI.h"
#include "platform/Seams.h"

namespace core {

QString GetCompAlias(const QString& name) {
    QString s = name;
    s.remove(QString::fromUtf16(u"(주)"), Qt::CaseSensitive);
    s.remove(QString::fromUtf16(u"(유)"), Qt::CaseSensitive);
    s.remove(QString::fromUtf16(u"㈜"), Qt::CaseSensitive);
    return s;
}

bool SystemLock(int16_t reason) {
    return Guarded(InModule("SystemLock", "modMain"), [&] {
        if (reason != 0) {
            SetOption(QString::fromUtf16(kLockReason), QString::number(reason));
            SetOption(QString::fromUtf16(kLockHolder), GetMyComputerName());
            SetOption(QString::fromUtf16(kLockTime),
                      platform::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        } else {
            SetOption(QString::fromUtf16(kLockReason), QStringLiteral("0"));
        }
        return true;
    });
}

}  // namespace core
