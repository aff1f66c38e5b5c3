#pragma once
// This device's push registration on the dev backend, and the pushes it
// sends for new critical alerts:
// - POST /me/devices {deviceId, channelUri, platform, notificationsEnabled,
//   label?, osVersion?, appVersion?}: keeps the signed-in user's device with
//   its push channel (a device id registered again replaces its channel);
// - PUT /me/devices/mute {deviceId, mutedUntil (epoch seconds) or null}.
// Both answer 204; without a valid ID token 401; a malformed body 400 (the
// optional texts, when present, must be texts). Both are the signed-in
// user's own: an "X-Acting-As" header is refused with 400 (when the access
// gate, accessgate.h, has not refused it already).
// - GET /me/devices: {devices: [...]}, the user's devices: those that
//   registered, and three demo devices of every account (a muted phone, a
//   laptop with notifications off, an old PC not heard from in weeks). With
//   "X-Acting-As" of a live view-as session the viewed user's.
// - DELETE /me/devices/<id>: 204, or 404 for a device the user does not have;
//   also for the viewed user.
// - POST /me/devices/<id>/test: {outcome, message}; a registered device gets
//   a toast through its channel (launch "type=test;deviceId=<id>"). The same
//   device again within 15 s: 429 {detail {code "too_soon", retryAfterSeconds
//   (a fraction)}}. The signed-in user's own: "X-Acting-As" is refused with 400.
// The channel must be the host's loopback push stand-in,
// http://127.0.0.1:<port>/wns/<token>: the backend posts to it, so it takes
// no other address.
//
// Each new critical alert of a site goes, as a toast push (X-WNS-Type
// wns/toast, tag "<site>:<alert id>", launch "type=alert;clientId=<site>;
// alertId=<id>"), to every device of the users who may read that site whose
// notifications are on and that is not muted. A channel that refuses
// (connection refused, 404 or 410) is gone: the device keeps no channel
// until it registers again.

#include <QDateTime>
#include <QHash>
#include <QHttpServer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

namespace korvo::dev {

class DemoAlertStore;
class IdentityServer;
struct AlertPush;
struct DemoAlert;
enum class DemoAlertChange;

class DevicePushRoutes : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxDevicesPerUser = 20;
    // A device's test pushes are at least this far apart.
    static constexpr double kTestPushSpacingS = 15.0;

    // `identity` and `store` must outlive the server's routes. `log` receives
    // one line per push sent and its outcome.
    DevicePushRoutes(QHttpServer &server, IdentityServer &identity, DemoAlertStore &store,
                     std::function<void(const QString &)> log = {});

    // Whether `uri` is a channel of the loopback push stand-in.
    [[nodiscard]] static bool isStandInChannel(const QUrl &uri);
    // The channel a device of `email` holds, if any (for tests).
    [[nodiscard]] std::optional<QUrl> channelOf(const QString &email, const QString &deviceId) const;
    // What a device of `email` registered with, if it did (for tests).
    [[nodiscard]] std::optional<QJsonObject> registrationOf(const QString &email, const QString &deviceId) const;
    // The devices of `email` as GET /me/devices lists them (for tests).
    [[nodiscard]] QJsonArray listOf(const QString &email);

    // Pushes the end of a command run (`run` as the backend answers it) to
    // every device of `email` whose notifications are on and that is not
    // muted, while the user may still read the site: a toast whose launch
    // is "type=command_result;clientId=<site>;runId=<run id>".
    void pushCommandResult(const QString &email, const QString &slug, const QJsonObject &run);

Q_SIGNALS:
    // After a push to a device was answered or failed (for tests).
    void pushed(const QString &deviceId, int status);

private:
    struct Device {
        QUrl channel; // empty once the channel refused
        bool notificationsEnabled = false;
        std::optional<QDateTime> mutedUntil;
        QJsonObject claims; // of the user when the device registered
        QString platform;
        std::optional<QString> label;
        std::optional<QString> osVersion;
        std::optional<QString> appVersion;
        // The demo devices every account has; they have no channel.
        bool demo = false;
        QString channelName = QStringLiteral("stable");
        bool alertsEnabled = true;
        bool hasPushToken = true;
        std::optional<bool> notificationsReported;
        QDateTime updatedAt;
    };

    void onAlertChanged(const DemoAlert &alert, DemoAlertChange change);
    void send(const QString &email, const QString &deviceId, const DemoAlert &alert);
    // Posts `push` to the device's channel and follows the answer; `what`
    // names it in the log.
    void post(const QString &email, const QString &deviceId, const AlertPush &push, const QString &what);
    // The devices of `email`, with the demo ones added the first time.
    QHash<QString, Device> &devicesOf(const QString &email);
    // Whose list a request reads: the caller's (the viewed user's during a
    // view-as session, IdentityServer::callerOf); none with the answer to
    // give instead.
    struct Owner {
        std::optional<QString> email;
        std::optional<QHttpServerResponse> refusal;
    };
    Owner ownerOf(const QHttpServerRequest &request);
    QHttpServerResponse testPush(const QString &email, const QString &deviceId);

    IdentityServer &m_identity;
    std::function<void(const QString &)> m_log;
    QHash<QString, QHash<QString, Device>> m_devices; // by e-mail, then device id
    QSet<QString> m_seeded;                           // e-mails whose demo devices were added
    QHash<QString, QDateTime> m_lastTest;             // by e-mail + "/" + device id
    QNetworkAccessManager m_network;
};

// The toast payload of a push for `alert`.
[[nodiscard]] QByteArray alertPushToast(const DemoAlert &alert);

// The request that pushes `alert` to a device's channel, with its body.
struct AlertPush {
    QNetworkRequest request;
    QByteArray body;
};
[[nodiscard]] AlertPush alertPush(const QUrl &channel, const DemoAlert &alert);
// The request that pushes the end of a command run to a device's channel.
[[nodiscard]] AlertPush commandResultPush(const QUrl &channel, const QString &slug, const QJsonObject &run);

} // namespace korvo::dev
