/*
 * Builds the shared registry and push cache on first use, taking the cache's clock from
 * clockProvider.
 */
#include "data/sitedata/live/liveproviders.h"

#include "core/kernel/clockprovider.h"

namespace korvo {
using namespace Qt::StringLiterals;

const Provider<std::shared_ptr<PanelKeyRegistry>> panelKeyRegistryProvider(
    u"panelKeyRegistryProvider"_s,
    [](Ref &ref) {
        auto registry = std::make_shared<PanelKeyRegistry>();
        // The callback holds its own reference, so the registry still exists when disposal
        // silences its change signal.
        ref.onDispose([registry] { registry->dispose(); });
        return registry;
    },
    KeepAlive);

const Provider<std::shared_ptr<DataPushCache>> dataPushCacheProvider(
    u"dataPushCacheProvider"_s,
    [](Ref &ref) { return std::make_shared<DataPushCache>(ref.read(clockProvider).clock); }, KeepAlive);

} // namespace korvo
