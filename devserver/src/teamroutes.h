#pragma once
// The demo sites' teams on the dev backend's HTTPS server (DemoTeams holds
// them), for signed-in users:
// - GET /clients/<site>/team (managers and above, staff): the members;
// - POST /clients/<site>/team {email, role}: invites, answering the outcome
//   ("created", "added_existing", "already_member") and the member;
// - PUT /clients/<site>/team/<username>/phone {number_e164 or null};
// - POST /clients/<site>/team/<username>/reset-password and …/resend-invite;
// - DELETE /clients/<site>/team/<username>?role=<current role>;
// - PUT /clients/<site>/team/<username>/role {current_role, new_role};
// - GET /partners: the partner that runs the demo sites, for its people, the
//   sites' people and staff;
// - GET, POST /partners/<partner>/team, DELETE …/<username>?role=,
//   PUT …/<username>/role: the partner's own team (its client admins manage it).
// A caller hands out and changes only roles below their own (staff: any);
// a change that names a role the member no longer has answers 409.
// Refusals answer {"detail": {"code", "detail"}}.

#include "core/kernel/clock.h"

#include <QHttpServer>

#include <functional>
#include <memory>

namespace korvo::dev {

class DemoTeams;
class IdentityServer;

class TeamRoutes {
public:
    // `identity` and `clock` must outlive the server's routes; `log` receives
    // one line per write.
    TeamRoutes(QHttpServer &server, IdentityServer &identity, Clock &clock = defaultClock(),
               std::function<void(const QString &)> log = {});
    ~TeamRoutes();

    // The teams these routes serve (the view-as start looks people up in them).
    [[nodiscard]] std::shared_ptr<DemoTeams> teams() const { return m_teams; }

private:
    std::shared_ptr<DemoTeams> m_teams;
};

} // namespace korvo::dev
