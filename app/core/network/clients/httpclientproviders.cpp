/*
 * Assembles the HTTP clients from configuration, timers and an ordered chain of interceptors.
 * sessionParts() gathers the six steps that the backend client and the site clients have in
 * common, and each provider places them in its own chain together with a base address and
 * time-outs. The token step also receives the client from refreshHttpProvider, which has an empty
 * chain, so a replayed request that gets another 401 cannot start a second renewal.
 */
#include "core/network/clients/httpclientproviders.h"

#include "core/config/configproviders.h"
#include "core/kernel/clockprovider.h"
#include "core/log/logprovider.h"
#include "core/network/authtokencontroller.h"
#include "core/network/clients/clientsteps.h"
#include "core/network/clients/jwtinterceptor.h"
#include "core/network/deviceidinterceptor.h"
#include "core/network/leanloghttplogger.h"
#include "core/network/retryinterceptor.h"
#include "core/push/deviceidentity.h"
#include "core/url/urlencoding.h"

namespace korvo {
using namespace Qt::StringLiterals;

HttpTimeouts sessionClientTimeouts() { return {15'000, 15'000, 30'000}; }

HttpTimeouts refreshClientTimeouts() { return {10'000, std::nullopt, 10'000}; }

namespace {

// This installation's id from the preference store, read when asked.
DeviceIdLookup deviceIdLookup(const Ref &ref)
{
    // The lambda owns a copy of `ref`, so it can run long after the provider's function has
    // returned. The store is taken with read, not watch, which keeps it out of the things that
    // rebuild the client.
    return [ref]() -> QCoro::Task<QString> {
        // The local shared_ptr keeps the store alive while the lookup is suspended, since
        // stableDeviceId gets only a reference.
        const std::shared_ptr<PreferenceStore> preferences = ref.read(preferencesProvider);
        co_return co_await stableDeviceId(*preferences);
    };
}

// What both session clients share: the steps around the ones that differ.
// The token step is the client's own (it queues the client's requests); the
// feature steps are shared by every client.
struct SessionParts {
    std::shared_ptr<Interceptor> token;
    std::shared_ptr<Interceptor> actingAs;
    std::shared_ptr<Interceptor> betaAccess;
    std::shared_ptr<Interceptor> retry;
    std::shared_ptr<Interceptor> log;
    std::shared_ptr<Interceptor> failures;
};

SessionParts sessionParts(Ref &ref, TimerFactory &timers)
{
    const auto controller = ref.watch(authTokenControllerProvider);
    const auto replay = ref.watch(refreshHttpProvider);
    const auto log = ref.watch(logProvider);
    // The values must follow the field order of SessionParts: all six have the same type, so a
    // swapped pair would still compile. The token, retry and log steps are made anew on each call,
    // which gives every client its own token queues, and a slow renewal in one does not hold up
    // the queues of another.
    return SessionParts{
        std::make_shared<JwtInterceptor>(controller, replay, timers, u"Authorization"_s, u"Bearer "_s),
        ref.watch(actingAsStepProvider),
        ref.watch(betaAccessStepProvider),
        std::make_shared<RetryInterceptor>(timers),
        std::make_shared<LeanLogHttpLogger>(log),
        ref.watch(failureLogStepProvider),
    };
}

QString siteBaseUrl(const QString &apiBaseUrl, const QString &slug)
{
    if (slug.isEmpty())
        return QString();
    QString base = apiBaseUrl;
    // Drops every trailing slash so that the join has exactly one: "<api>//" with the slug "north"
    // becomes "<api>/grafana/north".
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + u"/grafana/"_s + QString::fromLatin1(url::encodePathSegment(slug));
}

} // namespace

// Each client runs its time-outs and pauses on the container's timers and
// holds them, so they outlive it.
const Provider<std::shared_ptr<HttpClient>> refreshHttpProvider(u"refreshHttpProvider"_s, [](Ref &ref) {
    const TimeServices time = ref.watch(clockProvider);
    return holdingTime(HttpClient::create(QString(), refreshClientTimeouts(), {}, *time.timers), time);
});

const Provider<std::shared_ptr<HttpClient>> tolvanHttpProvider(u"tolvanHttpProvider"_s, [](Ref &ref) {
    const auto config = ref.watch(appConfigProvider);
    const TimeServices time = ref.watch(clockProvider);
    SessionParts parts = sessionParts(ref, *time.timers);
    // The site chain's six steps in the same order, with the device id and channel steps added
    // before the retry step.
    HttpClient::Chain chain{parts.token,
                            parts.actingAs,
                            parts.betaAccess,
                            deviceIdInterceptor(deviceIdLookup(ref)),
                            appChannelInterceptor(appChannelOf(*config)),
                            parts.retry,
                            parts.log,
                            parts.failures};
    auto client = HttpClient::create(config->apiBaseUrl(), sessionClientTimeouts(), std::move(chain), *time.timers);
    // Must come before the return, which moves the client away.
    configureNativeKeepAlive(*client);
    return holdingTime(std::move(client), time);
});

// Keyed by slug: each site gets its own client, and with it its own token queues.
const Family<Provider<std::shared_ptr<HttpClient>>, QString> siteApiHttpProvider =
    family<QString>(u"siteApiHttpProvider"_s, [](Ref &ref, const QString &slug) {
        const auto config = ref.watch(appConfigProvider);
        const TimeServices time = ref.watch(clockProvider);
        SessionParts parts = sessionParts(ref, *time.timers);
        HttpClient::Chain chain{parts.token, parts.actingAs, parts.betaAccess, parts.retry, parts.log, parts.failures};
        auto client = HttpClient::create(siteBaseUrl(config->apiBaseUrl(), slug), sessionClientTimeouts(),
                                         std::move(chain), *time.timers);
        configureNativeKeepAlive(*client);
        return holdingTime(std::move(client), time);
    });

} // namespace korvo
