// The user's site list: the backend's answer, the cached copy (only its
// owner's), the entitled sites, view-as, and the active site over it.
#include "core/config/configproviders.h"
#include "core/config/preferencestore.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/connectivity/fakeconnectivityservice.h"
#include "core/network/clients/httpclientproviders.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/sessiontoken.h"

#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Both the signed-in subject and the owner written beside the cache in most rows. The cache counts
// only when the two agree, as the row with user-2 shows.
const QString clientsTestOwner = u"user-1"_s;

// Two entitled sites, "n" then "m", in the token's order.
FlClaims clientsTestClaims()
{
    FlClaims claims;
    claims.roles = {{u"n"_s, FlRole::manager}, {u"m"_s, FlRole::operatorRole}};
    return claims;
}

// One row: what the backend and the cache hold at the start, the list expected from them, and the
// cache text expected afterwards.
struct ClientsTestCase {
    const char *what;
    // The backend's answer to GET /clients; status 0: the connection is refused.
    int status;
    QByteArray body;
    // What "cached_clients" holds first (none: absent), and whose it is.
    std::optional<QString> cache;
    // Written only when the row has a cache; setCache removes both keys otherwise.
    QString cacheOwner;
    QList<Site> sites;
    // What "cached_clients" holds afterwards (none: unchanged).
    std::optional<QString> cacheAfter;
};

// The server, the store and the network outlive the container, so ending the container and calling
// start() again acts as a restart of the app with its preferences kept. Server answers, cache and
// network have to be set before start(), which begins listening to the list.
class ClientsProviderTest : public ::testing::Test {
protected:
    ClientsProviderTest()
    {
        EXPECT_TRUE(server.listen());
        base = server.baseUrl();
    }

    // A run whose session is signed in (or not) as clientsTestOwner.
    void start(bool signedIn = true, std::optional<QString> subject = clientsTestOwner)
    {
        // The client is built on the kept base address, so start() still works after the server is
        // closed and then meets a refused connection.
        const auto client = HttpClient::create(base.toString(), sessionClientTimeouts(), {}, defaultTimerFactory());
        // Claims, token and subject go together: start(false) clears all three, whatever subject
        // was passed.
        const std::optional<FlClaims> claims = signedIn ? std::optional(clientsTestClaims()) : std::nullopt;
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(realClaimsProvider, claims),
            overrideWithValue(sessionIdTokenProvider, signedIn ? std::optional(u"token"_s) : std::nullopt),
            overrideWithValue(sessionSubjectProvider, signedIn ? subject : std::nullopt),
            overrideWithValue(tolvanHttpProvider, client),
            overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(network)),
            overrideWithValue(preferencesProvider, store)});
        // Both subscriptions are kept in members, so the list and the active site stay listened to
        // after start() returns.
        watch = container->listen(clientsProvider, [](const AsyncValue<QList<Site>> &) {});
        active = container->listen(activeSiteProvider, [](const std::optional<Site> &) {});
    }
    // Waits for the end of loading, whether by a value or a failure. After a change to a list
    // already loaded, run the pending turns first: the old value is not loading, so this could
    // return before the change has spread.
    bool settle()
    {
        return spinUntil([&] { return !container->read(clientsProvider).isLoading(); });
    }
    [[nodiscard]] QList<Site> sites() const { return container->read(clientsProvider).value(); }
    [[nodiscard]] std::optional<QString> cache() const { return store->getString(u"cached_clients"_s); }
    // Text and owner are written or removed as a pair, so an owner from an earlier row cannot stay
    // behind for a row without a cache.
    void setCache(const std::optional<QString> &text, const QString &owner)
    {
        if (text) {
            store->setString(u"cached_clients"_s, *text);
            store->setString(u"cached_clients_owner"_s, owner);
        } else {
            store->remove(u"cached_clients"_s);
            store->remove(u"cached_clients_owner"_s);
        }
    }

    // Passed on by start(), so a test that needs another network replaces it before that call.
    std::shared_ptr<FakeConnectivityService> network = std::make_shared<FakeConnectivityService>();
    FakeHttpServer server;
    // Kept after close(), so a closed server refuses the connection.
    QUrl base;
    // Declared before the store, so the folder with the preference file is removed after the
    // fixture has let go of the store.
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    korvo::testing::SettleOnExit settleOnExit; // before the container goes
    std::unique_ptr<ProviderContainer> container;
    // Declared after the container, so at the end of the test both subscriptions go before it
    // does.
    Subscription watch;
    Subscription active;
};

} // namespace

TEST_F(ClientsProviderTest, AnswerThenCacheThenEntitledSites)
{
    const QString goodCache = uR"([{"slug":"c","name":"Cached"}])"_s;
    const QList<Site> cached{{u"Cached"_s, u"c"_s}};
    // With neither an answer nor a usable cache, the sites come from the roles in the claims. A
    // role holds only a slug, so the slug is the name too.
    const QList<Site> entitled{{u"n"_s, u"n"_s}, {u"m"_s, u"m"_s}};
    // Each row falls back in the same order: the answer, then the owner's cache if it is a JSON
    // array, then the entitled sites. In the first row b has an empty name and takes its slug, the
    // entry with an empty slug and the 5 are dropped, and the quote in q"x is escaped again in the
    // cache. Cached entries are read differently: one without a name keeps its slug and an empty
    // name. An empty list, answered or cached, is a result and does not fall through to the next
    // source.
    const ClientsTestCase cases[] = {
        {"an answer is the list and the new cache", 200,
         R"({"clients":[{"slug":"a","name":"Alpha"},{"slug":"b","name":""},{"slug":""},5,{"slug":"q\"x","name":"Q"}]})",
         goodCache, clientsTestOwner, {{u"Alpha"_s, u"a"_s}, {u"b"_s, u"b"_s}, {u"Q"_s, u"q\"x"_s}},
         uR"([{"slug":"a","name":"Alpha"},{"slug":"b","name":"b"},{"slug":"q\"x","name":"Q"}])"_s},
        {"an empty answer is kept and cached", 200, R"({"clients":[]})", goodCache, clientsTestOwner, {}, u"[]"_s},
        {"an object without clients is an empty answer", 200, R"({})", std::nullopt, {}, {}, u"[]"_s},
        {"an array body is no answer", 200, R"([{"slug":"a","name":"A"}])", goodCache, clientsTestOwner, cached,
         std::nullopt},
        {"403 is no answer", 403, R"({"detail":"forbidden"})", goodCache, clientsTestOwner, cached, std::nullopt},
        {"500 is no answer", 500, {}, goodCache, clientsTestOwner, cached, std::nullopt},
        {"a refused connection is no answer", 0, {}, goodCache, clientsTestOwner, cached, std::nullopt},
        {"an empty cached list stands", 0, {}, u"[]"_s, clientsTestOwner, {}, std::nullopt},
        {"odd cached entries", 0, {}, uR"([7,{"slug":"","name":"No slug"},{"slug":"only"},{"slug":"e","name":""}])"_s,
         clientsTestOwner, {{QString(), u"only"_s}, {QString(), u"e"_s}}, std::nullopt},
        {"a cache that is no JSON", 0, {}, u"[{"_s, clientsTestOwner, entitled, std::nullopt},
        {"a cache that is no array", 0, {}, uR"({"slug":"c"})"_s, clientsTestOwner, entitled, std::nullopt},
        {"no cache", 0, {}, std::nullopt, {}, entitled, std::nullopt},
        {"another user's cache", 0, {}, goodCache, u"user-2"_s, entitled, std::nullopt},
        {"a cache without an owner", 0, {}, goodCache, QString(), entitled, std::nullopt},
    };
    for (const ClientsTestCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The server is shared by the rows, so the count of one request below holds only if
        // earlier requests are forgotten.
        server.clearRequests();
        // The cases with an answer come first; from the first refusal on, nothing listens.
        if (c.status == 0)
            server.close();
        server.on("GET", u"/clients"_s, always(c.status, c.body));
        setCache(c.cache, c.cacheOwner);
        start();
        ASSERT_TRUE(settle());
        EXPECT_EQ(sites(), c.sites);
        // Without a new answer the stored text must stay as it was, even when it is broken or
        // belongs to another user.
        EXPECT_EQ(cache(), c.cacheAfter ? c.cacheAfter : c.cache);
        // The request count is checked only for rows with an answer; the closed server has none to
        // show.
        if (c.status != 0) {
            ASSERT_EQ(server.requests().size(), 1);
            EXPECT_EQ(server.requests().first().path, u"/clients"_s);
        }
        // An answer also writes its owner. The row without a cache shows this best, as setCache
        // has just removed the owner key.
        if (c.cacheAfter) {
            EXPECT_EQ(store->getString(u"cached_clients_owner"_s), clientsTestOwner);
        }
        // Ends this run before the next row changes the cache and starts again.
        container.reset();
    }
}

TEST_F(ClientsProviderTest, AnEmptyAnswerIsWhatALaterOfflineStartShows)
{
    server.on("GET", u"/clients"_s, always(200, R"({"clients":[]})"));
    start();
    ASSERT_TRUE(settle());
    EXPECT_EQ(cache(), u"[]"_s);
    // The store is kept, so the second start finds the "[]" that the first one wrote.
    container.reset();

    server.close();
    start();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(sites().isEmpty()) << "the cached empty list, not the entitled sites";
    EXPECT_EQ(container->read(activeSiteProvider), std::nullopt);
}

TEST_F(ClientsProviderTest, SignedOutIsEmptyWithoutARequest)
{
    // The cache belongs to the test user and the stored slug names its site, so only the missing
    // session can keep both from showing.
    setCache(uR"([{"slug":"c","name":"Cached"}])"_s, clientsTestOwner);
    writePersistedSiteSlug(*store, u"c"_s);
    start(false);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(sites().isEmpty());
    EXPECT_EQ(container->read(activeSiteProvider), std::nullopt);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ClientsProviderTest, ViewAsShowsTheViewedUsersSitesWithoutARequestAndKeepsTheCache)
{
    const QString before = uR"([{"slug":"c","name":"Cached"}])"_s;
    setCache(before, clientsTestOwner);
    // The own list is loaded and cached first, so the steps below can tell it from the viewed one.
    server.on("GET", u"/clients"_s, always(200, R"({"clients":[{"slug":"own","name":"Own"}]})"));
    start();
    ASSERT_TRUE(settle());
    ASSERT_EQ(sites(), (QList<Site>{{u"Own"_s, u"own"_s}}));
    server.clearRequests();
    // Taken after the first load, which has replaced the text set at the start; caching the viewed
    // list would change it.
    const QString cachedOwn = *cache();

    ActingAs viewed;
    viewed.username = u"viewed"_s;
    // The viewed sites are not in alphabetical order, so the checks below also show that their
    // order is kept and that the active site is the first one.
    viewed.clients = {{u"Viewed two"_s, u"v2"_s}, {u"Viewed one"_s, u"v1"_s}};
    container->read(actingAsProvider.notifier()).adopt(viewed);
    // Lets the change reach the providers; without it settle() could return on the own list, which
    // has already loaded.
    runPendingTurns();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sites(), viewed.clients);
    EXPECT_EQ(container->read(activeSiteProvider), viewed.clients.first());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(cache(), cachedOwn);

    // Ending view-as brings the own list back. The requests were cleared before view-as began, so
    // the one counted below belongs to this step.
    container->read(actingAsProvider.notifier()).expire();
    runPendingTurns();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sites(), (QList<Site>{{u"Own"_s, u"own"_s}}));
    EXPECT_EQ(server.requests().size(), 1) << "the end of view-as fetches the own list again";
}

TEST_F(ClientsProviderTest, ActiveSitePassesOverStaleSlugsAndTakesTheFirstOfTwins)
{
    server.on("GET", u"/clients"_s,
              always(200, R"({"clients":[{"slug":"a","name":"A"},{"slug":"b","name":"B1"},{"slug":"b","name":"B2"}]})"));
    // The active site is the current choice if the list has it, then the stored slug, then the
    // first site. In row one "gone" is not in the list but "b" is, and B1 stands before B2. In row
    // two neither slug is there, so A is taken. In row three the current choice suffices.
    const struct {
        std::optional<QString> current;
        std::optional<QString> stored;
        Site active;
    } table[] = {
        {u"gone"_s, u"b"_s, {u"B1"_s, u"b"_s}},
        {u"gone"_s, u"also-gone"_s, {u"A"_s, u"a"_s}},
        {u"b"_s, std::nullopt, {u"B1"_s, u"b"_s}},
    };
    for (const auto &row : table) {
        // The store is shared by the rows, so a row without a stored slug must remove the one the
        // row before left.
        if (row.stored)
            writePersistedSiteSlug(*store, *row.stored);
        else
            store->remove(u"active_site_slug"_s);
        start();
        ASSERT_TRUE(settle());
        container->read(currentClientIdProvider.notifier()).set(row.current);
        runPendingTurns();
        EXPECT_EQ(container->read(activeSiteProvider), row.active);
        // The third row also shows that setting the current site does not write the stored slug.
        EXPECT_EQ(readPersistedSiteSlug(*store), row.stored) << "a stale choice is passed over, not cleared";
        container.reset();
    }
}

// Known to be offline, the kept list serves at once without a request; the
// backend is asked when the connection returns.
TEST_F(ClientsProviderTest, OfflineTheKeptListServesWithoutARequest)
{
    server.on("GET", u"/clients"_s, always(200, R"({"clients":[{"slug":"a","name":"Alpha"}]})"));
    setCache(uR"([{"slug":"c","name":"Cached"}])"_s, clientsTestOwner);
    // Replaced before start(), which hands the service to the container.
    network = std::make_shared<FakeConnectivityService>(QList<ConnectivityResult>{ConnectivityResult::none});
    start();
    // Waits for the cached list itself, and asks hasValue() before value(), since the first reads
    // may come before there is a value.
    ASSERT_TRUE(spinUntil([&] {
        const AsyncValue<QList<Site>> list = container->read(clientsProvider);
        return !list.isLoading() && list.hasValue() && list.value() == QList<Site>{{u"Cached"_s, u"c"_s}};
    }));
    // The server is listening and has an answer ready, so an empty request list means that none
    // was sent.
    EXPECT_TRUE(server.requests().isEmpty());

    network->change({ConnectivityResult::wifi});
    // The cached list is already a settled value here, so the wait must name the new list and not
    // just the end of loading.
    ASSERT_TRUE(spinUntil([&] { return !container->read(clientsProvider).isLoading() && sites() == QList<Site>{{u"Alpha"_s, u"a"_s}}; }));
    EXPECT_EQ(server.requests().size(), 1);
}

// A site whose name or slug opens with U+FEFF is kept as it is: after a
// restart without a connection the kept list names it exactly as the backend did.
TEST_F(ClientsProviderTest, AKeptSiteOpeningWithAByteOrderMarkReadsBackAfterARestart)
{
    server.on("GET", u"/clients"_s,
              always(200, R"({"clients":[{"slug":"\ufeffnorth","name":"\ufeffNorth Basin"},{"slug":"east","name":"East"}]})"));
    start();
    ASSERT_TRUE(settle());
    const QList<Site> answered{{u"\uFEFFNorth Basin"_s, u"\uFEFFnorth"_s}, {u"East"_s, u"east"_s}};
    ASSERT_EQ(sites(), answered);
    container.reset();

    server.close();
    // A new store on the same file, so the list is read back through the file and not from the
    // object that wrote it.
    store = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    start();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sites(), answered);
}
