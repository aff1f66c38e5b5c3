#pragma once
// Where the fleet health of the user's sites comes from. The backend's
// source reads it from the backend client; tests supply their own.

#include "core/kernel/providers.h"
#include "data/sites/sitehealth.h"

#include <QCoroTask>

#include <memory>

namespace korvo {

class HttpClient;

class FleetStatusSource {
public:
    virtual ~FleetStatusSource() = default;
    // The health of every site the user may view.
    virtual QCoro::Task<FleetStatus> fleetStatus() = 0;
};

// GET /me/fleet on the backend client. Request failures and answers of the
// wrong shape (FleetStatusFormatError) reach the caller.
class TolvanFleetStatusSource final : public FleetStatusSource {
public:
    explicit TolvanFleetStatusSource(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}
    [[nodiscard]] const std::shared_ptr<HttpClient> &client() const { return m_client; }
    QCoro::Task<FleetStatus> fleetStatus() override;

private:
    std::shared_ptr<HttpClient> m_client;
};

inline const auto fleetStatusSourceProvider = unimplementedProvider<std::shared_ptr<FleetStatusSource>>(
    QStringLiteral("fleetStatusSourceProvider"),
    QStringLiteral("fleetStatusSourceProvider must be overridden (Tolvan /me/fleet / fake)"));

} // namespace korvo
