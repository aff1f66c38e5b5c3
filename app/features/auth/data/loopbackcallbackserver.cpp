#include "features/auth/data/loopbackcallbackserver.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <utility>

namespace korvo {

namespace {

// A browser's request head is far smaller; anything longer is not one.
constexpr qsizetype maxRequestHead = 16 * 1024;

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    default: return "Status";
    }
}

} // namespace

LoopbackCallbackServer::LoopbackCallbackServer(Handler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackCallbackServer::accept);
}

LoopbackCallbackServer::~LoopbackCallbackServer() { close(); }

bool LoopbackCallbackServer::listen(quint16 port) { return m_server->listen(QHostAddress::LocalHost, port); }

void LoopbackCallbackServer::close()
{
    m_server->close();
    const QSet<QTcpSocket *> sockets = std::exchange(m_sockets, {});
    m_buffers.clear();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        // An answer already written still leaves; nothing else is waited for.
        socket->flush();
        socket->abort();
        socket->deleteLater();
    }
}

void LoopbackCallbackServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_sockets.insert(socket);
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_sockets.remove(socket);
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackCallbackServer::read(QTcpSocket *socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    it->append(socket->readAll());
    const qsizetype headEnd = it->indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (it->size() > maxRequestHead) {
            m_buffers.erase(it);
            socket->abort();
        }
        return;
    }
    const QList<QByteArray> requestLine = it->left(it->indexOf("\r\n")).split(' ');
    m_buffers.erase(it);
    // One request per connection: the rest of the connection is not read.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/")) {
        socket->abort();
        return;
    }
    answer(socket, requestLine.at(1));
}

void LoopbackCallbackServer::answer(QTcpSocket *socket, const QByteArray &target)
{
    const qsizetype question = target.indexOf('?');
    const QUrlQuery query(question < 0 ? QString() : QString::fromLatin1(target.mid(question + 1)));
    const LoopbackReply reply = m_handler(query);

    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n" + reply.body;
    socket->write(out);
    socket->disconnectFromHost();
}

} // namespace korvo

#include "moc_loopbackcallbackserver.cpp"
