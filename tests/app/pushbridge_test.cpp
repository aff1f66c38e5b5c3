/*
 * Runs the Windows push bridge, and the service and notifier built on it, against a scripted host
 * in the same process. A bridge call becomes a method call on the hub's app side, FakeHost records
 * it on the host side and replies through a test's own function, and the reply comes back as a
 * typed value or an exception held in a Future. Each test builds the host first and the bridge on
 * its hub second, so the hub outlives the bridge. The later tests turn a capabilities report into
 * reasons for missing push, and check what a toast carries and how the notifier takes host errors.
 */
#include "core/kernel/async.h"
#include "core/push/channelcall.h"
#include "core/push/pushrouting.h"
#include "core/push/pushservice.h"
#include "core/push/windowspushchannelbridge.h"
#include "router/locatedtarget.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::channel;

namespace {
// A host side that answers "korvo/wns" calls with a scripted function.
struct FakeHost {
    // Declared before methods, because that channel is built from the hub's host side and must be
    // destroyed first.
    ChannelHub hub;
    MethodChannel methods{hub.hostSide(), "korvo/wns"};
    std::vector<MethodCall> calls;
    void answer(std::function<void(const MethodCall &, MethodResponder)> fn)
    {
        // The handler holds this, so a FakeHost must stay in place once answer() has run. The call
        // is recorded before fn replies, so calls already holds it when the reply reaches the app
        // side.
        methods.setCallHandler([this, fn](const MethodCall &call, MethodResponder r) {
            calls.push_back(call);
            fn(call, r);
        });
    }
};

template<class T>
Future<T> run(QCoro::Task<T> task)
{
    // The tests look at hasValue() or value() straight after this returns, so the scripted reply
    // has to be in by then. A failed task does not throw here: its exception waits in the Future
    // until value() is called.
    return Future<T>::fromTask(std::move(task));
}

ValueMap hostReport()
{
    ValueMap m;
    m.emplace_back(Value("supported"), Value(false));
    m.emplace_back(Value("packaged"), Value(false));
    m.emplace_back(Value("elevated"), Value(true));
    m.emplace_back(Value("runtime"), Value("2.2"));
    m.emplace_back(Value("runtimeError"), Value());
    // 2147500053 is above the 32-bit signed maximum of 2147483647, hence the 64-bit integer.
    m.emplace_back(Value("registerError"), Value(std::int64_t(2147500053)));
    m.emplace_back(Value("packageFamilyName"), Value());
    m.emplace_back(Value("appUserModelId"), Value());
    return m;
}
} // namespace

TEST(PushBridge, CapabilitiesReadTheHostsReport)
{
    FakeHost host;
    host.answer([](const MethodCall &, MethodResponder r) { r.success(Value(hostReport())); });
    WindowsPushChannelBridge bridge(host.hub.appSide());
    auto caps = run(bridge.capabilities());
    ASSERT_TRUE(caps.hasValue());
    EXPECT_FALSE(caps.value().supported);
    EXPECT_TRUE(caps.value().elevated);
    EXPECT_EQ(caps.value().runtime, QStringLiteral("2.2"));
    EXPECT_EQ(caps.value().registerError, 2147500053);
    // The error code prints in hex: 2147500053 is 0x80004015. The two null entries print as
    // "null", not as empty text.
    EXPECT_EQ(caps.value().toString(),
              QStringLiteral("WindowsPushCapabilities(supported: false, packaged: false, elevated: true, runtime: 2.2, "
                             "runtimeError: null, registerError: 0x80004015, packageFamilyName: null)"));
    EXPECT_EQ(host.calls.at(0).method, "capabilities");
}

TEST(PushBridge, NullAnswerIsAnEmptyReportNotTheFallback)
{
    FakeHost host;
    // success() without a value is still an answer, so the call succeeds with a default-built
    // report. The fallback is a different value, and the last check keeps the two from being mixed
    // up.
    host.answer([](const MethodCall &, MethodResponder r) { r.success(); });
    WindowsPushChannelBridge bridge(host.hub.appSide());
    auto caps = run(bridge.capabilities());
    ASSERT_TRUE(caps.hasValue());
    EXPECT_EQ(caps.value(), WindowsPushCapabilities());
    EXPECT_NE(caps.value(), WindowsPushCapabilities::fallback());
}

TEST(PushBridge, FailuresComeOutTyped)
{
    {
        FakeHost host; // nobody serves the channel
        WindowsPushChannelBridge bridge(host.hub.appSide());
        auto caps = run(bridge.capabilities());
        EXPECT_THROW((void)caps.value(), MissingHandlerException);
    }
    {
        FakeHost host;
        // A host that serves the channel but not this method ends in the same exception type as a
        // channel with no handler at all.
        host.answer([](const MethodCall &, MethodResponder r) { r.notImplemented(); });
        WindowsPushChannelBridge bridge(host.hub.appSide());
        EXPECT_THROW((void)run(bridge.capabilities()).value(), MissingHandlerException);
    }
    {
        FakeHost host;
        host.answer([](const MethodCall &, MethodResponder r) { r.error("unsupported", "no"); });
        WindowsPushChannelBridge bridge(host.hub.appSide());
        // EXPECT_THROW checks only the type; catching by hand lets the test read the host's error
        // code as well. FAIL() covers the path where nothing is thrown.
        try {
            (void)run(bridge.createChannel()).value();
            FAIL();
        } catch (const ChannelErrorException &e) {
            EXPECT_EQ(e.code, "unsupported");
        }
    }
    {
        FakeHost host;
        // Both entries have the wrong type: text where hostReport() sends a bool, a number where
        // it sends text. They are refused, not converted.
        host.answer([](const MethodCall &, MethodResponder r) { r.success(stringMap({{"supported", Value("yes")}, {"runtime", Value(7)}})); });
        WindowsPushChannelBridge bridge(host.hub.appSide());
        EXPECT_THROW((void)run(bridge.capabilities()).value(), ChannelFormatError);
    }
}

TEST(PushBridge, ToastArgumentsCarryOptionalKeysOnlyWhenGiven)
{
    FakeHost host;
    host.answer([](const MethodCall &, MethodResponder r) { r.success(); });
    WindowsPushChannelBridge bridge(host.hub.appSide());
    (void)run(bridge.showToast(QStringLiteral("T"), QStringLiteral("B"), std::nullopt, QStringLiteral("L"))).value();
    const Value &args = host.calls.at(0).arguments;
    EXPECT_EQ(stringArgument(args, "title"), "T");
    EXPECT_EQ(stringArgument(args, "launch"), "L");
    // A tag that was not given is left out of the map altogether; a key holding a null value would
    // fail here.
    EXPECT_EQ(args.find("tag"), nullptr);
}

TEST(PushService, UnavailableReasonFollowsTheReportInOrder)
{
    // Nothing is scripted on this host, since the reasons come from the report handed to the
    // service's constructor and not from a call.
    FakeHost host;
    WindowsPushChannelBridge bridge(host.hub.appSide());
    auto caps = [](bool supported, bool packaged, bool elevated, std::optional<qint64> rt, std::optional<qint64> reg) {
        WindowsPushCapabilities c;
        c.supported = supported;
        c.packaged = packaged;
        c.elevated = elevated;
        c.runtimeError = rt;
        c.registerError = reg;
        return c;
    };
    using U = WindowsPushUnavailable;
    // One report with the two reasons expected from it. An access-denied style flag is not needed
    // for the elevated reason: the fourth row has elevated false and gets it from registerError
    // alone. In the last row the two enums part, as unsupported maps to windowsRuntimeMissing.
    struct Case {
        WindowsPushCapabilities c;
        std::optional<U> reason;
        std::optional<PushUnsupportedReason> unsupported;
    } cases[] = {
        {caps(true, true, false, -1, {}), U::runtimeMissing, PushUnsupportedReason::windowsRuntimeMissing},
        {caps(true, false, false, {}, {}), U::noIdentity, PushUnsupportedReason::windowsNoIdentity},
        {caps(true, true, true, {}, {}), U::elevated, PushUnsupportedReason::windowsElevated},
        {caps(true, true, false, {}, 0x80004015), U::elevated, PushUnsupportedReason::windowsElevated},
        {caps(true, true, false, {}, {}), std::nullopt, std::nullopt},
        {caps(false, true, false, {}, {}), U::unsupported, PushUnsupportedReason::windowsRuntimeMissing},
    };
    for (const Case &c : cases) {
        WindowsPushService service(bridge, c.c, 86400);
        EXPECT_EQ(service.unavailableReason(), c.reason);
        EXPECT_EQ(service.unsupportedReason(), c.unsupported);
        // Supported means exactly that there is no reason against it, so the two answers cannot
        // drift apart.
        EXPECT_EQ(service.isSupported(), !c.reason.has_value());
    }
}

TEST(LocalNotifier, WindowsShowsWithAPayloadLaunchAndIsQuietWhenTheHostCannotList)
{
    FakeHost host;
    // Only showToast succeeds. Removing a tag and listing the tags both get an error, which the
    // notifier has to swallow: a throw from either value() below would fail the test.
    host.answer([](const MethodCall &call, MethodResponder r) {
        if (call.method == "showToast")
            r.success();
        else
            r.error("notifications", "off");
    });
    WindowsPushChannelBridge bridge(host.hub.appSide());
    WindowsLocalNotifier notifier(bridge);
    const QString payload = encodeAppLinkTarget(QStringLiteral("acme"), QStringLiteral("/alerts"));
    (void)run(notifier.show(QStringLiteral("Pump trip"), QString(), QStringLiteral("acme:17"), payload)).value();
    // This refers into the calls vector, so it is read before cancelByTag() records another call
    // and possibly moves the elements.
    const Value &args = host.calls.at(0).arguments;
    EXPECT_EQ(stringArgument(args, "tag"), "acme:17");
    EXPECT_EQ(stringArgument(args, "launch"), "payload=%7B%22c%22%3A%22acme%22%2C%22l%22%3A%22%2Falerts%22%7D");
    // The way back: the launch text the toast carried is parsed again and must give the same
    // client and location that went into the payload.
    EXPECT_EQ(korvo::testing::located(
                  launchTarget(QString::fromStdString(stringArgument(args, "launch").value_or(std::string())))),
              std::optional(korvo::testing::LocatedTarget{QStringLiteral("acme"), QStringLiteral("/alerts")}));

    (void)run(notifier.cancelByTag(QStringLiteral("acme:17"))).value();
    EXPECT_TRUE(run(notifier.activeTags()).value().isEmpty());
    EXPECT_EQ(host.calls.at(1).method, "removeByTag");
    EXPECT_EQ(host.calls.at(2).method, "activeTags");
}
