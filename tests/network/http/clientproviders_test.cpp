// The four client providers: base addresses, which steps each chain holds,
// the view-as, beta-access and failure records they feed, and the loud
// failure of a client whose feature steps start-up did not give.
#include "httptesthelpers.h"

#include "auth/clientsteps.h"
#include "auth/fakeauthtokencontroller.h"
#include "clock/virtualclock.h"
#include "core/config/configproviders.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/kernelerrors.h"
#include "core/log/logprovider.h"
#include "core/network/clients/clientsteps.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/push/deviceidentity.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/apihttpprovider.h"
#include "domain/session/betaaccessdenial.h"
#include "features/admin/data/actingasinterceptor.h"
#include "features/field_report/state/failurelog.h"
#include "session/viewingas.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;

namespace {

// Each test gets a loopback server, a virtual clock and a container wired as overrides()
// describes. The server answers 200 with an empty object unless a test scripts a path, so a
// request counts as ok by default and the tests look at what the server recorded.
class ClientProviders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server has to listen before the container is built, because overrides() copies its
        // base address into the configuration.
        ASSERT_TRUE(server.listen());
        server.setFallback(always(200, "{}"));
        // The cache belongs to no object of this fixture, so it is emptied before and after each
        // test; otherwise a device id could carry over from one test to the next.
        clearDeviceIdCache();
        clock.installAsDefault();
        container = std::make_unique<ProviderContainer>(overrides());
    }
    // As start-up gives them, with the fake session.
    [[nodiscard]] std::vector<Override> overrides()
    {
        // The address is read once, here. A server that listened on another port later would not
        // be found by clients built from this configuration.
        const std::shared_ptr<const AppConfig> config =
            std::make_shared<FixedConfig>(server.baseUrl().toString(), u"p"_s, u"t"_s, u"s"_s);
        std::vector<Override> all{
            overrideWithValue(appConfigProvider, config),
            overrideWithValue(preferencesProvider,
                              std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s))),
            overrideWithValue(authTokenControllerProvider, std::shared_ptr<AuthTokenController>(session)),
            // Every site counts as the user's: the current client id alone decides.
            overrideWith(activeSiteProvider, [](Ref &ref) -> std::optional<Site> {
                // Watching, rather than reading, ties the site to the id: when a test sets
                // "plant-7", this runs again and gives Site{"plant-7", "plant-7"}. With no id
                // there is no site.
                const auto slug = ref.watch(currentClientIdProvider);
                return slug ? std::optional<Site>(Site{*slug, *slug}) : std::nullopt;
            }),
        };
        // The steps are moved out of the returned list, which lives until the loop ends. Each call
        // of overrides() asks for a fresh list, so it can be called again for a second container.
        for (Override &step : korvo::testing::featureClientSteps())
            all.push_back(std::move(step));
        return all;
    }
    void TearDown() override
    {
        // The container goes first, while the server, the clock, the session and the preferences
        // directory that its providers use still exist.
        container.reset();
        clearDeviceIdCache();
    }
    // Reads a client and keeps its provider alive, as a feature client would.
    template<typename P>
    std::shared_ptr<HttpClient> watch(const P &provider)
    {
        // The callback ignores the client it is given; what matters is the stored subscription,
        // which lasts as long as the fixture.
        subscriptions.push_back(container->listen(provider, [](const std::shared_ptr<HttpClient> &) {}));
        return container->read(provider);
    }

    FakeHttpServer server;
    korvo::testing::VirtualClock clock;
    // Holds the preferences file, and is deleted with the fixture so that no setting reaches
    // another test.
    QTemporaryDir dir;
    // Its token "t0" is what the tests expect to find as "Bearer t0" in the Authorization header.
    std::shared_ptr<korvo::testing::FakeAuthTokenController> session =
        std::make_shared<korvo::testing::FakeAuthTokenController>(u"t0"_s);
    std::unique_ptr<ProviderContainer> container;
    // Filled by watch(); dropping an entry early would end the hold on that client's provider.
    std::vector<Subscription> subscriptions;
};

} // namespace

// Three requests through one client: before viewing as someone, while viewing, and while viewing
// but sent with the actor-only options. A fourth then ends the viewing.
TEST_F(ClientProviders, TheBackendClientIdentifiesTheSessionDeviceChannelAndViewedUser)
{
    const auto client = watch(tolvanHttpProvider);
    EXPECT_EQ(client->baseUrl(), server.baseUrl().toString());
    // In milliseconds. The third value is the silence allowed while waiting for an answer.
    EXPECT_EQ(client->timeouts(), (HttpTimeouts{15'000, 15'000, 30'000}));
    ASSERT_TRUE(run(client->get(u"/me"_s)).ok());
    // The client already exists at this point and is not fetched again, so the header on the next
    // request shows that the chain looks at the view-as state when it sends, not when it is built.
    container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s));
    ASSERT_TRUE(run(client->get(u"/me"_s)).ok());
    ASSERT_TRUE(run(client->get(u"/me/devices"_s, actorOnlyOptions())).ok());

    const auto seen = server.requests();
    // Stops the test here on a wrong count, since the checks below index up to 2.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(header(seen.at(0), "Authorization"), "Bearer t0");
    // The id is generated, so the test can check its form: exactly 32 lower-case hexadecimal
    // digits, with the anchors ruling out anything longer.
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{32}$"_s).match(QString::fromLatin1(header(seen.at(0), "X-Device-Id"))).hasMatch());
    EXPECT_EQ(header(seen.at(0), "X-App-Channel"), "beta");
    EXPECT_FALSE(seen.at(0).headers.contains("x-acting-as"));
    EXPECT_EQ(header(seen.at(1), "X-Acting-As"), "ann");
    // The viewing was still active for this request, so the header is absent because of the
    // options alone.
    EXPECT_FALSE(seen.at(2).headers.contains("x-acting-as"));

    // The server ends the view-as session.
    server.on("GET", u"/teams"_s, always(410, R"({"code":"impersonation_expired"})"));
    // The call itself still fails with the 410; clearing the view-as state is a side effect of the
    // failure passing through the chain, not a recovery.
    EXPECT_FALSE(run(client->get(u"/teams"_s)).ok());
    EXPECT_FALSE(container->read(isActingProvider));
}

// Covers how a site client is found by its slug, how the slug enters the path, and which headers
// the proxy gets.
TEST_F(ClientProviders, SiteClientsGoThroughTheProxyWithoutDeviceOrChannel)
{
    const auto plant = watch(siteApiHttpProvider(u"plant-7"_s));
    // Compares addresses: the same slug must give the very same client, and another slug a
    // different one.
    EXPECT_EQ(plant.get(), container->read(siteApiHttpProvider(u"plant-7"_s)).get());
    EXPECT_NE(plant.get(), watch(siteApiHttpProvider(u"plant-8"_s)).get());
    container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s));
    ASSERT_TRUE(run(plant->get(u"/api/search"_s)).ok());
    // A slug is one path segment, whatever it holds.
    ASSERT_TRUE(run(watch(siteApiHttpProvider(u"a/b"_s))->get(u"/api/x"_s)).ok());

    const auto seen = server.requests();
    // The base address carries "/grafana/plant-7" and the request adds "/api/search" to it.
    EXPECT_EQ(seen.at(0).rawPath, "/grafana/plant-7/api/search");
    EXPECT_EQ(header(seen.at(0), "Authorization"), "Bearer t0");
    EXPECT_EQ(header(seen.at(0), "X-Acting-As"), "ann");
    EXPECT_FALSE(seen.at(0).headers.contains("x-device-id"));
    EXPECT_FALSE(seen.at(0).headers.contains("x-app-channel"));
    // The slash inside "a/b" arrives as %2F. Left as it is, it would split the slug into two
    // segments and address a different path.
    EXPECT_EQ(seen.at(1).rawPath, "/grafana/a%2Fb/api/x");
    // Backend and site clients keep idle connections for 55 s; the replay client keeps Qt's default.
    EXPECT_EQ(plant->idleConnectionTimeout(), 55);
    EXPECT_EQ(watch(tolvanHttpProvider)->idleConnectionTimeout(), 55);
    // An empty optional means that no time was set on this client, which is different from a time
    // of zero.
    EXPECT_EQ(watch(refreshHttpProvider)->idleConnectionTimeout(), std::nullopt);
}

// Starts with no current client id and sets one later, to show both the client without a site and
// the switch.
TEST_F(ClientProviders, TheActiveSiteClientFollowsTheCurrentClientId)
{
    EXPECT_EQ(watch(apiHttpProvider)->baseUrl(), QString());
    RequestOptions once;
    // With retry off the failed send is final, so the call can end without a pause on a clock that
    // this test does not advance.
    once.retry = HttpRetry::off;
    EXPECT_FALSE(run(container->read(apiHttpProvider)->get(u"/api/x"_s, once)).ok()) << "no host";
    EXPECT_TRUE(server.requests().isEmpty());

    container->read(currentClientIdProvider.notifier()).set(u"plant-7"_s);
    // Lets the change of id work its way through the watching providers before the client is read
    // again.
    settle();
    // Must be read again: the client fetched earlier keeps its empty base address, as the switch
    // gives another object instead of changing that one.
    const auto client = container->read(apiHttpProvider);
    // The active client is the site's own client, not a second one with the same address.
    EXPECT_EQ(client.get(), container->read(siteApiHttpProvider(u"plant-7"_s)).get());
    ASSERT_TRUE(run(client->get(u"/api/x"_s)).ok());
    EXPECT_EQ(server.requests().first().rawPath, "/grafana/plant-7/api/x");
}

// Sends one beta denial and one ordinary failure through the same client, then looks at the three
// places that should have noted them.
TEST_F(ClientProviders, DenialsFailuresAndTrafficReachTheirRecords)
{
    const auto client = watch(tolvanHttpProvider);
    server.on("GET", u"/me"_s, always(403, R"({"detail":{"error":"beta_access_required"}})"));
    server.on("GET", u"/missing"_s, always(404, R"({"detail":"no"})"));
    EXPECT_FALSE(run(client->get(u"/me"_s)).ok());
    EXPECT_FALSE(run(client->get(u"/missing"_s)).ok());

    EXPECT_TRUE(container->read(betaAccessDenialProvider).has_value());
    const auto failures = container->read(failureLogProvider)->entries();
    // The denial counts as a failure too, so both are logged in the order sent: "/me" at 0 and
    // "/missing" at 1.
    ASSERT_EQ(failures.size(), 2);
    // The entry holds the path of the request, without the server's address.
    EXPECT_EQ(failures.at(1).url, u"/missing"_s);
    EXPECT_EQ(failures.at(1).status, 404);
    const auto &history = container->read(logProvider)->history();
    // Counts by key, since the log may hold other records as well. Two failures must give exactly
    // two, so neither is logged twice.
    EXPECT_EQ(std::count_if(history.begin(), history.end(), [](const LogRecord &r) { return r.key == u"http-error"_s; }), 2);
}

// Takes away one override at a time and expects both kinds of client to refuse to be built.
TEST_F(ClientProviders, AClientWithoutAFeatureStepFailsLoudly)
{
    // Pointers, because a provider is recognised by its address: the filter below compares them
    // with each override's target.
    const detail::ProviderBase *const steps[] = {&authTokenControllerProvider, &actingAsStepProvider,
                                                 &betaAccessStepProvider, &failureLogStepProvider};
    for (const detail::ProviderBase *missing : steps) {
        SCOPED_TRACE(missing->name().toStdString());
        // Built anew on each pass, since the list is moved into the container.
        std::vector<Override> given = overrides();
        std::erase_if(given, [missing](const Override &o) { return &o.target() == missing; });
        ProviderContainer partial(std::move(given));
        // The throw comes from reading the provider, so an incomplete chain shows itself before
        // any request could leave without its step.
        EXPECT_THROW((void)partial.read(tolvanHttpProvider), UnimplementedError);
        EXPECT_THROW((void)partial.read(siteApiHttpProvider(u"plant-7"_s)), UnimplementedError);
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// Checks that the clients take their timers from the container's clock, and that a client which
// outlives its container keeps that clock alive.
TEST_F(ClientProviders, ClientsRunOnTheContainersTimersAndHoldThem)
{
    // Separate from the fixture's clock, so that a client which fell back to the default one would
    // be caught by the address check.
    auto own = std::make_shared<korvo::testing::VirtualClock>();
    std::vector<Override> given = overrides();
    given.push_back(overrideClock(own));
    auto separate = std::make_unique<ProviderContainer>(std::move(given));
    std::vector<std::shared_ptr<HttpClient>> clients{separate->read(refreshHttpProvider),
                                                     separate->read(tolvanHttpProvider),
                                                     separate->read(siteApiHttpProvider(u"plant-7"_s))};
    // The cast yields the address of the clock's TimerFactory part, which is what timers() refers
    // to; the two are then compared by identity.
    for (const auto &client : clients)
        EXPECT_EQ(&client->timers(), static_cast<TimerFactory *>(own.get())) << client->baseUrl().toStdString();

    // A weak pointer observes the clock without adding an owner. Once the test's own pointer and
    // the container are gone, the clients are what is left to hold it.
    const std::weak_ptr<korvo::testing::VirtualClock> used = own;
    own.reset();
    separate.reset();
    EXPECT_FALSE(used.expired()) << "the clients still hold it";
    clients.clear();
    EXPECT_TRUE(used.expired());
}
