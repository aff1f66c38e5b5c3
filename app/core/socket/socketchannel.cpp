/*
 * Runs one WebSocket connection behind the SocketChannel interface and turns Qt's signals into two
 * one-time results, ready and closed, plus calls to a single listener. The signal handlers and the
 * channel share one state block, which outlives the channel while a handler still runs. A refusal
 * of the credentials is noted there before the listener hears of the failure, so
 * ReconnectingSocket can ask refused() from inside that call. The constructor already starts
 * connecting; listeners attach afterwards.
 */
#include "core/socket/socketchannel.h"

#include "core/network/devtrust.h"

#include <QNetworkRequest>
#include <QRegularExpression>
#include <QWebSocket>

namespace korvo {
using namespace Qt::StringLiterals;

SocketChannel::~SocketChannel() = default;

namespace {

// Qt 6.4 reports an upgrade answered with another status than 101 only as a
// ConnectionRefusedError whose text carries the status ("… Unhandled http
// status code: 401 (Unauthorized)."); a closed port gives the same error
// without one.
bool isRefusedUpgrade(QAbstractSocket::SocketError error, const QString &message)
{
    static const QRegularExpression status(u"status code: (\\d{3})\\b"_s);
    if (error != QAbstractSocket::ConnectionRefusedError)
        return false;
    // Without a match the capture is empty, so a closed port is no refusal. "status code: 401"
    // captures "401" and counts; 404 or 503 stays an ordinary failure.
    const QString code = status.match(message).captured(1);
    return code == u"401"_s || code == u"403"_s;
}

} // namespace

struct WsSocketChannel::Shared {
    Promise<void> ready;
    Promise<void> closed;
    ChannelListener listener;
    quint64 listenerId = 0;
    bool done = false;
    // Tells a late policy close from a refusal: once a frame has arrived, the peer had accepted
    // the session.
    bool heardFrame = false;
    bool refused = false;

    // Ends the connection once, whether the socket's signal or close() gets here first. It settles
    // ready as well, so that nobody waits on a handshake that can no longer come.
    void finish()
    {
        if (done)
            return;
        done = true;
        ready.setError(std::make_exception_ptr(std::runtime_error("the connection closed before its handshake")));
        closed.setValue();
        // Called through a copy, because the callback may clear the listener and would otherwise
        // destroy the function being run.
        if (auto onDone = listener.onDone)
            onDone();
    }
};

WsSocketChannel::WsSocketChannel(const QUrl &address, const HandshakeHeaders &headers)
    : m_socket(new QWebSocket())
    , m_shared(std::make_shared<Shared>())
{
    // Every handler holds the shared state, not this object: a listener may
    // drop the channel from inside a handler.
    const std::shared_ptr<Shared> shared = m_shared;
    QObject::connect(m_socket, &QWebSocket::connected, m_socket, [shared] { shared->ready.setValue(); });
    QObject::connect(m_socket, &QWebSocket::textMessageReceived, m_socket, [shared](const QString &text) {
        shared->heardFrame = true;
        if (auto onFrame = shared->listener.onFrame)
            onFrame(ChannelFrame(text));
    });
    QObject::connect(m_socket, &QWebSocket::binaryMessageReceived, m_socket, [shared](const QByteArray &data) {
        shared->heardFrame = true;
        if (auto onFrame = shared->listener.onFrame)
            onFrame(ChannelFrame(data));
    });
    QObject::connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), m_socket, [shared, socket = m_socket](QAbstractSocket::SocketError error) {
        const QString message = socket->errorString();
        if (isRefusedUpgrade(error, message))
            shared->refused = true;
        shared->ready.setError(std::make_exception_ptr(std::runtime_error(message.toStdString())));
        if (auto onError = shared->listener.onError)
            onError(message);
    });
    QObject::connect(m_socket, &QWebSocket::disconnected, m_socket, [shared, socket = m_socket] {
        // A backend that takes the upgrade and then refuses the credentials
        // closes at once with "policy violated".
        if (!shared->heardFrame && socket->closeCode() == QWebSocketProtocol::CloseCodePolicyViolated)
            shared->refused = true;
        shared->finish();
    });

    QNetworkRequest request(address);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    if (std::optional<QSslConfiguration> tls = devTrustFor(address))
        m_socket->setSslConfiguration(*tls);
    // Opened last: the handlers, headers and TLS settings must be in place before the handshake
    // starts.
    m_socket->open(request);
}

WsSocketChannel::~WsSocketChannel()
{
    // Signals are cut first, so that abort() reports no end to the listener. The socket is deleted
    // later because this may run inside one of its own signals.
    m_socket->disconnect();
    m_socket->abort();
    m_socket->deleteLater();
    m_shared->listener = {};
}

// Text sent before the handshake ends or once closing has begun is dropped, not queued.
void WsSocketChannel::send(const QString &text)
{
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->sendTextMessage(text);
}

LiveSubscription WsSocketChannel::listen(ChannelListener listener)
{
    const quint64 id = ++m_shared->listenerId;
    m_shared->listener = std::move(listener);
    return LiveSubscription([weak = std::weak_ptr(m_shared), id] {
        // A newer listener replaces the older one. If listen() gave out 1 and then 2, ending
        // subscription 1 finds 2 and leaves the newer listener alone.
        if (const auto shared = weak.lock(); shared && shared->listenerId == id)
            shared->listener = {};
    });
}

Future<void> WsSocketChannel::ready()
{
    return m_shared->ready.future();
}

bool WsSocketChannel::refused() const
{
    return m_shared->refused;
}

Future<void> WsSocketChannel::close()
{
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->close();
    } else {
        // Without an open connection no disconnected signal can be counted on, so the end is
        // declared here; should one come too, finish() ignores the second call.
        m_socket->abort();
        m_shared->finish();
    }
    return m_shared->closed.future();
}

std::shared_ptr<SocketChannel> connectSocketChannel(const QUrl &address, const QString &token)
{
    HandshakeHeaders headers;
    if (!token.isEmpty())
        headers.append({"Authorization", "Bearer " + token.toUtf8()});
    return std::make_shared<WsSocketChannel>(address, headers);
}

} // namespace korvo
