#pragma once
// Starting to view the app as someone on the dev backend:
// - POST /admin/impersonate {username, reason?}: a super admin (fl_super_admin
//   of the ID token) starts viewing as a member of the demo sites' teams. The
//   answer is the impersonation state {active, target {username, email, name,
//   enabled, claims {fl_roles}, sites [{slug, name}]}, allow_actions false,
//   reason, started_at, expires_at (an hour on)}.
// Without a valid ID token 401; not a super admin 403; a malformed body 400;
// nobody of that user name 404.

#include <QHttpServer>
#include <QJsonObject>

#include <functional>
#include <memory>
#include <optional>

namespace korvo {
class Clock;
}

namespace korvo::dev {

class DemoTeams;
class IdentityServer;

class ViewAsRoutes {
public:
    // `identity`, `teams` and `clock` must outlive the server's routes; `log`
    // gets one line per start.
    ViewAsRoutes(QHttpServer &server, IdentityServer &identity, std::shared_ptr<const DemoTeams> teams, Clock &clock,
                 std::function<void(const QString &)> log = {});
};

// The target record of `username` in the demo sites' teams, with the roles it
// holds at each site; none when no site has it.
[[nodiscard]] std::optional<QJsonObject> viewAsTarget(const DemoTeams &teams, const QString &username);

} // namespace korvo::dev
