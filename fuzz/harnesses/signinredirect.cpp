// The loopback server that takes the browser's redirect at the end of a
// browser sign-in, fed raw request bytes over a real connection. A head that
// is never finished gets its end added, so every connection is answered or
// dropped. A well-formed request line within the head limit is answered once,
// with the query of its target; any other is dropped unanswered.
#include "guiapp.h"
#include "harness.h"

#include "features/auth/data/loopbackcallbackserver.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace korvo::fuzz {

namespace {

constexpr qsizetype headLimit = 16 * 1024;

struct Calls {
    int count = 0;
    QUrlQuery query;
};

Calls &calls()
{
    static Calls c;
    return c;
}

// The server, made once, on a free loopback port.
quint16 serverPort()
{
    static quint16 port = 0;
    static std::unique_ptr<LoopbackCallbackServer> server;
    if (server)
        return port;
    server = std::make_unique<LoopbackCallbackServer>([](const QUrlQuery &query) {
        ++calls().count;
        calls().query = query;
        return LoopbackReply{200, QByteArrayLiteral("text/plain"), query.queryItemValue(QStringLiteral("code")).toUtf8()};
    });
    for (int attempt = 0; attempt < 20 && port == 0; ++attempt) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            continue;
        const quint16 free = probe.serverPort();
        probe.close();
        if (server->listen(free))
            port = free;
    }
    require(port != 0, "the loopback server cannot listen");
    return port;
}

// The bytes the browser's request leads to, or none when the connection was
// dropped unanswered.
QByteArray exchange(const QByteArray &request)
{
    QTcpSocket client;
    QEventLoop loop;
    QByteArray received;
    QObject::connect(&client, &QTcpSocket::readyRead, &loop, [&] { received += client.readAll(); });
    QObject::connect(&client, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&client, &QTcpSocket::errorOccurred, &loop, [&] {
        if (client.state() == QAbstractSocket::UnconnectedState)
            loop.quit();
    });
    QObject::connect(&client, &QTcpSocket::connected, &loop, [&] { client.write(request); });
    // Only against a server that never closes: a hang is a broken rule.
    bool hung = false;
    QTimer::singleShot(20'000, &loop, [&] {
        hung = true;
        loop.quit();
    });
    client.connectToHost(QHostAddress::LocalHost, serverPort());
    loop.exec();
    require(!hung, "the loopback server neither answers nor drops a finished head");
    received += client.readAll();
    return received;
}

} // namespace

int signInRedirect(const uint8_t *data, size_t size)
{
    ensureGuiApplication();
    QByteArray request = bytes(data, size);
    if (!request.contains("\r\n\r\n"))
        request += "\r\n\r\n";
    calls() = {};
    const QByteArray reply = exchange(request);

    require(calls().count <= 1, "one connection answered twice");
    if (!reply.isEmpty()) {
        require(calls().count == 1, "an answer the handler did not give");
        require(reply.startsWith("HTTP/1.1 200 OK\r\n"), "the answer's status line");
        const qsizetype headEnd = reply.indexOf("\r\n\r\n");
        require(headEnd > 0, "an answer without a head");
        const QByteArray body = reply.mid(headEnd + 4);
        require(reply.left(headEnd).contains("\r\nContent-Length: " + QByteArray::number(body.size())),
                "the answer's length is not its body's");
        require(body == calls().query.queryItemValue(QStringLiteral("code")).toUtf8(), "another answer's body");
    }

    const qsizetype headEnd = request.indexOf("\r\n\r\n");
    if (headEnd + 4 > headLimit)
        return 0; // read in pieces or at once, it may go either way
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const bool wellFormed = requestLine.size() == 3 && requestLine.at(2).startsWith("HTTP/");
    require((calls().count == 1) == wellFormed, "a request line answered or dropped against its form");
    if (wellFormed) {
        const QByteArray target = requestLine.at(1);
        const qsizetype question = target.indexOf('?');
        const QString query = question < 0 ? QString() : QString::fromLatin1(target.mid(question + 1));
        require(calls().query.query() == QUrlQuery(query).query(), "the handler got another query");
        // Nothing followed the head, so the answer is read whole.
        if (headEnd + 4 == request.size())
            require(!reply.isEmpty(), "a well-formed request left unanswered");
    } else {
        require(reply.isEmpty(), "a malformed request answered");
    }
    return 0;
}

} // namespace korvo::fuzz
