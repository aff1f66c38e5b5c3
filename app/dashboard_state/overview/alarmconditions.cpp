/*
 * Joins the alarm and warning readings of one dashboard with the active alerts, so that a breach
 * and the alert joined to it count once. buildAlarmConditions() first makes the breaches and looks
 * for an alert for each, then sorts the alerts left over by severity. critical() and warning() add
 * breaches to those leftovers, while the alert count fields are taken from the full list, joined
 * alerts included.
 */
#include "dashboard_state/overview/alarmconditions.h"

#include "data/alerts/activealertsprovider.h"
#include "data/alerts/alertcounts.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"

#include <QSet>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

bool sameOptionalAlert(const std::optional<Alert> &a, const std::optional<Alert> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    // Both are set or both are empty here, so testing one guards both dereferences.
    return !a || sameAlert(*a, *b);
}

} // namespace

bool operator==(const PanelBreach &a, const PanelBreach &b)
{
    // The flag and the alerts come first, so whole panels and readings are compared only when
    // those agree.
    return a.critical == b.critical && sameOptionalAlert(a.joined, b.joined) && a.panel == b.panel
           && a.reading == b.reading;
}

bool operator==(const AlarmConditions &a, const AlarmConditions &b)
{
    return a.panelBreaches == b.panelBreaches && sameAlerts(a.criticalAlerts, b.criticalAlerts)
           && sameAlerts(a.warningAlerts, b.warningAlerts) && a.unackedCritical == b.unackedCritical
           && a.criticalAlertCount == b.criticalAlertCount && a.warningAlertCount == b.warningAlertCount
           && a.infoAlertCount == b.infoAlertCount && a.unackedCount == b.unackedCount
           && a.anyUnackedCriticalAlert == b.anyUnackedCriticalAlert;
}

QList<PanelBreach> AlarmConditions::criticalPanelBreaches() const
{
    QList<PanelBreach> out;
    for (const PanelBreach &breach : panelBreaches) {
        if (breach.critical)
            out.append(breach);
    }
    return out;
}

QList<PanelBreach> AlarmConditions::warningPanelBreaches() const
{
    QList<PanelBreach> out;
    for (const PanelBreach &breach : panelBreaches) {
        if (!breach.critical)
            out.append(breach);
    }
    return out;
}

QList<PanelBreach> AlarmConditions::unmatchedPanelBreaches() const
{
    QList<PanelBreach> out;
    for (const PanelBreach &breach : panelBreaches) {
        if (!breach.joined)
            out.append(breach);
    }
    return out;
}

int AlarmConditions::critical() const
{
    // Joined alerts are not in criticalAlerts: two critical breaches, one of them with an alert,
    // and one leftover critical alert give 3, not 4.
    return int(criticalPanelBreaches().size() + criticalAlerts.size());
}

int AlarmConditions::warning() const
{
    return int(warningPanelBreaches().size() + warningAlerts.size());
}

AlarmConditions buildAlarmConditions(const OverviewSnapshot *snapshot, const QList<Alert> &alerts,
                                     const std::optional<QString> &targetUid)
{
    AlarmConditions conditions;
    QSet<QString> joined;
    if (snapshot) {
        for (const Panel &panel : renderablePanels(snapshot->dashboard)) {
            const PanelReading *reading = snapshot->readingOf(panel.id);
            // A panel that is skipped here joins no alert, so its alerts stay among the leftovers.
            if (!reading || (reading->health != HealthLevel::alarm && reading->health != HealthLevel::warning))
                continue;
            // The reading alone sets the level: a critical alert joined to a warning breach is
            // counted by warning(), not by critical().
            PanelBreach breach{reading->health == HealthLevel::alarm, std::nullopt, panel, *reading};
            // An alert has to match both dashboard and panel id; without a target uid each breach
            // stays unjoined.
            if (targetUid) {
                for (const Alert &alert : alerts) {
                    if (alert.dashboardUid == *targetUid && alert.panelId == panel.id) {
                        breach.joined = alert;
                        joined.insert(alert.fingerprint);
                        // The first match in list order wins; a further alert for this panel with
                        // its own fingerprint stays a leftover.
                        break;
                    }
                }
            }
            conditions.panelBreaches.append(std::move(breach));
        }
    }

    for (const Alert &alert : alerts) {
        if (joined.contains(alert.fingerprint))
            continue;
        // An alert of another severity goes into neither list and reaches the result only through
        // the tallies below.
        if (alert.severity == AlertSeverity::critical)
            conditions.criticalAlerts.append(alert);
        else if (alert.severity == AlertSeverity::warning)
            conditions.warningAlerts.append(alert);
    }

    for (const PanelBreach &breach : conditions.panelBreaches) {
        // A breach without an alert has nothing that could be acknowledged, so a critical one
        // counts as unacknowledged.
        if (breach.critical && (!breach.joined || !breach.joined->acknowledged))
            conditions.unackedCritical = true;
    }
    for (const Alert &alert : conditions.criticalAlerts) {
        if (!alert.acknowledged)
            conditions.unackedCritical = true;
    }

    // Breaches play no part in these tallies, so a critical breach with no alerts at all sets
    // unackedCritical but not anyUnackedCriticalAlert.
    const AlertCounts counts = alertCountsOf(alerts);
    conditions.criticalAlertCount = counts.critical;
    conditions.warningAlertCount = counts.warning;
    conditions.infoAlertCount = counts.info;
    conditions.unackedCount = counts.unacked;
    conditions.anyUnackedCriticalAlert = counts.anyUnackedCritical;
    return conditions;
}

const Provider<AlarmConditions> alarmConditionsProvider(u"alarmConditionsProvider"_s, [](Ref &ref) {
    const std::optional<OverviewSnapshot> snapshot = ref.watch(overviewSnapshotProvider);
    const QList<Alert> alerts = activeAlertsNow(ref);
    const std::optional<OverviewTarget> target = ref.watch(overviewTargetProvider);
    const std::optional<QString> uid = target ? std::optional<QString>(target->uid) : std::nullopt;
    // The pointer refers to the local snapshot, which lives through the call; the conditions hold
    // copies of the panels and readings.
    return buildAlarmConditions(snapshot ? &*snapshot : nullptr, alerts, uid);
});

} // namespace korvo
