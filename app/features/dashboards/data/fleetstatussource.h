#pragma once
// Where the fleet health of the user's sites comes from. The backend's
// source reads it from the backend client; tests supply their own.

#include "core/kernel/providers.h"

#include <memory>

namespace korvo {

class HttpClient;

class FleetStatusSource {
public:
    virtual ~FleetStatusSource() = default;
};

// GET /me/fleet on the backend client.
class TolvanFleetStatusSource final : public FleetStatusSource {
public:
    explicit TolvanFleetStatusSource(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}
    [[nodiscard]] const std::shared_ptr<HttpClient> &client() const { return m_client; }

private:
    std::shared_ptr<HttpClient> m_client;
};

inline const auto fleetStatusSourceProvider = unimplementedProvider<std::shared_ptr<FleetStatusSource>>(
    QStringLiteral("fleetStatusSourceProvider"),
    QStringLiteral("fleetStatusSourceProvider must be overridden (Tolvan /me/fleet / fake)"));

} // namespace korvo
