#pragma once
// What the alert list screen loads, for one history window: the site's
// active alerts (as loaded, and as the body's face shows them), the
// unmatched breaches, the history's events and whether they failed, and the
// site's last resolution. Built from the active alerts, the alarm
// conditions, the active site with its fleet status and the alert history by
// pure builders; the screen's own choices (filter, breach group, landing,
// arrival) stay with its view model.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/providers.h"
#include "dashboard_state/overview/alarmconditions.h"
#include "data/alerts/alert.h"
#include "data/alerts/alerthistory.h"
#include "data/sites/sitehealth.h"
#include "domain/entities/site.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

struct AlertListInputs {
    AsyncValue<QList<Alert>> alerts;
    QList<PanelBreach> unmatchedBreaches;
    std::optional<Site> site;
    AsyncValue<FleetStatus> fleet;
    AsyncValue<QList<AlertTimelineEvent>> history;
    // The slug of the site whose history `history`'s value is (none: read
    // without a site). After a switch the value kept while the new site's
    // history loads, or beside its failure, is the previous site's.
    std::optional<QString> historySite;
};

// One site's alert history as it was read: the site's slug beside the events.
struct SiteAlertHistory {
    std::optional<QString> site;
    QList<AlertTimelineEvent> events;
    friend bool operator==(const SiteAlertHistory &, const SiteAlertHistory &) = default;
};

// The alert history of the window of this key for the chosen site, with the
// site it was read for.
extern const Family<FutureProvider<SiteAlertHistory>, QString> siteAlertHistoryProvider;

struct AlertListState {
    // The alert list as loaded: its value is the current one, or the one
    // kept while it loads again or after it failed.
    AsyncValue<QList<Alert>> alerts;
    // The list as the body shows it: nothing while it loads again for a new
    // site, nothing beside a failure, else the list (also while refreshed).
    AsyncValue<QList<Alert>> body;
    QList<PanelBreach> unmatchedBreaches;
    QList<AlertTimelineEvent> historyEvents;
    bool historyFailed = false;
    std::optional<QDateTime> lastResolvedAt;

    // The alerts' value, none before the first.
    [[nodiscard]] std::optional<QList<Alert>> loadedAlerts() const;
    friend bool operator==(const AlertListState &a, const AlertListState &b);
};

// The body's shape of the alert list (see AlertListState::body).
[[nodiscard]] AsyncValue<QList<Alert>> alertListBody(const AsyncValue<QList<Alert>> &alerts);
[[nodiscard]] AlertListState alertListState(const AlertListInputs &in);

// The alert list of the current site with the history of the window of
// this key ("24h", "7d", ...).
extern const Family<Provider<AlertListState>, QString> alertListStateProvider;

} // namespace korvo
