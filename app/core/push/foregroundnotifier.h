#pragma once
// Turns push messages that arrive while the app is in front into local
// notifications, routed and tagged like the pushes themselves: the payload
// names the location `locate` gives the push's route key. The Windows
// service hands over no such messages (the host shows pushes as toasts), so
// on this build the subscription ends at once.

#include "core/deeplinks/routelocator.h"
#include "core/push/pushservice.h"

#include <functional>
#include <memory>

namespace korvo {

class ForegroundNotifier {
public:
    using TestReceipt = std::function<void(const QString &deviceId)>;

    ForegroundNotifier(std::shared_ptr<PushService> push, std::shared_ptr<LocalNotifier> notifier,
                       RouteLocator locate, TestReceipt onTestReceipt = {});

    // The subscription to the foreground messages; the caller keeps it and
    // cancels it when done.
    [[nodiscard]] PushSubscription start();

private:
    std::shared_ptr<PushService> m_push;
    std::shared_ptr<LocalNotifier> m_notifier;
    RouteLocator m_locate;
    TestReceipt m_onTestReceipt;
};

} // namespace korvo
