// Shared main of every test binary: offscreen Qt, the program's application
// object (with its net for failures escaping event handlers), private
// program and settings folders so no test touches the user's files.
//
// The database tests need the server that ./test.sh (scripts/with-testdb.sh)
// starts. Without its variables a run fails at once instead of skipping every
// database test and reporting success; SALVENOR_TEST_NO_DB=1 is the explicit
// way to run without a server (the database tests then skip). With the server
// there, a skipped test fails the run: a skip would hide checks that never ran.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Errors.h"
#include "platform/Fonts.h"
#include "platform/Seams.h"
#include "support/HelperPrograms.h"
#include "support/TestDatabase.h"

namespace {

bool WithoutDatabase() { return qgetenv("SALVENOR_TEST_NO_DB") == "1"; }

// The tests of this run that ended skipped.
QStringList SkippedTests() {
    QStringList names;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            if (info.should_run() && info.result()->Skipped())
                names << QString("%1.%2").arg(suite.name(), info.name());
        }
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir home(QDir::tempPath() + "/salvenor-test-XXXXXX");
    if (!std::getenv("SALVENOR_HOME"))
        setenv("SALVENOR_HOME", (home.path() + "/program").toUtf8().constData(), 1);
    if (!std::getenv("SALVENOR_CONFIG_DIR"))
        setenv("SALVENOR_CONFIG_DIR", (home.path() + "/config").toUtf8().constData(), 1);
    if (!std::getenv("SALVENOR_RESOURCES"))
        setenv("SALVENOR_RESOURCES", SALVENOR_SOURCE_DIR "/resources", 1);
    // No test reaches a real printer: tests that print install test printers.
    if (!std::getenv("SALVENOR_PRINTERS")) setenv("SALVENOR_PRINTERS", "", 1);
    if (!std::getenv("SALVENOR_PRINT_DIR"))
        setenv("SALVENOR_PRINT_DIR", (home.path() + "/print").toUtf8().constData(), 1);
    core::GuardedApplication app(argc, argv);
    platform::InstallFontSubstitutes();

    if (argc >= 2 && std::strncmp(argv[1], "--helper=", 9) == 0) {
        const QString name = QString::fromLatin1(argv[1] + 9);
        testsupport::HelperMain helper = testsupport::FindHelper(name);
        if (!helper) {
            std::fprintf(stderr, "no helper program named %s\n", qPrintable(name));
            return 2;
        }
        return helper();
    }

    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    if (!WithoutDatabase() && !testsupport::TestServerAvailable()) {
        std::fprintf(stderr,
                     "The test database variables (SALVENOR_TEST_DB_*) are not set.\n"
                     "  Run the tests through ./test.sh, or one program through\n"
                     "  scripts/with-testdb.sh %s [gtest options].\n"
                     "  SALVENOR_TEST_NO_DB=1 runs without a database: the database tests skip.\n",
                     argv[0]);
        return 1;
    }
    const int rc = RUN_ALL_TESTS();
    if (WithoutDatabase()) return rc;
    const QStringList skipped = SkippedTests();
    if (skipped.isEmpty()) return rc;
    std::printf(
        "[  FAILED  ] %d test(s) skipped; with the test database there, a skip is a "
        "failure:\n",
        int(skipped.size()));
    for (const QString& n : skipped) std::printf("[  FAILED  ] %s (skipped)\n", qPrintable(n));
    std::fflush(stdout);
    return 1;
}
