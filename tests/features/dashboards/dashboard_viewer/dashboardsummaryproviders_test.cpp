// The summary providers against an in-memory dashboard and scripted panel
// data: readings, section tallies and page summary, equal results that do not
// notify, and the key's members going with their last watcher.
#include "dashboard_state/dashboardsummaryproviders.h"
#include "features/dashboard_viewer/state/summarystrip.h"
#include "features/dashboard_viewer/ui/dashboardsummarymodel.h"

#include "data/sitedata/pipeline/paneldata.h"
#include "ui/appearance/appearanceproviders.h"

#include "http/spin.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimer>

#include <map>
#include <set>
#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::waitUntil;

namespace {

// Thresholds on 0..100: normal below 80, warning from 80, alarm from 90.
constexpr auto sprovDashboardJson = R"({
  "uid": "pumps", "title": "Pumps",
  "templating": {"list": [{"name": "line", "type": "custom", "current": {"text": "A", "value": "A"}}]},
  "panels": [
    {"id": 1, "type": "stat", "title": "Pressure $line", "fieldConfig": {"defaults": {"min": 0, "max": 100,
      "thresholds": {"mode": "absolute", "steps": [{"color": "green", "value": null},
        {"color": "orange", "value": 80}, {"color": "red", "value": 90}]}}, "overrides": []}},
    {"id": 2, "type": "timeseries", "title": "Trend"},
    {"id": 10, "type": "row", "title": "Open", "collapsed": false, "panels": []},
    {"id": 11, "type": "gauge", "title": "Level", "fieldConfig": {"defaults": {"min": 0, "max": 100,
      "thresholds": {"mode": "absolute", "steps": [{"color": "green", "value": null},
        {"color": "orange", "value": 80}, {"color": "red", "value": 90}]}}, "overrides": []}},
    {"id": 12, "type": "bargauge", "title": "Flow"},
    {"id": 20, "type": "row", "title": "Closed", "collapsed": true, "panels": [
      {"id": 21, "type": "stat", "title": "Speed"},
      {"id": 22, "type": "stat", "title": "Temperature", "fieldConfig": {"defaults": {"min": 0, "max": 100,
        "thresholds": {"mode": "absolute", "steps": [{"color": "green", "value": null},
          {"color": "orange", "value": 80}, {"color": "red", "value": 90}]}}, "overrides": []}},
      {"id": 23, "type": "timeseries", "title": "Trend 2"}]}
  ]
})";

// Every panel needs a place on the grid.
QJsonObject sprovWithGrid(QJsonObject panel)
{
    // The cell is the same for all the panels, 6 by 4 at the origin, so they overlap. The tests
    // below check readings, sections and counts, never positions.
    panel.insert(u"gridPos"_s, QJsonObject{{u"x"_s, 0}, {u"y"_s, 0}, {u"w"_s, 6}, {u"h"_s, 4}});
    if (panel.contains(u"panels"_s)) {
        QJsonArray nested = panel.value(u"panels"_s).toArray();
        // QJsonValueRef writes through to the array, so assigning to `child` replaces the element
        // in place. `nested` is itself a copy of the row's array, which is why it must be inserted
        // back afterwards.
        for (QJsonValueRef child : nested)
            child = sprovWithGrid(child.toObject());
        // Without this the panels folded inside a closed row, such as 21 to 23 in row 20, would
        // keep no place of their own.
        panel.insert(u"panels"_s, nested);
    }
    return panel;
}

// Builds the page most tests start from. Five panels show single values: 1 on its own, 11 and 12
// after the open row 10, and 21 and 22 nested in the closed row 20. Panels 2 and 23 are charts,
// which are counted but give no reading.
Dashboard sprovDashboard()
{
    QJsonObject json = QJsonDocument::fromJson(sprovDashboardJson).object();
    QJsonArray panels = json.value(u"panels"_s).toArray();
    // Walks the top-level panels; sprovWithGrid reaches the nested ones by calling itself.
    for (QJsonValueRef panel : panels)
        panel = sprovWithGrid(panel.toObject());
    json.insert(u"panels"_s, panels);
    return Dashboard::fromJson(json);
}

// The appearance a test switches.
class SprovAppearance : public Notifier<ds::AppearanceMode> {
public:
    // Starts dark, so a test that sets light makes a real change. setState is what tells the
    // providers watching this notifier.
    ds::AppearanceMode build() override { return ds::AppearanceMode::dark; }
    void set(ds::AppearanceMode mode) { setState(mode); }
};
const NotifierProvider<SprovAppearance> sprovAppearanceProvider(u"sprovAppearanceProvider"_s);

// The site's slug comes first here and the dashboard's uid second. PanelKey takes them the other
// way round, uid, panel id, slug, so the two must not be filled by position from each other.
const SiteDashboardKey sprovKey{u"north"_s, u"pumps"_s};

// One frame for query A with a time column and a number column of a single row, so the panel's
// reading is simply `value`. The time is fixed, which keeps two calls with the same value equal.
QList<DataFrame> sprovFrames(double value)
{
    FieldValues times(true);
    times.appendNumber(1'700'000'000'000.0);
    FieldValues values;
    values.appendNumber(value);
    return {DataFrame({Field(u"time"_s, FieldType::time, times), Field(u"value"_s, FieldType::number, values)},
                      std::nullopt, u"A"_s)};
}

// What each panel's data does: a value, a failure, or never arriving.
struct SprovScript {
    // A panel id found in neither this map, `frames` nor `failing` never answers; panel 21 relies
    // on that to stay pending.
    std::map<int, double> values;
    std::map<int, QList<DataFrame>> frames; // wins over values
    std::set<int> failing;
    // The override awaits this timer's timeout signal. As nothing starts it, the load stays
    // suspended until its container lets go of it.
    QTimer never; // never started: pending loads wait on it
};

// Holds one container over a scripted dashboard. The panel overrides look at the script each time
// they run, so a test changes an answer by editing the script and then invalidating the panel. A
// test that needs another dashboard resets the container and calls start again.
class DashboardSummaryProvidersTest : public ::testing::Test {
protected:
    void SetUp() override { start(sprovDashboard()); }
    // Also puts the script's values and failures back to their defaults, so a test that calls
    // start itself has to edit those afterwards. `frames` and `runs` are left as they are.
    void start(const Dashboard &dashboard)
    {
        // With the thresholds at 80 and 90, panel 1 is in alarm at 95, panel 11 in warning at 85
        // and panel 22 normal at 10. Panel 12 fails and panel 21 has no entry, so it stays
        // pending.
        script->values = {{1, 95}, {11, 85}, {22, 10}};
        script->failing = {12};
        const QDateTime fetched = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
        std::vector<Override> overrides{
            overrideWith(resolvedAppearanceProvider, [](Ref &ref) { return ref.watch(sprovAppearanceProvider); }),
            overrideWithValue(dashboardProvider(sprovKey), CachedData<Dashboard>{dashboard, fetched}),
        };
        // The five single-value panels get scripted data. The charts 2 and 23 get none, since the
        // tests expect them to be counted without being read.
        for (const int id : {1, 11, 12, 21, 22}) {
            // A local copy of the shared pointer, so the override's lambda shares ownership of the
            // script and does not reach it through the fixture.
            auto script = this->script;
            overrides.push_back(overrideWith(panelDataProvider(PanelKey{sprovKey.uid, id, sprovKey.slug}),
                                             [script, id, fetched](Ref) -> QCoro::Task<PanelData> {
                                                 // Counted before the outcome is chosen, so a refetch
                                                 // shows up in `runs` even when it fails or gives the
                                                 // same answer as before.
                                                 ++script->runs;
                                                 // The order of these checks is the script's
                                                 // precedence: a failure beats frames, and frames
                                                 // beat a value. To make a failing panel answer, a
                                                 // test must first take its id out of `failing`.
                                                 if (script->failing.count(id))
                                                     throw std::runtime_error("query failed");
                                                 if (script->frames.count(id))
                                                     co_return PanelData{script->frames.at(id), fetched, false};
                                                 // Suspends on the timer that is never started.
                                                 // Without this the lookup below would throw for an
                                                 // id without a value, and the panel would count as
                                                 // failed instead of pending.
                                                 if (!script->values.count(id))
                                                     co_await qCoro(&script->never, &QTimer::timeout);
                                                 // The same fetched instant goes out on every run, so
                                                 // a refetch differs from the last answer only if the
                                                 // script changed.
                                                 co_return PanelData{sprovFrames(script->values.at(id)), fetched,
                                                                     false};
                                             }));
        }
        container = std::make_unique<ProviderContainer>(std::move(overrides));
    }
    void TearDown() override
    {
        // The subscription is dropped before the container it listens in. Settling afterwards lets
        // the work that both leave queued run out before the next test.
        subscription = {};
        container.reset();
        korvo::testing::settleUntilQuiet();
    }

    struct Script : SprovScript {
        int runs = 0;
    };
    // Waits until every scripted panel has answered.
    bool settled()
    {
        return waitUntil([&] {
            // Three readings means panels 1, 11 and 22, and the one unavailable is 12. Panel 21
            // stays pending for good, so waiting for nothing pending would never end. The
            // condition fits the default script alone; tests that change who answers wait on their
            // own numbers.
            const DashboardReadings readings = container->read(dashboardReadingStatesProvider(sprovKey));
            return readings.readings.size() == 3 && readings.unavailable == 1;
        });
    }
    void invalidatePanel(int id)
    {
        // Makes the panel's data load again, reading the script as it stands when the load runs.
        container->invalidate(panelDataProvider(PanelKey{sprovKey.uid, id, sprovKey.slug}));
    }

    // Members are destroyed in reverse order, so even without TearDown the subscription would go
    // before the container, and the container before the fixture's hold on the script.
    std::shared_ptr<Script> script = std::make_shared<Script>();
    std::unique_ptr<ProviderContainer> container;
    Subscription subscription;
};

} // namespace

TEST_F(DashboardSummaryProvidersTest, SummarisesReadingsSectionsAndTheWorst)
{
    // The empty listener is there to keep the summary, and the providers it is built from, alive
    // between the reads below. They are dropped once nobody watches them.
    subscription = container->listen(dashboardSummaryProvider(sprovKey), [](const DashboardPageSummary &) {});
    ASSERT_TRUE(settled());

    const DashboardReadings readings = container->read(dashboardReadingStatesProvider(sprovKey));
    ASSERT_EQ(readings.readings.size(), 3);
    EXPECT_EQ(readings.readings[0].panel.id, 1);
    // Panel 1 stands before the first row, so it belongs to no section.
    EXPECT_EQ(readings.readings[0].sectionId, std::nullopt);
    // The title goes through the dashboard's variables.
    EXPECT_EQ(readings.readings[0].panel.title, u"Pressure A"_s);
    EXPECT_EQ(readings.readings[0].state.label, u"Pressure A"_s);
    // 95 is past the alarm step at 90.
    EXPECT_EQ(readings.readings[0].state.family, SafetyFamily::alarm);
    EXPECT_EQ(readings.readings[1].panel.id, 11);
    // An open row has an empty panel list of its own; the panels that follow it up to the next row
    // are its section. Panel 11 therefore belongs to 10, and its 85 lies between the warning step
    // at 80 and the alarm step at 90.
    EXPECT_EQ(readings.readings[1].sectionId, 10);
    EXPECT_EQ(readings.readings[1].state.family, SafetyFamily::warning);
    // Inside the collapsed section, though not on screen.
    EXPECT_EQ(readings.readings[2].panel.id, 22);
    EXPECT_EQ(readings.readings[2].sectionId, 20);
    EXPECT_EQ(readings.pending, 1);     // 21 never answers
    EXPECT_EQ(readings.unavailable, 1); // 12 failed
    EXPECT_EQ(readings.charts, 2);

    const SectionCountsIndex sections = container->read(sectionCountsProvider(sprovKey));
    // Alarms come first, warnings second and the number of readings last. Section 10 holds panels
    // 11 and 12, but 12 failed, so the tally is one warning out of one reading.
    EXPECT_EQ(sections.of(10), (SectionCounts{0, 1, 0, 0, 0, 1}));
    // Panel 22 reads a normal 10, which raises no band's count and only the number of readings.
    // Panel 21 is still pending and is not counted.
    EXPECT_EQ(sections.of(20), (SectionCounts{0, 0, 0, 0, 0, 1}));
    // An id that is no section gives an empty tally, not an error.
    EXPECT_EQ(sections.of(30), SectionCounts{});
    EXPECT_EQ(sections.sections.size(), 2); // panel 1 sits under no section

    const DashboardPageSummary summary = container->read(dashboardSummaryProvider(sprovKey));
    // The whole page: panel 1 in alarm, 11 in warning and 22 normal make three readings. The
    // failed and the pending panel are reported beside the counts, not in them.
    EXPECT_EQ(summary.counts, (SectionCounts{1, 1, 0, 0, 0, 3}));
    ASSERT_TRUE(summary.worst.has_value());
    EXPECT_EQ(summary.worst->panel.id, 1);
    EXPECT_EQ(summary.pending, 1);
    EXPECT_EQ(summary.unavailable, 1);
    EXPECT_EQ(summary.charts, 2);
}

// A panel whose overrides its reader refuses is summarised as its own tile
// draws it, without them, instead of failing the whole summary.
TEST_F(DashboardSummaryProvidersTest, APanelWithUnreadableOverridesIsReadWithoutThem)
{
    // SetUp has already built a container for the plain dashboard. It goes first, so that two
    // containers do not share the script.
    container.reset();
    Dashboard dashboard = sprovDashboard();
    // A mapping of type "nope" is one the override reader does not know, so reading this panel's
    // overrides fails as a whole.
    const FieldOverride broken{OverrideMatcher{u"byName"_s, u"value"_s},
                               {OverrideProperty{u"mappings"_s, QJsonArray{QJsonObject{{u"type"_s, u"nope"_s}}}}}};
    for (Panel &panel : dashboard.panels) {
        if (panel.id == 1) {
            // Makes sure there is a field configuration to append to, since the field is optional.
            if (!panel.fieldConfig)
                panel.fieldConfig = FieldConfig{};
            panel.fieldConfig->overrides.append(broken);
        }
    }
    start(dashboard);
    subscription = container->listen(dashboardSummaryProvider(sprovKey), [](const DashboardPageSummary &) {});
    ASSERT_TRUE(settled());
    const DashboardReadings readings = container->read(dashboardReadingStatesProvider(sprovKey));
    EXPECT_EQ(readings.readings[0].panel.id, 1);
    // The thresholds sit in the panel's defaults, not in its overrides, so 95 still reads as an
    // alarm once the overrides are left out.
    EXPECT_EQ(readings.readings[0].state.family, SafetyFamily::alarm);
    EXPECT_EQ(readings.unavailable, 1) << "only the failing query";
}

// Every query failing: the page is not normal, and the strip says so.
TEST_F(DashboardSummaryProvidersTest, EveryReadingFailingIsNotAllNormal)
{
    // Changed before the first listen, so the panels' first runs already see it. Panel 21 fails
    // here instead of hanging, because the failure check comes before the one for a missing value.
    script->failing = {1, 11, 12, 21, 22};
    subscription = container->listen(dashboardSummaryProvider(sprovKey), [](const DashboardPageSummary &) {});
    // Waits on the summary itself, as settled() would wait for three readings that never come.
    ASSERT_TRUE(waitUntil([&] { return container->read(dashboardSummaryProvider(sprovKey)).unavailable == 5; }));
    const DashboardPageSummary summary = container->read(dashboardSummaryProvider(sprovKey));
    EXPECT_EQ(summary.counts.readings, 0);
    EXPECT_NE(summaryFormOf(summary), SummaryForm::allNormal);
    // A page without readings still names its two charts, then says how many panels could not be
    // read.
    EXPECT_EQ(summaryLine(summary, false, true), u"No readings · 2 charts · 5 unavailable"_s);

    // Answers without data are no better.
    const QList<DataFrame> empty{DataFrame({}, std::nullopt, u"A"_s)};
    // The failures have to be cleared as well as the frames set, since a failure wins over frames.
    script->failing.clear();
    for (const int id : {1, 11, 12, 21, 22})
        script->frames[id] = empty;
    // A second loop, so that all the new frames are in place before the first panel loads again.
    for (const int id : {1, 11, 12, 21, 22})
        invalidatePanel(id);
    // A panel that answered without data counts as a reading here, five of them, and again under
    // noData. The line below nevertheless says "No readings", because not one of the five has a
    // value to show.
    ASSERT_TRUE(waitUntil([&] { return container->read(dashboardSummaryProvider(sprovKey)).counts.readings == 5; }));
    const DashboardPageSummary noData = container->read(dashboardSummaryProvider(sprovKey));
    EXPECT_EQ(noData.counts.noData, 5);
    EXPECT_EQ(summaryLine(noData, false, true), u"No readings · 2 charts · 5 no data"_s);
}

// A bar-gauge bank counts its worst row, in the page and in its section.
TEST_F(DashboardSummaryProvidersTest, ABarGaugeBankCountsItsWorstRow)
{
    // The container from SetUp goes before start builds another for the changed dashboard.
    container.reset();
    Dashboard dashboard = sprovDashboard();
    for (Panel &panel : dashboard.panels) {
        if (panel.id == 12)
            panel.fieldConfig = dashboard.panels.first().fieldConfig; // 80 warning, 90 alarm
    }
    // start marks panel 12 as failing again, which is why the failures are cleared after it and
    // not before.
    start(dashboard);
    FieldValues times(true);
    times.appendNumber(1'700'000'000'000.0);
    QList<Field> fields{Field(u"time"_s, FieldType::time, times)};
    // Three number fields in one frame become three rows of the bank. 10 is normal, while 85 and
    // 84 are both warnings, so picking the right row takes more than the band: 85 is 5 past the
    // step at 80 and 84 is 4 past it. F2 is neither first nor last, so position cannot give the
    // answer by luck.
    for (const auto &[name, value] : {std::pair{u"F1"_s, 10.0}, {u"F2"_s, 85.0}, {u"F3"_s, 84.0}}) {
        FieldValues values;
        values.appendNumber(value);
        fields.append(Field(name, FieldType::number, values));
    }
    script->failing.clear();
    script->frames[12] = {DataFrame(fields, std::nullopt, u"A"_s)};
    subscription = container->listen(dashboardSummaryProvider(sprovKey), [](const DashboardPageSummary &) {});
    // Four readings now: 1, 11, 12 and 22. Nothing fails any more, so settled() would not come
    // true here.
    ASSERT_TRUE(waitUntil([&] { return container->read(dashboardReadingStatesProvider(sprovKey)).readings.size() == 4; }));

    const DashboardReadings readings = container->read(dashboardReadingStatesProvider(sprovKey));
    // Readings follow the page's order, so 12 takes the third place, between 11 and the folded 22.
    EXPECT_EQ(readings.readings[2].panel.id, 12);
    EXPECT_EQ(readings.readings[2].state.family, SafetyFamily::warning);
    // The bank is one reading that carries its worst row's value.
    EXPECT_EQ(readings.readings[2].state.value, 85.0);
    // Panel 11 at 85 and the bank at 85 make two warnings out of two readings. Counting rows
    // instead of panels would give four readings.
    EXPECT_EQ(container->read(sectionCountsProvider(sprovKey)).of(10), (SectionCounts{0, 2, 0, 0, 0, 2}));
    EXPECT_EQ(container->read(dashboardSummaryProvider(sprovKey)).counts, (SectionCounts{1, 2, 0, 0, 0, 4}));
}

TEST_F(DashboardSummaryProvidersTest, EqualResultsDoNotNotify)
{
    int changes = 0;
    subscription = container->listen(dashboardSummaryProvider(sprovKey),
                                     [&changes](const DashboardPageSummary &) { ++changes; });
    ASSERT_TRUE(settled());
    // How often the summary changes while the panels come in is not fixed, so later counts are
    // compared with this baseline.
    const int settledChanges = changes;
    const int runs = script->runs;

    // Fetched again with the same answer: the summary is the same value.
    invalidatePanel(22);
    // An equal result gives no notification to wait for, so the test waits for the refetch to
    // start and then settles, which gives a wrong notification time to arrive.
    ASSERT_TRUE(waitUntil([&] { return script->runs > runs; }));
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(changes, settledChanges);

    // A real change does notify, once.
    script->values[22] = 99;
    // 99 in place of 10 moves panel 22 from normal to alarm.
    invalidatePanel(22);
    ASSERT_TRUE(waitUntil([&] { return changes > settledChanges; }));
    // The wait above ends at the first notification; settling lets a second one, if there were
    // any, be counted too.
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(changes, settledChanges + 1);
    const DashboardPageSummary summary = container->read(dashboardSummaryProvider(sprovKey));
    // Panel 1 at 95 and panel 22 at 99.
    EXPECT_EQ(summary.counts.alarm, 2);
    EXPECT_EQ(summary.worst->panel.id, 22); // 9 into the alarm band against 5

    // A panel whose data fails after having loaded counts as unavailable.
    script->failing.insert(22);
    invalidatePanel(22);
    ASSERT_TRUE(waitUntil([&] { return container->read(dashboardSummaryProvider(sprovKey)).unavailable == 2; }));
    // The earlier 99 is not kept once the refetch fails. Panels 1 and 11 are the two readings
    // left, and 12 and 22 are the two unavailable.
    EXPECT_EQ(container->read(dashboardSummaryProvider(sprovKey)).counts.readings, 2);
}

// A page of hundreds of panels starts their data a slice a turn, not all in
// one, and still tallies every one of them.
TEST_F(DashboardSummaryProvidersTest, AVeryLargePageStartsItsReadingsASliceATurnAndCountsEveryOne)
{
    // Large enough that one turn does not start them all, which the checks after the first read
    // depend on.
    constexpr int count = 400;
    QJsonArray panels;
    for (int i = 0; i < count; ++i)
        panels.append(sprovWithGrid(QJsonObject{{u"id"_s, 1000 + i}, {u"type"_s, u"stat"_s}, {u"title"_s, u"P"_s}}));
    const Dashboard large = Dashboard::fromJson(QJsonObject{{u"uid"_s, u"large"_s}, {u"title"_s, u"Large"_s}, {u"panels"_s, panels}});
    const SiteDashboardKey key{sprovKey.slug, u"large"_s};
    // Shared by all the overrides, so it is the total number of loads started on the page.
    auto runs = std::make_shared<int>(0);
    std::vector<Override> overrides{
        overrideWithValue(resolvedAppearanceProvider, ds::AppearanceMode::dark),
        overrideWithValue(dashboardProvider(key), CachedData<Dashboard>{large, QDateTime::currentDateTimeUtc()}),
    };
    for (int i = 0; i < count; ++i) {
        overrides.push_back(overrideWith(panelDataProvider(PanelKey{key.uid, 1000 + i, key.slug}),
                                         [runs](Ref) -> QCoro::Task<PanelData> {
                                             ++*runs;
                                             co_return PanelData{sprovFrames(10), QDateTime::currentDateTimeUtc(),
                                                                 false};
                                         }));
    }
    ProviderContainer local(std::move(overrides));
    const Subscription watching = local.listen(dashboardReadingStatesProvider(key), [](const DashboardReadings &) {});

    // Read straight after listening, without running the event loop, so what is seen is the first
    // slice: some loads started, but not all.
    const DashboardReadings first = local.read(dashboardReadingStatesProvider(key));
    EXPECT_LT(*runs, count);
    EXPECT_GT(*runs, 0);
    // If 50 loads had started, at least 350 panels would be pending. More is allowed, as a started
    // load need not have answered yet.
    EXPECT_GE(first.pending, count - *runs); // not started yet: pending, not failed
    // Each panel is either read or pending at this point, so none is lost between slices.
    EXPECT_EQ(first.readings.size() + first.pending, count);
    EXPECT_EQ(first.unavailable, 0);
    ASSERT_TRUE(waitUntil([&] { return local.read(dashboardReadingStatesProvider(key)).readings.size() == count; }));
    const DashboardReadings all = local.read(dashboardReadingStatesProvider(key));
    EXPECT_EQ(all.pending, 0);
    EXPECT_EQ(all.unavailable, 0);
    // Exactly one load per panel: the later slices do not start the earlier ones again.
    EXPECT_EQ(*runs, count);
}

TEST_F(DashboardSummaryProvidersTest, ADashboardNotLoadedGivesTheEmptyValue)
{
    const SiteDashboardKey other{u"north"_s, u"missing"_s};
    // Declared before the container, so it is destroyed after it, and the suspended load never
    // awaits a timer that is gone.
    QTimer never;
    ProviderContainer local({overrideWithValue(resolvedAppearanceProvider, ds::AppearanceMode::dark),
                             overrideWith(dashboardProvider(other), [&never](Ref) -> QCoro::Task<CachedData<Dashboard>> {
                                 co_await qCoro(&never, &QTimer::timeout);
                                 co_return CachedData<Dashboard>{};
                             })});
    const Subscription watch = local.listen(dashboardSummaryProvider(other), [](const DashboardPageSummary &) {});
    // While the dashboard itself is loading, the readings are the default value, with nothing
    // pending, since no panel is known yet.
    EXPECT_EQ(local.read(dashboardReadingStatesProvider(other)), DashboardReadings{});
    const DashboardPageSummary summary = local.read(dashboardSummaryProvider(other));
    EXPECT_EQ(summary, DashboardPageSummary{});
    EXPECT_TRUE(summary.hasNoReadings());
}

TEST_F(DashboardSummaryProvidersTest, ModelFollowsTheSummaryAndLetsGo)
{
    {
        // The inner block ends the model's life, which is the only thing watching the summary in
        // this test.
        DashboardSummaryModel model;
        QSignalSpy changed(&model, &DashboardSummaryModel::summaryChanged);
        model.setSlug(sprovKey.slug);
        model.setDashboardUid(sprovKey.uid);
        // The slug and uid are set first, so the model knows its key by the time it gets a
        // container.
        model.attachTo(*container);
        ASSERT_TRUE(waitUntil([&] { return model.summary().value.worst.has_value(); }));
        EXPECT_EQ(model.summary().worstPanelId(), 1);
        const qsizetype count = changed.count();
        // Panel 11 answers 85 again, so the summary stays equal and the model has nothing to
        // signal.
        invalidatePanel(11);
        korvo::testing::settleUntilQuiet();
        EXPECT_EQ(changed.count(), count);
        EXPECT_TRUE(container->exists(dashboardSummaryProvider(sprovKey)));
    }
    // With its last watcher gone the family's members go.
    ASSERT_TRUE(waitUntil([&] { return !container->exists(dashboardReadingStatesProvider(sprovKey)); }));
    // Checked without another wait: by the time the readings have gone, the summary built from
    // them has gone too.
    EXPECT_FALSE(container->exists(dashboardSummaryProvider(sprovKey)));
}

TEST_F(DashboardSummaryProvidersTest, StripJumpsToTheWorstPanel)
{
    korvo::testing::QmlFixture qml({.appFonts = true});
    qml.settler = [] { korvo::testing::settleUntilQuiet(); };
    // The strip's model finds its providers through the engine, so the container is attached
    // before any QML is made.
    attachContainer(&qml.engine, container.get());
    QQuickItem *root = qml.showSource(R"qml(
import QtQuick
import Korvo.DashboardViewer

Item {
    property int jumpedTo: -1
    DashboardSummaryStrip {
        objectName: "strip"
        width: parent.width
        slug: "north"
        dashboardUid: "pumps"
        onJump: (panelId) => jumpedTo = panelId
    }
}
)qml", QSize(900, 64));
    ASSERT_TRUE(root);
    QQuickItem *body = qml.item(u"summary-strip-body"_s);
    ASSERT_TRUE(body);
    // The strip can be clicked only once its body is enabled; before that the click would go
    // nowhere and jumpedTo would stay -1.
    ASSERT_TRUE(waitUntil([&] { return body->isEnabled(); }));
    qml.click(qml.item(u"summary-strip-tap"_s));
    EXPECT_EQ(root->property("jumpedTo").toInt(), 1);
    // The items go while the container still exists, and the engine then forgets it before
    // TearDown destroys it.
    qml.clear();
    attachContainer(&qml.engine, nullptr);
}

TEST_F(DashboardSummaryProvidersTest, AnAppearanceChangeRecoloursTheSummary)
{
    subscription = container->listen(dashboardSummaryProvider(sprovKey), [](const DashboardPageSummary &) {});
    ASSERT_TRUE(settled());
    const DashboardPageSummary dark = container->read(dashboardSummaryProvider(sprovKey));
    ASSERT_TRUE(dark.worst.has_value());
    // The third segment is the alarm band: the steps are green, orange from 80 and red from 90.
    const QColor darkRed = dark.worst->state.segments.at(2).color;

    // The fixture's override of the resolved appearance watches this notifier, so the change
    // reaches the summary the way a switch in the app would.
    container->read(sprovAppearanceProvider.notifier()).set(ds::AppearanceMode::light);
    ASSERT_TRUE(waitUntil([&] { return container->read(dashboardSummaryProvider(sprovKey)) != dark; }));
    const DashboardPageSummary light = container->read(dashboardSummaryProvider(sprovKey));
    // Colours are part of the summary's value, so a new appearance makes it unequal and notifies.
    // The worst panel and the counts do not depend on colours and stay.
    EXPECT_NE(light.worst->state.segments.at(2).color, darkRed);
    EXPECT_EQ(light.worst->panel.id, 1);
    EXPECT_EQ(light.counts, dark.counts);
}

// Panels that could not be read are tiles the page cannot show: the summary
// counts them as unavailable and never reads "All normal" beside them, while
// a text panel's leftover query refuses nothing.
TEST_F(DashboardSummaryProvidersTest, RefusedPanelsAreUnavailableAndNeverAllNormal)
{
    // Edits the panel array before the grid places are added, so that panels a case appends get a
    // place as well.
    const auto withPanels = [](const std::function<void(QJsonArray &)> &change) {
        QJsonObject json = QJsonDocument::fromJson(sprovDashboardJson).object();
        QJsonArray panels = json.value(u"panels"_s).toArray();
        change(panels);
        for (QJsonValueRef panel : panels)
            panel = sprovWithGrid(panel.toObject());
        json.insert(u"panels"_s, panels);
        return Dashboard::fromJson(json);
    };
    // A target with "expr" and no SQL is one this site refuses on a panel that needs data.
    const QJsonArray nonSql{QJsonObject{{u"refId"_s, u"A"_s}, {u"expr"_s, u"up"_s}}};
    const QJsonObject text{{u"id"_s, 40}, {u"type"_s, u"text"_s}, {u"targets"_s, nonSql}};
    const QJsonObject refusedStat{{u"id"_s, 41}, {u"type"_s, u"stat"_s}, {u"targets"_s, nonSql}};
    struct Case {
        const char *name;
        Dashboard dashboard;
        SummaryForm form;
        // The panels expected to give a reading. The wait below uses it, so a wrong number shows
        // up as a timeout.
        int readings;
        int unavailable;
    };
    const Case cases[] = {
        {"a text panel with a leftover query", withPanels([&](QJsonArray &p) { p.append(text); }),
         SummaryForm::allNormal, 5, 0},
        {"a stat panel with a non-SQL query", withPanels([&](QJsonArray &p) { p.append(refusedStat); }),
         SummaryForm::partlyRead, 5, 1},
        {"a closed row that does not read keeps its readings",
         withPanels([&](QJsonArray &p) {
             // Index 5 is the closed row 20; the entries before it are 1, 2, 10, 11 and 12.
             QJsonObject row = p[5].toObject();
             // A number where the row's repeat should be text makes the row itself unreadable. Its
             // folded panels must still count: 21 and 22 give their readings, and the refused stat
             // is the one unavailable.
             row.insert(u"repeat"_s, 3);
             QJsonArray nested = row.value(u"panels"_s).toArray();
             nested.append(refusedStat);
             row.insert(u"panels"_s, nested);
             p[5] = row;
         }),
         SummaryForm::partlyRead, 5, 1},
        {"every summarised panel refused",
         withPanels([&](QJsonArray &p) {
             // Puts the refused query on panels 1, 2, 11 and 12, so the expected four unavailable
             // include the chart.
             for (QJsonValueRef panel : p) {
                 QJsonObject o = panel.toObject();
                 if (o.value(u"type"_s) != u"row"_s)
                     o.insert(u"targets"_s, nonSql);
                 panel = o;
             }
             // The loop does not reach the panels nested in row 20, so the row is replaced by an
             // empty one. Otherwise 21 and 22 would still give readings.
             p[5] = QJsonObject{{u"id"_s, 20}, {u"type"_s, u"row"_s}};
         }),
         SummaryForm::nothingRead, 0, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a container of its own, and the last one's leftover work has run out
        // before the next is built.
        subscription = {};
        container.reset();
        korvo::testing::settleUntilQuiet();
        start(c.dashboard);
        // Set after start, which writes the defaults back. All five panels now answer a normal 10,
        // so the cases differ by their refused panels alone.
        script->values = {{1, 10}, {11, 10}, {12, 10}, {21, 10}, {22, 10}};
        script->failing.clear();
        subscription = container->listen(dashboardSummaryProvider(sprovKey), [](const DashboardPageSummary &) {});
        ASSERT_TRUE(waitUntil([&] {
            const DashboardPageSummary summary = container->read(dashboardSummaryProvider(sprovKey));
            // Both conditions are needed: readings may reach their number while another panel is
            // still on its way.
            return summary.pending == 0 && summary.counts.readings == c.readings;
        }));
        const DashboardPageSummary summary = container->read(dashboardSummaryProvider(sprovKey));
        EXPECT_EQ(summary.unavailable, c.unavailable);
        EXPECT_EQ(summaryFormOf(summary), c.form);
        const QString line = summaryLine(summary, false, true);
        if (c.unavailable > 0) {
            EXPECT_FALSE(line.contains(u"All normal"_s)) << line.toStdString();
            // The count of unavailable panels ends the line, so someone reading it sees that the
            // page is not complete.
            EXPECT_TRUE(line.endsWith(QString::number(c.unavailable) + u" unavailable"_s)) << line.toStdString();
        } else {
            EXPECT_TRUE(line.startsWith(u"All normal · 5 readings"_s)) << line.toStdString();
        }
    }
}
