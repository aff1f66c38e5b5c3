// The directory's people as the picker and the beta-access list word them,
// the search with its cap, and the directory's providers over a container:
// the signed-in person left out, also while viewing as someone else.
#include "core/network/clients/httpclientproviders.h"
#include "domain/session/actingas.h"
#include "domain/session/sessiontoken.h"
#include "domain/session/tolvanadminclient.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "settle/settle.h"
#include "clock/virtualclock.h"
#include "core/network/httpclient.h"
#include "ui/people/lastactivity.h"
#include "ui/viewas/viewasdirectory.h"
#include "ui/viewas/viewasproviders.h"
#include "session/viewingas.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Fields not set here keep their defaults: the account is enabled, is no super admin, has no sites
// and is in an unknown state. Tests add just the property they are about.
ViewAsUser person(const QString &username, const QString &email, std::optional<QString> name = std::nullopt)
{
    ViewAsUser user;
    user.username = username;
    user.email = email;
    user.name = std::move(name);
    return user;
}

// The third member is simply the name in lower case with its blanks kept, so "North Basin" gives
// "north basin".
ViewAsUserSite site(const QString &name, std::optional<FlRole> role)
{
    return ViewAsUserSite{name, role, name.toLower()};
}

// A fixed moment handed to the functions under test as "now", so that relative times come out the
// same on every run.
const QDateTime kNow(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

} // namespace

// One user is changed step by step, so each expectation differs from the one before by a single
// property; the order of the statements matters.
TEST(ViewAsDirectoryTexts, RolesSubtitlesAndChips)
{
    ViewAsUser manager = person(u"m"_s, u"mia@x.com"_s, u"Mia"_s);
    // The subtitle names just the first site and counts the others, here 3 - 1 = 2, while the
    // roles line writes out all three in list order.
    manager.sites = {site(u"North Basin"_s, FlRole::manager), site(u"South Reach"_s, FlRole::operatorRole),
                     site(u"West Bank"_s, FlRole::clientAdmin)};
    EXPECT_EQ(viewas::subtitle(manager), u"mia@x.com · Manager at North Basin · +2 sites"_s);
    EXPECT_EQ(viewas::rolesLine(manager),
              u"Manager at North Basin · Operator at South Reach · Client admin at West Bank"_s);
    EXPECT_EQ(viewas::chip(manager), std::nullopt);
    // Taking sites from the end keeps North Basin in front, so only the count moves: two sites
    // leave "+1 site" in the singular, and a single site drops the suffix altogether.
    manager.sites.removeLast();
    EXPECT_EQ(viewas::subtitle(manager), u"mia@x.com · Manager at North Basin · +1 site"_s);
    manager.sites.removeLast();
    EXPECT_EQ(viewas::subtitle(manager), u"mia@x.com · Manager at North Basin"_s);

    // A site without a role.
    ViewAsUser plain = person(u"p"_s, u"p@x.com"_s);
    plain.sites = {site(u"Dock"_s, std::nullopt)};
    // A site without a role still gets a text. The same site on a super admin reads "Super admin",
    // so that flag is looked at before the site's own role.
    EXPECT_EQ(viewas::roleAt(plain, plain.sites.first()), u"No role at Dock"_s);
    ViewAsUser admin = plain;
    admin.superAdmin = true;
    EXPECT_EQ(viewas::roleAt(admin, admin.sites.first()), u"Super admin at Dock"_s);
    EXPECT_EQ(viewas::rolesLine(admin), u"Super admin \u2014 every site"_s);
    EXPECT_EQ(viewas::chip(admin), ViewAsChip::superAdmin);

    // No sites.
    ViewAsUser nobody = person(u"n"_s, u"n@x.com"_s);
    // With no sites there is nothing to join, so the address stands without a separator.
    EXPECT_EQ(viewas::subtitle(nobody), u"n@x.com"_s);
    EXPECT_EQ(viewas::rolesLine(nobody), u"No sites \u2014 they can sign in but see nothing"_s);
    EXPECT_EQ(viewas::chip(nobody), ViewAsChip::noSites);
    // The two functions rank differently: the roles line lets super admin win over missing sites,
    // the chip lets missing sites win over super admin.
    nobody.superAdmin = true;
    EXPECT_EQ(viewas::rolesLine(nobody), u"Super admin \u2014 every site"_s);
    EXPECT_EQ(viewas::chip(nobody), ViewAsChip::noSites) << "a super admin without sites";

    // Disabled wins over every other chip.
    ViewAsUser off = admin;
    // The copy comes from a super admin with a site, whose chip would otherwise be superAdmin, so
    // this shows disabled ranking above it.
    off.enabled = false;
    EXPECT_EQ(viewas::chip(off), ViewAsChip::disabled);
    // The flag and the account state disable independently. The flag is put back to true so that
    // the state alone has to produce the chip.
    off.enabled = true;
    off.state = AccountState::disabled;
    EXPECT_EQ(viewas::chip(off), ViewAsChip::disabled);
}

TEST(ViewAsDirectoryTexts, PresenceFollowsTheAccountState)
{
    ViewAsUser user = person(u"a"_s, u"a@x.com"_s);
    EXPECT_EQ(viewas::subtitleAt(user, kNow), u"a@x.com"_s) << "an unknown state says nothing of activity";
    EXPECT_EQ(viewas::spokenPresence(user, kNow), QString());

    user.state = AccountState::active;
    // The expected texts are built with the same wording helpers the directory uses. What is
    // checked is the joining and the last argument, which is false for an active account and true
    // for a pending one.
    user.lastSeen = kNow.addSecs(-5 * 60);
    EXPECT_EQ(viewas::subtitleAt(user, kNow), u"a@x.com · "_s + lastActiveRowText(user.lastSeen, kNow, false));
    EXPECT_EQ(viewas::spokenPresence(user, kNow),
              u", active, "_s + lastActiveSpoken(user.lastSeen, kNow, false));

    // An account that never signed in is pending: "Never", not "Before …".
    user.state = AccountState::invited;
    user.lastSeen.reset();
    EXPECT_EQ(viewas::subtitleAt(user, kNow), u"a@x.com · "_s + lastActiveRowText(std::nullopt, kNow, true));
    // Only the beginning is compared; the activity wording that follows is left to its own helper.
    EXPECT_TRUE(viewas::spokenPresence(user, kNow).startsWith(u", invited, "_s));

    struct Badge {
        AccountState state;
        std::optional<AccountState> badge;
    };
    // Active, disabled and unknown accounts carry no state badge. A disabled one is marked by its
    // chip instead, as the test above shows, so it is not labelled twice.
    for (const Badge &row : {Badge{AccountState::active, std::nullopt}, Badge{AccountState::notInvited, AccountState::notInvited},
                             Badge{AccountState::invited, AccountState::invited},
                             Badge{AccountState::inviteExpired, AccountState::inviteExpired},
                             Badge{AccountState::resetRequired, AccountState::resetRequired},
                             Badge{AccountState::disabled, std::nullopt}, Badge{AccountState::unknown, std::nullopt}}) {
        // The same user goes through all rows and only its state changes, so the badge depends on
        // nothing else here.
        user.state = row.state;
        EXPECT_EQ(viewas::stateBadge(user), row.badge) << wire(row.state).toStdString();
    }
}

TEST(ViewAsDirectoryFilter, SearchesNamesAndAddressesAndLeavesMeOut)
{
    const QList<ViewAsUser> users{
        person(u"me"_s, u"root@x.com"_s, u"Root"_s),       // my user name
        person(u"r2"_s, u"ROOT@X.com"_s, u"Root again"_s), // my address in other case
        person(u"ann"_s, u"ann@x.com"_s, u"ann berg"_s),
        person(u"bo"_s, u"BO.BERG@x.com"_s),
        person(u"berg"_s, u"c@x.com"_s, u"Cy"_s),          // only the user name holds it
    };
    // Reduces the rows to user names, so one comparison covers both who is left and in which
    // order.
    const auto names = [](const ViewAsMatches &m) {
        QStringList out;
        for (const ViewAsUser &u : m.rows)
            out << u.username;
        return out;
    };
    // The first entry goes by its user name and the second by its address regardless of case. The
    // other three stay in the order they were given.
    EXPECT_EQ(names(filterViewAsUsers(users, u""_s, u"root@x.com"_s, u"me"_s)), (QStringList{u"ann"_s, u"bo"_s, u"berg"_s}));
    EXPECT_EQ(names(filterViewAsUsers(users, u"   "_s, u"root@x.com"_s, u"me"_s)), (QStringList{u"ann"_s, u"bo"_s, u"berg"_s}));
    EXPECT_EQ(names(filterViewAsUsers(users, u" BERG "_s, u"root@x.com"_s, u"me"_s)), (QStringList{u"ann"_s, u"bo"_s}));
    // Not signed in: empty texts leave nobody out.
    EXPECT_EQ(filterViewAsUsers(users, u""_s, u""_s, u""_s).total, 5);
}

TEST(ViewAsDirectoryFilter, TheCapKeepsTheFirstFiftyAndCountsTheRest)
{
    QList<ViewAsUser> users;
    for (int i = 0; i < 120; ++i)
        users << person(u"u%1"_s.arg(i), u"u%1@x.com"_s.arg(i));
    // The total counts every match before the cut, while the rows hold the first 50 in input
    // order, u0 to u49.
    const ViewAsMatches all = filterViewAsUsers(users, u""_s, u""_s, u""_s);
    EXPECT_EQ(all.total, 120);
    ASSERT_EQ(all.rows.size(), 50);
    EXPECT_EQ(all.rows.first().username, u"u0"_s);
    EXPECT_EQ(all.rows.last().username, u"u49"_s);
    EXPECT_EQ(viewAsCapText(all), u"Showing 50 of 120 \u2014 keep typing"_s);
    // One person above the cap is the smallest list that hides somebody, and it already brings the
    // text.
    users.resize(51);
    EXPECT_EQ(viewAsCapText(filterViewAsUsers(users, u""_s, u""_s, u""_s)), u"Showing 50 of 51 \u2014 keep typing"_s);
    EXPECT_EQ(viewAsNoMatch(u"zed"_s), u"No one matches 'zed'"_s);
}

class ViewAsDirectoryProviders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        // The flag is read at each request, not when the route is set up, so a test can switch
        // between failure and success later.
        server.on("GET", u"/admin/users"_s, [this](const RecordedRequest &) {
            if (failList)
                return answer(500, R"({"detail": "down"})");
            // Two of the four are the signed-in person: one by the subject "sub-me", one by the
            // address in other case. That leaves Ann and Bo, the total of 2 the tests expect.
            return answer(200, R"({"users": [
                {"username": "sub-me", "email": "other@x.com", "name": "Me by subject"},
                {"username": "x", "email": "ME@x.com", "name": "Me by address"},
                {"username": "ann", "email": "ann@x.com", "name": "Ann"},
                {"username": "bo", "email": "bo@x.com"}]})");
        });
        http = HttpClient::create(server.baseUrl().toString(), {5'000, 5'000, 5'000}, {}, clock);
        // Only the HTTP client and the signed-in identity are replaced; the directory, query and
        // match providers run as they are.
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(tolvanHttpProvider, http),
            overrideWithValue(sessionEmailProvider, std::optional<QString>(u"me@x.com"_s)),
            overrideWithValue(sessionSubjectProvider, std::optional<QString>(u"sub-me"_s)),
        });
    }
    void TearDown() override
    {
        // The container goes first, then the event loop is drained while the server and clock
        // still exist for whatever was under way.
        container->dispose();
        settleUntilQuiet();
    }
    // Empty both while the directory loads and after it failed; a test that must tell the two
    // apart reads viewAsUsersProvider.
    std::optional<ViewAsMatches> matches() { return container->read(viewAsMatchesProvider); }

    // Members are destroyed in reverse order, so the container and the client go before the clock
    // and the server they use.
    FakeHttpServer server;
    VirtualClock clock;
    bool failList = false;
    std::shared_ptr<HttpClient> http;
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(ViewAsDirectoryProviders, MatchesFollowTheQueryAndLeaveTheAdministratorOut)
{
    // The subscription has to live to the end of the test, so that the provider stays listened to
    // between reads. Its callback is empty because the test reads the value itself.
    const Subscription keep = container->listen(viewAsMatchesProvider, [](const std::optional<ViewAsMatches> &) {});
    EXPECT_EQ(matches(), std::nullopt) << "nothing while the directory loads";
    ASSERT_TRUE(spinUntil([&] { return matches().has_value(); }));
    EXPECT_EQ(matches()->total, 2);
    EXPECT_EQ(matches()->rows.first().username, u"ann"_s);

    // The upper-case query finds "bo", so the match provider follows the query without a new
    // subscription.
    container->read(viewAsQueryProvider.notifier()).set(u"BO"_s);
    settleUntilQuiet();
    ASSERT_TRUE(matches());
    ASSERT_EQ(matches()->rows.size(), 1);
    EXPECT_EQ(matches()->rows.first().username, u"bo"_s);

    // Viewing as Ann leaves the administrator out still, and Ann in.
    container->read(viewAsQueryProvider.notifier()).set(u""_s);
    container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s));
    settleUntilQuiet();
    ASSERT_TRUE(matches());
    // Had the exclusion followed the viewed person, Ann would be missing and both rows of the
    // administrator would be back, a total of 3.
    EXPECT_EQ(matches()->total, 2);
    container->read(actingAsProvider.notifier()).stop();
}

TEST_F(ViewAsDirectoryProviders, AFailedListStaysUntilInvalidated)
{
    // Set before the subscription, because listening is what starts the first request.
    failList = true;
    const Subscription keep = container->listen(viewAsMatchesProvider, [](const std::optional<ViewAsMatches> &) {});
    ASSERT_TRUE(spinUntil([&] { return container->read(viewAsUsersProvider).hasError(); }));
    EXPECT_EQ(matches(), std::nullopt);
    // Lets any follow-up request arrive before they are counted; without it a retry could go
    // unnoticed.
    settleUntilQuiet();
    EXPECT_EQ(server.requests().size(), 1) << "no automatic retry";

    failList = false;
    // Clearing the flag changes nothing on its own: the failure is kept until the provider is
    // invalidated, which causes exactly one more request.
    container->invalidate(viewAsUsersProvider);
    ASSERT_TRUE(spinUntil([&] { return matches().has_value(); }));
    EXPECT_EQ(server.requests().size(), 2);
}
