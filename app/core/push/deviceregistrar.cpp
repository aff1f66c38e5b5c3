#include "core/push/deviceregistrar.h"

#include "core/push/pushservice.h"

namespace korvo {

DeviceRegistrar::DeviceRegistrar(std::shared_ptr<PushService> push)
    : m_push(push ? std::move(push) : std::make_shared<NoopPushService>())
    , m_state(std::make_shared<State>())
{
}

QCoro::Task<> DeviceRegistrar::run(std::shared_ptr<State> state, Operation operation)
{
    Promise<void> done;
    const Future<void> previous = std::exchange(state->tail, done.future());
    try {
        co_await previous;
    } catch (...) {
        // The one before failed on its own; this one still runs.
    }
    state->operations.append(operation);
    done.setValue();
}

QCoro::Task<> DeviceRegistrar::sync()
{
    return run(m_state, Operation::sync);
}

QCoro::Task<> DeviceRegistrar::syncIfPermissionChanged()
{
    return run(m_state, Operation::syncIfPermissionChanged);
}

QCoro::Task<PushPermission> DeviceRegistrar::enableAndRegister()
{
    const std::shared_ptr<PushService> push = m_push;
    const std::shared_ptr<State> state = m_state;
    const PushPermission permission = co_await push->requestPermission();
    co_await run(state, Operation::enableAndRegister);
    co_return permission;
}

PushStream<QString> DeviceRegistrar::tokenRefreshes()
{
    return PushStream<QString>([weak = std::weak_ptr(m_state)](auto, auto) {
        const auto state = weak.lock();
        if (!state)
            return PushSubscription();
        ++state->tokenListeners;
        return PushSubscription([weak] {
            if (const auto live = weak.lock())
                --live->tokenListeners;
        });
    });
}

} // namespace korvo
