#include "core/network/devtrust.h"

#include "core/config/buildsettings.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QUrl>

#include <optional>
#include <utility>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcDevTrust, "korvo.network.devtrust")

// The loopback authority, or the file to read it from when a loopback
// address first asks: reading it loads the TLS back-end (the plug-in,
// libssl and its configuration), which start-up does not otherwise need.
// Requests and sockets may ask from any thread.
struct LoopbackTrust {
    QMutex mutex;
    std::optional<QSslConfiguration> tls;
    std::optional<QString> pendingFile;
};

LoopbackTrust &loopbackTrust()
{
    static LoopbackTrust trust;
    return trust;
}

std::optional<QSslConfiguration> loopbackConfigurationFrom(const QString &path)
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(path, QSsl::Pem);
    if (certificates.isEmpty())
        return std::nullopt;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(certificates);
    return tls;
}

void warnNoDevCa(const QString &path)
{
    qCWarning(lcDevTrust).noquote() << "no dev CA at" << path << "- run scripts/devcerts.sh";
}

bool isLoopbackSecure(const QUrl &url)
{
    const QString scheme = url.scheme();
    if (scheme != "https"_L1 && scheme != "wss"_L1)
        return false;
    const QString host = url.host();
    if (host.compare("localhost"_L1, Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
} // namespace

QString devCaFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/korvo-dev/ca.pem"_s;
}

bool trustCaFile(const QString &path)
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(path, QSsl::Pem);
    if (certificates.isEmpty())
        return false;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Setting the list ends Qt's on-demand loading of the system's store, so
    // the system's certificates go in explicitly.
    QList<QSslCertificate> trusted = QSslConfiguration::systemCaCertificates();
    for (const QSslCertificate &certificate : tls.caCertificates()) {
        if (!trusted.contains(certificate))
            trusted.append(certificate);
    }
    for (const QSslCertificate &certificate : certificates) {
        if (!trusted.contains(certificate))
            trusted.append(certificate);
    }
    tls.setCaCertificates(trusted);
    QSslConfiguration::setDefaultConfiguration(tls);
    return true;
}

bool trustCaFileForLoopback(const QString &path)
{
    std::optional<QSslConfiguration> tls = loopbackConfigurationFrom(path);
    if (!tls)
        return false;
    LoopbackTrust &trust = loopbackTrust();
    const QMutexLocker lock(&trust.mutex);
    trust.tls = std::move(tls);
    trust.pendingFile.reset();
    return true;
}

void trustCaFileForLoopbackWhenAsked(const QString &path)
{
    LoopbackTrust &trust = loopbackTrust();
    const QMutexLocker lock(&trust.mutex);
    trust.tls.reset();
    trust.pendingFile = path;
}

void trustDevCertificateAuthority()
{
    if (build::devBuild) {
        const QString path = devCaFile();
        // A missing file is told at once; its certificates are read when a
        // loopback address first asks.
        if (!QFileInfo::exists(path))
            warnNoDevCa(path);
        trustCaFileForLoopbackWhenAsked(path);
    }
}

std::optional<QSslConfiguration> devTrustFor(const QUrl &url)
{
    if (!isLoopbackSecure(url))
        return std::nullopt;
    LoopbackTrust &trust = loopbackTrust();
    const QMutexLocker lock(&trust.mutex);
    if (const std::optional<QString> path = std::exchange(trust.pendingFile, std::nullopt)) {
        trust.tls = loopbackConfigurationFrom(*path);
        if (!trust.tls && QFileInfo::exists(*path))
            warnNoDevCa(*path);
    }
    return trust.tls;
}

void applyDevTrust(QNetworkRequest &request)
{
    if (std::optional<QSslConfiguration> tls = devTrustFor(request.url()))
        request.setSslConfiguration(*tls);
}

} // namespace korvo
