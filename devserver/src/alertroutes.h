#pragma once
// The demo sites' alerting on the dev backend's server, over the alert store
// (demoalerts.h), for signed-in users who hold a role at the site (or are staff):
// - the alerting service's Alertmanager API through the site proxy,
//   /grafana/<slug>/api/alertmanager/grafana/api/v2/: GET alerts (the
//   standing alerts with the silences that silence them), GET silences,
//   POST silences (a JSON body of matchers, startsAt, endsAt, createdBy,
//   comment; answers {"silenceID"}) and DELETE silences/<id> (expires it);
// - the on-call service's GraphQL, POST /goalert/<slug>/graphql: the
//   "alerts" search (filterByStatus, first) and the "updateAlerts"
//   mutation, which acknowledges as the caller; an unknown or closed alert
//   answers GraphQL errors, as the on-call service does.
// Without a valid ID token: 401; a slug that is no demo site: 404; a demo
// site the user holds no role at: 403.

#include <QHttpServer>
#include <QJsonArray>
#include <QJsonObject>

namespace korvo::dev {

class DemoAlertStore;
class IdentityServer;

class AlertRoutes {
public:
    // `identity` and `store` must outlive the server's routes.
    AlertRoutes(QHttpServer &server, IdentityServer &identity, DemoAlertStore &store);
};

// The answers, for tests without a server.
[[nodiscard]] QJsonArray alertmanagerAlerts(const DemoAlertStore &store, const QString &slug);
[[nodiscard]] QJsonArray alertmanagerSilences(const DemoAlertStore &store, const QString &slug);
// One GraphQL request of `caller` (e-mail) at `slug`: {"data"} or {"errors"}.
[[nodiscard]] QJsonObject goAlertAnswer(DemoAlertStore &store, const QString &slug, const QString &caller,
                                        const QJsonObject &request);

} // namespace korvo::dev
