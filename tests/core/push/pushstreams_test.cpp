// The push services' streams over a scripted host: routes of toast launches,
// taps on the app's own notifications, the one shared event subscription,
// the permission, and the device registrar's order of work.
#include "core/kernel/providers.h"
#include "core/push/pushproviders.h"
#include "core/push/windowspushchannelbridge.h"
#include "router/locatedtarget.h"

#include <gtest/gtest.h>

#include <deque>

using namespace korvo;
using namespace korvo::channel;
using korvo::testing::LocatedTarget;
using korvo::testing::located;
using namespace Qt::StringLiterals;

namespace {

// The host's side of "korvo/wns" and "korvo/wns/events".
struct FakeHost {
    // Must stay the first member: both channels are built from its host side, and members are
    // destroyed in reverse order.
    ChannelHub hub;
    MethodChannel methods{hub.hostSide(), "korvo/wns"};
    EventChannel events{hub.hostSide(), "korvo/wns/events"};
    // Set only while the app listens; cancelling resets it, so an event sent afterwards fails in
    // activate().
    std::unique_ptr<EventSink> sink;
    int listens = 0;
    int cancels = 0;
    // Each test sets this before the app side makes its first call, since calling an empty
    // std::function throws.
    std::function<void(const MethodCall &, MethodResponder &)> answer;

    // The handlers capture this, so the host must stay where it was built. They look up answer at
    // the time of the call, which lets a test fill it in after construction.
    FakeHost()
    {
        methods.setCallHandler([this](const MethodCall &call, MethodResponder r) { answer(call, r); });
        EventChannel::StreamHandler handler;
        handler.onListen = [this](const Value &, std::unique_ptr<EventSink> s) {
            ++listens;
            sink = std::move(s);
            // An empty optional tells the channel that listening was accepted.
            return std::optional<MethodError>();
        };
        handler.onCancel = [this](const Value &) {
            ++cancels;
            sink.reset();
            return std::optional<MethodError>();
        };
        events.setStreamHandler(handler);
    }
    void activate(const std::string &argument)
    {
        // The assertion leaves only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(sink) << "nobody listens";
        sink->success(stringMap({{"kind", Value("activation")}, {"argument", Value(argument)}}));
    }
};

const std::string ownToast = "payload=%7B%22c%22%3A%22acme%22%2C%22l%22%3A%22%2Falerts%22%7D";

} // namespace

// Both streams draw on one event channel. An activation with a payload belongs to the taps, any
// other goes through the push routing, and the start-up answer comes before live events.
TEST(PushStreams, RoutesStartWithTheStartUpActivationAndTapsGetOnlyOwnToasts)
{
    FakeHost host;
    host.answer = [](const MethodCall &call, MethodResponder &r) {
        ASSERT_EQ(call.method, "initialActivation");
        r.success(Value("type=alert;clientId=plant-7;alertId=a%201"));
    };
    WindowsPushChannelBridge bridge(host.hub.appSide());
    WindowsPushService push(bridge, WindowsPushCapabilities::fallback(), 86400);
    WindowsLocalNotifier notifier(bridge);

    QList<NavigationTarget> routes;
    QStringList taps;
    // Listening asks the host for the start-up activation. The fake answers within the call, so
    // the first route is there without running pending turns.
    PushSubscription routeSub = push.deepLinkRoutes().listen([&](const NavigationTarget &t) { routes.append(t); });
    PushSubscription tapSub = notifier.taps().listen([&](const QString &p) { taps.append(p); });
    ASSERT_EQ(routes.size(), 1);
    EXPECT_EQ(located(routes.at(0)), (LocatedTarget{u"plant-7"_s, u"/alerts?alertId=a+1"_s}));
    EXPECT_EQ(host.listens, 1) << "one subscription to the event channel for both";

    // Of the seven events that follow, only this one reaches the taps and only the next one
    // becomes a route.
    host.activate(ownToast);
    host.activate("type=test");
    host.activate("payload=");     // an own toast without a payload value
    host.activate("junk");         // routes nowhere
    // Events of another shape are passed over without ending the stream: no map, an argument that
    // is not text, and a kind other than "activation".
    host.sink->success(Value("not a map"));
    host.sink->success(stringMap({{"kind", Value("activation")}, {"argument", Value(std::int64_t(5))}}));
    host.sink->success(stringMap({{"kind", Value("push")}, {"payload", Value("type=test")}}));

    EXPECT_EQ(taps, QStringList{uR"({"c":"acme","l":"/alerts"})"_s});
    ASSERT_EQ(routes.size(), 2);
    EXPECT_EQ(located(routes.at(1)), (LocatedTarget{std::nullopt, u"/settings/notifications"_s}));

    // The shared subscription lives until its last user leaves: closing the routes keeps it,
    // closing the taps then cancels it once.
    routeSub.close();
    EXPECT_EQ(host.cancels, 0) << "the taps still listen";
    host.activate("type=test");
    EXPECT_EQ(routes.size(), 2);
    tapSub.close();
    EXPECT_EQ(host.cancels, 1);
}

// Neither an error reply nor a missing method reaches the listener as an error. The live part
// still starts, so the later activation is the one route.
TEST(PushStreams, AStartUpQuestionTheHostCannotAnswerCountsAsNone)
{
    for (const bool channelError : {true, false}) {
        FakeHost host;
        host.answer = [channelError](const MethodCall &, MethodResponder &r) {
            if (channelError)
                r.error("runtime", "no runtime");
            else
                r.notImplemented();
        };
        WindowsPushChannelBridge bridge(host.hub.appSide());
        WindowsPushService push(bridge, WindowsPushCapabilities::fallback(), 86400);
        QList<NavigationTarget> routes;
        int errors = 0;
        PushSubscription sub = push.deepLinkRoutes().listen([&](const NavigationTarget &t) { routes.append(t); },
                                                            [&](std::exception_ptr) { ++errors; });
        host.activate("type=test");
        EXPECT_EQ(routes.size(), 1);
        EXPECT_EQ(errors, 0);
    }
}

// Unlike a refused question, a reply of the wrong type is reported, once, and the stream ends.
TEST(PushStreams, AnAnswerOfTheWrongShapeEndsTheRoutes)
{
    FakeHost host;
    host.answer = [](const MethodCall &, MethodResponder &r) { r.success(Value(std::int64_t(3))); };
    WindowsPushChannelBridge bridge(host.hub.appSide());
    WindowsPushService push(bridge, WindowsPushCapabilities::fallback(), 86400);
    int errors = 0;
    PushSubscription sub =
        push.deepLinkRoutes().listen([](const NavigationTarget &) { FAIL(); }, [&](std::exception_ptr) { ++errors; });
    runPendingTurns();
    EXPECT_EQ(errors, 1);
    // Compares the two counts instead of fixing a number, so it holds whether the event channel
    // was never opened or was opened and released.
    EXPECT_EQ(host.cancels, host.listens) << "no live part after the failure";
}

TEST(PushStreams, TheDefaultServicesHaveEmptyStreams)
{
    ProviderContainer container;
    // With nothing overridden, listening returns a subscription that is already inactive, so
    // callers need no special case for a platform without push.
    EXPECT_FALSE(container.read(pushServiceProvider)->deepLinkRoutes().listen([](const NavigationTarget &) {}).isActive());
    EXPECT_FALSE(container.read(localNotifierProvider)->taps().listen([](const QString &) {}).isActive());
    EXPECT_FALSE(container.read(foregroundNotifierProvider)->start().isActive());
    auto sub = container.listen(notificationPermissionProvider, [](const AsyncValue<PushPermission> &) {});
    runPendingTurns();
    EXPECT_EQ(container.read(notificationPermissionProvider).value(), PushPermission::notDetermined);
}

TEST(PushStreams, PermissionFollowsTheHostsSettingAndIsReadAgainWhenInvalidated)
{
    FakeHost host;
    // Three answers for four rounds: the last round finds the queue empty and gets an error, which
    // must read as notDetermined, just like "unsupported".
    std::deque<std::string> settings{"enabled", "disabledByGroupPolicy", "unsupported"};
    int asked = 0;
    host.answer = [&](const MethodCall &call, MethodResponder &r) {
        ASSERT_EQ(call.method, "notificationSetting");
        ++asked;
        if (settings.empty()) {
            r.error("runtime", "gone");
            return;
        }
        r.success(Value(settings.front()));
        settings.pop_front();
    };
    WindowsPushChannelBridge bridge(host.hub.appSide());
    auto push = std::make_shared<WindowsPushService>(bridge, WindowsPushCapabilities::fallback(), 86400);
    // Replaces the default push service, so the permission provider asks the scripted host.
    ProviderContainer container({overrideWithValue(pushServiceProvider, std::shared_ptr<PushService>(push))});

    for (const PushPermission expected : {PushPermission::authorized, PushPermission::denied,
                                          PushPermission::notDetermined, PushPermission::notDetermined}) {
        EXPECT_EQ(container.read(notificationPermissionProvider).value(), expected);
        // The second read must come from the kept value; another question would use up the next
        // setting and shift all later rounds.
        EXPECT_EQ(container.read(notificationPermissionProvider).value(), expected) << "kept until invalidated";
        container.invalidate(notificationPermissionProvider);
        runPendingTurns();
    }
    // Eight reads, four questions. The last invalidation asks nothing, because nobody reads after
    // it.
    EXPECT_EQ(asked, 4);
}
