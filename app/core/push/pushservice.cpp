#include "core/push/pushservice.h"

namespace korvo {

namespace {
constexpr qint64 wrongServerIdentity = 0x80004015;
}

WindowsPushService::WindowsPushService(WindowsPushChannelBridge &bridge, WindowsPushCapabilities capabilities,
                                       qint64 refreshIntervalS)
    : m_bridge(bridge), m_capabilities(std::move(capabilities)), m_refreshIntervalS(refreshIntervalS)
{
}

std::optional<WindowsPushUnavailable> WindowsPushService::unavailableReason() const
{
    const auto &c = m_capabilities;
    if (c.runtimeError)
        return WindowsPushUnavailable::runtimeMissing;
    if (!c.packaged)
        return WindowsPushUnavailable::noIdentity;
    if (c.elevated || c.registerError == wrongServerIdentity)
        return WindowsPushUnavailable::elevated;
    if (c.supported)
        return std::nullopt;
    return WindowsPushUnavailable::unsupported;
}

std::optional<PushUnsupportedReason> WindowsPushService::unsupportedReason() const
{
    const auto reason = unavailableReason();
    if (!reason)
        return std::nullopt;
    switch (*reason) {
    case WindowsPushUnavailable::noIdentity: return PushUnsupportedReason::windowsNoIdentity;
    case WindowsPushUnavailable::elevated: return PushUnsupportedReason::windowsElevated;
    case WindowsPushUnavailable::runtimeMissing:
    case WindowsPushUnavailable::unsupported: return PushUnsupportedReason::windowsRuntimeMissing;
    }
    return PushUnsupportedReason::windowsRuntimeMissing;
}

} // namespace korvo
