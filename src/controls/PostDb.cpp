/*
 * Reads a read-only SQLite postal-code database and replaces it from a downloaded zip archive.
 * PostDb opens the file, proving it is a database by reading its schema, and search builds its
 * query with BuildPostQuery, binds the word, and gathers PostRow values while keeping an error
 * number, error text and the SQL that ran. An update runs UpdatePostDb, then DownloadFile (libcurl
 * into a QSaveFile, capped in size), then InstallPostArchive (libzip unpacks dbPost.db into a
 * temporary file in the same folder, also capped). IsPostDatabase then checks that file, and a
 * rename puts it over dbPost.db. Size and time limits come from install settings read with
 * defaults.
 */
#include "controls/PostDb.h"

#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/InstallSettings.h"
#include "core/NumberRules.h"
#include "platform/LazyCurl.h"
#include "platform/LazyLibs.h"
#include "platform/Places.h"

namespace controls {

namespace {

// The column order is the order search reads them back, indexes 0 to 4, into each PostRow.
const char* const kSelect = "SELECT ZIPCODE, SIDO, GUGUN, DONG, BUNJI FROM Post";

// Backslash-escapes the LIKE wildcards so a typed word matches literally, paired with the ESCAPE
// clause in BuildPostQuery; for example "a%_b" becomes "a\%\_b".
QString LikeEscaped(const QString& word) {
    QString out;
    out.reserve(word.size() + 4);
    for (QChar c : word) {
        if (c == u'\\' || c == u'%' || c == u'_') out += u'\\';
        out += c;
    }
    return out;
}

// Gives the column trimmed, or a null QString for SQL NULL. The byte count is read after
// sqlite3_column_text, the order SQLite requires for the UTF-8 length.
QString Col(sqlite3_stmt* st, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, i)).trimmed() : QString();
}

// Masking with 0xff keeps only the primary result code, so extended codes of a busy or locked
// database still map to postErrLocked. A missing table or column is told apart only by the message
// text.
int ErrorNumberOf(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return postErrLocked;
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
    if (msg.startsWith("no such table") || msg.startsWith("no such column")) return postErrNoObject;
    return postErrOther;
}

// Finalizes on every return path. sqlite3_finalize accepts a null statement, so a failed prepare
// needs no check here.
struct Stmt {
    sqlite3_stmt* st = nullptr;
    ~Stmt() { sqlite3_finalize(st); }
};

}  // namespace

// Example: "123-456" loses its dash and, if IsNumeric accepts "123456", matches ZIPCODE exactly.
// "Sin" becomes the prefix match DONG LIKE 'Sin%', built from the word as typed with its dashes
// kept. An empty word adds no WHERE and lists every row.
PostQuery BuildPostQuery(const QString& word) {
    PostQuery q;
    q.sql = QString::fromLatin1(kSelect);
    if (!word.isEmpty()) {
        QString code = word;
        code.remove(u'-');
        if (core::IsNumeric(code)) {
            q.sql += " WHERE ZIPCODE = ?";
            q.param = code.trimmed();
        } else {
            q.sql += " WHERE DONG LIKE ? ESCAPE '\\'";
            q.param = LikeEscaped(word) + u'%';
        }
        q.hasParam = true;
    }
    // Rows of one postal code keep the order in which the database holds them.
    q.sql += " ORDER BY ZIPCODE, rowid;";
    return q;
}

PostDb::~PostDb() { close(); }

QString PostDb::DefaultPath() { return platform::AppFile(QStringLiteral("dbs/dbPost.db")); }

void PostDb::setError(int number, const QString& text) {
    errNo_ = number;
    errText_ = text;
}

// Any earlier handle is closed first, so a failed open leaves the object closed. A null db after
// sqlite3_open_v2 means allocation failed, and closing a null handle does nothing.
bool PostDb::open(const QString& path) {
    close();
    setError(0, QString());
    sqlite3* db = nullptr;
    const QByteArray p = QFile::encodeName(path);
    int rc = sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        // Lets reads wait up to five seconds for another process's lock instead of failing at
        // once.
        sqlite3_busy_timeout(db, 5000);
        // Opening is lazy; reading the schema tells a database from any other file.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        setError(rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"));
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    return true;
}

void PostDb::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// rows is always cleared, and lastSql_ is set before the connection check so a failure still shows
// the query. Once the word is bound, lastSql_ is replaced by the expanded text with the value
// filled in.
bool PostDb::search(const QString& word, std::vector<PostRow>& rows) {
    rows.clear();
    setError(0, QString());
    const PostQuery q = BuildPostQuery(word);
    lastSql_ = q.sql;
    if (!db_) {
        setError(postErrNoConnection, QStringLiteral("no database open"));
        return false;
    }
    Stmt s;
    const QByteArray sql = q.sql.toUtf8();
    int rc = sqlite3_prepare_v2(db_, sql.constData(), -1, &s.st, nullptr);
    if (rc != SQLITE_OK) {
        setError(ErrorNumberOf(db_, rc), QString::fromUtf8(sqlite3_errmsg(db_)));
        return false;
    }
    if (q.hasParam) {
        const QByteArray v = q.param.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because v ends with this block while the
        // statement lives on.
        sqlite3_bind_text(s.st, 1, v.constData(), v.size(), SQLITE_TRANSIENT);
    }
    if (char* expanded = sqlite3_expanded_sql(s.st)) {
        lastSql_ = QString::fromUtf8(expanded);
        sqlite3_free(expanded);
    }
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        rows.push_back({Col(s.st, 0), Col(s.st, 1), Col(s.st, 2), Col(s.st, 3), Col(s.st, 4)});
    }
    // A step error part way through drops the rows already read, so the caller gets all rows or
    // none.
    if (rc != SQLITE_DONE) {
        setError(ErrorNumberOf(db_, rc), QString::fromUtf8(sqlite3_errmsg(db_)));
        rows.clear();
        return false;
    }
    return true;
}

namespace {

// Ends a statement of the check once its time is up (a database made to run forever).
int PastDeadline(void* deadline) {
    // SQLite calls this about every 1000 virtual-machine steps. A nonzero return interrupts the
    // running statement, and failure() then reports the timeout.
    return static_cast<QDeadlineTimer*>(deadline)->hasExpired() ? 1 : 0;
}

}  // namespace

// Uses its own read-only connection: quick_check first, then one row of Post. why receives the
// reason for a false result. When seconds is zero or less, PostCheckSeconds applies: with its
// default of 60 the deadline is 60000 ms.
bool PostDb::IsPostDatabase(const QString& path, QString* why, int seconds) {
    auto fail = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    if (!QFileInfo(path).isFile()) return fail(QStringLiteral("file missing"));
    sqlite3* db = nullptr;
    const QByteArray p = QFile::encodeName(path);
    if (sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString t =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("cannot open");
        sqlite3_close(db);
        return fail(t);
    }
    QDeadlineTimer deadline(1000LL * (seconds > 0 ? seconds : PostCheckSeconds()));
    sqlite3_progress_handler(db, 1000, PastDeadline, &deadline);
    QString problem;
    // After the deadline, SQLite's own message would only say the statement was interrupted, so
    // the time limit is named instead.
    auto failure = [&] {
        return deadline.hasExpired() ? QStringLiteral("the check took too long")
                                     : QString::fromUtf8(sqlite3_errmsg(db));
    };
    {
        Stmt check;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check.st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(check.st);
        // quick_check returns the single row "ok" when the file is sound; otherwise its first row
        // describes the first problem found.
        if (rc != SQLITE_ROW)
            problem = failure();
        else if (Col(check.st, 0) != "ok")
            problem = QStringLiteral("damaged: ") + Col(check.st, 0);
    }
    if (problem.isEmpty()) {
        Stmt probe;
        const QByteArray sql = QByteArray(kSelect) + " LIMIT 1";
        int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &probe.st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(probe.st);
        // A database without a single postal code would leave every search empty.
        if (rc == SQLITE_DONE)
            problem = QStringLiteral("the table Post is empty");
        else if (rc != SQLITE_ROW)
            problem = failure();
    }
    // Both Stmt blocks have ended by now, so their statements are finalized; sqlite3_close fails
    // while statements remain open.
    sqlite3_close(db);
    if (!problem.isEmpty()) return fail(problem);
    return true;
}

// ---- update -------------------------------------------------------------

const char* const kDefaultPostUpdateHost = "https://www.tarvelsoft.co.kr";

QString PostUpdateHost() {
    QString host = core::GetInstallSetting(QStringLiteral("PostUpdateHost"),
                                           QString::fromLatin1(kDefaultPostUpdateHost))
                       .trimmed();
    while (host.endsWith(u'/')) host.chop(1);
    return host;
}

QString PostUpdateUrl() { return PostUpdateHost() + QString::fromLatin1(kPostUpdatePath); }

// The setting is in megabytes, and shifting left by 20 turns it into bytes: the default 100 gives
// 104857600. The value becomes qint64 before the shift, so a high setting does not overflow int.
qint64 PostMaxDownloadBytes() {
    return qint64(core::GetInstallNumber(QStringLiteral("PostMaxDownloadMB"), 100, 1, 1 << 20))
           << 20;
}
qint64 PostMaxUnpackedBytes() {
    return qint64(core::GetInstallNumber(QStringLiteral("PostMaxUnpackedMB"), 500, 1, 1 << 20))
           << 20;
}
int PostCheckSeconds() {
    return core::GetInstallNumber(QStringLiteral("PostCheckSeconds"), 60, 1, 86400);
}

// Runs before an update so an interrupted earlier run cannot leave files that get in the way.
// "dbPost.db" itself does not match "dbPost.db.*", so the live database survives.
void RemovePostUpdateLeftovers(const QString& dbsFolder) {
    QDir dir(dbsFolder);
    // The archive, the download's temporary file beside it, and the unpacked copy
    // that was not yet checked (dbPost.db.XXXXXX); never dbPost.db or its journal.
    for (const QString& name :
         dir.entryList({"dbPost.zip*", "dbPost.db.*"}, QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

namespace {

// Running total of body bytes against the cap. tooLarge tells the cap apart from a failed disk
// write.
struct Sink {
    QSaveFile* file;
    qint64 max;
    qint64 got = 0;
    bool tooLarge = false;
};

// libcurl write callback. Any return other than size*n aborts the transfer. Example: with a 100 MB
// cap, the chunk that brings the total to one byte over returns 0 and sets tooLarge.
size_t WriteToFile(char* data, size_t size, size_t n, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const qint64 want = static_cast<qint64>(size * n);
    // A body without a declared length is counted as it comes.
    sink->got += want;
    if (sink->got > sink->max) {
        sink->tooLarge = true;
        return 0;
    }
    return sink->file->write(data, want) == want ? size * n : 0;
}

}  // namespace

// QSaveFile makes localFile appear only at commit, so a failed download leaves any earlier file at
// that path as it was. FAILONERROR turns an HTTP status of 400 or above into an error instead of
// saving the error page. Only http and https are allowed, redirects included. maxBytes of zero or
// less uses PostMaxDownloadBytes.
bool DownloadFile(const QString& url, const QString& localFile, QString* error, qint64 maxBytes) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    QString loadError;
    const platform::CurlApi* curl = platform::Curl(&loadError);
    if (!curl) return fail(QStringLiteral("cannot load the download library: ") + loadError);
    QSaveFile out(localFile);
    if (!out.open(QIODevice::WriteOnly)) return fail(out.errorString());
    CURL* c = curl->easy_init();
    if (!c) return fail(QStringLiteral("cannot start the download"));
    const QByteArray u = url.toUtf8();
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl->easy_setopt(c, CURLOPT_URL, u.constData());
    curl->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl->easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // A stalled transfer ends after a minute without data.
    curl->easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl->easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    curl->easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    Sink sink{&out, maxBytes > 0 ? maxBytes : PostMaxDownloadBytes()};
    // Refuses early when the server declares a larger length; WriteToFile counts bodies whose
    // length is not declared.
    curl->easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.max));
    curl->easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl->easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    const CURLcode rc = curl->easy_perform(c);
    long status = 0;
    curl->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl->easy_cleanup(c);
    if (rc != CURLE_OK) {
        out.cancelWriting();
        // Both the size cap and the declared-size refusal report the same size message.
        if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
            return fail(QString("larger than %1 bytes").arg(sink.max));
        QString why = QString::fromUtf8(errbuf[0] ? errbuf : curl->easy_strerror(rc));
        return fail(why);
    }
    if (!out.commit()) return fail(out.errorString());
    return true;
}

namespace {

// A name that stays inside the destination folder: no folder part, no
// parent reference, no drive or absolute path.
bool IsPlainName(const QString& name) {
    if (name.isEmpty() || name == "." || name == "..") return false;
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':');
}

}  // namespace

// Every entry name is checked, including ones not extracted, so one unsafe name rejects the whole
// archive. The temporary file sits in dbsFolder so the final rename stays inside one folder. Any
// early return removes it when tmp goes out of scope.
PostUpdateResult InstallPostArchive(const QString& zipPath, const QString& dbsFolder,
                                    QString* detail) {
    auto result = [detail](PostUpdateResult r, const QString& why) {
        if (detail) *detail = why;
        return r;
    };
    QString loadWhy;
    const platform::ZipApi* z = platform::Zip(&loadWhy);
    if (!z) return result(PostUpdateResult::BadArchive, loadWhy);
    int zerr = 0;
    const QByteArray zp = QFile::encodeName(zipPath);
    zip_t* za = z->zip_open(zp.constData(), ZIP_RDONLY, &zerr);
    if (!za) {
        zip_error_t e;
        z->zip_error_init_with_code(&e, zerr);
        const QString why = QString::fromUtf8(z->zip_error_strerror(&e));
        z->zip_error_fini(&e);
        return result(PostUpdateResult::BadArchive, why);
    }
    struct Closer {
        const platform::ZipApi* z;
        zip_t* za;
        ~Closer() { z->zip_discard(za); }
    } closer{z, za};

    const zip_int64_t n = z->zip_get_num_entries(za, 0);
    zip_int64_t dbIndex = -1;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = z->zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        if (!IsPlainName(name))
            return result(PostUpdateResult::BadArchive,
                          QStringLiteral("entry outside the database folder: ") + name);
        // The name is matched without regard to case; if several entries match, the last one is
        // used.
        if (name.compare(QStringLiteral("dbPost.db"), Qt::CaseInsensitive) == 0) dbIndex = i;
    }
    if (dbIndex < 0)
        return result(PostUpdateResult::BadArchive, QStringLiteral("no dbPost.db in the archive"));

    QDir().mkpath(dbsFolder);
    QTemporaryFile tmp(dbsFolder + "/dbPost.db.XXXXXX");
    if (!tmp.open()) return result(PostUpdateResult::ReplaceFailed, tmp.errorString());
    {
        zip_file_t* zf = z->zip_fopen_index(za, static_cast<zip_uint64_t>(dbIndex), 0);
        if (!zf)
            return result(PostUpdateResult::BadArchive, QString::fromUtf8(z->zip_strerror(za)));
        char buf[65536];
        zip_int64_t got = 0;
        qint64 total = 0;
        const qint64 max = PostMaxUnpackedBytes();
        bool ok = true;
        // The size the archive declares may lie: what comes out is counted.
        while ((got = z->zip_fread(zf, buf, sizeof buf)) > 0) {
            total += got;
            if (total > max) break;
            if (tmp.write(buf, got) != got) {
                ok = false;
                break;
            }
        }
        const QString zipWhy = got < 0 ? QString::fromUtf8(z->zip_file_strerror(zf)) : QString();
        z->zip_fclose(zf);
        if (total > max)
            return result(PostUpdateResult::BadArchive,
                          QString("dbPost.db unpacks to more than %1 bytes").arg(max));
        if (got < 0) return result(PostUpdateResult::BadArchive, zipWhy);
        if (!ok || !tmp.flush()) return result(PostUpdateResult::ReplaceFailed, tmp.errorString());
    }
    tmp.close();

    QString why;
    if (!PostDb::IsPostDatabase(tmp.fileName(), &why))
        return result(PostUpdateResult::BadDatabase, why);

    // QTemporaryFile creates the file readable by its owner only, so the installed database is
    // given read access for the group and others.
    tmp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString target = dbsFolder + "/dbPost.db";
    // rename() replaces the old file in one step: a reader sees the old or the new database.
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0)
        return result(PostUpdateResult::ReplaceFailed,
                      QString::fromLocal8Bit(std::strerror(errno)));
    // The file now lives at target, so the temporary object must not try to delete its old path
    // when it is destroyed.
    tmp.setAutoRemove(false);
    return result(PostUpdateResult::Ok, QString());
}

// Removes leftovers, downloads to dbPost.zip, installs from it, and always deletes the zip,
// whatever the result. The exists check catches a download reported as done that left no file.
// detail gets the last reason, which is empty on Ok.
PostUpdateResult UpdatePostDb(const QString& url, const QString& dbsFolder, QString* detail) {
    QDir().mkpath(dbsFolder);
    RemovePostUpdateLeftovers(dbsFolder);
    const QString zipPath = dbsFolder + "/dbPost.zip";
    QString why;
    PostUpdateResult r;
    if (!DownloadFile(url, zipPath, &why) || !QFileInfo::exists(zipPath))
        r = PostUpdateResult::DownloadFailed;
    else
        r = InstallPostArchive(zipPath, dbsFolder, &why);
    QFile::remove(zipPath);
    if (detail) *detail = why;
    return r;
}

}  // namespace controls
