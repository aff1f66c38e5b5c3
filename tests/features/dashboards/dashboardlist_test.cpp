// The dashboard list screen: which face shows for each state of the site list
// and the site's dashboard list, the cards (overview mark, picture, the
// location they open), and the screen itself in a window with a router.
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "design_system/art/equipmentart.h"
#include "features/dashboards/state/dashboardliststate.h"
#include "features/dashboards/ui/dashboardlistmodel.h"
#include "routing/approuter.h"
#include "routing/location.h"
#include "routing/ui/routerview.h"
#include "ui/viewmodel/containerscope.h"

#include "auth/sessionfixture.h"
#include "qml/qmlfixture.h"
#include "router/fakerouterenvironment.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

const QString dashListNoSitesBody =
    u"Your account isn\u2019t assigned to a site yet. Contact your administrator to request access."_s;
// Shared by both failures, of the site list and of the dashboard list; only their titles differ.
const QString dashListCheck = u"Check your connection and try again."_s;

// Eight cards for a site whose overview is the fifth, plant at index 4. Index 6 has a uid with
// spaces and a #, to exercise the encoding of locations, and the title at index 7 names no
// equipment. Titles and uids are matched by index, so both lists must stay the same length and in
// the same order.
SiteDashboards dashListEight()
{
    SiteDashboards list;
    list.overviewUid = u"plant"_s;
    list.slug = u"north"_s;
    const QStringList titles = {u"Boiler house"_s, u"Chilled water loop"_s, u"Air compressors"_s,
                                u"Cooling towers"_s, u"Plant overview"_s,    u"Packaging line"_s,
                                u"Tank farm"_s,      u"Quarterly numbers"_s};
    const QStringList uids = {u"boiler"_s, u"chw"_s,  u"air"_s,     u"towers"_s,
                              u"plant"_s,  u"pack"_s, u"tank farm #1"_s, u"q"_s};
    for (qsizetype i = 0; i < titles.size(); ++i)
        list.dashboards.append(SiteDashboard{uids.at(i), titles.at(i), std::nullopt, false});
    return list;
}

std::exception_ptr dashListFailure()
{
    return std::make_exception_ptr(std::runtime_error("offline"));
}

} // namespace

// Checks the choice of face without a window: the active site, the site list and the dashboard
// list go in, and phase, texts and the cached mark come out.
TEST(DashboardListState, ChosenFromTheSiteAndItsList)
{
    using Sites = AsyncValue<QList<Site>>;
    using Boards = AsyncValue<SiteDashboards>;
    using P = ScreenPhase;
    const Site site{u"North"_s, u"north"_s};
    const Sites someSites = Sites::data({site});
    SiteDashboards none;
    none.slug = u"north"_s;
    SiteDashboards kept = dashListEight();
    // A set cachedAt is the only difference from the plain list, and it alone must turn on the
    // view's cached mark.
    kept.cachedAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    // The two asLoading rows differ in one flag. With false the old list stays up as refreshing,
    // while with true, the case of a switched site, the phase is loading although a list is still
    // held. A failed refresh shows the failure even though an earlier list exists.
    const struct {
        const char *what;
        std::optional<Site> active;
        Sites sites;
        Boards dashboards;
        P phase;
        QString title;
        QString body;
        bool cached = false;
    } table[] = {
        {"no site, sites loading", std::nullopt, Sites::loading(), Boards::loading(), P::loading, {}, {}},
        {"no site, sites failed", std::nullopt, Sites::error(dashListFailure()), Boards::loading(), P::failed,
         u"Couldn\u2019t load your sites"_s, dashListCheck},
        {"no site, no sites", std::nullopt, Sites::data({}), Boards::data({}), P::empty, u"No sites available"_s,
         dashListNoSitesBody},
        {"no site yet, sites known", std::nullopt, someSites, Boards::data({}), P::loading, {}, {}},
        {"site, list loading", site, someSites, Boards::loading(), P::loading, {}, {}},
        {"site, list failed", site, someSites, Boards::error(dashListFailure()), P::failed,
         u"Couldn\u2019t load dashboards"_s, dashListCheck},
        {"site, empty list", site, someSites, Boards::data(none), P::empty, u"No dashboards yet"_s,
         u"This site has no dashboards configured."_s},
        {"site, list", site, someSites, Boards::data(dashListEight()), P::ready, {}, {}},
        {"site, kept list", site, someSites, Boards::data(kept), P::ready, {}, {}, true},
        {"site, list refreshing", site, someSites, Boards::data(dashListEight()).asLoading(false), P::refreshing, {},
         {}},
        {"site switched, list reloading", site, someSites, Boards::data(dashListEight()).asLoading(true), P::loading,
         {}, {}},
        {"site, refresh failed after a list", site, someSites,
         Boards::errorAfter(Boards::data(dashListEight()), dashListFailure()), P::failed,
         u"Couldn\u2019t load dashboards"_s, dashListCheck},
        {"site, failed list refreshing", site, someSites, Boards::error(dashListFailure()).asLoading(false), P::failed,
         u"Couldn\u2019t load dashboards"_s, dashListCheck},
    };
    for (const auto &row : table) {
        const DashboardListState state = dashboardListState({row.active, row.sites, row.dashboards});
        const ScreenStatus status =
            screenStatusOf(state.list, &DashboardListContent::isEmpty, dashboardListErrorText);
        EXPECT_EQ(status.phase, row.phase) << row.what;
        EXPECT_EQ(state.messageTitle, row.title) << row.what;
        // The body of a failed face comes from the error text of the screen status, and that of an
        // empty face from the state itself, so the phase decides which of the two is compared.
        EXPECT_EQ(status.phase == P::failed ? status.errorText : state.messageBody, row.body) << row.what;
        const DashboardListView view = DashboardListView::of(state);
        EXPECT_EQ(view.cached, row.cached) << row.what;
        // Only these two phases show cards, so only here must the state carry exactly the list
        // that went in. The other rows may have no value to read.
        if (row.phase == P::ready || row.phase == P::refreshing) {
            EXPECT_EQ(state.list.valueOrNull()->dashboards, row.dashboards.value()) << row.what;
        }
    }
}

TEST(DashboardListCards, OverviewMarkPictureAndLocation)
{
    DashboardCardsModel model;
    // Watches the model from before its first change, so a reset or row signal that breaks the
    // item model contract ends the test at once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setDashboards(dashListEight());
    ASSERT_EQ(model.rowCount(), 8);
    const auto at = [&](int row, int role) { return model.data(model.index(row), role); };
    for (int row = 0; row < 8; ++row) {
        // Row 4 is plant, the uid that dashListEight() names as the overview.
        const bool overview = row == 4;
        EXPECT_EQ(at(row, DashboardCardsModel::MarkedRole).toBool(), overview) << row;
        EXPECT_EQ(at(row, DashboardCardsModel::SubtitleRole).toString(), overview ? u"Overview"_s : QString()) << row;
    }
    // The picture follows from the title: Chilled water loop gives a chiller, while Quarterly
    // numbers matches no equipment and falls back to the generic picture.
    EXPECT_EQ(at(1, DashboardCardsModel::EquipmentRole).toInt(), int(ds::EquipmentType::chiller));
    EXPECT_EQ(at(7, DashboardCardsModel::EquipmentRole).toInt(), int(ds::EquipmentType::genericIndustrial));
    EXPECT_EQ(at(6, DashboardCardsModel::LocationRole).toString(), u"/dashboards/d/tank%20farm%20%231"_s);

    // The same dashboards without an overview uid: row 4 has to lose its mark when the model is
    // set a second time.
    SiteDashboards noOverview = dashListEight();
    noOverview.overviewUid.reset();
    model.setDashboards(noOverview);
    EXPECT_FALSE(at(4, DashboardCardsModel::MarkedRole).toBool());
}

TEST(DashboardListCards, UidsTravelAsOneEncodedSegment)
{
    const struct {
        QString uid;
        QString location;
    } table[] = {
        {u"abc-12_x.y~z"_s, u"/dashboards/d/abc-12_x.y~z"_s},
        {u"a b?c#d"_s, u"/dashboards/d/a%20b%3Fc%23d"_s},
        {u"a/b"_s, u"/dashboards/d/a%2Fb"_s}, // one segment; the router then refuses it
        {u"%2F"_s, u"/dashboards/d/%252F"_s},
        {u"k\u00e4lte"_s, u"/dashboards/d/k%C3%A4lte"_s},
        {u".."_s, u"/dashboards/d/%2E%2E"_s},
    };
    for (const auto &row : table) {
        const QString location = dashboardViewerLocation(row.uid);
        EXPECT_EQ(location, row.location) << row.uid.toStdString();
        const QStringList segments = routing::parseLocation(location).segments();
        // The three segments are dashboards, d and the uid. A uid that leaked a bare slash would
        // make four, and a bare ? or # would cut the path short.
        ASSERT_EQ(segments.size(), 3) << row.uid.toStdString();
        // The uids .. and a/b are left out of the way back; for them the encoded form and the
        // segment count are what is checked.
        if (row.uid != u".."_s && row.uid != u"a/b"_s) {
            EXPECT_EQ(routing::decodePathParameter(segments.last()), row.uid) << row.uid.toStdString();
        }
    }
}

namespace {

// What the fake providers answer: held (loading) until released, a failure,
// or a value.
template<typename T>
struct DashListScript {
    // The order of these members matters: EachStateShowsItsBodyUnderTheTitle assigns whole scripts
    // from a braced list of hold, fail, value and gate.
    bool hold = false;
    bool fail = false;
    T value{};
    korvo::testing::Gate gate;

    // The coroutine takes the script as a parameter: a lambda's captures
    // would not outlive the lambda while the load is held.
    static QCoro::Task<T> load(std::shared_ptr<DashListScript> self)
    {
        if (self->hold) {
            Future<void> held = self->gate.wait();
            co_await held;
        }
        // Read after the wait, so a test can change the outcome of a load while it is held.
        if (self->fail)
            throw std::runtime_error("offline");
        T answer = self->value; // co_return moves from what it is given
        co_return answer;
    }
    // Returns the provider's build function. The script is passed in as a shared pointer although
    // it is also the object called on, because the returned lambda has to own it and hand that
    // ownership on to load().
    typename FutureProvider<T>::Build build(std::shared_ptr<DashListScript> self)
    {
        return [self](Ref ref) {
            // As the real list: a new active site reloads it.
            if constexpr (std::is_same_v<T, SiteDashboards>)
                (void)ref.watch(activeSiteProvider);
            return load(self);
        };
    }
};

class DashboardListScreenTest : public ::testing::Test {
protected:
    // The router is already built when this body runs, so the signed-in snapshot reaches it
    // through the shared routerState. The router is attached to the engine here, ahead of any
    // page, because a tapped card navigates through it.
    DashboardListScreenTest()
    {
        routerState->snapshot = routing::test::signedIn();
        routerState->snapshot.activeSiteSlug = u"north"_s;
        routerState->snapshot.currentClientId = u"north"_s;
        RouterView::attachRouter(&qml.engine, &router);
        qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    }
    // Takes the page down first, then the container, and only then opens the gates, so that loads
    // still held can end during the settle with nothing left to update.
    ~DashboardListScreenTest() override
    {
        qml.clear();
        attachContainer(&qml.engine, nullptr);
        container.reset();
        sites->gate.release();
        dashboards->gate.release();
        korvo::testing::settleUntilQuiet();
    }
    using RouterView = routing::RouterView;

    // Starts from a new container each time, so the scripts and the active site must be set before
    // the call. The old page and its attachment go first, because assigning the new container
    // destroys the old one.
    QQuickItem *showScreen(double width, double height = 700)
    {
        qml.clear();
        attachContainer(&qml.engine, nullptr);
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWith(activeSiteProvider, [this](Ref &) { return active; }),
            overrideWith(clientsProvider, sites->build(sites)),
            overrideWith(siteDashboardsProvider, dashboards->build(dashboards)),
        });
        attachContainer(&qml.engine, container.get());
        return qml.show(QUrl(u"qrc:/qt/qml/Korvo/Dashboards/DashboardListScreen.qml"_s),
                        QSize(int(width), int(height)));
    }
    [[nodiscard]] QString shownText(const QString &name) const
    {
        QQuickItem *item = qml.visibleItem(name);
        return item ? item->property("text").toString() : u"<none>"_s;
    }

    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    // Declared before the router, whose initializer copies this pointer into its environment. The
    // fixture keeps its own copy to set the snapshot.
    std::shared_ptr<routing::test::FakeState> routerState = std::make_shared<routing::test::FakeState>();
    routing::AppRouter router{std::make_unique<routing::test::FakeRouterEnvironment>(routerState)};
    // Providers do not notice a change to this plain member. After the screen is up, a test must
    // also invalidate activeSiteProvider, as ASiteSwitchPassesThroughTheSkeleton does.
    std::optional<Site> active;
    std::shared_ptr<DashListScript<QList<Site>>> sites = std::make_shared<DashListScript<QList<Site>>>();
    std::shared_ptr<DashListScript<SiteDashboards>> dashboards = std::make_shared<DashListScript<SiteDashboards>>();
    std::unique_ptr<ProviderContainer> container;
};

} // namespace

TEST_F(DashboardListScreenTest, EachStateShowsItsBodyUnderTheTitle)
{
    const Site north{u"North"_s, u"north"_s};
    SiteDashboards none;
    none.slug = u"north"_s;
    // The same choices as in the table of DashboardListState, now through real loads and QML. The
    // held and fail flags stand in for the loading and error values there.
    const struct {
        const char *what;
        std::optional<Site> active;
        bool sitesHeld, sitesFail;
        QList<Site> siteList;
        bool listHeld, listFail;
        SiteDashboards list;
        QString title; // "" for the skeleton, "grid" for the cards
        QString body;
    } table[] = {
        {"no site, sites loading", std::nullopt, true, false, {}, true, false, {}, {}, {}},
        {"no site, sites failed", std::nullopt, false, true, {}, true, false, {}, u"Couldn\u2019t load your sites"_s,
         dashListCheck},
        {"no site, no sites", std::nullopt, false, false, {}, false, false, {}, u"No sites available"_s,
         dashListNoSitesBody},
        {"site, list loading", north, false, false, {north}, true, false, {}, {}, {}},
        {"site, empty list", north, false, false, {north}, false, false, none, u"No dashboards yet"_s,
         u"This site has no dashboards configured."_s},
        {"site, list failed", north, false, false, {north}, false, true, {}, u"Couldn\u2019t load dashboards"_s,
         dashListCheck},
        {"site, list", north, false, false, {north}, false, false, dashListEight(), u"grid"_s, {}},
    };
    for (const auto &row : table) {
        // Assigning whole scripts also gives each row a new gate, so one that was opened for the
        // row before does not let this row's load through.
        active = row.active;
        *sites = {row.sitesHeld, row.sitesFail, row.siteList, {}};
        *dashboards = {row.listHeld, row.listFail, row.list, {}};
        ASSERT_NE(showScreen(1200), nullptr) << row.what;
        qml.settle();
        QQuickItem *title = qml.visibleItem(u"dashboards-title"_s);
        ASSERT_NE(title, nullptr) << row.what;
        EXPECT_EQ(title->property("text").toString(), u"Dashboards"_s) << row.what;
        // The title column doubles as the expected face: empty means the skeleton, grid means the
        // cards, and anything else is the title of the message.
        const bool skeleton = row.title.isEmpty();
        const bool grid = row.title == u"grid"_s;
        EXPECT_EQ(qml.visibleItem(u"dashboards-skeleton"_s) != nullptr, skeleton) << row.what;
        EXPECT_EQ(qml.visibleItem(u"dashboards-grid"_s) != nullptr, grid) << row.what;
        if (!skeleton && !grid) {
            EXPECT_EQ(shownText(u"dashboards-message-title"_s), row.title) << row.what;
            EXPECT_EQ(shownText(u"dashboards-message-body"_s), row.body) << row.what;
        }
        // Lets the held loads of this row go before the next row overwrites the gates they wait
        // at.
        sites->gate.release();
        dashboards->gate.release();
    }
}

TEST_F(DashboardListScreenTest, GridLinesOverviewCardAndTapToTheEncodedUid)
{
    active = Site{u"North"_s, u"north"_s};
    sites->value = {*active};
    dashboards->value = dashListEight();
    ASSERT_NE(showScreen(1200), nullptr);
    qml.settle();

    const SiteDashboards list = dashListEight();
    QList<QQuickItem *> cards;
    for (const SiteDashboard &d : list.dashboards) {
        QQuickItem *card = qml.visibleItem(u"dashboard-card-"_s + d.uid);
        ASSERT_NE(card, nullptr) << d.uid.toStdString();
        // A window of 1200 leaves a content width of 1120, and three cards with two gaps of 12
        // share it: (1120 - 24) / 3 is 365.333, cut to 365.33.
        EXPECT_NEAR(card->width(), 365.33, 1e-9) << d.uid.toStdString();
        cards << card;
    }
    // Three lines of 3, 3 and 2, 12 apart.
    const auto scene = [](QQuickItem *item) { return item->mapToScene(QPointF(0, 0)); };
    for (int i = 0; i < 8; ++i) {
        // The content is centred, so the first card starts at (1200 - 1120) / 2 = 40. The next two
        // follow at 417.33 and 794.66.
        EXPECT_NEAR(scene(cards[i]).x(), 40 + (i % 3) * (365.33 + 12), 1e-6) << i;
        // (i / 3) * 3 is the first card of the line that card i is on, so card 5 is compared with
        // card 3.
        EXPECT_EQ(scene(cards[i]).y(), scene(cards[(i / 3) * 3]).y()) << i;
    }
    // Asks for more than 11 below the card above, which leaves the gap of 12 a pixel for rounding.
    EXPECT_GT(scene(cards[3]).y(), scene(cards[0]).y() + cards[0]->height() + 11);
    EXPECT_GT(scene(cards[6]).y(), scene(cards[3]).y() + cards[3]->height() + 11);

    for (int i = 0; i < 8; ++i) {
        // The bar exists in all eight cards and is merely hidden in seven, so the lookup must
        // succeed before its visibility is compared.
        QQuickItem *bar = korvo::testing::QmlFixture::itemIn(cards[i], u"korvo-list-card-bar"_s);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->isVisible(), i == 4) << i;
        EXPECT_EQ(cards[i]->property("subtitle").toString(), i == 4 ? u"Overview"_s : QString()) << i;
    }

    // Card 6 has the uid tank farm #1, so this one tap covers the encoding on the way out and the
    // decoding into the route's argument.
    qml.click(cards[6]);
    EXPECT_EQ(router.location(), u"/dashboards/d/tank%20farm%20%231"_s);
    // Gone to, not pushed: the branch holds the pages the location names.
    const QList<routing::RoutePage> &pages = router.branchStack(1);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages.first().match.kind, routing::RouteKind::dashboardList);
    EXPECT_EQ(pages.last().match.kind, routing::RouteKind::dashboardViewer);
    EXPECT_EQ(pages.last().arguments.uid, u"tank farm #1"_s);
}

TEST_F(DashboardListScreenTest, Pictures)
{
    active = Site{u"North"_s, u"north"_s};
    sites->value = {*active};
    dashboards->value = dashListEight();
    // The three widths stand for one column in the compact class, three columns in the large
    // class, and the large class with the content at its cap and wide margins.
    for (const int width : {599, 1200, 1900}) {
        ASSERT_NE(showScreen(width, 560), nullptr);
        ASSERT_NE(qml.visibleItem(u"dashboard-card-plant"_s), nullptr) << width;
        for (const auto mode : {ds::AppearanceMode::dark, ds::AppearanceMode::light})
            qml.picture(u"png-dashlist"_s,
                        u"list-%1-%2"_s.arg(width).arg(mode == ds::AppearanceMode::dark ? u"dark"_s : u"light"_s),
                        mode);
    }
    // Without an active site and with an empty site list the screen shows the message that no
    // sites are available.
    active.reset();
    sites->value = {};
    ASSERT_NE(showScreen(700, 400), nullptr);
    qml.picture(u"png-dashlist"_s, u"message-700-dark"_s, ds::AppearanceMode::dark);
    active = Site{u"North"_s, u"north"_s};
    sites->value = {*active};
    dashboards->hold = true;
    ASSERT_NE(showScreen(1200, 400), nullptr);
    qml.picture(u"png-dashlist"_s, u"skeleton-1200-light"_s, ds::AppearanceMode::light);
    dashboards->gate.release();
}

TEST_F(DashboardListScreenTest, ASiteSwitchPassesThroughTheSkeleton)
{
    active = Site{u"North"_s, u"north"_s};
    sites->value = {*active, Site{u"South"_s, u"south"_s}};
    dashboards->value = dashListEight();
    ASSERT_NE(showScreen(1200), nullptr);
    ASSERT_NE(qml.visibleItem(u"dashboard-card-plant"_s), nullptr);

    SiteDashboards south;
    south.slug = u"south"_s;
    south.overviewUid = u"s-main"_s;
    south.dashboards = {SiteDashboard{u"s-main"_s, u"South main"_s, std::nullopt, false}};
    // The new list and the hold are in place before the switch, because the reload starts as soon
    // as the active site is invalidated. The first load had already finished with the list of
    // North.
    dashboards->value = south;
    dashboards->hold = true;
    active = Site{u"South"_s, u"south"_s};
    // Only the active site is invalidated. The dashboard list reloads because the script's build
    // function watches that provider.
    container->invalidate(activeSiteProvider);
    qml.settle();
    // The cards of North must not stay up while the list of South is loading, or a tap could open
    // a dashboard of the wrong site.
    EXPECT_NE(qml.visibleItem(u"dashboards-skeleton"_s), nullptr);
    EXPECT_EQ(qml.visibleItem(u"dashboards-grid"_s), nullptr);

    dashboards->gate.release();
    qml.settle();
    EXPECT_NE(qml.visibleItem(u"dashboard-card-s-main"_s), nullptr);
    EXPECT_EQ(qml.visibleItem(u"dashboard-card-plant"_s), nullptr);
}
