#include "core/errors/reporterror.h"
#include "core/kernel/async.h"
#include "core/network/authtokencontroller.h"
#include "data/sitedata/socket/datasocket.h"

namespace korvo {
using namespace Qt::StringLiterals;

DataSocket::~DataSocket() = default;

QString dataWsUrl(const QString &baseUrl, const QString &slug)
{
    QString address = baseUrl;
    if (const auto at = address.indexOf(u"https://"_s); at >= 0)
        address.replace(at, 8, u"wss://"_s);
    if (const auto at = address.indexOf(u"http://"_s); at >= 0)
        address.replace(at, 7, u"ws://"_s);
    while (address.endsWith(u'/'))
        address.chop(1);
    // One path segment: a dot segment is encoded too, so no slug climbs the path.
    QByteArray segment = slug.toUtf8().toPercentEncoding("!~*'()");
    if (segment == "." || segment == "..")
        segment.replace('.', "%2E");
    return address + u"/ws/data/"_s + QString::fromLatin1(segment);
}

std::shared_ptr<TolvanDataSocket> TolvanDataSocket::create(QString address, TokenGetter token,
                                                           std::shared_ptr<TimerFactory> timers,
                                                           DataChannelConnector connector, DataSocketSettings settings)
{
    return std::shared_ptr<TolvanDataSocket>(new TolvanDataSocket(
        std::move(address), std::move(token), std::move(timers), std::move(connector), std::move(settings)));
}

TolvanDataSocket::TolvanDataSocket(QString address, TokenGetter token, std::shared_ptr<TimerFactory> timers,
                                   DataChannelConnector connector, DataSocketSettings settings)
    : m_address(std::move(address))
    , m_token(std::move(token))
    , m_timers(std::move(timers))
    , m_connector(std::move(connector))
    , m_settings(std::move(settings))
{
}

QCoro::Task<> TolvanDataSocket::connect()
{
    const auto self = shared_from_this();
    m_closed = false;
    if (m_channel || m_opening)
        co_return;
    co_await _open(false);
}

QCoro::Task<> TolvanDataSocket::_open(bool fromTimer)
{
    const auto self = shared_from_this();
    m_reconnect = {};
    if (m_closed || m_opening || m_channel)
        co_return;
    m_opening = true;
    QString token;
    try {
        token = co_await m_token();
    } catch (...) {
        m_opening = false;
        if (!fromTimer)
            throw;
        // A reconnect that could not get a token counts as a failed attempt:
        // the next step of the back-off follows. Signing out disconnects.
        if (!m_closed) {
            m_connectionState.publish(false);
            scheduleReconnect();
        }
        co_return;
    }
    m_opening = false;
    if (m_closed || m_channel)
        co_return;

    const quint64 id = ++m_channelId;
    m_channel = m_connector(QUrl(m_address), token);
    token.clear();
    const std::shared_ptr<DataChannel> channel = m_channel;
    const std::weak_ptr<TolvanDataSocket> weak = self;
    m_subscription = channel->listen(ChannelListener{
        [weak](const ChannelFrame &frame) {
            if (const auto socket = weak.lock())
                socket->_onFrame(frame);
        },
        [weak, id](const QString &) {
            if (const auto socket = weak.lock())
                socket->_onDropped(id);
        },
        [weak, id] {
            if (const auto socket = weak.lock())
                socket->_onDropped(id);
        }});
    m_handshake = m_timers->singleShot(handshakeTimeoutMs, [weak, id] {
        if (const auto socket = weak.lock())
            socket->_onDropped(id);
    });
    const Future<void> ready = channel->ready();
    bool opened = true;
    try {
        co_await ready;
    } catch (...) {
        opened = false;
    }
    if (m_channelId != id || m_channel != channel)
        co_return; // dropped or disconnected meanwhile
    if (!opened) {
        _onDropped(id);
        co_return;
    }
    m_handshake = {};
    m_connected = true;
    m_attempt = 0;
    watchSilence(id);
    m_connectionState.publish(true);
}

void TolvanDataSocket::watchSilence(quint64 channelId)
{
    if (m_settings.pingIntervalMs <= 0)
        return;
    // The backend sends a frame every interval: a channel silent for two is
    // gone (a hung backend, a dead route) even though it never closed.
    m_silence = m_timers->singleShot(2 * m_settings.pingIntervalMs, [weak = weak_from_this(), channelId] {
        if (const auto socket = weak.lock())
            socket->_onDropped(channelId);
    });
}

void TolvanDataSocket::_onDropped(quint64 channelId)
{
    // Qt reports a failure and then the end: only the first counts.
    if (channelId != m_channelId || !m_channel)
        return;
    const bool refused = m_channel->refused();
    m_connected = false;
    m_connectionState.publish(false);
    m_handshake = {};
    m_silence = {};
    m_subscription.close();
    m_channel.reset(); // dropping the channel deletes its connection
    if (m_closed)
        return;
    if (refused && m_settings.session) {
        fireAndForget(onRefused(), u"data-socket"_s);
        return;
    }
    m_renewed = false;
    scheduleReconnect();
}

QCoro::Task<> TolvanDataSocket::onRefused()
{
    const auto self = shared_from_this();
    if (m_renewed) {
        // Refused with a token renewed for the purpose: the backend no
        // longer takes this session.
        m_renewed = false;
        co_await signOut();
        co_return;
    }
    m_renewed = true;
    m_opening = true; // no other attempt while the token is renewed
    std::exception_ptr error;
    try {
        const std::shared_ptr<AuthTokenController> session = m_settings.session;
        (void)co_await withTimeout(session->forceRefresh(), sessionWaitMs, *m_timers);
    } catch (...) {
        error = std::current_exception();
    }
    m_opening = false;
    if (m_closed)
        co_return;
    if (error && isUnreachableFailure(error)) {
        // The identity provider is out of reach: the session stays, and the
        // socket tries again on its back-off.
        m_renewed = false;
        scheduleReconnect();
        co_return;
    }
    if (error) {
        m_renewed = false;
        co_await signOut();
        co_return;
    }
    co_await _open(true);
}

QCoro::Task<> TolvanDataSocket::signOut()
{
    const auto self = shared_from_this();
    try {
        const std::shared_ptr<AuthTokenController> session = m_settings.session;
        co_await withTimeout(session->forceLogout(), sessionWaitMs, *m_timers);
        co_return; // signing out disposes this socket
    } catch (...) {
        reportError(std::current_exception(), u"data-socket"_s);
    }
    if (!m_closed)
        scheduleReconnect();
}

void TolvanDataSocket::scheduleReconnect()
{
    const qint64 delay = backoffMs[static_cast<std::size_t>(std::min(m_attempt, int(backoffMs.size()) - 1))];
    ++m_attempt;
    m_reconnect = m_timers->singleShot(delay, [weak = weak_from_this()] {
        if (const auto socket = weak.lock())
            fireAndForget(socket->_open(true), u"data-socket"_s);
    });
}

QCoro::Task<> TolvanDataSocket::disconnect()
{
    const auto self = shared_from_this();
    const bool wasOpen = !m_closed;
    m_closed = true;
    m_connected = false;
    if (wasOpen)
        m_connectionState.publish(false);
    m_reconnect = {};
    m_handshake = {};
    m_silence = {};
    const std::shared_ptr<DataChannel> channel = std::exchange(m_channel, nullptr);
    ++m_channelId;
    m_subscription.close();
    if (channel)
        co_await channel->close();
}

void TolvanDataSocket::_send(const QString &type, const QStringList &keys)
{
    if (keys.isEmpty() || !m_channel || !m_connected)
        return;
    m_channel->send(QString::fromUtf8(dataSocketCommand(type, keys)));
}

void TolvanDataSocket::sendWatch(const QStringList &keys)
{
    _send(u"watch"_s, keys);
}

void TolvanDataSocket::sendUnwatch(const QStringList &keys)
{
    _send(u"unwatch"_s, keys);
}

void TolvanDataSocket::_onFrame(const ChannelFrame &frame)
{
    // Any frame shows the channel alive and the session accepted.
    m_silence.restart();
    m_renewed = false;
    try {
        if (std::optional<DataSocketEvent> event = DataSocketEvent::tryParse(frame))
            m_events.publish(std::move(*event));
    } catch (const DataSocketFormatError &) {
        // A malformed frame is reported; the socket stays open.
        reportError(std::current_exception(), u"data-socket"_s);
    }
}

} // namespace korvo
