// The site switcher: which sites it lists and what their lines say, the form
// it takes by window width, the search field from six sites on, the tap that
// returns a slug, the request-access mail, and pictures of it.
#include "core/config/appconfig.h"
#include "core/config/configproviders.h"
#include "core/config/preferencestore.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "data/sites/fleetstatusprovider.h"
#include "features/dashboards/ui/siteswitcher.h"
#include "features/dashboards/ui/siteswitcherentries.h"
#include "features/dashboards/ui/siteswitchermodel.h"
#include "korvomodalroute.h"
#include "ui/appearance/appearanceproviders.h"
#include "ui/viewmodel/containerscope.h"

#include "modal/modalshell.h"
#include "router/fakerouterenvironment.h"
#include "routing/approuter.h"
#include "routing/ui/featureviews.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QTemporaryDir>
#include <QTest>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The first `count` sites in a fixed order that tests rely on by index: 1 is the active site in
// the view tests and 3 is Harbour. The sixth slug ends in "filters" while its name ends in
// "Filtration", so a search can hit one without the other.
QList<Site> switcherTestSites(int count)
{
    const QList<Site> all{{u"North Basin Water Works"_s, u"north-basin"_s},
                          {u"South Works Treatment Plant"_s, u"south-works"_s},
                          {u"Eastfield Pumping"_s, u"eastfield"_s},
                          {u"Harbour Desalination"_s, u"harbour"_s},
                          {u"Millbrook Reservoir"_s, u"millbrook"_s},
                          {u"Northgate Filtration"_s, u"northgate-filters"_s}};
    return all.mid(0, count);
}

// Covers several alarms, one, none, and an entry whose alarm count is unknown. Millbrook and
// Northgate have no entry at all, which is a separate case from an unknown count.
FleetStatus switcherTestFleet()
{
    FleetStatus fleet;
    fleet.insert(u"north-basin"_s, SiteHealth{3, std::nullopt});
    fleet.insert(u"south-works"_s, SiteHealth{0, QDateTime::fromSecsSinceEpoch(1'700'000'000)});
    fleet.insert(u"eastfield"_s, SiteHealth{1, std::nullopt});
    fleet.insert(u"harbour"_s, SiteHealth{std::nullopt, QDateTime::fromSecsSinceEpoch(1'700'000'000)});
    return fleet;
}

// Types `text` into the window's focused item, key by key.
void switcherTestType(QWindow *window, const char *text)
{
    // Keys go to whatever has focus in the window, so the caller has to focus the input first.
    for (const char *c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

// Records a finished switcher's answer.
struct SwitcherTestPick {
    // Needed beside `slug`, because an empty slug alone can't tell a switcher closed without a
    // choice from one that is still open.
    bool done = false;
    std::optional<QString> slug;
};

// Awaits the switcher's answer and stores the slug before raising `done`. The shared pointer is
// taken by value, so the coroutine keeps the record alive even when the test reassigns its own
// pointer.
QCoro::Task<> switcherTestOpen(QQuickItem *context, double width, std::shared_ptr<SwitcherTestPick> pick)
{
    QCoro::Task<std::optional<QString>> opened = openSiteSwitcher(context, width);
    const std::optional<QString> slug = co_await std::move(opened);
    pick->slug = slug;
    pick->done = true;
}

// Shows the real switcher over fixed providers. A test calls start() for the data, then open() for
// the window, and reads the result through the item lookups or the returned pick. Some tests call
// TearDown() themselves to begin again with other data.
class SiteSwitcherView : public ::testing::Test {
protected:
    SiteSwitcherView() { qml.settler = [] { korvo::testing::settleUntilQuiet(); }; }
    void start(int siteCount, ds::AppearanceMode mode = ds::AppearanceMode::dark)
    {
        const QList<Site> sites = switcherTestSites(siteCount);
        // `siteCount` must be at least 2, since the active site is the one at index 1. The
        // provider callback captures the list by value because it can run after start() has
        // returned.
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWith(clientsProvider, [sites](Ref) -> QCoro::Task<QList<Site>> { co_return sites; }),
            overrideWithValue(activeSiteProvider, std::optional<Site>(sites.at(1))),
            overrideWith(fleetStatusProvider,
                         [](Ref) -> QCoro::Task<FleetStatus> { co_return switcherTestFleet(); }),
            overrideWithValue(appConfigProvider,
                              std::shared_ptr<const AppConfig>(std::make_shared<FixedConfig>(
                                  u"http://127.0.0.1:9"_s, QString(), QString(), QString()))),
            overrideWithValue(resolvedAppearanceProvider, mode),
            overrideWithValue(preferencesProvider, store),
        });
        // The engine is given a plain pointer while the fixture keeps ownership, so TearDown has
        // to detach it before the container is destroyed.
        attachContainer(&qml.engine, container.get());
    }
    // Opens the switcher at `width` and lets it settle.
    std::shared_ptr<SwitcherTestPick> open(int width, int height = 900)
    {
        // The window must be up first, because the switcher opens from an item inside it. The same
        // width goes to openSiteSwitcher, so the form chosen matches the window.
        EXPECT_TRUE(shell.show(QSize(width, height)));
        auto pick = std::make_shared<SwitcherTestPick>();
        // The running coroutine is held in the fixture and replaced by the next open(). Its pick
        // stays not done until the switcher closes.
        task.emplace(switcherTestOpen(shell.branch(), width, pick));
        qml.settle();
        return pick;
    }
    [[nodiscard]] SiteSwitcherModel *model() const
    {
        // Reaches the model through the content item's QML property. The result is null when no
        // switcher is showing, so tests assert it before use.
        QQuickItem *content = qml.item(u"site-switcher-content"_s);
        return content ? content->property("model").value<SiteSwitcherModel *>() : nullptr;
    }
    [[nodiscard]] QStringList tileNames() const
    {
        QStringList names;
        QQuickItem *tiles = qml.item(u"site-switcher-tiles"_s);
        // Children without a `name` property are not tiles and are skipped. A missing tile
        // container gives an empty list, the same as a search with no hits.
        for (QQuickItem *tile : tiles ? tiles->childItems() : QList<QQuickItem *>()) {
            if (tile->property("name").isValid())
                names.append(tile->property("name").toString());
        }
        return names;
    }
    [[nodiscard]] QQuickItem *tileNamed(const QString &name) const
    {
        QQuickItem *tiles = qml.item(u"site-switcher-tiles"_s);
        for (QQuickItem *tile : tiles ? tiles->childItems() : QList<QQuickItem *>()) {
            // The first match wins, and null comes back when there is none. A child without the
            // property reads as an empty string and so can't match a real name.
            if (tile->property("name").toString() == name)
                return tile;
        }
        return nullptr;
    }
    void TearDown() override
    {
        // The order matters: dismissing the routes and settling lets the waiting coroutine finish,
        // then the task is dropped, the engine detached and only then the container destroyed.
        // Every step also has to bear a repeat, since the framework calls this again after a test
        // has called it by hand.
        for (modal::KorvoModalRoute *route : shell.routes())
            route->dismiss();
        qml.settle();
        task.reset();
        attachContainer(&qml.engine, nullptr);
        container.reset();
        korvo::testing::settleUntilQuiet();
    }

    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    // Declared before `shell`, which is built on it, and after `store`. Members are destroyed in
    // reverse, so the shell goes before the fixture it refers to.
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    korvo::testing::ModalShell shell{qml};
    std::unique_ptr<ProviderContainer> container;
    std::optional<QCoro::Task<>> task;
};

} // namespace

TEST(SiteSwitcherEntries, FiltersByNameOrSlugInListOrderAndMarksTheActiveSite)
{
    const QList<Site> sites = switcherTestSites(6);
    const FleetStatus fleet = switcherTestFleet();
    // Runs a query with Harbour as the active site and returns just the slugs, so both the hits
    // and their order can be compared.
    const auto slugsFor = [&](const QString &query) {
        QStringList slugs;
        for (const SiteSwitcherEntry &entry : siteSwitcherEntries(sites, u"harbour"_s, fleet, query))
            slugs.append(entry.site.slug);
        return slugs;
    };
    EXPECT_EQ(slugsFor(QString()).size(), 6);
    // Blanks around the query are trimmed and case is ignored, leaving "north", which both North
    // Basin and Northgate contain.
    EXPECT_EQ(slugsFor(u"  NORTH  "_s), (QStringList{u"north-basin"_s, u"northgate-filters"_s}));
    // "Northgate Filtration" doesn't contain "filters", so this hit can only come from the slug.
    EXPECT_EQ(slugsFor(u"filters"_s), (QStringList{u"northgate-filters"_s})) << "the slug matches too";
    EXPECT_EQ(slugsFor(u"   "_s).size(), 6) << "blanks are no query";
    EXPECT_TRUE(slugsFor(u"zzz"_s).isEmpty());

    const QList<SiteSwitcherEntry> all = siteSwitcherEntries(sites, u"harbour"_s, fleet, {});
    EXPECT_FALSE(all.at(0).selected);
    // Harbour is at index 3. With no active slug, as checked further down, the same entry is not
    // selected.
    EXPECT_TRUE(all.at(3).selected);
    EXPECT_EQ(all.at(0).health, fleet.value(u"north-basin"_s));
    // Northgate has no entry in the fleet status, so its health stays empty instead of turning
    // into a zero count.
    EXPECT_FALSE(all.at(5).health);
    EXPECT_FALSE(siteSwitcherEntries(sites, std::nullopt, fleet, {}).at(3).selected);
    EXPECT_FALSE(siteSwitcherShowsSearch(5));
    EXPECT_TRUE(siteSwitcherShowsSearch(6));
}

TEST(SiteSwitcherEntries, StatusLinesAndSpokenLabels)
{
    // One alarm takes the singular and three the plural, while a known zero reads "All clear". An
    // unknown count gives no text even though a time is present, just like a site with no health,
    // so neither is mistaken for all clear.
    const struct {
        std::optional<SiteHealth> health;
        std::optional<QString> text;
        bool alarmed;
    } table[] = {
        {SiteHealth{1, std::nullopt}, u"1 active alarm"_s, true},
        {SiteHealth{3, std::nullopt}, u"3 active alarms"_s, true},
        {SiteHealth{0, std::nullopt}, u"All clear"_s, false},
        {SiteHealth{std::nullopt, QDateTime::fromSecsSinceEpoch(60)}, std::nullopt, false},
        {std::nullopt, std::nullopt, false},
    };
    for (const auto &row : table) {
        EXPECT_EQ(siteStatusText(row.health), row.text);
        EXPECT_EQ(siteStatusAlarmed(row.health), row.alarmed);
    }
    // The label joins the name, "current site" when selected and the status text with commas.
    // Parts that don't apply are left out, so the second label is the bare name.
    EXPECT_EQ(siteTileSpokenLabel({{u"North Basin"_s, u"nb"_s}, true, SiteHealth{2, std::nullopt}}),
              u"North Basin, current site, 2 active alarms"_s);
    EXPECT_EQ(siteTileSpokenLabel({{u"South"_s, u"s"_s}, false, std::nullopt}), u"South"_s);
}

TEST(SiteSwitcherEntries, TheAccessMailAndTheFormByWidth)
{
    EXPECT_EQ(siteAccessMailto(u"support@fernlo.example"_s).toEncoded(),
              "mailto:support@fernlo.example?subject=Site%20access%20request");
    // Without a support address the URL is empty, not a mailto link with only a subject.
    EXPECT_TRUE(siteAccessMailto(QString()).isEmpty());
    // The three widths sit on the boundaries: 599 is the last sheet width, 600 the first medium
    // dialog and 1200 the first large one.
    EXPECT_EQ(siteSwitcherFormFor(599), SiteSwitcherForm::sheet);
    EXPECT_EQ(siteSwitcherFormFor(600), SiteSwitcherForm::mediumDialog);
    EXPECT_EQ(siteSwitcherFormFor(1200), SiteSwitcherForm::largeDialog);
    EXPECT_EQ(siteSwitcherDialogWidth(SiteSwitcherForm::largeDialog), 720);
    EXPECT_EQ(siteSwitcherDialogWidth(SiteSwitcherForm::mediumDialog), 560);
}

TEST_F(SiteSwitcherView, FiveSitesHaveNoSearchSixHaveOneThatFilters)
{
    start(5);
    open(1000);
    ASSERT_TRUE(model());
    EXPECT_FALSE(qml.visibleItem(u"site-switcher-search"_s));
    EXPECT_EQ(tileNames().size(), 5);
    // Closes the five-site switcher and drops its container, so the item lookups below find only
    // the six-site one.
    TearDown();

    start(6);
    open(1000);
    ASSERT_TRUE(qml.visibleItem(u"site-switcher-search"_s));
    // Attached before any typing, so it watches the rows change as the filter narrows. In Fatal
    // mode an inconsistent model signal aborts the test.
    QAbstractItemModelTester tester(model()->tiles(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QQuickItem *input = qml.item(u"site-switcher-search-input"_s);
    ASSERT_TRUE(input);
    // The typing helper sends its keys to the focused item, so without this they would miss the
    // search field.
    input->forceActiveFocus();
    switcherTestType(qml.window.get(), " NORTH");
    qml.settle();
    // The model keeps the query as typed, leading blank included; trimming happens only when the
    // entries are filtered.
    EXPECT_EQ(model()->query(), u" NORTH"_s);
    EXPECT_EQ(tileNames(), (QStringList{u"North Basin Water Works"_s, u"Northgate Filtration"_s}));
    // The keys are added to the text already there, so the query becomes " NORTHzzz" and no site
    // matches.
    switcherTestType(qml.window.get(), "zzz");
    qml.settle();
    EXPECT_TRUE(tileNames().isEmpty());
}

TEST_F(SiteSwitcherView, TilesShowTheStatusLinesAndTheActiveSite)
{
    start(6);
    open(1300);
    // South Works is the selected one because start() makes index 1 active. Harbour has a fleet
    // entry without a count and Northgate has none, and both must come out with no status line.
    const struct {
        QString name;
        QString status; // empty: no status line
        bool selected;
    } table[] = {
        {u"North Basin Water Works"_s, u"3 active alarms"_s, false},
        {u"South Works Treatment Plant"_s, u"All clear"_s, true},
        {u"Eastfield Pumping"_s, u"1 active alarm"_s, false},
        {u"Harbour Desalination"_s, QString(), false},
        {u"Northgate Filtration"_s, QString(), false},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name.toStdString());
        QQuickItem *tile = tileNamed(row.name);
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->property("selected").toBool(), row.selected);
        QQuickItem *status = korvo::testing::QmlFixture::itemIn(tile, u"site-tile-status"_s, true);
        // The line must be absent when no text is expected, not merely blank, so presence is
        // checked before the text.
        EXPECT_EQ(status != nullptr, !row.status.isEmpty());
        if (status) {
            EXPECT_EQ(korvo::testing::QmlFixture::itemIn(tile, u"site-tile-status-text"_s)->property("text"), row.status);
        }
    }
}

TEST_F(SiteSwitcherView, ATapReturnsTheSlugAndCloseReturnsNothing)
{
    start(3);
    auto pick = open(1000);
    ASSERT_TRUE(qml.visibleItem(u"site-switcher-close"_s)) << "the dialog has a close button";
    QQuickItem *active = tileNamed(u"South Works Treatment Plant"_s);
    ASSERT_TRUE(active);
    // Tapping the site that is already active still closes the switcher with its slug, so a caller
    // can't read an answer as proof of a change.
    qml.click(active);
    ASSERT_TRUE(pick->done);
    EXPECT_EQ(pick->slug, u"south-works"_s) << "the active site comes back too";

    pick = open(1000);
    qml.click(u"site-switcher-close"_s);
    // Checked before the slug, because an unanswered pick has an empty slug as well.
    ASSERT_TRUE(pick->done);
    EXPECT_EQ(pick->slug, std::nullopt);

    // One pixel below the dialog range, so the switcher opens as a bottom sheet.
    pick = open(599);
    EXPECT_FALSE(qml.visibleItem(u"site-switcher-close"_s)) << "the sheet has its handle instead";
    ASSERT_EQ(shell.routes().size(), 1);
    EXPECT_EQ(shell.routes().first()->kind(), modal::KorvoModalRoute::BottomSheet);
    // Dismissing the route from outside finishes the waiting coroutine with no slug, the same
    // answer the close button gives.
    shell.routes().first()->dismiss();
    qml.settle();
    ASSERT_TRUE(pick->done);
    EXPECT_EQ(pick->slug, std::nullopt);
}

TEST_F(SiteSwitcherView, TheDialogIs720WideOnLargeAnd560OnMediumWindows)
{
    start(3);
    // 1300 is past the large boundary at 1200 and gives 720; 900 lies between 600 and 1200 and
    // gives 560.
    for (const auto &[window, width] : {std::pair{1300, 720.0}, std::pair{900, 560.0}}) {
        open(window);
        QQuickItem *dialog = qml.item(u"site-switcher-dialog"_s);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->width(), width);
        // The window is 900 high by open()'s default, so this limit is the dialog's own and not
        // the window's.
        EXPECT_LE(dialog->height(), 640);
        // Closed before the next width, so the lookup by item name and routes().first() both mean
        // the dialog just opened.
        shell.routes().first()->dismiss();
        qml.settle();
    }
}

// Stands in for the mail program. Qt calls the handler by its method name, so openMail has to be a
// slot of a Q_OBJECT class, which is why the .moc file is included in this source.
class SwitcherTestMailCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void openMail(const QUrl &url) { urls.append(url); }
};

TEST_F(SiteSwitcherView, RequestAccessOpensTheSupportMail)
{
    SwitcherTestMailCatcher catcher;
    QDesktopServices::setUrlHandler(u"mailto"_s, &catcher, "openMail");
    start(3);
    open(1000);
    qml.click(u"site-switcher-request-access"_s);
    // The handler is registered for the whole process and `catcher` lives on the stack. It is
    // removed before the assertions, since a failing ASSERT returns early and would leave Qt
    // pointing at a destroyed object.
    QDesktopServices::unsetUrlHandler(u"mailto"_s);
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls.first().toEncoded(), "mailto:support@fernlo.example?subject=Site%20access%20request");
    // Asking for access is not a choice of site, so the route remains.
    EXPECT_TRUE(shell.routes().size() == 1) << "the switcher stays open";
}

TEST_F(SiteSwitcherView, Pictures)
{
    // Optional: when the variable names a directory, each picture is saved there as a PNG too.
    // When it is unset, only the picture() call runs.
    const QString out = qEnvironmentVariable("KORVO_SITES_PNG_DIR");
    // 599 gives the sheet, while 1200 and 1900 both give the large dialog. With two modes that
    // makes six rounds.
    for (const int width : {599, 1200, 1900}) {
        for (const auto &[mode, name] : {std::pair{ds::AppearanceMode::dark, "dark"}, std::pair{ds::AppearanceMode::light, "light"}}) {
            start(6, mode);
            open(width, 900);
            const QString file = u"switcher-%1-%2"_s.arg(width).arg(QLatin1String(name));
            qml.picture(u"siteswitcher"_s, file, mode);
            if (!out.isEmpty()) {
                QDir().mkpath(out);
                // The old file is removed first, so a save that fails leaves no picture behind
                // instead of an outdated one. The result of the save itself is ignored.
                QFile::remove(out + u'/' + file + u".png"_s);
                (void)qml.window->grabWindow().save(out + u'/' + file + u".png"_s);
            }
            // Each round needs an empty shell and a new container, because the appearance mode is
            // fixed when start() builds the overrides.
            TearDown();
        }
    }
}

TEST_F(SiteSwitcherView, PictureOverAMediumWindow)
{
    // Two is the smallest count start() accepts, as the active site is the second.
    start(2);
    open(900, 600);
    qml.picture(u"siteswitcher"_s, u"site-chooser"_s, ds::AppearanceMode::dark);
}

#include "siteswitcher_test.moc"

TEST_F(SiteSwitcherView, APickIsAppliedOnlyWhileTheCallerLives)
{
    start(3);
    auto routerState = std::make_shared<routing::test::FakeState>();
    routerState->snapshot = routing::test::signedIn();
    auto router = std::make_shared<routing::AppRouter>(std::make_unique<routing::test::FakeRouterEnvironment>(routerState));
    // Starts away from the overview, so the navigation after a pick shows up as a changed
    // location.
    router->go(u"/alerts"_s);
    ASSERT_TRUE(shell.show(QSize(1000, 900)));
    // An item made in C++ has no QML context of its own, so it is given the engine's root context.
    // It is parented to the shell's branch and can be deleted separately while the window stays
    // up.
    const auto caller = [&] {
        auto *item = new QQuickItem(shell.branch());
        QQmlEngine::setContextForObject(item, qml.engine.rootContext());
        return item;
    };

    QQuickItem *first = caller();
    task.emplace(showSiteSwitcher(first, 1000, *container, router));
    qml.settle();
    // Unlike open(), showSiteSwitcher also applies the answer: it sets the current site, stores
    // the slug and moves the router.
    qml.click(tileNamed(u"North Basin Water Works"_s));
    EXPECT_EQ(container->read(currentClientIdProvider), u"north-basin"_s);
    EXPECT_EQ(readPersistedSiteSlug(*store), u"north-basin"_s);
    EXPECT_NE(router->location(), u"/alerts"_s) << "back to the overview";

    QQuickItem *second = caller();
    task.emplace(showSiteSwitcher(second, 1000, *container, router));
    qml.settle();
    // The caller goes while its switcher is still open. The tiles must survive this, because the
    // next step taps one.
    delete second;
    qml.click(tileNamed(u"Eastfield Pumping"_s));
    // Shows that the tap did land and close the switcher, so the unchanged site below means the
    // pick was dropped, not missed.
    EXPECT_TRUE(shell.routes().isEmpty());
    EXPECT_EQ(container->read(currentClientIdProvider), u"north-basin"_s) << "the caller is gone";
    EXPECT_EQ(readPersistedSiteSlug(*store), u"north-basin"_s);
}

// The shell's switcher as start-up installs it: a choice becomes the current
// site and the stored one, and the overview opens.
TEST_F(SiteSwitcherView, TheInstalledSelectionMakesTheSiteCurrentStoresItAndOpensTheOverview)
{
    const QList<Site> sites = switcherTestSites(2);
    // A container of its own, separate from the fixture's, which stays null in this test. It
    // shares the fixture's store, so the slug can be read back from there.
    ProviderContainer installed(std::vector<Override>{
        siteSwitcherViewsOverride(),
        overrideWith(clientsProvider, [sites](Ref) -> QCoro::Task<QList<Site>> { co_return sites; }),
        overrideWithValue(preferencesProvider, store),
    });
    auto routerState = std::make_shared<routing::test::FakeState>();
    routerState->snapshot = routing::test::signedIn();
    routing::AppRouter router(std::make_unique<routing::test::FakeRouterEnvironment>(routerState));
    router.go(u"/alerts"_s);
    // Calls the installed selection directly, with no window or switcher open, so only the effects
    // of a choice are tested.
    installed.read(siteSwitcherViewsProvider)->select(installed, router, u"south-works"_s);
    EXPECT_EQ(installed.read(currentClientIdProvider), u"south-works"_s);
    EXPECT_EQ(readPersistedSiteSlug(*store), u"south-works"_s);
    EXPECT_EQ(router.location(), u"/"_s);
}
