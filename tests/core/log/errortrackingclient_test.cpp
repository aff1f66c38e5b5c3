#include "core/log/applog.h"
#include "core/log/errortrackingclient.h"
#include "core/log/logerrorreporter.h"
#include "core/log/logerrortrackingobserver.h"

#include "http/fakehttpserver.h"
#include "settle/settle.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

ErrorTrackingOptions optionsFor(const QString &dsn, int requestTimeoutMs = 10'000, int retryDelayMs = 2'000)
{
    ErrorTrackingOptions options;
    options.dsn = dsn;
    options.environment = u"production"_s;
    options.requestTimeoutMs = requestTimeoutMs;
    options.retryDelayMs = retryDelayMs;
    return options;
}

TEST(ErrorTrackingDsn, ParsesTheEndpoint)
{
    struct Case {
        QString dsn;
        QString url; // empty: rejected
        QString key;
    };
    const QList<Case> table = {
        {u"https://publickey@errors.fernlo.example/1"_s, u"https://errors.fernlo.example:443/api/1/store/"_s, u"publickey"_s},
        {u"http://devkey@127.0.0.1:8444/1"_s, u"http://127.0.0.1:8444/api/1/store/"_s, u"devkey"_s},
        {u"http://k:legacysecret@127.0.0.1/sub/42/"_s, u"http://127.0.0.1:80/sub/api/42/store/"_s, u"k"_s},
        {u""_s, {}, {}},
        {u"not a dsn"_s, {}, {}},
        {u"https://errors.example/1"_s, {}, {}},        // no key
        {u"ftp://k@errors.example/1"_s, {}, {}},        // scheme
        {u"https://k@errors.example/"_s, {}, {}},       // no project
        {u"https://k@errors.example/1?x=y"_s, {}, {}},
    };
    for (const Case &c : table) {
        const auto dsn = ErrorTrackingDsn::parse(c.dsn);
        if (c.url.isEmpty()) {
            EXPECT_FALSE(dsn.has_value()) << c.dsn.toStdString();
            continue;
        }
        ASSERT_TRUE(dsn.has_value()) << c.dsn.toStdString();
        EXPECT_EQ(dsn->storeUrl().toString(), c.url);
        EXPECT_EQ(dsn->publicKey, c.key);
    }
}

TEST(ErrorTrackingClient, KeepsTheLastHundredBreadcrumbs)
{
    ErrorTrackingClient client;
    for (int i = 0; i < 150; ++i)
        client.addBreadcrumb({u"b%1"_s.arg(i), u"app.log"_s, QDateTime::currentDateTimeUtc(), ErrorTrackingLevel::Info});
    const auto crumbs = client.breadcrumbs();
    ASSERT_EQ(crumbs.size(), ErrorTrackingClient::maxBreadcrumbs);
    EXPECT_EQ(crumbs.first().message, u"b50"_s);
    EXPECT_EQ(crumbs.last().message, u"b149"_s);
}

TEST(ErrorTrackingClient, WithoutAValidEndpointDropsEventsQuietly)
{
    for (const QString &dsn : {QString(), u"://broken"_s}) {
        ErrorTrackingClient client;
        client.init(optionsFor(dsn));
        EXPECT_FALSE(client.isEnabled());
        client.captureException(std::make_exception_ptr(std::runtime_error("x")), captureStackTrace());
        korvo::testing::settleUntilQuiet();
        EXPECT_EQ(client.queuedEvents(), 0);
        EXPECT_FALSE(client.isSending());
    }
}

class ErrorTrackingClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        dsn = u"http://pubkey@127.0.0.1:%1/42"_s.arg(server.port());
    }
    void TearDown() override { installErrorReporter(nullptr); }

    void answerWith(int status, bool neverAnswer = false)
    {
        server.on("POST", u"/api/42/store/"_s, [status, neverAnswer](const RecordedRequest &) {
            ScriptedResponse response;
            response.status = status;
            response.body = R"({"id":"x"})";
            response.neverAnswer = neverAnswer;
            return response;
        });
    }

    static QJsonObject json(const RecordedRequest &request) { return QJsonDocument::fromJson(request.body).object(); }

    FakeHttpServer server;
    QString dsn;
};

TEST_F(ErrorTrackingClientTest, OneReportedErrorIsOnePostWithItsBreadcrumbs)
{
    answerWith(200);
    ErrorTrackingClient client;
    ErrorTrackingOptions withRelease = optionsFor(dsn);
    withRelease.release = u"korvo@0.1.0"_s;
    client.init(withRelease);
    auto log = buildAppLog(client);
    LogErrorReporter reporter(log);
    installErrorReporter(&reporter);
    QSignalSpy sent(&client, &ErrorTrackingClient::eventSent);

    log->info(u"http-request"_s, u"[GET] https://api.example/me"_s);
    log->warning(u"push channel slow"_s);
    const StackTrace stack = captureStackTrace();
    reportError(std::make_exception_ptr(std::runtime_error("pool refused")), u"login"_s, stack);
    EXPECT_TRUE(server.requests().isEmpty()); // sending waits for a later turn

    ASSERT_TRUE(sent.wait(5000));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    const RecordedRequest &request = requests.first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, u"/api/42/store/"_s);
    EXPECT_EQ(request.headers.value("x-sentry-auth"),
              "Sentry sentry_version=7, sentry_key=pubkey, sentry_client=" + ErrorTrackingClient::clientName().toUtf8());
    EXPECT_EQ(ErrorTrackingClient::clientName(), u"korvo/0.1.0"_s);
    EXPECT_TRUE(request.headers.value("content-type").startsWith("application/json"));

    const QJsonObject event = json(request);
    EXPECT_EQ(sent.first().first().toString(), event.value(u"event_id"_s).toString());
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{32}$"_s).match(event.value(u"event_id"_s).toString()).hasMatch());
    EXPECT_TRUE(QDateTime::fromString(event.value(u"timestamp"_s).toString(), Qt::ISODateWithMs).isValid());
    EXPECT_EQ(event.value(u"platform"_s).toString(), u"native"_s);
    EXPECT_EQ(event.value(u"level"_s).toString(), u"error"_s);
    EXPECT_EQ(event.value(u"environment"_s).toString(), u"production"_s);
    EXPECT_EQ(event.value(u"release"_s).toString(), u"korvo@0.1.0"_s);

    const QJsonArray exceptions = event.value(u"exception"_s).toObject().value(u"values"_s).toArray();
    ASSERT_EQ(exceptions.size(), 1);
    const QJsonObject exception = exceptions.first().toObject();
    EXPECT_EQ(exception.value(u"type"_s).toString(), u"std::runtime_error"_s);
    EXPECT_EQ(exception.value(u"value"_s).toString(), u"pool refused"_s);
    const QJsonArray frames = exception.value(u"stacktrace"_s).toObject().value(u"frames"_s).toArray();
    ASSERT_FALSE(stack.isEmpty());
    ASSERT_EQ(frames.size(), stack.frames.size());
    // Innermost call last: the test body that captured the stack.
    const QString innermost = frames.last().toObject().value(u"instruction_addr"_s).toString();
    EXPECT_TRUE(innermost.startsWith(u"0x"_s));
    EXPECT_TRUE(stack.frames.first().contains(innermost));

    const QJsonArray crumbs = event.value(u"breadcrumbs"_s).toObject().value(u"values"_s).toArray();
    ASSERT_EQ(crumbs.size(), 2); // the error itself is no breadcrumb
    EXPECT_EQ(crumbs[0].toObject().value(u"message"_s).toString(), u"[http-request] [GET] https://api.example/me"_s);
    EXPECT_EQ(crumbs[0].toObject().value(u"level"_s).toString(), u"info"_s);
    EXPECT_EQ(crumbs[0].toObject().value(u"category"_s).toString(), QString::fromUtf16(logBreadcrumbCategory));
    EXPECT_EQ(crumbs[1].toObject().value(u"message"_s).toString(), u"[warning] push channel slow"_s);
    EXPECT_EQ(crumbs[1].toObject().value(u"level"_s).toString(), u"warning"_s);
    EXPECT_TRUE(crumbs[1].toObject().value(u"timestamp"_s).toString().endsWith(u'Z'));

    EXPECT_FALSE(request.body.contains("login")); // the context word stays in the log
}

TEST_F(ErrorTrackingClientTest, AFailingCollectorIsRetriedWhenItMayPassThenDroppedAndSendingGoesOn)
{
    ErrorTrackingClient client;
    client.init(optionsFor(dsn, 10'000, 20));
    QSignalSpy sent(&client, &ErrorTrackingClient::eventSent);
    QSignalSpy dropped(&client, &ErrorTrackingClient::eventDropped);

    const QList<std::pair<int, int>> attemptsByStatus = {{500, 2}, {503, 2}, {429, 2}, {400, 1}, {413, 1}};
    for (const auto &[status, attempts] : attemptsByStatus) {
        answerWith(status);
        server.clearRequests();
        dropped.clear();
        client.captureException(std::make_exception_ptr(std::runtime_error("first")), std::nullopt);
        ASSERT_TRUE(dropped.wait(5000)) << status;
        EXPECT_EQ(server.requests().size(), attempts) << status;
    }
    EXPECT_EQ(sent.count(), 0);

    answerWith(200);
    client.captureException(std::make_exception_ptr(std::runtime_error("second")), std::nullopt);
    ASSERT_TRUE(sent.wait(5000));
    EXPECT_EQ(json(server.requests().last()).value(u"exception"_s).toObject().value(u"values"_s)[0]
                  .toObject().value(u"value"_s).toString(),
              u"second"_s);
}

TEST_F(ErrorTrackingClientTest, ACollectorThatNeverAnswersBlocksNobody)
{
    answerWith(200, /*neverAnswer=*/true);
    ErrorTrackingClient client;
    client.init(optionsFor(dsn, 200, 20));
    QSignalSpy dropped(&client, &ErrorTrackingClient::eventDropped);

    client.captureException(std::make_exception_ptr(std::runtime_error("first")), std::nullopt);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(client.isSending());

    // While the first hangs, the next capture returns at once and waits its turn.
    client.captureException(std::make_exception_ptr(std::runtime_error("second")), std::nullopt);
    EXPECT_EQ(client.queuedEvents(), 1);

    // Each event is tried twice, each try cut off by the time-out.
    while (dropped.count() < 2)
        ASSERT_TRUE(dropped.wait(5000));
    EXPECT_EQ(server.requests().size(), 4);
    EXPECT_FALSE(client.isSending());
    EXPECT_EQ(client.queuedEvents(), 0);
}

TEST_F(ErrorTrackingClientTest, TheQueueIsBoundedAndTheClientDiesCleanlyMidSend)
{
    answerWith(200, /*neverAnswer=*/true);
    auto client = std::make_unique<ErrorTrackingClient>();
    client->init(optionsFor(dsn));
    QSignalSpy dropped(client.get(), &ErrorTrackingClient::eventDropped);

    for (int i = 0; i < 60; ++i)
        client->captureException(std::make_exception_ptr(std::runtime_error("flood")), std::nullopt);
    EXPECT_EQ(dropped.count(), 10);
    EXPECT_EQ(client->queuedEvents(), ErrorTrackingClient::maxQueuedEvents);

    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(client->isSending());
    client.reset();
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(ErrorTrackingClientTest, SecretsNeverReachTheCollector)
{
    answerWith(200);
    ErrorTrackingClient client;
    client.init(optionsFor(dsn));
    auto log = buildAppLog(client);
    LogErrorReporter reporter(log);
    installErrorReporter(&reporter);
    QSignalSpy sent(&client, &ErrorTrackingClient::eventSent);

    const QString jwt = u"eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiJhbm4ifQ.U2lnbmVkQnlVcw"_s;
    log->debug(u"Authorization: Bearer opaque-access-1"_s);
    log->debug(u"Cookie: session=cookie-value-2"_s);
    log->error(u"http-error"_s, u"[GET] https://api.example/me\nHeaders: {\n  \"set-cookie\": [\n    \"sid=cookie-3\"\n  ]\n}"_s);
    log->info(u"sent bearer opaque-access-4"_s);
    log->info(u"id "_s + jwt);
    log->info(u"[GET] https://idp.example/callback?code=authcode-5&state=keep-me"_s);
    log->info(u"/t?token=t-6&password=p-7&secret=s-8&refresh_token=r-9&id_token=i-10&access_token=a-11"_s);
    reportError(std::make_exception_ptr(std::runtime_error("login refused for password=p-12 with " + jwt.toStdString())),
                u"login"_s);

    ASSERT_TRUE(sent.wait(5000));
    const QByteArray body = server.requests().first().body;
    for (const char *secret : {"opaque-access-1", "cookie-value-2", "cookie-3", "opaque-access-4", "authcode-5", "t-6",
                               "p-7", "s-8", "r-9", "i-10", "a-11", "p-12", "eyJzdWIiOiJhbm4ifQ"})
        EXPECT_FALSE(body.contains(secret)) << secret;
    EXPECT_TRUE(body.contains("state=keep-me"));
    EXPECT_TRUE(body.contains("[redacted]"));
    // The log masks them too: its records reach field reports and the log viewer.
    EXPECT_FALSE(log->history().first().message.contains(u"opaque-access-1"_s));
}

} // namespace
