/*
 * Answers HTTPS requests by exact URL path from a table that serve() and remove() can change
 * between requests. Each path is logged before the answer is chosen, so stalled and unknown paths
 * count as requested too.
 */
#include "codepush/fakeupdatehost.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>

namespace korvo::testing {

FakeUpdateHost::FakeUpdateHost(const QSslConfiguration &tls, QObject *parent) : QAbstractHttpServer(parent)
{
    sslSetup(tls);
}

bool FakeUpdateHost::start()
{
    // Port 0 lets the system pick a free port; listen() returns the chosen one, or 0 on failure.
    m_port = listen(QHostAddress::LocalHost, 0);
    return m_port != 0;
}

QString FakeUpdateHost::origin() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_port); }

void FakeUpdateHost::serve(const QString &path, QByteArray body, int status)
{
    m_answers.insert(path, Answer{status, std::move(body)});
}

void FakeUpdateHost::remove(const QString &path) { m_answers.remove(path); }

bool FakeUpdateHost::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QString path = request.url().path();
    m_requested << path;
    // Returning true claims the request although no responder was made, so the client waits until
    // it gives up.
    if (m_stalled.contains(path))
        return true;
    QHttpServerResponder responder = makeResponder(request, socket);
    const auto found = m_answers.constFind(path);
    if (found == m_answers.constEnd()) {
        responder.write(QByteArrayLiteral("{\"detail\":\"not found\"}"), {{"Content-Type", "application/json"}},
                        QHttpServerResponder::StatusCode::NotFound);
        return true;
    }
    responder.write(found->body, {{"Content-Type", "application/octet-stream"}},
                    static_cast<QHttpServerResponder::StatusCode>(found->status));
    return true;
}

// The base class calls this when handleRequest() returns false, which it does on none of its
// paths.
void FakeUpdateHost::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write(QHttpServerResponder::StatusCode::NotFound);
}

} // namespace korvo::testing
