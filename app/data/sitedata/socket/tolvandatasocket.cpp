/*
 * Holds a reconnecting WebSocket to a backend's data channel and turns its frames into published
 * events. create() builds the address-bound client and joins it to this object through handlers;
 * connect(), disconnect() and the watch commands then act on that client. Frames arrive in
 * _onFrame and leave through m_events, while connects and drops go to m_connectionState. Objects
 * have to come from create(), because the constructor alone sets neither m_client nor m_timers.
 */
#include "core/errors/reporterror.h"
#include "core/kernel/async.h"
#include "core/network/authtokencontroller.h"
#include "data/sitedata/socket/datasocket.h"

#include <stdexcept>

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
    // Percent encoding leaves dots alone, so ".." has to be turned into "%2E%2E" by hand.
    if (segment == "." || segment == "..")
        segment.replace('.', "%2E");
    return address + u"/ws/data/"_s + QString::fromLatin1(segment);
}

std::shared_ptr<TolvanDataSocket> TolvanDataSocket::create(QString address, TokenGetter token,
                                                           std::shared_ptr<TimerFactory> timers,
                                                           DataChannelConnector connector, DataSocketSettings settings)
{
    const QUrl url(address);
    auto socket = std::shared_ptr<TolvanDataSocket>(
        new TolvanDataSocket(std::move(address), std::move(token), std::move(settings)));
    // Copied before the factory is moved into the client below; signOut() needs it for its time
    // limit.
    socket->m_timers = timers;
    // This socket owns the client that receives the handlers, so a strong pointer in them could
    // keep both alive in a cycle.
    const std::weak_ptr<TolvanDataSocket> weak = socket;

    // A ping interval of 30000 ms gives a silence limit of 60000 ms; an interval of zero or less
    // passes 0.
    ReconnectingSocket::Settings client;
    client.handshakeTimeoutMs = handshakeTimeoutMs;
    client.sessionWaitMs = sessionWaitMs;
    // The backend sends a frame every interval: two without one drop the channel.
    client.silenceMs = socket->m_settings.pingIntervalMs > 0 ? 2 * socket->m_settings.pingIntervalMs : 0;
    client.session = socket->m_settings.session;
    client.context = u"data-socket"_s;
    client.backoffMs.assign(backoffMs.begin(), backoffMs.end());

    ReconnectingSocket::Handlers handlers;
    handlers.onFrame = [weak](const ChannelFrame &frame) {
        if (const auto self = weak.lock())
            self->_onFrame(frame);
    };
    handlers.onConnected = [weak] {
        if (const auto self = weak.lock())
            self->m_connectionState.publish(true);
    };
    handlers.onDropped = [weak](bool) {
        if (const auto self = weak.lock())
            self->m_connectionState.publish(false);
    };
    handlers.onSessionExpired = [weak]() -> QCoro::Task<> {
        // The locked pointer stays in the coroutine's frame, so the socket outlives the sign-out
        // it waits for.
        const auto self = weak.lock();
        if (self)
            co_await self->signOut();
    };

    socket->m_client = ReconnectingSocket::create(
        url,
        [weak]() -> QCoro::Task<SocketCredentials> {
            // Runs for each request for credentials, so the token is asked for anew instead of
            // being kept. Once the socket is gone there is no token source left, and the attempt
            // fails by exception.
            const auto self = weak.lock();
            if (!self)
                throw std::runtime_error("the data socket is gone");
            SocketCredentials credentials;
            credentials.token = co_await self->m_token();
            co_return credentials;
        },
        [connector = std::move(connector)](const QUrl &url, const SocketCredentials &credentials) {
            return connector(url, credentials.token);
        },
        std::move(timers), std::move(client), std::move(handlers));
    return socket;
}

TolvanDataSocket::TolvanDataSocket(QString address, TokenGetter token, DataSocketSettings settings)
    : m_address(std::move(address))
    , m_token(std::move(token))
    , m_settings(std::move(settings))
{
}

QCoro::Task<> TolvanDataSocket::connect()
{
    // Both locals keep their objects alive while the coroutine is suspended, even if the caller
    // drops its last pointer.
    const auto self = shared_from_this();
    const std::shared_ptr<ReconnectingSocket> client = m_client;
    co_await client->open();
}

QCoro::Task<> TolvanDataSocket::signOut()
{
    const auto self = shared_from_this();
    const std::shared_ptr<AuthTokenController> session = m_settings.session;
    // The wait for the logout is bounded by sessionWaitMs. Needs m_settings.session to be set.
    co_await withTimeout(session->forceLogout(), sessionWaitMs, *m_timers);
    // Signing out disposes this socket.
}

QCoro::Task<> TolvanDataSocket::disconnect()
{
    const auto self = shared_from_this();
    // Read before close() changes it: false is published only when the client was not closed yet,
    // and before the wait for the closing.
    const bool wasOpen = !m_client->isClosed();
    if (wasOpen)
        m_connectionState.publish(false);
    const Future<void> closed = m_client->close();
    co_await closed;
}

void TolvanDataSocket::_send(const QString &type, const QStringList &keys)
{
    // Commands given while disconnected are dropped, not queued; this class does not send them
    // again after a connect.
    if (keys.isEmpty() || !m_client->isConnected())
        return;
    m_client->send(QString::fromUtf8(dataSocketCommand(type, keys)));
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
    // Any frame shows the channel alive.
    m_client->keepAlive();
    // A frame that holds no event is passed over silently. Only format errors are caught here;
    // other exceptions reach the caller.
    try {
        if (std::optional<DataSocketEvent> event = DataSocketEvent::tryParse(frame))
            m_events.publish(std::move(*event));
    } catch (const DataSocketFormatError &) {
        // A malformed frame is reported; the socket stays open.
        reportError(std::current_exception(), u"data-socket"_s);
    }
}

} // namespace korvo
