// Without a UI dispatcher nothing reaches the application: tasks are
// destroyed unrun, log lines only go to stderr, deferred answers never come.
// Its own program, because the dispatcher once created stays for the process.
#include "fakeprocess.h"
#include "hostfakes.h"
#include "hosttesting.h"
#include "notificationmodule.h"
#include "pushlog.h"
#include "pushmodule.h"
#include "uidispatcher.h"
#include "wnsbridge.h"

#include <gtest/gtest.h>

using namespace korvo::host;
using namespace korvo::host::testing;

TEST(NoDispatcher, TasksAreDestroyedUnrun)
{
    bool ran = false;
    std::weak_ptr<int> watch;
    {
        auto held = std::make_shared<int>(1);
        watch = held;
        UiTask task = [held, &ran] { ran = true; };
        PostToUi(std::move(task));
        EXPECT_FALSE(task) << "the caller's task is taken";
    }
    RunUiTasks();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(watch.expired()) << "the task was destroyed";
}

TEST(NoDispatcher, LogLinesReachOnlyStderr)
{
    ::testing::internal::CaptureStderr();
    PushLog(Info, "only here");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[push] info: only here\n");
    EXPECT_TRUE(TakeQueuedEvents().empty());
}

TEST(NoDispatcher, DeferredAnswersNeverCome)
{
    FakePushPlatform pushPlatform;
    FakeIdentity identity;
    FakeElevation elevation;
    FakeTimer timer;
    pushPlatform.supported = false;
    korvo::win::PushModule push(pushPlatform, identity, elevation, timer, QString());
    push.Initialize({});
    FakeNotificationPlatform notificationPlatform;
    NotificationModule notifications(notificationPlatform);
    korvo::channel::ChannelHub hub; // outlives the bridge, which detaches from it
    WnsBridge bridge(push, notifications);
    bridge.AttachBridge(hub.hostSide());

    int answers = 0;
    korvo::channel::MethodChannel client(hub.appSide(), "korvo/wns");
    client.invoke("createChannel", {}, [&](auto) { ++answers; });
    client.invoke("capabilities", {}, [&](auto) { ++answers; });
    RunUiTasks();
    EXPECT_EQ(answers, 1) << "only the immediate answer";
}
