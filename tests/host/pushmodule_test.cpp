// PushModule over a fake push service: start-up findings, refusals, and the
// once rule of channel requests.
#include "fakeprocess.h"
#include "hostfakes.h"
#include "hosttesting.h"
#include "pushmodule.h"

#include <gtest/gtest.h>

using namespace korvo::host;
using namespace korvo::host::testing;
using korvo::win::ChannelOutcome;
using korvo::win::PushModule;
using namespace Qt::StringLiterals;

namespace {

const QString kRemoteId = u"6f1c2a3b-0d4e-4f5a-8b6c-7d8e9fa0b1c2"_s;

class PushModuleTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEventChannel(); }
    void TearDown() override { ResetEventChannel(); }

    PushModule &initialize(BootstrapResult bootstrap = {})
    {
        module = std::make_unique<PushModule>(platform, identity, elevation, timer, remoteId);
        module->Initialize(bootstrap);
        return *module;
    }
    std::vector<ChannelOutcome> &request()
    {
        module->CreateChannel([this](ChannelOutcome o) { outcomes.push_back(std::move(o)); });
        return outcomes;
    }

    FakePushPlatform platform;
    FakeIdentity identity;
    FakeElevation elevation;
    FakeTimer timer;
    QString remoteId = kRemoteId;
    std::unique_ptr<PushModule> module;
    std::vector<ChannelOutcome> outcomes;
};

} // namespace

TEST_F(PushModuleTest, RefusalsInTheirOrder)
{
    struct Case {
        const char *what;
        BootstrapResult bootstrap;
        bool supported;
        std::optional<HResult> supportThrows;
        std::optional<HResult> registerThrows;
        std::string code;
        std::string message;
    };
    const Case cases[] = {
        {"bootstrap failed", {static_cast<HResult>(0x80070002u), true}, true, {}, {}, "runtime",
         "Windows App Runtime bootstrap failed 0x80070002"},
        {"support query threw", {}, true, kEAbort, {}, "runtime", "Windows App Runtime bootstrap failed 0x80004004"},
        {"unsupported", {}, false, {}, {}, "unsupported", "PushNotificationManager.IsSupported() is false"},
        {"elevated", {}, true, {}, kCoEWrongServerIdentity, "elevated",
         "PushNotificationManager.Register() 0x80004015 CO_E_WRONG_SERVER_IDENTITY (elevated or Session 0)"},
        {"other registration failure", {}, true, {}, kEFail, "channel",
         "PushNotificationManager.Register() failed 0x80004005"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        platform.supported = c.supported;
        platform.supportThrows = c.supportThrows;
        platform.registerThrows = c.registerThrows;
        outcomes.clear();
        initialize(c.bootstrap);
        request();
        ASSERT_EQ(outcomes.size(), 1u) << "refused at once";
        EXPECT_EQ(outcomes[0].code, c.code);
        EXPECT_EQ(outcomes[0].message, c.message);
        EXPECT_TRUE(outcomes[0].uri.empty());
        EXPECT_TRUE(platform.requests.empty());
    }
}

TEST_F(PushModuleTest, StartUpLogsOfAnElevatedProcess)
{
    elevation.elevated = true;
    platform.registerThrows = kCoEWrongServerIdentity;
    initialize();
    EXPECT_TRUE(module->elevated());
    EXPECT_EQ(module->registerError(), kCoEWrongServerIdentity);
    EXPECT_FALSE(module->registered());
    EXPECT_EQ(TakeLogMessages(),
              (std::vector<std::string>{"package identity: NO", "elevated: YES", "IsSupported: true",
                                        "Register() FAILED 0x80004015: refused (elevated or Session 0 \u2014 WNS "
                                        "refuses this process)"}));
}

TEST_F(PushModuleTest, FailedBootstrapSkipsSupportAndRegistration)
{
    identity.packaged = true;
    identity.family = u"Fernlo.Korvo_abc"_s;
    initialize({static_cast<HResult>(0x80070490u), true});
    EXPECT_EQ(platform.registers, 0);
    EXPECT_EQ(module->packageFamilyName(), u"Fernlo.Korvo_abc"_s);
    EXPECT_EQ(TakeLogMessages(),
              (std::vector<std::string>{"package identity: YES Fernlo.Korvo_abc", "elevated: NO",
                                        "Windows App Runtime bootstrap FAILED 0x80070490 \u2014 push disabled for "
                                        "this launch"}));
}

TEST_F(PushModuleTest, ChannelArrivesBeforeTheTimeOut)
{
    initialize();
    ASSERT_TRUE(module->registered());
    request();
    ASSERT_EQ(platform.requests.size(), 1u);
    EXPECT_EQ(platform.remoteIds[0], QUuid::fromString(kRemoteId));
    ASSERT_EQ(timer.timers.size(), 1u);
    EXPECT_EQ(timer.timers[0].delay, std::chrono::seconds(300));
    EXPECT_TRUE(outcomes.empty());

    platform.requests[0]->result = {2, u"https://wns.example/ch/1"_s, kSOk};
    platform.requests[0]->finish(AsyncStatus::Completed);
    timer.timers[0].handler(); // 290 s later: dropped
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].code, "");
    EXPECT_EQ(outcomes[0].uri, "https://wns.example/ch/1");
}

TEST_F(PushModuleTest, TimeOutWinsAndTheCancelledCompletionIsDropped)
{
    initialize();
    request();
    request(); // a second request has its own timer and answer
    ASSERT_EQ(timer.timers.size(), 2u);
    timer.timers[0].handler();
    EXPECT_EQ(platform.requests[0]->cancels, 1);
    platform.requests[0]->finish(AsyncStatus::Canceled);
    platform.requests[1]->finish(AsyncStatus::Error);
    timer.timers[1].handler();

    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].code, "timeout");
    EXPECT_EQ(outcomes[0].message, "no WNS channel within 300 s");
    EXPECT_EQ(outcomes[1].code, "channel");
    EXPECT_EQ(outcomes[1].message, "CreateChannelAsync ended with status 3");
}

TEST_F(PushModuleTest, UnsuccessfulCompletions)
{
    initialize();
    struct Case {
        AsyncStatus status;
        ChannelResult result;
        std::optional<HResult> readThrows;
        std::string code;
        std::string message;
    };
    const Case cases[] = {
        {AsyncStatus::Completed, {1, {}, kEAbort}, {}, "channel",
         "CreateChannelAsync CompletedFailure status=1 hr=0x80004004"},
        {AsyncStatus::Canceled, {}, {}, "timeout", "CreateChannelAsync ended with status 2"},
        {AsyncStatus::Completed, {}, kEFail, "channel", "0x80004005: result unreadable"},
    };
    for (const Case &c : cases) {
        outcomes.clear();
        request();
        auto &req = *platform.requests.back();
        req.result = c.result;
        req.resultThrows = c.readThrows;
        req.finish(c.status);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].code, c.code);
        EXPECT_EQ(outcomes[0].message, c.message);
    }
}

TEST_F(PushModuleTest, StartFailures)
{
    initialize();
    platform.createThrows = kEFail;
    request();
    remoteId = u"{not-a-guid}"_s;
    platform.createThrows.reset();
    initialize();
    request();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].message, "0x80004005: cannot start");
    EXPECT_EQ(outcomes[1].code, "channel");
    EXPECT_EQ(outcomes[1].message, "CreateChannelAsync threw");
}

TEST_F(PushModuleTest, PushesWhileRunningReachTheApplication)
{
    initialize();
    (void)TakeQueuedEvents();
    platform.received("{\"alert\":1}");
    const auto events = TakeQueuedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], korvo::channel::stringMap({{"kind", "push"}, {"payload", "{\"alert\":1}"}}));
}

TEST_F(PushModuleTest, UnregisterOnlyOnce)
{
    initialize();
    (void)TakeQueuedEvents();
    module->Unregister();
    module->Unregister();
    EXPECT_EQ(platform.unregisters, 1);
    EXPECT_EQ(TakeLogMessages(), std::vector<std::string>{"PushNotificationManager.Unregister() OK"});
    // Requests still start after unregistering.
    request();
    EXPECT_EQ(platform.requests.size(), 1u);
}

TEST_F(PushModuleTest, DeferredRegistrationRunsOnceWhenDueOrAtTheFirstRequest)
{
    module = std::make_unique<PushModule>(platform, identity, elevation, timer, remoteId);
    module->Initialize({}, false);
    EXPECT_TRUE(module->supported());
    EXPECT_FALSE(module->registered());
    EXPECT_EQ(platform.registers, 0);
    module->RegisterIfDue();
    module->RegisterIfDue();
    EXPECT_EQ(platform.registers, 1);
    EXPECT_TRUE(module->registered());

    // A channel request that comes first registers before it asks.
    module->Initialize({}, false);
    request();
    EXPECT_EQ(platform.registers, 2);
    EXPECT_EQ(platform.requests.size(), 1u);
    module->RegisterIfDue();
    EXPECT_EQ(platform.registers, 2);

    // Unregistered (the host ends) before it was due: never registers.
    module->Initialize({}, false);
    module->Unregister();
    module->RegisterIfDue();
    EXPECT_EQ(platform.registers, 2);

    // Unsupported: nothing is due.
    platform.supported = false;
    module->Initialize({}, false);
    module->RegisterIfDue();
    EXPECT_EQ(platform.registers, 2);
}
