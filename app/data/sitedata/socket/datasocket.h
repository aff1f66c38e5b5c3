#pragma once
// The backend data socket of one site: the app names the query results it
// shows ("watch"/"unwatch"), the backend pushes new results, invalidations
// and keep-alives. It reconnects by itself after 1, 2, 5, 15, then 30 s; a
// channel silent for two ping intervals counts as dropped. A handshake the
// backend refuses renews the session's token once and tries again at once;
// refused again, it signs the session out.

#include "core/kernel/clock.h"
#include "data/sitedata/socket/datachannel.h"
#include "data/sitedata/socket/datasocketevent.h"
#include "data/sitedata/socket/livestream.h"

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
    [[nodiscard]] bool isConnected() const override { return m_connected; }

    [[nodiscard]] QString address() const { return m_address; }
    [[nodiscard]] bool hasChannel() const { return m_channel != nullptr; }
    [[nodiscard]] bool reconnectPending() const { return m_reconnect.isActive(); }

private:
    TolvanDataSocket(QString address, TokenGetter token, std::shared_ptr<TimerFactory> timers,
                     DataChannelConnector connector, DataSocketSettings settings);

    // fromTimer: the attempt was started by the reconnect timer.
    QCoro::Task<> _open(bool fromTimer);
    void _onDropped(quint64 channelId);
    void _onFrame(const ChannelFrame &frame);
    void _send(const QString &type, const QStringList &keys);
    void scheduleReconnect();
    void watchSilence(quint64 channelId);
    // After a refused handshake: renew once and retry, or sign out.
    QCoro::Task<> onRefused();
    QCoro::Task<> signOut();

    QString m_address;
    TokenGetter m_token;
    std::shared_ptr<TimerFactory> m_timers;
    DataChannelConnector m_connector;
    DataSocketSettings m_settings;
    Broadcaster<DataSocketEvent> m_events;
    Broadcaster<bool> m_connectionState;
    std::shared_ptr<DataChannel> m_channel;
    quint64 m_channelId = 0; // which channel the current listener belongs to
    LiveSubscription m_subscription;
    TimerHandle m_reconnect;
    TimerHandle m_handshake;
    TimerHandle m_silence;
    bool m_opening = false; // an attempt waits for its token or a renewal
    // The token was renewed after a refusal and no channel has been heard
    // from since: the next refusal signs the session out.
    bool m_renewed = false;
    bool m_connected = false;
    bool m_closed = false;
    int m_attempt = 0;
};

} // namespace korvo
