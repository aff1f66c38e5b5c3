#pragma once
// What the plant-health figure leaves out (panels without a value, readings
// without thresholds, stale readings), for the whole overview and per system
// group, and the texts of the health details sheet that explain the figure.

#include "core/kernel/providers.h"
#include "dashboard_state/overview/alarmconditions.h"
#include "dashboard_state/overview/overviewcomposition.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace korvo {

// The panels of a list counted by their readings (rows and text panels left out).
struct HealthTally {
    int critical = 0;
    int healthy = 0;
    int noThresholds = 0; // graded unknown
    int noValue = 0;      // no reading
    int stale = 0;        // graded readings from stale data
    int warning = 0;

    friend bool operator==(const HealthTally &, const HealthTally &) = default;
};

struct GroupContribution {
    int healthy = 0;
    int warning = 0;
    int critical = 0;
    int stale = 0;
    int noValue = 0;
    int noThresholds = 0;

    [[nodiscard]] int graded() const { return healthy + warning + critical; }

    friend bool operator==(const GroupContribution &, const GroupContribution &) = default;
};

struct GroupContributionEntry {
    CcGroup group;
    GroupContribution contribution;

    friend bool operator==(const GroupContributionEntry &, const GroupContributionEntry &) = default;
};

struct HealthBreakdown {
    int stale = 0;
    int noValue = 0;
    int noThresholds = 0;
    // One per composed group, in composition order.
    QList<GroupContributionEntry> contributions;

    // The group's contribution; none for a group the breakdown does not hold.
    [[nodiscard]] const GroupContribution *contributionOf(const CcGroup &group) const;

    friend bool operator==(const HealthBreakdown &, const HealthBreakdown &) = default;
};

using PanelStaleness = std::function<bool(int panelId)>;

[[nodiscard]] HealthTally tallyPanels(const QList<Panel> &panels, const OverviewSnapshot &snapshot,
                                      const PanelStaleness &isStale);
[[nodiscard]] GroupContribution groupContributionOf(const CcGroup &group, const OverviewSnapshot &snapshot,
                                                    const PanelStaleness &isStale);
[[nodiscard]] HealthBreakdown healthBreakdownOf(const OverviewSnapshot &snapshot, const PanelStaleness &isStale);

// None without a snapshot or an overview target; follows every graded
// panel's data for its stale flag.
extern const Provider<std::optional<HealthBreakdown>> overviewHealthBreakdownProvider;

// The health details sheet's fixed texts.
struct HealthDetailsTexts {
    [[nodiscard]] static QString title() { return QStringLiteral("Plant health"); }
    [[nodiscard]] static QString loading() { return QStringLiteral("Plant health is still loading."); }
    [[nodiscard]] static QString firingHeading() { return QStringLiteral("FIRING, BY ONSET"); }
    [[nodiscard]] static QString noneFiring() { return QStringLiteral("No alert rules are firing."); }
    [[nodiscard]] static QString contributionHeading()
    {
        return QStringLiteral("CONTRIBUTION BY SYSTEM \u00B7 WORST FIRST");
    }
    [[nodiscard]] static QString offOverviewTitle() { return QStringLiteral("Not on this overview"); }
};

// "<healthy> healthy · <warning> warning(s) · <critical> critical".
[[nodiscard]] QString healthCountsLine(int healthy, int warning, int critical);
// The explanation paragraph under the figure, as one text; `formula` is its
// semi-bold lead, `rest` follows it.
struct HealthExplanation {
    QString formula;
    QString rest;

    friend bool operator==(const HealthExplanation &, const HealthExplanation &) = default;
};
[[nodiscard]] HealthExplanation healthExplanation(const std::optional<HealthBreakdown> &breakdown,
                                                  const AlarmConditions &conditions,
                                                  const OverviewSnapshot &snapshot);

// Which colour a value text takes.
enum class HealthTextTone { muted, success, critical, warning };

// Standing alerts by severity.
struct FiringAlertCounts {
    int critical = 0;
    int warning = 0;

    friend bool operator==(const FiringAlertCounts &, const FiringAlertCounts &) = default;
};
// The alerts no breach took that name no panel of the overview (by its
// dashboard's uid and a panel id): the alerts over data it does not chart.
[[nodiscard]] FiringAlertCounts offOverviewAlertCounts(const AlarmConditions &conditions,
                                                       const OverviewSnapshot &snapshot);

// One row of "CONTRIBUTION BY SYSTEM · WORST FIRST".
struct ContributionRow {
    QString title;
    QString value;
    HealthTextTone tone = HealthTextTone::muted;
    QString detail;
    // The proportion bar's parts; none when nothing is graded (or off the overview).
    std::optional<GroupContribution> bar;

    // "<title>: <value>, <detail>".
    [[nodiscard]] QString accessibleLabel() const;

    friend bool operator==(const ContributionRow &, const ContributionRow &) = default;
};
// The promoted groups that have a title and a contribution (counting the
// alerts that name the group's panels while their readings stand inside
// their limits), then "Not on this overview" when alerts stand on data the
// overview does not chart.
[[nodiscard]] QList<ContributionRow> contributionRows(const QList<CcGroup> &groups, const OverviewSnapshot &snapshot,
                                                      const HealthBreakdown *breakdown,
                                                      const AlarmConditions &conditions);
// `firing`: alerts on the group's panels that joined no breach; they count
// beside the readings' grades and the detail names them.
[[nodiscard]] ContributionRow groupContributionRow(const QString &title, const GroupContribution &contribution,
                                                   const FiringAlertCounts &firing = {});
[[nodiscard]] ContributionRow offOverviewRow(const QString &title, int critical, int warning);

// "FIRING, BY ONSET": the warning and critical alerts, longest-firing first.
[[nodiscard]] QList<Alert> firingByOnset(const QList<Alert> &alerts);

} // namespace korvo
