/*
 * Derives the badge from the active alerts it watches, skipping acknowledged ones.
 */
#include "features/alerts/state/unackedalertbadge.h"

#include "data/alerts/activealertsprovider.h"

namespace korvo {
using namespace Qt::StringLiterals;

const Provider<UnackedAlertBadge> unackedAlertBadgeProvider(u"unackedAlertBadgeProvider"_s, [](Ref &ref) {
    const AsyncValue<QList<Alert>> alerts = ref.watch(activeAlertsProvider);
    UnackedAlertBadge badge;
    // Without a list the pointer is null, and the badge keeps its defaults: a count of zero and
    // nothing critical.
    if (const QList<Alert> *list = alerts.valueOrNull()) {
        for (const Alert &alert : *list) {
            if (alert.acknowledged)
                continue;
            ++badge.count;
            badge.anyCritical = badge.anyCritical || alert.severity == AlertSeverity::critical;
        }
    }
    return badge;
});

} // namespace korvo
