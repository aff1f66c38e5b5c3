#include "core/push/pushservice.h"

#include "core/kernel/async.h"
#include "core/push/channelcall.h"
#include "core/push/pushrouting.h"
#include "core/push/windowspushchannelbridge.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr qint64 wrongServerIdentity = 0x80004015;

// One listener of the routes: the start-up question may still be out when
// the listener leaves, and the live part starts only after its answer.
struct RouteListener {
    bool cancelled = false;
    PushSubscription live;
};

QCoro::Task<> followRoutes(WindowsPushChannelBridge &bridge, std::shared_ptr<RouteListener> listener,
                           PushStream<NavigationTarget>::Handler onTarget,
                           PushStream<NavigationTarget>::ErrorHandler onError)
{
    std::optional<QString> initial;
    std::exception_ptr failure;
    try {
        initial = co_await bridge.initialActivation();
    } catch (const ChannelErrorException &) {
        // The host could not say: no start-up activation.
    } catch (const MissingHandlerException &) {
    } catch (...) {
        failure = std::current_exception();
    }
    if (listener->cancelled)
        co_return;
    if (failure) {
        onError(failure);
        co_return;
    }
    if (initial) {
        if (const auto target = launchTarget(*initial))
            onTarget(*target);
    }
    if (listener->cancelled)
        co_return;
    // Clicks on the app's own toasts reach the local notifier's taps instead.
    listener->live = bridge.activations().listen(
        [onTarget](const QString &argument) {
            if (isLocalToastLaunch(argument))
                return;
            if (const auto target = launchTarget(argument))
                onTarget(*target);
        },
        onError);
}

QCoro::Task<PushPermission> settled(PushPermission permission)
{
    co_return permission;
}

} // namespace

PushPermission permissionFromSetting(const QString &setting)
{
    if (setting == u"enabled")
        return PushPermission::authorized;
    if (setting == u"disabledForApplication" || setting == u"disabledForUser" || setting == u"disabledByGroupPolicy"
        || setting == u"disabledByManifest")
        return PushPermission::denied;
    return PushPermission::notDetermined;
}

QCoro::Task<PushPermission> NoopPushService::permissionStatus()
{
    return settled(PushPermission::notDetermined);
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

QCoro::Task<PushPermission> WindowsPushService::permissionStatus()
{
    std::optional<QString> setting;
    try {
        setting = co_await m_bridge.notificationSetting();
    } catch (const ChannelErrorException &) {
    } catch (const MissingHandlerException &) {
    }
    co_return setting ? permissionFromSetting(*setting) : PushPermission::notDetermined;
}

PushStream<NavigationTarget> WindowsPushService::deepLinkRoutes()
{
    return PushStream<NavigationTarget>([&bridge = m_bridge](auto onTarget, auto onError) {
        auto listener = std::make_shared<RouteListener>();
        fireAndForget(followRoutes(bridge, listener, std::move(onTarget), std::move(onError)), u"zone"_s);
        return PushSubscription([listener] {
            listener->cancelled = true;
            listener->live.close();
        });
    });
}

QCoro::Task<> NoopLocalNotifier::show(QString, QString, std::optional<QString>, std::optional<QString>)
{
    co_return;
}

QCoro::Task<> NoopLocalNotifier::cancelByTag(QString)
{
    co_return;
}

QCoro::Task<QStringList> NoopLocalNotifier::activeTags()
{
    co_return QStringList{};
}

QCoro::Task<> WindowsLocalNotifier::show(QString title, QString body, std::optional<QString> tag,
                                         std::optional<QString> payload)
{
    std::optional<QString> launch;
    if (payload)
        launch = encodeLaunchArgument(LaunchPairs{{u"payload"_s, *payload}});
    co_await m_bridge.showToast(std::move(title), std::move(body), std::move(tag), std::move(launch));
}

QCoro::Task<> WindowsLocalNotifier::cancelByTag(QString tag)
{
    try {
        co_await m_bridge.removeByTag(std::move(tag));
    } catch (const ChannelErrorException &) {
    } catch (const MissingHandlerException &) {
    }
}

QCoro::Task<QStringList> WindowsLocalNotifier::activeTags()
{
    QStringList tags;
    try {
        tags = co_await m_bridge.activeTags();
    } catch (const ChannelErrorException &) {
        tags.clear();
    } catch (const MissingHandlerException &) {
        tags.clear();
    }
    co_return tags;
}

PushStream<QString> WindowsLocalNotifier::taps()
{
    const PushStream<QString> activations = m_bridge.activations();
    return PushStream<QString>([activations](auto onPayload, auto onError) {
        return activations.listen(
            [onPayload](const QString &argument) {
                const std::optional<QString> payload = localToastPayload(argument);
                if (payload && !payload->isEmpty())
                    onPayload(*payload);
            },
            onError);
    });
}

} // namespace korvo
