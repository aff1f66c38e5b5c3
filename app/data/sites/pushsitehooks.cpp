/*
 * Fills the core's push providers with values from the session and site data, so the core needs no
 * include of either. The second override narrows step by step: an active site, a known alerting
 * list, then membership in it.
 */
#include "data/sites/pushsitehooks.h"

#include "core/push/pushprompts.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/alertingsites.h"
#include "domain/session/demosession.h"

#include <algorithm>

namespace korvo {

std::vector<Override> pushSiteHookOverrides()
{
    std::vector<Override> overrides;
    overrides.push_back(overrideWith(pushDemoSessionProvider, [](Ref &ref) { return ref.watch(demoSessionProvider); }));
    overrides.push_back(overrideWith(pushActiveAlertingSiteProvider, [](Ref &ref) -> std::optional<PushSite> {
        const std::optional<Site> active = ref.watch(activeSiteProvider);
        if (!active)
            return std::nullopt;
        // No list yet gives the same answer as not being listed.
        const std::optional<QList<Site>> alerting = ref.watch(alertingSitesProvider);
        if (!alerting)
            return std::nullopt;
        // Sites match by slug alone, so a differing name in the two lists does no harm.
        const bool listed = std::any_of(alerting->begin(), alerting->end(),
                                        [&](const Site &site) { return site.slug == active->slug; });
        if (!listed)
            return std::nullopt;
        return PushSite{active->name, active->slug};
    }));
    return overrides;
}

} // namespace korvo
