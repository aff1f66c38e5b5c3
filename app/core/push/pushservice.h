#pragma once
// The application's only way to push and local notifications. Readers get
// the do-nothing services unless start-up installs the platform ones.

#include "core/deeplinks/navigationtarget.h"
#include "core/push/pushpermission.h"
#include "core/push/pushstream.h"
#include "core/push/windowspushcapabilities.h"

#include <QCoroTask>

#include <optional>

namespace korvo {

class WindowsPushChannelBridge;

enum class PushUnsupportedReason { notConfigured, windowsNoIdentity, windowsElevated, windowsRuntimeMissing };
enum class WindowsPushUnavailable { runtimeMissing, noIdentity, elevated, unsupported };

class PushService {
public:
    virtual ~PushService() = default;
    [[nodiscard]] bool isSupported() const { return !unsupportedReason().has_value(); }
    [[nodiscard]] virtual std::optional<PushUnsupportedReason> unsupportedReason() const = 0;
    // The current permission, without asking the user.
    [[nodiscard]] virtual QCoro::Task<PushPermission> permissionStatus() = 0;
    // Where clicks on push notifications lead: the launch that started the
    // app first, then later ones. New work for each listener.
    [[nodiscard]] virtual PushStream<NavigationTarget> deepLinkRoutes() = 0;
};

class NoopPushService final : public PushService {
public:
    [[nodiscard]] std::optional<PushUnsupportedReason> unsupportedReason() const override
    {
        return PushUnsupportedReason::notConfigured;
    }
    [[nodiscard]] QCoro::Task<PushPermission> permissionStatus() override;
    // Empty: ends at once.
    [[nodiscard]] PushStream<NavigationTarget> deepLinkRoutes() override { return {}; }
};

// Push over the host's bridge; what it can do follows the host's report.
class WindowsPushService final : public PushService {
public:
    WindowsPushService(WindowsPushChannelBridge &bridge, WindowsPushCapabilities capabilities, qint64 refreshIntervalS);
    [[nodiscard]] std::optional<WindowsPushUnavailable> unavailableReason() const;
    [[nodiscard]] std::optional<PushUnsupportedReason> unsupportedReason() const override;
    [[nodiscard]] const WindowsPushCapabilities &capabilities() const { return m_capabilities; }
    [[nodiscard]] qint64 refreshIntervalS() const { return m_refreshIntervalS; }
    // The host's notification setting; unreadable counts as notDetermined.
    [[nodiscard]] QCoro::Task<PushPermission> permissionStatus() override;
    // The host's start-up activation (asked when listened to), then every
    // later activation that is not a click on one of the app's own toasts.
    [[nodiscard]] PushStream<NavigationTarget> deepLinkRoutes() override;

private:
    WindowsPushChannelBridge &m_bridge;
    WindowsPushCapabilities m_capabilities;
    qint64 m_refreshIntervalS;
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
