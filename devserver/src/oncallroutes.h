#pragma once
// The demo sites' on-call board on the dev backend's HTTPS server:
// - GET /clients/<slug>/oncall: the summary, for anyone with a role at the
//   site (or staff);
// - GET /clients/<slug>/oncall/board?days=14: the board, for managers and up;
// - the writes under /clients/<slug>/oncall: schedules (create, delete, a
//   person's hours, remove a person), cover (book, undo), rotations (create,
//   settings, order, who is on call, delete) for managers and up, and the
//   escalation chain (steps, their delay, order and targets, repeat, delete a
//   policy) for client admins and staff. Refusals of a change answer
//   {"detail": {"code", "message", …}}; a stale fingerprint answers
//   "plan_stale". Sign-in and role refusals answer {"detail": {"code",
//   "detail"}} with 401, 403 or 404.

#include "demooncall.h"

#include <QHttpServer>

#include <functional>
#include <memory>

namespace korvo::dev {

class IdentityServer;

class OnCallRoutes {
public:
    // `identity` and `clock` must outlive the server's routes. `log` gets
    // one line per change.
    OnCallRoutes(QHttpServer &server, IdentityServer &identity, Clock &clock = defaultClock(),
                 std::function<void(const QString &)> log = {});

    [[nodiscard]] DemoOnCall &state() { return *m_state; }

private:
    std::shared_ptr<DemoOnCall> m_state;
};

} // namespace korvo::dev
