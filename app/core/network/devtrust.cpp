#include "core/network/devtrust.h"

#include "core/config/buildsettings.h"

#include <QLoggingCategory>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {
Q_LOGGING_CATEGORY(lcDevTrust, "korvo.network.devtrust")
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

void trustDevCertificateAuthority()
{
    if (build::devBuild) {
        const QString path = devCaFile();
        if (!trustCaFile(path))
            qCWarning(lcDevTrust).noquote() << "no dev CA at" << path << "- run scripts/devcerts.sh";
    }
}

} // namespace korvo
