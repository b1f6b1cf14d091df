#pragma once
// One client connection over MariaDB Connector/C. Only the query helpers
// (muMySQL_Func.h) use it; every other part of the system goes through them.
//
// Text crosses the library as code page 949 bytes on a connection whose
// character set is euckr, or latin1 on tables that hold those bytes in latin1
// columns (ExchangeBytes). Results are copied into a Recordset at once and the
// library's result is released, so no result stays open between calls.
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "core/Errors.h"
#include "core/Recordset.h"

typedef struct st_mysql MYSQL;
typedef struct st_mysql_res MYSQL_RES;

namespace core {

// A failure of a connection member: the client library's number and text and
// the member that raised it.
class MySqlError : public AppError {
  public:
    MySqlError(int number, const QString& description, const QString& source)
        : AppError(number, description), source_(source) {}
    const QString& source() const { return source_; }

  private:
    QString source_;
};

// While one lives, the boxes of the database layer (a failed statement, a
// failed connect, the SQL log's failure) are kept rather than shown: a caller
// holding a transaction open must not keep its locks while a user reads a box,
// so it ends the transaction first and then tells the user once, in its own
// words. What its owner did not take is shown when it goes.
//
// Holders nest as a stack: the newest one holds, and when it goes, the one it
// was made inside holds again, and takes what the inner one's owner did not
// take (a box shown then would come up while the outer owner's transaction is
// still open). Holders are scoped objects, so they go in the reverse order.
class HeldDbBoxes {
  public:
    struct Box {
        int number = 0;
        QString description;
        // What the layer would have added of the outcome ("may have been
        // applied", "cancelled"), which the owner may know better by now.
        QString sentence;
        QString text;  // the box as it would have been shown
    };
    HeldDbBoxes();
    ~HeldDbBoxes();
    HeldDbBoxes(const HeldDbBoxes&) = delete;
    HeldDbBoxes& operator=(const HeldDbBoxes&) = delete;
    // What was held so far, in order; the holder keeps no more of it.
    QList<Box> Take();
    // Keeps `box` when a holder lives; false when none does (show it).
    static bool Hold(const Box& box);

  private:
    QList<Box> boxes_;
    HeldDbBoxes* outer_ = nullptr;  // the holder this one was made inside, if any
};

// The program calls only a few members; those marked "no caller" stay because
// the class wraps the client library's calls whole, as its interface lists them.
class cuMySQL {
  public:
    // Fails with error 512 when the library cannot initialise a connection record.
    cuMySQL();
    ~cuMySQL();
    cuMySQL(const cuMySQL&) = delete;
    cuMySQL& operator=(const cuMySQL&) = delete;

    // Connects with the given values; empty texts (and port 3306, flags 0) keep the
    // values kept from before. Port 3306 means $MYSQL_TCP_PORT when that is set.
    // A failure shows "Error <n> <description>" unless NoErrMsg, and gives false.
    bool real_connect(const QString& host = QString(), const QString& user = QString(),
                      const QString& passwd = QString(), const QString& db = QString(),
                      int port = 3306, const QString& unix_socket = QString(), int clientflag = 0,
                      bool NoErrMsg = false);
    // Rows changed by the last statement or read by the last query; -1 after a failure.
    int affected_rows();
    // Whether texts cross as they are, the session's character set latin1
    // (tables whose text columns are latin1 holding the code page's bytes),
    // rather than converted by the server from and to euckr. Set on a
    // connection made, and kept for every connect after it.
    void ExchangeBytes(bool on);
    bool ExchangesBytes() const { return bytes_; }
    void create_db(const QString& db);          // no caller
    void debug_push(const QString& DBUG_PUSH);  // no caller
    void dump_debug_info();                     // no caller
    bool eof();                                 // no caller
    int err_no();
    QString err_description();  // no caller
    // Escapes `from_` (its first from_length characters); `to_` is a copy and stays
    // as the caller had it. The escaped text is returned.
    QString escape_string(QString to_, const QString& from_, int from_length);  // no caller
    void free_result();
    QString get_client_info();   // no caller
    QString get_host_info();     // no caller
    QString get_proto_info();    // no caller
    QVariant get_server_info();  // no caller
    QString info();              // no caller
    int insert_id();
    void Kill(int PID);                                                               // no caller
    RecordsetPtr list_dbs(const QString& wild = QString());                           // no caller
    RecordsetPtr list_fields(const QString& table, const QString& wild = QString());  // no caller
    RecordsetPtr list_processes();
    RecordsetPtr list_tables(const QString& wild = QString());  // no caller
    int num_fields();                                           // no caller
    int num_rows();                                             // no caller
    void ping();                                                // no caller
    // Runs one statement. A result set comes back as a Recordset; a statement
    // without one, or a failure, gives none. A lost connection (2013, 2006) is
    // re-established at most once, and the statement sent again only under the
    // write-repeat rule (cuMySQL.cpp): a read, or a statement the server certainly
    // never received. A statement that was sent and whose reply was lost fails with
    // the library's number (2013 or 2006, LastErrNo and err_no) and a box that says
    // it may have been applied; the next statement connects anew. A duplicate key
    // (1062) is silent when asked; any other failure shows "Error <n> (<text>)".
    RecordsetPtr query(const QString& SQL, bool bSlientUniqError = false);
    // Sends the first Length bytes of the statement; a failure raises (no box, no reconnect).
    RecordsetPtr real_query(const QString& query, int Length);  // no caller
    void Refresh(int refresh_options);                          // no caller
    void select_db(const QString& db);                          // no caller
    void shutdown();                                            // no caller
    QString stat();                                             // no caller
    int thread_id();                                            // no caller
    int thread_safe();                                          // no caller

    // Kept connect values.
    QString user() const { return user_; }                                            // no caller
    void setUser(const QString& sUsername) { user_ = sUsername; }                     // no caller
    QString password() const { return password_; }                                    // no caller
    void setPassword(const QString& sPassword) { password_ = sPassword; }             // no caller
    QString host() const { return host_; }                                            // no caller
    void setHost(const QString& sHost) { host_ = sHost; }                             // no caller
    int port() const { return port_; }                                                // no caller
    void setPort(int sPort) { port_ = sPort; }                                        // no caller
    QString db() const { return db_; }                                                // no caller
    void setDb(const QString& sDB) { db_ = sDB; }                                     // no caller
    int ClientFlags() const { return clientFlags_; }                                  // no caller
    void setClientFlags(int sClientFlags) { clientFlags_ = sClientFlags; }            // no caller
    QString unix_socket() const { return unixSocket_; }                               // no caller
    void setUnix_socket(const QString& sUnix_socket) { unixSocket_ = sUnix_socket; }  // no caller

    // Whether the last `query` or list call failed (silenced or not), and with what.
    // The client library's own counters cannot always tell (a failed reconnect leaves
    // a fresh connection record behind; a statement refused before it was sent never
    // reached the library).
    bool LastFailed() const { return lastFailed_; }
    int LastErrNo() const { return lastErrNo_; }
    const QString& LastErrDescription() const { return lastErrDesc_; }

    // The server's number for a duplicate key, the failure a caller may silence.
    static constexpr int kDuplicateKey = 1062;
    // Whether a statement that failed with `errNo` (LastErrNo, GetDBErrNo) may
    // or may not have been applied, so that the caller must look before it
    // writes again.
    static bool OutcomeUnknown(int errNo);
    // Whether the rule counts `sql` as a read, which may be sent twice.
    static bool IsReadStatement(const QString& sql);
    // Whether this end already sees that the server closed the connection (a
    // kill, an idle timeout, a restart): between statements the server sends
    // nothing, so a socket with something to read (its last error, the close)
    // is one the server has given up.
    bool ServerClosed() const;
    // Ends the transaction open on this connection, without a word: a statement
    // of it failed, or its owner decided against it. Nothing is sent when the
    // connection is gone (the server rolled the transaction back with it) or
    // none is open. True when the rollback was sent.
    bool RollbackQuietly();
    // After this connection was lost (a statement failed with 2013 or 2006):
    // connects anew, unless that was done since, and ends the lost session on
    // the server when it is still there, its transaction rolled back and its
    // locks released by the server with it. True when no lost session of this
    // connection is left on the server: none was lost, or the lost one was
    // ended or had gone. False when that cannot be told: the connect failed
    // (its box held or shown as any connect's), the lost session could not be
    // told from another (it held no user lock, and the server's start could
    // not be read), the kill was refused, or the session was still listed when
    // the wait for it ran out.
    bool EndLostSession();

  private:
    void data_seek(int row);  // no caller
    // Whether the connection is known to be lost before anything is sent (see the rule).
    bool LostBeforeSend(bool isWrite);
    bool InTransaction();
    // Connects anew after a loss and ends the lost session when it is still
    // there (lostSessionLeft_ tells whether it may be). False when the connect failed.
    bool Reconnect();
    void NoteConnection();
    // Ends the lost session (the one holding the user lock `lostMark`, or,
    // without one, the session `lostId` of ours on a server that started at
    // `lostStart`) when the server still has it, and waits until it is gone.
    // True when no such session is left.
    bool KillIfOurs(unsigned long lostId, const QString& lostMark, long long lostStart);
    long long ServerStartTime();
    QString Single(const QString& sql);
    // Runs a statement of the connection's own, not shown and not kept as the
    // last failure; true when the server took it. `row` (when given) gets the
    // first row of its result, none when there is no row.
    bool Own(const QString& sql, QStringList* row = nullptr);
    void FreshRecord();
    [[noreturn]] void Raise(const QString& source);
    // Copies a result and releases it; a streamed result (mysql_use_result) fails with
    // the library's error when its rows stop before the end.
    RecordsetPtr TakeResult(MYSQL_RES* res, bool streamed = false);
    RecordsetPtr ListResult(MYSQL_RES* res);

    MYSQL* mysql_ = nullptr;
    bool used_ = false;   // a connect was tried on the current record
    bool bytes_ = false;  // the session exchanges texts as latin1 (ExchangeBytes)
    bool NoErrMsg_ = false;
    QString host_, user_, password_, db_, unixSocket_;
    int port_ = 0;
    int clientFlags_ = 0;
    // What is known of the current result after it was copied and released.
    int curFields_ = 0;
    int curRows_ = 0;
    // Rows changed by the last statement or read by the last query, kept here
    // rather than in the library's record: a streamed read leaves that unset.
    int affected_ = -1;
    bool lastFailed_ = false;
    int lastErrNo_ = 0;
    QString lastErrDesc_;
    // What the lost-connection rule knows of the current connection.
    bool lost_ = false;              // lost and not yet connected anew
    QElapsedTimer idle_;             // since the last exchange with the server
    long long pingAfterIdleMs_ = 0;  // a write after this much idle time pings first
    // The session as the server knows it, noted at every connect, so that a
    // lost one can be told from every other session after connecting anew,
    // also through a proxy, a NAT or a container's port, where the server
    // sees another address than this end's (KillIfOurs): the server's id of
    // it; the name of the user lock it holds for its lifetime ("" when it
    // could not take one); without that, the time the server started (0 when
    // it could not be read), which tells a restart.
    unsigned long connId_ = 0;
    QString sessionMark_;
    long long serverStart_ = 0;
    // A reconnect could not end the session lost before it, and none has
    // since: `left_` tells that session.
    bool lostSessionLeft_ = false;
    struct LostSession {
        unsigned long id = 0;
        QString mark;
        long long start = 0;
    } left_;
    // The action of the user (CurrentUserAction) in which a refused reconnect
    // was told; 0 when none was, or a connect succeeded since.
    unsigned long long refusalAction_ = 0;
};

// Copies a client library result into a new Recordset (column naming, NULL as "",
// blanks trimmed). Fails with the library's error when the rows cannot be read.
RecordsetPtr RecordsetFromResult(MYSQL_RES* res);

}  // namespace core
