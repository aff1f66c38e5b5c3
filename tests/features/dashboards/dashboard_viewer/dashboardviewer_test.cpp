// The dashboard viewer screen: against the dev backend started in-process
// (title, grid with tiles, the landing ring on the route's focus panel and
// the page scrolled to it, pull-to-refresh, leaving when the active site
// changes, the offline banner) and with held or failing dashboards (the
// title while loading, the failure message and "Try again"); and pictures.
#include "demosite.h"
#include "siteroutes.h"
#include "simulatedplant.h"

#include "core/connectivity/connectivityproviders.h"
#include "core/config/configproviders.h"
#include "core/connectivity/fakeconnectivityservice.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/devtrust.h"
#include "core/network/httpclient.h"
#include "core/network/interceptor.h"
#include "data/sitedata/live/liveproviders.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/source/grafanadatasourceprovider.h"
#include "data/sitedata/source/sitedatasourceprovider.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "data/sitedata/trace/panelviewportregistry.h"
#include "data/sites/activesiteprovider.h"
#include "data/timewindow/timerangenotifier.h"
#include "data/dashboardprefs/dashboardprefs.h"
#include "dashboard_state/dashboardsummaryproviders.h"
#include "dashboard_state/summarypanels.h"
#include "features/dashboard_viewer/state/dashboardtilewindow.h"
#include "features/dashboard_viewer/ui/dashboardgridlayout.h"
#include "dashboard_state/ui/dashboardpaneltilemodel.h"
#include "features/dashboard_viewer/ui/dashboardbodymodel.h"
#include "features/dashboard_viewer/ui/summarystripbody.h"
#include "dashboard_state/panelkinds.h"
#include "rendering/panels/recorder/recordertrendmodel.h"
#include "rendering/recorder/recorderpaintlayers.h"
#include "design_system/painters/painttally.h"
#include "routing/approuter.h"
#include "routing/ui/routerview.h"
#include "ui/appearance/appearanceproviders.h"
#include "features/field_report/state/reportcapture.h"
#include "features/field_report/state/routetrail.h"
#include "ui/reporting/reportentry.h"
#include "ui/viewmodel/containerscope.h"

#include "auth/sessionfixture.h"
#include "devsiteoverrides.h"
#include "devbackendtest.h"
#include "qml/qmlfixture.h"
#include "qml/reportrecorder.h"
#include "qml/steppedanimationdriver.h"
#include "qml/warninglog.h"
#include "router/fakerouterenvironment.h"
#include "settle/settle.h"

#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Runs the loop, next turns and due virtual timers until `done` holds; fails
// the test past the bound (never under the settle bound).
bool viewerWaitUntil(const std::function<bool()> &done, int boundMs = korvo::testing::settleBoundMs)
{
    return korvo::testing::waitUntil(done, u"a state of the viewer"_s, std::max(boundMs, korvo::testing::settleBoundMs));
}

const QString viewerSlug = u"north-basin"_s;
const QUrl viewerScreenUrl(u"qrc:/qt/qml/Korvo/DashboardViewer/DashboardViewerScreen.qml"_s);
const qint64 viewerInstant = 1'765'544'800'000;

// The screen's properties for `location`, as the router hands them over.
QVariantMap viewerRouteProperties(routing::AppRouter &router, const QString &location)
{
    // Goes through the router, so the location is parsed and matched as in the app. Branch 1 is
    // the one that holds the dashboards' pages. A location that does not end on a viewer gives an
    // empty map, which open() reports as a failure.
    router.go(location);
    const QList<routing::RoutePage> &pages = router.branchStack(1);
    if (pages.isEmpty() || pages.last().match.kind != routing::RouteKind::dashboardViewer)
        return {};
    return routing::argumentsToVariantMap(routing::RouteKind::dashboardViewer, pages.last().arguments);
}

// Every item named `name` at or below `root`.
void viewerItemsNamed(QQuickItem *root, const QString &name, QList<QQuickItem *> &out)
{
    // Depth first, so a parent comes before its children. Invisible items are included; callers
    // that care check visibility.
    if (root->objectName() == name)
        out.append(root);
    for (QQuickItem *child : root->childItems())
        viewerItemsNamed(child, name, out);
}

// The models of the panel tiles made at or below `root`.
void viewerTileModels(QQuickItem *root, QList<const DashboardPanelTileModel *> &out)
{
    // A model is a plain QObject child of its tile and not a visual item, so the objects under
    // each item are searched as well as the child items.
    for (QObject *child : root->children()) {
        if (const auto *model = qobject_cast<const DashboardPanelTileModel *>(child))
            out.append(model);
    }
    for (QQuickItem *child : root->childItems())
        viewerTileModels(child, out);
}

// Looks at the grid of a viewer a fixture shows (its `qml` and `container`):
// the layout, the tiles made and the large wall's summary.
template<typename Fixture>
class ViewerGridChecks {
protected:
    // The grid's layout, once the page shows.
    [[nodiscard]] DashboardGridLayout *gridLayout()
    {
        // Null until the grid is visible, so callers wait for the page's content first.
        QQuickItem *grid = self().qml.visibleItem(u"dashboard-grid"_s);
        return grid ? grid->property("layout").value<DashboardGridLayout *>() : nullptr;
    }
    // The page's summary, as the strip shows it.
    [[nodiscard]] DashboardPageSummary largeWallSummary()
    {
        // Read from the provider and not from the strip, so it works wherever the page is
        // scrolled.
        return self().container->read(dashboardSummaryProvider(SiteDashboardKey{viewerSlug, u"wall-test-large"_s}));
    }
    // Every single-value panel of the large wall counted: read or failed.
    bool largeWallTallied(int expected)
    {
        // A summary without a dashboard also has nothing pending, so the tally has to match as
        // well. Panels start loading a slice at a time on a wall this size, hence the longer
        // bound.
        return viewerWaitUntil([&] {
            const DashboardPageSummary summary = largeWallSummary();
            return summary.pending == 0 && summary.counts.readings + summary.unavailable == expected;
        }, 30'000);
    }
    // The panel ids of the tiles made, and whether each cell the viewport
    // shows has one and none is more than two screens out of it.
    struct TileCheck {
        // Ids of the grid cells that exist, whether in the window or outside it.
        QSet<int> tiles;
        QList<int> missingInView;
        QList<int> farOut;
    };
    [[nodiscard]] TileCheck checkTiles()
    {
        TileCheck check;
        QQuickItem *grid = self().qml.visibleItem(u"dashboard-grid"_s);
        DashboardGridLayout *layout = gridLayout();
        // Without a grid the result is empty, which would pass as "nothing missing". Callers
        // therefore check the tiles themselves too.
        if (!grid || !layout)
            return check;
        for (const QQuickItem *item : items(u"dashboard-grid-cell"_s))
            check.tiles.insert(item->property("panelId").toInt());
        const double top = grid->property("contentY").toDouble();
        const double height = grid->height();
        const DashboardGridPlan &plan = layout->plan();
        for (qsizetype i = 0; i < plan.cells.size(); ++i) {
            // Takes each cell's top and bottom from the plan, so cells without a tile can be
            // judged as well.
            const auto [cellTop, cellBottom] = DashboardTileWindow::spanOf(plan, i);
            const int id = plan.cells.at(i).panelId;
            // The comparisons are strict: a cell that merely touches the edge of the viewport is
            // not in view and may have no tile.
            if (cellBottom > top && cellTop < top + height && !check.tiles.contains(id))
                check.missingInView.append(id);
            // With a viewport 500 high scrolled to 1000, a tile is too far out if its cell ends
            // above 0 or starts below 2500. That is two screens beyond either edge of what is
            // shown.
            if ((cellBottom < top - 2 * height || cellTop > top + 3 * height) && check.tiles.contains(id))
                check.farOut.append(id);
        }
        return check;
    }

    // Each tile made is registered for field reports, and on screen exactly
    // when it overlaps the window; answers how many were in and out.
    std::pair<int, int> checkViewport(const QString &uid)
    {
        // The registry is what field reports ask which panels were on screen, so it is compared
        // with the real geometry of each cell.
        const std::shared_ptr<PanelViewportRegistry> registry = self().container->read(panelViewportRegistryProvider);
        int in = 0;
        int out = 0;
        for (const QQuickItem *cell : items(u"dashboard-grid-cell"_s)) {
            const int id = cell->property("panelId").toInt();
            // Mapped to the scene, which starts at the window's corner, so scrolling and anything
            // above the grid are already accounted for.
            const QRectF shown = cell->mapRectToScene(QRectF(0, 0, cell->width(), cell->height()));
            const bool overlaps = shown.intersects(QRectF(QPointF(0, 0), QSizeF(cell->window()->size())));
            EXPECT_EQ(registry->isOnScreen(uid, id), overlaps) << id;
            // The conditional picks which of the two counters to raise.
            ++(overlaps ? in : out);
        }
        EXPECT_TRUE(registry->hasRegistrations(uid));
        return {in, out};
    }

    [[nodiscard]] QList<QQuickItem *> items(const QString &name) const
    {
        // Searches the whole window from its content item, hidden items included.
        QList<QQuickItem *> out;
        viewerItemsNamed(self().qml.window->contentItem(), name, out);
        return out;
    }
    [[nodiscard]] QList<const DashboardPanelTileModel *> tileModels() const
    {
        QList<const DashboardPanelTileModel *> out;
        viewerTileModels(self().qml.window->contentItem(), out);
        return out;
    }

    static constexpr int largeWallPanels = 300;

private:
    // The checks use the fixture's protected `qml` and `container` through this cast, so a fixture
    // passes itself as the template argument and declares this base a friend.
    Fixture &self() { return static_cast<Fixture &>(*this); }
    const Fixture &self() const { return static_cast<const Fixture &>(*this); }
};

// Runs the real screen against the dev backend inside the test process. SetUp builds the server,
// then the container that talks to it, then the router and the QML engine on top; TearDown takes
// down the QML and the container in reverse.
class DashboardViewerBackend : public korvo::test::DevBackendTest,
                               public ViewerGridChecks<DashboardViewerBackend> {
    friend ViewerGridChecks<DashboardViewerBackend>;

protected:
    void SetUp() override
    {
        DevBackendTest::SetUp();
        // A wall of a few hundred panels, served before the site's routes.
        const QJsonObject large =
            dev::demoDashboardAnswer(dev::demoRepeatedWall(u"wall-test-large"_s, largeWallPanels), viewerSlug);
        // The answer is captured by value, because the handler runs long after SetUp has returned.
        backend.route(u"/grafana/north-basin/api/dashboards/uid/wall-test-large"_s,
                      [large] { return QHttpServerResponse(large); });
        // Counts the batch data requests that were answered, so a test can tell whether new data
        // was really fetched. The response itself passes through untouched.
        backend.afterRequest([this](QHttpServerResponse &&response, const QHttpServerRequest &request) {
            if (request.url().path().endsWith(u"/ds/batch"_s))
                ++batches;
            return std::move(response);
        });
        routes = std::make_unique<dev::SiteRoutes>(backend, *identity);
        // The routes are in place before the server listens, and the port used for the overrides
        // below is known once it does.
        listen();
        // The server's certificate is the test folder's own, so the client has to trust its CA
        // before the first request.
        ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
        const QByteArray token = idTokenOf(demo.email);
        active = Site{u"North basin"_s, viewerSlug};
        std::vector<Override> overrides =
            korvo::test::devSiteOverrides(port, token, viewerSlug, connectivity, dir.path(), viewerInstant);
        // Reads the member each time it runs: a test changes `active` and then invalidates the
        // provider to switch sites.
        overrides.push_back(overrideWith(activeSiteProvider, [this](Ref &) { return active; }));
        overrides.push_back(overrideWithValue(preferencesProvider, prefs));
        // The overrides of a derived fixture come after the common ones. They are moved out, so
        // the vector is spent after SetUp.
        for (Override &extra : extraOverrides)
            overrides.push_back(std::move(extra));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        // Signed in and on the viewer's site before a test navigates, so that the router has a
        // session and a site to judge a location by.
        routerState->snapshot = routing::test::signedIn();
        routerState->snapshot.activeSiteSlug = viewerSlug;
        routerState->snapshot.currentClientId = viewerSlug;
        // Both are attached to the engine before any QML is shown, since the screen looks up its
        // router and container through it.
        routing::RouterView::attachRouter(&qml.engine, &router);
        attachContainer(&qml.engine, container.get());
        qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    }
    void TearDown() override
    {
        // The items go first, while the providers they watch still exist. Then the engine forgets
        // the container, and only then is it destroyed.
        qml.clear();
        attachContainer(&qml.engine, nullptr);
        container.reset();
        korvo::testing::settleUntilQuiet();
    }

    QQuickItem *open(const QString &location, QSize size = {1200, 800})
    {
        // Shows the screen directly with the arguments the route gives, without the navigator
        // around it.
        const QVariantMap properties = viewerRouteProperties(router, location);
        EXPECT_FALSE(properties.isEmpty()) << location.toStdString();
        return qml.show(viewerScreenUrl, size, properties);
    }
    [[nodiscard]] DashboardBodyModel *bodyModel() const
    {
        // Looks up the body anew on each call; null as long as the page has none.
        QQuickItem *body = qml.item(u"dashboard-body"_s);
        return body ? body->property("model").value<DashboardBodyModel *>() : nullptr;
    }
    bool contentShown()
    {
        return viewerWaitUntil([&] { return qml.visibleItem(u"dashboard-grid"_s) != nullptr; }, 20'000);
    }
    // Every tile made has its content (or its failure).
    bool tilesLoaded()
    {
        // A failed tile counts as loaded, since only the loading form holds this up. No tiles at
        // all does not count, or the wait would end before the grid has made its first one.
        return viewerWaitUntil([&] {
            for (const DashboardPanelTileModel *tile : tileModels()) {
                if (tile->form() == DashboardPanelTileModel::Loading)
                    return false;
            }
            return !tileModels().isEmpty();
        }, 20'000);
    }
    // The grid has made every tile near its viewport.
    bool tilesSettled()
    {
        // The grid is looked up on each turn, as it may not be there yet. tilesSettled is the
        // layout's own word that it has no more tiles to make.
        return viewerWaitUntil([&] {
            QQuickItem *grid = qml.visibleItem(u"dashboard-grid"_s);
            const QObject *layout = grid ? grid->property("layout").value<QObject *>() : nullptr;
            return layout && layout->property("tilesSettled").toBool();
        }, 20'000);
    }

    int batches = 0;
    // Further overrides of a fixture built on this one, set before SetUp.
    std::vector<Override> extraOverrides;
    QTemporaryDir dir;
    // Uses `dir`, so it has to be declared after it.
    std::shared_ptr<PreferenceStore> prefs = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    std::unique_ptr<dev::SiteRoutes> routes;
    std::optional<Site> active;
    std::shared_ptr<korvo::testing::FakeConnectivityService> connectivity =
        std::make_shared<korvo::testing::FakeConnectivityService>();
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<routing::test::FakeState> routerState = std::make_shared<routing::test::FakeState>();
    // Takes the shared state at construction, so routerState comes first. A test can go on
    // changing the snapshot through its own pointer.
    routing::AppRouter router{std::make_unique<routing::test::FakeRouterEnvironment>(routerState)};
    // Motion stays on here, because these tests look at the landing ring. Declared last, so the
    // QML engine goes before the router it refers to.
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = false}};
};

} // namespace

// Walks through one visit: landing on the focus panel, a refresh, a repeated jump and a click on
// the summary strip.
TEST_F(DashboardViewerBackend, OpensAtTheFocusPanelWithItsRingAndRefreshes)
{
    korvo::testing::WarningLog warnings;
    // Holds animations still until the test advances them, so the ring cannot play out before it
    // is looked at.
    korvo::testing::SteppedAnimationDriver clock;
    // A low window, so that panel 11 does not fit and the page has to scroll to show it.
    ASSERT_NE(open(u"/dashboards/d/plant-overview?focusPanel=11"_s, QSize(1200, 420)), nullptr);
    ASSERT_TRUE(contentShown());
    QQuickItem *title = qml.visibleItem(u"dashboard-viewer-title"_s);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), u"Plant overview"_s);

    // Tiles near the viewport; the ring only on the focus panel's.
    ASSERT_TRUE(tilesSettled());
    QQuickItem *focus = qml.item(u"viewer-tile-11"_s);
    ASSERT_NE(focus, nullptr);
    EXPECT_NE(korvo::testing::QmlFixture::itemIn(focus, u"focus-landing-ring"_s), nullptr);
    // Tiles far from the viewport are not made, so an id without one is skipped and not treated as
    // a failure.
    for (const int id : {1, 2, 7, 100}) {
        if (QQuickItem *other = qml.item(u"viewer-tile-%1"_s.arg(id))) {
            EXPECT_EQ(korvo::testing::QmlFixture::itemIn(other, u"focus-landing-ring"_s), nullptr) << id;
        }
    }

    // Scrolled so that the focus panel shows.
    QQuickItem *grid = qml.visibleItem(u"dashboard-grid"_s);
    ASSERT_NE(grid, nullptr);
    // The scroll is animated and the clock stands still, so one frame is let through for it to
    // begin.
    clock.advance(16);
    ASSERT_TRUE(viewerWaitUntil([&] { return grid->property("contentY").toDouble() > 0; }));
    const QRectF shown = focus->mapRectToItem(grid, QRectF(0, 0, focus->width(), focus->height()));
    // One pixel of slack for rounding. The panel's top must lie inside the grid, not merely some
    // part of the panel.
    EXPECT_GE(shown.top(), -1);
    EXPECT_LT(shown.top(), grid->height());

    DashboardBodyModel *model = bodyModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->hiddenSections(), 0);
    // The bar gauge's bank size, once its data is in.
    EXPECT_TRUE(viewerWaitUntil([&] { return model->bankRows().rows.contains(7); }, 20'000));
    // refreshing() turns true within the call, so it is checked without waiting. The indicator
    // follows it on and off again.
    model->refresh();
    EXPECT_TRUE(model->refreshing());
    EXPECT_NE(qml.visibleItem(u"viewer-refresh-indicator"_s), nullptr);
    ASSERT_TRUE(viewerWaitUntil([&] { return !model->refreshing(); }, 20'000));
    EXPECT_EQ(qml.visibleItem(u"viewer-refresh-indicator"_s), nullptr);

    // A jump from the strip rings its panel afresh every time.
    model->jumpTo(5);
    qml.settle();
    ASSERT_TRUE(tilesSettled());
    // The ring sits inside the tile, so the tile has to exist before its ring can be looked for.
    QQuickItem *jumped = qml.item(u"viewer-tile-5"_s);
    ASSERT_NE(jumped, nullptr);
    QQuickItem *first = korvo::testing::QmlFixture::itemIn(jumped, u"focus-landing-ring"_s);
    EXPECT_NE(first, nullptr);
    // The same panel again. If the ring depended on the panel id alone, nothing would change and
    // no new ring would play; the two items have to differ.
    model->jumpTo(5);
    qml.settle();
    QQuickItem *second = korvo::testing::QmlFixture::itemIn(qml.item(u"viewer-tile-5"_s), u"focus-landing-ring"_s);
    EXPECT_NE(second, nullptr);
    EXPECT_NE(first, second);

    // The strip names the worst reading; clicking it lands on that panel.
    QQuickItem *line = qml.item(u"summary-strip-line"_s);
    ASSERT_NE(line, nullptr);
    // The spoken label begins with "Loading" until the readings are in, and the worst panel is not
    // final before that.
    ASSERT_TRUE(viewerWaitUntil([&] {
        const QString spoken = line->property("spokenLabel").toString();
        return !spoken.isEmpty() && !spoken.startsWith(u"Loading"_s);
    }, 20'000));
    QQuickItem *stripBody = qml.item(u"summary-strip-body"_s);
    ASSERT_NE(stripBody, nullptr);
    const QVariant summary = stripBody->property("summary");
    const int worst = summary.value<DashboardSummaryValue>().worstPanelId();
    ASSERT_TRUE(summary.value<DashboardSummaryValue>().hasWorst()) << "the demo plant has a warning standing";
    // The number rises by one with each jump, which is how a second jump to the same panel is told
    // from the first.
    const int before = model->jump().number;
    qml.click(u"summary-strip-tap"_s);
    qml.settle();
    ASSERT_TRUE(model->jump().present);
    // The click has to land on the panel the strip named, so the id is taken from the strip's own
    // summary and not written into the test.
    EXPECT_EQ(model->jump().panelId, worst);
    EXPECT_EQ(model->jump().number, before + 1);
    EXPECT_NE(korvo::testing::QmlFixture::itemIn(qml.item(u"viewer-tile-%1"_s.arg(worst)), u"focus-landing-ring"_s),
              nullptr);
    EXPECT_TRUE(warnings.fromQml().isEmpty()) << warnings.fromQml().join(u'\n').toStdString();
}

// A focus value that does not parse must be treated as none: no ring, and no scrolling away from
// the top.
TEST_F(DashboardViewerBackend, AFocusPanelThatIsNotANumberOpensAtTheTopWithoutARing)
{
    ASSERT_NE(open(u"/dashboards/d/plant-overview?focusPanel=x"_s), nullptr);
    ASSERT_TRUE(contentShown());
    EXPECT_EQ(qml.item(u"focus-landing-ring"_s), nullptr);
    QQuickItem *grid = qml.visibleItem(u"dashboard-grid"_s);
    // Settles first, so that a scroll started late would be seen.
    qml.settle();
    EXPECT_EQ(grid->property("contentY").toDouble(), 0);
}

TEST_F(DashboardViewerBackend, ASiteChangeLeavesForTheListAndOfflineShowsTheBanner)
{
    // The filtration dashboard has one section folded from the start, which the label counts.
    ASSERT_NE(open(u"/dashboards/d/filtration"_s), nullptr);
    ASSERT_TRUE(contentShown());
    QQuickItem *sections = qml.visibleItem(u"viewer-sections-label"_s);
    ASSERT_NE(sections, nullptr);
    EXPECT_EQ(sections->property("text").toString(), u"Sections \u00b7 1 hidden"_s);
    // The strip's jump into the collapsed "Diagnostics" section opens it.
    bodyModel()->jumpTo(30);
    qml.settle();
    // No section is hidden any more, so the label drops its count.
    EXPECT_EQ(sections->property("text").toString(), u"Sections"_s);
    ASSERT_TRUE(tilesSettled());
    EXPECT_NE(qml.item(u"viewer-tile-30"_s), nullptr);

    // The banner item exists from the start and is only hidden, so one pointer serves the whole
    // test.
    QQuickItem *banner = qml.item(u"viewer-offline-banner"_s);
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isVisible());

    connectivity->change({ConnectivityResult::none});
    ASSERT_TRUE(viewerWaitUntil([&] { return banner->isVisible(); }));
    // The dashboard reloads from its offline copy, under the banner.
    EXPECT_TRUE(viewerWaitUntil([&] { return qml.visibleItem(u"dashboard-grid"_s) != nullptr; }));
    connectivity->change({ConnectivityResult::wifi});
    ASSERT_TRUE(viewerWaitUntil([&] { return !banner->isVisible(); }));

    active = Site{u"South"_s, u"south-ridge"_s};
    // Changing the member does nothing by itself; the provider has to run again to see the new
    // site.
    container->invalidate(activeSiteProvider);
    qml.settle();
    // The page of the old site is covered at once, before the router has left it, so no data of
    // one site shows under another.
    EXPECT_NE(qml.visibleItem(u"viewer-skeleton"_s), nullptr);
    ASSERT_TRUE(viewerWaitUntil([&] { return router.location() == u"/dashboards"_s; }));
}

// Connectivity going and coming reloads the dashboard (from its offline copy,
// then from the service); the page stays as the user left it: the same grid,
// scrolled where it was, its sections as set, and no jump replayed.
TEST_F(DashboardViewerBackend, AConnectivityChangeKeepsThePageWhereItWas)
{
    ASSERT_NE(open(u"/dashboards/d/wall-intake-treatment"_s, QSize(1200, 700)), nullptr);
    ASSERT_TRUE(contentShown());
    DashboardBodyModel *model = bodyModel();
    ASSERT_NE(model, nullptr);
    korvo::testing::SteppedAnimationDriver clock;
    // Makes a jump first, so that there is one which a reload could wrongly repeat.
    model->jumpTo(331);
    // The clock moves inside the wait, since the ring appears and fades only as animation frames
    // pass.
    ASSERT_TRUE(korvo::testing::waitUntil([&] {
        clock.advance(16);
        return qml.item(u"focus-landing-ring"_s) != nullptr;
    }, u"the landing ring"_s));
    // The ring has to be gone before the reload. A ring found afterwards can then only come from a
    // replayed jump.
    ASSERT_TRUE(korvo::testing::waitUntil([&] {
        clock.advance(16);
        return qml.item(u"focus-landing-ring"_s) == nullptr;
    }, u"the ring to play out"_s));
    // Folds a section by hand; a page built anew would lose this and show the dashboard's own
    // setting.
    model->setCollapsed(320, true);
    qml.settle();
    QQuickItem *grid = qml.visibleItem(u"dashboard-grid"_s);
    ASSERT_NE(grid, nullptr);
    // A whole number of pixels, so the position can be compared exactly later on. Being more than
    // 100 from the top makes sure that a reset to the top would be noticed.
    const double half = std::floor((grid->property("contentHeight").toDouble() - grid->height()) / 2);
    ASSERT_GT(half, 100);
    grid->setProperty("contentY", half);
    qml.settle();

    QQuickItem *banner = qml.item(u"viewer-offline-banner"_s);
    connectivity->change({ConnectivityResult::none});
    ASSERT_TRUE(viewerWaitUntil([&] { return banner->isVisible(); }));
    qml.settle();
    EXPECT_EQ(qml.visibleItem(u"viewer-skeleton"_s), nullptr) << "no placeholder while it reloads";
    connectivity->change({ConnectivityResult::wifi});
    ASSERT_TRUE(viewerWaitUntil([&] { return !banner->isVisible(); }));
    qml.settle();
    EXPECT_EQ(qml.item(u"focus-landing-ring"_s), nullptr) << "no jump replayed";
    // Compares the item itself: a grid that was rebuilt and scrolled back would look alike but
    // fail here.
    EXPECT_EQ(qml.visibleItem(u"dashboard-grid"_s), grid) << "the same grid";
    EXPECT_DOUBLE_EQ(grid->property("contentY").toDouble(), half)
        << "scrolled where it was";
    EXPECT_TRUE(model->isCollapsed(320));
}

TEST_F(DashboardViewerBackend, FollowsTheDensityAndFillPreferencesAndTalliesItsSections)
{
    // Written to the store before the page opens, so the preference is there when the page first
    // asks for it.
    prefs->setString(u"dashboard_density"_s, u"comfortable"_s);
    prefs->setBool(u"dashboard_fill"_s, false);
    ASSERT_NE(open(u"/dashboards/d/filtration"_s, QSize(1200, 900)), nullptr);
    ASSERT_TRUE(contentShown());
    DashboardBodyModel *model = bodyModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->density(), DashboardDensity::comfortable) << "the preference beats auto's compact at 1200";
    EXPECT_FALSE(model->fill());
    // Changed through the notifiers this time, while the page is open. The model follows at once,
    // without the event loop having to run.
    container->read(dashboardDensityPrefProvider.notifier()).pref(DashboardDensityPref::automatic);
    container->read(dashboardFillPrefProvider.notifier()).isEnabled(true);
    // Automatic picks by width, and 1200 gives the compact density.
    EXPECT_EQ(model->density(), DashboardDensity::compact);
    EXPECT_TRUE(model->fill());

    // Every single-value panel under a section is tallied there once its data is in.
    const Dashboard dashboard = Dashboard::fromJson(*dev::demoDashboard(u"filtration"_s));
    // How many readings each section should have, counted from the dashboard's definition with the
    // same summaryPanels the app uses. Panels outside a section are left out.
    QHash<int, int> expected;
    for (const SummaryPanel &entry : summaryPanels(dashboard)) {
        if (entry.sectionId)
            ++expected[*entry.sectionId];
    }
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_TRUE(viewerWaitUntil([&] {
        // Sections fill at their own pace, so the wait ends when the last one has its full number.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            if (model->sectionCounts(it.key()).readings != it.value())
                return false;
        }
        return true;
    }, 20'000));
}

// Follows one wall of 300 panels through opening, scrolling, keyboard focus and a jump. At each
// stop the tiles made are compared with the plan, which covers all the panels.
TEST_F(DashboardViewerBackend, ALargeDashboardMakesTilesOnlyNearTheViewport)
{
    korvo::testing::SteppedAnimationDriver clock;
    ASSERT_NE(open(u"/dashboards/d/wall-test-large"_s, QSize(1200, 500)), nullptr);
    ASSERT_TRUE(contentShown());
    ASSERT_TRUE(tilesSettled());
    DashboardGridLayout *layout = gridLayout();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->plan().cells.size(), largeWallPanels) << "every panel is laid out";
    QQuickItem *grid = qml.visibleItem(u"dashboard-grid"_s);
    // The scroll range comes from the plan and not from the tiles, otherwise the page would grow
    // while it is being scrolled.
    EXPECT_EQ(grid->property("contentHeight").toDouble(), layout->plan().extent);

    // Nothing may be missing in view, and nothing may be kept more than two screens away.
    TileCheck opened = checkTiles();
    EXPECT_TRUE(opened.missingInView.isEmpty()) << opened.missingInView.size();
    EXPECT_TRUE(opened.farOut.isEmpty()) << opened.farOut.size();
    EXPECT_LT(opened.tiles.size(), largeWallPanels / 4) << "tiles far below are not made";
    // Panel 300 stands near the top of the wall: it has a tile now and must have lost it after the
    // scroll.
    EXPECT_TRUE(opened.tiles.contains(300));
    const auto [openedIn, openedOut] = checkViewport(u"wall-test-large"_s);
    EXPECT_GT(openedIn, 0);
    // Tiles are made somewhat ahead of the viewport. Those must not be reported as seen.
    EXPECT_GT(openedOut, 0) << "tiles made below the window are not on screen";
    EXPECT_TRUE(container->read(panelViewportRegistryProvider)->isOnScreen(u"wall-test-large"_s, 300));

    // The summary counts every panel's reading, tile or none.
    const Dashboard wall = Dashboard::fromJson(dev::demoRepeatedWall(u"wall-test-large"_s, largeWallPanels));
    // Fewer than 300, as panels that show no single value are not part of the summary.
    const int singleValues = int(summaryPanels(wall).size());
    ASSERT_TRUE(largeWallTallied(singleValues));
    EXPECT_EQ(largeWallSummary().unavailable, 0);

    // Scrolled far down: the tiles coming into view are made, those far above go.
    grid->setProperty("contentY", layout->plan().extent / 2);
    // Setting contentY moves the page without an animation, so it is enough to wait for the tiles.
    ASSERT_TRUE(tilesSettled());
    const TileCheck scrolled = checkTiles();
    EXPECT_TRUE(scrolled.missingInView.isEmpty()) << scrolled.missingInView.size();
    // The tiles from the top of the wall have to be gone, or a long scroll would end up with a
    // tile for each panel.
    EXPECT_TRUE(scrolled.farOut.isEmpty()) << scrolled.farOut.size();
    EXPECT_FALSE(scrolled.tiles.contains(300));
    EXPECT_FALSE(container->read(panelViewportRegistryProvider)->isOnScreen(u"wall-test-large"_s, 300))
        << "its tile went, and with it the registration";
    EXPECT_GT(checkViewport(u"wall-test-large"_s).first, 0);
    // A tile made again shows its data at once, without the loading placeholder.
    for (const QQuickItem *tile : items(u"korvo-panel-tile-loading"_s))
        EXPECT_FALSE(tile->isVisible()) << "a tile made again waits for data it had";

    // Keyboard focus in a tile keeps it while the page scrolls away.
    const int focused = *scrolled.tiles.cbegin();
    QQuickItem *focusTile = qml.item(u"viewer-tile-%1"_s.arg(focused));
    ASSERT_NE(focusTile, nullptr);
    // A tile with the keyboard focus is exempt from being dropped. Without that, scrolling would
    // destroy the focused item and the keyboard would lose its place.
    focusTile->forceActiveFocus();
    ASSERT_TRUE(focusTile->hasActiveFocus());

    // A jump to the last panel, far below and without a tile, lands on it with its ring.
    const int last = wall.panels.last().id;
    // Makes sure the jump really has to create its target.
    ASSERT_FALSE(scrolled.tiles.contains(last));
    DashboardBodyModel *model = bodyModel();
    ASSERT_NE(model, nullptr);
    model->jumpTo(last);
    // The tile made for the jump carries its ring (how the ring plays is the
    // ring's own test; under load it may be over once the page has settled).
    const QString jumpRing = u"landing-%1"_s.arg(model->jump().number);
    // Set from inside the wait below, because the ring may come and go before the page has
    // settled.
    bool ringShown = false;
    // Each turn lets a frame pass and looks for the ring. The wait ends when the tile exists, the
    // grid has made its tiles and the scroll has arrived.
    ASSERT_TRUE(viewerWaitUntil([&] {
        clock.advance(16);
        QQuickItem *tile = qml.item(u"viewer-tile-%1"_s.arg(last));
        if (tile && tile->property("ring").toString() == jumpRing)
            ringShown = true;
        // The last panel cannot be scrolled to the top of the viewport, as the content ends below
        // it. The expected position is therefore the panel's offset clamped to the scroll range.
        return tile != nullptr && layout->tilesSettled()
               && grid->property("contentY").toDouble() == layout->plan().clamped(*layout->plan().offsetOf(last));
    }));
    QQuickItem *landed = qml.item(u"viewer-tile-%1"_s.arg(last));
    EXPECT_TRUE(ringShown);
    const QRectF shown = landed->mapRectToItem(grid, QRectF(0, 0, landed->width(), landed->height()));
    // At least part of the panel has to lie in the viewport.
    EXPECT_GE(shown.bottom(), 0);
    EXPECT_LE(shown.top(), grid->height());
    // The same item as before, not a new tile for the same panel, or the focus would have been
    // lost in between.
    EXPECT_EQ(qml.item(u"viewer-tile-%1"_s.arg(focused)), focusTile) << "the focused tile stays";
    EXPECT_TRUE(focusTile->hasActiveFocus());
    EXPECT_TRUE(checkTiles().missingInView.isEmpty());
}

TEST_F(DashboardViewerBackend, ANewTimeRangeFarDownReloadsTheTilesInViewAndTalliesEveryPanel)
{
    ASSERT_NE(open(u"/dashboards/d/wall-test-large"_s, QSize(1200, 500)), nullptr);
    ASSERT_TRUE(contentShown());
    ASSERT_TRUE(tilesSettled());
    const Dashboard wall = Dashboard::fromJson(dev::demoRepeatedWall(u"wall-test-large"_s, largeWallPanels));
    const int singleValues = int(summaryPanels(wall).size());
    ASSERT_TRUE(largeWallTallied(singleValues));
    DashboardGridLayout *layout = gridLayout();
    QQuickItem *grid = qml.visibleItem(u"dashboard-grid"_s);
    // Clamping the full extent gives the lowest position the page can be scrolled to.
    grid->setProperty("contentY", layout->plan().clamped(layout->plan().extent));
    ASSERT_TRUE(tilesSettled());
    // Kept for the end of the test, where a new range must not have made or dropped a tile.
    const QSet<int> inView = checkTiles().tiles;
    ASSERT_FALSE(inView.isEmpty());

    // Six hours instead of a day, while scrolled to the bottom.
    const int batchesBefore = batches;
    container->read(timeRangeProvider.notifier()).setRelative(std::chrono::hours(6));
    // The range as the provider resolved it. Tiles are compared with this very value, so "six
    // hours" needs no second reckoning.
    const TimeRange sixHours = container->read(timeRangeProvider);
    ASSERT_TRUE(viewerWaitUntil([&] {
        // Until a new batch has been answered, the tiles still show the old day, and a check made
        // too early could not tell the difference.
        if (batches == batchesBefore || !layout->tilesSettled())
            return false;
        for (const DashboardPanelTileModel *tile : tileModels()) {
            const std::optional<PanelTileContent> &content = tile->content();
            // A tile still loading, or drawn with the old window, keeps the wait going. A failed
            // tile does not; the loop after the wait catches that one and names it.
            if (!content || content->form == PanelTileForm::loading
                || (content->form == PanelTileForm::rendered && content->timeRange != sixHours))
                return false;
        }
        return true;
    }, 30'000)) << "every tile in view shows data of the new window";
    for (const DashboardPanelTileModel *tile : tileModels())
        EXPECT_NE(tile->form(), DashboardPanelTileModel::Error) << tile->title().toStdString();
    // The tallies count every panel again, not only those with a tile.
    ASSERT_TRUE(largeWallTallied(singleValues));
    EXPECT_EQ(largeWallSummary().unavailable, 0);
    EXPECT_EQ(checkTiles().tiles, inView);
}

// The pumping dashboard's charts on the dev backend: each consolidated chart
// tile hands its recorder a history loader and a pan feed that the backend
// answers; a new window moves what they fetch, and the tile's next build
// fixes the new end on the same feed, so a view holding it fetches on.
TEST_F(DashboardViewerBackend, AChartTilesFeedsFetchHistoryAndChunksAcrossAWindowChange)
{
    ASSERT_NE(open(u"/dashboards/d/pumping"_s, QSize(1200, 1400)), nullptr);
    ASSERT_TRUE(contentShown());
    ASSERT_TRUE(tilesSettled());
    // Finds the tile by its panel each time instead of keeping a pointer, since the grid may make
    // a tile anew. A tile that is not drawn yet counts as none.
    const auto chart = [&](int id) -> const DashboardPanelTileModel * {
        for (const DashboardPanelTileModel *tile : tileModels()) {
            if (tile->form() == DashboardPanelTileModel::Rendered && tile->input()->panelId() == id)
                return tile;
        }
        return nullptr;
    };
    ASSERT_TRUE(viewerWaitUntil([&] { return chart(47) && chart(48); }, 20'000));
    // QPointer turns null if the feed is destroyed, so a feed replaced by the new window would be
    // noticed and not read after its end.
    QPointer<RecorderPanFeed> feed = chart(47)->input()->build().panFeed;
    QPointer<RecorderHistoryLoader> loader = chart(47)->input()->build().historyLoader;
    ASSERT_TRUE(feed);
    ASSERT_TRUE(loader);
    ASSERT_TRUE(chart(48)->input()->build().panFeed);
    const TimeRange day = container->read(timeRangeProvider);
    // The feed ends where the window ends, so panning back starts from what the chart shows.
    EXPECT_EQ(feed->endMs(), day.to.toMSecsSinceEpoch());

    // Both requests are started before the wait and run side by side.
    auto floor = Future<qint64>::fromTask(feed->floor());
    auto history = Future<QList<RecorderHistoryFrames>>::fromTask(loader->load());
    ASSERT_TRUE(viewerWaitUntil([&] { return floor.isSettled() && history.isSettled(); }, 20'000));
    ASSERT_TRUE(floor.hasValue());
    // 604,800,000 ms is one week. With whole-number division, 1 means that the floor lies at least
    // one week but less than two after the start of the plant's history.
    EXPECT_EQ((floor.value() - dev::historyStartMs(viewerSlug)) / 604'800'000, 1);
    ASSERT_TRUE(history.hasValue());
    // Three spans of history, of which the last is the year, with one frame for each of the
    // chart's three queries.
    ASSERT_EQ(history.value().size(), 3);
    EXPECT_EQ(history.value()[2].label, u"1y"_s);
    EXPECT_EQ(history.value()[2].frames.size(), 3);

    // Six hours instead of a day: the tile reloads; a chunk fetched meanwhile
    // still works, and the next build fixes the new end on the same feed.
    container->read(timeRangeProvider.notifier()).setRelative(std::chrono::hours(6));
    const TimeRange sixHours = container->read(timeRangeProvider);
    // In milliseconds: the six-hour window of 21,600,000 ms holds exactly 1,000 such buckets.
    const qint64 bucket = 21'600;
    // Goes back 256 buckets from the window's start. Dividing and multiplying by the bucket rounds
    // down to a multiple of it, so the chunk starts on a bucket boundary.
    const qint64 chunkStart = (sixHours.from.toMSecsSinceEpoch() - 256 * bucket) / bucket * bucket;
    // Asked for right after the range changed, while the tile may still be on its old build. The
    // feed has to answer in that state too.
    auto chunk = Future<QList<DataFrame>>::fromTask(feed->fetchChunk(0, chunkStart, chunkStart + 257 * bucket, bucket));
    // The chunk and the tile's reload may finish in either order, so both are waited for.
    ASSERT_TRUE(viewerWaitUntil([&] {
        const DashboardPanelTileModel *tile = chart(47);
        return chunk.isSettled() && tile && tile->content() && tile->content()->timeRange == sixHours;
    }, 30'000));
    ASSERT_TRUE(chunk.hasValue());
    ASSERT_EQ(chunk.value().size(), 3);
    // 257 buckets with both ends included give 258 rows: the starts numbered 0 to 257.
    EXPECT_EQ(chunk.value()[0].fields()[0].values().size(), 258);
    // The next build hands out the same feed with its end moved, so a view that already holds it
    // keeps working.
    EXPECT_EQ(chart(47)->input()->build().panFeed, feed);
    EXPECT_EQ(feed->endMs(), sixHours.to.toMSecsSinceEpoch());
}

// Every chart panel of the demo dashboards draws as a recorder tile (none
// shows the unsupported notice); a new time range redraws each of them with
// the new window's data.
TEST_F(DashboardViewerBackend, EveryChartPanelDrawsARecorderAndANewRangeRedrawsIt)
{
    // The filtration dashboard's chart sits in a folded section.
    for (const QString &uid : {u"plant-overview"_s, u"pumping"_s, u"water-quality"_s, u"trend-wall"_s}) {
        // Names the dashboard in a failure, since the checks are the same for all four.
        SCOPED_TRACE(uid.toStdString());
        qsizetype charts = 0;
        // Calls itself for the panels nested in a row, so charts in sections are counted too. It
        // is a std::function because a lambda held in `auto` could not name itself.
        const std::function<void(const QJsonArray &)> count = [&](const QJsonArray &panels) {
            for (const QJsonValue &panel : panels) {
                charts += panel.toObject().value(u"type"_s).toString() == u"timeseries"_s ? 1 : 0;
                count(panel.toObject().value(u"panels"_s).toArray());
            }
        };
        count(dev::demoDashboardAt(viewerSlug, uid).value().value(u"panels"_s).toArray());
        // Without a chart the checks below would pass on nothing.
        ASSERT_GT(charts, 0);
        // The previous dashboard left the range at six hours; each one starts from a day again.
        container->read(timeRangeProvider.notifier()).setRelative(std::chrono::hours(24));
        // Very tall, so that all the charts are near the viewport and get a tile.
        ASSERT_NE(open(u"/dashboards/d/"_s + uid, QSize(1400, 3000)), nullptr);
        ASSERT_TRUE(contentShown());
        ASSERT_TRUE(tilesSettled());
        // The trend model hangs on the parent of the recorder's "no data" item, which is there
        // even while it is hidden.
        const auto trends = [&] {
            QList<RecorderTrendModel *> out;
            for (QQuickItem *nodata : items(u"korvo-recorder-nodata"_s)) {
                if (auto *trend = nodata->parentItem()->property("model").value<RecorderTrendModel *>())
                    out.append(trend);
            }
            return out;
        };
        const auto drawnSince = [&](const TimeRange &range) {
            const QList<RecorderTrendModel *> shown = trends();
            // A chart drawn as something other than a recorder would be missing here, and the wait
            // would time out.
            if (shown.size() != charts)
                return false;
            for (const RecorderTrendModel *trend : shown) {
                if (!trend->hasData())
                    return false;
                const RecorderSeries &pen = trend->mapping().series.front();
                // The first point may be up to an hour (3,600,000 ms) before the window, as the
                // data may start a little early. Data of a full day starts about 18 hours before a
                // six-hour window, so the old data cannot pass as the new.
                if (pen.points.empty() || pen.points.front().timeMs < range.from.toMSecsSinceEpoch() - 3'600'000)
                    return false;
            }
            return true;
        };
        // Each chart's traces painted, with the pens its trend shows.
        const auto painted = [&] {
            // Gives an empty list as soon as one layer has not painted or has no pens. The
            // caller's comparison with the number of charts then fails, and it waits on.
            QList<const RecorderBaseLayer *> layers;
            for (QQuickItem *item : items(u"korvo-recorder-base"_s)) {
                const auto *layer = qobject_cast<const RecorderBaseLayer *>(item);
                if (!layer || layer->paintCount() == 0 || !layer->painter() || layer->painter()->inputs().series.isEmpty())
                    return QList<const RecorderBaseLayer *>();
                layers.append(layer);
            }
            return layers;
        };
        const TimeRange day = container->read(timeRangeProvider);
        EXPECT_TRUE(viewerWaitUntil([&] { return drawnSince(day) && painted().size() == charts; }, 30'000))
            << trends().size() << " of " << charts;
        // The notice for an unsupported panel must not be there, even hidden.
        EXPECT_TRUE(items(u"korvo-unsupported-panel-text"_s).isEmpty());
        QList<int> paintsBefore;
        for (const RecorderBaseLayer *layer : painted())
            paintsBefore.append(layer->paintCount());

        container->read(timeRangeProvider.notifier()).setRelative(std::chrono::hours(6));
        const TimeRange sixHours = container->read(timeRangeProvider);
        // Checks the model first and then what the layers were given to paint, as a model may have
        // the new data a moment before its chart is drawn again.
        EXPECT_TRUE(viewerWaitUntil([&] {
            if (!drawnSince(sixHours))
                return false;
            const QList<const RecorderBaseLayer *> layers = painted();
            if (layers.size() != paintsBefore.size())
                return false;
            for (qsizetype i = 0; i < layers.size(); ++i) {
                // Looks at the painter's own inputs: this is what is on the screen, not what is
                // about to be.
                const RecorderSeries &pen = layers[i]->painter()->inputs().series.front();
                if (pen.points.empty() || pen.points.front().timeMs < sixHours.from.toMSecsSinceEpoch() - 3'600'000)
                    return false;
            }
            return true;
        }, 30'000)) << "every chart shows and paints the new window";
    }
}

// The filtration dashboard's chart sits in the folded "Diagnostics" section:
// opened, it draws as a recorder; folded again, its tile goes; a new range
// while folded, and opened once more, it draws the new window.
TEST_F(DashboardViewerBackend, AChartInAFoldedSectionDrawsARecorderWhenOpenedAndReopened)
{
    // The folded section's id and that of the chart inside it, as the demo dashboard has them.
    constexpr int section = 202;
    constexpr int chartId = 29;
    container->read(timeRangeProvider.notifier()).setRelative(std::chrono::hours(24));
    ASSERT_NE(open(u"/dashboards/d/filtration"_s, QSize(1400, 3000)), nullptr);
    ASSERT_TRUE(contentShown());
    ASSERT_TRUE(tilesSettled());
    DashboardBodyModel *model = bodyModel();
    ASSERT_NE(model, nullptr);
    // The rest depends on the section starting out folded.
    ASSERT_TRUE(model->isCollapsed(section));
    const QString tileName = u"viewer-tile-%1"_s.arg(chartId);
    EXPECT_EQ(qml.visibleItem(tileName), nullptr) << "folded, the chart has no tile";

    // The chart's base layer painted traces of `range`, and its trend has data.
    const auto drawn = [&](const TimeRange &range) {
        // Only a visible tile counts, so this is false while the section is folded.
        QQuickItem *tile = qml.visibleItem(tileName);
        if (!tile)
            return false;
        const auto *layer = qobject_cast<const RecorderBaseLayer *>(
            korvo::testing::QmlFixture::itemIn(tile, u"korvo-recorder-base"_s, true));
        QQuickItem *nodata = korvo::testing::QmlFixture::itemIn(tile, u"korvo-recorder-nodata"_s);
        const auto *trend = nodata ? nodata->parentItem()->property("model").value<RecorderTrendModel *>() : nullptr;
        // Each of these may come a few turns after the others: the layer, the trend, its data and
        // the first paint.
        if (!layer || !trend || !trend->hasData() || layer->paintCount() == 0 || !layer->painter())
            return false;
        const QList<RecorderSeries> &series = layer->painter()->inputs().series;
        // The same hour of slack as in the test above, so a chart that still shows the day does
        // not pass for the six-hour window. The unsupported notice must be missing as well.
        return !series.isEmpty() && !series.front().points.empty()
            && series.front().points.front().timeMs >= range.from.toMSecsSinceEpoch() - 3'600'000
            && korvo::testing::QmlFixture::itemIn(tile, u"korvo-unsupported-panel-text"_s) == nullptr;
    };

    // Opening the section creates the chart's tile, whose data then loads for the first time on
    // this page.
    model->setCollapsed(section, false);
    const TimeRange day = container->read(timeRangeProvider);
    EXPECT_TRUE(viewerWaitUntil([&] { return drawn(day); }, 30'000)) << "opened, the chart draws as a recorder";

    model->setCollapsed(section, true);
    // Folding has to remove the tile, so that opening again goes through making it anew.
    EXPECT_TRUE(viewerWaitUntil([&] { return qml.visibleItem(tileName) == nullptr; }, 10'000));
    // Changed while the chart has no tile that could follow it. The new tile must take the range
    // from the provider and not from its earlier life.
    container->read(timeRangeProvider.notifier()).setRelative(std::chrono::hours(6));
    const TimeRange sixHours = container->read(timeRangeProvider);
    qml.settle();
    model->setCollapsed(section, false);
    EXPECT_TRUE(viewerWaitUntil([&] { return drawn(sixHours); }, 30'000)) << "opened again, it draws the new window";
    EXPECT_FALSE(model->isCollapsed(section));
}

// The frames moved on by `shiftMs`, as a push of the same query a moment
// later brings them, every number raised by `raise`.
static std::string idsOf(const QMap<int, int> &tiles)
{
    // The map is ordered, so the ids come out ascending in a failure message.
    QStringList ids;
    for (int id : tiles.keys())
        ids << QString::number(id);
    return ids.join(u", "_s).toStdString();
}

static QList<DataFrame> movedFrames(const QList<DataFrame> &frames, qint64 shiftMs, double raise)
{
    // Builds new frames and leaves the given ones alone, as they belong to the content a tile is
    // still showing.
    QList<DataFrame> out;
    for (const DataFrame &frame : frames) {
        QList<Field> fields;
        for (const Field &field : frame.fields()) {
            const FieldValues &values = field.values();
            // Keeps the mark of a time column; the values in it are read through time() below and
            // not through number().
            FieldValues moved(values.isTimeColumn());
            for (qsizetype row = 0; row < values.size(); ++row) {
                // Goes cell by cell, so that nulls, text, booleans and other values pass through
                // as they are and just the numbers move.
                switch (values.kind(row)) {
                case CellKind::null: moved.appendNull(); break;
                case CellKind::string: moved.appendString(values.string(row)); break;
                case CellKind::boolean: moved.appendBoolean(values.boolean(row)); break;
                case CellKind::other: moved.appendOther(values.otherJson(row)); break;
                case CellKind::number:
                    // Times move by the shift and other numbers by the raise. With a shift of
                    // 5,000 and a raise of 7, a row of time t and 42 becomes t + 5,000 and 49.
                    if (field.type() == FieldType::time)
                        moved.appendNumber(double(values.time(row).value_or(0) + shiftMs));
                    else
                        moved.appendNumber(values.number(row) + raise);
                    break;
                }
            }
            fields.append(field.copyWith(std::nullopt, std::nullopt, moved));
        }
        // Name and query id stay the same, so the frame still counts as an answer to the same
        // query.
        out.append(DataFrame(fields, frame.name(), frame.refId()));
    }
    return out;
}

// A push that changes one panel's reading repaints that tile alone, while
// every other query is pushed again too, as the data socket does each round:
// the same frames anew repaint nothing; the same readings moved on in time
// repaint only the tiles that draw time.
TEST_F(DashboardViewerBackend, APushRepaintsOnlyTheTileWhoseReadingChanged)
{
    ASSERT_NE(open(u"/dashboards/d/wall-intake-treatment"_s, QSize(1600, 1000)), nullptr);
    ASSERT_TRUE(contentShown());
    ASSERT_TRUE(tilesSettled());
    // Content still arriving would paint for reasons of its own, so every tile is waited for
    // before anything is measured.
    ASSERT_TRUE(tilesLoaded());
    qml.settle();

    // The tile of each painted item, by panel id (-1: outside every tile).
    const auto tileOf = [](const QObject *object) {
        // Walks up from the painted item to the first ancestor that has a tile model among its
        // children; that ancestor is the tile.
        for (auto *item = qobject_cast<const QQuickItem *>(object); item; item = item->parentItem()) {
            for (const QObject *child : item->children()) {
                if (const auto *model = qobject_cast<const DashboardPanelTileModel *>(child))
                    return model->content() ? model->content()->panel.id : -1;
            }
        }
        return -1;
    };
    const auto repainted = [&] {
        (void)qml.window->grabWindow();
        // Adds up the paints of all the items in a tile, after the window grab above has made the
        // scene render.
        QMap<int, int> byTile;
        const QHash<const QObject *, int> counts = ds::PaintTally::counts();
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            // Counts may hold objects that are not items, or items no longer in a window. Neither
            // belongs to a tile on the page.
            if (QQuickItem *item = qobject_cast<QQuickItem *>(const_cast<QObject *>(it.key())); item && item->window())
                byTile[tileOf(item)] += it.value();
        }
        return byTile;
    };
    // Ties panels to the queries behind them. Several panels may share one query, and then one
    // push serves them all.
    const std::shared_ptr<PanelKeyRegistry> registry = container->read(panelKeyRegistryProvider);
    const std::shared_ptr<DataPushCache> pushes = container->read(dataPushCacheProvider);
    // Goes up with every stored push, so the cache sees each one as newer than the last.
    qint64 seq = 0;
    // One round of pushes: every query a tile shows, its times moved on by
    // `shiftMs` and `changed`'s numbers raised by 7; waits until every tile
    // pushed to has its new build.
    const auto pushRound = [&](qint64 shiftMs, int changed) {
        // Queries already pushed in this round. A query shared by several tiles is stored once.
        QSet<QString> done;
        std::vector<std::unique_ptr<QSignalSpy>> builds;
        for (const DashboardPanelTileModel *tile : tileModels()) {
            const std::optional<PanelTileContent> &content = tile->content();
            if (!content || content->form != PanelTileForm::rendered || !content->data.value)
                continue;
            // Pushes are stored under the query's key, not the panel's. A panel without such a key
            // has no query to push and is left out.
            const std::optional<QString> cacheKey =
                registry->cacheKeyFor(PanelKey{u"wall-intake-treatment"_s, content->panel.id, viewerSlug});
            if (!cacheKey)
                continue;
            // The spy is set before the push, so no build is missed. It also comes before the
            // check for a shared query, so that a tile whose query was already pushed is waited
            // for as well.
            builds.push_back(std::make_unique<QSignalSpy>(tile->input(), &PanelInput::changed));
            if (done.contains(*cacheKey))
                continue;
            done.insert(*cacheKey);
            // The raise applies to the whole query, so all the panels that share it would change.
            // The test picks a panel with a query of its own for that reason.
            const bool raise =
                registry->panelsFor(*cacheKey).contains(PanelKey{u"wall-intake-treatment"_s, changed, viewerSlug});
            pushes->store(*cacheKey, movedFrames(content->data.value->data, shiftMs, raise ? 7 : 0), ++seq);
            // Storing alone tells nobody; the panels' data has to load again to find the pushed
            // frames.
            for (const PanelKey &panel : registry->panelsFor(*cacheKey))
                container->invalidate(panelDataProvider(panel));
        }
        // A tile gets a new build even when the frames are the same. What the test asks is whether
        // such a build leads to a repaint.
        const bool delivered = viewerWaitUntil([&] {
            return std::all_of(builds.cbegin(), builds.cend(), [](const auto &spy) { return !spy->isEmpty(); });
        });
        qml.settle();
        // The number of different queries pushed, or 0 if a tile did not get its build. Callers
        // require more than 10, so an idle round cannot pass.
        return delivered ? int(done.size()) : 0;
    };

    // The first push round serves every tile from pushed frames; the next
    // ones are measured.
    ASSERT_GT(pushRound(0, -1), 10);
    (void)qml.window->grabWindow();

    // A stat panel with a query of its own changes.
    int changed = -1;
    const DashboardPanelTileModel *changedTile = nullptr;
    for (const DashboardPanelTileModel *tile : tileModels()) {
        const std::optional<PanelTileContent> &content = tile->content();
        if (!content || content->form != PanelTileForm::rendered || content->panel.type != u"stat"_s)
            continue;
        const std::optional<QString> cacheKey =
            registry->cacheKeyFor(PanelKey{u"wall-intake-treatment"_s, content->panel.id, viewerSlug});
        // One panel on the query, so raising it can change one tile only.
        if (cacheKey && registry->panelsFor(*cacheKey).size() == 1) {
            changed = content->panel.id;
            changedTile = tile;
            break;
        }
    }
    ASSERT_NE(changedTile, nullptr);

    // Counting starts after the first round, so the move from fetched to pushed data is not part
    // of it.
    ds::PaintTally::setEnabled(true);
    // A failed ASSERT leaves the test early; the guard switches the count off in that case too, as
    // it is shared by the whole process.
    const auto cleanup = qScopeGuard([] { ds::PaintTally::setEnabled(false); });
    // The same frames pushed again: no tile repaints.
    ASSERT_GT(pushRound(0, -1), 10);
    QMap<int, int> paints = repainted();
    // -1 collects what was painted outside the tiles, such as the header, which this test makes no
    // claim about.
    paints.remove(-1);
    EXPECT_TRUE(paints.isEmpty()) << "tiles repainted without a change: " << idsOf(paints);

    // One reading changes: its tile alone repaints.
    ds::PaintTally::reset();
    // Raises the readings by 7 without moving their times, so the value is the only thing that
    // differs.
    ASSERT_GT(pushRound(0, changed), 10);
    paints = repainted();
    paints.remove(-1);
    EXPECT_TRUE(paints.contains(changed)) << "the changed tile repaints";
    paints.remove(changed);
    EXPECT_TRUE(paints.isEmpty()) << "other tiles repainted: " << idsOf(paints);

    // The same readings a moment later: only the tiles that draw time (a
    // table's time column, a state timeline) repaint.
    ds::PaintTally::reset();
    // Five seconds later with equal readings. A tile that shows only a value has nothing new to
    // draw.
    ASSERT_GT(pushRound(5'000, -1), 10);
    paints = repainted();
    paints.remove(-1);
    for (const DashboardPanelTileModel *tile : tileModels()) {
        if (tile->content() && paints.contains(tile->content()->panel.id)) {
            const QString type = tile->content()->panel.type;
            EXPECT_TRUE(type == u"table"_s || type == u"state-timeline"_s) << type.toStdString();
        }
    }
}

namespace {

// The viewer with reporting on: a long press captures a report at once, as
// the composer does when it opens.
class DashboardViewerReports : public DashboardViewerBackend {
protected:
    // In the constructor, because the base's SetUp moves these overrides into the container.
    DashboardViewerReports()
    {
        extraOverrides.push_back(overrideWith(reportEntryProvider, [this](Ref &) {
            return ReportEntry{false, [this](QPointer<QQuickItem>, std::optional<qint64> panel) {
                                   // Runs when the entry is opened and not when the override is
                                   // made, so the container exists by then and the capture sees
                                   // the page as it is at that moment.
                                   const std::shared_ptr<ReportCapture> capture =
                                       container->read(reportCaptureProvider);
                                   reports.push_back(Future<FieldReport>::fromTask(
                                       capture->capture(ReportMedia{QSizeF(1600, 1000), 1, std::nullopt}, std::nullopt, panel)));
                               }};
        }));
    }
    // One entry for each time reporting was opened, so its size tells whether a press did so once,
    // twice or not at all.
    std::vector<Future<FieldReport>> reports;
    korvo::testing::VirtualClock delays;
    // Refers to the clock above and so comes after it. Delay timers then pass only when a test
    // advances that clock, which lets it place a push inside a long press.
    korvo::testing::DelayTimersOn delayTimers{delays};
};

} // namespace

// A stat tile held down while a push raises its reading: the report taken
// when the hold ends carries the reading the tile shows then, and opening it
// did not also open the tile.
TEST_F(DashboardViewerReports, ALongPressDuringAPushReportsTheReadingShown)
{
    const QString uid = u"wall-intake-treatment"_s;
    ASSERT_NE(open(u"/dashboards/d/"_s + uid, QSize(1600, 1000)), nullptr);
    // The screen is shown without the app's navigation around it, so the visit is recorded by hand
    // for the report to find.
    container->read(routeTrailProvider)->record(u"/dashboards/d/"_s + uid);
    ASSERT_TRUE(contentShown());
    ASSERT_TRUE(tilesSettled());
    ASSERT_TRUE(tilesLoaded());
    qml.settle();

    // A stat panel with a query of its own and a number shown.
    const std::shared_ptr<PanelKeyRegistry> registry = container->read(panelKeyRegistryProvider);
    const std::shared_ptr<PanelTraceStore> traces = container->read(panelTraceStoreProvider);
    const DashboardPanelTileModel *held = nullptr;
    std::optional<QString> cacheKey;
    for (const DashboardPanelTileModel *tile : tileModels()) {
        // Needs a drawn stat tile with data, a query no other panel shares, and a traced last
        // value to compare with. `cacheKey` keeps the key of the tile the loop stops at.
        const std::optional<PanelTileContent> &content = tile->content();
        if (!content || content->form != PanelTileForm::rendered || content->panel.type != u"stat"_s
            || !content->data.value)
            continue;
        cacheKey = registry->cacheKeyFor(PanelKey{uid, content->panel.id, viewerSlug});
        const std::optional<PanelTrace> trace = traces->traceFor(uid, content->panel.id);
        if (cacheKey && registry->panelsFor(*cacheKey).size() == 1 && trace && trace->lastValue) {
            held = tile;
            break;
        }
    }
    ASSERT_NE(held, nullptr);
    const int panelId = held->content()->panel.id;
    // Read from the trace, which is also where a number shown by the tile is recorded.
    const double before = *traces->traceFor(uid, panelId)->lastValue;
    // The model is a child of its tile, which is the item to press on.
    auto *tileItem = qobject_cast<QQuickItem *>(held->parent());
    ASSERT_NE(tileItem, nullptr);
    // A press taken for a tap would open the panel and change the location.
    const QUrl urlBefore = QUrl(router.location());

    // Pressed; the push arrives during the hold.
    const int hold = QGuiApplication::styleHints()->mousePressAndHoldInterval();
    // The middle of the tile, in the window's coordinates as the mouse events need them.
    const QPoint at = tileItem->mapToScene(QPointF(tileItem->width() / 2, tileItem->height() / 2)).toPoint();
    QTest::mousePress(qml.window.get(), Qt::LeftButton, {}, at);
    // Set after the press and before the push, so the build it waits for falls within the hold.
    QSignalSpy rebuilt(held->input(), &PanelInput::changed);
    // Moves the readings 5 seconds on and raises them by 7, so a report holding the old reading
    // can be told from one holding the new.
    container->read(dataPushCacheProvider)
        ->store(*cacheKey, movedFrames(held->content()->data.value->data, 5'000, 7), 1);
    container->invalidate(panelDataProvider(PanelKey{uid, panelId, viewerSlug}));
    // The new build has arrived and the hold has not yet ended, as the virtual clock has not
    // moved.
    ASSERT_TRUE(viewerWaitUntil([&] { return !rebuilt.isEmpty(); }));
    qml.settle();
    // One millisecond past the platform's press-and-hold interval, which ends the hold and opens
    // the report.
    delays.advance(hold + 1);
    qml.settle();
    QTest::mouseRelease(qml.window.get(), Qt::LeftButton, {}, at);
    // Lets the same time pass once more after the release, so that a late tap or a second report
    // would show before the checks.
    delays.advance(hold);
    qml.settle();

    ASSERT_EQ(reports.size(), 1u) << "one report";
    ASSERT_TRUE(viewerWaitUntil([&] { return reports.front().isSettled(); }));
    const FieldReport report = reports.front().value();
    // The report is about the panel under the finger.
    EXPECT_EQ(report.page.suspectPanelId, panelId);
    const auto shown = std::find_if(report.page.panels.cbegin(), report.page.panels.cend(),
                                    [&](const ReportPanel &p) { return p.panelId == panelId; });
    ASSERT_NE(shown, report.page.panels.cend());
    ASSERT_TRUE(shown->lastValue.has_value());
    EXPECT_DOUBLE_EQ(*shown->lastValue, before + 7) << "the reading shown when the hold ended";
    EXPECT_EQ(QUrl(router.location()), urlBefore) << "the long press is not also the tile's tap";
}

// The trend wall at rest: the same frames pushed again repaint no chart's
// traces; frames moved on repaint each chart's traces once, while the pen
// tips breathe on their own small layers.
TEST_F(DashboardViewerBackend, APushRepaintsEachTrendWallChartsTracesOnce)
{
    const QString uid = u"trend-wall"_s;
    ASSERT_NE(open(u"/dashboards/d/"_s + uid, QSize(1600, 1400)), nullptr);
    ASSERT_TRUE(contentShown());
    ASSERT_TRUE(tilesSettled());
    const auto bases = [&] {
        QMap<int, const RecorderBaseLayer *> byPanel;
        for (const DashboardPanelTileModel *tile : tileModels()) {
            // A tile without content gives -1, a name no tile has, and so drops out.
            QQuickItem *face = qml.visibleItem(u"viewer-tile-%1"_s.arg(tile->content() ? tile->content()->panel.id : -1));
            const auto *layer = face ? qobject_cast<const RecorderBaseLayer *>(
                                           korvo::testing::QmlFixture::itemIn(face, u"korvo-recorder-base"_s, true))
                                     : nullptr;
            // Layers that have not painted yet are left out, so the wait below also waits for each
            // chart's first paint.
            if (layer && layer->paintCount() > 0)
                byPanel.insert(tile->content()->panel.id, layer);
        }
        return byPanel;
    };
    // The wall has eight charts and all of them fit near the viewport of this tall window.
    ASSERT_TRUE(viewerWaitUntil([&] { return bases().size() == 8; }, 30'000));
    qml.settle();

    const std::shared_ptr<PanelKeyRegistry> registry = container->read(panelKeyRegistryProvider);
    const std::shared_ptr<DataPushCache> pushes = container->read(dataPushCacheProvider);
    qint64 seq = 0;
    // Like the push round of the previous push test, but one store for each tile and no raise. It
    // answers with the number of tiles served, or 0 if a build did not come.
    const auto pushRound = [&](qint64 shiftMs) {
        std::vector<std::unique_ptr<QSignalSpy>> builds;
        for (const DashboardPanelTileModel *tile : tileModels()) {
            const std::optional<PanelTileContent> &content = tile->content();
            if (!content || content->form != PanelTileForm::rendered || !content->data.value)
                continue;
            const std::optional<QString> cacheKey = registry->cacheKeyFor(PanelKey{uid, content->panel.id, viewerSlug});
            if (!cacheKey)
                continue;
            builds.push_back(std::make_unique<QSignalSpy>(tile->input(), &PanelInput::changed));
            pushes->store(*cacheKey, movedFrames(content->data.value->data, shiftMs, 0), ++seq);
            for (const PanelKey &panel : registry->panelsFor(*cacheKey))
                container->invalidate(panelDataProvider(panel));
        }
        const bool delivered = viewerWaitUntil([&] {
            return std::all_of(builds.cbegin(), builds.cend(), [](const auto &spy) { return !spy->isEmpty(); });
        });
        // The grab after settling makes pending paints happen now, so they count for this round
        // and not for the next.
        qml.settle();
        (void)qml.window->grabWindow();
        return delivered ? int(builds.size()) : 0;
    };
    // The layers count their own paints. The pen tips have layers of their own, so their motion
    // does not show up in these numbers.
    const auto counts = [&] {
        QMap<int, int> out;
        const QMap<int, const RecorderBaseLayer *> layers = bases();
        for (auto it = layers.cbegin(); it != layers.cend(); ++it)
            out.insert(it.key(), it.value()->paintCount());
        return out;
    };
    // The first round serves every chart from pushed frames.
    ASSERT_EQ(pushRound(0), 8);
    // Taken after the first round, whose change from fetched to pushed data may paint.
    QMap<int, int> before = counts();
    ASSERT_EQ(pushRound(0), 8);
    EXPECT_EQ(counts(), before) << "the same frames again repaint no traces";

    before = counts();
    ASSERT_EQ(pushRound(5'000), 8);
    const QMap<int, int> after = counts();
    // Without this a chart that lost its layer would simply be missing from the comparison.
    ASSERT_EQ(after.size(), 8);
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        EXPECT_EQ(it.value() - before.value(it.key()), 1) << "panel " << it.key() << ": one repaint a push";
}

// Each tile clips its hover to its own neighbourhood: the pointer still
// reaches the title under it, in one tile and then in another.
TEST_F(DashboardViewerBackend, HoverReachesTheTitleUnderThePointerFromTileToTile)
{
    ASSERT_NE(open(u"/dashboards/d/wall-intake-treatment"_s, QSize(1600, 1000)), nullptr);
    ASSERT_TRUE(contentShown());
    ASSERT_TRUE(tilesSettled());
    // The title is matched by its visible text, since the panels' ids say nothing about what the
    // tooltip should read.
    const auto title = [&](const QString &text) -> QQuickItem * {
        for (QQuickItem *item : items(u"korvo-panel-title"_s)) {
            if (item->isVisible() && item->property("text").toString() == text)
                return item;
        }
        return nullptr;
    };
    QQuickItem *pumps = nullptr;
    QQuickItem *notes = nullptr;
    // The tiles come in at their own pace, so both titles are looked up again on each turn.
    ASSERT_TRUE(viewerWaitUntil([&] {
        pumps = title(u"Intake pumps"_s);
        notes = title(u"Dosing notes"_s);
        return pumps && notes;
    }, 20'000));
    qml.hover(pumps);
    ASSERT_TRUE(viewerWaitUntil([&] { return qml.tooltipTexts().contains(u"Intake pumps"_s); }));
    // Moves straight from one tile to another. The new tooltip has to appear and the old one has
    // to be gone.
    qml.hover(notes);
    ASSERT_TRUE(viewerWaitUntil([&] { return qml.tooltipTexts().contains(u"Dosing notes"_s); }));
    EXPECT_FALSE(qml.tooltipTexts().contains(u"Intake pumps"_s));
}

TEST_F(DashboardViewerBackend, Pictures)
{
    // Two dashboards at three widths in three appearances make 18 pictures. The widths are meant
    // to give different layouts, and the page is opened anew for each.
    for (const QString &uid : {u"plant-overview"_s, u"filtration"_s}) {
        for (const int width : {599, 1200, 1900}) {
            ASSERT_NE(open(u"/dashboards/d/"_s + uid, QSize(width, 900)), nullptr);
            ASSERT_TRUE(contentShown()) << uid.toStdString();
            // Every reading in: the strip no longer says it is loading.
            EXPECT_TRUE(viewerWaitUntil([&] {
                QQuickItem *line = qml.item(u"summary-strip-line"_s);
                const QString spoken = line ? line->property("spokenLabel").toString() : QString();
                return !spoken.isEmpty() && !spoken.startsWith(u"Loading"_s);
            }, 20'000)) << uid.toStdString();
            // The appearance is switched on the same page, so the three pictures of a width show
            // the same data.
            qml.settle();
            for (const auto &[mode, name] : {std::pair(ds::AppearanceMode::dark, u"dark"_s),
                                             std::pair(ds::AppearanceMode::light, u"light"_s),
                                             std::pair(ds::AppearanceMode::highContrast, u"highContrast"_s)})
                qml.picture(u"png-viewer"_s, u"viewer-%1-%2-%3"_s.arg(uid).arg(width).arg(name), mode);
        }
    }
}

namespace {

// A dashboard that loads until released, fails, or answers.
struct ViewerScript {
    // Loads wait at the gate while this is set when they begin. Clearing it later does not free
    // those already waiting; releasing the gate does.
    bool hold = false;
    bool fail = false;
    // Read as the dashboard when set.
    QByteArray json;
    // Counts loads from their start, held and failed ones included, so "Try again" can be seen to
    // load anew.
    int builds = 0;
    korvo::testing::Gate gate;

    // Takes the script by shared pointer, so a load waiting at the gate keeps it alive even when
    // the fixture has gone.
    static QCoro::Task<CachedData<Dashboard>> load(std::shared_ptr<ViewerScript> self)
    {
        ++self->builds;
        if (self->hold) {
            Future<void> held = self->gate.wait();
            co_await held;
        }
        // Looked at after the gate, so a test may still decide about the outcome while the load is
        // held.
        if (self->fail)
            throw std::runtime_error("offline");
        // Goes through the real parser, so a document that does not read fails here as it would in
        // the app.
        if (!self->json.isEmpty())
            co_return CachedData<Dashboard>{Dashboard::fromJson(QJsonDocument::fromJson(self->json).object()),
                                            QDateTime::currentDateTimeUtc(), false};
        // With neither a failure nor a document set, the answer is a titled dashboard without
        // panels, enough for tests of the page around the grid.
        Dashboard dashboard;
        dashboard.uid = u"abc"_s;
        dashboard.title = u"Boiler house"_s;
        co_return CachedData<Dashboard>{dashboard, QDateTime::currentDateTimeUtc(), false};
    }
};

// Runs the same screen without a server: the dashboard comes from a ViewerScript, which can hold,
// fail or answer. No panel data is scripted, so its pages use text panels and panels whose query
// is refused.
class DashboardViewerScreenTest : public ::testing::Test, public ViewerGridChecks<DashboardViewerScreenTest> {
    friend ViewerGridChecks<DashboardViewerScreenTest>;

protected:
    DashboardViewerScreenTest()
    {
        routerState->snapshot = routing::test::signedIn();
        routerState->snapshot.activeSiteSlug = u"north"_s;
        routerState->snapshot.currentClientId = u"north"_s;
        routing::RouterView::attachRouter(&qml.engine, &router);
        // The dashboard exists under the same uid on both sites and both share one script, so a
        // test can switch sites and still get an answer.
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWith(activeSiteProvider, [this](Ref &) { return active; }),
            overrideWith(dashboardProvider(SiteDashboardKey{u"north"_s, u"abc"_s}),
                         [s = script](Ref) { return ViewerScript::load(s); }),
            overrideWith(dashboardProvider(SiteDashboardKey{u"south"_s, u"abc"_s}),
                         [s = script](Ref) { return ViewerScript::load(s); }),
            overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(
                                                        std::make_shared<korvo::testing::FakeConnectivityService>())),
            overrideWithValue(preferencesProvider, prefs),
        });
        attachContainer(&qml.engine, container.get());
        qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    }
    // Takes down the QML, then the container. The gate is opened last, so a load still held can
    // finish and the settling leaves nothing waiting.
    ~DashboardViewerScreenTest() override
    {
        qml.clear();
        attachContainer(&qml.engine, nullptr);
        container.reset();
        script->gate.release();
        korvo::testing::settleUntilQuiet();
    }

    int batches = 0;
    // Further overrides of a fixture built on this one, set before SetUp.
    std::vector<Override> extraOverrides;
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    // Motion is reduced here, as these tests look at states and not at how the page moves between
    // them.
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    std::shared_ptr<routing::test::FakeState> routerState = std::make_shared<routing::test::FakeState>();
    // Built from the shared state above it, which the tests can still change.
    routing::AppRouter router{std::make_unique<routing::test::FakeRouterEnvironment>(routerState)};
    std::shared_ptr<ViewerScript> script = std::make_shared<ViewerScript>();
    // Read by the override each time it runs; a change needs the provider invalidated to take
    // effect.
    std::optional<Site> active = Site{u"North"_s, u"north"_s};
    std::unique_ptr<ProviderContainer> container;
};

// The screen inside a stand-in for the navigator's page: its id and whether
// its shell branch is the one shown.
constexpr auto viewerPageDocument = R"qml(
import QtQuick
Item {
    id: page
    property real pageId: 0
    property bool branchActive: true
    Loader {
        id: loader
        anchors.fill: parent
        Component.onCompleted: setSource("qrc:/qt/qml/Korvo/DashboardViewer/DashboardViewerScreen.qml", {uid: "abc"})
    }
}
)qml";

} // namespace

TEST_F(DashboardViewerScreenTest, TitleReadsDashboardWhileLoadingThenTheDashboards)
{
    korvo::testing::WarningLog warnings;
    // Set before the screen is shown, since the load starts with it.
    script->hold = true;
    ASSERT_NE(qml.show(viewerScreenUrl, {900, 600}, {{u"uid"_s, u"abc"_s}}), nullptr);
    QQuickItem *title = qml.visibleItem(u"dashboard-viewer-title"_s);
    ASSERT_NE(title, nullptr);
    // The name is not known yet, so the title falls back to a general word instead of staying
    // empty.
    EXPECT_EQ(title->property("text").toString(), u"Dashboard"_s);
    EXPECT_NE(qml.visibleItem(u"viewer-skeleton"_s), nullptr);
    qml.picture(u"png-viewer"_s, u"viewer-loading-900-dark"_s, ds::AppearanceMode::dark);
    // The held load goes on and answers with the default dashboard, "Boiler house".
    script->gate.release();
    ASSERT_TRUE(viewerWaitUntil([&] { return title->property("text").toString() == u"Boiler house"_s; }));
    // A dashboard without panels still gets its grid, not a message.
    EXPECT_NE(qml.visibleItem(u"dashboard-grid"_s), nullptr);
    EXPECT_EQ(qml.visibleItem(u"viewer-sections-button"_s), nullptr) << "no sections, no button";
    EXPECT_TRUE(warnings.fromQml().isEmpty()) << warnings.fromQml().join(u'\n').toStdString();
}

TEST_F(DashboardViewerScreenTest, AFailedDashboardOffersTryAgain)
{
    // Fails from the first load, so there is no earlier copy of the dashboard to show.
    script->fail = true;
    ASSERT_NE(qml.show(viewerScreenUrl, {900, 600}, {{u"uid"_s, u"abc"_s}}), nullptr);
    ASSERT_TRUE(viewerWaitUntil([&] { return qml.visibleItem(u"viewer-message"_s) != nullptr; }));
    // The page shows its own words; the "offline" text of the exception does not appear.
    EXPECT_EQ(qml.visibleItem(u"viewer-message-title"_s)->property("text").toString(),
              u"Couldn\u2019t load this dashboard"_s);
    EXPECT_EQ(qml.visibleItem(u"viewer-message-body"_s)->property("text").toString(),
              u"Check your connection and try again."_s);
    EXPECT_EQ(qml.visibleItem(u"dashboard-viewer-title"_s)->property("text").toString(), u"Dashboard"_s);
    qml.picture(u"png-viewer"_s, u"viewer-error-900-dark"_s, ds::AppearanceMode::dark);
    qml.picture(u"png-viewer"_s, u"viewer-error-900-light"_s, ds::AppearanceMode::light);

    const int before = script->builds;
    // Repaired before the click, so that the retry finds a dashboard that answers.
    script->fail = false;
    qml.click(u"viewer-message-retry"_s);
    ASSERT_TRUE(viewerWaitUntil([&] { return qml.visibleItem(u"dashboard-grid"_s) != nullptr; }));
    // The grid must come from a new load and not from something kept from before.
    EXPECT_GT(script->builds, before);
}

// A dashboard that came but does not read keeps the title and does not blame
// the connection.
TEST_F(DashboardViewerScreenTest, ADashboardThatDoesNotReadSaysSo)
{
    // Valid JSON whose "panels" is an object where a list belongs, so it arrives but cannot be
    // read as a dashboard.
    script->json = R"({"uid": "abc", "title": "Boiler house", "panels": {"1": {}}})";
    ASSERT_NE(qml.show(viewerScreenUrl, {900, 600}, {{u"uid"_s, u"abc"_s}}), nullptr);
    ASSERT_TRUE(viewerWaitUntil([&] { return qml.visibleItem(u"viewer-message"_s) != nullptr; }));
    EXPECT_EQ(qml.visibleItem(u"viewer-message-title"_s)->property("text").toString(),
              u"Couldn\u2019t load this dashboard"_s);
    // A different text from the one for a failed load, because trying the connection again would
    // not help.
    EXPECT_EQ(qml.visibleItem(u"viewer-message-body"_s)->property("text").toString(),
              u"The dashboard arrived but couldn\u2019t be read."_s);
    qml.picture(u"png-viewer"_s, u"viewer-unreadable-900-dark"_s, ds::AppearanceMode::dark);
}

// One panel that does not read: the page draws, the panel shows its card.
TEST_F(DashboardViewerScreenTest, APanelThatDoesNotReadFailsAlone)
{
    // The gauge's SQL is the number 42 and not text, so its query is refused. The text panel
    // beside it is sound.
    script->json = R"({"uid": "abc", "title": "Boiler house", "panels": [
        {"type": "text", "id": 1, "title": "Notes", "gridPos": {"h": 4, "w": 12, "x": 0, "y": 0},
         "options": {"mode": "markdown", "content": "Shift notes"}},
        {"type": "gauge", "id": 2, "title": "Drum level", "gridPos": {"h": 4, "w": 12, "x": 12, "y": 0},
         "targets": [{"refId": "A", "rawSql": 42}]}]})";
    ASSERT_NE(qml.show(viewerScreenUrl, {900, 600}, {{u"uid"_s, u"abc"_s}}), nullptr);
    ASSERT_TRUE(viewerWaitUntil([&] { return qml.visibleItem(u"korvo-panel-error-message"_s) != nullptr; }));
    // The message for the whole page must not be there: one bad panel leaves the rest of the
    // dashboard usable.
    EXPECT_EQ(qml.visibleItem(u"viewer-message"_s), nullptr);
    EXPECT_EQ(qml.visibleItem(u"korvo-panel-error-message"_s)->property("text").toString(),
              u"This panel's query isn't one this site can run"_s);
    EXPECT_EQ(qml.visibleItem(u"dashboard-viewer-title"_s)->property("text").toString(), u"Boiler house"_s);
    qml.picture(u"png-viewer"_s, u"viewer-refused-panel-900-dark"_s, ds::AppearanceMode::dark);
}

// A page as exported elsewhere: queries this site cannot run on three
// tiles of three sizes, a leftover query on a text panel, and a row that
// does not read with a good panel folded in it. Each refused tile shows the
// glyph, the page says they are unavailable, and the rest draws.
TEST_F(DashboardViewerScreenTest, RefusedTilesAtThreeSizesAndTheSummaryBesideThem)
{
    korvo::testing::WarningLog warnings;
    // Panels 2, 3 and 4 need data and have queries without SQL. Panel 1 is text with a query left
    // over, which it does not need, and row 10 has a number as its repeat and so does not read.
    script->json = R"({"uid": "abc", "title": "Boiler house", "panels": [
        {"type": "text", "id": 1, "title": "Notes", "gridPos": {"h": 3, "w": 24, "x": 0, "y": 0},
         "options": {"mode": "html", "content": "<p>Shift notes</p><iframe src=\"https://x.test\">If you are seeing this it means that your browser does not support Iframes.</iframe>"},
         "targets": [{"refId": "A", "expr": "up"}]},
        {"type": "stat", "id": 2, "title": "Drum level", "gridPos": {"h": 2, "w": 4, "x": 0, "y": 3},
         "targets": [{"refId": "A", "expr": "drum_level"}]},
        {"type": "gauge", "id": 3, "title": "Steam pressure", "gridPos": {"h": 4, "w": 8, "x": 4, "y": 3},
         "targets": [{"refId": "A", "expr": "steam_pressure"}]},
        {"type": "table", "id": 4, "title": "Feed pumps", "gridPos": {"h": 8, "w": 12, "x": 12, "y": 3},
         "targets": [{"refId": "A", "query": "pumps"}]},
        {"type": "row", "id": 10, "title": "Burners", "collapsed": false, "repeat": 3,
         "gridPos": {"h": 1, "w": 24, "x": 0, "y": 11}, "targets": [{"refId": "A"}], "panels": []},
        {"type": "text", "id": 11, "title": "Burner notes", "gridPos": {"h": 3, "w": 24, "x": 0, "y": 12},
         "options": {"mode": "markdown", "content": "All burners on"}}]})";
    ASSERT_NE(qml.show(viewerScreenUrl, {900, 700}, {{u"uid"_s, u"abc"_s}}), nullptr);
    ASSERT_TRUE(viewerWaitUntil([&] { return qml.visibleItem(u"viewer-tile-4"_s) != nullptr; }));
    qml.settle();
    // Waits for a drawn frame too, so that the glyph has had its size before it is looked for.
    qml.drawn();
    for (const int id : {2, 3, 4}) {
        QQuickItem *tile = qml.visibleItem(u"viewer-tile-%1"_s.arg(id));
        ASSERT_NE(tile, nullptr) << id;
        // A tile shows one of two glyphs, the tight one where there is little room. Either will
        // do, since the three tiles differ in size.
        const bool glyph = korvo::testing::QmlFixture::itemIn(tile, u"korvo-panel-error-glyph"_s, true)
                           || korvo::testing::QmlFixture::itemIn(tile, u"korvo-panel-error-glyph-tight"_s, true);
        EXPECT_TRUE(glyph) << id;
    }
    // The text panels draw; the row heads its section.
    QQuickItem *row = qml.visibleItem(u"viewer-tile-10"_s);
    ASSERT_NE(row, nullptr);
    // A row that does not read is still drawn as a heading, without an error card, so the section
    // below it keeps its title.
    EXPECT_EQ(korvo::testing::QmlFixture::itemIn(row, u"korvo-panel-tile-error-card"_s, true), nullptr);
    EXPECT_NE(qml.visibleItem(u"viewer-tile-1"_s), nullptr);
    EXPECT_NE(qml.visibleItem(u"viewer-tile-11"_s), nullptr);
    // Three tiles cannot be shown: never "All normal". The row that did not
    // read is drawn as its section's header, so it is not among them.
    QQuickItem *line = nullptr;
    // The line is kept outside the lambda, so that a failure can print what the strip said last.
    EXPECT_TRUE(viewerWaitUntil([&] {
        line = qml.visibleItem(u"summary-strip-line"_s);
        return line && line->property("spokenLabel").toString() == u"No readings · 3 unavailable"_s;
    })) << (line ? line->property("spokenLabel").toString().toStdString() : std::string("no strip"));
    qml.picture(u"png-viewer"_s, u"viewer-refused-three-sizes-900-dark"_s, ds::AppearanceMode::dark);
    qml.picture(u"png-viewer"_s, u"viewer-refused-three-sizes-900-light"_s, ds::AppearanceMode::light);
    EXPECT_TRUE(warnings.fromQml().isEmpty()) << warnings.fromQml().join(u'\n').toStdString();
}

// Scrolling a page of 500 panels to its end and back: tiles are made and
// dropped all the way, and not one QML warning is logged.
TEST_F(DashboardViewerScreenTest, ScrollingALargePageLogsNoQmlWarning)
{
    // Collects from before the page exists, so warnings made while it is being built count too.
    korvo::testing::WarningLog warnings;
    QByteArray panels;
    for (int i = 0; i < 500; ++i) {
        // Four columns of 6 on a grid 24 wide, each row 4 high: the panel with i = 5 stands at x
        // 6, y 4. 500 panels make 125 rows.
        const int x = (i % 4) * 6;
        const int y = (i / 4) * 4;
        const QByteArray place = "\"gridPos\": {\"h\": 4, \"w\": 6, \"x\": " + QByteArray::number(x) + ", \"y\": "
                                 + QByteArray::number(y) + "}";
        if (!panels.isEmpty())
            panels += ",";
        // Text and refused stat panels take turns, so both a drawn tile and an error tile are made
        // and dropped along the way. Neither needs data, so no query is involved.
        if (i % 2 == 0) {
            panels += "{\"type\": \"text\", \"id\": " + QByteArray::number(i + 1) + ", \"title\": \"Note "
                      + QByteArray::number(i + 1) + "\", " + place
                      + ", \"options\": {\"mode\": \"markdown\", \"content\": \"Line\"}}";
        } else {
            panels += "{\"type\": \"stat\", \"id\": " + QByteArray::number(i + 1) + ", \"title\": \"Level "
                      + QByteArray::number(i + 1) + "\", " + place + ", \"targets\": [{\"refId\": \"A\", \"expr\": \"x\"}]}";
        }
    }
    script->json = "{\"uid\": \"abc\", \"title\": \"Wall\", \"panels\": [" + panels + "]}";
    ASSERT_NE(qml.show(viewerScreenUrl, {900, 600}, {{u"uid"_s, u"abc"_s}}), nullptr);
    ASSERT_TRUE(viewerWaitUntil([&] { return qml.visibleItem(u"dashboard-grid"_s) != nullptr; }));
    QQuickItem *grid = qml.visibleItem(u"dashboard-grid"_s);
    qml.settle();
    // The lowest scroll position: the content's height less what the viewport shows.
    const double end = grid->property("contentHeight").toDouble() - grid->height();
    // Guards against a page that turned out short, on which hardly a tile would be dropped.
    ASSERT_GT(end, 20'000);
    // Each stop is settled and drawn, so the tiles there are really made and shown before the next
    // step takes them away.
    const auto scrollTo = [&](double y) {
        grid->setProperty("contentY", y);
        qml.settle();
        qml.drawn();
    };
    // 700 is more than the window's 600, so each step shows a new screenful. The loop may stop
    // short of the end, which is why the end is visited by itself afterwards.
    for (double y = 0; y < end; y += 700)
        scrollTo(y);
    scrollTo(end);
    EXPECT_NE(qml.visibleItem(u"viewer-tile-500"_s), nullptr);
    // Back in steps of 2,500, several screens at a time, so tiles are replaced outright instead of
    // coming in at the edge.
    for (double y = end; y > 0; y -= 2500)
        scrollTo(y);
    scrollTo(0);
    EXPECT_NE(qml.visibleItem(u"viewer-tile-1"_s), nullptr);
    // The first five are enough to see what is wrong; one fault in a tile may log hundreds of
    // times here.
    EXPECT_TRUE(warnings.fromQml().isEmpty()) << warnings.fromQml().mid(0, 5).join(u'\n').toStdString();
}

TEST_F(DashboardViewerScreenTest, LeavesOnlyAsTheVisibleTopPageAndAdoptsTheSiteOnANewDashboardLocation)
{
    const auto showInPage = [&]() -> QQuickItem * {
        active = Site{u"North"_s, u"north"_s};
        container->invalidate(activeSiteProvider);
        router.go(u"/dashboards/d/abc"_s);
        const double id = double(router.branchStack(1).last().id);
        QQuickItem *page = qml.showSource(viewerPageDocument, {900, 600}, {{u"pageId"_s, id}});
        EXPECT_TRUE(viewerWaitUntil([&] { return qml.visibleItem(u"dashboard-grid"_s) != nullptr; }));
        return page;
    };
    // Settles after the switch, so that a page which wrongly left would have done so before the
    // checks.
    const auto switchSite = [&] {
        active = Site{u"South"_s, u"south"_s};
        container->invalidate(activeSiteProvider);
        qml.settle();
    };

    // Kept off screen in a branch that is not shown: nothing happens...
    QQuickItem *page = showInPage();
    ASSERT_NE(page, nullptr);
    // As if another shell branch were in front. The router still has this page on top of its own
    // branch, so the top-page check alone would not hold it back.
    page->setProperty("branchActive", false);
    switchSite();
    // The old site's panels are covered even though the page stays.
    EXPECT_NE(qml.visibleItem(u"viewer-skeleton"_s), nullptr);
    EXPECT_EQ(router.location(), u"/dashboards/d/abc"_s);
    // ...until a dashboard location opens: the page takes the new site.
    page->setProperty("branchActive", true);
    // A dashboard opened by the user is a wish to see it on the site now active, so the page takes
    // that site over instead of leaving.
    router.push(u"/dashboards/d/abc?focusPanel=2"_s);
    ASSERT_TRUE(viewerWaitUntil([&] { return qml.visibleItem(u"dashboard-grid"_s) != nullptr; }));
    EXPECT_TRUE(router.location().startsWith(u"/dashboards/d/"_s));

    // Under another page of its stack: it does not leave either.
    page = showInPage();
    // Now the branch is shown but another dashboard lies on top, so this page's id is no longer
    // the top one.
    router.push(u"/dashboards/d/other"_s);
    switchSite();
    // Leaving from here would take away the page the user is looking at.
    EXPECT_EQ(router.location(), u"/dashboards/d/other"_s);

    // The visible top page leaves for the list, once.
    page = showInPage();
    // Shown and on top, both conditions hold, and this time the switch leads to the list.
    switchSite();
    EXPECT_NE(qml.visibleItem(u"viewer-skeleton"_s), nullptr);
    ASSERT_TRUE(viewerWaitUntil([&] { return router.location() == u"/dashboards"_s; }));
}

TEST_F(DashboardViewerScreenTest, PullingTheGridDownPastItsTopRefreshes)
{
    ASSERT_NE(qml.show(viewerScreenUrl, {900, 600}, {{u"uid"_s, u"abc"_s}}), nullptr);
    ASSERT_TRUE(viewerWaitUntil([&] { return qml.visibleItem(u"dashboard-grid"_s) != nullptr; }));
    QQuickItem *body = qml.item(u"dashboard-body"_s);
    // The model is taken from the body, the same one the grid's pull reaches.
    auto *model = body->property("model").value<DashboardBodyModel *>();
    ASSERT_NE(model, nullptr);
    // Counts the refreshes, so a pull that triggers two is told from one that triggers a single
    // one.
    QSignalSpy refreshed(model, &DashboardBodyModel::refreshed);

    // Moves in steps of 10 pixels from a fixed point, as one big jump would not look like a drag.
    // The dashboard has no panels, so the grid is at its top and each step pulls it past that.
    const auto drag = [&](int distance) {
        QQuickWindow *window = qml.window.get();
        QPoint at(450, 200);
        // Starts well inside the grid; the long drag ends at y 500, still within the 600 of the
        // window.
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        for (int moved = 0; moved < distance; moved += 10) {
            at.ry() += 10;
            QTest::mouseMove(window, at);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        qml.settle();
    };
    drag(40); // too short
    // A pull of 40 is let go before the threshold, so it has to spring back without a refresh.
    EXPECT_FALSE(model->refreshing());
    EXPECT_EQ(refreshed.count(), 0);
    drag(300);
    // Waits for the signal and not for refreshing(), which may be over again by the time the drag
    // has settled.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return refreshed.count() == 1; }, u"the refresh"_s));
}
