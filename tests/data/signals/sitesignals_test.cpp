// The site signals: failing panels change only with membership; the dashboard
// list follows the active site; the live synchronisers stay for the run.
#include "core/config/configproviders.h"
#include "core/kernel/nextturn.h"
#include "data/signals/dashboardlivesync.h"
#include "data/signals/datalivesync.h"
#include "data/signals/failingpanels.h"
#include "data/signals/sitedashboardsprovider.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The active site is the current client id; the site list loads until the test answers it.
struct SiteInputs {
    Promise<QList<Site>> sites;
    std::vector<Override> overrides()
    {
        return {overrideWith(activeSiteProvider,
                             [](Ref &ref) -> std::optional<Site> {
                                 const auto slug = ref.watch(currentClientIdProvider);
                                 return slug ? std::optional(Site{*slug, *slug}) : std::nullopt;
                             }),
                overrideWith(clientsProvider, [this](Ref) { return awaitSites(sites.future()); })};
    }
    static QCoro::Task<QList<Site>> awaitSites(Future<QList<Site>> sites) { co_return co_await sites; }
};

} // namespace

TEST(FailingPanels, StateChangesOnlyWhenMembershipChanges)
{
    ProviderContainer container;
    int changes = 0;
    auto subscription = container.listen(failingPanelsProvider, [&](const QSet<PanelKey> &) { ++changes; });
    auto &failing = container.read(failingPanelsProvider.notifier());
    const PanelKey a{u"boiler"_s, 3, u"north"_s};
    const PanelKey sameOtherSite{u"boiler"_s, 3, u"south"_s};

    failing.mark(a);
    failing.mark(a);
    failing.mark(sameOtherSite);
    EXPECT_EQ(changes, 2);
    failing.clear(a);
    failing.clear(a);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(container.read(failingPanelsProvider), QSet<PanelKey>{sameOtherSite});
}

TEST(SiteDashboards, PendingWhileTheSitesLoadThenEmptyOrMarkedWithTheActiveSite)
{
    SiteInputs inputs;
    ProviderContainer container(inputs.overrides());
    auto subscription = container.listen(siteDashboardsProvider, [](const AsyncValue<SiteDashboards> &) {});
    EXPECT_TRUE(container.read(siteDashboardsProvider).isLoading());

    inputs.sites.setValue({});
    runPendingTurns();
    EXPECT_EQ(container.read(siteDashboardsProvider).value(), SiteDashboards{});

    container.read(currentClientIdProvider.notifier()).set(u"north"_s);
    runPendingTurns();
    const SiteDashboards list = container.read(siteDashboardsProvider).value();
    EXPECT_TRUE(list.dashboards.isEmpty());
    EXPECT_EQ(list.slug, std::optional(u"north"_s));
}

TEST(LiveSyncs, StartOnFirstReadAndStayForTheRun)
{
    ProviderContainer container;
    EXPECT_TRUE(container.read(dataLiveSyncProvider).hasValue());
    (void)container.read(dashboardLiveSyncProvider);
    runPendingTurns();
    EXPECT_TRUE(container.exists(dataLiveSyncProvider));
    EXPECT_TRUE(container.exists(dashboardLiveSyncProvider));
    // Without a site the dashboard sync holds the feed's failure.
    EXPECT_TRUE(container.read(dashboardLiveSyncProvider).hasError());
}
