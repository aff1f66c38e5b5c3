#pragma once
// The backend data socket of one site: the app names the query results it
// shows ("watch"/"unwatch"), the backend pushes new results, invalidations
// and keep-alives. Over the shared ReconnectingSocket: it reconnects by
// itself after 1, 2, 5, 15, then 30 s; a channel silent for two ping
// intervals counts as dropped. A handshake the backend refuses renews the
// session's token once and tries again at once; refused again, it signs the
// session out.

#include "core/kernel/clock.h"
#include "core/socket/reconnectingsocket.h"
#include "data/sitedata/socket/datachannel.h"
#include "data/sitedata/socket/datasocketevent.h"
#include "core/socket/livestream.h"

#include <QCoroTask>
#include <QStringList>

#include <array>
#include <memory>

namespace korvo {

class AuthTokenController;

class DataSocket {
public:
    virtual ~DataSocket();
    // Opens the socket unless a channel is open or opening; ends when the
    // attempt has ended. Fails when fetching the token failed.
    virtual QCoro::Task<> connect() = 0;
    // Closes the socket and stops reconnecting until the next connect.
    virtual QCoro::Task<> disconnect() = 0;
    // Dropped unless connected; an empty list sends nothing.
    virtual void sendWatch(const QStringList &keys) = 0;
    virtual void sendUnwatch(const QStringList &keys) = 0;
    [[nodiscard]] virtual LiveStream<DataSocketEvent> events() const = 0;
    // True when a channel became ready, false on each drop or disconnect.
    [[nodiscard]] virtual LiveStream<bool> connectionState() const = 0;
    [[nodiscard]] virtual bool isConnected() const = 0;
};

// "wss://…/ws/data/<slug>" from the backend's base URL.
[[nodiscard]] QString dataWsUrl(const QString &baseUrl, const QString &slug);

struct DataSocketSettings {
    // How often the backend sends a frame; two intervals without one drop
    // the channel. 0: no limit.
    qint64 pingIntervalMs = 0;
    // The session behind the token: renewed once when the backend refuses a
    // handshake, signed out when it refuses the renewed token too. None: a
    // refusal is retried like any failed attempt.
    std::shared_ptr<AuthTokenController> session;
};

class TolvanDataSocket final : public DataSocket, public std::enable_shared_from_this<TolvanDataSocket> {
public:
    using TokenGetter = std::function<QCoro::Task<QString>()>;
    static constexpr std::array<qint64, 5> backoffMs{1000, 2000, 5000, 15000, 30000};
    // A handshake that has not ended by then counts as failed.
    static constexpr qint64 handshakeTimeoutMs = 15'000;
    // The longest wait for the session to renew its token or sign out.
    static constexpr qint64 sessionWaitMs = 30'000;

    // Made through create(): the socket keeps itself alive while it works.
    [[nodiscard]] static std::shared_ptr<TolvanDataSocket> create(QString address, TokenGetter token,
                                                                  std::shared_ptr<TimerFactory> timers,
                                                                  DataChannelConnector connector = connectDataChannel,
                                                                  DataSocketSettings settings = {});

    QCoro::Task<> connect() override;
    QCoro::Task<> disconnect() override;
    void sendWatch(const QStringList &keys) override;
    void sendUnwatch(const QStringList &keys) override;
    [[nodiscard]] LiveStream<DataSocketEvent> events() const override { return m_events.stream(); }
    [[nodiscard]] LiveStream<bool> connectionState() const override { return m_connectionState.stream(); }
    [[nodiscard]] bool isConnected() const override { return m_client->isConnected(); }

    [[nodiscard]] QString address() const { return m_address; }
    [[nodiscard]] bool hasChannel() const { return m_client->hasChannel(); }
    [[nodiscard]] bool reconnectPending() const { return m_client->reconnectPending(); }

private:
    TolvanDataSocket(QString address, TokenGetter token, DataSocketSettings settings);

    void _onFrame(const ChannelFrame &frame);
    void _send(const QString &type, const QStringList &keys);
    QCoro::Task<> signOut();

    QString m_address;
    TokenGetter m_token;
    std::shared_ptr<TimerFactory> m_timers;
    DataSocketSettings m_settings;
    Broadcaster<DataSocketEvent> m_events;
    Broadcaster<bool> m_connectionState;
    std::shared_ptr<ReconnectingSocket> m_client;
};

} // namespace korvo
