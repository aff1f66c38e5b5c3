#pragma once
// Viewing the app as someone on the dev backend, for super admins (the
// fl_super_admin claim of the ID token); each admin has at most one session,
// kept by the identity server (viewassessions.h) and an hour long on the
// backend's clock:
// - POST /admin/impersonate {username, reason?}: starts viewing as a member of
//   the demo sites' or the partner's teams (replacing the admin's earlier
//   session);
// - GET /admin/impersonate: the live session, or {"active": false};
// - PATCH /admin/impersonate {allow_actions: bool}: switches actions;
// - DELETE /admin/impersonate: ends the session (204, also without one);
// - GET /admin/impersonate/recent: {"recent": [{username, email, name, site,
//   started_at, reason}]}, the admin's starts, newest first.
// The session answers are the impersonation state {active, target {username,
// email, name, enabled, claims {fl_roles, fl_partner_roles}, sites [{slug,
// name}]}, allow_actions, reason, started_at, expires_at}.
// Without a valid ID token 401; not a super admin 403; a malformed body 400;
// nobody of that user name 404; PATCH without a session 404, after it ran
// out 410 "impersonation_expired". These routes are the admin's own: an
// "X-Acting-As" header does not change them. While a session is live, the
// other routes answer requests that carry its person's user name in
// "X-Acting-As" as that person (IdentityServer::callerOf, accessgate.h).

#include <QHttpServer>
#include <QJsonObject>

#include <functional>
#include <memory>
#include <optional>

namespace korvo::dev {

class DemoTeams;
class IdentityServer;

class ViewAsRoutes {
public:
    // `identity` must outlive the server's routes; `log` gets one line per
    // start, change and end.
    ViewAsRoutes(QHttpServer &server, IdentityServer &identity, std::shared_ptr<const DemoTeams> teams,
                 std::function<void(const QString &)> log = {});
};

// The target record of `username` in the demo sites' and the partner's
// teams, with the roles it holds at each site and at the partner; none when
// no team has it.
[[nodiscard]] std::optional<QJsonObject> viewAsTarget(const DemoTeams &teams, const QString &username);

} // namespace korvo::dev
