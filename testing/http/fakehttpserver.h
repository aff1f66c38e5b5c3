#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace korvo::testing {

// One request as the fake server saw it, kept in the request log.
struct RecordedRequest {
    QByteArray method;            // "GET"
    QString path;                 // decoded path, "/api/1/store/"
    QByteArray rawPath;           // as sent, still percent-encoded
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers;   // names lower-cased
    QByteArray body;
    int connection = 0;           // which TCP connection carried it, counting from 1
};

// What the fake server answers; a test scripts these per route.
struct ScriptedResponse {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;  // Content-Type defaults to application/json when a body is set
    QByteArray body;
    int delayMs = 0;              // answer after this many ms (real time; keep small in tests)
    bool dropConnection = false;  // close the socket without answering
    bool neverAnswer = false;     // keep the connection open, never answer
};

// A scriptable HTTP/1.1 peer on 127.0.0.1 with a request log. Built on a bare
// QTcpServer so tests control the wire itself: delays, dropped and silent
// connections, keep-alive. Requests on one connection are answered in order.
class FakeHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<ScriptedResponse(const RecordedRequest &)>;

    explicit FakeHttpServer(QObject *parent = nullptr);
    ~FakeHttpServer() override;

    bool listen(quint16 port = 0);            // 127.0.0.1; 0 = any free port
    void close();                             // stops listening and drops every connection
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] QUrl baseUrl() const;       // http://127.0.0.1:<port>

    // Routing: queued responses first, then exact paths, then the longest
    // matching prefix, then the fallback. A later registration for the same
    // method and path replaces the earlier one.
    void on(const QByteArray &method, const QString &path, Handler handler);   // exact decoded path
    void onPrefix(const QByteArray &method, const QString &pathPrefix, Handler handler);
    void enqueue(const QByteArray &method, const QString &path, ScriptedResponse response); // consumed in order before handlers
    void setFallback(Handler handler);        // default: 404 {"detail":"not found"}

    [[nodiscard]] QList<RecordedRequest> requests() const;
    void clearRequests();
    bool waitForRequests(int count, int timeoutMs = 5000); // spins the event loop
    [[nodiscard]] int connectionCount() const; // TCP connections accepted so far
    [[nodiscard]] int openConnectionCount() const; // accepted and not closed yet

    // While on, every answer waits (its connection busy) until releaseHeld(),
    // which sends the waiting ones in arrival order; answers to connections the
    // client closed meanwhile are dropped.
    void setHoldAnswers(bool on);
    void releaseHeld();
    [[nodiscard]] int heldCount() const;

    // Answers this server keeps back on purpose (held, or scripted never to
    // come) and answers it will send once their delay runs out.
    [[nodiscard]] int parkedCount() const;
    [[nodiscard]] int delayedCount() const;
    // The same over every fake server alive in this thread.
    [[nodiscard]] static int parkedEverywhere();
    [[nodiscard]] static int delayedEverywhere();

Q_SIGNALS:
    void requestReceived(const korvo::testing::RecordedRequest &request);

private:
    struct Connection;
    struct Route {
        QByteArray method;
        QString path;
        Handler handler;
    };

    void acceptConnections();
    void processBuffer(QTcpSocket *socket);
    [[nodiscard]] ScriptedResponse responseFor(const RecordedRequest &request);
    void answer(QTcpSocket *socket, const RecordedRequest &request, const ScriptedResponse &response);

    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, std::shared_ptr<Connection>> m_connections;
    QList<Route> m_exact;
    QList<Route> m_prefix;
    QList<QPair<QPair<QByteArray, QString>, ScriptedResponse>> m_queue;
    Handler m_fallback;
    struct Held;
    QList<std::shared_ptr<Held>> m_held;
    bool m_holding = false;
    int m_delayed = 0;
    QList<RecordedRequest> m_requests;
    int m_connectionCount = 0;
};

// A canned answer: `status` with `body` (and `headers`).
[[nodiscard]] inline ScriptedResponse answer(int status, const QByteArray &body = {},
                                             QList<QPair<QByteArray, QByteArray>> headers = {})
{
    ScriptedResponse r;
    r.status = status;
    r.body = body;
    r.headers = std::move(headers);
    return r;
}

// A route's handler that gives the same canned answer every time.
[[nodiscard]] inline FakeHttpServer::Handler always(int status, const QByteArray &body = {})
{
    return [status, body](const RecordedRequest &) { return answer(status, body); };
}

} // namespace korvo::testing

Q_DECLARE_METATYPE(korvo::testing::RecordedRequest)
