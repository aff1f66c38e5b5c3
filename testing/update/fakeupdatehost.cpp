/*
 * Serves files held in memory over HTTPS on a loopback port. Bytes of each connection gather in a
 * buffer of its own until the request header is complete; then the path is recorded, looked up and
 * answered, either in full or with a body that stops partway. Call listen() before asking for a
 * URL, since the port is known only then, and trust the certificate before the client under test
 * takes its TLS configuration.
 */
#include "update/fakeupdatehost.h"

#include "signing/testpublisher.h"

#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace korvo::testing {

FakeUpdateHost::FakeUpdateHost(QObject *parent)
    : QObject(parent)
    , m_server(new QSslServer(this))
{
    // One certificate for every fake host of the process: TLS finds an
    // issuer by its name, so two trusted certificates named alike would
    // shadow each other.
    static const std::pair<QSslCertificate, QSslKey> made = makeLoopbackTlsCertificate();
    const auto &[certificate, key] = made;
    m_certificate = certificate;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    m_server->setSslConfiguration(tls);
    connect(m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        // One signal may stand for several waiting connections, so the queue is drained.
        while (QTcpSocket *next = m_server->nextPendingConnection()) {
            auto *socket = qobject_cast<QSslSocket *>(next);
            if (!socket)
                continue;
            socket->setParent(this);
            connect(socket, &QSslSocket::readyRead, this, [this, socket] { onReadable(socket); });
            connect(socket, &QSslSocket::disconnected, this, [this, socket] {
                // Buffers are keyed by socket pointer; dropping the entry keeps a later socket at
                // the same address from inheriting old bytes.
                m_buffers.remove(socket);
                socket->deleteLater();
            });
            // Bytes that arrived before readyRead was connected may bring no further signal, so
            // they are read now.
            if (socket->bytesAvailable() > 0)
                onReadable(socket);
        }
    });
}

FakeUpdateHost::~FakeUpdateHost() = default;

// Port 0 lets the system pick a free one, so hosts can run side by side.
bool FakeUpdateHost::listen() { return m_server->listen(QHostAddress::LocalHost, 0); }

QUrl FakeUpdateHost::baseUrl() const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_server->serverPort()));
}

// `path` needs its leading slash, as the base URL ends with the port.
QUrl FakeUpdateHost::url(const QString &path) const { return QUrl(baseUrl().toString() + path); }

// Changes the process-wide default, which reaches only configurations taken from it afterwards.
// Repeated calls add the certificate once.
void FakeUpdateHost::trustInDefaultConfiguration() const
{
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    if (trusting.caCertificates().contains(m_certificate))
        return;
    trusting.addCaCertificate(m_certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
}

void FakeUpdateHost::serve(const QString &path, HostedFile file) { m_files.insert(path, std::move(file)); }

void FakeUpdateHost::remove(const QString &path) { m_files.remove(path); }

void FakeUpdateHost::onReadable(QSslSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // A request can arrive in pieces; until the blank line is there, the bytes wait in the buffer
    // for the next call.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    // "GET /a HTTP/1.1" splits into three parts, and part 1 is the path, with any query still
    // attached.
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    buffer.clear();
    const QString path = requestLine.size() >= 2 ? QString::fromUtf8(requestLine.at(1)) : QString();
    m_requested << path;
    const auto found = m_files.constFind(path);
    const HostedFile file = found != m_files.constEnd() ? *found : HostedFile{404, "not found", -1};
    QByteArray head = "HTTP/1.1 " + QByteArray::number(file.status) + " X\r\nContent-Type: application/octet-stream\r\n"
        + "Content-Length: " + QByteArray::number(file.body.size()) + "\r\n";
    // A stalled answer still announces the full length: with a 10-byte body and `stallAfter` 4,
    // the client gets 4 bytes and waits for 6 more on an open connection.
    if (file.stallAfter < 0)
        head += "Connection: close\r\n";
    head += "\r\n";
    socket->write(head);
    if (file.stallAfter >= 0) {
        socket->write(file.body.left(file.stallAfter));  // and then silence
        return;
    }
    socket->write(file.body);
    // Closes only after the bytes still queued have been written.
    socket->disconnectFromHost();
}

} // namespace korvo::testing
