/*
 * Serves scripted HTTP answers over plain TCP sockets. Incoming bytes gather in a per-socket
 * buffer; processBuffer() cuts whole requests out of it, logs and announces them, asks
 * responseFor() for the script and lets answer() write the reply. A reply that has to wait marks
 * its connection busy, which stops parsing there until releaseHeld() or the delay timer clears the
 * mark, answers, and parses what was pipelined meanwhile. m_connections is the record of open
 * sockets, so code that runs later looks its socket up there before using it. Signals and timers
 * drive all this, so the owning thread must spin its event loop.
 */
#include "http/fakehttpserver.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace korvo::testing {

// Per-socket parser state. `busy` holds back later pipelined requests while
// an answer is delayed or withheld, so answers stay in request order.
struct FakeHttpServer::Connection {
    int id = 0;
    QByteArray buffer;
    bool busy = false;
    // Once set, no further request is read from this socket, and answer() sends "Connection:
    // close" and disconnects after writing.
    bool closing = false;
    bool silent = false; // scripted never to be answered
};

// An answer already chosen but kept back until releaseHeld(). The QPointer turns null if the
// socket is deleted in the meantime. The request is kept because answer() needs its method to
// decide whether a body may follow.
struct FakeHttpServer::Held {
    QPointer<QTcpSocket> socket;
    RecordedRequest request;
    ScriptedResponse response;
};

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // An unlisted code still gets a phrase: 418 goes out as "418 Status".
    default: return "Status";
    }
}

// These replies end at the blank line by the rules of HTTP. Body bytes sent after one would be
// taken by a keep-alive client for the start of the next reply.
bool mayHaveBody(const QByteArray &method, int status)
{
    return method != "HEAD" && status >= 200 && status != 204 && status != 304;
}

// Writes a bare error and closes: used when the request itself cannot be parsed.
void rejectAndClose(QTcpSocket *socket, int status)
{
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status)
                  + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    // Closes only after the pending bytes are written, so the error line still reaches the client.
    // Callers set `closing` first, so the rest of the buffer is not parsed.
    socket->disconnectFromHost();
}

// The servers that parkedEverywhere() and delayedEverywhere() add up. The set is per thread, so a
// server must be destroyed in the thread that made it, or its pointer would stay behind in the
// other set.
QSet<const FakeHttpServer *> &liveServers()
{
    thread_local QSet<const FakeHttpServer *> servers;
    return servers;
}

} // namespace

FakeHttpServer::FakeHttpServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    m_fallback = [](const RecordedRequest &) {
        ScriptedResponse response;
        response.status = 404;
        response.body = R"({"detail":"not found"})";
        return response;
    };
    connect(m_server, &QTcpServer::newConnection, this, &FakeHttpServer::acceptConnections);
    liveServers().insert(this);
}

FakeHttpServer::~FakeHttpServer()
{
    liveServers().remove(this);
    close();
}

bool FakeHttpServer::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

void FakeHttpServer::close()
{
    m_server->close();
    // The keys are copied because the map is emptied before the sockets are aborted; from then on,
    // lookups treat these connections as gone.
    const QList<QTcpSocket *> sockets = m_connections.keys();
    m_connections.clear();
    for (QTcpSocket *socket : sockets) {
        // abort() emits disconnected, and the cleanup slot has nothing left to do here. The socket
        // is deleted later, not at once, because a requestReceived slot may call close() while
        // processBuffer() is still working on it.
        disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
    }
}

quint16 FakeHttpServer::port() const
{
    return m_server->serverPort();
}

QUrl FakeHttpServer::baseUrl() const
{
    // The port is 0 until listen() succeeds, so take the URL only after that.
    return QUrl(u"http://127.0.0.1:%1"_s.arg(port()));
}

void FakeHttpServer::on(const QByteArray &method, const QString &path, Handler handler)
{
    // responseFor() takes the first exact match, so the old route has to go or it would hide the
    // new one.
    m_exact.removeIf([&](const Route &r) { return r.method == method && r.path == path; });
    m_exact.append({method, path, std::move(handler)});
}

void FakeHttpServer::onPrefix(const QByteArray &method, const QString &pathPrefix, Handler handler)
{
    m_prefix.removeIf([&](const Route &r) { return r.method == method && r.path == pathPrefix; });
    m_prefix.append({method, pathPrefix, std::move(handler)});
}

void FakeHttpServer::enqueue(const QByteArray &method, const QString &path, ScriptedResponse response)
{
    // Entries pile up, unlike routes: three for the same method and path answer the next three
    // such requests.
    m_queue.append({{method, path}, std::move(response)});
}

void FakeHttpServer::setFallback(Handler handler)
{
    m_fallback = std::move(handler);
}

QList<RecordedRequest> FakeHttpServer::requests() const
{
    return m_requests;
}

void FakeHttpServer::clearRequests()
{
    m_requests.clear();
}

bool FakeHttpServer::waitForRequests(int count, int timeoutMs)
{
    // `count` is the size of the whole log since the last clearRequests(), not the number of new
    // requests. Without this check, requests already logged would leave the loop waiting for a
    // signal that has passed.
    if (m_requests.size() >= count)
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The request is logged before the signal goes out, so the size already includes it. Using the
    // loop as context ends the connection with this call, as the lambda refers to its locals.
    connect(this, &FakeHttpServer::requestReceived, &loop, [&] {
        if (m_requests.size() >= count)
            loop.quit();
    });
    timer.start(timeoutMs);
    loop.exec();
    return m_requests.size() >= count;
}

int FakeHttpServer::connectionCount() const
{
    return m_connectionCount;
}

int FakeHttpServer::openConnectionCount() const
{
    return static_cast<int>(m_connections.size());
}

void FakeHttpServer::setHoldAnswers(bool on)
{
    // Affects only answers chosen from now on; switching it off leaves those already held waiting
    // for releaseHeld().
    m_holding = on;
}

void FakeHttpServer::releaseHeld()
{
    // The list is taken out first because processBuffer() below can hold new answers while holding
    // is still on. Those go into the fresh list and wait for the next release.
    for (const std::shared_ptr<Held> &held : std::exchange(m_held, {})) {
        QTcpSocket *const socket = held->socket;
        const std::shared_ptr<Connection> connection = socket ? m_connections.value(socket) : nullptr;
        if (!connection)
            continue;
        // Must be cleared before processBuffer(), which does nothing on a busy connection.
        connection->busy = false;
        answer(socket, held->request, held->response);
        processBuffer(socket);
    }
}

int FakeHttpServer::heldCount() const
{
    return static_cast<int>(m_held.size());
}

int FakeHttpServer::parkedCount() const
{
    int silent = 0;
    // A silent connection never enters m_held, since processBuffer() returns before the holding
    // step, so nothing is counted twice: two held and one silent give 3.
    for (const std::shared_ptr<Connection> &connection : m_connections)
        silent += connection->silent ? 1 : 0;
    return heldCount() + silent;
}

int FakeHttpServer::delayedCount() const
{
    return m_delayed;
}

int FakeHttpServer::parkedEverywhere()
{
    int parked = 0;
    for (const FakeHttpServer *server : liveServers())
        parked += server->parkedCount();
    return parked;
}

int FakeHttpServer::delayedEverywhere()
{
    int delayed = 0;
    for (const FakeHttpServer *server : liveServers())
        delayed += server->delayedCount();
    return delayed;
}

void FakeHttpServer::acceptConnections()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // The socket comes as a child of the QTcpServer; this object takes it over and deletes it
        // on disconnect or close.
        socket->setParent(this);
        auto connection = std::make_shared<Connection>();
        connection->id = ++m_connectionCount;
        m_connections.insert(socket, connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (auto c = m_connections.value(socket)) {
                // TCP keeps no message borders: one read may bring half a request or several, so
                // bytes are appended and the parser decides what is complete.
                c->buffer += socket->readAll();
                processBuffer(socket);
            }
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeHttpServer::processBuffer(QTcpSocket *socket)
{
    // Holding the shared pointer keeps the state, and the buffer reference below, valid even if a
    // slot or handler removes the map entry.
    const std::shared_ptr<Connection> connection = m_connections.value(socket);
    QPointer<QTcpSocket> guard(socket);
    while (connection && !connection->busy && !connection->closing) {
        QByteArray &buffer = connection->buffer;
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;

        // Splitting at the line feed leaves a carriage return on each line, which the trimming
        // below removes.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1.")) {
            connection->closing = true;
            rejectAndClose(socket, 400);
            return;
        }

        RecordedRequest request;
        request.method = requestLine.at(0);
        request.connection = connection->id;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray &line = lines.at(i);
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            // Repeated headers are joined in order: "a" and "b" become "a, b". Two Content-Length
            // lines of 5 thus become "5, 5", which fails to parse as a number and gets a 400.
            auto it = request.headers.find(name);
            if (it == request.headers.end())
                request.headers.insert(name, value);
            else
                *it += ", " + value;
        }

        // Bodies are measured by Content-Length alone, so the end of a chunked one, and the start
        // of the next request, could not be found.
        if (request.headers.value("transfer-encoding").toLower().contains("chunked")) {
            connection->closing = true;
            rejectAndClose(socket, 501);
            return;
        }
        qint64 length = 0;
        if (request.headers.contains("content-length")) {
            bool ok = false;
            length = request.headers.value("content-length").toLongLong(&ok);
            if (!ok || length < 0) {
                connection->closing = true;
                rejectAndClose(socket, 400);
                return;
            }
        }
        // With the blank line found at 40 and a length of 10, the request takes 40 + 4 + 10 = 54
        // bytes. Fewer means waiting for the next read; bytes beyond stay for the next pass.
        const qint64 total = headerEnd + 4 + length;
        if (buffer.size() < total)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, total);

        const QByteArray &target = requestLine.at(1);
        const qsizetype question = target.indexOf('?');
        // The query is cut off before decoding, so an encoded question mark stays in the path.
        // "/a%20b?x=1" gives rawPath "/a%20b", path "/a b" and query x=1; routes match on the
        // decoded path.
        request.rawPath = question < 0 ? target : target.left(question);
        request.path = QUrl::fromPercentEncoding(request.rawPath);
        if (question >= 0)
            request.query = QUrlQuery(QString::fromLatin1(target.mid(question + 1)));

        const QByteArray connectionHeader = request.headers.value("connection").toLower();
        // HTTP/1.1 stays open unless told to close; other 1.x versions close unless asked to stay.
        const bool keepAlive = requestLine.at(2) == "HTTP/1.1" ? !connectionHeader.contains("close")
                                                               : connectionHeader.contains("keep-alive");

        m_requests.append(request);
        Q_EMIT requestReceived(request);
        // A slot may have closed the server or spun the event loop, so the socket may be gone by
        // now.
        if (!guard || !m_connections.contains(socket))
            return;

        // Chosen on arrival, even if the answer is then held or delayed, so queued responses are
        // used up in the order requests come in.
        const ScriptedResponse response = responseFor(request);
        if (response.neverAnswer) {
            // Nothing clears this again, so later requests on the connection stay unread in its
            // buffer.
            connection->busy = true;
            connection->silent = true;
            return;
        }
        if (response.dropConnection) {
            connection->closing = true;
            socket->disconnectFromHost();
            return;
        }
        // Set before the waiting branches, so a held or delayed answer also closes its connection
        // when it is finally sent.
        if (!keepAlive)
            connection->closing = true;
        // Holding comes before the delay: a held answer goes out at once on release, whatever its
        // delayMs.
        if (m_holding) {
            connection->busy = true;
            m_held.append(std::make_shared<Held>(Held{socket, request, response}));
            return;
        }
        if (response.delayMs > 0) {
            connection->busy = true;
            ++m_delayed;
            QTimer::singleShot(response.delayMs, this, [this, guarded = QPointer<QTcpSocket>(socket), request, response] {
                // Counted down before the lookup, so the count stays right even when the client
                // has left and the answer is dropped.
                --m_delayed;
                QTcpSocket *const socket = guarded.data();
                const std::shared_ptr<Connection> c = socket ? m_connections.value(socket) : nullptr;
                if (!c)
                    return;
                c->busy = false;
                answer(socket, request, response);
                processBuffer(socket);
            });
            return;
        }
        answer(socket, request, response);
    }
}

ScriptedResponse FakeHttpServer::responseFor(const RecordedRequest &request)
{
    for (qsizetype i = 0; i < m_queue.size(); ++i) {
        if (m_queue.at(i).first.first == request.method && m_queue.at(i).first.second == request.path)
            return m_queue.takeAt(i).second;
    }
    for (const Route &route : std::as_const(m_exact)) {
        if (route.method == request.method && route.path == request.path) {
            const Handler handler = route.handler; // the handler may register routes
            return handler(request);
        }
    }
    const Route *best = nullptr;
    // The longest match wins: with "/api/" and "/api/1/" registered, "/api/1/x" goes to the
    // second.
    for (const Route &route : std::as_const(m_prefix)) {
        if (route.method == request.method && request.path.startsWith(route.path)
            && (!best || route.path.size() > best->path.size()))
            best = &route;
    }
    // Copied, because the handler may change the routes or the fallback while it runs, which could
    // destroy the original.
    const Handler handler = best ? best->handler : m_fallback;
    return handler(request);
}

void FakeHttpServer::answer(QTcpSocket *socket, const RecordedRequest &request, const ScriptedResponse &response)
{
    const std::shared_ptr<Connection> connection = m_connections.value(socket);
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    bool hasType = false;
    bool hasLength = false;
    bool hasConnection = false;
    for (const auto &[name, value] : response.headers) {
        const QByteArray lower = name.toLower();
        hasType = hasType || lower == "content-type";
        hasLength = hasLength || lower == "content-length";
        if (lower == "connection") {
            hasConnection = true;
            // A scripted "Connection: close" really closes the socket, not just the header's
            // promise.
            if (value.toLower().contains("close") && connection)
                connection->closing = true;
        }
        out += name + ": " + value + "\r\n";
    }
    if (!hasType && !response.body.isEmpty())
        out += "Content-Type: application/json\r\n";
    // A scripted length is sent as it stands, even if it differs from the body. For HEAD the
    // body's size is still given though the body is left out.
    if (!hasLength && response.status >= 200 && response.status != 204 && response.status != 304)
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    const bool closeAfter = !connection || connection->closing;
    if (!hasConnection)
        out += closeAfter ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    out += "\r\n";
    if (mayHaveBody(request.method, response.status))
        out += response.body;
    socket->write(out);
    if (closeAfter)
        socket->disconnectFromHost();
}

} // namespace korvo::testing

#include "moc_fakehttpserver.cpp"
