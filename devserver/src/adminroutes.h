#pragma once
// The dev backend's administration routes, for super admins (the
// fl_super_admin claim of the ID token), with the people and phone import of
// AdminDirectory:
// - GET /admin/users: {"users": [...]};
// - PUT /admin/users/<sub>/beta-access {"enabled": bool}: {"betaAccess":
//   bool}, what the backend now holds (a super admin's stays on); 404 for a
//   subject nobody has;
// - POST /admin/security/import-phones?dry_run=true|false: the import
//   report (dry_run must be one of those two texts, else 400).
// And the signed-in user's own account deletion:
// - POST /me/account-deletion: {"status": "scheduled", "deleteBy": <ISO-8601,
//   14 days on>}; the account is turned off at once (its tokens stop
//   working, sign-in and renewal are refused); the shared demo account
//   answers 409 {"error": "demo_account", "message"}.
// Without a valid ID token 401; not a super admin 403; a malformed body 400;
// refusals answer {"detail": {"code", "detail"}}. All of these are the
// signed-in user's own: an "X-Acting-As" header does not change them.

#include "devfolder.h"

#include <QHttpServer>

#include <functional>
#include <memory>

namespace korvo {
class Clock;
}

namespace korvo::dev {

class AdminDirectory;
class IdentityServer;

class AdminRoutes {
public:
    // `identity` and `clock` must outlive the server's routes; `log` gets one
    // line per change.
    AdminRoutes(QHttpServer &server, IdentityServer &identity, std::shared_ptr<AdminDirectory> directory,
                DemoAccount demo, Clock &clock, std::function<void(const QString &)> log = {});
};

} // namespace korvo::dev
