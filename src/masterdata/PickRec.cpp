/*
 * Builds and splits pick records around the separator kPickSep.
 */
#include "masterdata/PickRec.h"

namespace masterdata {

QString MakePickRec(const QString& code, const QString& name) { return code + kPickSep + name; }

QString JoinPickFields(const QStringList& fields) { return fields.join(kPickSep); }

bool SplitPickRec(const QString& record, QString& code, QString& rest) {
    const qsizetype at = record.indexOf(kPickSep);
    // at < 1 covers both -1 (no separator) and 0 (empty code); the outputs stay untouched then.
    if (at < 1) return false;
    code = record.left(at);
    rest = record.mid(at + 1);
    return true;
}

}  // namespace masterdata
