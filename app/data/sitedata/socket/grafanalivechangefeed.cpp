/*
 * Delivers dashboard changes from a Grafana Live channel. connect() makes a client, listens to the
 * channel and then subscribes; each publication is decoded and, if valid, published to the feed's
 * own listeners. disconnect() undoes this and lets a later connect() start afresh with a new
 * client.
 */
#include "data/sitedata/socket/dashboardchangefeed.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringDecoder>

namespace korvo {
using namespace Qt::StringLiterals;

DashboardChangeFeed::~DashboardChangeFeed() = default;

QString grafanaLiveWsUrl(const QString &baseUrl)
{
    QString address = baseUrl;
    if (const auto at = address.indexOf(u"https://"_s); at >= 0)
        address.replace(at, 8, u"wss://"_s);
    return address + u"/api/live/ws"_s;
}

QString dashboardChangesChannel(qint64 orgId)
{
    return QString::number(orgId) + u"/plugin/fernlo-app/dashboard-changes"_s;
}

std::shared_ptr<GrafanaLiveChangeFeed> GrafanaLiveChangeFeed::create(HeadersGetter headers, qint64 orgId,
                                                                     QString endpoint, ClientFactory factory)
{
    return std::shared_ptr<GrafanaLiveChangeFeed>(
        new GrafanaLiveChangeFeed(std::move(headers), orgId, std::move(endpoint), std::move(factory)));
}

GrafanaLiveChangeFeed::GrafanaLiveChangeFeed(HeadersGetter headers, qint64 orgId, QString endpoint,
                                             ClientFactory factory)
    : m_endpoint(std::move(endpoint))
    , m_channel(dashboardChangesChannel(orgId))
    , m_headers(std::move(headers))
    , m_factory(std::move(factory))
{
}

QCoro::Task<> GrafanaLiveChangeFeed::connect()
{
    // Keeps the feed alive across the awaits below; this needs a feed owned by a shared_ptr, as
    // create() gives.
    const auto self = shared_from_this();
    if (m_client)
        co_return;
    LiveChannelSettings settings;
    settings.headers = m_headers();
    m_client = m_factory(QUrl(m_endpoint), std::move(settings));
    // A local copy, because disconnect() can empty m_client while this coroutine is suspended.
    const std::shared_ptr<LiveChannelClient> client = m_client;
    // Connection notices take no action; held so they end with the feed.
    m_subscriptions.push_back(client->connectionChanges().listen([](const bool &) {}));
    // Weak, as the feed stores the subscription: a strong pointer in the listener would make the
    // feed own itself.
    const std::weak_ptr<GrafanaLiveChangeFeed> weak = self;
    m_subscriptions.push_back(client->publications(m_channel).listen([weak](const QByteArray &data) {
        if (const auto feed = weak.lock())
            feed->_onPublication(data);
    }));
    const Future<void> connected = client->connect();
    co_await connected;
    const Future<void> subscribed = client->subscribe(m_channel);
    co_await subscribed;
}

QCoro::Task<> GrafanaLiveChangeFeed::disconnect()
{
    const auto self = shared_from_this();
    // Listeners go first, so nothing arriving during the close reaches the feed.
    m_subscriptions.clear();
    const std::shared_ptr<LiveChannelClient> client = std::exchange(m_client, nullptr);
    if (client) {
        const Future<void> closed = client->close();
        co_await closed;
    }
}

void GrafanaLiveChangeFeed::refreshAuth()
{
    if (m_client)
        m_client->setHeaders(m_headers());
}

void GrafanaLiveChangeFeed::_onPublication(const QByteArray &data)
{
    if (std::optional<DashboardChangeEvent> event = tryDecode(data))
        m_changes.publish(std::move(*event));
}

std::optional<DashboardChangeEvent> GrafanaLiveChangeFeed::tryDecode(const QByteArray &bytes)
{
    // Strict decoding: a plain conversion would put replacement characters in place of bad bytes
    // and carry on. Stateless makes a sequence cut off at the end an error too, instead of keeping
    // it for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The conversion runs on this assignment, so hasError() means something only after it.
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    try {
        return DashboardChangeEvent::fromJson(document.object());
    } catch (const DashboardChangeFormatError &) {
        // One malformed change is dropped and the feed goes on.
        return std::nullopt;
    }
}

} // namespace korvo
