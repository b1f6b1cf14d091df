#pragma once
// The query helpers: every read and write of the database goes through these.
//
// Two connection slots: slot 0 takes every ExecSQL, the insert id and the error
// number; the read helpers use slot 1 only when DBInit was given a second host
// that differs from the first, else slot 0.
//
// Text values placed between single quotes must pass through SQLEsc exactly
// once; numbers are written from numbers; table, field and condition texts
// come from code only.
#include <QString>

#include "core/Recordset.h"
#include "core/cuMySQL.h"

namespace core {

// Connects slot 0 to `host` (and slot 1 to `host2` when that is given and differs),
// port 3306 or $MYSQL_TCP_PORT. Sets the SQL log switch (gSession().gSQLLog). A failed
// connect shows its box and gives false; any other failure shows the common error box.
bool DBInit(const QString& host, const QString& user, const QString& passwd, const QString& db,
            const QString& host2 = QString(), bool bSQLLog = false);
// Closes both slots and, with the SQL log on, deletes every SQL log but today's and
// yesterday's. A log that cannot be deleted fails with an AppError (the caller reports it).
void DBClose();

// Runs a query on the read slot; the row count, or -1 when the statement failed (rs is
// then none). The caller releases rs with CloseRS.
int OpenRS(RecordsetPtr& rs, const QString& sql);
void CloseRS(RecordsetPtr& rs);
// OpenRS on slot 0, where ExecSQL's statements run: the locking read
// (SELECT ... FOR UPDATE) of a transaction that ExecSQL began. With the SQL log
// on it is logged, as the statements of the transaction around it are: the log
// shows what the transaction saw before it ended.
int OpenRSForWrite(RecordsetPtr& rs, const QString& sql);
// OpenRS on slot 0, never written to the SQL log: a look that judges what a
// write did or met (a row that a write changed nothing of, a stored slip read
// after a save stopped), read on the connection whose writes it judges, since a
// second server for reads may lag behind it. The log is for what the program
// writes, and a look writes nothing.
int OpenRSOnWriteConn(RecordsetPtr& rs, const QString& sql);
// Rolls back the transaction open on slot 0 (after one of its statements
// failed, or when its owner decided against it): nothing is shown, and nothing
// is sent when the connection went with a failure. With the SQL log on, a
// rollback sent is logged as "ROLLBACK".
void RollbackQuietly();
// After slot 0 lost its connection inside a transaction (GetDBErrNo 2013 or
// 2006): connects anew and ends the lost session on the server, which rolls
// its transaction back and releases its locks (cuMySQL::EndLostSession). True
// when no lost session of slot 0 is left there; false when that cannot be
// told (the connect failed, or the session could not be ended). A caller
// holding a transaction calls it before it tells the user anything, and
// judges a lost COMMIT by what is stored only after it gave true.
bool EndLostSession();
// First field of the first row, "" when there is no row. Fails with an AppError.
QString GetSQLValue(const QString& sql);
// Runs a statement on slot 0: rows changed, or -1 when it failed (also when a duplicate key
// was silenced; read GetDBErrNo()). With the SQL log on, the statement (or `logText` when
// given) is appended to today's log, every password it writes masked (MaskPasswords).
int ExecSQL(const QString& sql, bool bSlientUniqError = false, const QString& logText = QString());

// The counting and numbering helpers fail with an AppError after a failed statement.
int GetRecCount(const QString& table, const QString& where = QString());
int GetMaxNum(const QString& table, const QString& field, const QString& where = QString());
int GetNextNum(const QString& table, const QString& field, const QString& where = QString());
// The next free code of `width` characters beginning with `prefix`; "" (after an
// information box) when the numbering is exhausted.
QString GetNextCode(const QString& table, const QString& field, int width,
                    const QString& prefix = QString(), const QString& where = QString());
// True when `value` already stands in `field` (and the caller should stop): at once when
// !bAsk, else when the user answers No to the duplicate question.
bool ChkDupValue(const QString& table, const QString& field, const QString& value,
                 const QString& where = QString(), bool bAsk = true,
                 const QString& label = QString(), const QString& dispValue = QString());
bool ExistsNumValue(const QString& table, const QString& field, int num,
                    const QString& where = QString());

// The text made fit to stand between single quotes: cut at the first U+0000, quotes and
// backslashes doubled (every session reads backslash escapes, whatever the server's SQL
// mode: see cuMySQL.cpp).
QString SQLEsc(const QString& text);
// The text as a quoted value of a statement: "'" + SQLEsc(text) + "'".
QString SQLQuote(const QString& text);

int GetInsertID();
// The error number of the last statement on slot 0, 0 after success. After ExecSQL gave
// -1 it tells the callers' retries what happened: 1062 a duplicate key; 2013 or 2006 the
// connection was lost after the statement was sent (the write-repeat rule in cuMySQL.cpp
// never sends a write twice): it may have been applied, so check before trying again
// (inside a transaction the server rolled the whole transaction back); the next
// statement connects anew. A failed reconnect gives the connect error (2002, 2003, ...);
// a statement refused before it was sent (a character the database lacks) gives 1366.
int GetDBErrNo();
// Connections of `user` (any when empty) on `db` (any when empty) that are not killed. A
// list that cannot be read is reported once, with the client library's failure, and gives 0.
int GetCntProcess(const QString& user, const QString& db);

// The connection of a slot (0 or 1), or none. For start-up checks and tests.
cuMySQL* DBConn(int slot);
// The slot the read helpers use.
int ReadConnIdx();
// Deletes every "SQLLog_*" file of the program folder but today's and yesterday's.
void DeleteOldSQLLogs();
// The statement as the SQL log keeps it: every quoted text that is written to or compared
// with the column loginpwd (an assignment, a comparison, its place in an INSERT's rows)
// becomes '****'; where that place cannot be told (no column list) every quoted text does.
QString MaskPasswords(const QString& sql);
// File name of the SQL log of a day.
QString SQLLogFileName(const QDate& day);

}  // namespace core
