#pragma once
// Turns push messages that arrive while the app is in front into local
// notifications. The push services of this build hand over no such
// messages (Windows shows push as toasts itself), so there is nothing to
// subscribe to yet.

#include "core/push/pushservice.h"

#include <memory>

namespace korvo {

class ForegroundNotifier {
public:
    ForegroundNotifier(std::shared_ptr<PushService> push, std::shared_ptr<LocalNotifier> notifier);

    // The subscription to the foreground messages; the caller keeps it and
    // cancels it when done.
    [[nodiscard]] PushSubscription start();

private:
    std::shared_ptr<PushService> m_push;
    std::shared_ptr<LocalNotifier> m_notifier;
};

} // namespace korvo
