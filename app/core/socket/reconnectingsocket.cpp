#include "core/socket/reconnectingsocket.h"

#include "core/errors/reporterror.h"
#include "core/kernel/async.h"
#include "core/network/authtokencontroller.h"

#include <algorithm>

namespace korvo {

bool isSignedOutFailure(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AuthException &auth) {
        return auth.reason() == AuthFailureReason::unauthenticated;
    } catch (...) {
    }
    return false;
}

std::shared_ptr<ReconnectingSocket> ReconnectingSocket::create(QUrl address, Credentials credentials,
                                                               Transport transport,
                                                               std::shared_ptr<TimerFactory> timers,
                                                               Settings settings, Handlers handlers)
{
    return std::shared_ptr<ReconnectingSocket>(new ReconnectingSocket(std::move(address), std::move(credentials),
                                                                      std::move(transport), std::move(timers),
                                                                      std::move(settings), std::move(handlers)));
}

ReconnectingSocket::ReconnectingSocket(QUrl address, Credentials credentials, Transport transport,
                                       std::shared_ptr<TimerFactory> timers, Settings settings, Handlers handlers)
    : m_address(std::move(address))
    , m_credentials(std::move(credentials))
    , m_transport(std::move(transport))
    , m_timers(std::move(timers))
    , m_settings(std::move(settings))
    , m_handlers(std::move(handlers))
{
    if (m_settings.backoffMs.empty())
        m_settings.backoffMs.push_back(1000);
}

ReconnectingSocket::~ReconnectingSocket() = default;

QCoro::Task<> ReconnectingSocket::open()
{
    const auto self = shared_from_this();
    m_closed = false;
    if (m_channel || m_opening)
        co_return;
    co_await attempt(false);
}

QCoro::Task<> ReconnectingSocket::attempt(bool fromTimer)
{
    const auto self = shared_from_this();
    m_reconnect = {};
    if (m_closed || m_opening || m_channel)
        co_return;
    m_opening = true;
    SocketCredentials credentials;
    try {
        credentials = co_await m_credentials();
    } catch (...) {
        m_opening = false;
        // An attempt that could not get its credentials (offline with a token
        // to renew) counts as a failed attempt: the next step of the back-off
        // follows, the first attempt's too, or nothing would try again once
        // the network is back. Only the first attempt tells its caller.
        const std::exception_ptr error = std::current_exception();
        // Signed out: there is no token to wait for, and the caller hears it.
        const bool signedOut = !fromTimer && isSignedOutFailure(error);
        if (!m_closed && !signedOut) {
            if (m_handlers.onDropped)
                m_handlers.onDropped(false);
            if (!m_closed)
                scheduleReconnect();
        }
        if (!fromTimer)
            std::rethrow_exception(error);
        co_return;
    }
    m_opening = false;
    if (m_closed || m_channel)
        co_return;

    const quint64 id = ++m_generation;
    m_channel = m_transport(m_address, credentials);
    credentials = {};
    const std::shared_ptr<SocketChannel> channel = m_channel;
    const std::weak_ptr<ReconnectingSocket> weak = self;
    m_listener = channel->listen(ChannelListener{
        [weak, id](const ChannelFrame &frame) {
            const auto socket = weak.lock();
            if (!socket || socket->m_generation != id)
                return;
            // Any frame shows the session accepted.
            socket->m_renewed = false;
            if (socket->m_handlers.onFrame)
                socket->m_handlers.onFrame(frame);
        },
        [weak, id](const QString &) {
            if (const auto socket = weak.lock())
                socket->onEnded(id);
        },
        [weak, id] {
            if (const auto socket = weak.lock())
                socket->onEnded(id);
        }});
    m_handshake = m_timers->singleShot(m_settings.handshakeTimeoutMs, [weak, id] {
        if (const auto socket = weak.lock())
            socket->onEnded(id);
    });
    const Future<void> ready = channel->ready();
    bool opened = true;
    try {
        co_await ready;
    } catch (...) {
        opened = false;
    }
    if (m_generation != id || m_channel != channel)
        co_return; // dropped or closed meanwhile
    if (!opened) {
        onEnded(id);
        co_return;
    }
    if (!m_settings.confirmsConnection) {
        markConnected();
    } else if (m_handlers.onOpen) {
        m_handlers.onOpen();
    }
}

void ReconnectingSocket::confirmConnected()
{
    if (m_channel && !m_connected)
        markConnected();
}

void ReconnectingSocket::markConnected()
{
    // The handshake went through: the session was taken.
    m_renewed = false;
    m_handshake = {};
    m_connected = true;
    m_attempt = 0;
    armSilence();
    if (m_handlers.onConnected)
        m_handlers.onConnected();
}

void ReconnectingSocket::armSilence()
{
    if (m_settings.silenceMs <= 0) {
        m_silence = {};
        return;
    }
    // A channel silent for the window is gone (a hung peer, a dead route)
    // even though it never closed.
    m_silence = m_timers->singleShot(m_settings.silenceMs, [weak = weak_from_this(), id = m_generation] {
        if (const auto socket = weak.lock())
            socket->onEnded(id);
    });
}

void ReconnectingSocket::keepAlive()
{
    m_silence.restart();
}

void ReconnectingSocket::dropChannel()
{
    onEnded(m_generation);
}

void ReconnectingSocket::onEnded(quint64 generation)
{
    // Qt reports a failure and then the end, and a time-out may follow:
    // only the first counts.
    if (generation != m_generation || !m_channel)
        return;
    const bool refused = m_channel->refused();
    const bool wasConnected = m_connected;
    ++m_generation;
    m_connected = false;
    m_handshake = {};
    m_silence = {};
    m_listener.close();
    m_channel.reset(); // dropping the channel deletes its connection
    if (m_closed)
        return;
    if (m_handlers.onDropped)
        m_handlers.onDropped(wasConnected);
    if (m_closed)
        return;
    if (refused && m_settings.session) {
        fireAndForget(onRefused(), m_settings.context);
        return;
    }
    m_renewed = false;
    scheduleReconnect();
}

QCoro::Task<> ReconnectingSocket::onRefused()
{
    const auto self = shared_from_this();
    if (m_renewed) {
        // Refused with a token renewed for the purpose: the peer no longer
        // takes this session.
        if (!m_handlers.onSessionExpired) {
            // Nobody to tell: the client goes on with its back-off and renews
            // again only after a handshake went through.
            scheduleReconnect();
            co_return;
        }
        m_renewed = false;
        co_await expire();
        co_return;
    }
    m_renewed = true;
    m_opening = true; // no other attempt while the token is renewed
    std::exception_ptr error;
    try {
        const std::shared_ptr<AuthTokenController> session = m_settings.session;
        (void)co_await withTimeout(session->forceRefresh(), m_settings.sessionWaitMs, *m_timers);
    } catch (...) {
        error = std::current_exception();
    }
    m_opening = false;
    if (m_closed)
        co_return;
    if (error && isUnreachableFailure(error)) {
        // The identity provider is out of reach: the session stays, and the
        // client tries again on its back-off.
        m_renewed = false;
        scheduleReconnect();
        co_return;
    }
    if (error) {
        m_renewed = false;
        co_await expire();
        co_return;
    }
    co_await attempt(true);
}

QCoro::Task<> ReconnectingSocket::expire()
{
    const auto self = shared_from_this();
    if (!m_handlers.onSessionExpired) {
        // Nobody to tell: the client goes on with its back-off.
        if (!m_closed)
            scheduleReconnect();
        co_return;
    }
    try {
        co_await m_handlers.onSessionExpired();
        co_return;
    } catch (...) {
        reportError(std::current_exception(), m_settings.context);
    }
    if (!m_closed)
        scheduleReconnect();
}

void ReconnectingSocket::scheduleReconnect()
{
    const std::vector<qint64> &steps = m_settings.backoffMs;
    const qint64 delay = steps[std::min<std::size_t>(std::size_t(m_attempt), steps.size() - 1)];
    if (m_attempt < int(steps.size()))
        ++m_attempt;
    m_reconnect = m_timers->singleShot(delay, [weak = weak_from_this()] {
        if (const auto socket = weak.lock())
            fireAndForget(socket->attempt(true), socket->m_settings.context);
    });
}

void ReconnectingSocket::send(const QString &text)
{
    if (m_channel)
        m_channel->send(text);
}

Future<void> ReconnectingSocket::close()
{
    m_closed = true;
    m_connected = false;
    m_reconnect = {};
    m_handshake = {};
    m_silence = {};
    ++m_generation;
    m_listener.close();
    if (const std::shared_ptr<SocketChannel> channel = std::exchange(m_channel, nullptr))
        return channel->close();
    return Future<void>::ready();
}

} // namespace korvo
