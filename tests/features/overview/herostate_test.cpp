// The hero's state, its health trace and its three statistics.
#include "features/overview/state/herostate.h"

#include "data/alerts/activealertsprovider.h"
#include "design_system/formats/korvoformats.h"
#include "overviewfixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using H = HealthLevel;
using S = AlertSeverity;
namespace fx = ovfx;

// The palette comes back by reference, so the colour checks in HeroStats compare against the very
// roles that were handed to heroStatsOf.
const ds::FernloColors &heroColors()
{
    return ds::FernloColors::dark();
}

// Each row builds its alarm conditions from the same snapshot and alerts that it then passes to
// overviewHeroState. The two inputs have to agree, because the hero takes its counts and its label
// from them together.
TEST(OverviewHeroState, StateTable)
{
    const QList<Panel> panels{fx::panel(1, u"Clearwell"_s), fx::panel(2, u"Filter 1"_s), fx::panel(3, u"Pump"_s)};
    const OverviewSnapshot healthy =
        fx::snapshot(panels, {{1, fx::reading(H::healthy)}, {2, fx::reading(H::healthy)}, {3, fx::reading(H::healthy)}});
    const OverviewSnapshot warning =
        fx::snapshot(panels, {{1, fx::reading(H::healthy)}, {2, fx::reading(H::warning)}, {3, fx::reading(H::healthy)}});
    const OverviewSnapshot alarm =
        fx::snapshot(panels, {{1, fx::reading(H::alarm)}, {2, fx::reading(H::warning)}, {3, fx::reading(H::healthy)}});
    // The fixture counts each panel as settled even without a reading, so the counter goes back
    // from 3 to 0 and the three ids are listed as pending.
    OverviewSnapshot unsettled = fx::snapshot(panels, {});
    unsettled.settled = 0;
    unsettled.pendingPanels = {1, 2, 3};
    // Copied from the warning snapshot, so the stale hero is expected to keep its counts: 2
    // healthy, 1 warning, 0 critical.
    OverviewSnapshot stale = warning;
    stale.isStale = true;
    stale.staleTimestamp = QDateTime(QDate(2026, 3, 2), QTime(9, 5));
    // Panel 3 has no reading but still counts as settled: total 3, settled 3, reporting 2. A
    // failed load is a finished one.
    OverviewSnapshot oneFailed = fx::snapshot(panels, {{1, fx::reading(H::healthy)}, {2, fx::reading(H::healthy)}});
    oneFailed.failedPanels = {3};
    OverviewSnapshot onePending = oneFailed;
    onePending.failedPanels.clear();
    onePending.pendingPanels = {3};
    // A panel still loading has not settled, so the copied count drops from 3 to 2 to match the
    // pending list.
    --onePending.settled;
    // A gap in the data only withholds the healthy state. The warning on panel 2 still shows, with
    // 1 healthy and 1 warning.
    OverviewSnapshot warningAndFailed = fx::snapshot(panels, {{1, fx::reading(H::healthy)}, {2, fx::reading(H::warning)}});
    warningAndFailed.failedPanels = {3};
    const OverviewSnapshot empty = fx::snapshot({}, {});

    // The alert names no panel, so it counts without any reading. Its label is the alert name the
    // fixture builds, "Rule c".
    const QList<Alert> criticalAlert{fx::alert(u"c"_s, S::critical)};
    // The snapshot is a pointer so that null can stand for no snapshot at all. It points at the
    // locals above, which outlive the table.
    struct Case {
        const char *name;
        const OverviewSnapshot *snapshot;
        std::optional<bool> online;
        QList<Alert> alerts;
        ds::LumoHeroState expected;
    };
    // The rows fix the precedence. Offline wins over loading and over a warning, and a critical
    // alert wins over missing data. Unknown connectivity gives the same result as being online. In
    // the alarm row the snapshot has one panel at each level, hence 1 healthy, 1 warning and 1
    // critical, with the label taken from the title of the panel in alarm.
    const Case cases[] = {
        {"no snapshot offline", nullptr, false, {}, ds::LumoHeroOffline{0, 0, 0}},
        {"no snapshot online", nullptr, true, {}, ds::LumoHeroLoading{}},
        {"no snapshot, connectivity unknown", nullptr, std::nullopt, {}, ds::LumoHeroLoading{}},
        {"nothing settled", &unsettled, true, {}, ds::LumoHeroNoData{}},
        {"nothing settled, a critical alert", &unsettled, true, criticalAlert,
         ds::LumoHeroAlarm{0, 0, 1, u"Rule c"_s}},
        {"nothing settled offline", &unsettled, false, {}, ds::LumoHeroOffline{0, 0, 0}},
        {"offline", &warning, false, {}, ds::LumoHeroOffline{2, 1, 0}},
        {"healthy", &healthy, true, {}, ds::LumoHeroHealthy{3}},
        {"healthy, connectivity unknown", &healthy, std::nullopt, {}, ds::LumoHeroHealthy{3}},
        {"warning", &warning, true, {}, ds::LumoHeroWarning{2, 1}},
        {"alarm on an untitled label path", &alarm, true, {}, ds::LumoHeroAlarm{1, 1, 1, u"Clearwell"_s}},
        {"no panels", &empty, true, {}, ds::LumoHeroNoData{}},
        {"stale", &stale, true, {}, ds::LumoHeroStale{ds::KorvoFormats::clockTime(stale.staleTimestamp), 2, 1, 0}},
        {"healthy but a panel failed", &oneFailed, true, {}, ds::LumoHeroNoData{}},
        {"healthy but a panel still loading", &onePending, true, {}, ds::LumoHeroNoData{}},
        {"a warning beside a failed panel", &warningAndFailed, true, {}, ds::LumoHeroWarning{1, 1}},
    };
    for (const Case &c : cases) {
        const AlarmConditions conditions = buildAlarmConditions(c.snapshot, c.alerts, fx::uid);
        EXPECT_EQ(overviewHeroState(c.snapshot, c.online, conditions, c.alerts), c.expected) << c.name;
    }
    // The stale row computes its expected text with the same formatter, so a changed format would
    // pass there unnoticed. This line pins the actual text.
    EXPECT_EQ(ds::KorvoFormats::clockTime(stale.staleTimestamp), u"9:05 AM"_s);
}

// The label is looked up in steps: the name of a critical alert, then the title of the panel in
// alarm, then a general text when that title is empty. With nothing critical there is no label.
TEST(OverviewHeroState, WorstAlarmLabel)
{
    Panel untitled = fx::panel(2, QString());
    const QList<Panel> panels{fx::panel(1, u"Filter 1 turbidity"_s), untitled};
    const OverviewSnapshot titled = fx::snapshot(panels, {{1, fx::reading(H::alarm)}});
    const OverviewSnapshot onlyUntitled = fx::snapshot(panels, {{2, fx::reading(H::alarm)}});
    // The warning comes first in the list, so simply taking the first alert would give "Rule w"
    // and fail.
    const QList<Alert> alerts{fx::alert(u"w"_s, S::warning), fx::alert(u"c"_s, S::critical)};

    EXPECT_EQ(worstAlarmLabel(buildAlarmConditions(&titled, alerts, fx::uid), alerts), u"Rule c"_s);
    EXPECT_EQ(worstAlarmLabel(buildAlarmConditions(&titled, {}, fx::uid), {}), u"Filter 1 turbidity"_s);
    EXPECT_EQ(worstAlarmLabel(buildAlarmConditions(&onlyUntitled, {}, fx::uid), {}), u"Equipment alarm"_s);
    // A lone warning alert and no snapshot leave nothing critical to name, so the result is empty
    // and not the general text.
    EXPECT_EQ(worstAlarmLabel(buildAlarmConditions(nullptr, {alerts[0]}, fx::uid), {alerts[0]}), std::nullopt);
}

TEST(OverviewHealthTimeline, OneSamplePerWarningOrCriticalAlertOldestFirstAndTheSameListWhileUnchanged)
{
    // The list is deliberately out of time order: 10:00, 8:00, 9:00. The info alert drops out and
    // the other two are sorted by start, giving alarm at 9:00 and warning at 10:00. Being
    // acknowledged does not remove the critical one.
    const QList<Alert> alerts{fx::alert(u"w"_s, S::warning, std::nullopt, false, QTime(10, 0)),
                              fx::alert(u"i"_s, S::info, std::nullopt, false, QTime(8, 0)),
                              fx::alert(u"c"_s, S::critical, std::nullopt, true, QTime(9, 0))};
    const QList<ds::HealthSample> expected{{alerts[2].startsAt, ds::HealthSampleLevel::alarm},
                                           {alerts[0].startsAt, ds::HealthSampleLevel::warning}};
    EXPECT_EQ(healthSamplesOf(alerts), expected);
    EXPECT_TRUE(healthSamplesOf({alerts[1]}).isEmpty());

    QList<Alert> current = alerts;
    // The override captures the list by reference, so a change to it reaches the provider only
    // when an invalidation runs the override again. The list is declared before the container so
    // that it outlives it.
    ProviderContainer container({overrideWith(activeAlertsProvider, [&](Ref) -> QCoro::Task<QList<Alert>> {
        co_return QList<Alert>(current);
    })});
    int changes = 0;
    auto subscription = container.listen(overviewHealthTimelineProvider, [&](const ds::HealthSampleSeries &) { ++changes; });
    runPendingTurns();
    const ds::HealthSampleSeries first = container.read(overviewHealthTimelineProvider);
    ASSERT_EQ(first.count(), 2);
    // Loading may notify more than once before the first data arrives, so later checks compare
    // with this baseline and not with a fixed number.
    const int changesAfterFirst = changes;

    container.invalidate(activeAlertsProvider); // the same alerts again
    runPendingTurns();
    // The reload delivers a new alert list with equal contents. The series must stay equal and
    // listeners must not be notified, or each poll would make the trace redraw.
    EXPECT_EQ(container.read(overviewHealthTimelineProvider), first) << "the same list object";
    EXPECT_EQ(changes, changesAfterFirst);

    // This removes the 10:00 warning. The info alert and the critical one remain, and only the
    // critical one gives a sample.
    current.removeFirst();
    container.invalidate(activeAlertsProvider);
    runPendingTurns();
    EXPECT_EQ(container.read(overviewHealthTimelineProvider).count(), 1);
    EXPECT_GT(changes, changesAfterFirst);
}

TEST(HeroStats, ValuesCaptionsAndColours)
{
    const ds::FernloColors &colors = heroColors();
    const QList<Panel> panels{fx::panel(1, u"A"_s), fx::panel(2, u"B"_s), fx::panel(3, u"C"_s), fx::panel(4, u"D"_s)};
    // One alarm (critical breach with its alert) and two unwatched critical breaches.
    const OverviewSnapshot s = fx::snapshot(panels, {{1, fx::reading(H::alarm)},
                                                     {2, fx::reading(H::alarm)},
                                                     {3, fx::reading(H::alarm)},
                                                     {4, fx::reading(H::warning)}});
    // The alert names panel 1, so it joins that panel's breach instead of adding a condition.
    // Panels 2 and 3 stay without an alert, which gives the split of 1 alarm and 2 breaches.
    const AlarmConditions c = buildAlarmConditions(&s, {fx::alert(u"a"_s, S::critical, 1, true)}, fx::uid);
    EXPECT_EQ(criticalSplitOf(c), (CriticalSplit{1, 2}));
    QList<HeroStat> stats = heroStatsOf(c, &s, colors);
    ASSERT_EQ(stats.size(), 3);
    EXPECT_EQ(stats[0].value, u"3"_s);
    EXPECT_EQ(stats[0].caption, u"1 alarm · 2 breaches"_s);
    EXPECT_EQ(stats[0].color, colors.criticalText) << "unwatched critical breaches are unacknowledged";
    EXPECT_TRUE(stats[0].emphasized);
    // Panels 2 and 3 in alarm and panel 4 in warning have no alert, so this count is 3 although
    // only two of them are critical.
    EXPECT_EQ(stats[1].value, u"3"_s) << "warning and critical breaches alike";
    EXPECT_EQ(stats[1].caption, u"no alert rule"_s);
    EXPECT_EQ(stats[2].spoken(), u"ASSETS ONLINE: 4 / 4, reporting fresh data"_s);

    // Every critical condition acknowledged: the warning colour.
    const OverviewSnapshot one = fx::snapshot({panels[0]}, {{1, fx::reading(H::alarm)}});
    // The only critical breach is joined by its acknowledged alert, so nothing unacknowledged is
    // left to keep the critical colour.
    const AlarmConditions acked = buildAlarmConditions(&one, {fx::alert(u"a"_s, S::critical, 1, true)}, fx::uid);
    EXPECT_EQ(heroStatsOf(acked, &one, colors)[0].color, colors.warningText);
    EXPECT_EQ(heroStatsOf(acked, &one, colors)[0].caption, u"1 alarm · 0 breaches"_s);

    // Nothing standing, with data; and no panels at all.
    const OverviewSnapshot calm = fx::snapshot({panels[0]}, {{1, fx::reading(H::healthy)}});
    stats = heroStatsOf(buildAlarmConditions(&calm, {}, fx::uid), &calm, colors);
    EXPECT_EQ(stats[0].value, u"0"_s);
    EXPECT_EQ(stats[0].caption, u"Nothing standing"_s);
    EXPECT_EQ(stats[0].color, colors.textPrimary);
    EXPECT_EQ(stats[1].caption, u"none breaching"_s);
    const OverviewSnapshot empty = fx::snapshot({}, {});
    stats = heroStatsOf(buildAlarmConditions(&empty, {}, fx::uid), &empty, colors);
    // A dashboard without panels is a known zero, so it reads "0 / 0" and not the dash used while
    // data is awaited.
    EXPECT_EQ(stats[2].value + stats[2].suffix.value_or(QString()), u"0 / 0"_s);

    // No data yet, one critical alert: the count shows, the others wait.
    OverviewSnapshot unsettled = fx::snapshot(panels, {});
    unsettled.settled = 0;
    const AlarmConditions alertOnly = buildAlarmConditions(&unsettled, {fx::alert(u"c"_s, S::critical)}, fx::uid);
    stats = heroStatsOf(alertOnly, &unsettled, colors);
    EXPECT_EQ(stats[0].value, u"1"_s);
    EXPECT_EQ(stats[1].value, u"—"_s);
    EXPECT_EQ(stats[1].caption, std::nullopt);
    EXPECT_EQ(stats[2].value, u"—"_s);
    EXPECT_EQ(stats[2].suffix, std::nullopt);
    // With neither a snapshot nor an alert even the critical count is unknown and shows a dash.
    // Its spoken form then ends after the value, because there is no caption to add.
    stats = heroStatsOf(buildAlarmConditions(nullptr, {}, fx::uid), nullptr, colors);
    EXPECT_EQ(stats[0].value, u"—"_s);
    EXPECT_EQ(stats[0].caption, std::nullopt);
    EXPECT_EQ(stats[0].spoken(), u"CRITICAL CONDITIONS: —"_s);

    // Uses the four-panel conditions from the start of the test, where unwatched breaches exist.
    const QList<HeroStat> tapped = heroStatsWithTaps(c, &s, colors);
    EXPECT_EQ(tapped[1].tapHint, u"Shows the readings outside their limits with no alert rule"_s);
    EXPECT_EQ(tapped[2].tapHint, u"Shows plant health details"_s);
    EXPECT_EQ(tapped[1].icon, char16_t(0xE05A));
}

} // namespace
} // namespace korvo
