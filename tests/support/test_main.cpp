// Shared main of every test binary: offscreen Qt, the program's application
// object (with its net for failures escaping event handlers), private
// program and settings folders so no test touches the user's files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

#include "core/Errors.h"
#include "platform/Fonts.h"
#include "platform/Seams.h"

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
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
