#include "data/signals/sitedashboardsprovider.h"

#include "features/dashboards/state/activesiteprovider.h"
#include "features/dashboards/state/clientsprovider.h"

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// Pending until this build is replaced or disposed; its promise then breaks
// and the dropped build ends.
Future<void> pendingUntilRebuilt(const Ref &ref)
{
    Promise<void> promise;
    Future<void> future = promise.future();
    ref.onDispose([promise = std::move(promise)] {});
    return future;
}

} // namespace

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
