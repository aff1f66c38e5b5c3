/*
 * Runs the live-channel protocol on top of a ReconnectingSocket. Opening the socket sends the
 * connect command, and its reply moves the client to connected and sends a subscribe command for
 * each wanted channel. Replies are matched to commands by id, and publications go to the
 * broadcaster of their channel. A drop returns the client to connecting and fails the pending
 * promises, but the wanted channels stay, so the next connection subscribes them again.
 */
#include "data/sitedata/socket/livechannelclient.h"

#include "core/kernel/async.h"
#include "data/sitedata/socket/livechannelmessage.h"

#include <algorithm>
#include <stdexcept>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {
std::exception_ptr liveFailure(const QString &why)
{
    return std::make_exception_ptr(std::runtime_error(why.toStdString()));
}
} // namespace

std::shared_ptr<DataChannel> openLiveTransport(const QUrl &endpoint, const HandshakeHeaders &headers)
{
    return std::make_shared<WsDataChannel>(endpoint, headers);
}

std::shared_ptr<LiveChannelClient> LiveChannelClient::create(QUrl endpoint, LiveChannelSettings settings,
                                                             std::shared_ptr<TimerFactory> timers,
                                                             LiveTransport transport)
{
    auto client = std::shared_ptr<LiveChannelClient>(new LiveChannelClient(std::move(settings)));
    // The client owns the socket and the socket holds the handlers, so strong pointers here would
    // form a cycle and the destructor would never run.
    const std::weak_ptr<LiveChannelClient> weak = client;

    ReconnectingSocket::Settings socket;
    // From the minimum, doubling, to the maximum.
    socket.backoffMs.clear();
    qint64 delay = client->m_settings.minReconnectDelayMs;
    // With the defaults this gives 500, 1000, 2000, 4000, 8000 and 16000; the next value, 32000,
    // is cut to 20000 below. A minimum of 0 must skip the loop, as doubling 0 would never end it.
    while (delay > 0 && delay < client->m_settings.maxReconnectDelayMs) {
        socket.backoffMs.push_back(delay);
        delay *= 2;
    }
    socket.backoffMs.push_back(std::min(std::max<qint64>(delay, 0), client->m_settings.maxReconnectDelayMs));
    socket.handshakeTimeoutMs = client->m_settings.timeoutMs;
    // Connected once the server answers the connect command.
    socket.confirmsConnection = true;
    socket.context = u"live-channel"_s;

    ReconnectingSocket::Handlers handlers;
    handlers.onOpen = [weak] {
        if (const auto self = weak.lock())
            self->onOpen();
    };
    handlers.onFrame = [weak](const ChannelFrame &frame) {
        if (const auto self = weak.lock())
            self->onFrame(frame);
    };
    handlers.onDropped = [weak](bool wasConnected) {
        if (const auto self = weak.lock())
            self->onDropped(wasConnected);
    };

    client->m_socket = ReconnectingSocket::create(
        std::move(endpoint),
        // The headers as they are when each connection opens.
        [weak]() -> QCoro::Task<SocketCredentials> {
            SocketCredentials credentials;
            if (const auto self = weak.lock())
                credentials.headers = self->m_settings.headers;
            co_return credentials;
        },
        [transport = std::move(transport)](const QUrl &url, const SocketCredentials &credentials) {
            return transport(url, credentials.headers);
        },
        std::move(timers), std::move(socket), std::move(handlers));
    return client;
}

LiveChannelClient::LiveChannelClient(LiveChannelSettings settings)
    : m_settings(std::move(settings))
{
}

LiveChannelClient::~LiveChannelClient()
{
    // By now the weak pointers in the handlers no longer lock, so closing can't call back into the
    // dying client.
    if (m_socket)
        (void)m_socket->close();
}

LiveStream<QByteArray> LiveChannelClient::publications(const QString &channel)
{
    // Broadcasters are kept by channel name, apart from the connection, so a stream can be taken
    // before connecting and goes on after a reconnect.
    auto &broadcaster = m_publications[channel];
    if (!broadcaster)
        broadcaster = std::make_shared<Broadcaster<QByteArray>>();
    return broadcaster->stream();
}

Future<void> LiveChannelClient::connect()
{
    if (m_state == State::connected)
        return Future<void>::ready();
    // Callers that arrive while connecting share one promise. After a failed attempt it is gone,
    // but the state is still connecting, so a new caller gets a fresh promise without opening the
    // socket a second time.
    if (!m_connectPromise)
        m_connectPromise = std::make_shared<Promise<void>>();
    // Taken before open(), because onConnected() and failPending() empty m_connectPromise.
    const Future<void> answer = m_connectPromise->future();
    if (m_state != State::connecting) {
        m_state = State::connecting;
        m_socket->resetBackoff();
        fireAndForget(m_socket->open(), u"live-channel"_s);
    }
    return answer;
}

void LiveChannelClient::onOpen()
{
    // Each connection gets a new connect id, so a reply counts only if it answers this
    // connection's command.
    m_connectId = ++m_nextId;
    m_socket->send(QString::fromUtf8(liveConnectCommand(m_connectId, m_settings.token, m_settings.name,
                                                        m_settings.version)));
}

void LiveChannelClient::onFrame(const ChannelFrame &frame)
{
    // Remembered because handling one message can end the connection, and the rest of the frame
    // must then not act on its successor.
    const quint64 generation = m_socket->generation();
    const QByteArray bytes = std::holds_alternative<QString>(frame) ? std::get<QString>(frame).toUtf8()
                                                                    : std::get<QByteArray>(frame);
    for (const LiveMessage &message : readLiveMessages(bytes)) {
        if (generation != m_socket->generation() || !m_socket->hasChannel())
            return; // a message ended this connection
        switch (message.kind) {
        case LiveMessage::Kind::ping:
            m_socket->keepAlive();
            if (m_pong)
                m_socket->send(QString::fromUtf8(livePong()));
            break;
        case LiveMessage::Kind::publication:
            // constFind() adds no entry, so publications on channels nobody listens to are
            // dropped.
            if (const auto it = m_publications.constFind(message.channel); it != m_publications.constEnd())
                (*it)->publish(message.data);
            break;
        case LiveMessage::Kind::disconnect:
            m_socket->dropChannel();
            break;
        case LiveMessage::Kind::reply:
            if (message.id == m_connectId && m_state == State::connecting) {
                if (message.failed) {
                    m_socket->dropChannel();
                } else {
                    onConnected(message.pingSeconds, message.pong);
                }
            } else if (const QString channel = m_subscribeIds.take(message.id); !channel.isEmpty()) {
                // take() has removed the id, so a repeated reply finds no channel and does
                // nothing.
                if (const std::shared_ptr<Promise<void>> pending = m_wanted.value(channel)) {
                    if (message.failed)
                        pending->setError(liveFailure(u"subscription refused: "_s + message.errorMessage));
                    else
                        pending->setValue();
                }
            }
            break;
        }
    }
}

// Completes the handshake. The silence window adds the allowance to the server's interval: a ping
// of 25 with the default allowance gives 25 * 1000 + 10000 = 35000 ms, while 0 sets the window to
// 0.
void LiveChannelClient::onConnected(int pingSeconds, bool pong)
{
    m_state = State::connected;
    m_pong = pong;
    // No ping within the server's interval and the allowance drops the connection.
    m_socket->setSilenceWindow(pingSeconds > 0 ? qint64(pingSeconds) * 1000 + m_settings.maxServerPingDelayMs : 0);
    m_socket->confirmConnected();
    m_connection.publish(true);
    if (const auto promise = std::exchange(m_connectPromise, nullptr))
        promise->setValue();
    // A promise settled on an earlier connection is replaced, so that the new answer has one to
    // settle. An unsettled one stays, since callers of subscribe() are still waiting on it.
    for (auto it = m_wanted.begin(); it != m_wanted.end(); ++it) {
        if (it.value()->isSettled())
            it.value() = std::make_shared<Promise<void>>();
        sendSubscribe(it.key());
    }
}

void LiveChannelClient::sendSubscribe(const QString &channel)
{
    const quint32 id = ++m_nextId;
    m_subscribeIds.insert(id, channel);
    m_socket->send(QString::fromUtf8(liveSubscribeCommand(id, channel)));
}

Future<void> LiveChannelClient::subscribe(const QString &channel)
{
    // Before the connection is up, this only records the channel and onConnected() sends the
    // command. Once connected, an unsettled promise sends it now, while a settled one hands back
    // its earlier result and sends nothing. The reference stays valid because sendSubscribe()
    // doesn't touch m_wanted.
    auto &pending = m_wanted[channel];
    if (!pending || (pending->isSettled() && m_state != State::connected))
        pending = std::make_shared<Promise<void>>();
    const Future<void> answer = pending->future();
    if (m_state == State::connected && !pending->isSettled())
        sendSubscribe(channel);
    return answer;
}

void LiveChannelClient::onDropped(bool wasConnected)
{
    // The shared socket counts a failure, the end and the time-out of one
    // connection once, and reconnects after this.
    m_subscribeIds.clear();
    // After close() the client must stay closed, not slip back to connecting.
    if (m_state == State::closed)
        return;
    // onFrame() accepts a connect reply only in this state, so the reconnect depends on it.
    m_state = State::connecting;
    if (wasConnected)
        m_connection.publish(false);
    failPending(u"the live connection failed"_s);
}

void LiveChannelClient::failPending(const QString &why)
{
    // Emptied before the error is set, so a connect() made in response gets a new promise, not the
    // failed one.
    if (const auto promise = std::exchange(m_connectPromise, nullptr))
        promise->setError(liveFailure(why));
    // Failed promises stay in the map, because their keys are the list of channels to subscribe
    // again.
    for (const auto &pending : std::as_const(m_wanted)) {
        if (!pending->isSettled())
            pending->setError(liveFailure(why));
    }
}

Future<void> LiveChannelClient::close()
{
    const bool wasConnected = m_state == State::connected;
    // Set before the socket closes, so an onDropped() caused by the close returns early and
    // doesn't publish a second false.
    m_state = State::closed;
    m_subscribeIds.clear();
    const Future<void> closed = m_socket->close();
    failPending(u"the live connection was closed"_s);
    if (wasConnected)
        m_connection.publish(false);
    return closed;
}

} // namespace korvo
