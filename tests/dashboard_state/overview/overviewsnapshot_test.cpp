// The overview snapshot over scripted dashboards and panel data: where the
// dashboard comes from and whether it is stale, how each panel counts, the
// readings keyed by panel id, and how composite slots are judged.
#include "dashboard_state/overview/overviewsnapshot.h"

#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "ui/appearance/appearanceproviders.h"

#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <map>
#include <set>
#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The site's slug comes first and the dashboard's uid second. PanelKey below takes them the other
// way round, with the uid first and the slug last.
const SiteDashboardKey osKey{u"north"_s, u"plant-overview"_s};

// Stat 1 and gauge 2 above the rows, text 3, row "Filters" with stat 4 and
// a chart 5 nested (collapsed), stat 6 without field defaults.
constexpr auto osDashboardJson = R"({"uid":"plant-overview","title":"Plant overview","panels":[
  {"id":1,"type":"stat","title":"Flow","gridPos":{"x":0,"y":0,"w":6,"h":4},
   "fieldConfig":{"defaults":{"decimals":1,"thresholds":{"mode":"absolute","steps":[
     {"color":"green","value":null},{"color":"orange","value":80},{"color":"red","value":90}]}},"overrides":[]}},
  {"id":2,"type":"gauge","title":"Level","gridPos":{"x":6,"y":0,"w":6,"h":4},
   "fieldConfig":{"defaults":{"thresholds":{"mode":"absolute","steps":[
     {"color":"red","value":null},{"color":"green","value":10}]}},"overrides":[]}},
  {"id":3,"type":"text","title":"Notes","gridPos":{"x":12,"y":0,"w":6,"h":4}},
  {"id":10,"type":"row","title":"Filters","collapsed":true,"gridPos":{"x":0,"y":4,"w":24,"h":1},"panels":[
    {"id":4,"type":"stat","title":"Headloss","gridPos":{"x":0,"y":5,"w":6,"h":4},
     "fieldConfig":{"defaults":{"thresholds":{"mode":"absolute","steps":[{"color":"green","value":null}]}},"overrides":[]}},
    {"id":5,"type":"timeseries","title":"Trend","gridPos":{"x":6,"y":5,"w":6,"h":4},
     "fieldConfig":{"defaults":{},"overrides":[]}}]},
  {"id":6,"type":"stat","title":"Raw","gridPos":{"x":0,"y":10,"w":6,"h":4}}]})";

Dashboard osDashboard()
{
    return Dashboard::fromJson(QJsonDocument::fromJson(osDashboardJson).object());
}

// One row with a fixed time and the given value. The two columns must have the same length to form
// a frame.
QList<DataFrame> osFrames(double value)
{
    FieldValues times(true);
    times.appendNumber(1'700'000'000'000.0);
    FieldValues values;
    values.appendNumber(value);
    return {DataFrame({Field(u"time"_s, FieldType::time, times), Field(u"value"_s, FieldType::number, values)},
                      std::nullopt, u"A"_s)};
}

// What the dashboard and each panel's data do.
struct OsScript {
    // The value is the stale mark of a successful fetch, so false means live and fresh, and true
    // means live but stale.
    std::optional<bool> liveStale; // none: the live fetch fails
    bool cached = false;
    // A panel found neither here nor in failing stays pending for the whole test.
    std::map<int, double> values;
    std::set<int> stale;
    std::set<int> failing;
    QTimer never; // never started: pending loads wait on it
};

// The two times differ, so a snapshot's timestamp tells which source its dashboard came from.
const QDateTime osLiveAt = QDateTime::fromMSecsSinceEpoch(1'700'000'100'000);
const QDateTime osCachedAt = QDateTime::fromMSecsSinceEpoch(1'699'990'000'000);

// A test fills in the script, calls start() and reads the snapshot. The script is a shared object
// that the overrides consult when they run. TearDown can be called in the middle of a test, after
// which start() builds a fresh container on the same script.
class OverviewSnapshotTest : public ::testing::Test {
protected:
    void start(std::optional<OverviewTarget> target = osKey)
    {
        std::vector<Override> overrides{
            overrideWithValue(resolvedAppearanceProvider, ds::AppearanceMode::dark),
            overrideWithValue(overviewTargetProvider, target),
        };
        // Lets the lambdas capture the shared pointer by value, which they could not do with the
        // member itself, so they hold the script and its timer without going through the fixture.
        auto script = this->script;
        overrides.push_back(overrideWith(dashboardProvider(osKey), [script](Ref) -> QCoro::Task<CachedData<Dashboard>> {
            // The lambda is a coroutine because of its co_return, so the exception ends up in the
            // task and the provider sees a failed fetch; it is not thrown at the caller.
            if (!script->liveStale)
                throw std::runtime_error("offline");
            co_return CachedData<Dashboard>{osDashboard(), osLiveAt, *script->liveStale};
        }));
        // No cached copy is a normal, empty result and not an error. A copy that exists is marked
        // stale whatever the script says about the live one.
        overrides.push_back(overrideWith(cachedDashboardProvider(osKey),
                                         [script](Ref) -> QCoro::Task<std::optional<CachedData<Dashboard>>> {
                                             if (!script->cached)
                                                 co_return std::nullopt;
                                             co_return CachedData<Dashboard>{osDashboard(), osCachedAt, true};
                                         }));
        // Covers the text panel 3 as well, although the tests expect it to be left out of the
        // counts.
        for (const int id : {1, 2, 3, 4, 5, 6}) {
            overrides.push_back(overrideWith(panelDataProvider(PanelKey{osKey.uid, id, osKey.slug}),
                                             [script, id](Ref) -> QCoro::Task<PanelData> {
                                                 // Failing is looked at first, so a failing panel
                                                 // needs no value.
                                                 if (script->failing.count(id))
                                                     throw std::runtime_error("query failed");
                                                 // The timer is not started, so a panel without a
                                                 // value does not get past this wait. The at(id)
                                                 // below is therefore reached with an entry present.
                                                 if (!script->values.count(id))
                                                     co_await qCoro(&script->never, &QTimer::timeout);
                                                 co_return PanelData{osFrames(script->values.at(id)), osLiveAt,
                                                                     script->stale.count(id) > 0};
                                             }));
        }
        // Another dashboard of the site, which cannot be loaded, with data for its panel 2.
        const SiteDashboardKey other{osKey.slug, u"pumping"_s};
        overrides.push_back(overrideWith(dashboardProvider(other), [](Ref) -> QCoro::Task<CachedData<Dashboard>> {
            throw std::runtime_error("not found");
            // Not reached, but it makes the lambda a coroutine. Without it the exception would
            // leave the call itself instead of the returned task.
            co_return CachedData<Dashboard>{};
        }));
        overrides.push_back(overrideWithValue(cachedDashboardProvider(other), std::optional<CachedData<Dashboard>>()));
        // A value of 50 would be healthy by the steps of the overview's panel 2, which turn green
        // at 10. A reading for this panel would thus show that it had been matched by panel id
        // alone.
        overrides.push_back(overrideWithValue(panelDataProvider(PanelKey{other.uid, 2, other.slug}),
                                              PanelData{osFrames(50), osLiveAt, false}));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        subscription = container->listen(overviewSnapshotProvider, [](const std::optional<OverviewSnapshot> &) {});
    }
    void TearDown() override
    {
        subscription = {};
        // Empty when a test has already torn down by hand, as the framework calls this once more
        // at the end.
        if (container)
            container->dispose();
        korvo::testing::settleUntilQuiet();
        container.reset();
    }
    std::optional<OverviewSnapshot> snapshot() { return container->read(overviewSnapshotProvider); }
    // Waits until the snapshot's requests have all settled but `unsettled`,
    // and what follows from them has happened.
    std::optional<OverviewSnapshot> settledSnapshot(int unsettled = 0)
    {
        // unsettled is how many panels the script leaves pending. With 5 counted panels and one
        // pending, the wait ends at 4 settled.
        korvo::testing::waitUntil([&] {
            const std::optional<OverviewSnapshot> now = snapshot();
            return now && now->settled == now->total - unsettled;
        }, u"the snapshot to settle"_s);
        // Lets follow-up work finish, then reads again, so the caller does not get the snapshot of
        // the moment the count was reached.
        korvo::testing::settleUntilQuiet();
        return snapshot();
    }

    std::shared_ptr<OsScript> script = std::make_shared<OsScript>();
    std::unique_ptr<ProviderContainer> container;
    Subscription subscription;
};

TEST_F(OverviewSnapshotTest, NothingWithoutATargetOrADashboard)
{
    // The dashboard could be loaded here, so the missing target is the one reason for having no
    // snapshot.
    script->liveStale = false;
    start(std::nullopt);
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(snapshot(), std::nullopt);

    // Drops the first container so that start() can build a second one with a target but no
    // dashboard.
    TearDown();
    script->liveStale.reset(); // the fetch fails and nothing is cached
    start();
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(snapshot(), std::nullopt);
}

TEST_F(OverviewSnapshotTest, StalePathsOfTheDashboard)
{
    struct Case {
        const char *label;
        std::optional<bool> liveStale;
        bool cached;
        bool expectedStale;
        QDateTime expectedAt;
    };
    // The first case also has a cached copy and expects the live time, so the live dashboard wins
    // when both exist. The last case is the one that uses the cached time.
    const QList<Case> cases = {
        {"live and fresh", false, true, false, osLiveAt},
        {"live but marked stale", true, false, true, osLiveAt},
        {"live failed: the cached copy, always stale", std::nullopt, true, true, osCachedAt},
    };
    for (const Case &c : cases) {
        script->liveStale = c.liveStale;
        script->cached = c.cached;
        start();
        // Waits for a snapshot to exist, not for it to settle: the script has no panel values
        // here, so its panels stay pending.
        ASSERT_TRUE(korvo::testing::waitUntil([&] { return snapshot().has_value(); })) << c.label;
        EXPECT_EQ(snapshot()->isStale, c.expectedStale) << c.label;
        EXPECT_EQ(snapshot()->staleTimestamp, c.expectedAt) << c.label;
        EXPECT_EQ(snapshot()->dashboard.uid, osKey.uid) << c.label;
        TearDown();
    }
}

TEST_F(OverviewSnapshotTest, CountsEachPanelByWhatItsDataDid)
{
    script->liveStale = false;
    // 95 is past the red step at 90, 4 lies under the green step at 10 in the red base, and 1 is
    // in a green base without further steps. Panel 6 gets a value but has no thresholds to grade
    // it by.
    script->values = {{1, 95}, {2, 4}, {4, 1}, {6, 3}};
    script->stale = {4};
    script->failing = {5};
    start();
    const std::optional<OverviewSnapshot> s = settledSnapshot();
    ASSERT_TRUE(s);
    // Text panel 3 is never read or counted; the row's nested panels are.
    EXPECT_EQ(s->total, 5);
    EXPECT_EQ(s->settled, 5);
    EXPECT_EQ(s->reporting, 3) << "1, 2 and 6; 4 is stale, 5 failed";
    // A failed panel is settled too, which is why 5 of 5 are settled with one failure among them.
    EXPECT_EQ(s->failedPanels, QList<int>{5});
    EXPECT_TRUE(s->pendingPanels.isEmpty());
    QList<int> ids;
    for (const OverviewPanelReading &entry : s->readings)
        ids.append(entry.panelId);
    EXPECT_EQ(ids, (QList<int>{1, 2, 4})) << "6 has no field defaults, so no reading";
    ASSERT_TRUE(s->readingOf(1));
    EXPECT_EQ(s->readingOf(1)->health, HealthLevel::alarm);
    // The one decimal comes from the panel's field defaults.
    EXPECT_EQ(s->readingOf(1)->text, u"95.0"_s);
    EXPECT_EQ(s->readingOf(2)->health, HealthLevel::alarm) << "low alarm under the green step";
    EXPECT_EQ(s->readingOf(4)->health, HealthLevel::healthy);
    EXPECT_EQ(s->readingOf(5), nullptr);
    // That is panel 4, which counts as healthy although its data is stale; 1 and 2 are in alarm.
    EXPECT_EQ(s->plantHealth.healthy, 1);
}

TEST_F(OverviewSnapshotTest, APendingPanelIsNeitherSettledNorReporting)
{
    script->liveStale = false;
    // Panel 5 has no value and is not set to fail, so its load waits to the end of the test. That
    // is the one unsettled panel allowed for below.
    script->values = {{1, 50}, {2, 40}, {4, 1}, {6, 3}};
    start();
    const std::optional<OverviewSnapshot> s = settledSnapshot(1);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->settled, 4);
    EXPECT_EQ(s->pendingPanels, QList<int>{5});
    EXPECT_TRUE(s->isUnloaded(5));
    EXPECT_FALSE(s->isUnloaded(1));
}

TEST_F(OverviewSnapshotTest, ReadingsJoinByDashboardUidAndPanelId)
{
    script->liveStale = false;
    script->values = {{1, 50}, {2, 40}, {4, 1}, {6, 3}};
    start();
    ASSERT_TRUE(settledSnapshot(1));
    // The data of panel 2 read for the overview's uid resolves against panel 2.
    const OverviewPanelReadingState two = container->read(overviewPanelReadingProvider(PanelKey{osKey.uid, 2, osKey.slug}));
    ASSERT_TRUE(two.reading);
    // The value 40 is above the green step at 10.
    EXPECT_EQ(two.reading->health, HealthLevel::healthy);
    // Compares the contents: the snapshot must carry the same reading that the panel's own
    // provider gives.
    EXPECT_EQ(*snapshot()->readingOf(2), *two.reading);
    // The same panel id under another dashboard is another panel: its data is
    // never graded against the overview's panel 2.
    const PanelKey elsewhere{u"pumping"_s, 2, osKey.slug};
    // Nothing else in the test listens to this key, so the subscription is held while the data
    // arrives.
    Subscription held = container->listen(overviewPanelReadingProvider(elsewhere), [](const OverviewPanelReadingState &) {});
    // Waiting for the data first gives the next check its meaning: the reading is absent although
    // there is a value to grade, not because nothing has loaded yet.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return container->read(overviewPanelReadingProvider(elsewhere)).hasData; }));
    EXPECT_FALSE(container->read(overviewPanelReadingProvider(elsewhere)).reading);
}

} // namespace

namespace {

// Sets the health directly, without thresholds, since the judgement of composites is tested apart
// from the grading of values.
PanelReading osReading(HealthLevel health)
{
    PanelReading reading;
    reading.value = 1;
    reading.health = health;
    return reading;
}

// Builds a member slot by hand instead of composing a dashboard. The role goes into the panel's
// options, and without one the key is left out altogether.
CcMemberSlot osMember(int id, const char *role = nullptr)
{
    Panel panel;
    panel.type = u"gauge"_s;
    panel.id = id;
    QJsonObject equipment{{u"id"_s, u"P-101"_s}};
    if (role)
        equipment.insert(u"role"_s, QString::fromLatin1(role));
    panel.options.insert(u"equipment"_s, equipment);
    return CcGaugeSlot{panel};
}

// Needs at least one member, as first() has nothing to return on an empty list. The first member
// stands for the composite even if another is primary, and the equipment is left at its default.
CcCompositeSlot osComposite(QList<CcMemberSlot> members)
{
    CcCompositeSlot composite;
    composite.members = std::move(members);
    // Reads from composite.members, because the parameter was moved from on the line above.
    composite.panel = slotPanel(composite.members.first());
    return composite;
}

} // namespace

TEST(CompositeJudgement, HealthAndHeadlineTable)
{
    OverviewSnapshot snapshot;
    // Ids 1 to 5 have readings, 7 failed and 8 is loading. Id 9 appears in none of the lists, for
    // a member the snapshot knows nothing about.
    snapshot.readings = {{1, osReading(HealthLevel::healthy)}, {2, osReading(HealthLevel::alarm)},
                         {3, osReading(HealthLevel::alarm)},   {4, osReading(HealthLevel::warning)},
                         {5, osReading(HealthLevel::healthy)}};
    snapshot.failedPanels = {7};
    snapshot.pendingPanels = {8};
    struct Case {
        const char *label;
        CcCompositeSlot slot;
        const OverviewSnapshot *snapshot;
        HealthLevel health;
        int headline;
    };
    // The health is the worst reading, but an otherwise healthy composite drops to unknown if a
    // member failed or is loading: 1 with 7 is unknown, while 7 with 2 stays an alarm. The
    // headline is chosen apart from that. A primary wins even when healthy, as 1 does over the
    // alarm 2; otherwise the first member with the worst reading heads, so of 1, 2 and 3 it is 2.
    // A member with a reading goes before one without, so 8 and 5 give 5.
    const QList<Case> cases = {
        {"healthy, alarm, alarm: the first alarm heads", osComposite({osMember(1), osMember(2), osMember(3)}),
         &snapshot, HealthLevel::alarm, 2},
        {"a healthy primary heads, the health is the worst",
         osComposite({osMember(2), osMember(1, "primary")}), &snapshot, HealthLevel::alarm, 1},
        {"warning over healthy", osComposite({osMember(5), osMember(4)}), &snapshot, HealthLevel::warning, 4},
        {"all healthy", osComposite({osMember(1), osMember(5)}), &snapshot, HealthLevel::healthy, 1},
        {"healthy with a failed member is not healthy", osComposite({osMember(1), osMember(7)}), &snapshot,
         HealthLevel::unknown, 1},
        {"healthy with a member still loading is not healthy", osComposite({osMember(8), osMember(5)}), &snapshot,
         HealthLevel::unknown, 5},
        {"an alarm stands whatever failed", osComposite({osMember(7), osMember(2)}), &snapshot, HealthLevel::alarm, 2},
        {"a member without a reading counts unknown", osComposite({osMember(9)}), &snapshot, HealthLevel::unknown, 9},
        {"without a snapshot: unknown, the first member", osComposite({osMember(1), osMember(2)}), nullptr,
         HealthLevel::unknown, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(compositeHealthOf(c.slot, c.snapshot), c.health) << c.label;
        const CcMemberSlot *headline = compositeHeadlineOf(c.slot, c.snapshot);
        // Fatal, since the pointer is dereferenced on the next line.
        ASSERT_NE(headline, nullptr) << c.label;
        EXPECT_EQ(slotPanel(*headline).id, c.headline) << c.label;
    }
    // A composite without members has no headline to point to, so callers must expect null. It is
    // made directly because osComposite needs a member.
    EXPECT_EQ(compositeHeadlineOf(CcCompositeSlot{}, &snapshot), nullptr);
    EXPECT_EQ(compositeHealthOf(CcCompositeSlot{}, &snapshot), HealthLevel::unknown);
}
