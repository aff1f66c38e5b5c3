#pragma once
// The panel key registry and the data push cache, one of each for the run.
// The data live sync empties both whenever it is built.

#include "core/kernel/providers.h"
#include "data/sitedata/live/datapushcache.h"
#include "data/sitedata/live/panelkeyregistry.h"

#include <memory>

namespace korvo {

// Keep-alive; disposing it closes the registry's changes.
extern const Provider<std::shared_ptr<PanelKeyRegistry>> panelKeyRegistryProvider;
// Keep-alive; stamps entries with the container's clock.
extern const Provider<std::shared_ptr<DataPushCache>> dataPushCacheProvider;

} // namespace korvo
