#pragma once
// The feed of dashboard changes of one site: the dashboard service publishes
// a notice on its live endpoint whenever a dashboard is added, edited or
// removed, on the channel of the maker's app plug-in.

#include "data/sitedata/socket/dashboardchangeevent.h"
#include "data/sitedata/socket/livechannelclient.h"

#include <QCoroTask>

#include <optional>
#include <vector>

namespace korvo {

class DashboardChangeFeed {
public:
    virtual ~DashboardChangeFeed();
    // Connects and subscribes; nothing when connected already.
    virtual QCoro::Task<> connect() = 0;
    virtual QCoro::Task<> disconnect() = 0;
    [[nodiscard]] virtual LiveStream<DashboardChangeEvent> changes() const = 0;
    // Hands the current handshake headers to the client for its next connection.
    virtual void refreshAuth() = 0;
};

// "wss://<host>/api/live/ws" of the dashboard service's base URL.
[[nodiscard]] QString grafanaLiveWsUrl(const QString &baseUrl);

// "<org id>/plugin/fernlo-app/dashboard-changes"
[[nodiscard]] QString dashboardChangesChannel(qint64 orgId);

class GrafanaLiveChangeFeed final : public DashboardChangeFeed,
                                    public std::enable_shared_from_this<GrafanaLiveChangeFeed> {
public:
    using HeadersGetter = std::function<HandshakeHeaders()>;
    using ClientFactory = std::function<std::shared_ptr<LiveChannelClient>(const QUrl &, LiveChannelSettings)>;

    [[nodiscard]] static std::shared_ptr<GrafanaLiveChangeFeed> create(HeadersGetter headers, qint64 orgId,
                                                                       QString endpoint, ClientFactory factory);

    QCoro::Task<> connect() override;
    QCoro::Task<> disconnect() override;
    [[nodiscard]] LiveStream<DashboardChangeEvent> changes() const override { return m_changes.stream(); }
    void refreshAuth() override;

    [[nodiscard]] QString channel() const { return m_channel; }
    [[nodiscard]] QString endpoint() const { return m_endpoint; }
    [[nodiscard]] std::shared_ptr<LiveChannelClient> client() const { return m_client; }

    // The event a notice's bytes hold: strict UTF-8, one JSON object of the
    // event's form; anything else gives none.
    [[nodiscard]] static std::optional<DashboardChangeEvent> tryDecode(const QByteArray &bytes);

private:
    GrafanaLiveChangeFeed(HeadersGetter headers, qint64 orgId, QString endpoint, ClientFactory factory);
    void _onPublication(const QByteArray &data);

    QString m_endpoint;
    QString m_channel;
    HeadersGetter m_headers;
    ClientFactory m_factory;
    Broadcaster<DashboardChangeEvent> m_changes;
    std::vector<LiveSubscription> m_subscriptions;
    std::shared_ptr<LiveChannelClient> m_client;
};

} // namespace korvo
