#pragma once
// The backend's alert socket: one WebSocket, for all of the user's sites,
// over which the backend tells of new, acknowledged and closed alerts. The
// app only listens. Over the shared ReconnectingSocket: it reconnects after
// 1, 2, 5, 15, then 30 s, never opens a second channel while one is open or
// opening, and a reconnect that cannot get its token tries again on the
// back-off unless the user has signed out.

#include "core/kernel/clock.h"
#include "core/kernel/providers.h"
#include "core/socket/livestream.h"
#include "core/socket/reconnectingsocket.h"
#include "core/socket/socketchannel.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace korvo {

class AuthTokenController;

enum class AlertSocketKind { created, acknowledged, closed };

// One frame of the alert socket.
struct AlertSocketEvent {
    AlertSocketKind kind = AlertSocketKind::created;
    QString clientId; // the site's slug, never empty
    QString alertId;  // never empty
    QString summary;

    // "<clientId>:<alertId>", the tag notifications of the alert carry.
    [[nodiscard]] QString tag() const { return clientId + u':' + alertId; }
    // "AlertSocketEvent(<kind>, <clientId>:<alertId>)".
    [[nodiscard]] QString toString() const;

    // None for a frame that is not a JSON object, lacks an id, or is of
    // another type or status.
    [[nodiscard]] static std::optional<AlertSocketEvent> tryParse(const QJsonValue &value);
    [[nodiscard]] static std::optional<AlertSocketEvent> tryParse(const ChannelFrame &frame);

    friend bool operator==(const AlertSocketEvent &, const AlertSocketEvent &) = default;
};

// "wss://…/ws/alerts" from the backend's base URL.
[[nodiscard]] QString alertsWsUrl(const QString &baseUrl);

class AlertSocket {
public:
    virtual ~AlertSocket();
    [[nodiscard]] virtual LiveStream<AlertSocketEvent> events() const = 0;
    // True when a channel's handshake succeeded, false when a channel dropped
    // or an attempt failed (not on disconnect).
    [[nodiscard]] virtual LiveStream<bool> connectionState() const = 0;
    // Opens unless a channel is open or opening (a pending reconnect goes at
    // once); fails when the token could not be had.
    virtual QCoro::Task<> connect() = 0;
    // Closes the channel and stops reconnecting until the next connect.
    virtual QCoro::Task<> disconnect() = 0;
};

class TolvanAlertSocket final : public AlertSocket, public std::enable_shared_from_this<TolvanAlertSocket> {
public:
    using TokenGetter = std::function<QCoro::Task<QString>()>;
    static constexpr std::array<qint64, 5> backoffMs{1000, 2000, 5000, 15000, 30000};

    // With `session`, a refused handshake renews its token once and tries
    // again at once, as the data socket does; refused again, the back-off
    // goes on without renewing until a handshake goes through.
    [[nodiscard]] static std::shared_ptr<TolvanAlertSocket> create(QString address, TokenGetter token,
                                                                   std::shared_ptr<TimerFactory> timers,
                                                                   SocketChannelConnector connector = connectSocketChannel,
                                                                   std::shared_ptr<AuthTokenController> session = nullptr);

    [[nodiscard]] LiveStream<AlertSocketEvent> events() const override { return m_events.stream(); }
    [[nodiscard]] LiveStream<bool> connectionState() const override { return m_connectionState.stream(); }
    QCoro::Task<> connect() override;
    QCoro::Task<> disconnect() override;

    [[nodiscard]] const QString &address() const { return m_address; }
    [[nodiscard]] bool isConnected() const { return m_client->isConnected(); }
    [[nodiscard]] bool hasChannel() const { return m_client->hasChannel(); }
    [[nodiscard]] bool reconnectPending() const { return m_client->reconnectPending(); }
    [[nodiscard]] bool isStopped() const { return m_client->isClosed(); }

private:
    TolvanAlertSocket(QString address, TokenGetter token);
    void onFrame(const ChannelFrame &frame);

    QString m_address;
    TokenGetter m_token;
    Broadcaster<AlertSocketEvent> m_events;
    Broadcaster<bool> m_connectionState;
    std::shared_ptr<ReconnectingSocket> m_client;
};

// The signed-in user's alert socket; fails while signed out. Disconnected
// when the provider goes.
extern const Provider<std::shared_ptr<AlertSocket>> alertSocketProvider;

} // namespace korvo
