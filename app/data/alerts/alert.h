#pragma once
// One standing alert of the chosen site, as every screen reads it. Alerts have
// no operator==, so every load of the list reaches its listeners (the
// freshness state counts each arrival); values built from alerts compare them
// with sameAlert.

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace korvo {

// In list order: critical first.
enum class AlertSeverity { critical, warning, info };

struct Alert {
    // The alert's identity; the on-call service's alerts carry integer ids.
    QString fingerprint{};
    // The name of the rule that fired.
    QString alertname{};
    AlertSeverity severity = AlertSeverity::info;
    // When it began firing.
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
    // The silence laid over the alert, when there is one.
    std::optional<QDateTime> silenceEndsAt{};
    std::optional<QString> silenceCreatedBy{};
};

// Every field equal.
[[nodiscard]] bool sameAlert(const Alert &a, const Alert &b);
[[nodiscard]] bool sameAlerts(const QList<Alert> &a, const QList<Alert> &b);

} // namespace korvo
