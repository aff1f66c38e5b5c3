#pragma once
// The application's only way to push and local notifications. Readers get
// the do-nothing services unless start-up installs the platform ones.

#include "core/push/windowspushcapabilities.h"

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
};

class NoopPushService final : public PushService {
public:
    [[nodiscard]] std::optional<PushUnsupportedReason> unsupportedReason() const override
    {
        return PushUnsupportedReason::notConfigured;
    }
};

// Push over the host's bridge; what it can do follows the host's report.
class WindowsPushService final : public PushService {
public:
    WindowsPushService(WindowsPushChannelBridge &bridge, WindowsPushCapabilities capabilities, qint64 refreshIntervalS);
    [[nodiscard]] std::optional<WindowsPushUnavailable> unavailableReason() const;
    [[nodiscard]] std::optional<PushUnsupportedReason> unsupportedReason() const override;
    [[nodiscard]] const WindowsPushCapabilities &capabilities() const { return m_capabilities; }
    [[nodiscard]] qint64 refreshIntervalS() const { return m_refreshIntervalS; }

private:
    WindowsPushChannelBridge &m_bridge;
    WindowsPushCapabilities m_capabilities;
    qint64 m_refreshIntervalS;
};

class LocalNotifier {
public:
    virtual ~LocalNotifier() = default;
};

class NoopLocalNotifier final : public LocalNotifier {};

// Notifications over the host's bridge.
class WindowsLocalNotifier final : public LocalNotifier {
public:
    explicit WindowsLocalNotifier(WindowsPushChannelBridge &bridge) : m_bridge(bridge) {}
    [[nodiscard]] WindowsPushChannelBridge &bridge() const { return m_bridge; }

private:
    WindowsPushChannelBridge &m_bridge;
};

} // namespace korvo
