// Single instance, installation settings and the network probe.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>

#include "core/InstallSettings.h"
#include "platform/NetProbe.h"
#include "platform/SingleInstance.h"

// Taking the same name again through the object that holds it succeeds. A second object is refused
// that name but can take a different one. Once both objects release their locks, the second object
// can take the first name.
TEST(SingleInstance, SecondLockFailsUntilTheFirstIsReleased) {
    platform::SingleInstanceLock first, second;
    ASSERT_TRUE(first.Acquire("SingleInstanceTest"));
    EXPECT_TRUE(first.Acquire("SingleInstanceTest"));  // already held by this object
    EXPECT_FALSE(second.Acquire("SingleInstanceTest"));
    EXPECT_TRUE(second.Acquire("SingleInstanceOther"));
    second.Release();
    first.Release();
    EXPECT_TRUE(second.Acquire("SingleInstanceTest"));
}

// The child reports through its exit status: 1 if it got the lock, 0 if it was refused. _exit ends
// the child without running the parent's exit handlers or flushing its buffers a second time.
TEST(SingleInstance, LockIsHeldAgainstAnotherProcess) {
    platform::SingleInstanceLock mine;
    ASSERT_TRUE(mine.Acquire("SingleInstanceFork"));
    const pid_t pid = fork();
    if (pid == 0) {
        platform::SingleInstanceLock child;
        _exit(child.Acquire("SingleInstanceFork") ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child took the lock the parent holds";
}

// The file is removed first so the built-in defaults are read; only their lengths are checked.
// After saving, the stored values are returned. The file must be readable and writable by its
// owner alone (0600). Once the file is removed again, the password falls back to its default.
TEST(InstallSettings, DefaultsUntilWrittenAndFileIsPrivate) {
    QFile::remove(core::InstallSettingsFile());
    EXPECT_EQ(core::LauncherDBPassword().size(), 8);
    for (const QString& tag : {core::HandOverTag(), core::StartRequestTag(), core::OfflineTag()})
        EXPECT_EQ(tag.size(), 7) << tag.toStdString();
    EXPECT_EQ(core::DefaultServerPWD().size(), 10);

    ASSERT_TRUE(core::SaveInstallSetting(core::install::kLauncherDBPassword, "Abcd1234"));
    ASSERT_TRUE(
        core::SaveInstallSetting(core::install::kSupportTel, QString::fromUtf8("1588-0000")));
    EXPECT_EQ(core::LauncherDBPassword(), "Abcd1234");
    EXPECT_EQ(core::SupportTel(), "1588-0000");
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(core::InstallSettingsFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile::remove(core::InstallSettingsFile());
    EXPECT_NE(core::LauncherDBPassword(), "Abcd1234");
}

// Binding with port 0 lets the kernel pick a free loopback port, and getsockname reads that port
// back. A listening port probes as 1, the same port after close() probes as 0, and an empty
// address probes as -1.
TEST(NetProbe, ReachableRefusedAndNoHost) {
    const int srv = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(srv, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(srv, 1), 0);
    socklen_t len = sizeof a;
    getsockname(srv, reinterpret_cast<sockaddr*>(&a), &len);
    const int port = ntohs(a.sin_port);
    EXPECT_EQ(platform::ProbeWebAddress(QString("http://127.0.0.1:%1/").arg(port), 2000), 1);
    close(srv);
    EXPECT_EQ(platform::ProbeWebAddress(QString("http://127.0.0.1:%1/").arg(port), 2000), 0);
    EXPECT_EQ(platform::ProbeWebAddress("", 2000), -1);
}
