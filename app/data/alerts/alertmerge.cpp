/*
 * Joins the alerting service's alerts with the on-call service's into one list, and adds silence
 * details to single alerts. matchOnCall pairs the two sides by index, first by shared key and then
 * by name; mergeAlerts builds one alert per on-call entry from its pair and appends the alerting
 * alerts nobody claimed. The indices refer to the very lists passed in, so these must keep their
 * order between matching and merging.
 */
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

QList<std::optional<qsizetype>> matchOnCall(const QList<Alert> &grafana, const QList<GoAlertAlert> &onCall)
{
    QList<std::optional<qsizetype>> matches(onCall.size());
    QSet<qsizetype> taken;
    // First the alerts both services name by the same key: nothing else may take those.
    QHash<QString, qsizetype> byFingerprint;
    for (qsizetype g = 0; g < grafana.size(); ++g) {
        // When a fingerprint occurs twice, the first alert keeps it.
        if (!grafana.at(g).fingerprint.isEmpty() && !byFingerprint.contains(grafana.at(g).fingerprint))
            byFingerprint.insert(grafana.at(g).fingerprint, g);
    }
    for (qsizetype i = 0; i < onCall.size(); ++i) {
        const auto keyed = byFingerprint.constFind(onCall.at(i).dedupKey);
        if (onCall.at(i).dedupKey.isEmpty() || keyed == byFingerprint.constEnd())
            continue;
        matches[i] = *keyed;
        // Marked in a pass of its own, so a name match of an earlier on-call alert cannot take an
        // alert that a later one names by key.
        taken.insert(*keyed);
    }
    // Then by name: an alert no other on-call alert took, else the first
    // that matches (two on-call alerts then share its details).
    for (qsizetype i = 0; i < onCall.size(); ++i) {
        if (matches.at(i))
            continue;
        const QString lower = onCall.at(i).summary.toLower();
        // Remembers the first name match, taken or not, as the fallback. Two alerting alerts named
        // "HighTemp" at 0 and 1 and three keyless on-call alerts mentioning it pair up as 0, 1, 0.
        std::optional<qsizetype> first;
        for (qsizetype g = 0; g < grafana.size(); ++g) {
            const QString &name = grafana.at(g).alertname;
            if (name.isEmpty() || !lower.contains(name.toLower()))
                continue;
            if (!first)
                first = g;
            if (!taken.contains(g)) {
                matches[i] = g;
                break;
            }
        }
        if (!matches.at(i))
            matches[i] = first;
        if (matches.at(i))
            taken.insert(*matches.at(i));
    }
    return matches;
}

QList<Alert> mergeAlerts(const QList<Alert> &grafana, const QList<GoAlertAlert> &onCall,
                         const QHash<QString, AckAttribution> &attribution)
{
    QList<Alert> out;
    out.reserve(grafana.size() + onCall.size());
    QSet<QString> claimed;
    const QList<std::optional<qsizetype>> matches = matchOnCall(grafana, onCall);
    for (qsizetype i = 0; i < onCall.size(); ++i) {
        const GoAlertAlert &page = onCall.at(i);
        const std::optional<qsizetype> matchIndex = matches.at(i);
        const Alert *match = matchIndex ? &grafana.at(*matchIndex) : nullptr;
        if (match)
            claimed.insert(match->fingerprint);
        const QString id = QString::number(page.alertID);
        const auto ack = attribution.constFind(id);

        Alert alert;
        // The on-call id takes the fingerprint's place in a merged alert; the alerting service's
        // own fingerprint, if matched, moves to alertingFingerprint.
        alert.fingerprint = id;
        alert.alertname = match ? match->alertname : page.summary;
        // Without a match the severity and start are unknown: warning and the epoch stand in for
        // them.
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
            alert.alertingFingerprint = match->fingerprint;
        }
        if (ack != attribution.constEnd()) {
            alert.ackBy = ack->ackBy;
            alert.ackAt = ack->ackAt;
        }
        alert.onCallId = page.alertID;
        out.append(std::move(alert));
    }
    // Unclaimed alerting alerts follow all on-call ones, unchanged and in their own order.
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
        // The silence that ends last wins: ends at 10:00, 12:00 and 11:00 keep 12:00. On a tie the
        // one listed earlier in silencedBy stays, and ids without a known silence are skipped.
        if (!kept || it->endsAt > kept->endsAt)
            kept = &*it;
    }
    if (!kept)
        return alert;
    return alert.withSilence(kept->startsAt, kept->createdBy, kept->endsAt);
}

} // namespace korvo
