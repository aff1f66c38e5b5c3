#pragma once
// The data layer's repositories, one per site, and the dashboard providers
// that screens watch. They follow connectivity: going offline serves the
// cached copy, coming back fetches again.

#include "core/kernel/providers.h"
#include "data/sitedata/repository/dashboardrepository.h"
#include "data/sitedata/repository/queryrepository.h"

#include <QHashFunctions>

namespace korvo {

// One dashboard of one site.
struct SiteDashboardKey {
    QString slug;
    QString uid;

    [[nodiscard]] QString toString() const { return slug + u'/' + uid; }
    friend bool operator==(const SiteDashboardKey &, const SiteDashboardKey &) = default;
};

inline size_t qHash(const SiteDashboardKey &key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.slug, key.uid);
}

extern const Family<Provider<std::shared_ptr<DashboardRepository>>, QString> dashboardRepositoryProvider;
extern const Family<Provider<std::shared_ptr<QueryRepository>>, QString> queryRepositoryProvider;
// Network first, the cached copy when offline or unreachable.
extern const Family<FutureProvider<CachedData<Dashboard>>, SiteDashboardKey> dashboardProvider;
// The cached copy alone, or none.
extern const Family<FutureProvider<std::optional<CachedData<Dashboard>>>, SiteDashboardKey> cachedDashboardProvider;

// The latest connectivity answer, or online while none is known; watching it
// re-runs the watcher when connectivity changes.
[[nodiscard]] bool watchOnline(Ref &ref);

} // namespace korvo
