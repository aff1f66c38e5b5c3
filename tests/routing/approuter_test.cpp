/*
 * Drives AppRouter through a fake environment and checks which pages it shows. Each branch, such
 * as 1 for dashboards or 4 for settings, keeps a stack of pages, and a full-window page can lie
 * over the shell or replace it. Navigation passes a redirect that depends on the shared FakeState,
 * so a test changes the state and then navigates or calls refresh() to see the effect. Page ids
 * tell a kept page from a new one at the same place.
 */
#include "router/fakerouterenvironment.h"

#include "routing/approuter.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace korvo::routing;
using namespace korvo::routing::test;

namespace {

QStringList locations(const QList<RoutePage> &pages)
{
    QStringList out;
    for (const RoutePage &p : pages)
        out << p.location;
    return out;
}

class Router : public ::testing::Test {
protected:
    Router()
    {
        // Signed in is the default; a test that wants another starting state has to change it
        // before its first call of router().
        state->snapshot = signedIn();
        state->sections = sampleSections(flags);
    }
    AppRouter &router()
    {
        // The router is built on first use, because its starting location already depends on the
        // session in state.
        if (!m_router)
            m_router = std::make_unique<AppRouter>(std::make_unique<FakeRouterEnvironment>(state));
        return *m_router;
    }

    std::shared_ptr<FakeState> state = std::make_shared<FakeState>();
    std::shared_ptr<SettingsFlags> flags = std::make_shared<SettingsFlags>();

private:
    std::unique_ptr<AppRouter> m_router;
};

TEST_F(Router, StartsAtTheRootAndTheRedirectMovesIt)
{
    state->snapshot = RedirectSnapshot{};
    EXPECT_EQ(router().location(), u"/splash"_s);
    EXPECT_FALSE(router().shellShown());
    ASSERT_NE(router().fullWindowPage(), nullptr);
    EXPECT_EQ(router().fullWindowPage()->match.kind, RouteKind::splash);

    state->snapshot = signedIn();
    router().refresh();
    EXPECT_EQ(router().location(), u"/"_s);
    EXPECT_TRUE(router().shellShown());
    EXPECT_EQ(router().fullWindowPage(), nullptr);
    EXPECT_EQ(locations(router().branchStack(0)), QStringList{u"/"_s});
}

TEST_F(Router, GoSetsTheBranchStackAndKeepsTheOthers)
{
    router().go(u"/alerts?show=critical"_s);
    router().go(u"/dashboards/d/abc?focusPanel=2"_s);
    EXPECT_EQ(router().currentBranch(), 1);
    // go() puts the parent page under the target, so a detail opened directly still has a list to
    // return to.
    EXPECT_EQ(locations(router().branchStack(1)), (QStringList{u"/dashboards"_s, u"/dashboards/d/abc?focusPanel=2"_s}));
    EXPECT_EQ(router().branchStack(1).last().arguments.uid, u"abc"_s);
    EXPECT_EQ(router().branchStack(1).last().arguments.focusPanel, 2);
    EXPECT_EQ(locations(router().branchStack(2)), QStringList{u"/alerts?show=critical"_s});
    const quint64 root = router().branchStack(1).first().id;
    const quint64 detail = router().branchStack(1).last().id;

    router().go(u"/team?tab=oncall"_s);
    EXPECT_EQ(router().currentBranch(), 3);
    EXPECT_EQ(router().branchStack(1).last().id, detail) << "other branches keep their pages";

    // Pages are matched between the old stack and the new one: /dashboards is in both and keeps
    // its id, while abc and xyz are different pages.
    router().go(u"/dashboards/d/xyz"_s);
    EXPECT_EQ(router().branchStack(1).first().id, root) << "a page that stays is kept";
    EXPECT_NE(router().branchStack(1).last().id, detail);
}

// The team hub keeps its page across a tab switch (only the query
// changes) and takes the new tab; other routes make a new page.
TEST_F(Router, TheTeamHubKeepsItsPageWhenOnlyTheTabChanges)
{
    router().go(u"/team?tab=oncall"_s);
    const quint64 hub = router().branchStack(3).last().id;
    router().go(u"/team?tab=escalation"_s);
    ASSERT_EQ(router().branchStack(3).size(), 1);
    EXPECT_EQ(router().branchStack(3).last().id, hub);
    EXPECT_EQ(router().branchStack(3).last().location, u"/team?tab=escalation"_s);
    EXPECT_EQ(router().branchStack(3).last().arguments.tab, TeamTab::escalation);
    router().go(u"/team"_s);
    EXPECT_EQ(router().branchStack(3).last().id, hub);
    EXPECT_EQ(router().branchStack(3).last().arguments.tab, TeamTab::people);
    // The hub now lies below the partner page and still keeps its id, so adding a page on top does
    // not rebuild it.
    router().go(u"/team/partners/hollis"_s);
    EXPECT_EQ(router().branchStack(3).first().id, hub);
    EXPECT_NE(router().branchStack(3).last().id, hub);

    router().go(u"/alerts?show=critical"_s);
    const quint64 alerts = router().branchStack(2).last().id;
    router().go(u"/alerts?show=breaches"_s);
    EXPECT_NE(router().branchStack(2).last().id, alerts) << "only the team hub keeps its page";
}

TEST_F(Router, GoBranchResumesOrReturnsToTheRoot)
{
    router().go(u"/dashboards/d/abc"_s);
    router().go(u"/alerts"_s);
    // false resumes the branch as it was left; true cuts it back to its root page, which keeps its
    // id.
    router().goBranch(1, false);
    EXPECT_EQ(router().currentBranch(), 1);
    EXPECT_EQ(router().location(), u"/dashboards/d/abc"_s);
    EXPECT_EQ(router().branchStack(1).size(), 2);

    const quint64 root = router().branchStack(1).first().id;
    router().goBranch(1, true);
    EXPECT_EQ(router().location(), u"/dashboards"_s);
    EXPECT_EQ(router().branchStack(1).size(), 1);
    EXPECT_EQ(router().branchStack(1).first().id, root);

    router().goBranch(4, false); // never opened: its root
    EXPECT_EQ(router().location(), u"/settings"_s);

    // Resuming passes the redirect: a section hidden since it was left.
    router().go(u"/settings/security"_s);
    router().goBranch(0, false);
    // The flags were handed to sampleSections in the constructor, so switching one hides the
    // section without building the list again. Branch 4 was left at /settings/security, and the
    // redirect on return drops that page.
    flags->security = false;
    router().goBranch(4, false);
    EXPECT_EQ(router().location(), u"/settings"_s);
    EXPECT_EQ(router().branchStack(4).size(), 1);
}

TEST_F(Router, PushAndPop)
{
    router().go(u"/dashboards"_s);
    EXPECT_FALSE(router().canPop());
    // push() adds to the current stack whatever is on top; go() to b would have left only
    // /dashboards below it.
    router().push(u"/dashboards/d/a"_s);
    router().push(u"/dashboards/d/b"_s);
    EXPECT_EQ(locations(router().branchStack(1)), (QStringList{u"/dashboards"_s, u"/dashboards/d/a"_s, u"/dashboards/d/b"_s}));

    // This route takes the full window, so it covers the shell instead of joining branch 1, whose
    // stack is back in view after pop().
    router().push(u"/whats-new"_s);
    EXPECT_TRUE(router().shellShown());
    ASSERT_NE(router().fullWindowPage(), nullptr);
    EXPECT_EQ(router().fullWindowPage()->match.kind, RouteKind::whatsNew);
    EXPECT_EQ(router().location(), u"/whats-new"_s);

    router().pop();
    EXPECT_EQ(router().fullWindowPage(), nullptr);
    EXPECT_EQ(router().location(), u"/dashboards/d/b"_s);
    router().pop();
    router().pop();
    EXPECT_EQ(router().location(), u"/dashboards"_s);
    EXPECT_FALSE(router().canPop());
    router().pop(); // nothing below the root
    EXPECT_EQ(router().location(), u"/dashboards"_s);

    // There is no refresh() here: push() passes the redirect itself, and the login location
    // carries the wanted page, percent-encoded, in from.
    state->snapshot = signedOut();
    router().push(u"/whats-new"_s);
    EXPECT_EQ(router().location(), u"/login?from=%2Fwhats-new"_s);
    EXPECT_FALSE(router().shellShown()) << "a redirected push replaces the shell";
    EXPECT_FALSE(router().canPop());
}

TEST_F(Router, RefreshFollowsTheSessionAndLeavingTheShellEndsTheBranches)
{
    router().go(u"/dashboards/d/abc"_s);
    // The spy is attached after the first navigation, so it counts only what the refreshes cause.
    QSignalSpy changed(&router(), &AppRouter::changed);
    router().refresh();
    EXPECT_EQ(changed.count(), 0) << "nothing moved";

    state->snapshot = signedOut();
    router().refresh();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(router().location(), u"/login?from=%2Fdashboards%2Fd%2Fabc"_s);
    EXPECT_FALSE(router().shellShown());
    for (int b = 0; b < kBranchCount; ++b)
        EXPECT_TRUE(router().branchStack(b).isEmpty());

    state->snapshot = signedIn();
    router().refresh();
    // Once signed in, the redirect leads on to the location held in from, and the cleared branch
    // is built again with its parent page.
    EXPECT_EQ(router().location(), u"/dashboards/d/abc"_s);
    EXPECT_EQ(router().branchStack(1).size(), 2);
}

TEST_F(Router, SyncsTheSiteAndSurvivesARefreshFromIt)
{
    state->snapshot.activeSiteSlug = u"north"_s;
    state->snapshot.currentClientId = u"south"_s;
    // The integrator's listeners may refresh while the redirect runs.
    state->onSetClientId = [this](const QString &) { router().refresh(); };
    router().go(u"/alerts"_s);
    // One entry means that the refresh() called from inside the redirect neither set the id again
    // nor started an endless round.
    EXPECT_EQ(state->clientIdsSet, QStringList{u"north"_s});
    EXPECT_EQ(router().location(), u"/alerts"_s);
}

TEST_F(Router, UnknownLocationsShowTheErrorScreen)
{
    router().go(u"/dashboards"_s);
    router().go(u"/no/such/page"_s);
    EXPECT_FALSE(router().shellShown());
    ASSERT_NE(router().fullWindowPage(), nullptr);
    EXPECT_EQ(router().fullWindowPage()->match.kind, RouteKind::routeError);
    EXPECT_EQ(router().fullWindowPage()->arguments.location, u"/no/such/page"_s);
    // The error page replaces everything, including the dashboards page before it, so there is
    // nothing to pop back to.
    EXPECT_FALSE(router().canPop());

    router().go(u"/"_s);
    EXPECT_TRUE(router().shellShown());
    EXPECT_EQ(router().currentBranch(), 0);
}

TEST_F(Router, TheDevPagesExistOnlyWhereTheEnvironmentRoutesThem)
{
    router().go(u"/dev/readings"_s);
    ASSERT_NE(router().fullWindowPage(), nullptr);
    EXPECT_EQ(router().fullWindowPage()->match.kind, RouteKind::routeError);

    state->devRoutes = true;
    // A second router is built after the flag is set, since the first was made while the dev
    // routes were off.
    AppRouter dev(std::make_unique<FakeRouterEnvironment>(state));
    dev.go(u"/dev/readings"_s);
    EXPECT_TRUE(dev.shellShown());
    EXPECT_EQ(dev.currentBranch(), 1);
    ASSERT_EQ(dev.branchStack(1).size(), 1);
    EXPECT_EQ(dev.branchStack(1).first().match.kind, RouteKind::devReadings);
    EXPECT_EQ(dev.location(), u"/dev/readings"_s);
}

TEST_F(Router, SettingsBackToTravelsWithTheNavigation)
{
    router().go(u"/settings/security"_s, SettingsBackTo{u"Settings"_s});
    EXPECT_EQ(router().branchStack(4).last().arguments.backToTitle, u"Settings"_s);
    EXPECT_TRUE(router().branchStack(4).last().match.selfAnimated);
    // The location is the same as before, but the title belongs to one navigation and must not
    // carry over to the next.
    router().go(u"/settings/security"_s);
    EXPECT_FALSE(router().branchStack(4).last().arguments.backToTitle.has_value());
}

} // namespace
