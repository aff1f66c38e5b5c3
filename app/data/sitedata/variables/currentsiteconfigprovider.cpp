/*
 * Turns the current client id into that site's dashboard service configuration, again whenever the
 * watched id changes; both missing cases throw, so no default configuration stands in for an
 * absent one.
 */
#include "data/sitedata/variables/currentsiteconfigprovider.h"

#include "core/config/configproviders.h"
#include "core/errors/stateerror.h"

namespace korvo {
using namespace Qt::StringLiterals;

const Provider<GrafanaConfig> currentSiteConfigProvider(u"currentSiteConfigProvider"_s, [](Ref &ref) {
    const std::optional<QString> slug = ref.watch(currentClientIdProvider);
    if (!slug)
        throw StateError(u"No site selected — currentSiteConfig read too early"_s);
    std::optional<GrafanaConfig> config = grafanaConfigForSlug(*slug);
    if (!config)
        throw StateError(u"No dashboard service for the site \""_s + *slug + u'"');
    return *config;
});

} // namespace korvo
