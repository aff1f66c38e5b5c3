#pragma once
// The alert sources that start-up supplies: the active site's alerts (Grafana
// Alerting and GoAlert, grafanagoalertsource.h), the backend's alert history
// and the user's mutes.

#include "core/kernel/providers.h"
#include "data/alerts/grafanagoalertsource.h"

#include <memory>

namespace korvo {

class HttpClient;

class AlertHistorySource {
public:
    virtual ~AlertHistorySource() = default;
};

// The backend's alert history, following its page cursor for at most `maxPages` pages.
class TolvanAlertHistorySource final : public AlertHistorySource {
public:
    TolvanAlertHistorySource(std::shared_ptr<HttpClient> client, int maxPages)
        : m_client(std::move(client)), m_maxPages(maxPages)
    {
    }
    [[nodiscard]] int maxPages() const { return m_maxPages; }

private:
    std::shared_ptr<HttpClient> m_client;
    int m_maxPages;
};

class AlertMuteSource {
public:
    virtual ~AlertMuteSource() = default;
};

// The user's alert mutes on the backend.
class TolvanAlertMuteSource final : public AlertMuteSource {
public:
    explicit TolvanAlertMuteSource(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}

private:
    std::shared_ptr<HttpClient> m_client;
};

inline const auto alertHistorySourceProvider = unimplementedProvider<std::shared_ptr<AlertHistorySource>>(
    QStringLiteral("alertHistorySourceProvider"),
    QStringLiteral("alertHistorySourceProvider must be overridden (Tolvan /me/alerts/history / fake)"));
inline const auto alertMuteSourceProvider = unimplementedProvider<std::shared_ptr<AlertMuteSource>>(
    QStringLiteral("alertMuteSourceProvider"),
    QStringLiteral("alertMuteSourceProvider must be overridden (Tolvan /me/alert-mutes / fake)"));

} // namespace korvo
