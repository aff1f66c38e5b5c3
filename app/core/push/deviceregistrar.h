#pragma once
// Keeps the backend's record of this device current: its push channel,
// whether notifications are allowed, its name, system and app version, and
// its mute. Registrations run one at a time in call order, so a sign-in sync,
// a token refresh and a resume check never overlap, and a permission read is
// never separated from the post that uses it. Both requests are the signed-in
// user's own (no view-as header), also while viewing as someone else.

#include "core/device/devicedescriptor.h"
#include "core/kernel/future.h"
#include "core/push/pushpermission.h"
#include "core/push/pushservice.h"
#include "core/push/pushstream.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>

#include <functional>
#include <memory>
#include <optional>

namespace korvo {

class AppLog;
class HttpClient;
class TimerFactory;

// The body of POST "/me/devices"; optional fields only when known.
struct DeviceRegistrationBody {
    QString deviceId;
    QString channelUri;
    bool notificationsEnabled = false;
    std::optional<DeviceDescriptor> descriptor;
    std::optional<QString> appVersion;
};
[[nodiscard]] QByteArray deviceRegistrationJson(const DeviceRegistrationBody &body);
// The body of PUT "/me/devices/mute": whole epoch seconds, or null to unmute.
[[nodiscard]] QByteArray deviceMuteJson(const QString &deviceId, const std::optional<QDateTime> &mutedUntil);

class DeviceRegistrar {
public:
    struct Services {
        std::shared_ptr<PushService> push;
        std::shared_ptr<HttpClient> backend;
        std::shared_ptr<AppLog> log;
        std::function<void(PushRegistration)> onRegistration;
        std::function<QCoro::Task<QString>()> deviceId;
        std::function<QCoro::Task<std::optional<DeviceDescriptor>>()> describe;
        std::function<QCoro::Task<std::optional<QString>>()> appVersion;
        // The 3 s limits of the descriptor and version reads run on these.
        std::shared_ptr<TimerFactory> timers;
    };

    explicit DeviceRegistrar(Services services);

    // Reads the permission and registers with it.
    QCoro::Task<> sync();
    // Registers only when the permission changed since the last successful registration.
    QCoro::Task<> syncIfPermissionChanged();
    // Asks the push service for permission (outside the chain), registers
    // with its answer and returns it.
    QCoro::Task<PushPermission> enableAndRegister();
    // Posts each refreshed push token, one at a time; works only while
    // someone listens. Emits once per handled token.
    [[nodiscard]] PushStream<QString> tokenRefreshes();
    // Tells the backend until when this device is muted (none: unmuted).
    // Not on the chain; failures reach the caller as they are.
    QCoro::Task<> setMutedUntil(std::optional<QDateTime> mutedUntil);

    // The permission sent with the last successful registration.
    [[nodiscard]] std::optional<PushPermission> lastRegisteredPermission() const
    {
        return m_state->lastRegisteredPermission;
    }

private:
    struct State {
        Services services;
        std::optional<PushPermission> lastRegisteredPermission;
        Future<void> tail = Future<void>::ready();
    };
    using Operation = std::function<QCoro::Task<>(std::shared_ptr<State>)>;

    static QCoro::Task<> serialize(std::shared_ptr<State> state, Operation operation);
    static QCoro::Task<> syncWith(std::shared_ptr<State> state, PushPermission permission);
    static QCoro::Task<bool> post(std::shared_ptr<State> state, QString token, PushPermission permission);
    static void record(const State &state, PushRegistration registration);

    std::shared_ptr<State> m_state;
};

} // namespace korvo
