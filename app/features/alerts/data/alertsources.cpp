/*
 * Builds the alert source for the active site, giving it that site's HTTP client and the backend
 * client.
 */
#include "features/alerts/data/alertsources.h"

#include "core/network/clients/httpclientproviders.h"
#include "data/sites/activesiteprovider.h"

namespace korvo {

const Provider<std::shared_ptr<AlertSource>> grafanaGoAlertSourceProvider(
    QStringLiteral("grafanaGoAlertSourceProvider"), [](Ref &ref) -> std::shared_ptr<AlertSource> {
        // Watched, not read, so a site change builds a new source; with no site, the slug is
        // empty.
        const std::optional<Site> site = ref.watch(activeSiteProvider);
        const QString slug = site ? site->slug : QString();
        return std::make_shared<GrafanaGoAlertSource>(slug, ref.watch(siteApiHttpProvider(slug)),
                                                      ref.watch(tolvanHttpProvider));
    });

} // namespace korvo
