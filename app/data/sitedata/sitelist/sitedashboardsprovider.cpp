#include "data/sitedata/sitelist/sitedashboardsprovider.h"

#include "core/kernel/async.h"
#include "core/network/appexception.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpfailure.h"
#include "core/log/logprovider.h"
#include "core/url/urlencoding.h"
#include "data/sitedata/repository/dashboardrepository.h"
#include "data/sitedata/store/korvodatabase.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "data/sitedata/model/sitedashboardsjson.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

QCoro::Task<SiteDashboards> fetchSiteDashboards(std::shared_ptr<HttpClient> client, QString slug, HttpRetry retry)
{
    const QString path = u"/dashboards/"_s + QString::fromLatin1(url::encodePathSegment(slug));
    RequestOptions options;
    options.retry = retry;
    const HttpResponse response = co_await client->get(path, std::move(options));
    // No body counts as an empty list.
    if (!response.data.isNull() && !response.data.isUndefined() && !response.data.isObject())
        throw ApiException(u"The dashboard list is not a JSON object"_s, path);
    SiteDashboards list = siteDashboardsFromJson(response.data.toObject());
    list.slug = std::move(slug);
    co_return list;
}

// Whether the backend could not be asked (no answer, or a server error), so
// the dashboards kept on this device stand in for the list.
bool backendUnreachable(const HttpFailure &failure)
{
    const std::optional<int> status = failure.statusCode();
    return !status || *status >= 500;
}

// The list made of the site's dashboards the offline cache holds.
QCoro::Task<SiteDashboards> cachedSiteDashboards(std::shared_ptr<KorvoDatabase> database, std::shared_ptr<AppLog> log,
                                                 QString slug)
{
    const QList<CachedData<Dashboard>> cached = co_await cachedDashboardsOf(std::move(database), std::move(log), slug);
    SiteDashboards list;
    list.slug = slug;
    QDateTime newest;
    for (const CachedData<Dashboard> &one : cached) {
        list.dashboards.append(SiteDashboard{one.data.uid, one.data.title, std::nullopt, false});
        if (!newest.isValid() || one.fetchedAt > newest)
            newest = one.fetchedAt;
    }
    list.cachedAt = newest.isValid() ? newest : QDateTime();
    co_return list;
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
        std::shared_ptr<HttpClient> client = ref.watch(tolvanHttpProvider);
        const bool online = watchOnline(ref);
        const QString slug = site->slug;
        std::exception_ptr unreachable;
        if (online) {
            // With dashboards kept to fall back on, one attempt: an
            // unreachable backend shows them at once.
            bool kept = false;
            try {
                std::shared_ptr<KorvoDatabase> database = ref.watch(korvoDatabaseProvider);
                kept = co_await database->hasDashboardsOf(slug);
            } catch (...) {
                // Then the client may retry.
            }
            if (!ref.mounted())
                co_return SiteDashboards{}; // overtaken: nobody reads this run
            try {
                co_return co_await fetchSiteDashboards(std::move(client), slug,
                                                       kept ? HttpRetry::off : HttpRetry::allowed);
            } catch (const HttpFailure &failure) {
                if (!backendUnreachable(failure))
                    throw;
                unreachable = std::current_exception();
            }
        }
        // Offline or unreachable: the dashboards kept on this device.
        if (!ref.mounted())
            co_return SiteDashboards{}; // overtaken: nobody reads this run
        std::shared_ptr<KorvoDatabase> database = ref.watch(korvoDatabaseProvider);
        SiteDashboards cached = co_await cachedSiteDashboards(std::move(database), ref.read(logProvider), slug);
        if (cached.dashboards.isEmpty()) {
            if (unreachable)
                std::rethrow_exception(unreachable);
            throw CacheException(u"Offline with no cached dashboard"_s);
        }
        co_return cached;
    });

const Provider<std::optional<SiteDashboards>> currentSiteDashboardsProvider(
    u"currentSiteDashboardsProvider"_s, [](Ref &ref) -> std::optional<SiteDashboards> {
        const AsyncValue<SiteDashboards> held = ref.watch(siteDashboardsProvider);
        const SiteDashboards *list = held.valueOrNull();
        if (!list)
            return std::nullopt;
        const std::optional<Site> site = ref.watch(activeSiteProvider);
        if (site && list->slug && *list->slug != site->slug)
            return std::nullopt;
        return *list;
    });

namespace {

// The overview uid each site's list named when the backend last answered,
// this run: a list made of the dashboards kept on this device names none, and
// the overview then stays on the one the site had.
const Provider<std::shared_ptr<QHash<QString, QString>>> knownOverviewUidsProvider(
    u"knownOverviewUidsProvider"_s, [](Ref &) { return std::make_shared<QHash<QString, QString>>(); }, KeepAlive);

} // namespace

const Provider<std::optional<OverviewTarget>> overviewTargetProvider(
    u"overviewTargetProvider"_s, [](Ref &ref) -> std::optional<OverviewTarget> {
        const std::optional<SiteDashboards> list = ref.watch(currentSiteDashboardsProvider);
        if (!list)
            return std::nullopt;
        std::optional<QString> slug = list->slug;
        if (!slug) {
            if (const std::optional<Site> site = ref.watch(activeSiteProvider))
                slug = site->slug;
        }
        if (!slug)
            return std::nullopt;
        const std::shared_ptr<QHash<QString, QString>> known = ref.read(knownOverviewUidsProvider);
        std::optional<QString> uid = list->overviewUid;
        if (uid && !list->cachedAt)
            known->insert(*slug, *uid);
        else if (!uid && list->cachedAt) {
            const auto remembered = known->constFind(*slug);
            if (remembered != known->cend() && std::any_of(list->dashboards.cbegin(), list->dashboards.cend(),
                                                           [&](const SiteDashboard &d) { return d.uid == *remembered; }))
                uid = *remembered;
        }
        if (!uid)
            return std::nullopt;
        return OverviewTarget{*slug, *uid};
    });

} // namespace korvo
