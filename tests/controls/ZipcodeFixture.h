/*
 * Builds small SQLite postal-code databases for the zipcode tests and opens the postal-code window
 * the way callers do. SampleRows holds the rows the searches need, WritePostDb writes any set of
 * rows into a fresh file under a chosen table name, and ReadAll reads a file back whole.
 */
#pragma once
// Small postal-code databases for the tests, written with SQLite directly.
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <memory>
#include <vector>

#include "controls/PostDb.h"
#include "controls/fuZipcode.h"
#include "core/muString.h"
#include "platform/Forms.h"

namespace ziptest {

using core::U;

// The rows cover the search cases: the same dong name under different districts, a word as bunji,
// a five-digit code, an empty code, and a dong with a percent sign.
inline std::vector<controls::PostRow> SampleRows() {
    return {
        {"110030", U("서울특별시"), U("종로구"), U("청운동"), "1~100"},
        {"135010", U("서울특별시"), U("강남구"), U("신사동"), "500~600"},
        {"122210", U("서울특별시"), U("은평구"), U("신사동"), "1~80"},
        {"122211", U("서울특별시"), U("은평구"), U("신사동"), U("주공아파트")},
        {"612020", U("부산광역시"), U("해운대구"), U("우동"), "1~900"},
        {"63001", U("제주특별자치도"), U("제주시"), U("연동"), ""},
        {"", U("경기도"), U("가평군"), U("설악면"), ""},
        {"700100", U("대구광역시"), U("중구"), U("50%동"), ""},
    };
}

// Writes a database with table Post holding `rows` (replacing the file).
inline void WritePostDb(const QString& path, const std::vector<controls::PostRow>& rows,
                        const char* table = "Post") {
    QDir().mkpath(QFileInfo(path).path());
    // Removing the old file first means the table is always created in an empty database.
    QFile::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    const QByteArray create = QByteArray("CREATE TABLE ") + table +
                              " (ZIPCODE TEXT, SIDO TEXT, GUGUN TEXT, DONG TEXT, BUNJI TEXT)";
    sqlite3_exec(db, create.constData(), nullptr, nullptr, nullptr);
    // All inserts run in one transaction, which keeps writing thousands of rows quick.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    const QByteArray ins = QByteArray("INSERT INTO ") + table + " VALUES (?, ?, ?, ?, ?)";
    // One prepared insert is reused for every row: bind the five columns, step, then reset before
    // the next row.
    sqlite3_prepare_v2(db, ins.constData(), -1, &st, nullptr);
    for (const auto& r : rows) {
        const QByteArray v[] = {r.zipcode.toUtf8(), r.sido.toUtf8(), r.gugun.toUtf8(),
                                r.dong.toUtf8(), r.bunji.toUtf8()};
        for (int i = 0; i < 5; ++i)
            sqlite3_bind_text(st, i + 1, v[i].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    // The statement is finalized before the commit and the close, since an unfinalized statement
    // keeps the connection busy.
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A postal-code window created and loaded as its callers do; released at the end.
using ZipForm = platform::FormPtr<controls::fuZipcode>;
inline ZipForm OpenZipForm() { return platform::MakeForm<controls::fuZipcode>(); }

inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A missing or unreadable file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace ziptest
