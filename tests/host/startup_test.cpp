// Start-up: runtime binding, the activation kinds, and the paths of RunHost
// that end without a running window.
#include "hostapp.h"
#include "fakeprocess.h"
#include "hostfakes.h"
#include "hosttesting.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

using namespace korvo::host;
using namespace korvo::host::testing;
using namespace Qt::StringLiterals;

namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEventChannel(); }
    void TearDown() override
    {
        while (TakeOldestActivation()) {
        }
        ResetEventChannel();
    }

    HostPlatforms platforms()
    {
        return {console, apartment, runtime, identity, elevation, activation, titleBar, push, notifications, timer};
    }

    CallLog calls;
    FakeConsole console{calls};
    FakeApartment apartment{calls};
    FakeRuntime runtime{calls};
    FakeIdentity identity;
    FakeElevation elevation;
    FakeActivation activation;
    FakeTitleBar titleBar;
    FakePushPlatform push;
    FakeNotificationPlatform notifications;
    FakeTimer timer;
};

} // namespace

TEST_F(StartupTest, BootstrapBindsVersion22)
{
    const BootstrapResult plain = BootstrapAppRuntime(runtime, false);
    EXPECT_FALSE(plain.failed);
    EXPECT_EQ(runtime.majorMinor, 0x00020002u);
    EXPECT_EQ(runtime.minVersion, 0x0002000200000000ULL);
    EXPECT_EQ(runtime.options, 0x10u);
    (void)BootstrapAppRuntime(runtime, true);
    runtime.answer = static_cast<HResult>(0x80070002u);
    const BootstrapResult failed = BootstrapAppRuntime(runtime, false);
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.hr, static_cast<HResult>(0x80070002u));
    EXPECT_EQ(TakeLogMessages(),
              (std::vector<std::string>{
                  "Windows App Runtime bootstrap OK (2.2)",
                  "Windows App Runtime: packaged, resolved through the package graph (bootstrapper no-op)"}));
}

TEST_F(StartupTest, ActivationKinds)
{
    struct Case {
        const char *what;
        ActivatedEventArgs args;
        std::optional<HResult> throwsCode;
        bool throwsOther;
        bool ends;
        std::vector<std::string> logs;
        std::optional<std::string> queued = {};
    };
    const Case cases[] = {
        {"plain launch", {}, {}, false, false, {"activation kind: 0"}},
        {"other kind", {-3, {}, {}}, {}, false, false, {"activation kind: -3"}},
        {"background push", {5000, "{\"a\":1}", {}}, {}, false, true,
         {"activation kind: Push (background)", "PUSH RECEIVED (background): {\"a\":1}"}},
        {"toast click", {5001, {}, u"c=acme;a=3"_s}, {}, false, false,
         {"activation kind: AppNotification", "activation: c=acme;a=3"}, "c=acme;a=3"},
        {"query failed", {}, kEFail, false, false, {"GetActivatedEventArgs failed 0x80004005: no activation"}},
        {"query threw", {}, {}, true, false, {"GetActivatedEventArgs threw"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        activation.args = c.args;
        activation.throwsCode = c.throwsCode;
        activation.throwsOther = c.throwsOther;
        EXPECT_EQ(HandleStartupActivation(activation), c.ends);
        RunUiTasks();
        EXPECT_EQ(TakeOldestActivation(), c.queued);
        EXPECT_EQ(TakeLogMessages(), c.logs);
    }
}

TEST_F(StartupTest, BackgroundPushEndsWithoutAWindow)
{
    activation.args = {5000, "payload", {}};
    EXPECT_EQ(RunHost(platforms(), {}), 0);
    EXPECT_TRUE(QGuiApplication::topLevelWindows().isEmpty());
    // Push registers after the first frame; a launch without a window never does.
    EXPECT_EQ(push.registers, 0);
    EXPECT_EQ(push.unregisters, 0);
    EXPECT_EQ(notifications.unregisters, 1);
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"console", "enter apartment", "bootstrap", "bootstrap shutdown",
                                                     "leave apartment"}));
    const auto logs = TakeLogMessages();
    const std::vector<std::string> tail(logs.end() - 3, logs.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"activation kind: Push (background)", "PUSH RECEIVED (background): payload",
                                              "AppNotificationManager.Unregister() OK"}));
}

TEST_F(StartupTest, FailedBootstrapSkipsNotificationsAndActivation)
{
    runtime.answer = static_cast<HResult>(0x80070002u);
    activation.args = {5000, "payload", {}}; // never asked
    QTemporaryDir empty;
    HostOptions options;
    options.programFolder = empty.path();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunHost(platforms(), options), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(notifications.registers, 0);
    // Without a module the window cannot run the engine; no bootstrap shutdown
    // after a failed bootstrap, and the apartment is not left on this path.
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"console", "enter apartment", "bootstrap"}));
    EXPECT_NE(err.find("korvo: cannot load the application module " + (empty.path() + u"/data/app.so"_s).toStdString()),
              std::string::npos)
        << err;
    for (const std::string &line : TakeLogMessages())
        EXPECT_EQ(line.find("activation kind"), std::string::npos) << line;
}
