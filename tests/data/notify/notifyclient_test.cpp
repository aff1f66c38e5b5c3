// The notify client against a loopback backend: each request's method, path
// and body, ids encoded as one segment, no transport retry on writes, the
// read-back of a write and the failures.
#include "data/notify/notifyexception.h"
#include "data/notify/tolvannotifyclient.h"

#include "clock/virtualclock.h"
#include "core/kernel/clock.h"
#include "core/network/httpclient.h"
#include "core/network/retryinterceptor.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "settle/settle.h"
#include "http/taskfailure.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Every field of the scripted response not set here keeps its default; the status is 200 unless a
// test passes another.
ScriptedResponse notifyAnswer(const QByteArray &body, int status = 200)
{
    ScriptedResponse response;
    response.status = status;
    response.body = body;
    return response;
}

// The id equals the one the tests pass in, while the rules [0] differ from the [0,15] that one
// test sends, so a result taken from the answer can be told from an echo of the request.
const QByteArray methodAnswer = R"({"id":"m1","channel":"sms","state":"live","firesAfterMinutes":[0]})";

// GoogleTest builds a new fixture for each test, so recorded requests, queued answers and clock
// time do not carry over.
class NotifyClientTest : public ::testing::Test {
protected:
    NotifyClientTest()
    {
        EXPECT_TRUE(server.listen());
        // The server listens before its base URL is read. The interceptor may repeat a request
        // three times with pauses of 10 ms, which pass on the virtual clock and therefore only
        // when a test advances it.
        client = std::make_shared<TolvanNotifyClient>(HttpClient::create(
            server.baseUrl().toString(), {2000, 2000, 2000},
            {std::make_shared<RetryInterceptor>(*clock, QList<qint64>{10, 10, 10})}, *clock));
    }
    // A body that is not a JSON object comes back as an empty object, so an empty body and a
    // broken one look the same here. The index must be below the number of recorded requests.
    [[nodiscard]] QJsonObject bodyOf(int index) const
    {
        return QJsonDocument::fromJson(server.requests().at(index).body).object();
    }
    // Members are built in this order and destroyed in reverse, so the client goes before the
    // server and the clock it was built with.
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    FakeHttpServer server;
    std::shared_ptr<TolvanNotifyClient> client;
};

TEST_F(NotifyClientTest, EveryRequestItsMethodPathAndBody)
{
    // The order of the checks matters. Disabling push is a DELETE on a path ending in /push and
    // needs a method in its answer, so /push is tested before the DELETE branch, which returns a
    // delete receipt.
    server.setFallback([](const RecordedRequest &request) {
        if (request.rawPath.endsWith("/push"))
            return notifyAnswer(R"({"method":)" + methodAnswer + "}");
        if (request.rawPath.endsWith("/methods"))
            return notifyAnswer(R"({"id":"m2","verificationSent":true})", 201);
        if (request.rawPath.endsWith("/resend"))
            return notifyAnswer(R"({"sameCode":true})");
        if (request.method == "DELETE")
            return notifyAnswer(R"({"deleted":true,"warning":"no_reachable_method_left"})");
        if (request.method == "GET")
            return notifyAnswer(R"({"clientId":"north-basin","unknown":false,"pushEnabled":true})");
        // Verify, rules and both PATCH calls end here and get the bare method, whereas the push
        // answers nest it under "method".
        return notifyAnswer(methodAnswer);
    });
    const QString s = u"north-basin"_s;
    const QString m = u"m1"_s;
    // Each runTask finishes before the next call starts, so the order of these calls is the order
    // of the rows in the table below.
    EXPECT_EQ(runTask(client->read(s)).pushEnabled, true);
    EXPECT_EQ(runTask(client->addMethod(s, u"sms"_s, u"Night"_s, u"+44 7700"_s)).id, u"m2"_s);
    EXPECT_EQ(runTask(client->verify(s, m, 42)).id, m);
    EXPECT_TRUE(runTask(client->resend(s, m)).sameCode);
    // Rules 0 and 15 are sent but the answer holds only 0, so the returned method must come from
    // the answer.
    EXPECT_EQ(runTask(client->setRules(s, m, {0, 15}, true)).firesAfterMinutes, (QList<int>{0}));
    (void)runTask(client->rename(s, m, u"Desk"_s));
    (void)runTask(client->setStatusUpdates(s, m, false));
    EXPECT_TRUE(runTask(client->deleteMethod(s, m)).leftUnreachable());
    EXPECT_EQ(runTask(client->enablePush(s)).id, m);
    EXPECT_EQ(runTask(client->disablePush(s)).id, m);

    const QList<RecordedRequest> requests = server.requests();
    // This has to be an ASSERT, since the loop below indexes the recorded requests up to 9.
    ASSERT_EQ(requests.size(), 10);
    struct Expected {
        QByteArray method;
        QByteArray path;
        // Null means that the request must carry no body at all, not even an empty object.
        const char *body;
    };
    const QList<Expected> expected{
        {"GET", "/me/notify/north-basin", nullptr},
        {"POST", "/me/notify/north-basin/methods", R"({"channel":"sms","label":"Night","value":"+44 7700"})"},
        {"POST", "/me/notify/north-basin/methods/m1/verify", R"({"code":42})"},
        {"POST", "/me/notify/north-basin/methods/m1/resend", nullptr},
        {"PUT", "/me/notify/north-basin/methods/m1/rules", R"({"afterMinutes":[0,15],"acknowledgeSilent":true})"},
        {"PATCH", "/me/notify/north-basin/methods/m1", R"({"label":"Desk"})"},
        {"PATCH", "/me/notify/north-basin/methods/m1", R"({"statusUpdates":false})"},
        {"DELETE", "/me/notify/north-basin/methods/m1", nullptr},
        {"POST", "/me/notify/north-basin/push", nullptr},
        {"DELETE", "/me/notify/north-basin/push", nullptr},
    };
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(requests.at(i).method, expected.at(i).method) << i;
        // The raw path is compared, before any decoding, so a wrongly encoded segment would show.
        EXPECT_EQ(requests.at(i).rawPath, expected.at(i).path) << i;
        // Bodies are compared as parsed objects, so key order and spacing do not matter.
        if (expected.at(i).body)
            EXPECT_EQ(bodyOf(i), QJsonDocument::fromJson(expected.at(i).body).object()) << i;
        else
            EXPECT_TRUE(requests.at(i).body.isEmpty()) << i;
    }
    // The code goes as a JSON integer, not a text.
    EXPECT_TRUE(bodyOf(2).value(u"code"_s).isDouble());
}

TEST_F(NotifyClientTest, IdsAreOneEncodedSegment)
{
    server.setFallback([](const RecordedRequest &) { return notifyAnswer(methodAnswer); });
    (void)runTask(client->rename(u"north basin/../x"_s, u"m 1/verify?x#y"_s, u"Desk"_s));
    (void)runTask(client->read(u"a%2Fb"_s));
    const QList<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    // Space, slash, question mark and hash become %20, %2F, %3F and %23. The dots stay, but with
    // both slashes encoded they cannot form a segment of their own.
    EXPECT_EQ(requests.at(0).rawPath, "/me/notify/north%20basin%2F..%2Fx/methods/m%201%2Fverify%3Fx%23y");
    // A percent sign in an id is encoded too: a%2Fb goes out as a%252Fb and decodes once to the
    // same id.
    EXPECT_EQ(requests.at(1).rawPath, "/me/notify/a%252Fb");
    EXPECT_EQ(TolvanNotifyClient::methodPath(u"s"_s, u"id"_s), u"/me/notify/s/methods/id"_s);
}

TEST_F(NotifyClientTest, WritesAreNeverRetriedReadsAre)
{
    // 503 is a status that the read at the end of this test does retry, so a single request per
    // write is due to the method, not to the status.
    server.setFallback([](const RecordedRequest &) { return notifyAnswer(R"({"detail":"busy"})", 503); });
    const auto write = failureOf<NotifyException>(client->verify(u"s"_s, u"m"_s, 1));
    ASSERT_TRUE(write);
    EXPECT_EQ(write->status(), 503);
    EXPECT_EQ(write->text(), u"busy"_s);
    clock->advance(1000); // past every retry pause
    // Settling after the advance gives a replay time to arrive; without it a count of 1 could just
    // mean "not yet".
    settleUntilQuiet();
    EXPECT_EQ(server.requests().size(), 1) << "no write is replayed";

    server.clearRequests();
    // The calls return different types, so each is wrapped in a coroutine without a result. The
    // closures must stay in the list while their coroutines run, because captures are reached
    // through the closure.
    const QList<std::function<QCoro::Task<>()>> writes{
        [&]() -> QCoro::Task<> { (void)co_await client->addMethod(u"s"_s, u"sms"_s, u"l"_s, u"v"_s); },
        [&]() -> QCoro::Task<> { (void)co_await client->resend(u"s"_s, u"m"_s); },
        [&]() -> QCoro::Task<> { (void)co_await client->setRules(u"s"_s, u"m"_s, {}, false); },
        [&]() -> QCoro::Task<> { (void)co_await client->rename(u"s"_s, u"m"_s, u"l"_s); },
        [&]() -> QCoro::Task<> { (void)co_await client->setStatusUpdates(u"s"_s, u"m"_s, true); },
        [&]() -> QCoro::Task<> { (void)co_await client->deleteMethod(u"s"_s, u"m"_s); },
        [&]() -> QCoro::Task<> { (void)co_await client->enablePush(u"s"_s); },
        [&]() -> QCoro::Task<> { (void)co_await client->disablePush(u"s"_s); },
    };
    for (const auto &write : writes)
        EXPECT_TRUE(failureOf<NotifyException>(write()));
    clock->advance(1000);
    settleUntilQuiet();
    EXPECT_EQ(server.requests().size(), writes.size());

    server.clearRequests();
    // The two queued answers are used in turn and come before the 503 fallback.
    server.enqueue("GET", u"/me/notify/s"_s, notifyAnswer(R"({})", 503));
    server.enqueue("GET", u"/me/notify/s"_s, notifyAnswer(R"({"unknown":false})"));
    // The read waits out its retry pause on the clock.
    const Future<NotifySelf> read = Future<NotifySelf>::fromTask(client->read(u"s"_s));
    // The clock may move only once the pause is set. Advanced earlier, the pause would start from
    // the later time and nothing would end it.
    ASSERT_TRUE(waitUntil([&] { return clock->msUntilNextTimer() == std::optional<qint64>(10); },
                          u"the retry pause after the first answer"_s));
    clock->advance(10);
    ASSERT_TRUE(waitUntil([&] { return read.isSettled(); }, u"the retried read"_s));
    EXPECT_FALSE(read.value().unknown);
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(NotifyClientTest, AWriteWithoutAReadableMethodFailsAsReadBack)
{
    // All four answers have status 200, so only their bodies can cause the failure: empty, a blank
    // id, a method outside "method", and an array in place of an object.
    server.enqueue("PATCH", u"/me/notify/s/methods/m"_s, notifyAnswer(""));
    server.enqueue("PATCH", u"/me/notify/s/methods/m"_s, notifyAnswer(R"({"id":"  "})"));
    server.enqueue("POST", u"/me/notify/s/push"_s, notifyAnswer(methodAnswer)); // not under "method"
    server.enqueue("POST", u"/me/notify/s/methods/m/verify"_s, notifyAnswer(R"(["m"])"));
    // The two renames take the two PATCH answers in the order they were queued.
    const QList<std::function<QCoro::Task<NotifyMethod>()>> writes{
        [&] { return client->rename(u"s"_s, u"m"_s, u"l"_s); },
        [&] { return client->rename(u"s"_s, u"m"_s, u"l"_s); },
        [&] { return client->enablePush(u"s"_s); },
        [&] { return client->verify(u"s"_s, u"m"_s, 1); },
    };
    for (const auto &write : writes) {
        const auto failure = failureOf<NotifyException>(write());
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->code(), std::optional(u"read_back_failed"_s));
    }
    // A receipt without a body is an empty receipt, not a failure.
    server.enqueue("DELETE", u"/me/notify/s/methods/m"_s, notifyAnswer(""));
    EXPECT_FALSE(runTask(client->deleteMethod(u"s"_s, u"m"_s)).warning);
}

TEST_F(NotifyClientTest, AFailureWithoutAnAnswer)
{
    server.close(); // nobody listens: the connection is refused
    // A write is used because it is not retried, so the failure arrives without moving the clock.
    const auto failure = failureOf<NotifyException>(client->addMethod(u"s"_s, u"sms"_s, u"l"_s, u"v"_s));
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->status());
    // With no answer to read a message from, the text falls back to that of the transport error.
    EXPECT_EQ(failure->text(), failure->error()->message());
}

} // namespace
