/*
 * Makes the Grafana-backed data source of a site from the HTTP client for the same slug; the
 * client is watched, so replacing it makes this provider build again.
 */
#include "data/sitedata/source/sitedatasourceprovider.h"

#include "core/network/clients/httpclientproviders.h"
#include "data/sitedata/source/grafanadatasourceprovider.h"

namespace korvo {
using namespace Qt::StringLiterals;

const Family<Provider<std::shared_ptr<DataSourceProvider>>, QString> siteDataSourceProvider =
    family<QString>(u"siteDataSourceProvider"_s, [](Ref &ref, const QString &slug) -> std::shared_ptr<DataSourceProvider> {
        return std::make_shared<GrafanaDataSourceProvider>(ref.watch(siteApiHttpProvider(slug)));
    });

} // namespace korvo
