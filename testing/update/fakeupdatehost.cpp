#include "update/fakeupdatehost.h"

#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <functional>
#include <memory>

namespace korvo::testing {

namespace {

template<typename T, void (*Free)(T *)>
using OwnedUpdateSsl = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

QByteArray updateHostPem(const std::function<int(BIO *)> &write)
{
    OwnedUpdateSsl<BIO, BIO_free_all> bio(BIO_new(BIO_s_mem()));
    write(bio.get());
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

std::pair<QSslCertificate, QSslKey> updateHostCertificate()
{
    OwnedUpdateSsl<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    OwnedUpdateSsl<X509, X509_free> cert(X509_new());
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 7);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600 * 24);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    for (const auto &[nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, {NID_basic_constraints, "critical,CA:TRUE"}}) {
        OwnedUpdateSsl<X509_EXTENSION, X509_EXTENSION_free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
        X509_add_ext(cert.get(), ext.get(), -1);
    }
    X509_sign(cert.get(), key.get(), EVP_sha256());
    const QByteArray certPem = updateHostPem([&](BIO *bio) { return PEM_write_bio_X509(bio, cert.get()); });
    const QByteArray keyPem = updateHostPem(
        [&](BIO *bio) { return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    return {QSslCertificate(certPem), QSslKey(keyPem, QSsl::Ec)};
}

} // namespace

FakeUpdateHost::FakeUpdateHost(QObject *parent)
    : QObject(parent)
    , m_server(new QSslServer(this))
{
    // One certificate for every fake host of the process: TLS finds an
    // issuer by its name, so two trusted certificates named alike would
    // shadow each other.
    static const std::pair<QSslCertificate, QSslKey> made = updateHostCertificate();
    const auto &[certificate, key] = made;
    m_certificate = certificate;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    m_server->setSslConfiguration(tls);
    connect(m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *next = m_server->nextPendingConnection()) {
            auto *socket = qobject_cast<QSslSocket *>(next);
            if (!socket)
                continue;
            socket->setParent(this);
            connect(socket, &QSslSocket::readyRead, this, [this, socket] { onReadable(socket); });
            connect(socket, &QSslSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
            if (socket->bytesAvailable() > 0)
                onReadable(socket);
        }
    });
}

FakeUpdateHost::~FakeUpdateHost() = default;

bool FakeUpdateHost::listen() { return m_server->listen(QHostAddress::LocalHost, 0); }

QUrl FakeUpdateHost::baseUrl() const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_server->serverPort()));
}

QUrl FakeUpdateHost::url(const QString &path) const { return QUrl(baseUrl().toString() + path); }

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
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    buffer.clear();
    const QString path = requestLine.size() >= 2 ? QString::fromUtf8(requestLine.at(1)) : QString();
    m_requested << path;
    const auto found = m_files.constFind(path);
    const HostedFile file = found != m_files.constEnd() ? *found : HostedFile{404, "not found", -1};
    QByteArray head = "HTTP/1.1 " + QByteArray::number(file.status) + " X\r\nContent-Type: application/octet-stream\r\n"
        + "Content-Length: " + QByteArray::number(file.body.size()) + "\r\n";
    if (file.stallAfter < 0)
        head += "Connection: close\r\n";
    head += "\r\n";
    socket->write(head);
    if (file.stallAfter >= 0) {
        socket->write(file.body.left(file.stallAfter));  // and then silence
        return;
    }
    socket->write(file.body);
    socket->disconnectFromHost();
}

} // namespace korvo::testing
