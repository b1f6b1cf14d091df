#pragma once
// What the text columns of the database hold, read from the schema the program
// is built with (db/schema.sql, compiled in), so that a size is written down
// in one place only.
#include <QString>

namespace core {

// The length of a CHAR(n) or VARCHAR(n) column: n characters of code page 949
// (a Hangul syllable is one character to the server). A check that asks has
// nothing to check against when the schema cannot be read or names no such
// column: that fails with an AppError (errFileAccess, errInvalidCall), never
// answers a length that would let the check pass.
int ColumnLength(const QString& table, const QString& column);

}  // namespace core
