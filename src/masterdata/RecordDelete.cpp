/*
 * Deletes one master record only after every listed table has been checked for its code, stopping
 * at the first use found. An empty delete and a query error both end in the same delete-failed
 * text.
 */
#include "masterdata/RecordDelete.h"

#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/modMainSQL.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"

using core::U;

namespace masterdata {

QString DeleteFailText() {
    return U("자료를 삭제 할 수 없습니다.") + QStringLiteral("\r\n\r\n") +
           U("이미 삭제되었거나, 삭제할 수 없는 경우가 발생했습니다.");
}

bool DeleteUnlessInUse(const QString& code, std::initializer_list<RecordUse> uses,
                       const QString& deleteSql) {
    try {
        for (const RecordUse& use : uses)
            if (core::IsCodeInUse(QString::fromLatin1(use.table), QString::fromLatin1(use.column),
                                  code, true, U(use.label), true))
                return false;
        // ExecSQL's count above zero means a row was removed; zero, such as a record already gone,
        // falls through to the warning.
        if (core::ExecSQL(deleteSql, false) > 0) return true;
        core::MyWarning(DeleteFailText());
        return false;
    } catch (const core::AppError& e) {
        core::MyErrMSG(DeleteFailText(), e);
        return false;
    }
}

}  // namespace masterdata
