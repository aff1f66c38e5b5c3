// The retry policy: which failures are sent again, the 1, 2 and 4 s pauses on
// the virtual clock, the no-retry switch, and writes retried like reads.
#include "httptesthelpers.h"

#include "clock/virtualclock.h"
#include "core/network/retryinterceptor.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;

namespace {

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
    const qint64 startedAt = clock.monotonicMs();
    for (const auto &[seen, pause] : {std::pair{1, 1000}, std::pair{2, 2000}, std::pair{3, 4000}}) {
        ASSERT_TRUE(pausedAfter(seen, pause)) << "after request " << seen;
        clock.advance(pause - 1);
        settle(20);
        EXPECT_EQ(server.requests().size(), seen) << "sent before the pause ended";
        clock.advance(1);
    }
    ASSERT_TRUE(spinUntil([&] { return future.isSettled(); }));
    EXPECT_EQ(server.requests().size(), 4);
    EXPECT_EQ(clock.monotonicMs() - startedAt, 7000);
    EXPECT_EQ(future.value().failure->statusCode(), 503);
    EXPECT_EQ(future.value().failure->request().retryAttempt(), 3);
}

TEST_F(RetryTest, ARetryThatSucceedsAnswersTheCall)
{
    server.enqueue("PUT", u"/item"_s, answer(502));
    server.on("PUT", u"/item"_s, always(200, R"({"saved":true})"));
    // A write without the no-retry switch is retried like a read.
    const auto future = start(client->put(u"/item"_s, QJsonObject{{u"v"_s, 1}}));
    ASSERT_TRUE(pausedAfter(1, 1000));
    clock.advance(1000);
    ASSERT_TRUE(spinUntil([&] { return future.isSettled(); }));
    ASSERT_TRUE(future.value().ok());
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests().last().body, R"({"v":1})");
}

TEST_F(RetryTest, FinalStatusesAndSwitchedOffRequestsAreNotRetried)
{
    for (int status : {400, 401, 403, 404, 409, 501}) {
        server.clearRequests();
        server.setFallback(always(status));
        const Outcome out = run(client->get(u"/x"_s));
        EXPECT_EQ(out.failure->statusCode(), status);
        EXPECT_EQ(server.requests().size(), 1) << status;
        EXPECT_EQ(clock.pendingTimers(), 0) << status;
    }
    server.clearRequests();
    server.setFallback(always(503));
    RequestOptions once;
    once.setNoRetry();
    const Outcome out = run(client->post(u"/step-up"_s, QJsonObject{}, once));
    EXPECT_EQ(out.failure->statusCode(), 503);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(RetryPolicy, DecidesByKindStatusAndCause)
{
    RequestOptions request;
    const auto withStatus = [&](int status) {
        HttpResponse response;
        response.statusCode = status;
        return HttpFailure(HttpFailureKind::badResponse, request, response);
    };
    for (int status : {408, 429, 440, 460, 499, 500, 502, 503, 504, 520, 521, 522, 523, 524, 525, 527, 598, 599})
        EXPECT_TRUE(RetryInterceptor::isRetryable(withStatus(status))) << status;
    for (int status : {400, 401, 403, 404, 409, 410, 422, 501, 505, 526})
        EXPECT_FALSE(RetryInterceptor::isRetryable(withStatus(status))) << status;

    EXPECT_TRUE(RetryInterceptor::isRetryable(HttpFailure(HttpFailureKind::badResponse, request)));
    EXPECT_FALSE(RetryInterceptor::isRetryable(HttpFailure(HttpFailureKind::cancelled, request)));
    for (auto kind : {HttpFailureKind::connectionTimeout, HttpFailureKind::sendTimeout,
                      HttpFailureKind::receiveTimeout, HttpFailureKind::connectionError,
                      HttpFailureKind::badCertificate, HttpFailureKind::unknown})
        EXPECT_TRUE(RetryInterceptor::isRetryable(HttpFailure(kind, request))) << httpFailureKindName(kind).toStdString();
    EXPECT_FALSE(RetryInterceptor::isRetryable(
        HttpFailure(HttpFailureKind::unknown, request, std::nullopt, {}, std::make_exception_ptr(FormatError("bad")))));
}
