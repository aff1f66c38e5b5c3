#pragma once
// The dev update host, on the backend's server below "/updates" (the dev
// build's update host is https://localhost:8443/updates):
// - GET /updates/linux/production/manifest.json: {"build", "version", "url",
//   "sha256"}. It offers the running dev build's own version and build 0, so
//   a normal run finds nothing newer; with the offer switched on it offers
//   the same version with a higher build, which the dev app downloads.
// - GET /updates/linux/production/<file>.deb and <file>.deb.sig: a tiny fake
//   package made at start (apt-get refuses it, so "Install & reopen" ends in
//   the installer's failure, never in a changed system) and its detached
//   SHA-256 signature by the dev publisher (publisher.key of the dev folder).
// - POST /dev/updates/offer {"newer": bool}: switches the offer; loopback
//   with the dev folder's token in "X-Dev-Token" only (else 403).

#include <QByteArray>
#include <QHttpServer>
#include <QString>

namespace korvo::dev {

class UpdateRoutes {
public:
    struct Settings {
        QString version;             // the version the manifest names
        QByteArray publisherKeyPem;  // signs the package
        QByteArray devToken;
        bool offerNewer = false;
    };
    // `publicBase`: the server's own address as the app reaches it
    // ("https://localhost:8443"), for the package's "url".
    UpdateRoutes(QHttpServer &server, Settings settings, QString publicBase);
    void setPublicBase(QString base) { m_publicBase = std::move(base); }

    [[nodiscard]] static constexpr qint64 newerBuild() { return 1'000'000; }
    [[nodiscard]] const QByteArray &package() const { return m_package; }
    [[nodiscard]] bool offersNewer() const { return m_settings.offerNewer; }

private:
    [[nodiscard]] QString packageName() const;

    Settings m_settings;
    QString m_publicBase;
    QByteArray m_package;
    QByteArray m_signature;
};

} // namespace korvo::dev
