#pragma once
// Helper programs: code a test starts as a separate process of its own test
// binary (several workstations at once, a worker that must die with its
// process). They are not tests: they are never listed, counted or run by a
// test run, only by `--helper=<name>` as the first argument.
//
//   SALVENOR_TEST_HELPER(SlipWorker) { ...; return 0; }   // exit status
//   proc.start(QCoreApplication::applicationFilePath(), testsupport::HelperArgs("SlipWorker"));
#include <QString>
#include <QStringList>
#include <functional>

namespace testsupport {

using HelperMain = int (*)();

// Registers a helper under `name`; returns true so it can initialise a static.
bool RegisterHelper(const char* name, HelperMain main);
// The helper registered under `name`, or nullptr.
HelperMain FindHelper(const QString& name);
// The arguments that start the helper `name` in this binary.
inline QStringList HelperArgs(const QString& name) { return {"--helper=" + name}; }

}  // namespace testsupport

#define SALVENOR_TEST_HELPER(name)                                \
    static int name##_HelperMain();                               \
    [[maybe_unused]] static const bool name##_HelperRegistered =  \
        ::testsupport::RegisterHelper(#name, &name##_HelperMain); \
    static int name##_HelperMain()
