// Postal-code database update against a small HTTP server on 127.0.0.1 that
// the test runs in a thread of its own (the download blocks the UI thread).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zip.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "ZipcodeFixture.h"
#include "controls/fuZipcode.h"
#include "core/InstallSettings.h"
#include "core/Session.h"
#include "support/ScriptedSeams.h"

using namespace controls;
using ziptest::U;

namespace {

// Serves fixed bodies by path; anything else is 404. Loopback only.
class TinyHttpServer {
  public:
    // The socket is bound to port 0 on loopback so the kernel picks a free port, which getsockname
    // reads back into port_; the thread starts last, after port_ and the listening socket are
    // ready.
    TinyHttpServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        listen(fd_, 8);
        thread_ = std::thread([this] { loop(); });
    }
    // loop polls with a 50 ms timeout, so it sees stop_ within about that time; the listening
    // socket is closed only after join, so loop never polls a closed descriptor.
    ~TinyHttpServer() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    // withLength false: the body ends with the connection, its size never declared.
    void put(const std::string& path, const QByteArray& body, bool withLength = true) {
        std::lock_guard<std::mutex> g(m_);
        bodies_[path] = body;
        if (withLength)
            unsized_.erase(path);
        else
            unsized_.insert(path);
    }
    QString base() const { return QString("http://127.0.0.1:%1").arg(port_); }
    // Counts every request received, including those answered 404, so zero proves no download was
    // tried.
    int requests() const { return requests_; }

  private:
    // Serves one connection at a time: it reads until the blank line that ends the headers,
    // ignores any request body, and takes the path between the first two spaces of the request
    // line, e.g. "GET /a HTTP/1.1" gives "/a".
    void loop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // A timeout or poll error just goes round again to recheck stop_.
            if (poll(&p, 1, 50) <= 0) continue;
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string req;
            char buf[2048];
            while (req.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(c, buf, sizeof buf, 0);
                // A client that hangs up before finishing its headers still gets an answer for
                // whatever was read.
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
            }
            ++requests_;
            const size_t sp1 = req.find(' ');
            const size_t sp2 = req.find(' ', sp1 + 1);
            const std::string path =
                sp1 == std::string::npos ? "" : req.substr(sp1 + 1, sp2 - sp1 - 1);
            QByteArray body;
            bool found, sized;
            {
                std::lock_guard<std::mutex> g(m_);
                auto it = bodies_.find(path);
                found = it != bodies_.end();
                if (found) body = it->second;
                // The size mode is looked up even when no body is found, so a 404 for an unsized
                // path also goes without Content-Length.
                sized = !unsized_.count(path);
            }
            if (!found) body = "not here";
            const QByteArray head =
                QByteArray(found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                (sized ? "Content-Length: " + QByteArray::number(body.size()) + "\r\n"
                       : QByteArray()) +
                "Connection: close\r\n\r\n";
            const QByteArray all = head + body;
            size_t off = 0;
            while (off < static_cast<size_t>(all.size())) {
                // MSG_NOSIGNAL keeps a client that has already hung up from raising SIGPIPE, which
                // would end the test process; send may accept part of the buffer, hence the offset
                // loop.
                const ssize_t n = send(c, all.constData() + off, all.size() - off, MSG_NOSIGNAL);
                if (n <= 0) break;
                off += static_cast<size_t>(n);
            }
            // Closing is what ends the body when no Content-Length was sent.
            close(c);
        }
    }
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    // Atomic because the test thread reads it while loop increments it.
    std::atomic<int> requests_{0};
    // Guards bodies_ and unsized_, which put changes on the test thread and loop reads on the
    // server thread.
    std::mutex m_;
    std::map<std::string, QByteArray> bodies_;
    std::set<std::string> unsized_;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
    // The port is handed out by the kernel and released again without listen, so a connection
    // there is refused as long as nothing else takes it meanwhile.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

// Builds the archive in a temporary file and returns its bytes; the directory goes away on return.
QByteArray MakeZip(const std::vector<std::pair<QString, QByteArray>>& entries) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/a.zip";
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const auto& [name, data] : entries) {
        // Each entry gets its own malloc'd copy, and the 1 passed to zip_source_buffer lets libzip
        // free it, so the data outlives the loop until zip_close writes it.
        void* copy = malloc(static_cast<size_t>(data.size()));
        memcpy(copy, data.constData(), static_cast<size_t>(data.size()));
        zip_source_t* src = zip_source_buffer(za, copy, static_cast<zip_uint64_t>(data.size()), 1);
        // Names are stored exactly as given, which lets the failure cases plant "../", absolute
        // and folder entries.
        zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
    }
    zip_close(za);
    return ziptest::ReadAll(path);
}

// table picks the table name, so a database without a Post table can be built.
QByteArray DbBytes(const std::vector<PostRow>& rows, const char* table = "Post") {
    QTemporaryDir dir;
    const QString path = dir.path() + "/x.db";
    ziptest::WritePostDb(path, rows, table);
    return ziptest::ReadAll(path);
}

class ZipcodeUpdate : public ::testing::Test {
  protected:
    // The app name is set before DefaultPath is read; the database folder is then wiped and
    // refilled with the sample rows, so each test starts from a known file.
    void SetUp() override {
        core::gSession().gAppName = "Salvenor";
        dbs = QFileInfo(PostDb::DefaultPath()).path();
        QDir(dbs).removeRecursively();
        ziptest::WritePostDb(PostDb::DefaultPath(), ziptest::SampleRows());
        // The bytes of the untouched database, compared after every failure to prove it was left
        // alone.
        oldBytes = ziptest::ReadAll(PostDb::DefaultPath());
        // Points the update at this test's server; each fixture gets its own server and port.
        useHost(server.base());
    }
    // Removes the installation settings so the host and the size and time limits do not carry over
    // into other tests.
    void TearDown() override { QFile::remove(core::InstallSettingsFile()); }
    void useHost(const QString& host) { core::SaveInstallSetting("PostUpdateHost", host); }
    // Hidden files are listed too, so a leftover temporary file cannot escape the check.
    QStringList dbsFiles() const { return QDir(dbs).entryList(QDir::Files | QDir::Hidden); }

    testsupport::ScriptedSeams seams;
    TinyHttpServer server;
    QString dbs;
    QByteArray oldBytes;
};

// Postcode 999999 is absent from the sample rows, so finding it proves the new database is in use.
const std::vector<PostRow> kNewRows = {
    {"999999", U("세종특별자치시"), U("조치원읍"), U("새동"), "1~9"},
};

}  // namespace

TEST_F(ZipcodeUpdate, GoodArchiveReplacesTheDatabaseInTheOpenWindow) {
    server.put(kPostUpdatePath, MakeZip({{"dbPost.db", DbBytes(kNewRows)}, {"readme.txt", "x"}}));
    // The update URL is the configured host plus a fixed download path.
    EXPECT_EQ(PostUpdateUrl(), server.base() + "/download/zipcode/adozip/dbPost.zip");

    auto wp = ziptest::OpenZipForm();
    fuZipcode& w = *wp;
    EXPECT_EQ(w.InitForm("110030"), 1);
    // Yes answers the confirmation question; ExpectBox then accepts the completion box with
    // exactly this text.
    seams.msgAnswers.enqueue(platform::vbYes);
    seams.ExpectBox(U("우편번호 최신 업그레이드가 정상적으로 완료 되었습니다."));
    w.runUpdate();
    ASSERT_EQ(seams.shown.size(), 2);
    // The default button is No, so Enter declines the update.
    EXPECT_EQ(seams.shown[0].style,
              platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2);
    EXPECT_TRUE(
        seams.shown[0].text.startsWith(U("정말 최신 우편번호로 업그레이드 하시겠습니까?\r\n\r\n")));
    EXPECT_EQ(seams.shown[1].text, U("우편번호 최신 업그레이드가 정상적으로 완료 되었습니다."));
    // The next search reads the new database without reopening the window.
    EXPECT_EQ(w.InitForm("999-999"), 1);
    EXPECT_EQ(w.Addr(), U("세종특별자치시 조치원읍 새동"));
    EXPECT_EQ(w.InitForm("110030"), 0);
    EXPECT_EQ(dbsFiles(), QStringList({"dbPost.db"}));  // no archive, no temporary file left
}

// Answering No must stop before any request reaches the server and keep the loaded database
// searchable.
TEST_F(ZipcodeUpdate, AnsweringNoChangesNothing) {
    server.put(kPostUpdatePath, MakeZip({{"dbPost.db", DbBytes(kNewRows)}}));
    auto wp = ziptest::OpenZipForm();
    fuZipcode& w = *wp;
    seams.msgAnswers.enqueue(platform::vbNo);
    w.runUpdate();
    EXPECT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(w.hasDatabase());
    EXPECT_EQ(w.InitForm("110030"), 1);
}

TEST_F(ZipcodeUpdate, FailuresKeepTheOldDatabase) {
    struct Case {
        const char* name;
        QByteArray body;  // empty: nothing served (404)
        PostUpdateResult expected;
        bool refused = false;
    } cases[] = {
        {"parent entry", MakeZip({{"../dbPost.db", DbBytes(kNewRows)}}),
         PostUpdateResult::BadArchive},
        {"folder entry", MakeZip({{"dbPost.db", DbBytes(kNewRows)}, {"sub/x.txt", "x"}}),
         PostUpdateResult::BadArchive},
        {"absolute entry", MakeZip({{"/tmp/dbPost.db", DbBytes(kNewRows)}}),
         PostUpdateResult::BadArchive},
        {"no database", MakeZip({{"readme.txt", "hello"}}), PostUpdateResult::BadArchive},
        {"not a zip", "<html>maintenance</html>", PostUpdateResult::BadArchive},
        {"corrupt database", MakeZip({{"dbPost.db", QByteArray(8192, '\x5a')}}),
         PostUpdateResult::BadDatabase},
        {"damaged database", MakeZip({{"dbPost.db", DbBytes(kNewRows).left(2048)}}),
         PostUpdateResult::BadDatabase},
        {"no Post table", MakeZip({{"dbPost.db", DbBytes(kNewRows, "Other")}}),
         PostUpdateResult::BadDatabase},
        {"404", QByteArray(), PostUpdateResult::DownloadFailed},
        {"refused", QByteArray(), PostUpdateResult::DownloadFailed, true},
    };
    // All cases share one fixture, so each must leave the folder exactly as it found it for the
    // next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.put(kPostUpdatePath, c.body);
        QString url = server.base() + kPostUpdatePath;
        // An empty body is still put at the real path, but the request goes to a path with no
        // body, so the server answers 404.
        if (c.body.isEmpty()) url += "-missing";
        if (c.refused)
            url = QString("http://127.0.0.1:%1%2").arg(ClosedPort()).arg(kPostUpdatePath);
        QString why;
        // UpdatePostDb is called directly, so the result code and the reason text can be checked
        // without a window.
        EXPECT_EQ(UpdatePostDb(url, dbs, &why), c.expected);
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(ziptest::ReadAll(PostDb::DefaultPath()), oldBytes);
        EXPECT_EQ(dbsFiles(), QStringList({"dbPost.db"}));
        // Nothing may land in the folder above the database folder, where the "../" entry would
        // point.
        EXPECT_FALSE(QFile::exists(QFileInfo(dbs).path() + "/dbPost.db"));
    }
}

TEST_F(ZipcodeUpdate, OversizedEmptyAndEndlessDatabasesAreRefused) {
    // Limits of 1 MB for the download and for the unpacked database, and one second for the
    // database check, keep each case short.
    core::SaveInstallSetting("PostMaxDownloadMB", "1");
    core::SaveInstallSetting("PostMaxUnpackedMB", "1");
    core::SaveInstallSetting("PostCheckSeconds", "1");
    // 1536 KiB is one and a half times the 1 MB download limit.
    QByteArray noise(1536 * 1024, Qt::Uninitialized);  // does not compress
    // The fixed seed makes the noise repeatable; size/4 32-bit words fill the whole buffer.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    const QByteArray big = MakeZip({{"dbPost.db", DbBytes(kNewRows)}, {"noise.bin", noise}});
    QByteArray endless;
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/e.db";
        sqlite3* e = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &e);
        // The recursive CTE never yields a row, since x stays positive, and never ends, so any
        // read of Post runs until the check time limit stops it.
        sqlite3_exec(e,
                     "CREATE VIEW Post AS WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                     "FROM r) SELECT '1' AS ZIPCODE, '' AS SIDO, '' AS GUGUN, '' AS DONG, '' AS "
                     "BUNJI FROM r WHERE x < 0",
                     nullptr, nullptr, nullptr);
        sqlite3_close(e);
        endless = ziptest::ReadAll(path);
    }
    struct Case {
        const char* name;
        QByteArray body;
        bool withLength;
        PostUpdateResult expected;
        const char* why;
    } cases[] = {
        {"archive too large", big, true, PostUpdateResult::DownloadFailed, "larger than"},
        {"archive too large, size not declared", big, false, PostUpdateResult::DownloadFailed,
         "larger than"},
        {"database unpacks too large",
         MakeZip({{"dbPost.db", DbBytes(kNewRows) + QByteArray(2 << 20, '\0')}}), true,
         PostUpdateResult::BadArchive, "unpacks to more than"},
        {"empty Post table", MakeZip({{"dbPost.db", DbBytes({})}}), true,
         PostUpdateResult::BadDatabase, "empty"},
        {"endless check", MakeZip({{"dbPost.db", endless}}), true, PostUpdateResult::BadDatabase,
         "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.put(kPostUpdatePath, c.body, c.withLength);
        QString why;
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(UpdatePostDb(PostUpdateUrl(), dbs, &why), c.expected);
        // Five seconds bounds every case, so the one-second check limit and the size limits must
        // end the work rather than let it run on.
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_TRUE(why.contains(c.why)) << why.toStdString();
        EXPECT_EQ(ziptest::ReadAll(PostDb::DefaultPath()), oldBytes);
        EXPECT_EQ(dbsFiles(), QStringList({"dbPost.db"}));
    }
}

TEST_F(ZipcodeUpdate, LeftoversOfAKilledUpdateGoAtTheNextStart) {
    // Files named like the downloaded archive and its temporary copies, as an interrupted update
    // would leave them.
    for (const char* name : {"dbPost.zip", "dbPost.zip.aB3xYz", "dbPost.db.Qw12Er"}) {
        QFile f(dbs + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half");
    }
    // Opening the form is what removes the leftovers, leaving the real database searchable.
    auto wp = ziptest::OpenZipForm();
    EXPECT_EQ(dbsFiles(), QStringList({"dbPost.db"}));
    EXPECT_EQ(wp->InitForm("110030"), 1);
}

TEST_F(ZipcodeUpdate, WindowSaysSoWhenTheUpdateFails) {
    // Points the update at a port where nothing listens, so the download is refused.
    useHost(QString("http://127.0.0.1:%1").arg(ClosedPort()));
    auto wp = ziptest::OpenZipForm();
    fuZipcode& w = *wp;
    seams.msgAnswers.enqueue(platform::vbYes);
    // Besides the queued Yes, one more box is accepted: the failure report.
    seams.AcceptBoxes(1);  // the failure
    w.runUpdate();
    ASSERT_EQ(seams.shown.size(), 2);
    EXPECT_TRUE(seams.shown[1].text.startsWith(U("우편번호 최신 업그레이드 실패하였습니다.")));
    EXPECT_TRUE(w.hasDatabase());
    EXPECT_EQ(w.InitForm("110030"), 1);

    // A server that answers 404.
    useHost(server.base());
    // No body was put at the update path, so this server answers 404, and the failure box quotes
    // that status.
    seams.msgAnswers.enqueue(platform::vbYes);
    seams.AcceptBoxes(1);  // the failure
    w.runUpdate();
    EXPECT_TRUE(seams.lastMsg().startsWith(U("우편번호 최신 업그레이드 실패하였습니다.")));
    EXPECT_TRUE(seams.lastMsg().contains("404"));
    EXPECT_EQ(w.InitForm("110030"), 1);
}

// DownloadFile must refuse any scheme other than HTTP with a reason, and on failure must leave an
// existing target unchanged with no partial or temporary file beside it.
TEST(ZipcodeDownload, OnlyHttpAndNoPartialFile) {
    QTemporaryDir dir;
    const QString target = dir.path() + "/f.bin";
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    QString why;
    EXPECT_FALSE(DownloadFile("file:///etc/passwd", target, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(DownloadFile(QString("http://127.0.0.1:%1/x").arg(ClosedPort()), target, &why));
    EXPECT_EQ(ziptest::ReadAll(target), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"f.bin"}));
}
