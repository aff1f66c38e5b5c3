#include "data/sitedata/socket/livechannelclient.h"

#include "data/sitedata/socket/livechannelmessage.h"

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
    return std::shared_ptr<LiveChannelClient>(
        new LiveChannelClient(std::move(endpoint), std::move(settings), std::move(timers), std::move(transport)));
}

LiveChannelClient::LiveChannelClient(QUrl endpoint, LiveChannelSettings settings, std::shared_ptr<TimerFactory> timers,
                                     LiveTransport transport)
    : m_endpoint(std::move(endpoint))
    , m_settings(std::move(settings))
    , m_timers(std::move(timers))
    , m_transport(std::move(transport))
{
}

LiveChannelClient::~LiveChannelClient() = default;

LiveStream<QByteArray> LiveChannelClient::publications(const QString &channel)
{
    auto &broadcaster = m_publications[channel];
    if (!broadcaster)
        broadcaster = std::make_shared<Broadcaster<QByteArray>>();
    return broadcaster->stream();
}

Future<void> LiveChannelClient::connect()
{
    if (m_state == State::connected)
        return Future<void>::ready();
    if (!m_connectPromise)
        m_connectPromise = std::make_shared<Promise<void>>();
    const Future<void> answer = m_connectPromise->future();
    if (m_state != State::connecting) {
        m_state = State::connecting;
        m_attempts = 0;
        openTransport();
    }
    return answer;
}

void LiveChannelClient::openTransport()
{
    m_reconnect = {};
    const quint64 id = ++m_transportId;
    m_channel = m_transport(m_endpoint, m_settings.headers);
    const std::weak_ptr<LiveChannelClient> weak = weak_from_this();
    m_channelListener = m_channel->listen(ChannelListener{
        [weak, id](const ChannelFrame &frame) {
            if (const auto client = weak.lock())
                client->onFrame(id, frame);
        },
        [weak, id](const QString &) {
            if (const auto client = weak.lock())
                client->onTransportEnded(id);
        },
        [weak, id] {
            if (const auto client = weak.lock())
                client->onTransportEnded(id);
        }});
    m_timeout = m_timers->singleShot(m_settings.timeoutMs, [weak, id] {
        if (const auto client = weak.lock())
            client->onTransportEnded(id);
    });
    m_channel->ready().then(
        [weak, id] {
            const auto client = weak.lock();
            if (!client || client->m_transportId != id || !client->m_channel)
                return;
            client->m_connectId = ++client->m_nextId;
            client->m_channel->send(QString::fromUtf8(liveConnectCommand(
                client->m_connectId, client->m_settings.token, client->m_settings.name, client->m_settings.version)));
        },
        [weak, id](std::exception_ptr) {
            if (const auto client = weak.lock())
                client->onTransportEnded(id);
        });
}

void LiveChannelClient::onFrame(quint64 transportId, const ChannelFrame &frame)
{
    if (transportId != m_transportId)
        return;
    const QByteArray bytes = std::holds_alternative<QString>(frame) ? std::get<QString>(frame).toUtf8()
                                                                    : std::get<QByteArray>(frame);
    for (const LiveMessage &message : readLiveMessages(bytes)) {
        if (transportId != m_transportId || !m_channel)
            return; // a message ended this transport
        switch (message.kind) {
        case LiveMessage::Kind::ping:
            armPingWatch();
            if (m_pong)
                m_channel->send(QString::fromUtf8(livePong()));
            break;
        case LiveMessage::Kind::publication:
            if (const auto it = m_publications.constFind(message.channel); it != m_publications.constEnd())
                (*it)->publish(message.data);
            break;
        case LiveMessage::Kind::disconnect:
            onTransportEnded(transportId);
            break;
        case LiveMessage::Kind::reply:
            if (message.id == m_connectId && m_state == State::connecting) {
                if (message.failed) {
                    onTransportEnded(transportId);
                } else {
                    onConnected(message.pingSeconds, message.pong);
                }
            } else if (const QString channel = m_subscribeIds.take(message.id); !channel.isEmpty()) {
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

void LiveChannelClient::onConnected(int pingSeconds, bool pong)
{
    m_timeout = {};
    m_state = State::connected;
    m_attempts = 0;
    m_pong = pong;
    m_pingWindowMs = pingSeconds > 0 ? qint64(pingSeconds) * 1000 + m_settings.maxServerPingDelayMs : 0;
    armPingWatch();
    m_connection.publish(true);
    if (const auto promise = std::exchange(m_connectPromise, nullptr))
        promise->setValue();
    for (auto it = m_wanted.begin(); it != m_wanted.end(); ++it) {
        if (it.value()->isSettled())
            it.value() = std::make_shared<Promise<void>>();
        sendSubscribe(it.key());
    }
}

void LiveChannelClient::armPingWatch()
{
    if (m_pingWindowMs <= 0) {
        m_pingWatch = {};
        return;
    }
    const quint64 id = m_transportId;
    m_pingWatch = m_timers->singleShot(m_pingWindowMs, [weak = weak_from_this(), id] {
        if (const auto client = weak.lock())
            client->onTransportEnded(id);
    });
}

void LiveChannelClient::sendSubscribe(const QString &channel)
{
    const quint32 id = ++m_nextId;
    m_subscribeIds.insert(id, channel);
    m_channel->send(QString::fromUtf8(liveSubscribeCommand(id, channel)));
}

Future<void> LiveChannelClient::subscribe(const QString &channel)
{
    auto &pending = m_wanted[channel];
    if (!pending || (pending->isSettled() && m_state != State::connected))
        pending = std::make_shared<Promise<void>>();
    const Future<void> answer = pending->future();
    if (m_state == State::connected && !pending->isSettled())
        sendSubscribe(channel);
    return answer;
}

void LiveChannelClient::onTransportEnded(quint64 transportId)
{
    // A failure, the end and the time-out of one transport count once.
    if (transportId != m_transportId || !m_channel)
        return;
    const bool wasConnected = m_state == State::connected;
    ++m_transportId;
    m_channelListener.close();
    m_channel.reset();
    m_timeout = {};
    m_pingWatch = {};
    m_subscribeIds.clear();
    if (m_state == State::closed)
        return;
    m_state = State::connecting;
    if (wasConnected)
        m_connection.publish(false);
    failPending(u"the live connection failed"_s);
    scheduleReconnect();
}

void LiveChannelClient::failPending(const QString &why)
{
    if (const auto promise = std::exchange(m_connectPromise, nullptr))
        promise->setError(liveFailure(why));
    for (const auto &pending : std::as_const(m_wanted)) {
        if (!pending->isSettled())
            pending->setError(liveFailure(why));
    }
}

void LiveChannelClient::scheduleReconnect()
{
    qint64 delay = m_settings.minReconnectDelayMs;
    for (int i = 0; i < m_attempts && delay < m_settings.maxReconnectDelayMs; ++i)
        delay *= 2;
    delay = std::min(delay, m_settings.maxReconnectDelayMs);
    ++m_attempts;
    m_reconnect = m_timers->singleShot(delay, [weak = weak_from_this()] {
        if (const auto client = weak.lock(); client && client->m_state == State::connecting && !client->m_channel)
            client->openTransport();
    });
}

Future<void> LiveChannelClient::close()
{
    const bool wasConnected = m_state == State::connected;
    m_state = State::closed;
    m_reconnect = {};
    m_timeout = {};
    m_pingWatch = {};
    ++m_transportId;
    m_channelListener.close();
    m_subscribeIds.clear();
    failPending(u"the live connection was closed"_s);
    if (wasConnected)
        m_connection.publish(false);
    if (const std::shared_ptr<DataChannel> channel = std::exchange(m_channel, nullptr))
        return channel->close();
    return Future<void>::ready();
}

} // namespace korvo
