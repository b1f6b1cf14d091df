#pragma once
// The shared tables as they are on the server the program works on, not as
// db/schema.sql makes them: an older installation, or another tool, may have
// made them with other character sets, without a key, with other columns or
// widths. Learned once when the program connects (before its first statement
// of business), and checked once per start (ChkStoredTables), so that the
// rest of the program can work on the tables as they are, or the user is told
// what it cannot work with.
#include <QString>
#include <QStringList>

namespace core {

// How a text column's characters travel between the program and the server.
enum class TextSet {
    // euckr: the program's own code page, as the connection exchanges it.
    CodePage,
    // latin1 holding the code page's bytes, as a program that set no character
    // set on its connection stored them: exchanged with no conversion.
    Bytes,
    // A binary column (BINARY, VARBINARY, BLOB): bytes, never converted.
    Binary,
    // A Unicode set (utf8mb3, utf8mb4, ucs2, utf16, utf16le, utf32): the server
    // converts between it and the connection's euckr.
    Unicode,
    // Any other set: the program cannot serve it (told at start).
    Unserved,
};

// A column as the server has it.
struct StoredColumn {
    QString name;     // lower case
    QString charset;  // the column's character set ("" for a column of no text)
    TextSet set = TextSet::CodePage;
    bool text = false;  // a CHAR, VARCHAR, TEXT, BINARY, VARBINARY or BLOB column
    int maxChars = 0;   // CHARACTER_MAXIMUM_LENGTH: characters (bytes for Bytes and Binary)
    bool nullable = false;
    bool hasDefault = false;  // a default, or filled by the server (AUTO_INCREMENT, generated)
};

// What is known of the program's tables on the current server. Until the
// program has connected (or when the server's catalogue could not be read),
// every table is taken as db/schema.sql makes it: nothing is missing, every
// text column is CodePage, and lengths come from that file.
class StoredTables {
  public:
    // The column, or nullptr when the table or the column is not there (or
    // nothing was learned).
    static const StoredColumn* Column(const QString& table, const QString& column);
    // The text column's character set as the program must treat it.
    static TextSet SetOf(const QString& table, const QString& column);
    // The character set's name as the server writes it ("utf8mb4"), for a
    // CONVERT(... USING ...); "" when nothing was learned.
    static QString CharsetOf(const QString& table, const QString& column);
    // Whether the key a slip relies on is there: the line table's unique
    // (idx1, idx2), the header table's unique (dealdate, ccode, seq). True
    // when nothing was learned.
    static bool HasLineKey(const QString& lineTable);
    static bool HasSlipNumberKey(const QString& headerTable);
    // Whether the connection exchanges texts as bytes (latin1 tables holding
    // the code page's bytes) rather than euckr.
    static bool BytesSession();
};

// Whether `text` fits the real text column, and its length in the column's
// units (characters, or the code page's bytes for a Bytes or Binary column).
// The length is from db/schema.sql when nothing was learned.
bool FitsColumn(const QString& table, const QString& column, const QString& text, int* used,
                int* length);

// Reads the program's tables from the server's catalogue (information_schema)
// on the connection just made; called by the connect of the first slot.
void LearnStoredTables();
// Back to nothing learned: no connection, or one whose catalogue was not read.
void ForgetStoredTables();

// Once per start, after the version check: one warning naming every finding
// once (engines that keep no transaction or lose their rows at a restart,
// character sets the program cannot serve or several that one connection
// cannot serve together, a missing key, a missing column, a column the
// program's inserts cannot fill). Nothing when the tables are as the program
// needs them.
void ChkStoredTables();

}  // namespace core
