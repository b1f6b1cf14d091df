#pragma once
// What the text columns of the database hold, read from the schema the program
// is built with (db/schema.sql, compiled in), so that a size is written down
// in one place only.
#include <QString>

namespace core {

// The length of a CHAR(n) or VARCHAR(n) column: n characters of code page 949
// (a Hangul syllable is one character to the server); 0 when the schema has no
// such column.
int ColumnLength(const QString& table, const QString& column);

}  // namespace core
