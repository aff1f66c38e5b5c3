/*
 * Ties the source's answer to the session: the loader registers what it depends on, then returns
 * an empty status or awaits the request, and a refresh just invalidates the provider.
 */
#include "data/sites/fleetstatusprovider.h"

#include "domain/session/actingas.h"
#include "domain/session/sessiontoken.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QCoro::Task<FleetStatus> loadFleetStatus(Ref ref)
{
    // All three watches come before the signed-out return, so a signed-out run also depends on
    // each of them.
    const std::shared_ptr<FleetStatusSource> source = ref.watch(fleetStatusSourceProvider);
    const std::optional<QString> subject = ref.watch(sessionSubjectProvider);
    // Who is viewed decides whose sites the backend sums up.
    const std::optional<ActingAs> acting = ref.watch(actingAsProvider);
    (void)acting;
    if (!subject)
        co_return FleetStatus();
    co_return co_await source->fleetStatus();
}

} // namespace

const FutureProvider<FleetStatus> fleetStatusProvider(u"fleetStatusProvider"_s, loadFleetStatus, KeepAlive);

void refreshFleetStatus(ProviderContainer &container)
{
    container.invalidate(fleetStatusProvider);
}

} // namespace korvo
