#include "data/signals/sitedashboardsprovider.h"

#include "core/kernel/async.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"

namespace korvo {
using namespace Qt::StringLiterals;

const FutureProvider<SiteDashboards> siteDashboardsProvider(
    u"siteDashboardsProvider"_s, [](Ref ref) -> QCoro::Task<SiteDashboards> {
        const std::optional<Site> site = ref.watch(activeSiteProvider);
        if (!site) {
            // The site list decides whether a site comes; it rebuilds this when it does.
            if (ref.watch(clientsProvider).isLoading())
                co_await pendingUntilRebuilt(ref);
            co_return SiteDashboards{};
        }
        SiteDashboards list;
        list.slug = site->slug;
        co_return list;
    });

} // namespace korvo
