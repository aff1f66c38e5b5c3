#include "devicepushroutes.h"

#include "demoalerts.h"
#include "demosite.h"
#include "identityserver.h"
#include "signinroutes.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

namespace {

QHttpServerResponse deviceDetail(const QString &text, Status status)
{
    return QHttpServerResponse(QJsonObject{{u"detail"_s, text}}, status);
}

bool deviceMayRead(const QJsonObject &claims, const QString &slug)
{
    if (!isDemoSite(slug))
        return false;
    return claims.value(u"fl_super_admin"_s) == QJsonValue(true) || claims.value(u"fl_roles"_s).toObject().contains(slug);
}

bool actingAs(const QHttpServerRequest &request)
{
    return !request.value("X-Acting-As").isEmpty();
}

std::optional<QString> optionalText(const QJsonObject &body, const QString &name)
{
    if (!body.value(name).isString())
        return std::nullopt;
    return body.value(name).toString();
}

bool validDeviceId(const QString &id)
{
    static const QRegularExpression pattern(u"^[0-9a-f]{32}$"_s);
    return pattern.match(id).hasMatch();
}

QString xmlEscaped(const QString &text)
{
    QString out = text.toHtmlEscaped(); // & < > "
    return out.replace(u'\'', u"&apos;"_s);
}

// The launch argument of a pushed alert: the push data pairs, values encoded.
QString alertLaunch(const DemoAlert &alert)
{
    const auto encoded = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v, "!~*'()")); };
    return u"type=alert;clientId="_s + encoded(alert.slug) + u";alertId="_s + encoded(QString::number(alert.id));
}

// The launch argument of a pushed command result.
QString commandResultLaunch(const QString &slug, const QString &runId)
{
    const auto encoded = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v, "!~*'()")); };
    return u"type=command_result;clientId="_s + encoded(slug) + u";runId="_s + encoded(runId);
}

// How a run ended, in a few words for the toast.
QString commandResultWords(const QString &status)
{
    if (status == u"succeeded"_s)
        return u"Done. Every step succeeded."_s;
    if (status == u"partial"_s)
        return u"Partly done. Some steps failed."_s;
    if (status == u"failed"_s)
        return u"Failed. No step succeeded."_s;
    if (status == u"interrupted"_s)
        return u"Interrupted before it finished."_s;
    if (status == u"dispatch_failed"_s)
        return u"Not sent to the site."_s;
    return u"Finished."_s;
}

} // namespace

AlertPush commandResultPush(const QUrl &channel, const QString &slug, const QJsonObject &run)
{
    const QString runId = run.value(u"id"_s).toString();
    const QString title = run.value(u"label"_s).toString();
    const QString body = demoSiteName(slug) + u": "_s + commandResultWords(run.value(u"status"_s).toString());
    QNetworkRequest request(channel);
    request.setRawHeader("X-WNS-Type", "wns/toast");
    request.setRawHeader("X-WNS-Tag", (slug + u":run:"_s + runId).toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"text/xml"_s);
    request.setTransferTimeout(5000);
    const QByteArray toast = (u"<toast launch=\""_s + xmlEscaped(commandResultLaunch(slug, runId)) +
                              u"\"><visual><binding template=\"ToastGeneric\"><text>"_s + xmlEscaped(title) +
                              u"</text><text>"_s + xmlEscaped(body) + u"</text></binding></visual></toast>"_s)
                                 .toUtf8();
    return {request, toast};
}

QByteArray alertPushToast(const DemoAlert &alert)
{
    const QString title = alert.spec.rule;
    const QString body = demoSiteName(alert.slug) + u": "_s + alert.spec.summary;
    return (u"<toast launch=\""_s + xmlEscaped(alertLaunch(alert)) +
            u"\"><visual><binding template=\"ToastGeneric\"><text>"_s + xmlEscaped(title) + u"</text><text>"_s +
            xmlEscaped(body) + u"</text></binding></visual></toast>"_s)
        .toUtf8();
}

AlertPush alertPush(const QUrl &channel, const DemoAlert &alert)
{
    QNetworkRequest request(channel);
    request.setRawHeader("X-WNS-Type", "wns/toast");
    request.setRawHeader("X-WNS-Tag", (alert.slug + u':' + QString::number(alert.id)).toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"text/xml"_s);
    request.setTransferTimeout(5000);
    return {request, alertPushToast(alert)};
}

bool DevicePushRoutes::isStandInChannel(const QUrl &uri)
{
    static const QRegularExpression path(u"^/wns/[A-Za-z0-9_-]{43}$"_s);
    return uri.isValid() && uri.scheme() == u"http"_s && uri.host() == u"127.0.0.1"_s && uri.port() > 0 &&
           uri.userInfo().isEmpty() && !uri.hasQuery() && !uri.hasFragment() && path.match(uri.path()).hasMatch();
}

DevicePushRoutes::DevicePushRoutes(QHttpServer &server, IdentityServer &identity, DemoAlertStore &store,
                                   std::function<void(const QString &)> log)
    : m_identity(identity), m_log(std::move(log))
{
    m_network.setProxy(QNetworkProxy::NoProxy);
    connect(&store, &DemoAlertStore::alertChanged, this, &DevicePushRoutes::onAlertChanged);

    server.route(u"/me/devices"_s, Method::Post, [this](const QHttpServerRequest &request) {
        const std::optional<QJsonObject> claims = m_identity.verifyIdToken(bearerToken(request));
        if (!claims)
            return deviceDetail(u"not_authenticated"_s, Status::Unauthorized);
        if (actingAs(request))
            return deviceDetail(u"a device is registered by its own user, never while viewing as someone"_s,
                                Status::BadRequest);
        const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
        const QString deviceId = body.value(u"deviceId"_s).toString();
        const QUrl channel(body.value(u"channelUri"_s).toString(), QUrl::StrictMode);
        if (!validDeviceId(deviceId))
            return deviceDetail(u"deviceId must be 32 lower-case hexadecimal digits"_s, Status::BadRequest);
        if (!isStandInChannel(channel))
            return deviceDetail(u"channelUri must be a channel of the loopback push stand-in"_s, Status::BadRequest);
        if (!body.value(u"notificationsEnabled"_s).isBool())
            return deviceDetail(u"notificationsEnabled must be a boolean"_s, Status::BadRequest);
        if (!body.value(u"platform"_s).isString())
            return deviceDetail(u"platform must be a text"_s, Status::BadRequest);
        for (const QString &name : {u"label"_s, u"osVersion"_s, u"appVersion"_s}) {
            if (body.contains(name) && !body.value(name).isString())
                return deviceDetail(name + u" must be a text when present"_s, Status::BadRequest);
        }
        const QString email = claims->value(u"email"_s).toString();
        QHash<QString, Device> &devices = m_devices[email];
        if (!devices.contains(deviceId) && devices.size() >= kMaxDevicesPerUser)
            return deviceDetail(u"too many devices"_s, Status::BadRequest);
        Device &device = devices[deviceId];
        device.channel = channel;
        device.notificationsEnabled = body.value(u"notificationsEnabled"_s).toBool();
        device.claims = *claims;
        device.platform = body.value(u"platform"_s).toString();
        device.label = optionalText(body, u"label"_s);
        device.osVersion = optionalText(body, u"osVersion"_s);
        device.appVersion = optionalText(body, u"appVersion"_s);
        if (m_log) {
            m_log(u"device %1… registered for %2 (%3, %4, notifications %5)"_s.arg(
                deviceId.left(8), email, device.label.value_or(u"no name"_s), device.appVersion.value_or(u"no version"_s),
                device.notificationsEnabled ? u"on"_s : u"off"_s));
        }
        return QHttpServerResponse(Status::NoContent);
    });

    server.route(u"/me/devices/mute"_s, Method::Put, [this](const QHttpServerRequest &request) {
        const std::optional<QJsonObject> claims = m_identity.verifyIdToken(bearerToken(request));
        if (!claims)
            return deviceDetail(u"not_authenticated"_s, Status::Unauthorized);
        if (actingAs(request))
            return deviceDetail(u"a device is muted by its own user, never while viewing as someone"_s,
                                Status::BadRequest);
        const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
        const QJsonValue until = body.value(u"mutedUntil"_s);
        const auto device = m_devices[claims->value(u"email"_s).toString()].find(body.value(u"deviceId"_s).toString());
        if (device == m_devices[claims->value(u"email"_s).toString()].end())
            return deviceDetail(u"unknown device"_s, Status::NotFound);
        if (!until.isNull() && !until.isDouble())
            return deviceDetail(u"mutedUntil must be epoch seconds or null"_s, Status::BadRequest);
        device->mutedUntil = until.isNull() ? std::nullopt
                                            : std::optional(QDateTime::fromSecsSinceEpoch(qint64(until.toDouble()), Qt::UTC));
        return QHttpServerResponse(Status::NoContent);
    });
}

std::optional<QUrl> DevicePushRoutes::channelOf(const QString &email, const QString &deviceId) const
{
    const auto user = m_devices.find(email);
    if (user == m_devices.end() || !user->contains(deviceId) || user->value(deviceId).channel.isEmpty())
        return std::nullopt;
    return user->value(deviceId).channel;
}

std::optional<QJsonObject> DevicePushRoutes::registrationOf(const QString &email, const QString &deviceId) const
{
    const auto user = m_devices.find(email);
    if (user == m_devices.end() || !user->contains(deviceId))
        return std::nullopt;
    const Device device = user->value(deviceId);
    QJsonObject seen{{u"channelUri"_s, device.channel.toString()},
                     {u"platform"_s, device.platform},
                     {u"notificationsEnabled"_s, device.notificationsEnabled}};
    if (device.label)
        seen.insert(u"label"_s, *device.label);
    if (device.osVersion)
        seen.insert(u"osVersion"_s, *device.osVersion);
    if (device.appVersion)
        seen.insert(u"appVersion"_s, *device.appVersion);
    return seen;
}

void DevicePushRoutes::onAlertChanged(const DemoAlert &alert, DemoAlertChange change)
{
    if (change != DemoAlertChange::created || alert.spec.severity != u"critical"_s)
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto user = m_devices.cbegin(); user != m_devices.cend(); ++user) {
        for (auto device = user->cbegin(); device != user->cend(); ++device) {
            const bool muted = device->mutedUntil && *device->mutedUntil > now;
            if (!device->channel.isEmpty() && device->notificationsEnabled && !muted &&
                deviceMayRead(device->claims, alert.slug))
                send(user.key(), device.key(), alert);
        }
    }
}

void DevicePushRoutes::send(const QString &email, const QString &deviceId, const DemoAlert &alert)
{
    const AlertPush push = alertPush(m_devices[email][deviceId].channel, alert);
    post(email, deviceId, push, u"alert #%1"_s.arg(alert.id));
}

void DevicePushRoutes::pushCommandResult(const QString &email, const QString &slug, const QJsonObject &run)
{
    const auto user = m_devices.constFind(email);
    if (user == m_devices.cend())
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto device = user->cbegin(); device != user->cend(); ++device) {
        const bool muted = device->mutedUntil && *device->mutedUntil > now;
        if (!device->channel.isEmpty() && device->notificationsEnabled && !muted && deviceMayRead(device->claims, slug))
            post(email, device.key(), commandResultPush(device->channel, slug, run),
                 u"run "_s + run.value(u"id"_s).toString());
    }
}

void DevicePushRoutes::post(const QString &email, const QString &deviceId, const AlertPush &push, const QString &what)
{
    const QUrl channel = push.request.url();
    QNetworkReply *reply = m_network.post(push.request, push.body);
    connect(reply, &QNetworkReply::finished, this, [this, reply, email, deviceId, channel, what] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool gone = reply->error() == QNetworkReply::ConnectionRefusedError || status == 404 || status == 410;
        if (gone) {
            // Only the channel that refused: the device may have registered a new one since.
            auto user = m_devices.find(email);
            if (user != m_devices.end() && user->contains(deviceId) && (*user)[deviceId].channel == channel)
                (*user)[deviceId].channel.clear();
        }
        if (m_log) {
            m_log(u"push for %1 to device %2…: %3"_s.arg(what, deviceId.left(8),
                                                      status ? QString::number(status) : reply->errorString()) +
                  (gone ? u" (channel gone)"_s : QString()));
        }
        Q_EMIT pushed(deviceId, status);
    });
}

} // namespace korvo::dev
