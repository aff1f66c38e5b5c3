#include "features/alerts/state/alertliststate.h"

#include "data/alerts/activealertsprovider.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/fleetstatusprovider.h"
#include "features/alerts/state/alertlistscreenstate.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Alerts have no == of their own.
bool sameAsyncAlerts(const AsyncValue<QList<Alert>> &a, const AsyncValue<QList<Alert>> &b)
{
    const QList<Alert> *x = a.valueOrNull();
    const QList<Alert> *y = b.valueOrNull();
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
    return alerts;
}

AlertListState alertListState(const AlertListInputs &in)
{
    AlertListState state;
    state.alerts = in.alerts;
    state.body = alertListBody(in.alerts);
    state.unmatchedBreaches = in.unmatchedBreaches;
    if (const QList<AlertTimelineEvent> *events = in.history.valueOrNull())
        state.historyEvents = *events;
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
        in.history = ref.watch(alertHistoryProvider(historyKey));
        return alertListState(in);
    });

} // namespace korvo
