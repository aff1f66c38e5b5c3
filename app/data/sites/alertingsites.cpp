/*
 * Narrows the site list to those the claims allow, then derives two smaller answers from that
 * result. Both read alertingSitesProvider, so they share its distinction between no value (not
 * known yet) and an empty list (known, no sites).
 */
#include "data/sites/alertingsites.h"

#include "data/sites/clientsprovider.h"
#include "domain/session/claimsproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<std::optional<QList<Site>>> alertingSitesProvider(
    u"alertingSitesProvider"_s, [](Ref &ref) -> std::optional<QList<Site>> {
        const AsyncValue<QList<Site>> sites = ref.watch(clientsProvider);
        const QList<Site> *list = sites.valueOrNull();
        if (!list)
            return std::nullopt;
        const std::optional<FlClaims> claims = ref.watch(flClaimsProvider);
        if (!claims)
            return QList<Site>();
        if (claims->superAdmin)
            return *list;
        QList<Site> alerting;
        for (const Site &site : *list) {
            // With sites a, b and c and roles for c and a, the result is a, c: the site list sets
            // the order.
            if (claims->roleFor(site.slug))
                alerting.append(site);
        }
        return alerting;
    });

const Provider<std::optional<Site>> singleAlertingSiteProvider(
    u"singleAlertingSiteProvider"_s, [](Ref &ref) -> std::optional<Site> {
        const std::optional<QList<Site>> sites = ref.watch(alertingSitesProvider);
        if (!sites || sites->size() != 1)
            return std::nullopt;
        return sites->first();
    });

const Provider<bool> canSetUpOwnAlertsProvider(u"canSetUpOwnAlertsProvider"_s, [](Ref &ref) {
    const std::optional<QList<Site>> sites = ref.watch(alertingSitesProvider);
    // An unknown list also gives false, so the answer can turn true once the sites load.
    return sites.has_value() && !sites->isEmpty();
});

} // namespace korvo
