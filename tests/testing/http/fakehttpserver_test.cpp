/*
 * Checks a scriptable HTTP server by sending it real requests over loopback sockets. A test first
 * registers handlers or queues answers, then sends through a QNetworkAccessManager or a raw
 * QTcpSocket, and last compares the reply with what the server recorded. Server and client share
 * one thread, so waiting for an answer has to spin an event loop; a plain blocking read would keep
 * the server from running. Raw sockets serve the cases that need exact bytes on the wire, namely
 * pipelining and a broken request line.
 */
#include "http/fakehttpserver.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;
using korvo::testing::FakeHttpServer;
using korvo::testing::RecordedRequest;
using korvo::testing::ScriptedResponse;

namespace {

ScriptedResponse text(const QByteArray &body, int status = 200)
{
    ScriptedResponse r;
    r.status = status;
    r.body = body;
    return r;
}

// The handler holds its own copy of the body, so it stays valid after the caller's argument is
// gone and can give the same answer to repeated requests.
FakeHttpServer::Handler replyWith(const QByteArray &body)
{
    return [body](const RecordedRequest &) { return text(body); };
}

// Spins the event loop until the reply finishes or the time-out passes.
bool waitFinished(QNetworkReply *reply, int timeoutMs = 5000)
{
    // A reply that is already finished will not emit the signal again, so entering the loop would
    // waste the whole time-out.
    if (reply->isFinished())
        return true;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so a timer still pending when this function returns
    // is dropped with the loop instead of firing on a dead object.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return reply->isFinished();
}

// The server lives on this thread, so blocking socket waits would starve it.
QByteArray readUntilClosed(QTcpSocket &socket, int timeoutMs = 5000)
{
    QByteArray received;
    QEventLoop loop;
    // Using the loop as context also ends this connection on return, which matters because the
    // lambda refers to the local buffer.
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] { received += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // If the peer has already closed, the disconnected signal is in the past and the loop would
    // only end by the time-out.
    if (socket.state() == QAbstractSocket::ConnectedState)
        loop.exec();
    // The last read picks up bytes that were buffered without a readyRead reaching the lambda,
    // such as those that came in before it was connected.
    return received + socket.readAll();
}

class FakeHttpServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // Waits for the reply before handing it over, so callers can read the body at once. A time-out
    // is a non-fatal failure and the unfinished reply is still returned. The caller owns the reply
    // and must let go of it before the fixture's network manager is destroyed.
    std::unique_ptr<QNetworkReply> send(const QByteArray &method, const QString &pathAndQuery,
                                        const QByteArray &body = {}, const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        // The URL is parsed from one joined string, so percent escapes and the query reach the
        // server as the test wrote them.
        QNetworkRequest request(QUrl(server.baseUrl().toString() + pathAndQuery));
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        std::unique_ptr<QNetworkReply> reply(nam.sendCustomRequest(request, method, body));
        EXPECT_TRUE(waitFinished(reply.get()));
        return reply;
    }

    // Gives 0 when no HTTP status arrived, because an invalid QVariant converts to 0.
    static int status(QNetworkReply *reply) { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

    FakeHttpServer server;
    QNetworkAccessManager nam;
};

TEST_F(FakeHttpServerTest, ListensOnLoopbackWithAFreePort)
{
    EXPECT_NE(server.port(), 0);
    EXPECT_EQ(server.baseUrl(), QUrl(u"http://127.0.0.1:%1"_s.arg(server.port())));
}

// GET /api/1/store/x matches both prefixes and the longer one wins. GET /api/2 has an exact route
// for POST only, so it falls to the short prefix. DELETE matches no route under any path and gets
// the default 404.
TEST_F(FakeHttpServerTest, RoutesExactThenLongestPrefixThenFallback)
{
    server.on("GET", u"/api/1/store/"_s, replyWith("exact"));
    server.onPrefix("GET", u"/api/"_s, replyWith("short prefix"));
    server.onPrefix("GET", u"/api/1/"_s, replyWith("long prefix"));
    server.on("POST", u"/api/2"_s, replyWith("post only"));

    struct Case { QByteArray method; QString path; int status; QByteArray body; };
    const QList<Case> cases = {
        {"GET", u"/api/1/store/"_s, 200, "exact"},
        {"GET", u"/api/1/store/x"_s, 200, "long prefix"},
        {"GET", u"/api/2"_s, 200, "short prefix"},
        {"POST", u"/api/2"_s, 200, "post only"},
        {"DELETE", u"/api/1/store/"_s, 404, R"({"detail":"not found"})"},
        {"GET", u"/other"_s, 404, R"({"detail":"not found"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.method + ' ' + c.path.toUtf8()).constData());
        auto reply = send(c.method, c.path);
        EXPECT_EQ(status(reply.get()), c.status);
        EXPECT_EQ(reply->readAll(), c.body);
    }

    // Registering the same method and path again replaces the earlier handler.
    server.on("GET", u"/api/1/store/"_s, replyWith("replaced"));
    server.setFallback([](const RecordedRequest &r) { return text("fallback " + r.method, 418); });
    EXPECT_EQ(send("GET", u"/api/1/store/"_s)->readAll(), "replaced");
    auto reply = send("PUT", u"/nowhere"_s);
    EXPECT_EQ(status(reply.get()), 418);
    EXPECT_EQ(reply->readAll(), "fallback PUT");
}

// The queue is kept per method and path: the POST entry put between the two GET entries neither
// delays nor answers a GET. Once the GET queue is empty, the standing handler takes over again.
TEST_F(FakeHttpServerTest, QueuedResponsesComeFirstAndInOrder)
{
    server.on("GET", u"/poll"_s, replyWith("handler"));
    server.enqueue("GET", u"/poll"_s, text("first"));
    server.enqueue("POST", u"/poll"_s, text("other method"));
    server.enqueue("GET", u"/poll"_s, text("second", 503));

    EXPECT_EQ(send("GET", u"/poll"_s)->readAll(), "first");
    auto second = send("GET", u"/poll"_s);
    EXPECT_EQ(status(second.get()), 503);
    EXPECT_EQ(second->readAll(), "second");
    EXPECT_EQ(send("GET", u"/poll"_s)->readAll(), "handler");
    EXPECT_EQ(send("POST", u"/poll"_s)->readAll(), "other method");
}

TEST_F(FakeHttpServerTest, RecordsMethodPathQueryHeadersAndBody)
{
    int signalled = 0;
    QObject::connect(&server, &FakeHttpServer::requestReceived, [&](const RecordedRequest &) { ++signalled; });

    // No route is registered, so the answer is 404, yet the request must still be recorded and
    // signalled.
    auto reply = send("POST", u"/sites/a%20b/x%2Fy?q=a%2Bb%26c&flag=&n=1"_s, R"({"k":1})",
                      {{"X-Custom-Thing", "Value One"}, {"Authorization", "Bearer t0k"}});
    EXPECT_EQ(status(reply.get()), 404);

    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(signalled, 1);
    const RecordedRequest r = server.requests().first();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.rawPath, "/sites/a%20b/x%2Fy");
    EXPECT_EQ(r.path, u"/sites/a b/x/y"_s);
    // The query has to be split before it is decoded. Decoding %26 first would turn the value into
    // "a+b" and a stray item "c".
    EXPECT_EQ(r.query.queryItemValue(u"q"_s, QUrl::FullyDecoded), u"a+b&c"_s);
    EXPECT_TRUE(r.query.hasQueryItem(u"flag"_s));
    EXPECT_EQ(r.query.queryItemValue(u"n"_s), u"1"_s);
    // Header names are stored in lower case and the lookup is exact, so the spelling that was sent
    // finds nothing.
    EXPECT_EQ(r.headers.value("x-custom-thing"), "Value One");
    EXPECT_EQ(r.headers.value("authorization"), "Bearer t0k");
    EXPECT_EQ(r.headers.value("content-length"), "7");
    EXPECT_FALSE(r.headers.contains("X-Custom-Thing"));
    EXPECT_EQ(r.body, R"({"k":1})");

    server.clearRequests();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FakeHttpServerTest, WritesStatusHeadersAndDefaultContentType)
{
    server.on("GET", u"/json"_s, replyWith(R"({"ok":true})"));
    server.on("GET", u"/typed"_s, [](const RecordedRequest &) {
        ScriptedResponse r = text("plain", 201);
        r.headers = {{"Content-Type", "text/plain"}, {"X-Trace", "abc"}};
        return r;
    });
    // An empty 204 answer must not get the default JSON content type.
    server.on("GET", u"/empty"_s, [](const RecordedRequest &) { return text({}, 204); });

    auto json = send("GET", u"/json"_s);
    EXPECT_EQ(json->header(QNetworkRequest::ContentTypeHeader).toString(), u"application/json"_s);
    EXPECT_EQ(json->readAll(), R"({"ok":true})");

    auto typed = send("GET", u"/typed"_s);
    EXPECT_EQ(status(typed.get()), 201);
    EXPECT_EQ(typed->rawHeader("Content-Type"), "text/plain");
    EXPECT_EQ(typed->rawHeader("X-Trace"), "abc");
    EXPECT_EQ(typed->readAll(), "plain");

    auto empty = send("GET", u"/empty"_s);
    EXPECT_EQ(status(empty.get()), 204);
    EXPECT_EQ(empty->error(), QNetworkReply::NoError);
    EXPECT_FALSE(empty->hasRawHeader("Content-Type"));
}

TEST_F(FakeHttpServerTest, DelaysTheAnswer)
{
    ScriptedResponse slow = text("late");
    slow.delayMs = 200;
    server.enqueue("GET", u"/slow"_s, slow);

    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(server.baseUrl().toString() + u"/slow"_s))));
    // The request is recorded on arrival, before its 200 ms delay is over, so the reply must still
    // be open at this point.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_FALSE(reply->isFinished());
    ASSERT_TRUE(waitFinished(reply.get()));
    EXPECT_GE(clock.elapsed(), 150); // timers may fire slightly early
    EXPECT_EQ(reply->readAll(), "late");
}

TEST_F(FakeHttpServerTest, DropsTheConnectionWithoutAnswering)
{
    // A handler is used rather than one queued answer because the network manager may repeat a
    // request whose connection closed early. Each attempt is dropped, and the count checked below
    // is a lower bound for the same reason.
    server.on("GET", u"/drop"_s, [](const RecordedRequest &) {
        ScriptedResponse r;
        r.dropConnection = true;
        return r;
    });
    auto reply = send("GET", u"/drop"_s);
    EXPECT_NE(reply->error(), QNetworkReply::NoError);
    EXPECT_FALSE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    EXPECT_GE(server.requests().size(), 1);
}

TEST_F(FakeHttpServerTest, NeverAnswersButKeepsTheConnection)
{
    ScriptedResponse silent;
    silent.neverAnswer = true;
    server.enqueue("GET", u"/silent"_s, silent);

    std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(server.baseUrl().toString() + u"/silent"_s))));
    ASSERT_TRUE(server.waitForRequests(1));
    korvo::testing::settleUntilQuiet(); // the silent connection counts as parked
    EXPECT_EQ(server.parkedCount(), 1);
    EXPECT_FALSE(reply->isFinished());
    reply->abort();
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(FakeHttpServerTest, KeepsTheConnectionAliveAcrossRequests)
{
    server.on("GET", u"/a"_s, replyWith("a"));
    EXPECT_EQ(send("GET", u"/a"_s)->readAll(), "a");
    EXPECT_EQ(send("GET", u"/a"_s)->readAll(), "a");
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.connectionCount(), 1);
    // Connections are numbered from 1, and both requests carry the number of the one they shared.
    EXPECT_EQ(server.requests().at(0).connection, 1);
    EXPECT_EQ(server.requests().at(1).connection, 1);
}

// Raw socket: two pipelined requests, the first one delayed, must be answered
// in order; a request with "Connection: close" ends the connection.
TEST_F(FakeHttpServerTest, AnswersPipelinedRequestsInOrderAndHonoursClose)
{
    // The second request could be answered at once, so only a server that holds it back for the
    // delayed first one passes the order check.
    ScriptedResponse slow = text("one");
    slow.delayMs = 100;
    server.enqueue("GET", u"/1"_s, slow);
    server.on("POST", u"/2"_s, [](const RecordedRequest &r) { return text("two:" + r.body); });

    QTcpSocket socket;
    socket.connectToHost(u"127.0.0.1"_s, server.port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write("GET /1 HTTP/1.1\r\nHost: x\r\n\r\n"
                 "POST /2 HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nConnection: close\r\n\r\nabc");

    const QByteArray received = readUntilClosed(socket);

    // The server must have closed the socket itself; otherwise the read would have run into its
    // time-out with the socket still connected.
    EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState);
    // Searching for the blank line together with the body finds where each answer's body starts,
    // not a chance match in a header.
    const qsizetype one = received.indexOf("\r\n\r\none");
    const qsizetype two = received.indexOf("\r\n\r\ntwo:abc");
    ASSERT_GE(one, 0) << received.constData();
    ASSERT_GE(two, 0) << received.constData();
    EXPECT_LT(one, two);
    EXPECT_TRUE(received.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(received.contains("Connection: close\r\n"));
}

TEST_F(FakeHttpServerTest, RejectsMalformedRequestLines)
{
    QTcpSocket socket;
    socket.connectToHost(u"127.0.0.1"_s, server.port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write("NONSENSE\r\n\r\n");
    EXPECT_TRUE(readUntilClosed(socket).startsWith("HTTP/1.1 400 "));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FakeHttpServerTest, WaitForRequestsTimesOut)
{
    // Zero requests are already there, so this holds without waiting.
    EXPECT_TRUE(server.waitForRequests(0, 10));
    EXPECT_FALSE(server.waitForRequests(1, 50));
}

} // namespace
