/*
 * Counts the overview's panels by the grade of their readings and words those counts for the
 * health details. tallyPanels is the base: healthBreakdownOf runs it once over the whole dashboard
 * and once per composed group, and the provider supplies the stale check from each graded panel's
 * live data. The row and text builders then combine that breakdown with the standing alerts that
 * joined no breach. Those alerts are divided by whether they name a data panel of this overview,
 * so one that does is never also reported as off the overview.
 */
#include "features/overview/state/healthbreakdown.h"

#include "dashboard_state/panelkinds.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "design_system/formats/korvoformats.h"
#include "features/overview/state/systemgroups.h"

#include <algorithm>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// Only exactly 1 takes the singular, so 0 reads "0 warnings".
QString breakdownCounted(int n, const QString &one, const QString &many)
{
    return QString::number(n) + u' ' + (n == 1 ? one : many);
}

// Whether the alert names one of the panels by the join rule: the overview
// dashboard's uid and the panel's id.
bool namesPanelOf(const Alert &alert, const QString &overviewUid, const QList<Panel> &panels)
{
    // The panel id is optional and is dereferenced below, so an alert without one must leave here.
    // Panel ids are compared only once the dashboard uid matches, because the id alone does not
    // say which dashboard is meant.
    if (!alert.panelId || alert.dashboardUid != overviewUid)
        return false;
    return std::any_of(panels.cbegin(), panels.cend(), [&](const Panel &panel) {
        // A row or text panel with the same id does not match, in line with tallyPanels, which
        // gives such panels no count.
        return panel.id == *alert.panelId && panelKindOf(panel).loadsData;
    });
}

// The standing alerts no breach took (the conditions' own, unjoined) that
// name one of the panels.
FiringAlertCounts unjoinedOn(const AlarmConditions &conditions, const QString &overviewUid,
                             const QList<Panel> &panels)
{
    FiringAlertCounts counts;
    for (const Alert &alert : conditions.criticalAlerts)
        counts.critical += namesPanelOf(alert, overviewUid, panels) ? 1 : 0;
    for (const Alert &alert : conditions.warningAlerts)
        counts.warning += namesPanelOf(alert, overviewUid, panels) ? 1 : 0;
    return counts;
}

} // namespace

// Found by subtraction: all unjoined alerts less those naming a renderable panel here. Each alert
// adds at most 1 to the subtracted count, so neither result goes below 0. Three critical alerts
// with one naming a panel leave 2.
FiringAlertCounts offOverviewAlertCounts(const AlarmConditions &conditions, const OverviewSnapshot &snapshot)
{
    const FiringAlertCounts on = unjoinedOn(conditions, snapshot.dashboard.uid, renderablePanels(snapshot.dashboard));
    return {int(conditions.criticalAlerts.size()) - on.critical, int(conditions.warningAlerts.size()) - on.warning};
}

// Looks the group up by value, so the caller's group must equal the one composed for the
// breakdown. The pointer refers into `contributions` and holds only while this breakdown lives and
// its list is unchanged.
const GroupContribution *HealthBreakdown::contributionOf(const CcGroup &group) const
{
    for (const GroupContributionEntry &entry : contributions) {
        if (entry.group == group)
            return &entry.contribution;
    }
    return nullptr;
}

HealthTally tallyPanels(const QList<Panel> &panels, const OverviewSnapshot &snapshot, const PanelStaleness &isStale)
{
    HealthTally tally;
    for (const Panel &panel : panels) {
        // A kind that loads no data (rows, text) has no reading to tally.
        if (!panelKindOf(panel).loadsData)
            continue;
        const PanelReading *reading = snapshot.readingOf(panel.id);
        if (!reading) {
            // A missing reading counts as no value and is never asked for staleness.
            ++tally.noValue;
            continue;
        }
        switch (reading->health) {
        case HealthLevel::healthy:
            ++tally.healthy;
            break;
        case HealthLevel::warning:
            ++tally.warning;
            break;
        case HealthLevel::alarm:
            ++tally.critical;
            break;
        case HealthLevel::unknown:
            ++tally.noThresholds;
            // This continues the panel loop, not the switch, so an ungraded reading skips the
            // stale count below.
            continue;
        }
        // Stale is counted on top of the grade, not instead of it: a stale healthy reading adds 1
        // to both. An empty isStale function counts nothing as stale.
        if (isStale && isStale(panel.id))
            ++tally.stale;
    }
    return tally;
}

GroupContribution groupContributionOf(const CcGroup &group, const OverviewSnapshot &snapshot,
                                      const PanelStaleness &isStale)
{
    const HealthTally t = tallyPanels(groupPanels(group), snapshot, isStale);
    // The fields are filled by position, and HealthTally declares its own in another order. All
    // are int, so a swapped pair would still compile.
    return {t.healthy, t.warning, t.critical, t.stale, t.noValue, t.noThresholds};
}

HealthBreakdown healthBreakdownOf(const OverviewSnapshot &snapshot, const PanelStaleness &isStale)
{
    HealthBreakdown breakdown;
    // The overall counts come from their own pass over every renderable panel, not from adding up
    // the groups, so they do not depend on how the groups are composed.
    const HealthTally all = tallyPanels(renderablePanels(snapshot.dashboard), snapshot, isStale);
    breakdown.stale = all.stale;
    breakdown.noValue = all.noValue;
    breakdown.noThresholds = all.noThresholds;
    const CcGroups groups = composeOverviewCached(snapshot.dashboard);
    // Without composed groups the overall counts stand and the contributions stay empty.
    if (groups) {
        for (const CcGroup &group : *groups)
            breakdown.contributions.append({group, groupContributionOf(group, snapshot, isStale)});
    }
    return breakdown;
}

const Provider<std::optional<HealthBreakdown>> overviewHealthBreakdownProvider(
    u"overviewHealthBreakdownProvider"_s, [](Ref &ref) -> std::optional<HealthBreakdown> {
        const std::optional<OverviewSnapshot> snapshot = ref.watch(overviewSnapshotProvider);
        const std::optional<OverviewTarget> target = ref.watch(overviewTargetProvider);
        if (!snapshot || !target)
            return std::nullopt;
        // The lambda holds `ref` and `target` by reference, so it must not outlive this build;
        // healthBreakdownOf calls it only while it runs. Each call also watches that panel's data,
        // and since tallyPanels asks only about graded panels, a panel without a grade adds no
        // dependency here.
        const PanelStaleness isStale = [&ref, &target](int panelId) {
            const AsyncValue<PanelData> data = ref.watch(panelDataProvider(PanelKey{target->uid, panelId, target->slug}));
            const PanelData *value = data.valueOrNull();
            // A panel whose data has no value yet counts as not stale.
            return value && value->isStale;
        };
        return healthBreakdownOf(*snapshot, isStale);
    });

QString healthCountsLine(int healthy, int warning, int critical)
{
    // Only the warning word changes with its number: 5, 1 and 0 give "5 healthy · 1 warning · 0
    // critical".
    return QString::number(healthy) + u" healthy · "_s + breakdownCounted(warning, u"warning"_s, u"warnings"_s) + u" · "_s
           + QString::number(critical) + u" critical"_s;
}

HealthExplanation healthExplanation(const std::optional<HealthBreakdown> &breakdown,
                                    const AlarmConditions &conditions, const OverviewSnapshot &snapshot)
{
    // Without a breakdown these read as 0, which leaves out their sentences below; the formula,
    // the alert sentence and the closing note do not depend on it.
    const int noValue = breakdown ? breakdown->noValue : 0;
    const int noThresholds = breakdown ? breakdown->noThresholds : 0;
    const int stale = breakdown ? breakdown->stale : 0;
    HealthExplanation text;
    text.formula = u"healthy ÷ (healthy + warning + critical)"_s;
    text.rest = u" — healthy readings over all counted readings (healthy, warning or critical), where warning and "
                u"critical also include firing alert rules with no charted reading."_s;
    // Singular and plural are separate sentences because the verb and pronoun change along with
    // the noun. A count of 0 adds nothing.
    if (noValue == 1)
        text.rest += u" 1 panel is reporting no value (unreachable, or not received yet) and is not counted."_s;
    else if (noValue > 1)
        text.rest += u" "_s + QString::number(noValue)
                     + u" panels are reporting no value (unreachable, or not received yet) and are not counted."_s;
    if (noThresholds == 1)
        text.rest += u" 1 reading has no thresholds to grade it against and is not counted."_s;
    else if (noThresholds > 1)
        text.rest += u" "_s + QString::number(noThresholds)
                     + u" readings have no thresholds to grade them against and are not counted."_s;
    if (stale == 1)
        text.rest += u" 1 stale reading counts at its last value."_s;
    else if (stale > 1)
        text.rest += u" "_s + QString::number(stale) + u" stale readings count at their last value."_s;
    // Alerts that name a panel of this overview are charted, though their
    // reading stands inside its limits.
    const FiringAlertCounts off = offOverviewAlertCounts(conditions, snapshot);
    const int unjoined = off.critical + off.warning;
    if (unjoined >= 1)
        text.rest += u" Includes "_s + breakdownCounted(unjoined, u"firing alert rule"_s, u"firing alert rules"_s)
                     + u" over data this overview doesn't chart."_s;
    if (snapshot.isStale)
        text.rest += u" As of "_s + ds::KorvoFormats::clockTime(snapshot.staleTimestamp) + u" — the last data received."_s;
    text.rest += u" These counts cover the readings on this overview. Each dashboard counts every reading on that "
                 u"dashboard in its own header, so its numbers can be higher."_s;
    return text;
}

QString ContributionRow::accessibleLabel() const
{
    return title + u": "_s + value + u", "_s + detail;
}

ContributionRow groupContributionRow(const QString &title, const GroupContribution &readings,
                                     const FiringAlertCounts &firing)
{
    ContributionRow row;
    row.title = title;
    // Taken before the alerts are added, so `graded` counts readings alone. From here `c`
    // (readings plus alerts) decides the value and tone, while `readings` feeds the detail and the
    // bar. With 4 healthy, 1 warning and one critical alert, the value is "1 critical · 1
    // warning", the detail "5 threshold readings · 1 firing alert rule", and the bar keeps 4, 1
    // and 0.
    const int graded = readings.graded();
    GroupContribution c = readings;
    c.critical += firing.critical;
    c.warning += firing.warning;
    QStringList detail{breakdownCounted(graded, u"threshold reading"_s, u"threshold readings"_s)};
    if (firing.critical + firing.warning > 0)
        detail.append(breakdownCounted(firing.critical + firing.warning, u"firing alert rule"_s,
                                       u"firing alert rules"_s));
    if (c.stale > 0)
        detail.append(QString::number(c.stale) + u" stale"_s);
    if (c.noValue > 0)
        detail.append(QString::number(c.noValue) + u" not reporting"_s);
    if (c.noThresholds > 0)
        detail.append(QString::number(c.noThresholds) + u" without thresholds"_s);
    row.detail = detail.join(u" · "_s);
    // Tested on the counts with alerts, so a group whose readings are all healthy does not read
    // "healthy" while an alert stands on it. With nothing graded and no alert, the dash shows that
    // there is nothing to judge.
    if (c.warning == 0 && c.critical == 0) {
        row.value = graded == 0 ? u"—"_s : u"healthy"_s;
        row.tone = graded == 0 ? HealthTextTone::muted : HealthTextTone::success;
    } else {
        QStringList parts;
        if (c.critical > 0)
            parts.append(QString::number(c.critical) + u" critical"_s);
        if (c.warning > 0)
            parts.append(breakdownCounted(c.warning, u"warning"_s, u"warnings"_s));
        row.value = parts.join(u" · "_s);
        row.tone = c.critical > 0 ? HealthTextTone::critical : HealthTextTone::warning;
    }
    // A group with alerts but no graded reading gets a value and no bar, as the bar would have no
    // parts to divide.
    if (graded > 0)
        row.bar = readings;
    return row;
}

ContributionRow offOverviewRow(const QString &title, int critical, int warning)
{
    ContributionRow row;
    row.title = title;
    row.value = QString::number(critical) + u" critical · "_s + breakdownCounted(warning, u"warning"_s, u"warnings"_s);
    // Expects at least one alert, which contributionRows checks first; with 0 and 0 the tone would
    // still be warning.
    row.tone = critical >= 1 ? HealthTextTone::critical : HealthTextTone::warning;
    row.detail = u"firing alert rules over data this overview doesn't chart"_s;
    return row;
}

QList<ContributionRow> contributionRows(const QList<CcGroup> &groups, const OverviewSnapshot &snapshot,
                                        const HealthBreakdown *breakdown, const AlarmConditions &conditions)
{
    QList<ContributionRow> rows;
    // The rows keep the order promoteGroups returns. Without a breakdown no group gets a row, but
    // the off-overview row below can still appear.
    for (const CcGroup &group : promoteGroups(groups, &snapshot)) {
        if (group.title.isEmpty() || !breakdown)
            continue;
        // An alert whose panel reads inside its limits joins no breach; it
        // still stands on this group's tile.
        if (const GroupContribution *contribution = breakdown->contributionOf(group))
            rows.append(groupContributionRow(group.title, *contribution,
                                             unjoinedOn(conditions, snapshot.dashboard.uid, groupPanels(group))));
    }
    const FiringAlertCounts off = offOverviewAlertCounts(conditions, snapshot);
    if (off.critical + off.warning > 0)
        rows.append(offOverviewRow(HealthDetailsTexts::offOverviewTitle(), off.critical, off.warning));
    return rows;
}

QList<Alert> firingByOnset(const QList<Alert> &alerts)
{
    QList<Alert> firing;
    for (const Alert &alert : alerts) {
        if (alert.severity != AlertSeverity::info)
            firing.append(alert);
    }
    // The stable sort keeps alerts with the same onset in the order they came in.
    std::stable_sort(firing.begin(), firing.end(),
                     [](const Alert &a, const Alert &b) { return a.startsAt < b.startsAt; });
    return firing;
}

} // namespace korvo
