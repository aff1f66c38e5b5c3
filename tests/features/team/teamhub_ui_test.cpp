// The team hub at "/team" against a fake backend: the page's cards, the
// hub's statistics, tab counts and grouped roster, tabs by mouse and keys,
// a failed first load and a stale list, the refresh, busy rows, and
// pictures at 500, 800 and 1300 wide in the three appearances.
#include "features/team/state/teamproviders.h"
#include "features/team/ui/partnerteammodel.h"
#include "features/team/ui/teamhubmodel.h"
#include "teamhubfixture.h"
#include "settle/settle.h"

#include <QQmlProperty>
#include <QTest>

using namespace korvo;
using namespace korvo::test;
using korvo::teamui::TeamHubModel;

namespace {

// Shows the real QML screens in a window over a fake backend and checks four things: the state of
// the page's model, the items on screen, the router's location and the number of requests. A test
// scripts special answers first, then creates the container with the user's claims, and shows the
// page last, because showing it starts the reads. Answers arrive asynchronously, so tests wait for
// a condition before they compare. Two fixtures share one base: one drives the hub, the other a
// partner's team page, and both look their model up in the page shown at that moment.
QString textOf(QQuickItem *item, const char *property = "text")
{
    // A missing item gives an empty string, so the test reports a text mismatch instead of reading
    // through a null pointer.
    return item ? item->property(property).toString() : QString();
}

class TeamHubUi : public TeamScreenFixture {
protected:
    // Searches the shown page on each call, so a pointer from an earlier page is never reused. It
    // returns null when no page is shown or the page has no such model, so tests assert on it
    // before the first use.
    TeamHubModel *hub() const
    {
        return qml.shown() ? qml.shown()->findChild<TeamHubModel *>(u"team-hub-model"_s) : nullptr;
    }
    // The list is shown (ready, empty or loading again over it).
    [[nodiscard]] bool listShown() const
    {
        // Reads through hub() without a check, so a hub page must be on screen when this is
        // called.
        const ScreenPhase phase = hub()->status().phase;
        return phase != ScreenPhase::loading && phase != ScreenPhase::failed;
    }
    // A tile's parts are named after its key: "team-stat-members" leads to the item
    // "team-stat-members-detail". A part that is not visible reads as empty text.
    QString tileDetail(const QString &key) const { return textOf(qml.visibleItem(key + u"-detail"_s)); }
    QString tileValue(const QString &key) const { return textOf(qml.visibleItem(key + u"-value"_s)); }
};

} // namespace

TEST_F(TeamHubUi, PageCardsForNoSiteAndForAnOperator)
{
    makeContainer(claimsAt(u"nb"_s, FlRole::operatorRole));
    showHub(800);
    ASSERT_NE(hub(), nullptr);
    EXPECT_EQ(hub()->state().page, TeamHubPage::notManager);
    EXPECT_EQ(hub()->state().cardTitle, u"Team is for managers"_s);
    EXPECT_EQ(hub()->state().cardSubtitle, u"Only managers and client admins can see this site's team. Ask a manager at "
                                     u"North Basin Water Works if you need access."_s);
    // The claims alone decide that an operator gets the card, so the roster is not even requested.
    EXPECT_EQ(requestsTo(u"/clients/nb/team"_s), 0);
    qml.picture(u"team"_s, u"hub-operator-800"_s, ds::AppearanceMode::light);

    // Clears the site while the page stays open, so the model has to follow the provider without
    // being shown again.
    container->read(currentClientIdProvider.notifier()).set(std::nullopt);
    settle();
    EXPECT_EQ(hub()->state().page, TeamHubPage::noSite);
    EXPECT_EQ(hub()->state().cardTitle, u"No site selected"_s);
}

TEST_F(TeamHubUi, ManagerSeesStatisticsCountsAndTheGroupedRoster)
{
    makeContainer(claimsAt(u"nb"_s, FlRole::clientAdmin));
    showHub(1300);
    ASSERT_NE(hub(), nullptr);
    ASSERT_EQ(hub()->state().page, TeamHubPage::hub);
    ASSERT_TRUE(listShown());
    // The counts follow the order of the tabs: members, on call, escalation.
    EXPECT_EQ(hub()->state().counts, (QStringList{u"8"_s, u"2 now"_s, u"2 steps"_s}));
    EXPECT_EQ(tileValue(u"team-stat-members"_s), u"8"_s);
    // Zero-width spaces are taken out before comparing, since they are invisible on screen. The
    // parts add up to the value above: 6 + 1 + 1 = 8.
    EXPECT_EQ(tileDetail(u"team-stat-members"_s).remove(QChar(0x200B)),
              u"6 at this site · 1 Hollis Water Services · 1 Brenwick Controls"_s);
    EXPECT_EQ(tileDetail(u"team-stat-on-call"_s), u"Ben Kruger · Dev Patel"_s);
    // Dev Patel is on call as well as unreachable, so the name appears in both tiles, and the pill
    // checked below belongs to the same state.
    EXPECT_EQ(tileDetail(u"team-stat-unreachable"_s), u"Dev Patel"_s);
    EXPECT_EQ(hub()->state().headerLine, u"North Basin Water Works · managed with Hollis Water Services"_s);
    EXPECT_TRUE(hub()->state().showInvite);
    EXPECT_TRUE(hub()->state().wide);
    EXPECT_EQ(textOf(qml.visibleItem(u"team-site-heading"_s)), u"This site"_s);
    ASSERT_NE(qml.visibleItem(u"team-member-row-dev"_s), nullptr);
    EXPECT_NE(qml.visibleItem(u"unreachable-pill"_s), nullptr);
    // Hollis manages the site, but a client admin of the site may not manage Hollis's team.
    EXPECT_EQ(qml.visibleItem(u"team-partner-footer"_s), nullptr);
    EXPECT_NE(qml.visibleItem(u"team-header-refresh"_s), nullptr);
}

TEST_F(TeamHubUi, TabsByMouseAndKeysNavigateAndTheShownTabDoesNothing)
{
    makeContainer(claimsAt(u"nb"_s, FlRole::manager));
    showHub(800);
    // The hub opens on the People tab, so a click there has to leave the location exactly as it
    // was.
    const QString before = router.location();
    qml.click(u"team-tab-people"_s);
    EXPECT_EQ(router.location(), before);

    qml.click(u"team-tab-onCall"_s);
    // The tab's item is called onCall, but the address writes the word in lower case.
    EXPECT_EQ(router.location(), u"/team?tab=oncall"_s);

    // Keys: focus the Escalation tab and press Space.
    showHub(800, u"onCall"_s);
    EXPECT_NE(qml.visibleItem(u"oncall-board-view"_s), nullptr);
    auto *escalation = qml.visibleItem(u"team-tab-escalation"_s);
    ASSERT_NE(escalation, nullptr);
    // The key press goes to the window, which hands it to the focused item, so without this line
    // Space would not reach the tab. The focus reason is the one that moving with the Tab key
    // would give.
    escalation->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(qml.window.get(), Qt::Key_Space);
    settle();
    EXPECT_EQ(router.location(), u"/team?tab=escalation"_s);

    // A statistics tile opens its tab.
    showHub(800);
    // This tile opens the on-call tab, the same one as the tile for people on call, since there is
    // no tab of its own for unreachable people.
    qml.click(u"team-stat-unreachable"_s);
    EXPECT_EQ(router.location(), u"/team?tab=oncall"_s);
}

TEST_F(TeamHubUi, FailedFirstLoadThenStaleListAfterAFailedRefresh)
{
    // The failure must be in place before the page is shown, because the first read starts then.
    serveTeam(500, R"({"detail": "down"})");
    makeContainer(claimsAt(u"nb"_s, FlRole::manager));
    showHub(800);
    // Checks hub() as well, so the wait goes on rather than crashing while there is no model yet.
    ASSERT_TRUE(settledUntil([&] { return hub() && hub()->status().phase == ScreenPhase::failed; },
                             u"the list failed"_s, 60'000));
    settle();
    EXPECT_EQ(hub()->status().errorText, u"Something went wrong. Please try again."_s);
    // One failed read shows in several places: the tile says so, the invite button is withheld and
    // the member tab has no count.
    EXPECT_EQ(tileDetail(u"team-stat-members"_s), u"Couldn't read the team"_s);
    EXPECT_FALSE(hub()->state().showInvite);
    // value() returns an empty string for an index that does not exist, so this holds for an empty
    // list of counts too.
    EXPECT_EQ(hub()->state().counts.value(0), QString());
    qml.picture(u"team"_s, u"hub-failed-800"_s, ds::AppearanceMode::dark);

    // The good answer is scripted before the click, since the click sends the new request.
    serveTeam(200, kSiteTeamJson);
    qml.click(u"team-try-again"_s);
    ASSERT_TRUE(settledUntil([&] { return listShown(); }, u"listShown()"_s));
    EXPECT_FALSE(hub()->status().stale);

    // A failure after a good load is treated differently from a failed first load: the phase does
    // not go to failed, the rows stay and the stale flag is set.
    serveTeam(503, {});
    hub()->refresh();
    ASSERT_TRUE(settledUntil([&] { return hub()->status().stale; }, u"the stale row"_s, 60'000));
    settle();
    EXPECT_TRUE(listShown());
    ASSERT_NE(qml.visibleItem(u"team-stale-row"_s), nullptr);
    EXPECT_NE(qml.visibleItem(u"team-member-row-ben"_s), nullptr);
}

TEST_F(TeamHubUi, RefreshReadsEverythingAgainAndBusyRowsTakeNoTaps)
{
    makeContainer(claimsAt(u"nb"_s, FlRole::clientAdmin));
    showHub(800);
    // Showing the page has already read all three addresses, so the refresh is measured against
    // these starting numbers. Comparing with "greater than" lets an additional read pass.
    const int team = requestsTo(u"/clients/nb/team"_s);
    const int board = requestsTo(u"/clients/nb/oncall/board"_s);
    const int summary = requestsTo(u"/clients/nb/oncall"_s);
    qml.click(u"team-header-refresh"_s);
    ASSERT_TRUE(settledUntil(
        [&] {
            return requestsTo(u"/clients/nb/team"_s) > team && requestsTo(u"/clients/nb/oncall/board"_s) > board
                && requestsTo(u"/clients/nb/oncall"_s) > summary;
        },
        u"requestsTo(/clients/nb/team) > team && requestsTo(/clients/nb/oncall/board) > board && requestsTo(/clients/nb/oncall) > summary"_s));

    hub()->busy()->mark(u"nb"_s, u"ben"_s);
    settle();
    // Both pointers are used again after the marks change, so the test relies on a mark updating
    // the existing rows and not rebuilding them.
    auto *ben = qml.item(u"team-member-row-ben"_s);
    auto *dev = qml.item(u"team-member-row-dev"_s);
    ASSERT_NE(ben, nullptr);
    ASSERT_NE(dev, nullptr);
    EXPECT_FALSE(ben->isEnabled());
    EXPECT_TRUE(dev->isEnabled());
    // Dev is marked while Ben still is, and then Ben is cleared. The result shows that clearing
    // takes away one username and leaves the other mark alone.
    hub()->busy()->mark(u"nb"_s, u"dev"_s);
    hub()->busy()->clear(u"nb"_s, u"ben"_s);
    settle();
    EXPECT_TRUE(ben->isEnabled());
    EXPECT_FALSE(dev->isEnabled());
}

TEST_F(TeamHubUi, SiteSwitchReadsTheOtherSitesTeam)
{
    server.on("GET", u"/clients/sw/team"_s, korvo::testing::always(200, R"([{"username": "zed", "email": "zed@sw.example",
        "role": "operator", "state": "active"}])"));
    FlClaims claims = claimsAt(u"nb"_s, FlRole::manager);
    // The user is a manager at both sites, so the roster may be read at either one after the
    // switch.
    claims.roles.append({u"sw"_s, FlRole::manager});
    makeContainer(claims);
    showHub(800);
    ASSERT_TRUE(listShown());
    // Switches the site under the open page; the hub has to drop the old roster and read the new
    // one by itself.
    container->read(currentClientIdProvider.notifier()).set(u"sw"_s);
    ASSERT_TRUE(settledUntil([&] { return qml.item(u"team-member-row-zed"_s) != nullptr; },
                             u"qml.item(team-member-row-zed) != nullptr"_s));
    // The other site's team has one member, so the count follows the switch together with the
    // rows.
    EXPECT_EQ(hub()->state().counts.value(0), u"1"_s);
    EXPECT_EQ(qml.item(u"team-member-row-ben"_s), nullptr);
}

// A flow still running for Ben at one site leaves the other site's Ben free.
TEST_F(TeamHubUi, ABusyMarkStaysWithItsSite)
{
    // The same username exists at both sites, so the site is the one thing that tells the two
    // marks apart.
    server.on("GET", u"/clients/sw/team"_s, korvo::testing::always(200, R"([{"username": "ben", "email": "ben@sw.example",
        "role": "operator", "state": "active"}])"));
    FlClaims claims = claimsAt(u"nb"_s, FlRole::manager);
    claims.roles.append({u"sw"_s, FlRole::manager});
    makeContainer(claims);
    showHub(800);
    ASSERT_TRUE(listShown());
    hub()->busy()->mark(u"nb"_s, u"ben"_s);
    settle();
    ASSERT_FALSE(qml.item(u"team-member-row-ben"_s)->isEnabled());

    container->read(currentClientIdProvider.notifier()).set(u"sw"_s);
    // Waits for the count and not for Ben's row, because a row with that name is there before and
    // after the switch. The first site has more members, so "1" can come only from the other one.
    ASSERT_TRUE(settledUntil([&] { return hub()->state().counts.value(0) == u"1"_s; }, u"the other site's team"_s));
    EXPECT_TRUE(qml.item(u"team-member-row-ben"_s)->isEnabled());
    // The list of usernames covers the current site. The mark at the first site is hidden here but
    // kept.
    EXPECT_TRUE(hub()->busy()->usernames().isEmpty());

    container->read(currentClientIdProvider.notifier()).set(u"nb"_s);
    // Coming back shows Ben as busy again without a new mark, which proves that switching away did
    // not clear it.
    ASSERT_TRUE(settledUntil([&] { return hub()->busy()->usernames() == QStringList{u"ben"_s}; }, u"back at the first site"_s));
    settle();
    EXPECT_FALSE(qml.item(u"team-member-row-ben"_s)->isEnabled());
}

TEST_F(TeamHubUi, PicturesAtThreeWidthsInThreeAppearances)
{
    makeContainer(claimsAt(u"nb"_s, FlRole::clientAdmin));
    for (int width : {500, 800, 1300}) {
        showHub(width, u"people"_s, 1500);
        // Each width is shown once and pictured in all three appearances, nine pictures together.
        // The name joins the width with the number of the appearance, so no picture replaces
        // another.
        for (auto mode : {ds::AppearanceMode::light, ds::AppearanceMode::dark, ds::AppearanceMode::highContrast})
            qml.picture(u"team"_s, u"hub-%1-%2"_s.arg(width).arg(int(mode)), mode);
    }
}

TEST_F(TeamHubUi, PressingARowOpensTheMemberSheet)
{
    makeContainer(claimsAt(u"nb"_s, FlRole::clientAdmin));
    showHub(800);
    qml.click(u"team-member-row-dev"_s);
    // The sheet does not have to be there as soon as the click returns, so the test waits for it.
    ASSERT_TRUE(settledUntil([&] { return qml.visibleItem(u"member-sheet"_s) != nullptr; },
                             u"qml.visibleItem(member-sheet) != nullptr"_s));
}

namespace {

class PartnerTeamUi : public TeamScreenFixture {
protected:
    void SetUp() override
    {
        // An override replaces the base SetUp, so it has to be called by hand. The partner's
        // answer is added after it.
        TeamScreenFixture::SetUp();
        // One member for each role gives three groups with one row each. Gus and Hana can manage,
        // which makes the "2 can manage" in the summary, and Ivo's expired invitation still counts
        // as a member.
        server.on("GET", u"/partners/hollis/team"_s, korvo::testing::always(200, R"([
          {"username": "gus", "email": "gus.hale@hollis.example", "name": "Gus Hale", "role": "client_admin",
           "origin": "partner", "origin_label": "Hollis Water Services", "state": "active"},
          {"username": "hana", "email": "hana.ito@hollis.example", "name": "Hana Ito", "role": "manager",
           "origin": "partner", "origin_label": "Hollis Water Services", "state": "active",
           "last_seen": "2026-11-04T13:00:00Z"},
          {"username": "ivo", "email": "ivo@hollis.example", "role": "operator", "origin": "partner",
           "origin_label": "Hollis Water Services", "state": "invite_expired"}
        ])"));
    }
    // Gives the same slug to the router and to the screen's partner property, because the screen
    // is loaded here directly from its file and both have to agree.
    QQuickItem *showPartner(const QString &slug, int width)
    {
        router.go(u"/team/partners/"_s + slug);
        QQuickItem *screen = qml.show(QUrl(u"qrc:/qt/qml/Korvo/Team/PartnerTeamScreen.qml"_s), QSize(width, 900),
                                      {{u"partner"_s, slug}});
        settle();
        return screen;
    }
    teamui::PartnerTeamModel *model() const
    {
        // Looks in the current page each time, because showPartner may have replaced the one a
        // test used before.
        return qml.shown() ? qml.shown()->findChild<teamui::PartnerTeamModel *>(u"partner-team-model"_s) : nullptr;
    }
};

} // namespace

TEST_F(PartnerTeamUi, AManagerOfThePartnerSeesOnlyWhoTheTeamIsFor)
{
    FlClaims claims = claimsAt(u"nb"_s, FlRole::manager);
    // Being a manager at the partner is not enough to read its team; the next test uses
    // clientAdmin, which is.
    claims.partnerRoles = {{u"hollis"_s, FlRole::manager}};
    makeContainer(claims);
    showPartner(u"hollis"_s, 800);
    ASSERT_NE(model(), nullptr);
    EXPECT_FALSE(model()->state().canRead);
    EXPECT_EQ(model()->state().noAccessTitle, u"The Hollis Water Services team is for Hollis Water Services admins"_s);
    // As on the hub, the claims settle this before any read, so the partner's roster is not
    // requested.
    EXPECT_EQ(requestsTo(u"/partners/hollis/team"_s), 0);
    // A slug that is not in the partner list names the partner in capitals.
    showPartner(u"acme-ops"_s, 800);
    EXPECT_EQ(model()->state().label, u"ACME-OPS"_s);
}

TEST_F(PartnerTeamUi, AClientAdminOfThePartnerSeesTheRosterByRole)
{
    FlClaims claims = claimsAt(u"nb"_s, FlRole::manager);
    // The role at the partner opens this page. The user is still no more than a manager at the
    // site.
    claims.partnerRoles = {{u"hollis"_s, FlRole::clientAdmin}};
    makeContainer(claims);
    showPartner(u"hollis"_s, 800);
    ASSERT_NE(model(), nullptr);
    ASSERT_TRUE(settledUntil([&] { return model()->status().phase == ScreenPhase::ready; },
                             u"model()->status().phase == ScreenPhase::ready"_s));
    settle();
    // At 800 wide the title has the inline form; at 500 below, the same team gets the stacked form
    // with the name first.
    EXPECT_EQ(model()->state().title, u"Team · Hollis Water Services"_s);
    EXPECT_EQ(model()->state().summary, u"3 members · 2 can manage this team"_s);
    EXPECT_EQ(model()->state().groups.size(), 3);
    EXPECT_NE(qml.visibleItem(u"partner-invite"_s), nullptr);
    EXPECT_NE(qml.visibleItem(u"team-member-row-ivo"_s), nullptr);
    for (auto mode : {ds::AppearanceMode::light, ds::AppearanceMode::dark, ds::AppearanceMode::highContrast})
        qml.picture(u"team"_s, u"partner-800-%1"_s.arg(int(mode)), mode);
    showPartner(u"hollis"_s, 500);
    EXPECT_EQ(model()->state().title, u"Hollis Water Services team"_s);
    qml.picture(u"team"_s, u"partner-500"_s, ds::AppearanceMode::light);

    // The refresh button reads the list again.
    const int before = requestsTo(u"/partners/hollis/team"_s);
    qml.click(u"partner-refresh"_s);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return requestsTo(u"/partners/hollis/team"_s) > before; },
                                          u"requestsTo(/partners/hollis/team) > before"_s));
}
