#include "data/alerts/alert.h"

#include <algorithm>

namespace korvo {

bool sameAlert(const Alert &a, const Alert &b)
{
    return a.fingerprint == b.fingerprint && a.alertname == b.alertname && a.severity == b.severity
           && a.startsAt == b.startsAt && a.summary == b.summary && a.acknowledged == b.acknowledged
           && a.dashboardUid == b.dashboardUid && a.panelId == b.panelId && a.ackBy == b.ackBy && a.ackAt == b.ackAt
           && a.labels == b.labels && a.silenceEndsAt == b.silenceEndsAt && a.silenceCreatedBy == b.silenceCreatedBy;
}

bool sameAlerts(const QList<Alert> &a, const QList<Alert> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameAlert);
}

} // namespace korvo
