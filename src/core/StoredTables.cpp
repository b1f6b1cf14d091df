#include "core/StoredTables.h"

#include "core/SchemaColumns.h"

namespace core {

// Nothing is learned yet: every table is taken as db/schema.sql makes it.
const StoredColumn* StoredTables::Column(const QString&, const QString&) { return nullptr; }
TextSet StoredTables::SetOf(const QString&, const QString&) { return TextSet::CodePage; }
QString StoredTables::CharsetOf(const QString&, const QString&) { return QString(); }
bool StoredTables::HasLineKey(const QString&) { return true; }
bool StoredTables::HasSlipNumberKey(const QString&) { return true; }
bool StoredTables::BytesSession() { return false; }

bool FitsColumn(const QString& table, const QString& column, const QString& text, int* used,
                int* length) {
    const int max = ColumnLength(table, column);
    if (used) *used = static_cast<int>(text.size());
    if (length) *length = max;
    return text.size() <= max;
}

void LearnStoredTables() {}
void ChkStoredTables() {}

}  // namespace core
