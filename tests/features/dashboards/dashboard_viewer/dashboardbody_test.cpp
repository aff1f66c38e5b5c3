// The dashboard page's rules: density and margin per width, the toolbars,
// the sections button, the section overrides and jump requests of the body,
// which tile gets a landing ring, and pull-to-refresh.
#include "data/sitedata/pipeline/korvoquerydata.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/timewindow/timerangenotifier.h"
#include "features/dashboard_viewer/state/dashboardbody.h"
#include "features/dashboard_viewer/state/dashboardbodyrules.h"
#include "features/dashboard_viewer/state/dashboardbodystate.h"
#include "features/dashboard_viewer/state/dashboardrefresh.h"
#include "features/dashboard_viewer/ui/dashboardbodymodel.h"

#include "auth/sessionfixture.h"
#include "http/spin.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The jump request numbered `number`, to `panelId`.
DashboardJumpRequest jumpRequest(int panelId, int number)
{
    DashboardJumpRequest request;
    request.present = true;
    request.panelId = panelId;
    request.number = number;
    return request;
}

// For a plain panel the last two arguments stay unset. A row passes its authored collapsed flag
// and, when collapsed, the panels it holds.
Panel bodyTestPanel(int id, const QString &type, int y, std::optional<bool> collapsed = std::nullopt,
                    std::optional<QList<Panel>> nested = std::nullopt)
{
    Panel panel;
    panel.id = id;
    panel.type = type;
    panel.title = u"Panel %1"_s.arg(id);
    panel.gridPos = GridPos{4, 24, 0, y};
    panel.collapsed = collapsed;
    panel.panels = std::move(nested);
    return panel;
}

// A stat on top, an open section (10) with a stat, a collapsed section (20)
// holding stat 21 and a gauge 22.
Dashboard bodyTestDashboard()
{
    Dashboard dashboard;
    dashboard.uid = u"plant"_s;
    dashboard.title = u"Plant"_s;
    // The last number is the top edge. Stats are 4 high and a row takes 1: the stat at 0 puts row
    // 10 at 4, its stat at 5 and row 20 at 9. Panels of an open section follow their row as
    // siblings, while those of a collapsed one are nested inside it, so both ways of belonging to
    // a section are covered.
    dashboard.panels = {
        bodyTestPanel(1, u"stat"_s, 0),
        bodyTestPanel(10, u"row"_s, 4, false),
        bodyTestPanel(11, u"stat"_s, 5),
        bodyTestPanel(20, u"row"_s, 9, true, QList<Panel>{bodyTestPanel(21, u"stat"_s, 10), bodyTestPanel(22, u"gauge"_s, 14)}),
    };
    return dashboard;
}

} // namespace

TEST(DashboardBodyRules, DensityAndMarginFollowTheWidthAndThePreference)
{
    using D = DashboardDensity;
    const ds::FernloSpacing spacing;
    // The widths sit on both sides of the steps at 600 and 1200. A preference replaces the density
    // chosen by width but leaves the margin alone: comfortable at 1900 still gets 32, and compact
    // at 599 still gets 8 and counts as a phone.
    const struct {
        std::optional<D> preferred;
        double width;
        D density;
        double margin;
        bool phone;
    } table[] = {
        {std::nullopt, 599, D::comfortable, 8, true},  {std::nullopt, 600, D::compact, 24, false},
        {std::nullopt, 1199, D::compact, 24, false},   {std::nullopt, 1200, D::compact, 32, false},
        {std::nullopt, 1900, D::compact, 32, false},   {D::compact, 599, D::compact, 8, true},
        {D::comfortable, 600, D::comfortable, 24, false}, {D::comfortable, 1900, D::comfortable, 32, false},
    };
    for (const auto &row : table) {
        EXPECT_EQ(dashboardBodyDensity(row.preferred, row.width), row.density) << row.width;
        EXPECT_EQ(dashboardBodyPageMargin(spacing, row.width), row.margin) << row.width;
        EXPECT_EQ(dashboardBodyPhone(row.width), row.phone) << row.width;
    }
}

TEST(DashboardBodyRules, ToolbarArrangements)
{
    using M = DashboardToolbarMain;
    using L = QList<DashboardToolbarSpec>;
    // Each toolbar names its main content and whether it carries the sections button. With
    // variables, the button goes on their bar. Without them, a wide page puts it on the strip,
    // while a phone gets an extra bar that holds nothing else, above the strip.
    const struct {
        bool phone, variables, sections;
        L toolbars;
    } table[] = {
        {true, false, false, L{{M::strip, false}}},
        {true, true, false, L{{M::variables, false}, {M::strip, false}}},
        {true, false, true, L{{M::none, true}, {M::strip, false}}},
        {true, true, true, L{{M::variables, true}, {M::strip, false}}},
        {false, false, false, L{{M::strip, false}}},
        {false, false, true, L{{M::strip, true}}},
        {false, true, false, L{{M::variables, false}, {M::strip, false}}},
        {false, true, true, L{{M::variables, true}, {M::strip, false}}},
    };
    for (const auto &row : table)
        EXPECT_EQ(dashboardToolbars(row.phone, row.variables, row.sections), row.toolbars)
            << row.phone << row.variables << row.sections;
}

TEST(DashboardBodyRules, SectionsButtonWordsAndColour)
{
    // With nothing hidden the count is left out altogether instead of showing a zero, and the
    // accent colour goes with it.
    EXPECT_EQ(sectionsButtonText(0), u"Sections"_s);
    EXPECT_FALSE(sectionsButtonAccented(0));
    EXPECT_EQ(sectionsButtonText(1), u"Sections \u00b7 1 hidden"_s);
    EXPECT_EQ(sectionsButtonText(12), u"Sections \u00b7 12 hidden"_s);
    EXPECT_TRUE(sectionsButtonAccented(1));
}

TEST(DashboardBodyState, OverridesHoldOnlyDifferencesFromTheAuthoredFlags)
{
    DashboardBody body;
    body.setDashboard(bodyTestDashboard());
    // Attached after setDashboard(), so that the count below covers the section changes alone.
    QSignalSpy changed(&body, &DashboardSections::changed);
    EXPECT_EQ(body.sections().size(), 2);
    EXPECT_FALSE(body.isCollapsed(10));
    EXPECT_TRUE(body.isCollapsed(20));
    EXPECT_FALSE(body.isCollapsed(99)); // no such section
    // Section 20 is hidden by its authored flag, without an override, and still counts.
    EXPECT_EQ(body.hiddenCount(), 1);

    body.setCollapsed(10, true);
    EXPECT_TRUE(body.isCollapsed(10));
    EXPECT_EQ(body.overrides(), (CollapsedRows{{10, true}}));
    EXPECT_EQ(body.hiddenCount(), 2);
    body.setCollapsed(10, false);
    // Going back to the authored value removes the entry instead of storing false for 10. An entry
    // therefore always means a difference from the dashboard as written.
    EXPECT_TRUE(body.overrides().isEmpty());
    body.setCollapsed(20, false);
    EXPECT_EQ(body.overrides(), (CollapsedRows{{20, false}}));
    body.setCollapsed(20, true);
    EXPECT_TRUE(body.overrides().isEmpty());
    // One signal for each real change: 10 closed, 10 opened, 20 opened, 20 closed.
    EXPECT_EQ(changed.count(), 4);
    body.setCollapsed(20, true); // no change
    EXPECT_EQ(changed.count(), 4);
}

TEST(DashboardBodyState, JumpOpensACollapsedSectionAndCountsRequests)
{
    DashboardBody body;
    body.setDashboard(bodyTestDashboard());
    EXPECT_FALSE(body.jump().has_value());

    // Panel 22 is nested in collapsed section 20, so the jump has to open that section before
    // there is a tile to land on.
    body.jumpTo(22);
    EXPECT_FALSE(body.isCollapsed(20));
    EXPECT_EQ(body.overrides(), (CollapsedRows{{20, false}}));
    EXPECT_EQ(body.hiddenCount(), 0);
    EXPECT_EQ(body.jump(), (DashboardBodyJump{22, 1}));
    // The section's panels are laid out now.
    const QList<Panel> shown = layoutPanels(*body.dashboard(), body.overrides());
    // layoutPanels() with the overrides must yield the nested panel. A request for a tile that is
    // not laid out would have no target.
    EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [](const Panel &p) { return p.id == 22; }));

    body.jumpTo(22);
    // The panel is the same but the number goes from 1 to 2, which lets a repeated jump be told
    // from the one already handled.
    EXPECT_EQ(body.jump(), (DashboardBodyJump{22, 2}));
    body.jumpTo(1); // above every section
    EXPECT_EQ(body.jump(), (DashboardBodyJump{1, 3}));
    // A jump to a panel outside the sections leaves the overrides as they were.
    EXPECT_EQ(body.overrides(), (CollapsedRows{{20, false}}));

    // A section the user closed, authored open: its override goes.
    body.setCollapsed(10, true);
    // Panel 11 belongs to section 10 merely by following its row. Opening the section restores the
    // authored flag, so the entry is dropped and not set to false.
    body.jumpTo(11);
    EXPECT_FALSE(body.overrides().contains(10));
    EXPECT_EQ(body.jump(), (DashboardBodyJump{11, 4}));
    body.jumpTo(404); // unknown panel: still a request
    EXPECT_EQ(body.jump(), (DashboardBodyJump{404, 5}));
}

TEST(DashboardBodyState, TileRings)
{
    DashboardJumpRequest none;
    const DashboardJumpRequest second = jumpRequest(7, 2);
    // Panel 7 gets the landing ring while the focus is on 3, and panel 3 keeps its focus ring
    // during that jump. The landing name ends in the request number, so jump 2 gives landing-2 and
    // a later jump to the same tile gets a different name.
    const struct {
        int panel;
        DashboardFocusPanel focus;
        DashboardJumpRequest jump;
        QString ring;
    } table[] = {
        {7, {}, none, QString()},           {7, {true, 7}, none, u"focus"_s},
        {7, {true, 3}, second, u"landing-2"_s}, {3, {true, 3}, second, u"focus"_s},
        {5, {true, 3}, second, QString()},
    };
    for (const auto &row : table)
        EXPECT_EQ(DashboardBodyModel::tileRing(row.panel, row.focus, row.jump), row.ring) << row.panel;
}

namespace {

// A window fixed by the user: no relative length.
class BodyTestFixedWindow : public TimeRangeNotifier {
public:
    TimeRange build() override
    {
        // The window is 3'600'000 ms, one hour. The empty last member is what makes it fixed:
        // there is no length to lay back from the present, so a refresh must leave both ends
        // alone.
        return TimeRange{QDateTime::fromMSecsSinceEpoch(1'000'000), QDateTime::fromMSecsSinceEpoch(4'600'000), std::nullopt};
    }
};

// Containers and counters for one refresh run. The overrides capture this, so the object must stay
// where it was built. The container is declared last and is therefore destroyed first, while the
// gate and the counters its providers use still exist.
struct BodyTestRefresh {
    QDateTime now = QDateTime::fromMSecsSinceEpoch(1'765'544'800'000);
    int panelRuns = 0;
    int failingRuns = 0;
    int unshownRuns = 0;
    korvo::testing::Gate gate;
    std::unique_ptr<ProviderContainer> container;

    explicit BodyTestRefresh(bool fixedWindow)
    {
        const Dashboard dashboard = bodyTestDashboard();
        // The uid and the site must equal those of bodyTestDashboard() and of the
        // refreshDashboard() call, or the refresh would ask for panels that these overrides do not
        // cover.
        const auto key = [](int id) { return PanelKey{u"plant"_s, id, u"north"_s}; };
        std::vector<Override> overrides{
            overrideWithValue(timeRangeClockProvider, std::function<QDateTime()>([this] { return now; })),
            overrideWith(panelDataProvider(key(1)),
                         [this](Ref) -> QCoro::Task<PanelData> {
                             // Counted before the wait, so the test can see that a load has begun
                             // while the gate still holds it.
                             ++panelRuns;
                             Future<void> held = gate.wait();
                             co_await held;
                             co_return PanelData{};
                         }),
            overrideWith(panelDataProvider(key(21)),
                         [this](Ref) -> QCoro::Task<PanelData> {
                             ++failingRuns;
                             throw std::runtime_error("query failed");
                             // Not reached, but the co_return makes this lambda a coroutine.
                             // Without it the exception would leave the call itself instead of
                             // being kept in the task.
                             co_return PanelData{};
                         }),
            overrideWith(panelDataProvider(key(11)),
                         [this](Ref) -> QCoro::Task<PanelData> {
                             // Panel 11 is on the dashboard but gets no listener, so this count
                             // shows whether a refresh loads panels that are not shown.
                             ++unshownRuns;
                             co_return PanelData{};
                         }),
        };
        // Without this override the ordinary notifier runs on the clock above, which gives the
        // relative window.
        if (fixedWindow)
            overrides.push_back(overrideWith(timeRangeProvider, [] { return std::make_unique<BodyTestFixedWindow>(); }));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
    }
};

} // namespace

// A ring once shown is not replayed by a tile made again, but one still
// playing stays when the body announces a change (a bank's data, a
// connectivity change) and its tile asks again.
TEST(DashboardBodyState, APlayingRingStaysUntilItHasRunAndIsNotReplayedAfter)
{
    DashboardBodyModel model;
    DashboardJumpRequest jump = jumpRequest(5, 1);
    EXPECT_EQ(model.ringFor(5, {}, jump), u"landing-1"_s);
    // Being shown does not use the ring up. Until ringDone() the same name is returned each time
    // the tile asks.
    model.ringShown(u"landing-1"_s);
    EXPECT_EQ(model.ringFor(5, {}, jump), u"landing-1"_s) << "still playing";
    EXPECT_EQ(model.ringFor(6, {}, jump), QString());
    model.ringDone(u"landing-1"_s);
    EXPECT_EQ(model.ringFor(5, {}, jump), QString()) << "run: not replayed";
    // The finished name was landing-1. The new number makes landing-2, which has not run, so the
    // same panel gets a ring again.
    jump.number = 2;
    EXPECT_EQ(model.ringFor(5, {}, jump), u"landing-2"_s);
}

TEST(DashboardBodyRefresh, ReloadsShownPanelsMovesARelativeWindowAndSwallowsFailures)
{
    for (const bool fixed : {false, true}) {
        BodyTestRefresh t(fixed);
        ProviderContainer &c = *t.container;
        const TimeRange before = c.read(timeRangeProvider);
        const auto key = [](int id) { return PanelKey{u"plant"_s, id, u"north"_s}; };
        // A listener is what makes a panel count as shown. Panel 21 sits in the collapsed section,
        // so its reload also shows that nested panels are covered by the refresh.
        Subscription shown = c.listen(panelDataProvider(key(1)), [](const AsyncValue<PanelData> &) {});
        Subscription failing = c.listen(panelDataProvider(key(21)), [](const AsyncValue<PanelData> &) {});
        // Lets the first load through. The load started by the refresh waits for a release of its
        // own.
        t.gate.release();
        ASSERT_TRUE(korvo::testing::waitUntil([&] { return c.read(panelDataProvider(key(1))).hasValue(); }));
        ASSERT_EQ(t.panelRuns, 1);
        // A lower bound is enough for the failing panel, whereas the working one must have loaded
        // exactly once.
        ASSERT_GE(t.failingRuns, 1);

        // Time moves on before the refresh, so a window that follows the clock can be told from
        // one that stays.
        t.now = t.now.addSecs(90);
        bool done = false;
        // The pointers are parameters, which are copied into the coroutine's frame, so the body
        // does not depend on captures. The flag is set only if the refresh returns normally: a
        // failure let through from panel 21 would leave it false and the wait below would fail.
        auto run = [](ProviderContainer *container, bool *flag) -> QCoro::Task<> {
            co_await refreshDashboard(container, u"north"_s, bodyTestDashboard());
            *flag = true;
        };
        QCoro::Task<> task = run(&c, &done);
        // Reaching the second run proves the reload has started and is now held, which gives the
        // check that follows its meaning.
        ASSERT_TRUE(korvo::testing::waitUntil([&] { return t.panelRuns == 2; }));
        EXPECT_FALSE(done) << "waits for the held load";
        t.gate.release();
        ASSERT_TRUE(korvo::testing::waitUntil([&] { return done; }));
        EXPECT_GE(t.failingRuns, 2);
        EXPECT_EQ(t.unshownRuns, 0) << "a panel nobody shows is not loaded";

        const TimeRange after = c.read(timeRangeProvider);
        if (fixed) {
            EXPECT_EQ(after.from, before.from);
            EXPECT_EQ(after.to, before.to);
        } else {
            // The end lands on the clock after its step of 90 seconds and the length is unchanged,
            // so the start has moved along with it.
            EXPECT_EQ(after.to, t.now);
            EXPECT_EQ(before.from.msecsTo(before.to), after.from.msecsTo(after.to));
        }
    }
}

// The page's state and its status: the placeholder until a dashboard first
// arrives, the failure message while none has, and the page through every
// reload and beside a failed one; offline only when the device says so.
TEST(DashboardBodyState, FromTheDashboardAndTheConnection)
{
    using Held = AsyncValue<CachedData<Dashboard>>;
    using Online = AsyncValue<bool>;
    using P = ScreenPhase;
    Dashboard boiler;
    boiler.uid = u"abc"_s;
    boiler.title = u"Boiler house"_s;
    const Held held = Held::data(CachedData<Dashboard>{boiler, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), false});
    const auto failure = std::make_exception_ptr(std::runtime_error("offline"));
    // An error that is being retried stays failed and does not go back to the placeholder. Once a
    // dashboard is held, a reload shows as refreshing and a failed reload as ready but stale. A
    // connection that is still loading or has itself failed does not count as offline; that takes
    // an actual answer of false.
    const struct {
        const char *what;
        Held dashboard;
        Online online;
        P phase;
        bool stale;
        bool offline;
    } table[] = {
        {"first load", Held::loading(), Online::loading(), P::loading, false, false},
        {"failed", Held::error(failure), Online::data(true), P::failed, false, false},
        {"failed, trying again", Held::error(failure).asLoading(false), Online::data(true), P::failed, false, false},
        {"shown", held, Online::data(true), P::ready, false, false},
        {"shown, reloading offline", held.asLoading(true), Online::data(false), P::refreshing, false, true},
        {"shown, reload failed", Held::errorAfter(held, failure), Online::error(failure), P::ready, true, false},
    };
    for (const auto &row : table) {
        const DashboardBodyState state = dashboardBodyState({row.dashboard, row.online});
        // The first callback says that no dashboard is empty, so the phases depend on the loading
        // state alone. The second supplies a fixed failure text, which is not checked here.
        const ScreenStatus status = screenStatusOf(state.dashboard, [](const Dashboard &) { return false; },
                                                   [](std::exception_ptr) { return u"why"_s; });
        EXPECT_EQ(status.phase, row.phase) << row.what;
        EXPECT_EQ(status.stale, row.stale) << row.what;
        EXPECT_EQ(state.offline, row.offline) << row.what;
        // The first three rows hold no dashboard and skip this. In the others the old one must
        // still be there during a reload and after a failed one.
        if (const Dashboard *shown = state.dashboard.valueOrNull()) {
            EXPECT_EQ(shown->title, u"Boiler house"_s) << row.what;
        }
    }
}
