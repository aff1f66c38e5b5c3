#include "data/sitedata/sitelist/sitedashboardsprovider.h"

#include "core/config/configproviders.h"
#include "core/config/preferencestore.h"
#include "core/json/jsontext.h"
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
#include <QJsonDocument>
#include <QJsonObject>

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

// The overview uid each site's list named when the backend last answered,
// by site slug, kept on this device beside the dashboards it keeps, so that
// a start without a connection still knows which of them is the overview.
const QString keptOverviewUidsKey = u"kept_overview_uids"_s;

QJsonObject keptOverviewUids(const PreferenceStore &preferences)
{
    const std::optional<QString> text = preferences.getString(keptOverviewUidsKey);
    if (!text)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    return document.isObject() ? document.object() : QJsonObject();
}

std::optional<QString> keptOverviewUid(const PreferenceStore *preferences, const QString &slug)
{
    if (!preferences)
        return std::nullopt;
    const QJsonValue uid = keptOverviewUids(*preferences).value(slug);
    if (!uid.isString() || uid.toString().isEmpty())
        return std::nullopt;
    return uid.toString();
}

// Keeps the overview the backend named for the site (forgets it when it
// named none); writes only a change.
void keepOverviewUid(PreferenceStore *preferences, const QString &slug, const std::optional<QString> &uid)
{
    if (!preferences)
        return;
    QJsonObject kept = keptOverviewUids(*preferences);
    const QJsonValue now = uid ? QJsonValue(*uid) : QJsonValue(QJsonValue::Undefined);
    if (kept.value(slug) == now)
        return;
    if (uid)
        kept.insert(slug, *uid);
    else
        kept.remove(slug);
    // Written as the caches write: a uid opening with U+FEFF reads back whole.
    preferences->setString(keptOverviewUidsKey, QString::fromUtf8(compactJsonText(kept)));
}

std::shared_ptr<PreferenceStore> preferencesOrNone(Ref &ref)
{
    try {
        return ref.watch(preferencesProvider);
    } catch (const std::exception &) {
        return nullptr; // then nothing is kept
    }
}

// The list made of the site's dashboards the offline cache holds, naming the
// overview the backend last named when that dashboard is among them.
QCoro::Task<SiteDashboards> cachedSiteDashboards(std::shared_ptr<KorvoDatabase> database, std::shared_ptr<AppLog> log,
                                                 QString slug, std::optional<QString> overviewUid)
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
    for (SiteDashboard &dashboard : list.dashboards) {
        if (overviewUid && dashboard.uid == *overviewUid) {
            dashboard.isOverview = true;
            list.overviewUid = overviewUid;
        }
    }
    co_return list;
}

} // namespace

const FutureProvider<SiteDashboards> siteDashboardsProvider(
    u"siteDashboardsProvider"_s, [](Ref ref) -> QCoro::Task<SiteDashboards> {
        const std::optional<Site> site = ref.watch(activeSiteProvider);
        if (!site) {
            // The site list decides whether a site comes; it rebuilds this when it does.
            const AsyncValue<QList<Site>> clients = ref.watch(clientsProvider);
            if (clients.isLoading())
                co_await pendingUntilRebuilt(ref);
            // A site list that could not be read says nothing of the site's
            // dashboards: its failure, not an empty list.
            if (clients.hasError() && !clients.hasValue())
                std::rethrow_exception(clients.error());
            co_return SiteDashboards{};
        }
        std::shared_ptr<HttpClient> client = ref.watch(tolvanHttpProvider);
        const std::shared_ptr<PreferenceStore> preferences = preferencesOrNone(ref);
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
                SiteDashboards answered = co_await fetchSiteDashboards(std::move(client), slug,
                                                                       kept ? HttpRetry::off : HttpRetry::allowed);
                if (ref.mounted())
                    keepOverviewUid(preferences.get(), slug, answered.overviewUid);
                co_return answered;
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
        SiteDashboards cached = co_await cachedSiteDashboards(std::move(database), ref.read(logProvider), slug,
                                                              keptOverviewUid(preferences.get(), slug));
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
