#pragma once
// The demo sites' data on the dev backend's HTTPS server, for signed-in users
// who hold a role at the site (or are staff):
// - GET /clients: the caller's demo sites with their names;
// - GET /me/fleet: those sites' standing alarms and last resolution;
// - GET /dashboards/<slug>: the site's dashboard list with its overview;
// - GET /grafana/<slug>/api/dashboards/uid/<uid>: one dashboard;
// - POST /grafana/<slug>/ds/batch: batched data queries, answered from the
//   simulated plant (simulatedplant.h).
// Without a valid ID token: 401; a slug that is no demo site, or a uid that
// is no demo dashboard: 404; a demo site the user holds no role at: 403.

#include <QHttpServer>

namespace korvo::dev {

class IdentityServer;
class LiveRoutes;

class SiteRoutes {
public:
    // `identity` (and `live`, which learns each answered query's key and
    // keeps the dashboards' versions) must outlive the server's routes.
    SiteRoutes(QHttpServer &server, IdentityServer &identity, LiveRoutes *live = nullptr);
};

} // namespace korvo::dev
