#pragma once
// A socket client that stays connected: each attempt opens a channel whose
// handshake carries the credentials its user gives for that attempt; after a
// drop it reconnects on a back-off (1, 2, 5, 15, then 30 s unless told
// otherwise). One drop counts once, however many failure, end and time-out
// reports of its channel arrive. A channel silent for longer than its window
// counts as dropped. With a session behind the credentials, a refused
// handshake renews the session's token once and tries again at once; refused
// again, the user is told the session expired (with nobody to tell, the
// back-off goes on). Every failed attempt, the first one too, goes on the
// back-off. Reading and writing messages is its user's.

#include "core/kernel/clock.h"
#include "core/kernel/future.h"
#include "core/socket/socketchannel.h"

#include <QCoroTask>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace korvo {

// Whether a failed connect failed because nobody is signed in.
[[nodiscard]] bool isSignedOutFailure(const std::exception_ptr &error);

class AuthTokenController;

// What one attempt's handshake carries: a bearer token and other headers.
struct SocketCredentials {
    QString token; // empty: none
    HandshakeHeaders headers;
};

class ReconnectingSocket : public std::enable_shared_from_this<ReconnectingSocket> {
public:
    using Credentials = std::function<QCoro::Task<SocketCredentials>()>;
    using Transport = std::function<std::shared_ptr<SocketChannel>(const QUrl &, const SocketCredentials &)>;

    struct Settings {
        // The wait before each reconnect since the last connection; the last repeats.
        std::vector<qint64> backoffMs{1000, 2000, 5000, 15000, 30000};
        // An attempt not connected by then counts as failed.
        qint64 handshakeTimeoutMs = 15'000;
        // A connected channel with no keepAlive() for this long counts as
        // dropped. 0: no limit.
        qint64 silenceMs = 0;
        // The channel counts as connected only when the user confirms it
        // (a protocol of its own answers first), not when its handshake ends.
        bool confirmsConnection = false;
        // The session behind the credentials. None: a refused handshake is
        // retried like any failed attempt.
        std::shared_ptr<AuthTokenController> session;
        // The longest wait for the session to renew its token.
        qint64 sessionWaitMs = 30'000;
        // The word failures are reported under.
        QString context = QStringLiteral("socket");
    };

    // What the user hears; each is optional.
    struct Handlers {
        std::function<void(const ChannelFrame &)> onFrame;
        // The channel's handshake ended (with confirmsConnection only).
        std::function<void()> onOpen;
        std::function<void()> onConnected;
        // A channel dropped, or a reconnect could not get its credentials.
        std::function<void(bool wasConnected)> onDropped;
        // The renewed token was refused too, or the session could not renew.
        // Failing, it is reported and the back-off goes on.
        std::function<QCoro::Task<>()> onSessionExpired;
    };

    // Made through create(): the client keeps itself alive while it works.
    [[nodiscard]] static std::shared_ptr<ReconnectingSocket> create(QUrl address, Credentials credentials,
                                                                    Transport transport,
                                                                    std::shared_ptr<TimerFactory> timers,
                                                                    Settings settings, Handlers handlers);
    ~ReconnectingSocket();

    // Opens a channel unless one is open or opening (a pending reconnect
    // goes at once); ends when the attempt has ended. Fails when getting
    // the credentials failed; a reconnect then waits on the back-off.
    QCoro::Task<> open();
    // Closes the channel and stops reconnecting until the next open.
    Future<void> close();
    // Sends one text frame on the channel, if there is one.
    void send(const QString &text);
    // The peer was heard: the silence window starts again.
    void keepAlive();
    // The silence window of the connections that follow.
    void setSilenceWindow(qint64 ms) { m_settings.silenceMs = ms; }
    // With confirmsConnection: the peer took the connection.
    void confirmConnected();
    // Counts the channel as dropped (the peer said goodbye, or refused).
    void dropChannel();
    // The next reconnect waits the back-off's first step.
    void resetBackoff() { m_attempt = 0; }

    [[nodiscard]] const QUrl &address() const { return m_address; }
    [[nodiscard]] bool isConnected() const { return m_connected; }
    [[nodiscard]] bool hasChannel() const { return m_channel != nullptr; }
    [[nodiscard]] bool isClosed() const { return m_closed; }
    [[nodiscard]] bool reconnectPending() const { return m_reconnect.isActive(); }
    // Changes with each channel and each drop: work begun for one channel
    // checks it before going on.
    [[nodiscard]] quint64 generation() const { return m_generation; }

private:
    ReconnectingSocket(QUrl address, Credentials credentials, Transport transport,
                       std::shared_ptr<TimerFactory> timers, Settings settings, Handlers handlers);

    // fromTimer: a reconnect, whose failure to get credentials takes the
    // next back-off step instead of failing.
    QCoro::Task<> attempt(bool fromTimer);
    void markConnected();
    void onEnded(quint64 generation);
    void armSilence();
    void scheduleReconnect();
    // After a refused handshake: renew once and retry, or expire.
    QCoro::Task<> onRefused();
    QCoro::Task<> expire();

    QUrl m_address;
    Credentials m_credentials;
    Transport m_transport;
    std::shared_ptr<TimerFactory> m_timers;
    Settings m_settings;
    Handlers m_handlers;
    std::shared_ptr<SocketChannel> m_channel;
    quint64 m_generation = 0;
    LiveSubscription m_listener;
    TimerHandle m_reconnect;
    TimerHandle m_handshake;
    TimerHandle m_silence;
    bool m_opening = false; // an attempt waits for its credentials or a renewal
    // The token was renewed after a refusal and no channel has been heard
    // from since: the next refusal expires the session.
    bool m_renewed = false;
    bool m_connected = false;
    bool m_closed = false;
    int m_attempt = 0;
};

} // namespace korvo
