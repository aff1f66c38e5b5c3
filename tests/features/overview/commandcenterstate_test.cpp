// The command center's and the wall-mount board's states from their inputs:
// the page by the site's list, the target and the dashboard's live and kept
// copies (the board waits for the live one), and the board's plan as its
// page loads.

#include "features/overview/state/commandcenterstate.h"
#include "features/overview/state/wallmountboardstate.h"
#include "overviewfixtures.h"
#include "ui/viewmodel/screenstatus.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// One constant feeds both the error mapper and the expected text, so the failed case checks that
// the mapper's words reach the status, whatever they are.
const QString loadFailed = u"Couldn't load the overview."_s;

// Reduces a page to the phase a screen would show. The isEmpty argument separates empty from
// ready, and the mapper ignores its exception, so every failure gives the same text.
ScreenStatus statusOf(const AsyncValue<OverviewPage> &page)
{
    return screenStatusOf(page, &OverviewPage::isEmpty, [](std::exception_ptr) { return loadFailed; });
}

// Leaving out cachedAt stands for a list from the backend, and giving it marks a kept copy. The
// difference matters when no overview is named: with no target, the first means an empty page and
// the second a failed one.
SiteDashboards listOf(std::optional<QString> overview, std::optional<QDateTime> cachedAt = std::nullopt)
{
    SiteDashboards list;
    list.overviewUid = std::move(overview);
    list.slug = u"north"_s;
    list.cachedAt = cachedAt;
    return list;
}

// Only the uid is set and there are no panels, so a page built from it shows that a dashboard
// without panels still does not count as empty.
Dashboard dashboardNamed(const QString &uid)
{
    Dashboard d;
    d.uid = uid;
    return d;
}

// The inputs' live and kept copies stay at their defaults in this test. A case with a usable
// target therefore gets no further than loading, and the other phases come from the list and
// target alone.
TEST(CommandCenterState, PageByListAndTarget)
{
    const OverviewTarget target{u"north"_s, u"plant-overview"_s};
    // The shown field is the target expected in the state, which can differ from the one passed
    // in: {north, no uid} goes in and nullopt comes out, so a half-known target is never exposed.
    struct Case {
        const char *name;
        std::optional<SiteDashboards> list;
        std::optional<OverviewTarget> target;
        ScreenPhase phase;
        std::optional<OverviewTarget> shown;
    };
    const Case cases[] = {
        // The list is known and names no overview: the empty page.
        {"no overview", listOf(std::nullopt), std::nullopt, ScreenPhase::empty, std::nullopt},
        // Loading, failed or another site's list: loading.
        {"no list", std::nullopt, std::nullopt, ScreenPhase::loading, std::nullopt},
        {"no target yet", listOf(u"plant-overview"_s), std::nullopt, ScreenPhase::loading, std::nullopt},
        {"a target without its uid", listOf(u"plant-overview"_s), OverviewTarget{u"north"_s, {}},
         ScreenPhase::loading, std::nullopt},
        // A target: its dashboard loads.
        {"a target", listOf(u"plant-overview"_s), target, ScreenPhase::loading, target},
        // Offline, the kept list names no overview but the target stays.
        {"kept list", listOf(std::nullopt, QDateTime::currentDateTime()), target, ScreenPhase::loading, target},
        // Offline, the kept list names no overview and none is known: the
        // overview could not be loaded (no fact about the site).
        {"kept list, no overview known", listOf(std::nullopt, QDateTime::currentDateTime()), std::nullopt,
         ScreenPhase::failed, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh inputs for each case keep one case's list or target from leaking into the next.
        CommandCenterInputs in;
        in.list = c.list;
        in.target = c.target;
        const CommandCenterState state = commandCenterState(in);
        EXPECT_EQ(state.target, c.shown);
        EXPECT_EQ(statusOf(state.page).phase, c.phase);
        // With no dashboard copy given, page and board have nothing to differ about, so one
        // expected phase serves both.
        EXPECT_EQ(statusOf(state.boardPage).phase, c.phase);
    }
}

TEST(CommandCenterState, PageByTheDashboardsLiveAndKeptCopies)
{
    using Live = AsyncValue<CachedData<Dashboard>>;
    using Kept = AsyncValue<std::optional<CachedData<Dashboard>>>;
    // The two copies carry different uids, so the uid on the resulting page tells which of them
    // was used.
    const CachedData<Dashboard> fresh{dashboardNamed(u"live"_s), QDateTime::currentDateTime(), false};
    const CachedData<Dashboard> kept{dashboardNamed(u"kept"_s), QDateTime::currentDateTime(), true};
    const auto failure = std::make_exception_ptr(std::runtime_error("unreachable"));
    // The page and board columns differ only in the two loading cases with a kept copy, where the
    // page is refreshing on "kept" while the board is still loading.
    struct Case {
        const char *name;
        Live live;
        Kept kept;
        ScreenPhase page;
        QString pageUid;
        ScreenPhase board;
    };
    const Case cases[] = {
        // Loaded: the live dashboard, on the page and on the board.
        {"loaded", Live::data(fresh), Kept::loading(), ScreenPhase::ready, u"live"_s, ScreenPhase::ready},
        {"reloading", Live::data(fresh).asLoading(true), Kept::data(kept), ScreenPhase::refreshing, u"live"_s,
         ScreenPhase::refreshing},
        // Failed: the failure, whatever is kept.
        {"failed", Live::error(failure), Kept::data(kept), ScreenPhase::failed, {}, ScreenPhase::failed},
        // Loading with a kept copy: the page shows it; the board waits.
        {"loading, kept", Live::loading(), Kept::data(kept), ScreenPhase::refreshing, u"kept"_s, ScreenPhase::loading},
        {"trying again, kept", Live::error(failure).asLoading(false), Kept::data(kept), ScreenPhase::refreshing,
         u"kept"_s, ScreenPhase::loading},
        // Loading without one: loading.
        {"loading, none kept", Live::loading(), Kept::data(std::nullopt), ScreenPhase::loading, {}, ScreenPhase::loading},
        {"loading, kept unknown", Live::loading(), Kept::loading(), ScreenPhase::loading, {}, ScreenPhase::loading},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CommandCenterInputs in;
        // The list names the same overview as the target, so the outcome varies only with the live
        // and kept copies.
        in.list = listOf(u"plant-overview"_s);
        in.target = OverviewTarget{u"north"_s, u"plant-overview"_s};
        in.live = c.live;
        in.kept = c.kept;
        const CommandCenterState state = commandCenterState(in);
        const ScreenStatus page = statusOf(state.page);
        EXPECT_EQ(page.phase, c.page);
        EXPECT_EQ(statusOf(state.boardPage).phase, c.board);
        if (page.phase == ScreenPhase::failed) {
            EXPECT_EQ(page.errorText, loadFailed);
        }
        const OverviewPage *shown = state.page.valueOrNull();
        // A page without a value compares as an empty uid, matching the {} in the table. For the
        // failed case this also proves that the kept dashboard does not slip in beside the error.
        EXPECT_EQ(shown ? shown->uid : QString(), c.pageUid);
        if (shown) {
            EXPECT_FALSE(shown->isEmpty()) << "a dashboard's page has its groups";
        }
    }
}

// A snapshot is joined to the page by dashboard uid. Readings computed for the previous target
// must not appear under the new one while its own are still being worked out.
TEST(CommandCenterState, TheSnapshotOfAnotherDashboardIsNotThePages)
{
    // No list is set here, yet the page has a value below: a target with a loaded dashboard is
    // enough.
    CommandCenterInputs in;
    in.target = OverviewTarget{u"north"_s, u"plant-overview"_s};
    in.live = AsyncValue<CachedData<Dashboard>>::data({dashboardNamed(u"plant-overview"_s), {}, false});
    in.online = AsyncValue<bool>::data(false);
    OverviewSnapshot other;
    other.dashboard.uid = u"south-overview"_s;
    in.snapshot = other;
    CommandCenterState state = commandCenterState(in);
    // The page itself must survive the mismatch; only its snapshot is left out.
    ASSERT_TRUE(state.page.valueOrNull());
    EXPECT_FALSE(state.page.valueOrNull()->snapshot);
    EXPECT_TRUE(state.offline);

    OverviewSnapshot own;
    own.dashboard.uid = u"plant-overview"_s;
    in.snapshot = own;
    // Only a known false counts as offline. Treating loading as offline would flash the banner at
    // each start before connectivity has been read.
    in.online = AsyncValue<bool>::loading();
    state = commandCenterState(in);
    ASSERT_TRUE(state.page.valueOrNull());
    EXPECT_EQ(state.page.valueOrNull()->snapshot, own);
    EXPECT_FALSE(state.offline) << "connectivity not yet known";
}

// Takes ready-made slots instead of composing them from panels, so a test decides exactly which
// slot kinds a group holds.
CcGroup boardGroupOf(const QString &title, const QList<CcSlot> &slotList)
{
    CcGroup g;
    g.title = title;
    g.slotList = slotList;
    return g;
}

// The board takes its phase from the page it is given, and its plan exists only once that page has
// a value.
TEST(WallMountBoardState, BoardFollowsItsPage)
{
    OverviewPage page;
    page.uid = u"plant-overview"_s;
    // Group 0 holds a gauge and group 1 only a chart. The expected boardGroups {0} are indexes
    // into this list, so reordering the groups changes the expectation.
    page.groups = std::make_shared<const QList<CcGroup>>(QList<CcGroup>{
        boardGroupOf(u"Intake"_s, {CcGaugeSlot{ovfx::panel(1, u"Flow"_s, u"gauge"_s)}}),
        boardGroupOf(u"Trends"_s, {CcChartSlot{ovfx::panel(2, u"Level"_s, u"timeseries"_s)}})});
    const auto failure = std::make_exception_ptr(std::runtime_error("unreachable"));
    // A valid time is passed in on purpose: the board's own time must still be invalid below,
    // which would prove nothing if the input were invalid too.
    const QDateTime now(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
    struct Case {
        const char *name;
        AsyncValue<OverviewPage> page;
        ScreenPhase phase;
        QList<int> boardGroups;
    };
    const Case cases[] = {
        {"loading", AsyncValue<OverviewPage>::loading(), ScreenPhase::loading, {}},
        {"failed", AsyncValue<OverviewPage>::error(failure), ScreenPhase::failed, {}},
        {"no overview", AsyncValue<OverviewPage>::data(OverviewPage{}), ScreenPhase::empty, {}},
        // The chart group makes no cell; its chart closes the list.
        {"loaded", AsyncValue<OverviewPage>::data(page), ScreenPhase::ready, {0}},
        {"reloading", AsyncValue<OverviewPage>::data(page).asLoading(true), ScreenPhase::refreshing, {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WallMountBoardState state = wallMountBoardState({c.page, now});
        const ScreenStatus status =
            screenStatusOf(state.board, &WallBoard::isEmpty, [](std::exception_ptr) { return loadFailed; });
        EXPECT_EQ(status.phase, c.phase);
        const WallBoard *board = state.board.valueOrNull();
        // No board at all and a board with an empty plan both read as an empty list here; the
        // phase check above tells them apart.
        EXPECT_EQ(board ? board->plan.boardGroups : QList<int>(), c.boardGroups);
        if (board && !board->isEmpty()) {
            // Group 1 gets no cell, but its chart is not lost: it is the single chart slot, and
            // having one turns the trend band on.
            EXPECT_EQ(board->plan.chartSlots.size(), 1);
            EXPECT_TRUE(board->plan.showTrendBand);
            EXPECT_FALSE(board->now.isValid()) << "nothing erupts: no time taken";
        }
    }
}

} // namespace
} // namespace korvo
