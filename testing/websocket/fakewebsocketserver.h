#pragma once
// A scriptable WebSocket peer on 127.0.0.1 with a log of handshakes and
// received frames: tests push frames to the clients, drop them, or stop the
// server to refuse new connections.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QWebSocket;
class QWebSocketServer;

namespace korvo::testing {

struct RecordedHandshake {
    QString path;
    QMap<QByteArray, QByteArray> headers; // names lower-cased
};

class FakeWebSocketServer : public QObject {
    Q_OBJECT
public:
    // Answers each text frame of a client, or nothing.
    using Handler = std::function<void(QWebSocket &client, const QString &text)>;

    explicit FakeWebSocketServer(QObject *parent = nullptr);
    ~FakeWebSocketServer() override;

    bool listen(quint16 port = 0); // 127.0.0.1; 0 = any free port
    // Stops listening and drops every client.
    void close();
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] QUrl url(const QString &path = QStringLiteral("/")) const; // ws://127.0.0.1:<port><path>

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    // Sends a text frame to every open client.
    void sendToAll(const QString &text);
    // Aborts every open client's connection.
    void dropClients();

    [[nodiscard]] QList<RecordedHandshake> handshakes() const { return m_handshakes; }
    [[nodiscard]] QStringList received() const { return m_received; }
    [[nodiscard]] int openClients() const;

Q_SIGNALS:
    void clientConnected();
    void textReceived(const QString &text);

private:
    void onNewConnection();

    std::unique_ptr<QWebSocketServer> m_server;
    QList<QWebSocket *> m_clients;
    QList<RecordedHandshake> m_handshakes;
    QStringList m_received;
    Handler m_handler;
    quint16 m_port = 0;
};

} // namespace korvo::testing
