#pragma once
// Registers this device's push channel with the backend. Its operations run
// one at a time in call order, so a sign-in sync, a token refresh and a
// resume check never overlap. The registration request itself is not made
// yet: each operation is recorded and completes.

#include "core/push/pushpermission.h"

#include "core/kernel/future.h"
#include "core/push/pushstream.h"

#include <QCoroTask>
#include <QList>

#include <memory>

namespace korvo {

class PushService;

class DeviceRegistrar {
public:
    enum class Operation { sync, syncIfPermissionChanged, enableAndRegister };

    explicit DeviceRegistrar(std::shared_ptr<PushService> push = {});

    // Reads the permission and registers this device's push channel.
    QCoro::Task<> sync();
    // Registers again only when the permission changed since the last registration.
    QCoro::Task<> syncIfPermissionChanged();
    // Asks the push service for permission (outside the chain), registers
    // with its answer and returns it.
    QCoro::Task<PushPermission> enableAndRegister();
    // Each refreshed push token; works only while someone listens.
    [[nodiscard]] PushStream<QString> tokenRefreshes();

    // What ran, in order.
    [[nodiscard]] QList<Operation> operations() const { return m_state->operations; }
    [[nodiscard]] int tokenRefreshListeners() const { return m_state->tokenListeners; }

private:
    struct State {
        Future<void> tail = Future<void>::ready();
        QList<Operation> operations;
        int tokenListeners = 0;
    };
    static QCoro::Task<> run(std::shared_ptr<State> state, Operation operation);

    std::shared_ptr<PushService> m_push;
    std::shared_ptr<State> m_state;
};

} // namespace korvo
