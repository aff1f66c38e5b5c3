#pragma once
// One site data source per site slug, over that site's HTTP client.

#include "core/kernel/providers.h"
#include "data/sitedata/source/datasourceprovider.h"

#include <memory>

namespace korvo {

// Auto-disposed; rebuilt, with a fresh batcher, when the site's client is
// rebuilt. Requests already sent still settle their callers.
extern const Family<Provider<std::shared_ptr<DataSourceProvider>>, QString> siteDataSourceProvider;

} // namespace korvo
