// Alert evidence: the samples of a panel's frames, the focus window and its
// captions under a pinned zone, and the provider over scripted dashboard and
// panel data.
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "features/alerts/state/alertevidence.h"
#include "ui/appearance/appearanceproviders.h"

#include "http/spin.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>
#include <memory>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// UTC+2 without daylight saving: clocks read two hours ahead of UTC.
const QTimeZone evZone(2 * 3600);
// Reads 2:00 PM in evZone, so each expected caption is two hours ahead of the UTC times that the
// samples are built from.
const QDateTime evNow(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC);

// Takes doubles, not integers, so that a test can feed fractional and out-of-range milliseconds.
Field timeField(const QList<double> &ms)
{
    FieldValues values(true);
    for (double v : ms)
        values.appendNumber(v);
    return Field(u"time"_s, FieldType::time, values);
}

// NaN in the list stands for a missing value and is stored as a null; infinity is stored as a
// number, so that evidenceSamples has to filter it itself.
Field numberField(const QList<double> &numbers, const QString &name = u"value"_s)
{
    FieldValues values;
    for (double v : numbers) {
        if (std::isnan(v))
            values.appendNull();
        else
            values.appendNumber(v);
    }
    return Field(name, FieldType::number, values);
}

double msAt(const QDateTime &t) { return double(t.toMSecsSinceEpoch()); }

// Samples every `stepMin` minutes from `firstMinAgo` minutes before `anchor`.
QList<EvidenceSample> samplesFrom(const QDateTime &anchor, int firstMinAgo, int stepMin, const QList<double> &values)
{
    // With anchor 12:00, firstMinAgo 30, stepMin 10 and four values the samples fall at 11:30,
    // 11:40, 11:50 and 12:00. Nothing stops at the anchor: 90, 30 and five values put the last
    // sample 30 minutes after it.
    QList<EvidenceSample> out;
    for (qsizetype i = 0; i < values.size(); ++i)
        out.append({anchor.addSecs(qint64(-firstMinAgo + i * stepMin) * 60), values[i]});
    return out;
}

// Builds evidence with a breach in every case; a test that needs none resets it afterwards. The
// fetch time defaults to evNow, which suits live evidence, while cached cases pass an earlier one.
AlertEvidence evidence(const QList<EvidenceSample> &samples, double limit, bool above, bool stale = false,
                       QDateTime fetchedAt = evNow)
{
    AlertEvidence e;
    // The reading follows the newest sample, or is 0 when there are no samples, because last()
    // must not be called on an empty list.
    e.reading.value = samples.isEmpty() ? 0 : samples.last().value;
    // Supplies the number and unit that the limit line repeats, so 8.5 becomes "8.5 bar".
    e.reading.format = [](double v) { return QString::number(v) + u" bar"_s; };
    e.breach = BreachInfo{limit, above};
    e.samples = samples;
    e.panelTitle = u"Discharge pressure"_s;
    e.stale = stale;
    e.fetchedAt = fetchedAt;
    return e;
}

} // namespace

// Samples come from pairing a time field with a number field by index. The field order within the
// frame does not matter, and the samples are not sorted by time.
TEST(EvidenceSamples, FromTheFirstFrameWithAValueField)
{
    const double t0 = 1'772'449'200'000.0; // 2026-03-02 11:00 UTC
    struct Case {
        const char *name;
        QList<DataFrame> frames;
        QList<double> values;
        QList<qint64> times;
    };
    // In the row with skipped pairs there are six times and five values. Index 0 is kept, 1 is
    // null, 2 is infinite, 3 has the unrepresentable time 9e15, 4 is kept with its time cut from
    // 3000.7 to 3000 ms, and index 5 has no value to pair with. That leaves the values 1 and 5.
    const QList<Case> cases = {
        {"a frame of time fields only is passed over",
         {DataFrame({timeField({t0})}, std::nullopt, u"A"_s),
          DataFrame({timeField({t0, t0 + 1000}), numberField({4, 5})}, std::nullopt, u"B"_s)},
         {4, 5},
         {qint64(t0), qint64(t0) + 1000}},
        {"text values give nothing",
         {DataFrame({timeField({t0}),
                     Field(u"state"_s, FieldType::string,
                           [] {
                               // Built in a lambda because the values are appended one at a time,
                               // which does not fit inside the braces of the table.
                               FieldValues v;
                               v.appendString(u"open"_s);
                               return v;
                           }())},
                    std::nullopt, u"A"_s)},
         {},
         {}},
        {"no time field gives nothing", {DataFrame({numberField({1, 2})}, std::nullopt, u"A"_s)}, {}, {}},
        {"null, infinite and unrepresentable pairs are skipped; the shorter field bounds it; times truncate",
         {DataFrame({timeField({t0, t0 + 1000, t0 + 2000, 9e15, t0 + 3000.7, t0 + 4000}),
                     numberField({1, std::nan(""), std::numeric_limits<double>::infinity(), 4, 5})},
                    std::nullopt, u"A"_s)},
         {1, 5},
         {qint64(t0), qint64(t0) + 3000}},
        {"the frame's order is kept",
         {DataFrame({numberField({7, 6}), timeField({t0 + 1000, t0})}, std::nullopt, u"A"_s)},
         {7, 6},
         {qint64(t0) + 1000, qint64(t0)}},
    };
    for (const Case &c : cases) {
        const QList<EvidenceSample> samples = evidenceSamples(c.frames);
        QList<double> values;
        QList<qint64> times;
        for (const EvidenceSample &s : samples) {
            values.append(s.value);
            times.append(s.at.toMSecsSinceEpoch());
            // Checked separately because the milliseconds compared below are the same whatever
            // time spec the sample carries.
            EXPECT_EQ(s.at.timeSpec(), Qt::UTC) << c.name;
        }
        EXPECT_EQ(values, c.values) << c.name;
        EXPECT_EQ(times, c.times) << c.name;
    }
}

// The window is the hour up to now for live evidence and the hour up to the fetch for cached
// evidence. The caption names that hour when the samples reach back over it, and otherwise the
// clock time of the first sample.
TEST(FocusEvidence, WindowsCaptionsAndLimitLines)
{
    // 10:00 UTC, shown as 12:00 PM in evZone.
    const QDateTime fetched2hAgo = evNow.addSecs(-2 * 3600);
    struct Case {
        const char *name;
        AlertEvidence evidence;
        QList<double> window;
        // Index into the window, not into all samples. In the cached row the value 4 is sample 3
        // but window entry 2, because the first sample lies before the window.
        std::optional<int> cross;
        QString caption;
        QString limitLine;
    };
    // In the second row the samples are 90, 70, 50, 30 and 10 minutes old. The 9 that passed the
    // limit is 90 minutes old, so it drops out and the line says not crossed. In the cached row
    // the sample exactly 60 minutes before the fetch is still inside. An upper limit counts when
    // it is reached, a lower one when the value is strictly below it, and a crossing at index 0 is
    // put in words instead of a time.
    const QList<Case> cases = {
        {"live, oldest sample 30 min old: since its clock",
         evidence(samplesFrom(evNow, 30, 10, {5, 6, 9, 8}), 8.5, true), {5, 6, 9, 8}, 2,
         u"Since 1:30 PM"_s, u"limit 8.5 bar · crossed 1:50 PM"_s},
        {"live, samples older than an hour: the last hour",
         evidence(samplesFrom(evNow, 90, 20, {9, 5, 6, 7, 8}), 8.5, true), {6, 7, 8}, std::nullopt,
         u"Last 1 h"_s, u"limit 8.5 bar · not crossed in this window"_s},
        {"cached two hours ago: the hour before the fetch, later samples counted",
         evidence(samplesFrom(fetched2hAgo, 90, 30, {1, 2, 3, 4, 5}), 4, true, true, fetched2hAgo),
         {2, 3, 4, 5}, 2, u"Cached · hour to 12:00 PM"_s, u"limit 4 bar · crossed 12:00 PM"_s},
        {"cached, not covering the hour: since its first sample",
         evidence(samplesFrom(fetched2hAgo, 20, 10, {1, 2}), 4, true, true, fetched2hAgo), {1, 2}, std::nullopt,
         u"Cached · since 11:40 AM"_s, u"limit 4 bar · not crossed in this window"_s},
        {"a lower limit crossed by the first value: past it the whole window",
         evidence(samplesFrom(evNow, 30, 15, {1, 2, 3}), 2.5, false), {1, 2, 3}, 0, u"Since 1:30 PM"_s,
         u"limit 2.5 bar · past it the whole window"_s},
        {"an upper limit reached exactly counts; NaN never does",
         evidence(samplesFrom(evNow, 30, 10, {std::nan(""), 3, 4}), 4, true), {std::nan(""), 3, 4}, 2,
         u"Since 1:30 PM"_s, u"limit 4 bar · crossed 1:50 PM"_s},
        {"a lower limit is crossed strictly below it",
         evidence(samplesFrom(evNow, 30, 10, {std::nan(""), 2, 1.9}), 2, false), {std::nan(""), 2, 1.9}, 2,
         u"Since 1:30 PM"_s, u"limit 2 bar · crossed 1:50 PM"_s},
    };
    for (const Case &c : cases) {
        const std::optional<FocusEvidence> window = focusEvidenceFor(c.evidence, evNow, evZone);
        ASSERT_TRUE(window.has_value()) << c.name;
        // Must be an ASSERT: the loop below indexes windowValues by the expected size and would
        // run past the end of a shorter list.
        ASSERT_EQ(window->windowValues.size(), c.window.size()) << c.name;
        for (qsizetype i = 0; i < c.window.size(); ++i) {
            // NaN is not equal to itself, so the lists cannot be compared as a whole and a NaN
            // entry needs its own check.
            if (std::isnan(c.window[i]))
                EXPECT_TRUE(std::isnan(window->windowValues[i])) << c.name;
            else
                EXPECT_EQ(window->windowValues[i], c.window[i]) << c.name;
        }
        EXPECT_EQ(window->crossIndex, c.cross) << c.name;
        // The breach can be dereferenced here because evidence() sets one for each row.
        EXPECT_EQ(window->limitValue, c.evidence.breach->value) << c.name;
        EXPECT_EQ(window->windowCaption, c.caption) << c.name;
        EXPECT_EQ(window->limitText, c.limitLine) << c.name;
    }
}

TEST(FocusEvidence, NoneWithoutABreachOrTwoSamplesInTheWindow)
{
    AlertEvidence noBreach = evidence(samplesFrom(evNow, 30, 10, {1, 2, 3}), 2, true);
    noBreach.breach.reset();
    EXPECT_FALSE(focusEvidenceFor(noBreach, evNow, evZone));
    // The samples are 120, 70 and 20 minutes old. Just one falls in the last hour, and a window
    // needs at least two.
    EXPECT_FALSE(focusEvidenceFor(evidence(samplesFrom(evNow, 120, 50, {1, 2, 3}), 2, true), evNow, evZone));
    EXPECT_FALSE(focusEvidenceFor(evidence({}, 2, true), evNow, evZone));
}

namespace {

// The uid matches the one in the JSON below; the panel keys in the tests are put together from the
// same two parts.
const SiteDashboardKey evKey{u"north-basin"_s, u"filtration"_s};

// Panel 2 folded into a collapsed row, panel 3 into an open one; red from 90.
constexpr auto evDashboardJson = R"({"uid":"filtration","title":"%1","panels":[
  {"id":1,"type":"stat","title":"Raw water flow","gridPos":{"x":0,"y":0,"w":6,"h":4}},
  {"id":10,"type":"row","title":"Filters","collapsed":true,"gridPos":{"x":0,"y":4,"w":24,"h":1},"panels":[
    {"id":2,"type":"stat","title":"Filter 3 head loss","gridPos":{"x":0,"y":5,"w":6,"h":4},
     "fieldConfig":{"defaults":{"thresholds":{"mode":"absolute","steps":[
       {"color":"green","value":null},{"color":"red","value":90}]}},"overrides":[]}}]},
  {"id":11,"type":"row","title":"Clearwell","collapsed":false,"gridPos":{"x":0,"y":9,"w":24,"h":1},"panels":[]},
  {"id":3,"type":"stat","title":"","gridPos":{"x":0,"y":10,"w":6,"h":4},
   "fieldConfig":{"defaults":{"thresholds":{"mode":"absolute","steps":[
     {"color":"green","value":null},{"color":"red","value":90}]}},"overrides":[]}}]})";

// What the scripted providers return. They read it on each load, so a change takes effect at the
// first load or after the provider has been invalidated.
struct EvScript {
    QString dashboardTitle = u"Filtration"_s;
    // Oldest first. The last value is the current reading: 95 is past the red step at 90.
    QList<double> values{80, 95};
    bool stale = false;
    // Counts panel loads, so that a test can tell a reload that changed nothing from one that
    // never ran.
    int panelRuns = 0;
};

// Runs the real evidence provider in a container whose dashboard and panel providers are replaced
// by coroutines over the script. A test edits the script, calls watch() to load, and may then
// invalidate a provider and settle() again.
class AlertEvidenceProvider : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A local copy of the shared pointer, so that the lambdas hold the script itself and do
        // not reach through the fixture.
        auto script = this->script;
        std::vector<Override> overrides{overrideWithValue(resolvedAppearanceProvider, ds::AppearanceMode::dark)};
        overrides.push_back(overrideWith(dashboardProvider(evKey), [script](Ref) -> QCoro::Task<CachedData<Dashboard>> {
            // The title goes in at %1 and the JSON is parsed anew on each load, so a title changed
            // in the script reaches the next dashboard.
            const QByteArray json = QString::fromUtf8(evDashboardJson).arg(script->dashboardTitle).toUtf8();
            co_return CachedData<Dashboard>{Dashboard::fromJson(QJsonDocument::fromJson(json).object()), evNow,
                                            false};
        }));
        // These are the ids of the three stat panels in the JSON; the two row panels have no data
        // of their own.
        for (const int id : {1, 2, 3}) {
            overrides.push_back(overrideWith(
                panelDataProvider(PanelKey{evKey.uid, id, evKey.slug}), [script](Ref) -> QCoro::Task<PanelData> {
                    ++script->panelRuns;
                    QList<double> times;
                    // Samples are one minute apart and end one minute before evNow: two values
                    // land at 11:58 and 11:59 UTC.
                    for (qsizetype i = 0; i < script->values.size(); ++i)
                        times.append(msAt(evNow) - double(script->values.size() - i) * 60'000.0);
                    co_return PanelData{{DataFrame({timeField(times), numberField(script->values)}, std::nullopt,
                                                   u"A"_s)},
                                        evNow, script->stale};
                }));
        }
        container = std::make_unique<ProviderContainer>(std::move(overrides));
    }
    void TearDown() override
    {
        // The subscription is dropped before its container goes. Settling last lets the remaining
        // work run out while the fixture still exists.
        subscription = {};
        container.reset();
        korvo::testing::settleUntilQuiet();
    }
    // Watches the evidence of `panelId` and lets every load finish.
    std::optional<AlertEvidence> watch(int panelId)
    {
        const auto &provider = alertEvidenceProvider(PanelKey{evKey.uid, panelId, evKey.slug});
        // Counts notifications and not loads; the reload test compares this count before and
        // after. Assigning here replaces any earlier subscription.
        subscription = container->listen(provider, [this](const std::optional<AlertEvidence> &) { ++changes; });
        settle();
        return container->read(provider);
    }
    // Going quiet may not be enough on its own, so this also waits until the dashboard has left
    // its loading state.
    void settle()
    {
        korvo::testing::settleUntilQuiet();
        korvo::testing::waitUntil([&] { return !container->read(dashboardProvider(evKey)).isLoading(); },
                                  u"the dashboard"_s);
    }

    std::shared_ptr<EvScript> script = std::make_shared<EvScript>();
    std::unique_ptr<ProviderContainer> container;
    Subscription subscription;
    int changes = 0;
};

} // namespace

// Panel 2 exists only inside the "panels" list of the collapsed row 10, so a search of the top
// level alone would miss it.
TEST_F(AlertEvidenceProvider, APanelFoldedIntoARowIsFound)
{
    const std::optional<AlertEvidence> e = watch(2);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->panelTitle, u"Filter 3 head loss"_s);
    EXPECT_EQ(e->dashboardTitle, std::optional<QString>(u"Filtration"_s));
    ASSERT_TRUE(e->breach.has_value());
    // The limit is the start of the red step, not the reading of 95 that passed it.
    EXPECT_EQ(e->breach->value, 90);
    EXPECT_TRUE(e->breach->above);
    ASSERT_EQ(e->samples.size(), 2);
    EXPECT_EQ(e->samples.last().value, 95);
    EXPECT_FALSE(e->stale);
    EXPECT_EQ(e->fetchedAt, evNow);
}

// No panel in the JSON has the id 7, so the result is empty although the dashboard itself loads.
TEST_F(AlertEvidenceProvider, APanelGoneFromTheDashboardHasNone)
{
    EXPECT_FALSE(watch(7).has_value());
}

TEST_F(AlertEvidenceProvider, AnEmptyDashboardTitleIsNoneAndAReadingBelowAlarmHasNoBreach)
{
    // Changed before watch(), because the first load starts there.
    script->dashboardTitle.clear();
    // The earlier sample is past 90 but the last one, 80, is not: the breach follows the current
    // reading and not the history.
    script->values = {95, 80};
    const std::optional<AlertEvidence> e = watch(3);
    ASSERT_TRUE(e.has_value());
    // A panel without a title keeps an empty string, while an empty dashboard title becomes
    // nullopt.
    EXPECT_EQ(e->panelTitle, QString());
    EXPECT_FALSE(e->dashboardTitle.has_value());
    EXPECT_FALSE(e->breach.has_value());
}

TEST_F(AlertEvidenceProvider, AReloadThatKeepsTheValueChangesNothingANewValueDoes)
{
    ASSERT_TRUE(watch(2).has_value());
    // Both counts are taken after the first load has settled, so that the notifications of that
    // load are not charged to the reload.
    const int runs = script->panelRuns;
    const int seen = changes;
    container->invalidate(panelDataProvider(PanelKey{evKey.uid, 2, evKey.slug}));
    container->invalidate(dashboardProvider(evKey));
    settle();
    // Without this check the next line would also pass if the invalidation had started no load at
    // all.
    EXPECT_GT(script->panelRuns, runs);
    EXPECT_EQ(changes, seen);

    script->values = {80, 97};
    container->invalidate(panelDataProvider(PanelKey{evKey.uid, 2, evKey.slug}));
    settle();
    // Exactly one notification: the reload must not pass through an intermediate state that
    // listeners would see as a change.
    EXPECT_EQ(changes, seen + 1);
    EXPECT_EQ(container->read(alertEvidenceProvider(PanelKey{evKey.uid, 2, evKey.slug}))->samples.last().value, 97);
}
