// The user's sites, the active site's three-way choice and the two
// capabilities the shell reads.
#include "core/config/configproviders.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "features/auth/state/authnotifier.h"
#include "features/dashboards/state/sitecapabilities.h"

#include "auth/fixedsession.h"
#include "http/spin.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Each test picks a session with start(), moves the current site with choose() and reads the
// providers from `container`. The preference store belongs to the fixture and not to a container,
// so a slug written before start() is there when the providers are first worked out.
class Sites : public ::testing::Test {
protected:
    void start(AuthState session)
    {
        std::vector<Override> overrides = korvo::testing::fixedSession(session);
        overrides.push_back(overrideWithValue(preferencesProvider, store));
        // The backend is down: the list falls back to the entitled sites.
        overrides.push_back(overrideWithValue(tolvanHttpProvider, HttpClient::create(u"http://127.0.0.1:9"_s, sessionClientTimeouts(), {}, defaultTimerFactory())));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        // The callbacks are empty: the subscriptions, held in `subs` until TearDown, keep a
        // listener on these four providers while a test changes what they depend on.
        subs.push_back(container->listen(activeSiteProvider, [](const std::optional<Site> &) {}));
        subs.push_back(container->listen(canSwitchSitesProvider, [](bool) {}));
        subs.push_back(container->listen(canManageCurrentTeamProvider, [](bool) {}));
        subs.push_back(container->listen(canControlDemoScenariosProvider, [](bool) {}));
        korvo::testing::settleUntilQuiet();
        // The site list arrives asynchronously. Waiting until it has left its loading state lets
        // the tests call value() on it straight away.
        EXPECT_TRUE(korvo::testing::waitUntil([&] { return !container->read(clientsProvider).isLoading(); },
                                              u"the site list"_s));
    }
    void choose(std::optional<QString> current)
    {
        // An empty optional means no current choice. Settling afterwards lets dependent providers
        // catch up before the caller reads them.
        container->read(currentClientIdProvider.notifier()).set(std::move(current));
        korvo::testing::settleUntilQuiet();
    }
    void TearDown() override
    {
        // Subscriptions go before the container they were made on, and the last settle runs
        // whatever the teardown queued before the next test starts.
        subs.clear();
        container.reset();
        korvo::testing::settleUntilQuiet();
    }
    [[nodiscard]] std::optional<QString> activeSlug() const
    {
        const auto site = container->read(activeSiteProvider);
        return site ? std::optional<QString>(site->slug) : std::nullopt;
    }

    // `dir` must stay above `store`, whose initialiser asks it for a path. Destruction runs in
    // reverse, so the directory is removed last.
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    std::unique_ptr<ProviderContainer> container;
    std::vector<Subscription> subs;
};

// The slugs are out of alphabetical order, so a list sorted by slug would put a first and fail the
// tests that expect c.
const FlRoleMap threeSites{{u"c"_s, FlRole::operatorRole}, {u"a"_s, FlRole::manager}, {u"b"_s, FlRole::clientAdmin}};

} // namespace

TEST_F(Sites, TheSessionsEntitledSitesInClaimOrderNamedBySlug)
{
    start(korvo::testing::signedInWith(threeSites));
    EXPECT_EQ(container->read(clientsProvider).value(),
              (QList<Site>{{u"c"_s, u"c"_s}, {u"a"_s, u"a"_s}, {u"b"_s, u"b"_s}}));
    EXPECT_TRUE(container->read(canSwitchSitesProvider));
}

TEST_F(Sites, ActiveSiteIsTheCurrentThenTheStoredThenTheFirst)
{
    // A slug counts only if it is among the entitled sites c, a and b. With "gone" current and "a"
    // stored, the current slug is passed over and a wins; with "gone" and "also-gone" both fail
    // and the first site, c, is left.
    const struct {
        std::optional<QString> current;
        std::optional<QString> stored;
        QString active;
    } table[] = {
        {std::nullopt, std::nullopt, u"c"_s},
        {u"b"_s, u"a"_s, u"b"_s},
        {std::nullopt, u"a"_s, u"a"_s},
        {u"gone"_s, u"a"_s, u"a"_s},
        {u"gone"_s, u"also-gone"_s, u"c"_s},
        {std::nullopt, u""_s, u"c"_s},
    };
    start(korvo::testing::signedInWith(threeSites));
    for (const auto &row : table) {
        // One store serves all the rows, so a row without a stored slug removes the key instead of
        // leaving what was there.
        if (row.stored)
            writePersistedSiteSlug(*store, *row.stored);
        else
            store->remove(u"active_site_slug"_s);
        container->invalidate(activeSiteProvider); // a stored slug is read when the site is worked out
        // Comes after the write and the invalidation, so its settle works the site out from this
        // row's two inputs.
        choose(row.current);
        EXPECT_EQ(activeSlug(), row.active) << row.current.value_or(u"-"_s).toStdString() << " / "
                                            << row.stored.value_or(u"-"_s).toStdString();
    }
    // The last row is still in force here: nothing current and an empty string stored.
    EXPECT_EQ(container->read(activeSiteProvider), (Site{u"c"_s, u"c"_s}));
    EXPECT_EQ(readPersistedSiteSlug(*store), std::nullopt) << "an empty stored slug counts as none";
}

TEST_F(Sites, SignedOutThereIsNoSiteWhateverWasChosen)
{
    // Both the stored and the current slug name "a", so only the missing session can account for
    // there being no site.
    writePersistedSiteSlug(*store, u"a"_s);
    start(Unauthenticated{false});
    choose(u"a"_s);
    EXPECT_TRUE(container->read(clientsProvider).value().isEmpty());
    EXPECT_EQ(container->read(activeSiteProvider), std::nullopt);
    EXPECT_FALSE(container->read(canSwitchSitesProvider));
    EXPECT_FALSE(container->read(canManageCurrentTeamProvider));
    EXPECT_FALSE(container->read(canControlDemoScenariosProvider));
}

TEST_F(Sites, TeamManagementFollowsTheRoleAtTheActiveSite)
{
    start(korvo::testing::signedInWith(threeSites));
    // Nothing has been chosen yet, so the active site is the first one, c.
    EXPECT_FALSE(container->read(canManageCurrentTeamProvider)) << "operator at c";
    choose(u"a"_s);
    EXPECT_TRUE(container->read(canManageCurrentTeamProvider)) << "manager at a";
    choose(u"b"_s);
    EXPECT_TRUE(container->read(canManageCurrentTeamProvider)) << "client admin at b";

    // The role at the only site is operator, which gave false at c above, so the true below comes
    // from the super admin flag.
    start(korvo::testing::signedInWith({{u"solo"_s, FlRole::operatorRole}}, true));
    EXPECT_TRUE(container->read(canManageCurrentTeamProvider)) << "a super admin";
    EXPECT_FALSE(container->read(canSwitchSitesProvider)) << "one site";
}

TEST_F(Sites, DemoScenariosOnlyForASuperAdminAtExactlyDemo)
{
    // The first row meets every condition and each later row breaks one: the active slug differs
    // in case although "demo" is entitled too, the super admin flag is off, or the site is another
    // one.
    const struct {
        FlRoleMap roles;
        bool superAdmin;
        QString chosen;
        bool can;
    } table[] = {
        {{{u"demo"_s, FlRole::clientAdmin}, {u"Demo"_s, FlRole::clientAdmin}}, true, u"demo"_s, true},
        {{{u"demo"_s, FlRole::clientAdmin}, {u"Demo"_s, FlRole::clientAdmin}}, true, u"Demo"_s, false},
        {{{u"demo"_s, FlRole::clientAdmin}}, false, u"demo"_s, false},
        {{{u"plant"_s, FlRole::clientAdmin}}, true, u"plant"_s, false},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.chosen.toStdString());
        start(korvo::testing::signedInWith(row.roles, row.superAdmin));
        choose(row.chosen);
        EXPECT_EQ(container->read(canControlDemoScenariosProvider), row.can);
    }
}
