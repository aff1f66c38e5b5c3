/*
 * Parses the update manifest and decides whether its release is newer than the running one.
 * readUpdateManifest checks the JSON form first, then the types of the keys, then the version text
 * and the address, and stops at the first problem with its reason in error. isNewerOffer works on
 * a manifest that has been read, comparing versions before builds.
 */
#include "features/update/data/updatemanifest.h"

#include "core/device/versioncompare.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QUrl>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The error pointer is optional, so callers that don't want the reason may pass null.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

qint64 wholeBuild(double value)
{
    // A fraction is cut off; a value beyond the 64-bit range is held at its edge.
    const double cut = std::trunc(value);
    // Converting a double outside the qint64 range is undefined, so the bounds sit just inside
    // 2^63, about 9.223e18. For example 41.9 becomes 41, and 1e19 becomes the largest qint64.
    if (cut >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (cut <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(cut);
}

} // namespace

bool isUsableVersionText(const QString &version)
{
    for (const QChar c : version) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'.'
            || u == u'-' || u == u'+' || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}

std::optional<UpdateManifest> readUpdateManifest(const QByteArray &body, QString *error)
{
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parse);
    if (parse.error != QJsonParseError::NoError) {
        fail(error, u"not JSON: "_s + parse.errorString());
        return std::nullopt;
    }
    if (!document.isObject()) {
        fail(error, u"not a JSON object"_s);
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const QJsonValue build = object.value("build"_L1);
    const QJsonValue version = object.value("version"_L1);
    const QJsonValue url = object.value("url"_L1);
    const QJsonValue sha256 = object.value("sha256"_L1);
    if (!build.isDouble() || !std::isfinite(build.toDouble())) {
        fail(error, u"\"build\" is missing or not a number"_s);
        return std::nullopt;
    }
    // A missing key yields an undefined value, which is not a string either, so one test covers
    // both cases.
    for (const auto &[name, value] : {std::pair{"version", version}, {"url", url}, {"sha256", sha256}}) {
        if (!value.isString()) {
            fail(error, u"\"%1\" is missing or not a string"_s.arg(QLatin1StringView(name)));
            return std::nullopt;
        }
    }
    UpdateManifest manifest;
    manifest.build = wholeBuild(build.toDouble());
    manifest.version = version.toString();
    manifest.url = url.toString();
    // Lower case matches the hexadecimal digest that downloadToFile returns, so the two can be
    // compared as text.
    manifest.sha256 = sha256.toString().toLower();
    if (!isUsableVersionText(manifest.version)) {
        fail(error, u"\"version\" holds a character not allowed in a file name"_s);
        return std::nullopt;
    }
    // The installer comes only over an authenticated connection.
    const QUrl address(manifest.url, QUrl::StrictMode);
    if (!address.isValid() || address.scheme() != "https"_L1 || address.host().isEmpty()) {
        fail(error, u"\"url\" is not an https address"_s);
        return std::nullopt;
    }
    return manifest;
}

// The build only breaks a tie between versions. Running 1.4.0 build 120, an offer of 1.4.0 build
// 121 is newer, while 1.3.9 build 500 is not.
bool isNewerOffer(const QString &runningVersion, const QString &runningBuild, const UpdateManifest &offer)
{
    bool numeric = false;
    const qint64 parsed = runningBuild.trimmed().toLongLong(&numeric);
    const qint64 running = numeric ? parsed : 0;
    if (isOlderVersion(runningVersion, offer.version))
        return true;
    if (isOlderVersion(offer.version, runningVersion))
        return false;
    // The comparison is strict, so the release already running is not offered again.
    return offer.build > running;
}

} // namespace korvo
