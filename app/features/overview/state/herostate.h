#pragma once
// What the overview's hero shows for the active site: its state (loading, no
// data, offline, frozen, or the live verdict with its counts and the worst
// alarm's label), the samples of its health trace (one per standing warning
// or critical alert) and the three plant-status statistics.

#include "core/kernel/providers.h"
#include "dashboard_state/overview/alarmconditions.h"
#include "design_system/components/hero/lumoherostate.h"
#include "design_system/painters/healthsample.h"
#include "design_system/tokens/fernlocolors.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// Decides in order: no snapshot (offline, else loading); panels that have
// all yet to settle while online without a critical condition (no data);
// offline; live counts; stale. A live verdict that would read healthy while
// a panel's data failed or has not arrived reads no data instead: an
// unknown reading is not a normal one. `online` is absent while unknown
// (counts as online).
[[nodiscard]] ds::LumoHeroState overviewHeroState(const OverviewSnapshot *snapshot, std::optional<bool> online,
                                                  const AlarmConditions &conditions, const QList<Alert> &alerts);

// The newest critical alert's name, else the first titled critical breach's
// panel title, else "Equipment alarm" while a critical condition stands.
[[nodiscard]] std::optional<QString> worstAlarmLabel(const AlarmConditions &conditions, const QList<Alert> &alerts);

extern const Provider<ds::LumoHeroState> overviewHeroStateProvider;

// One warning or alarm sample per active warning or critical alert, at its
// start, oldest first.
[[nodiscard]] QList<ds::HealthSample> healthSamplesOf(const QList<Alert> &alerts);

// Keeps the previous series object while the samples are unchanged, so the
// hero's trace does not repaint.
class OverviewHealthTimeline : public Notifier<ds::HealthSampleSeries> {
public:
    ds::HealthSampleSeries build() override;

private:
    ds::HealthSampleSeries m_last;
};
extern const NotifierProvider<OverviewHealthTimeline> overviewHealthTimelineProvider;

// The critical conditions split into alarms (critical breaches with an alert,
// and critical alerts on no breach) and breaches (critical breaches no rule
// watches); the two add up to the critical count.
struct CriticalSplit {
    int alarms = 0;
    int breaches = 0;

    friend bool operator==(const CriticalSplit &, const CriticalSplit &) = default;
};
[[nodiscard]] CriticalSplit criticalSplitOf(const AlarmConditions &conditions);

// One plant-status statistic of the hero.
struct HeroStat {
    QString label;
    QString value;
    QColor color;
    std::optional<QString> suffix;
    std::optional<QString> caption;
    std::optional<char16_t> icon; // a glyph of the app's icon font
    bool emphasized = false;
    std::optional<QString> tapHint;

    // "<label>: <value><suffix>", then ", <caption>" when there is one.
    [[nodiscard]] QString spoken() const;
    [[nodiscard]] HeroStat withTapHint(QString hint) const;

    friend bool operator==(const HeroStat &, const HeroStat &) = default;
};

// CRITICAL CONDITIONS, UNWATCHED and ASSETS ONLINE, without their taps.
[[nodiscard]] QList<HeroStat> heroStatsOf(const AlarmConditions &conditions, const OverviewSnapshot *snapshot,
                                          const ds::FernloColors &colors);
// The same with the spoken hints of the three taps (the critical alarms, the
// unwatched breaches, the health details).
[[nodiscard]] QList<HeroStat> heroStatsWithTaps(const AlarmConditions &conditions, const OverviewSnapshot *snapshot,
                                                const ds::FernloColors &colors);

} // namespace korvo
