/*
 * Builds the repositories for each site slug and wraps their dashboard reads in futures that
 * re-run when something they watch changes. Both kinds of repository take the same database
 * provider, and each gets the data source of its own slug. dashboardProvider passes the
 * connectivity answer on to getDashboard; cachedDashboardProvider goes straight to the cache and
 * does not watch it.
 */
#include "data/sitedata/repository/repositoryproviders.h"

#include "core/connectivity/connectivityproviders.h"
#include "core/kernel/clockprovider.h"
#include "core/log/logprovider.h"
#include "data/sitedata/source/sitedatasourceprovider.h"
#include "data/sitedata/store/korvodatabaseprovider.h"

namespace korvo {

using namespace Qt::StringLiterals;

bool watchOnline(Ref &ref)
{
    const AsyncValue<bool> online = ref.watch(onlineStatusProvider);
    const bool *latest = online.valueOrNull();
    // Assuming online before the first answer lets the fetch be tried; if it fails in transport,
    // the repositories still turn to their cache.
    return latest ? *latest : true;
}

const Family<Provider<std::shared_ptr<DashboardRepository>>, QString> dashboardRepositoryProvider =
    family<QString>(u"dashboardRepositoryProvider"_s, [](Ref &ref, const QString &slug) {
        // The database, source and clock are watched, so a change to one builds a new repository;
        // the log is only read and does not.
        return std::make_shared<DashboardRepository>(ref.watch(korvoDatabaseProvider),
                                                     ref.watch(siteDataSourceProvider(slug)), slug,
                                                     ref.watch(clockProvider).clock, ref.read(logProvider));
    });

const Family<Provider<std::shared_ptr<QueryRepository>>, QString> queryRepositoryProvider =
    family<QString>(u"queryRepositoryProvider"_s, [](Ref &ref, const QString &slug) {
        return std::make_shared<QueryRepository>(ref.watch(korvoDatabaseProvider),
                                                 ref.watch(siteDataSourceProvider(slug)), slug,
                                                 ref.watch(clockProvider).clock, ref.read(logProvider));
    });

const Family<FutureProvider<CachedData<Dashboard>>, SiteDashboardKey> dashboardProvider = family<SiteDashboardKey>(
    u"dashboardProvider"_s, [](Ref ref, SiteDashboardKey key) -> QCoro::Task<CachedData<Dashboard>> {
        // Held in the coroutine's frame, so the repository outlives the await on its method even
        // if the provider drops it meanwhile.
        const std::shared_ptr<DashboardRepository> repository = ref.watch(dashboardRepositoryProvider(key.slug));
        const bool online = watchOnline(ref);
        co_return co_await repository->getDashboard(key.uid, online);
    });

const Family<FutureProvider<std::optional<CachedData<Dashboard>>>, SiteDashboardKey> cachedDashboardProvider =
    family<SiteDashboardKey>(u"cachedDashboardProvider"_s,
                             [](Ref ref, SiteDashboardKey key) -> QCoro::Task<std::optional<CachedData<Dashboard>>> {
                                 const std::shared_ptr<DashboardRepository> repository =
                                     ref.watch(dashboardRepositoryProvider(key.slug));
                                 co_return co_await repository->cachedDashboard(key.uid);
                             });

} // namespace korvo
