// The health breakdown: what the plant-health figure leaves out, per group,
// and the texts the health details sheet shows.
#include "features/overview/state/healthbreakdown.h"

#include "data/alerts/activealertsprovider.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "overviewfixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using H = HealthLevel;
using S = AlertSeverity;
namespace fx = ovfx;

// Captures the ids by value, so the predicate stays valid after the list it was made from is gone.
PanelStaleness staleIds(QList<int> ids)
{
    return [ids](int id) { return ids.contains(id); };
}

// Staleness is counted on top of the grade, not instead of it. Six of the seven panels are
// tallied: 1 critical, 1 warning, 2 healthy, 1 without thresholds and 1 without a value; the 1
// stale one is among the healthy.
TEST(HealthBreakdown, TallySkipsRowsAndTextAndAsksStalenessOnlyOfGradedReadings)
{
    const QList<Panel> panels{fx::panel(1, u"a"_s), fx::panel(2, u"b"_s), fx::panel(3, u"c"_s),
                              fx::panel(4, u"d"_s), fx::panel(5, u"notes"_s, u"text"_s), fx::panel(6, u"e"_s),
                              fx::panel(7, u"f"_s)};
    // Panel 7 is given no reading and so counts as noValue, while panel 4 has a reading of unknown
    // health and counts as noThresholds. Panel 5 is text and counts nowhere, though it has no
    // reading either.
    const OverviewSnapshot s = fx::snapshot(panels, {{1, fx::reading(H::healthy)},
                                                     {2, fx::reading(H::warning)},
                                                     {3, fx::reading(H::alarm)},
                                                     {4, fx::reading(H::unknown)},
                                                     {6, fx::reading(H::healthy)}});
    // Records each id the tally asks about, in order. The predicate would also call panel 4 stale,
    // so a stale count of 2 would mean an ungraded reading had been asked.
    QList<int> asked;
    const HealthTally tally = tallyPanels(panels, s, [&](int id) {
        asked.append(id);
        return id == 1 || id == 4;
    });
    EXPECT_EQ(tally, (HealthTally{.critical = 1, .healthy = 2, .noThresholds = 1, .noValue = 1, .stale = 1, .warning = 1}));
    // Panel 7 is missing from the list as well: with no reading there is nothing that could be
    // stale.
    EXPECT_EQ(asked, (QList<int>{1, 2, 3, 6})) << "the unknown one is not asked";
}

// Rows come from three places: the groups' own readings, the breakdown's stored counts for the
// bar, and the alerts that no panel of the overview accounts for.
TEST(HealthBreakdown, ContributionRowsWorstFirst)
{
    const QList<Panel> panels{fx::panel(1, u"a"_s), fx::panel(2, u"b"_s), fx::panel(3, u"c"_s),
                              fx::panel(4, u"d"_s), fx::panel(5, u"notes"_s, u"text"_s), fx::panel(6, u"loose"_s)};
    const OverviewSnapshot s = fx::snapshot(panels, {{1, fx::reading(H::healthy)},
                                                     {2, fx::reading(H::healthy)},
                                                     {3, fx::reading(H::healthy)},
                                                     {4, fx::reading(H::warning)},
                                                     {6, fx::reading(H::alarm)}});
    // The untitled group holds the only alarm reading. It still gets no row, so its critical panel
    // must not show up in another group's value.
    const CcGroup loose = fx::group(QString(), {panels[5]});
    const CcGroup filters = fx::group(u"Filtration"_s, {panels[0], panels[1], panels[2], panels[3]});
    const CcGroup notes = fx::group(u"Notes"_s, {panels[4]});
    HealthBreakdown breakdown;
    // The groups are stored here as loose, filters, notes but passed to contributionRows as loose,
    // notes, filters. The counts must therefore be looked up by group and not by position.
    for (const CcGroup &g : {loose, filters, notes})
        breakdown.contributions.append({g, groupContributionOf(g, s, staleIds({2}))});

    EXPECT_EQ(*breakdown.contributionOf(notes), GroupContribution{}) << "text panels only: all zeros";
    // None of these alerts names a panel, so they end up off the overview. The info alert is left
    // out of the counts: the last row says 1 critical and 2 warnings for four alerts.
    const AlarmConditions conditions =
        buildAlarmConditions(&s, {fx::alert(u"c"_s, S::critical), fx::alert(u"w1"_s, S::warning),
                                  fx::alert(u"w2"_s, S::warning), fx::alert(u"i"_s, S::info)},
                             fx::uid);
    const QList<ContributionRow> rows = contributionRows({loose, notes, filters}, s, &breakdown, conditions);
    ASSERT_EQ(rows.size(), 3) << "the untitled group has no row";
    EXPECT_EQ(rows[0].title, u"Filtration"_s) << "promoted first";
    EXPECT_EQ(rows[0].value, u"1 warning"_s);
    EXPECT_EQ(rows[0].tone, HealthTextTone::warning);
    EXPECT_EQ(rows[0].detail, u"4 threshold readings · 1 stale"_s);
    // The fields run healthy, warning, critical, stale, not reporting, without thresholds. The 4
    // threshold readings in the detail are 3 + 1 + 0; the stale one is already among them and adds
    // nothing.
    EXPECT_EQ(rows[0].bar, (GroupContribution{3, 1, 0, 1, 0, 0}));
    EXPECT_EQ(rows[1].value, u"—"_s);
    EXPECT_EQ(rows[1].tone, HealthTextTone::muted);
    EXPECT_EQ(rows[1].detail, u"0 threshold readings"_s);
    // A group with nothing graded has no bar at all, rather than a bar of zeros, and shows a muted
    // dash instead of "healthy", which would claim a result nobody measured.
    EXPECT_EQ(rows[1].bar, std::nullopt);
    EXPECT_EQ(rows[2].title, u"Not on this overview"_s);
    EXPECT_EQ(rows[2].value, u"1 critical · 2 warnings"_s);
    EXPECT_EQ(rows[2].tone, HealthTextTone::critical);
    EXPECT_EQ(rows[2].accessibleLabel(),
              u"Not on this overview: 1 critical · 2 warnings, firing alert rules over data this overview doesn't chart"_s);

    // Here 2 + 3 + 1 gives the 6 threshold readings. The 2 not reporting and 1 without thresholds
    // are named apart and stay out of that sum, and the critical tone wins although warnings are
    // more numerous.
    const ContributionRow mixed = groupContributionRow(u"Pumps"_s, {2, 3, 1, 0, 2, 1});
    EXPECT_EQ(mixed.value, u"1 critical · 3 warnings"_s);
    EXPECT_EQ(mixed.tone, HealthTextTone::critical);
    EXPECT_EQ(mixed.detail, u"6 threshold readings · 2 not reporting · 1 without thresholds"_s);
    EXPECT_EQ(groupContributionRow(u"Calm"_s, {1, 0, 0, 0, 0, 0}).value, u"healthy"_s);
    EXPECT_EQ(groupContributionRow(u"Calm"_s, {1, 0, 0, 0, 0, 0}).detail, u"1 threshold reading"_s);
    // The arguments are critical, then warnings. Unlike a group's row, which drops a zero part ("1
    // warning"), this row spells out "0 critical".
    EXPECT_EQ(offOverviewRow(u"x"_s, 0, 1).value, u"0 critical · 1 warning"_s);
    EXPECT_EQ(offOverviewRow(u"x"_s, 0, 1).tone, HealthTextTone::warning);

    // Without unjoined alerts the off-overview row is absent.
    EXPECT_EQ(contributionRows({filters}, s, &breakdown, buildAlarmConditions(&s, {}, fx::uid)).size(), 1);
}

// An alert finds its place in two ways: through a breached panel, or through the dashboard uid and
// panel id it names. Only alerts that neither way places count as off the overview.
TEST(HealthBreakdown, AnAlertOnAChartedPanelInsideItsLimitsStandsOnItsGroupNotOffTheOverview)
{
    // The alert rule fires below the panel's own thresholds: no breach takes
    // it, yet it names a tile of this overview (dashboard uid and panel id).
    const QList<Panel> panels{fx::panel(1, u"Raw water flow"_s), fx::panel(2, u"P1 motor speed"_s),
                              fx::panel(3, u"Network pressure"_s)};
    // Every reading is healthy, so no panel breaches and the alerts can be placed only by the ids
    // they carry.
    const OverviewSnapshot s = fx::snapshot(panels, {{1, fx::reading(H::healthy)},
                                                     {2, fx::reading(H::healthy)},
                                                     {3, fx::reading(H::healthy)}});
    const CcGroup intake = fx::group(u"Intake"_s, {panels[0], panels[1]});
    const CcGroup distribution = fx::group(u"Distribution"_s, {panels[2]});
    HealthBreakdown breakdown;
    for (const CcGroup &g : {intake, distribution})
        breakdown.contributions.append({g, groupContributionOf(g, s, staleIds({}))});
    // Panel id 3 also exists on this overview as "Network pressure". Matching on the id alone
    // would wrongly put this alert on Distribution, which must stay healthy.
    Alert otherDashboard = fx::alert(u"other"_s, S::critical, 3);
    otherDashboard.dashboardUid = u"water-quality"_s;
    // Of the four alerts only "speed" names a charted panel, number 2 in Intake. "gone" and
    // "other" make the 2 critical off the overview, and "loose" the 1 warning.
    const AlarmConditions conditions =
        buildAlarmConditions(&s, {fx::alert(u"speed"_s, S::warning, 2), fx::alert(u"loose"_s, S::warning),
                                  fx::alert(u"gone"_s, S::critical, 99), otherDashboard},
                             fx::uid);
    // Guards the premise of the test: with a breach present, an alert could be joined through it
    // and the rows below would no longer exercise the lookup by ids.
    ASSERT_TRUE(conditions.panelBreaches.isEmpty());

    const QList<ContributionRow> rows = contributionRows({intake, distribution}, s, &breakdown, conditions);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].title, u"Intake"_s);
    // The group has no warning reading; the figure and its tone come from the alert alone, and the
    // detail names the rule so that the number can be explained.
    EXPECT_EQ(rows[0].value, u"1 warning"_s);
    EXPECT_EQ(rows[0].tone, HealthTextTone::warning);
    EXPECT_EQ(rows[0].detail, u"2 threshold readings · 1 firing alert rule"_s);
    EXPECT_EQ(rows[0].bar, (GroupContribution{2, 0, 0, 0, 0, 0})) << "the bar shows the readings";
    EXPECT_EQ(rows[1].value, u"healthy"_s);
    EXPECT_EQ(rows[2].title, u"Not on this overview"_s);
    EXPECT_EQ(rows[2].value, u"2 critical · 1 warning"_s)
        << "no panel id, a panel not on the overview, another dashboard's panel";
    // The order is critical, then warnings. The same 2 + 1 has to appear as the 3 rules in the
    // sheet's sentence, so row and explanation cannot disagree.
    EXPECT_EQ(offOverviewAlertCounts(conditions, s), (FiringAlertCounts{2, 1}));
    EXPECT_TRUE(healthExplanation(breakdown, conditions, s)
                    .rest.contains(u" Includes 3 firing alert rules over data this overview doesn't chart."_s));
}

// The explanation is a fixed opening and ending with optional sentences between them. Each
// optional sentence appears only when its count is above zero or the snapshot is stale, so the
// order of the pieces is checked too.
TEST(HealthBreakdown, SheetTexts)
{
    // Only "warning" changes with its number, and zero takes the plural.
    EXPECT_EQ(healthCountsLine(9, 1, 2), u"9 healthy · 1 warning · 2 critical"_s);
    EXPECT_EQ(healthCountsLine(9, 0, 1), u"9 healthy · 0 warnings · 1 critical"_s);

    const QString tail = u" These counts cover the readings on this overview. Each dashboard counts every reading on "
                         u"that dashboard in its own header, so its numbers can be higher."_s;
    // Starts with a space and a dash because it reads on directly from the formula, which is
    // returned separately.
    const QString lead = u" — healthy readings over all counted readings (healthy, warning or critical), where warning "
                         u"and critical also include firing alert rules with no charted reading."_s;
    // With no panels and no readings, every critical or warning alert used below counts as off the
    // overview.
    const OverviewSnapshot s = fx::snapshot({}, {});
    const AlarmConditions none = buildAlarmConditions(&s, {}, fx::uid);
    // A missing breakdown adds no sentences and is no error: the text is just the opening and the
    // ending.
    HealthExplanation text = healthExplanation(std::nullopt, none, s);
    EXPECT_EQ(text.formula, u"healthy ÷ (healthy + warning + critical)"_s);
    EXPECT_EQ(text.rest, lead + tail);

    // One of each count checks the singular wording, where verb and pronoun change along with the
    // noun: "is", "has", "it", "its".
    HealthBreakdown one;
    one.noValue = 1;
    one.noThresholds = 1;
    one.stale = 1;
    OverviewSnapshot stale = s;
    // The stale flag brings in the "As of" sentence, and the timestamp supplies its 9:05 AM. The
    // plural case below uses the plain snapshot and so has no such sentence.
    stale.isStale = true;
    stale.staleTimestamp = QDateTime(QDate(2026, 3, 2), QTime(9, 5));
    text = healthExplanation(one, buildAlarmConditions(&s, {fx::alert(u"c"_s, S::critical)}, fx::uid), stale);
    EXPECT_EQ(text.rest, lead + u" 1 panel is reporting no value (unreachable, or not received yet) and is not counted."_s
                             + u" 1 reading has no thresholds to grade it against and is not counted."_s
                             + u" 1 stale reading counts at its last value."_s
                             + u" Includes 1 firing alert rule over data this overview doesn't chart."_s
                             + u" As of 9:05 AM — the last data received."_s + tail);

    // Counts above one check the plural forms of the same sentences. The 3 readings without
    // thresholds differ from the other counts, so swapped numbers would be noticed.
    HealthBreakdown many;
    many.noValue = 2;
    many.noThresholds = 3;
    many.stale = 2;
    text = healthExplanation(many,
                             buildAlarmConditions(&s, {fx::alert(u"c"_s, S::critical), fx::alert(u"w"_s, S::warning)},
                                                  fx::uid),
                             s);
    EXPECT_EQ(text.rest, lead + u" 2 panels are reporting no value (unreachable, or not received yet) and are not counted."_s
                             + u" 3 readings have no thresholds to grade them against and are not counted."_s
                             + u" 2 stale readings count at their last value."_s
                             + u" Includes 2 firing alert rules over data this overview doesn't chart."_s + tail);

    // The info alert starts first, at 7:00, and is still dropped. The other two are given in
    // reverse, so the sort has to put 8:00 before 11:00 whatever their severity.
    const QList<Alert> firing = firingByOnset({fx::alert(u"late"_s, S::warning, {}, false, QTime(11, 0)),
                                               fx::alert(u"info"_s, S::info, {}, false, QTime(7, 0)),
                                               fx::alert(u"early"_s, S::critical, {}, true, QTime(8, 0))});
    ASSERT_EQ(firing.size(), 2);
    EXPECT_EQ(firing[0].fingerprint, u"early"_s);
    EXPECT_EQ(firing[1].fingerprint, u"late"_s);
    EXPECT_EQ(HealthDetailsTexts::contributionHeading(), u"CONTRIBUTION BY SYSTEM · WORST FIRST"_s);
}

// The provider counts the whole overview and each composed group, and follows
// each graded panel's data for its stale flag.
TEST(HealthBreakdown, ProviderCountsTheOverviewAndFollowsStaleData)
{
    // Panel a lies above this row (y 0 against 2) and so falls into the untitled group, while b
    // and c sit inside the row and form "Filtration".
    Panel row = fx::panel(10, u"Filtration"_s, u"row"_s);
    row.gridPos.y = 2;
    Panel a = fx::panel(1, u"a"_s);
    a.gridPos.y = 0;
    Panel b = fx::panel(2, u"b"_s);
    Panel c = fx::panel(3, u"c"_s);
    row.panels = QList<Panel>{b, c};
    OverviewSnapshot s = fx::snapshot({a, row}, {{1, fx::reading(H::healthy)}});
    // The readings now cover a (healthy) and b (unknown), and c has none. That gives the 1 without
    // thresholds and the 1 without a value expected below.
    s.readings.append({2, fx::reading(H::unknown)}); // inside the row
    const OverviewTarget target{u"north-basin"_s, fx::uid};
    bool bStale = false;
    const auto data = [&](int id) {
        // The override answers only for this exact key, so the slug must be the target's. The id
        // is captured by value because this helper has returned by the time the task runs.
        return overrideWith(panelDataProvider(PanelKey{fx::uid, id, target.slug}),
                            [&, id](Ref) -> QCoro::Task<PanelData> {
                                co_return PanelData{{}, QDateTime(), id == 2 ? bStale : id == 1};
                            });
    };
    ProviderContainer container({overrideWithValue(overviewSnapshotProvider, std::optional(s)),
                                 overrideWithValue(overviewTargetProvider, std::optional(target)), data(1), data(2),
                                 data(3)});
    // The panel data arrives through tasks, so the pending turns must run before the read; until
    // panel 1's data is in, its stale flag is not known.
    auto sub = container.listen(overviewHealthBreakdownProvider, [](const std::optional<HealthBreakdown> &) {});
    runPendingTurns();
    std::optional<HealthBreakdown> breakdown = container.read(overviewHealthBreakdownProvider);
    ASSERT_TRUE(breakdown);
    EXPECT_EQ(breakdown->stale, 1);
    EXPECT_EQ(breakdown->noValue, 1);
    EXPECT_EQ(breakdown->noThresholds, 1);
    ASSERT_EQ(breakdown->contributions.size(), 2);
    EXPECT_EQ(breakdown->contributions[0].group.title, QString());
    // Panel a is both healthy and stale, so the first and fourth fields are 1. The overview's
    // totals above are the sums over these two groups.
    EXPECT_EQ(breakdown->contributions[0].contribution, (GroupContribution{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(breakdown->contributions[1].group.title, u"Filtration"_s);
    EXPECT_EQ(breakdown->contributions[1].contribution, (GroupContribution{0, 0, 0, 0, 1, 1}));

    // A snapshot alone is not enough: the panel data is keyed by the target's slug, so without a
    // target there is no breakdown rather than one full of zeros.
    ProviderContainer noTarget({overrideWithValue(overviewSnapshotProvider, std::optional(s)),
                                overrideWithValue(overviewTargetProvider, std::optional<OverviewTarget>())});
    EXPECT_EQ(noTarget.read(overviewHealthBreakdownProvider), std::nullopt);
}

} // namespace
} // namespace korvo
