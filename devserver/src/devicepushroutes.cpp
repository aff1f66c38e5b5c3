/*
 * Keeps a per-user registry of devices in memory and posts toast notifications to the loopback
 * channels they registered. The HTTP routes fill, list, mute and delete entries in m_devices,
 * which devicesOf() seeds with demo devices on first use. New critical alerts arrive through a
 * signal from the alert store and command results through pushCommandResult(); both pick the
 * eligible devices and hand each push to post(). Replies come back asynchronously, and post() then
 * clears a channel that has gone. Test pushes take a path of their own, with a minimum spacing per
 * device.
 */
#include "devicepushroutes.h"

#include "demoalerts.h"
#include "demosite.h"
#include "identityserver.h"
#include "signinroutes.h"

#include <QCryptographicHash>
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
    // An unknown site is refused before the claims are looked at, so even a super admin gets no
    // push for it.
    if (!isDemoSite(slug))
        return false;
    // The super admin claim must be the JSON boolean true; the text "true" does not count. For the
    // others it is enough that the roles object has the site as a key, whatever the role is.
    return claims.value(u"fl_super_admin"_s) == QJsonValue(true) || claims.value(u"fl_roles"_s).toObject().contains(slug);
}

bool actingAs(const QHttpServerRequest &request)
{
    // Tests only that the header has a value, not that a view-as session exists, so an empty
    // header counts as none.
    return !request.value("X-Acting-As").isEmpty();
}

std::optional<QString> optionalText(const QJsonObject &body, const QString &name)
{
    // A missing field gives nullopt, while an empty text is kept as a value.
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
    // The apostrophe is replaced after toHtmlEscaped(), so the ampersand of "&apos;" is not
    // escaped again: a'b&c becomes a&apos;b&amp;c.
    QString out = text.toHtmlEscaped(); // & < > "
    return out.replace(u'\'', u"&apos;"_s);
}

// The launch argument of a pushed alert: the push data pairs, values encoded.
QString alertLaunch(const DemoAlert &alert)
{
    // Encoding turns ";" into %3B and "=" into %3D, so a value cannot add or split a pair. The
    // listed characters stay as they are, the apostrophe among them, so the result still needs
    // xmlEscaped() before it enters the toast. Alert 7 at north-basin gives
    // "type=alert;clientId=north-basin;alertId=7".
    const auto encoded = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v, "!~*'()")); };
    return u"type=alert;clientId="_s + encoded(alert.slug) + u";alertId="_s + encoded(QString::number(alert.id));
}

// The launch argument of a pushed command result.
QString commandResultLaunch(const QString &slug, const QString &runId)
{
    // The same encoding as in alertLaunch(), so that both kinds of launch argument can be decoded
    // in one way.
    const auto encoded = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v, "!~*'()")); };
    return u"type=command_result;clientId="_s + encoded(slug) + u";runId="_s + encoded(runId);
}

// How a run ended, in a few words for the toast.
QString commandResultWords(const QString &status)
{
    // The match is exact; any other status, an empty one included, falls through to the neutral
    // "Finished."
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
    // A field that is missing from the run reads as an empty text, so an incomplete run still
    // yields a push.
    const QString runId = run.value(u"id"_s).toString();
    const QString title = run.value(u"label"_s).toString();
    const QString body = demoSiteName(slug) + u": "_s + commandResultWords(run.value(u"status"_s).toString());
    QNetworkRequest request(channel);
    request.setRawHeader("X-WNS-Type", "wns/toast");
    // The ":run:" part keeps these tags apart from alert tags: run 12 has "north-basin:run:12",
    // alert 12 has "north-basin:12".
    request.setRawHeader("X-WNS-Tag", (slug + u":run:"_s + runId).toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"text/xml"_s);
    // In milliseconds: a channel that stalls for 5 s ends the request with an error, so the
    // finished handler in post() still runs. That error alone does not mark the channel as gone.
    request.setTransferTimeout(5000);
    // The launch argument stands inside a double-quoted attribute and the texts inside elements;
    // xmlEscaped() covers both places, so a label with a quote or "<" cannot break the XML.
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
    // Escaping comes last, over the finished texts, so rule names and summaries can hold any
    // markup characters.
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
    // The channels are on loopback, so requests go straight there, whatever proxy the system or
    // application sets.
    m_network.setProxy(QNetworkProxy::NoProxy);
    // With this object as the receiver, Qt drops the connection when it is destroyed. The route
    // handlers below capture the bare pointer instead, so this object must outlive the server's
    // routes.
    connect(&store, &DemoAlertStore::alertChanged, this, &DevicePushRoutes::onAlertChanged);

    server.route(u"/me/devices"_s, Method::Post, [this](const QHttpServerRequest &request) {
        const std::optional<QJsonObject> claims = m_identity.verifyIdToken(bearerToken(request));
        if (!claims)
            return deviceDetail(u"not_authenticated"_s, Status::Unauthorized);
        if (actingAs(request))
            return deviceDetail(u"a device is registered by its own user, never while viewing as someone"_s,
                                Status::BadRequest);
        // A body that is not a JSON object becomes an empty object, which the deviceId check then
        // refuses with 400.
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
            // A field that is present as null is refused as well; only leaving it out means no
            // value.
            if (body.contains(name) && !body.value(name).isString())
                return deviceDetail(name + u" must be a text when present"_s, Status::BadRequest);
        }
        const QString email = claims->value(u"email"_s).toString();
        // From here on the entry exists and is seeded, so the demo devices count toward the limit:
        // while all three remain, 17 others fit.
        QHash<QString, Device> &devices = devicesOf(email);
        // A known id passes even at the limit, because registering again replaces its data and
        // adds no entry.
        if (!devices.contains(deviceId) && devices.size() >= kMaxDevicesPerUser)
            return deviceDetail(u"too many devices"_s, Status::BadRequest);
        // Creates the entry or reuses the old one. Fields not assigned below survive a new
        // registration, above all mutedUntil, so a device stays muted when it renews its channel.
        Device &device = devices[deviceId];
        device.channel = channel;
        device.notificationsEnabled = body.value(u"notificationsEnabled"_s).toBool();
        // A snapshot that deviceMayRead() uses for later pushes. A change of the user's roles
        // takes effect here only when the device registers again.
        device.claims = *claims;
        device.platform = body.value(u"platform"_s).toString();
        // A text left out this time clears the one stored earlier.
        device.label = optionalText(body, u"label"_s);
        device.osVersion = optionalText(body, u"osVersion"_s);
        device.appVersion = optionalText(body, u"appVersion"_s);
        device.notificationsReported = device.notificationsEnabled;
        device.updatedAt = QDateTime::currentDateTimeUtc();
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
        // A missing mutedUntil is undefined rather than null, so it is refused below; only an
        // explicit null lifts the mute.
        const QJsonValue until = body.value(u"mutedUntil"_s);
        QHash<QString, Device> &devices = devicesOf(claims->value(u"email"_s).toString());
        const auto device = devices.find(body.value(u"deviceId"_s).toString());
        if (device == devices.end())
            return deviceDetail(u"unknown device"_s, Status::NotFound);
        if (!until.isNull() && !until.isDouble())
            return deviceDetail(u"mutedUntil must be epoch seconds or null"_s, Status::BadRequest);
        // Fractions of a second are cut off. A time already past is stored too, but mutes nothing,
        // since each reader compares it with the current time.
        device->mutedUntil = until.isNull() ? std::nullopt
                                            : std::optional(QDateTime::fromSecsSinceEpoch(qint64(until.toDouble()), Qt::UTC));
        return QHttpServerResponse(Status::NoContent);
    });

    server.route(u"/me/devices"_s, Method::Get, [this](const QHttpServerRequest &request) {
        Owner owner = ownerOf(request);
        // The response type can only be moved, hence the non-const owner and the std::move.
        if (!owner.email)
            return std::move(*owner.refusal);
        return QHttpServerResponse(QJsonObject{{u"devices"_s, listOf(*owner.email)}});
    });

    server.route(u"/me/devices/<arg>"_s, Method::Delete, [this](const QString &deviceId, const QHttpServerRequest &request) {
        Owner owner = ownerOf(request);
        if (!owner.email)
            return std::move(*owner.refusal);
        // A deleted demo device stays away, because m_seeded still holds the e-mail and
        // devicesOf() does not add it again.
        if (!devicesOf(*owner.email).remove(deviceId))
            return deviceDetail(u"unknown device"_s, Status::NotFound);
        if (m_log)
            m_log(u"device %1… removed from %2"_s.arg(deviceId.left(8), *owner.email));
        return QHttpServerResponse(Status::NoContent);
    });

    server.route(u"/me/devices/<arg>/test"_s, Method::Post, [this](const QString &deviceId, const QHttpServerRequest &request) {
        // Takes the token's own user rather than ownerOf(), which would follow a view-as session.
        const std::optional<QJsonObject> claims = m_identity.verifyIdToken(bearerToken(request));
        if (!claims)
            return deviceDetail(u"not_authenticated"_s, Status::Unauthorized);
        if (actingAs(request))
            return deviceDetail(u"a test push is sent by the device's own user, never while viewing as someone"_s,
                                Status::BadRequest);
        return testPush(claims->value(u"email"_s).toString(), deviceId);
    });
}

QHash<QString, DevicePushRoutes::Device> &DevicePushRoutes::devicesOf(const QString &email)
{
    // Creates the user's map if there is none. The returned reference may dangle once another
    // e-mail is inserted into m_devices, so use it before looking up another user.
    QHash<QString, Device> &devices = m_devices[email];
    if (m_seeded.contains(email))
        return devices;
    // Marked separately from the map's content, so that a user who deletes every device does not
    // get the demo ones back.
    m_seeded.insert(email);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Derived from the e-mail and a number, so each account's demo ids stay the same after a
    // restart. MD5 in hexadecimal gives 32 lower-case digits, the form validDeviceId() expects.
    const auto demoId = [&email](int n) {
        return QString::fromLatin1(
            QCryptographicHash::hash((email + u"#demo-device-"_s + QString::number(n)).toUtf8(), QCryptographicHash::Md5)
                .toHex());
    };
    Device phone;
    phone.demo = true;
    phone.platform = u"android"_s;
    phone.label = u"Pixel 8"_s;
    phone.osVersion = u"Android 14"_s;
    phone.appVersion = u"3.1.0"_s;
    phone.notificationsEnabled = true;
    phone.notificationsReported = true;
    // For the first three hours this phone lists receivingPush false because of the mute alone;
    // after that it turns true.
    phone.mutedUntil = now.addSecs(3 * 3600);
    phone.updatedAt = now.addSecs(-20 * 60);
    devices.insert(demoId(1), phone);
    Device laptop;
    laptop.demo = true;
    laptop.platform = u"macos"_s;
    laptop.label = u"Night shift MacBook"_s;
    laptop.osVersion = u"macOS 14.5"_s;
    laptop.appVersion = u"3.1.0"_s;
    // With an address but notifications off, this one stands for the second reason not to receive
    // pushes.
    laptop.notificationsEnabled = false;
    laptop.notificationsReported = false;
    laptop.updatedAt = now.addSecs(-2 * 3600);
    devices.insert(demoId(2), laptop);
    Device old;
    old.demo = true;
    old.platform = u"windows"_s;
    old.label = u"Old site PC"_s;
    old.osVersion = u"Windows 10 (build 19045)"_s;
    old.appVersion = u"2.7.4"_s;
    old.channelName = u"beta"_s;
    // No push address, and notificationsReported stays unset, so the list leaves out
    // notificationsEnabled for this device.
    old.hasPushToken = false;
    old.updatedAt = now.addDays(-41);
    devices.insert(demoId(3), old);
    return devices;
}

QJsonArray DevicePushRoutes::listOf(const QString &email)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Copied into a list because a hash has no stable order. Fresh demo devices come out as the
    // old PC (41 days), the laptop (2 hours), then the phone (20 minutes).
    QList<QPair<QString, Device>> sorted;
    const QHash<QString, Device> &devices = devicesOf(email);
    for (auto it = devices.cbegin(); it != devices.cend(); ++it)
        sorted.append({it.key(), it.value()});
    // The order the backend keeps: first registered first (oldest contact first here).
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.second.updatedAt < b.second.updatedAt; });
    QJsonArray out;
    for (const auto &[id, device] : sorted) {
        // Demo devices have no channel, so their flag answers instead; for a registered device it
        // turns false once post() has cleared the channel.
        const bool hasToken = device.demo ? device.hasPushToken : !device.channel.isEmpty();
        const bool muted = device.mutedUntil && *device.mutedUntil > now;
        // The units differ: updatedAt is in milliseconds since the epoch, mutedUntil below in
        // seconds. receivingPush needs all four conditions at once.
        QJsonObject json{{u"deviceId"_s, id},
                         {u"platform"_s, device.platform},
                         {u"appChannel"_s, device.channelName},
                         {u"alertsEnabled"_s, device.alertsEnabled},
                         {u"updatedAt"_s, device.updatedAt.toMSecsSinceEpoch()},
                         {u"hasPushToken"_s, hasToken},
                         {u"receivingPush"_s, device.alertsEnabled && hasToken && device.notificationsEnabled && !muted}};
        if (device.label)
            json.insert(u"label"_s, *device.label);
        if (device.osVersion)
            json.insert(u"osVersion"_s, *device.osVersion);
        if (device.appVersion)
            json.insert(u"appVersion"_s, *device.appVersion);
        if (device.notificationsReported)
            json.insert(u"notificationsEnabled"_s, *device.notificationsReported);
        // A mute that has run out is still listed, although it no longer affects receivingPush.
        if (device.mutedUntil)
            json.insert(u"mutedUntil"_s, device.mutedUntil->toSecsSinceEpoch());
        out.append(json);
    }
    return out;
}

DevicePushRoutes::Owner DevicePushRoutes::ownerOf(const QHttpServerRequest &request)
{
    // Unlike verifyIdToken() on the bearer token, callerOf() takes the whole request, since the
    // answer may depend on its view-as header.
    const std::optional<QJsonObject> claims = m_identity.callerOf(request);
    if (!claims)
        return {std::nullopt, deviceDetail(u"not_authenticated"_s, Status::Unauthorized)};
    return {claims->value(u"email"_s).toString(), std::nullopt};
}

QHttpServerResponse DevicePushRoutes::testPush(const QString &email, const QString &deviceId)
{
    QHash<QString, Device> &devices = devicesOf(email);
    const auto device = devices.find(deviceId);
    if (device == devices.end())
        return deviceDetail(u"unknown device"_s, Status::NotFound);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString key = email + u'/' + deviceId;
    // A device tested 4 s ago gets 429 with retryAfterSeconds 11; after exactly 15 s the test goes
    // through. A refused attempt does not restart the wait, because the time is stored only
    // further down.
    if (const auto last = m_lastTest.constFind(key); last != m_lastTest.cend()) {
        const double waited = double(last->msecsTo(now)) / 1000.0;
        if (waited < kTestPushSpacingS) {
            return QHttpServerResponse(
                QJsonObject{{u"detail"_s, QJsonObject{{u"code"_s, u"too_soon"_s},
                                                     {u"retryAfterSeconds"_s, kTestPushSpacingS - waited}}}},
                Status::TooManyRequests);
        }
    }
    // Stored before the outcome is known, so an answer such as "notifications_off" starts the wait
    // as well. An unknown device has already returned 404 and leaves no entry.
    m_lastTest.insert(key, now);
    const auto outcome = [](const QString &word, const QString &message) {
        return QHttpServerResponse(QJsonObject{{u"outcome"_s, word}, {u"message"_s, message}});
    };
    // A mute is not looked at, so the muted demo phone still answers "accepted". A device that
    // never reported its setting goes on to the address checks.
    if (!device->alertsEnabled || (device->notificationsReported && !*device->notificationsReported))
        return outcome(u"notifications_off"_s, u"Notifications are turned off on that device."_s);
    if (device->demo) {
        if (!device->hasPushToken)
            return outcome(u"unregistered"_s, u"That device has no push address. Sign in on it again."_s);
        // A demo device has no real channel: the push is taken as delivered.
        return outcome(u"accepted"_s, u"Sent."_s);
    }
    // Empty after post() found the channel gone; registering again sets a new one.
    if (device->channel.isEmpty())
        return outcome(u"unregistered"_s, u"That device has no push address. Sign in on it again."_s);
    QNetworkRequest push(device->channel);
    push.setRawHeader("X-WNS-Type", "wns/toast");
    push.setRawHeader("X-WNS-Tag", "test:" + deviceId.toUtf8());
    push.setHeader(QNetworkRequest::ContentTypeHeader, u"text/xml"_s);
    push.setTransferTimeout(5000);
    const QByteArray toast = (u"<toast launch=\"type=test;deviceId="_s + deviceId +
                              u"\"><visual><binding template=\"ToastGeneric\"><text>Test alert</text><text>"
                              u"If you can see this, alerts reach this device.</text></binding></visual></toast>"_s)
                                 .toUtf8();
    QNetworkReply *reply = m_network.post(push, toast);
    // Runs after the HTTP answer has been given, so the channel's reply reaches only the log and
    // the signal.
    connect(reply, &QNetworkReply::finished, this, [this, reply, deviceId] {
        reply->deleteLater();
        // Without an HTTP answer the attribute is absent and the status is 0; the log then shows
        // the error text instead.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (m_log)
            m_log(u"test push to device %1…: %2"_s.arg(deviceId.left(8), status ? QString::number(status) : reply->errorString()));
        Q_EMIT pushed(deviceId, status);
    });
    // Means that the push was handed to the network, not that the channel took it.
    return outcome(u"accepted"_s, u"Sent."_s);
}

std::optional<QUrl> DevicePushRoutes::channelOf(const QString &email, const QString &deviceId) const
{
    // Looks up without devicesOf(), so asking neither creates an entry nor seeds demo devices.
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
    // channelUri is an empty text once the channel has been cleared; the entry itself remains.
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
    // Later changes of the same alert push nothing, so each critical alert is announced only on
    // creation.
    if (change != DemoAlertChange::created || alert.spec.severity != u"critical"_s)
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Only users already in m_devices are reached; no entry is created or seeded while iterating.
    for (auto user = m_devices.cbegin(); user != m_devices.cend(); ++user) {
        for (auto device = user->cbegin(); device != user->cend(); ++device) {
            // The mute ends at its very moment: a time equal to now no longer counts.
            const bool muted = device->mutedUntil && *device->mutedUntil > now;
            if (!device->demo && !device->channel.isEmpty() && device->notificationsEnabled && !muted &&
                deviceMayRead(device->claims, alert.slug))
                send(user.key(), device.key(), alert);
        }
    }
}

void DevicePushRoutes::send(const QString &email, const QString &deviceId, const DemoAlert &alert)
{
    // The caller is iterating over these very keys, so operator[] finds both and inserts nothing
    // that could upset the iteration.
    const AlertPush push = alertPush(m_devices[email][deviceId].channel, alert);
    post(email, deviceId, push, u"alert #%1"_s.arg(alert.id));
}

void DevicePushRoutes::pushCommandResult(const QString &email, const QString &slug, const QJsonObject &run)
{
    // A user without an entry has registered no device, so there is nothing to push and nothing is
    // seeded.
    const auto user = m_devices.constFind(email);
    if (user == m_devices.cend())
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto device = user->cbegin(); device != user->cend(); ++device) {
        const bool muted = device->mutedUntil && *device->mutedUntil > now;
        // Demo devices need no test of their own here, as they are seeded without a channel.
        if (!device->channel.isEmpty() && device->notificationsEnabled && !muted && deviceMayRead(device->claims, slug))
            post(email, device.key(), commandResultPush(device->channel, slug, run),
                 u"run "_s + run.value(u"id"_s).toString());
    }
}

void DevicePushRoutes::post(const QString &email, const QString &deviceId, const AlertPush &push, const QString &what)
{
    // Kept so that the reply can be matched with the channel it was sent to, which may have been
    // replaced by then.
    const QUrl channel = push.request.url();
    QNetworkReply *reply = m_network.post(push.request, push.body);
    // Everything is captured by value, because the arguments are gone when the reply arrives.
    connect(reply, &QNetworkReply::finished, this, [this, reply, email, deviceId, channel, what] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Only these three mean that the channel no longer exists. A timeout or a status such as
        // 500 keeps it, so the next push tries again.
        const bool gone = reply->error() == QNetworkReply::ConnectionRefusedError || status == 404 || status == 410;
        // Looked up afresh, since the device may have been deleted while the request was under
        // way. Clearing the channel keeps the device, its mute and its texts.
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
        // Emitted after the channel was cleared, so a listener that calls channelOf() already sees
        // the new state.
        Q_EMIT pushed(deviceId, status);
    });
}

} // namespace korvo::dev
