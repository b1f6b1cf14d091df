#pragma once
// The main frame for window tests: loaded with the shut-down hooks replaced
// (the process never ends), the session values a frame shows filled in, and
// at tear-down every form unloaded and every hook and registration put back
// (the shut-down hooks, the main frame's loader, the session values).
// Header only: the test binaries of the shell and above link the shell.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "platform/Forms.h"
#include "shell/FloatMsg.h"
#include "shell/RegisterWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMain.h"
#include "support/DbTestFixture.h"
#include "support/HookOverride.h"
#include "support/ScriptedSeams.h"
#include "support/TestDatabase.h"

namespace testsupport {

// Unloads every loaded form, the last loaded first, and closes a notice still
// floating. Questions the forms ask
// on the way (the exit question of the main frame) are answered Yes and not
// recorded; a form that still refuses is reported.
inline void UnloadAllFormsForTest() {
    {
        ScopedYesToAll yes;
        QList<platform::Form*> all = platform::Forms();
        std::reverse(all.begin(), all.end());
        for (platform::Form* f : all)
            if (f->IsLoaded()) platform::UnloadForm(f, platform::vbFormCode);
        QCoreApplication::processEvents();
    }
    for (platform::Form* f : platform::Forms())
        ADD_FAILURE() << "form still loaded after tear-down: " << qPrintable(f->Name());
    // A notice such as "no results" lives for half a second; the next test
    // must not find the last one's still floating.
    if (QWidget* notice = shell::CurrentFloatMsg()) notice->close();
}

// Stand-in windows registered for the lifetime of the object.
class WindowRegistrations {
  public:
    void Add(const QString& name, shell::FormFactory factory) {
        shell::RegisterWindow(name, std::move(factory));
        names_ << name;
    }
    ~WindowRegistrations() {
        for (const QString& n : names_) shell::UnregisterWindow(n);
    }

  private:
    QStringList names_;
};

class MainFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Registered for this test only: a later test of the same program that
        // opens a child window without a main frame must not get one loaded.
        savedFrameLoader_ = platform::MDIFrameLoader();
        frameLoaderSet_ = true;
        shell::RegisterWindows();
        core::Session& s = core::gSession();
        s.gDBHost = "db.example";
        s.gDBUser = "shop";
        s.gLoginID = "ADMIN";
        s.gUserName = "";
        main = shell::frmMain::Open();
        ASSERT_TRUE(main && main->IsLoaded());
    }
    void TearDown() override {
        UnloadAllFormsForTest();
        if (frameLoaderSet_) platform::SetMDIFrameLoader(savedFrameLoader_);
    }

    HookOverride<core::Session> session{core::gSession(), core::gSession()};
    ScriptedSeams seams;
    QStringList shutdownLog;  // "destroyApp", "quit" once the frame has closed
    HookOverride<shell::MainShutdownHooks> shutdown{
        shell::MainShutdown(), shell::MainShutdownHooks{[this] { shutdownLog << "destroyApp"; },
                                                        [this] { shutdownLog << "quit"; }}};
    WindowRegistrations windows;
    shell::frmMain* main = nullptr;

  private:
    std::function<platform::Form*()> savedFrameLoader_;
    bool frameLoaderSet_ = false;
};

// The main frame over a fresh test database: the query helpers connected to
// it (slot 0) before the frame loads. Subsystems register their windows in
// RegisterWindows, which runs before the frame enables its menus.
class DbMainFrameTest : public MainFrameTest {
  protected:
    void SetUp() override {
        REQUIRE_TEST_DB();
        OpenTestDatabase(db);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ConnectToTestDatabase(*db));
        RegisterWindows();
        MainFrameTest::SetUp();
    }
    void TearDown() override {
        if (!db) return;
        MainFrameTest::TearDown();
        core::DBClose();
    }
    virtual void RegisterWindows() {}

    std::unique_ptr<TestDatabase> db;
};

}  // namespace testsupport
