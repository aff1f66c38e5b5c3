// The retry policy: which failures are sent again, the 1, 2 and 4 s pauses on
// the virtual clock, the no-retry switch, writes retried like reads, and what
// a retried call leaves in the traffic log and the failure log.
#include "httptesthelpers.h"

#include "auth/fakeauthtokencontroller.h"
#include "clock/virtualclock.h"
#include "core/log/applog.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/clients/jwtinterceptor.h"
#include "core/network/leanloghttplogger.h"
#include "core/network/retryinterceptor.h"
#include "features/field_report/state/failurelog.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;

namespace {

// The retry step is the whole chain here, so each request the server records is one attempt of the
// call.
class RetryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        client = HttpClient::create(server.baseUrl().toString(), {15'000, 15'000, 30'000},
                                    {std::make_shared<RetryInterceptor>(clock)}, clock);
    }
    // Waits (in real time) until the server has seen `count` requests and the
    // next timer on the virtual clock is a pause of `pauseMs`.
    bool pausedAfter(int count, qint64 pauseMs)
    {
        // Both conditions are needed. The count alone is reached while the answer is still on its
        // way, when the next timer would be a time limit of the client rather than the pause.
        // Exact equality works because the clock moves only when a test advances it.
        return spinUntil([&] { return server.requests().size() == count && clock.msUntilNextTimer() == pauseMs; });
    }

    FakeHttpServer server;
    korvo::testing::VirtualClock clock;
    std::shared_ptr<HttpClient> client;
};

} // namespace

TEST_F(RetryTest, A503IsSentFourTimesAfterPausesOf1And2And4Seconds)
{
    server.setFallback(always(503));
    const auto future = start(client->get(u"/busy"_s));
    // Taken after the call has started, which costs nothing: waiting on the server uses real time
    // and leaves this clock still.
    const qint64 startedAt = clock.monotonicMs();
    for (const auto &[seen, pause] : {std::pair{1, 1000}, std::pair{2, 2000}, std::pair{3, 4000}}) {
        ASSERT_TRUE(pausedAfter(seen, pause)) << "after request " << seen;
        // Stops 1 ms short of the end. For the first pause that is 999 ms with one request seen;
        // the last millisecond then releases the second.
        clock.advance(pause - 1);
        // Gives a retry that came too early the chance to reach the server, so that the count
        // below would show it.
        settle();
        EXPECT_EQ(server.requests().size(), seen) << "sent before the pause ended";
        clock.advance(1);
    }
    ASSERT_TRUE(spinUntil([&] { return future.isSettled(); }));
    EXPECT_EQ(server.requests().size(), 4);
    // 1000 + 2000 + 4000, with no further pause after the fourth answer.
    EXPECT_EQ(clock.monotonicMs() - startedAt, 7000);
    EXPECT_EQ(future.value().failure->statusCode(), 503);
    // Counts the retries, not the sends: four requests make attempt number 3.
    EXPECT_EQ(future.value().failure->request().retryAttempt(), 3);
}

TEST_F(RetryTest, ARetryThatSucceedsAnswersTheCall)
{
    // The queued answer is used up first, then the route's standing answer takes over, so the
    // first PUT gets 502 and the second 200.
    server.enqueue("PUT", u"/item"_s, answer(502));
    server.on("PUT", u"/item"_s, always(200, R"({"saved":true})"));
    // A write without the no-retry switch is retried like a read.
    const auto future = start(client->put(u"/item"_s, QJsonObject{{u"v"_s, 1}}));
    ASSERT_TRUE(pausedAfter(1, 1000));
    clock.advance(1000);
    ASSERT_TRUE(spinUntil([&] { return future.isSettled(); }));
    ASSERT_TRUE(future.value().ok());
    EXPECT_EQ(server.requests().size(), 2);
    // The retry must carry the whole body again, not an empty one.
    EXPECT_EQ(server.requests().last().body, R"({"v":1})");
}

TEST_F(RetryTest, FinalStatusesAndSwitchedOffRequestsAreNotRetried)
{
    for (int status : {400, 401, 403, 404, 409, 501}) {
        // The count has to start at zero for each status, or the checks for one request would hold
        // for the first status alone.
        server.clearRequests();
        server.setFallback(always(status));
        const Outcome out = run(client->get(u"/x"_s));
        EXPECT_EQ(out.failure->statusCode(), status);
        EXPECT_EQ(server.requests().size(), 1) << status;
        // One request could also mean that a retry is still waiting. No pending timer rules that
        // out.
        EXPECT_EQ(clock.pendingTimers(), 0) << status;
    }
    server.clearRequests();
    // 503 is a status that would be retried, so the single request below is the effect of the
    // switch.
    server.setFallback(always(503));
    RequestOptions once;
    once.retry = HttpRetry::off;
    const Outcome out = run(client->post(u"/step-up"_s, QJsonObject{}, once));
    EXPECT_EQ(out.failure->statusCode(), 503);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(RetryPolicy, DecidesByKindStatusAndCause)
{
    RequestOptions request;
    // Builds a failure as an answered request would give it, so the decision can be tested without
    // a server.
    const auto withStatus = [&](int status) {
        HttpResponse response;
        response.statusCode = status;
        return HttpFailure(HttpFailureKind::badResponse, request, response);
    };
    // Not every 5xx is in this list: 501, 505 and 526 are in the next one, as final answers. Nor
    // is every 4xx final, as 408 and 429 show.
    for (int status : {408, 429, 440, 460, 499, 500, 502, 503, 504, 520, 521, 522, 523, 524, 525, 527, 598, 599})
        EXPECT_TRUE(RetryInterceptor::isRetryable(withStatus(status))) << status;
    for (int status : {400, 401, 403, 404, 409, 410, 422, 501, 505, 526})
        EXPECT_FALSE(RetryInterceptor::isRetryable(withStatus(status))) << status;

    // A bad response without a status gives no reason to call it final, so it is sent again.
    EXPECT_TRUE(RetryInterceptor::isRetryable(HttpFailure(HttpFailureKind::badResponse, request)));
    // A cancelled call must not come back to life through a retry.
    EXPECT_FALSE(RetryInterceptor::isRetryable(HttpFailure(HttpFailureKind::cancelled, request)));
    for (auto kind : {HttpFailureKind::connectionTimeout, HttpFailureKind::sendTimeout,
                      HttpFailureKind::receiveTimeout, HttpFailureKind::connectionError,
                      HttpFailureKind::badCertificate, HttpFailureKind::unknown})
        EXPECT_TRUE(RetryInterceptor::isRetryable(HttpFailure(kind, request))) << httpFailureKindName(kind).toStdString();
    // The cause overrules the kind: a plain unknown failure is retryable in the loop above, one
    // caused by a format error is not.
    EXPECT_FALSE(RetryInterceptor::isRetryable(
        HttpFailure(HttpFailureKind::unknown, request, std::nullopt, {}, std::make_exception_ptr(FormatError("bad")))));
}

namespace {

// What happens while the call waits in its first retry pause.
enum class DuringPause { nothing, cancel, signOut };

// One row of the table below: what the server answers, what happens to the call meanwhile, and the
// counts that must result.
struct RetriedCall {
    const char *name;
    QList<int> answers; // the server's statuses in arrival order; the last one repeats
    bool noRetryWrite = false;
    // A pause cut short by duringPause is not listed, so the rows that cancel or sign out leave
    // this empty.
    QList<qint64> pauses; // retry pauses that run out
    DuringPause duringPause = DuringPause::nothing;
    // Expected:
    std::optional<int> status; // none: the call succeeds
    // Requests the server saw. This can exceed requestEntries, because a replay by the token step
    // bypasses the traffic log.
    int sent = 0;
    int requestEntries = 0;
    int errorEntries = 0;
    int failureRecords = 0;
};

// The backend client's chain from the token step to the failure log, on a
// loopback server that answers the given statuses in turn.
struct RetryChainRig {
    explicit RetryChainRig(QList<int> answers)
    {
        // The handler refers to this object, so a rig has to stay where it was built.
        server.setFallback([this, answers](const RecordedRequest &) {
            // The index stops at the last status. With 503, 503, 200 the requests get entries 0, 1
            // and 2, and a fourth would get 200 again.
            const int status = answers.at(std::min<qsizetype>(answered++, answers.size() - 1));
            return answer(status, status == 200 ? QByteArray("{}") : QByteArray(R"({"detail":"busy"})"));
        });
        replay = HttpClient::create(QString(), refreshClientTimeouts(), {}, clock);
    }
    // Kept out of the constructor so that a test can assert on its result. The client is built
    // here because it needs the address of a listening server.
    bool listen()
    {
        if (!server.listen())
            return false;
        // The order matters: a retry starts again from the retry step's own place in the call, yet
        // the token is still checked for it, as the signed-out row shows.
        client = HttpClient::create(
            server.baseUrl().toString(), sessionClientTimeouts(),
            {std::make_shared<JwtInterceptor>(session, replay, clock, u"Authorization"_s, u"Bearer "_s),
             std::make_shared<RetryInterceptor>(clock), std::make_shared<LeanLogHttpLogger>(log),
             failureLogInterceptor(failures)},
            clock);
        return true;
    }
    [[nodiscard]] int logged(const QString &key) const
    {
        return int(std::count_if(log->history().begin(), log->history().end(),
                                 [&](const LogRecord &r) { return r.key == key; }));
    }
    // Sums the counts instead of the entries: equal failures share one entry, so a failure
    // recorded twice would otherwise look like one.
    [[nodiscard]] int records() const
    {
        int count = 0;
        for (const RecentFailure &entry : failures->entries())
            count += entry.count;
        return count;
    }

    FakeHttpServer server;
    int answered = 0;
    korvo::testing::VirtualClock clock;
    std::shared_ptr<korvo::testing::FakeAuthTokenController> session =
        std::make_shared<korvo::testing::FakeAuthTokenController>(u"t0"_s);
    std::shared_ptr<AppLog> log = std::make_shared<AppLog>();
    std::shared_ptr<FailureLog> failures = std::make_shared<FailureLog>(clock);
    std::shared_ptr<HttpClient> replay;
    std::shared_ptr<HttpClient> client;
};

} // namespace

// Each attempt writes its own request entry; only the failure that ends the
// call reaches the traffic log's error entries and the failure log, once.
TEST(RetriedCalls, LogEachAttemptAndRecordTheEndingFailureOnce)
{
    // In the renewal row the 401 is followed by a replay that gets 503, then three retries get
    // 503, 503 and 500. That is five requests but four entries, since the replay writes none. A
    // final 500 ends a row because the retries are used up; the status itself is retryable.
    const QList<RetriedCall> calls = {
        {"success after retries", {503, 503, 200}, false, {1000, 2000}, DuringPause::nothing,
         std::nullopt, 3, 3, 0, 0},
        {"failure after retries", {503, 503, 503, 500}, false, {1000, 2000, 4000}, DuringPause::nothing,
         500, 4, 4, 1, 1},
        {"no-retry write", {503}, true, {}, DuringPause::nothing, 503, 1, 1, 1, 1},
        // The replay after the renewal writes no entry of its own; its 503 is retried.
        {"401, renewal, then retries", {401, 503, 503, 503, 500}, false, {1000, 2000, 4000}, DuringPause::nothing,
         500, 5, 4, 1, 1},
        {"cancelled during a retry pause", {503}, false, {}, DuringPause::cancel, 503, 1, 1, 1, 1},
        // The retry is refused before it is sent; a cancelled failure is logged, never recorded.
        {"signed out during a retry pause", {503}, false, {}, DuringPause::signOut, std::nullopt, 1, 1, 1, 0},
    };
    for (const RetriedCall &call : calls) {
        SCOPED_TRACE(call.name);
        // A fresh rig for each row, so clock, logs and answer index start anew.
        RetryChainRig rig(call.answers);
        ASSERT_TRUE(rig.listen());
        RequestOptions options;
        // Present in every row, so that the rows differ by what is done with the token and not by
        // having one.
        options.cancelToken.emplace();
        // Called on the spot, which lets the future be const although the method and the retry
        // switch depend on the row.
        const auto future = [&] {
            if (!call.noRetryWrite)
                return start(rig.client->get(u"/data"_s, options));
            options.retry = HttpRetry::off;
            return start(rig.client->post(u"/data"_s, QJsonObject{{u"v"_s, 1}}, options));
        }();
        for (const qint64 pause : call.pauses) {
            // Waits until the pause is really pending. Advancing earlier would move the clock past
            // a timer that does not exist yet.
            ASSERT_TRUE(spinUntil([&] { return rig.clock.msUntilNextTimer() == pause; })) << pause;
            rig.clock.advance(pause);
        }
        if (call.duringPause != DuringPause::nothing) {
            // No pause has run out in these rows, so the one to wait for is the first, 1000 ms.
            ASSERT_TRUE(spinUntil([&] { return rig.clock.msUntilNextTimer() == 1000; }));
            if (call.duringPause == DuringPause::cancel) {
                // The call was started with these options, and cancelling through them still
                // reaches it. The clock is not moved: the call must end by itself, with the 503 it
                // already had.
                options.cancelToken->cancel();
            } else {
                // The user has to be gone before the pause ends, because the retry meets the
                // missing token only when it is about to be sent.
                rig.session->signIn(QString());
                rig.clock.advance(1000);
            }
        }
        ASSERT_TRUE(spinUntil([&] { return future.isSettled(); }));
        // Lets a surplus request or a late log entry turn up before the counts are checked.
        settle();

        const Outcome out = future.value();
        if (call.status) {
            ASSERT_TRUE(out.failure);
            EXPECT_EQ(out.failure->statusCode(), call.status);
        } else if (call.duringPause == DuringPause::signOut) {
            // This row has no expected status but is no success either: the refused retry ends the
            // call as cancelled.
            ASSERT_TRUE(out.failure);
            EXPECT_EQ(out.failure->kind(), HttpFailureKind::cancelled);
        } else {
            EXPECT_TRUE(out.ok());
            // Three attempts, but one response entry: the two 503 answers before it leave none.
            EXPECT_EQ(rig.logged(u"http-response"_s), 1);
        }
        EXPECT_EQ(rig.server.requests().size(), call.sent);
        EXPECT_EQ(rig.logged(u"http-request"_s), call.requestEntries);
        EXPECT_EQ(rig.logged(u"http-error"_s), call.errorEntries);
        EXPECT_EQ(rig.records(), call.failureRecords);
        // The single error entry must be about the failure that ended the call. After 503, 503,
        // 503, 500 it has to say 500, not the status of an earlier attempt.
        if (call.status && call.errorEntries == 1) {
            const LogRecord &error = *std::find_if(rig.log->history().begin(), rig.log->history().end(),
                                                   [](const LogRecord &r) { return r.key == u"http-error"_s; });
            EXPECT_TRUE(error.message.contains(u"\nStatus: "_s + QString::number(*call.status)))
                << error.message.toStdString();
        }
    }
}
