// The token step: the bearer token on every request, one renewal and one
// replay on 401, and a session that is signed out only when the identity
// provider refuses the renewal.
#include "httptesthelpers.h"

#include "auth/fakeauthtokencontroller.h"
#include "clock/virtualclock.h"
#include "core/log/applog.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/clients/jwtinterceptor.h"
#include "core/network/leanloghttplogger.h"
#include "core/network/maphttpexception.h"
#include "core/network/retryinterceptor.h"
#include "features/field_report/state/failurelog.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;
using korvo::testing::FakeAuthTokenController;

namespace {

// Runs the whole session chain against a loopback server. The probe stands right behind the token
// step, so the trail shows what that step passed on and what it kept to itself; the retry step,
// the traffic log and the failure log follow it.
class JwtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        // The bare client has no steps, so a replay sent through it cannot start another renewal.
        // It must exist before the main client, whose token step takes it.
        replay = HttpClient::create(QString(), refreshClientTimeouts(), {}, clock);
        client = HttpClient::create(server.baseUrl().toString(), sessionClientTimeouts(),
                                    {std::make_shared<JwtInterceptor>(session, replay, clock,
                                                                      u"Authorization"_s, u"Bearer "_s),
                                     probe, std::make_shared<RetryInterceptor>(clock),
                                     std::make_shared<LeanLogHttpLogger>(log), failureLogInterceptor(failures)},
                                    clock);
    }

    // Answers 200 only to the given bearer header, 401 to anything else.
    void acceptOnly(const QString &route, const QByteArray &bearer)
    {
        // The handler runs after this function has returned, so it holds its own copy of the
        // bearer value.
        server.on("GET", route, [bearer](const RecordedRequest &r) {
            return header(r, "Authorization") == bearer ? answer(200, R"({"ok":true})") : answer(401);
        });
    }
    [[nodiscard]] int logged(const QString &key) const
    {
        return int(std::count_if(log->history().begin(), log->history().end(),
                                 [&](const LogRecord &r) { return r.key == key; }));
    }
    // The Authorization values in order of arrival, replays included; a request without the header
    // would show as an empty entry.
    [[nodiscard]] QByteArrayList bearers() const
    {
        QByteArrayList out;
        for (const auto &r : server.requests())
            out.append(header(r, "Authorization"));
        return out;
    }

    FakeHttpServer server;
    // Stands before failures, which is built from it: members are initialised in the order of
    // their declaration.
    korvo::testing::VirtualClock clock;
    std::shared_ptr<FakeAuthTokenController> session = std::make_shared<FakeAuthTokenController>(u"t0"_s);
    std::shared_ptr<AppLog> log = std::make_shared<AppLog>();
    std::shared_ptr<FailureLog> failures = std::make_shared<FailureLog>(clock);
    // The probe keeps a raw pointer to this list. Members are destroyed in reverse order, so
    // declaring it ahead of the probe and the client lets it outlive both.
    QStringList trail;
    std::shared_ptr<ProbeInterceptor> probe = std::make_shared<ProbeInterceptor>(u"later"_s, &trail);
    std::shared_ptr<HttpClient> replay;
    std::shared_ptr<HttpClient> client;
};

} // namespace

TEST_F(JwtTest, EveryRequestCarriesTheCurrentToken)
{
    server.setFallback(always(200, "{}"));
    RequestOptions options;
    // Set by the caller in another letter case: it must be replaced, not sent next to the real
    // token.
    options.headers.set(u"authorization"_s, u"Bearer stale"_s);
    ASSERT_TRUE(run(client->get(u"/me"_s, options)).ok());
    // The token is looked up for each request, so a new one takes effect without a new client.
    session->signIn(u"t1"_s);
    ASSERT_TRUE(run(client->get(u"/me"_s)).ok());
    EXPECT_EQ(bearers(), (QByteArrayList{"Bearer t0", "Bearer t1"}));
}

TEST_F(JwtTest, TwoRequestsRejectedTogetherCauseOneRenewalAndTwoReplays)
{
    // The fake session names its first renewed token "renewed-1", so a replay succeeds just when
    // it carries the renewal's result.
    acceptOnly(u"/me"_s, "Bearer renewed-1");
    // Both calls start before the loop spins, so both go out with the old token and both are
    // rejected.
    const auto first = start(client->get(u"/me"_s));
    const auto second = start(client->get(u"/me"_s));
    ASSERT_TRUE(spinUntil([&] { return first.isSettled() && second.isSettled(); }));

    EXPECT_TRUE(first.value().ok());
    EXPECT_TRUE(second.value().ok());
    EXPECT_EQ(session->refreshCalls(), 1);
    // Both originals come before both replays: the second 401 finds the token already renewed and
    // goes straight to its replay, which is why one renewal serves two calls.
    EXPECT_EQ(bearers(), (QByteArrayList{"Bearer t0", "Bearer t0", "Bearer renewed-1", "Bearer renewed-1"}));
    // A replay goes through the bare client: no later step saw anything.
    EXPECT_EQ(logged(u"http-error"_s), 0);
    EXPECT_EQ(trail.count(u"later:error"_s), 0);
}

TEST_F(JwtTest, A401ForAnAlreadyRenewedTokenReplaysWithoutRenewing)
{
    acceptOnly(u"/me"_s, "Bearer t1");
    // The token changes inside the handler, before the 401 leaves the server. When the answer
    // arrives, the rejected token is no longer the session's, so the step replays with the current
    // one instead of renewing.
    server.on("GET", u"/me"_s, [this](const RecordedRequest &r) {
        if (header(r, "Authorization") == "Bearer t0") {
            session->signIn(u"t1"_s); // renewed elsewhere while this request was out
            return answer(401);
        }
        return answer(200, "{}");
    });
    EXPECT_TRUE(run(client->get(u"/me"_s)).ok());
    EXPECT_EQ(session->refreshCalls(), 0);
    EXPECT_EQ(bearers(), (QByteArrayList{"Bearer t0", "Bearer t1"}));
}

TEST_F(JwtTest, ARefusedRenewalSignsOutAndHandsBackTheFirst401)
{
    server.setFallback(always(401));
    // The identity provider itself says no, which is the one kind of renewal failure that ends the
    // session.
    session->failRefreshWith(korvo::testing::refusedRenewal());
    const Outcome out = run(client->get(u"/me"_s));

    ASSERT_TRUE(out.failure);
    EXPECT_EQ(out.failure->statusCode(), 401);
    // The failure still carries the old token, which shows it is the first 401 and not the result
    // of a replay.
    EXPECT_EQ(out.failure->request().headers.value(u"Authorization"_s), u"Bearer t0"_s);
    // The caller's layer must see an authentication problem here, not a network one.
    const auto mapped = mapHttpException(*out.failure);
    ASSERT_TRUE(dynamic_cast<const AuthException *>(mapped.get()));
    EXPECT_EQ(session->logoutCalls(), 1);
    EXPECT_FALSE(session->signedIn());
    EXPECT_EQ(server.requests().size(), 1) << "no replay, no retry";
    // No timer is left, so no retry pause is waiting to send the request again later.
    EXPECT_EQ(clock.pendingTimers(), 0);
    // The token step kept this failure to itself: neither the traffic log nor the failure log
    // behind it saw one.
    EXPECT_EQ(logged(u"http-error"_s), 0);
    EXPECT_TRUE(failures->entries().isEmpty());
}

TEST_F(JwtTest, ARenewalThatCannotReachTheIdentityProviderKeepsTheSession)
{
    server.setFallback(always(401));
    // The renewal fails for lack of a connection, which says nothing about the session's validity.
    session->failRefreshWith(korvo::testing::unreachableRenewal());
    const Outcome out = run(client->get(u"/me"_s));

    ASSERT_TRUE(out.failure);
    // The caller gets the connection failure in place of the 401, so the text shown speaks of the
    // network rather than of a sign-in.
    EXPECT_EQ(out.failure->kind(), HttpFailureKind::connectionError);
    EXPECT_EQ(mapHttpException(*out.failure)->message(), u"No network connection"_s);
    EXPECT_EQ(session->logoutCalls(), 0);
    EXPECT_TRUE(session->signedIn());
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(JwtTest, AHangingRenewalEndsTheCallAndFreesTheQueues)
{
    server.on("GET", u"/me"_s, always(401));
    server.on("GET", u"/ok"_s, always(200, "{}"));
    // Renewals now hang until they are released, so the call below is stuck in the token step.
    session->holdRefreshes(true);
    const auto stuck = start(client->get(u"/me"_s));
    ASSERT_TRUE(server.waitForRequests(1));
    // The 401 has to be in the renewal before the next call starts; otherwise that call would
    // prove nothing about the queues.
    ASSERT_TRUE(spinUntil([&] { return session->refreshCalls() == 1; }));

    // The request queue is independent of the failure queue.
    EXPECT_TRUE(run(client->get(u"/ok"_s)).ok());
    EXPECT_FALSE(stuck.isSettled());

    // The wait for a renewal is bounded on the virtual clock, so this single step ends the call
    // without the renewal having ended.
    clock.advance(JwtInterceptor::sessionWaitMs);
    ASSERT_TRUE(spinUntil([&] { return stuck.isSettled(); }));
    EXPECT_EQ(stuck.value().failure->kind(), HttpFailureKind::connectionError);
    // Running out of time is no refusal: the user stays signed in.
    EXPECT_TRUE(session->signedIn());
    // The abandoned renewal ends before the fixture goes: it holds the session.
    session->releaseRefreshes();
    settle();
}

TEST_F(JwtTest, OtherFailuresWaitBehindA401BeingRenewed)
{
    server.on("GET", u"/me"_s, [](const RecordedRequest &r) {
        return header(r, "Authorization") == "Bearer renewed-1" ? answer(200, "{}") : answer(401);
    });
    server.on("GET", u"/missing"_s, always(404));
    session->holdRefreshes(true);
    const auto renewing = start(client->get(u"/me"_s));
    // The renewal must be under way before the 404 is asked for, so that the 401 is ahead of it in
    // the failure queue.
    ASSERT_TRUE(spinUntil([&] { return session->refreshCalls() == 1; }));
    const auto missing = start(client->get(u"/missing"_s));
    ASSERT_TRUE(server.waitForRequests(2));
    // The 404 has time to reach the client here. If the call is still open afterwards, it is held
    // by the queue and not by the wire.
    settle();
    EXPECT_FALSE(missing.isSettled());

    // Ending the renewal lets both calls go, each with its own result: a replayed 200 and the
    // untouched 404.
    session->releaseRefreshes();
    ASSERT_TRUE(spinUntil([&] { return renewing.isSettled() && missing.isSettled(); }));
    EXPECT_TRUE(renewing.value().ok());
    EXPECT_EQ(missing.value().failure->statusCode(), 404);
}

TEST_F(JwtTest, AReplayRejectedAgainReachesTheCallerThroughTheLaterSteps)
{
    // Even the renewed token is rejected, so the replay fails as well.
    server.setFallback(always(401));
    const Outcome out = run(client->get(u"/me"_s));

    ASSERT_TRUE(out.failure);
    EXPECT_EQ(out.failure->statusCode(), 401);
    // This time the caller gets the replay's failure, recognisable by the renewed token in its
    // request.
    EXPECT_EQ(out.failure->request().headers.value(u"Authorization"_s), u"Bearer renewed-1"_s);
    EXPECT_EQ(session->refreshCalls(), 1);
    // A second 401 neither renews again nor signs the user out.
    EXPECT_EQ(session->logoutCalls(), 0);
    EXPECT_EQ(server.requests().size(), 2) << "401 is not retried";
    // A replay that fails with an answer is passed on, so the later steps each see it once, unlike
    // the cases where the token step hands back the first 401.
    EXPECT_EQ(trail.count(u"later:error"_s), 1);
    EXPECT_EQ(logged(u"http-error"_s), 1);
    ASSERT_EQ(failures->entries().size(), 1);
    EXPECT_EQ(failures->entries().first().status, 401);
}

TEST_F(JwtTest, AReplayWithoutAnswerHandsBackTheFirst401)
{
    server.on("GET", u"/me"_s, [](const RecordedRequest &r) {
        if (header(r, "Authorization") == "Bearer t0")
            return answer(401);
        ScriptedResponse silent;
        silent.neverAnswer = true;
        return silent;
    });
    // Started without waiting for its end, because the clock has to be moved while the replay
    // hangs.
    const auto future = start(client->get(u"/me"_s));
    // The replay is out and waits for its answer.
    ASSERT_TRUE(spinUntil([&] { return server.requests().size() == 2 && clock.msUntilNextTimer() == 30'000; }));
    // The replay keeps the request's own 30 s receive limit, not the bare client's 10 s.
    clock.advance(10'000);
    settle();
    EXPECT_FALSE(future.isSettled());
    // 10 s and 20 s make up the 30 s limit, so the replay times out now.
    clock.advance(20'000);
    ASSERT_TRUE(spinUntil([&] { return future.isSettled(); }));

    const Outcome out = future.value();
    ASSERT_TRUE(out.failure);
    // The timeout itself is not reported: with no answer to the replay, the original 401 is the
    // better-founded result.
    EXPECT_EQ(out.failure->statusCode(), 401);
    EXPECT_EQ(out.failure->request().headers.value(u"Authorization"_s), u"Bearer t0"_s);
    EXPECT_EQ(trail.count(u"later:error"_s), 0);
    EXPECT_TRUE(session->signedIn());
}

TEST_F(JwtTest, WithNobodySignedInARequestIsNeverSent)
{
    // A session without a token, which the step treats as nobody signed in.
    session->signIn(QString());
    const Outcome out = run(client->get(u"/me"_s));

    ASSERT_TRUE(out.failure);
    EXPECT_EQ(out.failure->kind(), HttpFailureKind::cancelled);
    try {
        // Rethrowing is how the type of a stored exception can be inspected.
        std::rethrow_exception(out.failure->cause());
    } catch (const AuthException &e) {
        EXPECT_EQ(e.message(), u"Not authenticated"_s);
        EXPECT_EQ(e.reason(), AuthFailureReason::unauthenticated);
    } catch (...) {
        ADD_FAILURE() << "the cause is not an AuthException";
    }
    // The mapping goes by the failure's kind, so the caller's text stays general although the
    // cause is more exact.
    EXPECT_EQ(mapHttpException(*out.failure)->message(), u"Unknown network error"_s);
    EXPECT_TRUE(server.requests().isEmpty());
    // The trail holds the error step alone: the request was stopped before the probe's request
    // step, yet the failure still went through the rest of the chain.
    EXPECT_EQ(trail, (QStringList{u"later:error"_s}));
    EXPECT_EQ(logged(u"http-error"_s), 1);
    // The traffic log has an entry, but a cancelled failure is left out of the failure log.
    EXPECT_TRUE(failures->entries().isEmpty());
    EXPECT_EQ(clock.pendingTimers(), 0);
}
