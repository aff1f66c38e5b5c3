// The on-call service's GraphQL answers: the alert search's nodes, merged
// with an alerting-service alert as the alert source does.
#include "harness.h"

#include "data/alerts/alertmerge.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace korvo::fuzz {

int onCallAnswers(const uint8_t *data, size_t size)
{
    const QJsonObject body = QJsonDocument::fromJson(bytes(data, size)).object();
    const GoAlertAlerts read = parseGoAlertAlerts(body.value(QStringLiteral("data")).toObject());
    Alert rule;
    rule.fingerprint = QStringLiteral("9f3c");
    rule.alertname = QStringLiteral("Filter DP high");
    const QList<Alert> merged = mergeAlerts({rule}, read.alerts, {});
    require(merged.size() >= read.alerts.size(), "an on-call alert was lost");
    for (qsizetype i = 0; i < read.alerts.size(); ++i) {
        require(merged.at(i).onCallId == read.alerts.at(i).alertID, "the on-call number is not kept");
        require(merged.at(i).fingerprint == QString::number(read.alerts.at(i).alertID), "the fingerprint is not the number");
        // The one alert that names the rule's fingerprint takes the rule's details.
        if (read.alerts.at(i).dedupKey == rule.fingerprint)
            require(merged.at(i).alertname == rule.alertname, "a dedup key did not take its alert");
    }
    return 0;
}

} // namespace korvo::fuzz
