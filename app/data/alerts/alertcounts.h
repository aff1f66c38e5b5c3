#pragma once
// The walk over the site's active alerts that the Alerts destination's badge
// and the severity tally read: from the active alerts alone, so that neither
// loads the overview's dashboard and panel data (the alarm conditions,
// dashboard_state/overview/alarmconditions.h, count with the same walk).

#include "core/kernel/providers.h"
#include "data/alerts/alert.h"

#include <QList>

namespace korvo {

// The walk over every active alert of the site (other dashboards too).
struct AlertCounts {
    int critical = 0;
    int warning = 0;
    int info = 0;
    int unacked = 0;
    bool anyUnackedCritical = false;

    friend bool operator==(const AlertCounts &, const AlertCounts &) = default;
};
[[nodiscard]] AlertCounts alertCountsOf(const QList<Alert> &alerts);

// The Alerts destination's badge: any unacknowledged critical alert, and how
// many alerts nobody has acknowledged.
struct UnackedAlertBadge {
    bool anyCritical = false;
    int count = 0;

    friend bool operator==(const UnackedAlertBadge &, const UnackedAlertBadge &) = default;
};

// The active alerts by severity.
struct FiringSeverityTally {
    int critical = 0;
    int info = 0;
    int warning = 0;

    friend bool operator==(const FiringSeverityTally &, const FiringSeverityTally &) = default;
};

// The active alerts now: loading or failed alerts count as none (a list kept
// through a reload or a failed one still counts).
[[nodiscard]] QList<Alert> activeAlertsNow(Ref &ref);

// Never absent; both walk the active alerts as the alarm conditions do.
extern const Provider<UnackedAlertBadge> unackedAlertBadgeProvider;
extern const Provider<FiringSeverityTally> firingSeverityTallyProvider;

} // namespace korvo
