#pragma once
// The site's alarm conditions, counted once for every view: the overview
// panels whose readings stand outside their limits (breaches) joined with the
// site's active alerts. An alert joins a breach only by dashboard uid and
// panel id; a breach and its alert are one condition.

#include "core/kernel/providers.h"
#include "dashboard_state/overview/overviewsnapshot.h"
#include "data/alerts/alert.h"
#include "data/alerts/alertcounts.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// One overview panel at alarm or warning, and the alert joined to it.
struct PanelBreach {
    bool critical = false; // the reading is at alarm (else at warning)
    std::optional<Alert> joined;
    Panel panel;
    PanelReading reading;

    friend bool operator==(const PanelBreach &a, const PanelBreach &b);
};

struct AlarmConditions {
    // One per overview panel at alarm or warning, in renderable-panel order.
    QList<PanelBreach> panelBreaches;
    // Active critical and warning alerts joined to no breach, in list order.
    QList<Alert> criticalAlerts;
    QList<Alert> warningAlerts;
    // A critical breach without an alert or with an unacknowledged one, or an
    // unacknowledged alert of criticalAlerts.
    bool unackedCritical = false;
    int criticalAlertCount = 0;
    int warningAlertCount = 0;
    int infoAlertCount = 0;
    int unackedCount = 0;
    bool anyUnackedCriticalAlert = false;

    [[nodiscard]] QList<PanelBreach> criticalPanelBreaches() const;
    [[nodiscard]] QList<PanelBreach> warningPanelBreaches() const;
    // The breaches no alert rule watches.
    [[nodiscard]] QList<PanelBreach> unmatchedPanelBreaches() const;
    // Conditions: breaches plus the alerts joined to none.
    [[nodiscard]] int critical() const;
    [[nodiscard]] int warning() const;

    friend bool operator==(const AlarmConditions &a, const AlarmConditions &b);
};

// Joins the snapshot's breaches (none without a snapshot) with the alerts,
// which come unacknowledged first, then critical first, then newest first:
// a breach takes the first alert of the target dashboard naming its panel.
[[nodiscard]] AlarmConditions buildAlarmConditions(const OverviewSnapshot *snapshot, const QList<Alert> &alerts,
                                                   const std::optional<QString> &targetUid);

// Never absent: loading or failed alerts count as none (a list kept through a
// reload or a failed one still counts), a missing snapshot as no breaches.
extern const Provider<AlarmConditions> alarmConditionsProvider;
// The Alerts badge and the severity tally walk the same alerts from the
// active alerts alone (data/alerts/alertcounts.h), so the shell's badge does
// not load the overview's dashboard and panel data on every screen.

} // namespace korvo
