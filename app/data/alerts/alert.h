#pragma once
// One standing alert of the chosen site, as every screen reads it. Alerts have
// no operator==, so every load of the list reaches its listeners (the
// freshness state counts each arrival); values built from alerts compare them
// with sameAlert.

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// In list order: critical first.
enum class AlertSeverity { critical, warning, info };

// Every alert the sources build is firing.
enum class AlertStatus { firing };

// What a per-user mute silences: one rule or one piece of equipment.
enum class AlertMuteScope { rule, equipment };

struct Alert {
    // The alert's identity within one list: the alerting service's
    // fingerprint, or the on-call service's alert number as decimal text.
    QString fingerprint{};
    // The name of the rule that fired.
    QString alertname{};
    AlertSeverity severity = AlertSeverity::info;
    AlertStatus status = AlertStatus::firing;
    // When it began firing; the epoch when the source gave no start.
    QDateTime startsAt{};
    QString summary{};
    bool acknowledged = false;
    // The dashboard and panel the rule watches, when it names them.
    std::optional<QString> dashboardUid{};
    std::optional<int> panelId{};
    std::optional<QString> ackBy{};
    std::optional<QDateTime> ackAt{};
    // The rule's labels (the mute keys read "alertname" and "equipment").
    QMap<QString, QString> labels{};
    // Ids of the alerting service's silences that silence the alert now.
    QStringList silencedBy{};
    // The silence laid over the alert, when there is one: shelved until its end.
    std::optional<QDateTime> silenceEndsAt{};
    std::optional<QString> silenceCreatedBy{};
    std::optional<QDateTime> silenceStartsAt{};
    // The on-call service's alert number, for an alert that came from it;
    // only such alerts can be acknowledged.
    std::optional<qint64> onCallId{};
    // For an on-call alert: the alerting service's fingerprint of the alert
    // it stands for, under which the same alert is listed while the on-call
    // service is out of reach.
    std::optional<QString> alertingFingerprint{};
    // The on-call service could not be read for this list: `acknowledged`,
    // `ackBy` and `ackAt` are as last known (false and none for an alert
    // not known to it before), not the service's word now.
    bool onCallStale = false;

    [[nodiscard]] bool isShelved() const { return silenceEndsAt.has_value(); }
    [[nodiscard]] bool canAcknowledge() const { return onCallId.has_value(); }
    // A copy with the silence fields set (the rest unchanged, status firing).
    [[nodiscard]] Alert withSilence(std::optional<QDateTime> startsAt, std::optional<QString> createdBy,
                                    QDateTime endsAt) const;
};

// Every field equal.
[[nodiscard]] bool sameAlert(const Alert &a, const Alert &b);
[[nodiscard]] bool sameAlerts(const QList<Alert> &a, const QList<Alert> &b);

// "critical", "warning", "info".
[[nodiscard]] QString alertSeverityWord(AlertSeverity severity);
// "rule", "equipment".
[[nodiscard]] QString alertMuteScopeWord(AlertMuteScope scope);
// "<scope word>:<target>", the target as it is.
[[nodiscard]] QString alertMuteKey(AlertMuteScope scope, const QString &target);

// Epoch seconds as a UTC time: a number truncated to whole seconds or a text
// holding a whole number; none for anything else. Throws std::range_error
// past 8.64e12 s either way.
[[nodiscard]] std::optional<QDateTime> parseEpochSecondsUtc(const QJsonValue &value);

} // namespace korvo
