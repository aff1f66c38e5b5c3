// The traffic log: its three entry kinds and their texts, and that no
// credential reaches any log record.
#include "httptesthelpers.h"

#include "clock/virtualclock.h"
#include "core/log/applog.h"
#include "core/log/secretscrubber.h"
#include "core/network/leanloghttplogger.h"
#include "core/network/redaction.h"
#include "core/network/retryinterceptor.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;

namespace {

// Each test sends real requests over loopback to a scripted server and then reads the log's
// history back by entry key. The retry interceptor and the client share one virtual clock, so a
// retry pause passes when a test advances that clock.
class TrafficLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The address is read after listening succeeds; a failed listen ends SetUp here, before a
        // client is built on it.
        ASSERT_TRUE(server.listen());
        base = server.baseUrl().toString();
        // Retry is listed before the logger, and each new attempt passes the logger again. That is
        // why one get answered with 503 leaves four request entries further down.
        client = HttpClient::create(base, {15'000, 15'000, 30'000},
                                    {std::make_shared<RetryInterceptor>(clock), std::make_shared<LeanLogHttpLogger>(log)},
                                    clock);
    }
    // Keeps the order of the history and returns an empty list when no record has the key.
    [[nodiscard]] QList<LogRecord> entries(const QString &key) const
    {
        QList<LogRecord> out;
        for (const LogRecord &r : log->history()) {
            if (r.key == key)
                out.append(r);
        }
        return out;
    }

    FakeHttpServer server;
    // Members are destroyed in reverse order, so the client goes before the clock and the server
    // it uses.
    korvo::testing::VirtualClock clock;
    std::shared_ptr<AppLog> log = std::make_shared<AppLog>();
    QString base;
    std::shared_ptr<HttpClient> client;
};

} // namespace

TEST_F(TrafficLogTest, RegistersItsKeysOnceInOrder)
{
    // SetUp has already built one logger on this log, so this is the second registration. The
    // exact list fails on a duplicate key as well as on a changed order.
    LeanLogHttpLogger again(log);
    EXPECT_EQ(log->registeredKeys(), (QStringList{u"http-request"_s, u"http-response"_s, u"http-error"_s}));
}

TEST_F(TrafficLogTest, ARequestAndItsAnswerWriteTheirLines)
{
    server.on("GET", u"/me/devices"_s, always(200, R"({"devices":[]})"));
    RequestOptions options;
    options.queryParameters = {{u"page"_s, u"2"_s}};
    ASSERT_TRUE(run(client->get(u"/me/devices"_s, options)).ok());

    const auto requests = entries(u"http-request"_s);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().level, LogLevel::Debug);
    EXPECT_EQ(requests.first().text(), u"[http-request] [GET] "_s + base + u"/me/devices?page=2"_s);
    const auto responses = entries(u"http-response"_s);
    ASSERT_EQ(responses.size(), 1);
    EXPECT_EQ(responses.first().level, LogLevel::Debug);
    EXPECT_EQ(responses.first().text(),
              u"[http-response] [GET] "_s + base + u"/me/devices?page=2\nStatus: 200\nMessage: OK"_s);
}

TEST_F(TrafficLogTest, A404WritesItsStatusBodyAndHeaders)
{
    server.on("GET", u"/nothing"_s, [](const RecordedRequest &) {
        return answer(404, R"({"detail":"not found","code":"missing"})", {{"X-Trace", "t-1"}});
    });
    ASSERT_FALSE(run(client->get(u"/nothing"_s)).ok());

    const auto errors = entries(u"http-error"_s);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().level, LogLevel::Error);
    const QString text = errors.first().text();
    // The prefix stops after "Message: ", which leaves the wording of the message open.
    EXPECT_TRUE(text.startsWith(u"[http-error] [GET] "_s + base + u"/nothing\nStatus: 404\nMessage: "_s)) << text.toStdString();
    // The server sends detail before code, but the entry shows code first: the body is parsed and
    // printed again, indented by two spaces.
    EXPECT_TRUE(text.contains(u"\nData: {\n  \"code\": \"missing\",\n  \"detail\": \"not found\"\n}\nHeaders: {\n"_s))
        << text.toStdString();
    // A header's values are written as a list, even when there is just one.
    EXPECT_TRUE(text.contains(u"  \"X-Trace\": [\n    \"t-1\"\n  ]"_s)) << text.toStdString();
}

TEST_F(TrafficLogTest, AConnectionErrorWritesNoStatusAndNoData)
{
    server.close();
    // This client has no retry interceptor, so the refused connection ends the call after one
    // attempt and leaves exactly one error entry.
    const auto lonely = HttpClient::create(base, {1000, 1000, 1000}, {std::make_shared<LeanLogHttpLogger>(log)}, clock);
    ASSERT_FALSE(run(lonely->get(u"/x"_s)).ok());

    const auto errors = entries(u"http-error"_s);
    ASSERT_EQ(errors.size(), 1);
    // message lacks the "[http-error] " tag that text() puts in front, so the expected prefix
    // begins with the method.
    const QString text = errors.first().message;
    EXPECT_TRUE(text.startsWith(u"[GET] "_s + base + u"/x\nMessage: "_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Status:"_s));
    EXPECT_FALSE(text.contains(u"Data:"_s));
}

TEST_F(TrafficLogTest, ARequestRetriedThreeTimesWritesFourRequestEntries)
{
    server.setFallback(always(503));
    const auto future = start(client->get(u"/busy"_s));
    // The pause doubles: 1000 ms after the first request, 2000 after the second, 4000 after the
    // third. Both conditions are awaited because advancing before the retry timer is set would
    // leave that retry waiting.
    for (const auto &[seen, pause] : {std::pair{1, 1000}, std::pair{2, 2000}, std::pair{3, 4000}}) {
        ASSERT_TRUE(spinUntil([&] { return server.requests().size() == seen && clock.msUntilNextTimer() == pause; }));
        clock.advance(pause);
    }
    ASSERT_TRUE(spinUntil([&] { return future.isSettled(); }));
    EXPECT_EQ(entries(u"http-request"_s).size(), 4);
}

TEST_F(TrafficLogTest, LongErrorBodiesAreCut)
{
    server.on("GET", u"/big"_s, always(500, "\"" + QByteArray(20'000, 'a') + "\""));
    RequestOptions once;
    // With retry off the call settles on its first answer, so nobody has to advance the clock.
    once.retry = HttpRetry::off;
    ASSERT_FALSE(run(client->get(u"/big"_s, once)).ok());
    const QString text = entries(u"http-error"_s).first().message;
    // The extra 1000 characters leave room for the address, status, headers and the note about the
    // cut.
    EXPECT_LT(text.size(), LeanLogHttpLogger::bodyLimit + 1000);
    EXPECT_TRUE(text.contains(u"more characters)"_s));
}

TEST_F(TrafficLogTest, NoSecretReachesAnyLogRecord)
{
    // Each value is planted below in the query, a request header, the request body or a response
    // header. They all differ, so a failure names the one that got through.
    const QStringList secrets = {u"tok-SECRET-1"_s, u"eyJhbGciOi.eyJzdWIiOiJ4In0.c2lnbmF0dXJl"_s, u"dev-0123456789"_s,
                                 u"viewed-user"_s,  u"code-SECRET-2"_s, u"pw-SECRET-3"_s, u"cookie-SECRET-4"_s,
                                 u"key-SECRET-5"_s, u"csrf-SECRET-6"_s};
    server.on("POST", u"/login"_s, [](const RecordedRequest &) {
        return answer(401, R"({"detail":"no"})",
                      {{"Set-Cookie", "sid=cookie-SECRET-4; HttpOnly"},
                       {"X-Api-Key", "key-SECRET-5"},
                       {"X-Csrf-Token", "csrf-SECRET-6"}});
    });
    RequestOptions options;
    options.headers.set(u"Authorization"_s, u"Bearer eyJhbGciOi.eyJzdWIiOiJ4In0.c2lnbmF0dXJl"_s);
    options.headers.set(u"X-Device-Id"_s, u"dev-0123456789"_s);
    options.headers.set(u"X-Acting-As"_s, u"viewed-user"_s);
    options.headers.set(u"Cookie"_s, u"sid=cookie-SECRET-4"_s);
    // view is the control: it must survive, which shows that masking replaces single values and
    // does not drop the whole query.
    options.queryParameters = {{u"token"_s, u"tok-SECRET-1"_s}, {u"code"_s, u"code-SECRET-2"_s}, {u"view"_s, u"all"_s}};
    const Outcome out = run(client->post(u"/login"_s, QJsonObject{{u"password"_s, u"pw-SECRET-3"_s}}, options));
    ASSERT_TRUE(out.failure);

    ASSERT_EQ(log->history().size(), 2);
    // The entries as written, and as the logger builds them before the log's
    // own scrubbing.
    QStringList texts = {LeanLogHttpLogger::requestText(out.failure->request()),
                         LeanLogHttpLogger::errorText(*out.failure)};
    for (const LogRecord &record : log->history())
        texts.append(record.text());
    // Two built texts and two recorded ones, each searched for all nine secrets.
    for (const QString &text : texts) {
        for (const QString &secret : secrets)
            EXPECT_FALSE(text.contains(secret)) << secret.toStdString() << " in " << text.toStdString();
    }
    const QString errorText = entries(u"http-error"_s).first().text();
    EXPECT_TRUE(errorText.contains(u"view=all"_s));
    EXPECT_TRUE(errorText.contains(u"\"X-Api-Key\": [\n    \"***\"\n  ]"_s)) << errorText.toStdString();
}

// The traffic log and the log's scrubber mask the same secret names.
TEST(SecretNames, TheTrafficLogAndTheScrubberMaskTheSameNames)
{
    for (const QLatin1String name : secretHeaderNames) {
        // Upper case shows that the lookup ignores the case of a header name.
        const QString header = QString(name).toUpper();
        EXPECT_TRUE(isSecretHeader(header)) << header.toStdString();
        EXPECT_FALSE(scrubSecrets(header + u": s3cr3t"_s).contains(u"s3cr3t"_s)) << header.toStdString();
        HttpHeaders headers;
        headers.add(header, u"s3cr3t"_s);
        EXPECT_EQ(maskedHeaderMap(headers).value(header).toArray().first().toString(), u"***"_s);
    }
    for (const QLatin1String name : secretFieldNames) {
        // The secret parameter stands before a harmless one, so the expected address proves that
        // only the first value is replaced.
        const QUrl address(u"https://x.example/p?"_s + name + u"=s3cr3t&view=all"_s);
        EXPECT_EQ(maskedAddress(address), u"https://x.example/p?"_s + name + u"=***&view=all"_s);
        EXPECT_FALSE(scrubSecrets(address.toString()).contains(u"s3cr3t"_s)) << name.data();
    }
    // Without these two, a check that calls every name secret would pass the loops above.
    EXPECT_FALSE(isSecretHeader(u"X-Trace"_s));
    EXPECT_FALSE(isSecretQueryName(u"view"_s));
}
