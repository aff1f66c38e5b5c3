#pragma once
// The application's only way to push and local notifications. Readers get
// the do-nothing services unless start-up installs the platform ones.

#include "core/deeplinks/navigationtarget.h"
#include "core/push/pushpermission.h"
#include "core/push/pushstream.h"
#include "core/push/windowspushcapabilities.h"

#include <QCoroTask>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <stdexcept>

namespace korvo {

class TimerFactory;
class WindowsPushChannelBridge;

enum class PushUnsupportedReason { notConfigured, windowsNoIdentity, windowsElevated, windowsRuntimeMissing };
enum class WindowsPushUnavailable { runtimeMissing, noIdentity, elevated, unsupported };

// Where a tap on a notification leads.
using AppLinkTarget = NavigationTarget;

// The outcome of this device's latest registration attempt.
enum class PushRegistration { unknown, registered, noToken, elevated, failed };

[[nodiscard]] QString pushPermissionText(PushPermission permission);
[[nodiscard]] QString pushUnsupportedReasonText(PushUnsupportedReason reason);
[[nodiscard]] QString pushRegistrationText(PushRegistration registration);

// No token, with the registration outcome the caller is to record.
class PushTokenUnavailable : public std::runtime_error {
public:
    explicit PushTokenUnavailable(PushRegistration registration);
    [[nodiscard]] PushRegistration registration() const { return m_registration; }
    [[nodiscard]] QString toString() const;

private:
    PushRegistration m_registration;
};

// A push message handed to the app while it is in front.
struct ForegroundMessage {
    struct Notification {
        std::optional<QString> title;
        std::optional<QString> body;
    };
    QVariantMap data;
    std::optional<Notification> notification;
};

class PushService {
public:
    virtual ~PushService() = default;
    [[nodiscard]] bool isSupported() const { return !unsupportedReason().has_value(); }
    // None exactly when push is supported.
    [[nodiscard]] virtual std::optional<PushUnsupportedReason> unsupportedReason() const = 0;
    // The push token (on Windows the channel URI); none when there is none.
    // May fail with PushTokenUnavailable.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> token() = 0;
    // Tokens that replace the last known one.
    [[nodiscard]] virtual PushStream<QString> tokenRefreshes() = 0;
    // The current permission, without asking the user.
    [[nodiscard]] virtual QCoro::Task<PushPermission> permissionStatus() = 0;
    // The permission after asking; nothing here prompts, so as permissionStatus.
    [[nodiscard]] virtual QCoro::Task<PushPermission> requestPermission() = 0;
    [[nodiscard]] virtual PushStream<ForegroundMessage> foregroundMessages() = 0;
    // Where clicks on push notifications lead: the launch that started the
    // app first, then later ones. New work for each listener.
    [[nodiscard]] virtual PushStream<AppLinkTarget> deepLinkRoutes() = 0;
    // Opens the device's notification settings; answers whether it did.
    [[nodiscard]] virtual QCoro::Task<bool> openNotificationSettings() = 0;
};

class NoopPushService final : public PushService {
public:
    [[nodiscard]] std::optional<PushUnsupportedReason> unsupportedReason() const override
    {
        return PushUnsupportedReason::notConfigured;
    }
    [[nodiscard]] QCoro::Task<std::optional<QString>> token() override;
    // The streams are empty: they end at once.
    [[nodiscard]] PushStream<QString> tokenRefreshes() override { return {}; }
    [[nodiscard]] QCoro::Task<PushPermission> permissionStatus() override;
    [[nodiscard]] QCoro::Task<PushPermission> requestPermission() override;
    [[nodiscard]] PushStream<ForegroundMessage> foregroundMessages() override { return {}; }
    [[nodiscard]] PushStream<AppLinkTarget> deepLinkRoutes() override { return {}; }
    [[nodiscard]] QCoro::Task<bool> openNotificationSettings() override;
};

// Push over the host's bridge; what it can do follows the host's report.
class WindowsPushService final : public PushService {
public:
    // The refresh ticks run on `timers` (the system's unless given).
    WindowsPushService(WindowsPushChannelBridge &bridge, WindowsPushCapabilities capabilities, qint64 refreshIntervalS,
                       TimerFactory *timers = nullptr);
    [[nodiscard]] std::optional<WindowsPushUnavailable> unavailableReason() const;
    [[nodiscard]] std::optional<PushUnsupportedReason> unsupportedReason() const override;
    [[nodiscard]] const WindowsPushCapabilities &capabilities() const { return m_capabilities; }
    [[nodiscard]] qint64 refreshIntervalS() const { return m_refreshIntervalS; }
    // A new channel from the host; "elevated" fails with PushTokenUnavailable,
    // other channel errors and a missing handler answer none.
    [[nodiscard]] QCoro::Task<std::optional<QString>> token() override;
    // Once a refresh interval after listening, and every interval after: a
    // new channel, emitted when it differs from the last one.
    [[nodiscard]] PushStream<QString> tokenRefreshes() override;
    // The host's notification setting; unreadable counts as notDetermined.
    [[nodiscard]] QCoro::Task<PushPermission> permissionStatus() override;
    [[nodiscard]] QCoro::Task<PushPermission> requestPermission() override;
    // The host shows pushes itself: ends at once.
    [[nodiscard]] PushStream<ForegroundMessage> foregroundMessages() override { return {}; }
    // The host's start-up activation (asked once, before the event channel
    // first listens), then every later activation that is not a click on one
    // of the app's own toasts.
    [[nodiscard]] PushStream<AppLinkTarget> deepLinkRoutes() override;
    [[nodiscard]] QCoro::Task<bool> openNotificationSettings() override;
    [[nodiscard]] std::optional<QString> lastChannelUri() const { return m_state->lastUri; }

private:
    struct State {
        std::optional<QString> lastUri;
    };
    WindowsPushChannelBridge &m_bridge;
    WindowsPushCapabilities m_capabilities;
    qint64 m_refreshIntervalS;
    TimerFactory *m_timers;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

class LocalNotifier {
public:
    virtual ~LocalNotifier() = default;
    // Shows a notification; the tag (if any) finds it again, the payload (if
    // any) comes back through taps() when it is clicked.
    virtual QCoro::Task<> show(QString title, QString body, std::optional<QString> tag,
                               std::optional<QString> payload) = 0;
    // Removes the app's shown notifications that carry the tag.
    virtual QCoro::Task<> cancelByTag(QString tag) = 0;
    // The tags of the app's notifications still shown.
    [[nodiscard]] virtual QCoro::Task<QStringList> activeTags() = 0;
    // The non-empty payload of each click on a notification this app showed.
    [[nodiscard]] virtual PushStream<QString> taps() = 0;
};

class NoopLocalNotifier final : public LocalNotifier {
public:
    // Shows nothing.
    QCoro::Task<> show(QString title, QString body, std::optional<QString> tag,
                       std::optional<QString> payload) override;
    QCoro::Task<> cancelByTag(QString tag) override;
    // Empty.
    [[nodiscard]] QCoro::Task<QStringList> activeTags() override;
    // Empty: ends at once.
    [[nodiscard]] PushStream<QString> taps() override { return {}; }
};

// Notifications over the host's bridge.
class WindowsLocalNotifier final : public LocalNotifier {
public:
    explicit WindowsLocalNotifier(WindowsPushChannelBridge &bridge) : m_bridge(bridge) {}
    [[nodiscard]] WindowsPushChannelBridge &bridge() const { return m_bridge; }
    // A failed toast fails the caller.
    QCoro::Task<> show(QString title, QString body, std::optional<QString> tag,
                       std::optional<QString> payload) override;
    // Quiet when the host cannot answer.
    QCoro::Task<> cancelByTag(QString tag) override;
    // Empty when the host cannot answer.
    [[nodiscard]] QCoro::Task<QStringList> activeTags() override;
    [[nodiscard]] PushStream<QString> taps() override;

private:
    WindowsPushChannelBridge &m_bridge;
};

// A notification setting of the host as a permission.
[[nodiscard]] PushPermission permissionFromSetting(const QString &setting);

} // namespace korvo
