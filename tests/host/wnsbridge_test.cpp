// The method channel "korvo/wns" as the application sees it.
#include "fakeprocess.h"
#include "hostfakes.h"
#include "hosttesting.h"
#include "notificationmodule.h"
#include "platform/linuxplatforms.h"
#include "pushmodule.h"
#include "wnsbridge.h"

#include "clock/virtualclock.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace korvo::host;
using namespace korvo::host::testing;
using korvo::channel::MethodResult;
using korvo::channel::stringMap;
using korvo::channel::Value;
using namespace Qt::StringLiterals;

namespace {

using Answer = std::optional<MethodResult>;

// The bridge over fake platforms, attached to a direct hub.
class WnsBridgeTest : public ::testing::Test {
protected:
    // The event channel and the activation queue are reached through free functions, not fixture
    // members, so what one test leaves there would be visible to the next. Both are emptied before
    // each test, and the event channel is reset again afterwards.
    void SetUp() override
    {
        ResetEventChannel();
        // TakeOldestActivation removes one entry per call and gives an empty result when nothing
        // is left, which ends the loop.
        while (TakeOldestActivation()) {
        }
        // Push is unsupported unless a test says otherwise, so createChannel after a plain start()
        // is refused. A test that wants a registered push module must set this to true before
        // start(), because registration happens there.
        pushPlatform.supported = false;
    }
    void TearDown() override { ResetEventChannel(); }

    // Starts the modules the way start-up does and attaches the channels.
    void start(PushPlatform &pushLayer, NotificationPlatform &notificationLayer, Elevation &elevationLayer,
               PackageIdentity *identityLayer = nullptr)
    {
        // A null identityLayer selects the fixture's fake identity; only the test over the Linux
        // layers passes its own.
        push = std::make_unique<korvo::win::PushModule>(pushLayer, identityLayer ? *identityLayer : identity,
                                                        elevationLayer, timer, QString());
        push->Initialize({});
        notifications = std::make_unique<NotificationModule>(notificationLayer);
        notifications->Register();
        bridge = std::make_unique<WnsBridge>(*push, *notifications);
        // Attaching comes last, once both modules have been initialised and registered. The events
        // queued up to this point are then taken and dropped, so a test begins with an empty event
        // queue.
        bridge->AttachBridge(hub.hostSide());
        (void)TakeQueuedEvents();
    }
    void start() { start(pushPlatform, notificationPlatform, elevation); }

    // Calls a method; answers given later need RunUiTasks.
    std::vector<Answer> &call(const std::string &method, const Value &arguments = {})
    {
        // Every answer is appended to the shared member, and the returned reference is that same
        // member. Nothing is cleared here, so a test that has already made calls must clear
        // answers itself before it counts new ones.
        client.invoke(method, arguments, [this](Answer a) { answers.push_back(std::move(a)); });
        return answers;
    }
    // Makes one call and drives the event loop until it is answered. Earlier answers are discarded
    // first, so the count of one covers this call alone and also catches a second answer. With no
    // answer at all it returns an empty Answer, which looks like "not implemented", but the count
    // check has already failed the test by then.
    Answer callNow(const std::string &method, const Value &arguments = {})
    {
        answers.clear();
        call(method, arguments);
        RunUiTasks();
        EXPECT_EQ(answers.size(), 1u) << method;
        return answers.empty() ? Answer() : answers.front();
    }

    // Members are destroyed in reverse order of declaration: the bridge goes before the hub and
    // the modules it was built on, and the modules go before these fakes. Keep that order when
    // adding a member.
    FakePushPlatform pushPlatform;
    FakeNotificationPlatform notificationPlatform;
    FakeIdentity identity;
    FakeElevation elevation;
    FakeTimer timer;
    std::unique_ptr<korvo::win::PushModule> push;
    std::unique_ptr<NotificationModule> notifications;
    korvo::channel::ChannelHub hub;
    std::unique_ptr<WnsBridge> bridge;
    korvo::channel::MethodChannel client{hub.appSide(), "korvo/wns"};
    std::vector<Answer> answers;
};

// An empty Answer means that no handler knew the method, which is different from an error result.
// The ASSERT macros only leave this helper, so the calling test goes on after a failure here.
void expectError(const Answer &a, const std::string &code, const std::string &message)
{
    ASSERT_TRUE(a.has_value()) << "not implemented";
    ASSERT_FALSE(a->ok);
    EXPECT_EQ(a->error.code, code);
    EXPECT_EQ(a->error.message, message);
    EXPECT_TRUE(a->error.details.isNull());
}

// Compares the whole value first. For a map that differs it then names the entries at fault,
// because a mismatch between two long maps is hard to read.
void expectSuccess(const Answer &a, const Value &value)
{
    ASSERT_TRUE(a.has_value()) << "not implemented";
    ASSERT_TRUE(a->ok) << a->error.code << ": " << a->error.message;
    EXPECT_EQ(a->value, value);
    // Walks the actual map, so it names keys that are extra or hold another value. A key that only
    // the expected map has is not named, and neither is a mere difference in order; the comparison
    // above has failed the test in those cases already. The keys must be strings, since the result
    // of get is dereferenced unchecked.
    if (const auto *m = a->value.get<korvo::channel::ValueMap>(); m && a->value != value) {
        for (const auto &[k, v] : *m) {
            const Value *want = value.find(*k.get<std::string>());
            if (!want || *want != v)
                ADD_FAILURE() << "differs at " << *k.get<std::string>();
        }
    }
}

} // namespace

// Runs the bridge over the real Linux layers instead of the fakes, including their package
// identity.
TEST_F(WnsBridgeTest, CapabilitiesOnLinux)
{
    LinuxPlatforms linuxLayers;
    HostPlatforms p = linuxLayers.platforms();
    start(p.push, p.notifications, p.elevation, &p.identity);
    // The expected value follows the account running the tests, so the test holds for root and for
    // ordinary users. For example, user id 0 expects true, user id 0 with KORVO_ELEVATED=0 expects
    // false, and user id 1000 expects false whatever the variable says.
    const bool root = ::geteuid() == 0 && qEnvironmentVariable("KORVO_ELEVATED") != u"0"_s;
    expectSuccess(callNow("capabilities"), stringMap({
                                               {"supported", true},
                                               {"packaged", true},
                                               {"elevated", root},
                                               {"runtime", "2.2"},
                                               {"runtimeError", Value()},
                                               {"registerError", Value()},
                                               {"packageFamilyName", std::string("Fernlo.Korvo")},
                                               {"appUserModelId", std::string("Fernlo.Korvo!Fernlo")},
                                           }));
    // The map compares entry by entry, so the key order is checked too.
}

TEST_F(WnsBridgeTest, CreateChannelIsAnsweredLaterAndOnce)
{
    start();
    call("createChannel");
    EXPECT_TRUE(answers.empty()) << "answered from the event loop, not during the call";
    RunUiTasks();
    // The second run would deliver a duplicate answer if one had been queued.
    RunUiTasks();
    ASSERT_EQ(answers.size(), 1u);
    expectError(answers.front(), "unsupported", "PushNotificationManager.IsSupported() is false");
}

// The pool timer on the virtual clock: 300 s pass in no time.
class VirtualPoolTimer final : public PoolTimer {
public:
    explicit VirtualPoolTimer(korvo::testing::VirtualClock &clock) : m_clock(clock) {}
    void CreateTimer(std::function<void()> handler, std::chrono::milliseconds delay) override
    {
        // The handles are kept as long as this object lives and nothing here cancels them, so the
        // timer of a request that has already been answered still fires. The test below relies on
        // that.
        m_handles.push_back(m_clock.singleShot(delay.count(), std::move(handler)));
    }

private:
    korvo::testing::VirtualClock &m_clock;
    std::vector<korvo::TimerHandle> m_handles;
};

// Two overlapping requests show that each has its own deadline. The first starts at 0 s and is due
// at 300 s; the second starts at 10 s, completes at 20 s, and its timer is due at 310 s.
TEST_F(WnsBridgeTest, ChannelRequestsEndAfter300SecondsOnTheVirtualClock)
{
    korvo::testing::VirtualClock clock;
    VirtualPoolTimer poolTimer(clock);
    pushPlatform.supported = true;
    // Built by hand because start() passes the fixture's FakeTimer and an empty string, while this
    // test needs the timer on the virtual clock.
    push = std::make_unique<korvo::win::PushModule>(pushPlatform, identity, elevation, poolTimer,
                                                    u"6f1c2a3b-0d4e-4f5a-8b6c-7d8e9fa0b1c2"_s);
    push->Initialize({});
    notifications = std::make_unique<NotificationModule>(notificationPlatform);
    bridge = std::make_unique<WnsBridge>(*push, *notifications);
    bridge->AttachBridge(hub.hostSide());

    call("createChannel"); // never completes
    clock.advance(10'000);
    call("createChannel"); // completes after 10 s
    ASSERT_EQ(pushPlatform.requests.size(), 2u);
    clock.advance(10'000);
    // The result is filled in before finish(), so that it is in place when the completion is
    // handled.
    pushPlatform.requests[1]->result = {2, u"http://127.0.0.1:1/wns/t"_s, kSOk};
    pushPlatform.requests[1]->finish(AsyncStatus::Completed);
    RunUiTasks();
    ASSERT_EQ(answers.size(), 1u);
    expectSuccess(answers[0], Value("http://127.0.0.1:1/wns/t"));

    // The clock stands at 20 000 ms, so advancing by 279 999 ms brings it to 299 999 ms, the last
    // millisecond before the first request is due. The single millisecond added below reaches the
    // limit exactly.
    clock.advance(300'000 - 20'000 - 1);
    RunUiTasks();
    EXPECT_EQ(answers.size(), 1u) << "nothing before 300 s";
    EXPECT_EQ(pushPlatform.requests[0]->cancels, 0);
    clock.advance(1);
    RunUiTasks();
    ASSERT_EQ(answers.size(), 2u);
    expectError(answers[1], "timeout", "no WNS channel within 300 s");
    EXPECT_EQ(pushPlatform.requests[0]->cancels, 1);

    // The cancelled request's completion and the answered one's timer are dropped.
    pushPlatform.requests[0]->finish(AsyncStatus::Canceled);
    // Moves the clock to 600 000 ms, well past the second request's timer at 310 000 ms. The
    // answer count must stay at two: neither a late completion nor a late timer may answer a call
    // again.
    clock.advance(300'000);
    RunUiTasks();
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(pushPlatform.requests[1]->cancels, 1) << "its timer still asked the finished request to cancel";
}

// Each row puts the push module into one state in which no channel can be requested, and checks
// the code and message that the application gets for it.
TEST_F(WnsBridgeTest, CreateChannelRefusalsPerModuleState)
{
    struct Case {
        const char *state;
        BootstrapResult bootstrap;
        bool supported;
        std::optional<HResult> supportThrows;
        std::optional<HResult> registerThrows;
        const char *code;
        const char *message;
    };
    // A support query that throws is reported with the bootstrap message and its own result code.
    // Of the registration failures, only CO_E_WRONG_SERVER_IDENTITY becomes "elevated"; another
    // one, here 0x80004004, becomes "channel".
    const Case cases[] = {
        {"runtime unusable", {static_cast<HResult>(0x80070002u), true}, true, {}, {}, "runtime",
         "Windows App Runtime bootstrap failed 0x80070002"},
        {"support query threw", {}, true, kEFail, {}, "runtime", "Windows App Runtime bootstrap failed 0x80004005"},
        {"unsupported", {}, false, {}, {}, "unsupported", "PushNotificationManager.IsSupported() is false"},
        {"elevated", {}, true, {}, kCoEWrongServerIdentity, "elevated",
         "PushNotificationManager.Register() 0x80004015 CO_E_WRONG_SERVER_IDENTITY (elevated or Session 0)"},
        {"registration failed", {}, true, {}, kEAbort, "channel",
         "PushNotificationManager.Register() failed 0x80004004"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        pushPlatform.supported = c.supported;
        pushPlatform.supportThrows = c.supportThrows;
        pushPlatform.registerThrows = c.registerThrows;
        // The old bridge must go first: assigning to push and notifications destroys the modules
        // it was built on.
        bridge.reset();
        push = std::make_unique<korvo::win::PushModule>(pushPlatform, identity, elevation, timer,
                                                        u"6f1c2a3b-0d4e-4f5a-8b6c-7d8e9fa0b1c2"_s);
        push->Initialize(c.bootstrap);
        notifications = std::make_unique<NotificationModule>(notificationPlatform);
        bridge = std::make_unique<WnsBridge>(*push, *notifications);
        bridge->AttachBridge(hub.hostSide());
        answers.clear();
        call("createChannel");
        EXPECT_TRUE(answers.empty()) << "a refusal too is answered from the event loop";
        RunUiTasks();
        ASSERT_EQ(answers.size(), 1u);
        expectError(answers[0], c.code, c.message);
        // The capability report says why.
        const Answer report = callNow("capabilities");
        ASSERT_TRUE(report && report->ok);
        // A failed registration does not change this flag. The first three rows expect false, and
        // the last two expect true although createChannel was refused.
        EXPECT_EQ(*report->value.find("supported"), Value(c.supported && !c.bootstrap.failed && !c.supportThrows));
    }
    // The fake platform is shared by all rows, so one check after the loop covers every refusal.
    EXPECT_TRUE(pushPlatform.requests.empty()) << "no refused request reached the platform";
}

// Method names must match exactly. Another case, a trailing space or an empty name gives
// std::nullopt, not an error result.
TEST_F(WnsBridgeTest, UnknownNamesAreNotImplemented)
{
    start();
    for (const char *name : {"CreateChannel", "capabilities ", "", "listen"})
        EXPECT_EQ(callNow(name), std::nullopt) << '"' << name << '"';
}

// Title and body must both be present and be strings. Whatever breaks that gets the same error,
// and no toast reaches the platform.
TEST_F(WnsBridgeTest, ShowToastArguments)
{
    start();
    const Value missing;
    struct Case {
        const char *what;
        Value arguments;
    };
    const Case refused[] = {
        {"no argument", missing},
        {"not a map", Value(korvo::channel::ValueList{})},
        {"title a number", stringMap({{"title", 3}, {"body", "b"}})},
        {"body missing", stringMap({{"title", "t"}})},
        {"body null", stringMap({{"title", "t"}, {"body", Value()}})},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.what);
        expectError(callNow("showToast", c.arguments), "notifications", "showToast needs title and body");
    }
    EXPECT_TRUE(notificationPlatform.shown.empty());

    // Empty strings are accepted; only a missing, null or non-string title or body is refused. The
    // optional tag is treated more leniently: the number 5 is ignored and the toast goes out
    // without a tag.
    expectSuccess(callNow("showToast", stringMap({{"title", ""}, {"body", ""}, {"tag", 5}})), Value());
    ASSERT_EQ(notificationPlatform.shown.size(), 1u);
    EXPECT_EQ(notificationPlatform.shown[0].xml,
              u"<toast><visual><binding template=\"ToastGeneric\"><text></text><text></text></binding></visual></toast>"_s);
    EXPECT_TRUE(notificationPlatform.shown[0].tag.isEmpty());

    // A tag of the right type is handed to the platform beside the XML, while launch becomes an
    // attribute of the toast element.
    expectSuccess(callNow("showToast", stringMap({{"title", "Pump P-101"}, {"body", "Trip"}, {"tag", "acme:42"},
                                                  {"launch", "c=acme;a=42"}})),
                  Value());
    EXPECT_EQ(notificationPlatform.shown[1].tag, u"acme:42"_s);
    EXPECT_TRUE(notificationPlatform.shown[1].xml.startsWith(u"<toast launch=\"c=acme;a=42\">"_s));
}

// Without a bus the three methods fail in different ways: showToast answers an error,
// notificationSetting still succeeds with "unsupported", and activeTags reports its failure from
// the event loop.
TEST_F(WnsBridgeTest, ToastsOnLinuxWithoutASessionBus)
{
    FreedesktopNotificationPlatform unavailable(NoBus());
    start(pushPlatform, unavailable, elevation);
    expectError(callNow("showToast", stringMap({{"title", "t"}, {"body", "b"}})), "notifications",
                "0x80004005: no D-Bus session bus");
    expectSuccess(callNow("notificationSetting"), Value("unsupported"));
    // callNow leaves its last answer in the list, which would spoil the emptiness check below.
    answers.clear();
    call("activeTags");
    EXPECT_TRUE(answers.empty());
    RunUiTasks();
    ASSERT_EQ(answers.size(), 1u);
    expectError(answers[0], "runtime", "AppNotificationManager.GetAllAsync failed 0x80004005");
}

// A missing, empty or non-string tag is not an error: the call answers null and the platform is
// not asked to remove anything.
TEST_F(WnsBridgeTest, RemoveByTagAnswersNullAndSkipsEmptyTags)
{
    start();
    expectSuccess(callNow("removeByTag", stringMap({{"tag", ""}})), Value());
    expectSuccess(callNow("removeByTag"), Value());
    expectSuccess(callNow("removeByTag", stringMap({{"tag", 1}})), Value());
    EXPECT_TRUE(notificationPlatform.removed.empty());

    expectSuccess(callNow("removeByTag", stringMap({{"tag", "acme:42"}})), Value());
    EXPECT_EQ(notificationPlatform.removed, std::vector<QString>{u"acme:42"_s});
    // How the removal ends goes only to the log.
    notificationPlatform.removeCompleted(AsyncStatus::Error);
    // The log gives the status as a number; AsyncStatus::Error is 3. The application had its null
    // answer before the removal ended.
    EXPECT_EQ(TakeLogMessages(), std::vector<std::string>{"RemoveByTagAsync tag=acme:42 ended with status 3"});
}

TEST_F(WnsBridgeTest, ActiveTagsAnswersFromTheEventLoop)
{
    start();
    call("activeTags");
    // The test plays the platform and completes the listing itself. The entry without a tag is
    // left out, so three notifications give two tags.
    notificationPlatform.listCompleted(AsyncStatus::Completed,
                                       [] { return QStringList{u"a:1"_s, QString(), u"b:2"_s}; });
    EXPECT_TRUE(answers.empty());
    RunUiTasks();
    ASSERT_EQ(answers.size(), 1u);
    expectSuccess(answers[0], Value(korvo::channel::ValueList{Value("a:1"), Value("b:2")}));

    answers.clear();
    call("activeTags");
    // The list getter is left empty, as a cancelled listing has no result to read. The error
    // carries 0x80004004, the code for an aborted operation.
    notificationPlatform.listCompleted(AsyncStatus::Canceled, {});
    RunUiTasks();
    ASSERT_EQ(answers.size(), 1u);
    expectError(answers[0], "runtime", "AppNotificationManager.GetAllAsync failed 0x80004004");
}

// Values 0 to 4 have names of their own. 5 and numbers outside the known range, such as 9 and -1,
// all become "unsupported", so an unknown setting never reads as enabled.
TEST_F(WnsBridgeTest, NotificationSettingValues)
{
    start();
    const std::pair<std::int32_t, const char *> cases[] = {
        {0, "enabled"}, {1, "disabledForApplication"}, {2, "disabledForUser"}, {3, "disabledByGroupPolicy"},
        {4, "disabledByManifest"}, {5, "unsupported"}, {9, "unsupported"}, {-1, "unsupported"},
    };
    for (const auto &[value, name] : cases) {
        notificationPlatform.setting = value;
        expectSuccess(callNow("notificationSetting"), Value(name));
    }
    // A query that fails is an error with its result code, not the value "unsupported".
    notificationPlatform.fails = kEFail;
    expectError(callNow("notificationSetting"), "runtime", "AppNotificationManager.Setting failed 0x80004005");
}

TEST_F(WnsBridgeTest, InitialActivationTakesTheOldestFirst)
{
    start();
    DeliverActivation(u"first"_s);
    DeliverActivation(u"second"_s);
    RunUiTasks();
    expectSuccess(callNow("initialActivation"), Value("first"));
    expectSuccess(callNow("initialActivation"), Value("second"));
    // An empty queue answers null as a success, so the application can ask without knowing whether
    // an activation is waiting.
    expectSuccess(callNow("initialActivation"), Value());

    // Once the application listens, the queue has gone out as events.
    DeliverActivation(u"third"_s);
    RunUiTasks();
    korvo::channel::EventChannel events(hub.appSide(), "korvo/wns/events");
    std::vector<Value> received;
    events.listen({}, {[&](const Value &e) { received.push_back(e); }, {}, {}});
    // Only the last event is compared. The null answer that follows shows that an activation sent
    // as an event is not handed out a second time.
    EXPECT_EQ(received.back(), stringMap({{"kind", "activation"}, {"argument", "third"}}));
    expectSuccess(callNow("initialActivation"), Value());
}

TEST_F(WnsBridgeTest, UnregisterUndoesBothRegistrationsOnce)
{
    // Must be set before start(), because the push module registers while it is being initialised.
    pushPlatform.supported = true;
    start();
    ASSERT_TRUE(push->registered());
    ASSERT_TRUE(notifications->registered());
    expectSuccess(callNow("unregister"), Value());
    // The repeated call succeeds as well, but the counts stay at one and the log gains no further
    // lines.
    expectSuccess(callNow("unregister"), Value());
    EXPECT_EQ(pushPlatform.unregisters, 1);
    EXPECT_EQ(notificationPlatform.unregisters, 1);
    EXPECT_EQ(TakeLogMessages(), (std::vector<std::string>{"PushNotificationManager.Unregister() OK",
                                                           "AppNotificationManager.Unregister() OK"}));
}

TEST_F(WnsBridgeTest, AttachLogsAndDetachClosesBothChannels)
{
    start();
    // start() has attached the bridge once already, and attaching again is allowed. Exactly one
    // log line is expected, since the events queued during start() were dropped.
    bridge->AttachBridge(hub.hostSide());
    EXPECT_EQ(TakeLogMessages(), std::vector<std::string>{"bridge attached (korvo/wns, korvo/wns/events)"});

    bridge->DetachBridge();
    EXPECT_FALSE(hub.hasHostHandler("korvo/wns"));
    EXPECT_FALSE(hub.hasHostHandler("korvo/wns/events"));
    // Events keep queuing while detached.
    DeliverActivation(u"kept"_s);
    RunUiTasks();
    // The activation is still in the queue after the detach, and taking it here also leaves the
    // queue empty.
    EXPECT_EQ(TakeOldestActivation(), "kept");
}
