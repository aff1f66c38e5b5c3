#pragma once
// The alert source on real HTTP clients (with the retry step) talking to a
// fake backend on loopback that also stands in for the site's proxy under
// /grafana/north; time-outs and retry pauses run on a virtual clock.

#include "clock/virtualclock.h"
#include "core/network/httptransport.h"
#include "core/network/retryinterceptor.h"
#include "data/alerts/grafanagoalertsource.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "settle/settle.h"
#include "http/taskfailure.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace korvo::test {

using korvo::testing::FakeHttpServer;
using korvo::testing::RecordedRequest;
using korvo::testing::ScriptedResponse;
using korvo::testing::always;
using korvo::testing::answer;
using korvo::testing::failureOf;
using korvo::testing::runTask;
using korvo::testing::spinUntil;

inline const QString alertsRoute = QStringLiteral("/grafana/north/api/alertmanager/grafana/api/v2/alerts");
inline const QString silencesRoute = QStringLiteral("/grafana/north/api/alertmanager/grafana/api/v2/silences");
inline const QString graphQlRoute = QStringLiteral("/goalert/north/graphql");

// Two alerting-service alerts (one silenced twice), one on-call alert that
// names the first, its acknowledgement and the silences.
inline const QByteArray grafanaAlertsBody = R"([
  {"fingerprint": "9f3c2a1b00000001", "startsAt": "2024-06-12T09:00:00Z",
   "labels": {"alertname": "Filter DP high", "severity": "critical", "equipment": "Filter 3"},
   "annotations": {"summary": "DP above 70 kPa", "__dashboardUid__": "plant-overview", "__panelId__": 7},
   "status": {"state": "suppressed", "silencedBy": ["s-1", "s-2"]}},
  {"fingerprint": "9f3c2a1b00000002", "startsAt": "2024-06-12T11:00:00Z",
   "labels": {"alertname": "Chlorine low", "severity": "warning", "equipment": "Dosing"},
   "annotations": {"summary": "Free chlorine below 0.5 mg/L"}, "status": {"state": "active", "silencedBy": []}}])";
inline const QByteArray goAlertBody = R"({"data": {"alerts": {"nodes": [
  {"id": "n1", "alertID": 42, "status": "StatusAcknowledged", "summary": "[north-basin] filter dp high on Filter 3"}]}}})";
inline const QByteArray meAlertsBody = R"({"alerts": [
  {"clientId": "north", "alertId": "42", "ackedAt": 1718186400, "ackedBy": "ana@example.com"}]})";
inline const QByteArray silencesBody = R"([
  {"id": "s-1", "status": {"state": "active"}, "endsAt": "2024-06-12T15:00:00Z", "createdBy": "ben@example.com"},
  {"id": "s-2", "status": {"state": "expired"}, "endsAt": "2024-06-12T18:00:00Z"}])";

class AlertSourceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        const HttpTimeouts timeouts{15'000, 15'000, 30'000};
        site = HttpClient::create(server.baseUrl().toString() + QStringLiteral("/grafana/north"), timeouts,
                                  {std::make_shared<RetryInterceptor>(*clock)}, *clock);
        backend = HttpClient::create(server.baseUrl().toString(), timeouts,
                                     {std::make_shared<RetryInterceptor>(*clock)}, *clock);
        source = makeSource(QStringLiteral("north"));
    }

    // A read that failed early leaves its sibling requests running; they
    // finish here, while the clock their transfers time with still lives.
    // Answers kept back end with their connections.
    void TearDown() override
    {
        source.reset();
        site.reset();
        backend.reset();
        korvo::testing::settleUntilQuiet();
        server.close();
        korvo::testing::waitUntil([] { return korvo::httpTransfersInFlight() == 0; },
                                  QStringLiteral("the test's requests to end"));
        korvo::testing::settleUntilQuiet();
    }

    std::shared_ptr<GrafanaGoAlertSource> makeSource(const QString &slug)
    {
        return std::make_shared<GrafanaGoAlertSource>(site, goAlertClientFor(backend, slug), backend, slug, clock);
    }

    // Every read answers with the demo bodies above.
    void serveTheSite()
    {
        server.on("GET", alertsRoute, always(200, grafanaAlertsBody));
        server.on("GET", silencesRoute, always(200, silencesBody));
        server.on("POST", graphQlRoute, always(200, goAlertBody));
        server.on("GET", QStringLiteral("/me/alerts"), always(200, meAlertsBody));
    }

    [[nodiscard]] QList<RecordedRequest> requestsTo(const QByteArray &method, const QString &path) const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.method == method && r.path == path)
                out.append(r);
        }
        return out;
    }

    FakeHttpServer server;
    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>(
        QDateTime(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC));
    std::shared_ptr<HttpClient> site;
    std::shared_ptr<HttpClient> backend;
    std::shared_ptr<GrafanaGoAlertSource> source;
};

} // namespace korvo::test
