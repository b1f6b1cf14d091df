#pragma once
// The local postal-code database: a SQLite file dbs/dbPost.db in the program
// folder with the table Post (ZIPCODE, SIDO, GUGUN, DONG, BUNJI), read only,
// and its replacement by a newer one downloaded as the archive dbPost.zip.
#include <QString>
#include <vector>

struct sqlite3;

namespace controls {

struct PostRow {
    QString zipcode;  // without a hyphen as stored
    QString sido;
    QString gugun;
    QString dong;
    QString bunji;
};

// Failure numbers of a query, as the postal-code window tells them apart.
enum PostDbError : int {
    postErrNone = 0,
    postErrNoConnection = 91,  // no database open
    postErrNoObject = 3011,    // a table or column of the statement is missing
    postErrLocked = 3261,      // the file is locked by another program
    postErrOther = -1,
};

// The statement a search word makes and the value bound to it.
struct PostQuery {
    QString sql;
    QString param;  // bound to the only "?" of sql; unused when hasParam is false
    bool hasParam = false;
};

// A word that, with every "-" removed, is a number is a postal code (equal
// match); anything else is the start of a neighbourhood name. LIKE wildcards
// in the word stand for themselves. An empty word selects every row.
PostQuery BuildPostQuery(const QString& word);

class PostDb {
  public:
    PostDb() = default;
    ~PostDb();
    PostDb(const PostDb&) = delete;
    PostDb& operator=(const PostDb&) = delete;

    // The database file of this installation: dbs/dbPost.db in the program folder.
    static QString DefaultPath();

    // Opens the file read-only and checks that it holds the table Post with
    // its columns. False with errorNumber()/errorText() set on failure.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // Runs the search of `word` (see BuildPostQuery), ordered by postal code.
    // False on failure with errorNumber() (PostDbError), errorText() and the
    // statement in lastStatement().
    bool search(const QString& word, std::vector<PostRow>& rows);

    int errorNumber() const { return errNo_; }
    const QString& errorText() const { return errText_; }
    const QString& lastStatement() const { return lastSql_; }

    // True when `path` opens as a SQLite database whose table Post has the
    // columns ZIPCODE, SIDO, GUGUN, DONG and BUNJI and at least one row, and the
    // check ends within `seconds` (0: PostCheckSeconds()); `why` tells what is wrong.
    static bool IsPostDatabase(const QString& path, QString* why = nullptr, int seconds = 0);

  private:
    void setError(int number, const QString& text);

    sqlite3* db_ = nullptr;
    int errNo_ = 0;
    QString errText_;
    QString lastSql_;
};

// ---- update -------------------------------------------------------------

// The path of the update archive on the download server.
inline constexpr const char* kPostUpdatePath = "/download/zipcode/adozip/dbPost.zip";

// The download server, scheme and host without a path ("https://host[:port]"):
// key "PostUpdateHost" of the installation settings (core/InstallSettings.h),
// default kDefaultPostUpdateHost, the maker's web site.
extern const char* const kDefaultPostUpdateHost;
QString PostUpdateHost();
QString PostUpdateUrl();

// Bounds of the update, keys of the installation settings: "PostMaxDownloadMB"
// (the archive, default 100), "PostMaxUnpackedMB" (the database taken out of it,
// default 500) and "PostCheckSeconds" (the check of the new database, default 60).
qint64 PostMaxDownloadBytes();
qint64 PostMaxUnpackedBytes();
int PostCheckSeconds();

// Downloads `url` (http or https only) into `localFile`, replacing it only
// when the whole body arrived with a success status and is no larger than
// `maxBytes` (0: PostMaxDownloadBytes()). Synchronous. `error` receives a short
// reason on failure.
bool DownloadFile(const QString& url, const QString& localFile, QString* error = nullptr,
                  qint64 maxBytes = 0);

// Removes what an update that was killed half-way can leave in `dbsFolder`: the
// archive and the temporary files beside it and beside the database.
void RemovePostUpdateLeftovers(const QString& dbsFolder);

enum class PostUpdateResult {
    Ok,
    DownloadFailed,  // server unreachable, refused, HTTP error
    BadArchive,      // not a zip, an entry with a path, no database in it
    BadDatabase,     // the database in the archive is not a postal-code database
    ReplaceFailed,   // the old file could not be replaced
};

// Downloads the archive from `url` into `dbsFolder`/dbPost.zip, takes its
// dbPost.db (plain entry names only), checks it and only then renames it over
// `dbsFolder`/dbPost.db. The archive is deleted in every case; on any failure
// the old database stays untouched. `detail` receives a short reason.
PostUpdateResult UpdatePostDb(const QString& url, const QString& dbsFolder,
                              QString* detail = nullptr);

// Takes dbPost.db out of an archive already on disk; the part of
// UpdatePostDb after the download.
PostUpdateResult InstallPostArchive(const QString& zipPath, const QString& dbsFolder,
                                    QString* detail = nullptr);

}  // namespace controls
