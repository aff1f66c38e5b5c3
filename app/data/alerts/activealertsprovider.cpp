#include "data/alerts/activealertsprovider.h"

#include "core/kernel/async.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"

namespace korvo {
using namespace Qt::StringLiterals;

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
