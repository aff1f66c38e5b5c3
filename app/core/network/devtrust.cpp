#include "core/network/devtrust.h"

#include "core/config/buildsettings.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QUrl>

#include <optional>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcDevTrust, "korvo.network.devtrust")

// Set once at start-up on the UI thread, before the first request; read after.
std::optional<QSslConfiguration> &loopbackTls()
{
    static std::optional<QSslConfiguration> tls;
    return tls;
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
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(path, QSsl::Pem);
    if (certificates.isEmpty())
        return false;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(certificates);
    loopbackTls() = tls;
    return true;
}

void trustDevCertificateAuthority()
{
    if (build::devBuild) {
        const QString path = devCaFile();
        if (!trustCaFileForLoopback(path))
            qCWarning(lcDevTrust).noquote() << "no dev CA at" << path << "- run scripts/devcerts.sh";
    }
}

std::optional<QSslConfiguration> devTrustFor(const QUrl &url)
{
    if (loopbackTls() && isLoopbackSecure(url))
        return loopbackTls();
    return std::nullopt;
}

void applyDevTrust(QNetworkRequest &request)
{
    if (std::optional<QSslConfiguration> tls = devTrustFor(request.url()))
        request.setSslConfiguration(*tls);
}

} // namespace korvo
