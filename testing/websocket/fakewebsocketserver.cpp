/*
 * Plays a loopback WebSocket peer in two stages. A plain TCP server accepts a connection and holds
 * it until its request head is complete; the head is logged, then either refused over HTTP or
 * handed to a QWebSocketServer that does no listening of its own. The chosen answer waits under
 * the client's port until the upgraded socket appears. Text frames from kept clients then pass
 * through the received log, the handler and the signal. Everything runs from socket signals, so
 * listen() must come first and the thread's event loop must run.
 */
#include "websocket/fakewebsocketserver.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

namespace korvo::testing {

namespace {

// The request line's path and the headers of an HTTP request head.
RecordedHandshake readRequestHead(const QByteArray &head)
{
    RecordedHandshake handshake;
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    // "GET /live?x=1 HTTP/1.1" gives "/live": path() drops the query. value() yields an empty
    // array for a missing part, so a malformed request line gives an empty path.
    handshake.path = QUrl(QString::fromLatin1(requestLine.value(1))).path();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            handshake.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return handshake;
}

QByteArray statusLine(int status)
{
    switch (status) {
    case 401:
        return "401 Unauthorized";
    case 403:
        return "403 Forbidden";
    default:
        return QByteArray::number(status) + " Refused";
    }
}

} // namespace

FakeWebSocketServer::FakeWebSocketServer(QObject *parent)
    : QObject(parent)
{
}

FakeWebSocketServer::~FakeWebSocketServer()
{
    // Raw sockets have no parent and would outlive this object without close().
    close();
}

bool FakeWebSocketServer::listen(quint16 port)
{
    // The TCP side is ours, so a handshake can be read and refused before
    // the WebSocket server takes it over.
    m_frozen = false;
    m_server = std::make_unique<QWebSocketServer>(QStringLiteral("korvo-fake"), QWebSocketServer::NonSecureMode);
    connect(m_server.get(), &QWebSocketServer::newConnection, this, &FakeWebSocketServer::onNewConnection);
    m_tcp = std::make_unique<QTcpServer>();
    connect(m_tcp.get(), &QTcpServer::newConnection, this, &FakeWebSocketServer::onTcpConnection);
    if (!m_tcp->listen(QHostAddress::LocalHost, port))
        return false;
    // Port 0 lets the system choose, so the real number is read back; a failed listen leaves
    // m_port as it was.
    m_port = m_tcp->serverPort();
    return true;
}

void FakeWebSocketServer::close()
{
    if (m_tcp)
        m_tcp->close();
    // The list is emptied and the handlers are cut before abort(), which can emit disconnected at
    // once, so nothing alters the list during the walk.
    for (QTcpSocket *socket : std::exchange(m_raw, {})) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    dropClients();
}

void FakeWebSocketServer::freeze()
{
    m_frozen = true;
    // The system may still complete connections in its backlog, so a new client can connect and
    // then wait.
    if (m_tcp)
        m_tcp->pauseAccepting();
}

quint16 FakeWebSocketServer::port() const
{
    return m_port;
}

QUrl FakeWebSocketServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(m_port).arg(path));
}

void FakeWebSocketServer::onTcpConnection()
{
    while (m_tcp->hasPendingConnections()) {
        QTcpSocket *socket = m_tcp->nextPendingConnection();
        // A pending connection is a child of the server; detached, it survives m_tcp being
        // replaced by another listen().
        socket->setParent(nullptr);
        m_raw.append(socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRequestBytes(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Deletes the socket only while it is still listed here; after the handshake is read
            // it belongs to someone else.
            if (m_raw.removeAll(socket) > 0)
                socket->deleteLater();
        });
    }
}

void FakeWebSocketServer::onRequestBytes(QTcpSocket *socket)
{
    if (m_frozen)
        return;
    // Peeked, not read: the WebSocket server reads the request itself.
    const QByteArray head = socket->peek(socket->bytesAvailable());
    // A head can arrive in pieces. Peeking leaves them in the buffer, so the next readyRead sees
    // the head again from its start.
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    // Ownership ends here: off the list, close() no longer aborts the socket, and without the
    // readyRead handler later frames are not taken for a request.
    m_raw.removeAll(socket);
    socket->disconnect(this);
    const RecordedHandshake handshake = readRequestHead(head.left(end));
    m_handshakes.append(handshake);
    const HandshakeAnswer answer = m_rule ? m_rule(handshake) : HandshakeAnswer{};
    if (answer.httpStatus != 101) {
        socket->readAll();
        socket->write("HTTP/1.1 " + statusLine(answer.httpStatus)
                      + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        // Connected before disconnectFromHost(), which first sends what was written and then emits
        // disconnected.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        return;
    }
    // Stored before the hand-over, because onNewConnection() looks it up. With loopback clients
    // the port is enough to tell them apart.
    m_answers.insert(socket->peerPort(), answer);
    m_server->handleConnection(socket);
}

void FakeWebSocketServer::onNewConnection()
{
    while (m_server->hasPendingConnections()) {
        QWebSocket *client = m_server->nextPendingConnection();
        // take() also removes the entry, so a later client on a reused port cannot inherit this
        // answer.
        const HandshakeAnswer answer = m_answers.take(client->peerPort());
        if (answer.closeAtOnce) {
            // Such a client never joins m_clients and raises no clientConnected, so it has to
            // delete itself.
            connect(client, &QWebSocket::disconnected, client, &QObject::deleteLater);
            client->close(*answer.closeAtOnce, QStringLiteral("refused"));
            continue;
        }
        m_clients.append(client);
        connect(client, &QWebSocket::textMessageReceived, this, [this, client](const QString &text) {
            // Logged first, so the handler and the signal's receivers already find the text in
            // received().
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
    // As in close(), the list is emptied before abort(). deleteLater() keeps the client valid when
    // a handler calls this from inside its own message.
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
