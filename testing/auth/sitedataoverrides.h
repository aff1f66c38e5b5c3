#pragma once
// The overrides of a test or benchmark that runs one site's real data stack
// (site client, data source, repositories, offline cache) against a fake
// proxy at `baseUrl`: the configuration, preferences and offline cache in
// `dir`, the session, the connectivity, the dashboard `pumps` of site
// `north` as given, and the clients' feature steps. Header-only: its users
// link the site data layer already.

#include "auth/clientsteps.h"
#include "core/config/configproviders.h"
#include "core/config/preferencestore.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/network/clients/clientsteps.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/store/korvodatabaseprovider.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace korvo::testing {

[[nodiscard]] inline std::vector<Override> siteDataOverrides(const QString &baseUrl, const QTemporaryDir &dir,
                                                             std::shared_ptr<AuthTokenController> session,
                                                             std::shared_ptr<ConnectivityService> network,
                                                             const Dashboard &dashboard, const QDateTime &fetchedAt)
{
    const std::shared_ptr<const AppConfig> config = std::make_shared<FixedConfig>(baseUrl, QStringLiteral("p"), QStringLiteral("t"), QStringLiteral("s"));
    std::vector<Override> overrides{
        overrideWithValue(appConfigProvider, config),
        overrideWithValue(preferencesProvider, std::make_shared<PreferenceStore>(dir.filePath(QStringLiteral("prefs.ini")))),
        overrideWithValue(authTokenControllerProvider, std::move(session)),
        overrideWithValue(connectivityProvider, std::move(network)),
        overrideWithValue(korvoDatabasePathProvider, dir.filePath(QStringLiteral("cache.sqlite"))),
        overrideWithValue(dashboardProvider(SiteDashboardKey{QStringLiteral("north"), QStringLiteral("pumps")}),
                          CachedData<Dashboard>{dashboard, fetchedAt}),
    };
    for (Override &step : featureClientSteps())
        overrides.push_back(std::move(step));
    return overrides;
}

} // namespace korvo::testing
