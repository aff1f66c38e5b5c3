#pragma once
// Our client of a dashboard service's live endpoint (livechannelmessage.h):
// it connects, subscribes to named channels, answers server pings and, once
// connected, reconnects by itself after a drop with a delay growing from the
// minimum to the maximum, subscribing its channels again. The connection
// itself is the shared ReconnectingSocket's.

#include "core/kernel/clock.h"
#include "core/kernel/future.h"
#include "core/socket/livestream.h"
#include "core/socket/reconnectingsocket.h"
#include "data/sitedata/socket/datachannel.h"

#include <QHash>
#include <QUrl>

#include <memory>

namespace korvo {

struct LiveChannelSettings {
    HandshakeHeaders headers;
    QString token;                       // the connection token; empty: none
    qint64 timeoutMs = 10'000;           // handshake and command answers
    qint64 minReconnectDelayMs = 500;
    qint64 maxReconnectDelayMs = 20'000;
    qint64 maxServerPingDelayMs = 10'000; // beyond the server's ping interval
    QString name = QStringLiteral("korvo");
    QString version;
};

// The transport under the client: a WebSocket with these handshake headers.
using LiveTransport = std::function<std::shared_ptr<DataChannel>(const QUrl &, const HandshakeHeaders &)>;
[[nodiscard]] std::shared_ptr<DataChannel> openLiveTransport(const QUrl &endpoint, const HandshakeHeaders &headers);

class LiveChannelClient : public std::enable_shared_from_this<LiveChannelClient> {
public:
    [[nodiscard]] static std::shared_ptr<LiveChannelClient> create(QUrl endpoint, LiveChannelSettings settings,
                                                                   std::shared_ptr<TimerFactory> timers,
                                                                   LiveTransport transport = openLiveTransport);
    ~LiveChannelClient();

    // True on each successful connect, false on each drop.
    [[nodiscard]] LiveStream<bool> connectionChanges() const { return m_connection.stream(); }
    // The data of each publication on `channel`.
    [[nodiscard]] LiveStream<QByteArray> publications(const QString &channel);

    // Settles on the server's connect answer; fails on a refusal, a drop or
    // the time-out. The client goes on reconnecting after a failure.
    Future<void> connect();
    // Settles when the server took the subscription (again after each reconnect).
    Future<void> subscribe(const QString &channel);
    // The handshake headers of later connections; the open one is kept.
    void setHeaders(HandshakeHeaders headers) { m_settings.headers = std::move(headers); }
    [[nodiscard]] const HandshakeHeaders &headers() const { return m_settings.headers; }
    // Closes the connection and stops reconnecting.
    Future<void> close();

    [[nodiscard]] bool isConnected() const { return m_state == State::connected; }

private:
    enum class State { idle, connecting, connected, closed };
    explicit LiveChannelClient(LiveChannelSettings settings);

    void onOpen();
    void onFrame(const ChannelFrame &frame);
    void onDropped(bool wasConnected);
    void onConnected(int pingSeconds, bool pong);
    void sendSubscribe(const QString &channel);
    void failPending(const QString &why);

    LiveChannelSettings m_settings;
    std::shared_ptr<ReconnectingSocket> m_socket;
    State m_state = State::idle;
    quint32 m_nextId = 0;
    quint32 m_connectId = 0;
    bool m_pong = false;
    Broadcaster<bool> m_connection;
    std::shared_ptr<Promise<void>> m_connectPromise;
    // Channels asked for, with the promise of the pending subscribe each.
    QHash<QString, std::shared_ptr<Promise<void>>> m_wanted;
    QHash<quint32, QString> m_subscribeIds;
    QHash<QString, std::shared_ptr<Broadcaster<QByteArray>>> m_publications;
};

} // namespace korvo
