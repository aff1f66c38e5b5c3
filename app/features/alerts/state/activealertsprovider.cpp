#include "features/alerts/state/activealertsprovider.h"

#include "features/dashboards/state/activesiteprovider.h"
#include "features/dashboards/state/clientsprovider.h"

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// Pending until this build is replaced or disposed; its promise then breaks
// and the dropped build ends.
Future<void> pendingUntilRebuilt(const Ref &ref)
{
    Promise<void> promise;
    Future<void> future = promise.future();
    ref.onDispose([promise = std::move(promise)] {});
    return future;
}

} // namespace

const FutureProvider<QList<Alert>> activeAlertsProvider(
    u"activeAlertsProvider"_s, [](Ref ref) -> QCoro::Task<QList<Alert>> {
        if (!ref.watch(activeSiteProvider)) {
            // The site list decides whether a site comes; it rebuilds this when it does.
            if (ref.watch(clientsProvider).isLoading())
                co_await pendingUntilRebuilt(ref);
        }
        co_return QList<Alert>{};
    });

} // namespace korvo
