#pragma once
// The security settings (/me/security) and step-up (/stepup/<id>) routes on
// the dev backend's HTTPS server: one FakeSecurityBackend per signed-in user,
// made on first use with the demo user's settings, behind the ID-token check
// of GET /me. Nothing is texted or mailed: codes and challenge events go to
// the printer. The dev routes under /dev/stepup stand in for the user's other
// device (approve or deny a pending challenge) and raise a command challenge
// for the approval screen; they answer loopback callers that send the token
// of the dev folder's "dev-stepup-token" in "X-Dev-Token".

#include "devfolder.h"

#include "core/kernel/clock.h"

#include <QByteArray>
#include <QHttpServer>

#include <functional>
#include <memory>

namespace korvo::testing {
class FakeSecurityBackend;
}

namespace korvo::dev {

class IdentityServer;

using LinePrinter = std::function<void(const QString &line)>;

class SecurityRoutes {
public:
    // `identity` and `clock` must outlive the server's routes.
    SecurityRoutes(QHttpServer &server, IdentityServer &identity, DemoAccount demo, QByteArray devToken,
                   LinePrinter print, Clock &clock = defaultClock());
    ~SecurityRoutes();

    // The settings of the account with this e-mail, made on first use.
    [[nodiscard]] testing::FakeSecurityBackend &backendOf(const QString &email);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace korvo::dev
