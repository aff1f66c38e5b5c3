/*
 * Fetches the fleet body and hands it to parseFleetStatus.
 */
#include "data/sites/fleetstatussource.h"

#include "core/network/httpclient.h"

using namespace Qt::StringLiterals;

namespace korvo {

QCoro::Task<FleetStatus> TolvanFleetStatusSource::fleetStatus()
{
    // The local copy keeps the client alive across the await.
    const std::shared_ptr<HttpClient> client = m_client;
    const HttpResponse response = co_await client->get(u"/me/fleet"_s);
    co_return parseFleetStatus(response.data);
}

} // namespace korvo
