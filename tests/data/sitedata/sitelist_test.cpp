// The active site's dashboard list from a fake backend, the list that belongs
// to the active site and the overview target.
#include "core/config/configproviders.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/connectivity/fakeconnectivityservice.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/sitedata/store/korvodatabase.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Turns the promise's future into the task that the clientsProvider override has to return. The
// future is taken by value, so the coroutine keeps its own copy while it is suspended.
QCoro::Task<QList<Site>> sitelistAwaitSites(Future<QList<Site>> sites) { co_return co_await sites; }

// The active site is the current client id; the site list loads until the
// test answers it; the backend is a fake server whose answers the test holds.
class SiteListTest : public ::testing::Test {
protected:
    SiteListTest()
    {
        // The server has to be listening before baseUrl() is read for the client below.
        EXPECT_TRUE(server.listen());
        // The slug picks the shape of the answer. "bare" gets a 200 without a body, "plain" a list
        // that names no overview, "broken" an array where an object belongs. Other slugs get one
        // dashboard marked as the overview, its uid made from the slug: /dashboards/north answers
        // with ov-north in both overviewUid and the dashboard's uid.
        server.onPrefix("GET", u"/dashboards/"_s, [](const RecordedRequest &request) {
            const QString slug = request.path.mid(QStringLiteral("/dashboards/").size());
            if (slug == u"bare"_s)
                return answer(200);
            if (slug == u"plain"_s)
                return answer(200, R"({"dashboards":[{"uid":"d1","title":"Boilers"}]})");
            if (slug == u"broken"_s)
                return answer(200, R"([1,2])");
            return answer(200, R"({"overviewUid":"ov-)" + slug.toUtf8()
                                   + R"(","dashboards":[{"uid":"ov-)" + slug.toUtf8()
                                   + R"(","title":"Overview","isOverview":true}]})");
        });
        const auto client = HttpClient::create(server.baseUrl().toString(), sessionClientTimeouts(), {}, defaultTimerFactory());
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(network)),
            overrideWithValue(korvoDatabasePathProvider, dir.filePath(u"cache.sqlite"_s)),
            overrideWith(activeSiteProvider,
                         [](Ref &ref) -> std::optional<Site> {
                             // Watched rather than read, so choose() makes the active site follow
                             // the new id. A null id means no active site.
                             const auto slug = ref.watch(currentClientIdProvider);
                             return slug ? std::optional(Site{*slug, *slug}) : std::nullopt;
                         }),
            overrideWith(clientsProvider, [this](Ref) { return sitelistAwaitSites(sites.future()); }),
            overrideWithValue(tolvanHttpProvider, client)});
        // The callbacks do nothing because the tests poll with read(). The subscriptions stay in
        // watches for the life of the fixture.
        watches.push_back(container->listen(siteDashboardsProvider, [](const AsyncValue<SiteDashboards> &) {}));
        watches.push_back(container->listen(overviewTargetProvider, [](const std::optional<OverviewTarget> &) {}));
    }

    void choose(std::optional<QString> slug) { container->read(currentClientIdProvider.notifier()).set(std::move(slug)); }
    AsyncValue<SiteDashboards> list() const { return container->read(siteDashboardsProvider); }
    std::optional<SiteDashboards> current() const { return container->read(currentSiteDashboardsProvider); }
    std::optional<OverviewTarget> target() const { return container->read(overviewTargetProvider); }
    // Waits for loading to end, which a failed list does as well. A test that expects an error has
    // to check hasError() itself.
    bool settle() { return spinUntil([&] { return !list().isLoading(); }); }

    // Holds the database file. Members are destroyed in reverse order, so the directory is
    // declared first to outlast the container that uses the file.
    QTemporaryDir dir;
    // Shared with the container, so a test can change connectivity after the providers have been
    // built.
    std::shared_ptr<FakeConnectivityService> network = std::make_shared<FakeConnectivityService>();
    FakeHttpServer server;
    korvo::testing::SettleOnExit settleOnExit; // before the sites and the container go
    Promise<QList<Site>> sites;
    std::unique_ptr<ProviderContainer> container;
    // Declared after the container, so the subscriptions are dropped before it is destroyed.
    std::vector<Subscription> watches;
};

} // namespace

TEST_F(SiteListTest, PendingWhileTheSitesLoadThenEmptyWithoutASite)
{
    // Gives the list a chance to settle too early. Without these turns the loading check would
    // pass simply because nothing had run yet.
    runPendingTurns();
    EXPECT_TRUE(list().isLoading());
    EXPECT_EQ(current(), std::nullopt);

    sites.setValue({});
    ASSERT_TRUE(settle());
    // Without a site the result is a default SiteDashboards held as a value, not an error, and the
    // backend is not asked.
    EXPECT_EQ(list().value(), SiteDashboards{});
    EXPECT_EQ(current(), SiteDashboards{});
    EXPECT_EQ(target(), std::nullopt);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(SiteListTest, TheActiveSitesListGivesTheOverviewTarget)
{
    // The sites promise stays unanswered here: a chosen site is enough for its list to load.
    choose(u"north"_s);
    ASSERT_TRUE(settle());
    const SiteDashboards north = list().value();
    EXPECT_EQ(north.slug, std::optional(u"north"_s));
    EXPECT_EQ(north.overviewUid, std::optional(u"ov-north"_s));
    ASSERT_EQ(north.dashboards.size(), 1);
    EXPECT_TRUE(north.dashboards.first().isOverview);
    EXPECT_EQ(target(), (OverviewTarget{u"north"_s, u"ov-north"_s}));
    // The list and the target are both being listened to, yet they share a single request.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().method, "GET");
    EXPECT_EQ(server.requests().first().path, u"/dashboards/north"_s);
}

// Offline, the list kept on this device names no overview; the target stays
// on the one the backend named this run while that dashboard is kept, and
// another site's remembered overview is not borrowed.
TEST_F(SiteListTest, OfflineTheTargetStaysOnTheOverviewTheBackendNamed)
{
    const std::shared_ptr<KorvoDatabase> database = container->read(korvoDatabaseProvider);
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    // North keeps the very dashboard that the backend will name as its overview. South keeps just
    // pumps, so ov-south has no kept copy to match once offline.
    QList<Future<void>> writes{
        database->upsertDashboard(u"north"_s, at, uR"({"uid":"ov-north","title":"Overview","panels":[]})"_s, u"ov-north"_s),
        database->upsertDashboard(u"south"_s, at, uR"({"uid":"pumps","title":"Pumps","panels":[]})"_s, u"pumps"_s)};
    ASSERT_TRUE(spinUntil([&] { return std::all_of(writes.cbegin(), writes.cend(), [](const Future<void> &w) { return w.isSettled(); }); }));

    // Both sites are visited online first, so the backend has named an overview for each before
    // the connection goes.
    choose(u"north"_s);
    ASSERT_TRUE(spinUntil([&] { return target() == OverviewTarget{u"north"_s, u"ov-north"_s}; }));
    choose(u"south"_s);
    ASSERT_TRUE(spinUntil([&] { return target() == OverviewTarget{u"south"_s, u"ov-south"_s}; }));

    network->change({ConnectivityResult::none});
    // cachedAt is set on a list built from kept copies and empty on the backend's list, so it
    // tells when the offline list has taken over.
    ASSERT_TRUE(spinUntil([&] { return current() && current()->cachedAt; }));
    EXPECT_EQ(current()->overviewUid, std::nullopt) << "the kept list itself is not marked";
    EXPECT_EQ(target(), std::nullopt) << "south's overview is not among its kept dashboards";

    choose(u"north"_s);
    // The slug is checked too, because south's kept list also has cachedAt set.
    ASSERT_TRUE(spinUntil([&] { return current() && current()->slug == u"north"_s && current()->cachedAt; }));
    EXPECT_EQ(target(), (OverviewTarget{u"north"_s, u"ov-north"_s}));
}

TEST_F(SiteListTest, ListsWithoutAnOverviewOrABodyGiveNoTarget)
{
    struct Case {
        QString slug;
        qsizetype dashboards;
    };
    for (const Case &c : {Case{u"plain"_s, 1}, Case{u"bare"_s, 0}}) {
        choose(c.slug);
        // Waits on the slug because on the second pass the list held at first is still plain's. An
        // empty body counts as a list with no dashboards, not as a failure.
        ASSERT_TRUE(spinUntil([&] { return current() && current()->slug == c.slug; })) << c.slug.toStdString();
        EXPECT_EQ(current()->overviewUid, std::nullopt);
        EXPECT_EQ(current()->dashboards.size(), c.dashboards);
        EXPECT_EQ(target(), std::nullopt);
    }

    choose(u"broken"_s); // not an object
    ASSERT_TRUE(spinUntil([&] { return !list().isLoading() && list().hasError(); }));
    EXPECT_EQ(current(), std::nullopt); // the list held is bare's
    EXPECT_EQ(target(), std::nullopt);
}

TEST_F(SiteListTest, SwitchingSitesShowsNothingUntilTheNewListArrives)
{
    choose(u"a"_s);
    ASSERT_TRUE(settle());
    EXPECT_EQ(target(), (OverviewTarget{u"a"_s, u"ov-a"_s}));

    // Set before choosing b, or its answer could arrive before the loading state is checked.
    server.setHoldAnswers(true);
    choose(u"b"_s);
    // The count covers the whole test: one request for a, one for b.
    ASSERT_TRUE(server.waitForRequests(2));
    runPendingTurns();
    ASSERT_TRUE(list().isLoading());
    EXPECT_EQ(list().valueOrNull()->slug, std::optional(u"a"_s)); // a's list is still held
    EXPECT_EQ(current(), std::nullopt);
    EXPECT_EQ(target(), std::nullopt);

    server.releaseHeld();
    ASSERT_TRUE(settle());
    EXPECT_EQ(current()->slug, std::optional(u"b"_s));
    EXPECT_EQ(target(), (OverviewTarget{u"b"_s, u"ov-b"_s}));
}

// Offline, or with the backend out of reach, the list is the site's
// dashboards kept on this device, marked as such; one unreadable copy is
// left out; without any copy the list fails.
TEST_F(SiteListTest, WithoutTheBackendTheListIsTheSitesKeptDashboards)
{
    const std::shared_ptr<KorvoDatabase> database = container->read(korvoDatabaseProvider);
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    // North gets two readable copies and one, c, whose panels is a text instead of an array.
    // South's copy is there to show that it stays out of north's list.
    QList<Future<void>> writes{
        database->upsertDashboard(u"north"_s, at, uR"({"uid":"b","title":"Pumps","panels":[]})"_s, u"b"_s),
        database->upsertDashboard(u"north"_s, at.addSecs(60), uR"({"uid":"a","title":"Filters","panels":[]})"_s, u"a"_s),
        database->upsertDashboard(u"north"_s, at, uR"({"uid":"c","panels":"no"})"_s, u"c"_s),
        database->upsertDashboard(u"south"_s, at, uR"({"uid":"s","title":"South","panels":[]})"_s, u"s"_s)};
    ASSERT_TRUE(spinUntil([&] { return std::all_of(writes.cbegin(), writes.cend(), [](const Future<void> &w) { return w.isSettled(); }); }));

    // Goes offline before the site is chosen, so the request count below can stay at zero.
    network->change({ConnectivityResult::none});
    choose(u"north"_s);
    ASSERT_TRUE(spinUntil([&] { return !list().isLoading() && list().hasValue(); }));
    const SiteDashboards kept = list().value();
    ASSERT_EQ(kept.dashboards.size(), 2);
    EXPECT_EQ(kept.dashboards[0].title, u"Filters"_s);
    EXPECT_EQ(kept.dashboards[1].title, u"Pumps"_s);
    // The list takes the time of its newest copy: a was stored 60 seconds after b.
    EXPECT_EQ(kept.cachedAt, at.addSecs(60));
    EXPECT_EQ(kept.slug, u"north"_s);
    EXPECT_EQ(kept.overviewUid, std::nullopt);
    EXPECT_TRUE(server.requests().isEmpty()) << "offline: nobody is asked";

    // Back online: the backend's list, not marked.
    network->change({ConnectivityResult::wifi});
    // The kept list may still be held while the new one loads, so the wait is for a value without
    // cachedAt.
    ASSERT_TRUE(spinUntil([&] { return list().hasValue() && !list().isLoading() && !list().value().cachedAt; }));
    EXPECT_EQ(list().value().overviewUid, u"ov-north"_s);

    // Online with the backend gone: the kept list again.
    server.close();
    // Connectivity still says wifi, so closing the server alone gives the list no reason to load
    // again.
    container->invalidate(siteDashboardsProvider);
    // The request has to fail before the kept copies are used, so this wait passes its own limit.
    ASSERT_TRUE(spinUntil([&] { return !list().isLoading() && list().hasValue() && list().value().cachedAt; }, 30'000));
    EXPECT_EQ(list().value().dashboards.size(), 2);

    // A site with no copy kept: the list fails.
    network->change({ConnectivityResult::none});
    // Copies were stored for north and south, none for east, so there is nothing to fall back on.
    choose(u"east"_s);
    ASSERT_TRUE(spinUntil([&] { return !list().isLoading() && list().hasError(); }));
}
