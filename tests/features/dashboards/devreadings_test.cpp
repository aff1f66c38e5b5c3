// The developer readings page's view model against the dev backend, started
// in-process over TLS: it lists every stat, gauge and bar gauge panel of the
// demo site's dashboards with the reading its live data resolves to, and
// lets go of its watches when it goes. And the words of one row.
#include "demosite.h"
#include "siteroutes.h"

#include "core/connectivity/connectivityproviders.h"
#include "core/connectivity/fakeconnectivityservice.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/devtrust.h"
#include "core/network/httpclient.h"
#include "core/network/interceptor.h"
#include "dashboard_state/panelkinds.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/source/grafanadatasourceprovider.h"
#include "data/sitedata/source/sitedatasourceprovider.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "data/sites/activesiteprovider.h"
#include "data/timewindow/timerangenotifier.h"
#include "features/dashboards/state/devreadingsstate.h"
#include "features/dashboards/ui/devreadingsmodel.h"
#include "ui/appearance/appearanceproviders.h"

#include "devsiteoverrides.h"
#include "devbackendtest.h"
#include "qml/qmlfixture.h"
#include "qml/warninglog.h"
#include "settle/settle.h"
#include "ui/viewmodel/containerscope.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::waitUntil;

namespace {

// The backend overrides, the active site and the panel keys must all use this one slug.
const QString devReadingsSlug = u"north-basin"_s;
// The simulated plant follows the end of the asked window: at this instant
// filter f2 of north-basin is overdue for backwash (runtime 50 h) and its
// differential pressure is above its warning step.
const qint64 devReadingsInstant = 1'765'544'800'000;

// The demo dashboards' single-value panels as "<uid>/<panel id>", in page order.
QStringList devReadingsDemoPanels()
{
    QStringList keys;
    for (const QJsonObject &json : dev::demoDashboards()) {
        const Dashboard dashboard = Dashboard::fromJson(json);
        for (const Panel &panel : renderablePanels(dashboard)) {
            if (isSingleValue(panel.type))
                keys.append(dashboard.uid + u'/' + QString::number(panel.id));
        }
    }
    return keys;
}

// Returns the value of the first fact with this label. A label that is absent gives an empty
// string, which differs from both yes and no, so those comparisons fail when a fact is missing.
QString devReadingsFact(const DevReadingRow &row, const QString &label)
{
    for (const DevReadingFact &fact : row.facts) {
        if (fact.label == label)
            return fact.value;
    }
    return {};
}

class DevReadingsBackend : public korvo::test::DevBackendTest {
protected:
    // The steps depend on each other: the base class sets up the backend and the identity that the
    // routes need, the routes are added before the server listens, and the port and the token must
    // be known before the overrides are built.
    void SetUp() override
    {
        DevBackendTest::SetUp();
        routes = std::make_unique<dev::SiteRoutes>(backend, *identity);
        listen();
        // The test backend has its own certificate authority, so the TLS connections of the client
        // fail unless its file is trusted first.
        ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
        const QByteArray token = idTokenOf(demo.email);
        // The pinned instant makes the simulated values the same on every run, which lets the
        // tests name exact states.
        std::vector<Override> overrides = korvo::test::devSiteOverrides(
            port, token, devReadingsSlug, std::make_shared<korvo::testing::FakeConnectivityService>(), dir.path(),
            devReadingsInstant);
        overrides.push_back(
            overrideWithValue(activeSiteProvider, std::optional<Site>(Site{u"North basin"_s, devReadingsSlug})));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
    }
    // The model goes first, because it watches providers in the container. The settle between the
    // two resets lets those watches be released while the container still exists. Resetting the
    // model again after a test has already done so does nothing.
    void TearDown() override
    {
        model.reset();
        korvo::testing::settleUntilQuiet();
        container.reset();
        korvo::testing::settleUntilQuiet();
    }

    // Waits until every panel row has left loading.
    bool settled()
    {
        return waitUntil([&] {
            const QList<DevReadingRow> &rows = model->rows()->rows();
            // The check for rows is needed because none_of is true for an empty list, which would
            // end the wait before a single panel was listed.
            return model->status().phase == ScreenPhase::ready && !rows.isEmpty()
                && std::none_of(rows.cbegin(), rows.cend(), [](const DevReadingRow &row) {
                       return row.status == DevReadingRow::Status::loading;
                   });
        }, u"every reading row to leave loading"_s);
    }

    QTemporaryDir dir;
    std::unique_ptr<dev::SiteRoutes> routes;
    std::unique_ptr<ProviderContainer> container;
    // Exists from the start but reads nothing until a test attaches it to the container. The page
    // test leaves it unattached, since the page brings its own model.
    std::unique_ptr<DevReadingsModel> model = std::make_unique<DevReadingsModel>();
};

} // namespace

TEST_F(DevReadingsBackend, ListsEverySingleValuePanelOfTheSiteWithItsResolvedReading)
{
    QAbstractItemModelTester tester(model->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model->attachTo(*container);
    // Attaching does not wait for the backend, so the first state seen must be loading.
    EXPECT_EQ(model->status().phase, ScreenPhase::loading);
    ASSERT_TRUE(settled());
    EXPECT_EQ(model->state().siteSlug, devReadingsSlug);
    EXPECT_EQ(model->state().title, u"Readings (dev) \u00B7 north-basin"_s);
    EXPECT_TRUE(model->state().statusText.isEmpty());

    const QList<DevReadingRow> &rows = model->rows()->rows();
    QStringList keys;
    QSet<SafetyFamily> families;
    for (const DevReadingRow &row : rows) {
        SCOPED_TRACE(row.key.toStdString());
        // The trend wall has charts only: its section says so.
        if (row.key == u"trend-wall"_s) {
            EXPECT_EQ(row.kind, DevReadingRow::Kind::note);
            EXPECT_EQ(row.note, u"No stat, gauge or bar gauge panels."_s);
            continue;
        }
        // A hard stop, because the checks below are meaningless for a row that is a note or has
        // failed; the row's note is printed as the reason.
        ASSERT_EQ(row.kind, DevReadingRow::Kind::reading) << row.note.toStdString();
        ASSERT_EQ(row.status, DevReadingRow::Status::ready) << row.note.toStdString();
        // Collected only from reading rows, so that the comparison after the loop is with panels
        // and not with the note of the trend wall.
        keys.append(row.key);
        families.insert(row.family);
        EXPECT_FALSE(row.title.isEmpty());
        EXPECT_FALSE(row.dashboard.isEmpty());
        // A live number or state, never a JavaScript leftover.
        EXPECT_FALSE(row.text.trimmed().isEmpty());
        for (const QString &bad : {u"NaN"_s, u"undefined"_s, u"null"_s, u"Infinity"_s})
            EXPECT_FALSE(row.text.contains(bad)) << row.text.toStdString();
        EXPECT_EQ(devReadingsFact(row, u"No data"_s), u"no"_s);
        EXPECT_EQ(devReadingsFact(row, u"Stale"_s), u"no"_s);
        EXPECT_EQ(row.familyColor, devFamilyColor(ds::FernloColors::dark(), row.family));
        // A crossed limit goes with a side of the normal band.
        if (devReadingsFact(row, u"Limit"_s) != u"none"_s) {
            EXPECT_NE(devReadingsFact(row, u"Direction"_s), u"none"_s);
        }
        for (const DevReadingSegment &segment : row.segments) {
            // Segments are fractions of the whole scale and must stay between 0 and 1. The small
            // allowance covers the rounding of start plus width.
            EXPECT_GE(segment.start, 0.0);
            EXPECT_GE(segment.width, 0.0);
            EXPECT_LE(segment.start + segment.width, 1.0 + 1e-9);
        }
    }
    // Compares the order too, so the rows must come dashboard by dashboard and panel by panel.
    EXPECT_EQ(keys, devReadingsDemoPanels());
    // All three families have to occur and no other, which depends on the pinned instant putting
    // some panels past their limits.
    EXPECT_EQ(families, (QSet<SafetyFamily>{SafetyFamily::alarm, SafetyFamily::warning, SafetyFamily::neutral}));

    // Copies the row out. The key must be in the list, since the result of the search is
    // dereferenced directly.
    const auto find = [&](const QString &key) {
        return *std::find_if(rows.cbegin(), rows.cend(), [&](const DevReadingRow &row) { return row.key == key; });
    };
    // A range mapping names the overdue backwash, in red.
    const DevReadingRow runtime = find(u"filtration/23"_s);
    EXPECT_EQ(runtime.text, u"Backwash overdue"_s);
    EXPECT_EQ(runtime.family, SafetyFamily::alarm);
    EXPECT_EQ(devReadingsFact(runtime, u"Mapped"_s), u"yes"_s);
    // Above the orange step: high, the step's value formatted like the reading.
    const DevReadingRow pressure = find(u"filtration/21"_s);
    EXPECT_EQ(pressure.family, SafetyFamily::warning);
    EXPECT_EQ(devReadingsFact(pressure, u"Direction"_s), u"high"_s);
    // Only the start is compared, which leaves the unit after the number open.
    EXPECT_TRUE(devReadingsFact(pressure, u"Limit"_s).startsWith(u"0.25"_s)) << devReadingsFact(pressure, u"Limit"_s).toStdString();
    EXPECT_EQ(devReadingsFact(pressure, u"Domain"_s), u"0 to 0.5 (authored, authored)"_s);
    // Three segments with the middle one active agree with the warning family: the value is past
    // the first step but short of the last.
    ASSERT_EQ(pressure.segments.size(), 3);
    EXPECT_TRUE(pressure.segments[1].active);
    // Value-mapped states read as their text.
    EXPECT_EQ(devReadingsFact(find(u"filtration/30"_s), u"Mapped"_s), u"yes"_s);
}

TEST_F(DevReadingsBackend, LetsGoOfItsWatchesWhenThePageGoes)
{
    model->attachTo(*container);
    ASSERT_TRUE(settled());
    const QStringList keys = devReadingsDemoPanels();
    ASSERT_FALSE(keys.isEmpty());
    const QStringList first = keys.first().split(u'/');
    // A key is the dashboard uid and the panel id around a slash; with the slug they form the
    // provider key that the model watches.
    const PanelKey panel{first[0], first[1].toInt(), devReadingsSlug};
    // Shows that the key is the right one. Without this check a wrong key would also be absent
    // after the reset, and the test would pass for no reason.
    EXPECT_TRUE(container->exists(panelDataProvider(panel)));

    model.reset();
    // The provider is let go while the events are processed and not inside reset(), so the settle
    // has to come before the check.
    korvo::testing::settleUntilQuiet();
    EXPECT_FALSE(container->exists(panelDataProvider(panel)));
}

// The page itself, drawn offscreen over the same backend: every reading row
// shows its text, and no binding of the page breaks.
TEST_F(DevReadingsBackend, ThePageShowsEachReading)
{
    // Set up before the page is created, so that warnings raised while the QML loads are caught as
    // well.
    korvo::testing::WarningLog warnings;
    korvo::testing::QmlFixture qml;
    qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    attachContainer(&qml.engine, container.get());
    // The window is very tall because the list creates delegates only for rows that fit.
    QQuickItem *page = qml.show(QUrl(u"qrc:/qt/qml/Korvo/Dashboards/DevReadingsPage.qml"_s), QSize(900, 4000));
    ASSERT_TRUE(page);
    // The page makes its own model and attaches it through the container of the engine, so the
    // wait below watches that one and not the model of the fixture.
    auto *shown = page->property("model").value<DevReadingsModel *>();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(waitUntil([&] {
        const QList<DevReadingRow> &rows = shown->rows()->rows();
        return !rows.isEmpty() && std::none_of(rows.cbegin(), rows.cend(), [](const DevReadingRow &row) {
            return row.status == DevReadingRow::Status::loading;
        });
    }, u"the page's rows to leave loading"_s));
    qml.settle();

    QStringList drawn;
    // Walks the item tree depth first and takes the text of the visible reading items. It is a
    // std::function because a lambda held in auto could not call itself by name.
    std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        if (item->objectName() == u"dev-reading-text"_s && item->isVisible())
            drawn.append(item->property("text").toString());
        for (QQuickItem *child : item->childItems())
            collect(child);
    };
    collect(page);
    QStringList expected;
    for (const DevReadingRow &row : shown->rows()->rows())
        expected.append(row.text);
    // The list makes delegates for what fits: the first rows, in order.
    ASSERT_GE(drawn.size(), 5);
    EXPECT_EQ(drawn, expected.mid(0, drawn.size()));
    EXPECT_EQ(qml.item(u"dev-readings-title"_s)->property("text").toString(), u"Readings (dev) \u00B7 north-basin"_s);
    // The page is torn down before the log is read, so a binding that breaks while items are
    // destroyed counts too.
    qml.clear();
    EXPECT_EQ(warnings.fromQml(), QStringList());
}

TEST(DevReadingRow, PutsAReadingIntoWords)
{
    const ds::FernloColors &colors = ds::FernloColors::light();
    ReadingState state;
    state.label = u"Differential pressure"_s;
    state.text = u"0.41 bar"_s;
    state.value = 0.41;
    state.family = SafetyFamily::alarm;
    state.direction = ReadingDirection::high;
    state.limitText = u"0.35 bar"_s;
    // The scale runs from 0 to 0.5 with steps at 0.25 and 0.35, so the value 0.41 lies in the
    // third segment, index 2.
    BandDomain domain{0, 0.5, DomainEndSource::authored, DomainEndSource::authored, {}};
    domain.segments = {
        BandSegment{0, 0.25, SafetyFamily::neutral, u"green"_s, QColor(u"#00ff00"_s), 0},
        BandSegment{0.25, 0.35, SafetyFamily::warning, u"orange"_s, QColor(u"#ffa500"_s), 1},
        BandSegment{0.35, 0.5, SafetyFamily::alarm, u"red"_s, QColor(u"#ff0000"_s), 2},
    };
    state.domain = domain;
    state.segments = domain.segments;
    state.activeSegment = 2;

    const DevReadingRow row = devReadingRow(u"filtration"_s, u"Filtration"_s, u"stat"_s, 21, state, colors);
    EXPECT_EQ(row.key, u"filtration/21"_s);
    EXPECT_EQ(row.status, DevReadingRow::Status::ready);
    EXPECT_EQ(row.familyColor, colors.critical);
    // The whole list is compared, so the order of the facts and their exact words are fixed here.
    const QList<DevReadingFact> facts{
        {u"Family"_s, u"alarm"_s},   {u"Direction"_s, u"high"_s},
        {u"Outer"_s, u"no"_s},       {u"Limit"_s, u"0.35 bar"_s},
        {u"Domain"_s, u"0 to 0.5 (authored, authored)"_s},
        {u"Value"_s, u"0.41"_s},     {u"Mapped"_s, u"no"_s},
        {u"Pegged"_s, u"no"_s},      {u"Stale"_s, u"no"_s},
        {u"No data"_s, u"no"_s},
    };
    EXPECT_EQ(row.facts, facts);
    ASSERT_EQ(row.segments.size(), 3);
    // Positions are shares of the scale: the warning band starts at 0.25 / 0.5 = 0.5 and is (0.35
    // - 0.25) / 0.5 = 0.2 wide. The width allows a tiny error because 0.35 and 0.25 do not
    // subtract exactly in binary.
    EXPECT_DOUBLE_EQ(row.segments[1].start, 0.5);
    EXPECT_NEAR(row.segments[1].width, 0.2, 1e-12);
    // The brackets say that a segment includes its lower end and excludes its upper one.
    EXPECT_EQ(row.segments[2].text, u"[0.35, 0.5) alarm red"_s);
    EXPECT_FALSE(row.segments[1].active);
    EXPECT_TRUE(row.segments[2].active);

    // No number, no scale: the facts say so.
    ReadingState empty;
    // Only the label and the no-data mark are set. The value then reads as NaN, the missing scale
    // as none, and the default family gets the neutral colour.
    empty.label = u"Pump 1"_s;
    empty.noData = true;
    const DevReadingRow none = devReadingRow(u"pumping"_s, u"Pumping"_s, u"stat"_s, 41, empty, colors);
    EXPECT_EQ(devReadingsFact(none, u"Value"_s), u"NaN"_s);
    EXPECT_EQ(devReadingsFact(none, u"Domain"_s), u"none"_s);
    EXPECT_EQ(devReadingsFact(none, u"No data"_s), u"yes"_s);
    EXPECT_EQ(none.familyColor, colors.neutral);
    EXPECT_TRUE(none.segments.isEmpty());

    // A panel with no reading gets its row from the other builder, which puts the text of the
    // exception after the word Failed.
    const DevReadingRow failed = devPanelStatusRow(u"pumping"_s, u"Pumping"_s, u"gauge"_s, 44, u"Header"_s,
                                                   std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_EQ(failed.status, DevReadingRow::Status::failed);
    EXPECT_EQ(failed.note, u"Failed: boom"_s);
}

// The page's state from the list and its dashboards: loading until a list
// arrives (a failed list that loads again too), failed with the reason, no
// site or no dashboards as an empty page with its note, and rows otherwise.
TEST(DevReadingsState, FromTheListAndItsDashboards)
{
    using Boards = AsyncValue<SiteDashboards>;
    using P = ScreenPhase;
    const auto failure = std::make_exception_ptr(std::runtime_error("offline"));
    // A list with an empty slug means that no site is active; the next one has a slug but no
    // dashboards.
    SiteDashboards noSite;
    SiteDashboards empty;
    empty.slug = u"north"_s;
    SiteDashboards two = empty;
    // The uid held is listed twice on purpose. The last table row expects a single row for it, so
    // a repeated dashboard must be shown once.
    two.dashboards = {SiteDashboard{u"held"_s, u"Boiler house"_s, std::nullopt, false},
                      SiteDashboard{u"broken"_s, u"Cooling towers"_s, std::nullopt, false},
                      SiteDashboard{u"held"_s, u"Boiler house"_s, std::nullopt, false}};
    // listState is the outcome of the latest load and list the one at hand, and they can disagree.
    // In the last row the load has failed but a list is held, and the page must be ready with its
    // rows. A failed load that runs again with no list counts as loading, not as failed.
    const struct {
        const char *what;
        Boards listState;
        std::optional<SiteDashboards> list;
        P phase;
        QString slug;
        QString statusText;
        QStringList rows; // key: note
    } table[] = {
        {"list loading", Boards::loading(), std::nullopt, P::loading, {}, u"Loading the site's dashboards\u2026"_s,
         {}},
        {"list failed", Boards::error(failure), std::nullopt, P::failed, {}, u"Failed: offline"_s, {}},
        {"failed list loading again", Boards::error(failure).asLoading(false), std::nullopt, P::loading, {},
         u"Loading the site's dashboards\u2026"_s, {}},
        {"no site", Boards::data(noSite), noSite, P::empty, {}, u"No site is active."_s, {}},
        {"no dashboards", Boards::data(empty), empty, P::empty, u"north"_s, u"This site has no dashboards."_s, {}},
        {"a list held while another fails", Boards::error(failure), two, P::ready, u"north"_s, {},
         {u"held: Loading the dashboard\u2026"_s, u"broken: Failed: offline"_s}},
    };
    for (const auto &row : table) {
        DevReadingsInputs in;
        in.listState = row.listState;
        in.list = row.list;
        // Stands in for the providers: broken has failed and any other dashboard is still loading.
        // As none arrives, the rows consist of one note per dashboard.
        in.dashboard = [&](const SiteDashboardKey &key) {
            return key.uid == u"broken"_s ? AsyncValue<CachedData<Dashboard>>::error(failure)
                                          : AsyncValue<CachedData<Dashboard>>::loading();
        };
        // No dashboard arrives in this table, so its panels are unknown and this answer affects
        // none of the expected rows.
        in.panelData = [](const PanelKey &) { return AsyncValue<PanelData>::loading(); };
        const DevReadingsState state = devReadingsState(in);
        const ScreenStatus status = screenStatusOf(state.page, &DevReadingsPage::isEmpty, devReadingsErrorText);
        EXPECT_EQ(status.phase, row.phase) << row.what;
        const DevReadingsView view = DevReadingsView::of(state, status);
        EXPECT_EQ(view.siteSlug, row.slug) << row.what;
        EXPECT_EQ(view.statusText, row.statusText) << row.what;
        QStringList rows;
        // While the page is loading or failed there is no value and the list of rows stays empty,
        // which is what those table rows expect.
        if (const DevReadingsPage *page = state.page.valueOrNull()) {
            for (const DevReadingRow &r : page->rows)
                rows.append(r.key + u": "_s + r.note);
        }
        EXPECT_EQ(rows, row.rows) << row.what;
    }
}
