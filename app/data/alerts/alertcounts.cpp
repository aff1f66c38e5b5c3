/*
 * Turns the site's active alerts into counts in one pass, and derives two provider values from
 * them. Each provider watches the list through activeAlertsNow and counts it with alertCountsOf,
 * so a change of the list reaches both by the same rules.
 */
#include "data/alerts/alertcounts.h"

#include "data/alerts/activealertsprovider.h"

namespace korvo {
using namespace Qt::StringLiterals;

AlertCounts alertCountsOf(const QList<Alert> &alerts)
{
    AlertCounts counts;
    for (const Alert &alert : alerts) {
        switch (alert.severity) {
        case AlertSeverity::critical:
            ++counts.critical;
            break;
        case AlertSeverity::warning:
            ++counts.warning;
            break;
        case AlertSeverity::info:
            ++counts.info;
            break;
        }
        if (!alert.acknowledged) {
            ++counts.unacked;
            // Once set it stays set: an acknowledged critical, an unacknowledged critical and an
            // unacknowledged warning give critical 2, unacked 2 and true.
            counts.anyUnackedCritical = counts.anyUnackedCritical || alert.severity == AlertSeverity::critical;
        }
    }
    return counts;
}

QList<Alert> activeAlertsNow(Ref &ref)
{
    const AsyncValue<QList<Alert>> alerts = ref.watch(activeAlertsProvider);
    const QList<Alert> *list = alerts.valueOrNull();
    return list ? *list : QList<Alert>{};
}

const Provider<UnackedAlertBadge> unackedAlertBadgeProvider(u"unackedAlertBadgeProvider"_s, [](Ref &ref) {
    const AlertCounts counts = alertCountsOf(activeAlertsNow(ref));
    return UnackedAlertBadge{counts.anyUnackedCritical, counts.unacked};
});

const Provider<FiringSeverityTally> firingSeverityTallyProvider(u"firingSeverityTallyProvider"_s, [](Ref &ref) {
    const AlertCounts counts = alertCountsOf(activeAlertsNow(ref));
    // FiringSeverityTally declares info before warning, unlike AlertCounts; the three ints are
    // positional, so a swap would still compile.
    return FiringSeverityTally{counts.critical, counts.info, counts.warning};
});

} // namespace korvo
