#pragma once
// The demo plant's simulated faults on the dev backend's HTTPS server, for
// the maker's staff (super admins) at the "demo" site:
// - GET /clients/demo/scenarios: the board with the server's time, the
//   active run and each scenario's last request and cooldown;
// - POST /clients/demo/scenarios/<key>/trigger: starts a run, which waits a
//   few seconds for the replay's live edge, runs for its time, recovers,
//   ends and cools down, all on the server's clock; refused with a 409 and a
//   flat "detail" while another run is active or the scenario cools down;
// - POST /clients/demo/scenarios/<key>/cancel: asks an active run to stop;
//   it recovers (or ends at once when it had not started) and cools down.

#include "core/kernel/clock.h"

#include <QHttpServer>

#include <memory>

namespace korvo::dev {

class IdentityServer;
class DemoScenarioBoard;

class ScenarioRoutes {
public:
    // `identity` and `clock` must outlive the server's routes.
    ScenarioRoutes(QHttpServer &server, IdentityServer &identity, Clock &clock = defaultClock());
    ~ScenarioRoutes();

private:
    std::shared_ptr<DemoScenarioBoard> m_board;
};

} // namespace korvo::dev
