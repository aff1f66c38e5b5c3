// This device's registration with the backend through the real backend
// client: the request bodies, the outcomes, the one-at-a-time chain, the
// view-as header left out, token refreshes, the mute, and sign-out while a
// registration is under way.
#include "../http/httptesthelpers.h"

#include "auth/clientsteps.h"
#include "auth/fakeauthtokencontroller.h"
#include "clock/virtualclock.h"
#include "core/config/buildsettings.h"
#include "core/config/configproviders.h"
#include "core/log/logprovider.h"
#include "core/network/clients/clientsteps.h"
#include "core/push/deviceidentity.h"
#include "core/device/appversion.h"
#include "core/device/deviceproviders.h"
#include "core/push/pushprompts.h"
#include "core/push/pushproviders.h"
#include "domain/session/actingas.h"
#include "push/fakepushservice.h"
#include "session/viewingas.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;

namespace {

// Runs a registrar taken from a provider container against a loopback server, a fake session and a
// fake push service. The fakes, the preferences and the server belong to the fixture and outlive
// build(), so a rebuilt container meets the same stored data, as an app does after a restart.
// Tests change the fakes, call the registrar, and then look at the requests the server recorded,
// the registration state and the log.
class Registration : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        // Any route a test does not script answers 204, so tests need to script only what differs
        // from success.
        server.setFallback(always(204));
        // Comes before build(), which passes no clock of its own, so that the container's client
        // finds the virtual one.
        clock.installAsDefault();
        build();
    }
    // A fresh container and registrar, as at start-up.
    void build()
    {
        // The old registrar is released before the container it came from. Clearing the cached
        // device id makes the new registrar take it from the preferences again.
        registrar.reset();
        container.reset();
        clearDeviceIdCache();
        const std::shared_ptr<const AppConfig> config =
            std::make_shared<FixedConfig>(server.baseUrl().toString(), u"p"_s, u"t"_s, u"s"_s);
        // The container shares these objects with the fixture, so a later change through push or
        // session reaches the registrar without another build().
        std::vector<Override> all{
            overrideWithValue(appConfigProvider, config),
            overrideWithValue(preferencesProvider, preferences),
            overrideWithValue(authTokenControllerProvider, std::shared_ptr<AuthTokenController>(session)),
            overrideWithValue(pushServiceProvider, std::shared_ptr<PushService>(push)),
        };
        for (Override &step : korvo::testing::featureClientSteps())
            all.push_back(std::move(step));
        container = std::make_unique<ProviderContainer>(std::move(all));
        registrar = container->read(deviceRegistrarProvider);
    }
    void TearDown() override
    {
        // The device id cache is not part of the fixture; left filled, it would carry this test's
        // id into the next test, which has a fresh preferences file.
        registrar.reset();
        container.reset();
        clearDeviceIdCache();
    }

    // Runs a registrar call to its end, the transport's retry pauses passing
    // on the virtual clock; false when it failed.
    bool finish(QCoro::Task<> task)
    {
        auto done = Future<void>::fromTask(std::move(task));
        // Loopback answers come first; only then does virtual time move, to
        // the end of the next pause, so no request times out while on the wire.
        for (int i = 0; i < 300 && !done.isSettled(); ++i) {
            settle();
            if (done.isSettled())
                break;
            const std::optional<qint64> next = clock.msUntilNextTimer();
            // With no timer pending, virtual time cannot move the task any further; the
            // expectation after the loop then reports it as stuck.
            if (!next)
                break;
            // Jumps exactly to the next timer, so one round passes one retry pause.
            clock.advance(*next);
        }
        EXPECT_TRUE(done.isSettled());
        // An unsettled task has no value either, so it also gives false, besides the failure
        // reported above.
        return done.hasValue();
    }
    bool requestsReach(int n)
    {
        // Accepts more than n so that a surplus request does not hang the wait; callers check the
        // exact count themselves.
        return spinUntil([&] { return server.requests().size() >= n; }, 5000);
    }
    QList<RecordedRequest> posts() const
    {
        // Other traffic, such as the mute's PUT, is left out, so the counts stand for
        // registrations alone.
        QList<RecordedRequest> found;
        for (const RecordedRequest &r : server.requests()) {
            if (r.method == "POST" && r.path == u"/me/devices"_s)
                found << r;
        }
        return found;
    }
    // A body that is not a JSON object gives an empty object, so the comparisons on its values
    // fail instead of crashing.
    static QJsonObject json(const RecordedRequest &r) { return QJsonDocument::fromJson(r.body).object(); }
    PushRegistration state() { return container->read(pushRegistrationProvider); }
    bool logged(const QString &text)
    {
        for (const LogRecord &r : container->read(logProvider)->history()) {
            // Part of the text is enough, so callers need not repeat a whole entry.
            if (r.text().contains(text))
                return true;
        }
        return false;
    }
    void viewAsAnn()
    {
        container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s));
    }

    FakeHttpServer server;
    korvo::testing::VirtualClock clock;
    // Declared before preferences because the store's path is taken from it during initialisation.
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> preferences = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    // The session starts signed in with the token t0.
    std::shared_ptr<korvo::testing::FakeAuthTokenController> session =
        std::make_shared<korvo::testing::FakeAuthTokenController>(u"t0"_s);
    std::shared_ptr<korvo::testing::FakePushService> push = std::make_shared<korvo::testing::FakePushService>();
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<DeviceRegistrar> registrar;
};

} // namespace

TEST(DeviceRequestBodies, KeepTheirOrderAndLeaveOutWhatIsUnknown)
{
    // The quotes in the label check that the body escapes its strings.
    DeviceRegistrationBody body{u"ab"_s, u"http://127.0.0.1:9/wns/x"_s, true, DeviceDescriptor{u"Desk \"7\""_s, u"Debian 12"_s},
                                u"1.2.0 (45)"_s};
    // Compared as raw text, because parsing into a QJsonObject would lose the order of the keys.
    EXPECT_EQ(deviceRegistrationJson(body),
              R"j({"deviceId":"ab","channelUri":"http://127.0.0.1:9/wns/x","platform":"windows","notificationsEnabled":true,)j"
              R"j("label":"Desk \"7\"","osVersion":"Debian 12","appVersion":"1.2.0 (45)"})j");
    // A descriptor without a label, no version, notifications off: no keys at all, not null.
    body.notificationsEnabled = false;
    body.descriptor = DeviceDescriptor{std::nullopt, u"Debian 12"_s};
    body.appVersion.reset();
    EXPECT_EQ(deviceRegistrationJson(body),
              R"j({"deviceId":"ab","channelUri":"http://127.0.0.1:9/wns/x","platform":"windows","notificationsEnabled":false,)j"
              R"j("osVersion":"Debian 12"})j");
    body.descriptor.reset();
    EXPECT_FALSE(deviceRegistrationJson(body).contains("osVersion"));

    // Unlike the registration body, which drops unknown values, the mute body sends an explicit
    // null when there is no end time.
    EXPECT_EQ(deviceMuteJson(u"ab"_s, std::nullopt), R"j({"deviceId":"ab","mutedUntil":null})j");
    // The 900 ms must be cut off, not rounded up: 12:00:00.900 is sent as the second of 12:00:00.
    const QDateTime noonAndABit = QDateTime::fromString(u"2026-03-02T12:00:00.900Z"_s, Qt::ISODateWithMs);
    EXPECT_EQ(deviceMuteJson(u"ab"_s, noonAndABit),
              R"j({"deviceId":"ab","mutedUntil":)j" + QByteArray::number(noonAndABit.toSecsSinceEpoch()) + "}");
    // Guards the expectation itself, which uses the same conversion: a whole minute shows that the
    // fraction was not rounded to 12:00:01.
    EXPECT_EQ(noonAndABit.toSecsSinceEpoch() % 60, 0);
}

TEST_F(Registration, ThreeQuickSyncsGiveThreePostsOneAfterTheOtherWithoutTheViewAsHeader)
{
    viewAsAnn();
    // Held answers keep each post under way for as long as the test needs, so an overlapping one
    // would show.
    server.setHoldAnswers(true);
    auto a = Future<void>::fromTask(registrar->sync());
    auto b = Future<void>::fromTask(registrar->sync());
    auto c = Future<void>::fromTask(registrar->sync());
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(requestsReach(n));
        settle(); // a second request would be on the wire, or held, by now
        EXPECT_EQ(server.requests().size(), n) << "never two at once";
        EXPECT_EQ(server.heldCount(), 1);
        // Answering post n lets the next sync start, which the following round waits for; after
        // the third, nothing is left in the chain.
        server.releaseHeld();
    }
    ASSERT_TRUE(spinUntil([&] { return a.isSettled() && b.isSettled() && c.isSettled(); }));
    EXPECT_TRUE(a.hasValue() && b.hasValue() && c.hasValue());

    const auto seen = posts();
    ASSERT_EQ(seen.size(), 3);
    // Read from the same preference store as the registrar's id, so the body and the header are
    // both compared with the stored value.
    const QString id = Future<QString>::fromTask(stableDeviceId(*preferences)).value();
    for (const RecordedRequest &r : seen) {
        EXPECT_FALSE(r.headers.contains("x-acting-as"));
        EXPECT_EQ(header(r, "Authorization"), "Bearer t0");
        EXPECT_EQ(header(r, "X-Device-Id"), id.toLatin1());
        const QJsonObject body = json(r);
        EXPECT_EQ(body.value(u"deviceId"_s).toString(), id);
        EXPECT_EQ(body.value(u"channelUri"_s).toString(), *push->tokenAnswer);
        EXPECT_EQ(body.value(u"platform"_s).toString(), u"windows"_s);
        EXPECT_EQ(body.value(u"notificationsEnabled"_s), QJsonValue(true));
        EXPECT_EQ(body.value(u"appVersion"_s).toString(),
                  appVersionText(QString::fromUtf8(build::version), QString::fromUtf8(build::buildNumber)));
        // The parsed object above says nothing about key order, so the raw bytes are checked for
        // deviceId in first place.
        EXPECT_TRUE(r.body.startsWith(R"({"deviceId":)")) << r.body.toStdString();
    }
    EXPECT_EQ(state(), PushRegistration::registered);
    // The view-as session still names Ann on other requests.
    server.setHoldAnswers(false);
    // Without this the missing header above would prove nothing, since it would also be missing if
    // viewAsAnn() had no effect. Holding is switched off first because this get waits for its
    // answer.
    ASSERT_TRUE(run(container->read(tolvanHttpProvider)->get(u"/me"_s)).ok());
    EXPECT_EQ(header(server.requests().last(), "X-Acting-As"), "ann");
}

TEST_F(Registration, EachOutcomeIsRecordedAndLogged)
{
    // given changes the fakes after build() and before sync(). logLine needs to match only part of
    // an entry, and posts counts the registrations that reached the server.
    struct Case {
        const char *name;
        std::function<void(korvo::testing::FakePushService &, FakeHttpServer &)> given;
        PushRegistration expected;
        const char *logLine; // nullptr: none expected
        int posts;           // -1: one, then the transport's retries
    } cases[] = {
        {"push unsupported: nothing at all",
         [](auto &p, auto &) { p.unsupported = PushUnsupportedReason::windowsNoIdentity; }, PushRegistration::unknown,
         nullptr, 0},
        {"token refused for raised rights",
         [](auto &p, auto &) { p.tokenFailure = std::make_exception_ptr(PushTokenUnavailable(PushRegistration::elevated)); },
         PushRegistration::elevated, "push token unavailable: PushRegistration.elevated", 0},
        {"token failing otherwise",
         [](auto &p, auto &) { p.tokenFailure = std::make_exception_ptr(std::runtime_error("host gone")); },
         PushRegistration::noToken, "failed to obtain a push token", 0},
        {"no token",
         [](auto &p, auto &) { p.tokenAnswer = std::nullopt; }, PushRegistration::noToken,
         "no push token (permission: authorized) — this device will not receive push (missing APNs token / push entitlement?)", 0},
        {"an empty token",
         [](auto &p, auto &) {
             // The optional holds a value here, but an empty one, and must count as no token. The
             // denied permission then has to appear in the log line.
             p.tokenAnswer = QString();
             p.permission = PushPermission::denied;
         },
         PushRegistration::noToken, "no push token (permission: denied)", 0},
        {"the backend refuses",
         [](auto &, auto &s) { s.on("POST", u"/me/devices"_s, always(400, R"({"detail":"no"})")); },
         PushRegistration::failed, "device registration failed", 1},
        {"the backend is down",
         [](auto &, auto &s) { s.on("POST", u"/me/devices"_s, always(503)); }, PushRegistration::failed,
         "device registration failed", -1},
        {"the backend cannot be reached",
         [](auto &, auto &s) { s.on("POST", u"/me/devices"_s, [](const RecordedRequest &) {
             // The connection closes without any answer, so the failure carries no status; the
             // transport still tries again.
             ScriptedResponse dropped;
             dropped.dropConnection = true;
             return dropped;
         }); },
         PushRegistration::failed, "device registration failed", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        *push = korvo::testing::FakePushService();
        // Undoes the previous case: the push fake has been reset in place, old requests are
        // dropped, and the 204 replaces a scripted refusal. build() then starts from the unknown
        // state, which the first case expects to find unchanged.
        server.clearRequests();
        server.on("POST", u"/me/devices"_s, always(204));
        build();
        c.given(*push, server);
        // True even for the failing cases: sync() turns a missing token or a refused post into a
        // state and a log line and does not throw.
        EXPECT_TRUE(finish(registrar->sync()));
        EXPECT_EQ(state(), c.expected);
        if (c.posts >= 0) {
            EXPECT_EQ(posts().size(), c.posts);
        } else {
            // Only the fact of a retry is checked, not how many. The case answered with 400
            // expects exactly one post, since that refusal is not repeated.
            EXPECT_GT(posts().size(), 1) << "the transport retries a registration";
        }
        if (c.logLine) {
            EXPECT_TRUE(logged(QString::fromUtf8(c.logLine)));
        }
        // No case here registers successfully, so no permission may be remembered; a remembered
        // one would hold back the next syncIfPermissionChanged().
        EXPECT_EQ(registrar->lastRegisteredPermission(), std::nullopt);
    }
}

TEST_F(Registration, OnlyAChangedPermissionOrAnEarlierFailureRegistersAgain)
{
    // A 400 is not retried, so this failure adds exactly one post to the counts below.
    server.on("POST", u"/me/devices"_s, always(400));
    EXPECT_TRUE(finish(registrar->sync()));
    EXPECT_EQ(state(), PushRegistration::failed);
    server.on("POST", u"/me/devices"_s, always(204));
    EXPECT_TRUE(finish(registrar->syncIfPermissionChanged())); // the failure left no permission behind
    EXPECT_EQ(state(), PushRegistration::registered);
    EXPECT_EQ(registrar->lastRegisteredPermission(), PushPermission::authorized);
    EXPECT_TRUE(finish(registrar->syncIfPermissionChanged()));
    // One post was refused and one accepted; the third call found the same permission and added
    // none.
    EXPECT_EQ(posts().size(), 2) << "unchanged: nothing sent";

    push->permission = PushPermission::denied; // a valid token: still registered, notifications off
    EXPECT_TRUE(finish(registrar->syncIfPermissionChanged()));
    ASSERT_EQ(posts().size(), 3);
    EXPECT_EQ(json(posts().last()).value(u"notificationsEnabled"_s), QJsonValue(false));
}

TEST_F(Registration, EnableAsksFirstThenRegistersWithTheAnswer)
{
    push->permission = PushPermission::notDetermined;
    push->requestAnswer = PushPermission::denied;
    // The prompt's answer is both returned to the caller and used for the registration. A denial
    // still sends one post, with notifications off.
    auto answer = Future<PushPermission>::fromTask(registrar->enableAndRegister());
    ASSERT_TRUE(spinUntil([&] { return answer.isSettled(); }));
    EXPECT_EQ(answer.value(), PushPermission::denied);
    EXPECT_EQ(push->permissionRequests, 1);
    EXPECT_EQ(push->permissionReads, 0) << "registers with the answer, not a new read";
    ASSERT_EQ(posts().size(), 1);
    EXPECT_EQ(json(posts().first()).value(u"notificationsEnabled"_s), QJsonValue(false));
}

TEST_F(Registration, AFailedStepFailsItsOwnCallerOnly)
{
    // The failure is set only while the first sync starts. That task runs at once, up to its first
    // real wait, so it meets the failure before the line after it clears it for the second sync.
    push->permissionFailure = std::make_exception_ptr(std::runtime_error("unreadable"));
    auto failing = Future<void>::fromTask(registrar->sync());
    push->permissionFailure = nullptr;
    auto next = Future<void>::fromTask(registrar->sync());
    ASSERT_TRUE(spinUntil([&] { return failing.isSettled() && next.isSettled(); }));
    EXPECT_TRUE(failing.hasError());
    EXPECT_TRUE(next.hasValue());
    // The one post belongs to the second sync: the first failed before sending, and its error did
    // not block the chain.
    EXPECT_EQ(posts().size(), 1);
}

TEST_F(Registration, EachRefreshedTokenIsPostedWhileSomeoneListens)
{
    int handled = 0;
    {
        // The inner block sets how long the subscription lives. The fake push service has one
        // listener while it exists and none after it is destroyed.
        PushSubscription refreshes = registrar->tokenRefreshes().listen([&](const QString &) { ++handled; });
        EXPECT_EQ(push->refreshListeners(), 1);
        // The second token arrives without waiting for the first to be handled, so the order of
        // the posts below shows that refreshes queue up.
        push->refreshToken(u"http://127.0.0.1:9/wns/second"_s);
        push->refreshToken(u"http://127.0.0.1:9/wns/third"_s);
        ASSERT_TRUE(spinUntil([&] { return handled == 2; }));
    }
    EXPECT_EQ(push->refreshListeners(), 0);
    push->refreshToken(u"http://127.0.0.1:9/wns/unheard"_s);
    // Gives a stray post time to arrive, so that the count of two means the third token was really
    // ignored.
    settle();
    const auto seen = posts();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(json(seen.at(0)).value(u"channelUri"_s).toString(), u"http://127.0.0.1:9/wns/second"_s);
    EXPECT_EQ(json(seen.at(1)).value(u"channelUri"_s).toString(), u"http://127.0.0.1:9/wns/third"_s);
    // A registration caused by a refresh remembers the permission just as sync() does.
    EXPECT_EQ(registrar->lastRegisteredPermission(), PushPermission::authorized);
}

TEST_F(Registration, SignOutWhileARegistrationIsUnderWay)
{
    server.setHoldAnswers(true);
    auto first = Future<void>::fromTask(registrar->sync());
    // Waits until the post has reached the server, so that the sign-out falls after it was sent
    // with the old token.
    ASSERT_TRUE(requestsReach(1));
    session->signIn(QString()); // signed out with the post on the wire
    PushSubscription refreshes = registrar->tokenRefreshes().listen([](const QString &) {});
    push->refreshToken(u"http://127.0.0.1:9/wns/while-out"_s); // queued behind the post
    // Lets the first post finish; only then does the queued refresh get its turn. Holding stays
    // on, but a post that was sent would still be recorded.
    server.releaseHeld();
    ASSERT_TRUE(spinUntil([&] { return first.isSettled(); }));
    EXPECT_TRUE(first.hasValue());
    // The refresh while signed out is refused before it is sent, and recorded.
    ASSERT_TRUE(spinUntil([&] { return state() == PushRegistration::failed; }));
    EXPECT_EQ(posts().size(), 1);

    // The next sign-in registers again; nothing is stuck behind the refusal.
    server.setHoldAnswers(false);
    session->signIn(u"t1"_s);
    EXPECT_TRUE(finish(registrar->sync()));
    EXPECT_EQ(state(), PushRegistration::registered);
    ASSERT_EQ(posts().size(), 2);
    // The new post carries the token of the new session, not the one from before the sign-out.
    EXPECT_EQ(header(posts().last(), "Authorization"), "Bearer t1");
}

TEST_F(Registration, TheMuteIsTheUsersOwnAndItsFailureReachesTheCaller)
{
    viewAsAnn();
    const QDateTime until = QDateTime::fromString(u"2026-03-02T12:00:00.900Z"_s, Qt::ISODateWithMs);
    EXPECT_TRUE(finish(registrar->setMutedUntil(until)));
    EXPECT_TRUE(finish(registrar->setMutedUntil(std::nullopt)));
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.at(0).method, "PUT");
    EXPECT_EQ(seen.at(0).path, u"/me/devices/mute"_s);
    EXPECT_FALSE(seen.at(0).headers.contains("x-acting-as"));
    // The 900 ms are dropped on the wire as well: the body carries whole seconds.
    EXPECT_EQ(json(seen.at(0)).value(u"mutedUntil"_s).toInteger(), until.toSecsSinceEpoch());
    // isNull() is false for a missing key, so this proves that the key is sent with a null.
    EXPECT_TRUE(json(seen.at(1)).value(u"mutedUntil"_s).isNull());
    EXPECT_EQ(state(), PushRegistration::unknown) << "no state change";

    server.on("PUT", u"/me/devices/mute"_s, always(409, R"({"detail":"unknown device"})"));
    // Started directly instead of through finish(), which returns only true or false, because the
    // error itself is examined next.
    auto refused = Future<void>::fromTask(registrar->setMutedUntil(std::nullopt));
    ASSERT_TRUE(spinUntil([&] { return refused.isSettled(); }));
    ASSERT_TRUE(refused.hasError());
    try {
        // Rethrowing is how the stored exception shows its type. The caller must get the
        // HttpFailure with its 409, whereas sync() keeps a refused post to itself.
        std::rethrow_exception(refused.error());
    } catch (const HttpFailure &failure) {
        EXPECT_EQ(failure.statusCode(), 409);
    } catch (...) {
        ADD_FAILURE() << "not the raw HTTP failure";
    }
}

TEST_F(Registration, TestReceiptsCountUpAndTheConfirmationIsKept)
{
    // Keeps the provider alive across the two receipts, so that the count is not lost between
    // them.
    Subscription held = container->listen(pushTestReceiptProvider, [](const std::optional<TestReceipt> &) {});
    auto &receipts = container->read(pushTestReceiptProvider.notifier());
    receipts.record(u"dev-1"_s);
    receipts.record(u"dev-1"_s);
    // Two receipts from the same device differ by their count, so the second is still a new value
    // for a listener.
    EXPECT_EQ(container->read(pushTestReceiptProvider), (TestReceipt{u"dev-1"_s, 2}));

    EXPECT_FALSE(container->read(pushConfirmedProvider));
    container->read(pushConfirmedProvider.notifier()).confirm();
    EXPECT_TRUE(container->read(pushConfirmedProvider));
    // confirm() writes through to the preferences at once, and reset() below stores false in the
    // same place.
    EXPECT_EQ(preferences->getBool(u"push_confirmed_on_device"_s), true);
    container->read(pushConfirmedProvider.notifier()).reset();
    EXPECT_EQ(preferences->getBool(u"push_confirmed_on_device"_s), false);
    // Written past the provider, whose own last value is false. The true read below can therefore
    // only come from the store.
    preferences->setBool(u"push_confirmed_on_device"_s, true);
    runPendingTurns(); // nobody watched it: a new life reads the store again
    EXPECT_TRUE(container->read(pushConfirmedProvider));

    auto id = container->read(thisDeviceIdProvider.future());
    ASSERT_TRUE(spinUntil([&] { return id.isSettled(); }));
    // The id the provider hands out is the one kept in the preferences under deviceIdKey.
    EXPECT_EQ(id.value(), preferences->getString(QString::fromLatin1(deviceIdKey)));
}
