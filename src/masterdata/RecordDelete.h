#pragma once
// The delete of one master record (a customer, a product, a staff user): a
// record that a slip still names stays, and the user is told why.
#include <QString>
#include <initializer_list>

namespace masterdata {

// A table whose column `column` may name the record, and how the in-use
// message calls it ("매출전표").
struct RecordUse {
    const char* table;
    const char* column;
    const char* label;
};

// The warning of a delete statement that removed nothing.
QString DeleteFailText();

// Refuses (with the in-use message) a code that one of `uses` names, in their
// order, then runs `deleteSql`; true only when a row was deleted. A delete that
// removed nothing warns with DeleteFailText; a failed query is told with it.
bool DeleteUnlessInUse(const QString& code, std::initializer_list<RecordUse> uses,
                       const QString& deleteSql);

}  // namespace masterdata
