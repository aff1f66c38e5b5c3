#pragma once
// The chosen site's alerts from its alerting service (through the backend's
// proxy of the site's dashboard service) joined with the on-call service's
// alerts, the backend's acknowledgement attribution and the standing silences.
// While the on-call service cannot be read, the alerts it listed before keep
// their last known state, marked onCallStale.

#include "core/kernel/clock.h"
#include "data/alerts/alertsource.h"
#include "data/alerts/goalertclient.h"

#include <QSet>

#include <memory>

namespace korvo {

class HttpClient;

class GrafanaGoAlertSource final : public AlertSource, public std::enable_shared_from_this<GrafanaGoAlertSource> {
public:
    // `clock` stamps a silence's start (the process clock when none).
    GrafanaGoAlertSource(std::shared_ptr<HttpClient> siteClient, std::shared_ptr<GoAlertClient> onCall,
                         std::shared_ptr<HttpClient> backendClient, QString slug,
                         std::shared_ptr<Clock> clock = nullptr);

    // The alerting service's read fails the call; the other three reads give
    // nothing on failure.
    QCoro::Task<QList<Alert>> activeAlerts() override;
    // Only ids this source listed as the on-call service's; any other (an
    // alert of another site, of the alerting service alone, or one not yet
    // listed) sends nothing and throws StateError.
    QCoro::Task<> acknowledge(QString fingerprint) override;
    QCoro::Task<> silence(Alert alert, std::optional<QString> createdBy, QDateTime endsAt) override;
    QCoro::Task<> unsilence(Alert alert) override;

    [[nodiscard]] const QString &slug() const { return m_slug; }

    static const QString alertsPath;
    static const QString silencesPath;

private:
    QCoro::Task<QList<Alert>> grafanaFiring();
    // None when the on-call service could not be read.
    QCoro::Task<std::optional<QList<GoAlertAlert>>> goAlertAlerts();
    QCoro::Task<QHash<QString, AckAttribution>> ackAttribution();
    QCoro::Task<QHash<QString, ActiveSilence>> activeSilences();

    std::shared_ptr<HttpClient> m_site;
    std::shared_ptr<GoAlertClient> m_onCall;
    std::shared_ptr<HttpClient> m_backend;
    QString m_slug;
    std::shared_ptr<Clock> m_clock;
    // The on-call alert numbers this source has listed, by fingerprint.
    QHash<QString, qint64> m_onCallIds;
    // The on-call service's alerts as last read, each with the fingerprint
    // of the alerting-service alert it stood for (empty: none), and their
    // attribution: while the service cannot be read, the list keeps them
    // (under the same ids) rather than showing their alerting-service alerts
    // as new, unacknowledged ones.
    struct KnownOnCall {
        GoAlertAlert alert;
        QString matched;
    };
    QList<KnownOnCall> m_lastOnCall;
    QHash<QString, AckAttribution> m_lastAttribution;
};

// Follows the active site (an empty slug while none is chosen): a new source
// for every site.
extern const Provider<std::shared_ptr<AlertSource>> grafanaGoAlertSourceProvider;

} // namespace korvo
