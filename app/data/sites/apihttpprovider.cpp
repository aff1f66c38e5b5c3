/*
 * Picks the HTTP client by the active site's slug; both providers are watched, so a change of site
 * brings its own client.
 */
#include "data/sites/apihttpprovider.h"

#include "core/network/clients/httpclientproviders.h"
#include "data/sites/activesiteprovider.h"

namespace korvo {
using namespace Qt::StringLiterals;

const Provider<std::shared_ptr<HttpClient>> apiHttpProvider(u"apiHttpProvider"_s, [](Ref &ref) {
    const std::optional<Site> site = ref.watch(activeSiteProvider);
    return ref.watch(siteApiHttpProvider(site ? site->slug : QString()));
});

} // namespace korvo
