/*
 * Combines the active site with the effective claims into one yes-or-no answer; the claims are
 * consulted only after the slug has matched, and missing claims count as no.
 */
#include "data/sites/demoscenarioaccess.h"

#include "data/sites/activesiteprovider.h"
#include "domain/session/claimsproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<bool> canControlDemoScenariosProvider(u"canControlDemoScenariosProvider"_s, [](Ref &ref) {
    const std::optional<Site> site = ref.watch(activeSiteProvider);
    if (!site || site->slug != u"demo"_s)
        return false;
    const std::optional<FlClaims> claims = ref.watch(flClaimsProvider);
    return claims && claims->superAdmin;
});

} // namespace korvo
