#pragma once
// The overrides that sign a provider container in to the in-process dev
// backend: the backend and site clients with the user's bearer token, the
// site's data source, a connectivity fake, an offline cache in `folder`, the
// dark appearance and a clock fixed at `instant`. The caller adds the active
// site and whatever else it needs.

#include "bearerinterceptor.h"

#include "core/connectivity/connectivityproviders.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "data/sitedata/source/grafanadatasourceprovider.h"
#include "data/sitedata/source/sitedatasourceprovider.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "data/timewindow/timerangenotifier.h"
#include "ui/appearance/appearanceproviders.h"

#include <QDateTime>
#include <QDir>

#include <memory>
#include <vector>

namespace korvo::test {

inline std::vector<Override> devSiteOverrides(quint16 port, const QByteArray &token, const QString &slug,
                                              std::shared_ptr<ConnectivityService> connectivity,
                                              const QString &folder, qint64 instant)
{
    const HttpTimeouts timeouts{10'000, 10'000, 10'000};
    const auto api = HttpClient::create(QStringLiteral("https://127.0.0.1:%1").arg(port), timeouts,
                                        {std::make_shared<BearerInterceptor>(token)}, defaultTimerFactory());
    const auto site = HttpClient::create(QStringLiteral("https://127.0.0.1:%1/grafana/%2").arg(port).arg(slug),
                                         timeouts, {std::make_shared<BearerInterceptor>(token)}, defaultTimerFactory());
    return {
        overrideWithValue(tolvanHttpProvider, api),
        overrideWithValue(siteDataSourceProvider(slug),
                          std::shared_ptr<DataSourceProvider>(std::make_shared<GrafanaDataSourceProvider>(site))),
        overrideWithValue(connectivityProvider, std::move(connectivity)),
        overrideWithValue(korvoDatabasePathProvider, QDir(folder).filePath(QStringLiteral("cache.sqlite"))),
        overrideWithValue(resolvedAppearanceProvider, ds::AppearanceMode::dark),
        overrideWithValue(timeRangeClockProvider, std::function<QDateTime()>([instant] {
                              return QDateTime::fromMSecsSinceEpoch(instant).toLocalTime();
                          })),
    };
}

} // namespace korvo::test
