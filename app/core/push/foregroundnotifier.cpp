#include "core/push/foregroundnotifier.h"

namespace korvo {

ForegroundNotifier::ForegroundNotifier(std::shared_ptr<PushService> push, std::shared_ptr<LocalNotifier> notifier)
    : m_push(std::move(push)), m_notifier(std::move(notifier))
{
}

PushSubscription ForegroundNotifier::start()
{
    // The foreground stream of every push service here ends at once.
    return {};
}

} // namespace korvo
