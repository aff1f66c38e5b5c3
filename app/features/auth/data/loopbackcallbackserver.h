#pragma once
// The small HTTP server that receives the browser's redirect at the end of a
// browser sign-in. It listens on the IPv4 loopback address only, reads each
// request's target, lets a handler pick the answer and closes the connection
// after answering.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QUrlQuery>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace korvo {

struct LoopbackReply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
};

class LoopbackCallbackServer final : public QObject {
    Q_OBJECT
public:
    // Gets the decoded query of each request's target.
    using Handler = std::function<LoopbackReply(const QUrlQuery &query)>;

    explicit LoopbackCallbackServer(Handler handler, QObject *parent = nullptr);
    ~LoopbackCallbackServer() override;

    // 127.0.0.1 only; false when the port cannot be bound.
    bool listen(quint16 port);
    // Stops listening and drops every open connection at once.
    void close();

private:
    void accept();
    void read(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &target);

    Handler m_handler;
    QTcpServer *m_server;
    QSet<QTcpSocket *> m_sockets;
    // Request heads still arriving.
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace korvo
