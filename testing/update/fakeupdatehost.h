#pragma once
// The update host as tests need it: HTTPS on 127.0.0.1 with a self-signed
// certificate made on the spot (the process trusts it through
// trustInDefaultConfiguration()), files served by path, and answers that
// stop part-way and stay silent (a stalled download).

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSslCertificate>
#include <QStringList>
#include <QUrl>

class QSslServer;
class QSslSocket;

namespace korvo::testing {

struct HostedFile {
    int status = 200;
    QByteArray body;
    // Send this many bytes of the body, then nothing more (the length header
    // still promises the whole body); -1 sends it all.
    qsizetype stallAfter = -1;
};

class FakeUpdateHost : public QObject {
    Q_OBJECT
public:
    explicit FakeUpdateHost(QObject *parent = nullptr);
    ~FakeUpdateHost() override;

    bool listen();
    [[nodiscard]] QUrl baseUrl() const;  // https://127.0.0.1:<port>
    [[nodiscard]] QUrl url(const QString &path) const;
    // Adds the host's certificate to the process's default TLS configuration.
    void trustInDefaultConfiguration() const;

    void serve(const QString &path, HostedFile file);
    void remove(const QString &path);
    [[nodiscard]] QStringList requestedPaths() const { return m_requested; }
    [[nodiscard]] int count(const QString &path) const { return static_cast<int>(m_requested.count(path)); }
    void clearRequests() { m_requested.clear(); }

private:
    void onReadable(QSslSocket *socket);

    QSslServer *m_server = nullptr;
    QSslCertificate m_certificate;
    QHash<QString, HostedFile> m_files;
    QHash<QSslSocket *, QByteArray> m_buffers;
    QStringList m_requested;
};

} // namespace korvo::testing
