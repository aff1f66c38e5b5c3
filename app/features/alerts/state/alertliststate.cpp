/*
 * Gathers what the alert list screen needs into one comparable AlertListState.
 * alertListStateProvider watches the sources, packs their values into AlertListInputs and passes
 * them to alertListState, which derives the body through alertListBody. siteAlertHistoryProvider
 * stores the site's slug beside the events it read, and alertListState compares that slug with the
 * current site before it lets the events in.
 */
#include "features/alerts/state/alertliststate.h"

#include "data/alerts/activealertsprovider.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/fleetstatusprovider.h"
#include "features/alerts/state/alertlistscreenstate.h"

#include "core/kernel/asyncmap.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Alerts have no == of their own.
bool sameAsyncAlerts(const AsyncValue<QList<Alert>> &a, const AsyncValue<QList<Alert>> &b)
{
    const QList<Alert> *x = a.valueOrNull();
    const QList<Alert> *y = b.valueOrNull();
    // Lists sharing one buffer are equal without a look at their elements, so sameAlerts runs only
    // for separate buffers. A missing value equals only another missing value, not an empty list.
    const bool sameValue = (!x && !y) || (x && y && (x->isSharedWith(*y) || sameAlerts(*x, *y)));
    return sameValue && a.isLoading() == b.isLoading() && a.isReloading() == b.isReloading()
           && a.error() == b.error();
}

} // namespace

std::optional<QList<Alert>> AlertListState::loadedAlerts() const
{
    if (const QList<Alert> *list = alerts.valueOrNull())
        return *list;
    return std::nullopt;
}

// Written out by hand because the alert lists need sameAsyncAlerts. A field added to the struct
// must be added here too, or two states differing only in it compare equal.
bool operator==(const AlertListState &a, const AlertListState &b)
{
    return sameAsyncAlerts(a.alerts, b.alerts) && sameAsyncAlerts(a.body, b.body)
           && a.unmatchedBreaches == b.unmatchedBreaches && a.historyEvents == b.historyEvents
           && a.historyFailed == b.historyFailed && a.lastResolvedAt == b.lastResolvedAt;
}

AsyncValue<QList<Alert>> alertListBody(const AsyncValue<QList<Alert>> &alerts)
{
    // A new site's list: the skeleton, not the old site's alerts.
    if (alerts.isReloading())
        return AsyncValue<QList<Alert>>::loading();
    // A failure shows its text, also over a list loaded before it.
    if (alerts.hasError())
        return AsyncValue<QList<Alert>>::error(alerts.error(), alerts.stackTrace());
    // What is left is a plain value, a first load, or a refresh that isn't a reload, and it passes
    // through with its loading flag intact.
    return alerts;
}

AlertListState alertListState(const AlertListInputs &in)
{
    AlertListState state;
    state.alerts = in.alerts;
    state.body = alertListBody(in.alerts);
    state.unmatchedBreaches = in.unmatchedBreaches;
    // Only the history of the site shown: after a switch the previous
    // site's events stay out while the new one's load, and when they fail.
    const std::optional<QString> site = in.site ? std::optional<QString>(in.site->slug) : std::nullopt;
    const QList<AlertTimelineEvent> *events = in.history.valueOrNull();
    // Both sides are optional, so a history read without a site matches when no site is chosen
    // now.
    if (events && in.historySite == site)
        state.historyEvents = *events;
    // Set whatever site the kept events belong to, so after a failed refresh for the same site the
    // state can hold old events and the failure together.
    state.historyFailed = in.history.hasError();
    if (in.site)
        state.lastResolvedAt = lastResolvedAt(in.site, in.fleet.valueOrNull());
    return state;
}

const Family<Provider<AlertListState>, QString> alertListStateProvider =
    family<QString>(u"alertListStateProvider"_s, [](Ref &ref, const QString &historyKey) {
        AlertListInputs in;
        in.alerts = ref.watch(activeAlertsProvider);
        in.unmatchedBreaches = ref.watch(alarmConditionsProvider).unmatchedPanelBreaches();
        in.site = ref.watch(activeSiteProvider);
        in.fleet = ref.watch(fleetStatusProvider);
        const AsyncValue<SiteAlertHistory> history = ref.watch(siteAlertHistoryProvider(historyKey));
        in.history = mapAsync(history, [](const SiteAlertHistory &read) { return read.events; });
        // The mapping above keeps only the events, so the slug has to come from the unmapped
        // value.
        if (const SiteAlertHistory *read = history.valueOrNull())
            in.historySite = read->site;
        return alertListState(in);
    });

// The coroutine takes its ref and key by value, since reference parameters could dangle once it
// resumes after the await.
const Family<FutureProvider<SiteAlertHistory>, QString> siteAlertHistoryProvider = family<QString>(
    u"siteAlertHistoryProvider"_s, [](Ref ref, QString historyKey) -> QCoro::Task<SiteAlertHistory> {
        // The site is read before the await and held in a local. Reading it afterwards could label
        // these events with a site chosen in the meantime.
        const std::optional<Site> site = ref.watch(activeSiteProvider);
        const Future<QList<AlertTimelineEvent>> read = ref.watch(alertHistoryProvider(historyKey).future());
        QList<AlertTimelineEvent> events = co_await read;
        co_return SiteAlertHistory{site ? std::optional<QString>(site->slug) : std::nullopt, std::move(events)};
    });

} // namespace korvo
