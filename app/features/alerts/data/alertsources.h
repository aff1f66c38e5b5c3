#pragma once
// The alert source that start-up supplies: the active site's alerts (Grafana
// Alerting and GoAlert).

#include "core/kernel/providers.h"

#include <memory>

namespace korvo {

class HttpClient;

class AlertSource {
public:
    virtual ~AlertSource() = default;
};

// The active site's alerts over its dashboard-service client and the backend.
class GrafanaGoAlertSource final : public AlertSource {
public:
    GrafanaGoAlertSource(QString slug, std::shared_ptr<HttpClient> siteClient, std::shared_ptr<HttpClient> backendClient)
        : m_slug(std::move(slug)), m_site(std::move(siteClient)), m_backend(std::move(backendClient))
    {
    }
    [[nodiscard]] const QString &slug() const { return m_slug; }

private:
    QString m_slug;
    std::shared_ptr<HttpClient> m_site;
    std::shared_ptr<HttpClient> m_backend;
};

// The active site's source (an empty slug while none is active).
extern const Provider<std::shared_ptr<AlertSource>> grafanaGoAlertSourceProvider;

inline const auto alertSourceProvider = unimplementedProvider<std::shared_ptr<AlertSource>>(
    QStringLiteral("alertSourceProvider"),
    QStringLiteral("alertSourceProvider must be overridden (Grafana Alerting + GoAlert / fake)"));

} // namespace korvo
