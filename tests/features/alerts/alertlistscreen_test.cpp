// The alert list screen's state: landing, breach group, severity filter,
// arrival banner, history window, last resolution and measures.
#include "features/alerts/state/alertlistscreenstate.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Drives the screen's state object directly, with no window, router or provider container. Tests
// hand build() the alerts, the breaches and an address, and read back what to show and whether a
// landing is due. A reported landing has no effect until the caller passes it to applyLanding, and
// locationAfterLanding works out the cleaned address separately. The state object remembers the
// filter, the arrival id and the breach group between builds, so the order of calls inside a test
// is part of what it checks.
PanelBreach screenBreach(int panelId, bool critical)
{
    PanelBreach b;
    b.critical = critical;
    b.panel.id = panelId;
    return b;
}

Alert screenAlert(const QString &id, AlertSeverity severity = AlertSeverity::warning)
{
    Alert a;
    a.fingerprint = id;
    a.alertname = u"Rule "_s + id;
    a.severity = severity;
    return a;
}

QList<int> screenPanelIds(const QList<PanelBreach> &breaches)
{
    QList<int> ids;
    for (const PanelBreach &b : breaches)
        ids.append(b.panel.id);
    return ids;
}

AlertListBuildInput screenInput(QList<Alert> alerts, QList<PanelBreach> breaches = {},
                               std::optional<QString> location = u"/alerts"_s)
{
    // The first member is optional, so a list given here counts as loaded even when it is empty.
    // Tests that need the loading state write the braces themselves with std::nullopt.
    return {std::move(alerts), std::move(breaches), std::move(location)};
}

} // namespace

TEST(AlertListScreen, LandingOnCriticalWaitsForTheAlerts)
{
    AlertListScreenState state(AlertsLanding::critical);
    // With no alerts yet the landing is held back rather than dropped: the next build, with the
    // same address and a loaded list, reports it.
    AlertListBuild build = state.build({std::nullopt, {}, u"/alerts?show=critical"_s});
    EXPECT_FALSE(build.landingToApply) << "still loading";
    EXPECT_TRUE(state.severityFilter().isEmpty());

    build = state.build(screenInput({screenAlert(u"1"_s, AlertSeverity::critical)}, {}, u"/alerts?show=critical"_s));
    ASSERT_TRUE(build.landingToApply);
    EXPECT_EQ(*build.landingToApply, AlertsLanding::critical);
    state.applyLanding(*build.landingToApply);
    EXPECT_EQ(state.severityFilter(), QSet<AlertSeverity>{AlertSeverity::critical});
    EXPECT_EQ(locationAfterLanding(u"/alerts?show=critical"_s), u"/alerts"_s);
    // Uses the default "/alerts" address, which is what the landing leaves behind. The landing has
    // been used up, so a rebuild must not set the filter a second time.
    EXPECT_FALSE(state.build(screenInput({screenAlert(u"1"_s)})).landingToApply) << "applied once";

    // A landing replaces an earlier filter.
    state.toggleSeverity(AlertSeverity::info);
    // The filter holds critical and info at this point. Landing on critical leaves only critical,
    // so applyLanding sets the filter instead of adding to it.
    state.applyLanding(AlertsLanding::critical);
    EXPECT_EQ(state.severityFilter(), QSet<AlertSeverity>{AlertSeverity::critical});
}

TEST(AlertListScreen, BreachesLandingWithAnAlertIdKeepsOnlyTheId)
{
    const QString address = u"/alerts?show=breaches&alertId=7"_s;
    AlertListScreenState state(AlertsLanding::breaches);
    // One warning breach beside one standing alert is the case that stays collapsed by default, so
    // the expansion seen after applyLanding can only come from the landing.
    const AlertListBuild build = state.build(screenInput({screenAlert(u"7"_s)}, {screenBreach(3, false)}, address));
    ASSERT_TRUE(build.landingToApply);
    EXPECT_EQ(build.arrivalAlertId, std::optional<QString>(u"7"_s)) << "the banner shows";
    EXPECT_FALSE(build.breachesExpanded) << "only a warning breach while alerts stand";
    state.applyLanding(*build.landingToApply);
    EXPECT_EQ(state.breachRevealCount(), 1);
    // Same input as the first build. Only applyLanding lies between them, and it both raised the
    // reveal count and opened the group.
    EXPECT_TRUE(state.build(screenInput({screenAlert(u"7"_s)}, {screenBreach(3, false)}, address)).breachesExpanded);
    EXPECT_EQ(locationAfterLanding(address), u"/alerts?alertId=7"_s);
}

TEST(AlertListScreen, AddressesAfterALanding)
{
    // An empty "next" means the address needs no replacing. Only "show" is taken out, and only on
    // /alerts; the other parameters keep their order but are written again, which is why the space
    // in x=a%20b comes back as a plus sign.
    const struct {
        QString location;
        std::optional<QString> next;
    } cases[] = {
        {u"/alerts?show=breaches"_s, u"/alerts"_s},
        {u"/alerts?alertId=7&show=critical&x=a%20b"_s, u"/alerts?alertId=7&x=a+b"_s},
        {u"/alerts?show=all"_s, u"/alerts"_s}, // the screen never lands on "all", so never asks
        {u"/alerts"_s, std::nullopt},
        {u"/alerts?alertId=7"_s, std::nullopt},
        {u"/dashboards?show=breaches"_s, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(locationAfterLanding(c.location), c.next) << c.location.toStdString();
    // An unknown "show" is no landing at all: the address stays as it is.
    AlertListScreenState state(AlertsLanding::tryParse(u"all"));
    // The parse gives no landing for "all", so build reports none. The address is therefore left
    // alone, even though locationAfterLanding would strip that parameter if it were asked.
    EXPECT_FALSE(state.build(screenInput({screenAlert(u"1"_s)}, {}, u"/alerts?show=all"_s)).landingToApply);
}

TEST(AlertListScreen, ArrivalBannerFollowsTheAlertId)
{
    AlertListScreenState state;
    // Each call builds on the same state, so every expectation below also depends on the calls
    // before it.
    const auto arrival = [&](const std::optional<QString> &location) {
        return state.build(screenInput({screenAlert(u"7"_s)}, {}, location)).arrivalAlertId;
    };
    EXPECT_FALSE(arrival(u"/alerts"_s));
    EXPECT_FALSE(arrival(u"/alerts?alertId=%20%20"_s)) << "blank counts as none";
    EXPECT_FALSE(arrival(std::nullopt)) << "no router";
    EXPECT_EQ(arrival(u"/alerts?alertId=%207%20"_s), std::optional<QString>(u"7"_s)) << "trimmed";
    // The 7 comes from the call before, as this address carries no id. Losing the id from the
    // address does not close the banner; dismissArrival does.
    EXPECT_EQ(arrival(u"/alerts"_s), std::optional<QString>(u"7"_s)) << "stays without an id";
    state.dismissArrival();
    // The dismissal belongs to the id it was made for. Id 7 stays hidden, while 8 shows although
    // the list holds only alert 7.
    EXPECT_FALSE(arrival(u"/alerts?alertId=7"_s)) << "same id after dismissal";
    EXPECT_EQ(arrival(u"/alerts?alertId=8"_s), std::optional<QString>(u"8"_s)) << "another id";
    EXPECT_EQ(arrival(u"/alerts?alertId=9"_s), std::optional<QString>(u"9"_s)) << "names the new one";
}

TEST(AlertListScreen, BreachGroupOpensForCriticalOrAnEmptySite)
{
    AlertListScreenState state;
    const QList<Alert> standing{screenAlert(u"1"_s)};

    // Critical first, each part in its own order.
    AlertListBuild build = state.build(screenInput(standing, {screenBreach(1, false), screenBreach(2, true), screenBreach(3, false), screenBreach(4, true)}));
    // Breaches 1 to 4 come in with 2 and 4 critical. The critical ones move to the front and
    // neither part is reordered, giving 2, 4, 1, 3.
    EXPECT_EQ(screenPanelIds(build.breaches), (QList<int>{2, 4, 1, 3}));
    EXPECT_TRUE(build.breachesExpanded);

    // Only warnings while alerts stand: collapsed; a newly critical one reopens it.
    AlertListScreenState warm;
    EXPECT_FALSE(warm.build(screenInput(standing, {screenBreach(1, false), screenBreach(2, false)})).breachesExpanded);
    // The argument is how the group stands now, not how it should become: false opens it and true,
    // further down, closes it.
    warm.toggleBreaches(false);
    EXPECT_TRUE(warm.build(screenInput(standing, {screenBreach(1, false), screenBreach(2, false)})).breachesExpanded);
    warm.toggleBreaches(true);
    EXPECT_FALSE(warm.build(screenInput(standing, {screenBreach(1, false), screenBreach(2, false)})).breachesExpanded);
    // Breach 2 was a warning in the build before and is critical in this one. That change
    // overrides the group having just been closed by hand.
    EXPECT_TRUE(warm.build(screenInput(standing, {screenBreach(1, false), screenBreach(2, true)})).breachesExpanded)
        << "a breach turning critical reopens the group";
    // The group changed three times, opened by hand, closed by hand and reopened by the critical
    // breach, yet the count is 2, so not every change adds to it.
    EXPECT_EQ(warm.breachRevealCount(), 2);

    // An empty site: the filter goes and the group opens by itself.
    AlertListScreenState empty;
    empty.toggleSeverity(AlertSeverity::warning);
    // Absent alerts are not an empty site. Until a list has loaded, the build must leave the
    // user's filter and the group as they are.
    EXPECT_FALSE(empty.build({std::nullopt, {screenBreach(1, false)}, u"/alerts"_s}).breachesExpanded) << "loading";
    EXPECT_FALSE(empty.severityFilter().isEmpty());
    // Here the list is loaded and empty, so a single warning breach is enough to open the group,
    // and the build itself clears the filter.
    EXPECT_TRUE(empty.build(screenInput({}, {screenBreach(1, false)})).breachesExpanded);
    EXPECT_TRUE(empty.severityFilter().isEmpty());
}

TEST(AlertListScreen, SeverityAndHistoryChoices)
{
    AlertListScreenState state;
    EXPECT_EQ(state.historyWindowKey(), u"24h"_s);
    state.chooseHistoryWindow(u"7d"_s);
    EXPECT_EQ(state.historyWindowKey(), u"7d"_s);
    state.toggleSeverity(AlertSeverity::warning);
    state.toggleSeverity(AlertSeverity::critical);
    EXPECT_EQ(state.severityFilter(), (QSet<AlertSeverity>{AlertSeverity::warning, AlertSeverity::critical}));
    state.toggleSeverity(AlertSeverity::warning);
    EXPECT_EQ(state.severityFilter(), QSet<AlertSeverity>{AlertSeverity::critical});
}

TEST(AlertListScreen, ANewLandingFromTheRouteIsPendingAgain)
{
    AlertListScreenState state(AlertsLanding::critical);
    ASSERT_TRUE(state.build(screenInput({screenAlert(u"1"_s)})).landingToApply);
    // The arguments are the route's previous landing and its new one. Going from critical to none
    // is the landing's own address change coming back, and it must not set off another landing.
    state.updateLanding(AlertsLanding::critical, std::nullopt); // "show" stripped
    EXPECT_FALSE(state.pendingLanding());
    state.updateLanding(std::nullopt, AlertsLanding::breaches);
    EXPECT_EQ(state.pendingLanding(), std::optional<AlertsLanding>(AlertsLanding::breaches));
    ASSERT_TRUE(state.build(screenInput({screenAlert(u"1"_s)})).landingToApply);
    // The build above has already handed this landing out. An unchanged value from the route does
    // not make it pending again, otherwise each route update would repeat it.
    state.updateLanding(AlertsLanding::breaches, AlertsLanding::breaches);
    EXPECT_FALSE(state.pendingLanding()) << "the same landing again";
}

TEST(AlertListScreen, LastResolvedFromTheFleetStatus)
{
    FleetStatus fleet;
    const QDateTime resolved = QDateTime::fromSecsSinceEpoch(1765000000, Qt::UTC);
    // The fleet is keyed by the site's slug, "north", not by its display name "North". A site with
    // no resolution, a site missing from the map, no site and no fleet all give an empty result.
    fleet.insert(u"north"_s, SiteHealth{2, resolved});
    fleet.insert(u"south"_s, SiteHealth{0, std::nullopt});
    EXPECT_EQ(lastResolvedAt(Site{u"North"_s, u"north"_s}, &fleet), std::optional<QDateTime>(resolved));
    EXPECT_FALSE(lastResolvedAt(Site{u"South"_s, u"south"_s}, &fleet));
    EXPECT_FALSE(lastResolvedAt(Site{u"East"_s, u"east"_s}, &fleet));
    EXPECT_FALSE(lastResolvedAt(std::nullopt, &fleet));
    EXPECT_FALSE(lastResolvedAt(Site{u"North"_s, u"north"_s}, nullptr));
}

TEST(AlertListScreen, Measures)
{
    // The pairs 599/600 and 1199/1200 pin both sides of each form factor change. The inset equals
    // the gutter until half the width beyond 1600 is larger: 1664 gives 32, still the gutter, 1800
    // gives 100 and 2000 gives 200.
    const struct {
        double width;
        AlertListFormFactor formFactor;
        double gutter;
        double inset;
    } cases[] = {
        {375, AlertListFormFactor::compact, 16, 16},   {599, AlertListFormFactor::compact, 16, 16},
        {600, AlertListFormFactor::medium, 24, 24},    {1199, AlertListFormFactor::medium, 24, 24},
        {1200, AlertListFormFactor::large, 32, 32},    {1664, AlertListFormFactor::large, 32, 32},
        {1800, AlertListFormFactor::large, 32, 100},   {2000, AlertListFormFactor::large, 32, 200},
    };
    for (const auto &c : cases) {
        const AlertListLayout layout = alertListLayout(c.width);
        EXPECT_EQ(layout.formFactor, c.formFactor) << c.width;
        EXPECT_EQ(layout.gutter, c.gutter) << c.width;
        EXPECT_EQ(layout.sideInset, c.inset) << c.width;
    }
}
