#pragma once
// Alerts for the hero's tests: an on-call number makes the fingerprint and
// allows acknowledgement; without one the fingerprint is "fp-<name>".

#include "data/alerts/alert.h"

#include <optional>

namespace korvo::testing {

inline Alert heroAlert(QString name, AlertSeverity severity, QDateTime startsAt, bool acknowledged = false,
                       std::optional<qint64> onCallId = std::nullopt)
{
    Alert a;
    a.fingerprint = onCallId ? QString::number(*onCallId) : QStringLiteral("fp-") + name;
    a.alertname = std::move(name);
    a.severity = severity;
    a.startsAt = std::move(startsAt);
    a.acknowledged = acknowledged;
    a.onCallId = onCallId;
    return a;
}

} // namespace korvo::testing
