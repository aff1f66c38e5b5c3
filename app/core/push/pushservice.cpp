/*
 * Turns the host's channel answers and events into the app's push services: a token and its
 * refreshes, a permission, click routes and local notifications. Calls run as coroutines over the
 * bridge, and several turn a channel error or a missing handler into a quiet default. Streams
 * start work only when listened to; a route or refresh listener has its own shared record, whose
 * cancelled flag is checked by callbacks that finish late. token() and the refresh ticks share the
 * last channel URI, so an unchanged one is not emitted. Later clicks split by launch argument:
 * those holding a payload go to taps(), the rest to deepLinkRoutes().
 */
#include "core/push/pushservice.h"

#include "core/errors/repeatingfailure.h"
#include "core/errors/reporterror.h"
#include "core/kernel/async.h"
#include "core/kernel/clock.h"
#include "core/push/channelcall.h"
#include "core/push/pushrouting.h"
#include "core/push/windowspushchannelbridge.h"

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Compared as a positive 64-bit number (2147500053); the same bits read as a signed 32-bit integer
// would be negative and would not match.
constexpr qint64 wrongServerIdentity = 0x80004015;

// Showing a notification failed because this machine has no notification
// service (the desktop's notification daemon is not there, there is no
// session bus, or nothing serves the host's channel). Every show fails the
// same way until one comes, so the error sink hears of it once in a run.
class NotificationServiceMissing final : public std::runtime_error, public RepeatingFailure {
public:
    explicit NotificationServiceMissing(const std::string &why)
        : std::runtime_error("no notification service: " + why)
    {
    }
    // The key leaves out the reason, so failures with different texts still count as the same one.
    [[nodiscard]] QString repeatKey() const override { return QStringLiteral("notification-service-missing"); }
};

// Whether a failed "showToast" answer says that the notification service is missing.
bool notificationServiceMissing(const std::string &hostMessage)
{
    // The host answers a failed show with the platform's own error: on the
    // desktop the session bus's errors for a name that nobody owns and no
    // service file starts, or its own words for a missing bus.
    static const char *const missing[] = {
        "org.freedesktop.DBus.Error.ServiceUnknown",
        "org.freedesktop.DBus.Error.NameHasNoOwner",
        "org.freedesktop.DBus.Error.Spawn.",
        "no D-Bus session bus",
    };
    // Matches anywhere in the message. The "Spawn." entry ends at the dot, so it covers that whole
    // family of errors, such as a service that could not be executed.
    return std::any_of(std::begin(missing), std::end(missing),
                       [&](const char *m) { return hostMessage.find(m) != std::string::npos; });
}

// A handler's failure ends neither stream: it goes to the error sink and
// the next element is handled as usual.
template<typename T>
void deliver(const std::function<void(const T &)> &handler, const T &value)
{
    try {
        handler(value);
    } catch (...) {
        // Token handlers come through here as well, so their failures carry the same zone name.
        reportError(std::current_exception(), u"push-route"_s, captureStackTrace());
    }
}

// One listener of the routes. The live part listens at once (so the events
// the host hands over on listening are not missed) and holds them until the
// start-up activation, which comes first, has been answered.
struct RouteListener {
    // Set when the subscription ends or the start-up question fails; callbacks check it before
    // they emit.
    bool cancelled = false;
    // False until the start-up activation is answered; until then targets go to held, afterwards
    // straight to the handler.
    bool ready = false;
    QList<AppLinkTarget> held;
    PushSubscription live;
};

// Wraps a value that is already known in a task, so the do-nothing service can answer like the
// real one.
QCoro::Task<PushPermission> settled(PushPermission permission)
{
    co_return permission;
}

// One tick of the token refreshes.
struct RefreshListener {
    bool cancelled = false;
    TimerHandle timer;
};

// The listener and the last URI are shared pointers taken by value, so they stay alive while the
// host is answering. The bridge is a plain reference and has to outlive a tick in flight.
QCoro::Task<> refreshTick(WindowsPushChannelBridge &bridge, std::shared_ptr<RefreshListener> listener,
                          std::shared_ptr<std::optional<QString>> lastUri, PushStream<QString>::Handler onToken,
                          PushStream<QString>::ErrorHandler onError)
{
    QString uri;
    bool skip = false;
    std::exception_ptr failure;
    try {
        uri = co_await bridge.createChannel();
    } catch (const ChannelErrorException &) {
        skip = true; // the next tick tries again
    } catch (const MissingHandlerException &) {
        skip = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // The subscription may have ended during the wait, so this comes before anything is emitted;
    // even a failure is dropped then.
    if (listener->cancelled || skip)
        co_return;
    // An unexpected failure ends the stream: the flag and the timer stop further ticks before the
    // listener hears of it.
    if (failure) {
        listener->cancelled = true;
        listener->timer.stop();
        onError(failure);
        co_return;
    }
    // Read after the wait, so a URI that token() stored meanwhile counts. With "A" stored, an
    // answer "A" emits nothing and "B" is stored, then emitted; with nothing stored, the first URI
    // is emitted. Storing comes first, so a handler that throws is not given the same URI again.
    if (*lastUri == uri)
        co_return;
    *lastUri = uri;
    deliver(onToken, uri);
}

} // namespace

QString pushPermissionText(PushPermission permission)
{
    switch (permission) {
    case PushPermission::authorized: return u"PushPermission.authorized"_s;
    case PushPermission::denied: return u"PushPermission.denied"_s;
    case PushPermission::notDetermined: return u"PushPermission.notDetermined"_s;
    }
    // Reached only for a value outside the enumeration, which gives a null string.
    return {};
}

QString pushUnsupportedReasonText(PushUnsupportedReason reason)
{
    switch (reason) {
    case PushUnsupportedReason::notConfigured: return u"PushUnsupportedReason.notConfigured"_s;
    case PushUnsupportedReason::windowsNoIdentity: return u"PushUnsupportedReason.windowsNoIdentity"_s;
    case PushUnsupportedReason::windowsElevated: return u"PushUnsupportedReason.windowsElevated"_s;
    case PushUnsupportedReason::windowsRuntimeMissing: return u"PushUnsupportedReason.windowsRuntimeMissing"_s;
    }
    return {};
}

QString pushRegistrationText(PushRegistration registration)
{
    switch (registration) {
    case PushRegistration::unknown: return u"PushRegistration.unknown"_s;
    case PushRegistration::registered: return u"PushRegistration.registered"_s;
    case PushRegistration::noToken: return u"PushRegistration.noToken"_s;
    case PushRegistration::elevated: return u"PushRegistration.elevated"_s;
    case PushRegistration::failed: return u"PushRegistration.failed"_s;
    }
    return {};
}

PushTokenUnavailable::PushTokenUnavailable(PushRegistration registration)
    : std::runtime_error(("PushTokenUnavailable(" + pushRegistrationText(registration) + u')').toStdString())
    , m_registration(registration)
{
}

QString PushTokenUnavailable::toString() const
{
    return u"PushTokenUnavailable("_s + pushRegistrationText(m_registration) + u')';
}

// The match is exact and case-sensitive. Other texts, including the "unsupported" that the bridge
// gives for a null answer, become notDetermined.
PushPermission permissionFromSetting(const QString &setting)
{
    if (setting == u"enabled")
        return PushPermission::authorized;
    if (setting == u"disabledForApplication" || setting == u"disabledForUser" || setting == u"disabledByGroupPolicy"
        || setting == u"disabledByManifest")
        return PushPermission::denied;
    return PushPermission::notDetermined;
}

QCoro::Task<std::optional<QString>> NoopPushService::token()
{
    co_return std::nullopt;
}

QCoro::Task<PushPermission> NoopPushService::permissionStatus()
{
    return settled(PushPermission::notDetermined);
}

QCoro::Task<PushPermission> NoopPushService::requestPermission()
{
    return settled(PushPermission::notDetermined);
}

QCoro::Task<bool> NoopPushService::openNotificationSettings()
{
    co_return false;
}

// The bridge is kept by reference and must outlive the service. The capabilities are a snapshot,
// so a later change on the host does not show here.
WindowsPushService::WindowsPushService(WindowsPushChannelBridge &bridge, WindowsPushCapabilities capabilities,
                                       qint64 refreshIntervalS, TimerFactory *timers)
    : m_bridge(bridge)
    , m_capabilities(std::move(capabilities))
    , m_refreshIntervalS(refreshIntervalS)
    , m_timers(timers ? timers : &defaultTimerFactory())
{
}

// The first match wins, so the order decides which reason is reported. The fallback report, for
// example, has packaged false and a runtimeError of -1, and gives runtimeMissing rather than
// noIdentity.
std::optional<WindowsPushUnavailable> WindowsPushService::unavailableReason() const
{
    const auto &c = m_capabilities;
    // Tests that an error code is present, not its value; even 0 would count.
    if (c.runtimeError)
        return WindowsPushUnavailable::runtimeMissing;
    if (!c.packaged)
        return WindowsPushUnavailable::noIdentity;
    // Comes before the supported flag, so an elevated process has no push even when the host
    // reports support.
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
    // Both cases give the same public reason; only unavailableReason() tells them apart.
    case WindowsPushUnavailable::runtimeMissing:
    case WindowsPushUnavailable::unsupported: return PushUnsupportedReason::windowsRuntimeMissing;
    }
    return PushUnsupportedReason::windowsRuntimeMissing;
}

QCoro::Task<std::optional<QString>> WindowsPushService::token()
{
    // Holds the state on its own, so the URI can still be stored if the service goes away during
    // the wait.
    const std::shared_ptr<State> state = m_state;
    std::optional<QString> uri;
    bool elevated = false;
    try {
        uri = co_await m_bridge.createChannel();
    } catch (const ChannelErrorException &e) {
        // Only this code is told apart; other channel errors leave uri empty and answer none.
        elevated = e.code == "elevated";
    } catch (const MissingHandlerException &) {
    }
    if (elevated)
        throw PushTokenUnavailable(PushRegistration::elevated);
    // A failed attempt keeps the earlier URI, so the refresh ticks still compare with the last one
    // that was obtained.
    if (uri)
        state->lastUri = uri;
    co_return uri;
}

PushStream<QString> WindowsPushService::tokenRefreshes()
{
    // Points at the lastUri member but shares ownership of the whole state, so the stream can
    // outlive the service, though not the bridge.
    auto lastUri = std::shared_ptr<std::optional<QString>>(m_state, &m_state->lastUri);
    return PushStream<QString>([&bridge = m_bridge, timers = m_timers, intervalMs = m_refreshIntervalS * 1000,
                                lastUri](auto onToken, auto onError) {
        auto listener = std::make_shared<RefreshListener>();
        // The record owns the timer and the timer owns its callback, so a strong pointer in the
        // callback would form a cycle that never frees either.
        std::weak_ptr<RefreshListener> weak = listener;
        listener->timer = timers->repeating(intervalMs, [&bridge, weak, lastUri, onToken, onError] {
            // The locked pointer is handed to the tick, which keeps the record alive until the
            // host has answered.
            if (const auto live = weak.lock(); live && !live->cancelled)
                fireAndForget(refreshTick(bridge, live, lastUri, onToken, onError), u"push-token"_s);
        });
        return PushSubscription([listener] {
            listener->cancelled = true;
            listener->timer.stop();
        });
    });
}

QCoro::Task<PushPermission> WindowsPushService::permissionStatus()
{
    std::optional<QString> setting;
    try {
        setting = co_await m_bridge.notificationSetting();
    } catch (const ChannelErrorException &) {
    } catch (const MissingHandlerException &) {
    }
    // An empty setting means that the host could not be asked.
    co_return setting ? permissionFromSetting(*setting) : PushPermission::notDetermined;
}

QCoro::Task<PushPermission> WindowsPushService::requestPermission()
{
    return permissionStatus();
}

QCoro::Task<bool> WindowsPushService::openNotificationSettings()
{
    co_return false;
}

PushStream<AppLinkTarget> WindowsPushService::deepLinkRoutes()
{
    return PushStream<AppLinkTarget>([&bridge = m_bridge](auto onTarget, auto onError) {
        auto listener = std::make_shared<RouteListener>();
        // The callbacks hold the record weakly; the returned subscription is its lasting owner.
        std::weak_ptr<RouteListener> weak = listener;
        // Clicks on the app's own toasts reach the local notifier's taps instead.
        listener->live = bridge.activations().listen(
            [weak, onTarget](const QString &argument) {
                const auto live = weak.lock();
                if (!live || live->cancelled || isLocalToastLaunch(argument))
                    return;
                // An argument that leads nowhere is dropped without an error.
                const std::optional<AppLinkTarget> target = launchTarget(argument);
                if (!target)
                    return;
                if (live->ready)
                    deliver(onTarget, *target);
                else
                    live->held.append(*target);
            },
            onError);
        // Listening above has already made the bridge ask this question if the event channel was
        // closed, so this normally joins the same answer instead of sending a second call.
        bridge.startupActivation().whenSettled(
            [&bridge, weak, onTarget, onError](const Future<std::optional<QString>> &answer) {
                const auto live = weak.lock();
                if (!live || live->cancelled)
                    return;
                // Channel errors and a missing handler arrive as an empty answer, so only other
                // failures get here. They end the stream, and the held targets are never
                // delivered.
                if (answer.hasError()) {
                    live->cancelled = true;
                    live->live.close();
                    onError(answer.error());
                    return;
                }
                const std::optional<QString> &argument = answer.value();
                // The answer is shared by all listeners, but only the first to claim it routes it,
                // so one launch does not navigate twice. The claim is spent even when the argument
                // leads nowhere.
                if (argument && bridge.claimStartupActivation()) {
                    // Unlike later clicks, a start-up click on the app's own toast is routed here
                    // too, since taps() sees only later events.
                    if (const auto target = launchTarget(*argument))
                        deliver(onTarget, *target);
                }
                live->ready = true;
                // The held targets are moved out first, so the loop walks a list that no callback
                // can change. They go out in order of arrival, after the start-up target.
                for (const AppLinkTarget &target : std::exchange(live->held, {})) {
                    // A handler may end the subscription; the remaining targets are then dropped.
                    if (live->cancelled)
                        break;
                    deliver(onTarget, target);
                }
            });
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
    // The "payload" key is what lets taps() recognise the click and deepLinkRoutes() skip it.
    // Encoding keeps separators inside the value: a;b=c is sent as payload=a%3Bb%3Dc.
    if (payload)
        launch = encodeLaunchArgument(LaunchPairs{{u"payload"_s, *payload}});
    try {
        co_await m_bridge.showToast(std::move(title), std::move(body), std::move(tag), std::move(launch));
    } catch (const ChannelErrorException &e) {
        // Only a missing service is turned into the repeating failure; any other channel error
        // goes on to the caller with its type unchanged.
        if (!notificationServiceMissing(e.message))
            throw;
        throw NotificationServiceMissing(e.what());
    } catch (const MissingHandlerException &e) {
        // With no handler on the host's side nothing can show a notification, so this counts as
        // the same missing service.
        throw NotificationServiceMissing(e.what());
    }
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
    // The closure keeps a copy of the stream and not the notifier, so the result does not depend
    // on this object's lifetime.
    const PushStream<QString> activations = m_bridge.activations();
    return PushStream<QString>([activations](auto onPayload, auto onError) {
        return activations.listen(
            [onPayload](const QString &argument) {
                // Arguments without a payload belong to push toasts, and an empty payload has
                // nowhere to lead; both are skipped.
                const std::optional<QString> payload = localToastPayload(argument);
                if (payload && !payload->isEmpty())
                    onPayload(*payload);
            },
            onError);
    });
}

} // namespace korvo
