// View-as: reading the backend's session, the administration client's view-as
// calls and the notifier's life (start, switch, resume, actions, stop, expiry,
// sign-out) against a fake backend and a virtual clock.
#include "core/config/configproviders.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/providers.h"
#include "core/network/appexception.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "core/network/httpfailure.h"
#include "domain/entities/flclaims.h"
#include "domain/session/actingas.h"
#include "domain/session/effectiveidentity.h"
#include "domain/session/sessionstate.h"
#include "domain/session/tolvanadminclient.h"
#include "clock/virtualclock.h"
#include "errors/recordingreporter.h"
#include "http/fakehttpserver.h"
#include "http/retryprobe.h"
#include "http/spin.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Follows a view-as session from the backend's JSON to its end. The reading tests call the parsers
// directly; the ViewAs fixture runs the notifier against a local fake server, in a container whose
// HTTP client, clock and sign-in state are replaced. The fixture's time starts at kNow and moves
// when a test advances the virtual clock, one hour short of the default expiry. Results are read
// back through the providers, the requests the server recorded and the identity generation, which
// tells whether data tied to the viewed person was reset.
const QDateTime kNow(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC);

// The name has blanks around it, one site has a blank name and the other a blank slug, so each
// reading of this target also exercises trimming, the fallback and the skipping. Callers get their
// own copy to alter.
QJsonObject bo()
{
    return QJsonObject{{u"username"_s, u"bo"_s},
                       {u"email"_s, u"bo@example.com"_s},
                       {u"name"_s, u"  Bo Lind "_s},
                       {u"claims"_s, QJsonObject{{u"fl_roles"_s, QJsonObject{{u"north-basin"_s, u"manager"_s}}}}},
                       {u"sites"_s, QJsonArray{QJsonObject{{u"slug"_s, u"north-basin"_s}, {u"name"_s, u""_s}},
                                               QJsonObject{{u"slug"_s, u""_s}, {u"name"_s, u"Nowhere"_s}}}}};
}

QJsonObject stateOf(const QJsonObject &target, bool allow = false, const QString &expires = u"2026-12-16T11:00:00Z"_s)
{
    return QJsonObject{{u"active"_s, true},     {u"target"_s, target},       {u"allow_actions"_s, allow},
                       {u"reason"_s, u"audit"_s}, {u"started_at"_s, u"2026-12-16T10:00:00Z"_s},
                       {u"expires_at"_s, expires}};
}

QByteArray json(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// EXPECT_TRUE does not stop the test, so a default ActingAs is returned when there is no session.
// The caller's checks then fail instead of reading an empty optional.
ActingAs read(const QJsonObject &state)
{
    const std::optional<ActingAs> session = ActingAs::fromState(state);
    EXPECT_TRUE(session);
    return session.value_or(ActingAs{});
}

} // namespace

TEST(ActingAsReading, ReadsTheSessionLeniently)
{
    const ActingAs session = read(stateOf(bo(), true));
    EXPECT_EQ(session.username, u"bo"_s);
    EXPECT_EQ(session.email, u"bo@example.com"_s);
    EXPECT_EQ(session.name, u"Bo Lind"_s);
    EXPECT_EQ(session.displayName(), u"Bo Lind"_s);
    EXPECT_TRUE(session.enabled);
    EXPECT_TRUE(session.allowActions);
    // Two sites go in and one comes out: the entry with the empty slug is dropped although it has
    // a name.
    EXPECT_EQ(session.clients, (QList<Site>{{u"north-basin"_s, u"north-basin"_s}})) << "blank name: the slug";
    EXPECT_EQ(session.expiresAt, QDateTime(QDate(2026, 12, 16), QTime(11, 0), Qt::UTC));
    ASSERT_TRUE(session.claims);
    EXPECT_EQ(session.claims->roleFor(u"north-basin"_s), FlRole::manager);

    QJsonObject odd = bo();
    odd.remove(u"name"_s);
    // From here each field is absent or of the wrong type. The reader falls back field by field
    // and still returns a session; only "active" and "target" can make it refuse.
    odd[u"enabled"_s] = false;
    odd[u"claims"_s] = u"none"_s;
    odd[u"sites"_s] = u"north"_s;
    QJsonObject oddState = stateOf(odd);
    oddState[u"allow_actions"_s] = u"true"_s;
    oddState.remove(u"expires_at"_s);
    const ActingAs plain = read(oddState);
    EXPECT_EQ(plain.displayName(), u"bo@example.com"_s) << "no name: the e-mail address";
    EXPECT_FALSE(plain.enabled);
    EXPECT_FALSE(plain.allowActions) << "only exactly true turns actions on";
    EXPECT_TRUE(plain.clients.isEmpty());
    // Claims that are not an object still give a claims value, one without super admin, so code
    // that asks for roles finds none.
    ASSERT_TRUE(plain.claims);
    EXPECT_FALSE(plain.claims->superAdmin);
    // A missing expiry reads as the epoch, which is long past, so such a session counts as already
    // over and not as one without end.
    EXPECT_EQ(plain.expiresAt, QDateTime::fromSecsSinceEpoch(0, Qt::UTC));

    odd[u"name"_s] = u"   "_s;
    EXPECT_EQ(read(stateOf(odd)).name, std::nullopt) << "a name of blanks is no name";

    // No session unless "active" is exactly true and "target" an object.
    EXPECT_FALSE(ActingAs::fromState(QJsonObject{{u"active"_s, u"true"_s}, {u"target"_s, bo()}}));
    // An array is refused even though its only element would be a good target.
    EXPECT_FALSE(ActingAs::fromState(QJsonObject{{u"active"_s, true}, {u"target"_s, QJsonArray{bo()}}}));
    EXPECT_FALSE(ActingAs::fromState(QJsonObject{}));
}

TEST(ActingAsReading, MinutesAndRoles)
{
    ActingAs session = read(stateOf(bo()));
    const struct {
        qint64 msLeft;
        // Minutes round up, so 61,000 ms give 2 and 59 minutes 1 second give 60, but 400 ms
        // already give 0. A negative msLeft puts the moment after the expiry and gives 0 as well.
        int minutes;
    } rows[] = {{(59 * 60 + 1) * 1000, 60}, {30'000, 1}, {400, 0}, {0, 0}, {-5000, 0}, {60'000, 1}, {61'000, 2}};
    // The moment asked about is counted back from the expiry: msLeft 30,000 asks half a minute
    // before it, and -5000 asks five seconds after it.
    for (const auto &row : rows)
        EXPECT_EQ(session.minutesLeft(session.expiresAt.addMSecs(-row.msLeft)), row.minutes) << row.msLeft;
    // Ten seconds past the expiry the time left is zero, not minus ten seconds.
    EXPECT_EQ(session.timeLeft(session.expiresAt.addSecs(10)).count(), 0);

    EXPECT_EQ(session.roleLabelAt(u"north-basin"_s), u"Manager"_s);
    EXPECT_EQ(session.roleLabelAt(u"south-works"_s), u"No role here"_s);
    // With no site chosen, an ordinary user has no role to show. A super admin's label does not
    // depend on the site, so it also appears for nullopt below.
    EXPECT_EQ(session.roleLabelAt(std::nullopt), u"No role here"_s);
    QJsonObject staff = bo();
    staff[u"claims"_s] = QJsonObject{{u"fl_super_admin"_s, true}};
    const ActingAs admin = read(stateOf(staff));
    EXPECT_EQ(admin.roleLabelAt(u"north-basin"_s), u"Super admin"_s);
    EXPECT_EQ(admin.roleLabelAt(std::nullopt), u"Super admin"_s);
}

TEST(ActingAsReading, RecentTargets)
{
    // Three elements: a full target, a number, and a target with no username or name, a blank site
    // and an unreadable time. The last one is kept with fallbacks; only the number is skipped.
    const QJsonObject body{
        {u"recent"_s, QJsonArray{QJsonObject{{u"username"_s, u"bo"_s}, {u"email"_s, u"bo@example.com"_s},
                                             {u"name"_s, u" Bo "_s}, {u"site"_s, u" North basin "_s},
                                             {u"started_at"_s, u"2026-12-16T09:00:00Z"_s}, {u"reason"_s, u"x"_s}},
                                 7, QJsonObject{{u"email"_s, u"cy@example.com"_s}, {u"site"_s, u"  "_s},
                                                {u"started_at"_s, u"yesterday"_s}}}}};
    const QList<RecentTarget> recent = readRecentTargets(body);
    ASSERT_EQ(recent.size(), 2) << "a number is not a target";
    EXPECT_EQ(recent[0].displayName(), u"Bo"_s);
    EXPECT_EQ(recent[0].site, u"North basin"_s);
    EXPECT_EQ(recent[0].startedAt, QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC));
    // The two absences read differently: a missing username becomes an empty string, while a blank
    // site becomes no value at all.
    EXPECT_EQ(recent[1].username, QString());
    EXPECT_EQ(recent[1].displayName(), u"cy@example.com"_s);
    EXPECT_EQ(recent[1].site, std::nullopt);
    EXPECT_EQ(recent[1].startedAt, QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    EXPECT_TRUE(readRecentTargets(QJsonValue()).isEmpty());
    EXPECT_TRUE(readRecentTargets(QJsonObject{{u"recent"_s, u"bo"_s}}).isEmpty());
}

// Every view-as write carries the no-retry switch; the reads keep the policy.
TEST(ActingAsRetrySwitch, WritesGoOnceReadsFollowThePolicy)
{
    RetryProbe probe;
    ASSERT_TRUE(probe.listening());
    TolvanAdminClient client(probe.http);
    // Each row holds a label, the request line to expect and whether the call carries the no-retry
    // switch, followed by the call itself. A new call on the client needs a row here, with true if
    // it writes.
    probe.expect({
        {{"start", "POST /admin/impersonate", true},
         [&]() -> QCoro::Task<> { (void)co_await client.start(u"bo"_s, std::nullopt); }},
        {{"setAllowActions", "PATCH /admin/impersonate", true},
         [&]() -> QCoro::Task<> { (void)co_await client.setAllowActions(true); }},
        {{"stop", "DELETE /admin/impersonate", true}, [&]() -> QCoro::Task<> { co_await client.stop(); }},
        {{"current", "GET /admin/impersonate", false},
         [&]() -> QCoro::Task<> { (void)co_await client.current(); }},
        {{"recent", "GET /admin/impersonate/recent", false},
         [&]() -> QCoro::Task<> { (void)co_await client.recent(); }},
    });
}

// Takes the place of the real sign-in state. It starts signed in with its value already there, so
// no test has to wait for a load, and become() moves it to another state on demand.
class TestSession : public Notifier<AsyncValue<AuthState>> {
public:
    AsyncValue<AuthState> build() override { return AsyncValue<AuthState>::data(AuthState(Authenticated{})); }
    void become(AuthState next) { setState(AsyncValue<AuthState>::data(std::move(next))); }
};
const NotifierProvider<TestSession> testSessionProvider(u"testSessionProvider"_s, KeepAlive);

// Wires a fresh server, client and container for each test, with working answers for start and
// stop. The other methods have no answer until a test registers one.
class ViewAs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server has to be listening before the client is built from its base URL.
        ASSERT_TRUE(server.listen());
        // The client gets the same clock as the container, so both sides see one virtual time.
        http = HttpClient::create(server.baseUrl().toString(), {15000, 15000, 30000}, {}, *clock);
        // The sign-in state is watched, not read once, so that become() reaches whatever depends
        // on sessionStateProvider.
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(tolvanHttpProvider, http), overrideClock(clock),
            overrideWith(sessionStateProvider, [](Ref &ref) { return ref.watch(testSessionProvider); })});
        server.on("POST", u"/admin/impersonate"_s, [this](const RecordedRequest &request) {
            // The requested username is written into the answer, so starting "cy" after "bo" gives
            // a visibly different session, though the e-mail and name stay those of bo().
            const QString who = QJsonDocument::fromJson(request.body).object().value(u"username"_s).toString();
            QJsonObject target = bo();
            target[u"username"_s] = who;
            // The expiry member is read at each request, so a test sets it before start() to
            // choose when that session ends.
            return ScriptedResponse{200, {}, json(stateOf(target, false, expiry))};
        });
        server.on("DELETE", u"/admin/impersonate"_s,
                  [](const RecordedRequest &) { return ScriptedResponse{204, {}, {}}; });
    }
    ActingAsNotifier &notifier() { return container->read(actingAsProvider.notifier()); }
    // Runs a task to its end and returns its exception, or null if it succeeded.
    // ASSERT_FALSE(run(...)) therefore means that the call did not throw.
    std::exception_ptr run(QCoro::Task<> task)
    {
        try {
            runTask(std::move(task));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }
    int generation() { return container->read(identityGenerationProvider); }
    // Counts by method over everything the server has recorded, whatever the path.
    int sentTo(const QByteArray &method)
    {
        int n = 0;
        for (const RecordedRequest &request : server.requests())
            n += request.method == method ? 1 : 0;
        return n;
    }

    // Members are destroyed last to first: the container goes, then the client, then the server
    // and the clock. Keep this order, because the client is created with a reference to the clock.
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(kNow);
    QString expiry = u"2026-12-16T11:00:00Z"_s;
    FakeHttpServer server;
    std::shared_ptr<HttpClient> http;
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(ViewAs, StartSwitchAndStopLetGoOfWhatBelongsToMe)
{
    auto &site = container->read(currentClientIdProvider.notifier());
    site.set(u"north-basin"_s);
    ASSERT_FALSE(run(notifier().start(u"bo"_s, u"  checking their view  "_s)));
    EXPECT_EQ(QJsonDocument::fromJson(server.requests().last().body).object(),
              (QJsonObject{{u"username"_s, u"bo"_s}, {u"reason"_s, u"checking their view"_s}}));
    EXPECT_EQ(container->read(actingAsProvider)->username, u"bo"_s);
    EXPECT_EQ(container->read(effectiveIdentityProvider),
              (EffectiveIdentity{u"bo@example.com"_s, u"Bo Lind"_s, u"bo"_s}));
    // The site was picked before the session began, so starting must clear it.
    EXPECT_EQ(container->read(currentClientIdProvider), std::nullopt);
    EXPECT_EQ(generation(), 1);

    // A switch: no stop request for the first person, a new reset.
    site.set(u"north-basin"_s);
    ASSERT_FALSE(run(notifier().start(u"cy"_s, u"   "_s)));
    EXPECT_EQ(QJsonDocument::fromJson(server.requests().last().body).object(), (QJsonObject{{u"username"_s, u"cy"_s}}))
        << "a reason of blanks sends no reason";
    // The second start goes straight over the first session. The generation rises from 1 to 2,
    // once for the whole switch and not once for an end and once for a start.
    EXPECT_EQ(sentTo("DELETE"), 0);
    EXPECT_EQ(generation(), 2);
    EXPECT_EQ(container->read(currentClientIdProvider), std::nullopt);

    // Turning actions on keeps the site and what belongs to "me".
    server.on("PATCH", u"/admin/impersonate"_s, [](const RecordedRequest &) {
        QJsonObject target = bo();
        // The answer has to name the person now being viewed, since bo() alone would describe
        // somebody else.
        target[u"username"_s] = u"cy"_s;
        return ScriptedResponse{200, {}, json(stateOf(target, true))};
    });
    site.set(u"north-basin"_s);
    ASSERT_FALSE(run(notifier().setAllowActions(true)));
    EXPECT_TRUE(container->read(actingAsProvider)->allowActions);
    // The same person is still being viewed, so there is no reset, unlike a start or a switch.
    EXPECT_EQ(generation(), 2);
    EXPECT_EQ(container->read(currentClientIdProvider), u"north-basin"_s);

    ASSERT_FALSE(run(notifier().stop()));
    EXPECT_FALSE(container->read(actingAsProvider));
    EXPECT_EQ(notifier().lastStopCause(), ActingStopCause::stopped);
    EXPECT_EQ(sentTo("DELETE"), 1);
    // The count so far is start 1, switch 2, stop 3; the change of actions added nothing.
    EXPECT_EQ(generation(), 3);

    // Nothing to stop: no request, nothing reset, the cause stays.
    ASSERT_FALSE(run(notifier().stop()));
    // With no session, expire() must not overwrite the cause, or a session stopped by hand would
    // be shown as expired.
    notifier().expire();
    EXPECT_EQ(sentTo("DELETE"), 1);
    EXPECT_EQ(generation(), 3);
    EXPECT_EQ(notifier().lastStopCause(), ActingStopCause::stopped);
}

TEST_F(ViewAs, FailedCallsLeaveTheSessionAsItWas)
{
    // This replaces the answer registered in SetUp.
    server.on("POST", u"/admin/impersonate"_s,
              [](const RecordedRequest &) { return ScriptedResponse{503, {}, R"({"detail":"busy"})"}; });
    std::exception_ptr failure = run(notifier().start(u"bo"_s, std::nullopt));
    // Has to be an ASSERT: rethrowing a null exception_ptr is undefined behaviour, so the test
    // must stop here if nothing was thrown.
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), ApiException);
    EXPECT_EQ(server.requests().size(), 1) << "a view-as write is never repeated";
    EXPECT_FALSE(container->read(actingAsProvider));

    server.on("POST", u"/admin/impersonate"_s, [](const RecordedRequest &) {
        // The status is 200 and "active" is true, but the target is an array. The answer therefore
        // reads as no session, which a start reports as a format failure.
        return ScriptedResponse{200, {}, json(QJsonObject{{u"active"_s, true}, {u"target"_s, QJsonArray{}}})};
    });
    failure = run(notifier().start(u"bo"_s, std::nullopt));
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const FormatError &error) {
        EXPECT_STREQ(error.what(), "Tolvan returned an inactive ImpersonationState for a start/update");
    } catch (...) {
        ADD_FAILURE() << "not a format failure";
    }
    EXPECT_FALSE(container->read(actingAsProvider));
    // Neither failure reset anything, so the generation is still at its first value.
    EXPECT_EQ(generation(), 0);
}

TEST_F(ViewAs, AStopThatCannotReachTheBackendStillEndsTheSession)
{
    ASSERT_FALSE(run(notifier().start(u"bo"_s, std::nullopt)));
    // The start needs the server, so it is closed only afterwards, which leaves the DELETE nobody
    // to answer it.
    server.close();
    // Nothing hands the reporter to the notifier, so it has to exist before stop() runs.
    RecordingReporter reporter;
    EXPECT_FALSE(run(notifier().stop())) << "the failure is reported, not thrown";
    EXPECT_FALSE(container->read(actingAsProvider));
    EXPECT_EQ(reporter.contexts(), QStringList{u"acting-as stop"_s});
    EXPECT_TRUE(reporter.reports.front().hasStack);
}

TEST_F(ViewAs, TheSessionEndsAtItsExpiryOnce)
{
    ASSERT_FALSE(run(notifier().start(u"bo"_s, std::nullopt)));
    // From 10:00 to the expiry at 11:00 is 3,600,000 ms. Stopping at 3,599,999 and then adding 1
    // shows that the end falls on the exact millisecond.
    clock->advance(60 * 60 * 1000 - 1);
    EXPECT_TRUE(container->read(isActingProvider)) << "a millisecond before the expiry";
    clock->advance(1);
    EXPECT_FALSE(container->read(isActingProvider));
    EXPECT_EQ(notifier().lastStopCause(), ActingStopCause::expired);
    // One reset for the start and one for the end.
    EXPECT_EQ(generation(), 2);
    notifier().expire(); // the backend reports it too
    EXPECT_EQ(generation(), 2) << "an expiry reported twice ends the session once";

    // Turning actions on keeps the expiry the timer was armed with.
    expiry = u"2026-12-16T12:00:00Z"_s;
    ASSERT_FALSE(run(notifier().start(u"bo"_s, std::nullopt)));
    server.on("PATCH", u"/admin/impersonate"_s, [](const RecordedRequest &) {
        // The PATCH answer names 15:00. If it moved the timer, the session would outlive the hour
        // advanced below.
        return ScriptedResponse{200, {}, json(stateOf(bo(), true, u"2026-12-16T15:00:00Z"_s))};
    });
    ASSERT_FALSE(run(notifier().setAllowActions(true)));
    clock->advance(60 * 60 * 1000);
    EXPECT_FALSE(container->read(isActingProvider));
}

TEST_F(ViewAs, AnAnswerWithoutAnExpiryEndsAtOnce)
{
    // This text is no date, so the session is adopted with an expiry already in the past.
    expiry = u"soon"_s;
    ASSERT_FALSE(run(notifier().start(u"bo"_s, std::nullopt)));
    EXPECT_TRUE(container->read(isActingProvider)) << "adopted first";
    // Advancing by nothing still runs timers that are due. The end comes from the timer and not
    // from within start(), so the caller sees a started session first.
    clock->advance(0);
    EXPECT_FALSE(container->read(isActingProvider));
    EXPECT_EQ(notifier().lastStopCause(), ActingStopCause::expired);
}

TEST_F(ViewAs, AnAllowActionsAnswerAfterTheEndIsDropped)
{
    ASSERT_FALSE(run(notifier().start(u"bo"_s, std::nullopt)));
    server.on("PATCH", u"/admin/impersonate"_s,
              [](const RecordedRequest &) { return ScriptedResponse{200, {}, json(stateOf(bo(), true))}; });
    server.setHoldAnswers(true);
    auto task = notifier().setAllowActions(true);
    // Waits until the request has reached the server, so that expire() falls between the request
    // and its answer. The held answer is released only after the session is gone.
    ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 1; }));
    notifier().expire();
    server.releaseHeld();
    // The late answer is dropped without an error, and it must not bring the session back.
    EXPECT_FALSE(run(std::move(task)));
    EXPECT_FALSE(container->read(isActingProvider));
}

TEST_F(ViewAs, ResumeAdoptsTheBackendsSessionOnly)
{
    server.on("GET", u"/admin/impersonate"_s,
              [](const RecordedRequest &) { return ScriptedResponse{200, {}, R"({"active":false})"}; });
    // Starts as true so that the false below can only come from resume().
    bool resumed = true;
    // The lambda's captures live in a temporary that lasts to the end of this whole expression.
    // run() finishes the task within it, so the captured references stay valid.
    ASSERT_FALSE(run([&]() -> QCoro::Task<> { resumed = co_await notifier().resume(); }()));
    EXPECT_FALSE(resumed);
    EXPECT_EQ(generation(), 0);

    server.on("GET", u"/admin/impersonate"_s,
              [](const RecordedRequest &) { return ScriptedResponse{200, {}, json(stateOf(bo()))}; });
    ASSERT_FALSE(run([&]() -> QCoro::Task<> { resumed = co_await notifier().resume(); }()));
    EXPECT_TRUE(resumed);
    EXPECT_EQ(container->read(actingAsProvider)->username, u"bo"_s);
    // Adopting a session the backend already holds resets the identity data just as a start does.
    EXPECT_EQ(generation(), 1);
    clock->advance(60 * 60 * 1000);
    EXPECT_FALSE(container->read(isActingProvider)) << "the resumed session expires too";
}

TEST_F(ViewAs, SigningOutEndsTheSession)
{
    ASSERT_FALSE(run(notifier().start(u"bo"_s, std::nullopt)));
    container->read(testSessionProvider.notifier()).become(Unauthenticated{true});
    // Waits in the event loop, since the notifier's reaction to the new sign-in state need not be
    // finished when become() returns.
    ASSERT_TRUE(spinUntil([&] { return !container->read(isActingProvider); }));
    EXPECT_EQ(notifier().lastStopCause(), ActingStopCause::signedOut);
    EXPECT_EQ(sentTo("DELETE"), 0) << "the backend ends it with the sign-out";
}
