#include "websocket/fakewebsocketserver.h"

#include <QHostAddress>
#include <QNetworkRequest>
#include <QWebSocket>
#include <QWebSocketServer>

namespace korvo::testing {

FakeWebSocketServer::FakeWebSocketServer(QObject *parent)
    : QObject(parent)
{
}

FakeWebSocketServer::~FakeWebSocketServer()
{
    close();
}

bool FakeWebSocketServer::listen(quint16 port)
{
    m_server = std::make_unique<QWebSocketServer>(QStringLiteral("korvo-fake"), QWebSocketServer::NonSecureMode);
    connect(m_server.get(), &QWebSocketServer::newConnection, this, &FakeWebSocketServer::onNewConnection);
    if (!m_server->listen(QHostAddress::LocalHost, port))
        return false;
    m_port = m_server->serverPort();
    return true;
}

void FakeWebSocketServer::close()
{
    if (m_server)
        m_server->close();
    dropClients();
}

quint16 FakeWebSocketServer::port() const
{
    return m_port;
}

QUrl FakeWebSocketServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(m_port).arg(path));
}

void FakeWebSocketServer::onNewConnection()
{
    while (m_server->hasPendingConnections()) {
        QWebSocket *client = m_server->nextPendingConnection();
        RecordedHandshake handshake;
        handshake.path = client->requestUrl().path();
        const QNetworkRequest request = client->request();
        for (const QByteArray &name : request.rawHeaderList())
            handshake.headers.insert(name.toLower(), request.rawHeader(name));
        m_handshakes.append(handshake);
        m_clients.append(client);
        connect(client, &QWebSocket::textMessageReceived, this, [this, client](const QString &text) {
            m_received.append(text);
            if (m_handler)
                m_handler(*client, text);
            Q_EMIT textReceived(text);
        });
        connect(client, &QWebSocket::disconnected, this, [this, client] {
            m_clients.removeAll(client);
            client->deleteLater();
        });
        Q_EMIT clientConnected();
    }
}

void FakeWebSocketServer::sendToAll(const QString &text)
{
    for (QWebSocket *client : std::as_const(m_clients))
        client->sendTextMessage(text);
}

void FakeWebSocketServer::dropClients()
{
    const QList<QWebSocket *> clients = std::exchange(m_clients, {});
    for (QWebSocket *client : clients) {
        client->disconnect(this);
        client->abort();
        client->deleteLater();
    }
}

int FakeWebSocketServer::openClients() const
{
    return static_cast<int>(m_clients.size());
}

} // namespace korvo::testing
