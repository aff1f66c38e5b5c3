#include "data/sitedata/sitelist/sitedashboardsprovider.h"

#include "core/kernel/async.h"
#include "core/network/appexception.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/url/urlencoding.h"
#include "data/sitedata/model/sitedashboardsjson.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

QCoro::Task<SiteDashboards> fetchSiteDashboards(std::shared_ptr<HttpClient> client, QString slug)
{
    const QString path = u"/dashboards/"_s + QString::fromLatin1(url::encodePathSegment(slug));
    const HttpResponse response = co_await client->get(path);
    // No body counts as an empty list.
    if (!response.data.isNull() && !response.data.isUndefined() && !response.data.isObject())
        throw ApiException(u"The dashboard list is not a JSON object"_s, path);
    SiteDashboards list = siteDashboardsFromJson(response.data.toObject());
    list.slug = std::move(slug);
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
        co_return co_await fetchSiteDashboards(std::move(client), site->slug);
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

const Provider<std::optional<OverviewTarget>> overviewTargetProvider(
    u"overviewTargetProvider"_s, [](Ref &ref) -> std::optional<OverviewTarget> {
        const std::optional<SiteDashboards> list = ref.watch(currentSiteDashboardsProvider);
        if (!list || !list->overviewUid)
            return std::nullopt;
        std::optional<QString> slug = list->slug;
        if (!slug) {
            if (const std::optional<Site> site = ref.watch(activeSiteProvider))
                slug = site->slug;
        }
        if (!slug)
            return std::nullopt;
        return OverviewTarget{*slug, *list->overviewUid};
    });

} // namespace korvo
