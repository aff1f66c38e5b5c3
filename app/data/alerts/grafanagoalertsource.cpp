/*
 * Builds one alert list out of four reads that run side by side, and sends acknowledgements and
 * silences back to the services. Each list read leaves state behind for later calls: the on-call
 * number of each fingerprint, which acknowledge() looks up, and the last on-call alerts with their
 * attribution, which stand in while that service cannot be read. So acknowledge() works only for a
 * fingerprint that an earlier activeAlerts() listed. Coroutines copy the client they need into a
 * local before they wait, which keeps it alive even if the source goes away meanwhile.
 */
#include "data/alerts/grafanagoalertsource.h"

#include "core/errors/stateerror.h"
#include "core/json/modelreaderror.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/future.h"
#include "core/network/appexception.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "core/url/urlencoding.h"
#include "data/alerts/alertmerge.h"
#include "data/sites/activesiteprovider.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
Q_LOGGING_CATEGORY(lcAlertSource, "korvo.alerts.source")

// A write is sent once: after a time-out the service may have done it.
RequestOptions once(QByteArray method, QString path)
{
    RequestOptions options;
    options.method = std::move(method);
    options.path = std::move(path);
    options.retry = HttpRetry::off;
    return options;
}
} // namespace

const QString GrafanaGoAlertSource::alertsPath = u"/api/alertmanager/grafana/api/v2/alerts"_s;
const QString GrafanaGoAlertSource::silencesPath = u"/api/alertmanager/grafana/api/v2/silences"_s;

GrafanaGoAlertSource::GrafanaGoAlertSource(std::shared_ptr<HttpClient> siteClient,
                                           std::shared_ptr<GoAlertClient> onCall,
                                           std::shared_ptr<HttpClient> backendClient, QString slug,
                                           std::shared_ptr<Clock> clock)
    : m_site(std::move(siteClient)), m_onCall(std::move(onCall)), m_backend(std::move(backendClient)),
      m_slug(std::move(slug)), m_clock(std::move(clock))
{
}

QCoro::Task<QList<Alert>> GrafanaGoAlertSource::grafanaFiring()
{
    const std::shared_ptr<HttpClient> site = m_site;
    const HttpResponse response = co_await site->get(alertsPath);
    AlertmanagerAlerts read;
    try {
        read = parseAlertmanagerAlerts(response.data);
    } catch (const ModelReadError &error) {
        // An unreadable body is turned into an ApiException that names the path. Errors thrown by
        // get() are not caught here and reach the caller as they are.
        throw ApiException(u"The alert list could not be read: "_s + error.fieldAndReason(), alertsPath);
    }
    // An entry in `errors` costs a warning only; the alerts that were read are still returned.
    for (const QString &error : std::as_const(read.errors))
        qCWarning(lcAlertSource).noquote() << u"alert left out: "_s + error;
    co_return read.alerts;
}

QCoro::Task<std::optional<QList<GoAlertAlert>>> GrafanaGoAlertSource::goAlertAlerts()
{
    const std::shared_ptr<GoAlertClient> onCall = m_onCall;
    try {
        QList<GoAlertAlert> alerts = co_await onCall->activeAlerts();
        co_return std::optional<QList<GoAlertAlert>>(std::move(alerts));
    } catch (const std::exception &error) {
        qCInfo(lcAlertSource).noquote() << u"on-call alerts unavailable: "_s + QString::fromUtf8(error.what());
    }
    // None differs from an empty list: an empty list makes activeAlerts() forget the remembered
    // on-call alerts, none makes it bring them back.
    co_return std::optional<QList<GoAlertAlert>>{};
}

QCoro::Task<QHash<QString, AckAttribution>> GrafanaGoAlertSource::ackAttribution()
{
    if (m_slug.isEmpty())
        co_return QHash<QString, AckAttribution>{};
    const std::shared_ptr<HttpClient> backend = m_backend;
    // Copied because it is used after the wait, when the member may be gone.
    const QString slug = m_slug;
    try {
        const HttpResponse response = co_await backend->get(u"/me/alerts"_s);
        co_return parseAckAttribution(response.data, slug);
    } catch (const std::exception &error) {
        qCInfo(lcAlertSource).noquote() << u"acknowledgement attribution unavailable: "_s
                                               + QString::fromUtf8(error.what());
    }
    // Unlike goAlertAlerts(), a failure gives the same empty map as an answer without entries.
    co_return QHash<QString, AckAttribution>{};
}

QCoro::Task<QHash<QString, ActiveSilence>> GrafanaGoAlertSource::activeSilences()
{
    const std::shared_ptr<HttpClient> site = m_site;
    try {
        const HttpResponse response = co_await site->get(silencesPath);
        co_return parseActiveSilences(response.data);
    } catch (const std::exception &error) {
        qCInfo(lcAlertSource).noquote() << u"silences unavailable: "_s + QString::fromUtf8(error.what());
    }
    co_return QHash<QString, ActiveSilence>{};
}

QCoro::Task<QList<Alert>> GrafanaGoAlertSource::activeAlerts()
{
    // Members are used after the waits below, so the source holds itself alive until the list is
    // done. This needs a source already owned by a shared_ptr, as the provider makes it; otherwise
    // shared_from_this() throws.
    const std::shared_ptr<GrafanaGoAlertSource> self = shared_from_this();
    // All four start now; the alerting read is awaited first and fails the call.
    const Future<QList<Alert>> grafana = Future<QList<Alert>>::fromTask(grafanaFiring());
    const Future<std::optional<QList<GoAlertAlert>>> onCall =
        Future<std::optional<QList<GoAlertAlert>>>::fromTask(goAlertAlerts());
    const Future<QHash<QString, AckAttribution>> attribution =
        Future<QHash<QString, AckAttribution>>::fromTask(ackAttribution());
    const Future<QHash<QString, ActiveSilence>> silences =
        Future<QHash<QString, ActiveSilence>>::fromTask(activeSilences());

    // Nothing remembered changes until all four answers are in, so a throw here leaves the earlier
    // state whole. No wait follows the fourth answer, so the updates below run in one go.
    const QList<Alert> grafanaAlerts = co_await grafana;
    const std::optional<QList<GoAlertAlert>> onCallRead = co_await onCall;
    QHash<QString, AckAttribution> acks = co_await attribution;
    const QHash<QString, ActiveSilence> standing = co_await silences;

    QList<GoAlertAlert> onCallAlerts;
    if (onCallRead) {
        onCallAlerts = *onCallRead;
        // One entry per on-call alert, in the same order: the index of its partner in
        // grafanaAlerts, or none. With matches {1, none} the first alert is remembered under the
        // fingerprint of grafanaAlerts[1], the second under an empty one.
        const QList<std::optional<qsizetype>> matches = matchOnCall(grafanaAlerts, onCallAlerts);
        self->m_lastOnCall.clear();
        for (qsizetype i = 0; i < onCallAlerts.size(); ++i) {
            const std::optional<qsizetype> match = matches.at(i);
            self->m_lastOnCall.append({onCallAlerts.at(i), match ? grafanaAlerts.at(*match).fingerprint : QString()});
        }
        // Kept only on a good on-call read, so that it belongs to the same moment as m_lastOnCall.
        self->m_lastAttribution = acks;
    } else {
        // The on-call service is out: its alerts as last read stand for the
        // same alerting-service alerts (by their fingerprints), as long as
        // those still fire; those that stood for none are kept as they were.
        QSet<QString> firing;
        for (const Alert &alert : grafanaAlerts)
            firing.insert(alert.fingerprint);
        // With a and b firing and alerts remembered for a, for c and for no partner, the ones for
        // a and for no partner are listed and the one for c is skipped. m_lastOnCall itself is not
        // trimmed, so the alert for c comes back if c fires again during the same outage.
        for (const KnownOnCall &known : std::as_const(self->m_lastOnCall)) {
            if (!known.matched.isEmpty() && !firing.contains(known.matched))
                continue;
            // Changed in a copy: the fingerprint it was matched to goes into the merge as its
            // dedup key, while the remembered alert keeps its own key.
            GoAlertAlert alert = known.alert;
            if (!known.matched.isEmpty())
                alert.dedupKey = known.matched;
            onCallAlerts.append(alert);
        }
        // Fresh attribution wins and the remembered one fills gaps: fresh {x: A} with remembered
        // {x: B, y: C} gives {x: A, y: C}.
        for (auto it = self->m_lastAttribution.constBegin(); it != self->m_lastAttribution.constEnd(); ++it) {
            if (!acks.contains(it.key()))
                acks.insert(it.key(), it.value());
        }
    }

    QList<Alert> merged = mergeAlerts(grafanaAlerts, onCallAlerts, acks);
    for (Alert &alert : merged) {
        // Numbers are added or overwritten but not removed, so an alert that has left the list can
        // still be acknowledged through this source.
        if (alert.onCallId)
            self->m_onCallIds.insert(alert.fingerprint, *alert.onCallId);
        alert.onCallStale = !onCallRead;
    }
    // With no silences read, the merged alerts go out as they are; otherwise only those that name
    // a silence are overlaid.
    if (standing.isEmpty())
        co_return merged;
    for (Alert &alert : merged) {
        if (!alert.silencedBy.isEmpty())
            alert = overlaySilence(alert, standing);
    }
    co_return merged;
}

QCoro::Task<> GrafanaGoAlertSource::acknowledge(QString fingerprint)
{
    const auto known = m_onCallIds.constFind(fingerprint);
    if (known == m_onCallIds.constEnd()) {
        // Most often an alarm of the site shown a moment ago (the site was
        // switched under the tap): it is no alert of this site, and sending
        // its number here could acknowledge another site's alert. Never a
        // silent success.
        throw StateError(u"Alert %1 is not an on-call alert listed at %2; it was not acknowledged."_s.arg(
            fingerprint, m_slug.isEmpty() ? u"no site"_s : m_slug));
    }
    // The number is copied out before the wait: a list read that ends meanwhile may insert into
    // m_onCallIds and invalidate the iterator.
    const qint64 id = *known;
    const std::shared_ptr<GoAlertClient> onCall = m_onCall;
    co_await onCall->acknowledge(id);
}

QCoro::Task<> GrafanaGoAlertSource::silence(Alert alert, std::optional<QString> createdBy, QDateTime endsAt)
{
    // A silence matches alerts by their labels, so without labels there is nothing to send. The
    // call then ends without an error, unlike acknowledge() for an unknown fingerprint.
    if (alert.labels.isEmpty())
        co_return;
    const std::shared_ptr<HttpClient> site = m_site;
    RequestOptions options = once("POST", silencesPath);
    options.body = silenceBody(alert, createdBy, endsAt, m_clock ? m_clock->nowUtc() : defaultClock().nowUtc());
    options.headers.set(u"Content-Type"_s, u"application/json"_s);
    (void)co_await site->send(std::move(options));
}

QCoro::Task<> GrafanaGoAlertSource::unsilence(Alert alert)
{
    const std::shared_ptr<HttpClient> site = m_site;
    // One request after another, each awaited. If the send for b throws in a, b, c, the silence a
    // has already been handled and c is not asked for.
    for (const QString &id : std::as_const(alert.silencedBy)) {
        RequestOptions options = once("DELETE", silencesPath + u'/' + QString::fromLatin1(url::encodePathSegment(id)));
        (void)co_await site->send(std::move(options));
    }
}

// A change of site builds a new source with nothing remembered, so a fingerprint listed for the
// former site is unknown to its acknowledge().
const Provider<std::shared_ptr<AlertSource>> grafanaGoAlertSourceProvider(
    u"grafanaGoAlertSourceProvider"_s,
    [](Ref &ref) -> std::shared_ptr<AlertSource> {
        const std::optional<Site> site = ref.watch(activeSiteProvider);
        const QString slug = site ? site->slug : QString();
        const std::shared_ptr<HttpClient> backend = ref.watch(tolvanHttpProvider);
        return std::make_shared<GrafanaGoAlertSource>(ref.watch(siteApiHttpProvider(slug)),
                                                      goAlertClientFor(backend, slug), backend, slug,
                                                      ref.watch(clockProvider).clock);
    },
    KeepAlive);

} // namespace korvo
