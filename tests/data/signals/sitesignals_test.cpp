// The site signals: failing panels change only with membership; the live
// synchronisers stay for the run.
#include "core/kernel/nextturn.h"
#include "data/sitedata/socket/dashboardlivesync.h"
#include "data/sitedata/socket/datalivesync.h"
#include "data/signals/failingpanels.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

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

TEST(LiveSyncs, StartOnFirstReadAndStayForTheRun)
{
    ProviderContainer container;
    (void)container.read(dataLiveSyncProvider);
    (void)container.read(dashboardLiveSyncProvider);
    runPendingTurns();
    EXPECT_TRUE(container.exists(dataLiveSyncProvider));
    EXPECT_TRUE(container.exists(dashboardLiveSyncProvider));
    // Without a session or a site each sync holds its connection's failure.
    EXPECT_TRUE(container.read(dataLiveSyncProvider).hasError());
    EXPECT_TRUE(container.read(dashboardLiveSyncProvider).hasError());
}
