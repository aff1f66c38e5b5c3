#pragma once
// Readers of the alert services' answers: the alerting service's alerts and
// silences (Alertmanager API v2 through the site's proxy), the on-call
// service's alert nodes and the backend's acknowledgement attribution
// (/me/alerts). Every answer is outside input: a malformed element is
// skipped with a warning naming it, and the rest of the answer is kept.

#include "data/alerts/alert.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// The alerting service's alerts: those read, and a sentence for each
// element that could not be read.
struct AlertmanagerAlerts {
    QList<Alert> alerts;
    QStringList errors;
};

// One on-call alert as read.
struct GoAlertAlert {
    qint64 alertID = 0;
    QString summary;
    bool acknowledged = false;
    // The key the alerting service raised it under (its fingerprint), when
    // the alert's details carry one; empty otherwise.
    QString dedupKey{};
};

struct GoAlertAlerts {
    QList<GoAlertAlert> alerts;
    QStringList errors;
};

// Who acknowledged an on-call alert, as the backend tells it.
struct AckAttribution {
    std::optional<QDateTime> ackAt;
    std::optional<QString> ackBy;
};

// An active or pending silence of the alerting service.
struct ActiveSilence {
    std::optional<QString> createdBy;
    QDateTime endsAt;
    std::optional<QDateTime> startsAt;
};

// One alert object as an Alert. Throws ModelTypeError naming the member of
// the wrong type.
[[nodiscard]] Alert alertFromAlertmanager(const QJsonObject &object);

// The alert list's body: null reads as no alerts; anything but a list throws
// ModelTypeError; an element that is no object or fails to read is left out
// and named in `errors`.
[[nodiscard]] AlertmanagerAlerts parseAlertmanagerAlerts(const QJsonValue &body);

// The stable key in an on-call alert's details: a details object's
// "dedupKey", "dedup_key", "dedup" or "fingerprint" text, or in a details
// text a line "Dedup key: <key>" (also "Dedup:", "Fingerprint:"; any
// letter case). Empty when there is none.
[[nodiscard]] QString onCallDedupKey(const QJsonValue &details);

// The `data` member of the on-call service's alert search: alerts.nodes, in order.
[[nodiscard]] GoAlertAlerts parseGoAlertAlerts(const QJsonObject &data);

// The /me/alerts body's `alerts` of site `slug`, by alert id (a later entry wins).
[[nodiscard]] QHash<QString, AckAttribution> parseAckAttribution(const QJsonValue &body, const QString &slug);

// The silence list's body: the active and pending ones by id (a later entry wins).
[[nodiscard]] QHash<QString, ActiveSilence> parseActiveSilences(const QJsonValue &body);

// An ISO-8601 time ("2024-06-12T10:00:00.123456789Z"), none when unreadable.
[[nodiscard]] std::optional<QDateTime> parseIsoTime(const QString &text);
// A UTC time as "2024-06-12T10:00:00.000Z".
[[nodiscard]] QString isoUtcText(const QDateTime &time);

// The body that creates a silence matching every label of `alert`, with its
// members in the order matchers, startsAt, endsAt, createdBy, comment.
// "korvo" stands for a missing or empty creator.
[[nodiscard]] QByteArray silenceBody(const Alert &alert, const std::optional<QString> &createdBy,
                                     const QDateTime &endsAt, const QDateTime &now);

} // namespace korvo
