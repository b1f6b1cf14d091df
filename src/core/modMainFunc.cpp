#include "core/modMainFunc.h"

namespace core {

QString GetCompAlias(const QString& name) {
    QString s = name;
    s.remove(QString::fromUtf16(u"(주)"), Qt::CaseSensitive);
    s.remove(QString::fromUtf16(u"(유)"), Qt::CaseSensitive);
    s.remove(QString::fromUtf16(u"㈜"), Qt::CaseSensitive);
    return s;
}

}  // namespace core
