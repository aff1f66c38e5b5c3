// The push bridge against a host that is slow, silent or has queued toast
// clicks: the app's own limits on each call, the one start-up activation
// question before the first listen, the channel token and its daily refresh.
#include "core/kernel/future.h"
#include "core/push/channelcall.h"
#include "core/push/pushservice.h"
#include "core/push/windowspushchannelbridge.h"
#include "clock/virtualclock.h"
#include "router/locatedtarget.h"

#include <gtest/gtest.h>

#include <deque>

using namespace korvo;
using namespace korvo::channel;
using korvo::testing::LocatedTarget;
using korvo::testing::located;
using korvo::testing::locatedAll;
using namespace Qt::StringLiterals;

namespace bridgelimits {

// A host that keeps toast clicks while nobody listens, hands the oldest to
// initialActivation and the rest to the first listener, like the real one.
// Calls it does not answer at once wait in `held`.
struct QueuingHost {
    ChannelHub hub;
    MethodChannel methods{hub.hostSide(), "korvo/wns"};
    EventChannel events{hub.hostSide(), "korvo/wns/events"};
    std::unique_ptr<EventSink> sink;
    std::deque<std::string> queued;
    std::vector<std::string> order; // method calls and "listen"/"cancel"
    std::vector<std::pair<std::string, MethodResponder>> held;
    std::function<bool(const MethodCall &, MethodResponder &)> answer; // false: hold the call

    QueuingHost()
    {
        methods.setCallHandler([this](const MethodCall &call, MethodResponder r) {
            order.push_back(call.method);
            if (call.method == "initialActivation") {
                if (queued.empty()) {
                    r.success();
                } else {
                    r.success(Value(queued.front()));
                    queued.pop_front();
                }
                return;
            }
            if (!answer || !answer(call, r))
                held.emplace_back(call.method, r);
        });
        EventChannel::StreamHandler handler;
        handler.onListen = [this](const Value &, std::unique_ptr<EventSink> s) {
            order.push_back("listen");
            sink = std::move(s);
            while (sink && !queued.empty()) {
                sink->success(activation(queued.front()));
                queued.pop_front();
            }
            return std::optional<MethodError>();
        };
        handler.onCancel = [this](const Value &) {
            order.push_back("cancel");
            sink.reset();
            return std::optional<MethodError>();
        };
        events.setStreamHandler(handler);
    }
    static Value activation(const std::string &argument)
    {
        return stringMap({{"kind", Value("activation")}, {"argument", Value(argument)}});
    }
    void click(const std::string &argument)
    {
        if (sink)
            sink->success(activation(argument));
        else
            queued.push_back(argument);
    }
    [[nodiscard]] int calls(const std::string &method) const
    {
        return int(std::count(order.begin(), order.end(), method));
    }
};

const std::string ownToastClick = "payload=%7B%22c%22%3A%22acme%22%2C%22l%22%3A%22%2Falerts%3FalertId%3D7%22%7D";
const LocatedTarget ownTarget{u"acme"_s, u"/alerts?alertId=7"_s};
const std::string pushToastClick = "type=alert;clientId=south;alertId=9";
const LocatedTarget pushTarget{u"south"_s, u"/alerts?alertId=9"_s};

template<typename T>
std::string failureCode(const Future<T> &future)
{
    if (!future.hasError())
        return future.isSettled() ? "value" : "pending";
    try {
        std::rethrow_exception(future.error());
    } catch (const ChannelErrorException &e) {
        return e.code;
    } catch (const std::exception &e) {
        return std::string("other: ") + e.what();
    }
}

WindowsPushCapabilities supported()
{
    WindowsPushCapabilities c;
    c.supported = true;
    c.packaged = true;
    return c;
}

} // namespace bridgelimits

using namespace bridgelimits;

TEST(PushBridgeLimits, ACallTheHostNeverAnswersEndsAsAChannelErrorAtItsLimit)
{
    korvo::testing::VirtualClock clock;
    QueuingHost host;
    WindowsPushChannelBridge bridge(host.hub.appSide(), &clock);
    const struct {
        const char *method;
        std::function<Future<int>()> call;
        qint64 limitMs;
    } table[] = {
        {"createChannel", [&] { return Future<int>::fromTask([](auto &b) -> QCoro::Task<int> { co_await b.createChannel(); co_return 0; }(bridge)); }, 310'000},
        {"notificationSetting", [&] { return Future<int>::fromTask([](auto &b) -> QCoro::Task<int> { co_await b.notificationSetting(); co_return 0; }(bridge)); }, 10'000},
        {"showToast", [&] { return Future<int>::fromTask([](auto &b) -> QCoro::Task<int> { co_await b.showToast(u"t"_s, u"b"_s, {}, {}); co_return 0; }(bridge)); }, 10'000},
        {"removeByTag", [&] { return Future<int>::fromTask([](auto &b) -> QCoro::Task<int> { co_await b.removeByTag(u"acme:1"_s); co_return 0; }(bridge)); }, 10'000},
        {"activeTags", [&] { return Future<int>::fromTask([](auto &b) -> QCoro::Task<int> { co_await b.activeTags(); co_return 0; }(bridge)); }, 10'000},
        {"capabilities", [&] { return Future<int>::fromTask([](auto &b) -> QCoro::Task<int> { co_await b.capabilities(); co_return 0; }(bridge)); }, 10'000},
    };
    for (const auto &row : table) {
        host.held.clear();
        const Future<int> call = row.call();
        clock.advance(row.limitMs - 1);
        EXPECT_EQ(failureCode(call), "pending") << row.method;
        clock.advance(1);
        EXPECT_EQ(failureCode(call), "timeout") << row.method;
        ASSERT_EQ(host.held.size(), 1u) << row.method;
        host.held.front().second.success(Value("late")); // dropped: the call has ended
        EXPECT_EQ(failureCode(call), "timeout") << row.method;
        EXPECT_EQ(clock.pendingTimers(), 0) << row.method;
    }
}

TEST(PushBridgeLimits, ASilentHostNeverBlocksTheServicesReaders)
{
    korvo::testing::VirtualClock clock;
    QueuingHost host;
    WindowsPushChannelBridge bridge(host.hub.appSide(), &clock);
    WindowsPushService push(bridge, supported(), 86400, &clock);
    WindowsLocalNotifier notifier(bridge);

    const auto token = Future<std::optional<QString>>::fromTask(push.token());
    const auto permission = Future<PushPermission>::fromTask(push.permissionStatus());
    const auto tags = Future<QStringList>::fromTask(notifier.activeTags());
    const auto cancel = Future<void>::fromTask(notifier.cancelByTag(u"acme:7"_s));
    const auto shown = Future<void>::fromTask(notifier.show(u"t"_s, u"b"_s, u"acme:7"_s, std::nullopt));
    clock.advance(10'000);
    EXPECT_EQ(permission.value(), PushPermission::notDetermined);
    EXPECT_EQ(tags.value(), QStringList());
    EXPECT_TRUE(cancel.hasValue());
    EXPECT_EQ(failureCode(shown), "timeout") << "a toast that was not shown fails its caller";
    EXPECT_FALSE(token.isSettled());
    clock.advance(300'000);
    ASSERT_TRUE(token.hasValue());
    EXPECT_EQ(token.value(), std::nullopt) << "no token, so registration can go on";
}

TEST(PushBridgeLimits, TheStartUpActivationIsAskedOnceBeforeTheFirstListenAndRoutedOnce)
{
    // The app was launched by a click on a push toast; an own toast was
    // clicked before the app listened.
    QueuingHost host;
    host.queued = {pushToastClick, ownToastClick};
    WindowsPushChannelBridge bridge(host.hub.appSide());
    WindowsPushService push(bridge, supported(), 86400);
    WindowsLocalNotifier notifier(bridge);

    // The taps listen first: the question still goes out before the listen.
    QStringList taps;
    QList<NavigationTarget> routes;
    PushSubscription tapSub = notifier.taps().listen([&](const QString &p) { taps.append(p); });
    PushSubscription routeSub = push.deepLinkRoutes().listen([&](const NavigationTarget &t) { routes.append(t); });
    runPendingTurns();
    EXPECT_EQ(host.order, (std::vector<std::string>{"initialActivation", "listen"}));
    EXPECT_EQ(locatedAll(routes), QList<LocatedTarget>{pushTarget}) << "the launching click, routed once";
    ASSERT_EQ(taps.size(), 1);
    EXPECT_EQ(located(decodeAppLinkTarget(taps.at(0))), std::optional(ownTarget));

    // A second reader of the routes neither asks again nor routes it again.
    QList<NavigationTarget> later;
    PushSubscription laterSub = push.deepLinkRoutes().listen([&](const NavigationTarget &t) { later.append(t); });
    runPendingTurns();
    host.click("type=alert;clientId=acme;alertId=8");
    EXPECT_EQ(locatedAll(later), (QList<LocatedTarget>{{u"acme"_s, u"/alerts?alertId=8"_s}}));
    EXPECT_EQ(routes.size(), 2);
    EXPECT_EQ(host.calls("initialActivation"), 1);
    EXPECT_EQ(host.calls("listen"), 1);
}

TEST(PushBridgeLimits, AnOwnToastThatLaunchedTheAppIsRoutedByTheRoutesNotTheTaps)
{
    for (const bool tapsFirst : {true, false}) {
        QueuingHost host;
        host.queued = {ownToastClick};
        WindowsPushChannelBridge bridge(host.hub.appSide());
        WindowsPushService push(bridge, supported(), 86400);
        WindowsLocalNotifier notifier(bridge);
        QStringList taps;
        QList<NavigationTarget> routes;
        std::vector<PushSubscription> subs;
        const auto listenTaps = [&] { subs.push_back(notifier.taps().listen([&](const QString &p) { taps.append(p); })); };
        const auto listenRoutes = [&] {
            subs.push_back(push.deepLinkRoutes().listen([&](const NavigationTarget &t) { routes.append(t); }));
        };
        if (tapsFirst) {
            listenTaps();
            listenRoutes();
        } else {
            listenRoutes();
            listenTaps();
        }
        runPendingTurns();
        EXPECT_EQ(locatedAll(routes), QList<LocatedTarget>{ownTarget}) << tapsFirst;
        EXPECT_TRUE(taps.isEmpty()) << tapsFirst;
    }
}

TEST(PushBridgeLimits, AMalformedClickOrAFailingHandlerEndsNeitherStream)
{
    QueuingHost host;
    WindowsPushChannelBridge bridge(host.hub.appSide());
    WindowsPushService push(bridge, supported(), 86400);
    WindowsLocalNotifier notifier(bridge);
    QList<NavigationTarget> routes;
    QStringList taps;
    int errors = 0;
    bool throwOnce = true;
    PushSubscription routeSub = push.deepLinkRoutes().listen(
        [&](const NavigationTarget &t) {
            if (std::exchange(throwOnce, false))
                throw std::runtime_error("navigation failed");
            routes.append(t);
        },
        [&](std::exception_ptr) { ++errors; });
    PushSubscription tapSub = notifier.taps().listen([&](const QString &p) { taps.append(p); }, [&](std::exception_ptr) { ++errors; });
    runPendingTurns();

    host.click("type=alert;clientId=acme;alertId=1");         // the handler throws
    host.click("type=alert;clientId=acme;alertId=%zz;junk;="); // bad pairs skipped
    host.click("payload=%7B%22l%22%3A%22%2Fx%22%7D;raw=\xc3\xa9"); // a raw non-ASCII pair skipped
    host.click("payload=%FF");                                // not UTF-8: no payload, nothing
    host.click(ownToastClick);
    host.click(pushToastClick);
    EXPECT_EQ(locatedAll(routes), (QList<LocatedTarget>{{u"acme"_s, u"/alerts"_s}, pushTarget}));
    EXPECT_EQ(taps, (QStringList{uR"({"l":"/x"})"_s, uR"({"c":"acme","l":"/alerts?alertId=7"})"_s}));
    EXPECT_EQ(errors, 0);
}

TEST(PushBridgeLimits, TokenAndItsDailyRefreshOnTheVirtualClock)
{
    korvo::testing::VirtualClock clock;
    QueuingHost host;
    std::deque<std::function<void(MethodResponder &)>> answers;
    host.answer = [&](const MethodCall &call, MethodResponder &r) {
        if (call.method != "createChannel" || answers.empty())
            return false;
        answers.front()(r);
        answers.pop_front();
        return true;
    };
    const auto uri = [](std::string text) { return [text](MethodResponder &r) { r.success(Value(text)); }; };
    const auto error = [](std::string code) { return [code](MethodResponder &r) { r.error(code, "refused"); }; };
    WindowsPushChannelBridge bridge(host.hub.appSide(), &clock);
    WindowsPushService push(bridge, supported(), 86400, &clock);

    answers = {uri("https://push.test/1")};
    EXPECT_EQ(Future<std::optional<QString>>::fromTask(push.token()).value(), u"https://push.test/1"_s);

    QStringList refreshed;
    int errors = 0;
    PushSubscription sub = push.tokenRefreshes().listen([&](const QString &t) { refreshed << t; },
                                                        [&](std::exception_ptr) { ++errors; });
    answers = {uri("https://push.test/1"), uri("https://push.test/2"), error("channel"),
               [](MethodResponder &r) { r.notImplemented(); }, uri("https://push.test/2"), uri("https://push.test/3")};
    clock.advance(86'400'000 - 1);
    EXPECT_EQ(host.calls("createChannel"), 1) << "the first tick comes one day after listening";
    for (int day = 0; day < 6; ++day)
        clock.advance(day == 0 ? 1 : 86'400'000);
    EXPECT_EQ(refreshed, (QStringList{u"https://push.test/2"_s, u"https://push.test/3"_s}));
    EXPECT_EQ(errors, 0) << "channel errors and a missing handler skip their tick";
    EXPECT_EQ(push.lastChannelUri(), u"https://push.test/3"_s);

    sub.close();
    clock.advance(3 * 86'400'000LL);
    EXPECT_EQ(host.calls("createChannel"), 7);

    answers = {error("elevated")};
    const auto elevated = Future<std::optional<QString>>::fromTask(push.token());
    ASSERT_TRUE(elevated.hasError());
    try {
        std::rethrow_exception(elevated.error());
    } catch (const PushTokenUnavailable &e) {
        EXPECT_EQ(e.registration(), PushRegistration::elevated);
        EXPECT_EQ(e.toString(), u"PushTokenUnavailable(PushRegistration.elevated)"_s);
    }
    answers = {error("timeout")};
    EXPECT_EQ(Future<std::optional<QString>>::fromTask(push.token()).value(), std::nullopt);
}
