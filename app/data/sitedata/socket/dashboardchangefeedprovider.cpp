/*
 * Builds the live change feed of the selected site. The provider first checks site, sign-in and
 * endpoint, then waits for a session token and for the organisation id that the feed is created
 * with, and only then makes the feed. A changed site or sign-in state rebuilds it, whereas a new
 * token reaches the existing feed through a listener. Each wait is followed by a mounted check,
 * since a rebuild can happen during it.
 */
#include "data/sitedata/socket/dashboardchangefeedprovider.h"

#include "core/config/configproviders.h"
#include "core/config/grafanaconfig.h"
#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "core/network/appexception.h"
#include "core/network/authtokencontroller.h"
#include "core/network/clients/clientsteps.h"
#include "data/sitedata/socket/livestateerror.h"
#include "data/sites/apihttpprovider.h"
#include "domain/session/sessiontoken.h"

#include <QJsonObject>

#include <cmath>

namespace korvo {
using namespace Qt::StringLiterals;

QCoro::Task<qint64> _fetchGrafanaOrgId(std::shared_ptr<HttpClient> client)
{
    const HttpResponse response = co_await client->get(u"/api/org"_s);
    const QJsonValue id = response.data.toObject().value(u"id"_s);
    // A body that is not an object, or has no id, yields an undefined value and fails the isDouble
    // test; the bound keeps the cast below within qint64.
    if (!id.isDouble() || std::abs(id.toDouble()) > 9.2e18)
        throw ApiException(u"GET /api/org did not return a numeric \"id\""_s, u"/api/org"_s);
    co_return static_cast<qint64>(std::trunc(id.toDouble()));
}

const FutureProvider<std::shared_ptr<DashboardChangeFeed>> dashboardChangeFeedProvider(
    u"dashboardChangeFeedProvider"_s,
    [](Ref ref) -> QCoro::Task<std::shared_ptr<DashboardChangeFeed>> {
        const std::optional<QString> slug = ref.watch(currentClientIdProvider);
        if (!slug || slug->isEmpty())
            throw StateError(u"No site selected — live updates need an active site"_s);
        if (!ref.watch(authIsSignedInProvider))
            throw StateError(u"Not authenticated — live updates need a session"_s);

        // Each new token goes to the feed's client for its next connection.
        auto made = std::make_shared<std::weak_ptr<GrafanaLiveChangeFeed>>();
        // The slot behind made stays empty until the feed exists, so a token that arrives during
        // the waits below finds nothing to refresh; the weak pointer keeps this listener from
        // holding the feed alive.
        ref.listen(sessionIdTokenProvider, [made](const std::optional<QString> &token) {
            if (const auto feed = made->lock(); feed && token)
                feed->refreshAuth();
        });

        // The token goes only to the address of a slug that is a DNS label
        // (or that the build's own table names).
        const std::optional<GrafanaConfig> grafana = grafanaConfigForSlug(*slug);
        if (!grafana)
            throw StateError(u"No live endpoint for this site"_s);
        const QString endpoint = grafanaLiveWsUrl(grafana->baseUrl.toString());
        const TimeServices time = ref.watch(clockProvider);

        // Makes sure the session holds a fresh token before the headers are read.
        const std::shared_ptr<AuthTokenController> session = ref.read(authTokenControllerProvider);
        (void)co_await session->getIdToken();
        if (!ref.mounted())
            throw ProviderDisposedError(u"dashboardChangeFeedProvider was rebuilt"_s);
        const qint64 orgId = co_await _fetchGrafanaOrgId(ref.read(apiHttpProvider));
        if (!ref.mounted())
            throw ProviderDisposedError(u"dashboardChangeFeedProvider was rebuilt"_s);

        auto feed = GrafanaLiveChangeFeed::create(
            [ref]() -> HandshakeHeaders {
                // Read at each call, so a later handshake carries the token of that moment; once
                // the provider is disposed, or without a token, the header value is empty.
                const std::optional<QString> token = ref.mounted() ? ref.read(sessionIdTokenProvider) : std::nullopt;
                return {{"X-JWT-Assertion", token.value_or(QString()).toUtf8()}};
            },
            orgId, endpoint,
            [timers = time.timers](const QUrl &address, LiveChannelSettings settings) {
                return LiveChannelClient::create(address, std::move(settings), timers);
            });
        *made = feed;
        // Registered only once the feed exists: a build abandoned at either mounted check has no
        // feed to disconnect.
        ref.onDispose([feed] { fireAndForget(feed->disconnect(), u"dashboard-feed"_s); });
        co_return feed;
    },
    KeepAlive);

} // namespace korvo
