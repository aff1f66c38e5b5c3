#pragma once
// A scriptable WebSocket peer on 127.0.0.1 with a log of handshakes and
// received frames: tests push frames to the clients, drop them, stop the
// server to refuse new connections, refuse handshakes the way a backend
// does (an HTTP status for the upgrade, or a close at once), or freeze it.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWebSocketProtocol>

#include <functional>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace korvo::testing {

struct RecordedHandshake {
    QString path;
    QMap<QByteArray, QByteArray> headers; // names lower-cased
};

// How the peer answers one opening handshake.
struct HandshakeAnswer {
    // 101 upgrades; any other status refuses the upgrade with that answer.
    int httpStatus = 101;
    // After upgrading, close at once with this code.
    std::optional<QWebSocketProtocol::CloseCode> closeAtOnce;
};

class FakeWebSocketServer : public QObject {
    Q_OBJECT
public:
    // Answers each text frame of a client, or nothing.
    using Handler = std::function<void(QWebSocket &client, const QString &text)>;
    using HandshakeRule = std::function<HandshakeAnswer(const RecordedHandshake &)>;

    explicit FakeWebSocketServer(QObject *parent = nullptr);
    ~FakeWebSocketServer() override;

    bool listen(quint16 port = 0); // 127.0.0.1; 0 = any free port
    // Stops listening and drops every client.
    void close();
    // Keeps every connection open but answers nothing more: new handshakes
    // wait for an answer that never comes (a hung backend).
    void freeze();
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] QUrl url(const QString &path = QStringLiteral("/")) const; // ws://127.0.0.1:<port><path>

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Decides each handshake; without a rule every one is upgraded.
    void setHandshakeRule(HandshakeRule rule) { m_rule = std::move(rule); }
    // Sends a text frame to every open client.
    void sendToAll(const QString &text);
    // Aborts every open client's connection.
    void dropClients();

    // Every handshake that reached the peer, refused ones included.
    [[nodiscard]] QList<RecordedHandshake> handshakes() const { return m_handshakes; }
    [[nodiscard]] QStringList received() const { return m_received; }
    [[nodiscard]] int openClients() const;

Q_SIGNALS:
    void clientConnected();
    void textReceived(const QString &text);

private:
    void onTcpConnection();
    void onRequestBytes(QTcpSocket *socket);
    void onNewConnection();

    std::unique_ptr<QTcpServer> m_tcp;
    std::unique_ptr<QWebSocketServer> m_server;
    QList<QTcpSocket *> m_raw; // connections whose handshake is not read yet
    QHash<quint16, HandshakeAnswer> m_answers; // by the client's port, until upgraded
    QList<QWebSocket *> m_clients;
    QList<RecordedHandshake> m_handshakes;
    QStringList m_received;
    Handler m_handler;
    HandshakeRule m_rule;
    quint16 m_port = 0;
    bool m_frozen = false;
};

} // namespace korvo::testing
