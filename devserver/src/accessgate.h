#pragma once
// The dev backend's access gate: the first rule of the backend's server, so
// it sees every request before any route does, and answers in place of the
// route when the request may not go on:
// - a signed-in account without beta access (identityserver.h): 403
//   {"error": "beta_access_required", "message", "productionUrl"}, on every
//   route (super admins always have access);
// - "X-Acting-As" from someone who is not a super admin: 403 code
//   "acting_not_allowed"; from a super admin without a live view-as session:
//   403 "not_impersonating"; naming someone else than the session's person:
//   403 "impersonation_mismatch"; after the session ran out: 410
//   "impersonation_expired" (and the session ends);
// - a write (POST, PUT, PATCH, DELETE; not the data queries and GraphQL
//   searches that read with a POST) with "X-Acting-As" while the session's
//   actions are off: 403 code "impersonating_read_only".
// Refusals other than the beta denial answer {"detail": {"code", "detail"}}.
// The administration routes (/admin/...) and the account-deletion request
// are the signed-in admin's own: the header is not looked at there.
// Requests without a valid ID token pass on, so the routes answer 401.

#include <QHttpServer>

namespace korvo::dev {

class IdentityServer;

// Call before any route is added to `server`; `identity` must outlive it.
void installAccessGate(QHttpServer &server, IdentityServer &identity);

} // namespace korvo::dev
