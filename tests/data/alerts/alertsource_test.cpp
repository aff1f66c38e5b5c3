// The alert source against a fake backend: the four reads and their join,
// which reads may fail, the acknowledgement (on-call ids only, GraphQL errors
// as failures), silences, percent-encoded ids, and every write sent once.
#include "alertsourcefixture.h"

#include "core/errors/stateerror.h"
#include "core/network/appexception.h"

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;

TEST_F(AlertSourceFixture, ReadsJoinsAndOverlaysTheFourAnswers)
{
    serveTheSite();
    const QList<Alert> alerts = runTask(source->activeAlerts());
    ASSERT_EQ(alerts.size(), 2);
    const Alert &paged = alerts[0];
    // The joined alert carries the on-call service's id as its fingerprint; acknowledge() later
    // takes this same "42".
    EXPECT_EQ(paged.fingerprint, u"42"_s);
    EXPECT_EQ(paged.alertname, u"Filter DP high"_s);
    EXPECT_EQ(paged.severity, AlertSeverity::critical);
    EXPECT_TRUE(paged.acknowledged);
    EXPECT_EQ(paged.ackBy, u"ana@example.com"_s);
    EXPECT_EQ(paged.panelId, 7);
    // s-2 has expired: only s-1 shelves it.
    EXPECT_EQ(paged.silenceEndsAt, QDateTime(QDate(2024, 6, 12), QTime(15, 0), Qt::UTC));
    EXPECT_EQ(paged.silenceCreatedBy, u"ben@example.com"_s);
    // This alert keeps a fingerprint that is not an on-call id, and acknowledge() refuses it in a
    // later test.
    EXPECT_EQ(alerts[1].fingerprint, u"9f3c2a1b00000002"_s);
    EXPECT_FALSE(alerts[1].isShelved());

    const QList<RecordedRequest> graphQl = requestsTo("POST", graphQlRoute);
    ASSERT_EQ(graphQl.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(graphQl[0].body).object();
    EXPECT_EQ(body.value(u"query"_s).toString(), GoAlertClient::activeAlertsQuery);
    EXPECT_EQ(body.value(u"query"_s).toString().split(u'\n').size(), 5);
    // QJsonObject keeps its keys sorted, so the compact text is stable and can be compared as a
    // whole.
    EXPECT_EQ(QJsonDocument(body.value(u"variables"_s).toObject()).toJson(QJsonDocument::Compact),
              R"({"input":{"filterByStatus":["StatusUnacknowledged","StatusAcknowledged"],"first":100}})");
    // One request for each of the four reads: the alerting list, the silences, the GraphQL query
    // and the attribution.
    EXPECT_EQ(server.requests().size(), 4);
}

TEST_F(AlertSourceFixture, OnlyTheAlertingReadFailsTheList)
{
    // Only this read works. The other three fail in three different ways: a 404, a 200 that
    // carries GraphQL errors, and a 200 whose body is not JSON.
    server.on("GET", alertsRoute, always(200, grafanaAlertsBody));
    server.on("GET", silencesRoute, always(404));
    server.on("POST", graphQlRoute, always(200, R"({"errors": [{"message": "boom"}]})"));
    server.on("GET", u"/me/alerts"_s, always(200, "not json"));
    const QList<Alert> alerts = runTask(source->activeAlerts());
    ASSERT_EQ(alerts.size(), 2) << "the alerting service's alerts, unshelved, without acknowledgement";
    EXPECT_FALSE(alerts[0].isShelved());
    // Without a usable on-call answer no alert is known to be the on-call service's, so none may
    // offer an acknowledgement.
    EXPECT_FALSE(alerts[0].canAcknowledge());

    // Only the alerting route is replaced; the three failing ones stay as they were. A 200 of the
    // wrong shape must raise an error, because an empty list would look like a site without
    // alerts.
    server.on("GET", alertsRoute, always(200, R"({"not": "a list"})"));
    const std::optional<ApiException> shape = failureOf<ApiException>(source->activeAlerts());
    ASSERT_TRUE(shape);
    EXPECT_TRUE(shape->message().startsWith(u"The alert list could not be read"_s)) << shape->message().toStdString();

    server.on("GET", alertsRoute, always(404));
    EXPECT_TRUE(failureOf<HttpFailure>(source->activeAlerts()));
}

TEST_F(AlertSourceFixture, WithoutASiteNoOnCallOrAttributionRequestIsMade)
{
    serveTheSite();
    // All routes are already served, so a request made without a site would be answered and
    // counted instead of failing unnoticed.
    source = makeSource(QString());
    const QList<Alert> alerts = runTask(source->activeAlerts());
    EXPECT_EQ(alerts.size(), 2);
    EXPECT_TRUE(requestsTo("GET", u"/me/alerts"_s).isEmpty());
    EXPECT_EQ(server.requests().size(), 2);
    const std::optional<StateError> ack = failureOf<StateError>(goAlertClientFor(backend, QString())->acknowledge(1));
    ASSERT_TRUE(ack);
    EXPECT_STREQ(ack->what(), "no site selected — cannot reach GoAlert");
}

TEST_F(AlertSourceFixture, AcknowledgesOnlyAlertsTheOnCallServiceListed)
{
    serveTheSite();
    // Query and mutation share one route, so the answer has to be chosen by looking into the body.
    server.on("POST", graphQlRoute, [](const RecordedRequest &request) {
        if (request.body.contains("updateAlerts"))
            return answer(200, R"({"data": {"updateAlerts": [{"id": "n1", "alertID": 42, "status": "StatusAcknowledged"}]}})");
        return answer(200, goAlertBody);
    });
    // Before the list is read nothing is known to be the on-call service's:
    // the call fails rather than reading as done.
    EXPECT_TRUE(failureOf<StateError>(source->acknowledge(u"42"_s)));
    (void)runTask(source->activeAlerts());
    // The log is emptied so that the check after the loop sees only what the refused ids cause,
    // which must be nothing.
    server.clearRequests();
    // A fingerprint from the alerting service, a number that was not listed, the hexadecimal form
    // of 42 and an empty one. "0x2a" would pass if the id were parsed with automatic base
    // detection.
    for (const QString &fingerprint : {u"9f3c2a1b00000002"_s, u"43"_s, u"0x2a"_s, QString()})
        EXPECT_TRUE(failureOf<StateError>(source->acknowledge(fingerprint))) << fingerprint.toStdString();
    EXPECT_TRUE(server.requests().isEmpty());

    runTask(source->acknowledge(u"42"_s));
    // The acknowledgement is a single request; the list is not read again as part of it.
    ASSERT_EQ(server.requests().size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(server.requests()[0].body).object();
    EXPECT_EQ(body.value(u"query"_s).toString(), GoAlertClient::acknowledgeMutation);
    EXPECT_EQ(QJsonDocument(body.value(u"variables"_s).toObject()).toJson(QJsonDocument::Compact),
              R"({"input":{"alertIDs":[42],"newStatus":"StatusAcknowledged"}})");
}

TEST_F(AlertSourceFixture, ARefusedAcknowledgementIsAFailure)
{
    serveTheSite();
    (void)runTask(source->activeAlerts());
    // A refusal can arrive with status 200, so the body has to be examined. The first case passes
    // the service's own message on after a colon; the second has no message to quote and ends in a
    // full stop.
    const struct {
        ScriptedResponse response;
        QString message;
    } cases[] = {
        {answer(200, R"({"data": null, "errors": [{"message": "alert 42: not allowed"}]})"),
         u"The on-call service refused the acknowledgement: alert 42: not allowed"_s},
        {answer(200, R"({"errors": [{}]})"), u"The on-call service refused the acknowledgement."_s},
        {answer(200, "<html>proxy</html>", {{"Content-Type", "text/html"}}),
         u"The on-call service's answer could not be read."_s},
        {answer(500, R"({"detail": "down"})"), u"API error: 500"_s},
    };
    for (const auto &c : cases) {
        server.clearRequests();
        server.on("POST", graphQlRoute, [r = c.response](const RecordedRequest &) { return r; });
        // The failures may be of different exception types, so they are caught by their common
        // base and told apart by message.
        try {
            runTask(source->acknowledge(u"42"_s));
            ADD_FAILURE() << "succeeded: " << c.message.toStdString();
        } catch (const AppException &e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
        }
        // The log is cleared for each case, so this count covers one acknowledgement alone.
        EXPECT_EQ(server.requests().size(), 1) << "sent once: " << c.message.toStdString();
    }
}

TEST_F(AlertSourceFixture, SilencesMatchTheLabelsAndIdsTravelAsOneSegment)
{
    server.on("POST", silencesRoute, always(200, R"({"silenceID": "new"})"));
    server.onPrefix("DELETE", silencesRoute + u'/', always(200));
    Alert alert;
    alert.labels = {{u"alertname"_s, u"Filter DP high"_s}};
    // Each id holds characters that would change the address if sent raw: a slash splits the
    // segment, a question mark starts the query, a hash starts the fragment and a percent sign
    // starts an escape.
    alert.silencedBy = {u"a/b c"_s, u"..%"_s, u"?x#y"_s};
    const QDateTime end(QDate(2024, 6, 12), QTime(16, 0), Qt::UTC);
    runTask(source->silence(alert, u"ana@example.com"_s, end));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].headers.value("content-type"), "application/json");
    EXPECT_EQ(QJsonDocument::fromJson(server.requests()[0].body).object().value(u"startsAt"_s).toString(),
              u"2024-06-12T12:00:00.000Z"_s);

    server.clearRequests();
    runTask(source->unsilence(alert));
    QList<QByteArray> paths;
    // The raw path is compared because a decoded one would not show whether the slash was escaped.
    for (const RecordedRequest &r : server.requests())
        paths << r.rawPath;
    EXPECT_EQ(paths, (QList<QByteArray>{"/grafana/north/api/alertmanager/grafana/api/v2/silences/a%2Fb%20c",
                                        "/grafana/north/api/alertmanager/grafana/api/v2/silences/..%25",
                                        "/grafana/north/api/alertmanager/grafana/api/v2/silences/%3Fx%23y"}));

    // The slug is one segment of the on-call path too.
    server.clearRequests();
    // No route is registered for this odd slug, so the fallback answers; the test is interested
    // only in the address.
    server.setFallback(always(200, R"({"data": {}})"));
    (void)runTask(goAlertClientFor(backend, u"north/../x"_s)->activeAlerts());
    ASSERT_EQ(server.requests().size(), 1);
    // With its slashes escaped, ".." is no longer a segment of its own and cannot be resolved to
    // another site's path.
    EXPECT_EQ(server.requests()[0].rawPath, "/goalert/north%2F..%2Fx/graphql");

    // Without labels there is nothing to match: nothing is sent.
    server.clearRequests();
    runTask(source->silence(Alert{}, std::nullopt, end));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AlertSourceFixture, UnsilencingStopsAtTheFirstFailedDeletion)
{
    server.on("DELETE", silencesRoute + u"/s1"_s, always(200));
    server.on("DELETE", silencesRoute + u"/s2"_s, always(404));
    // The third deletion would succeed if it were sent, so a count of two proves that the loop
    // stopped at s2. The deletion of s1 stands; nothing restores it.
    server.on("DELETE", silencesRoute + u"/s3"_s, always(200));
    Alert alert;
    alert.silencedBy = {u"s1"_s, u"s2"_s, u"s3"_s};
    EXPECT_TRUE(failureOf<HttpFailure>(source->unsilence(alert)));
    EXPECT_EQ(server.requests().size(), 2);
}

// A write whose answer never comes fails after the receive time-out and is
// not sent again: the service may have done it.
TEST_F(AlertSourceFixture, EveryWriteIsSentOnceAfterATimeOut)
{
    // The list is read while the routes still answer. Otherwise 42 would be unknown and the
    // acknowledgement would fail without sending anything.
    serveTheSite();
    (void)runTask(source->activeAlerts());
    ScriptedResponse silent;
    silent.neverAnswer = true;
    server.on("POST", graphQlRoute, [silent](const RecordedRequest &) { return silent; });
    server.on("POST", silencesRoute, [silent](const RecordedRequest &) { return silent; });
    server.onPrefix("DELETE", silencesRoute + u'/', [silent](const RecordedRequest &) { return silent; });
    Alert alert;
    alert.labels = {{u"alertname"_s, u"Filter DP high"_s}};
    alert.silencedBy = {u"s1"_s};

    // The writes are kept as functions so that each starts only in its own turn, after the request
    // log has been cleared.
    const struct {
        const char *name;
        std::function<QCoro::Task<>()> write;
    } writes[] = {
        {"acknowledge", [&] { return source->acknowledge(u"42"_s); }},
        {"silence", [&] { return source->silence(alert, std::nullopt, clock->nowUtc().addSecs(3600)); }},
        {"unsilence", [&] { return source->unsilence(alert); }},
    };
    for (const auto &w : writes) {
        server.clearRequests();
        const Future<void> done = Future<void>::fromTask(w.write());
        // The request has to reach the server before the clock moves; otherwise the time-out could
        // expire before anything was sent.
        ASSERT_TRUE(spinUntil([&] { return server.requests().size() == 1; })) << w.name;
        clock->advance(30'000);
        ASSERT_TRUE(spinUntil([&] { return done.isSettled(); })) << w.name;
        EXPECT_TRUE(done.hasError()) << w.name;
        // Another minute passes on the virtual clock, so that a replay waiting on a timer would be
        // sent and counted.
        clock->advance(60'000);
        korvo::testing::settleUntilQuiet();
        EXPECT_EQ(server.requests().size(), 1) << w.name;
    }
}
