#include "data/alerts/alertmerge.h"

#include <QSet>

namespace korvo {

std::optional<qsizetype> matchGrafana(const QList<Alert> &grafana, const QString &summary)
{
    const QString lower = summary.toLower();
    for (qsizetype i = 0; i < grafana.size(); ++i) {
        const QString &name = grafana.at(i).alertname;
        if (!name.isEmpty() && lower.contains(name.toLower()))
            return i;
    }
    return std::nullopt;
}

QList<Alert> mergeAlerts(const QList<Alert> &grafana, const QList<GoAlertAlert> &onCall,
                         const QHash<QString, AckAttribution> &attribution)
{
    QList<Alert> out;
    out.reserve(grafana.size() + onCall.size());
    QSet<QString> claimed;
    for (const GoAlertAlert &page : onCall) {
        const std::optional<qsizetype> matchIndex = matchGrafana(grafana, page.summary);
        const Alert *match = matchIndex ? &grafana.at(*matchIndex) : nullptr;
        if (match)
            claimed.insert(match->fingerprint);
        const QString id = QString::number(page.alertID);
        const auto ack = attribution.constFind(id);

        Alert alert;
        alert.fingerprint = id;
        alert.alertname = match ? match->alertname : page.summary;
        alert.severity = match ? match->severity : AlertSeverity::warning;
        alert.status = AlertStatus::firing;
        alert.startsAt = match ? match->startsAt : QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime);
        alert.summary = match && !match->summary.isEmpty() ? match->summary : page.summary;
        alert.acknowledged = page.acknowledged;
        if (match) {
            alert.dashboardUid = match->dashboardUid;
            alert.panelId = match->panelId;
            alert.labels = match->labels;
            alert.silencedBy = match->silencedBy;
        }
        if (ack != attribution.constEnd()) {
            alert.ackBy = ack->ackBy;
            alert.ackAt = ack->ackAt;
        }
        alert.onCallId = page.alertID;
        out.append(std::move(alert));
    }
    for (const Alert &alert : grafana) {
        if (!claimed.contains(alert.fingerprint))
            out.append(alert);
    }
    return out;
}

Alert overlaySilence(const Alert &alert, const QHash<QString, ActiveSilence> &silences)
{
    const ActiveSilence *kept = nullptr;
    for (const QString &id : alert.silencedBy) {
        const auto it = silences.constFind(id);
        if (it == silences.constEnd())
            continue;
        if (!kept || it->endsAt > kept->endsAt)
            kept = &*it;
    }
    if (!kept)
        return alert;
    return alert.withSilence(kept->startsAt, kept->createdBy, kept->endsAt);
}

} // namespace korvo
