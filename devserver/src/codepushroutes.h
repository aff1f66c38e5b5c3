#pragma once
// Code-push patches on the dev backend's HTTPS server, for the dev build's
// update host ("https://localhost:8443/updates"). Only when the dev server
// is started with --offer-patch <n> does it offer a patch; a normal run
// answers 404, so the app stays up to date and nothing nags.
// - GET /updates/codepush/linux/<release>/stable/patch.json: {"patch",
//   "sha256", "url"} for this build's release;
// - GET /updates/codepush/files/<n>/app.so and app.so.sig: the dev build's
//   own module and its detached signature, made at start with the dev
//   publisher key (publisher.key of the dev folder, scripts/devcerts.sh).

#include <QByteArray>
#include <QHttpServer>
#include <QString>

namespace korvo::dev {

struct CodePushOffering {
    int patch = 0;          // 0: nothing is offered
    QString release;        // the dev build's release
    QString modulePath;     // the module served as the patch
    QString origin;         // "https://localhost:8443"
    QByteArray sha256Hex;   // of the module
    QByteArray signature;   // detached, with the dev publisher key
};

// Hashes and signs the module with the PEM private key. Throws
// std::runtime_error naming what is missing or unreadable.
[[nodiscard]] CodePushOffering makeCodePushOffering(int patch, const QString &release, const QString &modulePath,
                                                    const QByteArray &publisherKeyPem, const QString &origin);

void addCodePushRoutes(QHttpServer &server, CodePushOffering offering);

} // namespace korvo::dev
