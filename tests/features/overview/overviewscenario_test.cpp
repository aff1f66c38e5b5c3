// Scenario across the overview's pieces: scripted dashboard and panel data
// through the real snapshot, the site's alerts through the real alarm
// conditions, and what the hero shows while one panel fails and comes back.
#include "data/alerts/activealertsprovider.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "features/overview/state/healthbreakdown.h"
#include "features/overview/state/herostate.h"
#include "features/overview/state/systemgroups.h"
#include "core/connectivity/connectivityproviders.h"
#include "ui/appearance/appearanceproviders.h"

#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <set>
#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// One key serves the dashboard, its cached copy and the panel keys. Its uid must match the one in
// the JSON, and alerts that should join a panel carry it too.
const SiteDashboardKey scKey{u"north-basin"_s, u"plant-overview"_s};

// Three stats graded green, then red from 90.
constexpr auto scDashboardJson = R"({"uid":"plant-overview","title":"Plant overview","panels":[
  {"id":1,"type":"stat","title":"Raw water flow","gridPos":{"x":0,"y":0,"w":6,"h":4},
   "fieldConfig":{"defaults":{"thresholds":{"mode":"absolute","steps":[
     {"color":"green","value":null},{"color":"red","value":90}]}},"overrides":[]}},
  {"id":2,"type":"stat","title":"Clearwell level","gridPos":{"x":6,"y":0,"w":6,"h":4},
   "fieldConfig":{"defaults":{"thresholds":{"mode":"absolute","steps":[
     {"color":"green","value":null},{"color":"red","value":90}]}},"overrides":[]}},
  {"id":3,"type":"stat","title":"Filtered turbidity","gridPos":{"x":12,"y":0,"w":6,"h":4},
   "fieldConfig":{"defaults":{"thresholds":{"mode":"absolute","steps":[
     {"color":"green","value":null},{"color":"red","value":90}]}},"overrides":[]}}]})";

// One frame with a single row: a time and a number. The sample time lies 100 seconds before the
// fetch time used by the overrides, and both are fixed so that no result depends on the clock.
QList<DataFrame> scFrames(double value)
{
    FieldValues times(true);
    times.appendNumber(1'700'000'000'000.0);
    FieldValues values;
    values.appendNumber(value);
    return {DataFrame({Field(u"time"_s, FieldType::time, times), Field(u"value"_s, FieldType::number, values)},
                      std::nullopt, u"A"_s)};
}

// The answers the fake providers give. They read it each time they run, so a test may edit it
// after start, but the edit shows only once the matching provider is invalidated.
struct ScScript {
    // A panel that is not failing needs an entry here. The lookup uses at(), which throws on a
    // missing id and would look like a failed load.
    std::map<int, double> values;
    // Checked before the values, so a failing panel needs no value, and one that has a value still
    // fails.
    std::set<int> failing;
    QList<Alert> alerts;
};

// Panel id and dashboard uid are set separately, so a test can build an alert that shares a panel
// id with this dashboard but belongs to another.
Alert scAlert(const QString &fingerprint, const QString &name, AlertSeverity severity, std::optional<int> panelId,
              const QString &dashboardUid)
{
    Alert alert;
    alert.fingerprint = fingerprint;
    alert.alertname = name;
    alert.severity = severity;
    alert.startsAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    alert.panelId = panelId;
    alert.dashboardUid = dashboardUid;
    return alert;
}

// A test fills the script, calls start and then settle, and reads the results. For each later step
// it edits the script, invalidates the provider concerned and settles again before reading.
class OverviewScenario : public ::testing::Test {
protected:
    // Builds the container once the script holds the first answers.
    void start()
    {
        // Appearance, target and connectivity are fixed, so the hero can change only through the
        // dashboard, the panel data and the alerts. The dark appearance also decides which colours
        // the readings get.
        std::vector<Override> overrides{
            overrideWithValue(resolvedAppearanceProvider, ds::AppearanceMode::dark),
            overrideWithValue(overviewTargetProvider, std::optional<OverviewTarget>(scKey)),
            overrideWithValue(onlineStatusProvider, true),
        };
        // A local copy of the shared pointer lets the lambdas share ownership of the script
        // without capturing the fixture.
        auto script = this->script;
        // The JSON is copied here, so a test that wants another dashboard must set it before
        // calling start.
        const QByteArray json = dashboardJson;
        overrides.push_back(overrideWith(dashboardProvider(scKey), [json](Ref) -> QCoro::Task<CachedData<Dashboard>> {
            co_return CachedData<Dashboard>{Dashboard::fromJson(QJsonDocument::fromJson(json).object()),
                                            QDateTime::fromMSecsSinceEpoch(1'700'000'100'000), false};
        }));
        // An empty cache leaves the scripted dashboard as the only source, so no earlier copy can
        // show first.
        overrides.push_back(overrideWith(cachedDashboardProvider(scKey),
                                         [](Ref) -> QCoro::Task<std::optional<CachedData<Dashboard>>> {
                                             co_return std::nullopt;
                                         }));
        // Both dashboards use panel ids 1 to 3 for their stats. A panel with another id would have
        // no scripted answer and settle would not wait for it.
        for (const int id : {1, 2, 3}) {
            overrides.push_back(overrideWith(panelDataProvider(PanelKey{scKey.uid, id, scKey.slug}),
                                             [script, id](Ref) -> QCoro::Task<PanelData> {
                                                 // The script is consulted on each run, which is how
                                                 // the same panel can fail first and answer on a
                                                 // retry. The exception ends up in the task and
                                                 // surfaces as the provider's error.
                                                 if (script->failing.count(id))
                                                     throw std::runtime_error("query failed");
                                                 co_return PanelData{scFrames(script->values.at(id)),
                                                                     QDateTime::fromMSecsSinceEpoch(1'700'000'100'000),
                                                                     false};
                                             }));
        }
        overrides.push_back(overrideWith(activeAlertsProvider, [script](Ref) -> QCoro::Task<QList<Alert>> {
            co_return QList<Alert>(script->alerts);
        }));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        // The empty listener is there to keep the hero provider in use between reads, so its
        // subscription has to be held for the length of the test.
        heroSub = container->listen(overviewHeroStateProvider, [](const ds::LumoHeroState &) {});
    }
    // The subscription goes first, then the container is disposed, and work still queued gets its
    // turn while the container object exists. Only then is it destroyed. The null check covers a
    // test that never called start.
    void TearDown() override
    {
        heroSub = {};
        if (container)
            container->dispose();
        korvo::testing::settleUntilQuiet();
        container.reset();
    }
    // Lets every load finish, and what follows from it.
    void settle()
    {
        // A load that failed is no longer loading, so a failing panel ends the wait as well.
        // Waiting for the sources alone is not enough: the snapshot, conditions and hero derive
        // from them, and the second call lets those catch up.
        korvo::testing::waitUntil([&] {
            if (container->read(activeAlertsProvider).isLoading())
                return false;
            for (const int id : {1, 2, 3}) {
                if (container->read(panelDataProvider(PanelKey{scKey.uid, id, scKey.slug})).isLoading())
                    return false;
            }
            return true;
        }, u"the loads"_s);
        korvo::testing::settleUntilQuiet();
    }
    ds::LumoHeroState hero() { return container->read(overviewHeroStateProvider); }
    // The three statistics as spoken, one a line.
    std::string stats()
    {
        // Held in a local because heroStatsOf gets a pointer into it. An absent snapshot becomes a
        // null pointer.
        const std::optional<OverviewSnapshot> snapshot = container->read(overviewSnapshotProvider);
        QStringList out;
        for (const HeroStat &stat : heroStatsOf(container->read(alarmConditionsProvider),
                                                snapshot ? &*snapshot : nullptr, ds::FernloColors::dark()))
            out.append(stat.spoken());
        return out.join(u'\n').toStdString();
    }
    // Only marks one panel's data for reloading. Call settle afterwards, or the old reading may
    // still be seen.
    void retry(int panelId) { container->invalidate(panelDataProvider(PanelKey{scKey.uid, panelId, scKey.slug})); }

    QByteArray dashboardJson = scDashboardJson;
    std::shared_ptr<ScScript> script = std::make_shared<ScScript>();
    std::unique_ptr<ProviderContainer> container;
    Subscription heroSub;
};

TEST_F(OverviewScenario, APanelFailingWhileTheHeroShowsItsStatistics)
{
    // 40 and 55 lie under the red step at 90, so these two are the healthy ones. Panel 3 has no
    // value because it fails.
    script->values = {{1, 40}, {2, 55}};
    script->failing = {3};
    // Both alerts name panel 3, but the second belongs to another dashboard. Joining therefore has
    // to compare the dashboard uid as well as the panel id.
    script->alerts = {scAlert(u"17"_s, u"Turbidity high"_s, AlertSeverity::critical, 3, scKey.uid),
                      scAlert(u"18"_s, u"Chlorine pump"_s, AlertSeverity::warning, 3, u"water-quality"_s)};
    start();
    settle();
    // The alert stands on a panel that has no data: it counts alone, and
    // the other dashboard's alert with the same panel id never joins.
    const AlarmConditions conditions = container->read(alarmConditionsProvider);
    // A breach needs a reading, and panel 3 has none, so its critical alert is counted as an alert
    // only.
    EXPECT_TRUE(conditions.panelBreaches.isEmpty());
    EXPECT_EQ(conditions.criticalAlerts.size(), 1);
    EXPECT_EQ(conditions.warningAlerts.size(), 1);
    // 2 healthy panels, 1 warning and 1 critical. The warning is the other dashboard's alert,
    // which counts for the site although it joins no panel here.
    EXPECT_EQ(hero(), ds::LumoHeroState(ds::LumoHeroAlarm{2, 1, 1, u"Turbidity high"_s}));
    EXPECT_EQ(stats(), "CRITICAL CONDITIONS: 1, 1 alarm · 0 breaches\n"
                       "UNWATCHED: 0, none breaching\n"
                       "ASSETS ONLINE: 2 / 3, reporting fresh data");

    // The alerts clear while the panel still fails: two healthy readings and
    // one that could not be loaded never read as all normal.
    script->alerts.clear();
    // Clearing the script changes nothing by itself. The alerts are fetched again only after this.
    container->invalidate(activeAlertsProvider);
    settle();
    EXPECT_EQ(hero(), ds::LumoHeroState(ds::LumoHeroNoData{}));
    EXPECT_EQ(stats(), "CRITICAL CONDITIONS: 0, Nothing standing\n"
                       "UNWATCHED: 0, none breaching\n"
                       "ASSETS ONLINE: 2 / 3, reporting fresh data");

    // Its retry answers, out of limits and with no alert rule: an unwatched breach.
    script->failing.clear();
    // 96 is past the step at 90, so the panel now grades as an alarm.
    script->values[3] = 96;
    retry(3);
    settle();
    // With no alert to name, the label falls back to the panel's title.
    EXPECT_EQ(hero(), ds::LumoHeroState(ds::LumoHeroAlarm{2, 0, 1, u"Filtered turbidity"_s}));
    EXPECT_EQ(stats(), "CRITICAL CONDITIONS: 1, 0 alarms · 1 breach\n"
                       "UNWATCHED: 1, no alert rule\n"
                       "ASSETS ONLINE: 3 / 3, reporting fresh data");

    // Another panel's reload fails: it keeps its last reading, nothing else moves.
    script->failing = {1};
    retry(1);
    settle();
    EXPECT_EQ(hero(), ds::LumoHeroState(ds::LumoHeroAlarm{2, 0, 1, u"Filtered turbidity"_s}));
    EXPECT_EQ(stats(), "CRITICAL CONDITIONS: 1, 0 alarms · 1 breach\n"
                       "UNWATCHED: 1, no alert rule\n"
                       "ASSETS ONLINE: 3 / 3, reporting fresh data");

    // The alert rule fires for the breach and is acknowledged: one condition, joined.
    Alert joined = scAlert(u"19"_s, u"Turbidity high"_s, AlertSeverity::critical, 3, scKey.uid);
    // Set before the alert is copied into the script, since a later change to the local would not
    // reach it.
    joined.acknowledged = true;
    script->alerts = {joined};
    container->invalidate(activeAlertsProvider);
    settle();
    const AlarmConditions after = container->read(alarmConditionsProvider);
    ASSERT_EQ(after.panelBreaches.size(), 1);
    // The alert now has a reading to attach to, so it joins the breach. The total stays at 1 and
    // only the split moves, from 0 alarms and 1 breach to 1 alarm and 0 breaches.
    EXPECT_TRUE(after.panelBreaches[0].joined.has_value());
    EXPECT_FALSE(after.unackedCritical);
    EXPECT_EQ(after.critical(), 1);
    EXPECT_EQ(stats(), "CRITICAL CONDITIONS: 1, 1 alarm · 0 breaches\n"
                       "UNWATCHED: 0, none breaching\n"
                       "ASSETS ONLINE: 3 / 3, reporting fresh data");
    // The one standing alert is acknowledged, so the badge has nothing to count, even though the
    // critical condition itself remains.
    EXPECT_EQ(container->read(unackedAlertBadgeProvider), (UnackedAlertBadge{false, 0}));
}

// Percentage steps without min or max over a "latest" query's one row: the
// display processor colours 95 on 0..100, red past 80 %, and every part of
// the overview must count what the tile shows in red.
constexpr auto scPercentDashboardJson = R"({"uid":"plant-overview","title":"Plant overview","panels":[
  {"id":100,"type":"row","title":"Clearwell","gridPos":{"x":0,"y":0,"w":24,"h":1}},
  {"id":1,"type":"stat","title":"Clearwell level","gridPos":{"x":0,"y":1,"w":6,"h":4},
   "fieldConfig":{"defaults":{"unit":"percent","thresholds":{"mode":"percentage","steps":[
     {"color":"green","value":null},{"color":"orange","value":50},{"color":"red","value":80}]}},"overrides":[]}},
  {"id":2,"type":"stat","title":"Clearwell inflow","gridPos":{"x":6,"y":1,"w":6,"h":4},
   "fieldConfig":{"defaults":{"thresholds":{"mode":"absolute","steps":[
     {"color":"green","value":null},{"color":"red","value":90}]}},"overrides":[]}},
  {"id":101,"type":"row","title":"Filters","gridPos":{"x":0,"y":5,"w":24,"h":1}},
  {"id":3,"type":"stat","title":"Filter runtime","gridPos":{"x":0,"y":6,"w":6,"h":4},
   "fieldConfig":{"defaults":{"thresholds":{"mode":"absolute","steps":[
     {"color":"green","value":null},{"color":"red","value":90}]}},"overrides":[]}}]})";

TEST_F(OverviewScenario, AOneRowPercentageReadingDrawnRedIsCountedAsAnAlarmEverywhere)
{
    // Has to come before start, which takes its own copy of the JSON.
    dashboardJson = scPercentDashboardJson;
    // 95 on 0..100 is 95 %, past the red step at 80 %. The other two use absolute steps, and 40
    // and 20 lie under their 90.
    script->values = {{1, 95}, {2, 40}, {3, 20}};
    start();
    settle();
    const std::optional<OverviewSnapshot> s = container->read(overviewSnapshotProvider);
    ASSERT_TRUE(s);
    // Points into the snapshot held in the local above, so it stays valid to the end of the test.
    const PanelReading *level = s->readingOf(1);
    ASSERT_TRUE(level);
    // The theme must be for the same appearance that start fixes, or the two reds could differ.
    EXPECT_EQ(level->color, KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark).getColorByName(u"red"_s))
        << "the tile draws it red";
    EXPECT_EQ(level->health, HealthLevel::alarm) << "graded as the colour says";
    EXPECT_EQ(s->plantHealth.healthy, 2);

    // The breach, the hero, the statistics and the promoted group all count it.
    const AlarmConditions conditions = container->read(alarmConditionsProvider);
    ASSERT_EQ(conditions.criticalPanelBreaches().size(), 1);
    // The limit is given as a value, not a share: 80 % of 0..100 is 80.
    EXPECT_EQ(breachInfoFor(conditions.criticalPanelBreaches()[0].reading), (BreachInfo{80, true}));
    EXPECT_EQ(hero(), ds::LumoHeroState(ds::LumoHeroAlarm{2, 0, 1, u"Clearwell level"_s}));
    EXPECT_EQ(stats(), "CRITICAL CONDITIONS: 1, 0 alarms · 1 breach\n"
                       "UNWATCHED: 1, no alert rule\n"
                       "ASSETS ONLINE: 3 / 3, reporting fresh data");
    // The two row panels split the dashboard into two groups: Clearwell with panels 1 and 2, and
    // Filters with panel 3.
    const QList<CcGroup> groups = *composeOverviewCached(s->dashboard);
    ASSERT_EQ(groups.size(), 2);
    const QList<CcGroup> promoted = promoteGroups(groups, &*s);
    EXPECT_EQ(promoted[0].title, u"Clearwell"_s);
    // Of the two Clearwell panels only the level is in alarm, so the group has one fault.
    EXPECT_EQ(groupHealthOf(promoted[0], &*s).faults, 1);
    EXPECT_EQ(groupsHeaderNote(groups, &*s), std::optional<QString>(u"1 needs attention · promoted first"_s));
    const HealthBreakdown breakdown = healthBreakdownOf(*s, [](int) { return false; });
    const QList<ContributionRow> rows = contributionRows(groups, *s, &breakdown, conditions);
    ASSERT_FALSE(rows.isEmpty());
    // The one critical reading is the level. Both panels of the group have thresholds, which gives
    // the 2.
    EXPECT_EQ(rows[0].accessibleLabel(), u"Clearwell: 1 critical, 2 threshold readings"_s);

    // The reading falls back under the orange step: the colour and the grade move together.
    script->values[1] = 30;
    // 30 % is under the orange step at 50 %, so the panel returns to green. Only this panel is
    // reloaded.
    retry(1);
    settle();
    const std::optional<OverviewSnapshot> calm = container->read(overviewSnapshotProvider);
    ASSERT_TRUE(calm && calm->readingOf(1));
    EXPECT_EQ(calm->readingOf(1)->health, HealthLevel::healthy);
    // With the breach gone and no alerts scripted, all three panels report healthy, and the hero
    // may say so because none is failing or pending.
    EXPECT_EQ(hero(), ds::LumoHeroState(ds::LumoHeroHealthy{3}));
}

} // namespace
