#pragma once
// One standing alarm of the chosen site. Alerts have no value equality:
// screens tell them apart by their fingerprint.

#include <QDateTime>
#include <QString>

namespace korvo {

// In list order: critical first.
enum class AlertSeverity { critical, warning, info };

struct Alert {
    QString fingerprint;
    AlertSeverity severity = AlertSeverity::info;
    QDateTime startsAt;
    bool acknowledged = false;
};

} // namespace korvo
