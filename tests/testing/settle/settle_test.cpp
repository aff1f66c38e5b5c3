// The waiting tools themselves: settleUntilQuiet returns once what a test
// cannot move on by itself has ended (answers on the wire, delayed answers,
// virtual timers due now, slice jobs) and leaves alone what waits on purpose
// (held answers, timers further ahead); waitUntil fails the test with a
// report of what was busy.
#include "settle/settle.h"

#include "clock/virtualclock.h"
#include "core/kernel/future.h"
#include "core/kernel/slicescheduler.h"
#include "core/network/httpclient.h"
#include "core/network/httptransport.h"
#include "http/fakehttpserver.h"

#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

class SettleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        server.on("GET", u"/a"_s, always(200, R"({"n":1})"));
        client = HttpClient::create(server.baseUrl().toString(), {}, {}, clock);
    }
    void TearDown() override
    {
        client.reset();
        server.close();
        waitUntil([] { return httpTransfersInFlight() == 0; }, u"the test's requests to end"_s);
        settleUntilQuiet();
    }

    // Starts a GET whose continuation (after the answer) raises `ran`.
    Future<int> fetch(const QString &path)
    {
        return Future<int>::fromTask([](std::shared_ptr<HttpClient> http, QString path, bool *ran) -> QCoro::Task<int> {
            const HttpResponse response = co_await http->get(std::move(path));
            *ran = true;
            co_return response.statusCode;
        }(client, path, &ran));
    }

    VirtualClock clock;
    FakeHttpServer server;
    std::shared_ptr<HttpClient> client;
    bool ran = false;
};

TEST_F(SettleTest, ReturnsOnceTheAnswerCameAndItsContinuationRan)
{
    const Future<int> status = fetch(u"/a"_s);
    EXPECT_FALSE(ran);
    ASSERT_TRUE(settleUntilQuiet());
    EXPECT_TRUE(ran);
    ASSERT_TRUE(status.isSettled());
    EXPECT_EQ(status.value(), 200);
    EXPECT_EQ(httpTransfersInFlight(), 0);
}

TEST_F(SettleTest, AHeldAnswerIsParkedUntilReleasedAndADelayedOneIsWaitedOut)
{
    server.setHoldAnswers(true);
    const Future<int> held = fetch(u"/a"_s);
    ASSERT_TRUE(settleUntilQuiet()) << "a held answer does not keep it waiting";
    EXPECT_EQ(server.heldCount(), 1) << "but the request has reached the server";
    EXPECT_FALSE(ran);

    server.setHoldAnswers(false);
    server.releaseHeld();
    ASSERT_TRUE(settleUntilQuiet());
    EXPECT_TRUE(ran) << "released, the answer is waited for";
    EXPECT_TRUE(held.isSettled());

    ran = false;
    ScriptedResponse late = answer(200, R"({"n":2})");
    late.delayMs = 150;
    server.enqueue("GET", u"/a"_s, late);
    const Future<int> delayed = fetch(u"/a"_s);
    ASSERT_TRUE(settleUntilQuiet());
    EXPECT_TRUE(ran);
    EXPECT_TRUE(delayed.isSettled());
    EXPECT_EQ(server.delayedCount(), 0);
}

TEST(Settle, FiresVirtualTimersDueNowAndLeavesLaterOnes)
{
    VirtualClock clock;
    int now = 0;
    int later = 0;
    const TimerHandle due = clock.singleShot(0, [&] { ++now; });
    const TimerHandle ahead = clock.singleShot(1, [&] { ++later; });
    ASSERT_TRUE(settleUntilQuiet());
    EXPECT_EQ(now, 1);
    EXPECT_EQ(later, 0) << "time does not move";
    EXPECT_EQ(clock.pendingTimers(), 1);
    clock.advance(1);
    EXPECT_EQ(later, 1);
}

TEST(Settle, RunsAQueuedSliceJobToItsEnd)
{
    auto clock = std::make_shared<VirtualClock>();
    SliceScheduler scheduler(TimeServices{clock, clock});
    QObject owner;
    int steps = 0;
    scheduler.post(&owner, [&] { return ++steps < 500; });
    EXPECT_EQ(SliceScheduler::queuedEverywhere(), 1);
    ASSERT_TRUE(settleUntilQuiet());
    EXPECT_EQ(steps, 500);
    EXPECT_TRUE(scheduler.idle());
}

// A peer that takes connections and never answers: the request stays in
// flight, unlike one a fake server parks on purpose.
TEST(Settle, WaitUntilFailsWithWhatItWaitedForAndWhatWasBusy)
{
    VirtualClock clock;
    QTcpServer mute;
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost));
    std::vector<std::unique_ptr<QTcpSocket>> accepted;
    QObject::connect(&mute, &QTcpServer::newConnection, &mute, [&] {
        while (QTcpSocket *socket = mute.nextPendingConnection())
            accepted.emplace_back(socket);
    });
    auto client = HttpClient::create(u"http://127.0.0.1:%1"_s.arg(mute.serverPort()), {}, {}, clock);
    RequestOptions once;
    once.retry = HttpRetry::off;
    const Future<HttpResponse> pending = Future<HttpResponse>::fromTask(client->get(u"/x"_s, once));

    bool held = true;
    EXPECT_NONFATAL_FAILURE(held = waitUntil([] { return false; }, u"a condition that never holds"_s, 300),
                            "a condition that never holds; busy: 1 request(s) unanswered");
    EXPECT_FALSE(held);

    // The peer goes (Qt sends again once on a new connection when the first
    // one closes unanswered): the request fails, nothing is left running.
    ASSERT_TRUE(waitUntil([&] { return !accepted.empty(); }, u"the connection at the peer"_s));
    mute.close();
    for (const auto &socket : accepted)
        socket->abort();
    ASSERT_TRUE(waitUntil([&] { return pending.isSettled(); }, u"the failed request"_s));
    EXPECT_TRUE(pending.hasError());
    EXPECT_TRUE(settleUntilQuiet());
}

} // namespace
