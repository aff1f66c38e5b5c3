/*
 * Serves a fake update: a manifest, the package it points to and the package's signature, plus a
 * switch for offering a newer build. Package and signature are made once in the constructor, while
 * the manifest is built per request, so flipping the switch or calling setPublicBase shows in the
 * next answer. The handlers capture this object, so it must stay in place for as long as the
 * routes can be called.
 */
#include "updateroutes.h"

#include "devalertroutes.h"

#include "signing/testpublisher.h"

#include <QCryptographicHash>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

namespace {
constexpr auto kUpdateDir = "/updates/linux/production/";
} // namespace

UpdateRoutes::UpdateRoutes(QHttpServer &server, Settings settings, QString publicBase)
    : m_settings(std::move(settings)), m_publicBase(std::move(publicBase))
{
    // An "ar" archive header and a note: it looks like a package to a
    // download and is refused by any installer.
    m_package = QByteArrayLiteral("!<arch>\nkorvo-dev-update: not an installable package; made by korvo-devserver\n");
    // Without a key the signature stays empty, and the ".sig" request below is then answered 404
    // rather than with an empty file.
    if (!m_settings.publisherKeyPem.isEmpty())
        m_signature = korvo::testing::TestPublisher{m_settings.publisherKeyPem, {}}.sign(m_package);

    // Has to be registered before the <arg> route: routes are tried in order, and that one would
    // match "manifest.json" too and answer 404.
    server.route(QString::fromLatin1(kUpdateDir) + u"manifest.json"_s, Method::Get, [this] {
        // The hash is computed from the same bytes the package route sends, so the two cannot
        // disagree.
        const QJsonObject manifest{
            {u"build"_s, m_settings.offerNewer ? newerBuild() : 0},
            {u"version"_s, m_settings.version},
            {u"url"_s, m_publicBase + QString::fromLatin1(kUpdateDir) + packageName()},
            {u"sha256"_s, QString::fromLatin1(QCryptographicHash::hash(m_package, QCryptographicHash::Sha256).toHex())},
        };
        return QHttpServerResponse(manifest, Status::Ok);
    });
    server.route(QString::fromLatin1(kUpdateDir) + u"<arg>"_s, Method::Get, [this](const QString &file) {
        if (file == packageName())
            return QHttpServerResponse("application/vnd.debian.binary-package", m_package, Status::Ok);
        if (file == packageName() + u".sig"_s && !m_signature.isEmpty())
            return QHttpServerResponse("application/octet-stream", m_signature, Status::Ok);
        return QHttpServerResponse(QJsonObject{{u"detail"_s, u"not found"_s}}, Status::NotFound);
    });
    server.route(u"/dev/updates/offer"_s, Method::Post, [this](const QHttpServerRequest &request) {
        if (!isDevCaller(m_settings.devToken, request))
            return QHttpServerResponse(QJsonObject{{u"detail"_s, u"forbidden"_s}}, Status::Forbidden);
        // A body that is not an object, or a "newer" that is not a boolean, reads as false and
        // switches the offer off.
        m_settings.offerNewer = QJsonDocument::fromJson(request.body()).object().value(u"newer"_s).toBool();
        return QHttpServerResponse(QJsonObject{{u"newer"_s, m_settings.offerNewer}}, Status::Ok);
    });
}

QString UpdateRoutes::packageName() const { return u"korvo-dev-update.deb"_s; }

} // namespace korvo::dev
