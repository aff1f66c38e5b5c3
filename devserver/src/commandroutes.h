#pragma once
// The demo sites' commands on the dev backend's HTTPS server, for signed-in
// users who hold a role at the site (or are staff):
// - GET /clients/<slug>/commands: the commands and the caller's readiness;
// - GET /clients/<slug>/commands/runs: every run, newest first;
// - GET /clients/<slug>/commands/runs/<run id>: one run, as far as it got;
// - GET /clients/<slug>/commands/<command id>/history: one command's runs;
// - POST /clients/<slug>/commands/<command id>/challenge: checks the
//   confirmation's digest, the role and the readiness, then opens a step-up
//   challenge (SecurityRoutes) whose verification starts the run.
// Refusals answer {"detail": {"code", "detail"}}. When a started run ends,
// the finished hook hears of it (main() pushes a "command_result" to the
// requester's devices); advance() moves every run on to now, so a run ends
// on time even when nobody reads it.

#include "democommands.h"

#include <QHttpServer>

#include <memory>

namespace korvo::dev {

class IdentityServer;
class SecurityRoutes;

class CommandRoutes {
public:
    // `identity`, `security` and `clock` must outlive the server's routes.
    CommandRoutes(QHttpServer &server, IdentityServer &identity, SecurityRoutes &security,
                  Clock &clock = defaultClock());
    ~CommandRoutes();

    void setOnFinished(DemoCommands::FinishedRun onFinished) { m_commands->setOnFinished(std::move(onFinished)); }
    void advance();

private:
    SecurityRoutes &m_security;
    std::shared_ptr<DemoCommands> m_commands;
};

} // namespace korvo::dev
