/*
 * Registers this device's push token and permission with the backend and reports each outcome
 * through the onRegistration callback. The sync calls, enableAndRegister and refreshed tokens
 * queue their work through serialize, so one registration finishes before the next begins. Inside
 * the queue, syncWith fetches a token and post builds and sends the body; the permission is
 * remembered after a successful post. Queued work holds the shared State rather than the
 * registrar, so it can outlive the registrar. Muting goes straight to the backend, outside the
 * queue.
 */
#include "core/push/deviceregistrar.h"

#include "core/errors/stacktrace.h"
#include "core/kernel/async.h"
#include "core/log/applog.h"
#include "core/network/httpclient.h"
#include "core/network/httpfailure.h"
#include "core/network/jsontext.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
constexpr qint64 describeLimitMs = 3000;

QString permissionName(PushPermission permission)
{
    switch (permission) {
    case PushPermission::authorized: return u"authorized"_s;
    case PushPermission::denied: return u"denied"_s;
    case PushPermission::notDetermined: return u"notDetermined"_s;
    }
    return u"notDetermined"_s;
}

QByteArray member(const char *name, const QByteArray &json)
{
    // The value is inserted as it stands, so callers must pass finished JSON text, with strings
    // already quoted.
    return '"' + QByteArray(name) + "\":" + json;
}

// Runs `source` for at most 3 s; a failure or a time-out gives none.
template<typename T>
QCoro::Task<std::optional<T>> guarded(std::function<QCoro::Task<std::optional<T>>()> source, TimerFactory *timers)
{
    // An unset source is allowed and counts as having no answer.
    if (!source)
        co_return std::nullopt;
    try {
        // The source is called inside the try, so an exception thrown before it returns a task
        // also gives none.
        Future<std::optional<T>> answer = Future<std::optional<T>>::fromTask(source());
        if (timers)
            answer = withTimeout(std::move(answer), describeLimitMs, *timers);
        else
            answer = withTimeout(std::move(answer), describeLimitMs);
        const std::optional<T> value = co_await answer;
        co_return value;
    } catch (...) {
        co_return std::nullopt;
    }
}

RequestOptions registrationOptions(QByteArray body)
{
    RequestOptions options = actorOnlyOptions();
    options.body = std::move(body);
    options.headers.set(u"Content-Type"_s, u"application/json"_s);
    return options;
}
} // namespace

QByteArray deviceRegistrationJson(const DeviceRegistrationBody &body)
{
    QList<QByteArray> members{
        member("deviceId", jsonString(body.deviceId)),
        member("channelUri", jsonString(body.channelUri)),
        member("platform", jsonString(u"windows")),
        member("notificationsEnabled", body.notificationsEnabled ? "true" : "false"),
    };
    // Unknown details are left out rather than sent as null: with no descriptor and app version
    // 1.2, the object has its four fixed members plus "appVersion":"1.2".
    if (body.descriptor && body.descriptor->label)
        members << member("label", jsonString(*body.descriptor->label));
    if (body.descriptor && body.descriptor->osVersion)
        members << member("osVersion", jsonString(*body.descriptor->osVersion));
    if (body.appVersion)
        members << member("appVersion", jsonString(*body.appVersion));
    return '{' + members.join(',') + '}';
}

QByteArray deviceMuteJson(const QString &deviceId, const std::optional<QDateTime> &mutedUntil)
{
    // Whole seconds, the fraction dropped.
    const QByteArray until = mutedUntil ? QByteArray::number(mutedUntil->toSecsSinceEpoch()) : QByteArrayLiteral("null");
    // Unlike the optional registration members, an absent time is sent as an explicit null.
    return '{' + member("deviceId", jsonString(deviceId)) + ',' + member("mutedUntil", until) + '}';
}

DeviceRegistrar::DeviceRegistrar(Services services)
    : m_state(std::make_shared<State>())
{
    // Later code dereferences push without checking it. The backend and deviceId services get no
    // such substitute and must be set before anything is posted.
    if (!services.push)
        services.push = std::make_shared<NoopPushService>();
    m_state->services = std::move(services);
}

void DeviceRegistrar::record(const State &state, PushRegistration registration)
{
    if (state.services.onRegistration)
        state.services.onRegistration(registration);
}

// The operation lives in this coroutine's frame, so a lambda's captures stay valid while the
// coroutine it started is suspended. An operation must not await serialize on the same state,
// because it would wait for itself; syncWith and post therefore do not queue on their own.
QCoro::Task<> DeviceRegistrar::serialize(std::shared_ptr<State> state, Operation operation)
{
    Promise<void> done;
    // The tail is swapped before the first suspension. QCoro tasks start eagerly, so the order of
    // calls is the order of the queue.
    const Future<void> previous = std::exchange(state->tail, done.future());
    co_await previous; // the tail never fails
    std::exception_ptr failure;
    try {
        co_await operation(state);
    } catch (...) {
        failure = std::current_exception();
    }
    // Released before the rethrow, and after failures too; otherwise everything queued behind a
    // failed operation would wait forever.
    done.setValue();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> DeviceRegistrar::syncWith(std::shared_ptr<State> state, PushPermission permission)
{
    const std::shared_ptr<PushService> push = state->services.push;
    AppLog *log = state->services.log.get();
    // Without push support the sync ends with no outcome recorded.
    if (!push->isSupported())
        co_return;
    std::optional<QString> token;
    try {
        token = co_await push->token();
    } catch (const PushTokenUnavailable &e) {
        if (log)
            log->warning(u"push token unavailable: "_s + pushRegistrationText(e.registration()));
        record(*state, e.registration());
        co_return;
    } catch (...) {
        if (log)
            log->warning(u"failed to obtain a push token"_s, std::current_exception(), captureStackTrace());
        record(*state, PushRegistration::noToken);
        co_return;
    }
    // An empty token is treated like a missing one and is not posted.
    if (!token || token->isEmpty()) {
        if (log)
            log->warning(u"no push token (permission: "_s + permissionName(permission) +
                         u") — this device will not receive push (missing APNs token / push entitlement?)"_s);
        record(*state, PushRegistration::noToken);
        co_return;
    }
    const bool posted = co_await post(state, *token, permission);
    // A failed post keeps the old value. If denied was registered and the post for authorized
    // fails, syncIfPermissionChanged still sees a difference and tries again.
    if (posted)
        state->lastRegisteredPermission = permission;
}

QCoro::Task<bool> DeviceRegistrar::post(std::shared_ptr<State> state, QString token, PushPermission permission)
{
    const Services &services = state->services;
    DeviceRegistrationBody body;
    // This is outside the try below, so a failure to get the id is not recorded as an outcome but
    // reaches the caller through serialize.
    body.deviceId = co_await services.deviceId();
    body.channelUri = std::move(token);
    body.notificationsEnabled = permission == PushPermission::authorized;
    // The description and the app version are optional extras: each wait is limited, and a failure
    // merely drops the members concerned.
    body.descriptor = co_await guarded<DeviceDescriptor>(services.describe, services.timers.get());
    body.appVersion = co_await guarded<QString>(services.appVersion, services.timers.get());
    RequestOptions options = registrationOptions(deviceRegistrationJson(body));
    options.method = QByteArrayLiteral("POST");
    options.path = u"/me/devices"_s;
    try {
        (void)co_await services.backend->send(std::move(options));
    } catch (const HttpFailure &) {
        if (services.log)
            services.log->warning(u"device registration failed"_s, std::current_exception(), captureStackTrace());
        record(*state, PushRegistration::failed);
        co_return false;
    }
    record(*state, PushRegistration::registered);
    co_return true;
}

QCoro::Task<> DeviceRegistrar::sync()
{
    return serialize(m_state, [](std::shared_ptr<State> state) -> QCoro::Task<> {
        // The permission is queried once the operation's turn comes, so it reflects the state
        // after earlier queued work.
        const PushPermission permission = co_await state->services.push->permissionStatus();
        co_await syncWith(state, permission);
    });
}

QCoro::Task<> DeviceRegistrar::syncIfPermissionChanged()
{
    return serialize(m_state, [](std::shared_ptr<State> state) -> QCoro::Task<> {
        const PushPermission permission = co_await state->services.push->permissionStatus();
        if (state->lastRegisteredPermission == permission)
            co_return;
        co_await syncWith(state, permission);
    });
}

QCoro::Task<PushPermission> DeviceRegistrar::enableAndRegister()
{
    const std::shared_ptr<State> state = m_state;
    // Awaited before joining the queue, so other registrations can proceed while the request is
    // open.
    const PushPermission permission = co_await state->services.push->requestPermission();
    co_await serialize(state, [permission](std::shared_ptr<State> s) { return syncWith(std::move(s), permission); });
    // A failed post does not change this result; it shows only in the recorded outcome.
    co_return permission;
}

PushStream<QString> DeviceRegistrar::tokenRefreshes()
{
    return PushStream<QString>([state = m_state](PushStream<QString>::Handler onEvent,
                                                 PushStream<QString>::ErrorHandler onError) {
        // Cleared when the listener cancels: posts already queued still run
        // but report to nobody.
        auto alive = std::make_shared<bool>(true);
        PushSubscription tokens = state->services.push->tokenRefreshes().listen(
            [state, onEvent, onError, alive](const QString &token) {
                // The token is captured by value because the callback's reference may end before
                // the queued operation runs.
                auto handled = Future<void>::fromTask(
                    serialize(state, [token](std::shared_ptr<State> s) -> QCoro::Task<> {
                        const PushPermission permission = co_await s->services.push->permissionStatus();
                        const bool posted = co_await post(s, token, permission);
                        if (posted)
                            s->lastRegisteredPermission = permission;
                    }));
                handled.whenSettled([onEvent, onError, alive](const Future<void> &settled) {
                    if (!*alive)
                        return;
                    // An HTTP failure does not arrive here as an error: post turns it into false,
                    // so onEvent is still called. Errors from the permission query or the device
                    // id do reach onError.
                    if (settled.hasError())
                        onError(settled.error());
                    else if (onEvent)
                        onEvent(QString());
                });
            },
            onError);
        // Shared ownership keeps this closing lambda copyable while the inner subscription stays a
        // single object.
        return PushSubscription([alive, tokens = std::make_shared<PushSubscription>(std::move(tokens))] {
            *alive = false;
            tokens->close();
        });
    });
}

// A send failure is neither caught nor recorded here, so the caller has to handle it.
QCoro::Task<> DeviceRegistrar::setMutedUntil(std::optional<QDateTime> mutedUntil)
{
    const std::shared_ptr<State> state = m_state;
    const QString deviceId = co_await state->services.deviceId();
    RequestOptions options = registrationOptions(deviceMuteJson(deviceId, mutedUntil));
    options.method = QByteArrayLiteral("PUT");
    options.path = u"/me/devices/mute"_s;
    (void)co_await state->services.backend->send(std::move(options));
}

} // namespace korvo
