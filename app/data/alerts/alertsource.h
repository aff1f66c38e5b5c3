#pragma once
// The one way the app reads the chosen site's standing alarms and changes
// them. Start-up supplies the real source (grafanagoalertsource.h); tests
// give fakes.

#include "core/kernel/providers.h"
#include "data/alerts/alert.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {

class AlertSource {
public:
    virtual ~AlertSource() = default;

    // The site's standing alerts, in no particular order.
    virtual QCoro::Task<QList<Alert>> activeAlerts() = 0;
    // Acknowledges the alert in the on-call service. Alerts that did not come
    // from it cannot be acknowledged: nothing is sent for them, and the call
    // fails.
    virtual QCoro::Task<> acknowledge(QString fingerprint) = 0;
    // Shelves the alert until `endsAt` with a silence matching its labels.
    virtual QCoro::Task<> silence(Alert alert, std::optional<QString> createdBy, QDateTime endsAt) = 0;
    // Removes every silence that silences the alert, one after another.
    virtual QCoro::Task<> unsilence(Alert alert) = 0;
};

inline const auto alertSourceProvider = unimplementedProvider<std::shared_ptr<AlertSource>>(
    QStringLiteral("alertSourceProvider"),
    QStringLiteral("alertSourceProvider must be overridden (Grafana Alerting + GoAlert / fake)"), KeepAlive);

} // namespace korvo
