// The client and its chain rules against the loopback server: pass, resolve
// and reject in each phase, cancelled failures offered to every error step,
// bad statuses, time-outs on the virtual clock (one receive timer however the
// answer arrives), cancellation, and addresses that reach the wire exactly as
// encoded.
#include "httptesthelpers.h"

#include "clock/virtualclock.h"
#include "core/network/errorbody.h"
#include "core/network/jsontext.h"
#include "core/network/maphttpexception.h"
#include "core/network/retryinterceptor.h"
#include "core/url/urlencoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;

namespace {

// The probes made here all write to one trail, as "name:phase", so a test can compare the exact
// order of steps across the chain. Time-outs run on a virtual clock and pass only when a test
// advances it.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // The probe keeps a pointer to the fixture's trail, so it must not be used after the fixture
    // is gone.
    std::shared_ptr<ProbeInterceptor> probe(const QString &name)
    {
        return std::make_shared<ProbeInterceptor>(name, &trail);
    }
    // Without arguments this is a client with no steps, which shows what the client does by
    // itself. The third time-out, 30 seconds, is the one that the receive tests count down.
    std::shared_ptr<HttpClient> client(HttpClient::Chain chain = {}, HttpTimeouts timeouts = {15'000, 15'000, 30'000})
    {
        return HttpClient::create(server.baseUrl().toString(), timeouts, std::move(chain), clock);
    }

    FakeHttpServer server;
    korvo::testing::VirtualClock clock;
    // Grows over the whole test; a test with two parts clears it between them.
    QStringList trail;
};

// Has no response, as a step that refuses a request does so before anything is sent.
HttpFailure failureFor(const RequestOptions &options, HttpFailureKind kind)
{
    return HttpFailure(kind, options, std::nullopt, u"refused by a step"_s);
}

// Counts the timers a client starts on the clock it wraps.
class CountingTimerFactory final : public TimerFactory {
public:
    // Keeps a reference, so the wrapped factory must outlive this one.
    explicit CountingTimerFactory(TimerFactory &inner)
        : m_inner(inner)
    {
    }
    TimerHandle singleShot(qint64 ms, std::function<void()> fn) override
    {
        // Counts starts and is not lowered when a timer ends, so a timer that is dropped and
        // replaced shows up as two.
        ++started;
        return m_inner.singleShot(ms, std::move(fn));
    }
    TimerHandle repeating(qint64 ms, std::function<void()> fn) override
    {
        ++started;
        return m_inner.repeating(ms, std::move(fn));
    }
    int started = 0;

private:
    TimerFactory &m_inner;
};

// Answers one request on 127.0.0.1 with its headers (at once, or with the
// first piece) and its body in the pieces that the test sends.
class PiecemealPeer {
public:
    // The body length is announced up front, so the client goes on waiting until that many bytes
    // have come. With headAtOnce false the headers are held back until the first send().
    bool listen(qsizetype bodyLength, bool headAtOnce = true)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, bodyLength, headAtOnce] {
            // The socket is a child of the server and goes with it, so it is not deleted here.
            m_socket = m_server.nextPendingConnection();
            QObject::connect(m_socket, &QTcpSocket::readyRead, m_socket, [this, bodyLength, headAtOnce] {
                // A request may arrive in several reads, so the bytes are collected until the
                // blank line that ends the headers has been seen.
                m_seen += m_socket->readAll();
                // The flag keeps a later read from preparing the headers a second time.
                if (!m_answered && m_seen.contains("\r\n\r\n")) {
                    m_answered = true;
                    m_head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                        + QByteArray::number(bodyLength) + "\r\nConnection: close\r\n\r\n";
                    // The exchange leaves the stored headers empty, which is how send() knows that
                    // they have already gone out.
                    if (headAtOnce)
                        m_socket->write(std::exchange(m_head, {}));
                }
            });
        });
        return m_server.listen(QHostAddress::LocalHost);
    }
    // Valid after listen(), which is when the port is chosen.
    [[nodiscard]] QString baseUrl() const { return u"http://127.0.0.1:%1"_s.arg(m_server.serverPort()); }
    // True once the request has been read, even if the headers of the answer are still held back.
    bool waitForRequest() { return spinUntil([&] { return m_answered; }); }
    // Call this after waitForRequest() has succeeded, since there is no socket before that.
    void send(const QByteArray &piece)
    {
        // Puts the held headers in front of the first piece; from then on the stored headers are
        // empty and the piece goes out alone.
        m_socket->write(std::exchange(m_head, {}) + piece);
        // Hands the bytes to the system now instead of at the next turn of the event loop.
        m_socket->flush();
    }

private:
    QTcpServer m_server;
    QTcpSocket *m_socket = nullptr;
    QByteArray m_seen;
    QByteArray m_head; // not sent yet
    bool m_answered = false;
};

} // namespace

// Follows one successful request through two steps and back, including a header that the first
// step adds.
TEST_F(HttpClientTest, SendsThroughTheChainAndDecodesTheAnswer)
{
    // Wraps the received body, so {"n":1} comes back as {"got":{"n":1}} and proves both the
    // encoding and the decoding.
    server.on("POST", u"/items"_s, [](const RecordedRequest &r) { return answer(201, "{\"got\":" + r.body + "}"); });
    auto a = probe(u"a"_s);
    a->onRequestAct = [](RequestOptions &o) {
        o.headers.set(u"X-Step"_s, u"a"_s);
        // An empty optional means that the step lets the request go on, with the changes it made
        // to the options.
        return std::nullopt;
    };
    const Outcome out = run(client({a, probe(u"b"_s)})->post(u"/items"_s, QJsonObject{{u"n"_s, 1}}));

    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.response->statusCode, 201);
    EXPECT_EQ(out.response->statusMessage, u"Created"_s);
    EXPECT_EQ(out.response->data.toObject().value(u"got"_s).toObject().value(u"n"_s).toInt(), 1);
    // Responses visit the steps in the same order as requests, not in reverse.
    EXPECT_EQ(trail, (QStringList{u"a:request"_s, u"b:request"_s, u"a:response"_s, u"b:response"_s}));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(header(server.requests().first(), "X-Step"), "a");
    EXPECT_EQ(header(server.requests().first(), "Content-Type"), "application/json");
}

// A bad status turns an answer into a failure before the chain sees it, so the step gets an error
// and no response.
TEST_F(HttpClientTest, AStatusOutside2xxIsABadResponseThatCarriesTheAnswer)
{
    server.on("GET", u"/missing"_s, always(404, R"({"detail":"gone"})"));
    const Outcome out = run(client({probe(u"a"_s)})->get(u"/missing"_s));

    ASSERT_TRUE(out.failure);
    EXPECT_EQ(out.failure->kind(), HttpFailureKind::badResponse);
    EXPECT_EQ(out.failure->statusCode(), 404);
    // The body is decoded and kept on the failure; the error steps and the mapping depend on it.
    EXPECT_EQ(tolvanErrorDetail(out.failure->response()->data), u"gone"_s);
    EXPECT_EQ(trail, (QStringList{u"a:request"_s, u"a:error"_s}));
}

TEST_F(HttpClientTest, ARequestForTheBytesLeavesASuccessUndecodedButStillDecodesAFailure)
{
    server.on("POST", u"/batch"_s, always(200, R"({"results":[1]})"));
    server.on("POST", u"/refused"_s, always(504, R"({"error":"upstream_timeout"})"));
    const auto raw = [](const QString &path) {
        RequestOptions options;
        options.method = QByteArrayLiteral("POST");
        options.path = path;
        // Applies to a success alone: the caller gets the bytes in body, and data stays null. The
        // second request uses the same option and still has its 504 body decoded, so that the
        // error can be read.
        options.decodeSuccessBody = false;
        return options;
    };
    const Outcome ok = run(client()->send(raw(u"/batch"_s)));
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok.response->body, QByteArray(R"({"results":[1]})"));
    EXPECT_TRUE(ok.response->data.isNull());

    const Outcome failed = run(client()->send(raw(u"/refused"_s)));
    ASSERT_TRUE(failed.failure);
    EXPECT_EQ(failed.failure->response()->data.toObject().value(u"error"_s).toString(), u"upstream_timeout"_s);
}

// Compares the app's own string writer with Qt's, byte for byte, on text that is easy to get
// wrong: quotes, control characters, characters outside the basic plane and halves of surrogate
// pairs.
TEST(JsonText, StringsAreWrittenAsAJsonDocumentWritesThem)
{
    const QString cases[] = {
        u""_s, u"SELECT \"a\" FROM t WHERE x = '\\d'"_s, u"tab\tnew\nline\r\b\f\u0001\u001f\u007f"_s,
        u"é € 𝄞 ✓"_s, QString(QChar(0xd800)) + u"lone"_s, u"end"_s + QString(QChar(0xdc00)),
    };
    for (const QString &text : cases) {
        // A document needs an array or object at the top, so the text is wrapped in an array and
        // the brackets cut off again: the empty text gives [""], four bytes, of which the middle
        // two are kept.
        const QByteArray list = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        EXPECT_EQ(jsonString(text), list.mid(1, list.size() - 2)) << text.toStdString();
        EXPECT_EQ(compactJson(text), jsonString(text));
    }
}

// An ordinary rejection in the request phase ends the call on the spot.
TEST_F(HttpClientTest, ARequestStepThatRejectsSkipsEverythingAfterIt)
{
    auto a = probe(u"a"_s);
    a->onRequestAct = [](RequestOptions &o) { return RequestStep::reject(failureFor(o, HttpFailureKind::unknown)); };
    const Outcome out = run(client({probe(u"first"_s), a, probe(u"b"_s)})->get(u"/x"_s));

    ASSERT_TRUE(out.failure);
    EXPECT_EQ(out.failure->message(), u"refused by a step"_s);
    // There are no error entries, not even for the steps that had already seen the request;
    // compare the cancelled case below.
    EXPECT_EQ(trail, (QStringList{u"first:request"_s, u"a:request"_s}));
    EXPECT_TRUE(server.requests().isEmpty());
}

// Same set-up as above apart from the kind of failure, and that alone sends it past the error
// steps.
TEST_F(HttpClientTest, ACancelledRejectionStillVisitsEveryErrorStep)
{
    auto a = probe(u"a"_s);
    a->onRequestAct = [](RequestOptions &o) { return RequestStep::reject(failureFor(o, HttpFailureKind::cancelled)); };
    auto c = probe(u"c"_s);
    // Even an error step that rejects does not stop a cancelled failure.
    c->onErrorAct = [](HttpFailure &f) { return ErrorStep::reject(f); };
    const Outcome out = run(client({probe(u"first"_s), a, probe(u"b"_s), c, probe(u"d"_s)})->get(u"/x"_s));

    ASSERT_TRUE(out.failure);
    EXPECT_EQ(out.failure->kind(), HttpFailureKind::cancelled);
    // The round starts at the front of the chain and takes in b, c and d, which had not seen the
    // request. An error step must therefore not rely on its request step having run.
    EXPECT_EQ(trail, (QStringList{u"first:request"_s, u"a:request"_s, u"first:error"_s, u"a:error"_s, u"b:error"_s,
                                  u"c:error"_s, u"d:error"_s}));
    EXPECT_TRUE(server.requests().isEmpty());
}

// Two ways for an error step to end the phase: with an answer of its own, or with another failure.
TEST_F(HttpClientTest, ErrorStepsResolveOrRejectAndTheRestIsSkipped)
{
    server.on("GET", u"/fail"_s, always(500));
    {
        auto b = probe(u"b"_s);
        b->onErrorAct = [](HttpFailure &f) {
            HttpResponse stand;
            // An unusual status, so the result cannot be mistaken for something the server sent.
            stand.statusCode = 299;
            stand.request = f.request();
            return ErrorStep::resolve(stand);
        };
        const Outcome out = run(client({probe(u"a"_s), b, probe(u"c"_s)})->get(u"/fail"_s));
        ASSERT_TRUE(out.ok());
        EXPECT_EQ(out.response->statusCode, 299);
        EXPECT_EQ(trail, (QStringList{u"a:request"_s, u"b:request"_s, u"c:request"_s, u"a:error"_s, u"b:error"_s}));
    }
    trail.clear();
    {
        auto b = probe(u"b"_s);
        b->onErrorAct = [](HttpFailure &f) {
            // The new failure takes over the request and response of the old one, and it is what
            // the caller receives.
            return ErrorStep::reject(HttpFailure(HttpFailureKind::unknown, f.request(), f.response(), u"replaced"_s));
        };
        const Outcome out = run(client({b, probe(u"c"_s)})->get(u"/fail"_s));
        ASSERT_TRUE(out.failure);
        EXPECT_EQ(out.failure->message(), u"replaced"_s);
        // The step after the rejecting one is skipped here, unlike for a cancelled failure.
        EXPECT_EQ(trail, (QStringList{u"b:request"_s, u"c:request"_s, u"b:error"_s}));
    }
}

// The same two endings in the response phase.
TEST_F(HttpClientTest, ResponseStepsResolveOrRejectAndTheRestIsSkipped)
{
    server.on("GET", u"/ok"_s, always(200, "{}"));
    auto a = probe(u"a"_s);
    // Resolving with the same response changes nothing for the caller; it just keeps b from seeing
    // it.
    a->onResponseAct = [](HttpResponse &r) { return ResponseStep::resolve(r); };
    EXPECT_TRUE(run(client({a, probe(u"b"_s)})->get(u"/ok"_s)).ok());
    EXPECT_EQ(trail, (QStringList{u"a:request"_s, u"b:request"_s, u"a:response"_s}));

    trail.clear();
    auto r = probe(u"r"_s);
    r->onResponseAct = [](HttpResponse &resp) {
        return ResponseStep::reject(HttpFailure(HttpFailureKind::badResponse, resp.request, resp, u"refused"_s));
    };
    const Outcome out = run(client({r, probe(u"b"_s)})->get(u"/ok"_s));
    ASSERT_TRUE(out.failure);
    // The failure made by a response step goes straight to the caller: the trail holds no error
    // entry.
    EXPECT_EQ(trail, (QStringList{u"r:request"_s, u"b:request"_s, u"r:response"_s}));
}

TEST_F(HttpClientTest, AStepThatThrowsBecomesAFailureInsteadOfEscaping)
{
    auto a = probe(u"a"_s);
    // The return type is written out because a body that only throws would otherwise be deduced as
    // void and not fit the hook.
    a->onRequestAct = [](RequestOptions &) -> std::optional<RequestStep> { throw std::runtime_error("broken step"); };
    const Outcome out = run(client({a, probe(u"b"_s)})->get(u"/x"_s));
    ASSERT_TRUE(out.failure);
    EXPECT_EQ(out.failure->kind(), HttpFailureKind::unknown);
    EXPECT_EQ(out.failure->message(), u"broken step"_s);
    // A throw is treated differently from a rejection: b's request step is skipped, but the
    // failure then visits the error steps of both a and b.
    EXPECT_EQ(trail, (QStringList{u"a:request"_s, u"a:error"_s, u"b:error"_s}));
}

// Shows the limit to the millisecond, without any real waiting for it.
TEST_F(HttpClientTest, ReceiveTimeOutRunsOnTheInjectedClock)
{
    ScriptedResponse silent;
    silent.neverAnswer = true;
    server.on("GET", u"/silent"_s, [silent](const RecordedRequest &) { return silent; });
    const auto future = start(client()->get(u"/silent"_s));
    // Waits for the 30-second timer as well as for the request. The earlier phases have 15-second
    // limits, and moving the clock while one of those was running would end the wrong phase.
    ASSERT_TRUE(spinUntil([&] { return server.requests().size() == 1 && clock.msUntilNextTimer() == 30'000; }));
    clock.advance(29'999);
    // Gives a time-out that came too early the chance to show itself before the next check.
    settle();
    EXPECT_FALSE(future.isSettled());
    clock.advance(1);
    ASSERT_TRUE(spinUntil([&] { return future.isSettled(); }));

    const Outcome out = future.value();
    ASSERT_TRUE(out.failure);
    EXPECT_EQ(out.failure->kind(), HttpFailureKind::receiveTimeout);
    EXPECT_EQ(mapHttpException(*out.failure)->message(), u"Connection timed out"_s);
}

// First a whole answer in six pieces, to count the timers; then one that stalls, to show from when
// the silence is measured.
TEST_F(HttpClientTest, AnAnswerInManyPiecesRestartsOneReceiveTimer)
{
    const QByteArray piece(100, 'x');
    // Wraps the fixture's clock, so the timers are counted and can still be advanced by the test.
    CountingTimerFactory timers(clock);
    {
        PiecemealPeer peer;
        ASSERT_TRUE(peer.listen(6 * piece.size()));
        const auto future = start(HttpClient::create(peer.baseUrl(), {15'000, 15'000, 30'000}, {}, timers)->get(u"/f"_s));
        ASSERT_TRUE(peer.waitForRequest());
        for (int i = 0; i < 6; ++i)
            peer.send(piece);
        ASSERT_TRUE(spinUntil([&] { return future.isSettled(); }));
        ASSERT_TRUE(future.value().ok());
        EXPECT_EQ(future.value().response->body.size(), 6 * piece.size());
        // Connecting, sending and receiving may start one each. A new timer for every piece would
        // go past that as the pieces come in separately.
        EXPECT_LE(timers.started, 3) << "at most one timer per phase";
    }

    // The silence is still counted from the latest piece.
    // Each piece, once read, starts the silence again (the clock moves only
    // once the client has read what was sent).
    PiecemealPeer stalling;
    // Announces 300 bytes while only two pieces of 100 are sent, so the answer stays incomplete
    // and has to end by time-out.
    ASSERT_TRUE(stalling.listen(3 * piece.size(), false));
    const auto future =
        start(HttpClient::create(stalling.baseUrl(), {15'000, 15'000, 30'000}, {}, timers)->get(u"/f"_s));
    ASSERT_TRUE(stalling.waitForRequest());
    ASSERT_TRUE(spinUntil([&] { return clock.msUntilNextTimer() == 30'000; })); // sent: the silence starts
    // Leaves 25 seconds on the timer, so that seeing 30 again below proves that the piece was read
    // and the count restarted.
    clock.advance(5'000);
    stalling.send(piece); // with the headers
    ASSERT_TRUE(spinUntil([&] { return clock.msUntilNextTimer() == 30'000; }));
    // Without restarts 25 of the 30 seconds would now be used up, and the next advance of 29,999
    // would run far past the limit.
    clock.advance(20'000);
    stalling.send(piece);
    ASSERT_TRUE(spinUntil([&] { return clock.msUntilNextTimer() == 30'000; }));
    clock.advance(29'999);
    // The peer keeps the request open (nothing to settle against): the
    // receive timer itself shows that it has not run out.
    EXPECT_EQ(clock.msUntilNextTimer(), std::optional<qint64>(1));
    EXPECT_FALSE(future.isSettled());
    clock.advance(1);
    ASSERT_TRUE(spinUntil([&] { return future.isSettled(); }));
    EXPECT_EQ(future.value().failure->kind(), HttpFailureKind::receiveTimeout);
}

// The failure has to come from the socket, as the clock is not advanced and so no time-out can
// pass.
TEST_F(HttpClientTest, ARefusedConnectionIsAConnectionError)
{
    // Taken while the server still listens; after closing, nothing answers on that port.
    const QString base = server.baseUrl().toString();
    server.close();
    const auto lonely = HttpClient::create(base, {1000, 1000, 1000}, {}, clock);
    const Outcome out = run(lonely->get(u"/x"_s));
    ASSERT_TRUE(out.failure);
    EXPECT_EQ(out.failure->kind(), HttpFailureKind::connectionError);
    EXPECT_FALSE(out.failure->response());
}

// Cancels twice, once while waiting for an answer and once while waiting to try again, and the two
// end differently.
TEST_F(HttpClientTest, CancellingEndsTheTransferAndCutsARetryPauseShort)
{
    ScriptedResponse silent;
    silent.neverAnswer = true;
    server.on("GET", u"/silent"_s, [silent](const RecordedRequest &) { return silent; });
    RequestOptions options;
    options.cancelToken.emplace();
    auto future = start(client()->get(u"/silent"_s, options));
    ASSERT_TRUE(server.waitForRequests(1));
    options.cancelToken->cancel();
    ASSERT_TRUE(spinUntil([&] { return future.isSettled(); }));
    EXPECT_EQ(future.value().failure->kind(), HttpFailureKind::cancelled);

    // During a retry pause: the failure that started the pause, no new send.
    server.on("GET", u"/busy"_s, always(503));
    RequestOptions busy;
    busy.cancelToken.emplace();
    future = start(client({std::make_shared<RetryInterceptor>(clock)})->get(u"/busy"_s, busy));
    // The two requests are the silent one and the first try of the busy one. The 1000 ms on the
    // clock show that the retry pause has begun.
    ASSERT_TRUE(spinUntil([&] { return server.requests().size() == 2 && clock.msUntilNextTimer() == 1000; }));
    busy.cancelToken->cancel();
    ASSERT_TRUE(spinUntil([&] { return future.isSettled(); }));
    // Lets a second try reach the server, if there were one, before the requests are counted.
    settle();
    // The caller gets the 503 that led to the pause, not a cancellation, because that try had
    // already ended.
    EXPECT_EQ(future.value().failure->statusCode(), 503);
    EXPECT_EQ(server.requests().size(), 2);
}

// Looks at the bytes the server received, for characters that would change the meaning of an
// address if left bare or encoded twice.
TEST_F(HttpClientTest, EncodedPathsAndQueriesReachTheWireAsWritten)
{
    server.setFallback(always(200, "{}"));
    RequestOptions options;
    options.queryParameters = {{u"q"_s, u"a+b&c=d é"_s}};
    // The slash and question mark in the id become %2F and %3F, so they stay inside one segment.
    // The "%20" is already encoded and must not turn into "%2520".
    const QString path = u"/sites/"_s + QString::fromLatin1(url::encodePathSegment(u"a/b?c"_s)) + u"/x%20y"_s;
    ASSERT_TRUE(run(client()->get(path, options)).ok());
    ASSERT_EQ(server.requests().size(), 1);
    const RecordedRequest seen = server.requests().first(); // requests() answers a copy
    EXPECT_EQ(seen.rawPath, "/sites/a%2Fb%3Fc/x%20y");
    // The plus must be sent as %2B, since many servers read a bare plus as a space; & and = would
    // otherwise end the value early.
    EXPECT_EQ(seen.query.query(QUrl::FullyEncoded), u"q=a%2Bb%26c%3Dd%20%C3%A9"_s);
    EXPECT_EQ(seen.query.queryItemValue(u"q"_s, QUrl::FullyDecoded), u"a+b&c=d é"_s);
}

// The segment ".." would climb out of "/sites" and turn the address into "/admin", so the client
// refuses the request itself.
TEST_F(HttpClientTest, APathWithADotSegmentIsNeverSentNorRetried)
{
    server.setFallback(always(200, "{}"));
    const QString path = u"/sites/"_s + QString::fromLatin1(url::encodePathSegment(u".."_s)) + u"/admin"_s;
    // The retry step is in the chain on purpose: without it, the check for no pending timer would
    // prove nothing.
    const Outcome out = run(client({std::make_shared<RetryInterceptor>(clock)})->get(path));
    ASSERT_TRUE(out.failure);
    EXPECT_EQ(out.failure->kind(), HttpFailureKind::unknown);
    EXPECT_EQ(clock.pendingTimers(), 0) << "no retry pause";
    EXPECT_TRUE(server.requests().isEmpty());
}

// The cookie is valid for every path on this host, so a client that stored cookies would send it
// with the second request.
TEST_F(HttpClientTest, CookiesFromOneAnswerAreNotSentWithTheNext)
{
    server.on("GET", u"/set"_s, [](const RecordedRequest &) {
        return answer(200, "{}", {{"Set-Cookie", "session=abc; Path=/"}});
    });
    server.on("GET", u"/next"_s, always(200, "{}"));
    // Both requests go through one client; with two, the missing cookie would say nothing.
    const auto c = client();
    ASSERT_TRUE(run(c->get(u"/set"_s)).ok());
    ASSERT_TRUE(run(c->get(u"/next"_s)).ok());
    EXPECT_FALSE(server.requests().last().headers.contains("cookie"));
}

// The caller may drop its client right after starting a request and still get the answer.
TEST_F(HttpClientTest, ARequestUnderWayKeepsItsClientAlive)
{
    server.on("GET", u"/slow"_s, [](const RecordedRequest &) {
        auto r = answer(200, "{}");
        // Delays the answer so that it is still to come when the client is released below.
        r.delayMs = 50;
        return r;
    });
    auto c = client();
    const auto future = start(c->get(u"/slow"_s));
    c.reset();
    ASSERT_TRUE(spinUntil([&] { return future.isSettled(); }));
    EXPECT_TRUE(future.value().ok());
}

// A request still under way when the application closes: the clients' network
// access ends first, the peer sees its connection close, the transfer ends as
// cancelled with no retry, and a later request is not sent.
TEST_F(HttpClientTest, EndingNetworkAccessClosesTransfersUnderWay)
{
    ScriptedResponse silent;
    silent.neverAnswer = true;
    server.on("GET", u"/silent"_s, [silent](const RecordedRequest &) { return silent; });
    // With a retry step in the chain, the checks below can also show that this ending is not tried
    // again.
    auto c = client({std::make_shared<RetryInterceptor>(clock)});
    const auto future = start(c->get(u"/silent"_s));
    ASSERT_TRUE(server.waitForRequests(1));
    // Makes sure that a connection is open first, so that the count of 0 later means it was
    // closed.
    ASSERT_EQ(server.openConnectionCount(), 1);

    // A static call, made on no particular client: it reaches the transfer of c without being
    // given it.
    HttpClient::endAllNetworkAccess();
    ASSERT_TRUE(spinUntil([&] { return future.isSettled() && server.openConnectionCount() == 0; }));
    ASSERT_TRUE(future.value().failure);
    EXPECT_EQ(future.value().failure->kind(), HttpFailureKind::cancelled);
    EXPECT_EQ(clock.pendingTimers(), 0) << "no retry pause";

    // The same client is still usable as an object, but its request ends as cancelled at once and
    // the server's count stays at 1.
    const Outcome later = run(c->get(u"/silent"_s));
    ASSERT_TRUE(later.failure);
    EXPECT_EQ(later.failure->kind(), HttpFailureKind::cancelled);
    EXPECT_EQ(server.requests().size(), 1);
}
