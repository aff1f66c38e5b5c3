/*
 * Derives two yes-or-no capabilities from the site list, the active site and the session's claims;
 * whatever is not yet known counts as no.
 */
#include "features/dashboards/state/sitecapabilities.h"

#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "domain/session/claimsproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<bool> canSwitchSitesProvider(u"canSwitchSitesProvider"_s, [](Ref &ref) {
    const AsyncValue<QList<Site>> clients = ref.watch(clientsProvider);
    const QList<Site> *sites = clients.valueOrNull();
    // One site leaves nothing to switch to, so at least two are needed.
    return sites && sites->size() > 1;
});

const Provider<bool> canManageCurrentTeamProvider(u"canManageCurrentTeamProvider"_s, [](Ref &ref) {
    const std::optional<Site> site = ref.watch(activeSiteProvider);
    if (!site)
        return false;
    const std::optional<FlClaims> claims = ref.watch(flClaimsProvider);
    // The claims are asked about the active site's slug, so the answer can change with the site.
    return claims && claims->canManageTeam(site->slug);
});

} // namespace korvo
