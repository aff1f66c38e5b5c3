// The failure log's merging and addresses, and the masking of everything a
// report carries as text: failure messages and log lines.
#include "clock/virtualclock.h"
#include "core/network/httpfailure.h"
#include "features/field_report/state/failurelog.h"
#include "features/field_report/state/redaction.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

TEST(FailureLog, MergesOnlyARepeatOfTheNewestEntry)
{
    struct Failure {
        const char *method;
        const char *url;
        std::optional<int> status;
        const char *message;
    };
    struct Expected {
        std::optional<int> status;
        const char *message;
        int count;
        qint64 atStep; // the step of the latest occurrence
    };
    const struct {
        const char *label;
        QList<Failure> failures;
        QList<Expected> entries;
    } table[] = {
        {"three 503s in a row",
         {{"GET", "/a?q=1", 503, "first"}, {"GET", "/a?q=1", 503, "second"}, {"GET", "/a?q=1", 503, "third"}},
         {{503, "first", 3, 2}}},
        {"503, 500, 503",
         {{"GET", "/a", 503, "x"}, {"GET", "/a", 500, "y"}, {"GET", "/a", 503, "z"}},
         {{503, "x", 1, 0}, {500, "y", 1, 1}, {503, "z", 1, 2}}},
        {"two time-outs without a status", {{"GET", "/a", {}, "t1"}, {"GET", "/a", {}, "t2"}}, {{{}, "t1", 2, 1}}},
        {"another method", {{"GET", "/a", 500, "g"}, {"POST", "/a", 500, "p"}}, {{500, "g", 1, 0}, {500, "p", 1, 1}}},
        {"another query", {{"GET", "/a?x=1", 500, "1"}, {"GET", "/a?x=2", 500, "2"}}, {{500, "1", 1, 0}, {500, "2", 1, 1}}},
    };
    for (const auto &row : table) {
        korvo::testing::VirtualClock clock;
        const qint64 start = clock.nowUtc().toMSecsSinceEpoch();
        FailureLog log(clock);
        for (const Failure &failure : row.failures) {
            log.record(QString::fromLatin1(failure.method), QString::fromLatin1(failure.url), failure.status,
                       QString::fromLatin1(failure.message));
            clock.advance(1000);
        }
        const QList<RecentFailure> entries = log.entries();
        ASSERT_EQ(entries.size(), row.entries.size()) << row.label;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].status, row.entries[i].status) << row.label << i;
            EXPECT_EQ(entries[i].message, QString::fromLatin1(row.entries[i].message)) << row.label << i;
            EXPECT_EQ(entries[i].count, row.entries[i].count) << row.label << i;
            EXPECT_EQ(entries[i].atMs, start + 1000 * row.entries[i].atStep) << row.label << i;
        }
    }

    korvo::testing::VirtualClock clock;
    FailureLog log(clock);
    for (int i = 0; i < 11; ++i)
        log.record(u"GET"_s, u"/p%1"_s.arg(i), 500, std::nullopt);
    ASSERT_EQ(log.entries().size(), 10) << "the eleventh distinct failure pushes out the oldest";
    EXPECT_EQ(log.entries().first().url, u"/p1"_s);
}

TEST(FailureLog, AddressesKeepThePathAndAMaskedQuery)
{
    const QString fortyOne(41, u'v');
    const QString forty(40, u'v');
    const struct {
        QString url;
        QString kept;
    } table[] = {
        {u"https://api.example/sites?q=abc&api_key=k3y"_s, u"/sites?q=abc&api_key=***"_s},
        {u"https://api.example/x?Session=1&SESSIONID=2&mySessionToken=3"_s, u"/x?Session=***&SESSIONID=***&mySessionToken=***"_s},
        {u"https://api.example/x?plain="_s + fortyOne, u"/x?plain=***"_s},
        {u"https://api.example/x?plain="_s + forty, u"/x?plain="_s + forty},
        {u"https://api.example/x?a=1&b=2&a=3"_s, u"/x?a=1&a=3&b=2"_s},
        {u"https://api.example"_s, u"/"_s},
        {u"https://api.example?q=1"_s, u"/?q=1"_s},
        {u"https://api.example/x?api%5Fkey=s&name=a%20b&passwd=p&x_sig=s"_s, u"/x?api_key=***&name=a b&passwd=***&x_sig=***"_s},
        {u"https://user:pw@api.example:8443/x#frag"_s, u"/x"_s},
    };
    for (const auto &row : table)
        EXPECT_EQ(redactRequestUrl(QUrl(row.url)), row.kept) << qPrintable(row.url);
}

TEST(FailureLog, MessagesNameTheKindAndMaskAddressesBeforeTheCut)
{
    const auto answered = [](int status, const QString &statusMessage) {
        HttpResponse response;
        response.statusCode = status;
        response.statusMessage = statusMessage;
        return std::optional<HttpResponse>(response);
    };
    const QString transfer =
        u"Error transferring https://api.example/me/devices?access_token=eyJhbGciOi.eyJzdWIiOi.c2lnbmF0dXJl&page=2 - server replied: "_s;
    const QString longPrefix(180, u'x');
    const struct {
        const char *label;
        HttpFailure failure;
        QString message;
    } table[] = {
        {"the answer's status message", HttpFailure(HttpFailureKind::badResponse, {}, answered(503, u"Service Unavailable"_s), u"own"_s),
         u"badResponse: Service Unavailable"_s},
        {"a blank status message hides the failure's own",
         HttpFailure(HttpFailureKind::badResponse, {}, answered(500, u"  "_s), u"own text"_s), u"badResponse"_s},
        {"no answer: the failure's own", HttpFailure(HttpFailureKind::connectionTimeout, {}, std::nullopt, u"timed out"_s),
         u"connectionTimeout: timed out"_s},
        {"no detail at all", HttpFailure(HttpFailureKind::unknown, {}), u"unknown"_s},
        {"a network error naming the whole address",
         HttpFailure(HttpFailureKind::connectionError, {}, std::nullopt, transfer),
         u"connectionError: Error transferring https://api.example/me/devices?access_token=***&page=2 - server replied: "_s},
        {"header forms", HttpFailure(HttpFailureKind::unknown, {}, std::nullopt, u"refused Cookie: SECRET=1"_s),
         u"unknown: refused Cookie: [redacted]"_s},
        {"a secret across the cut is masked first",
         HttpFailure(HttpFailureKind::connectionError, {}, std::nullopt, longPrefix + u"?session=SECRETSECRETSECRETSECRET&x=1"_s),
         (u"connectionError: "_s + longPrefix + u"?session=***&x=1"_s).left(200)},
    };
    for (const auto &row : table) {
        const QString message = failureLogMessage(row.failure);
        EXPECT_EQ(message, row.message) << row.label;
        EXPECT_LE(message.size(), FailureLog::messageLimit) << row.label;
        EXPECT_FALSE(message.contains(u"SECRET"_s)) << row.label;
        EXPECT_FALSE(message.contains(u"eyJzdWIi"_s)) << row.label;
    }
    EXPECT_EQ(failureLogMessage(HttpFailure(HttpFailureKind::unknown, {}, std::nullopt, QString(300, u'm'))).size(), 200);
}

TEST(Redaction, LogLinesKeepTheirShapeWithoutTheSecrets)
{
    const QString jwt = u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjMifQ.SflKxwRJSMeKKF2QT4fwpM"_s;
    const struct {
        QString line;
        QString redacted;
    } table[] = {
        {u"GET /x Authorization: Bearer abc.def-123 done"_s, u"GET /x Authorization: Bearer *** done"_s},
        {u"token bearer\tabc"_s, u"token bearer ***"_s},
        // Any letter case is a credential; the word stays as written.
        {u"BEARER abc123"_s, u"BEARER ***"_s},
        {u"BeArEr   abc123 next"_s, u"BeArEr *** next"_s},
        {u"id "_s + jwt + u" end"_s, u"id *** end"_s},
        {u"eyJabc.def.ghi is too short to be a token"_s, u"eyJabc.def.ghi is too short to be a token"_s},
        {u"GET /login?user=ann&Password=hunter2&next=/a"_s, u"GET /login?user=ann&Password=***&next=/a"_s},
        {u"/cb?code=42&state=s&x_api_KEY=k"_s, u"/cb?code=***&state=s&x_api_KEY=***"_s},
        {u"?jwt=a&assertion=b&credentials=c&sig=d&authz=e"_s, u"?jwt=***&assertion=***&credentials=***&sig=***&authz=***"_s},
        {u"error: Error transferring https://h.example/me?session_id=abc&q=1 - server replied: Bad Gateway"_s,
         u"error: Error transferring https://h.example/me?session_id=***&q=1 - server replied: Bad Gateway"_s},
        {u"token=abc without a leading ? or & stays"_s, u"token=abc without a leading ? or & stays"_s},
    };
    for (const auto &row : table)
        EXPECT_EQ(redactLogLine(row.line), row.redacted) << qPrintable(row.line);

    const QString exact(500, u'a');
    EXPECT_EQ(redactLogLine(exact), exact);
    EXPECT_EQ(redactLogLine(exact + u'b'), exact + u"…"_s);
    // Redacted first, then cut: the mask never leaves the end of a secret.
    const QString longLine = QString(480, u'a') + u" Bearer 0123456789abcdef"_s;
    EXPECT_EQ(redactLogLine(longLine), QString(480, u'a') + u" Bearer ***"_s);
}
